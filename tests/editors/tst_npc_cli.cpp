// velmora-cli generate npc|routine: steps replayed on a freshly loaded NPC editor; the
// text of Ausgabe or of the routine editor, the routine list or the grid on standard
// output; a message box on standard error with exit code 3; bad input exit code 1.
#include "testutil.h"

#include <QFile>
#include <QProcess>
#include <QtTest>

namespace {

// The result of one CLI run; code stays -1 when the process did not exit normally.
struct Run {
    int code = -1;
    QByteArray out, err;
};

// Starts velmora-cli from the build tree with generate placed before the given arguments. It then
// sends the input on standard input and returns the exit code and both outputs.
Run generate(const QStringList& args, const QByteArray& input)
{
    QProcess p;
    p.start(QStringLiteral(VELMORA_BUILD_DIR "/bin/velmora-cli" VELMORA_EXE_SUFFIX), QStringList { QStringLiteral("generate") } + args);
    p.waitForStarted();
    p.write(input);
    // Closing the write channel gives the CLI end of input, so it can finish reading the steps.
    p.closeWriteChannel();
    // Waits at most 60 seconds for the run to finish.
    p.waitForFinished(60000);
    return { p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
        p.readAllStandardError() };
}

QByteArray fixture(const QString& name)
{
    QFile f(TestUtil::fixtures(QStringLiteral("editors/") + name));
    // An unreadable fixture yields a marker text instead of empty bytes, so a comparison against
    // it fails visibly.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing fixture>");
}

// The steps that give the fixture npc_male_full.d, as a user would take them.
const QByteArray kMaleFull = R"j({"steps": [
  {"field": "Name1", "value": "Dar Krieger"},
  {"select": "Gilde", "value": "GIL_PAL"},
  {"field": "ID", "value": "300"},
  {"field": "Voice", "value": "4"},
  {"field": "Flags1", "value": ["NPC_FLAG_GHOST", "NPC_FLAG_IMMORTAL"]},
  {"select": "NPCtype", "value": "NPCTYPE_FRIEND"},
  {"field": "A_to_c2", "value": -3},
  {"field": "Fight_Tactic", "value": "FAI_HUMAN_STRONG"},
  {"field": "Option1", "value": true},
  {"select": "Kopfform", "value": "hum_head_bald"},
  {"field": "facetex", "value": "12"},
  {"select": "BodyTex", "value": 1},
  {"field": "Armor", "value": "ITAR_PAL_M"},
  {"field": "Fatness", "value": 1},
  {"select": "mds", "value": "Militia"},
  {"field": "Talents", "value": true},
  {"field": "Setf", "value": 70},
  {"press": "Command2"},
  {"press": "Command3"},
  {"select": "Aivar2", "value": "AIV_ToughGuy"},
  {"press": "Command14"},
  {"select": "TA(0)", "value": "TA_Smith_Anvil"},
  {"field": "von_h(0)", "value": "07"},
  {"select": "bis_h(0)", "value": "21"},
  {"field": "WP_0", "value": "nw_city_smith"},
  {"field": "TA(1)", "value": "TA_Sleep"},
  {"field": "bis_h(1)", "value": "07"},
  {"field": "WP(1)", "value": "nw_city_bed"},
  {"field": "TA(2)", "value": ""},
  {"select": "List1", "value": "Rtn_Start_"},
  {"press": "Command7"},
  {"press": "Command1"}
]})j";

} // namespace

class TestNpcCli : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void writesTheText_data();
    void writesTheText();
    void messageBoxesExitWithThree_data();
    void messageBoxesExitWithThree();
    void refusesBadInput_data();
    void refusesBadInput();
    void namesOfAScannedTree();

private:
    // Holds the isolated home for the life of the test object, so the word file written in
    // initTestCase stays in place for every test function.
    std::unique_ptr<TestUtil::IsolatedHome> m_home;
};

void TestNpcCli::initTestCase()
{
    // Every test runs the built CLI, so all of them are skipped when the binary is absent.
    if (!QFile::exists(QStringLiteral(VELMORA_BUILD_DIR "/bin/velmora-cli" VELMORA_EXE_SUFFIX)))
        QSKIP("velmora-cli is not built");
    // A word file of our own: the guilds and AI variables the boxes are filled with.
    m_home = std::make_unique<TestUtil::IsolatedHome>(false);
    QFile words(m_home->file(QStringLiteral("Wordfile.txt")));
    QVERIFY(words.open(QIODevice::WriteOnly));
    // These entries are used later: GIL_PAL and AIV_ToughGuy in the full NPC steps, and GIL_NONE
    // as the guild the OK row expects.
    words.write("/C4\r\nGIL_NONE\r\nGIL_PAL\r\nAIV_ToughGuy\r\nAIV_Party\r\n");
}

void TestNpcCli::writesTheText_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QByteArray>("expected");

    // Empty input replays no steps, so the fresh form's text must equal the fixture byte for byte.
    QTest::newRow("npc, fresh") << QStringList { "npc" } << QByteArray("") << fixture(QStringLiteral("npc_fresh.d"));
    QTest::newRow("npc, every optional line")
        << QStringList { "npc" } << kMaleFull << fixture(QStringLiteral("npc_male_full.d"));
    // The expected text is the fresh fixture with the name Bo filled in. The instance name becomes
    // NONE__Bo and the guild becomes GIL_NONE.
    QTest::newRow("npc, OK takes the current form")
        << QStringList { "npc" } << QByteArray(R"j({"steps":[{"field":"Name1","value":"Bo"},{"press":"Command4"}]})j")
        << fixture(QStringLiteral("npc_fresh.d"))
               .replace("                ", "        Bo        ")
               .replace("INSTANCE __ ", "INSTANCE NONE__Bo ")
               .replace("\"\";", "\"Bo\";")
               .replace("guild   = ;", "guild   = GIL_NONE;");
    // The JSON carries ü as two UTF-8 bytes, and the output has it as the single byte 0xFC. Only
    // the voice line is compared.
    QTest::newRow("npc, umlaut as one byte")
        << QStringList { "npc" } << QByteArray("{\"steps\":[{\"field\":\"Voice\",\"value\":\"f\xc3\xbcnf\"}]}")
        << QByteArray("voice   = f\xfcnf;");
    // Routine output ends its lines with LF only, unlike the item text.
    QTest::newRow("routine, fresh") << QStringList { "routine" } << QByteArray("{}")
                                    << QByteArray("func void Rtn_Start_ ()\n{\n};\n");
    // ID 9 and a waypoint in row 2 make Command9 append a second routine, Rtn_Start_9, with three
    // TA lines. Rows 0 and 1 keep their defaults, and the waypoint is written in upper case.
    QTest::newRow("routine, appended")
        << QStringList { "routine" }
        << QByteArray(R"j({"steps":[{"field":"ID","value":"9"},{"field":"WP(2)","value":"a"},{"press":"Command9"}]})j")
        << QByteArray("func void Rtn_Start_ ()\n{\n};\nfunc void Rtn_Start_9 ()\n{\n"
                      "   TA_Announce_Herold (00,00,00,00,\"\");\n   TA_Announce_Herold (00,00,00,00,\"\");\n"
                      "   TA_Announce_Herold (00,00,00,00,\"A\");\n};\n");
    // The editor holds AB, and the selection [1,1] covers the B, since the result keeps only A.
    // Command11 puts the routine in place of the selection, and with the TA rows cleared that
    // routine has an empty body.
    QTest::newRow("routine, selection replaced")
        << QStringList { "routine" }
        << QByteArray(
               R"j({"steps":[{"field":"RTF1","value":"AB"},{"select":"RTF1","value":[1,1]},)j"
               R"j({"field":"TA(0)","value":"(keine)"},{"field":"TA(1)","value":""},{"field":"TA(2)","value":""},)j"
               R"j({"press":"Command11"}]})j")
        << QByteArray("Afunc void Rtn_Start_ ()\n{\n};\n");
    // Function headers are found whatever their letter case, and the list prints one name per
    // line.
    QTest::newRow("list")
        << QStringList { "routine", "--list" }
        << QByteArray(R"j({"steps":[{"field":"RTF1","value":"FUNC VOID Rtn_A_1 ()\nfunc void Rtn_B_1()"}]})j")
        << QByteArray("Rtn_A_1\nRtn_B_\n");
    // Command10 reads the routine picked in List1 back into the grid. --grid then prints name2
    // followed by rows 0 to 18, each with a TA, four times and a waypoint; the waypoint comes out
    // in upper case.
    QTest::newRow("grid after a read-back")
        << QStringList { "routine", "--grid" }
        << QByteArray(
               R"j({"steps":[{"field":"ID","value":"7"},)j"
               R"j({"field":"RTF1","value":"func void Rtn_Tag_7 ()\n{\n\tTA_Sit_Bench\t(08,00,20,00,\"nw_a\");\n};\n"},)j"
               R"j({"select":"List1","value":0},{"press":"Command10"}]})j")
        << QByteArray("name2\tTag\n0\tTA_Sit_Bench\t08\t00\t20\t00\tNW_A\n").append([] {
               QByteArray rest;
               // Rows 1 to 18 are the ones the read-back left empty, shown as (keine).
               for (int i = 1; i < 19; ++i)
                   rest += QByteArray::number(i) + "\t(keine)\t00\t00\t00\t00\t\n";
               return rest;
           }());
}

void TestNpcCli::writesTheText()
{
    QFETCH(QStringList, args);
    QFETCH(QByteArray, json);
    QFETCH(QByteArray, expected);
    const Run r = generate(args, json);
    QCOMPARE(r.err, QByteArray());
    QCOMPARE(r.code, 0);
    // Only the voice row checks part of the output; every other row must match byte for byte.
    if (expected.startsWith("voice"))
        QVERIFY(r.out.contains(expected));
    else
        QCOMPARE(r.out, expected);
}

void TestNpcCli::messageBoxesExitWithThree_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("err");

    // A message box stops the replay. Command9 after the failed Command7 is never run, so stdout
    // holds the untouched routine and the exit code is 3.
    QTest::newRow("nothing marked, the rest not replayed")
        << QStringList { "routine" } << QByteArray(R"j({"steps":[{"press":"Command7"},{"press":"Command9"}]})j")
        << QByteArray("func void Rtn_Start_ ()\n{\n};\n") << QByteArray("Ersetzen: Kein Dialog gew\xc3\xa4hlt!\n");
    // The marked routine has no body or end, so replacing fails, and the reported start and end
    // positions go to stderr.
    QTest::newRow("marked routine without end")
        << QStringList { "routine", "--list" }
        << QByteArray(R"j({"steps":[{"field":"RTF1","value":"x func void Rtn_A_1 ()"},)j"
                      R"j({"select":"List1","value":"Rtn_A_1"},{"press":"Command7"}]})j")
        << QByteArray("Rtn_A_1\n") << QByteArray("Ersetzen: Fehler!\nStartposition: 3\nEndposition: 0\n");
    // The second TA line has no commas between its last arguments, so read-back stops inside that
    // line. Row 0 is read fully; row 1 keeps what was read before the stop, together with the
    // waypoint typed earlier, in upper case.
    QTest::newRow("read-back stops, rows read stay")
        << QStringList { "routine", "--grid" }
        << QByteArray(
               R"j({"steps":[{"field":"ID","value":"1"},{"field":"WP(1)","value":"alt"},)j"
               R"j({"field":"RTF1","value":"func void Rtn_X_1 ()\n{\n TA_Pee (1,2,3,4,\"W\");\n TA_Saw (5,6 7 8);\n};\n"},)j"
               R"j({"select":"List1","value":0},{"press":"Command10"}]})j")
        << QByteArray("name2\tX\n0\tTA_Pee\t1\t2\t3\t4\tW\n1\tTA_Saw\t5\t4\t00\t00\tALT\n").append([] {
               QByteArray rest;
               rest += "2\tTA_Announce_Herold\t00\t00\t00\t00\t\n";
               for (int i = 3; i < 19; ++i)
                   rest += QByteArray::number(i) + "\t\t00\t00\t00\t00\t\n";
               return rest;
           }())
        << QByteArray("\xc3\x9c"
                      "bernehmen: Fehler!\nStartposition: 1\nEndposition: 66\n"
                      "Aktueller Vorgang: zweites Argument der 1 TA\n");
}

void TestNpcCli::messageBoxesExitWithThree()
{
    QFETCH(QStringList, args);
    QFETCH(QByteArray, json);
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, err);
    const Run r = generate(args, json);
    // On exit code 3 both outputs are checked exactly: the message on stderr and, on stdout, the
    // text as it stood when the box appeared.
    QCOMPARE(r.code, 3);
    QCOMPARE(r.err, err);
    QCOMPARE(r.out, out);
}

void TestNpcCli::refusesBadInput_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("message");

    // Each row names a German substring expected on stderr; steps are numbered from 1.
    const QStringList npc { "npc" };
    auto step = [](const char* s) { return QByteArray("{\"steps\":[") + s + "]}"; };
    QTest::newRow("not JSON") << npc << QByteArray("{\"steps\":[") << "kein gültiges JSON";
    QTest::newRow("not an object") << npc << QByteArray("[]") << "JSON-Objekt";
    QTest::newRow("unknown top field") << npc << QByteArray(R"j({"schritte":[]})j") << "Unbekanntes Feld \"schritte\"";
    QTest::newRow("steps not a list") << npc << QByteArray(R"j({"steps":{}})j") << "Liste von Schritten";
    QTest::newRow("step not an object") << npc << step("\"Command1\"") << "Schritt 1: ein Schritt muss ein Objekt";
    QTest::newRow("no verb") << npc << step(R"j({"value":1})j") << "field, press oder select fehlt";
    QTest::newRow("two verbs") << npc << step(R"j({"field":"ID","press":"Command1","value":"1"})j") << "nur eines";
    QTest::newRow("unknown key") << npc << step(R"j({"field":"ID","wert":"1"})j") << "unbekanntes Feld \"wert\"";
    QTest::newRow("value missing") << npc << step(R"j({"field":"ID"})j") << "\"value\" fehlt";
    QTest::newRow("press with value") << npc << step(R"j({"press":"Command9","value":1})j") << "press hat keinen Wert";
    QTest::newRow("unknown control") << npc << step(R"j({"press":"Command8"})j")
                                     << "Unbekanntes Steuerelement \"Command8\"";
    // The grid has rows 0 to 18, so row 19 lies outside it.
    QTest::newRow("row out of the grid") << npc << step(R"j({"field":"TA(19)","value":"x"})j") << "Zeile 19 von TA";
    QTest::newRow("array without row") << npc << step(R"j({"field":"WP","value":"x"})j")
                                       << "WP braucht eine Zeilennummer";
    QTest::newRow("text expected") << npc << step(R"j({"field":"Name1","value":5})j") << "Name1 erwartet einen Text";
    QTest::newRow("bool expected") << npc << step(R"j({"field":"Talents","value":"ja"})j") << "true oder false";
    // Each bar has its own range. VScroll2 runs from -100 to 0, and Fatness takes steps of 0.01,
    // so 0.125 is refused while the value 1 in the full NPC steps is accepted.
    QTest::newRow("bar out of range") << npc << step(R"j({"field":"A_to_C","value":7})j") << "von 0 bis 6";
    QTest::newRow("bar value the wrong way") << npc << step(R"j({"field":"VScroll2","value":5})j") << "von -100 bis 0";
    QTest::newRow("fatness off the steps")
        << npc << step(R"j({"field":"Fatness","value":0.125})j") << "Schritten von 0.01";
    QTest::newRow("unknown flag") << npc << step(R"j({"field":"Flags1","value":["NPC_FLAG_X"]})j") << "NPC_FLAG_X";
    QTest::newRow("flags not a list") << npc << step(R"j({"field":"Flags1","value":"NPC_FLAG_GHOST"})j") << "Liste";
    QTest::newRow("entry not in the list")
        << npc << step(R"j({"select":"Gilde","value":"GIL_XYZ"})j") << "gibt es in der Liste von Gilde nicht";
    QTest::newRow("list box typed into") << npc << step(R"j({"field":"List1","value":"Rtn_Start_"})j")
                                         << "mit {\"select\"";
    QTest::newRow("button as field") << npc << step(R"j({"field":"Command9","value":1})j") << "Schaltfläche";
    QTest::newRow("select without list") << npc << step(R"j({"select":"ID","value":"1"})j") << "keine Liste";
    QTest::newRow("selection past the end") << npc << step(R"j({"select":"RTF1","value":[0,500]})j") << "über das Ende";
    // Pressing Abbrechen is refused as input and is not replayed.
    QTest::newRow("Abbrechen") << npc << step(R"j({"press":"Command5"})j") << "Abbrechen";
    // OK ends the replay, so a step after it is an error.
    QTest::newRow("a step after OK") << npc << step(R"j({"press":"Command4"},{"press":"Command1"})j")
                                     << "Schritt 2: nach \"OK\"";
    // These three UTF-8 bytes form one character that Windows-1252 cannot hold, so the value is
    // refused.
    QTest::newRow("not in Windows-1252") << npc
                                         << QByteArray("{\"steps\":[{\"field\":\"ID\",\"value\":\"\xe6\x97\xa5\"}]}")
                                         << "Windows-1252";
    // --list applies only to routine, and --list cannot be combined with --grid.
    QTest::newRow("--list for npc") << QStringList { "npc", "--list" } << QByteArray("{}") << "Aufruf";
    QTest::newRow("--list and --grid") << QStringList { "routine", "--list", "--grid" } << QByteArray("{}") << "Aufruf";
    QTest::newRow("--scan of nothing") << QStringList { "npc", "--scan", "/nonexistent/Gothic.src" } << QByteArray("{}")
                                       << "ist nicht vorhanden.";
}

void TestNpcCli::refusesBadInput()
{
    QFETCH(QStringList, args);
    QFETCH(QByteArray, json);
    QFETCH(QString, message);
    const Run r = generate(args, json);
    // Bad input exits with code 1 and writes nothing to stdout; QVERIFY2 prints stderr when the
    // message is not found.
    QCOMPARE(r.code, 1);
    QCOMPARE(r.out, QByteArray());
    QVERIFY2(QString::fromUtf8(r.err).contains(message), r.err.constData());
}

void TestNpcCli::namesOfAScannedTree()
{
    // With --scan, the boxes are filled from the word file and the scanned names.
    QTemporaryDir dir;
    QFile script(dir.filePath(QStringLiteral("Ruestungen.d")));
    QVERIFY(script.open(QIODevice::WriteOnly));
    // The script declares an item instance and a guild constant. With --scan both become pickable:
    // GIL_TEST in Gilde and ITAR_Robe_Test as entry 0 of Armor.
    script.write("INSTANCE ITAR_Robe_Test (C_Item)\r\n{\r\n};\r\nCONST INT GIL_TEST = 99;\r\n");
    script.close();
    const Run r = generate({ QStringLiteral("npc"), QStringLiteral("--scan"), script.fileName() },
        R"j({"steps":[{"select":"Gilde","value":"GIL_TEST"},{"select":"Armor","value":0}]})j");
    QCOMPARE(r.err, QByteArray());
    QCOMPARE(r.code, 0);
    // The instance name is the guild without its GIL_ prefix, here TEST__. The output ends its
    // lines in LF, although the script uses CR LF.
    QVERIFY(r.out.contains("INSTANCE TEST__ (Npc_Default)\n"));
    // The armour picked as entry 0 appears as the last argument of its call line.
    QVERIFY(r.out.contains(",,ITAR_Robe_Test); \n"));
}

QTEST_GUILESS_MAIN(TestNpcCli)
#include "tst_npc_cli.moc"
