// The window Itemmanager: opened from the main window's menu with the main window
// disabled until it closes, the form showing its model, presets, OK at the caret, the
// clipboard, and the pick lists of the program folder.
#include "app/vek2.h"
#include "base/textcodec.h"
#include "editor/scripteditor.h"
#include "editors/itemmanager.h"
#include "editors/itempicklists.h"
#include "testutil.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QtTest>

namespace {

// Reads and decodes an editors fixture with TextCodec; an unreadable file gives a marker text that
// no window text equals.
QString fixture(const QString& name)
{
    QFile f(TestUtil::fixtures(QStringLiteral("editors/") + name));
    return f.open(QIODevice::ReadOnly) ? TextCodec::decode(f.readAll()) : QStringLiteral("<missing fixture>");
}

// Returns null when the menu action is missing or disabled; otherwise it triggers the action and
// finds the editor as a child of the main window named "Itemmanager". The QPointer becomes null
// once the editor is destroyed, which the QTRY_VERIFY(m.isNull()) checks rely on.
QPointer<Itemmanager> openFromMenu(VEK2& w)
{
    QAction* a = w.findChild<QAction*>(QStringLiteral("mnuEditItem"));
    if (!a || !a->isEnabled())
        return nullptr;
    a->trigger();
    return w.findChild<Itemmanager*>(QStringLiteral("Itemmanager"));
}

// Finds a child widget by object name and type; returns null when there is none.
template <typename T> T* child(QWidget* w, const char* name)
{
    return w->findChild<T*>(QString::fromLatin1(name));
}

// The preset actions are found by object name among the editor's children.
QAction* presetAction(Itemmanager* m, const char* name)
{
    return m->findChild<QAction*>(QString::fromLatin1(name));
}

} // namespace

class TestItemmanager : public QObject {
    Q_OBJECT
private slots:
    void opensFromTheMenu();
    void formFollowsTheModel();
    void okInsertsAtTheCaret();
    void clipboardCancelAndClose();
    void aLaterDisablingWindowKeepsTheMainWindowDisabled();
    void pickListsFromTheProgramFolder();
};

void TestItemmanager::opensFromTheMenu()
{
    TestUtil::IsolatedHome home;
    VEK2 w;
    w.show();
    QPointer<Itemmanager> m = openFromMenu(w);
    QVERIFY(m);
    QVERIFY(m->isVisible());
    QVERIFY(m->isWindow());
    QCOMPARE(m->windowTitle(), QStringLiteral("Itemmanager"));
    // There is no modal widget: the main window is kept away by being disabled, not by modality.
    QVERIFY(!QApplication::activeModalWidget());
    // The main window is disabled, the editor is not.
    QVERIFY(!w.isEnabled());
    QVERIFY(m->isEnabled());
    QVERIFY(child<QPushButton>(m, "Command4")->isEnabled());
    QVERIFY(child<QLineEdit>(m, "name1")->isEnabled());
    // Fixed size.
    QCOMPARE(m->minimumSize(), m->maximumSize());

    // The freshly loaded form.
    QCOMPARE(m->ausgabe()->wholeText(), fixture(QStringLiteral("item_fresh.d")));
    QCOMPARE(child<QComboBox>(m, "Mainflag1")->currentText(), QStringLiteral("Sonstiges"));
    // The category list has ten entries, and the kind list starts with two entries for Sonstiges.
    QCOMPARE(child<QComboBox>(m, "Mainflag1")->count(), 10);
    QCOMPARE(child<QComboBox>(m, "Flags1")->currentText(), QStringLiteral("einfacher Gegenstand"));
    QCOMPARE(child<QComboBox>(m, "Flags1")->count(), 2);
    QCOMPARE(child<QComboBox>(m, "Material")->currentText(), QStringLiteral("MAT_LEATHER"));
    QCOMPARE(child<QComboBox>(m, "ScemeName")->itemText(3), QStringLiteral("\"FOODHUGE\""));
    QCOMPARE(child<QComboBox>(m, "ScemeName")->count(), 21);
    QVERIFY(child<QRadioButton>(m, "Option1_1")->isChecked());
    // Every row of both check lists starts unticked.
    for (const char* list : {"Flags2", "wear1"})
        for (int row = 0; row < child<QListWidget>(m, list)->count(); ++row)
            QCOMPARE(child<QListWidget>(m, list)->item(row)->checkState(), Qt::Unchecked);

    // Captions.
    const struct {
        const char* name;
        const char* caption;
    } buttons[] = {{"Command3", "In die Zwischenablage kopieren"}, {"Command1", "Klick mich!"}, {"Command2", "Abbrechen"},
                   {"Command4", "OK"}};
    // Each button caption is compared as UTF-8, for the umlaut-free and the German captions alike.
    for (const auto& b : buttons)
        QCOMPARE(child<QPushButton>(m, b.name)->text(), QString::fromUtf8(b.caption));
    auto* tabs = child<QTabWidget>(m, "SSTab2");
    QCOMPARE(tabs->count(), 3);
    QCOMPARE(tabs->tabText(0), QStringLiteral("Rüstung"));
    QCOMPARE(tabs->tabText(2), QStringLiteral("Benutzen"));
    QCOMPARE(presetAction(m, "Armor")->text(), QStringLiteral("Rüstung"));
    QCOMPARE(presetAction(m, "weapon")->text(), QStringLiteral("Waffe"));
    QCOMPARE(presetAction(m, "food")->text(), QStringLiteral("Food"));
    QCOMPARE(child<QMenu>(m, "Vorgaben")->title(), QStringLiteral("Vorgaben"));
    QCOMPARE(child<QComboBox>(m, "Material")->toolTip(),
             QStringLiteral("Wie klingt es, wenn man auf euren Gegenstand draufhaut?"));
    QCOMPARE(child<QLineEdit>(m, "Protection_1")->toolTip(), QStringLiteral("Schutz Faustschläge"));

    // Closing the editor enables the main window at once.
    m->close();
    QVERIFY(w.isEnabled());
}

void TestItemmanager::formFollowsTheModel()
{
    TestUtil::IsolatedHome home;
    // Built without a main window, so the form can be driven on its own.
    Itemmanager m({});
    m.show();

    presetAction(&m, "Armor")->trigger();
    QCOMPARE(m.ausgabe()->wholeText(), fixture(QStringLiteral("item_armor.d")));
    // The armour preset fills the inputs as well as the text: the instance name, a protection
    // value, visual_change, the category, one kind, a wear tick and a text line.
    QCOMPARE(child<QLineEdit>(&m, "Instance_name")->text(), QStringLiteral("Itar_Brasko"));
    QCOMPARE(child<QLineEdit>(&m, "Protection_4")->text(), QStringLiteral("666"));
    QCOMPARE(child<QComboBox>(&m, "visual_change")->currentText(), QStringLiteral("Itar_Xardas.asc"));
    QCOMPARE(child<QComboBox>(&m, "Mainflag1")->currentText(), QStringLiteral("Rüstungen"));
    QCOMPARE(child<QComboBox>(&m, "Flags1")->count(), 1);
    QCOMPARE(child<QListWidget>(&m, "wear1")->item(0)->checkState(), Qt::Checked);
    QCOMPARE(child<QListWidget>(&m, "Flags2")->item(0)->checkState(), Qt::Unchecked);
    QCOMPARE(child<QLineEdit>(&m, "TEXT1_1")->text(), QStringLiteral("NAME_Prot_Edge"));

    // A typed space becomes "_" at once, the caret stays; the text waits for a rebuild.
    auto* instance = child<QLineEdit>(&m, "Instance_name");
    instance->setFocus();
    // The caret stands after "Itar", just before "_Brasko". Typing " x" inserts "_x", giving
    // "Itar_x_Brasko" with the caret at 4 + 2 = 6.
    instance->setCursorPosition(4);
    QTest::keyClicks(instance, QStringLiteral(" x"));
    QCOMPARE(instance->text(), QStringLiteral("Itar_x_Brasko"));
    QCOMPARE(instance->cursorPosition(), 6);
    // Instance_name does not rebuild the text; the old instance line remains until Command1 is
    // clicked.
    QVERIFY(m.ausgabe()->wholeText().contains(QStringLiteral("INSTANCE Itar_Brasko (C_Item)")));
    QTest::mouseClick(child<QPushButton>(&m, "Command1"), Qt::LeftButton);
    QVERIFY(m.ausgabe()->wholeText().contains(QStringLiteral("INSTANCE Itar_x_Brasko (C_Item)")));

    // A tick in Flags2.
    child<QListWidget>(&m, "Flags2")->item(3)->setCheckState(Qt::Checked);
    QVERIFY(m.ausgabe()->wholeText().contains(QStringLiteral("   flags         = ITEM_MISSION;\r\n")));

    // Picking a category by keyboard refills the kinds and keeps the kind text.
    auto* category = child<QComboBox>(&m, "Mainflag1");
    category->setFocus();
    // Starting from index 0, Key_Down selects index 1, Nahkampfwaffen, which offers four kinds
    // while keeping the kind text.
    category->setCurrentIndex(0);
    QTest::keyClick(category, Qt::Key_Down);
    QCOMPARE(category->currentText(), QStringLiteral("Nahkampfwaffen"));
    auto* kind = child<QComboBox>(&m, "Flags1");
    QCOMPARE(kind->count(), 4);
    QCOMPARE(kind->currentText(), QStringLiteral("einfacher Gegenstand"));
    QVERIFY(m.ausgabe()->wholeText().contains(QStringLiteral("   mainflag      = ITEM_KAT_NF;\r\n")));
    kind->setFocus();
    kind->setCurrentIndex(0);
    // Picking Axt combines its flag with the mission tick still set: ITEM_AXE|ITEM_MISSION.
    QTest::keyClick(kind, Qt::Key_Down);
    QCOMPARE(kind->currentText(), QStringLiteral("Axt"));
    QVERIFY(m.ausgabe()->wholeText().contains(QStringLiteral("   flags         = ITEM_AXE|ITEM_MISSION;\r\n")));

    // A typed category is its own flag; an emptied one falls back to "Sonstiges".
    category->lineEdit()->selectAll();
    QTest::keyClicks(category->lineEdit(), QStringLiteral("ITEM_KAT_X"));
    QVERIFY(m.ausgabe()->wholeText().contains(QStringLiteral("   mainflag      = ITEM_KAT_X;\r\n")));
    QCOMPARE(kind->count(), 0);
    category->lineEdit()->selectAll();
    // Emptying the category falls back to Sonstiges and its two kinds.
    QTest::keyClick(category->lineEdit(), Qt::Key_Backspace);
    QCOMPARE(category->currentText(), QStringLiteral("Sonstiges"));
    QCOMPARE(kind->count(), 2);

    // The option buttons.
    QTest::mouseClick(child<QRadioButton>(&m, "Option1_3"), Qt::LeftButton);
    // Option 3 ends the text with an empty use function named after the current instance name.
    QVERIFY(m.ausgabe()->wholeText().endsWith(QStringLiteral("func void Use_Itar_x_Brasko ()\r\n{\r\n\r\n};\r\n")));
}

void TestItemmanager::okInsertsAtTheCaret()
{
    TestUtil::IsolatedHome home;
    VEK2 w;
    w.show();
    ScriptEditor* ed = w.ausgabe();
    ed->setWholeText(QStringLiteral("vorher\r\nnachher\r\n"));
    // Characters 6 to 8 are the CR LF after "vorher"; OK replaces the selection with the editor's
    // text.
    ed->setSelection(6, 8); // the line break is replaced
    QPointer<Itemmanager> m = openFromMenu(w);
    QVERIFY(m);
    presetAction(m, "food")->trigger();
    const QString food = fixture(QStringLiteral("item_food.d"));
    QCOMPARE(m->ausgabe()->wholeText(), food);
    QTest::mouseClick(child<QPushButton>(m, "Command4"), Qt::LeftButton);
    QVERIFY(w.isEnabled());
    // The editor may already be deleted when this runs, so either null or hidden is accepted.
    QVERIFY(!m || !m->isVisible());
    QTRY_VERIFY(m.isNull());
    QCOMPARE(ed->wholeText(), QStringLiteral("vorher") + food + QStringLiteral("nachher\r\n"));
    // The caret stands behind the inserted text.
    QCOMPARE(ed->selStart(), 6 + int(food.size()));
    QCOMPARE(ed->selEnd(), ed->selStart());

    // OK takes Ausgabe as it stands, edits included.
    m = openFromMenu(w);
    QVERIFY(m);
    ed->setWholeText(QString());
    m->ausgabe()->setWholeText(QStringLiteral("// von Hand\r\n"));
    QTest::mouseClick(child<QPushButton>(m, "Command4"), Qt::LeftButton);
    QCOMPARE(ed->wholeText(), QStringLiteral("// von Hand\r\n"));
    QVERIFY(w.isEnabled());
}

void TestItemmanager::clipboardCancelAndClose()
{
    TestUtil::IsolatedHome home;
    VEK2 w;
    w.show();
    w.ausgabe()->setWholeText(QStringLiteral("bleibt\r\n"));
    QPointer<Itemmanager> m = openFromMenu(w);
    QVERIFY(m);
    presetAction(m, "weapon")->trigger();
    QGuiApplication::clipboard()->setText(QStringLiteral("alt"));
    // Command3 copies Ausgabe to the clipboard and leaves the editor open with the main window
    // still disabled.
    QTest::mouseClick(child<QPushButton>(m, "Command3"), Qt::LeftButton);
    QCOMPARE(QGuiApplication::clipboard()->text(), fixture(QStringLiteral("item_weapon.d")));
    QVERIFY(m->isVisible());
    QVERIFY(!w.isEnabled());
    m->ausgabe()->setWholeText(QStringLiteral("geändert"));
    QTest::mouseClick(child<QPushButton>(m, "Command3"), Qt::LeftButton);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("geändert"));

    // "Abbrechen": nothing reaches the document.
    QTest::mouseClick(child<QPushButton>(m, "Command2"), Qt::LeftButton);
    QVERIFY(w.isEnabled());
    QTRY_VERIFY(m.isNull());
    QCOMPARE(w.ausgabe()->wholeText(), QStringLiteral("bleibt\r\n"));

    // Closed by the window manager.
    m = openFromMenu(w);
    QVERIFY(m);
    QVERIFY(!w.isEnabled());
    m->close();
    QVERIFY(w.isEnabled());
    QTRY_VERIFY(m.isNull());

    // Closed with the main window.
    m = openFromMenu(w);
    QVERIFY(m);
    // Closing the main window also destroys the open editor.
    w.close();
    QTRY_VERIFY(m.isNull());
}

void TestItemmanager::aLaterDisablingWindowKeepsTheMainWindowDisabled()
{
    // A tool that closes the editor and then disables the main window for itself (as
    // the clean-up helper does) must find it disabled after the editor is gone.
    TestUtil::IsolatedHome home;
    VEK2 w;
    w.show();
    QPointer<Itemmanager> m = openFromMenu(w);
    QVERIFY(m);
    // The main window is enabled as soon as the editor closes; the later deletion of the editor
    // must not enable it again.
    m->close();
    w.setEnabled(false);
    QTRY_VERIFY(m.isNull());
    QVERIFY(!w.isEnabled());
}

void TestItemmanager::pickListsFromTheProgramFolder()
{
    {
        TestUtil::IsolatedHome home;
        Itemmanager m({});
        // The expected lists are read from the same files in the isolated home, so the combo boxes
        // must hold exactly as many entries as the files give.
        const QStringList effects = ItemPickLists::read(home.file(ItemPickLists::effectFile()));
        const QStringList meshes = ItemPickLists::read(home.file(ItemPickLists::visualChangeFile()));
        QVERIFY(effects.contains(QStringLiteral("BLACK_SCREEN")));
        QVERIFY(meshes.contains(QStringLiteral("Armor_Xardas.asc")));
        auto* effect = child<QComboBox>(&m, "effect");
        QCOMPARE(effect->count(), effects.size());
        // Filling the effect list selects nothing.
        QCOMPARE(effect->currentText(), QString());
        // Sorted without regard to case.
        for (int i = 1; i < effect->count(); ++i)
            QVERIFY2(effect->itemText(i - 1).compare(effect->itemText(i), Qt::CaseInsensitive) <= 0,
                     qPrintable(effect->itemText(i)));
        QCOMPARE(child<QComboBox>(&m, "visual_change")->count(), meshes.size());
    }
    {
        // Without the files the lists are empty and the form works.
        TestUtil::IsolatedHome home(false);
        Itemmanager m({});
        QCOMPARE(child<QComboBox>(&m, "effect")->count(), 0);
        QCOMPARE(child<QComboBox>(&m, "visual_change")->count(), 0);
        // With empty pick lists the armour preset still produces the same text as with them.
        presetAction(&m, "Armor")->trigger();
        QCOMPARE(m.ausgabe()->wholeText(), fixture(QStringLiteral("item_armor.d")));
    }
}

QTEST_MAIN(TestItemmanager)
#include "tst_itemmanager.moc"
