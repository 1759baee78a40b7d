// The form "Lehrer Dialog": categories, items per category, check state, placement.
#include "editor/scripteditor.h"
#include "generators/lehrer.h"
#include "generators/teacher.h"

#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

namespace {

// Builds a Lehrer form that reaches a local editor and a fixed NPC name and instance only through
// Context callbacks. QPointer lets the tests see when the form has deleted itself after OK, Cancel
// or close.
struct Fixture {
    ScriptEditor editor;
    QPointer<Lehrer> form;
    Fixture()
    {
        Lehrer::Context ctx;
        // The callback hands out the address of this fixture's editor, so the form's output can be
        // read back through f.editor.
        ctx.editor = [this] { return &editor; };
        ctx.npcName = [] { return QStringLiteral("Lares"); };
        ctx.npcInstance = [] { return QStringLiteral("VLK_449_Lares"); };
        // The form is created without a parent; ownership stays with this fixture unless the form
        // deletes itself.
        form = new Lehrer(ctx);
        form->show();
    }
    // If the form already deleted itself, the QPointer is null and deleting null does nothing, so
    // there is no double delete.
    ~Fixture() { delete form.data(); }
    // The controls are found by object name; the tests assume these names exist and would
    // dereference null otherwise.
    QListWidget* atr() const { return form->findChild<QListWidget*>("Atr"); }
    QListWidget* zusatz() const { return form->findChild<QListWidget*>("Zusatz"); }
    QPushButton* button(const char* name) const { return form->findChild<QPushButton*>(name); }

    // A click as the user makes it: on the item's text selects it, on its check box
    // toggles the tick (and selects it too).
    static void click(QListWidget* list, int row, bool onCheckBox)
    {
        const QRect r = list->visualItemRect(list->item(row));
        // The check box is taken to sit at the row's left edge, about as wide as the row is tall.
        // For example, a row from x 0 with height 20 is clicked at x 11, just inside the box; the
        // centre of the rect hits the text instead.
        const QPoint p = onCheckBox ? QPoint(r.left() + r.height() / 2 + 1, r.center().y()) : QPoint(r.center());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, p);
    }
    // Collects the texts of the checked items in row order, which is the order the tests compare
    // against.
    QStringList ticked(QListWidget* list) const
    {
        QStringList l;
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->checkState() == Qt::Checked)
                l << list->item(i)->text();
        return l;
    }
};

} // namespace

class TestLehrer : public QObject {
    Q_OBJECT
private slots:
    void controls();
    void zusatzFollowsTheClickedCategory();
    void ticksAreKeptPerCategory();
    void okPlacesTextBehindTheSelection();
    void itemsOfAnUntickedCategoryWriteNothing();
    void cancelWritesNothing();
    void everyOpeningStartsEmpty();
};

// The category list must show the 17 Teacher captions in order, all unticked, with an empty item
// list and the two buttons captioned.
void TestLehrer::controls()
{
    Fixture f;
    QCOMPARE(f.form->windowTitle(), QStringLiteral("Lehrer Dialog"));
    QVERIFY(f.form->isWindow());
    QCOMPARE(f.atr()->count(), 17);
    for (int i = 0; i < 17; ++i) {
        QCOMPARE(f.atr()->item(i)->text(), Teacher::categoryCaptions().at(i));
        QCOMPARE(f.atr()->item(i)->checkState(), Qt::Unchecked);
    }
    QCOMPARE(f.zusatz()->count(), 0);
    QCOMPARE(f.button("Button1")->text(), QStringLiteral("OK"));
    QCOMPARE(f.button("Command1")->text(), QStringLiteral("Abbrechen"));

    // Only when the environment variable is set: it ticks Runes and two of its items, ticks
    // Language, then selects Runes again, so the saved picture shows a ticked category with its
    // ticked items.
    const QString shots = qEnvironmentVariable("VELMORA_SCREENSHOTS");
    if (!shots.isEmpty()) {
        f.click(f.atr(), Teacher::Runes, true);
        f.click(f.zusatz(), 1, true);
        f.click(f.zusatz(), 16, true);
        f.click(f.atr(), Teacher::Language, true);
        f.click(f.atr(), Teacher::Runes, false);
        f.form->grab().save(shots + "/lehrer.png");
    }
}

// Selecting a category fills the item list with that category's items. Strength and Wisp have none
// and leave the list empty; nothing is ticked by selecting alone.
void TestLehrer::zusatzFollowsTheClickedCategory()
{
    Fixture f;
    struct Case {
        int category;
        int count;
        const char* first;
    };
    const Case cases[] = { { Teacher::Circles, 6, "1. Kreis" }, { Teacher::Runes, 29, "SPL_LIGHT" },
        { Teacher::Trophies, 14, "TROPHY_Teeth" }, { Teacher::Alchemy, 14, "POTION_Health_01" },
        { Teacher::Smithing, 13, "WEAPON_Common" }, { Teacher::Strength, 0, nullptr }, { Teacher::Wisp, 0, nullptr } };
    for (const Case& c : cases) {
        f.click(f.atr(), c.category, false);
        QCOMPARE(f.atr()->currentRow(), c.category);
        QCOMPARE(f.zusatz()->count(), c.count);
        if (c.first)
            QCOMPARE(f.zusatz()->item(0)->text(), QString::fromLatin1(c.first));
        QVERIFY(f.ticked(f.zusatz()).isEmpty());
        // Selecting is not ticking.
        QCOMPARE(f.atr()->item(c.category)->checkState(), Qt::Unchecked);
    }
    // After all these selecting clicks, selection() must still report no category as ticked.
    QVERIFY(std::none_of(
        f.form->selection().categories.begin(), f.form->selection().categories.end(), [](bool b) { return b; }));
}

// Item ticks live in one flat items array, indexed by the category's start constant plus the row.
// Switching categories must bring back each category's own ticks.
void TestLehrer::ticksAreKeptPerCategory()
{
    Fixture f;
    f.click(f.atr(), Teacher::Runes, true);
    QCOMPARE(f.atr()->currentRow(), int(Teacher::Runes));
    QVERIFY(f.form->selection().categories[Teacher::Runes]);
    QCOMPARE(f.zusatz()->count(), 29);
    f.click(f.zusatz(), 16, true); // SPL_ChargeZap
    f.click(f.zusatz(), 1, true); // SPL_Firebolt
    f.click(f.zusatz(), 1, true); // and off again
    f.click(f.zusatz(), 28, true); // SPL_Shrink
    QCOMPARE(f.ticked(f.zusatz()), QStringList({ "SPL_ChargeZap", "SPL_Shrink" }));
    QVERIFY(f.form->selection().items[Teacher::kSpellsStart + 16]);
    QVERIFY(!f.form->selection().items[Teacher::kSpellsStart + 1]);

    f.click(f.atr(), Teacher::Smithing, false);
    f.click(f.zusatz(), 12, true); // WEAPON_1H_Harad_04
    QVERIFY(f.form->selection().items[Teacher::kSmithingStart + 12]);
    // Ticking an item in a category does not tick the category itself.
    QVERIFY(!f.form->selection().categories[Teacher::Smithing]);

    // Mana has no items. Going back to Runes and then Smithing must show exactly the ticks made
    // earlier in each.
    f.click(f.atr(), Teacher::Mana, false);
    QCOMPARE(f.zusatz()->count(), 0);
    f.click(f.atr(), Teacher::Runes, false);
    QCOMPARE(f.ticked(f.zusatz()), QStringList({ "SPL_ChargeZap", "SPL_Shrink" }));
    f.click(f.atr(), Teacher::Smithing, false);
    QCOMPARE(f.ticked(f.zusatz()), QStringList({ "WEAPON_1H_Harad_04" }));

    // The keyboard ticks too.
    f.atr()->setFocus();
    // A space key press on the current row toggles its tick, just as a click on the check box
    // does.
    f.atr()->setCurrentRow(Teacher::Wisp);
    QTest::keyClick(f.atr(), Qt::Key_Space);
    QVERIFY(f.form->selection().categories[Teacher::Wisp]);
}

// "// Anfang\r\n" is 11 characters and "vor " brings the offset to 15, so the selection 15 to 20
// is "Mitte". OK must insert the generated dialog at 20, behind the selection, and leave the
// selection start at 15.
void TestLehrer::okPlacesTextBehindTheSelection()
{
    Fixture f;
    f.editor.setWholeText(QStringLiteral("// Anfang\r\nvor Mitte nach\r\n"));
    f.editor.setSelection(15, 20);
    QCOMPARE(f.editor.selText(), QStringLiteral("Mitte"));

    f.click(f.atr(), Teacher::Circles, true);
    f.click(f.zusatz(), 1, true);
    f.click(f.atr(), Teacher::Sneak, true);
    QTest::mouseClick(f.button("Button1"), Qt::LeftButton);

    // The expected text comes from Teacher::generate with the Selection the clicks should have
    // built: Circles and Sneak ticked, item 1 of Circles ticked, and the fixture's NPC.
    Teacher::Selection expected;
    expected.categories[Teacher::Circles] = true;
    expected.categories[Teacher::Sneak] = true;
    expected.items[Teacher::kCirclesStart + 1] = true;
    expected.npcName = QStringLiteral("Lares");
    expected.npcInstance = QStringLiteral("VLK_449_Lares");
    const QString dialog = Teacher::generate(expected);
    QVERIFY(dialog.contains(QStringLiteral("Dia_Lares_Teach_Kreis_2")));
    QVERIFY(dialog.contains(QStringLiteral("Dia_Lares_Teach_Thief_Sneak")));
    const QString want = QStringLiteral("// Anfang\r\nvor Mitte") + dialog + QStringLiteral(" nach\r\n");
    const QString got = f.editor.wholeText();
    // d is the index of the first differing character. The failure message shows 60 characters
    // around it from both texts.
    int d = 0;
    while (d < got.size() && d < want.size() && got[d] == want[d])
        ++d;
    QVERIFY2(got == want,
        qPrintable(
            QStringLiteral("differs at %1: [%2] vs [%3]").arg(d).arg(got.mid(d - 20, 60), want.mid(d - 20, 60))));
    // No step past: the selection starts where it did.
    QCOMPARE(f.editor.selStart(), 15);
    // The form removes itself after OK, which may happen later through the event loop, so the test
    // waits for the pointer to turn null.
    QTRY_VERIFY(f.form.isNull());
}

// A ticked item whose category was unticked afterwards stays ticked in the list. The output must
// still equal a generation with nothing selected, written into the empty editor.
void TestLehrer::itemsOfAnUntickedCategoryWriteNothing()
{
    Fixture f;
    f.click(f.atr(), Teacher::Runes, true);
    f.click(f.zusatz(), 3, true);
    f.click(f.atr(), Teacher::Runes, true); // untick
    QCOMPARE(f.atr()->item(Teacher::Runes)->checkState(), Qt::Unchecked);
    QCOMPARE(f.ticked(f.zusatz()), QStringList({ "SPL_LightHeal" }));
    f.form->Button1_click();

    Teacher::Selection none;
    none.npcName = QStringLiteral("Lares");
    none.npcInstance = QStringLiteral("VLK_449_Lares");
    QCOMPARE(f.editor.wholeText(), Teacher::generate(none));
}

// Cancel must leave the editor's text untouched and close the form, even with a category ticked.
void TestLehrer::cancelWritesNothing()
{
    Fixture f;
    f.editor.setWholeText(QStringLiteral("bleibt\r\n"));
    f.click(f.atr(), Teacher::Language, true);
    QTest::mouseClick(f.button("Command1"), Qt::LeftButton);
    QCOMPARE(f.editor.wholeText(), QStringLiteral("bleibt\r\n"));
    QTRY_VERIFY(f.form.isNull());
}

void TestLehrer::everyOpeningStartsEmpty()
{
    // Closing the window in any way unloads the form with its check state.
    Fixture f;
    f.click(f.atr(), Teacher::Alchemy, true);
    f.click(f.zusatz(), 11, true);
    f.form->close();
    QTRY_VERIFY(f.form.isNull());

    // A second form built after the first was destroyed must show no ticks and no items, even for
    // the Alchemy category ticked before.
    Fixture g;
    QVERIFY(g.ticked(g.atr()).isEmpty());
    QCOMPARE(g.zusatz()->count(), 0);
    g.click(g.atr(), Teacher::Alchemy, false);
    QVERIFY(g.ticked(g.zusatz()).isEmpty());
}

QTEST_MAIN(TestLehrer)
#include "tst_lehrer.moc"
