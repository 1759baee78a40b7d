// The window NpcManager in the main window: opened by "Einen Npc erstellen" with the
// main window disabled until it closes (whichever way), the state after loading, the
// controls' rules as a user types, the routine tools' boxes and OK inserting at the caret.
#include "widgets/prompts.h"
#include "app/vek2.h"
#include "editor/scripteditor.h"
#include "editors/npcmanager.h"
#include "knowledge/highlighting.h"
#include "testutil.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTabWidget>
#include <QtTest>

// Test class for the NpcManager window. Each test function builds its own VEK2 main window, so no
// window state carries from one test to the next. Only the isolated home and the highlighting
// definitions set up in initTestCase are shared by all of them.
class TestNpcManager : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the other slots. It prepares what every window built later depends on: the
    // isolated home and the completion words.
    void initTestCase();
    void opensLoadedAndInsertsAtTheCaret();
    void mainWindowComesBackHoweverItCloses();
    void controlsFollowTheirRules();
    void routineTabTools();

private:
    // Opens the manager through the main window's menu action. It returns null when the action is
    // missing or disabled, so every caller checks the result before using it.
    NpcManager* open(VEK2& w);
    // Held in a member so the isolated home lasts through every test function, not just through
    // initTestCase.
    std::unique_ptr<TestUtil::IsolatedHome> m_home;
};

void TestNpcManager::initTestCase()
{
    // Created before any VEK2 exists, so every main window the tests build runs inside it.
    m_home = std::make_unique<TestUtil::IsolatedHome>();
    // The completion words the boxes are filled from.
    Highlighting& h = Highlighting::instance();
    HighlightTargets targets;
    // Gilde, Armor and Aivar2 are filled from these lines at load. The checks below expect
    // GIL_NONE, ITAR_PAL_M and AIV_ToughGuy to be the first words shown, and GIL_PAL to be at
    // index 1 of Gilde.
    targets.wordFile = [] { return QStringLiteral("/C4\nGIL_NONE\nGIL_PAL\nAIV_ToughGuy\nITAR_PAL_M\n"); };
    // The store source yields an empty StoreNames, so the expected box contents rest on the word
    // file above.
    h.setStoreSource([] { return StoreNames {}; });
    // If the build fails, the run stops here, so a wrong setup cannot show up later as a failure
    // of the dialog itself.
    QVERIFY(h.buildDefinitions(targets));
    QVERIFY(h.completionWords().contains(QStringLiteral("ITAR_PAL_M")));
}

NpcManager* TestNpcManager::open(VEK2& w)
{
    QAction* item = w.findChild<QAction*>(QStringLiteral("mnuEditNpc"));
    if (!item || !item->isEnabled())
        return nullptr;
    // The manager must exist straight after trigger(). The lookup by object name on the main
    // window finds it there, so it is a QObject child of w.
    item->trigger();
    return w.findChild<NpcManager*>(QStringLiteral("NpcManager"));
}

void TestNpcManager::opensLoadedAndInsertsAtTheCaret()
{
    VEK2 w;
    w.show();
    QCOMPARE(w.findChild<QAction*>(QStringLiteral("mnuEditNpc"))->text(), QStringLiteral("Einen Npc erstellen"));
    // A QPointer lets the test see when the window is destroyed after OK or close: it turns null.
    QPointer<NpcManager> npc = open(w);
    QVERIFY(npc);
    QVERIFY(npc->isVisible());
    // The window is a child of w but is still its own top-level window.
    QVERIFY(npc->isWindow());
    QCOMPARE(npc->windowTitle(), QStringLiteral("NpcManager"));
    // While the manager is open, the main window is disabled and the manager is not; this is how
    // the window acts as modal.
    QVERIFY(!w.isEnabled());
    QVERIFY(npc->isEnabled());

    auto* tabs = npc->findChild<QTabWidget*>(QStringLiteral("SSTab1"));
    QCOMPARE(tabs->count(), 3);
    QCOMPARE(QStringList({ tabs->tabText(0), tabs->tabText(1), tabs->tabText(2) }),
        QStringList({ "NPC-Instance", "Tagesablauf", "Ausgabe" }));
    QCOMPARE(tabs->currentIndex(), 0);

    // The loading order: the routine editor holds the routine of the form's grid, the
    // list its name; rows 0 to 2 show the first activity, the others nothing.
    auto* rtf1 = npc->findChild<ScriptEditor*>(QStringLiteral("RTF1"));
    QCOMPARE(rtf1->wholeText(), QStringLiteral("func void Rtn_Start_ ()\n{\n};\n"));
    auto* list1 = npc->findChild<QListWidget*>(QStringLiteral("List1"));
    QCOMPARE(list1->count(), 1);
    QCOMPARE(list1->item(0)->text(), QStringLiteral("Rtn_Start_"));
    // There are 19 rows, named TA_0 to TA_18. Each row has an activity box with 58 entries and a
    // start-hour box with 25 entries, which are hours 00 to 24 as in the model's hourList.
    for (int i = 0; i < 19; ++i) {
        auto* ta = npc->findChild<QComboBox*>(QStringLiteral("TA_%1").arg(i));
        QVERIFY(ta);
        QCOMPARE(ta->currentText(), i < 3 ? QStringLiteral("TA_Announce_Herold") : QString());
        QCOMPARE(ta->count(), 58);
        QCOMPARE(npc->findChild<QComboBox*>(QStringLiteral("von_h_%1").arg(i))->count(), 25);
        QCOMPARE(npc->findChild<QComboBox*>(QStringLiteral("bis_m_%1").arg(i))->currentText(), QStringLiteral("00"));
    }
    QCOMPARE(npc->findChild<QLineEdit*>(QStringLiteral("name2"))->text(), QStringLiteral("Start"));
    // The routine tab's label as loaded. controlsFollowTheirRules shows that it picks up a new ID
    // only when the routine tab is opened.
    QCOMPARE(npc->findChild<QLabel*>(QStringLiteral("Label20"))->text(), QStringLiteral("_300 ()"));
    QCOMPARE(npc->findChild<QComboBox*>(QStringLiteral("Gilde"))->currentText(), QStringLiteral("GIL_NONE"));
    QCOMPARE(npc->findChild<QComboBox*>(QStringLiteral("Armor"))->currentText(), QStringLiteral("ITAR_PAL_M"));
    QCOMPARE(npc->findChild<QLineEdit*>(QStringLiteral("Aivar2"))->text(), QStringLiteral("AIV_ToughGuy"));
    QCOMPARE(npc->findChild<QComboBox*>(QStringLiteral("NPCtype"))->currentText(), QStringLiteral("NPCTYPE_MAIN"));
    QCOMPARE(
        npc->findChild<QComboBox*>(QStringLiteral("Fight_Tactic"))->currentText(), QStringLiteral("FAI_HUMAN_MASTER"));
    QCOMPARE(npc->findChild<QLineEdit*>(QStringLiteral("A_to_C"))->text(), QStringLiteral("1"));
    QCOMPARE(npc->findChild<QLineEdit*>(QStringLiteral("Fatness"))->text(), QStringLiteral("0"));
    QCOMPARE(npc->findChild<QLineEdit*>(QStringLiteral("facetex"))->toolTip(),
        QStringLiteral("Hier gehören zahlen hin. Welche? der face Helper (insert fh) wird euch helfen."));
    // All four editors colour Daedalus.
    for (const char* name : { "Ausgabe", "Inventar", "Aivar", "RTF1" })
        QVERIFY2(npc->findChild<ScriptEditor*>(QString::fromLatin1(name))->lexer(), name);

    // Screenshots are taken only when this variable names a directory. The fixed size and the
    // short waits let layout and painting settle before each grab. The tab goes back to 0
    // afterwards, so the rest of the test runs unchanged.
    const QString shots = qEnvironmentVariable("VELMORA_SCREENSHOTS");
    if (!shots.isEmpty()) {
        npc->resize(1100, 820);
        QTest::qWait(200);
        npc->grab().save(shots + "/npcmanager_instance.png");
        tabs->setCurrentIndex(1);
        QTest::qWait(200);
        npc->grab().save(shots + "/npcmanager_routine.png");
        tabs->setCurrentIndex(0);
    }

    // OK inserts the text at the caret of the active document and closes the window.
    ScriptEditor* ed = w.ausgabe();
    ed->setWholeText(QStringLiteral("vorher\nnachher"));
    // "vorher\n" is 7 characters, so a caret at 7 with an empty selection sits at the start of
    // "nachher".
    ed->setSelection(7, 7);
    auto* name1 = npc->findChild<QLineEdit*>(QStringLiteral("Name1"));
    // Focus goes to the field first so the key clicks reach it. "Bo" with an empty ID gives the
    // instance name NONE__Bo: both underscores remain when the ID between them is empty.
    name1->setFocus();
    QTest::keyClicks(name1, QStringLiteral("Bo"));
    // The text is read before OK, because the window is gone afterwards. Typing in Name1 does not
    // regenerate, but okText still contains the name.
    const QString text = npc->model().okText();
    QVERIFY(text.contains(QStringLiteral("INSTANCE NONE__Bo (Npc_Default)\n")));
    QTest::mouseClick(npc->findChild<QPushButton*>(QStringLiteral("Command4")), Qt::LeftButton);
    // The window's destruction is waited for and not assumed to be immediate. The main window must
    // be enabled again once it is gone.
    QTRY_VERIFY(npc.isNull());
    QVERIFY(w.isEnabled());
    QCOMPARE(ed->wholeText(), QStringLiteral("vorher\n") + text + QStringLiteral("nachher"));
    // The caret ends just after the inserted text. For example, if the text is 500 characters
    // long, the caret is at 507 with nothing selected.
    QCOMPARE(ed->selStart(), 7 + int(text.size()));
    QCOMPARE(ed->selLength(), 0);
}

void TestNpcManager::mainWindowComesBackHoweverItCloses()
{
    VEK2 w;
    w.show();
    // A marker with a non-ASCII letter. Any change made to the document by cancelling or closing
    // would show up in the comparison.
    const QString before = QStringLiteral("// unverändert\n");
    w.ausgabe()->setWholeText(before);
    // The two ways tried are the Command5 button and close() on the window. Neither may touch the
    // document.
    const std::function<void(NpcManager*)> ways[] = {
        [](NpcManager* n) {
            QTest::mouseClick(n->findChild<QPushButton*>(QStringLiteral("Command5")), Qt::LeftButton);
        },
        [](NpcManager* n) { n->close(); },
    };
    // Each pass opens a new manager. Both checks must hold after each way of closing: the main
    // window is enabled again and the text is unchanged.
    for (const auto& closeIt : ways) {
        QPointer<NpcManager> npc = open(w);
        QVERIFY(npc);
        QVERIFY(!w.isEnabled());
        closeIt(npc);
        QTRY_VERIFY(npc.isNull());
        QVERIFY(w.isEnabled());
        QCOMPARE(w.ausgabe()->wholeText(), before);
    }
    // Every opening starts from the form again.
    QPointer<NpcManager> npc = open(w);
    QCOMPARE(npc->findChild<QLineEdit*>(QStringLiteral("Name1"))->text(), QString());
    // Closing this last window is not checked any further; the main window is destroyed at the end
    // of the function.
    npc->close();
}

void TestNpcManager::controlsFollowTheirRules()
{
    VEK2 w;
    w.show();
    QPointer<NpcManager> npc = open(w);
    QVERIFY(npc);
    auto* tabs = npc->findChild<QTabWidget*>(QStringLiteral("SSTab1"));
    auto* ausgabe = npc->findChild<ScriptEditor*>(QStringLiteral("Ausgabe"));

    // Spaces in the name become "_" as they are typed; the caret stays.
    auto* name1 = npc->findChild<QLineEdit*>(QStringLiteral("Name1"));
    name1->setFocus();
    // Each typed space is replaced at once, so "Dar Krieger" is shown as "Dar_Krieger".
    QTest::keyClicks(name1, QStringLiteral("Dar Krieger"));
    QCOMPARE(name1->text(), QStringLiteral("Dar_Krieger"));
    // With the caret between "Dar" and "_", a space inserts one more "_". The caret moves by
    // exactly one character, to 4.
    name1->setCursorPosition(3);
    QTest::keyClick(name1, Qt::Key_Space);
    QCOMPARE(name1->text(), QStringLiteral("Dar__Krieger"));
    QCOMPARE(name1->cursorPosition(), 4);

    // A regenerating input: the ID.
    auto* id = npc->findChild<QLineEdit*>(QStringLiteral("ID"));
    // Typing in ID regenerates the text. The text then also shows the name typed earlier, which
    // did not regenerate by itself.
    QTest::keyClicks(id, QStringLiteral("300"));
    QVERIFY(ausgabe->wholeText().contains(QStringLiteral("INSTANCE NONE_300_Dar__Krieger (Npc_Default)\n")));

    // The up arrow raises the shown number; the fatness track moves 0.05.
    auto* bar = npc->findChild<QScrollBar*>(QStringLiteral("A_to_c2"));
    // A single step down moves the bar from -1 to -2. The field shows the negated value, so "1"
    // becomes "2".
    bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    QCOMPARE(npc->findChild<QLineEdit*>(QStringLiteral("A_to_C"))->text(), QStringLiteral("2"));
    auto* fat = npc->findChild<QScrollBar*>(QStringLiteral("VScroll1"));
    // A page step down moves the fatness bar from 0 to -5. That shows as 0.05, because fatness is
    // the bar value negated and divided by 100.
    fat->triggerAction(QAbstractSlider::SliderPageStepSub);
    QCOMPARE(npc->findChild<QLineEdit*>(QStringLiteral("Fatness"))->text(), QStringLiteral("0.05"));
    // Setting 35 directly gives -0.35, and the Mdl_SetModelFatness line changes to match.
    fat->setValue(35);
    QCOMPARE(npc->findChild<QLineEdit*>(QStringLiteral("Fatness"))->text(), QStringLiteral("-0.35"));
    QVERIFY(ausgabe->wholeText().contains(QStringLiteral("Mdl_SetModelFatness (self, -0.35);\n")));

    // Flags, the inventory and AI variable buttons.
    auto* flags = npc->findChild<QListWidget*>(QStringLiteral("Flags1"));
    // Item 1 is NPC_FLAG_GHOST; ticking it regenerates the text.
    flags->item(1)->setCheckState(Qt::Checked);
    QVERIFY(ausgabe->wholeText().contains(QStringLiteral("flags   = NPC_FLAG_GHOST;\n")));
    // Command3 adds one CreateInvItems line ending in CR LF to the Inventar editor.
    QTest::mouseClick(npc->findChild<QPushButton*>(QStringLiteral("Command3")), Qt::LeftButton);
    QCOMPARE(npc->findChild<ScriptEditor*>(QStringLiteral("Inventar"))->wholeText(),
        QStringLiteral("   CreateInvItems (self, ITEM,1); \r\n"));
    auto* aivarList = npc->findChild<QListWidget*>(QStringLiteral("Aivar2_List"));
    QCOMPARE(aivarList->count(), 1);
    // A single click comes before the double click so the item is current when the double click
    // arrives. The AI variable line lands in Aivar, and Ausgabe contains it followed by "\n".
    const QPoint at = aivarList->visualItemRect(aivarList->item(0)).center();
    QTest::mouseClick(aivarList->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(aivarList->viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(npc->findChild<ScriptEditor*>(QStringLiteral("Aivar"))->wholeText(),
        QStringLiteral("   self.aivar[AIV_ToughGuy]  = TRUE; \r\n"));
    QVERIFY(ausgabe->wholeText().contains(QStringLiteral("   self.aivar[AIV_ToughGuy]  = TRUE; \r\n\n")));

    // A pick from Gilde regenerates; opening the routine tab shows the ID in Label20.
    auto* gilde = npc->findChild<QComboBox*>(QStringLiteral("Gilde"));
    // setCurrentIndex alone does not emit activated, so the signal is emitted by hand to act as a
    // user's pick. The model treats a pick as a regenerating event and typed text as not
    // regenerating.
    gilde->setCurrentIndex(1);
    emit gilde->activated(1);
    QVERIFY(ausgabe->wholeText().contains(QStringLiteral("guild   = GIL_PAL;\n")));
    tabs->setCurrentIndex(1);
    QCOMPARE(npc->findChild<QLabel*>(QStringLiteral("Label20"))->text(), QStringLiteral("_300 ()"));
    // selectAll makes the typed "42" replace "300" instead of adding to it.
    id->selectAll();
    QTest::keyClicks(id, QStringLiteral("42"));
    // Label20 is refreshed only when the routine tab is entered. The test therefore leaves the tab
    // and comes back after changing the ID.
    tabs->setCurrentIndex(0);
    tabs->setCurrentIndex(1);
    QCOMPARE(npc->findChild<QLabel*>(QStringLiteral("Label20"))->text(), QStringLiteral("_42 ()"));

    // Waypoints are upper-cased as typed; end times chain into the next row.
    auto* wp = npc->findChild<QLineEdit*>(QStringLiteral("WP_4"));
    wp->setFocus();
    QTest::keyClicks(wp, QStringLiteral("nw_city"));
    QCOMPARE(wp->text(), QStringLiteral("NW_CITY"));
    auto* bisH = npc->findChild<QComboBox*>(QStringLiteral("bis_h_4"));
    // Index 24 is the entry "24". The picked end hour is copied into the start hour of row 5.
    bisH->setCurrentIndex(24);
    emit bisH->activated(24);
    QCOMPARE(npc->findChild<QComboBox*>(QStringLiteral("von_h_5"))->currentText(), QStringLiteral("24"));
    npc->close();
}

void TestNpcManager::routineTabTools()
{
    VEK2 w;
    w.show();
    // Records each message box the manager raises, so its text, title and icon can be checked
    // after the press.
    ScriptedPrompts prompts;
    QPointer<NpcManager> npc = open(w);
    QVERIFY(npc);
    npc->findChild<QTabWidget*>(QStringLiteral("SSTab1"))->setCurrentIndex(1);
    auto* rtf1 = npc->findChild<ScriptEditor*>(QStringLiteral("RTF1"));
    auto* list1 = npc->findChild<QListWidget*>(QStringLiteral("List1"));
    // Captures the QPointer by value; every press looks up the button by object name.
    auto press = [npc](const char* name) {
        QTest::mouseClick(npc->findChild<QPushButton*>(QString::fromLatin1(name)), Qt::LeftButton);
    };

    // With no routine marked in List1, Command10 refuses to read back and shows one critical box.
    press("Command10");
    QCOMPARE(prompts.records.size(), 1);
    QCOMPARE(prompts.records[0].text, QStringLiteral("Kein Dialog gewählt!"));
    QCOMPARE(prompts.records[0].title, QStringLiteral("Ersetzen"));
    QCOMPARE(prompts.records[0].icon, Prompts::Icon::Critical);

    // Append, then read the first routine back after a hand edit.
    press("Command9");
    QCOMPARE(list1->count(), 2);
    // A hand edit in the editor. QTRY_COMPARE waits until the model's routine text matches the
    // editor. The list keeps two entries, because only a comment line was added.
    rtf1->setSelection(0, 0);
    rtf1->setSelText(QStringLiteral("// Kopf\n"));
    QTRY_COMPARE(npc->model().rtf1(), rtf1->wholeText());
    QCOMPARE(list1->count(), 2);
    // Marks the appended routine. That routine was built from the loaded grid, whose rows 3 and up
    // were empty, so reading it back clears WP_0 and sets row 3 to "(keine)".
    list1->setCurrentRow(1);
    auto* wp0 = npc->findChild<QLineEdit*>(QStringLiteral("WP_0"));
    wp0->setText(QStringLiteral("X"));
    press("Command10");
    // The count is still one, so the read-back raised no box.
    QCOMPARE(prompts.records.size(), 1);
    QCOMPARE(wp0->text(), QString());
    QCOMPARE(npc->findChild<QComboBox*>(QStringLiteral("TA_3"))->currentText(), QStringLiteral("(keine)"));

    // Replace the selection of the routine editor by the grid, which the read-back
    // emptied.
    rtf1->setSelection(0, 8);
    press("Command11");
    QVERIFY(rtf1->wholeText().startsWith(
        QStringLiteral("func void Rtn_Start_ ()\n{\n};\nfunc void Rtn_Start_ ()\n{\n};\n")));
    QCOMPARE(list1->count(), 3);

    // The Ausgabe tab shows the routine editor's text after the NPC.
    npc->findChild<QTabWidget*>(QStringLiteral("SSTab1"))->setCurrentIndex(2);
    QVERIFY(npc->findChild<ScriptEditor*>(QStringLiteral("Ausgabe"))
                ->wholeText()
                .endsWith(QStringLiteral("};\n") + rtf1->wholeText()));
    npc->close();
    // Closing from the routine tab also destroys the window and enables the main window again.
    QTRY_VERIFY(npc.isNull());
    QVERIFY(w.isEnabled());
}

QTEST_MAIN(TestNpcManager)
#include "tst_npcmanager.moc"
