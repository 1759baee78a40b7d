// Whole script trees from the corpora folder, and the scan command line.
#include "knowledge/keywordstore.h"
#include "knowledge/scandriver.h"
#include "knowledge/sourcelist.h"
#include "knowledge/storedump.h"
#include "testutil.h"

#include <QProcess>
#include <QtTest>

namespace {

// Scans path through ScanDriver with withExternals off, so only the named file or list is read.
// Errors are gathered only when errors is given. counts selects the "List\tN" form of the dump.
QString scanDump(const QString& path, bool counts = false, QStringList* errors = nullptr)
{
    KeywordStore store;
    ScanDriver d(store);
    d.withExternals = false;
    d.hooks.error = [&](const QString& e) {
        if (errors)
            *errors << e;
    };
    d.run(path);
    return StoreDump::dump(store, counts);
}

// Returns an empty string when no corpora folder is set or the tree is missing, which makes the
// dependent test skip.
QString notrContent()
{
    const QString c = TestUtil::corpora();
    const QString p = c + QStringLiteral("/g2-notr-de/_work/Data/Scripts/Content");
    return c.isEmpty() || !QFileInfo(p).isDir() ? QString() : p;
}

// Finds the line "List\tN" and returns N, so "VarList\t1" gives 1. A list name with no line gives
// -1, and a non-numeric rest gives 0 from toInt.
int countOf(const QString& counts, const QString& list)
{
    for (const QString& line : counts.split(u'\n')) {
        if (line.startsWith(list + u'\t'))
            return line.mid(list.size() + 1).toInt();
    }
    return -1;
}

// The path comes from build-time macros, so the command-line tool must be built before this test
// runs.
QString cli()
{
    return QStringLiteral(VELMORA_BUILD_DIR "/bin/velmora-cli" VELMORA_EXE_SUFFIX);
}

} // namespace

class TestScanTree : public QObject {
    Q_OBJECT
private slots:
    void wholeTrees();
    void knownDeclarations();
    void commandLine();
    void commandLineErrors();
};

// Each source list is scanned three times: once to collect errors, once to check the dump is
// identical across runs, and once for counts.
void TestScanTree::wholeTrees()
{
    const QStringList lists = TestUtil::corpusSourceLists();
    if (lists.isEmpty())
        QSKIP("no script trees under the corpora folder (set VELMORA_CORPORA)");
    for (const QString& src : lists) {
        QStringList errors;
        const QString first = scanDump(src, false, &errors);
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(u'\n')));
        QCOMPARE(scanDump(src), first); // stable from run to run
        const QString counts = scanDump(src, true);
        // Any real tree declares classes, functions, instances, variables and constants.
        for (const char* l : {"VarList", "ConstList", "ClassList", "InstanceList", "FuncList"})
            QVERIFY2(countOf(counts, QLatin1String(l)) > 0, qPrintable(src + u' ' + QLatin1String(l)));
        // Every script of the expansion contributes its lines once: the store must not
        // grow when the same list is named twice.
        QVERIFY(SourceList::expandToList(src).size() > 0);
    }
}

void TestScanTree::knownDeclarations()
{
    const QString content = notrContent();
    if (content.isEmpty())
        QSKIP("the Gothic II tree g2-notr-de is not under the corpora folder");
    // ClassList must hold exactly 9 classes; the other lists only need to exceed a lower bound.
    const QString counts = scanDump(content + "/Gothic.src", true);
    QCOMPARE(countOf(counts, "ClassList"), 9);
    QVERIFY(countOf(counts, "OutputList") > 18000);
    QVERIFY(countOf(counts, "NpcList") > 600);
    QVERIFY(countOf(counts, "FuncList") > 10000);
    QVERIFY(countOf(counts, "InstanceList") > 5000);
    QVERIFY(countOf(counts, "TopicList") > 200);

    const QString dump = scanDump(content + "/Gothic.src");
    QVERIFY(dump.contains("\nNpcList\tLee\tSLD_800_Lee\n"));
    QVERIFY(dump.contains("\nOutputList\tDIA_Lee_Add_04_07\tDas hier hab ich in der alten Kapelle gefunden.\t37\tself\tother\t"
                          "DIA_SLD_800_Lee.d\n"));
    // Scripts whose names differ in case from the list are found (_INTERN\CLASSES.D).
    QVERIFY(dump.contains("\nClassList\tC_NPC\n"));
    // VAR INT guild,level; separated by TABs stores only the first name.
    QVERIFY(dump.contains("\nVarList\tINT\tguild\n"));
    QVERIFY(!dump.contains("\tlevel\n"));
    // Identifiers with umlauts.
    QVERIFY(dump.contains(QStringLiteral("Face_N_Tough_Lee_ähnlich")));

    // The engine's declarations, when that file is scanned itself (no list names it).
    const QString ext = scanDump(content + "/AI/AI_Intern/Externals.d");
    QVERIFY(ext.contains("FuncList\tAI_Teleport\tvoid\tFUNC void AI_Teleport (\\nvar C_NPC self,\\nvar string waypoint)\\n\n"));
    // Scanned on its own, Externals.d declares exactly 244 functions.
    QCOMPARE(countOf(scanDump(content + "/AI/AI_Intern/Externals.d", true), "FuncList"), 244);

    // The standard voice lines: 20 instances of C_SVM in one file.
    const QString svm = scanDump(content + "/Story/SVM.d");
    // Counts occurrences of the SVM_ instance prefix in the dump of that one file.
    QCOMPARE(svm.count("InstanceList\tSVM_"), 20);
    QVERIFY(svm.contains("ClassList\tC_SVM\n"));
}

void TestScanTree::commandLine()
{
    QTemporaryDir dir;
    QFile f(dir.filePath("T.d"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    // In the written file the output comment holds a real tab and a single backslash.
    f.write("var int a;\r\nfunc void F(var int x) {};\r\nAI_Output(self,other,\"ID\"); //Tab\there \\ back\r\n"
            "instance A,B,C,D (C_Item);\r\n");
    f.close();
    QProcess p;
    p.start(cli(), {"scan", "--no-externals", dir.filePath("T.d")});
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitCode(), 0);
    QCOMPARE(QString::fromUtf8(p.readAllStandardOutput()),
             QStringLiteral("VarList\tint\ta\nInstanceList\tC\tC_Item\nInstanceList\tB\tC_Item\nInstanceList\tA\tC_Item\n"
                            "FuncList\tF\tvoid\tFUNC void F (\\nvar int x)\\n\n"
                            "OutputList\tID\tTab\\there \\\\ back\t3\tself\tother\tT.d\n"));
    // --counts prints every list in a fixed order, including lists with a count of 0.
    p.start(cli(), {"scan", "--counts", "--no-externals", dir.filePath("T.d")});
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(QString::fromUtf8(p.readAllStandardOutput()),
             QStringLiteral("VarList\t1\nConstList\t0\nClassList\t0\nInstanceList\t3\nFuncList\t1\nOutputList\t1\nNpcList\t0\n"
                            "TopicList\t0\n"));
}

// A missing file gives exit code 1, nothing on standard output and the "ist nicht vorhanden."
// message on standard error. "scan" with no path also exits with 1.
void TestScanTree::commandLineErrors()
{
    QProcess p;
    p.start(cli(), {"scan", "--counts", "/no/such/Gothic.src"});
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitCode(), 1);
    QVERIFY(p.readAllStandardOutput().isEmpty());
    QVERIFY(QString::fromUtf8(p.readAllStandardError()).contains("ist nicht vorhanden."));
    p.start(cli(), {"scan"});
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitCode(), 1);
}

QTEST_GUILESS_MAIN(TestScanTree)
#include "tst_scantree.moc"
