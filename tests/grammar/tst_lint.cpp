// The problems of scripts: every syntax error with the parse resuming after each, the
// seeded mistakes of a small tree caught line for line (and nothing on the lines
// without one), no false alarm about names, calls and argument types on the real trees
// and the script libraries, and velmora-cli lint with its lines and exit codes.
#include "base/textcodec.h"
#include "grammar/lint.h"
#include "testutil.h"

#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>
#include <thread>

using namespace Lint;

namespace {

// Path of the shipped Daedalus table, loaded once in initTestCase and shared by every test.
QString table()
{
    return TestUtil::shippedData(QStringLiteral("Daedalus.cgt"));
}

QString cli()
{
    return QStringLiteral(VELMORA_BUILD_DIR "/bin/velmora-cli");
}

// VELMORA_LIBRARIES wins, and otherwise the path is derived from the corpora directory. An empty
// result when it is not a directory makes scriptLibraries() skip.
QString scriptLibraries()
{
    QString d = qEnvironmentVariable("VELMORA_LIBRARIES");
    if (d.isEmpty())
        d = QStringLiteral(VELMORA_DEFAULT_CORPORA "/../libraries/ikarus-lego");
    return QFileInfo(d).isDir() ? QDir(d).absolutePath() : QString();
}

// index owns the parsed files. results holds one entry per checked file, in the order of the ids
// built in lintTrees. voices is filled by checkFiles and later handed to FileCheck for clashes.
struct Tree {
    std::unique_ptr<Symbols::SymbolIndex> index;
    std::vector<FileProblems> results;
    VoiceTable voices;
};

// Lints the trees of the source lists together, with the shipped Externals.d, as
// velmora-cli lint does.
std::unique_ptr<Tree> lintTrees(const QStringList& lists, const std::shared_ptr<const Gold::PreparedTable>& grammar)
{
    auto t = std::make_unique<Tree>();
    // Externals.d is handed to scriptsOf only while scripts is still empty, that is, for the first
    // list. A script named by two lists is kept once, in its first position.
    const QString engine = Symbols::indexPath(TestUtil::shippedData(QStringLiteral("Externals.d")));
    QStringList scripts;
    for (const QString& l : lists)
        for (const QString& s : Symbols::scriptsOf(l, scripts.isEmpty() ? engine : QString()))
            if (!scripts.contains(s))
                scripts << s;
    std::vector<std::vector<Problem>> syntax;
    // syntax receives one problem list per file slot, indexed by file id.
    t->index = readTree(scripts, engine, grammar, &syntax);
    // Only slots that hold a file other than the engine file are checked. So results[i] belongs to
    // ids[i], which the merge below relies on.
    std::vector<int> ids;
    for (int id = 0; id < t->index->fileSlots(); ++id)
        if (t->index->file(id) && !t->index->file(id)->engine)
            ids.push_back(id);
    t->results = checkFiles(*t->index, ids, nullptr, t->voices);
    for (size_t i = 0; i < ids.size(); ++i)
        t->results[i].problems = mergeProblems(std::move(syntax[size_t(ids[i])]), std::move(t->results[i].problems));
    return t;
}

QString describe(const FileProblems& r, const Problem& p)
{
    // Only the bare file name is used, matching the expected strings such as "DIA_Mistakes.d:14:2:
    // ...".
    return formatProblem(QFileInfo(r.file->path).fileName(), p);
}

struct Run {
    // code stays -1 when the process did not exit normally, so a crash never matches an expected
    // exit code.
    int code = -1;
    QString out, err;
};

Run runCli(const QStringList& args, const QString& dir)
{
    QProcess p;
    // Relative paths in args resolve against dir, which is why the expected output shows paths
    // relative to the fixture tree.
    p.setWorkingDirectory(dir);
    p.start(cli(), args);
    p.waitForFinished(120000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

} // namespace

class TstLint : public QObject {
    Q_OBJECT
    std::shared_ptr<const Gold::PreparedTable> m_table;
    // m_home is created after the table in initTestCase and deleted in cleanupTestCase.
    // readTreeFromAFeed places its unreadable script path inside it.
    TestUtil::IsolatedHome* m_home = nullptr;

private slots:
    void initTestCase()
    {
        Gold::ParseEngine e;
        // loadError explains a failed load. The prepared table is then kept, so each test's engine
        // calls setTable instead of loading the file again.
        QVERIFY2(e.loadCompiledGrammar(table()), qPrintable(e.loadError()));
        m_table = e.table();
        m_home = new TestUtil::IsolatedHome;
    }
    void cleanupTestCase() { delete m_home; }

    // Every syntax error of a text, each where its token starts, the parse resuming at
    // the next ';' or '}' of the same level; warnings in the text passed over are left
    // out.
    void syntaxRecovery_data()
    {
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<QStringList>("expected"); // "line:column CODE"
        QTest::newRow("accepted") << QByteArray("func void a() { x = 1; };\r\n") << QStringList();
        // Tabs count as one column. "\tx = 1 y" puts y at 3:8. After resuming at ';', "\tz = ;"
        // fails at its ';' at 4:6, and "w = 3;" passes.
        QTest::newRow("two statements in one body")
            << QByteArray("func void a()\n{\n\tx = 1 y = 2;\n\tz = ;\n\tw = 3;\n};\n")
            << QStringList {"3:8 E001", "4:6 E001"};
        // "func void a(var int x var int y)" fails at the second "var", 1:23. The body's "b = ;"
        // is not reported, because the whole function is skipped.
        QTest::newRow("error in a header skips the whole function")
            << QByteArray("func void a(var int x var int y) { b = ; };\nfunc void c() { d = ; };\n")
            << QStringList {"1:23 E001", "2:21 E001"};
        QTest::newRow("inner block closed by its brace")
            << QByteArray("func void a() {\n if (x == ) { y = 1; };\n z = ;\n};\n") << QStringList {"2:11 E001", "3:6 E001"};
        // The '}' right after "1" fails at 1:23. Recovery then still finds the error in the next
        // function at 2:21.
        QTest::newRow("missing semicolon before the closing brace")
            << QByteArray("func void a() { x = 1 };\nfunc void b() { y = ; };\n") << QStringList {"1:23 E001", "2:21 E001"};
        QTest::newRow("stray closing brace at file level")
            << QByteArray("};\n}\nfunc void a() { x = ; };\n") << QStringList {"1:1 E001", "2:1 E001", "3:21 E001"};
        QTest::newRow("error in a class and after it")
            << QByteArray("class C {\n var int a\n var int b;\n};\nvar int = 3;\n") << QStringList {"3:2 E001", "5:9 E001"};
        // '$' and a single-quoted character begin no token (E002), unlike the parse errors (E001).
        QTest::newRow("characters that begin no token")
            << QByteArray("var int $a;\nvar int b;\nfunc void c() { d = 'x'; };\n")
            << QStringList {"1:9 E002", "3:21 E002"};
        // The unclosed comment is reported once at its start, 2:1, as E003. The error inside
        // function b after it is never seen.
        QTest::newRow("unclosed comment ends the check")
            << QByteArray("func void a() { x = ; };\n/* open\nfunc void b() { y = ; };\n")
            << QStringList {"1:21 E001", "2:1 E003"};
        // The end of the text is reported at 3:1, the position after the last newline.
        QTest::newRow("end of the text inside a body")
            << QByteArray("func void a() {\n x = 1;\n") << QStringList {"3:1 E001"};
        QTest::newRow("many errors are bounded") << QByteArray(300, ')') << QStringList(); // checked below
    }
    void syntaxRecovery()
    {
        QFETCH(QByteArray, script);
        QFETCH(QStringList, expected);
        Gold::ParseEngine engine;
        engine.setTable(m_table);
        const std::vector<Problem> problems = syntaxProblems(engine, script);
        // This row only checks the bound: 300 stray ')' give at least one problem and at most 200.
        if (QByteArray(QTest::currentDataTag()) == "many errors are bounded") {
            QVERIFY(!problems.empty());
            QVERIFY(problems.size() <= 200);
            return;
        }
        QStringList got;
        for (const Problem& p : problems) {
            got << QStringLiteral("%1:%2 %3").arg(p.line).arg(p.column).arg(codeName(p.code));
            // Recovery never moves backward: the place a problem skips to lies at or after its own
            // offset.
            QVERIFY2(p.skippedTo >= p.offset, qPrintable(p.message));
        }
        QCOMPARE(got, expected);
    }

    // The seeded mistakes: each line that ends in "erwartet: CODE..." gets exactly those
    // problems, every other line of the small tree none.
    void seededMistakes()
    {
        const QString src = TestUtil::fixtures(QStringLiteral("lint/Content/Gothic.src"));
        const auto t = lintTrees({src}, m_table);
        QMap<QString, QStringList> expected;
        QMap<QString, QStringList> got;
        // A marked line ends, after trimming, in "erwartet: " followed by codes separated by
        // spaces. The key uses line + 1 because lineText is 0-based, while a problem's line is
        // 1-based.
        static const QRegularExpression marker(QStringLiteral("erwartet: ([EW0-9 ]+)$"));
        for (const FileProblems& r : t->results) {
            const QString name = QFileInfo(r.file->path).fileName();
            for (int line = 0; line < r.file->lineCount(); ++line) {
                const QRegularExpressionMatch m = marker.match(r.file->lineText(line).trimmed());
                if (m.hasMatch())
                    for (const QString& c : m.captured(1).split(u' ', Qt::SkipEmptyParts))
                        expected[QStringLiteral("%1:%2").arg(name).arg(line + 1)] << c;
            }
            for (const Problem& p : r.problems)
                got[QStringLiteral("%1:%2").arg(name).arg(p.line)] << codeName(p.code);
        }
        // Requiring more than 15 marked lines stops a fixture that lost its markers from passing
        // with both maps empty.
        QVERIFY(expected.size() > 15);
        // Sorting both sides makes the order of the codes on one line irrelevant. Duplicates are
        // kept, so a code expected twice must be reported twice.
        for (auto it = got.begin(); it != got.end(); ++it)
            it->sort();
        for (auto it = expected.begin(); it != expected.end(); ++it)
            it->sort();
        if (got != expected) {
            QStringList lines;
            for (const FileProblems& r : t->results)
                for (const Problem& p : r.problems)
                    lines << describe(r, p);
            QCOMPARE(got, expected);
        }
    }

    // What the messages say: the name, the numbers, the other place.
    void messages()
    {
        // Extra problems are allowed here. Only the listed messages must be present, with their
        // names, counts, types and other places; seededMistakes checks the exact set.
        const auto t = lintTrees({TestUtil::fixtures(QStringLiteral("lint/Content/Gothic.src"))}, m_table);
        QStringList all;
        for (const FileProblems& r : t->results)
            for (const Problem& p : r.problems)
                all << describe(r, p);
        const QStringList wanted {
            QStringLiteral("DIA_Mistakes.d:14:2: W001 Unbekannter Name „B_Sya“"),
            QStringLiteral("DIA_Mistakes.d:15:2: W002 Zu wenige Argumente für „B_Count“: 1 statt 2"),
            QStringLiteral("DIA_Mistakes.d:16:2: W002 Zu viele Argumente für „B_Count“: 3 statt 2"),
            QStringLiteral("DIA_Mistakes.d:17:10: W003 Argument 1 von „B_Count“ ist eine Zeichenkette (string), erwartet "
                           "wird eine Zahl (int)"),
            QStringLiteral("DIA_Mistakes.d:18:8: W003 Argument 1 von „B_Log“ ist eine Zahl (int), erwartet wird eine "
                           "Zeichenkette (string)"),
            QStringLiteral("DIA_Mistakes.d:19:2: W004 Zuweisung an die Konstante „MAX“"),
            QStringLiteral("DIA_Mistakes.d:21:7: W001 Unbekannte Klassenvariable „nmae“"),
            QStringLiteral("DIA_Mistakes.d:22:25: W007 Sprachausgabe „dia_test_hallo_15_00“ steht schon in "
                           "DIA_Mistakes.d:13: zwei Zeilen teilten sich eine Sounddatei"),
            QStringLiteral("DIA_Mistakes.d:23:25: W007 Sprachausgabe „DIA_Clean_15_00“ steht schon in "
                           "DIA_Clean.d:26: zwei Zeilen teilten sich eine Sounddatei"),
            QStringLiteral("DIA_Mistakes.d:29:14: W005 condition nennt die Funktion „DIA_Test_Weg_Condition“, die es "
                           "nicht gibt"),
            QStringLiteral("DIA_Mistakes.d:30:16: W005 information nennt „Hinrik“, das keine Funktion ist"),
            QStringLiteral("DIA_Mistakes.d:33:11: W006 „B_Log“ ist schon deklariert: Functions.d:11"),
            QStringLiteral("DIA_Mistakes.d:34:11: W006 „MAX“ ist schon deklariert: Constants.d:3"),
        };
        for (const QString& w : wanted)
            QVERIFY2(all.contains(w), qPrintable(w + QStringLiteral("\n\nall:\n") + all.join(u'\n')));
    }

    // In the window both places of a clash carry a problem; a document never saved is
    // checked against the tree like a file of it.
    void bothSidesAndUnsavedText()
    {
        const auto t = lintTrees({TestUtil::fixtures(QStringLiteral("lint/Content/Gothic.src"))}, m_table);
        Symbols::SymbolIndex& index = *t->index;
        const Symbols::FileSymbols* clean = nullptr;
        // The loop runs over every slot, so if several paths end in DIA_Clean.d, the last one
        // wins.
        for (int id = 0; id < index.fileSlots(); ++id)
            if (index.file(id) && index.file(id)->path.endsWith(QLatin1String("DIA_Clean.d")))
                clean = index.file(id);
        QVERIFY(clean);
        FileCheck what;
        // With bothSides, the earlier side of a voice clash is also reported, with the wording
        // "noch einmal". The voices table from the lint run supplies the other place.
        what.bothSides = true;
        what.voices = &t->voices;
        QStringList got;
        for (const Problem& p : checkFile(index, *clean, what))
            got << QStringLiteral("%1 %2").arg(codeName(p.code), p.message);
        QCOMPARE(got, QStringList {QStringLiteral("W007 Sprachausgabe „DIA_Clean_15_00“ steht noch einmal in "
                                                  "DIA_Mistakes.d:23: zwei Zeilen teilten sich eine Sounddatei")});

        // A text without a file that speaks a line of the tree and calls wrongly.
        const auto own = Symbols::parseFile(index.names(), QString(),
                                            "func void X() { AI_Output(self, other, \"DIA_CLEAN_15_01\"); B_Log(); };");
        QStringList unsaved;
        for (const Problem& p : checkFile(index, *own, what))
            unsaved << codeName(p.code);
        // The comparison is of an ordered list, so W007 must come before W002.
        QCOMPARE(unsaved, (QStringList {QStringLiteral("W007"), QStringLiteral("W002")}));
    }

    // The tree read on several threads is the index the symbol index builds itself: the
    // same files in the same order, the same declarations and places with the same names.
    void readTreeAsBuildIndex()
    {
        QStringList lists {TestUtil::fixtures(QStringLiteral("lint/Content/Gothic.src"))};
        lists << TestUtil::corpusSourceLists();
        for (const QString& src : lists) {
            const QStringList scripts = Symbols::scriptsOf(src);
            const auto a = Symbols::buildIndex(scripts);
            std::vector<std::vector<Problem>> syntax;
            // readTree runs with no engine file and 3 threads. It must give one syntax list per
            // slot and the same slots as buildIndex.
            const auto b = readTree(scripts, QString(), m_table, &syntax, 3);
            QCOMPARE(b->fileSlots(), a->fileSlots());
            QCOMPARE(syntax.size(), size_t(a->fileSlots()));
            for (int id = 0; id < a->fileSlots(); ++id) {
                const Symbols::FileSymbols& x = *a->file(id);
                const Symbols::FileSymbols& y = *b->file(id);
                QCOMPARE(y.path, x.path);
                QCOMPARE(y.symbols.size(), x.symbols.size());
                QCOMPARE(y.occurrences.size(), x.occurrences.size());
                QCOMPARE(y.atoms.size(), x.atoms.size());
                for (size_t i = 0; i < x.symbols.size(); ++i) {
                    // Atoms are numbers in each index's own name table, so they are compared
                    // through their folded names rather than directly.
                    QVERIFY(a->names().folded(x.symbols[i].atom) == b->names().folded(y.symbols[i].atom));
                    QCOMPARE(y.symbols[i].typeAtom == Symbols::NameTable::kNone, x.symbols[i].typeAtom == Symbols::NameTable::kNone);
                    if (x.symbols[i].typeAtom != Symbols::NameTable::kNone)
                        QVERIFY(a->names().folded(x.symbols[i].typeAtom) == b->names().folded(y.symbols[i].typeAtom));
                }
                for (size_t i = 0; i < x.occurrences.size(); ++i)
                    QVERIFY(a->names().folded(x.occurrences[i].atom) == b->names().folded(y.occurrences[i].atom));
                // Each file's atoms list must come out sorted from the threaded read.
                QVERIFY(std::is_sorted(y.atoms.begin(), y.atoms.end()));
            }
        }
    }

    // Scripts handed over one by one while they are being found (with pauses, and one
    // that cannot be read) give the index of the whole list, in the list's order, with
    // the same syntax errors and voice lines.
    void readTreeFromAFeed()
    {
        const QStringList scripts = Symbols::scriptsOf(TestUtil::fixtures(QStringLiteral("lint/Content/Gothic.src")));
        // At least 5 scripts are needed so that the unreadable path inserted at position 2 lands
        // inside the list.
        QVERIFY(scripts.size() >= 5);
        const QString missing = QDir(m_home->path()).filePath(QStringLiteral("Fehlt.d"));
        QStringList fed = scripts;
        fed.insert(2, missing);
        std::vector<std::vector<Problem>> wholeSyntax;
        VoiceTable wholeVoices;
        QStringList wholeUnreadable;
        // The whole list read with 2 threads is the baseline that the fed read must match.
        const auto whole = readTree(fed, QString(), m_table, &wholeSyntax, 2, &wholeUnreadable, &wholeVoices);

        ScriptQueue feed;
        // The finder pauses 5 ms before each script and closes the queue at the end, while
        // readTree reads the queue with 3 threads. The join after readTree keeps the thread from
        // outliving the locals it captures.
        std::thread finder([&] {
            for (const QString& p : fed) {
                QThread::msleep(5);
                feed.add(p);
            }
            feed.close();
        });
        std::vector<std::vector<Problem>> syntax;
        VoiceTable voices;
        QStringList unreadable;
        const auto index = readTree(feed, QString(), m_table, &syntax, 3, &unreadable, &voices);
        finder.join();
        // The missing script is reported as unreadable exactly once, the same way by the list and
        // by the feed. The slot counts must still agree.
        QCOMPARE(unreadable, QStringList {missing});
        QCOMPARE(wholeUnreadable, unreadable);
        QCOMPARE(index->fileSlots(), whole->fileSlots());
        QCOMPARE(syntax.size(), wholeSyntax.size());
        for (int id = 0; id < whole->fileSlots(); ++id) {
            QCOMPARE(index->file(id)->path, whole->file(id)->path);
            QCOMPARE(syntax[size_t(id)].size(), wholeSyntax[size_t(id)].size());
            // The voice lines counted per file must agree slot by slot, not only in total.
            QCOMPARE(voices.linesOf(*index, index->file(id))->size(), wholeVoices.linesOf(*whole, whole->file(id))->size());
        }
        QVERIFY(!voices.placesOf(QByteArray("DIA_CLEAN_15_00")).empty());

        // An empty feed is an empty index.
        ScriptQueue none;
        // The queue is closed before reading, so readTree must return at once with 0 slots. syntax
        // is simply reused.
        none.close();
        QCOMPARE(readTree(none, QString(), m_table, &syntax)->fileSlots(), 0);
    }

    // Arguments nested deep, in parentheses or behind signs, are judged in one pass: a
    // string in many parentheses is still a string; a signed string is not judged; a
    // call longer than a statement can sensibly be is passed over, not a hang or a crash.
    void deepArguments()
    {
        Symbols::SymbolIndex index;
        auto nested = [](int n) { return QByteArray(n, '(') + "\"x\"" + QByteArray(n, ')'); };
        index.addFile(QStringLiteral("/a.d"), "func int g(var int a) { return a; };\n"
                                              "func void f() { g(" + nested(1500) + "); g(" + nested(200000) + "); g("
                                                  + QByteArray(1000, '-') + "\"x\"); g(-(1)); };\n");
        const std::vector<Problem> p = checkFile(index, *index.file(0));
        QCOMPARE(p.size(), size_t(1));
        QCOMPARE(p.front().code, Code::ArgumentType);
        QCOMPARE(p.front().line, 2);
    }

    // The game's trees compile with the game's compiler: not one unknown name, argument
    // count or argument type, and no syntax error. Declarations made twice and voice
    // lines spoken twice that really are there are counted and shown.
    void realTrees()
    {
        const QStringList lists = TestUtil::corpusSourceLists();
        if (lists.isEmpty())
            QSKIP("no script trees under VELMORA_CORPORA (default ../shared/corpora)");
        for (const QString& src : lists) {
            checkNoFalseAlarm({src}, src);
            // The lists beside it (menus, camera, music, effects) are trees of their own.
            const QDir system(QFileInfo(src).absolutePath() + QStringLiteral("/../System"));
            for (const QString& s : system.entryList({QStringLiteral("*.src")}, QDir::Files))
                checkNoFalseAlarm({system.filePath(s)}, system.filePath(s), 1);
        }
    }

    // Ikarus and LeGo on top of the game's scripts, whose names they use.
    void scriptLibraries()
    {
        // The qualified name reaches the free function, which this slot of the same name hides.
        const QString root = ::scriptLibraries();
        const QStringList lists = TestUtil::corpusSourceLists();
        if (root.isEmpty() || lists.isEmpty())
            QSKIP("no script libraries (VELMORA_LIBRARIES, default ../shared/libraries/ikarus-lego) or no game tree "
                  "(VELMORA_CORPORA)");
        // The first Gothic.src found anywhere under the root is taken as the libraries' list.
        QDirIterator it(root, {QStringLiteral("Gothic.src")}, QDir::Files, QDirIterator::Subdirectories);
        QVERIFY2(it.hasNext(), qPrintable(root));
        const QString libs = it.next();
        for (const QString& src : lists)
            checkNoFalseAlarm({src, libs}, src + QStringLiteral(" + ") + libs);
    }

    // velmora-cli lint: one line per problem, the summary, and the exit codes.
    void commandLine_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("out");   // a line of standard output (empty: none)
        QTest::addColumn<QString>("err");   // a part of standard error
        // Problems give exit code 2. Each problem is a line on standard output with its path
        // relative to the working directory, and the count summary goes to standard error.
        QTest::newRow("problems")
            << QStringList {QStringLiteral("Content/Gothic.src")} << 2
            << QStringLiteral("Content/Story/Dialoge/DIA_Mistakes.d:14:2: W001 Unbekannter Name „B_Sya“")
            << QStringLiteral("5 Dateien geprüft, ");
        // With --summary, standard output lists the code, the count and the description, separated
        // by tabs.
        QTest::newRow("summary") << QStringList {QStringLiteral("--summary"), QStringLiteral("Content/Gothic.src")} << 2
                                 << QStringLiteral("W002\t3\tAnzahl der Argumente") << QString();
        QTest::newRow("a clean script alone") << QStringList {QStringLiteral("Content/_intern/Classes.d")} << 0
                                              << QString() << QStringLiteral("1 Dateien geprüft, 0 Probleme");
        QTest::newRow("three paths, one tree")
            << QStringList {QStringLiteral("Content/Story/Functions.d"), QStringLiteral("Content/_intern/Classes.d"),
                            QStringLiteral("Content/_intern/Constants.d")}
            << 0 << QString() << QStringLiteral("3 Dateien geprüft, 0 Probleme");
        // Without the classes the names it uses may stand anywhere: none is unknown.
        QTest::newRow("a script without the tree whose names it uses")
            << QStringList {QStringLiteral("Content/Story/Functions.d")} << 0 << QString()
            << QStringLiteral("Unbekannte Namen werden darum nicht gemeldet.\n1 Dateien geprüft, 0 Probleme");
        // Menu.d declares its own classes, so every name is checked and the unknown MENU_BACK_PIC
        // is reported.
        QTest::newRow("a tree of its own classes: every name checked")
            << QStringList {QStringLiteral("System/Menu.d")} << 2
            << QStringLiteral("System/Menu.d:10:12: W001 Unbekannter Name „MENU_BACK_PIC“")
            << QStringLiteral("1 Dateien geprüft, 1 Probleme");
        // Only the problems of the named files count. Standard error adds a note that C_NPC is not
        // declared in them.
        QTest::newRow("a part of a tree: its own mistakes only")
            << QStringList {QStringLiteral("Content/Story/Functions.d"), QStringLiteral("Content/Story/Dialoge/DIA_Mistakes.d")}
            << 2 << QStringLiteral("Content/Story/Dialoge/DIA_Mistakes.d:15:2: W002 Zu wenige Argumente für „B_Count“: 1 statt 2")
            << QStringLiteral("Hinweis: Die Skripte deklarieren die Klasse C_NPC nicht");
        // Usage errors, missing paths, a directory instead of a script, and a missing table all
        // exit with 1.
        QTest::newRow("no path") << QStringList() << 1 << QString() << QStringLiteral("Aufruf: velmora-cli lint");
        QTest::newRow("unknown switch") << QStringList {QStringLiteral("--fast"), QStringLiteral("Content/Gothic.src")}
                                        << 1 << QString() << QStringLiteral("Aufruf: velmora-cli lint");
        QTest::newRow("missing path") << QStringList {QStringLiteral("Content/Nichts.src")} << 1 << QString()
                                      << QStringLiteral("ist nicht vorhanden.");
        QTest::newRow("not a script") << QStringList {QStringLiteral("Content/Story")} << 1 << QString()
                                      << QStringLiteral("ist nicht vorhanden.");
        QTest::newRow("table missing")
            << QStringList {QStringLiteral("--table"), QStringLiteral("nichts.cgt"), QStringLiteral("Content/Gothic.src")}
            << 1 << QString() << QStringLiteral("Daedalus.CGT nicht gefunden!");
    }
    void commandLine()
    {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QString, out);
        QFETCH(QString, err);
        if (!QFile::exists(cli()))
            QSKIP("velmora-cli is not built");
        // The CLI runs in the lint fixture directory, so the relative paths of each row resolve
        // there.
        const Run r = runCli(QStringList {QStringLiteral("lint")} + args, TestUtil::fixtures(QStringLiteral("lint")));
        QVERIFY2(r.code == code, qPrintable(QStringLiteral("%1\n%2%3").arg(r.code).arg(r.out, r.err)));
        // An empty expected output requires standard output to be empty. Otherwise one whole
        // output line must equal it.
        if (out.isEmpty())
            QCOMPARE(r.out, QString());
        else
            QVERIFY2(r.out.split(u'\n').contains(out), qPrintable(r.out));
        // QString::contains with an empty string is true, so rows with no error text accept any
        // standard error.
        QVERIFY2(r.err.contains(err), qPrintable(r.err));
    }

private:
    void checkNoFalseAlarm(const QStringList& lists, const QString& label, int minFiles = 50)
    {
        const auto t = lintTrees(lists, m_table);
        QStringList alarms;
        int files = 0;
        QMap<QString, QStringList> real;
        for (const FileProblems& r : t->results) {
            ++files;
            for (const Problem& p : r.problems) {
                // These four codes are real findings in the trees. They are counted and printed,
                // with their first two places, but never fail the test. Every other code counts as
                // a false alarm.
                if (p.code == Code::Duplicate || p.code == Code::VoiceLine || p.code == Code::ConstantAssigned
                    || p.code == Code::InfoFunction)
                    real[codeName(p.code)] << r.file->path + u':' + QString::number(p.line) + u' ' + p.message;
                else
                    alarms << r.file->path + u':' + QString::number(p.line) + u':' + QString::number(p.column) + u' '
                            + codeName(p.code) + u' ' + p.message;
            }
        }
        for (auto it = real.constBegin(); it != real.constEnd(); ++it)
            qInfo().noquote() << label << it.key() << it.value().size() << "\n  " << it.value().mid(0, 2).join(QStringLiteral("\n   "));
        // minFiles, 50 unless given, stops a list that resolves to few files from passing with no
        // alarms.
        QVERIFY2(files >= minFiles, qPrintable(label));
        // Only the first 40 alarms are printed, while the message gives their full count.
        QVERIFY2(alarms.isEmpty(), qPrintable(QStringLiteral("%1: %2 false alarms\n").arg(label).arg(alarms.size())
                                                + alarms.mid(0, 40).join(u'\n')));
    }
};

QTEST_GUILESS_MAIN(TstLint)
#include "tst_lint.moc"
