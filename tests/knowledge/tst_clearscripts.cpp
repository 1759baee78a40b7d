// The clean-up helper ClearScripts: its controls and enable rules, the filter list, the
// filter step and the occurrence step on a small tree, steps that cannot run or are
// given up, and the menu item of the main window that opens it.
#include "app/vek2.h"
#include "base/settings.h"
#include "documents/documentmanager.h"
#include "editor/scripteditor.h"
#include "knowledge/clearscripts.h"
#include "knowledge/gothicparser.h"
#include "knowledge/keywordstore.h"
#include "knowledge/scriptcleanup.h"
#include "knowledge/sourcelist.h"
#include "testutil.h"
#include "widgets/prompts.h"

#include <QApplication>
#include <QCheckBox>
#include <QDirIterator>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

namespace {

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A copy of the fixture tree, since the helper writes VEK.src beside its list.
void copyTree(const QString& from, const QString& to)
{
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        const QString target = to + u'/' + QDir(from).relativeFilePath(f);
        QDir().mkpath(QFileInfo(target).path());
        QVERIFY(QFile::copy(f, target));
    }
}

QString counts(const ClearScripts& w)
{
    QStringList out;
    for (const char* n : { "lblVar", "lblConst", "lblInstance", "lblfunc", "lblClass" })
        out << w.findChild<QLabel*>(QLatin1String(n))->text();
    return out.join(u' ');
}

} // namespace

class TestClearScripts : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void controlsAndEnableRules();
    void filterListText_data();
    void filterListText();
    void skipRule_data();
    void skipRule();
    void steps_data();
    void steps();
    void afterWholeTreeScanWithFullLists();
    void filterListNotWritable();
    void foldersWithoutScripts();
    void occurrenceFileNotWritable();
    void missingListAfterChoice();
    void filterStepGivenUp();
    void occurrenceStepGivenUpKeepsLastFile();
    void menuItem();
    void menuItemAsksAboutChanges_data();
    void menuItemAsksAboutChanges();
    void closedDuringScan();

private:
    ClearScripts* makeHelper();
    void check(ClearScripts& w, bool dialogues, bool npcs);
    void runFilterStep(ClearScripts& w);

    std::unique_ptr<TestUtil::IsolatedHome> m_home;
    std::unique_ptr<QTemporaryDir> m_tree;
    std::unique_ptr<ScriptedPrompts> m_prompts;
    int m_builds = 0;
    QString m_src;
};

void TestClearScripts::init()
{
    // With the shipped Externals.d: the helper's scans must leave it out.
    m_home = std::make_unique<TestUtil::IsolatedHome>(true);
    QVERIFY(QFileInfo::exists(m_home->file(QStringLiteral("Externals.d"))));
    m_prompts = std::make_unique<ScriptedPrompts>();
    Prompts::install(m_prompts.get());
    m_tree = std::make_unique<QTemporaryDir>();
    copyTree(TestUtil::fixtures(QStringLiteral("knowledge/cleanup")), m_tree->path());
    m_src = m_tree->filePath(QStringLiteral("Gothic.src"));
    Settings::ScanSourceList.set(m_src);
    KeywordStore& store = KeywordStore::instance();
    store.clearAll();
    store.addVar(QStringLiteral("int"), QStringLiteral("Alt_Var"));
    store.addFunc(QStringLiteral("Alt_Func"), QStringLiteral("void"), QString());
    store.addNpc(QStringLiteral("Alter"), QStringLiteral("Alt_Npc"));
    store.addTopic(QStringLiteral("TOPIC_Alt"));
    store.addOutput({ QStringLiteral("Alt_15_00"), {}, 1, {}, {}, {} });
    m_builds = 0;
    GothicParser::showMainWindow = [] {};
    // A fresh scan window for every case.
    if (GothicParser::exists())
        delete GothicParser::instance();
}

void TestClearScripts::cleanup()
{
    if (GothicParser::exists())
        delete GothicParser::instance();
    GothicParser::showMainWindow = nullptr;
    GothicParser::clear = false;
    KeywordStore::instance().cleanupMode = false;
    KeywordStore::instance().closeAllFiles();
    KeywordStore::instance().clearAll();
    Prompts::install(nullptr);
    m_prompts.reset();
    m_tree.reset();
    m_home.reset();
}

ClearScripts* TestClearScripts::makeHelper()
{
    ClearScripts::Context ctx;
    ctx.buildDefinitions = [this] { ++m_builds; };
    auto* w = new ClearScripts(std::move(ctx));
    w->show();
    return w;
}

void TestClearScripts::check(ClearScripts& w, bool dialogues, bool npcs)
{
    auto* c1 = w.findChild<QCheckBox*>(QStringLiteral("Check1"));
    auto* c2 = w.findChild<QCheckBox*>(QStringLiteral("Check2"));
    if (c1->isChecked() != dialogues)
        QTest::mouseClick(c1, Qt::LeftButton, {}, QPoint(4, c1->height() / 2));
    if (c2->isChecked() != npcs)
        QTest::mouseClick(c2, Qt::LeftButton, {}, QPoint(4, c2->height() / 2));
    QCOMPARE(c1->isChecked(), dialogues);
    QCOMPARE(c2->isChecked(), npcs);
}

void TestClearScripts::runFilterStep(ClearScripts& w)
{
    w.Command2_Click();
    QTRY_VERIFY(!w.scanning());
    QVERIFY(w.findChild<QLabel*>(QStringLiteral("Label1"))->isVisible());
}

void TestClearScripts::controlsAndEnableRules()
{
    std::unique_ptr<ClearScripts> w(makeHelper());
    QCOMPARE(w->windowTitle(), QStringLiteral("Highlight-hilfe zum Scripte bereinigen"));
    const QList<QPair<QString, QString>> titles = {
        { QStringLiteral("Frame1"), QStringLiteral("Schritt 1: Die gothic.src als Grundlage angeben:") },
        { QStringLiteral("Frame2"), QStringLiteral("Schritt 2: Die Ordner bestimmen die geleert werden sollen:") },
        { QStringLiteral("Frame3"), QStringLiteral("Schritt 3: Angegebene Ordner filtern") },
        { QStringLiteral("Frame4"), QStringLiteral("sonstige Scripte durchgehen und Vermerke notieren") }
    };
    for (const auto& t : titles)
        QCOMPARE(w->findChild<QGroupBox*>(t.first)->title(), t.second);
    const QList<QPair<QString, QString>> texts = { { QStringLiteral("Command1"), QStringLiteral("Durchsuchen") },
        { QStringLiteral("Command2"), QStringLiteral("angegebene Scripte filtern") },
        { QStringLiteral("Command3"), QStringLiteral("sonstige durchgehen") },
        { QStringLiteral("Check1"), QStringLiteral("Dialoge") }, { QStringLiteral("Check2"), QStringLiteral("Npcs") },
        { QStringLiteral("Status"), QStringLiteral("Status") }, { QStringLiteral("lblVar"), QStringLiteral("Var: 0") },
        { QStringLiteral("lblConst"), QStringLiteral("Const: 0") },
        { QStringLiteral("lblInstance"), QStringLiteral("Inst: 0") },
        { QStringLiteral("lblfunc"), QStringLiteral("Func: 0") },
        { QStringLiteral("lblClass"), QStringLiteral("Class: 0") } };
    for (const auto& t : texts)
        QCOMPARE(w->findChild<QWidget*>(t.first)->property("text").toString(), t.second);
    auto* label1 = w->findChild<QLabel*>(QStringLiteral("Label1"));
    QVERIFY(label1->text().startsWith(QStringLiteral("Nun sind alle gefilterten Keywords in der keywords.vek")));
    QVERIFY(!label1->isVisible());
    QVERIFY(!w->findChild<QTimer*>(QStringLiteral("ParserEnde"))->isActive());

    // The list from the scan window's setting exists: the boxes can be ticked, the
    // filter step waits for one of them.
    auto* src = w->findChild<QLineEdit*>(QStringLiteral("SRC"));
    auto* c1 = w->findChild<QCheckBox*>(QStringLiteral("Check1"));
    auto* c2 = w->findChild<QCheckBox*>(QStringLiteral("Check2"));
    auto* cmd2 = w->findChild<QPushButton*>(QStringLiteral("Command2"));
    auto* cmd3 = w->findChild<QPushButton*>(QStringLiteral("Command3"));
    QCOMPARE(src->text(), m_src);
    QVERIFY(c1->isEnabled() && c2->isEnabled());
    QVERIFY(!cmd2->isEnabled() && !cmd3->isEnabled());
    check(*w, true, false);
    QCOMPARE(w->pathDia(), QStringLiteral("Story\\Dialoge\\"));
    QCOMPARE(w->pathNpc(), QString());
    QVERIFY(cmd2->isEnabled());
    check(*w, true, true);
    QCOMPARE(w->pathNpc(), QStringLiteral("Story\\Npc\\"));
    check(*w, false, true);
    QCOMPARE(w->pathDia(), QString());
    QVERIFY(cmd2->isEnabled());
    check(*w, false, false);
    QVERIFY(!cmd2->isEnabled());

    // A path that names no file unticks and disables both boxes, and the filter step
    // with them; the folder texts go.
    check(*w, true, true);
    src->setText(m_tree->filePath(QStringLiteral("Fehlt.src")));
    QVERIFY(!c1->isEnabled() && !c2->isEnabled());
    QVERIFY(!c1->isChecked() && !c2->isChecked());
    QCOMPARE(w->pathDia() + w->pathNpc(), QString());
    QVERIFY(!cmd2->isEnabled());
    src->setText(m_src);
    QVERIFY(c1->isEnabled() && !c1->isChecked());

    // "Durchsuchen" opens the dialog at the list and takes what is chosen.
    m_prompts->files << m_tree->filePath(QStringLiteral("Story/Globals.d"));
    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
    QCOMPARE(m_prompts->records.last().kind, QStringLiteral("open"));
    QCOMPARE(m_prompts->records.last().filter, QStringLiteral("Gothic.src|Gothic.src"));
    QCOMPARE(m_prompts->records.last().text, QStringLiteral("Gothic.src"));
    QCOMPARE(src->text(), m_tree->filePath(QStringLiteral("Story/Globals.d")));
    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton); // cancelled
    QCOMPARE(src->text(), m_tree->filePath(QStringLiteral("Story/Globals.d")));
}

void TestClearScripts::filterListText_data()
{
    QTest::addColumn<bool>("dialogues");
    QTest::addColumn<bool>("npcs");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("both") << true << true << QByteArray("Story\\Dialoge\\DIA_*.d\r\nStory\\Npc\\*.d\r\n");
    QTest::newRow("dialogues") << true << false << QByteArray("Story\\Dialoge\\DIA_*.d\r\n*.d\r\n");
    QTest::newRow("npcs") << false << true << QByteArray("DIA_*.d\r\nStory\\Npc\\*.d\r\n");
}

void TestClearScripts::filterListText()
{
    QFETCH(bool, dialogues);
    QFETCH(bool, npcs);
    QFETCH(QByteArray, text);
    // Written beside the list, replacing what stood there.
    writeFile(m_tree->filePath(QStringLiteral("VEK.src")), "alt\r\nalt\r\nalt\r\n");
    QVERIFY(ScriptCleanup::writeFilterList(m_src, dialogues ? ScriptCleanup::dialogueFolderText() : QString(),
        npcs ? ScriptCleanup::npcFolderText() : QString()));
    QCOMPARE(ScriptCleanup::filterListPath(m_src), m_tree->filePath(QStringLiteral("VEK.src")));
    QCOMPARE(readFile(m_tree->filePath(QStringLiteral("VEK.src"))), text);
}

void TestClearScripts::skipRule_data()
{
    QTest::addColumn<QString>("dialogues");
    QTest::addColumn<QString>("npcs");
    QTest::addColumn<QString>("script");
    QTest::addColumn<bool>("skipped");
    const QString d = ScriptCleanup::dialogueFolderText();
    const QString n = ScriptCleanup::npcFolderText();
    QTest::newRow("dialogue") << d << n << "Story/Dialoge/DIA_X.d" << true;
    QTest::newRow("other letter case") << d << n << "STORY/dialoge/x.d" << true;
    QTest::newRow("npc folder as on disk") << d << n << "Story/NPC/BAU_1.d" << true;
    QTest::newRow("folder below") << d << n << "Story/NPC/Monster/Wolf.d" << false;
    QTest::newRow("other folder") << d << n << "Story/B_Story/B_Kapitel.d" << false;
    QTest::newRow("beside the list") << d << n << "Beside.d" << false;
    QTest::newRow("beside, one box empty") << d << QString() << "Beside.d" << true;
    QTest::newRow("npc, its box empty") << d << QString() << "Story/NPC/BAU_1.d" << false;
    QTest::newRow("a name that only starts alike") << d << n << "Story/Dialoge2/x.d" << false;
}

void TestClearScripts::skipRule()
{
    QFETCH(QString, dialogues);
    QFETCH(QString, npcs);
    QFETCH(QString, script);
    QFETCH(bool, skipped);
    const ScriptCleanup::SkipRule rule(QStringLiteral("/mod/Content/Gothic.src"), dialogues, npcs);
    QCOMPARE(rule(QStringLiteral("/mod/Content/") + script), skipped);
    // A list given with "." and ".." finds the same folders.
    const ScriptCleanup::SkipRule dotted(QStringLiteral("/mod/x/../Content/./Gothic.src"), dialogues, npcs);
    QCOMPARE(dotted(QStringLiteral("/mod/Content/") + script), skipped);
}

void TestClearScripts::steps_data()
{
    QTest::addColumn<bool>("dialogues");
    QTest::addColumn<bool>("npcs");
    QTest::addColumn<QString>("counts");
    QTest::addColumn<QByteArray>("occurrences");
    // Declared in the chosen folders, by the five lists: var, const, instance, func,
    // class (a class's members are variables).
    QTest::newRow("both") << true << true << "Var: 2 Const: 1 Inst: 2 Func: 3 Class: 1"
                          << QByteArray("Wolf.d 1 BAU_1_Bauer\r\n"
                                        "B_Kapitel.d 3 DIA_BAUER_HALLO\r\n"
                                        "B_Kapitel.d 4 BAU_1_Bauer\r\n"
                                        "B_Kapitel.d 5 Bauer_Gelaufen\r\n"
                                        "Beside.d 1 BAU_1_Bauer\r\n");
    // The second line of VEK.src is *.d: the scripts beside the list are filtered, and
    // passed by in the occurrence step.
    QTest::newRow("dialogues only") << true << false << "Var: 3 Const: 1 Inst: 1 Func: 3 Class: 1"
                                    << QByteArray("B_Kapitel.d 3 DIA_BAUER_HALLO\r\n"
                                                  "B_Kapitel.d 5 Bauer_Gelaufen\r\n");
    QTest::newRow("npcs only") << false << true << "Var: 0 Const: 0 Inst: 1 Func: 1 Class: 0"
                               << QByteArray("Wolf.d 1 BAU_1_Bauer\r\n"
                                             "DIA_BAU_1_Bauer.d 3 BAU_1_Bauer\r\n"
                                             "B_Kapitel.d 4 BAU_1_Bauer\r\n");
}

void TestClearScripts::steps()
{
    QFETCH(bool, dialogues);
    QFETCH(bool, npcs);
    QFETCH(QString, counts);
    QFETCH(QByteArray, occurrences);
    KeywordStore& store = KeywordStore::instance();
    std::unique_ptr<ClearScripts> w(makeHelper());
    check(*w, dialogues, npcs);
    auto* pb = w->findChild<QProgressBar*>(QStringLiteral("PB"));
    auto* status = w->findChild<QLabel*>(QStringLiteral("Status"));

    w->Command2_Click();
    // The scan has run; the end tick has yet to come.
    QVERIFY(GothicParser::Erfolg);
    QCOMPARE(pb->value(), 7);
    QCOMPARE(status->text(), QStringLiteral("Parsen"));
    QVERIFY(w->findChild<QTimer*>(QStringLiteral("ParserEnde"))->isActive());
    QCOMPARE(GothicParser::instance()->textbox1()->text(), m_tree->filePath(QStringLiteral("VEK.src")));
    QTRY_VERIFY(w->findChild<QLabel*>(QStringLiteral("Label1"))->isVisible());
    QCOMPARE(pb->value(), 8);
    QCOMPARE(status->text(), QStringLiteral("Keywords aufgelistet"));
    QCOMPARE(::counts(*w), counts);
    QVERIFY(!GothicParser::instance()->isVisible());
    QVERIFY(w->findChild<QPushButton*>(QStringLiteral("Command3"))->isEnabled());
    QCOMPARE(m_builds, 1);
    QVERIFY(m_prompts->messages().isEmpty());
    // The five lists hold the chosen folders' names alone: no earlier name, no engine
    // function of Externals.d. The other three lists keep theirs and grow.
    for (const VarEntry& e : store.VarList)
        QVERIFY(e.name != QLatin1String("Alt_Var"));
    QVERIFY(!store.IsKnownKeyword(QStringLiteral("Alt_Func")));
    QVERIFY(!store.IsKnownKeyword(QStringLiteral("Npc_KnowsInfo")));
    QCOMPARE(store.NpcList.first().instanceName, QStringLiteral("Alt_Npc"));
    QCOMPARE(store.TopicList.size(), 1);
    QCOMPARE(store.OutputList.first().identifier, QStringLiteral("Alt_15_00"));
    QCOMPARE(store.OutputList.size(), dialogues ? 2 : 1);
    QCOMPARE(store.NpcList.size(), npcs ? 2 : 1);

    // The occurrence step: every use of a stored name outside the chosen folders.
    writeFile(KeywordStore::occurrencePath(), "alt\r\n");
    w->Command3_Click();
    QVERIFY(GothicParser::clear);
    QTRY_VERIFY(!w->findChild<QTimer*>(QStringLiteral("ParserEnde"))->isActive());
    QCOMPARE(readFile(KeywordStore::occurrencePath()), occurrences);
    QVERIFY(!GothicParser::clear);
    QVERIFY(!store.cleanupMode);
    QVERIFY(!GothicParser::cleanupSkip);
    QCOMPARE(::counts(*w), counts); // the clean-up scan declares nothing
    QCOMPARE(m_builds, 2);
    QVERIFY(m_prompts->messages().isEmpty());
    QVERIFY(!GothicParser::instance()->isVisible());
}

void TestClearScripts::afterWholeTreeScanWithFullLists()
{
    // As after the scan at start: the whole tree is in the store, and the spoken lines
    // fill their list. The filter step's copies of what the store holds already must not
    // run the lists over (each further script would fail and be scanned only in part).
    KeywordStore& store = KeywordStore::instance();
    ScanDriver whole(store);
    whole.withExternals = false;
    QCOMPARE(whole.run(m_src), ScanDriver::Outcome::SourceList);
    while (store.OutputList.size() < KeywordStore::kMaxEntries)
        store.addOutput({ QStringLiteral("X_%1").arg(store.OutputList.size()), {}, 1, {}, {}, QStringLiteral("x.d") });
    const QList<NpcEntry> npcs = store.NpcList;
    const QList<OutputEntry> outputs = store.OutputList;

    std::unique_ptr<ClearScripts> w(makeHelper());
    check(*w, true, true);
    runFilterStep(*w);
    QCOMPARE(m_prompts->messages(), QStringList());
    QCOMPARE(::counts(*w), QStringLiteral("Var: 2 Const: 1 Inst: 2 Func: 3 Class: 1"));
    QCOMPARE(store.NpcList.size(), npcs.size());
    QCOMPARE(store.NpcList.last().instanceName, QStringLiteral("BAU_1_Bauer"));
    QCOMPARE(store.OutputList.size(), outputs.size());
    QCOMPARE(store.OutputList.first().identifier, outputs.first().identifier);

    // A spoken line the store did not hold yet is added behind the kept ones.
    store.OutputList.removeLast();
    store.OutputList.removeIf(
        [](const OutputEntry& e) { return e.identifier == QLatin1String("DIA_Bauer_Hallo_15_00"); });
    const qsizetype before = store.OutputList.size();
    runFilterStep(*w);
    QCOMPARE(store.OutputList.size(), before + 1);
    QCOMPARE(store.OutputList.last().identifier, QStringLiteral("DIA_Bauer_Hallo_15_00"));
}

void TestClearScripts::filterListNotWritable()
{
    // VEK.src cannot be written (a folder stands there): a message, and the store as it
    // was.
    QVERIFY(QDir().mkpath(m_tree->filePath(QStringLiteral("VEK.src"))));
    std::unique_ptr<ClearScripts> w(makeHelper());
    check(*w, true, true);
    w->Command2_Click();
    QCOMPARE(m_prompts->messages().size(), 1);
    QVERIFY(m_prompts->messages().first().startsWith(QStringLiteral("Die Filterliste kann nicht geschrieben werden:\n")
        + m_tree->filePath(QStringLiteral("VEK.src"))));
    QCOMPARE(m_prompts->records.first().icon, Prompts::Icon::Critical);
    QVERIFY(KeywordStore::instance().IsKnownKeyword(QStringLiteral("Alt_Var")));
    QVERIFY(!w->scanning());
    QVERIFY(!GothicParser::exists() || !GothicParser::instance()->isVisible());
    QCOMPARE(w->findChild<QLabel*>(QStringLiteral("Status"))->text(), QStringLiteral("Status"));
}

void TestClearScripts::foldersWithoutScripts()
{
    // The chosen folders do not exist beside this list: nothing is emptied.
    const QString other = m_tree->filePath(QStringLiteral("Story/B_Story/Gothic.src"));
    writeFile(other, "B_Kapitel.d\r\n");
    std::unique_ptr<ClearScripts> w(makeHelper());
    w->findChild<QLineEdit*>(QStringLiteral("SRC"))->setText(other);
    check(*w, true, true);
    w->Command2_Click();
    QCOMPARE(m_prompts->messages(),
        QStringList {
            QStringLiteral("In den angegebenen Ordnern liegen keine Scripte:\n%1Story\\Dialoge\\\n%1Story\\Npc\\")
                .arg(SourceList::OnlyPath(other)) });
    QVERIFY(KeywordStore::instance().IsKnownKeyword(QStringLiteral("Alt_Func")));
    QVERIFY(!w->findChild<QPushButton*>(QStringLiteral("Command3"))->isEnabled());
}

void TestClearScripts::occurrenceFileNotWritable()
{
    std::unique_ptr<ClearScripts> w(makeHelper());
    check(*w, true, true);
    runFilterStep(*w);
    // A folder stands where Entries.vek2 goes.
    QVERIFY(QDir().mkpath(KeywordStore::occurrencePath()));
    w->Command3_Click();
    QCOMPARE(m_prompts->messages().size(), 1);
    QVERIFY(m_prompts->messages().first().startsWith(QStringLiteral("Die Liste der Fundstellen kann nicht geschrieben "
                                                                    "werden:\n")
        + KeywordStore::occurrencePath()));
    // The helper does not wait for a scan that will not end, and leaves the clean-up
    // mode, so that a later scan declares again.
    QVERIFY(!w->scanning());
    QVERIFY(!w->findChild<QTimer*>(QStringLiteral("ParserEnde"))->isActive());
    QVERIFY(!GothicParser::clear);
    QVERIFY(!KeywordStore::instance().cleanupMode);
    QCOMPARE(w->findChild<QLabel*>(QStringLiteral("Status"))->text(),
        QStringLiteral("Nicht beendet, die Vermerke sind wie zuvor."));
    QVERIFY(KeywordStore::instance().IsKnownKeyword(QStringLiteral("DIA_Bauer_Hallo")));
    QCOMPARE(m_builds, 1);
}

void TestClearScripts::missingListAfterChoice()
{
    // The list goes after the boxes were ticked (another program removed it): the scan
    // window's message, and the helper takes the emptied lists back.
    std::unique_ptr<ClearScripts> w(makeHelper());
    check(*w, true, true);
    runFilterStep(*w);
    QVERIFY(QFile::remove(m_src));
    w->Command3_Click();
    QCOMPARE(m_prompts->messages(), QStringList { m_src + QStringLiteral("\nist nicht vorhanden.") });
    QVERIFY(!w->scanning());
    QVERIFY(!GothicParser::clear);
    QVERIFY(!KeywordStore::instance().cleanupMode);
}

void TestClearScripts::filterStepGivenUp()
{
    // The scan window is closed while the filter step scans: the scan stops after the
    // script at hand and the five lists are as they were.
    std::unique_ptr<ClearScripts> w(makeHelper());
    check(*w, true, true);
    QTimer::singleShot(0, [] { GothicParser::instance()->close(); });
    w->Command2_Click();
    QCOMPARE(GothicParser::instance()->lastOutcome(), ScanDriver::Outcome::Cancelled);
    QVERIFY(!w->scanning());
    QVERIFY(!w->findChild<QTimer*>(QStringLiteral("ParserEnde"))->isActive());
    KeywordStore& store = KeywordStore::instance();
    QCOMPARE(store.VarList.size(), 1);
    QCOMPARE(store.VarList.first().name, QStringLiteral("Alt_Var"));
    QVERIFY(!store.IsKnownKeyword(QStringLiteral("DIA_Bauer_Hallo")));
    QCOMPARE(store.NpcList.size(), 1);
    QCOMPARE(store.OutputList.size(), 1);
    QCOMPARE(store.TopicList.size(), 1);
    QCOMPARE(w->findChild<QLabel*>(QStringLiteral("Status"))->text(),
        QStringLiteral("Filtern abgebrochen, die Keywords sind wie zuvor."));
    QCOMPARE(w->findChild<QProgressBar*>(QStringLiteral("PB"))->value(), 0);
    QVERIFY(!w->findChild<QPushButton*>(QStringLiteral("Command3"))->isEnabled());
    QVERIFY(!w->findChild<QLabel*>(QStringLiteral("Label1"))->isVisible());
    QCOMPARE(m_builds, 0);
    // The window is usable again: the step runs to its end now.
    QVERIFY(w->findChild<QGroupBox*>(QStringLiteral("Frame3"))->isEnabled());
    runFilterStep(*w);
    QCOMPARE(::counts(*w), QStringLiteral("Var: 2 Const: 1 Inst: 2 Func: 3 Class: 1"));
}

void TestClearScripts::occurrenceStepGivenUpKeepsLastFile()
{
    std::unique_ptr<ClearScripts> w(makeHelper());
    check(*w, true, true);
    runFilterStep(*w);
    w->Command3_Click();
    QTRY_VERIFY(!w->scanning() && !w->findChild<QTimer*>(QStringLiteral("ParserEnde"))->isActive());
    const QByteArray whole = readFile(KeywordStore::occurrencePath());
    QVERIFY(whole.count('\n') == 5);
    // Given up halfway: the file of the whole scan stays.
    QTimer::singleShot(0, [] { GothicParser::instance()->close(); });
    w->Command3_Click();
    QCOMPARE(GothicParser::instance()->lastOutcome(), ScanDriver::Outcome::Cancelled);
    QCOMPARE(readFile(KeywordStore::occurrencePath()), whole);
    QCOMPARE(w->findChild<QLabel*>(QStringLiteral("Status"))->text(),
        QStringLiteral("Abgebrochen, die Vermerke sind wie zuvor."));
    QVERIFY(!GothicParser::clear);
    QVERIFY(!KeywordStore::instance().cleanupMode);
    QVERIFY(!KeywordStore::instance().occurrenceFileOpen());
}

void TestClearScripts::menuItem()
{
    VEK2 main;
    main.show();
    const QString a = m_tree->filePath(QStringLiteral("Beside.d"));
    main.DateiOeffnen(a, QStringLiteral("Beside.d"));
    main.DateiOeffnen(m_tree->filePath(QStringLiteral("Story/Globals.d")), QStringLiteral("Globals.d"));
    // Every tool window that leaves the main window usable is open.
    for (const char* item :
        { "mnuEditSearch", "mnuToolDateiVergleich", "mnuToolRiesenDScript", "mnuSrcErstellen", "mnuParserParsen" })
        main.action(QLatin1String(item))->trigger();
    main.findChild<QPushButton*>(QStringLiteral("Command12"))->click(); // the teacher form
    GothicParser::showWindow();
    const auto openTools = [] {
        QStringList out;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->objectName() != QLatin1String("VEK2"))
                out << w->objectName();
        out.sort();
        return out;
    };
    QCOMPARE(openTools(),
        QStringList({ "DateiVergleich", "GothicParser", "Lehrer", "RiesenScript", "SuchenInDateien", "TestForm",
            "srcErstellen" }));

    QAction* item = main.action(QStringLiteral("mnuToolsClearScripts"));
    QVERIFY(item->isEnabled());
    item->trigger();
    auto* helper = main.findChild<ClearScripts*>();
    QVERIFY(helper && helper->isVisible() && helper->isEnabled());
    QCOMPARE(main.Dateicount(), -1);
    QCOMPARE(openTools(), QStringList { QStringLiteral("ClearScripts") });
    QVERIFY(!main.isEnabled());

    // Closing the helper gives the main window back and unloads the helper; one opened
    // again before the old one is gone keeps its hold on the scan window.
    QPointer<ClearScripts> gone(helper);
    helper->close();
    QVERIFY(main.isEnabled());
    item->trigger();
    QTRY_VERIFY(!gone);
    QVERIFY(GothicParser::parserEndeRunning);
    delete main.findChild<ClearScripts*>();
    QVERIFY(!GothicParser::parserEndeRunning);
}

void TestClearScripts::menuItemAsksAboutChanges_data()
{
    QTest::addColumn<int>("answer"); // Prompts::Answer
    QTest::addColumn<bool>("opened");
    QTest::addColumn<QByteArray>("onDisk");
    QTest::newRow("Ja saves, the helper opens") << int(Prompts::Answer::Yes) << true << QByteArray("neu x");
    QTest::newRow("Nein drops the change, the helper opens") << int(Prompts::Answer::No) << true << QByteArray("x");
    QTest::newRow("Abbrechen keeps the document, no helper")
        << int(Prompts::Answer::Cancel) << false << QByteArray("x");
}

void TestClearScripts::menuItemAsksAboutChanges()
{
    // A changed document is asked about before the helper closes it; an unchanged one
    // closes without a question.
    QFETCH(int, answer);
    QFETCH(bool, opened);
    QFETCH(QByteArray, onDisk);
    const QString changed = m_tree->filePath(QStringLiteral("Changed.d"));
    writeFile(changed, "x");
    VEK2 main;
    main.show();
    main.DateiOeffnen(m_tree->filePath(QStringLiteral("Beside.d")), QStringLiteral("Beside.d"));
    main.DateiOeffnen(changed, QStringLiteral("Changed.d"));
    main.ausgabe()->insertAt(QStringLiteral("neu "), 0, 0);
    QCoreApplication::processEvents();
    m_prompts->answers << Prompts::Answer(answer);
    main.action(QStringLiteral("mnuToolsClearScripts"))->trigger();
    QCOMPARE(m_prompts->messages(),
        QStringList { QStringLiteral("Changed.d wurde geändert. Soll sie hier:\n") + changed
            + QStringLiteral("\ngespeichert werden?") });
    QCOMPARE(readFile(changed), onDisk);
    auto* helper = main.findChild<ClearScripts*>();
    QCOMPARE(bool(helper), opened);
    QCOMPARE(main.isEnabled(), !opened);
    // Abbrechen keeps the changed document open with its text; the unchanged one is
    // closed all the same.
    QCOMPARE(main.Dateicount(), opened ? -1 : 0);
    if (!opened)
        QCOMPARE(main.ausgabe()->wholeText(), QStringLiteral("neu x"));
    delete helper;
}

void TestClearScripts::closedDuringScan()
{
    VEK2 main;
    main.show();
    main.action(QStringLiteral("mnuToolsClearScripts"))->trigger();
    QPointer<ClearScripts> helper = main.findChild<ClearScripts*>();
    check(*helper, true, true);
    QTimer::singleShot(0, [&] { helper->close(); });
    helper->Command2_Click();
    // The scan was given up, the lists are back, and the helper goes once the step has
    // returned.
    QVERIFY(main.isEnabled());
    QVERIFY(KeywordStore::instance().IsKnownKeyword(QStringLiteral("Alt_Var")));
    QVERIFY(!KeywordStore::instance().IsKnownKeyword(QStringLiteral("Rtn_Start_1")));
    QVERIFY(!GothicParser::parserEndeRunning || !GothicParser::parserEndeRunning());
    QTRY_VERIFY(!helper);
    QVERIFY(!GothicParser::parserEndeRunning);
}

QTEST_MAIN(TestClearScripts)
#include "tst_clearscripts.moc"
