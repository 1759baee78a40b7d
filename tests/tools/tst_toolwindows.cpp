// The windows of the script-tree tools, driven as a user would.
#include "widgets/prompts.h"
#include "editor/languagedefinition.h"
#include "editor/scripteditor.h"
#include "testutil.h"
#include "tools/dateivergleich.h"
#include "tools/filecompare.h"
#include "tools/riesenscript.h"
#include "tools/srcerstellen.h"
#include "tools/sucheindateien.h"

#include <QCheckBox>
#include <cmath>
#include <QDirIterator>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

namespace {

// Reads a whole file for comparison; a file that cannot be opened yields the text <missing>
// instead of empty bytes, so an absent file fails a comparison with a readable value and stays
// distinguishable from an empty one.
QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeBytes(const QString& path, const QByteArray& b)
{
    // Parent folders are created first so tests can write nested paths such as Story/a.d in one
    // call; if the open fails, nothing is written and nothing is reported.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(b);
}

// Recreates every file under from, hidden ones included, at the same relative path under to; only
// files are visited, so empty folders are not copied.
void copyTree(const QString& from, const QString& to)
{
    QDirIterator it(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        writeBytes(to + u'/' + QDir(from).relativeFilePath(f), readBytes(f));
    }
}

// Looks a control up by its object name and prints a warning naming it when absent, then hands the
// null result back to the caller.
template <typename T> T* child(QWidget* w, const char* name)
{
    T* c = w->findChild<T*>(QString::fromUtf8(name));
    if (!c)
        qWarning("missing control %s", name);
    return c;
}

} // namespace

// Each private slot is one test case, run by Qt Test in declaration order on windows built fresh
// inside the slot.
class TestToolWindows : public QObject {
    Q_OBJECT
private slots:
    void searchWindowControls();
    void searchFindsAndOpens();
    void searchEmptyTerm();
    void searchStopsAtTheBound();
    void searchLineTextSwitchAndReplace();
    void compareWindow();
    void compareColoursKeepTextReadable();
    void compareSidesScrollTogether();
    void srcErstellenWindow();
    void riesenScriptWindow();
    void screenshots();
};

// Checks the defaults of a newly built search window; no folder is set and nothing is searched.
void TestToolWindows::searchWindowControls()
{
    SuchenInDateien w;
    QCOMPARE(w.windowTitle(), QStringLiteral("Dateien Durchsuchen"));
    QCOMPARE(child<QLineEdit>(&w, "SuchWort")->text(), QStringLiteral("Instance"));
    QCOMPARE(child<QLineEdit>(&w, "Filter")->text(), QStringLiteral("*.d"));
    QCOMPARE(child<QCheckBox>(&w, "Check1")->text(), QStringLiteral("Ersetzen"));
    QCOMPARE(child<QPushButton>(&w, "Command1")->text(), QStringLiteral("Suche"));
    QVERIFY(child<QLineEdit>(&w, "ErsetzText"));
    QVERIFY(child<QProgressBar>(&w, "PB"));
    QVERIFY(child<QLabel>(&w, "Fertig1"));
    QTreeWidget* lv = child<QTreeWidget>(&w, "ListView1");
    // The first header text ends in a space, and the comparison is exact.
    QCOMPARE(lv->headerItem()->text(0), QStringLiteral("Dateiname "));
    QCOMPARE(lv->headerItem()->text(1), QStringLiteral("Dateiordner"));
    QCOMPARE(lv->headerItem()->text(2), QStringLiteral("Zeile"));
    QCOMPARE(lv->headerItem()->text(3), QStringLiteral("Zeilen String"));
    // The static labels carry no object names, so their texts are gathered and checked for
    // presence only, in any order.
    QStringList labels;
    for (QLabel* l : w.findChildren<QLabel*>())
        labels << l->text();
    for (const char* t : { "Suchbegriff:", "Dateifilter:", "Ersetzen durch:" })
        QVERIFY2(labels.contains(QString::fromUtf8(t)), t);
}

void TestToolWindows::searchFindsAndOpens()
{
    QTemporaryDir tmp;
    writeBytes(tmp.path() + "/Story/a.d", "INSTANCE x;\r\nfoo instance bar Instance\r\n");
    writeBytes(tmp.path() + "/b.txt", "instance\r\n");
    ScriptedPrompts prompts;
    SuchenInDateien w;
    w.setFolder(tmp.path());
    QCOMPARE(w.folder(), tmp.path());
    child<QLineEdit>(&w, "SuchWort")->setText(QStringLiteral("instance"));
    // The search finishes asynchronously; QTRY_VERIFY keeps processing events until it reports
    // finished, or fails after its default timeout.
    w.Command1_Click();
    QTRY_VERIFY(!w.isSearching());
    QTreeWidget* lv = child<QTreeWidget>(&w, "ListView1");
    QCOMPARE(lv->topLevelItemCount(), 3);
    QCOMPARE(w.Fundcounter(), 3);
    QCOMPARE(child<QLabel>(&w, "Fertig1")->text(), QStringLiteral("3 gefundene Einträge"));
    QCOMPARE(lv->topLevelItem(0)->text(0), QStringLiteral("a.d"));
    QCOMPARE(lv->topLevelItem(0)->text(1), QDir::toNativeSeparators(tmp.path() + "/Story"));
    // Lines as the editor numbers them, from 1.
    QCOMPARE(lv->topLevelItem(0)->text(2), QStringLiteral("1"));
    QCOMPARE(lv->topLevelItem(2)->text(2), QStringLiteral("2"));
    QCOMPARE(lv->topLevelItem(2)->text(3), QStringLiteral("foo instance bar Instance"));
    QVERIFY(lv->isVisible() == w.isVisible());

    QSignalSpy spy(&w, &SuchenInDateien::openHit);
    // Emitting the signal directly stands in for a click, so the window never needs to be shown.
    emit lv->itemClicked(lv->topLevelItem(2), 0);
    QCOMPARE(spy.size(), 1);
    const QList<QVariant> args = spy.takeFirst();
    QCOMPARE(args.at(0).toString(), tmp.path() + "/Story/a.d");
    QCOMPARE(args.at(1).toString(), QStringLiteral("a.d"));
    QCOMPARE(args.at(2).toInt(), 1); // the line, from 0
    // In "foo instance bar Instance", the second match starts at offset 17, and the value after
    // it, 8, equals the length of the search term.
    QCOMPARE(args.at(3).toInt(), 17); // the column in that line
    QCOMPARE(args.at(4).toInt(), 8);
    // A successful search and open must not raise any message box.
    QVERIFY(prompts.messages().isEmpty());
}

// An empty term is refused at once, before anything is searched, so no waiting is needed and the
// list stays empty.
void TestToolWindows::searchEmptyTerm()
{
    ScriptedPrompts prompts;
    SuchenInDateien w;
    child<QLineEdit>(&w, "SuchWort")->clear();
    w.Command1_Click();
    QVERIFY(!w.isSearching());
    QCOMPARE(prompts.messages(), QStringList({ "Es wurde kein Suchbegriff angegeben." }));
    QCOMPARE(child<QTreeWidget>(&w, "ListView1")->topLevelItemCount(), 0);
}

// a.d alone gives 100000 case-insensitive hits for X and b.d five more, 100005 in all; the
// expected 100001 shows the search stops short of them all, and the label says so.
void TestToolWindows::searchStopsAtTheBound()
{
    QTemporaryDir tmp;
    writeBytes(tmp.path() + "/a.d", QByteArray(100000, 'x'));
    writeBytes(tmp.path() + "/b.d", QByteArray(5, 'x'));
    ScriptedPrompts prompts;
    SuchenInDateien w;
    w.setFolder(tmp.path());
    child<QLineEdit>(&w, "SuchWort")->setText(QStringLiteral("X"));
    w.Command1_Click();
    // Adding this many rows takes far longer than the default wait, hence the explicit 60 second
    // timeout.
    QTRY_VERIFY_WITH_TIMEOUT(!w.isSearching(), 60000);
    QCOMPARE(w.Fundcounter(), 100001);
    QCOMPARE(child<QTreeWidget>(&w, "ListView1")->topLevelItemCount(), 100001);
    QVERIFY(child<QLabel>(&w, "Fertig1")
                ->text()
                .startsWith(QStringLiteral("100001 gefundene Einträge (Suche beim Höchststand")));
    QVERIFY(prompts.messages().isEmpty());
}

// Covers the header toggle for the line text column and in-file replacement, including a
// replacement refused for its encoding.
void TestToolWindows::searchLineTextSwitchAndReplace()
{
    QTemporaryDir tmp;
    writeBytes(tmp.path() + "/x.d", "abab\r\n");
    writeBytes(tmp.path() + "/y.d", "nothing here\n");
    ScriptedPrompts prompts;
    SuchenInDateien w;
    w.setFolder(tmp.path());
    QTreeWidget* lv = child<QTreeWidget>(&w, "ListView1");
    // Switched off before the search: empty line texts and the marked header.
    emit lv->header()->sectionClicked(3);
    QCOMPARE(lv->headerItem()->text(3), QStringLiteral("Zeilen String (deaktiviert)"));
    emit lv->header()->sectionClicked(0); // other headers do nothing
    QCOMPARE(lv->headerItem()->text(3), QStringLiteral("Zeilen String (deaktiviert)"));
    child<QLineEdit>(&w, "SuchWort")->setText(QStringLiteral("ab"));
    child<QLineEdit>(&w, "ErsetzText")->setText(QStringLiteral("X"));
    // With the box checked, each hit is replaced by ErsetzText in the file itself.
    child<QCheckBox>(&w, "Check1")->setChecked(true);
    w.Command1_Click();
    QTRY_VERIFY(!w.isSearching());
    QCOMPARE(lv->topLevelItemCount(), 2);
    QCOMPARE(lv->topLevelItem(0)->text(3), QString());
    // "abab" holds two hits, which gives the two list rows and, after replacement, XX; the CRLF
    // ending is kept.
    QCOMPARE(readBytes(tmp.path() + "/x.d"), QByteArray("XX\r\n"));
    // y.d has no hit and must stay byte for byte, including its bare LF ending.
    QCOMPARE(readBytes(tmp.path() + "/y.d"), QByteArray("nothing here\n"));
    // A second click on section 3 switches the column back on and restores the plain header.
    emit lv->header()->sectionClicked(3);
    QCOMPARE(lv->headerItem()->text(3), QStringLiteral("Zeilen String"));

    // A replacement that Windows-1252 cannot hold is refused before anything is searched.
    child<QLineEdit>(&w, "SuchWort")->setText(QStringLiteral("XX"));
    child<QLineEdit>(&w, "ErsetzText")->setText(QStringLiteral("\u4e00"));
    w.Command1_Click();
    QVERIFY(!w.isSearching());
    // Exactly one message is raised; the earlier steps raised none.
    QCOMPARE(prompts.messages().size(), 1);
    QCOMPARE(readBytes(tmp.path() + "/x.d"), QByteArray("XX\r\n"));
}

// a.d has five lines, and b.d inserts N after b and changes e to E2; the compare must align the
// two sides line by line.
void TestToolWindows::compareWindow()
{
    QTemporaryDir tmp;
    writeBytes(tmp.path() + "/a.d", "a\r\nb\r\nc\r\nd\r\ne\r\n");
    writeBytes(tmp.path() + "/b.d", "a\r\nb\r\nN\r\nc\r\nd\r\nE2\r\n");
    ScriptedPrompts prompts;
    // Command1 opens two file dialogs, and the scripted prompts answer them in this order: left
    // file, then right file.
    prompts.files << tmp.path() + "/a.d" << tmp.path() + "/b.d";
    DateiVergleich w;
    QCOMPARE(w.windowTitle(), QStringLiteral("Dateien vergleichen"));
    QCOMPARE(child<QPushButton>(&w, "Command1")->text(), QStringLiteral("Dateien öffnen"));
    QCOMPARE(child<QPushButton>(&w, "Command2")->text(), QStringLiteral("Prüfen"));
    QCOMPARE(child<QLabel>(&w, "Label1")->text(),
        QStringLiteral("Blau - Text wurde geändert --- Rot - Text wurde gelöscht --- Grün - Text wurde eingefügt"));
    w.Command1_Click();
    QCOMPARE(prompts.records.size(), 2);
    // The filter uses the pipe-separated form of name and pattern.
    QCOMPARE(prompts.records.at(0).filter, QStringLiteral("Alle Dateien (*.*)|*.*"));
    w.Command2_Click();
    // A filler line holding one space is put opposite the inserted N, so both sides have six lines
    // and later lines pair up.
    QCOMPARE(w.ausgabe(0)->wholeText(), QStringLiteral("a\r\nb\r\n \r\nc\r\nd\r\ne\r\n"));
    QCOMPARE(w.ausgabe(1)->wholeText(), QStringLiteral("a\r\nb\r\nN\r\nc\r\nd\r\nE2\r\n"));
    QCOMPARE(w.lineColour(1, 2), FileCompare::kInsertedColour);
    QCOMPARE(w.lineColour(1, 5), FileCompare::kChangedColour);
    QCOMPARE(w.lineColour(1, 4), 0u);
    // Here the left side's changed line and its filler carry no colour; only the right side is
    // marked.
    QCOMPARE(w.lineColour(0, 5), 0u);
    QCOMPARE(w.lineColour(0, 2), 0u);
    QCOMPARE(w.ausgabe(0)->selStart(), 1);
    QCOMPARE(w.ausgabe(1)->selEnd(), 1);

    // Cancelling the second dialog keeps what was loaded so far.
    prompts.files << tmp.path() + "/b.d";
    w.Command1_Click();
    // The left side now shows b.d without a new compare, and the earlier colours stay.
    QCOMPARE(w.ausgabe(0)->wholeText(), QStringLiteral("a\r\nb\r\nN\r\nc\r\nd\r\nE2\r\n"));
    QCOMPARE(w.lineColour(1, 2), FileCompare::kInsertedColour);
}

namespace {
// sRGB relative luminance of a colour stored with red in the low byte, green in the middle byte
// and blue in the high byte; for example, 0xFFFFFF gives 1.0 and 0 gives 0.0.
double luminance(unsigned bgrValue)
{
    auto lin = [](unsigned c) {
        const double v = c / 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(bgrValue & 0xff) + 0.7152 * lin((bgrValue >> 8) & 0xff) + 0.0722 * lin((bgrValue >> 16) & 0xff);
}
// Contrast ratio of two colours, from 1 for equal luminance up to 21 for white on black: (1.0 +
// 0.05) / (0.0 + 0.05).
double contrast(unsigned a, unsigned b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
} // namespace

void TestToolWindows::compareColoursKeepTextReadable()
{
    // Every highlighting colour keeps at least three quarters of the contrast it has on
    // white on each of the three backgrounds, and each background keeps its meaning's hue.
    const unsigned white = 0xFFFFFF;
    // Each background is tested against every colour of the default table; for example, a colour
    // with 8:1 contrast on white must keep at least 6:1 on each background.
    for (unsigned bg : { FileCompare::kChangedColour, FileCompare::kDeletedColour, FileCompare::kInsertedColour })
        for (quint32 c : defaultColourTable())
            QVERIFY2(contrast(c, bg) >= 0.75 * contrast(c, white),
                qPrintable(QStringLiteral("%1 on %2").arg(c, 6, 16, QLatin1Char('0')).arg(bg, 6, 16, QLatin1Char('0'))));
    auto r = [](unsigned v) { return int(v & 0xff); };
    auto g = [](unsigned v) { return int((v >> 8) & 0xff); };
    auto b = [](unsigned v) { return int((v >> 16) & 0xff); };
    // The hue checks follow the legend: changed is bluish, deleted is reddish and inserted is
    // greenish.
    QVERIFY(b(FileCompare::kChangedColour) > r(FileCompare::kChangedColour));
    QVERIFY(r(FileCompare::kDeletedColour) > g(FileCompare::kDeletedColour));
    QVERIFY(g(FileCompare::kInsertedColour) > r(FileCompare::kInsertedColour));
}

void TestToolWindows::compareSidesScrollTogether()
{
    QTemporaryDir tmp;
    QByteArray a, b;
    for (int i = 0; i < 300; ++i) {
        a += "Zeile " + QByteArray::number(i) + "\r\n";
        if (i != 5)
            b += "Zeile " + QByteArray::number(i) + "\r\n";
    }
    writeBytes(tmp.path() + "/a.d", a);
    writeBytes(tmp.path() + "/b.d", b);
    ScriptedPrompts prompts;
    prompts.files << tmp.path() + "/a.d" << tmp.path() + "/b.d";
    DateiVergleich w;
    // The window is sized and shown so that both views have a real scroll range; a hidden view
    // could not report a first visible line.
    w.resize(900, 500);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.Command1_Click();
    w.Command2_Click();
    // One deleted line: one red line, one filler opposite, nothing else marked.
    int marked = 0;
    for (int side = 0; side < 2; ++side)
        for (int l = 0; l < w.ausgabe(side)->lineCount(); ++l)
            marked += w.lineColour(side, l) != 0;
    QCOMPARE(marked, 1);
    QCOMPARE(w.lineColour(0, 5), FileCompare::kDeletedColour);
    w.ausgabe(0)->setFirstVisibleLine(120);
    // QTRY is needed because the other side follows the scroll through events rather than within
    // the same call.
    QTRY_COMPARE(w.ausgabe(1)->firstVisibleLine(), 120);
    w.ausgabe(1)->setFirstVisibleLine(40);
    QTRY_COMPARE(w.ausgabe(0)->firstVisibleLine(), 40);
}

// The fixture tree is copied to a temporary folder so that the tests can write backups and
// overwrite lists without touching the fixtures.
void TestToolWindows::srcErstellenWindow()
{
    QTemporaryDir tmp;
    copyTree(TestUtil::fixtures(QStringLiteral("tools/tree")), tmp.path());
    const QString src = tmp.path() + "/Gothic.src";
    const QByteArray original = readBytes(src);
    ScriptedPrompts prompts;
    srcErstellen w;
    QCOMPARE(w.windowTitle(), QStringLiteral("Gothic.src erstellen"));
    QLineEdit* endung = child<QLineEdit>(&w, "Endung");
    QCOMPARE(endung->text(), QStringLiteral(".bak"));
    QVERIFY(endung->alignment() & Qt::AlignRight);
    QVERIFY(child<QRadioButton>(&w, "einfach")->isChecked());
    QCOMPARE(child<QPushButton>(&w, "Erstellen")->text(), QStringLiteral("Erstellen"));
    QCOMPARE(child<QPushButton>(&w, "Command1")->text(), QStringLiteral("Beenden"));

    prompts.files << src;
    // The expansion goes to the list's path plus the extension, and the list file itself stays as
    // it was.
    w.Erstellen_Click();
    QCOMPARE(prompts.records.at(0).filter, QStringLiteral("Gothic Sourcefile (*.src) |*.src|Alle Dateien (*.*)|*"));
    // The expansion keeps each path's case as written in the listed files.
    QVERIFY(readBytes(src + ".bak").startsWith("_INTERN\\Constants.d\r\n_intern\\Classes.d\r\n"));
    QCOMPARE(readBytes(src), original);

    // "doppelt" writes each line twice.
    child<QRadioButton>(&w, "Doppelt")->setChecked(true);
    endung->setText(QStringLiteral(".2"));
    prompts.files << src;
    w.Erstellen_Click();
    QVERIFY(readBytes(src + ".2").startsWith("_INTERN\\Constants.d\r\n_INTERN\\Constants.d\r\n_intern\\Classes.d\r\n"));

    // No extension: asked first; No leaves everything alone.
    endung->clear();
    // Records are cleared so the count below sees only this click's prompts.
    prompts.records.clear();
    prompts.answers << Prompts::Answer::No;
    w.Erstellen_Click();
    // A single record means that answering No ends the click before any file dialog opens.
    QCOMPARE(prompts.records.size(), 1);
    QCOMPARE(prompts.records.at(0).title, QStringLiteral("Zusätzliche Endung"));
    QCOMPARE(prompts.records.at(0).text,
        QStringLiteral("Es wurde keine Endung angegeben.\nSo wird das Original verloren "
                       "gehen.\nSoll trotzdem fortgefahren werden?"));
    QCOMPARE(prompts.records.at(0).icon, Prompts::Icon::Exclamation);
    QCOMPARE(prompts.records.at(0).buttons, Prompts::Buttons::YesNo);
    // Yes replaces the list with its expansion, read in full first.
    child<QRadioButton>(&w, "einfach")->setChecked(true);
    prompts.answers << Prompts::Answer::Yes;
    prompts.files << src;
    w.Erstellen_Click();
    // With no extension, the list is overwritten with the same text that the simple mode wrote to
    // .bak.
    QCOMPARE(readBytes(src), readBytes(src + ".bak"));

    // A list that is not there.
    endung->setText(QStringLiteral(".bak"));
    prompts.records.clear();
    prompts.files << tmp.path() + "/Missing.src";
    w.Erstellen_Click();
    QCOMPARE(prompts.messages(), QStringList({ "Datei nicht gefunden." }));
    QCOMPARE(prompts.records.last().icon, Prompts::Icon::Critical);
    // A cancelled dialog writes nothing and says nothing.
    prompts.records.clear();
    // Nothing is queued for this dialog, so it counts as cancelled.
    w.Erstellen_Click();
    QVERIFY(prompts.messages().isEmpty());
}

// Every action button starts disabled and is enabled only after a list has been chosen.
void TestToolWindows::riesenScriptWindow()
{
    QTemporaryDir tmp;
    copyTree(TestUtil::fixtures(QStringLiteral("tools/tree")), tmp.path());
    ScriptedPrompts prompts;
    RiesenScript w;
    QCOMPARE(w.windowTitle(), QStringLiteral("Gothic.d erstellen"));
    QPushButton* sel = child<QPushButton>(&w, "SrcAuswählen");
    QCOMPARE(sel->text(), QStringLiteral("erste Src Auswählen"));
    QVERIFY(sel->toolTip().startsWith(QStringLiteral("Man wählt die eine Src aus")));
    QPushButton* c1 = child<QPushButton>(&w, "Command1");
    QPushButton* c2 = child<QPushButton>(&w, "Command2");
    QPushButton* c3 = child<QPushButton>(&w, "Command3");
    QCOMPARE(c1->text(), QStringLiteral("Riesen *.d Script erstellen"));
    QCOMPARE(c2->text(), QStringLiteral("Datei Zufügen"));
    QCOMPARE(c3->text(), QStringLiteral("SRC speichern"));
    QCOMPARE(c2->toolTip(), QStringLiteral("Eine Datei mit relativem Pfad zur src Liste zufügen."));
    QCOMPARE(c3->toolTip(),
        QStringLiteral("Nur gespeicherte Srcs werden korreckt mit in das Riesen Script miteingebunden."));
    QVERIFY(!c1->isEnabled() && !c2->isEnabled() && !c3->isEnabled());

    prompts.files << tmp.path() + "/Gothic.src";
    w.SrcAuswaehlen_Click();
    QCOMPARE(prompts.records.at(0).filter, QStringLiteral("Src Datei|*.src"));
    QListWidget* list = child<QListWidget>(&w, "SrcListe");
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->item(i)->text();
    QCOMPARE(items, QStringList({ "Gothic.src", "Nested.src" }));
    // The first list is made current and shown in the editor, but no list starts checked.
    QCOMPARE(list->currentRow(), 0);
    QCOMPARE(list->item(0)->checkState(), Qt::Unchecked);
    QVERIFY(c1->isEnabled() && c2->isEnabled() && c3->isEnabled());
    QPlainTextEdit* rtf = child<QPlainTextEdit>(&w, "RTF");
    QVERIFY(rtf->toPlainText().startsWith(QStringLiteral("// Kommentar")));

    // Merge both lists, in the list's order.
    list->item(0)->setCheckState(Qt::Checked);
    list->item(1)->setCheckState(Qt::Checked);
    prompts.files << tmp.path() + "/out/Gothic.d";
    // The merge is given an output path in a folder created here.
    QDir().mkpath(tmp.path() + "/out");
    w.Command1_Click();
    QCOMPARE(prompts.records.last().filter, QStringLiteral("Gothic D|*.d"));
    const QByteArray merged = readBytes(tmp.path() + "/out/Gothic.d");
    QVERIFY(merged.startsWith("const int A = 1;\r\n"));
    // The merged file must end with the listed files' content in the list's order.
    QVERIFY(merged.endsWith("func void C() { \xe4\xf6\xfc\xdf };\r\nconst int A = 1;\r\nconst int B = 2;\r\n"));
    QVERIFY(prompts.messages().isEmpty());

    // Adding a file: outside the list folder refused, inside inserted upper-cased.
    prompts.files << QStringLiteral("/elsewhere/x.d");
    w.Command2_Click();
    QCOMPARE(prompts.messages(), QStringList({ "Die Datei kann nicht relativ angegeben werden." }));
    // Making the second list current replaces the editor text with that list, using LF line
    // endings.
    list->setCurrentRow(1);
    QCOMPARE(rtf->toPlainText(), QStringLiteral("Story\\c.d\n_intern\\Constants.d\n"));
    // The cursor is moved to the end so the added file lands after the last line.
    QTextCursor c = rtf->textCursor();
    c.movePosition(QTextCursor::End);
    rtf->setTextCursor(c);
    prompts.files << tmp.path() + "/Story/New.d";
    w.Command2_Click();
    // The dialog opens in the list's folder and does not ask about overwriting the
    // existing script it is meant to pick.
    QCOMPARE(QDir(prompts.lastRequest.directory).absolutePath(), QDir(tmp.path()).absolutePath());
    QVERIFY(prompts.lastRequest.fileName.isEmpty());
    QVERIFY(!prompts.lastRequest.confirmOverwrite);
    // The added path is made relative to the list's folder, written with backslashes and
    // upper-cased.
    QCOMPARE(rtf->toPlainText(), QStringLiteral("Story\\c.d\n_intern\\Constants.d\nSTORY\\NEW.D\n"));
    // Saving writes the editor text back to the current list with CRLF line endings.
    w.Command3_Click();
    QCOMPARE(
        readBytes(tmp.path() + "/Nested.src"), QByteArray("Story\\c.d\r\n_intern\\Constants.d\r\nSTORY\\NEW.D\r\n"));

    // A checked list that vanished is named and skipped; the others are merged.
    QFile::remove(tmp.path() + "/Nested.src");
    prompts.records.clear();
    prompts.files << tmp.path() + "/out/G2.d";
    // Only checked lists are merged; the missing one produces the single message, and the rest is
    // still written.
    w.Command1_Click();
    QCOMPARE(prompts.messages(), QStringList({ "Datei nicht gefunden." }));
    QVERIFY(readBytes(tmp.path() + "/out/G2.d").startsWith("const int A = 1;\r\n"));
}

// With VELMORA_SCREENSHOTS set to a folder, each window is shown with sample content
// and saved there as a picture (run under a real display, e.g. Xvfb, to look at them).
void TestToolWindows::screenshots()
{
    // The test runs only when the variable names a folder, which is created if needed.
    const QString dir = qEnvironmentVariable("VELMORA_SCREENSHOTS");
    if (dir.isEmpty())
        QSKIP("VELMORA_SCREENSHOTS not set");
    QDir().mkpath(dir);
    QTemporaryDir tmp;
    copyTree(TestUtil::fixtures(QStringLiteral("tools/tree")), tmp.path());
    ScriptedPrompts prompts;
    {
        SuchenInDateien w;
        w.setFolder(tmp.path());
        child<QLineEdit>(&w, "SuchWort")->setText(QStringLiteral("func"));
        w.show();
        w.Command1_Click();
        QTRY_VERIFY(!w.isSearching());
        // The short waits let the shown window finish painting before it is grabbed.
        QTest::qWait(300);
        QVERIFY(w.grab().save(dir + "/SuchenInDateien.png"));
    }
    {
        writeBytes(tmp.path() + "/a.d",
            "instance A (C_NPC)\r\n{\r\n\tname = \"A\";\r\n\tlevel = 1;\r\n"
            "\tguild = GIL_NONE;\r\n\tflags = 0;\r\n\tvoice = 1;\r\n};\r\n");
        writeBytes(tmp.path() + "/b.d",
            "instance A (C_NPC)\r\n{\r\n\tlevel = 1;\r\n\tguild = GIL_NONE;\r\n"
            "\tid = 7;\r\n\tflags = 0;\r\n\tvoice = 2;\r\n};\r\n");
        prompts.files << tmp.path() + "/a.d" << tmp.path() + "/b.d";
        DateiVergleich w;
        w.show();
        w.Command1_Click();
        w.Command2_Click();
        QTest::qWait(300);
        QVERIFY(w.grab().save(dir + "/DateiVergleich.png"));
    }
    {
        srcErstellen w;
        w.show();
        QTest::qWait(200);
        QVERIFY(w.grab().save(dir + "/srcErstellen.png"));
    }
    {
        RiesenScript w;
        w.show();
        prompts.files << tmp.path() + "/Gothic.src";
        w.SrcAuswaehlen_Click();
        child<QListWidget>(&w, "SrcListe")->item(0)->setCheckState(Qt::Checked);
        QTest::qWait(200);
        QVERIFY(w.grab().save(dir + "/RiesenScript.png"));
    }
}

QTEST_MAIN(TestToolWindows)
#include "tst_toolwindows.moc"
