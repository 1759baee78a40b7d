// The command-line programs on bad input and faults: no target damaged, no failure that
// exits 0, no unbounded work.
#include "testutil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// Builds the path of a command-line program inside the build tree's bin folder, from the
// VELMORA_BUILD_DIR macro.
QString program(const char* name)
{
    return QStringLiteral(VELMORA_BUILD_DIR "/bin/") + QString::fromLatin1(name);
}

// Result of one program run: code stays -1 when run() gives up after its timeout, and is -2 when
// the process did not exit normally.
struct Run {
    int code = -1;
    QByteArray out;
    QByteArray err;
};

// Runs prog in dir with VELMORA_HOME pointed at dir/home. Standard output goes to stdoutFile when
// one is given, for example /dev/full. A run that lasts past 120 s is killed and gives a default
// Run, whose code -1 fails every comparison against an expected exit code.
Run run(const char* prog, const QStringList& args, const QString& dir, const QString& stdoutFile = {})
{
    QProcess p;
    p.setWorkingDirectory(dir);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VELMORA_HOME"), dir + QStringLiteral("/home"));
    p.setProcessEnvironment(env);
    if (!stdoutFile.isEmpty())
        p.setStandardOutputFile(stdoutFile);
    p.start(program(prog), args);
    // Standard input gets end-of-file at once, so a program that reads it cannot wait for input.
    p.closeWriteChannel();
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        return {};
    }
    // The exit code is only taken from a normal exit; a crash reports -2 so it can never pass as
    // 0.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2, p.readAllStandardOutput(),
            p.readAllStandardError()};
}

// An unreadable file gives a placeholder rather than an empty array, so a missing file cannot pass
// for an empty one in a comparison.
QByteArray slurp(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<fehlt>");
}

// Writes bytes to path, creating the parent folders first. A failed QVERIFY here only returns from
// put, not from the calling test.
void put(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Outside Unix this answers true without looking at the path.
bool isCharDevice(const char* path)
{
#ifdef Q_OS_UNIX
    struct stat st;
    return ::stat(path, &st) == 0 && S_ISCHR(st.st_mode);
#else
    Q_UNUSED(path);
    return true;
#endif
}

// A small tree: Story/a.d and Story/b.d, listed by list.src.
void smallTree(const QString& d)
{
    put(d + QStringLiteral("/Story/a.d"), "instance A(C_NPC) {};\r\n");
    put(d + QStringLiteral("/Story/b.d"), "func void B() {};\r\n");
    put(d + QStringLiteral("/list.src"), "Story\\*.d\r\n");
}

// A file whose name is not valid UTF-8 (Latin-1 "Träger.d"): it cannot be reached again
// by its decoded name, so it cannot be read.
bool undecodableFile(const QString& folder)
{
#ifdef Q_OS_UNIX
    // The name is put together as raw bytes and opened with fopen, so it reaches the file system
    // without going through QString decoding.
    const QByteArray name = QFile::encodeName(folder) + "/Tr\xe4ger.d";
    FILE* f = std::fopen(name.constData(), "wb");
    if (!f)
        return false;
    std::fputs("func void T() {};\r\n", f);
    std::fclose(f);
    return true;
#else
    Q_UNUSED(folder);
    return false;
#endif
}

} // namespace

class TstCliFaults : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void failedMergeKeepsTarget_data();
    void failedMergeKeepsTarget();
    void mergeSaysWhatItLeftOut();
    void expandNeverEmptiesAList_data();
    void expandNeverEmptiesAList();
    void expandFollowsLinks();
    void byteOrderMarkIsNothing();
    void devicesStayDevices();
    void scanTakesAnyNamedFile();
    void lostOutputIsAnError();
    void unreadableListsAreErrors();
    void longScriptIsReported();
    void hostileWildcardsEnd();
    void hostileGrammars_data();
    void hostileGrammars();
};

void TstCliFaults::initTestCase()
{
    // Every test here runs these two programs, so the whole case is skipped when either is not
    // built.
    if (!QFileInfo::exists(program("velmora-cli")) || !QFileInfo::exists(program("velmora-grammar")))
        QSKIP("velmora-cli or velmora-grammar is not built");
}

// Each row must fail with exit code 1 and name the given text on standard error. The target
// Gothic.d, written beforehand, must keep its old content.
void TstCliFaults::failedMergeKeepsTarget_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    QTest::newRow("list misspelt") << QStringList {"merge", "Gothic.d", "Gotic.src"} << 1 << "Gotic.src";
    QTest::newRow("empty list name") << QStringList {"merge", "Gothic.d", ""} << 1 << "Aufruf";
    QTest::newRow("one of two missing") << QStringList {"merge", "Gothic.d", "list.src", "fehlt.src"} << 1
                                        << "fehlt.src";
    QTest::newRow("UTF-16 list") << QStringList {"merge", "Gothic.d", "u16.src"} << 1 << "UTF-16";
    QTest::newRow("empty target name") << QStringList {"merge", "", "list.src"} << 1 << "Aufruf";
}

void TstCliFaults::failedMergeKeepsTarget()
{
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QString, message);
    QTemporaryDir dir;
    smallTree(dir.path());
    // The list in u16.src starts with a UTF-16 byte order mark; the "UTF-16 list" row uses it.
    put(dir.filePath(QStringLiteral("u16.src")), QByteArray("\xff\xfeS\0t\0", 6));
    put(dir.filePath(QStringLiteral("Gothic.d")), "good\n");
    const Run r = run("velmora-cli", args, dir.path());
    QCOMPARE(r.code, code);
    QVERIFY2(QString::fromUtf8(r.err).contains(message), r.err.constData());
    // Whatever made the run fail, the old target content is still there byte for byte.
    QCOMPARE(slurp(dir.filePath(QStringLiteral("Gothic.d"))), QByteArray("good\n"));
}

void TstCliFaults::mergeSaysWhatItLeftOut()
{
    QTemporaryDir dir;
    smallTree(dir.path());
    if (!undecodableFile(dir.filePath(QStringLiteral("Story"))))
        QSKIP("no file with an undecodable name here");
    const Run r = run("velmora-cli", {"merge", "Gothic.d", "list.src"}, dir.path());
    // Exit code 2 means only part of the work was done: the file with the undecodable name is
    // reported and left out.
    QCOMPARE(r.code, 2);
    QVERIFY2(r.err.contains("nicht gültig kodiert"), r.err.constData());
    // The rest is merged all the same.
    QCOMPARE(slurp(dir.filePath(QStringLiteral("Gothic.d"))), QByteArray("instance A(C_NPC) {};\r\nfunc void B() {};\r\n"));
}

void TstCliFaults::expandNeverEmptiesAList_data()
{
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    // Each list would expand to nothing or cannot be read as text. The run must exit 2, and the
    // list file must keep its exact bytes.
    QTest::newRow("names nothing") << QByteArray("Nirgends\\*.d\r\n") << 2 << "nicht ersetzt";
    QTest::newRow("UTF-16 with mark") << QByteArray("\xff\xfeS\0t\0o\0r\0y\0\\\0*\0.\0d\0", 20) << 2 << "UTF-16";
    QTest::newRow("UTF-16 without mark") << QByteArray("S\0t\0o\0r\0y\0\\\0*\0.\0d\0", 18) << 2 << "UTF-16";
}

void TstCliFaults::expandNeverEmptiesAList()
{
    QFETCH(QByteArray, list);
    QFETCH(int, code);
    QFETCH(QString, message);
    QTemporaryDir dir;
    smallTree(dir.path());
    put(dir.filePath(QStringLiteral("x.src")), list);
    // The empty string after --ext is passed as the option's value.
    const Run r = run("velmora-cli", {"expand", "--ext", "", "x.src"}, dir.path());
    QCOMPARE(r.code, code);
    QVERIFY2(QString::fromUtf8(r.err).contains(message), r.err.constData());
    QCOMPARE(slurp(dir.filePath(QStringLiteral("x.src"))), list);
}

void TstCliFaults::expandFollowsLinks()
{
    QTemporaryDir dir;
    smallTree(dir.path());
    QDir(dir.path()).mkdir(QStringLiteral("elsewhere"));
    // The list is reached through a link in a folder that has no Story subfolder, so Story\*.d
    // only resolves if the link is followed to the real list.
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("list.src")), dir.filePath(QStringLiteral("elsewhere/link.src"))));
    const Run r = run("velmora-cli", {"expand", "--ext", "", "elsewhere/link.src"}, dir.path());
    QCOMPARE(r.code, 0);
    // Resolved beside the real list, written to it; the link stays a link.
    QCOMPARE(slurp(dir.filePath(QStringLiteral("list.src"))), QByteArray("Story\\a.d\r\nStory\\b.d\r\n"));
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("elsewhere/link.src"))).isSymLink());
}

void TstCliFaults::byteOrderMarkIsNothing()
{
    QTemporaryDir dir;
    smallTree(dir.path());
    // The list starts with the three bytes of a UTF-8 byte order mark. The .bak written by expand
    // holds the line without them, and a scan of the same list still finds instance A.
    put(dir.filePath(QStringLiteral("bom.src")), "\xef\xbb\xbfStory\\a.d\r\n");
    const Run r = run("velmora-cli", {"expand", "bom.src"}, dir.path());
    QCOMPARE(r.code, 0);
    QCOMPARE(slurp(dir.filePath(QStringLiteral("bom.src.bak"))), QByteArray("Story\\a.d\r\n"));
    const Run s = run("velmora-cli", {"scan", "--no-externals", "bom.src"}, dir.path());
    QCOMPARE(s.code, 0);
    // Scan output is tab separated, with the record kind first and the name second.
    QVERIFY(s.out.contains("InstanceList\tA\t"));
}

void TstCliFaults::devicesStayDevices()
{
#ifdef Q_OS_UNIX
    if (!isCharDevice("/dev/null"))
        QSKIP("no /dev/null");
    QTemporaryDir dir;
    smallTree(dir.path());
    // A minimal grammar that velmora-grammar accepts, used here only to write its output to a
    // device.
    put(dir.filePath(QStringLiteral("g.grm")), "\"Start Symbol\" = <S>\nT = a\n<S> ::= T\n");
    // Writing merge or grammar output to /dev/null must succeed and leave it a character device.
    QCOMPARE(run("velmora-cli", {"merge", "/dev/null", "list.src"}, dir.path()).code, 0);
    QVERIFY(isCharDevice("/dev/null"));
    QCOMPARE(run("velmora-grammar", {"--quiet", "g.grm", "/dev/null"}, dir.path()).code, 0);
    QVERIFY(isCharDevice("/dev/null"));
    // A folder is refused, not replaced.
    QDir(dir.path()).mkdir(QStringLiteral("out.d"));
    // A folder as merge target gives exit code 1, and the folder is still there afterwards.
    QCOMPARE(run("velmora-cli", {"merge", "out.d", "list.src"}, dir.path()).code, 1);
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("out.d"))).isDir());
#else
    QSKIP("devices are a Unix matter");
#endif
}

void TstCliFaults::scanTakesAnyNamedFile()
{
    QTemporaryDir dir;
    put(dir.filePath(QStringLiteral("a.d")), "instance Kurz(C_NPC) {};\r\n");
    put(dir.filePath(QStringLiteral("notes.txt")), "x\r\n");
    // A very short .d name is still scanned; a file of an unsupported type is refused with exit
    // code 1.
    const Run shortName = run("velmora-cli", {"scan", "--no-externals", "a.d"}, dir.path());
    QCOMPARE(shortName.code, 0);
    QVERIFY(shortName.out.contains("InstanceList\tKurz\t"));
    const Run text = run("velmora-cli", {"scan", "--no-externals", "notes.txt"}, dir.path());
    QCOMPARE(text.code, 1);
    QVERIFY(text.err.contains("Dateityp wird nicht unterstützt."));
}

void TstCliFaults::lostOutputIsAnError()
{
    // On /dev/full every write to standard output fails. Each command below, --help included, must
    // then exit 1 and say so on standard error.
    if (!QFileInfo::exists(QStringLiteral("/dev/full")))
        QSKIP("no /dev/full");
    QTemporaryDir dir;
    smallTree(dir.path());
    const QStringList commands[] = {
        {"scan", "--no-externals", "list.src"},
        {"generate", "simple"},
        {"ini"},
        {"--help"},
    };
    for (const QStringList& args : commands) {
        const Run r = run("velmora-cli", args, dir.path(), QStringLiteral("/dev/full"));
        QVERIFY2(r.code == 1, qPrintable(args.join(u' ') + QStringLiteral(": exit %1").arg(r.code)));
        QVERIFY2(r.err.contains("Fehler beim Schreiben der Ausgabe"), r.err.constData());
    }
}

void TstCliFaults::unreadableListsAreErrors()
{
    QTemporaryDir dir;
    smallTree(dir.path());
    // A nested list that is not a source list is left out, and said so.
    put(dir.filePath(QStringLiteral("top.src")), "Story\\a.d\r\nnested.src\r\n");
    put(dir.filePath(QStringLiteral("nested.src")), QByteArray("\xff\xfeS\0", 4));
    const Run scan = run("velmora-cli", {"scan", "--no-externals", "--counts", "top.src"}, dir.path());
    // The list entry that cannot be read turns a scan or check into partial success (exit 2), and
    // the error names the entry.
    QCOMPARE(scan.code, 2);
    QVERIFY2(scan.err.contains("nested.src") && scan.err.contains("UTF-16"), scan.err.constData());
    const Run check = run("velmora-cli", {"check", "top.src"}, dir.path());
    QCOMPARE(check.code, 2);
    QVERIFY2(check.err.contains("nested.src"), check.err.constData());
    // The list itself: nothing to check is not "0 files, 0 errors".
    const Run top = run("velmora-cli", {"check", "nested.src"}, dir.path());
    QCOMPARE(top.code, 1);
    QVERIFY(!top.err.contains("0 Dateien geprüft"));
#ifdef Q_OS_UNIX
    if (::geteuid() == 0)
        return; // permissions do not stop root; the rest needs another user
    // With the owner's read bit cleared, check and scan cannot read list.src and must exit 1. Read
    // access is then given back, and Story/b.d alone is made unreadable; merge must exit 2 and
    // name it.
    QFile::setPermissions(dir.filePath(QStringLiteral("list.src")), QFileDevice::WriteOwner);
    QCOMPARE(run("velmora-cli", {"check", "list.src"}, dir.path()).code, 1);
    QCOMPARE(run("velmora-cli", {"scan", "list.src"}, dir.path()).code, 1);
    QFile::setPermissions(dir.filePath(QStringLiteral("list.src")), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QFile::setPermissions(dir.filePath(QStringLiteral("Story/b.d")), QFileDevice::WriteOwner);
    const Run merge = run("velmora-cli", {"merge", "Gothic.d", "list.src"}, dir.path());
    QCOMPARE(merge.code, 2);
    QVERIFY(merge.err.contains("b.d"));
#endif
}

void TstCliFaults::longScriptIsReported()
{
    QTemporaryDir dir;
    QByteArray text;
    for (int i = 0; i < 33000; ++i)
        text += "// Zeile\r\n";
    text += "instance Spaet(C_NPC) {};\r\n";
    put(dir.filePath(QStringLiteral("long.d")), text);
    const Run r = run("velmora-cli", {"scan", "--no-externals", "long.d"}, dir.path());
    QCOMPARE(r.code, 0);
    QVERIFY2(r.err.contains("long.d") && r.err.contains("32767"), r.err.constData());
}

// 2,000 entries "*aaa…ab" beside 300 long names: each match is one pass.
void TstCliFaults::hostileWildcardsEnd()
{
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("W"));
    // The 300 names hold 200 a's, a number and ".d", and none of them ends in 250 a's and b, so no
    // list entry matches any name.
    for (int i = 0; i < 300; ++i)
        put(dir.filePath(QStringLiteral("W/%1%2.d").arg(QString(200, u'a')).arg(i)), "");
    QByteArray list;
    for (int i = 0; i < 2000; ++i)
        list += "W\\*" + QByteArray(250, 'a') + "b\r\n";
    put(dir.filePath(QStringLiteral("w.src")), list);
    const Run r = run("velmora-cli", {"scan", "--no-externals", "--counts", "w.src"}, dir.path());
    // The exit code is only 0 if the scan ends before run() stops waiting; after a timeout the
    // code is -1.
    QCOMPARE(r.code, 0);
}

void TstCliFaults::hostileGrammars_data()
{
    QTest::addColumn<QByteArray>("terminal");
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    // Columns: the right-hand side of terminal T, lines placed before the start symbol, the
    // expected exit code, and text expected on standard error.
    QTest::newRow("20,000 nested parentheses") << QByteArray(20000, '(') + "a" + QByteArray(20000, ')') << QByteArray()
                                               << 2 << "verschachtelt";
    // An empty message is contained in any output, so this row checks only the exit code, the
    // table file, and that the table can be loaded.
    QTest::newRow("100,000 stars") << "a" + QByteArray(100000, '*') << QByteArray() << 0 << "";
    // "[ab]*a" plus 22 "[ab]" asks whether the 23rd character from the end is a. A DFA for that
    // must remember the last 23 characters, about 2^23 states.
    QByteArray blowup = "[ab]*a";
    for (int i = 0; i < 22; ++i)
        blowup += "[ab]";
    QTest::newRow("DFA past the table format") << blowup << QByteArray() << 2 << "DFA";
    // The lengths 15 and 9 are given explicitly so the arrays keep the NUL byte and everything
    // after it.
    QTest::newRow("NUL in a parameter") << QByteArray("a") << QByteArray("\"Name\" = 'x\0y'\n", 15) << 2 << "NUL";
    QTest::newRow("NUL in a terminal's literal") << QByteArray("a | 'b\0c'", 9) << QByteArray() << 2 << "#0";
    QTest::newRow("set with #0") << QByteArray("{Z}") << QByteArray("{Z} = {#0} + [x]\n") << 2 << "#0";
}

void TstCliFaults::hostileGrammars()
{
    QFETCH(QByteArray, terminal);
    QFETCH(QByteArray, header);
    QFETCH(int, code);
    QFETCH(QString, message);
    QTemporaryDir dir;
    // The grammar: the header, then the start symbol <S>, then T defined by the row's terminal,
    // and <S> built from T.
    put(dir.filePath(QStringLiteral("g.grm")), header + "\"Start Symbol\" = <S>\nT = " + terminal + "\n<S> ::= T\n");
    const Run r = run("velmora-grammar", {"--quiet", "g.grm", "g.cgt"}, dir.path());
    QCOMPARE(r.code, code);
    QVERIFY2(QString::fromUtf8(r.err).contains(message), r.err.constData());
    // The table file exists exactly when the run succeeded, so a failed run leaves no half-written
    // table.
    QCOMPARE(QFileInfo::exists(dir.filePath(QStringLiteral("g.cgt"))), code == 0);
    if (code == 0) {
        // What was written loads.
        put(dir.filePath(QStringLiteral("t.d")), "a");
        // The table is loaded by checking the one-letter script t.d with it, which must succeed.
        QCOMPARE(run("velmora-cli", {"check", "--table", "g.cgt", "t.d"}, dir.path()).code, 0);
    }
}

QTEST_GUILESS_MAIN(TstCliFaults)
#include "tst_cli_faults.moc"
