// velmora-cli generate item: steps in, the text of Ausgabe (Windows-1252, CR LF) or the
// derived values out; every bad input exits 1 with a message and nothing on stdout.
#include "testutil.h"

#include <QFile>
#include <QProcess>
#include <QtTest>

namespace {

// code is the exit code only when the process ended normally; otherwise it stays -1, which fails
// every exit-code check.
struct Run {
    int code = -1;
    QByteArray out, err;
};

// Starts the built velmora-cli with "generate item" and the extra arguments, and writes the input
// to its standard input. Closing the write channel gives the tool end of input. It waits up to 30
// seconds, then collects both output streams.
Run generateItem(const QStringList& args, const QByteArray& input)
{
    QProcess p;
    p.start(QStringLiteral(VELMORA_BUILD_DIR "/bin/velmora-cli" VELMORA_EXE_SUFFIX),
            QStringList {QStringLiteral("generate"), QStringLiteral("item")} + args);
    p.waitForStarted();
    p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(30000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
            p.readAllStandardError()};
}

// On a failed open it returns a marker text instead of empty bytes, so a missing fixture can never
// match an empty output.
QByteArray fixture(const QString& name)
{
    QFile f(TestUtil::fixtures(QStringLiteral("editors/") + name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing fixture " + name.toUtf8() + ">");
}

// Wraps comma-separated step objects in {"steps": [...]}. For example, steps("{}") gives {"steps":
// [{}]}.
QByteArray steps(const QByteArray& list)
{
    return "{\"steps\": [" + list + "]}";
}

} // namespace

class TestItemCli : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void writesTheItemText_data();
    void writesTheItemText();
    void writesTheDerivedValues_data();
    void writesTheDerivedValues();
    void refusesBadInput_data();
    void refusesBadInput();
};

// Skips every test of the class when the binary has not been built.
void TestItemCli::initTestCase()
{
    if (!QFile::exists(QStringLiteral(VELMORA_BUILD_DIR "/bin/velmora-cli" VELMORA_EXE_SUFFIX)))
        QSKIP("velmora-cli is not built");
}

void TestItemCli::writesTheItemText_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QByteArray>("expected");

    // Empty input and an object without "steps" both produce the text of a freshly opened window.
    QTest::newRow("fresh window, empty input") << QByteArray() << fixture(QStringLiteral("item_fresh.d"));
    QTest::newRow("fresh window, no steps") << QByteArray("{}") << fixture(QStringLiteral("item_fresh.d"));
    QTest::newRow("Rüstung") << steps(R"j({"preset": "Rüstung"})j") << fixture(QStringLiteral("item_armor.d"));
    QTest::newRow("Waffe") << steps(R"j({"preset": "Waffe"})j") << fixture(QStringLiteral("item_weapon.d"));
    QTest::newRow("Food") << steps(R"j({"preset": "Food"})j") << fixture(QStringLiteral("item_food.d"));
    // Food ticks "Stapelbar", which the weapon leaves ticked.
    QTest::newRow("Food, then Waffe") << steps(R"j({"preset": "Food"}, {"preset": "Waffe"})j")
                                      << fixture(QStringLiteral("item_food_then_weapon.d"));
    // The armour empties every weapon input and unticks "Stapelbar".
    QTest::newRow("Food, Waffe, then Rüstung")
        << steps(R"j({"preset": "Food"}, {"preset": "Waffe"}, {"preset": "Rüstung"})j")
        << fixture(QStringLiteral("item_armor.d"));
    // Food leaves wear1 as it is.
    QTest::newRow("Rüstung, then Food") << steps(R"j({"preset": "Rüstung"}, {"preset": "Food"})j")
                                        << fixture(QStringLiteral("item_armor_then_food.d"));
    // A preset runs the kind rule even when the kind does not change: "Stapelbar"
    // unticked by hand is ticked again.
    QTest::newRow("Food, Stapelbar unticked, Food again")
        << steps(R"j({"preset": "Food"}, {"field": "Flags2", "value": []}, {"preset": "Food"})j")
        << fixture(QStringLiteral("item_food.d"));
    // Missionsgegenstand and Stapelbar are both ticked, and the expected text shows how they
    // combine.
    QTest::newRow("bow, Stapelbar and Missionsgegenstand")
        << steps(R"j({"field": "Instance_name", "value": "ItRw Bogen"}, {"field": "name1", "value": "Jagdbogen"},
                    {"field": "Mainflag1", "value": "Fernkampfwaffen"}, {"field": "Flags1", "value": "Bogen"},
                    {"field": "Flags2", "value": ["Missionsgegenstand", "Stapelbar"]})j")
        << fixture(QStringLiteral("item_bow.d"));
    // option 2 is the equip choice; effect, visual_change and wear1 are set along with it.
    QTest::newRow("Equip Effekt with effect and visual_change")
        << steps(R"j({"field": "Instance_name", "value": "ItMw_Test"}, {"field": "option", "value": 2},
                    {"field": "effect", "value": "SPELLFX_WEAKGLIMMER"},
                    {"field": "visual_change", "value": "Armor_Xardas.asc"}, {"field": "wear1", "value": ["WEAR_EFFECT"]})j")
        << fixture(QStringLiteral("item_equip.d"));
    // The category refills the kinds but runs no kind rule: "Stapelbar" stays unticked.
    QTest::newRow("einmalige Benutzung with nutrition and scheme name")
        << steps(R"j({"field": "Instance_name", "value": "ItFo_Suppe"}, {"field": "name1", "value": "Suppe"},
                    {"field": "Mainflag1", "value": "Nahrungsmittel (MULTI)"}, {"field": "Nutrition", "value": "20"},
                    {"field": "ScemeName", "value": "\"FOOD\""}, {"field": "option", "value": 3})j")
        << fixture(QStringLiteral("item_single_use.d"));
    // Only some TEXT1 and COUNT1 entries are filled, and COUNT1(5) is explicitly empty, so the
    // fixture pins how partly filled and empty lines are written.
    QTest::newRow("partly filled TEXT and COUNT lines")
        << steps(R"j({"field": "TEXT1(0)", "value": "Ein Text"}, {"field": "COUNT1(2)", "value": "5"},
                    {"field": "TEXT1(4)", "value": "Wert:"}, {"field": "COUNT1(4)", "value": "value"},
                    {"field": "COUNT1(5)", "value": ""})j")
        << fixture(QStringLiteral("item_text_lines.d"));
    // The rows cover values already quoted, a single character, a lone quote, an empty quoted
    // pair, an opening quote only, and two plain characters.
    QTest::newRow("quoting: one character, already quoted, a lone quote, two characters")
        << steps(R"j({"field": "visual", "value": "\"ItMi_Gold.3ds\""}, {"field": "name1", "value": "A"},
                    {"field": "Description1", "value": "\""}, {"field": "TEXT1(0)", "value": "\"\""},
                    {"field": "TEXT1(1)", "value": "\"abc"}, {"field": "TEXT1(2)", "value": "ab"},
                    {"field": "TEXT1(3)", "value": "x"})j")
        << fixture(QStringLiteral("item_quoting.d"));
    // Instance_name and visual have no event of their own: the text keeps the old
    // values until the next rebuild, which "Klick mich!" brings.
    QTest::newRow("Instance_name and visual wait for the next rebuild")
        << steps(R"j({"preset": "Waffe"}, {"field": "Instance_name", "value": "ItMw_Neu"},
                    {"field": "visual", "value": "Neu.3ds"})j")
        << fixture(QStringLiteral("item_weapon.d"));
    // The expected text is the weapon fixture with the instance line and the visual name replaced,
    // so pressing Command1 must bring exactly these two changes.
    QTest::newRow("Klick mich! shows them")
        << steps(R"j({"preset": "Waffe"}, {"field": "Instance_name", "value": "ItMw_Neu"},
                    {"field": "visual", "value": "Neu.3ds"}, {"press": "Command1"})j")
        << fixture(QStringLiteral("item_weapon.d"))
               .replace("INSTANCE ItMw_Brasko", "INSTANCE ItMw_Neu")
               .replace("\"ItMw_012_1h_Sword_short_02.3DS\"", "\"Neu.3ds\"");
    // A text box set to the text it holds raises no change, so nothing is rebuilt.
    QTest::newRow("an unchanged text rebuilds nothing")
        << steps(R"j({"preset": "Waffe"}, {"field": "Instance_name", "value": "ItMw_Neu"},
                    {"field": "value", "value": "666666"})j")
        << fixture(QStringLiteral("item_weapon.d"));
}

// Requires an empty standard error, exit code 0, and standard output equal byte for byte to the
// fixture.
void TestItemCli::writesTheItemText()
{
    QFETCH(QByteArray, json);
    QFETCH(QByteArray, expected);
    const Run r = generateItem({}, json);
    QCOMPARE(r.err, QByteArray());
    QCOMPARE(r.code, 0);
    QCOMPARE(r.out, expected);
}

void TestItemCli::writesTheDerivedValues_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QByteArray>("expected");

    // Builds three lines "name<TAB>value<LF>". For example, derived("ITEM_KAT_NONE", "0", "")
    // gives "Mainflag\tITEM_KAT_NONE\nFlags\t0\nwear\t\n"; "0" stands for no flags, and an empty
    // wear leaves the value empty.
    const auto derived = [](const char* mainflag, const char* flags, const char* wear) {
        return QByteArray("Mainflag\t") + mainflag + "\nFlags\t" + flags + "\nwear\t" + wear + '\n';
    };
    QTest::newRow("fresh") << QByteArray() << derived("ITEM_KAT_NONE", "0", "");
    QTest::newRow("Rüstung") << steps(R"j({"preset": "Rüstung"})j") << derived("ITEM_KAT_ARMOR", "0", "WEAR_TORSO");
    QTest::newRow("Food") << steps(R"j({"preset": "Food"})j") << derived("ITEM_KAT_FOOD", "ITEM_MULTI", "");
    QTest::newRow("Waffe") << steps(R"j({"preset": "Waffe"})j") << derived("ITEM_KAT_NF", "ITEM_SWD", "");
    // A category or kind that is not a list entry is written out as typed.
    QTest::newRow("typed category and kind are their own flags")
        << steps(R"j({"field": "Mainflag1", "value": "ITEM_KAT_LIGHT"}, {"field": "Flags1", "value": "ITEM_DAG|ITEM_SWD"})j")
        << derived("ITEM_KAT_LIGHT", "ITEM_DAG|ITEM_SWD", "");
    QTest::newRow("an emptied category falls back to Sonstiges")
        << steps(R"j({"preset": "Waffe"}, {"field": "Mainflag1", "value": ""})j") << derived("ITEM_KAT_NONE", "ITEM_SWD", "");
    QTest::newRow("an emptied kind becomes einfacher Gegenstand, which ticks Stapelbar")
        << steps(R"j({"preset": "Waffe"}, {"field": "Flags1", "value": ""})j") << derived("ITEM_KAT_NF", "ITEM_MULTI", "");
    QTest::newRow("typed Missionsgegenstand")
        << steps(R"j({"field": "Flags1", "value": "Missionsgegenstand"}, {"field": "Flags2", "value": ["Kein Split-Item (Waffe als Interact-Item!)"]})j")
        << derived("ITEM_KAT_NONE", "ITEM_MISSION|ITEM_NSPLIT", "");
    QTest::newRow("a category change keeps the kind")
        << steps(R"j({"field": "Flags1", "value": "Fackel"}, {"field": "Mainflag1", "value": "Rüstungen"})j")
        << derived("ITEM_KAT_ARMOR", "ITEM_TORCH", "");
    // The output follows the order of the lists, not the order of the input. Stapelbar, third in
    // the input, comes first as ITEM_MULTI, and the wear entries given as EFFECT, HEAD, TORSO come
    // out as TORSO|HEAD|EFFECT.
    QTest::newRow("all flags and wear entries, in list order")
        << steps(R"j({"field": "Flags2", "value": ["Missionsgegenstand", "Erzeugt Munition selbst (magisch)", "Stapelbar",
                    "Kein Split-Item (Waffe als Interact-Item!)"]}, {"field": "wear1", "value": ["WEAR_EFFECT", "WEAR_HEAD", "WEAR_TORSO"]})j")
        << derived("ITEM_KAT_NONE", "ITEM_MULTI|ITEM_CREATEAMMO|ITEM_NSPLIT|ITEM_MISSION", "WEAR_TORSO|WEAR_HEAD|WEAR_EFFECT");
    QTest::newRow("picking einfacher Gegenstand again ticks Stapelbar again")
        << steps(R"j({"field": "Flags1", "value": "einfacher Gegenstand"})j") << derived("ITEM_KAT_NONE", "ITEM_MULTI", "");
}

void TestItemCli::writesTheDerivedValues()
{
    QFETCH(QByteArray, json);
    QFETCH(QByteArray, expected);
    // --derived switches the output from the item text to the three derived lines.
    const Run r = generateItem({QStringLiteral("--derived")}, json);
    QCOMPARE(r.err, QByteArray());
    QCOMPARE(r.code, 0);
    QCOMPARE(r.out, expected);
}

// message only has to occur somewhere in standard error. Steps are counted from 1 in the messages,
// as "Schritt 2" for the second preset shows.
void TestItemCli::refusesBadInput_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("message"); // a part of the message on standard error

    const QStringList none;
    QTest::newRow("broken JSON") << none << QByteArray("{\"steps\": [") << "kein gültiges JSON";
    QTest::newRow("not an object") << none << QByteArray("[]") << "JSON-Objekt";
    QTest::newRow("unknown top-level field") << none << QByteArray(R"j({"schritte": []})j") << "Unbekanntes Feld \"schritte\"";
    QTest::newRow("steps not a list") << none << QByteArray(R"j({"steps": {}})j") << "Liste von Schritten";
    // A step must be an object with exactly one of "preset", "field" or "press"; a step with two
    // of them or with none fails at step 1.
    QTest::newRow("step not an object") << none << steps("\"Food\"") << "Schritt 1: Ein Schritt muss ein JSON-Objekt";
    QTest::newRow("step of two kinds") << none << steps(R"j({"preset": "Food", "press": "Command1"})j") << "Schritt 1:";
    QTest::newRow("empty step") << none << steps("{}") << "Schritt 1:";
    QTest::newRow("unknown preset") << none << steps(R"j({"preset": "Food"}, {"preset": "Ring"})j")
                                    << "Schritt 2: Unbekannte Vorgabe \"Ring\"";
    QTest::newRow("preset of the wrong case") << none << steps(R"j({"preset": "food"})j") << "Unbekannte Vorgabe";
    QTest::newRow("unknown control") << none << steps(R"j({"field": "Name", "value": "x"})j")
                                     << "Unbekanntes Steuerelement \"Name\"";
    // Array controls check their index range, single controls refuse an index, and array controls
    // refuse a missing one.
    QTest::newRow("array index out of range") << none << steps(R"j({"field": "Protection(5)", "value": "1"})j")
                                              << "Unbekanntes Steuerelement \"Protection(5)\"";
    QTest::newRow("array without index") << none << steps(R"j({"field": "TEXT1", "value": "x"})j") << "Unbekanntes Steuerelement";
    QTest::newRow("single control with index") << none << steps(R"j({"field": "name1(0)", "value": "x"})j")
                                               << "Unbekanntes Steuerelement";
    // Flags is computed from other controls, so it cannot be set as a step.
    QTest::newRow("derived value") << none << steps(R"j({"field": "Flags", "value": "ITEM_SWD"})j") << "berechnet";
    QTest::newRow("missing value") << none << steps(R"j({"field": "name1"})j") << "fehlt \"value\"";
    QTest::newRow("number for a text") << none << steps(R"j({"field": "value", "value": 100})j") << "erwartet einen Text";
    QTest::newRow("text for a check list") << none << steps(R"j({"field": "wear1", "value": "WEAR_TORSO"})j") << "Liste";
    QTest::newRow("unknown check list entry") << none << steps(R"j({"field": "Flags2", "value": ["Stapelbar", "Magisch"]})j")
                                              << "keinen Eintrag \"Magisch\"";
    // option accepts only the JSON numbers 1, 2 and 3, not the string "2".
    QTest::newRow("option out of range") << none << steps(R"j({"field": "option", "value": 4})j") << "1, 2 oder 3";
    QTest::newRow("option as text") << none << steps(R"j({"field": "option", "value": "2"})j") << "1, 2 oder 3";
    QTest::newRow("another button") << none << steps(R"j({"press": "Command4"})j") << "Command1";
    // Every text is checked against Windows-1252, including a lone surrogate and values that only
    // feed the derived output.
    QTest::newRow("character outside Windows-1252") << none << steps(R"j({"field": "name1", "value": "Schwert ☃"})j")
                                                    << "Windows-1252";
    QTest::newRow("lone surrogate") << none << steps(R"j({"field": "TEXT1(0)", "value": "\ud800"})j") << "Windows-1252";
    QTest::newRow("unencodable value in --derived") << QStringList {QStringLiteral("--derived")}
                                                    << steps(R"j({"field": "Mainflag1", "value": "ITEM_☃"})j") << "Windows-1252";
    // An unknown option and a repeated --derived are both refused as a wrong call.
    QTest::newRow("unknown option") << QStringList {QStringLiteral("--flags")} << QByteArray() << "Aufruf";
    QTest::newRow("two options") << QStringList {QStringLiteral("--derived"), QStringLiteral("--derived")} << QByteArray()
                                 << "Aufruf";
}

// Every bad input must exit with 1 and write nothing on standard output. On failure, the standard
// error text becomes the failure message.
void TestItemCli::refusesBadInput()
{
    QFETCH(QStringList, args);
    QFETCH(QByteArray, json);
    QFETCH(QString, message);
    const Run r = generateItem(args, json);
    QCOMPARE(r.code, 1);
    QCOMPARE(r.out, QByteArray());
    const QString err = QString::fromUtf8(r.err);
    QVERIFY2(err.contains(message), qPrintable(err));
}

QTEST_GUILESS_MAIN(TestItemCli)
#include "tst_item_cli.moc"
