// The shipped Daedalus grammar: what real scripts contain is accepted, broken scripts
// give the expected message and line, every script of the real trees passes, and the
// check command answers with its lines and exit codes.
#include "base/textcodec.h"
#include "grammar/scriptcheck.h"
#include "testutil.h"

#include <QDir>
#include <QFile>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QtTest>

using namespace Gold;

namespace {
// Path of the grammar table that initTestCase loads into the shared checker and that checkCommand
// also passes to the command's --table option, so the in-process checks and the command read the
// same table.
QString table()
{
    return TestUtil::shippedData(QStringLiteral("Daedalus.cgt"));
}

// The parent directories are created first because QFile does not create them, and rows such as
// Story/Dialoge/DIA_a.d need them. A failed QVERIFY here returns only from this helper, so the
// calling test keeps running and fails on its own later checks.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Ikarus and LeGo as a mod's tree lists them: VELMORA_LIBRARIES, else
// ../shared/libraries/ikarus-lego beside the source tree. Empty when absent.
QString scriptLibraries()
{
    // The environment variable takes precedence; if it is empty, the default path beside the
    // corpora is used instead.
    QString d = qEnvironmentVariable("VELMORA_LIBRARIES");
    if (d.isEmpty())
        d = QStringLiteral(VELMORA_DEFAULT_CORPORA "/../libraries/ikarus-lego");
    // An empty result makes the scriptLibraries test skip, so a machine without the libraries is
    // not counted as a failure.
    return QFileInfo(d).isDir() ? QDir(d).absolutePath() : QString();
}

// Puts line, column and message into one string, for example "3:2: Syntax Fehler...", so that a
// single QCOMPARE of the text check against the file check shows both positions when they differ.
QString where(const CheckResult& r)
{
    return QStringLiteral("%1:%2: %3").arg(r.line).arg(r.column).arg(r.text);
}
} // namespace

// One checker is shared by every test slot; its table is loaded once in initTestCase, and every
// later slot relies on that load having succeeded.
class TstDaedalusGrammar : public QObject {
    Q_OBJECT
    ScriptChecker m_checker;

private slots:
    // initTestCase runs before all other slots; if the table cannot be loaded, the loader's own
    // error message is printed and no further test in this class runs.
    void initTestCase() { QVERIFY2(m_checker.loadTable(table()), qPrintable(m_checker.loadError())); }

    void accepted_data()
    {
        // Each row is a script that must be accepted with no message; the failing row reports line
        // and message.
        QTest::addColumn<QString>("script");
        QTest::newRow("empty file") << QString();
        QTest::newRow("only comments") << "// x\r\n/* y\r\n z */\r\n";
        QTest::newRow("var list with tabs")
            << "class C_NPC {\r\n\tVAR INT\tguild,level;\r\n\tvar string name[5];\r\n};\r\n";
        QTest::newRow("keywords in any case")
            << "FUNC VOID a() { IF (1) { RETURN; } ELSE { }; };\r\nFunc Int b(Var Int x) { Return x; };";
        QTest::newRow("identifiers with umlauts, @ and ^")
            << "const string Face_N_Tough_Lee_ähnlich = \"x\";\r\nvar int @a^b;\r\nvar int Übel, größe;";
        // A form feed inside a body must be skipped like any other whitespace.
        QTest::newRow("form feed") << "func void a() {\f};\r\n";
        // A condition without parentheses, and a block with no ';' after its closing brace, are
        // both accepted.
        QTest::newRow("if without closing semicolon") << "func void a() { if x { y = 1; } z = 2; };";
        QTest::newRow("else if chain")
            << "func int a() { if (x == 1) { return 1; } else if (x < 2) { return 2; } else { return 3; }; };";
        // After a point, words such as instance, func, var and IF are read as member names, not as
        // keywords.
        QTest::newRow("keywords as member names")
            << "func void a() { self.instance = 1; x = other.func[2]; y = c.var + c.IF; };";
        QTest::newRow("empty statements and declarations") << ";;func void a() { ;; x = 1;; };;\r\n";
        QTest::newRow("assignments")
            << "func void a() { x = 1; x += 2; x -= 3; x *= 4; x /= 5; a.b[3] = 6; arr[2] = 7; };";
        QTest::newRow("precedence and unary") << "func int a() { return -x + !y * ~z - +1 % 2 << 3 >> 1 < 4 <= 5 > 6 "
                                                 ">= 7 == 8 != 9 & 10 | 11 && 12 || (13); };";
        QTest::newRow("literals") << "const float F = 10.; const float G = 9.99999975e-006; const float H = 0.5; const "
                                     "string S = \"a // b /* c\";";
        QTest::newRow("const arrays")
            << "const int A[3] = {1, 2, 3};\r\nconst string B[2] = {\"x\", \"y\"};\r\nconst int C = 1, D = 2;";
        QTest::newRow("prototype and instances") << "prototype Mil_Proto(C_NPC) { name = \"x\"; B_Set(self); "
                                                    "};\r\ninstance A, B (C_NPC);\r\ninstance Pc(Mil_Proto) { };";
        QTest::newRow("func types, forward declaration") << "func C_NPC f(var func g, var instance i);\r\nfunc string "
                                                            "h() { var int l; var C_Item it; return \"\"; };";
        QTest::newRow("calls as statements and arguments")
            << "func void a() { B_Say(self, other, \"$X\"); F(G(1), H()); };";
        QTest::newRow("quote inside a comment") << "func void a() { /* \" */ x = 1; /* \" \r\n \" */ };";
        QTest::newRow("comment end in a line comment") << "const int X = 5068592; //0x4D5730*/\r\n";
        // The NUL is appended as its own QChar so that it survives inside the QString; everything
        // after it must be ignored, otherwise "garbage" would be a syntax error.
        QTest::newRow("NUL ends the text")
            << QStringLiteral("func void a() {};") + QChar(0) + QStringLiteral("garbage");
    }
    void accepted()
    {
        QFETCH(QString, script);
        const CheckResult r = m_checker.checkText(script);
        QVERIFY2(r.accepted(), qPrintable(QStringLiteral("%1: %2").arg(r.line).arg(r.text)));
    }

    void broken_data()
    {
        // The message column holds a ParseEngine value cast to int, line and column count from 1,
        // and text is only a substring that the reported text must contain, so rows can name just
        // the stable start of the message.
        QTest::addColumn<QString>("script");
        QTest::addColumn<int>("message");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text");
        QTest::newRow("missing semicolon")
            << "func void a() {\r\n\tx = 5\r\n\ty = 6;\r\n};\r\n"
            << int(ParseEngine::SyntaxError) << 3 << 2 << "Syntax Fehler: Etwas fehlt! Vor \"y\" erwartet: ";
        QTest::newRow("unclosed brace") << "func void a() {\r\n\tx = 5;\r\n"
                                        << int(ParseEngine::SyntaxError) << 3 << 1
                                        << "Syntax Fehler: Etwas fehlt! Vor dem Dateiende erwartet: ";
        QTest::newRow("unterminated comment") << "var int a;\n\n/* abc \"\n\nfunc void a() {};\n"
                                              << int(ParseEngine::CommentError) << 3 << 1
                                              << "Kommentar Error: Ende des Mehr-Zeilen-Kommentars nicht gefunden.";
        QTest::newRow("stray character") << "func void a()\r{\r x = 5 $ 3;\r};" << int(ParseEngine::LexicalError) << 3
                                         << 8 << "Syntax wurde nicht erkannt: $";
        QTest::newRow("keyword misspelt")
            << "var int a;\n\nfucn void b() {};\n"
            << int(ParseEngine::SyntaxError) << 3 << 1 << "Syntax Fehler: Etwas fehlt! Vor \"fucn\" erwartet: ";
        // The string is not closed before the line end, so the error lands on the opening quote:
        // 17 characters come before it, which places it at column 18.
        QTest::newRow("unterminated string") << "const string S = \"abc;\r\nvar int a;\r\n"
                                             << int(ParseEngine::LexicalError) << 1 << 18
                                             << "Syntax wurde nicht erkannt: \"";
        QTest::newRow("stray comment end") << "var int a; */\n" << int(ParseEngine::SyntaxError) << 1 << 12
                                           << "Vor \"*/\"";
        QTest::newRow("missing closing parenthesis") << "func void a() {\n if (x { };\n};"
                                                     << int(ParseEngine::SyntaxError) << 2 << 8 << "Vor \"{\" erwartet: ";
        // Near the constructs the compiler takes, and still wrong.
        QTest::newRow("a statement keyword is no value") << "func void f() {\n\tx = return;\n};"
                                                         << int(ParseEngine::SyntaxError) << 2 << 6
                                                         << "Vor \"return\" erwartet: ";
        // Contrast with "names beginning with digits" in compilerConstructs_data: digits followed
        // by letters form a name, but digits alone are a number.
        QTest::newRow("digits alone are no name")
            << "var int 123;" << int(ParseEngine::SyntaxError) << 1 << 9 << "Vor \"123\" erwartet: ";
        QTest::newRow("'=' without a right side") << "func void f() {\n if (a = ) { };\n};"
                                                  << int(ParseEngine::SyntaxError) << 2 << 10 << "Vor \")\" erwartet: ";
        QTest::newRow("var after a comma needs a type") << "var int a, var ;" << int(ParseEngine::SyntaxError) << 1
                                                        << 16 << "Vor \";\" erwartet: ";
        QTest::newRow("a bodiless function takes no statements")
            << "func int f(var int a)\n a = 1;\n" << int(ParseEngine::SyntaxError) << 2 << 2 << "Vor \"a\" erwartet: ";
        QTest::newRow("'$' is no part of a name")
            << "var int a$b;" << int(ParseEngine::LexicalError) << 1 << 10 << "Syntax wurde nicht erkannt: $";
        // ".5" is read as a float literal, so the fault is a syntax error at column 9 and not a
        // lexical one.
        QTest::newRow("a name may not begin with a point")
            << "var int .5a;" << int(ParseEngine::SyntaxError) << 1 << 9 << "Vor \".5\" erwartet: ";
    }
    void broken()
    {
        QFETCH(QString, script);
        QFETCH(int, message);
        QFETCH(int, line);
        QFETCH(int, column);
        QFETCH(QString, text);
        // The same script is checked again as file bytes: it is encoded with TextCodec, and the
        // file check must report the same line, column, text and message kind as the text check.
        const CheckResult r = m_checker.checkText(script);
        QCOMPARE(int(r.message), message);
        QCOMPARE(r.line, line);
        QCOMPARE(r.column, column);
        QVERIFY2(r.text.contains(text), qPrintable(r.text));
        // The check of a file reads its bytes: the same answer at the same place.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("broken.d"));
        writeFile(path, TextCodec::encode(script));
        const CheckResult f = m_checker.checkFile(path);
        QCOMPARE(where(f), where(r));
        QCOMPARE(int(f.message), message);
    }

    // What the game's compiler takes although the game's own scripts never use it; each
    // script is checked as text and as the bytes of a file.
    void compilerConstructs_data()
    {
        // Rows hold raw bytes so that the file check reads exactly these bytes, while the text
        // check first decodes them with TextCodec; both paths must accept the script.
        QTest::addColumn<QByteArray>("script");
        QTest::newRow("keywords as the names of locals and parameters")
            << QByteArray("func int Itm_GetPtr(var int instance) {\r\n\tvar int class;\r\n"
                          "\tif (!Npc_HasItems(hero, instance)) { CreateInvItem(hero, instance); };\r\n"
                          "\tclass = instance + func(prototype);\r\n\treturn class;\r\n};\r\n"
                          "func void PM_BindInt(var int var) { };\r\nfunc void g(var string class, var int void) {};\r\n");
        QTest::newRow("keywords as member names")
            << QByteArray("class _PM_SaveObject_Cls {\r\n\tvar int type;\r\n\tvar string class;\r\n"
                          "\tvar int func, var int if;\r\n};\r\n"
                          "func void f() { oc.class = class; oc.if = oc.var + oc.else; };\r\n");
        QTest::newRow("several declarations after one var")
            << QByteArray("var int a, var int b;\r\nvar int c, d, var string e[3], f;\r\n"
                          "func void g() {\r\n\tvar int l0, var int l1, var int l2;\r\n"
                          "\tvar zCList zl0, var zCList zl1;\r\n};\r\nclass C { var int x, var float y; };\r\n");
        QTest::newRow("a name in code page 1250")
            << QByteArray("const int SPL_Z\xA3Y = 1;\r\nfunc void f() { x = SPL_Z\xA3Y; };\r\n");
        QTest::newRow("names in code page 1251 and bytes 128 to 159")
            << QByteArray("var int \xC8\xEC\xFF;\r\nvar int \x80\x8A\x9F\x81\x8D\xA0x;\r\n"
                          "func void f() { \xC8\xEC\xFF = \x80\x8A\x9F\x81\x8D\xA0x; };\r\n");
        // Compare "digits alone are no name" in broken_data: names like 1H and 2HAND must be
        // accepted, both where they are declared and where they are used in expressions.
        QTest::newRow("names beginning with digits")
            << QByteArray("const int 1H = 1;\r\nconst int 2HAND = 2;\r\nfunc void f() { x = 1H + 2HAND * 3; };\r\n");
        // '=' inside a condition acts as a comparison here, both with and without parentheses, and
        // also in an else-if; compare the broken row where '=' has no right side.
        QTest::newRow("'=' comparing in a condition")
            << QByteArray("func void f() {\r\n\tif (a = 5) { b = 1; };\r\n\tif a = 5 && c.d = 6 { } else if (e = f) { };\r\n};\r\n");
        QTest::newRow("an assignment as the value of return")
            << QByteArray("func int f() { return x = 0; };\r\nfunc int g() { return (x = 0); };\r\n");
        // Several declarations have no body, one is followed only by a comment line, and the last
        // one ends the file with no body at all.
        QTest::newRow("engine functions without bodies and with empty ones")
            << QByteArray("FUNC VOID Print ( VAR STRING s0 ) { };\r\n// Ausgabe\r\n"
                          "FUNC INT \tHlp_IsItem \t\t(VAR C_Item item, VAR INT instanceName)\r\n"
                          "// Pr\xFC""ft den Gegenstand\r\n"
                          "FUNC C_NPC \tHlp_GetNpc\t\t(VAR INT instanceName) { };\r\n"
                          "func int Hlp_Random(var int n0) { return 0; };\r\n"
                          "func void AI_Wait(var C_NPC n, var float s)\r\n");
        QTest::newRow("floats with and without digits before the point")
            << QByteArray("const float A = .5;\r\nconst float B = 1.;\r\nconst float C = 9.99999975e-006;\r\n"
                          "const float D = -0.35;\r\nconst float E = .5e2;\r\n");
        // Control bytes placed between tokens and at the very end of the file must be skipped like
        // whitespace.
        QTest::newRow("control codes between tokens") << QByteArray("var\x0Bint\x1F""a;\x01\r\n\x1A");
        QTest::newRow("expressions as statements")
            << QByteArray("func void f() { x; a.b; something[x] == abc; MEM_ReadInt(p); -1; };\r\n");
    }
    void compilerConstructs()
    {
        QFETCH(QByteArray, script);
        const CheckResult r = m_checker.checkText(TextCodec::decode(script));
        QVERIFY2(r.accepted(), qPrintable(where(r)));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("construct.d"));
        writeFile(path, script);
        const CheckResult f = m_checker.checkFile(path);
        QVERIFY2(f.accepted(), qPrintable(where(f)));
    }

    // Every script that the real trees' source lists name is accepted.
    void realTrees()
    {
        // Without any source lists the test is skipped rather than failed.
        const QStringList lists = TestUtil::corpusSourceLists();
        if (lists.isEmpty())
            QSKIP("no script trees under VELMORA_CORPORA (default ../shared/corpora)");
        for (const QString& gothicSrc : lists) {
            QStringList srcs { gothicSrc };
            // Any .src lists in the System directory next to the list's folder are checked along
            // with the main list.
            const QDir system(QFileInfo(gothicSrc).absolutePath() + QStringLiteral("/../System"));
            for (const QString& s : system.entryList({ QStringLiteral("*.src") }, QDir::Files))
                srcs << system.filePath(s);
            // The file count is kept per tree; requiring more than 100 files catches a list that
            // resolves to almost nothing and would otherwise pass with no failures.
            int files = 0;
            QStringList failures;
            for (const QString& src : srcs)
                for (const QString& f : scriptsOfSourceList(src)) {
                    ++files;
                    const CheckResult r = m_checker.checkFile(f);
                    if (!r.accepted())
                        failures << QStringLiteral("%1:%2: %3").arg(f).arg(r.line).arg(r.text);
                }
            // Only the first 20 failures are printed, which keeps the message readable when the
            // grammar rejects a whole tree.
            QVERIFY2(failures.isEmpty(), qPrintable(failures.mid(0, 20).join(u'\n')));
            QVERIFY2(files > 100, qPrintable(gothicSrc));
        }
    }

    // Every script that the source lists of Ikarus and LeGo name (for both games) is
    // accepted, as the game's compiler accepts them.
    void scriptLibraries()
    {
        // The leading :: is needed because this member slot has the same name as the free function
        // and hides it.
        const QString root = ::scriptLibraries();
        if (root.isEmpty())
            QSKIP("no script libraries at ../shared/libraries/ikarus-lego (VELMORA_LIBRARIES)");
        QStringList lists;
        QDirIterator it(root, { QStringLiteral("*.src") }, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            lists << it.next();
        // QDirIterator gives no fixed order, so the lists are sorted to make the resolved file
        // order, and the failure report, the same on every run.
        lists.sort();
        QVERIFY2(!lists.isEmpty(), qPrintable(root));
        QStringList files;
        // The lists for both games name many of the same scripts; each file is added only once, in
        // the order it is first seen.
        for (const QString& src : lists)
            for (const QString& f : scriptsOfSourceList(src))
                if (!files.contains(f))
                    files << f;
        QVERIFY2(files.size() > 60, qPrintable(root));
        QStringList failures;
        // The test expects results to line up with files index by index; the table of the shared
        // checker is handed to checkFiles.
        const std::vector<CheckResult> results = checkFiles(files, m_checker.table());
        for (qsizetype i = 0; i < files.size(); ++i)
            if (!results[size_t(i)].accepted())
                failures << files.at(i) + u':' + where(results[size_t(i)]);
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));
    }

    // Source lists are read as the scan reads them: letter case, wildcards, comment
    // lines, quoted fields, nested lists after the list that names them.
    void sourceListResolution()
    {
        // Expected result: matching ignores letter case; the indented "//" line is skipped; the
        // wildcard matches only DIA_a.d and dia_B.D; missing.d and Nowhere\a.d do not exist and
        // are dropped; the repeated dia_a.d appears once; Sub/x.d from the nested list comes last,
        // after the whole outer list.
        QTemporaryDir dir;
        const QString d = dir.path();
        writeFile(d + QStringLiteral("/Story/Dialoge/DIA_a.d"), "");
        writeFile(d + QStringLiteral("/Story/Dialoge/dia_B.D"), "");
        writeFile(d + QStringLiteral("/Story/Dialoge/.hidden.d"), "");
        writeFile(d + QStringLiteral("/Story/Dialoge/Other.d"), "");
        writeFile(d + QStringLiteral("/_intern/Constants.d"), "");
        writeFile(d + QStringLiteral("/Sub/Sub.src"), "x.d\r\n");
        writeFile(d + QStringLiteral("/Sub/x.d"), "");
        writeFile(d + QStringLiteral("/Gothic.src"),
            "_INTERN\\CONSTANTS.D\r\n  // "
            "Sub\\x.d\r\nSub\\SUB.SRC\r\nstory/dialoge/DIA_*.D\r\n\"STORY\\DIALOGE\\OTHER.D\", missing.d\r\n"
            "Nowhere\\a.d\r\nSTORY\\DIALOGE\\dia_a.d\r\n");
        QStringList got;
        for (const QString& f : scriptsOfSourceList(d + QStringLiteral("/Gothic.src")))
            got << QDir(d).relativeFilePath(f);
        QCOMPARE(got,
            QStringList({ QStringLiteral("_intern/Constants.d"), QStringLiteral("Story/Dialoge/DIA_a.d"),
                QStringLiteral("Story/Dialoge/dia_B.D"), QStringLiteral("Story/Dialoge/Other.d"),
                QStringLiteral("Sub/x.d") }));
    }

    void checkCommand()
    {
        // The command's path comes from build-time macros; if it has not been built, the test is
        // skipped.
        const QString cli = QStringLiteral(VELMORA_BUILD_DIR "/bin/velmora-cli" VELMORA_EXE_SUFFIX);
        if (!QFileInfo::exists(cli))
            QSKIP("velmora-cli is not built");
        QTemporaryDir dir;
        const QString good = dir.filePath(QStringLiteral("good.d")), bad = dir.filePath(QStringLiteral("bad.d"));
        writeFile(good, "func void a() { x = 1; };\r\n");
        writeFile(bad, "func void a() {\r\n x = 1\r\n};\r\n");
        // GOOD.D is written in upper case while the file on disk is good.d; it must still resolve,
        // even on a case-sensitive file system.
        writeFile(dir.filePath(QStringLiteral("all.src")), "GOOD.D\r\nbad.d\r\n");
        writeFile(dir.filePath(QStringLiteral("broken.cgt")), "not a table");
        // Runs "check" with the given arguments and returns its exit code, waiting up to 60
        // seconds; standard output is captured only when a string is passed for it.
        auto run = [&](const QStringList& args, QString* out = nullptr) {
            QProcess p;
            p.start(cli, QStringList { QStringLiteral("check") } + args);
            p.waitForFinished(60000);
            if (out)
                *out = QString::fromUtf8(p.readAllStandardOutput());
            return p.exitCode();
        };
        QString out;
        // Exit code 0 with empty output for a clean script; 2 when a script has errors, with one
        // line per error; 1 for a missing file, for no arguments, or for a table that cannot be
        // loaded.
        QCOMPARE(run({ good }, &out), 0);
        QCOMPARE(out, QString());
        QCOMPARE(run({ dir.filePath(QStringLiteral("all.src")) }, &out), 2);
        QVERIFY2(out.startsWith(QDir::toNativeSeparators(bad) + QStringLiteral(":3:1: Syntax Fehler: Etwas fehlt! Vor \"}\" erwartet: ")),
            qPrintable(out));
        // Exactly one line of output, because good.d adds nothing to the report.
        QCOMPARE(out.count(u'\n'), 1);
        QCOMPARE(run({ dir.filePath(QStringLiteral("missing.d")) }), 1);
        QCOMPARE(run({}), 1);
        QCOMPARE(run({ QStringLiteral("--table"), dir.filePath(QStringLiteral("broken.cgt")), good }), 1);
        QCOMPARE(run({ QStringLiteral("--table"), table(), bad }), 2);
    }

    // Many files are checked on every core; the report keeps the order of the list,
    // names line and column, and a file too large to be a script gets a message.
    void checkCommandOrderAndLimits()
    {
        const QString cli = QStringLiteral(VELMORA_BUILD_DIR "/bin/velmora-cli" VELMORA_EXE_SUFFIX);
        if (!QFileInfo::exists(cli))
            QSKIP("velmora-cli is not built");
        QTemporaryDir dir;
        QByteArray list;
        QString expected;
        // Sixty files, s00 to s59; with i % 7 == 3, nine of them (i = 3, 10, …, 59) are broken,
        // and together with zbig.d that gives the 61 files checked and 10 with errors in the
        // summary.
        for (int i = 0; i < 60; ++i) {
            const QString name = QStringLiteral("s%1.d").arg(i, 2, 10, QLatin1Char('0'));
            list += name.toLatin1() + "\r\n";
            // Every seventh file misses a ';' before a '}' in column i + 1.
            if (i % 7 == 3) {
                writeFile(dir.filePath(name), "func void a() {\r\n\tx = 1\r\n" + QByteArray(i, ' ') + "};\r\n");
                expected += QDir::toNativeSeparators(dir.filePath(name))
                    + QStringLiteral(":3:%1: Syntax Fehler: Etwas fehlt! Vor \"}\" erwartet: ;\n").arg(i + 1);
            } else {
                writeFile(dir.filePath(name), "func void a() { x = " + QByteArray::number(i) + "; };\r\n");
            }
        }
        // A sparse file: no script is that large, and it is not read.
        {
            QFile big(dir.filePath(QStringLiteral("zbig.d")));
            QVERIFY(big.open(QIODevice::WriteOnly));
            // Resizing makes a sparse file one byte above the limit; it is rejected by its size
            // with position 0 and is not read.
            QVERIFY(big.resize(ScriptChecker::kMaxScriptBytes + 1));
        }
        list += "zbig.d\r\n";
        expected += QDir::toNativeSeparators(dir.filePath(QStringLiteral("zbig.d"))) + QStringLiteral(":0: Datei zu groß (mehr als 128 MB)\n");
        writeFile(dir.filePath(QStringLiteral("all.src")), list);
        QProcess p;
        p.start(cli, { QStringLiteral("check"), dir.filePath(QStringLiteral("all.src")) });
        QVERIFY(p.waitForFinished(60000));
        // Although the files are checked in parallel, standard output must follow the order of the
        // list exactly, and the count summary goes to standard error.
        QCOMPARE(p.exitCode(), 2);
        QCOMPARE(QString::fromUtf8(p.readAllStandardOutput()), expected);
        QCOMPARE(QString::fromUtf8(p.readAllStandardError()), QStringLiteral("61 Dateien geprüft, 10 mit Fehlern\n"));
    }
};

// No widgets are used, so the test runs under a GUI-less application.
QTEST_GUILESS_MAIN(TstDaedalusGrammar)
#include "tst_daedalusgrammar.moc"
