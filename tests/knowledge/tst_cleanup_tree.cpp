// The clean-up helper on the real trees of the corpora folder: the filter step with the
// dialogue and NPC folders, then the occurrence step, as a modder runs them.
#include "base/textcodec.h"
#include "knowledge/clearscripts.h"
#include "knowledge/gothicparser.h"
#include "knowledge/keywordstore.h"
#include "knowledge/scandriver.h"
#include "knowledge/scriptcleanup.h"
#include "knowledge/sourcelist.h"
#include "testutil.h"
#include "widgets/prompts.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QtTest>

namespace {

// The tree's folder seen through a folder of links, so that VEK.src is written there and
// never into the shared tree.
QString linkedTree(const QString& content, const QString& into)
{
    for (const QFileInfo& fi : QDir(content).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
        QFile::link(fi.absoluteFilePath(), into + u'/' + fi.fileName());
    return into;
}

QString labelNumbers(const ClearScripts& w)
{
    QStringList out;
    for (const char* n : { "lblVar", "lblConst", "lblInstance", "lblfunc", "lblClass" })
        out << w.findChild<QLabel*>(QLatin1String(n))->text();
    return out.join(u' ');
}

} // namespace

class TestCleanupTree : public QObject {
    Q_OBJECT
private slots:
    void wholeTrees();
};

void TestCleanupTree::wholeTrees()
{
    const QStringList lists = TestUtil::corpusSourceLists();
    if (lists.isEmpty())
        QSKIP("no script trees under the corpora folder (set VELMORA_CORPORA)");
    TestUtil::IsolatedHome home(true);
    ScriptedPrompts prompts;
    Prompts::install(&prompts);
    GothicParser::showMainWindow = [] {};
    int trees = 0;
    for (const QString& original : lists) {
        const QString content = SourceList::OnlyPath(original);
        SourceList::Resolver resolver;
        const QString dialogues = resolver.resolveFolder(content, QStringLiteral("Story/Dialoge"));
        const QString npcs = resolver.resolveFolder(content, QStringLiteral("Story/Npc"));
        if (dialogues.isEmpty() || npcs.isEmpty())
            continue;
        ++trees;
        QTemporaryDir dir;
        const QString src = linkedTree(content, dir.path()) + u'/' + SourceList::OnlyFile(original);
        // As after the scan at start: the whole tree and the engine's functions are in the
        // store (its spoken lines and those of the dialogues together pass a list's limit).
        KeywordStore& store = KeywordStore::instance();
        store.clearAll();
        ScanDriver start(store);
        QCOMPARE(start.run(src), ScanDriver::Outcome::SourceList);
        const qsizetype npcCount = store.NpcList.size();

        ClearScripts::Context ctx;
        int builds = 0;
        ctx.buildDefinitions = [&builds] { ++builds; };
        ClearScripts w(std::move(ctx));
        w.show();
        w.findChild<QLineEdit*>(QStringLiteral("SRC"))->setText(src);
        w.findChild<QCheckBox*>(QStringLiteral("Check1"))->click();
        w.findChild<QCheckBox*>(QStringLiteral("Check2"))->click();
        w.Command2_Click();
        QTRY_VERIFY_WITH_TIMEOUT(w.findChild<QLabel*>(QStringLiteral("Label1"))->isVisible(), 60000);
        QVERIFY2(prompts.messages().isEmpty(), qPrintable(prompts.messages().join(u'\n')));

        // The counts are those of the chosen folders' scripts scanned on their own.
        KeywordStore alone;
        ScanDriver d(alone);
        d.withExternals = false;
        d.run(ScriptCleanup::filterListPath(src));
        QCOMPARE(labelNumbers(w),
            QStringLiteral("Var: %1 Const: %2 Inst: %3 Func: %4 Class: %5")
                .arg(alone.VarList.size())
                .arg(alone.ConstList.size())
                .arg(alone.InstanceList.size())
                .arg(alone.FuncList.size())
                .arg(alone.ClassList.size()));
        QVERIFY(alone.InstanceList.size() > 0);
        QCOMPARE(store.NpcList.size(), npcCount); // no NPC twice

        w.Command3_Click();
        QTRY_VERIFY_WITH_TIMEOUT(
            !w.scanning() && !w.findChild<QTimer*>(QStringLiteral("ParserEnde"))->isActive(), 60000);
        QVERIFY2(prompts.messages().isEmpty(), qPrintable(prompts.messages().join(u'\n')));
        QCOMPARE(builds, 2);
        QFile f(KeywordStore::occurrencePath());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        QVERIFY(bytes.endsWith("\r\n"));
        const QStringList lines = TextCodec::decode(bytes.left(bytes.size() - 2)).split(QStringLiteral("\r\n"));
        QVERIFY(lines.size() > 100);

        // Scripts by bare name, and which of them lie in the chosen folders.
        QHash<QString, QStringList> byName;
        for (const SourceList::ScriptRef& s : SourceList::expandToList(src))
            byName[s.bareName] << s.path;
        const ScriptCleanup::SkipRule chosen(src, ScriptCleanup::dialogueFolderText(), ScriptCleanup::npcFolderText());
        int looked = 0;
        const qsizetype every = std::max<qsizetype>(1, lines.size() / 300);
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QString& line = lines[i];
            const QStringList parts = line.split(u' ');
            QCOMPARE(parts.size(), 3);
            // Every token is a name of the chosen folders, found outside them.
            QVERIFY2(store.IsKnownKeyword(parts[2]), qPrintable(line));
            const QStringList paths = byName.value(parts[0]);
            QVERIFY2(!paths.isEmpty(), qPrintable(line));
            bool outside = false;
            for (const QString& p : paths)
                outside = outside || !chosen(p);
            QVERIFY2(outside, qPrintable(line));
            // The line named holds the token (looked at for a sample of the lines).
            if (paths.size() == 1 && i % every == 0) {
                ++looked;
                QFile script(paths.first());
                QVERIFY(script.open(QIODevice::ReadOnly));
                const QStringList text = TextCodec::splitLines(TextCodec::decode(script.readAll()));
                const int n = parts[1].toInt();
                QVERIFY2(n >= 1 && n <= text.size(), qPrintable(line));
                QVERIFY2(text[n - 1].contains(parts[2], Qt::CaseInsensitive), qPrintable(line));
            }
        }
        QVERIFY(looked > 0);

        // Known uses in the German Gothic II tree: NPC instances of Story/NPC inserted
        // into the world and fetched into their globals; a dialogue's function called from
        // an ambient info, and globals of the dialogues tested by the story and the log
        // entries. (No dialogue's info instance is named outside Story/Dialoge there.)
        if (original.contains(QLatin1String("g2-notr-de"))) {
            for (const char* known : { "Startup.d 2689 VLK_449_Lares", "Startup.d 3159 NONE_100_Xardas",
                     "NPC_Globals.d 527 NONE_100_Xardas", "NPC_Globals.d 537 VLK_449_Lares",
                     "B_AkilsSchaf_KommMit.d 23 B_KommMit", "B_CloseTopics_Mattes.d 120 Rod_WetteGewonnen",
                     "B_AssignDragonTalk_Swamp.d 36 DJG_SwampParty_GoGoGo",
                     "B_Dragon_Fire_Island.d 58 DragonEggCounter" })
                QVERIFY2(lines.contains(QLatin1String(known)), known);
            // The dialogue scripts, all named DIA_*, are passed by.
            for (const QString& line : lines)
                QVERIFY2(!line.startsWith(QLatin1String("DIA_")), qPrintable(line));
        }
        store.clearAll();
    }
    if (trees == 0)
        QSKIP("no tree with Story/Dialoge and Story/Npc under the corpora folder");
    GothicParser::showMainWindow = nullptr;
    if (GothicParser::exists())
        delete GothicParser::instance();
    Prompts::install(nullptr);
}

QTEST_MAIN(TestCleanupTree)
#include "tst_cleanup_tree.moc"
