// The shipped Daedalus grammar: what real scripts contain is accepted, broken scripts
// give the expected message and line, every script of the real trees passes, and the
// check command answers with its lines and exit codes.
#include "documents/textcodec.h"
#include "grammar/scriptcheck.h"
#include "testutil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QtTest>

using namespace Gold;

namespace {
QString table()
{
    return TestUtil::shippedData(QStringLiteral("Daedalus.cgt"));
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
} // namespace

class TstDaedalusGrammar : public QObject {
    Q_OBJECT
    ScriptChecker m_checker;

private slots:
    void initTestCase() { QVERIFY2(m_checker.loadTable(table()), qPrintable(m_checker.loadError())); }

    void accepted_data()
    {
        QTest::addColumn<QString>("script");
        QTest::newRow("empty file") << QString();
        QTest::newRow("only comments") << "// x\r\n/* y\r\n z */\r\n";
        QTest::newRow("var list with tabs")
            << "class C_NPC {\r\n\tVAR INT\tguild,level;\r\n\tvar string name[5];\r\n};\r\n";
        QTest::newRow("keywords in any case")
            << "FUNC VOID a() { IF (1) { RETURN; } ELSE { }; };\r\nFunc Int b(Var Int x) { Return x; };";
        QTest::newRow("identifiers with umlauts, @ and ^")
            << "const string Face_N_Tough_Lee_ähnlich = \"x\";\r\nvar int @a^b;\r\nvar int Übel, größe;";
        QTest::newRow("form feed") << "func void a() {\f};\r\n";
        QTest::newRow("if without closing semicolon") << "func void a() { if x { y = 1; } z = 2; };";
        QTest::newRow("else if chain")
            << "func int a() { if (x == 1) { return 1; } else if (x < 2) { return 2; } else { return 3; }; };";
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
        QTest::addColumn<QString>("script");
        QTest::addColumn<int>("message");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("text");
        QTest::newRow("missing semicolon")
            << "func void a() {\r\n\tx = 5\r\n\ty = 6;\r\n};\r\n"
            << int(ParseEngine::SyntaxError) << 3 << "Syntax Fehler: Etwas fehlt! Vor \"y\" erwartet: ";
        QTest::newRow("unclosed brace") << "func void a() {\r\n\tx = 5;\r\n"
                                        << int(ParseEngine::SyntaxError) << 3
                                        << "Syntax Fehler: Etwas fehlt! Vor dem Dateiende erwartet: ";
        QTest::newRow("unterminated comment") << "var int a;\n\n/* abc \"\n\nfunc void a() {};\n"
                                              << int(ParseEngine::CommentError) << 3
                                              << "Kommentar Error: Ende des Mehr-Zeilen-Kommentars nicht gefunden.";
        QTest::newRow("stray character") << "func void a()\r{\r x = 5 $ 3;\r};" << int(ParseEngine::LexicalError) << 3
                                         << "Syntax wurde nicht erkannt: $";
        QTest::newRow("keyword misspelt")
            << "var int a;\n\nfucn void b() {};\n"
            << int(ParseEngine::SyntaxError) << 3 << "Syntax Fehler: Etwas fehlt! Vor \"fucn\" erwartet: ";
        QTest::newRow("unterminated string") << "const string S = \"abc;\r\nvar int a;\r\n"
                                             << int(ParseEngine::LexicalError) << 1 << "Syntax wurde nicht erkannt: \"";
        QTest::newRow("stray comment end") << "var int a; */\n" << int(ParseEngine::SyntaxError) << 1 << "Vor \"*/\"";
        QTest::newRow("missing closing parenthesis")
            << "func void a() {\n if (x { };\n};" << int(ParseEngine::SyntaxError) << 2 << "Vor \"{\" erwartet: ";
    }
    void broken()
    {
        QFETCH(QString, script);
        QFETCH(int, message);
        QFETCH(int, line);
        QFETCH(QString, text);
        const CheckResult r = m_checker.checkText(script);
        QCOMPARE(int(r.message), message);
        QCOMPARE(r.line, line);
        QVERIFY2(r.text.contains(text), qPrintable(r.text));
    }

    // Every script that the real trees' source lists name is accepted.
    void realTrees()
    {
        const QStringList lists = TestUtil::corpusSourceLists();
        if (lists.isEmpty())
            QSKIP("no script trees under VELMORA_CORPORA (default ../shared/corpora)");
        for (const QString& gothicSrc : lists) {
            QStringList srcs { gothicSrc };
            const QDir system(QFileInfo(gothicSrc).absolutePath() + QStringLiteral("/../System"));
            for (const QString& s : system.entryList({ QStringLiteral("*.src") }, QDir::Files))
                srcs << system.filePath(s);
            int files = 0;
            QStringList failures;
            for (const QString& src : srcs)
                for (const QString& f : scriptsOfSourceList(src)) {
                    ++files;
                    const CheckResult r = m_checker.checkFile(f);
                    if (!r.accepted())
                        failures << QStringLiteral("%1:%2: %3").arg(f).arg(r.line).arg(r.text);
                }
            QVERIFY2(failures.isEmpty(), qPrintable(failures.mid(0, 20).join(u'\n')));
            QVERIFY2(files > 100, qPrintable(gothicSrc));
        }
    }

    // Source lists are read as the scan reads them: letter case, wildcards, comment
    // lines, quoted fields, nested lists after the list that names them.
    void sourceListResolution()
    {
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
        const QString cli = QStringLiteral(VELMORA_BUILD_DIR "/bin/velmora-cli");
        if (!QFileInfo::exists(cli))
            QSKIP("velmora-cli is not built");
        QTemporaryDir dir;
        const QString good = dir.filePath(QStringLiteral("good.d")), bad = dir.filePath(QStringLiteral("bad.d"));
        writeFile(good, "func void a() { x = 1; };\r\n");
        writeFile(bad, "func void a() {\r\n x = 1\r\n};\r\n");
        writeFile(dir.filePath(QStringLiteral("all.src")), "GOOD.D\r\nbad.d\r\n");
        writeFile(dir.filePath(QStringLiteral("broken.cgt")), "not a table");
        auto run = [&](const QStringList& args, QString* out = nullptr) {
            QProcess p;
            p.start(cli, QStringList { QStringLiteral("check") } + args);
            p.waitForFinished(60000);
            if (out)
                *out = QString::fromUtf8(p.readAllStandardOutput());
            return p.exitCode();
        };
        QString out;
        QCOMPARE(run({ good }, &out), 0);
        QCOMPARE(out, QString());
        QCOMPARE(run({ dir.filePath(QStringLiteral("all.src")) }, &out), 2);
        QVERIFY2(out.startsWith(bad + QStringLiteral(":3:1: Syntax Fehler: Etwas fehlt! Vor \"}\" erwartet: ")),
            qPrintable(out));
        QCOMPARE(out.count(u'\n'), 1);
        QCOMPARE(run({ dir.filePath(QStringLiteral("missing.d")) }), 1);
        QCOMPARE(run({}), 1);
        QCOMPARE(run({ QStringLiteral("--table"), dir.filePath(QStringLiteral("broken.cgt")), good }), 1);
        QCOMPARE(run({ QStringLiteral("--table"), table(), bad }), 2);
    }
};

QTEST_GUILESS_MAIN(TstDaedalusGrammar)
#include "tst_daedalusgrammar.moc"
