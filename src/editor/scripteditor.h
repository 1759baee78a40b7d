#pragma once
// The editor control of every script text. Offers the operations the windows use in
// character offsets into the whole text (0 = before the first character, a CR LF
// counts 2) and line numbers from 0; Scintilla's UTF-8 byte positions are converted
// here and nowhere else. Texts are held as UTF-8 inside Scintilla and decoded from /
// encoded to Windows-1252 when a file is loaded or saved.
#include <Qsci/qsciscintilla.h>
#include <QString>

class ScriptEditor : public QsciScintilla {
    Q_OBJECT
public:
    explicit ScriptEditor(QWidget* parent = nullptr);

    // Whole text. Setting it raises no textChangedByUser.
    QString wholeText() const;
    void setWholeText(const QString& text);

    // Selected text; setting replaces the selection or inserts at the caret.
    QString selText() const;
    void setSelText(const QString& text);
    int selStart() const;
    int selEnd() const;
    int selLength() const;
    void setSelStart(int pos);
    void setSelEnd(int pos);
    void setSelection(int start, int end);

    int lineCount() const;
    // Text of line n without its line end.
    QString lineText(int line) const;
    // Inserts `text` as a new line before line n (n = line count appends).
    void insertLine(int line, const QString& text);
    // Selects line n (its text without the line end); optionally scrolls it into view.
    void selectLine(int line, bool scroll = true);
    // The line of the selection's start.
    int selectionLine() const;

    // Character offset <-> Scintilla byte position.
    int toCharOffset(qint64 bytePos) const;
    qint64 toBytePos(int charOffset) const;

    enum class FileResult { Ok, NotFound, NotAFile, ReadError, TooLarge, WriteError, Unencodable };
    // Replaces the text with the file's content (Windows-1252), raising no
    // textChangedByUser. The undo history starts afresh.
    FileResult loadFile(const QString& path);
    // Writes the text (Windows-1252) through QSaveFile. Unencodable characters are
    // refused unless `replaceUnencodable` is set.
    FileResult saveFile(const QString& path, bool replaceUnencodable = false) const;
    // Largest file loadFile accepts.
    static constexpr qint64 kMaxFileSize = 64LL * 1024 * 1024;

signals:
    // Raised for the user's edits only, never when the program replaces the whole
    // text or loads a file.
    void textChangedByUser();

private:
    void onModified(int position, int modificationType, const char* text, qint64 length, int linesAdded,
                    int line, int foldLevelNow, int foldLevelPrev, int token, int annotationLinesAdded);
    void replaceAll(const QByteArray& utf8);
    int m_programChange = 0;
};
