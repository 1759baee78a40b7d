// The NPC editor's form model: whole NPC texts, the loading order, the rules of the
// inputs, exactly which events regenerate the text, and the routine tools as the form
// runs them (messages, time chaining, read-back into the grid).
#include "editors/npcmodel.h"
#include "testutil.h"

#include <QFile>
#include <QtTest>
#include <functional>

namespace {

// Gil_KDF checks that prefix matching ignores case. AI_Output and TA_Sit_Bench are words that
// loadingOrder expects to appear in none of Gilde, Armor or Aivar2.
const QStringList kWords = {
    QStringLiteral("AI_Output"),
    QStringLiteral("GIL_NONE"),
    QStringLiteral("GIL_PAL"),
    QStringLiteral("ITAR_PAL_M"),
    QStringLiteral("ITAR_MIL_L"),
    QStringLiteral("AIV_ToughGuy"),
    QStringLiteral("AIV_Party"),
    QStringLiteral("Gil_KDF"),
    QStringLiteral("TA_Sit_Bench"),
};

// The file is read as Latin-1. A file that cannot be opened gives a visible placeholder, so the
// failure shows as a text mismatch rather than as an empty expected string.
QString fixture(const QString& name)
{
    QFile f(TestUtil::fixtures(QStringLiteral("editors/") + name));
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QStringLiteral("<missing fixture>");
}

using Steps = std::function<void(NpcModel&)>;

// Collects each message box the model raises, in order. The handler keeps the Recorder's address,
// so the Recorder must stay alive while the model can raise boxes.
struct Recorder {
    QList<NpcModel::Message> boxes;
    void attach(NpcModel& m)
    {
        m.onMessage = [this](const NpcModel::Message& b) { boxes << b; };
    }
};

} // namespace

// Needed so QTest can store and fetch Steps values as data.
Q_DECLARE_METATYPE(Steps)

class TestNpcModel : public QObject {
    Q_OBJECT
private slots:
    void wholeTexts_data();
    void wholeTexts();
    void loadingOrder();
    void regeneratesOnExactlyTheListedEvents_data();
    void regeneratesOnExactlyTheListedEvents();
    void textBoxRules_data();
    void textBoxRules();
    void barsAndFatness_data();
    void barsAndFatness();
    void flagsAndSex();
    void okTakesAusgabeUnlessItLagsBehind();
    void timeChaining_data();
    void timeChaining();
    void routineTools();
    void readBackIntoTheGrid();
    void readBackFailureKeepsRowsRead();
    void badInputStaysUsable();
};

void TestNpcModel::wholeTexts_data()
{
    QTest::addColumn<Steps>("steps");
    QTest::addColumn<QString>("expected");

    // Loading alone, with the text exactly as Form_Load produced it.
    QTest::newRow("fresh after loading") << Steps([](NpcModel&) {}) << fixture(QStringLiteral("npc_fresh.d"));

    // The final Command1_Click brings everything into the text, including the name and the routine
    // replaced by Command7. Those steps do not regenerate by themselves, or regenerate only before
    // the routine is listed. TA_Click takes an index into Routine::activities, which is why
    // indexOf is used.
    QTest::newRow("male, every optional line, buttons, built routine") << Steps([](NpcModel& m) {
        m.Name1_Change(QStringLiteral("Dar Krieger"), 3);
        m.Gilde_Click(1);
        m.ID_Change(QStringLiteral("300"));
        m.Voice_Change(QStringLiteral("4"));
        m.Flags1_ItemCheck(1, true);
        m.Flags1_ItemCheck(0, true);
        m.NPCtype_Change(QStringLiteral("NPCTYPE_FRIEND"));
        m.A_to_c2_Change(-3);
        m.Fight_Tactic_Change(QStringLiteral("FAI_HUMAN_STRONG"));
        m.Kopfform_Change(QStringLiteral("Hum_Head_Bald"));
        m.facetex_Change(QStringLiteral("12"));
        m.BodyTex_Change(QStringLiteral("BodyTex_N"));
        m.Armor_Click(0);
        m.VScroll1_Change(-100);
        m.mds_Change(QStringLiteral("Militia"));
        m.Talents_Click(true);
        m.VScroll2_Change(-70);
        m.Command2_Click();
        m.Command3_Click();
        m.Aivar2_Click(0);
        m.Command14_Click();
        m.TA_Click(0, int(Routine::activities().indexOf(QStringLiteral("TA_Smith_Anvil"))));
        m.von_h_Change(0, QStringLiteral("07"));
        m.bis_h_Change(0, QStringLiteral("21"));
        m.WP_Change(0, QStringLiteral("nw_city_smith"), 0);
        m.TA_Change(1, QStringLiteral("TA_Sleep"));
        m.bis_h_Change(1, QStringLiteral("07"));
        m.WP_Change(1, QStringLiteral("nw_city_bed"), 0);
        m.TA_Change(2, QString());
        m.List1_Click(0);
        m.Command7_Click();
        m.Command1_Click();
    }) << fixture(QStringLiteral("npc_male_full.d"));

    // A bar value of 0 gives chapter 0 and 100 gives fatness -1. RTF1 is cleared, so the text has
    // no routine calls. nameg_Click(false) switches to the name-constant form of the name.
    QTest::newRow("female, name constant, chapter 0, fatness -1, no calls") << Steps([](NpcModel& m) {
        m.nameg_Click(false);
        m.Name1_Change(QStringLiteral("NAME Hilda"), 10);
        m.ID_Change(QStringLiteral("4711"));
        m.Voice_Change(QStringLiteral("17"));
        m.Flags1_ItemCheck(1, true);
        m.NPCtype_Change(QStringLiteral("NPCTYPE_AMBIENT"));
        m.A_to_c2_Change(0);
        m.Fight_Tactic_Change(QStringLiteral("FAI_HUMAN_COWARD"));
        m.Option_Click(2, true);
        m.Kopfform_Change(QStringLiteral("Hum_Head_Babe8"));
        m.facetex_Change(QStringLiteral("Face_Babe_N_Hure"));
        m.BodyTex_Change(QStringLiteral("BodyTexBabe_F"));
        m.Armor_Change(QStringLiteral("ITAR_MIL_L"));
        m.VScroll1_Change(100);
        m.RTF1_Change(QString());
        m.Command1_Click();
    }) << fixture(QStringLiteral("npc_female_minimal.d"));
}

void TestNpcModel::wholeTexts()
{
    QFETCH(Steps, steps);
    QFETCH(QString, expected);
    // Every row starts from a model with kWords and a completed Form_Load, so the fixtures include
    // the filled boxes.
    NpcModel m(kWords);
    m.Form_Load();
    steps(m);
    QCOMPARE(m.ausgabe(), expected);
}

void TestNpcModel::loadingOrder()
{
    NpcModel m(kWords);
    Recorder r;
    r.attach(m);
    m.Form_Load();
    // Loading raises no message box.
    QVERIFY(r.boxes.isEmpty());
    QCOMPARE(m.tab(), 0);
    QCOMPARE(m.rtf1(), QStringLiteral("func void Rtn_Start_ ()\n{\n};\n"));
    QCOMPARE(m.list1(), QStringList { QStringLiteral("Rtn_Start_") });
    // Loading marks nothing, so -1 is what makes the routine tools refuse until List1_Click.
    QCOMPARE(m.list1Index(), -1);
    QCOMPARE(m.name2(), QStringLiteral("Start"));
    QCOMPARE(m.label20(), QStringLiteral("_300 ()"));
    // Filled by prefix, without regard to case, in the order of the words.
    QCOMPARE(m.gilde().items,
        (QStringList { QStringLiteral("GIL_NONE"), QStringLiteral("GIL_PAL"), QStringLiteral("Gil_KDF") }));
    QCOMPARE(m.gilde().text, QStringLiteral("GIL_NONE"));
    QCOMPARE(m.armor().items, (QStringList { QStringLiteral("ITAR_PAL_M"), QStringLiteral("ITAR_MIL_L") }));
    QCOMPARE(m.armor().text, QStringLiteral("ITAR_PAL_M"));
    QCOMPARE(m.aivar2().text, QStringLiteral("AIV_ToughGuy"));
    // The activity boxes lost "(keine)"; rows 0 to 2 show the first activity.
    QCOMPARE(m.taItems(), Routine::activities());
    for (int i = 0; i < Routine::kRows; ++i) {
        QCOMPARE(m.grid()[i].ta, i < 3 ? QStringLiteral("TA_Announce_Herold") : QString());
        QCOMPARE(m.grid()[i].vonH, QStringLiteral("00"));
        QCOMPARE(m.grid()[i].bisM, QStringLiteral("00"));
    }
    QCOMPARE(m.hourList().size(), 25);
    QCOMPARE(m.hourList().last(), QStringLiteral("24"));
    QCOMPARE(m.minuteList().size(), 60);
    QCOMPARE(m.flags(), QStringLiteral("0"));
    QCOMPARE(m.sex(), QStringLiteral("MALE"));
    QCOMPARE(m.aToC(), QStringLiteral("1"));
    QCOMPARE(m.fatness(), QStringLiteral("0"));
    QCOMPARE(m.setf(), QStringLiteral("0"));
    QCOMPARE(m.npcType(), QStringLiteral("NPCTYPE_MAIN"));
    QCOMPARE(m.fightTactic(), QStringLiteral("FAI_HUMAN_MASTER"));
    QVERIFY(m.nameg());

    // Without completion words the boxes stay empty and nothing fails.
    NpcModel bare;
    bare.Form_Load();
    QVERIFY(bare.gilde().items.isEmpty());
    QCOMPARE(bare.armor().text, QString());
    QCOMPARE(bare.grid()[0].ta, QStringLiteral("TA_Announce_Herold"));
}

void TestNpcModel::regeneratesOnExactlyTheListedEvents_data()
{
    QTest::addColumn<Steps>("event");
    QTest::addColumn<bool>("regenerates");

    // Each row is one event and whether it must regenerate the text on its own.
    auto row = [](const char* name, Steps s, bool regen) { QTest::newRow(name) << s << regen; };
    row(
        "ID", [](NpcModel& m) { m.ID_Change(QStringLiteral("7")); }, true);
    row(
        "Voice", [](NpcModel& m) { m.Voice_Change(QStringLiteral("7")); }, true);
    row(
        "NPCtype", [](NpcModel& m) { m.NPCtype_Change(QStringLiteral("NPCTYPE_AMBIENT")); }, true);
    row(
        "Fight_Tactic", [](NpcModel& m) { m.Fight_Tactic_Change(QStringLiteral("FAI_HUMAN_COWARD")); }, true);
    row(
        "A_to_C", [](NpcModel& m) { m.A_to_c2_Change(-2); }, true);
    row(
        "Setf", [](NpcModel& m) { m.VScroll2_Change(-2); }, true);
    row(
        "Fatness", [](NpcModel& m) { m.VScroll1_Change(-2); }, true);
    row(
        "facetex", [](NpcModel& m) { m.facetex_Change(QStringLiteral("3")); }, true);
    row(
        "Kopfform", [](NpcModel& m) { m.Kopfform_Change(QStringLiteral("Hum_Head_Pony")); }, true);
    row(
        "BodyTex", [](NpcModel& m) { m.BodyTex_Change(QStringLiteral("BodyTex_P")); }, true);
    row(
        "mds", [](NpcModel& m) { m.mds_Change(QStringLiteral("Tired")); }, true);
    row(
        "Sex", [](NpcModel& m) { m.Option_Click(2, true); }, true);
    row(
        "Inventar", [](NpcModel& m) { m.Inventar_Change(QStringLiteral("   x;")); }, true);
    row(
        "RTF1", [](NpcModel& m) { m.RTF1_Change(QStringLiteral("func void Rtn_Start_ ()\n{\n};\n// x\n")); }, true);
    row(
        "pick from Gilde", [](NpcModel& m) { m.Gilde_Click(1); }, true);
    row(
        "pick from Armor", [](NpcModel& m) { m.Armor_Click(1); }, true);
    row(
        "Flags1", [](NpcModel& m) { m.Flags1_ItemCheck(0, true); }, true);
    row(
        "Talents", [](NpcModel& m) { m.Talents_Click(true); }, true);
    row(
        "AI variable button", [](NpcModel& m) { m.Command14_Click(); }, true);
    // Selecting a tab regenerates even when no value changed.
    row(
        "change of tab", [](NpcModel& m) { m.SSTab1_Click(2); }, true);
    row(
        "inventory button", [](NpcModel& m) { m.Command3_Click(); }, true);
    // These reach the text only at the next regeneration.
    row(
        "Name1", [](NpcModel& m) { m.Name1_Change(QStringLiteral("Bo"), 2); }, false);
    row(
        "nameg", [](NpcModel& m) { m.nameg_Click(false); }, false);
    row(
        "Gilde typed", [](NpcModel& m) { m.Gilde_Change(QStringLiteral("GIL_X")); }, false);
    row(
        "Armor typed", [](NpcModel& m) { m.Armor_Change(QStringLiteral("ITAR_X")); }, false);
    row(
        "Aivar typed", [](NpcModel& m) { m.Aivar_Change(QStringLiteral("   y;")); }, false);
    row(
        "grid and name2",
        [](NpcModel& m) {
            m.name2_Change(QStringLiteral("Nacht"));
            m.TA_Change(4, QStringLiteral("TA_Sleep"));
        },
        false);
}

void TestNpcModel::regeneratesOnExactlyTheListedEvents()
{
    QFETCH(Steps, event);
    QFETCH(bool, regenerates);
    NpcModel m(kWords);
    m.Form_Load();
    // Regenerates first so the text already reflects the filled boxes. The text made at loading
    // lags behind them.
    m.Command1_Click();
    // A name typed before the event: it shows only when the event regenerates.
    m.Name1_Change(QStringLiteral("Zed"), 3);
    const QString before = m.ausgabe();
    event(m);
    // A regenerating event must change the text, at least because of the pending "Zed", and must
    // produce exactly what generate() gives. A non-regenerating event must leave the text byte for
    // byte as before.
    if (regenerates) {
        QVERIFY(m.ausgabe() != before);
        QCOMPARE(m.ausgabe(), m.generate());
    } else {
        QCOMPARE(m.ausgabe(), before);
    }
}

void TestNpcModel::textBoxRules_data()
{
    QTest::addColumn<bool>("waypoint");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("shown");

    // Each rule maps one character to one character, so the caret passed in comes back unchanged.
    QTest::newRow("name: every space") << false << "Dar Krieger  der" << 4 << "Dar_Krieger__der";
    QTest::newRow("name: no space") << false << "Lares" << 5 << "Lares";
    QTest::newRow("waypoint: upper case") << true << "nw_city_Bench_01" << 3 << "NW_CITY_BENCH_01";
    // The sharp s stays one letter instead of becoming "SS", which would shift the caret.
    QTest::newRow("waypoint: sharp s keeps its length") << true << "straße" << 6 << "STRAßE";
    QTest::newRow("waypoint: umlauts") << true << "ölgrube" << 1 << "ÖLGRUBE";
}

void TestNpcModel::textBoxRules()
{
    QFETCH(bool, waypoint);
    QFETCH(QString, typed);
    QFETCH(int, caret);
    QFETCH(QString, shown);
    NpcModel m;
    m.Form_Load();
    // Row 5 is used for waypoints; the edit returns the text to show and the caret to restore.
    const NpcModel::Edited e = waypoint ? m.WP_Change(5, typed, caret) : m.Name1_Change(typed, caret);
    QCOMPARE(e.text, shown);
    QCOMPARE(e.caret, caret);
    // The shown text is also what the model stores for that field.
    QCOMPARE(waypoint ? m.grid()[5].wp : m.name1(), shown);
}

void TestNpcModel::barsAndFatness_data()
{
    QTest::addColumn<int>("bar");
    QTest::addColumn<QString>("fatness");

    // Fatness is the bar value negated and divided by 100, written without trailing zeros. For
    // example, -50 gives "0.5" and 35 gives "-0.35".
    QTest::newRow("top end") << -100 << "1";
    QTest::newRow("bottom end") << 100 << "-1";
    QTest::newRow("zero") << 0 << "0";
    QTest::newRow("one step up") << -1 << "0.01";
    QTest::newRow("one track click") << -5 << "0.05";
    QTest::newRow("half") << -50 << "0.5";
    QTest::newRow("negative tenths") << 10 << "-0.1";
    QTest::newRow("negative hundredths") << 35 << "-0.35";
    QTest::newRow("just below one") << -99 << "0.99";
}

void TestNpcModel::barsAndFatness()
{
    QFETCH(int, bar);
    QFETCH(QString, fatness);
    NpcModel m;
    m.Form_Load();
    // A value in range is accepted, stored and regenerated. The new fatness line must be in
    // Ausgabe.
    QVERIFY(m.VScroll1_Change(bar));
    QCOMPARE(m.fatness(), fatness);
    QVERIFY(m.ausgabe().contains(QStringLiteral("Mdl_SetModelFatness (self, ") + fatness + QStringLiteral(");\n")));

    // The other two bars show their negated value; values outside a bar are refused.
    QVERIFY(m.A_to_c2_Change(-6));
    QCOMPARE(m.aToC(), QStringLiteral("6"));
    QVERIFY(m.VScroll2_Change(-100));
    QCOMPARE(m.setf(), QStringLiteral("100"));
    // A_to_c2 accepts -6 but refuses 1 and -7; VScroll1 refuses 101 and VScroll2 refuses 1. A
    // refused value leaves the shown numbers as they were.
    QVERIFY(!m.A_to_c2_Change(1));
    QVERIFY(!m.A_to_c2_Change(-7));
    QVERIFY(!m.VScroll1_Change(101));
    QVERIFY(!m.VScroll2_Change(1));
    QCOMPARE(m.aToC(), QStringLiteral("6"));
    QCOMPARE(m.fatness(), fatness);
}

void TestNpcModel::flagsAndSex()
{
    NpcModel m;
    m.Form_Load();
    // Flags are joined with "|" in item order, not in click order, and an empty set shows as "0".
    // For example, ticking item 1 then item 0 gives IMMORTAL before GHOST.
    const struct {
        int item;
        bool on;
        const char* flags;
    } clicks[] = {
        { 1, true, "NPC_FLAG_GHOST" },
        { 0, true, "NPC_FLAG_IMMORTAL|NPC_FLAG_GHOST" },
        { 1, false, "NPC_FLAG_IMMORTAL" },
        { 0, false, "0" },
    };
    for (const auto& c : clicks) {
        m.Flags1_ItemCheck(c.item, c.on);
        QCOMPARE(m.flags(), QString::fromLatin1(c.flags));
        QVERIFY(m.ausgabe().contains(QStringLiteral("   flags   = %1;\n").arg(QLatin1String(c.flags))));
    }

    m.Option_Click(2, true);
    QCOMPARE(m.sex(), QStringLiteral("FEMALE"));
    QCOMPARE(m.option(), 2);
    // The unticked button's event changes nothing.
    m.Option_Click(1, false);
    QCOMPARE(m.sex(), QStringLiteral("FEMALE"));
    m.Option_Click(1, true);
    QCOMPARE(m.sex(), QStringLiteral("MALE"));
    QCOMPARE(m.option(), 1);
}

void TestNpcModel::okTakesAusgabeUnlessItLagsBehind()
{
    NpcModel m(kWords);
    m.Form_Load();
    // The text made at loading lags behind the filled boxes: OK takes the current form.
    QVERIFY(!m.ausgabe().contains(QStringLiteral("GIL_NONE")));
    QVERIFY(m.okText().contains(QStringLiteral("guild   = GIL_NONE;")));
    // While Ausgabe has not been edited by hand, OK takes a fresh generation and not the stored
    // text.
    QCOMPARE(m.okText(), m.generate());

    // A name typed last (which does not regenerate) still reaches the inserted text.
    m.SSTab1_Click(2);
    m.Name1_Change(QStringLiteral("Bodo"), 4);
    QVERIFY(!m.ausgabe().contains(QStringLiteral("Bodo")));
    QVERIFY(m.okText().contains(QStringLiteral("INSTANCE NONE__Bodo (Npc_Default)")));

    // Ausgabe edited by hand is inserted as it stands.
    m.Ausgabe_Change(QStringLiteral("// von Hand\n"));
    QCOMPARE(m.okText(), QStringLiteral("// von Hand\n"));
}

void TestNpcModel::timeChaining_data()
{
    QTest::addColumn<Steps>("steps");
    // Each entry is one of rows 0 to 3, written as start and end time.
    QTest::addColumn<QStringList>("expected"); // rows 0..3 as "vonH:vonM-bisH:bisM"

    // Setting an end hour copies the hour, and the row's end minute, into the start of the next
    // row.
    QTest::newRow("end hour moves into the next start")
        << Steps([](NpcModel& m) { m.bis_h_Change(0, QStringLiteral("08")); })
        << QStringList { "00:00-08:00", "08:00-00:00", "00:00-00:00", "00:00-00:00" };
    QTest::newRow("end minute moves too") << Steps([](NpcModel& m) {
        m.bis_h_Change(0, QStringLiteral("08"));
        m.bis_m_Change(0, QStringLiteral("30"));
    }) << QStringList { "00:00-08:30", "08:30-00:00", "00:00-00:00", "00:00-00:00" };
    QTest::newRow("a chain over three rows") << Steps([](NpcModel& m) {
        m.von_h_Change(0, QStringLiteral("06"));
        m.bis_h_Click(0, 12);
        m.bis_h_Click(1, 20);
    }) << QStringList { "06:00-12:00", "12:00-20:00", "20:00-00:00", "00:00-00:00" };
    // Row 1's end is set to 06, which equals row 0's start. So row 2's start keeps its 11 instead
    // of being overwritten.
    QTest::newRow("an end at the start of row 0 closes the day") << Steps([](NpcModel& m) {
        m.von_h_Change(0, QStringLiteral("06"));
        m.bis_h_Change(0, QStringLiteral("22"));
        m.von_h_Change(2, QStringLiteral("11"));
        m.bis_h_Change(1, QStringLiteral("06"));
    }) << QStringList { "06:00-22:00", "22:00-06:00", "11:00-00:00", "00:00-00:00" };
    // Picking 00 when the end hour is already 00 still copies it, which overwrites row 1's start
    // of 09.
    QTest::newRow("a pick of the same hour still chains") << Steps([](NpcModel& m) {
        m.von_h_Change(0, QStringLiteral("06"));
        m.von_h_Change(1, QStringLiteral("09"));
        m.bis_h_Click(0, 0);
    }) << QStringList { "06:00-00:00", "00:00-00:00", "00:00-00:00", "00:00-00:00" };
    // No range check is made: hour 24 from a pick and a typed 99 are both stored and chained as
    // they are.
    QTest::newRow("hour 24 and a typed 99 are taken as typed") << Steps([](NpcModel& m) {
        m.bis_h_Click(0, 24);
        m.bis_h_Change(1, QStringLiteral("99"));
    }) << QStringList { "00:00-24:00", "24:00-99:00", "99:00-00:00", "00:00-00:00" };
}

void TestNpcModel::timeChaining()
{
    QFETCH(Steps, steps);
    QFETCH(QStringList, expected);
    NpcModel m;
    m.Form_Load();
    steps(m);
    QStringList got;
    for (int i = 0; i < 4; ++i) {
        const Routine::Row& r = m.grid()[i];
        got << r.vonH + u':' + r.vonM + u'-' + r.bisH + u':' + r.bisM;
    }
    QCOMPARE(got, expected);

    // Row 18 has no next row.
    m.bis_h_Change(18, QStringLiteral("05"));
    QCOMPARE(m.grid()[18].bisH, QStringLiteral("05"));
}

void TestNpcModel::routineTools()
{
    NpcModel m;
    Recorder r;
    r.attach(m);
    m.Form_Load();
    // Only row 0 keeps an activity: rows 1 and 2 are cleared here, and the other rows are empty
    // from loading. The waypoint is stored in upper case.
    m.ID_Change(QStringLiteral("300"));
    m.TA_Change(1, QString());
    m.TA_Change(2, QString());
    m.WP_Change(0, QStringLiteral("wp_a"), 0);

    // Nothing marked: the marked-routine tools refuse with the same box.
    m.Command7_Click();
    m.Command10_Click();
    QCOMPARE(r.boxes.size(), 2);
    for (const NpcModel::Message& b : r.boxes) {
        QCOMPARE(b.text, QStringLiteral("Kein Dialog gewählt!"));
        QCOMPARE(b.title, QStringLiteral("Ersetzen"));
    }
    QCOMPARE(m.rtf1(), QStringLiteral("func void Rtn_Start_ ()\n{\n};\n"));

    // Append, then replace the first routine by the grid.
    const QString herold = QStringLiteral("   TA_Announce_Herold (00,00,00,00,\"WP_A\");\n");
    // Appends a routine named "Rtn_" + name2 + "_" + ID, here Rtn_Start_300, with one line per row
    // that has an activity.
    m.Command9_Click();
    QCOMPARE(m.rtf1(),
        QStringLiteral("func void Rtn_Start_ ()\n{\n};\nfunc void Rtn_Start_300 ()\n{\n") + herold
            + QStringLiteral("};\n"));
    QCOMPARE(m.list1(), (QStringList { QStringLiteral("Rtn_Start_"), QStringLiteral("Rtn_Start_300") }));
    m.name2_Change(QStringLiteral("Nacht"));
    // Marks routine 0, so Command7 replaces it with a grid routine under the new name2. The mark
    // is cleared afterwards.
    m.List1_Click(0);
    m.Command7_Click();
    QCOMPARE(m.rtf1(),
        QStringLiteral("func void Rtn_Nacht_300 ()\n{\n") + herold
            + QStringLiteral("};\nfunc void Rtn_Start_300 ()\n{\n") + herold + QStringLiteral("};\n"));
    QCOMPARE(m.list1Index(), -1);
    QCOMPARE(r.boxes.size(), 2);
    // The regeneration ran before the listing, so the text shows the new first routine
    // only at the next regeneration.
    m.Command1_Click();
    QVERIFY(m.ausgabe().contains(QStringLiteral("daily_routine       = Rtn_Nacht_300;\n")));
    QVERIFY(m.ausgabe().endsWith(QStringLiteral("};\n") + m.rtf1()));

    // The marked routine is gone from the text: the box names both positions; the list is
    // read again.
    m.List1_Click(1);
    // Changing the editor text reads the list again; a text without routines empties it.
    m.RTF1_Change(QStringLiteral("// leer\n"));
    QCOMPARE(m.list1(), QStringList());
    // A header with no closing "};". Replacing it fails and the box reports the start and end
    // positions found. The list is read again and the mark is dropped.
    m.RTF1_Change(QStringLiteral("func void Rtn_Start_300 ()\n{\n"));
    m.List1_Click(0);
    m.Command7_Click();
    QCOMPARE(r.boxes.size(), 3);
    QCOMPARE(r.boxes.last().text, QStringLiteral("Fehler!\nStartposition: 1\nEndposition: 0"));
    QCOMPARE(r.boxes.last().title, QStringLiteral("Ersetzen"));
    QCOMPARE(m.list1(), QStringList { QStringLiteral("Rtn_Start_300") });
    QCOMPARE(m.list1Index(), -1);

    // Replace the selection of the routine editor.
    m.RTF1_Change(QStringLiteral("AAA--BBB"));
    // Start 3 and length 2 select the "--" between AAA and BBB.
    m.RTF1_Select(3, 2);
    m.name2_Change(QStringLiteral("X"));
    m.Command11_Click();
    QCOMPARE(m.rtf1(), QStringLiteral("AAAfunc void Rtn_X_300 ()\n{\n") + herold + QStringLiteral("};\nBBB"));
    QCOMPARE(m.list1(), QStringList { QStringLiteral("Rtn_X_300") });
    // With nothing selected it inserts at the caret.
    m.RTF1_Change(QStringLiteral("AB"));
    m.RTF1_Select(1, 0);
    // With row 0 set to "(keine)", no row has an activity, so the routine is a header and braces
    // only.
    m.TA_Change(0, QStringLiteral("(keine)"));
    m.Command11_Click();
    QCOMPARE(m.rtf1(), QStringLiteral("Afunc void Rtn_X_300 ()\n{\n};\nB"));
}

void TestNpcModel::readBackIntoTheGrid()
{
    NpcModel m;
    Recorder r;
    r.attach(m);
    m.Form_Load();
    // The ID is later matched as the suffix of the header name, so name2 becomes "Start".
    m.ID_Change(QStringLiteral("2002"));
    // A routine as the game's own scripts write it: TABs, CR LF, upper-case header,
    // lower-case waypoint, spaces inside the arguments.
    m.RTF1_Change(
        QStringLiteral("FUNC VOID Rtn_Start_2002 ()\r\n{\t\r\n\tTA_Stand_Guarding\t\t(08,00,23,00,"
                       "\"ow_mine3_leiche_01\");\r\n    TA_Sleep ( 23 , 00 ,08, 00 , \" OW_BED \" );\r\n};\r\n"));
    // Values set before the read-back: the read-back resets row 5's end hour and row 6's waypoint
    // with the other rows it does not fill.
    m.bis_h_Change(5, QStringLiteral("17"));
    m.WP_Change(6, QStringLiteral("old"), 0);
    m.List1_Click(0);
    // The read-back accepts TABs, CR LF, an upper-case header and spaces inside the arguments. It
    // trims and upper-cases waypoints and raises no box.
    m.Command10_Click();
    QVERIFY(r.boxes.isEmpty());
    QCOMPARE(m.name2(), QStringLiteral("Start"));
    const Routine::Grid& g = m.grid();
    QCOMPARE(g[0].ta, QStringLiteral("TA_Stand_Guarding"));
    QCOMPARE(QStringList({ g[0].vonH, g[0].vonM, g[0].bisH, g[0].bisM, g[0].wp }),
        QStringList({ "08", "00", "23", "00", "OW_MINE3_LEICHE_01" }));
    QCOMPARE(QStringList({ g[1].ta, g[1].vonH, g[1].vonM, g[1].bisH, g[1].bisM, g[1].wp }),
        QStringList({ "TA_Sleep", "23", "00", "08", "00", "OW_BED" }));
    for (int i = 2; i < Routine::kRows; ++i) {
        QCOMPARE(g[i].ta, QStringLiteral("(keine)"));
        QCOMPARE(g[i].bisH, QStringLiteral("00"));
        QCOMPARE(g[i].wp, QString());
    }
    // Rows left "(keine)" are not written back; the routine editor is untouched.
    QCOMPARE(m.BuildRoutine(),
        QStringLiteral("func void Rtn_Start_2002 ()\n{\n"
                       "   TA_Stand_Guarding (08,00,23,00,\"OW_MINE3_LEICHE_01\");\n"
                       "   TA_Sleep (23,00,08,00,\"OW_BED\");\n};\n"));
    // Unlike Command7, reading back keeps the mark on routine 0.
    QCOMPARE(m.list1Index(), 0);
    QVERIFY(m.rtf1().startsWith(QStringLiteral("FUNC VOID Rtn_Start_2002")));
}

void TestNpcModel::readBackFailureKeepsRowsRead()
{
    NpcModel m;
    Recorder r;
    r.attach(m);
    m.Form_Load();
    m.ID_Change(QStringLiteral("9"));
    // Set before the read-back: it must survive the failure, because rows after the failing one
    // are left alone.
    m.WP_Change(2, QStringLiteral("keep"), 0);
    // Row 1 lacks its last comma and nothing follows to find.
    m.RTF1_Change(QStringLiteral("func void Rtn_Tag_9 ()\n{\n   TA_Saw (07,00,12,00,\"W1\");\n"
                                 "   TA_Pee (12,00,13,00\"W2\");\n};\n"));
    m.List1_Click(0);
    m.Command10_Click();
    QCOMPARE(r.boxes.size(), 1);
    // A failed read-back is titled "Übernehmen", unlike replace, and names the step it was on.
    QCOMPARE(r.boxes[0].title, QStringLiteral("Übernehmen"));
    QCOMPARE(r.boxes[0].text,
        QStringLiteral("Fehler!\nStartposition: 1\nEndposition: 85\nAktueller Vorgang: viertes Argument der 1 TA"));
    // The failure keeps what was already read. That is name2, all of row 0, and row 1's activity
    // and start and end hours up to the argument before the missing comma.
    QCOMPARE(m.name2(), QStringLiteral("Tag"));
    QCOMPARE(m.grid()[0].wp, QStringLiteral("W1"));
    QCOMPARE(m.grid()[1].ta, QStringLiteral("TA_Pee"));
    QCOMPARE(m.grid()[1].bisH, QStringLiteral("13"));
    QCOMPARE(m.grid()[2].wp, QStringLiteral("KEEP"));
    QCOMPARE(m.list1Index(), 0);
}

void TestNpcModel::badInputStaysUsable()
{
    NpcModel m;
    Recorder r;
    r.attach(m);
    m.Form_Load();
    // 10,000 routine lines: listed, replaced and read back in one go.
    QString big;
    // 500 routines with 19 activity lines each, numbered R0 to R499 with ID 5.
    for (int f = 0; f < 500; ++f) {
        big += QStringLiteral("func void Rtn_R%1_5 ()\n{\n").arg(f);
        for (int i = 0; i < 19; ++i)
            big += QStringLiteral("   TA_Sit_Bench (%1,00,%2,00,\"WP_%3\");\n").arg(i).arg(i + 1).arg(f);
        big += QStringLiteral("};\n");
    }
    m.ID_Change(QStringLiteral("5"));
    m.RTF1_Change(big);
    QCOMPARE(m.list1().size(), 500);
    m.List1_Click(499);
    m.Command10_Click();
    QVERIFY(r.boxes.isEmpty());
    // Reading back the last routine fills all 19 rows, so row 18 holds its waypoint.
    QCOMPARE(m.name2(), QStringLiteral("R499"));
    QCOMPARE(m.grid()[18].wp, QStringLiteral("WP_499"));
    m.List1_Click(250);
    // The grid still holds R499 after the read-back, so replacing entry 250 gives it R499's name.
    m.Command7_Click();
    QVERIFY(r.boxes.isEmpty());
    QCOMPARE(m.list1().at(250), QStringLiteral("Rtn_R499_5"));

    // A routine name with spaces, an empty activity, unknown list positions.
    m.name2_Change(QStringLiteral("Mein Tag"));
    m.TA_Change(0, QString());
    m.TA_Click(1, 999);
    // Out-of-range indexes are accepted without a message: activity 999, list row 5000, Gilde -1,
    // flag 7 and grid row 19 past kRows.
    m.List1_Click(5000);
    m.Gilde_Click(-1);
    m.Flags1_ItemCheck(7, true);
    m.TA_Change(19, QStringLiteral("x"));
    m.RTF1_Change(QString());
    // Appending into an empty editor keeps the space from name2 in the routine name, and the
    // read-back returns it unchanged.
    m.Command9_Click();
    QVERIFY(m.rtf1().startsWith(QStringLiteral("func void Rtn_Mein Tag_5 ()\n{\n")));
    QCOMPARE(m.list1(), QStringList { QStringLiteral("Rtn_Mein Tag_5") });
    m.List1_Click(0);
    m.Command10_Click();
    QVERIFY(r.boxes.isEmpty());
    QCOMPARE(m.name2(), QStringLiteral("Mein Tag"));
}

QTEST_GUILESS_MAIN(TestNpcModel)
#include "tst_npcmodel.moc"
