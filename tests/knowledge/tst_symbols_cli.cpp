// velmora-cli symbols and refs on a small tree: the exact lines, paths as given, the
// engine's Externals.d, and the messages for bad arguments.
#include "testutil.h"

#include <QProcess>
#include <QtTest>

namespace {

// Absolute path of the built tool, taken from the build folder set at compile time; initTestCase
// skips every test when that file does not exist.
QString cli()
{
    return QStringLiteral(VELMORA_BUILD_DIR "/bin/velmora-cli");
}

// Result of one tool run: exit code and both output streams. code starts at -1 and stays -1 when
// the process crashed, so it can never match the 0 or 1 the tests expect.
struct Run {
    int code = -1;
    QString out, err;
};

// Runs velmora-cli in the fixture folder with a private program folder (`home`).
Run run(const QStringList& args, const QString& home)
{
    QProcess p;
    // The tool runs inside the symbols fixture, so relative arguments such as Content/Gothic.src
    // resolve there and come back in the output exactly as given.
    p.setWorkingDirectory(TestUtil::fixtures(QStringLiteral("symbols")));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Only VELMORA_HOME is replaced; the rest of the environment is inherited.
    // engineFunctionsFirst relies on this to hand the tool a folder that holds an Externals.d.
    env.insert(QStringLiteral("VELMORA_HOME"), home);
    p.setProcessEnvironment(env);
    p.start(cli(), args);
    p.waitForFinished(60000);
    // Both streams are decoded as UTF-8 because the German error messages checked in badArguments
    // hold non-ASCII characters such as „ “ and ü.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

} // namespace

class TestSymbolsCli : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void symbols();
    void pathsAsGiven();
    void engineFunctionsFirst();
    void refs_data();
    void refs();
    void badArguments_data();
    void badArguments();

private:
    // Shared by every slot and left empty, so the symbols output starts with the tree's own class
    // and holds exactly the 13 rows that symbols() expects.
    QTemporaryDir m_home; // without Externals.d
};

void TestSymbolsCli::initTestCase()
{
    if (!QFile::exists(cli()))
        QSKIP("velmora-cli is not built");
}

// Each row has six tab-separated fields: kind, name, type, path, line and column. A class has an
// empty type field, hence the two tabs after C_NPC. The column is 1-based: in "class C_NPC" the C
// stands at column 7.
void TestSymbolsCli::symbols()
{
    const Run r = run({QStringLiteral("symbols"), QStringLiteral("Content/Gothic.src")}, m_home.path());
    // stderr is compared first, so a failing run shows the tool's own message instead of only a
    // wrong exit code.
    QCOMPARE(r.err, QString());
    QCOMPARE(r.code, 0);
    QCOMPARE(r.out, QStringLiteral("class\tC_NPC\t\tContent/_intern/Classes.d\t2\t7\n"
                                   "member\tid\tINT\tContent/_intern/Classes.d\t4\t10\n"
                                   "member\tname\tSTRING\tContent/_intern/Classes.d\t5\t13\n"
                                   "member\taivar\tINT\tContent/_intern/Classes.d\t6\t10\n"
                                   "instance\tself\tC_NPC\tContent/_intern/Classes.d\t8\t10\n"
                                   "instance\tother\tC_NPC\tContent/_intern/Classes.d\t8\t16\n"
                                   "func\tB_Give\tint\tContent/Story/B_Give.d\t2\t10\n"
                                   "param\tgiver\tC_NPC\tContent/Story/B_Give.d\t2\t28\n"
                                   "param\tamount\tint\tContent/Story/B_Give.d\t2\t43\n"
                                   "localvar\trest\tint\tContent/Story/B_Give.d\t4\t10\n"
                                   "const\tTRUE\tint\tContent/Story/B_Give.d\t9\t11\n"
                                   "instance\tDIA_Hinrik_Hallo\tC_NPC\tContent/Story/Dialoge/DIA_Hinrik.d\t1\t10\n"
                                   "func\tDIA_Hinrik_Hallo_Info\tvoid\tContent/Story/Dialoge/DIA_Hinrik.d\t5\t11\n"));
    // One script alone.
    const Run one = run({QStringLiteral("symbols"), QStringLiteral("Content/Story/B_Give.d")}, m_home.path());
    QCOMPARE(one.code, 0);
    // B_Give.d alone gives 5 rows: the function, its two parameters, the local and the constant.
    // These are the same five rows that file contributes to the full tree above.
    QCOMPARE(one.out.count(u'\n'), 5);
}

void TestSymbolsCli::pathsAsGiven()
{
    const QString abs = TestUtil::fixtures(QStringLiteral("symbols/Content/Gothic.src"));
    const Run r = run({QStringLiteral("symbols"), abs}, m_home.path());
    QCOMPARE(r.code, 0);
    // When the list path is absolute, the output paths are built from the list's folder plus the
    // script's relative path. The failure message shows only the first 200 characters of the
    // output.
    QVERIFY2(r.out.startsWith(QStringLiteral("class\tC_NPC\t\t") + QFileInfo(abs).absolutePath()
                              + QStringLiteral("/_intern/Classes.d\t2\t7\n")),
             qPrintable(r.out.left(200)));
}

void TestSymbolsCli::engineFunctionsFirst()
{
    QTemporaryDir home;
    QFile ext(home.filePath(QStringLiteral("Externals.d")));
    QVERIFY(ext.open(QIODevice::WriteOnly));
    // One engine declaration with a CRLF ending. Counting 1-based, "func int " takes nine
    // characters, so Npc_IsPlayer starts at column 10, as the expected row says.
    ext.write("func int Npc_IsPlayer(var C_NPC npc);\r\n");
    ext.close();
    const Run with = run({QStringLiteral("symbols"), QStringLiteral("Content/Gothic.src")}, home.path());
    QCOMPARE(with.code, 0);
    // The expected path uses the canonical form of the home folder, so the test also passes when
    // the temporary folder is reached through a symbolic link.
    QVERIFY2(with.out.startsWith(QStringLiteral("func\tNpc_IsPlayer\tint\t") + QDir(home.path()).canonicalPath()
                                 + QStringLiteral("/Externals.d\t1\t10\nparam\tnpc\tC_NPC\t")),
             qPrintable(with.out.left(300)));
    const Run without = run({QStringLiteral("symbols"), QStringLiteral("--no-externals"), QStringLiteral("Content/Gothic.src")},
                            home.path());
    // With --no-externals the engine rows are gone and the output is back to the 13 rows of the
    // plain tree.
    QCOMPARE(without.out.count(u'\n'), 13);
}

void TestSymbolsCli::refs_data()
{
    // The last item of args is the name to look up; any items before it are options. Each expected
    // line has the form path:line:column.
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("expected");
    QTest::newRow("a function: declaration and uses, not in strings or comments")
        << QStringList {"B_Give"}
        << "Content/Story/B_Give.d:2:10\nContent/Story/Dialoge/DIA_Hinrik.d:7:2\nContent/Story/Dialoge/DIA_Hinrik.d:8:2\n";
    QTest::newRow("a member through self. and in an instance body")
        << QStringList {"C_NPC.name"}
        << "Content/_intern/Classes.d:5:13\nContent/Story/Dialoge/DIA_Hinrik.d:3:2\nContent/Story/Dialoge/DIA_Hinrik.d:9:7\n";
    QTest::newRow("a member by its name alone") << QStringList {"AIVAR"}
                                                << "Content/_intern/Classes.d:6:10\nContent/Story/B_Give.d:6:8\n";
    QTest::newRow("a parameter, without its declaration")
        << QStringList {"--no-declarations", "B_Give.amount"} << "Content/Story/B_Give.d:5:9\n";
    QTest::newRow("instances declared together") << QStringList {"other"}
                                                 << "Content/_intern/Classes.d:8:16\nContent/Story/Dialoge/DIA_Hinrik.d:8:10\n";
}

void TestSymbolsCli::refs()
{
    QFETCH(QStringList, args);
    QFETCH(QString, expected);
    // The name is split off because the tool takes the options first, then the list, then the name
    // last.
    const QString name = args.takeLast();
    const Run r = run(QStringList {QStringLiteral("refs")} + args + QStringList {QStringLiteral("Content/Gothic.src"), name},
                      m_home.path());
    QCOMPARE(r.err, QString());
    QCOMPARE(r.code, 0);
    QCOMPARE(r.out, expected);
}

void TestSymbolsCli::badArguments_data()
{
    // The tool's messages are in German, and each row gives only a fragment. badArguments checks
    // that stderr contains it, so the rest of a message can change freely.
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    QTest::newRow("missing tree") << QStringList {"symbols", "Content/Fehlt.src"} << "Content/Fehlt.src\nist nicht vorhanden.";
    QTest::newRow("a folder") << QStringList {"refs", "Content", "B_Give"} << "Content\nist nicht vorhanden.";
    QTest::newRow("two paths") << QStringList {"symbols", "Content/Gothic.src", "Content/Gothic.src"}
                               << "Aufruf: velmora-cli symbols";
    QTest::newRow("other file type") << QStringList {"symbols", "notes.txt"} << "Dateityp wird nicht unterstützt.";
    QTest::newRow("no path") << QStringList {"symbols"} << "Aufruf: velmora-cli symbols";
    QTest::newRow("no name") << QStringList {"refs", "Content/Gothic.src"} << "Aufruf: velmora-cli refs";
    QTest::newRow("a local needs its function")
        << QStringList {"refs", "Content/Gothic.src", "rest"}
        << "„rest“ ist im Scriptbaum weder ein globaler Name noch eine Klassenvariable";
    QTest::newRow("unknown name") << QStringList {"refs", "Content/Gothic.src", "Niemand"} << "„Niemand“ ist im Scriptbaum";
}

void TestSymbolsCli::badArguments()
{
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    const Run r = run(args, m_home.path());
    // Every bad call must end with code 1 and print nothing to stdout; the whole message goes to
    // stderr.
    QCOMPARE(r.code, 1);
    QCOMPARE(r.out, QString());
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
}

// QTEST_GUILESS_MAIN creates a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(TestSymbolsCli)
#include "tst_symbols_cli.moc"
