/*
 * Compares two files side by side in two ScriptEditor panes. Command1_Click loads a file into each
 * pane. Command2_Click splits both texts into lines with their line ends and runs
 * FileCompare::compare. Where a side gets filler lines, its text is rebuilt with them and earlier
 * markers are moved to the lines' new places. The result's marks are then set as background
 * markers 20 to 22. follow keeps the two panes scrolled together, and closing the window shows the
 * main window again.
 */
#include "tools/dateivergleich.h"
#include "base/textfile.h"

#include "widgets/prompts.h"
#include "editor/scripteditor.h"
#include "knowledge/highlighting.h"
#include "tools/filecompare.h"
#include "tools/toolsshared.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {

// Marker numbers of the three background colours.
enum { kChanged = 20, kDeleted = 21, kInserted = 22 };
// Mask with the bits of all three markers, used to find marked lines and to read a line's markers.
constexpr unsigned kAllMarks = (1u << kChanged) | (1u << kDeleted) | (1u << kInserted);

// The colour constants are stored as 0x00BBGGRR with red in the low byte; for example 0x00FF0000
// gives QColor(0, 0, 255).
QColor fromBgr(unsigned v)
{
    return QColor(int(v & 0xff), int((v >> 8) & 0xff), int((v >> 16) & 0xff));
}

void defineMarkers(ScriptEditor* e)
{
    const struct {
        int n;
        unsigned colour;
    } marks[] = { { kChanged, FileCompare::kChangedColour }, { kDeleted, FileCompare::kDeletedColour },
        { kInserted, FileCompare::kInsertedColour } };
    for (const auto& m : marks) {
        e->markerDefine(QsciScintilla::Background, m.n);
        e->setMarkerBackgroundColor(fromBgr(m.colour), m.n);
    }
}

// Filler lines use the text's first line break. A text without any break (only the empty last
// entry) gets "\r\n".
QString lineEndOf(const QStringList& ends)
{
    for (const QString& e : ends)
        if (!e.isEmpty())
            return e;
    return QStringLiteral("\r\n");
}

} // namespace

DateiVergleich::DateiVergleich(QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("DateiVergleich"));
    setWindowTitle(tr("Dateien vergleichen"));
    auto* grid = new QGridLayout(this);
    auto* editors = new QHBoxLayout;
    for (int i = 0; i < 2; ++i) {
        m_ausgabe[i] = new ScriptEditor(this);
        m_ausgabe[i]->setObjectName(QStringLiteral("Ausgabe_%1").arg(i));
        Highlighting::instance().setLanguage(m_ausgabe[i], Highlighting::Language::Daedalus);
        defineMarkers(m_ausgabe[i]);
        editors->addWidget(m_ausgabe[i], 1);
    }
    grid->addLayout(editors, 0, 0, 1, 4);
    m_command1 = new QPushButton(tr("Dateien öffnen"), this);
    m_command1->setObjectName(QStringLiteral("Command1"));
    m_command2 = new QPushButton(tr("Prüfen"), this);
    m_command2->setObjectName(QStringLiteral("Command2"));
    m_label1 = new QLabel(
        tr("Blau - Text wurde geändert --- Rot - Text wurde gelöscht --- Grün - Text wurde eingefügt"), this);
    m_label1->setObjectName(QStringLiteral("Label1"));
    grid->addWidget(m_command1, 1, 0);
    grid->addWidget(m_command2, 1, 1);
    grid->addWidget(m_label1, 1, 2, 1, 2);
    grid->setRowStretch(0, 1);
    grid->setColumnStretch(2, 1);
    grid->setColumnStretch(3, 1);
    resize(1100, 700);

    for (int i = 0; i < 2; ++i)
        connect(m_ausgabe[i], &QsciScintillaBase::SCN_UPDATEUI, this, [this, i](int updated) { follow(i, updated); });
    connect(m_command1, &QPushButton::clicked, this, &DateiVergleich::Command1_Click);
    connect(m_command2, &QPushButton::clicked, this, &DateiVergleich::Command2_Click);
}

// Asks for two files in turn. Cancelling or a failed load stops there, and a file already loaded
// into side 0 stays. Markers are cleared only on a side that loaded a new file.
void DateiVergleich::Command1_Click()
{
    Prompts::FileRequest req;
    req.filter = QStringLiteral("Alle Dateien (*.*)|*.*");
    for (int i = 0; i < 2; ++i) {
        const QString path = Prompts::instance().openFile(this, req);
        if (path.isEmpty())
            return;
        if (m_ausgabe[i]->loadFile(path) != TextFile::Result::Ok)
            return;
        m_ausgabe[i]->markerDeleteAll();
    }
}

void DateiVergleich::Command2_Click()
{
    // Both sides must hold text before they are compared.
    if (m_ausgabe[0]->length() == 0 || m_ausgabe[1]->length() == 0)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QStringList ends[2];
    QStringList lines[2];
    for (int i = 0; i < 2; ++i)
        lines[i] = FileCompare::editorLines(m_ausgabe[i]->wholeText(), &ends[i]);
    const FileCompare::Result r = FileCompare::compare(lines[0], lines[1]);
    const FileCompare::Side* sides[2] = { &r.a, &r.b };
    for (int i = 0; i < 2; ++i) {
        ScriptEditor* e = m_ausgabe[i];
        const FileCompare::Side& s = *sides[i];
        // The text is rewritten only when this side needs filler lines. Otherwise its lines keep
        // their numbers and the marks apply to them directly.
        if (s.filler.contains(true)) {
            // Colours of an earlier run stay on their lines: note them by original line,
            // put the filler lines in, and mark the lines again where they now stand.
            QList<QPair<int, unsigned>> kept;
            // Collects each marked line with its own marker bits, by its line number before the
            // rewrite.
            for (int l = e->markerFindNext(0, kAllMarks); l >= 0; l = e->markerFindNext(l + 1, kAllMarks))
                kept << qMakePair(l, e->markersAtLine(l) & kAllMarks);
            // The view keeps its first visible line across the text replacement.
            const int first = e->firstVisibleLine();
            e->setWholeText(FileCompare::rebuild(s, ends[i], lineEndOf(ends[i])));
            e->setFirstVisibleLine(first);
            QVector<int> newLine;
            newLine.reserve(s.lines.size());
            for (qsizetype l = 0; l < s.filler.size(); ++l)
                if (!s.filler.at(l))
                    newLine << int(l);
            // Old markers on lines beyond the last non-filler line are dropped.
            for (const auto& [line, mask] : std::as_const(kept))
                if (line < newLine.size())
                    for (int m : { kChanged, kDeleted, kInserted })
                        if (mask & (1u << m))
                            e->markerAdd(newLine.at(line), m);
        }
        // A mark's index equals its editor line. Mark::None leaves any existing marker on that
        // line as it was.
        for (qsizetype l = 0; l < s.marks.size(); ++l) {
            int m = -1;
            switch (s.marks.at(l)) {
            case FileCompare::Mark::Changed:
                m = kChanged;
                break;
            case FileCompare::Mark::Deleted:
                m = kDeleted;
                break;
            case FileCompare::Mark::Inserted:
                m = kInserted;
                break;
            case FileCompare::Mark::None:
                break;
            }
            if (m < 0)
                continue;
            // A line has one background colour: the new one replaces an old one.
            for (int o : { kChanged, kDeleted, kInserted })
                if (o != m)
                    e->markerDelete(int(l), o);
            e->markerAdd(int(l), m);
        }
        e->setSelStart(1);
        e->setSelEnd(1);
    }
    // Pairs with the override cursor set at the start.
    QApplication::restoreOverrideCursor();
}

void DateiVergleich::follow(int side, int updated)
{
    // Reacts only to scrolling. m_following blocks re-entry, because moving the other pane raises
    // its own SCN_UPDATEUI, which would call follow back.
    if (m_following || !(updated & (QsciScintillaBase::SC_UPDATE_V_SCROLL | QsciScintillaBase::SC_UPDATE_H_SCROLL)))
        return;
    m_following = true;
    ScriptEditor* from = m_ausgabe[side];
    ScriptEditor* to = m_ausgabe[1 - side];
    // Each position is set only when it differs, which avoids extra updates on the other side.
    if (to->firstVisibleLine() != from->firstVisibleLine())
        to->setFirstVisibleLine(from->firstVisibleLine());
    const long x = from->SendScintilla(QsciScintillaBase::SCI_GETXOFFSET);
    if (to->SendScintilla(QsciScintillaBase::SCI_GETXOFFSET) != x)
        to->SendScintilla(QsciScintillaBase::SCI_SETXOFFSET, static_cast<unsigned long>(x));
    m_following = false;
}

// Checks changed, then deleted, then inserted, and returns the first marker found as its
// FileCompare colour, or 0 when there is none.
unsigned DateiVergleich::lineColour(int side, int line) const
{
    const unsigned m = m_ausgabe[side]->markersAtLine(line);
    if (m & (1u << kChanged))
        return FileCompare::kChangedColour;
    if (m & (1u << kDeleted))
        return FileCompare::kDeletedColour;
    if (m & (1u << kInserted))
        return FileCompare::kInsertedColour;
    return 0;
}

void DateiVergleich::closeEvent(QCloseEvent* e)
{
    // The main window is shown again when this window closes.
    ToolsShared::showMainWindow();
    QWidget::closeEvent(e);
}
