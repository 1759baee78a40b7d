#pragma once
// The editor control of every script text. Offers the operations the windows use in
// character offsets into the whole text (0 = before the first character, a CR LF
// counts 2) and line numbers from 0; Scintilla's UTF-8 byte positions are converted
// here and nowhere else. Texts are held as UTF-8 inside Scintilla and decoded from /
// encoded to Windows-1252 when a file is loaded or saved.
#include "base/textfile.h"

#include <Qsci/qscidocument.h>
#include <Qsci/qsciscintilla.h>
#include <QHash>
#include <QString>

class QMenu;
class QsciMacro;

class ScriptEditor : public QsciScintilla {
    Q_OBJECT
public:
    explicit ScriptEditor(QWidget* parent = nullptr);
    ~ScriptEditor() override;

    // Whole text. Setting it raises no textChangedByUser and starts a fresh undo history.
    QString wholeText() const;
    void setWholeText(const QString& text);
    // Replaces the whole text as one step of the undo history (undo brings the old text
    // back); raises no textChangedByUser. The caret stays on its line where it can.
    void replaceWholeTextUndoable(const QString& text);

    // Each open document keeps its own text buffer (with its undo history, markers and
    // styling); the editor shows one at a time. Where the caret and the view stood is
    // kept by the caller with viewState(), since Scintilla keeps it per view.
    struct ViewState {
        qint64 anchor = 0;
        qint64 caret = 0;
        int firstLine = 0;
        int xOffset = 0;
    };
    // Shows `doc` (a document never shown before starts empty); raises no
    // textChangedByUser.
    void showDocument(const QsciDocument& doc);
    // Shows a new, empty document with no undo history.
    void showNewDocument();
    // Raises a textChangedByUser that is still pending for an edit made by the program
    // (an insert that was not followed by its event yet), so that it reaches the
    // document it belongs to before another one is shown.
    void flushPendingChange() { flushUserChange(); }
    ViewState viewState() const;
    void restoreViewState(const ViewState& state);

    // Selected text; setting replaces the selection or inserts at the caret. Afterwards
    // the inserted text is selected: the selection start is where it begins.
    QString selText() const;
    void setSelText(const QString& text);
    int selStart() const;
    int selEnd() const;
    int selLength() const;
    void setSelStart(int pos);
    void setSelEnd(int pos);
    void setSelection(int start, int end);
    // Length of the whole text in characters.
    int textLength() const;
    // The characters from `start` to `end` (clamped to the text).
    QString textRange(int start, int end) const;

    // The name of the language definition that colours the text ("Deadalus",
    // "INI Syntax"); the colouring itself is set by the highlighting part.
    QString languageName() const { return m_language; }
    void setLanguageName(const QString& name) { m_language = name; }

    int lineCount() const;
    // Text of line n without its line end.
    QString lineText(int line) const;
    // Inserts `text` as a new line before line n (n = line count appends).
    void insertLine(int line, const QString& text);
    // Selects line n (its text without the line end); optionally scrolls it into view.
    void selectLine(int line, bool scroll = true);
    // The line of the selection's start.
    int selectionLine() const;
    // The character offset at which line n starts (the text's length past the last line).
    int lineStartOffset(int line) const;

    // A line's style flags (bit 1, value 2, is the bookmark shown in the margin) and
    // its background colour (0x00BBGGRR, -1 = default).
    int lineFlags(int line) const;
    void setLineFlags(int line, int flags);
    void setLineBackground(int line, int colour);
    // The background colour set on a line, -1 when none.
    int lineBackground(int line) const;

    // Character offset <-> Scintilla byte position.
    int toCharOffset(qint64 bytePos) const;
    qint64 toBytePos(int charOffset) const;

    bool canUndo() const;
    bool canRedo() const;
    bool canCut() const;
    bool canCopy() const;
    bool canPaste() const;
    void undo() override;
    void redo() override;
    void cut() override;
    void paste() override;

    // Built-in commands, each with a small dialog of its own.
    void gotoLineDialog();
    void findDialog();
    void findReplaceDialog();
    // Starts recording, or ends it and asks which of the ten macros to keep it as.
    void recordMacro();
    // Plays macro 1..10 at the caret.
    void playMacro(int number);

    // The same operations without dialogs (used by the dialogs and by tests).
    void gotoLine(int line); // from 0
    // Searches from the caret (forward wraps to the start); selects the hit.
    bool findNext(const QString& what, bool matchCase, bool wholeWord, bool forward = true);
    // Replaces the selection when it is a hit, then finds the next one.
    bool replaceNext(const QString& what, const QString& with, bool matchCase, bool wholeWord);
    int replaceAllText(const QString& what, const QString& with, bool matchCase, bool wholeWord);
    bool isRecordingMacro() const { return m_recording != nullptr; }
    void startMacroRecording();
    // Ends the recording and keeps it as macro `number` (1..10); 0 discards it.
    void stopMacroRecording(int number);
    QString macroText(int number) const;
    void setMacroText(int number, const QString& text);
    static constexpr int kMacroCount = 10;

    // The control's own settings (macros, tab width, font size), kept in the settings
    // store under `key`.
    void saveSettings(const QString& key) const;
    void loadSettings(const QString& key);

    // The width of the line-number margin follows the number of lines and the font; it
    // is set anew whenever either changes. The width that holds `lines` line numbers.
    int lineNumberMarginWidth(int lines) const;
    // Tab width and font are the editor's, the same for every document and language.
    void setTabWidth(int width) override;
    void setFont(const QFont& font); // hides QsciScintilla::setFont: keeps the lexer in step
    QFont editorFont() const { return m_font; }
    void setLexer(QsciLexer* lexer = nullptr) override;

    // Raises registeredCommand(number), as the bound keys do.
    void runRegisteredCommand(int number);
    // Raises propertiesChanged (after the display properties were altered).
    void notifyPropertiesChanged();
    // The control's own properties dialog: font size, tab width and the colours of the
    // highlighting groups of the current language. Changed colours are given to the
    // language at once; propertiesChanged follows.
    void propertiesDialog();

    // Replaces the text with the file's content (Windows-1252), raising no
    // textChangedByUser. The undo history starts afresh.
    TextFile::Result loadFile(const QString& path);
    // Writes the text (Windows-1252) through TextFile::write. Unencodable characters are
    // refused unless `replaceUnencodable` is set.
    TextFile::Result saveFile(const QString& path, bool replaceUnencodable = false) const;

signals:
    // Raised for the user's edits only (typing, paste, a generator setting the selected
    // text), never when the program replaces the whole text or loads a file.
    void textChangedByUser();
    // Windows virtual-key codes of the keys pressed and released in the editor.
    void keyDown(int keyCode);
    void keyUp(int keyCode);
    void propertiesChanged();
    void registeredCommand(int number);
    // The context menu is about to be shown: other parts may add their items to it.
    void contextMenuShowing(QMenu* menu);
    // The editor is being destroyed: documents kept for it must be let go now, while
    // Scintilla can still release them.
    void closing();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    bool event(QEvent* e) override;

private:
    void onModified(int position, int modificationType, const char* text, qint64 length, int linesAdded,
                    int line, int foldLevelNow, int foldLevelPrev, int token, int annotationLinesAdded);
    void flushUserChange();
    void replaceAll(const QByteArray& utf8);
    void setUpDocument();
    void updateLineMargin(bool force = false);
    int backgroundMarker(int colour);
    long bytesLength() const;

    int m_programChange = 0;
    bool m_changePending = false;
    QsciMacro* m_recording = nullptr;
    QString m_macros[kMacroCount];
    QHash<int, int> m_backgroundMarkers; // colour -> marker number
    QHash<int, int> m_markerColours;     // marker number -> colour
    QString m_language;
    int m_tabWidth = 4;
    QFont m_font;
    int m_marginDigits = 0;
};
