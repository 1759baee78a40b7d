// The scan window and its driver: settings, dispatch, messages, keywords file, logs.
#include "base/programfolder.h"
#include "app/startup.h"
#include "app/vek2.h"
#include "widgets/prompts.h"
#include "base/settingsstore.h"
#include "knowledge/gothicparser.h"
#include "knowledge/highlighting.h"
#include "knowledge/keywordsfile.h"
#include "knowledge/keywordstore.h"
#include "knowledge/storedump.h"
#include "testutil.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>

namespace {

// Returns a path inside the fixtures folder knowledge/drive. An empty rel gives the folder itself;
// otherwise a '/' and rel are appended.
QString drive(const QString& rel = {})
{
    return TestUtil::fixtures(QStringLiteral("knowledge/drive") + (rel.isEmpty() ? QString() : u'/' + rel));
}

// QVERIFY in a void helper returns only from this helper when the open fails. The failure is still
// recorded, and the calling test goes on to its own checks.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A missing or unreadable file yields an empty QByteArray. A comparison against expected content
// then fails instead of crashing.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Drives GothicParser through its buttons and static members. Scripted prompts stand in for
// dialogs, and a counter stands in for the main window. Because the keyword store and the parser's
// statics outlive each test function, init and cleanup reset them around every test.
class TestGothicParser : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void controlsAndLoad();
    void browseAndCheck();
    void messages_data();
    void messages();
    void dispatch_data();
    void dispatch();
    void externalsFirst();
    void busyAndTwice();
    void abbrechenLoadsKeywords();
    void abbrechenWithoutKeywords();
    void keywordsFileForms();
    void vekScriptIsAScript();
    void abbrechenKeepsKeywordsFileSize();
    void diagnosticLogs();
    void cleanupOccurrences();
    void showAgainLoadsAnew();
    void startUp_data();
    void programStartWithSourceList();
    void startUp();

private:
    // A fresh home folder for each test. m_home->file names files inside it, such as Externals.d,
    // Keywords.vek and the diagnostic logs.
    std::unique_ptr<TestUtil::IsolatedHome> m_home;
    // Answers dialogs from its files queue and records every prompt shown (kind, title, filter,
    // icon, message).
    std::unique_ptr<ScriptedPrompts> m_prompts;
    // Counts calls of GothicParser::showMainWindow, so a test can tell whether a scan counted as a
    // success.
    int m_shown = 0;
};

// Prompts are installed before any window is built, so every dialog a test triggers goes to the
// scripted answers. The singleton store is emptied so no entries carry over from an earlier test.
void TestGothicParser::init()
{
    m_home = std::make_unique<TestUtil::IsolatedHome>(false);
    m_prompts = std::make_unique<ScriptedPrompts>();
    Prompts::install(m_prompts.get());
    KeywordStore::instance().clearAll();
    KeywordStore::instance().diagnosticMode = false;
    GothicParser::clear = false;
    m_shown = 0;
    // A successful scan then only raises m_shown instead of opening the real main window.
    GothicParser::showMainWindow = [this] { ++m_shown; };
}

// Reverses init. The store's files are closed while the home folder still exists. Prompts are
// uninstalled before m_prompts is freed, so no pointer to a destroyed object stays installed.
void TestGothicParser::cleanup()
{
    GothicParser::showMainWindow = nullptr;
    GothicParser::clear = false;
    KeywordStore::instance().cleanupMode = false;
    KeywordStore::instance().diagnosticMode = false;
    KeywordStore::instance().closeAllFiles();
    Prompts::install(nullptr);
    m_prompts.reset();
    m_home.reset();
}

// The constructor reads the SRC and AutoStart settings. An existing file enables Button1, and
// Start "1" checks Check1. A missing file and "0" give the opposite.
void TestGothicParser::controlsAndLoad()
{
    SettingsStore::set("VEK2", "Gothic_SRC", "SRC", drive("gothic.SRC"));
    SettingsStore::set("VEK2", "AutoStart", "Start", "1");
    // Erfolg is set true first, so the check further down shows that building a window resets it
    // to false.
    GothicParser::Erfolg = true;
    GothicParser w;
    QCOMPARE(w.windowTitle(), QStringLiteral("Syntax-filter"));
    QCOMPARE(w.findChild<QPushButton*>("Button2")->text(), QStringLiteral("Durchsuchen"));
    QCOMPARE(w.findChild<QPushButton*>("Button1")->text(), QStringLiteral("Filterung"));
    QCOMPARE(w.findChild<QPushButton*>("Command1")->text(), QStringLiteral("Abbrechen"));
    QCOMPARE(w.findChild<QLabel*>("LabDatei")->text(),
             QStringLiteral("Das Filtern ist für die Wortergänzung und Syntaxhighlightfunktion benötigt."));
    QCOMPARE(w.findChild<QLineEdit*>("LabLine1")->text(), QStringLiteral("Bitte führe es bei jedem Start mit deiner Gothic.src aus."));
    QVERIFY(w.findChild<QLineEdit*>("LabLine1")->isReadOnly());
    QVERIFY(w.findChild<QProgressBar*>("PB"));
    QCOMPARE(w.findChild<QCheckBox*>("Check1")->text(), QStringLiteral("Diese Datei beim nächsten Start wieder filtern."));
    QCOMPARE(w.textbox1()->text(), drive("gothic.SRC"));
    QVERIFY(w.findChild<QPushButton*>("Button1")->isEnabled());
    QVERIFY(w.check1()->isChecked());
    QVERIFY(!GothicParser::Erfolg);

    // A second window built after the settings change picks up the new values, since each
    // constructor reads them again.
    SettingsStore::set("VEK2", "Gothic_SRC", "SRC", drive("missing.src"));
    SettingsStore::set("VEK2", "AutoStart", "Start", "0");
    GothicParser w2;
    QVERIFY(!w2.findChild<QPushButton*>("Button1")->isEnabled());
    QVERIFY(!w2.check1()->isChecked());

    // Saves a screenshot only when VELMORA_SCREENSHOTS names a folder; normal runs skip it.
    if (!qEnvironmentVariableIsEmpty("VELMORA_SCREENSHOTS")) {
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.grab().save(qEnvironmentVariable("VELMORA_SCREENSHOTS") + "/gothicparser.png");
    }
}

// With no stored path, Button1 starts disabled. Picking a file enables it and stores the path in
// the SRC setting at once.
void TestGothicParser::browseAndCheck()
{
    GothicParser w;
    QVERIFY(!w.findChild<QPushButton*>("Button1")->isEnabled());
    // Queues the answer for the next open dialog; the second click further down finds the queue
    // empty.
    m_prompts->files << drive("Single.d");
    QTest::mouseClick(w.findChild<QPushButton*>("Button2"), Qt::LeftButton);
    QCOMPARE(m_prompts->records.size(), 1);
    QCOMPARE(m_prompts->records[0].kind, QStringLiteral("open"));
    QCOMPARE(m_prompts->records[0].title, QStringLiteral("Auswählen der Gothic.Src"));
    // The filter is a '|'-separated list of label and pattern pairs.
    QCOMPARE(m_prompts->records[0].filter,
             QStringLiteral("Gothic.src|*.src|Script (*.d)|*.d|Keyword Script (*.vek)|*.vek|Alle Dateien|*.*"));
    QCOMPARE(w.textbox1()->text(), drive("Single.d"));
    QVERIFY(w.findChild<QPushButton*>("Button1")->isEnabled());
    QCOMPARE(SettingsStore::get("VEK2", "Gothic_SRC", "SRC"), drive("Single.d"));

    // A cancelled dialog changes nothing.
    QTest::mouseClick(w.findChild<QPushButton*>("Button2"), Qt::LeftButton);
    QCOMPARE(w.textbox1()->text(), drive("Single.d"));

    // Each click on Check1 writes AutoStart immediately: "1" when checked, "0" when cleared.
    QTest::mouseClick(w.check1(), Qt::LeftButton);
    QCOMPARE(SettingsStore::get("VEK2", "AutoStart", "Start"), QStringLiteral("1"));
    QTest::mouseClick(w.check1(), Qt::LeftButton);
    QCOMPARE(SettingsStore::get("VEK2", "AutoStart", "Start"), QStringLiteral("0"));
}

// A missing file and a folder both get the path followed by "ist nicht vorhanden."; an unknown
// extension gets the unsupported-type text.
void TestGothicParser::messages_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("message");
    QTest::newRow("missing") << drive("nothere.src") << drive("nothere.src") + "\nist nicht vorhanden.";
    QTest::newRow("unsupported") << drive("other.txt") << "Dateityp wird nicht unterstützt.";
    QTest::newRow("folder") << drive("Sub") << drive("Sub") + "\nist nicht vorhanden.";
}

// Button1_Click is called directly, so the button's enabled state does not matter. Each bad path
// shows exactly one critical prompt. No main window opens, Erfolg stays false and the window is no
// longer busy afterwards.
void TestGothicParser::messages()
{
    QFETCH(QString, path);
    QFETCH(QString, message);
    GothicParser w;
    w.textbox1()->setText(path);
    w.Button1_Click();
    QCOMPARE(m_prompts->messages(), QStringList{message});
    QCOMPARE(m_prompts->records[0].icon, Prompts::Icon::Critical);
    QCOMPARE(m_shown, 0);
    QVERIFY(!GothicParser::Erfolg);
    QVERIFY(!w.busy());
}

// A lone .d script is scanned but leaves Erfolg false. A source list, whose extension is matched
// regardless of case, scans the scripts it names and sets Erfolg. A project file sets Erfolg and
// adds nothing to the store.
void TestGothicParser::dispatch_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("erfolg");
    QTest::addColumn<QString>("dump");
    // The dump groups entries by list in a fixed order, not in file order, so VarList lines always
    // come before ConstList lines.
    QTest::newRow("script") << "Single.d" << false << "VarList\tint\tsingle\n";
    QTest::newRow("source list, upper-case extension")
        << "gothic.SRC" << true
        << "VarList\tint\tsub1\nConstList\tint\tTOPIC_Q\nInstanceList\tHero\tNpc_Default\n"
           "FuncList\tOwn\tvoid\tFUNC void Own (\\nvar int a)\\n\n"
           "OutputList\tDIA_S_15_00\tHallo\t2\tself\tother\ts1.d\nNpcList\tHeld\tHero\nTopicList\tTOPIC_Q\n";
    QTest::newRow("project") << "proj.VEKPROJ" << true << "";
}

void TestGothicParser::dispatch()
{
    QFETCH(QString, file);
    QFETCH(bool, erfolg);
    QFETCH(QString, dump);
    GothicParser w;
    w.textbox1()->setText(drive(file));
    w.Button1_Click();
    QVERIFY(m_prompts->messages().isEmpty());
    QCOMPARE(GothicParser::Erfolg, erfolg);
    // The main window is shown once exactly when the scan succeeds.
    QCOMPARE(m_shown, erfolg ? 1 : 0);
    QCOMPARE(StoreDump::dump(KeywordStore::instance()), dump);
    QVERIFY(w.findChild<QPushButton*>("Button1")->isEnabled());
    // For the .SRC row, the progress bar's final value is also checked.
    if (file.endsWith("SRC"))
        QCOMPARE(w.findChild<QProgressBar*>("PB")->value(), 2);
}

// Externals.d in the home folder is scanned before the list. Its function Ext_F therefore sits at
// index 0, ahead of Own from the fixture tree.
void TestGothicParser::externalsFirst()
{
    writeFile(m_home->file("Externals.d"), "func int Ext_F(var int x) {};\r\n");
    GothicParser w;
    w.textbox1()->setText(drive("gothic.SRC"));
    w.Button1_Click();
    const auto& f = KeywordStore::instance().FuncList;
    QCOMPARE(f.size(), 2);
    QCOMPARE(f[0].name, QStringLiteral("Ext_F"));
    QCOMPARE(f[1].name, QStringLiteral("Own"));
}

// A click made from inside showMainWindow must return at once. If it scanned again, the first
// click would already leave two VarList entries and m_shown at 2.
void TestGothicParser::busyAndTwice()
{
    GothicParser w;
    w.textbox1()->setText(drive("gothic.SRC"));
    // The end of the scan shows the main window while the scan still counts as running:
    // a second request then returns at once.
    GothicParser::showMainWindow = [&] {
        ++m_shown;
        QVERIFY(w.busy());
        w.Button1_Click();
    };
    w.Button1_Click();
    QCOMPARE(m_shown, 1);
    QCOMPARE(KeywordStore::instance().VarList.size(), 1);
    // A second scan in the same run appends: every entry twice.
    w.Button1_Click();
    QCOMPARE(m_shown, 2);
    QCOMPARE(KeywordStore::instance().VarList.size(), 2);
    QCOMPARE(KeywordStore::instance().NpcList.size(), 2);
}

// "Abbrechen" reads Keywords.vek from the home folder into the store, puts its path in textbox1,
// hides the window, sets Erfolg and shows the main window.
void TestGothicParser::abbrechenLoadsKeywords()
{
    writeFile(m_home->file("Keywords.vek"),
              "INSTANCE A(C_INFO\r\nINSTANCE B(C_INFO\r\nFUNC VOID F\r\nFUNC VOID G\r\nVAR INT V\r\nCONST INT K\r\nCLASS C\r\n");
    GothicParser w;
    w.show();
    QTest::mouseClick(w.findChild<QPushButton*>("Command1"), Qt::LeftButton);
    QVERIFY(!w.isVisible());
    QVERIFY(GothicParser::Erfolg);
    QVERIFY(m_shown >= 1);
    QCOMPARE(w.textbox1()->text(), m_home->file("Keywords.vek"));
    // The window and its cancel button are enabled again after the load.
    QVERIFY(w.isEnabled());
    QVERIFY(w.findChild<QPushButton*>("Command1")->isEnabled());
    QCOMPARE(StoreDump::dump(KeywordStore::instance()),
             QStringLiteral("VarList\tINT\tV\nConstList\tINT\tK\nClassList\tC\nInstanceList\tA\tC_INFO\nInstanceList\tB\tC_INFO\n"
                            "FuncList\tF\tVOID\tFUNC VOID F (\\n\nFuncList\tG\tVOID\tFUNC VOID G (\\n\n"));
}

// Without Keywords.vek, the cancel button still hides the window, but no main window opens and
// Erfolg stays false.
void TestGothicParser::abbrechenWithoutKeywords()
{
    GothicParser w;
    w.show();
    QTest::mouseClick(w.findChild<QPushButton*>("Command1"), Qt::LeftButton);
    QVERIFY(!w.isVisible());
    QCOMPARE(m_shown, 0);
    QVERIFY(!GothicParser::Erfolg);
}

// readText fills a local store, not the singleton. Parameters in parentheses each go on their own
// signature line. "FUNC INT H();" gives the same form as no parameters. Lower-case "func" is
// accepted with its type kept as written. A CONST whose name starts with TOPIC_ also goes to
// TopicList. Comment and unknown lines are dropped.
void TestGothicParser::keywordsFileForms()
{
    KeywordStore store;
    KeywordsFile::readText(QStringLiteral("INSTANCE A(C_INFO\r\nFUNC VOID F(var int a, var C_NPC b)\r\nFUNC INT H();\r\n"
                                          "func void G\r\nVAR INT V\r\nCONST STRING TOPIC_T\r\nCLASS C\r\n// x\r\nnonsense\r\n"),
                           store);
    QCOMPARE(StoreDump::dump(store),
             QStringLiteral("VarList\tINT\tV\nConstList\tSTRING\tTOPIC_T\nClassList\tC\nInstanceList\tA\tC_INFO\n"
                            "FuncList\tF\tVOID\tFUNC VOID F (\\nvar int a,\\nvar C_NPC b)\\n\n"
                            "FuncList\tH\tINT\tFUNC INT H (\\n\nFuncList\tG\tvoid\tFUNC void G (\\n\nTopicList\tTOPIC_T\n"));
}

// A script given the extension .vek is scanned as a script: its NPCs, spoken lines and
// parameter lists come back as from the same text as a .d file.
void TestGothicParser::vekScriptIsAScript()
{
    const QByteArray script = "instance PAL_1(Npc_Default)\r\n{\r\n\tname = \"Held\";\r\n};\r\n"
                              "func void Zwei(var int a,\r\n\tvar int b)\r\n{\r\n"
                              "\tAI_Output(self, other, \"DIA_X_15_00\"); //Hallo\r\n};\r\n";
    // The same bytes are written under both names, so any difference between the two dumps comes
    // from how each extension is handled.
    writeFile(m_home->file("Hand.vek"), script);
    writeFile(m_home->file("Hand.d"), script);
    GothicParser w;
    w.textbox1()->setText(m_home->file("Hand.d"));
    w.Button1_Click();
    const QString asScript = StoreDump::dump(KeywordStore::instance());
    // Clearing between the two scans keeps the second dump from holding the first scan's entries.
    KeywordStore::instance().clearAll();
    w.textbox1()->setText(m_home->file("Hand.vek"));
    w.Button1_Click();
    QVERIFY(m_prompts->messages().isEmpty());
    QVERIFY(asScript.contains(QStringLiteral("NpcList\tHeld\tPAL_1")));
    // The parameter list spans two lines. The continuation "var int b)" must end up in the
    // signature and must not be read as a variable named "b)".
    QVERIFY(asScript.contains(QStringLiteral("var int b)")));
    QVERIFY(!asScript.contains(QStringLiteral("VarList\tint\tb)")));
    // Only the file name differs, because OutputList entries record the script they came from.
    QCOMPARE(StoreDump::dump(KeywordStore::instance()), QString(asScript).replace(QStringLiteral("Hand.d"), QStringLiteral("Hand.vek")));
}

// Starts through "Abbrechen": Externals.d is scanned, Keywords.vek (which lists the names
// of Externals.d too) read back, and the build writes Keywords.vek again. Five starts
// leave the file as it was after the first.
void TestGothicParser::abbrechenKeepsKeywordsFileSize()
{
    writeFile(m_home->file("Externals.d"), "func int Ext_A(var int x) {};\r\nfunc void Ext_B() {};\r\n");
    writeFile(m_home->file("Keywords.vek"), "FUNC VOID Ext_A\r\nFUNC VOID Ext_B\r\nFUNC VOID Own\r\nVAR INT V\r\n");
    QList<QByteArray> files;
    // Each pass models one program start: an empty store, a new window and a click on "Abbrechen".
    for (int start = 0; start < 5; ++start) {
        KeywordStore::instance().clearAll();
        GothicParser w;
        w.show();
        QTest::mouseClick(w.findChild<QPushButton*>("Command1"), Qt::LeftButton);
        const auto& funcs = KeywordStore::instance().FuncList;
        // Externals.d supplies Ext_A and Ext_B, and Keywords.vek names them again plus Own. Three
        // entries, not five, means the repeated names are not added a second time.
        QCOMPARE(funcs.size(), 3);
        // The engine's functions keep the parameters Externals.d gave them.
        QCOMPARE(funcs[0].name, QStringLiteral("Ext_A"));
        QVERIFY(funcs[0].signature.contains(QStringLiteral("var int x")));
        // buildDefinitions writes Keywords.vek again. The file read after it must be
        // byte-identical on all five passes, so it neither grows nor shrinks.
        QVERIFY(Highlighting::instance().buildDefinitions());
        files << readFile(m_home->file("Keywords.vek"));
    }
    for (const QByteArray& f : files)
        QCOMPARE(f, files.first());
}

// With diagnosticMode off, a scan writes neither log. The first scan runs without it, so the logs
// hold only the second scan.
void TestGothicParser::diagnosticLogs()
{
    GothicParser w;
    w.textbox1()->setText(drive("gothic.SRC"));
    w.Button1_Click();
    QVERIFY(!QFile::exists(m_home->file("VEKLogfile")));
    QVERIFY(!QFile::exists(m_home->file("VEKTakeWordLog")));

    KeywordStore::instance().diagnosticMode = true;
    w.Button1_Click();
    const QString list = drive("gothic.SRC");
    // VEKLogfile names the opened list, then each parsed script in order (Sub/s1.d, Sub/s2.d,
    // main.D), with one line per declaration giving its kind, name and a number. The expected text
    // is built as UTF-8 and compared after reading the file as Latin-1, because "srcöffnen" holds
    // a non-ASCII character.
    const QByteArray expected = "srcöffnen: " + list.toLatin1() + "\r\nParse_File: " + drive("Sub/s1.d").toLatin1()
                                + "\r\nvar: sub1 1\r\nAI: DIA_S_15_00 2\r\nParse_File: " + drive("Sub/s2.d").toLatin1()
                                + "\r\nconst: TOPIC_Q 1\r\nParse_File: " + drive("main.D").toLatin1()
                                + "\r\nfunc: Own 1\r\nInstance: Hero 2\r\n";
    QCOMPARE(QString::fromLatin1(readFile(m_home->file("VEKLogfile"))), QString::fromUtf8(expected));
    // VEKTakeWordLog holds, in double quotes, the source line behind each declaration, in scan
    // order.
    QCOMPARE(readFile(m_home->file("VEKTakeWordLog")),
             QByteArray("\"var int sub1;\"\r\n\"AI_Output(self,other,\"DIA_S_15_00\"); //Hallo\"\r\n\"const int TOPIC_Q = 1;\"\r\n"
                        "\"func void Own(var int a) {};\"\r\n\"instance Hero (Npc_Default) { name = \"Held\"; };\"\r\n"));
}

// With GothicParser::clear set, the scan looks for uses of names already in the store and writes
// them to Entries.vek2. Dia_X matches the constant DIA_X regardless of case and is written as
// spelled in the script. "other" is not a known name and is not listed.
void TestGothicParser::cleanupOccurrences()
{
    KeywordStore& store = KeywordStore::instance();
    store.addConst("int", "DIA_X");
    const QString dir = m_home->path();
    writeFile(dir + "/Occ.d", "func void f() { Dia_X = 1; other = 2; };\r\n");
    GothicParser w;
    GothicParser::clear = true;
    w.textbox1()->setText(dir + "/Occ.d");
    w.Button1_Click();
    // Entries.vek2 is read only after the store's files are closed.
    store.closeAllFiles();
    QCOMPARE(readFile(m_home->file("Entries.vek2")), QByteArray("Occ.d 1 Dia_X\r\n"));
    QCOMPARE(store.FuncList.size(), 0); // nothing is declared in the clean-up mode
}

// showWindow always hands back the same window. While that window is open, calling it again
// changes nothing. Once it has been closed, the next call reads the settings again as the
// constructor does: Erfolg is reset and textbox1 takes the stored SRC path.
void TestGothicParser::showAgainLoadsAnew()
{
    GothicParser* w = GothicParser::showWindow();
    QCOMPARE(GothicParser::showWindow(), w); // one window
    w->textbox1()->setText(drive("gothic.SRC"));
    w->Button1_Click();
    QVERIFY(GothicParser::Erfolg);
    // Shown again while open: nothing reloads.
    GothicParser::showWindow();
    QVERIFY(GothicParser::Erfolg);
    QCOMPARE(w->textbox1()->text(), drive("gothic.SRC"));
    // Closed, then shown again: loads as at first.
    w->close();
    SettingsStore::set("VEK2", "Gothic_SRC", "SRC", drive("Single.d"));
    QCOMPARE(GothicParser::showWindow(), w);
    QVERIFY(w->isVisible());
    QVERIFY(!GothicParser::Erfolg);
    QCOMPARE(w->textbox1()->text(), drive("Single.d"));
    delete w;
    // Deleting the window clears the singleton, so exists() turns false.
    QVERIFY(!GothicParser::exists());
}

// argument is the command-line path and stored is the SRC setting. check1 is the AutoStart
// setting, handled is startUp's return value, shown counts main-window calls and vars is the final
// VarList size.
void TestGothicParser::startUp_data()
{
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("check1");
    QTest::addColumn<bool>("handled");
    QTest::addColumn<int>("shown");
    QTest::addColumn<int>("vars");
    QTest::newRow("nothing") << QString() << drive("gothic.SRC") << false << false << 0 << 0;
    QTest::newRow("check1 scans stored") << QString() << drive("gothic.SRC") << true << false << 1 << 1;
    // A stored script is scanned because of check1 (one variable), but a lone script never shows
    // the main window.
    QTest::newRow("check1, stored script") << QString() << drive("Single.d") << true << false << 0 << 1;
    QTest::newRow("source list argument") << drive("gothic.SRC") << QString() << true << true << 2 << 1;
    QTest::newRow("script argument") << drive("Single.d") << drive("gothic.SRC") << true << true << 1 << 1;
    // A missing argument returns false without any message and ends with the same counts as the
    // stored-script row. A project argument scans nothing.
    QTest::newRow("missing argument") << drive("none.src") << drive("Single.d") << true << false << 0 << 1;
    QTest::newRow("project argument") << drive("proj.VEKPROJ") << QString() << false << false << 0 << 0;
}

void TestGothicParser::startUp()
{
    QFETCH(QString, argument);
    QFETCH(QString, stored);
    QFETCH(bool, check1);
    QFETCH(bool, handled);
    QFETCH(int, shown);
    QFETCH(int, vars);
    SettingsStore::set("VEK2", "Gothic_SRC", "SRC", stored);
    SettingsStore::set("VEK2", "AutoStart", "Start", check1 ? "1" : "0");
    QCOMPARE(GothicParser::startUp(argument), handled);
    QVERIFY(GothicParser::exists());
    GothicParser* w = GothicParser::instance();
    QVERIFY(w->isVisible());
    QCOMPARE(m_shown, shown);
    QCOMPARE(KeywordStore::instance().VarList.size(), vars);
    // Erfolg is true exactly when the argument was handled or the main window was shown.
    QCOMPARE(GothicParser::Erfolg, handled || shown > 0);
    QVERIFY(m_prompts->messages().isEmpty());
    // The window is deleted after each row, so the next row starts without a scan window.
    delete w;
}

// Clearing the hook lets Startup::run open the real main window. The source list given as argument
// is scanned, and the scan window stays in existence but is hidden.
void TestGothicParser::programStartWithSourceList()
{
    GothicParser::showMainWindow = nullptr;
    VEK2* w = Startup::run({drive("gothic.SRC")});
    QVERIFY(w);
    QVERIFY(w->isVisible());
    QVERIFY(GothicParser::Erfolg);
    QVERIFY(GothicParser::exists());
    QVERIFY(!GothicParser::instance()->isVisible()); // closed by the main window's load
    QCOMPARE(KeywordStore::instance().NpcList.size(), 1);
    QCOMPARE(w->Dateicount(), 0); // the list itself is open as a document
    QCOMPARE(w->Get_Dateien(0, 1), QStringLiteral("gothic.SRC"));
    QVERIFY(m_prompts->messages().isEmpty());
    // The menu item shows the scan window again, loaded anew.
    QAction* parser = w->findChild<QAction*>("mnuToolParser");
    QVERIFY(parser && parser->isEnabled());
    // The menu action shows the scan window again with a fresh load, so Erfolg is false once more.
    parser->trigger();
    QVERIFY(GothicParser::instance()->isVisible());
    QVERIFY(!GothicParser::Erfolg);
    delete GothicParser::instance();
    // Closing the main window must not quit the test application. processEvents then runs the
    // events the close queued before the test returns.
    w->setQuitOnClose(false);
    w->close();
    QCoreApplication::processEvents();
}

QTEST_MAIN(TestGothicParser)
#include "tst_gothicparser.moc"
