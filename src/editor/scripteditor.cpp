/*
 * A Scintilla editor widget for scripts whose public interface counts text in UTF-16 offsets, the
 * unit of QString, and converts them to Scintilla's UTF-8 byte positions through the per-line
 * UTF-16 index set up for every document. Per-line state is kept as markers: markers 0..7 hold a
 * line's flag bits, and markers 8..23 are handed out on demand to background colours through two
 * maps kept in step. Edits made by the user are reported through textChangedByUser, once per
 * event-loop turn, or at once after commands that edit; changes the program makes are bracketed by
 * m_programChange and never reported. The file also holds find and replace, keyboard macros,
 * per-key settings, a properties dialog that recolours the DefinitionLexer's definition, and key
 * routing to the window's menu. While no assistive technology is active, editors get a plain
 * accessible widget instead of QScintilla's text interface.
 */
#include "editor/scripteditor.h"

#include "widgets/prompts.h"
#include "base/settings.h"
#include "base/textcodec.h"
#include "editor/editordialogs.h"
#include "editor/keycodes.h"
#include "editor/lexer.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QFileInfo>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <Qsci/qscilexer.h>
#include <QTimer>
#include <Qsci/qscimacro.h>
#include <Qsci/qsciscintillabase.h>

namespace {

// Markers 0..7 stand for the bits of a line's style flags, 8..23 for background colours.
constexpr int kFlagMarkers = 8;
// Sixteen background markers, 8..23; with the flag markers below them they fill bits 0..23 of a
// line's marker mask.
constexpr int kFirstBackgroundMarker = 8;
constexpr int kLastBackgroundMarker = 23;
// (1 << 8) - 1 = 0xFF: keeps the flag markers' bits of SCI_MARKERGET's mask and drops the
// background markers' bits.
constexpr int kFlagMask = (1 << kFlagMarkers) - 1;

// Unpacks 0x00BBGGRR: for example 0x00C00000 gives red 0, green 0, blue 192.
QColor fromBgr(int c)
{
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

// QScintilla's accessible text counts the characters from the start of the text at
// every change and at every caret move: work that grows with the caret's offset on every
// key (a third of a millisecond in the middle of a 120 KB script, several times that at
// the end of the largest ones), done even when no assistive technology asks for
// anything. While none is active the editors get a plain accessible widget, which
// QScintilla's updates then pass by; once one comes on, the plain ones are let go and
// every editor is asked for QScintilla's full text interface again.
bool assistiveTechnology = false; // as last told by Qt

// Answers only for ScriptEditor widgets while nothing assistive is active; returning nullptr
// leaves the object to the other installed factories, QScintilla's among them.
QAccessibleInterface* plainEditorAccessible(const QString& className, QObject* object)
{
    if (className == QLatin1String("ScriptEditor") && object && object->isWidgetType() && !assistiveTechnology
        && !QAccessible::isActive())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::EditableText);
    return nullptr;
}

// On activation, drops each editor's cached plain interface so the next query goes through the
// factories again, where plainEditorAccessible now declines and QScintilla's text interface is
// built.
class AccessibilityWatch : public QAccessible::ActivationObserver {
public:
    void accessibilityActiveChanged(bool active) override
    {
        // Set before the loop, so that the interfaces queried right after deletion are no longer
        // the plain ones.
        assistiveTechnology = active;
        if (!active)
            return;
        for (QWidget* w : QApplication::allWidgets()) {
            if (!qobject_cast<ScriptEditor*>(w))
                continue;
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
            // Only the plain QAccessibleWidget lacks a text interface; an editor that already has
            // QScintilla's full interface keeps it.
            if (iface && !iface->textInterface())
                QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));
        }
    }
};

// One observer for all editors; `watching` says whether it is registered with Qt at present.
AccessibilityWatch accessibilityWatch;
bool watching = false;

void installPlainAccessible()
{
    // The factory is installed once for the process and never removed; the observer, by contrast,
    // is registered again after each application ends.
    static bool factory = false;
    if (!factory) {
        // Installed after QScintilla's own factory, so asked before it.
        QAccessible::installFactory(plainEditorAccessible);
        factory = true;
    }
    // Reset by the post routine, so an editor made under a later application registers the
    // observer anew.
    if (!watching) {
        QAccessible::installActivationObserver(&accessibilityWatch);
        watching = true;
        // Let go with the application, before the watch itself goes.
        qAddPostRoutine([] {
            QAccessible::removeActivationObserver(&accessibilityWatch);
            watching = false;
        });
    }
}

} // namespace

ScriptEditor::ScriptEditor(QWidget* parent)
    : QsciScintilla(parent)
{
    // Installed before anything asks the new widget for its accessible interface.
    installPlainAccessible();
    setUtf8(true);
    setUpDocument();
    // Margin 0 shows line numbers; margin 1, 14 pixels wide, shows the markers and ignores clicks.
    setMarginLineNumbers(0, true);
    setMarginWidth(1, 14);
    setMarginSensitivity(1, false);
    setTabWidth(4);
    setFont(QFont(QStringLiteral("DejaVu Sans Mono"), 10));
    // Flag bit 1 is the only visible flag: a blue circle in the marker margin.
    markerDefine(QsciScintilla::Circle, 1);
    setMarkerBackgroundColor(QColor(0, 0, 192), 1);
    // The other flag markers draw nothing; they only carry the bits that lineFlags reads back.
    // Marker 1 is skipped so its circle stays.
    for (int m = 0; m < kFlagMarkers; ++m)
        if (m != 1)
            markerDefine(QsciScintilla::Invisible, m);
    connect(this, &QsciScintillaBase::SCN_MODIFIED, this, &ScriptEditor::onModified);
    // Widens the number margin when the count of digits changes; a zoom changes the glyph width,
    // so it forces the recomputation.
    connect(this, &QsciScintilla::linesChanged, this, [this] { updateLineMargin(); });
    connect(this, &QsciScintillaBase::SCN_ZOOM, this, [this] { updateLineMargin(true); });
}

void ScriptEditor::setUpDocument()
{
    // What Scintilla keeps per document: set for every document the editor shows.
    SendScintilla(SCI_SETCODEPAGE, SC_CP_UTF8);
    // A per-line index in UTF-16 code units, the unit of QString offsets, so offsets
    // convert without walking the text.
    SendScintilla(SCI_ALLOCATELINECHARACTERINDEX, SC_LINECHARACTERINDEX_UTF16);
    // Lines the user types end in CR LF; insertLine uses the same ending.
    SendScintilla(SCI_SETEOLMODE, SC_EOL_CRLF);
    // m_tabWidth is applied here because Scintilla keeps the tab width per document, so a newly
    // shown document would otherwise not have it.
    SendScintilla(SCI_SETTABWIDTH, static_cast<unsigned long>(m_tabWidth));
    SendScintilla(SCI_SETUSETABS, 1UL);
}

// ---------------------------------------------------------------- documents

void ScriptEditor::showDocument(const QsciDocument& doc)
{
    // Switching documents fires modifications that must not reach listeners as user edits.
    ++m_programChange;
    setDocument(doc);
    setUpDocument();
    // The definitions may have changed since the document was last shown: style it
    // anew from its start as it comes into view.
    SendScintilla(SCI_STARTSTYLING, 0UL);
    --m_programChange;
    // A flush still queued for the previous document then finds nothing pending and emits nothing.
    m_changePending = false;
    updateLineMargin();
}

void ScriptEditor::showNewDocument()
{
    showDocument(QsciDocument());
}

ScriptEditor::ViewState ScriptEditor::viewState() const
{
    // Positions are kept in bytes, as Scintilla gives them, not in UTF-16 offsets.
    ViewState v;
    v.anchor = SendScintilla(SCI_GETANCHOR);
    v.caret = SendScintilla(SCI_GETCURRENTPOS);
    v.firstLine = int(SendScintilla(SCI_GETFIRSTVISIBLELINE));
    v.xOffset = int(SendScintilla(SCI_GETXOFFSET));
    return v;
}

void ScriptEditor::restoreViewState(const ViewState& v)
{
    // The text may have changed since the state was taken: positions are clamped into it, so a
    // saved caret at 500 in a 300-byte text lands at 300.
    const long len = bytesLength();
    const auto clampPos = [len](qint64 p) { return static_cast<long>(std::clamp<qint64>(p, 0, len)); };
    SendScintilla(SCI_SETSEL, static_cast<unsigned long>(clampPos(v.anchor)), clampPos(v.caret));
    SendScintilla(SCI_SETFIRSTVISIBLELINE, static_cast<unsigned long>(std::max(0, v.firstLine)));
    SendScintilla(SCI_SETXOFFSET, static_cast<unsigned long>(std::max(0, v.xOffset)));
}

// ---------------------------------------------------------------- font, tabs, margin

void ScriptEditor::setTabWidth(int width)
{
    // For example 0 becomes 1 and 100 becomes 64.
    m_tabWidth = std::clamp(width, 1, 64);
    QsciScintilla::setTabWidth(m_tabWidth);
}

void ScriptEditor::setFont(const QFont& font)
{
    m_font = font;
    QsciScintilla::setFont(font);
    // QsciLexer::setFont with its default style -1; DefinitionLexer keeps this font for
    // definitions it gets later.
    if (QsciLexer* lex = lexer())
        lex->setFont(font);
    setMarginsFont(font);
    updateLineMargin(true);
}

void ScriptEditor::setLexer(QsciLexer* lex)
{
    QsciScintilla::setLexer(lex);
    // A lexer brings fonts of its own: the editor's font holds for every language.
    if (lex && lex->font(0) != m_font)
        lex->setFont(m_font);
    setMarginsFont(m_font);
    updateLineMargin(true);
}

int ScriptEditor::lineNumberMarginWidth(int lines) const
{
    // Counts decimal digits: 1234 lines give 4. Zero lines count as 1.
    int digits = 1;
    for (int n = std::max(lines, 1); n >= 10; n /= 10)
        ++digits;
    // Room for three digits at least, so that the margin does not jump while a new
    // text grows; and a little air on both sides.
    const QByteArray nines(std::max(digits, 3), '9');
    // Width of at least three nines, plus one more nine and 4 pixels of air: with 1234 lines, the
    // width of "9999" plus that of "9" plus 4.
    const long w = SendScintilla(SCI_TEXTWIDTH, static_cast<uintptr_t>(STYLE_LINENUMBER), nines.constData());
    const long nine = SendScintilla(SCI_TEXTWIDTH, static_cast<uintptr_t>(STYLE_LINENUMBER), "9");
    return int(w + nine + 4);
}

void ScriptEditor::updateLineMargin(bool force)
{
    int digits = 1;
    for (int n = std::max(lineCount(), 1); n >= 10; n /= 10)
        ++digits;
    // Without force, only a change in digit count resizes the margin, such as going from 99 to 100
    // lines.
    if (!force && digits == m_marginDigits)
        return;
    m_marginDigits = digits;
    setMarginWidth(0, lineNumberMarginWidth(lineCount()));
}

ScriptEditor::~ScriptEditor()
{
    // Emitted first, while every member is still intact for the listeners.
    emit closing();
    delete m_recording;
}

// ---------------------------------------------------------------- change events

void ScriptEditor::onModified(int, int modificationType, const char*, qint64, int, int, int, int, int, int)
{
    if (m_programChange > 0)
        return;
    // Only inserted or deleted text counts; style and marker changes are ignored.
    if (!(modificationType & (SC_MOD_INSERTTEXT | SC_MOD_DELETETEXT)))
        return;
    // Listeners may replace the text, which Scintilla refuses while it is still inside
    // a modification: the event goes out once the edit is complete.
    if (!m_changePending) {
        // One queued flush per event-loop turn, however many modifications the edit makes.
        m_changePending = true;
        QTimer::singleShot(0, this, &ScriptEditor::flushUserChange);
    }
}

// Also called directly after commands that edit, so the signal goes out at once; the queued call
// then finds the flag clear and does nothing.
void ScriptEditor::flushUserChange()
{
    if (!m_changePending)
        return;
    m_changePending = false;
    emit textChangedByUser();
}

void ScriptEditor::replaceAll(const QByteArray& utf8)
{
    // Neither the clear nor the insert is reported as a user change, and the undo history is
    // emptied, so the new text cannot be undone back to the old.
    ++m_programChange;
    SendScintilla(SCI_CLEARALL);
    SendScintilla(SCI_ADDTEXT, static_cast<uintptr_t>(utf8.size()), utf8.constData());
    SendScintilla(SCI_EMPTYUNDOBUFFER);
    --m_programChange;
    // All sixteen background markers become free to hand out again.
    m_backgroundMarkers.clear();
    m_markerColours.clear();
}

long ScriptEditor::bytesLength() const
{
    return SendScintilla(SCI_GETLENGTH);
}

// ---------------------------------------------------------------- text and selection

QString ScriptEditor::wholeText() const
{
    const long len = bytesLength();
    // SCI_GETTEXT writes a terminating NUL: the buffer holds one byte more, which truncate drops.
    QByteArray buf(len + 1, '\0');
    SendScintilla(SCI_GETTEXT, static_cast<uintptr_t>(len + 1), buf.data());
    buf.truncate(len);
    return QString::fromUtf8(buf);
}

void ScriptEditor::setWholeText(const QString& text)
{
    replaceAll(text.toUtf8());
    SendScintilla(SCI_GOTOPOS, 0);
}

void ScriptEditor::replaceWholeTextUndoable(const QString& text)
{
    // The caret's line number and scroll position are taken before the replacement and restored
    // into the new text.
    const int line = selectionLine();
    const int first = firstVisibleLine();
    const QByteArray u = text.toUtf8();
    ++m_programChange;
    // The whole replacement is one undo step, so one undo brings the old text back.
    SendScintilla(SCI_BEGINUNDOACTION);
    SendScintilla(SCI_SETTARGETRANGE, 0UL, bytesLength());
    SendScintilla(SCI_REPLACETARGET, static_cast<uintptr_t>(u.size()), u.constData());
    SendScintilla(SCI_ENDUNDOACTION);
    --m_programChange;
    const int l = std::clamp(line, 0, std::max(0, lineCount() - 1));
    SendScintilla(SCI_GOTOPOS, static_cast<unsigned long>(SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(l))));
    setFirstVisibleLine(first);
}

QString ScriptEditor::selText() const
{
    const long s = SendScintilla(SCI_GETSELECTIONSTART);
    const long e = SendScintilla(SCI_GETSELECTIONEND);
    if (e <= s)
        return {};
    // One byte more for the NUL that SCI_GETTEXTRANGE writes.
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
    SendScintilla(SCI_REPLACETARGET, static_cast<uintptr_t>(u.size()), u.constData());
    // The inserted text stays selected: the selection start is the offset at which
    // it begins, the caret stands behind it.
    SendScintilla(SCI_SETSEL, static_cast<unsigned long>(s), static_cast<long>(s + u.size()));
    // The replacement ran with m_programChange at 0, so onModified marked a change; it is reported
    // now.
    flushUserChange();
}

QString ScriptEditor::textRange(int start, int end) const
{
    // Both ends are UTF-16 offsets; e <= s gives an empty string.
    const long s = long(toBytePos(start));
    const long e = long(toBytePos(end));
    if (e <= s)
        return {};
    QByteArray buf(e - s + 1, '\0');
    SendScintilla(SCI_GETTEXTRANGE, int(s), int(e), buf.data());
    buf.truncate(e - s);
    return QString::fromUtf8(buf);
}

int ScriptEditor::textLength() const
{
    return toCharOffset(bytesLength());
}

int ScriptEditor::toCharOffset(qint64 bytePos) const
{
    const long len = bytesLength();
    // Clamped to the text: a negative position gives 0, one past the end gives the text's length.
    if (bytePos <= 0)
        return 0;
    if (bytePos > len)
        bytePos = len;
    const long line = SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(bytePos));
    const long lineStart = SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    // The UTF-16 offset of the line start plus the code units from the line start to the byte. If
    // a line starts at byte 6 with offset 5 and bytes 6..9 hold "äbc", byte 10 gives 5 + 3 = 8.
    const long lineIndex = SendScintilla(SCI_INDEXPOSITIONFROMLINE, static_cast<unsigned long>(line),
                                         static_cast<long>(SC_LINECHARACTERINDEX_UTF16));
    const long within = SendScintilla(SCI_COUNTCODEUNITS, static_cast<unsigned long>(lineStart),
                                      static_cast<long>(bytePos));
    return int(lineIndex + within);
}

qint64 ScriptEditor::toBytePos(int charOffset) const
{
    if (charOffset <= 0)
        return 0;
    const long len = bytesLength();
    const long lines = SendScintilla(SCI_GETLINECOUNT);
    // The UTF-16 offset at the line count is that of the text's end; any offset at or beyond it
    // maps to the byte length.
    const long total = SendScintilla(SCI_INDEXPOSITIONFROMLINE, static_cast<unsigned long>(lines),
                                     static_cast<long>(SC_LINECHARACTERINDEX_UTF16));
    if (charOffset >= total)
        return len;
    const long line = SendScintilla(SCI_LINEFROMINDEXPOSITION, static_cast<unsigned long>(charOffset),
                                    static_cast<long>(SC_LINECHARACTERINDEX_UTF16));
    const long lineIndex = SendScintilla(SCI_INDEXPOSITIONFROMLINE, static_cast<unsigned long>(line),
                                         static_cast<long>(SC_LINECHARACTERINDEX_UTF16));
    const long lineStart = SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    // Moves forward from the line start by the remaining code units, the inverse of toCharOffset.
    const long pos = SendScintilla(SCI_POSITIONRELATIVECODEUNITS, static_cast<unsigned long>(lineStart),
                                   static_cast<long>(charOffset - lineIndex));
    // A result of 0 for a forward move means the move ran off the text; the end is taken.
    if (pos <= 0 && charOffset - lineIndex > 0)
        return len;
    return pos;
}

int ScriptEditor::selStart() const { return toCharOffset(SendScintilla(SCI_GETSELECTIONSTART)); }
int ScriptEditor::selEnd() const { return toCharOffset(SendScintilla(SCI_GETSELECTIONEND)); }
int ScriptEditor::selLength() const { return selEnd() - selStart(); }

// Keeps the selection end unless the new start lies past it: with bytes 5..10 selected, a start at
// byte 12 gives 12..12.
void ScriptEditor::setSelStart(int pos)
{
    const qint64 b = toBytePos(pos);
    const long e = SendScintilla(SCI_GETSELECTIONEND);
    SendScintilla(SCI_SETSEL, static_cast<unsigned long>(b), std::max<long>(e, long(b)));
}

// Keeps the selection start unless the new end lies before it, in which case the selection
// collapses to the end.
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

// ---------------------------------------------------------------- lines

int ScriptEditor::lineCount() const
{
    return int(SendScintilla(SCI_GETLINECOUNT));
}

QString ScriptEditor::lineText(int line) const
{
    if (line < 0 || line >= lineCount())
        return {};
    // The range stops before the line's CR LF, so the returned text never holds a line break.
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
    // At or past the last line, the text is appended as a new last line after a CR LF; into an
    // empty document it goes without one. Otherwise it goes in before the given line and brings
    // its own CR LF.
    if (line >= n) {
        pos = bytesLength();
        if (pos > 0)
            u.prepend("\r\n");
    } else {
        pos = SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
        u.append("\r\n");
    }
    SendScintilla(SCI_INSERTTEXT, static_cast<uintptr_t>(pos), u.constData());
    // The insertion was not made under m_programChange, so it is reported at once.
    flushUserChange();
}

void ScriptEditor::selectLine(int line, bool scroll)
{
    if (line < 0 || line >= lineCount())
        return;
    const long s = SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    const long e = SendScintilla(SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
    SendScintilla(SCI_SETSEL, static_cast<unsigned long>(s), e);
    if (scroll) {
        // Unfolds the line, if hidden, before scrolling the caret into view.
        SendScintilla(SCI_ENSUREVISIBLE, static_cast<unsigned long>(line));
        SendScintilla(SCI_SCROLLCARET);
    }
}

int ScriptEditor::selectionLine() const
{
    // The line of the selection start, not of the caret.
    return int(SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(SendScintilla(SCI_GETSELECTIONSTART))));
}

int ScriptEditor::lineStartOffset(int line) const
{
    if (line <= 0)
        return 0;
    // Past the last line gives the length of the text.
    if (line >= lineCount())
        return textLength();
    return toCharOffset(SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(line)));
}

int ScriptEditor::lineFlags(int line) const
{
    if (line < 0 || line >= lineCount())
        return 0;
    // Bits 0..7 are the flag markers a line carries; background markers are masked off.
    return int(SendScintilla(SCI_MARKERGET, static_cast<unsigned long>(line))) & kFlagMask;
}

void ScriptEditor::setLineFlags(int line, int flags)
{
    if (line < 0 || line >= lineCount())
        return;
    // Every flag marker is removed and only those whose bit is set are added: flags 5 leave
    // markers 0 and 2.
    for (int m = 0; m < kFlagMarkers; ++m) {
        SendScintilla(SCI_MARKERDELETE, static_cast<unsigned long>(line), static_cast<long>(m));
        if (flags & (1 << m))
            SendScintilla(SCI_MARKERADD, static_cast<unsigned long>(line), static_cast<long>(m));
    }
}

// Maps a colour to one of the sixteen background markers, reusing the marker already defined for
// that colour.
int ScriptEditor::backgroundMarker(int colour)
{
    auto it = m_backgroundMarkers.constFind(colour);
    if (it != m_backgroundMarkers.constEnd())
        return it.value();
    int marker = -1;
    for (int m = kFirstBackgroundMarker; m <= kLastBackgroundMarker; ++m) {
        if (!m_markerColours.contains(m)) {
            marker = m;
            break;
        }
    }
    if (marker < 0) {
        // Every marker is in use: take back one that no line carries any more.
        for (int m = kFirstBackgroundMarker; m <= kLastBackgroundMarker && marker < 0; ++m)
            if (SendScintilla(SCI_MARKERNEXT, 0UL, static_cast<long>(1 << m)) < 0)
                marker = m;
        // If every marker is still on some line, marker 23 is taken over; lines that carry it then
        // show the new colour.
        if (marker < 0)
            marker = kLastBackgroundMarker;
        // The marker's old colour is forgotten, so a later request for it hands out a marker
        // again.
        m_backgroundMarkers.remove(m_markerColours.value(marker));
    }
    // Defined anew each time, as a full-line background in the given colour.
    SendScintilla(SCI_MARKERDEFINE, static_cast<unsigned long>(marker), static_cast<long>(SC_MARK_BACKGROUND));
    setMarkerBackgroundColor(fromBgr(colour), marker);
    m_backgroundMarkers.insert(colour, marker);
    m_markerColours.insert(marker, colour);
    return marker;
}

void ScriptEditor::setLineBackground(int line, int colour)
{
    if (line < 0 || line >= lineCount())
        return;
    // Any earlier background is removed first, so a line carries at most one background marker
    // through this method; a negative colour only clears.
    for (int m = kFirstBackgroundMarker; m <= kLastBackgroundMarker; ++m)
        SendScintilla(SCI_MARKERDELETE, static_cast<unsigned long>(line), static_cast<long>(m));
    if (colour < 0)
        return;
    SendScintilla(SCI_MARKERADD, static_cast<unsigned long>(line), static_cast<long>(backgroundMarker(colour)));
}

int ScriptEditor::lineBackground(int line) const
{
    if (line < 0 || line >= lineCount())
        return -1;
    const long mask = SendScintilla(SCI_MARKERGET, static_cast<unsigned long>(line));
    // The lowest background marker on the line decides; a marker missing from m_markerColours
    // gives -1.
    for (int m = kFirstBackgroundMarker; m <= kLastBackgroundMarker; ++m)
        if (mask & (1L << m))
            return m_markerColours.value(m, -1);
    return -1;
}

// ---------------------------------------------------------------- clipboard and undo

bool ScriptEditor::canUndo() const { return isUndoAvailable(); }
bool ScriptEditor::canRedo() const { return isRedoAvailable(); }
bool ScriptEditor::canCut() const { return hasSelectedText() && !isReadOnly(); }
bool ScriptEditor::canCopy() const { return hasSelectedText(); }
bool ScriptEditor::canPaste() const
{
    // Both Scintilla must allow pasting and the clipboard must hold non-empty text.
    if (isReadOnly() || SendScintilla(SCI_CANPASTE) == 0)
        return false;
    const QMimeData* m = QGuiApplication::clipboard()->mimeData();
    return m && m->hasText() && !m->text().isEmpty();
}

void ScriptEditor::undo()
{
    // The edits that undo, redo, cut and paste make are reported at once rather than on the next
    // event-loop turn.
    QsciScintilla::undo();
    flushUserChange();
}

void ScriptEditor::redo()
{
    QsciScintilla::redo();
    flushUserChange();
}

void ScriptEditor::cut()
{
    QsciScintilla::cut();
    flushUserChange();
}

void ScriptEditor::paste()
{
    QsciScintilla::paste();
    flushUserChange();
}

// ---------------------------------------------------------------- built-in commands

void ScriptEditor::gotoLine(int line)
{
    if (lineCount() == 0)
        return;
    // Out-of-range lines go to the first or last line.
    line = std::clamp(line, 0, lineCount() - 1);
    const long pos = SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    SendScintilla(SCI_ENSUREVISIBLE, static_cast<unsigned long>(line));
    SendScintilla(SCI_GOTOPOS, static_cast<unsigned long>(pos));
    SendScintilla(SCI_SCROLLCARET);
}

bool ScriptEditor::findNext(const QString& what, bool matchCase, bool wholeWord, bool forward)
{
    if (what.isEmpty())
        return false;
    const QByteArray u = what.toUtf8();
    // The flags stay set in Scintilla, so each search sets them anew.
    const int flags = (matchCase ? SCFIND_MATCHCASE : 0) | (wholeWord ? SCFIND_WHOLEWORD : 0);
    SendScintilla(SCI_SETSEARCHFLAGS, static_cast<unsigned long>(flags));
    const long len = bytesLength();
    const long selS = SendScintilla(SCI_GETSELECTIONSTART);
    const long selE = SendScintilla(SCI_GETSELECTIONEND);
    auto search = [&](long from, long to) -> long {
        SendScintilla(SCI_SETTARGETSTART, static_cast<unsigned long>(from));
        SendScintilla(SCI_SETTARGETEND, static_cast<unsigned long>(to));
        return SendScintilla(SCI_SEARCHINTARGET, static_cast<uintptr_t>(u.size()), u.constData());
    };
    // Forward, the search runs from the selection end to the text end; backward, the target runs
    // from the selection start down to 0, which Scintilla searches backwards. The current
    // selection itself is thus passed by.
    long hit = forward ? search(selE, len) : search(selS, 0);
    if (hit < 0)
        hit = forward ? search(0, selE) : search(len, selS);
    if (hit < 0)
        return false;
    // A hit moves the target onto the match, so its end is the end of the found text.
    const long end = SendScintilla(SCI_GETTARGETEND);
    SendScintilla(SCI_SETSEL, static_cast<unsigned long>(hit), end);
    SendScintilla(SCI_SCROLLCARET);
    return true;
}

bool ScriptEditor::replaceNext(const QString& what, const QString& with, bool matchCase, bool wholeWord)
{
    // Replaces only when the selection is the search text, compared with or without case;
    // whole-word matching is not checked here.
    const QString sel = selText();
    if (!sel.isEmpty() && (matchCase ? sel == what : sel.compare(what, Qt::CaseInsensitive) == 0)) {
        const QByteArray u = with.toUtf8();
        SendScintilla(SCI_TARGETFROMSELECTION);
        SendScintilla(SCI_REPLACETARGET, static_cast<uintptr_t>(u.size()), u.constData());
        const long end = SendScintilla(SCI_GETTARGETEND);
        // The caret stands behind the replacement, so the following search starts after it.
        SendScintilla(SCI_SETSEL, static_cast<unsigned long>(end), end);
        flushUserChange();
    }
    return findNext(what, matchCase, wholeWord);
}

int ScriptEditor::replaceAllText(const QString& what, const QString& with, bool matchCase, bool wholeWord)
{
    if (what.isEmpty())
        return 0;
    const QByteArray u = what.toUtf8();
    const QByteArray r = with.toUtf8();
    const int flags = (matchCase ? SCFIND_MATCHCASE : 0) | (wholeWord ? SCFIND_WHOLEWORD : 0);
    SendScintilla(SCI_SETSEARCHFLAGS, static_cast<unsigned long>(flags));
    int count = 0;
    long from = 0;
    // All replacements are one undo step.
    SendScintilla(SCI_BEGINUNDOACTION);
    // Each pass searches from the end of the last replacement to the current text end, which is
    // read again because every replacement changes the length. Replacing "a" by "aa" thus never
    // finds its own output and ends.
    for (;;) {
        SendScintilla(SCI_SETTARGETSTART, static_cast<unsigned long>(from));
        SendScintilla(SCI_SETTARGETEND, static_cast<unsigned long>(bytesLength()));
        const long hit = SendScintilla(SCI_SEARCHINTARGET, static_cast<uintptr_t>(u.size()), u.constData());
        if (hit < 0)
            break;
        SendScintilla(SCI_REPLACETARGET, static_cast<uintptr_t>(r.size()), r.constData());
        from = SendScintilla(SCI_GETTARGETEND);
        ++count;
    }
    SendScintilla(SCI_ENDUNDOACTION);
    flushUserChange();
    return count;
}

void ScriptEditor::gotoLineDialog()
{
    // The dialog counts lines from 1, the editor from 0.
    GotoLineDialog dlg(lineCount(), selectionLine() + 1, this);
    if (dlg.exec() == QDialog::Accepted)
        gotoLine(dlg.line() - 1);
    setFocus();
}

void ScriptEditor::findDialog()
{
    // Modeless: it stays open beside the editor and deletes itself when closed.
    auto* dlg = new FindReplaceDialog(this, false);
    dlg->setAttribute(Qt::WA_DeleteOnClose);
    dlg->show();
}

void ScriptEditor::findReplaceDialog()
{
    auto* dlg = new FindReplaceDialog(this, true);
    dlg->setAttribute(Qt::WA_DeleteOnClose);
    dlg->show();
}

void ScriptEditor::startMacroRecording()
{
    // One recording at a time; a second start is ignored.
    if (m_recording)
        return;
    m_recording = new QsciMacro(this);
    m_recording->startRecording();
}

void ScriptEditor::stopMacroRecording(int number)
{
    if (!m_recording)
        return;
    m_recording->endRecording();
    // A number outside 1..kMacroCount ends the recording without keeping it.
    if (number >= 1 && number <= kMacroCount)
        m_macros[number - 1] = m_recording->save();
    delete m_recording;
    m_recording = nullptr;
}

// Toggles: the first call starts a recording, the next ends it and asks for the slot to keep it
// in.
void ScriptEditor::recordMacro()
{
    if (!m_recording) {
        startMacroRecording();
        return;
    }
    // The first empty slot is proposed; with every slot in use, slot 1.
    int firstFree = 1;
    for (int i = 0; i < kMacroCount; ++i) {
        if (m_macros[i].isEmpty()) {
            firstFree = i + 1;
            break;
        }
    }
    stopMacroRecording(askMacroNumber(this, firstFree));
}

void ScriptEditor::playMacro(int number)
{
    if (number < 1 || number > kMacroCount || m_macros[number - 1].isEmpty())
        return;
    QsciMacro m(m_macros[number - 1], this);
    // A played macro is undone in one step.
    SendScintilla(SCI_BEGINUNDOACTION);
    m.play();
    SendScintilla(SCI_ENDUNDOACTION);
    flushUserChange();
}

QString ScriptEditor::macroText(int number) const
{
    return (number >= 1 && number <= kMacroCount) ? m_macros[number - 1] : QString();
}

void ScriptEditor::setMacroText(int number, const QString& text)
{
    if (number >= 1 && number <= kMacroCount)
        m_macros[number - 1] = text;
}

void ScriptEditor::saveSettings(const QString& key) const
{
    for (int i = 0; i < kMacroCount; ++i)
        Settings::EditorMacro.set(m_macros[i], key, QString::number(i + 1));
    Settings::EditorTabWidth.set(m_tabWidth, key);
    Settings::EditorFontSize.set(m_font.pointSize(), key);
}

void ScriptEditor::loadSettings(const QString& key)
{
    for (int i = 0; i < kMacroCount; ++i)
        m_macros[i] = Settings::EditorMacro.value(key, QString::number(i + 1));
    const int tw = Settings::EditorTabWidth.value(key);
    // Narrower than setTabWidth's range: a stored width outside 1..16 keeps the current width, and
    // a font size outside 6..48 the current font.
    if (tw > 0 && tw <= 16)
        setTabWidth(tw);
    const int fs = Settings::EditorFontSize.value(key);
    if (fs >= 6 && fs <= 48) {
        QFont f = m_font;
        f.setPointSize(fs);
        setFont(f);
    }
}

void ScriptEditor::runRegisteredCommand(int number)
{
    emit registeredCommand(number);
}

void ScriptEditor::notifyPropertiesChanged()
{
    emit propertiesChanged();
}

void ScriptEditor::propertiesDialog()
{
    // The colours offered: one per colour-table entry that the language's groups use,
    // in the order of the table.
    auto* lex = qobject_cast<DefinitionLexer*>(lexer());
    // Without a DefinitionLexer the definition is empty, so the dialog offers only font size and
    // tab width.
    LanguageDefinition def = lex ? lex->definition() : LanguageDefinition();
    QList<int> entries;
    QList<EditorPropertiesDialog::Colour> colours;
    // Walks the 13 table entries in order; each entry used by a group is offered once, with the
    // colour of the first group that uses it. entries[k] and colours[k] belong together.
    for (int index = 0; index < int(ColourTable().size()); ++index) {
        for (const TokenGroup& g : std::as_const(def.groups)) {
            if (colourTableIndexOfGroup(g.name) == index) {
                entries << index;
                colours << EditorPropertiesDialog::Colour{colourTableCaption(index), DefinitionLexer::toColor(g.colour)};
                break;
            }
        }
    }
    EditorPropertiesDialog dlg(m_font.pointSize(), m_tabWidth, colours, this);
    if (dlg.exec() != QDialog::Accepted)
        return;
    QFont f = m_font;
    f.setPointSize(dlg.fontSize());
    setFont(f);
    setTabWidth(dlg.tabWidth());
    const QList<QColor> chosen = dlg.colours();
    bool recoloured = false;
    for (int k = 0; k < entries.size() && k < chosen.size(); ++k) {
        const QColor& c = chosen[k];
        // Packed to 0x00BBGGRR, the format of TokenGroup::colour.
        const quint32 v = bgr(c.red(), c.green(), c.blue());
        // Every group that shares the entry takes the chosen colour, so both comment groups change
        // together.
        for (TokenGroup& g : def.groups)
            if (colourTableIndexOfGroup(g.name) == entries[k] && g.colour != v) {
                g.colour = v;
                recoloured = true;
            }
    }
    // Only a real change of colour hands the definition back, since setDefinition restyles the
    // text.
    if (lex && recoloured)
        lex->setDefinition(def);
    emit propertiesChanged();
}

void ScriptEditor::contextMenuEvent(QContextMenuEvent* e)
{
    QMenu menu(this);
    menu.addAction(tr("Rückgängig"), this, &ScriptEditor::undo)->setEnabled(canUndo());
    menu.addAction(tr("Wiederhohlen"), this, &ScriptEditor::redo)->setEnabled(canRedo());
    menu.addSeparator();
    menu.addAction(tr("Ausschneiden"), this, &ScriptEditor::cut)->setEnabled(canCut());
    menu.addAction(tr("Kopieren"), this, &ScriptEditor::copy)->setEnabled(canCopy());
    menu.addAction(tr("Einfügen"), this, &ScriptEditor::paste)->setEnabled(canPaste());
    menu.addSeparator();
    menu.addAction(tr("Alles markieren"), this, [this] { selectAll(true); });
    menu.addSeparator();
    menu.addAction(tr("Eigenschaften…"), this, &ScriptEditor::propertiesDialog);
    // Listeners may add their own items before the menu is shown.
    emit contextMenuShowing(&menu);
    menu.exec(e->globalPos());
}

// ---------------------------------------------------------------- keys

bool ScriptEditor::event(QEvent* e)
{
    // A key that a menu item of the window carries (Alt+Backspace closes the document)
    // goes to the menu, even where the editor has a command of its own for it.
    if (e->type() == QEvent::ShortcutOverride) {
        auto* ke = static_cast<QKeyEvent*>(e);
        // Only keys with Ctrl, Alt or Meta, or function keys F1..F35, are checked against the
        // menu; plain typing goes to the editor.
        const bool chord = (ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            || (ke->key() >= Qt::Key_F1 && ke->key() <= Qt::Key_F35);
        QWidget* win = window();
        // An editor that is its own window has no menu to defer to.
        if (chord && win && win != this) {
            const QKeySequence seq(ke->keyCombination());
            const QList<QAction*> actions = win->findChildren<QAction*>();
            for (QAction* a : actions) {
                if (a->isEnabled() && a->shortcut() == seq) {
                    // Ignoring the override lets Qt deliver the key as the window's shortcut
                    // instead of a key press to the editor.
                    e->ignore();
                    return false;
                }
            }
        }
    }
    return QsciScintilla::event(e);
}

void ScriptEditor::keyPressEvent(QKeyEvent* e)
{
    // keyDown goes out for every key, also for those handled below, with the code from
    // windowsKeyCode.
    emit keyDown(windowsKeyCode(e));
    // The line-marking commands: Ctrl+M marks the line, Ctrl+Shift+M does the same,
    // Ctrl+B toggles the bookmark flag.
    const Qt::KeyboardModifiers mods = e->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    // These keys never reach Scintilla; the commands run as registeredCommand 1000, 1001 and 1002.
    if (e->key() == Qt::Key_M && mods == Qt::ControlModifier) {
        emit registeredCommand(1000);
        return;
    }
    if (e->key() == Qt::Key_M && mods == (Qt::ControlModifier | Qt::ShiftModifier)) {
        emit registeredCommand(1001);
        return;
    }
    if (e->key() == Qt::Key_B && mods == Qt::ControlModifier) {
        emit registeredCommand(1002);
        return;
    }
    QsciScintilla::keyPressEvent(e);
    // A typed character is reported at once rather than on the next event-loop turn.
    flushUserChange();
}

void ScriptEditor::keyReleaseEvent(QKeyEvent* e)
{
    QsciScintilla::keyReleaseEvent(e);
    // Auto-repeated keys produce no keyUp, so each keyDown series ends with one keyUp.
    if (!e->isAutoRepeat())
        emit keyUp(windowsKeyCode(e));
}

// ---------------------------------------------------------------- files

TextFile::Result ScriptEditor::loadFile(const QString& path)
{
    QString text;
    const TextFile::Result r = TextFile::read(path, &text);
    // On a failed read the editor keeps its text.
    if (r != TextFile::Result::Ok)
        return r;
    replaceAll(text.toUtf8());
    // The loaded text counts as unmodified, and no user change is reported for it.
    SendScintilla(SCI_SETSAVEPOINT);
    SendScintilla(SCI_GOTOPOS, 0);
    return TextFile::Result::Ok;
}

TextFile::Result ScriptEditor::saveFile(const QString& path, bool replaceUnencodable) const
{
    // The whole text is written; replaceUnencodable goes to TextFile::write unchanged.
    return TextFile::write(path, wholeText(), replaceUnencodable);
}
