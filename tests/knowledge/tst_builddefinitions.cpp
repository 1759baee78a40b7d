// The highlighting build: word file sections, groups and their order, the keywords
// file, the completion words, the two combo boxes, rebuilds, the shipped word file and
// engine declarations, and the keywords file round trip on real trees.
#include "base/programfolder.h"
#include "base/textcodec.h"
#include "knowledge/builddefinitions.h"
#include "knowledge/highlighting.h"
#include "knowledge/keywordsfile.h"
#include "knowledge/keywordstore.h"
#include "knowledge/scandriver.h"
#include "testutil.h"

#include <QComboBox>
#include <QRegularExpression>
#include <QTextEdit>
#include <QtTest>
#include <Qsci/qscilexer.h>
#include <Qsci/qsciscintilla.h>

namespace {

// Fixture names shared by several tests; the blank instance and the NPC with a blank first field
// show how blanks are handled, since the builds below skip the blank instance but still list the
// NPC row.
StoreNames sampleStore()
{
    StoreNames s;
    s.instances = {QStringLiteral("A"), QString(), QStringLiteral("B")};
    s.functions = {QStringLiteral("F")};
    s.variables = {QStringLiteral("V")};
    s.constants = {QStringLiteral("K")};
    s.classes = {QStringLiteral("C")};
    s.npcs = {{QStringLiteral("Xardas"), QStringLiteral("NONE_100_Xardas")}, {QString(), QStringLiteral("X")}};
    s.topics = {QStringLiteral("TOPIC_Bandits")};
    return s;
}

QStringList groupNames(const LanguageDefinition& d)
{
    QStringList n;
    // Group names are collected in definition order so order mismatches fail the comparison.
    for (const auto& g : d.groups)
        n << g.name;
    return n;
}

// Function name -> upper-cased parameter types, from a Daedalus declaration file.
QMultiHash<QString, QStringList> declaredFunctions(const QString& path)
{
    QFile f(path);
    QMultiHash<QString, QStringList> out;
    // A missing or unreadable file gives an empty hash, which callers treat as a reason to skip.
    if (!f.open(QIODevice::ReadOnly))
        return out;
    QString t = TextCodec::decode(f.readAll());
    t.remove(QRegularExpression(QStringLiteral("/\\*.*?\\*/"), QRegularExpression::DotMatchesEverythingOption));
    t.remove(QRegularExpression(QStringLiteral("//[^\\n]*")));
    // The return type is matched but not captured; group 1 is the name and group 2 the text up to
    // the first ")". For "func int Npc_IsDead(var C_NPC slf)" the entry becomes NPC_ISDEAD ->
    // [C_NPC].
    static const QRegularExpression fn(QStringLiteral("\\bfunc\\s+\\w+\\s+(\\w+)\\s*\\(([^)]*)\\)"),
                                       QRegularExpression::CaseInsensitiveOption);
    auto it = fn.globalMatch(t);
    while (it.hasNext()) {
        const auto m = it.next();
        QStringList types;
        // Each comma-separated parameter drops a leading "var" in any case and keeps its first
        // word as the type; an empty list "()" yields no types because the blank piece leaves no
        // words.
        for (const QString& p : m.captured(2).split(u',')) {
            QStringList w = p.simplified().split(u' ', Qt::SkipEmptyParts);
            if (!w.isEmpty() && w.first().compare(QLatin1String("var"), Qt::CaseInsensitive) == 0)
                w.removeFirst();
            if (!w.isEmpty())
                types << w.first().toUpper();
        }
        // A multi-hash keeps every declaration of a repeated name as its own entry.
        out.insert(m.captured(1).toUpper(), types);
    }
    return out;
}

} // namespace

class TestBuildDefinitions : public QObject {
    Q_OBJECT
private slots:
    void wordFile_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("c1");
        QTest::addColumn<QStringList>("c2");
        // Lines before the first marker are ignored, and a word ends at "<p\>".
        QTest::newRow("only C2") << QStringLiteral("x\r\n/C2\r\nAI_Output<p\\>(self, other, name)\r\nNpc_IsDead\r\n")
                                 << QStringList{} << QStringList{QStringLiteral("AI_Output"), QStringLiteral("Npc_IsDead")};
        // Markers match in any case; the rest of a marker line, here " func" with its leading
        // blank, becomes a word, while empty and whitespace-only lines are skipped.
        QTest::newRow("markers any case, rest of marker line is a word")
            << QStringLiteral("/c1 func\nvar\n\n   \n/C2\nx") << QStringList{QStringLiteral(" func"), QStringLiteral("var")}
            << QStringList{QStringLiteral("x")};
        // Any line containing "/" ends the section, so "b/c" closes section 1 and "lost" is
        // dropped until the next marker.
        QTest::newRow("slash ends the section")
            << QStringLiteral("/C1\na\nb/c\nlost\n/C2\nz") << QStringList{QStringLiteral("a")} << QStringList{QStringLiteral("z")};
        // An "endoffile" line in any case ends parsing, so "b" after it is lost.
        QTest::newRow("EndOfFile ends it")
            << QStringLiteral("/C1\na\nendoffile\nb") << QStringList{QStringLiteral("a")} << QStringList{};
        // A repeated marker does not reopen its section; words after the second /C1 are dropped.
        QTest::newRow("first marker only")
            << QStringLiteral("/C1\na\n/C1\nb") << QStringList{QStringLiteral("a")} << QStringList{};
        // Blanks around the word are trimmed as well as the text from "<p\>" on.
        QTest::newRow("word before <p\\> trimmed")
            << QStringLiteral("/C1\n  Wld_IsTime  <p\\>int (..)\n") << QStringList{QStringLiteral("Wld_IsTime")}
            << QStringList{};
    }
    void wordFile()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, c1);
        QFETCH(QStringList, c2);
        const WordFileSections s = parseWordFile(text);
        QCOMPARE(s[0], c1);
        QCOMPARE(s[1], c2);
        // Sections 3 to 6 stay empty when the text has no markers for them.
        for (int i = 2; i < 6; ++i)
            QVERIFY(s[size_t(i)].isEmpty());
    }

    void definitionGroups()
    {
        const HighlightBuild b =
            buildHighlighting(QStringLiteral("/C2\nAI_Output<p\\>(a)\n"), defaultColourTable(), sampleStore());
        // complete is set because the word file is not empty; compare the empty-file test below.
        QVERIFY(b.complete);
        QCOMPARE(b.daedalus.name, QStringLiteral("Deadalus"));
        QCOMPARE(groupNames(b.daedalus),
                 (QStringList{"Scope Keywords", "Line Comments", "Comments", "Strings", "Keywords1", "Keywords2",
                              "Keywords3", "Keywords4", "Keywords5", "Keywords6", "Instancen", "Func", "Var",
                              "Const", "Class", "Text"}));
        const auto& g = b.daedalus.groups;
        // Only group 0 is a scope, delimited and top-level, and it names itself as its parent; its
        // start and end tokens pair braces and brackets.
        QVERIFY(g[0].delimited && g[0].scope && g[0].topLevel);
        QCOMPARE(g[0].parents, QStringList{QStringLiteral("Scope Keywords")});
        QCOMPARE(g[0].colour, bgr(255, 0, 0));
        QCOMPARE(g[0].startTokens, (QStringList{"{", "["}));
        QCOMPARE(g[0].endTokens, (QStringList{"}", "]"}));
        QCOMPARE(g[1].startTokens, QStringList{"//"});
        QCOMPARE(g[2].endTokens, QStringList{"*/"});
        QCOMPARE(g[3].colour, bgr(128, 128, 128));
        // Each keyword group starts with a placeholder token and is followed by its section's
        // words; section 1 is empty here, so group 4 holds only the placeholder.
        QCOMPARE(g[4].startTokens, QStringList{"KeywordTokens1"});
        QCOMPARE(g[5].startTokens, (QStringList{"KeywordTokens2", "AI_Output"}));
        QCOMPARE(g[5].colour, bgr(255, 0, 0));
        // The blank instance from the fixture is left out of the instance group.
        QCOMPARE(g[10].startTokens, (QStringList{"KeywordsTokensInstancen", "A", "B"}));
        QCOMPARE(g[10].colour, bgr(128, 128, 0));
        QCOMPARE(g[14].colour, bgr(0, 0, 255));
        QCOMPARE(g[14].startTokens, (QStringList{"KeywordsTokensClass", "C"}));
        for (int i = 1; i < g.size(); ++i)
            QVERIFY(!g[i].scope);

        QCOMPARE(b.ini.name, QStringLiteral("INI Syntax"));
        QCOMPARE(groupNames(b.ini), (QStringList{"Scope Keywords", "Line Comments", "Comments", "Keywords1"}));
        // The INI keyword group always has 31 tokens, independent of the word file.
        QCOMPARE(b.ini.groups[3].startTokens.size(), 31);
        QCOMPARE(b.ini.groups[2].startTokens, QStringList{"["});

        // Word file words come first, then instances, functions, variables, constants and classes;
        // NPCs and topics are not added, and the blank instance is skipped.
        QCOMPARE(b.completionWords, (QStringList{"AI_Output", "A", "B", "F", "V", "K", "C"}));
        // Each keywords file line ends in CRLF and starts with a prefix for its kind, such as
        // "INSTANCE " with "(C_INFO" or "FUNC VOID ".
        QCOMPARE(b.keywordsFile, QByteArray("INSTANCE A(C_INFO\r\nINSTANCE B(C_INFO\r\nFUNC VOID F\r\nVAR INT V\r\n"
                                            "CONST INT K\r\nCLASS C\r\n"));
        QCOMPARE(b.npcItems.size(), 2);
        QCOMPARE(b.npcItems[0].text, QStringLiteral("Xardas  NONE_100_Xardas"));
        QCOMPARE(b.npcItems[1].text, QStringLiteral("  X"));
        // Item data holds the 1-based position in its list: the second NPC gets 2, the first topic
        // 1.
        QCOMPARE(b.npcItems[1].data, 2);
        QCOMPARE(b.topicItems[0].data, 1);
    }

    void emptyWordFileStopsEarly()
    {
        // An empty word file makes the build stop before it fills the completion words, the
        // keywords file or the lists.
        const HighlightBuild b = buildHighlighting(QString(), defaultColourTable(), sampleStore());
        QVERIFY(!b.complete);
        QVERIFY(b.completionWords.isEmpty());
        QVERIFY(b.keywordsFile.isEmpty());
        QVERIFY(b.npcItems.isEmpty());
    }

    void completionCap()
    {
        StoreNames s;
        // Five kinds of 32768 names each far exceed kMaxCompletionWords, so the list is cut at the
        // cap with the word file's "w" kept first.
        for (int i = 0; i < 32768; ++i)
            s.instances << QStringLiteral("I%1").arg(i);
        s.functions = s.instances;
        s.variables = s.instances;
        s.constants = s.instances;
        s.classes = s.instances;
        const HighlightBuild b = buildHighlighting(QStringLiteral("/C1\nw\n"), defaultColourTable(), s);
        QCOMPARE(b.completionWords.size(), kMaxCompletionWords);
        QCOMPARE(b.completionWords.first(), QStringLiteral("w"));
        // The keywords file still lists every name.
        QCOMPARE(b.keywordsFile.count('\n'), 5 * 32768);
    }

    void isIni_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("ini");
        QTest::newRow("ini") << QStringLiteral("test.ini") << true;
        QTest::newRow("INI upper") << QStringLiteral("MOD.INI") << true;
        QTest::newRow("script") << QStringLiteral("test.d") << false;
        // Only the final suffix counts, in any case, so "x.ini.d" is a script.
        QTest::newRow("ini inside") << QStringLiteral("x.ini.d") << false;
    }
    void isIni()
    {
        QFETCH(QString, name);
        QFETCH(bool, ini);
        QCOMPARE(isIniDocument(name), ini);
    }

    // The build on a window: keywords file, combo boxes, lexer; a rebuild replaces
    // what the last one made; a build while one runs is refused.
    void buildOnWindow()
    {
        TestUtil::IsolatedHome home(false);
        QWidget w;
        auto* wordfile = new QTextEdit(&w);
        wordfile->setObjectName(QStringLiteral("Wordfile"));
        wordfile->setPlainText(QStringLiteral("/C1\nfunc\n"));
        auto* npc = new QComboBox(&w);
        npc->setObjectName(QStringLiteral("Npc"));
        npc->setEditable(true);
        auto* topic = new QComboBox(&w);
        topic->setObjectName(QStringLiteral("Topic"));
        auto* ed = new QsciScintilla(&w);
        ed->setObjectName(QStringLiteral("Ausgabe"));

        HighlightTargets targets;
        // The word file is read through this callback at build time, so edits to the text edit
        // show up in the next rebuild.
        targets.wordFile = [wordfile] { return wordfile->toPlainText(); };
        targets.editor = ed;
        targets.lists = HighlightTargets::intoComboBoxes(npc, topic);

        StoreNames s = sampleStore();
        Highlighting& h = Highlighting::instance();
        // The lambda captures s by reference so changes to s below reach the rebuild; the source
        // is cleared at the end because the singleton outlives this test.
        h.setStoreSource([&s] { return s; });
        QVERIFY(h.buildDefinitions(targets));
        QCOMPARE(npc->count(), 2);
        // The position data from the build arrives as combo item data.
        QCOMPARE(npc->itemData(1).toInt(), 2);
        QCOMPARE(topic->count(), 1);
        QVERIFY(ed->lexer());
        QCOMPARE(QString::fromLatin1(ed->lexer()->language()), QStringLiteral("Deadalus"));
        // The keywords file is written into the program folder inside the isolated home.
        QFile vek(ProgramFolder::file(QStringLiteral("Keywords.vek")));
        QVERIFY(vek.open(QIODevice::ReadOnly));
        QVERIFY(vek.readAll().startsWith("INSTANCE A(C_INFO\r\n"));
        vek.close();
        QCOMPARE(h.completionWords().size(), 7);

        s.topics << QStringLiteral("TOPIC_Two");
        npc->setEditText(QStringLiteral("typed"));
        QVERIFY(h.buildDefinitions(targets));
        // The rebuild replaces items instead of appending: NPCs stay at 2, topics grow to 2 with
        // the new one, and text typed into the editable combo survives.
        QCOMPARE(npc->count(), 2);
        QCOMPARE(npc->currentText(), QStringLiteral("typed"));
        QCOMPARE(topic->count(), 2);
        QCOMPARE(h.completionWords().size(), 7);
        // Group 4 now also holds "func" from the word file's section 1.
        QCOMPARE(h.daedalus().groups[4].startTokens, (QStringList{"KeywordTokens1", "func"}));

        // An INI document keeps its INI lexer across a rebuild.
        h.setLanguageForDocument(ed, QStringLiteral("Mod.INI"));
        QCOMPARE(QString::fromLatin1(ed->lexer()->language()), QStringLiteral("INI Syntax"));
        QVERIFY(h.buildDefinitions(targets));
        // The rebuild keeps the INI lexer; switching back to a .d name restores the Deadalus
        // lexer.
        QCOMPARE(QString::fromLatin1(ed->lexer()->language()), QStringLiteral("INI Syntax"));
        h.setLanguageForDocument(ed, QStringLiteral("test.d"));
        QCOMPARE(QString::fromLatin1(ed->lexer()->language()), QStringLiteral("Deadalus"));

        // Re-entry is refused.
        bool inner = true;
        // ctx owns the connection and is destroyed before w, so the handler cannot run after the
        // test.
        QObject ctx;
        // The handler runs while the outer build inserts NPC rows, so the inner call is made
        // during a build and must return false.
        connect(npc->model(), &QAbstractItemModel::rowsInserted, &ctx, [&] { inner = h.buildDefinitions(targets); });
        QVERIFY(h.buildDefinitions(targets));
        QVERIFY(!inner);
        h.setStoreSource(nullptr);
    }

    // Every function the engine declares is in our Externals.d with the same
    // parameter types, and in section 2 of our word file.
    void externalsCoverEngine()
    {
        const QString root = TestUtil::corpora();
        // Corpus-based tests skip when no script trees are configured.
        if (root.isEmpty())
            QSKIP("no script trees in VELMORA_CORPORA or ../shared/corpora");
        const auto engine = declaredFunctions(
            root + QStringLiteral("/g2-notr-de/_work/Data/Scripts/Content/AI/AI_Intern/Externals.d"));
        if (engine.isEmpty())
            QSKIP("the corpus has no Externals.d");
        const auto ours = declaredFunctions(TestUtil::shippedData(QStringLiteral("Externals.d")));
        QFile wf(TestUtil::shippedData(QStringLiteral("Wordfile.txt")));
        QVERIFY(wf.open(QIODevice::ReadOnly));
        const WordFileSections sec = parseWordFile(TextCodec::decode(wf.readAll()));
        QSet<QString> c2;
        for (const QString& w : sec[1])
            c2.insert(w.toUpper());
        for (auto it = engine.cbegin(); it != engine.cend(); ++it) {
            // Every declaration of the name in our file is checked, and any one with the same type
            // list passes; a failure prints the name and its types.
            QVERIFY2(ours.values(it.key()).contains(it.value()),
                     qPrintable(it.key() + QStringLiteral(" (") + it.value().join(u',') + u')'));
            QVERIFY2(c2.contains(it.key()), qPrintable(it.key()));
        }
    }

    // Each section of the shipped word file holds words, none with a blank.
    void shippedWordFile()
    {
        QFile wf(TestUtil::shippedData(QStringLiteral("Wordfile.txt")));
        QVERIFY(wf.open(QIODevice::ReadOnly));
        const WordFileSections sec = parseWordFile(TextCodec::decode(wf.readAll()));
        for (int i = 0; i < 6; ++i) {
            // All six sections must hold words; a failure message shows the 1-based section
            // number.
            QVERIFY2(!sec[size_t(i)].isEmpty(), qPrintable(QString::number(i + 1)));
            for (const QString& w : sec[size_t(i)])
                QVERIFY2(!w.contains(u' ') && !w.contains(u'\t'), qPrintable(w));
        }
    }

    // Scan a real tree, build, read the keywords file back into an empty store: every
    // instance, function, variable, constant and class comes back in its own list.
    void keywordsRoundTrip()
    {
        const QStringList lists = TestUtil::corpusSourceLists();
        if (lists.isEmpty())
            QSKIP("no script trees in VELMORA_CORPORA or ../shared/corpora");
        for (const QString& src : lists) {
            // Each tree is scanned in its own isolated home, so the keywords file of one tree does
            // not affect the next.
            TestUtil::IsolatedHome home;
            KeywordStore scanned;
            ScanDriver driver(scanned);
            driver.run(src);
            // More than 100 functions shows the scan really covered a script tree.
            QVERIFY(scanned.FuncList.size() > 100);
            const HighlightBuild b =
                buildHighlighting(QStringLiteral("/C1\nfunc\n"), defaultColourTable(), storeNamesOf(scanned));
            const QString path = home.file(QStringLiteral("Keywords.vek"));
            QVERIFY(writeKeywordsFile(path, b.keywordsFile));

            KeywordStore back;
            // The file is read back into an empty store so every name in it comes from the written
            // file.
            QVERIFY(KeywordsFile::read(path, back));
            const StoreNames a = storeNamesOf(scanned), r = storeNamesOf(back);
            // Blank names are removed from the scanned lists because the build leaves them out of
            // the keywords file; the order of the rest must match.
            auto nonEmpty = [](QStringList l) {
                l.removeAll(QString());
                return l;
            };
            QCOMPARE(r.instances, nonEmpty(a.instances));
            QCOMPARE(r.functions, nonEmpty(a.functions));
            QCOMPARE(r.variables, nonEmpty(a.variables));
            QCOMPARE(r.constants, nonEmpty(a.constants));
            QCOMPARE(r.classes, nonEmpty(a.classes));
        }
    }
};

// QTEST_MAIN supplies main, creating the application and running every private slot in order.
QTEST_MAIN(TestBuildDefinitions)
#include "tst_builddefinitions.moc"
