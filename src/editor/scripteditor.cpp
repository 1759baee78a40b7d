#include "editor/scripteditor.h"

#include "documents/textcodec.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <Qsci/qsciscintillabase.h>

ScriptEditor::ScriptEditor(QWidget* parent)
    : QsciScintilla(parent)
{
    setUtf8(true);
    SendScintilla(SCI_SETCODEPAGE, SC_CP_UTF8);
    // Keeps a per-line character index so offsets convert without walking the text.
    SendScintilla(SCI_ALLOCATELINECHARACTERINDEX, SC_LINECHARACTERINDEX_UTF32);
    SendScintilla(SCI_SETEOLMODE, SC_EOL_CRLF);
    setEolMode(EolWindows);
    setMarginLineNumbers(0, true);
    setMarginWidth(0, QStringLiteral("00000"));
    setTabWidth(4);
    connect(this, &QsciScintillaBase::SCN_MODIFIED, this, &ScriptEditor::onModified);
}

void ScriptEditor::onModified(int, int modificationType, const char*, qint64, int, int, int, int, int, int)
{
    if (m_programChange > 0)
        return;
    if (modificationType & (SC_MOD_INSERTTEXT | SC_MOD_DELETETEXT))
        emit textChangedByUser();
}

void ScriptEditor::replaceAll(const QByteArray& utf8)
{
    ++m_programChange;
    SendScintilla(SCI_CLEARALL);
    SendScintilla(SCI_ADDTEXT, static_cast<unsigned long>(utf8.size()), utf8.constData());
    --m_programChange;
}

QString ScriptEditor::wholeText() const
{
    const long len = SendScintilla(SCI_GETLENGTH);
    QByteArray buf(len + 1, '\0');
    SendScintilla(SCI_GETTEXT, static_cast<unsigned long>(len + 1), buf.data());
    buf.truncate(len);
    return QString::fromUtf8(buf);
}

void ScriptEditor::setWholeText(const QString& text)
{
    replaceAll(text.toUtf8());
    SendScintilla(SCI_GOTOPOS, 0);
}

QString ScriptEditor::selText() const
{
    const long s = SendScintilla(SCI_GETSELECTIONSTART);
    const long e = SendScintilla(SCI_GETSELECTIONEND);
    if (e <= s)
        return {};
    QByteArray buf(e - s + 1, '\0');
    SendScintilla(SCI_GETTEXTRANGE, int(s), int(e), buf.data());
    buf.truncate(e - s);
    return QString::fromUtf8(buf);
}

void ScriptEditor::setSelText(const QString& text)
{
    const QByteArray u = text.toUtf8();
    const long s = SendScintilla(SCI_GETSELECTIONSTART);
    SendScintilla(SCI_TARGETFROMSELECTION);
    SendScintilla(SCI_REPLACETARGET, static_cast<unsigned long>(u.size()), u.constData());
    // The inserted text stays selected: the selection start is the offset at which
    // it begins, the caret stands behind it.
    SendScintilla(SCI_SETSEL, static_cast<unsigned long>(s), static_cast<long>(s + u.size()));
}

int ScriptEditor::toCharOffset(qint64 bytePos) const
{
    const long line = SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(bytePos));
    const long lineStart = SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    const long lineIndex = SendScintilla(SCI_INDEXPOSITIONFROMLINE, static_cast<unsigned long>(line),
                                         static_cast<long>(SC_LINECHARACTERINDEX_UTF32));
    const long within = SendScintilla(SCI_COUNTCHARACTERS, static_cast<unsigned long>(lineStart),
                                      static_cast<long>(bytePos));
    return int(lineIndex + within);
}

qint64 ScriptEditor::toBytePos(int charOffset) const
{
    if (charOffset <= 0)
        return 0;
    const long len = SendScintilla(SCI_GETLENGTH);
    const long line = SendScintilla(SCI_LINEFROMINDEXPOSITION, static_cast<unsigned long>(charOffset),
                                    static_cast<long>(SC_LINECHARACTERINDEX_UTF32));
    const long lineIndex = SendScintilla(SCI_INDEXPOSITIONFROMLINE, static_cast<unsigned long>(line),
                                         static_cast<long>(SC_LINECHARACTERINDEX_UTF32));
    const long lineStart = SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    const long pos = SendScintilla(SCI_POSITIONRELATIVE, static_cast<unsigned long>(lineStart),
                                   static_cast<long>(charOffset - lineIndex));
    if (pos == 0 && charOffset - lineIndex > 0)
        return len; // past the end
    return pos;
}

int ScriptEditor::selStart() const { return toCharOffset(SendScintilla(SCI_GETSELECTIONSTART)); }
int ScriptEditor::selEnd() const { return toCharOffset(SendScintilla(SCI_GETSELECTIONEND)); }
int ScriptEditor::selLength() const { return selEnd() - selStart(); }

void ScriptEditor::setSelStart(int pos)
{
    const qint64 b = toBytePos(pos);
    const long e = SendScintilla(SCI_GETSELECTIONEND);
    SendScintilla(SCI_SETSEL, static_cast<unsigned long>(b), std::max<long>(e, long(b)));
}

void ScriptEditor::setSelEnd(int pos)
{
    const long s = SendScintilla(SCI_GETSELECTIONSTART);
    const qint64 b = toBytePos(pos);
    SendScintilla(SCI_SETSEL, static_cast<unsigned long>(std::min<long>(s, long(b))), static_cast<long>(b));
}

void ScriptEditor::setSelection(int start, int end)
{
    SendScintilla(SCI_SETSEL, static_cast<unsigned long>(toBytePos(start)), static_cast<long>(toBytePos(end)));
}

int ScriptEditor::lineCount() const
{
    return int(SendScintilla(SCI_GETLINECOUNT));
}

QString ScriptEditor::lineText(int line) const
{
    if (line < 0 || line >= lineCount())
        return {};
    const long s = SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    const long e = SendScintilla(SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
    QByteArray buf(e - s + 1, '\0');
    SendScintilla(SCI_GETTEXTRANGE, int(s), int(e), buf.data());
    buf.truncate(e - s);
    return QString::fromUtf8(buf);
}

void ScriptEditor::insertLine(int line, const QString& text)
{
    const int n = lineCount();
    if (line < 0)
        line = 0;
    QByteArray u = text.toUtf8();
    long pos;
    if (line >= n) {
        pos = SendScintilla(SCI_GETLENGTH);
        u.prepend("\r\n");
    } else {
        pos = SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
        u.append("\r\n");
    }
    SendScintilla(SCI_INSERTTEXT, static_cast<unsigned long>(pos), u.constData());
}

void ScriptEditor::selectLine(int line, bool scroll)
{
    if (line < 0 || line >= lineCount())
        return;
    const long s = SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    const long e = SendScintilla(SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
    SendScintilla(SCI_SETSEL, static_cast<unsigned long>(s), e);
    if (scroll)
        SendScintilla(SCI_SCROLLCARET);
}

int ScriptEditor::selectionLine() const
{
    return int(SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(SendScintilla(SCI_GETSELECTIONSTART))));
}

ScriptEditor::FileResult ScriptEditor::loadFile(const QString& path)
{
    const QFileInfo fi(path);
    if (!fi.exists())
        return FileResult::NotFound;
    if (!fi.isFile())
        return FileResult::NotAFile;
    if (fi.size() > kMaxFileSize)
        return FileResult::TooLarge;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return FileResult::ReadError;
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return FileResult::ReadError;
    replaceAll(TextCodec::decode(bytes).toUtf8());
    SendScintilla(SCI_EMPTYUNDOBUFFER);
    SendScintilla(SCI_SETSAVEPOINT);
    SendScintilla(SCI_GOTOPOS, 0);
    return FileResult::Ok;
}

ScriptEditor::FileResult ScriptEditor::saveFile(const QString& path, bool replaceUnencodable) const
{
    const QString text = wholeText();
    qsizetype bad = -1;
    const QByteArray bytes = TextCodec::encode(text, &bad);
    if (bad >= 0 && !replaceUnencodable)
        return FileResult::Unencodable;
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return FileResult::WriteError;
    if (f.write(bytes) != bytes.size()) {
        f.cancelWriting();
        return FileResult::WriteError;
    }
    return f.commit() ? FileResult::Ok : FileResult::WriteError;
}
