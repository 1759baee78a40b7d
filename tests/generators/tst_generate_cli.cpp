// velmora-cli generate: JSON in, the generator's Windows-1252 bytes out; errors exit 1.
#include "testutil.h"

#include <QFile>
#include <QProcess>
#include <QtTest>

namespace {

// The path is joined at compile time from VELMORA_BUILD_DIR, so that macro must expand to a string
// literal; initTestCase uses the same path to decide whether to skip.
QString cli()
{
    return QStringLiteral(VELMORA_BUILD_DIR "/bin/velmora-cli");
}

// One finished CLI run. code stays -1 unless the process ended normally, so a crash or a timeout
// can never pass as exit code 0 or 1.
struct Run {
    int code = -1;
    QByteArray out, err;
};

// Runs "velmora-cli generate" with the given arguments and writes the input to its standard input.
// Closing the write channel sends end-of-file, so a tool that reads standard input to the end can
// finish. The wait is capped at 30 seconds; the output and error streams are read only after that.
Run generate(const QStringList& args, const QByteArray& input)
{
    QProcess p;
    p.start(cli(), QStringList {QStringLiteral("generate")} + args);
    p.waitForStarted();
    p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(30000);
    // A crashed process reports NormalExit as false, and this becomes -1, which matches neither
    // the 0 nor the 1 that the tests expect.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
            p.readAllStandardError()};
}

// Reads an expected-output file from the generators fixture folder. A missing file gives a marker
// text rather than empty bytes, so the comparison fails instead of agreeing with an empty output.
QByteArray fixture(const QString& name)
{
    QFile f(TestUtil::fixtures(QStringLiteral("generators/") + name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing fixture>");
}

} // namespace

class TestGenerateCli : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void writesTheGeneratedBytes_data();
    void writesTheGeneratedBytes();
    void refusesBadInput_data();
    void refusesBadInput();
};

// The whole class is skipped, not failed, when the CLI binary has not been built.
void TestGenerateCli::initTestCase()
{
    if (!QFile::exists(cli()))
        QSKIP("velmora-cli is not built");
}

// Each row gives a generator name, the JSON for standard input, and the exact bytes expected on
// standard output. Some rows use fixture files and others inline literals with tab and CRLF line
// ends.
void TestGenerateCli::writesTheGeneratedBytes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("simple, no NPC, no choices") << "simple" << QByteArray(R"({"dialog":"Hallo"})")
                                                << fixture(QStringLiteral("simple_empty_npc.d"));
    QTest::newRow("simple, chosen NPC, 2 choices")
        << "simple"
        << QByteArray(R"({"npcName":"Torwache Nord","npcInstance":"PAL_267_Torwache","dialog":"Wer bist du","choices":2})")
        << fixture(QStringLiteral("simple_two_choices.d"));
    QTest::newRow("end") << "end" << QByteArray(R"({"npcName":"Torwache Nord","npcInstance":"PAL_267_Torwache"})")
                         << fixture(QStringLiteral("end_dialog.d"));
    QTest::newRow("pickpocket 120") << "pickpocket"
                                    << QByteArray(R"({"npcName":"Vatras","npcInstance":"VLK_439_Vatras","level":120})")
                                    << fixture(QStringLiteral("pickpocket_120.d"));
    // Empty standard input is accepted like an object without fields; the trade output then has no
    // NPC filled in.
    QTest::newRow("trade, empty input") << "trade" << QByteArray("") << fixture(QStringLiteral("trade_empty_npc.d"));
    QTest::newRow("gate guard, typed") << "gate-guard" << QByteArray(R"({"npcText":"Wache"})")
                                       << fixture(QStringLiteral("gateguard_typed.d"));
    QTest::newRow("debt collector, location with spaces")
        << "debt-collector" << QByteArray(R"({"npcText":"","location":"Neue Stadt Khorinis"})")
        << fixture(QStringLiteral("debtcollector_location_spaces.d"));
    QTest::newRow("debt collector, initial location")
        << "debt-collector" << QByteArray(R"({"npcName":"Lord Andre","npcInstance":"MIL_311_Andre"})")
        << fixture(QStringLiteral("debtcollector_default_location.d"));
    // A typed npcText goes into the dialog id with its space unchanged, and the counter 12 becomes
    // the line suffix "_npc_12".
    QTest::newRow("typed NPC keeps its spaces")
        << "self" << QByteArray(R"({"npcText":"Torwache Nord","dialog":"Hallo","counter":12})")
        << QByteArray("\tAI_Output(self,other,\"DIA_Torwache Nord_Hallo_npc_12\"); //\r\n");
    QTest::newRow("other") << "other" << QByteArray(R"({"npcText":"X","dialog":"D"})")
                           << QByteArray("\tAI_Output(other,self,\"DIA_X_D_hero_0\"); //\r\n");
    // The selection arrives as UTF-8 with two-byte sequences, and each character must come out as
    // a single byte in the Windows-1252 output.
    QTest::newRow("condition, umlaut as one byte")
        << "has-items" << QByteArray("{\"selection\":\"Gr\xc3\xbc\xc3\x9f\"}")
        << QByteArray("\tIF ( Npc_HasItems(other,ITMI_GOLD) >= 1)\r\n\t{\r\n\tGr\xfc\xdf\r\n\t};\r\n");
    // With no fields, the condition takes an empty "Dia_" reference and an empty body line.
    QTest::newRow("knows-info") << "knows-info" << QByteArray("{}")
                                << QByteArray("\tIF ( Npc_KnowsInfo(other,Dia_))\r\n\t{\r\n\t\r\n\t};\r\n");
    QTest::newRow("attack") << "attack" << QByteArray("{}")
                            << QByteArray("\tB_Attack (self, other, AR_NONE, FALSE); //Syntax: Attacker, Victim, "
                                          "Attack_Reason, Wait\r\n");
    QTest::newRow("give") << "give" << QByteArray("{}") << QByteArray("\tB_GiveInvItems(self,other,ITMI_GOLD,1);\r\n");
    QTest::newRow("create") << "create" << QByteArray("{}") << QByteArray("\tCreateInvItems(other,ITMI_GOLD,1);\r\n");
    QTest::newRow("stop") << "stop" << QByteArray("{}") << QByteArray("\tAI_StopProcessInfos(self);\r\n");
    QTest::newRow("diary-further") << "diary-further" << QByteArray(R"({"topic":"TOPIC_X"})")
                                   << QByteArray("\tB_LogEntry (TOPIC_X,\"Eintrag\");\r\n");
}

// The error stream is compared first, so a failing row shows the CLI's own message before the exit
// code or byte mismatch.
void TestGenerateCli::writesTheGeneratedBytes()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, json);
    QFETCH(QByteArray, expected);
    const Run r = generate({name}, json);
    QCOMPARE(r.err, QByteArray());
    QCOMPARE(r.code, 0);
    QCOMPARE(r.out, expected);
}

// message is only a substring that the error output must contain, not the whole text.
void TestGenerateCli::refusesBadInput_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("message");

    QTest::newRow("unknown name") << QStringList {"dialoge"} << QByteArray("{}") << "Unbekannter Generator: dialoge";
    QTest::newRow("no name") << QStringList {} << QByteArray("{}") << "Aufruf: velmora-cli generate NAME";
    QTest::newRow("not JSON") << QStringList {"simple"} << QByteArray("{\"dialog\":") << "kein gültiges JSON";
    QTest::newRow("not an object") << QStringList {"simple"} << QByteArray("[]") << "JSON-Objekt";
    QTest::newRow("unknown field") << QStringList {"simple"} << QByteArray(R"({"dialogue":"x"})")
                                   << "Unbekanntes Feld \"dialogue\"";
    QTest::newRow("text expected") << QStringList {"simple"} << QByteArray(R"({"dialog":5})")
                                   << "\"dialog\" muss ein Text sein";
    QTest::newRow("negative choices") << QStringList {"simple"} << QByteArray(R"({"choices":-1})")
                                      << "\"choices\" muss eine ganze Zahl von 0 bis 32767";
    // For a fractional counter only the field name is required in the message, not its wording.
    QTest::newRow("fractional counter") << QStringList {"self"} << QByteArray(R"({"counter":1.5})") << "\"counter\"";
    QTest::newRow("NPC twice") << QStringList {"trade"} << QByteArray(R"({"npcText":"a","npcName":"b"})")
                               << "nicht beides";
    QTest::newRow("level missing") << QStringList {"pickpocket"} << QByteArray("{}") << "\"level\" fehlt";
    QTest::newRow("level not a step") << QStringList {"pickpocket"} << QByteArray(R"({"level":50})")
                                      << "20, 40, 60, 80, 100 oder 120";
    QTest::newRow("not in Windows-1252") << QStringList {"trade"} << QByteArray("{\"npcText\":\"\xe6\x97\xa5\"}")
                                         << "Windows-1252";
    // A number far outside int is a wrong category, not undefined behaviour.
    QTest::newRow("category 1e300") << QStringList {"teacher"} << QByteArray(R"({"categories":[1e300]})")
                                    << "1e+300";
    // A lone high surrogate is quoted alone, not together with the character after it.
    QTest::newRow("lone surrogate") << QStringList {"trade"} << QByteArray(R"({"npcText":"\ud800x"})")
                                    << "Das Zeichen \"?\" gibt";
}

// A refused input must exit with 1 and write nothing to standard output. On failure, QVERIFY2
// prints the raw error output so the actual message can be seen.
void TestGenerateCli::refusesBadInput()
{
    QFETCH(QStringList, args);
    QFETCH(QByteArray, json);
    QFETCH(QString, message);
    const Run r = generate(args, json);
    QCOMPARE(r.code, 1);
    QCOMPARE(r.out, QByteArray());
    QVERIFY2(QString::fromUtf8(r.err).contains(message), r.err.constData());
}

QTEST_GUILESS_MAIN(TestGenerateCli)
#include "tst_generate_cli.moc"
