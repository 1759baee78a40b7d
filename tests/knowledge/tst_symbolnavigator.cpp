// Finding one's way in the main window: go to definition (F12, Ctrl+click, a choice,
// back and forward), references, the text shown on resting the mouse, the outline,
// the symbol box and renaming, on a copy of a small tree.
#include "app/commandline.h"
#include "widgets/prompts.h"
#include "app/vek2.h"
#include "documents/documentmanager.h"
#include "editor/scripteditor.h"
#include "knowledge/gehezusymbol.h"
#include "knowledge/gothicparser.h"
#include "knowledge/gliederung.h"
#include "knowledge/symbolnavigator.h"
#include "knowledge/symbolservice.h"
#include "knowledge/umbenennen.h"
#include "knowledge/verweisliste.h"
#include "testutil.h"

#include <QDirIterator>
#include <QDockWidget>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QtTest>
#include <Qsci/qsciscintillabase.h>

namespace {

// Returns the file's bytes, or the marker "<unreadable>" when the file cannot be opened, so a
// comparison against a missing file fails with visible text instead of quietly matching an empty
// array.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// Replaces the whole file. If the open fails, QVERIFY records the failure and returns from this
// helper only, so the calling test goes on running.
void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Runs `step` on the rename dialog once it is shown (inside its exec()).
void onDialog(std::function<void(Umbenennen*)> step)
{
    // The timer has no parent because it must outlive this call. It polls every 10 ms because the
    // dialog's exec() blocks inside trigger(). Call onDialog before the action that opens the
    // dialog; the timer deletes itself once it finds the dialog.
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, step] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<Umbenennen*>(w); d && d->isVisible()) {
                // Stopping the timer before step runs means a timeout that arrives while step is
                // still working cannot call step a second time.
                poll->stop();
                poll->deleteLater();
                // Step runs inside the dialog's own event loop. Once it clicks the rename button
                // or rejects the dialog, exec() returns and the triggering test line continues.
                step(d);
                return;
            }
    });
    poll->start();
}

} // namespace

// Each slot gets a fresh copy of the fixture tree, a freshly built symbol index and a new main
// window from init(), and cleanup() tears all of them down again.
class TestSymbolNavigator : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void gotoDefinitionAndBack();
    void choiceAndNothingFound();
    void ctrlClick();
    void contextMenu();
    void hover();
    void references();
    void outlineFollowsTheDocument();
    void symbolBox();
    void renameAcrossTheTree();
    void renameRefused();
    void renameStoppedByAChangedFile();
    void documentWithoutFile();
    void scanStartsTheIndex();
    void savedAndClosedDocuments();

private:
    // All fixture paths sit under Content/ in the temporary copy. For example, "Story/B_Give.d"
    // becomes <tmp>/Content/Story/B_Give.d.
    QString path(const QString& rel) const { return m_dir->path() + QStringLiteral("/Content/") + rel; }
    // Returns the main window's result for the opened document; the tests treat a negative value
    // as failure.
    int open(const QString& rel)
    {
        const QString p = path(rel);
        return m_w->DateiOeffnen(p, QFileInfo(p).fileName());
    }
    // Puts an empty selection at the start of the nth (0-based) occurrence of text. Each search
    // starts one character past the previous hit, so nth = 1 finds the second occurrence. The
    // offsets are QString character offsets, not Scintilla byte positions.
    void caretAt(const QString& text, int nth = 0)
    {
        const QString all = m_w->ausgabe()->wholeText();
        qsizetype at = -1;
        for (int i = 0; i <= nth; ++i)
            at = all.indexOf(text, at + 1);
        QVERIFY2(at >= 0, qPrintable(text));
        m_w->ausgabe()->setSelection(int(at), int(at));
    }
    // Column 1 of the active document's record holds the bare file name, for example "B_Give.d".
    QString activeName() const { return m_w->Get_Dateien(m_w->documents()->activeIndex(), 1); }
    QString selected() const { return m_w->ausgabe()->selText(); }
    // selectionLine() counts from 0. Adding 1 matches the 1-based line numbers used in the hints,
    // the choice strings ("B_Give.d:2") and the reference list.
    int selectedLine() const { return m_w->ausgabe()->selectionLine() + 1; }
    // Looks up a menu action by its object name and triggers it synchronously, the same way a menu
    // pick would. A missing name fails the test with that name.
    void trigger(const char* name)
    {
        QAction* a = m_w->findChild<QAction*>(QString::fromLatin1(name));
        QVERIFY2(a, name);
        a->trigger();
    }
    // The navigator is found by object name among the window's children; init() checks that it
    // exists before any test uses it.
    SymbolNavigator* nav() const { return m_w->findChild<SymbolNavigator*>(QStringLiteral("SymbolNavigator")); }

    std::unique_ptr<TestUtil::IsolatedHome> m_home;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ScriptedPrompts> m_prompts;
    std::unique_ptr<VEK2> m_w;
};

// Prompts are installed before the window exists so that every message box goes to
// ScriptedPrompts. The index is built and awaited before the window is created, so each test
// starts with a complete index of the copied tree.
void TestSymbolNavigator::init()
{
    m_home = std::make_unique<TestUtil::IsolatedHome>(false);
    m_prompts = std::make_unique<ScriptedPrompts>();
    Prompts::install(m_prompts.get());
    m_dir = std::make_unique<QTemporaryDir>();
    const QString from = TestUtil::fixtures(QStringLiteral("symbols"));
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        // The relative path keeps the fixture's subdirectory layout in the copy.
        const QString to = m_dir->path() + u'/' + QDir(from).relativeFilePath(f);
        QDir().mkpath(QFileInfo(to).absolutePath());
        QVERIFY(QFile::copy(f, to));
        // The copy is made owner-writable, because the rename tests write to these files on disk.
        QFile(to).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
    SymbolService& s = SymbolService::instance();
    // SymbolService is a process-wide singleton, so it is cleared here to keep the previous test's
    // index from carrying over.
    s.clear();
    s.indexTree(path(QStringLiteral("Gothic.src")), QString());
    s.waitForBuild();
    QVERIFY(s.index());
    m_w = std::make_unique<VEK2>();
    m_w->formLoad(CommandLine::parse({}));
    m_w->show();
    QVERIFY(nav());
}

// The window goes first, while the service and the prompts it may still use are alive. The prompt
// hook is removed before its object is destroyed so nothing keeps a dangling pointer. Removing the
// temporary directory deletes the copied tree.
void TestSymbolNavigator::cleanup()
{
    m_w.reset();
    SymbolService::instance().clear();
    Prompts::install(nullptr);
    m_prompts.reset();
    m_dir.reset();
    m_home.reset();
}

void TestSymbolNavigator::gotoDefinitionAndBack()
{
    QVERIFY(open(QStringLiteral("Story/Dialoge/DIA_Hinrik.d")) >= 0);
    caretAt(QStringLiteral("b_give (other"));
    trigger("mnuEditGotoDefinition");
    QCOMPARE(activeName(), QStringLiteral("B_Give.d"));
    QCOMPARE(selected(), QStringLiteral("B_Give"));
    QCOMPARE(selectedLine(), 2);
    // A parameter inside the function.
    caretAt(QStringLiteral("amount - 1"));
    trigger("mnuEditGotoDefinition");
    QCOMPARE(selected(), QStringLiteral("amount"));
    QCOMPARE(selectedLine(), 2);

    trigger("mnuEditBack");
    QCOMPARE(activeName(), QStringLiteral("B_Give.d"));
    QCOMPARE(selectedLine(), 5);
    trigger("mnuEditBack");
    QCOMPARE(activeName(), QStringLiteral("DIA_Hinrik.d"));
    QCOMPARE(selectedLine(), 8);
    trigger("mnuEditBack");
    QCOMPARE(nav()->lastHint(), QStringLiteral("Es gibt keinen früheren Ort."));
    trigger("mnuEditForward");
    QCOMPARE(activeName(), QStringLiteral("B_Give.d"));
    QCOMPARE(selectedLine(), 5);
}

void TestSymbolNavigator::choiceAndNothingFound()
{
    // A second declaration of B_Give, only in the editor (not saved).
    QVERIFY(open(QStringLiteral("Story/Dialoge/DIA_Hinrik.d")) >= 0);
    ScriptEditor* e = m_w->ausgabe();
    e->setSelection(0, 0);
    // Inserting at offset 0 moves every original line of DIA_Hinrik.d down by one, and this
    // declaration exists only in the editor text, not on disk.
    e->setSelText(QStringLiteral("func int b_give() { return 0; };\r\n"));
    QStringList offered;
    // The chooser replaces the interactive choice. It receives "file:line   signature" strings,
    // and returning 1 picks the second one, the unsaved declaration.
    nav()->setChooser([&](const QStringList& choices) {
        offered = choices;
        return 1;
    });
    caretAt(QStringLiteral("B_Give (self"));
    trigger("mnuEditGotoDefinition");
    // Both declarations are offered: the saved one from the index first, then the one in the
    // editor's text.
    QCOMPARE(offered.size(), 2);
    QVERIFY2(offered.at(0).startsWith(QStringLiteral("B_Give.d:2   func int B_Give(var C_NPC giver, var int amount)")),
             qPrintable(offered.at(0)));
    QVERIFY2(offered.at(1).startsWith(QStringLiteral("DIA_Hinrik.d:1   func int b_give()")), qPrintable(offered.at(1)));
    QCOMPARE(activeName(), QStringLiteral("DIA_Hinrik.d"));
    QCOMPARE(selectedLine(), 1);
    QCOMPARE(selected(), QStringLiteral("b_give"));

    // Nothing there, or a name declared nowhere.
    caretAt(QStringLiteral("\"Hinrik\""));
    trigger("mnuEditGotoDefinition");
    QCOMPARE(nav()->lastHint(), QStringLiteral("An der Schreibmarke steht kein Name."));
    e->setSelection(0, 0);
    // Unbekannt is called but declared nowhere, which gives the "no declaration found" hint
    // instead of the "no name" hint.
    e->setSelText(QStringLiteral("func void f() { Unbekannt(); };\r\n"));
    caretAt(QStringLiteral("Unbekannt"));
    trigger("mnuEditGotoDefinition");
    QCOMPARE(nav()->lastHint(), QStringLiteral("Keine Deklaration von „Unbekannt“ gefunden."));
}

void TestSymbolNavigator::ctrlClick()
{
    QVERIFY(open(QStringLiteral("Story/Dialoge/DIA_Hinrik.d")) >= 0);
    ScriptEditor* e = m_w->ausgabe();
    // The +2 puts the point inside the name. toBytePos converts the character offset, because the
    // SCI_POINT*FROMPOSITION messages take byte positions, which differ from character offsets
    // once the text holds multi-byte characters.
    const int at = int(e->wholeText().indexOf(QStringLiteral("B_Give (self"))) + 2;
    const long pos = long(e->toBytePos(at));
    const QPoint p(int(e->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, pos)),
                   int(e->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, pos)) + 3);
    QTest::mouseClick(e->viewport(), Qt::LeftButton, Qt::ControlModifier, p);
    // QTRY_COMPARE waits, since the jump from a click may finish only after further events are
    // processed.
    QTRY_COMPARE(activeName(), QStringLiteral("B_Give.d"));
    QCOMPARE(selected(), QStringLiteral("B_Give"));
    // A plain click only places the caret.
    QTest::mouseClick(e->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QCOMPARE(activeName(), QStringLiteral("B_Give.d"));
}

void TestSymbolNavigator::contextMenu()
{
    QVERIFY(open(QStringLiteral("Story/Dialoge/DIA_Hinrik.d")) >= 0);
    ScriptEditor* e = m_w->ausgabe();
    // A right click on a name puts the caret there ...
    const int at = int(e->wholeText().indexOf(QStringLiteral("b_give (other"))) + 3;
    const long pos = long(e->toBytePos(at));
    const QPointF p(double(e->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, pos)),
                    double(e->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, pos)) + 3);
    // Only a press is sent, with no release, to check that the press alone moves the caret onto
    // the clicked name. selStart() is compared against the character offset at.
    QMouseEvent press(QEvent::MouseButtonPress, p, e->viewport()->mapToGlobal(p), Qt::RightButton, Qt::RightButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(e->viewport(), &press);
    QCOMPARE(e->selStart(), at);
    // ... and the menu starts with the three commands.
    QMenu menu;
    menu.addAction(QStringLiteral("Rückgängig"));
    // The menu already holds one item before the signal. Five items in all means three commands
    // and a separator are put in front of it: indexes 0–2 are the commands, 3 is the separator and
    // 4 is the original item.
    emit e->contextMenuShowing(&menu);
    const QList<QAction*> items = menu.actions();
    QCOMPARE(items.size(), 5);
    QCOMPARE(items.at(0)->text(), QStringLiteral("Gehe zu Definition"));
    QCOMPARE(items.at(1)->text(), QStringLiteral("Alle Verweise suchen"));
    QCOMPARE(items.at(2)->text(), QStringLiteral("Umbenennen…"));
    QVERIFY(items.at(3)->isSeparator());
    items.at(0)->trigger();
    QCOMPARE(activeName(), QStringLiteral("B_Give.d"));
}

void TestSymbolNavigator::hover()
{
    QVERIFY(open(QStringLiteral("Story/Dialoge/DIA_Hinrik.d")) >= 0);
    const QString text = m_w->ausgabe()->wholeText();
    // hoverText takes a character offset; the +1 lands inside the name. The result is HTML with
    // the kind in bold, the file and line, the signature and the comment text.
    const QString fn = nav()->hoverText(int(text.indexOf(QStringLiteral("B_Give (self"))) + 1);
    QVERIFY2(fn.contains(QStringLiteral("<b>Funktion</b>")), qPrintable(fn));
    QVERIFY2(fn.contains(QStringLiteral("B_Give.d, Zeile 2")), qPrintable(fn));
    QVERIFY2(fn.contains(QStringLiteral("func int B_Give(var C_NPC giver, var int amount)")), qPrintable(fn));
    QVERIFY2(fn.contains(QStringLiteral("Gibt Gegenstände")), qPrintable(fn));
    // A member: its class and the comment behind it.
    const QString member = nav()->hoverText(int(text.indexOf(QStringLiteral("name ="))));
    QVERIFY2(member.contains(QStringLiteral("<b>Klassenvariable</b> von C_NPC")), qPrintable(member));
    QVERIFY2(member.contains(QStringLiteral("var STRING name[5]")), qPrintable(member));
    // Inside a string or a comment, or behind a name: nothing.
    QCOMPARE(nav()->hoverText(int(text.indexOf(QStringLiteral("B_Give in a comment")))), QString());
    QCOMPARE(nav()->hoverText(int(text.indexOf(QStringLiteral("\"B_Give\""))) + 1), QString());
    // The offset found for " (self" is the space just behind the name B_Give, and a position
    // behind a name yields an empty string.
    QCOMPARE(nav()->hoverText(int(text.indexOf(QStringLiteral(" (self")))), QString());
}

void TestSymbolNavigator::references()
{
    QVERIFY(open(QStringLiteral("Story/B_Give.d")) >= 0);
    caretAt(QStringLiteral("B_Give ("));
    trigger("mnuEditReferences");
    Verweisliste* list = nav()->verweise();
    QVERIFY(nav()->verweiseDock()->isVisible());
    QCOMPARE(list->summary(), QStringLiteral("3 Verweise auf „B_Give“ (Funktion)"));
    QTreeWidget* rows = list->liste();
    QCOMPARE(rows->topLevelItemCount(), 3);
    QCOMPARE(rows->topLevelItem(1)->text(0), QStringLiteral("DIA_Hinrik.d"));
    QCOMPARE(rows->topLevelItem(1)->text(2), QStringLiteral("7"));
    QCOMPARE(rows->topLevelItem(1)->text(3), QStringLiteral("B_Give (self, 5);"));
    QVERIFY(rows->topLevelItem(0)->font(0).bold()); // the declaration
    // A click opens the place.
    emit rows->itemClicked(rows->topLevelItem(2), 0);
    QCOMPARE(activeName(), QStringLiteral("DIA_Hinrik.d"));
    QCOMPARE(selectedLine(), 8);
    QCOMPARE(selected(), QStringLiteral("b_give"));
}

void TestSymbolNavigator::outlineFollowsTheDocument()
{
    QVERIFY(open(QStringLiteral("Story/B_Give.d")) >= 0);
    trigger("mnuEditOutline");
    QVERIFY(nav()->gliederungDock()->isVisible());
    QTreeWidget* tree = nav()->gliederung()->liste();
    // QTRY is used because the outline may be filled after the document becomes active, not at
    // once.
    QTRY_COMPARE(tree->topLevelItemCount(), 2);
    QCOMPARE(tree->topLevelItem(0)->text(0), QStringLiteral("B_Give"));
    QCOMPARE(tree->topLevelItem(0)->childCount(), 3); // giver, amount, rest
    QCOMPARE(tree->topLevelItem(1)->text(1), QStringLiteral("Konstante"));

    // It follows the active document ...
    QVERIFY(open(QStringLiteral("_intern/Classes.d")) >= 0);
    // Opening Classes.d replaces the outline content with that file's declarations.
    QTRY_COMPARE(tree->topLevelItemCount(), 3);
    QCOMPARE(tree->topLevelItem(0)->text(0), QStringLiteral("C_NPC"));
    // ... and what is typed, after a pause.
    ScriptEditor* e = m_w->ausgabe();
    e->setSelection(e->textLength(), e->textLength());
    e->setSelText(QStringLiteral("func void Neu() {};\r\n"));
    // Typed text reaches the outline only after a pause, so QTRY waits for the fourth entry.
    QTRY_COMPARE(tree->topLevelItemCount(), 4);
    QCOMPARE(tree->topLevelItem(3)->text(0), QStringLiteral("Neu"));

    // The filter keeps the matches and the declarations around them.
    nav()->gliederung()->filter()->setText(QStringLiteral("aiv"));
    QVERIFY(!tree->topLevelItem(0)->isHidden());
    QVERIFY(tree->topLevelItem(3)->isHidden());
    QVERIFY(tree->topLevelItem(0)->child(0)->isHidden());
    QVERIFY(!tree->topLevelItem(0)->child(2)->isHidden());
    // A click jumps there.
    emit tree->itemClicked(tree->topLevelItem(0)->child(2), 0);
    QCOMPARE(selected(), QStringLiteral("aivar"));
    QCOMPARE(selectedLine(), 6);
}

void TestSymbolNavigator::symbolBox()
{
    QVERIFY(open(QStringLiteral("_intern/Classes.d")) >= 0);
    trigger("mnuEditGotoSymbol");
    GeheZuSymbol* box = nav()->symbolBox();
    QVERIFY(box->isVisible());
    // Ten entries are shown before any filter is typed.
    QCOMPARE(box->shownCount(), 10); // every global name and member of the tree
    // "dhh" is not a substring of DIA_Hinrik_Hallo, yet it matches, so the filter matches more
    // than plain substrings. Down then Return picks the second of the two matches, and the asserts
    // show that one is DIA_Hinrik_Hallo_Info.
    QTest::keyClicks(box->filterBox(), QStringLiteral("dhh"));
    QCOMPARE(box->shownCount(), 2);
    QCOMPARE(box->shownEntry(0)->name, QStringLiteral("DIA_Hinrik_Hallo"));
    QTest::keyClick(box->filterBox(), Qt::Key_Down);
    QTest::keyClick(box->filterBox(), Qt::Key_Return);
    QVERIFY(!box->isVisible());
    QCOMPARE(activeName(), QStringLiteral("DIA_Hinrik.d"));
    QCOMPARE(selected(), QStringLiteral("DIA_Hinrik_Hallo_Info"));
}

void TestSymbolNavigator::renameAcrossTheTree()
{
    // DIA_Hinrik.d is open with an unsaved edit; B_Give.d is not open.
    const QByteArray hinrikOnDisk = readAll(path(QStringLiteral("Story/Dialoge/DIA_Hinrik.d")));
    const QByteArray giveOnDisk = readAll(path(QStringLiteral("Story/B_Give.d")));
    QVERIFY(open(QStringLiteral("Story/Dialoge/DIA_Hinrik.d")) >= 0);
    ScriptEditor* e = m_w->ausgabe();
    e->setSelection(0, 0);
    e->setSelText(QStringLiteral("// neu\r\n"));
    caretAt(QStringLiteral("B_Give (self"));

    QStringList preview;
    onDialog([&](Umbenennen* d) {
        // The dialog starts with the name as declared, "B_Give". The invalid name "1x" makes the
        // preview fail, keeps the rename button disabled and produces the one message checked
        // after trigger.
        QCOMPARE(d->neuerName()->text(), QStringLiteral("B_Give"));
        d->neuerName()->setText(QStringLiteral("1x"));
        QVERIFY(!d->Vorschau_Click());
        QVERIFY(!d->umbenennenButton()->isEnabled());
        d->neuerName()->setText(QStringLiteral("B_Gib"));
        QVERIFY(d->Vorschau_Click());
        // The preview is a tree with one top-level item per file and one child per place. Children
        // carry the line in column 0 and the new text in column 1.
        for (int i = 0; i < d->vorschau()->topLevelItemCount(); ++i) {
            QTreeWidgetItem* f = d->vorschau()->topLevelItem(i);
            for (int k = 0; k < f->childCount(); ++k)
                preview << f->text(0) + u' ' + f->child(k)->text(0) + QStringLiteral(": ") + f->child(k)->text(1);
        }
        d->umbenennenButton()->click();
    });
    trigger("mnuEditRename");
    QCOMPARE(m_prompts->messages().size(), 1); // "1x" is no name
    QCOMPARE(preview, (QStringList {QStringLiteral("B_Give.d Zeile 2: func int B_Gib (var C_NPC giver, var int amount)"),
                                    QStringLiteral("DIA_Hinrik.d Zeile 8: B_Gib (self, 5);"),
                                    QStringLiteral("DIA_Hinrik.d Zeile 9: B_Gib (other, 1);")}));

    // The file that is not open: changed on disk, every other byte as it was.
    QByteArray expected = giveOnDisk;
    // The expected bytes change only the declaration, so any other B_Give text in that file must
    // stay byte for byte as it was.
    expected.replace("B_Give (var", "B_Gib (var");
    QCOMPARE(readAll(path(QStringLiteral("Story/B_Give.d"))), expected);
    // The open one: changed in the editor, not on disk, as one step to undo.
    QCOMPARE(readAll(path(QStringLiteral("Story/Dialoge/DIA_Hinrik.d"))), hinrikOnDisk);
    QCOMPARE(activeName(), QStringLiteral("DIA_Hinrik.d"));
    const QString text = e->wholeText();
    // Only the code references change. The string literal "B_Give" and the comment keep the old
    // name.
    QVERIFY(text.contains(QStringLiteral("B_Gib (self, 5);\r\n\tB_Gib (other, 1);")));
    QVERIFY(text.contains(QStringLiteral("self.name = \"B_Give\";")));
    QVERIFY(text.contains(QStringLiteral("// B_Give in a comment")));
    QVERIFY(m_w->documents()->record(m_w->documents()->activeIndex()).modified);
    // One undo restores both calls, including the original lowercase spelling, and keeps the
    // earlier "// neu" edit. The whole rename is therefore a single undo step.
    e->undo();
    QVERIFY(e->wholeText().contains(QStringLiteral("// neu\r\n")));
    QVERIFY(e->wholeText().contains(QStringLiteral("B_Give (self, 5);\r\n\tb_give (other, 1);")));
}

void TestSymbolNavigator::renameRefused()
{
    QVERIFY(open(QStringLiteral("Story/B_Give.d")) >= 0);
    // A name declared nowhere in the tree.
    ScriptEditor* e = m_w->ausgabe();
    e->setSelection(0, 0);
    e->setSelText(QStringLiteral("func void f() { Engine_Func(); };\r\n"));
    caretAt(QStringLiteral("Engine_Func"));
    trigger("mnuEditRename");
    // Engine_Func exists only in the editor's unsaved text, not anywhere in the indexed tree, so
    // the rename is refused before any dialog opens.
    QCOMPARE(m_prompts->messages(),
             QStringList {QStringLiteral("„Engine_Func“ ist nirgends im Scriptbaum deklariert und kann nicht umbenannt "
                                         "werden.")});
    // A clash: shown in the preview, and nothing changes.
    const QByteArray before = readAll(path(QStringLiteral("Story/Dialoge/DIA_Hinrik.d")));
    onDialog([](Umbenennen* d) {
        // TRUE clashes with a constant declared in B_Give.d. The preview fails, the button stays
        // disabled, and reject() closes the dialog with no change.
        d->neuerName()->setText(QStringLiteral("TRUE"));
        QVERIFY(!d->Vorschau_Click());
        QVERIFY(!d->umbenennenButton()->isEnabled());
        d->reject();
    });
    caretAt(QStringLiteral("B_Give ("));
    trigger("mnuEditRename");
    // messages() accumulates across the test, so the clash message is the second entry.
    QCOMPARE(m_prompts->messages().size(), 2);
    QCOMPARE(m_prompts->messages().last(), QStringLiteral("„TRUE“ ist bereits deklariert: Konstante in B_Give.d, Zeile 10."));
    QCOMPARE(readAll(path(QStringLiteral("Story/Dialoge/DIA_Hinrik.d"))), before);
    QVERIFY(m_w->ausgabe()->wholeText().contains(QStringLiteral("func int B_Give (")));
}

void TestSymbolNavigator::renameStoppedByAChangedFile()
{
    QVERIFY(open(QStringLiteral("Story/Dialoge/DIA_Hinrik.d")) >= 0);
    const QString give = path(QStringLiteral("Story/B_Give.d"));
    caretAt(QStringLiteral("B_Give (self"));
    onDialog([&](Umbenennen* d) {
        d->neuerName()->setText(QStringLiteral("B_Gib"));
        QVERIFY(d->Vorschau_Click());
        // Another program changes a file between the preview and the rename.
        writeAll(give, readAll(give) + "// geändert\r\n");
        d->umbenennenButton()->click();
    });
    // The original is read before trigger, because the append happens inside the dialog step.
    const QByteArray original = readAll(give);
    trigger("mnuEditRename");
    QCOMPARE(m_prompts->messages().size(), 1);
    QVERIFY2(m_prompts->messages().first().startsWith(QStringLiteral("Es wurde nichts umbenannt.")),
             qPrintable(m_prompts->messages().first()));
    QVERIFY(m_prompts->messages().first().contains(QStringLiteral("B_Give.d (seit dem Einlesen verändert)")));
    QCOMPARE(readAll(give), original + "// geändert\r\n");
    QVERIFY(readAll(give).contains("func int B_Give ("));
    QVERIFY(m_w->ausgabe()->wholeText().contains(QStringLiteral("B_Give (self, 5);")));
    // The open document is also left unchanged and unmodified: the check stops the whole rename,
    // not only the changed file.
    QVERIFY(!m_w->documents()->record(m_w->documents()->activeIndex()).modified);
}

void TestSymbolNavigator::documentWithoutFile()
{
    // Typing into the empty editor makes "Neue Datei": read on its own, with the tree.
    ScriptEditor* e = m_w->ausgabe();
    // Typing into the empty editor does not create a document record, as Dateicount() stays 0.
    // QTRY allows for deferred updates.
    e->setSelText(QStringLiteral("func void f(var int n) {\r\n\tn = B_Give(self, 1);\r\n};\r\n"));
    QTRY_COMPARE(m_w->Dateicount(), 0);
    caretAt(QStringLiteral("n = "));
    trigger("mnuEditGotoDefinition");
    QCOMPARE(selectedLine(), 1);
    QCOMPARE(selected(), QStringLiteral("n"));
    trigger("mnuEditRename");
    QCOMPARE(m_prompts->messages(), QStringList {QStringLiteral("Umbenennen geht nur in gespeicherten Scriptdateien (.d).")});
    caretAt(QStringLiteral("B_Give"));
    trigger("mnuEditGotoDefinition");
    QCOMPARE(activeName(), QStringLiteral("B_Give.d"));
    // The jump started from a document without a file, so no back entry exists.
    trigger("mnuEditBack"); // a document without a file is no place to go back to
    QCOMPARE(nav()->lastHint(), QStringLiteral("Es gibt keinen früheren Ort."));
}

void TestSymbolNavigator::scanStartsTheIndex()
{
    SymbolService& s = SymbolService::instance();
    s.clear();
    int shown = 0;
    // A counter replaces the real main-window hook. The lambda captures the local variable shown
    // by reference, which is why the hook is reset to nullptr before this function returns.
    GothicParser::showMainWindow = [&shown] { ++shown; };
    {
        GothicParser scan;
        scan.textbox1()->setText(path(QStringLiteral("Gothic.src")));
        scan.Button1_Click();
        QCOMPARE(shown, 1);
        // The scan did not wait for the index; it follows once the main window is up.
        QVERIFY(!s.index() && !s.isBuilding());
        QTRY_VERIFY(s.index() && !s.isBuilding());
        QCOMPARE(s.index()->fileCount(), 3);
        // trees() reports the path in the form produced by Symbols::indexPath, so the comparison
        // uses the same conversion.
        QCOMPARE(s.trees(), QStringList {Symbols::indexPath(path(QStringLiteral("Gothic.src")))});
    }
    GothicParser::showMainWindow = nullptr;
}

void TestSymbolNavigator::savedAndClosedDocuments()
{
    SymbolService& s = SymbolService::instance();
    // Counts references to whatever target the index resolves for the name; this is not a text
    // search.
    auto placesOf = [&s](const char* name) {
        return int(s.index()->references(s.index()->targetForName(QString::fromLatin1(name))).size());
    };
    QCOMPARE(placesOf("B_Give"), 3);
    QVERIFY(open(QStringLiteral("Story/Dialoge/DIA_Hinrik.d")) >= 0);
    ScriptEditor* e = m_w->ausgabe();
    // Typed, not saved: counted after a pause in typing.
    e->setSelection(e->textLength(), e->textLength());
    e->setSelText(QStringLiteral("func void g() { B_Give(self, 1); };\r\n"));
    QTRY_COMPARE(placesOf("B_Give"), 4);
    // This is a case-sensitive byte count of "B_Give" in the file, including the string and the
    // comment, not a reference count. It shows the disk file is unchanged.
    QCOMPARE(readAll(path(QStringLiteral("Story/Dialoge/DIA_Hinrik.d"))).count("B_Give"), 3);
    // Closed without saving: the file on disk counts again.
    m_prompts->answers << Prompts::Answer::No; // "… wurde geändert": not saved
    m_w->documents()->schliessen();
    QTRY_COMPARE(placesOf("B_Give"), 3);
    // A file changed by another program is read again when asked.
    writeAll(path(QStringLiteral("Story/B_Give.d")),
             readAll(path(QStringLiteral("Story/B_Give.d"))) + "func void h() { B_Give(other, 2); };\r\n");
    QVERIFY(open(QStringLiteral("Story/B_Give.d")) >= 0);
    caretAt(QStringLiteral("B_Give ("));
    trigger("mnuEditReferences");
    // The file was changed on disk before it was opened, and the list counts the added call, so
    // the file was read again.
    QCOMPARE(nav()->verweise()->count(), 4);
    // Saved: read from disk.
    e->setSelection(e->textLength(), e->textLength());
    e->setSelText(QStringLiteral("func void i() { B_Give(other, 3); };\r\n"));
    m_w->documents()->speichern();
    // Without QTRY: right after speichern() the saved call is already counted, giving five.
    QCOMPARE(placesOf("B_Give"), 5);
    QVERIFY(!s.index()->file(s.index()->fileId(Symbols::indexPath(path(QStringLiteral("Story/B_Give.d")))))->bytes.isEmpty());
}

QTEST_MAIN(TestSymbolNavigator)
#include "tst_symbolnavigator.moc"
