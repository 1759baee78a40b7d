// Outside programs: the four entries of "externe Tools" with their dialog, and "compile
// Scripts". Programs are started with an argument list; Windows programs through wine.
// A fake wine and small shell scripts stand in for the real programs: each writes its
// folder and arguments into a file that the test reads.
#include "app/externalprogram.h"
#include "app/externetools.h"
#include "app/vek2.h"
#include "base/settings.h"
#include "testutil.h"
#include "widgets/prompts.h"

#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QtTest>

namespace {

void writeFile(const QString& path, const QByteArray& bytes, bool executable = false)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    QFile::Permissions p = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    if (executable)
        p |= QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    QVERIFY(f.setPermissions(p));
}

QStringList readLines(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// A program that writes its folder and its arguments, one a line, into `out`.
// (printf is built into the shell: the search path need hold nothing else.)
QByteArray recorder(const QString& out)
{
    return "#!/bin/sh\nprintf '%s\\n' \"$PWD\" \"$@\" > '" + out.toUtf8() + "'\n";
}

} // namespace

class TestExternals : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void prepare_data();
    void prepare();
    void windowsPaths();
    void compiler_data();
    void compiler();
    void startsWithArgumentList();
    void menuShownWithDialog();
    void firstUseAsksThenStarts();
    void missingProgramMessage();
    void compileScriptsItem();

private:
    // Puts a fake wine on the search path (or none), the prefix under the test folder.
    void setWine(bool installed);
    QString path(const QString& rel) const { return m_dir->filePath(rel); }

    std::unique_ptr<TestUtil::IsolatedHome> m_home;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ScriptedPrompts> m_prompts;
    QByteArray m_oldPath;
};

void TestExternals::init()
{
    m_home = std::make_unique<TestUtil::IsolatedHome>(false);
    m_dir = std::make_unique<QTemporaryDir>();
    m_prompts = std::make_unique<ScriptedPrompts>();
    Prompts::install(m_prompts.get());
    m_oldPath = qgetenv("PATH");
    qputenv("WINEPREFIX", path(QStringLiteral("prefix")).toUtf8());
    // The prefix as wine lays it out: drive C: is a link to drive_c.
    QDir().mkpath(path(QStringLiteral("prefix/drive_c/Programme/JoWooD/Gothic II/System")));
    QDir().mkpath(path(QStringLiteral("prefix/dosdevices")));
    QVERIFY(QFile::link(QStringLiteral("../drive_c"), path(QStringLiteral("prefix/dosdevices/c:"))));
    writeFile(
        path(QStringLiteral("prefix/drive_c/Programme/JoWooD/Gothic II/System/GothicSourcer2.4_german.exe")), "MZ");
    writeFile(path(QStringLiteral("tool.exe")), "MZ");
    writeFile(path(QStringLiteral("tool.sh")), recorder(path(QStringLiteral("tool.out"))), true);
    writeFile(path(QStringLiteral("notes.txt")), "kein Programm");
    setWine(true);
}

void TestExternals::cleanup()
{
    qputenv("PATH", m_oldPath);
    qunsetenv("WINEPREFIX");
    Prompts::install(nullptr);
    m_prompts.reset();
    m_dir.reset();
    m_home.reset();
}

void TestExternals::setWine(bool installed)
{
    const QString bin = path(installed ? QStringLiteral("winebin") : QStringLiteral("nowine"));
    QDir().mkpath(bin);
    if (installed)
        writeFile(bin + QStringLiteral("/wine"), recorder(path(QStringLiteral("wine.out"))), true);
    // Nothing else on the search path: a wine the machine may have installed stays out.
    qputenv("PATH", bin.toUtf8());
}

void TestExternals::prepare_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<bool>("wine");
    QTest::addColumn<QString>("started"); // what starts, or the message
    QTest::addColumn<bool>("ok");
    QTest::newRow("script") << "tool.sh" << false << "tool.sh" << true;
    QTest::newRow("windows program, wine there") << "tool.exe" << true << "winebin/wine" << true;
    QTest::newRow("windows program, no wine")
        << "tool.exe" << false << "%1 ist ein Windows-Programm. Um es zu starten, muss wine installiert sein." << false;
    QTest::newRow("missing") << "fehlt.sh" << true << "Das Programm %1 ist nicht vorhanden." << false;
    QTest::newRow("folder") << "winebin" << true << "%1 ist kein Programm." << false;
    QTest::newRow("not executable") << "notes.txt" << true << "%1 kann nicht ausgeführt werden." << false;
    QTest::newRow("empty") << "" << true << "Es ist kein Programm angegeben." << false;
}

void TestExternals::prepare()
{
    QFETCH(QString, program);
    QFETCH(bool, wine);
    QFETCH(QString, started);
    QFETCH(bool, ok);
    setWine(wine);
    const QString p = program.isEmpty() ? QString() : path(program);
    ExternalProgram::Launch launch;
    QString message;
    QCOMPARE(ExternalProgram::prepare(p, { QStringLiteral("-x") }, {}, &launch, &message), ok);
    if (!ok) {
        QCOMPARE(message, started.arg(p));
        return;
    }
    QCOMPARE(launch.program, path(started));
    QCOMPARE(launch.workingDirectory, m_dir->path());
    // A Windows program is wine's first argument, before its own.
    QCOMPARE(launch.arguments, wine ? QStringList({ p, QStringLiteral("-x") }) : QStringList({ QStringLiteral("-x") }));
}

void TestExternals::windowsPaths()
{
    const QString system = path(QStringLiteral("prefix/dosdevices/c:/Programme/JoWooD/Gothic II/System"));
    // Folders and the file are found without regard to case.
    QCOMPARE(ExternalProgram::localPath(QStringLiteral("C:\\Programme\\Jowood\\Gothic II\\System\\")), system);
    QCOMPARE(
        ExternalProgram::localPath(QStringLiteral("c:/programme/JOWOOD/gothic ii/system/gothicsourcer2.4_GERMAN.exe")),
        system + QStringLiteral("/GothicSourcer2.4_german.exe"));
    QCOMPARE(ExternalProgram::localPath(QStringLiteral("C:\\")), path(QStringLiteral("prefix/dosdevices/c:")));
    // Where nothing matches, the path that would have been meant.
    QCOMPARE(ExternalProgram::localPath(QStringLiteral("D:\\Spiele\\x.exe")),
        path(QStringLiteral("prefix/dosdevices/d:/Spiele/x.exe")));
    // Paths of this system stay as they are.
    QCOMPARE(ExternalProgram::localPath(path(QStringLiteral("tool.sh"))), path(QStringLiteral("tool.sh")));
    QCOMPARE(ExternalProgram::localPath(QStringLiteral("relativ\\x.exe")), QStringLiteral("relativ\\x.exe"));
    QVERIFY(!ExternalProgram::isWindowsPath(QStringLiteral("C:relativ")));
    QVERIFY(!ExternalProgram::isWindowsPath(QStringLiteral("/C:/x")));
}

void TestExternals::compiler_data()
{
    QTest::addColumn<QString>("drive");
    QTest::addColumn<QString>("dir");
    QTest::addColumn<QString>("shell");
    QTest::addColumn<QString>("result"); // the program started, or the message
    const QString sys = QStringLiteral("C:\\Programme\\Jowood\\Gothic II\\System\\");
    const QString shell = QStringLiteral("\"C:\\Programme\\Jowood\\Gothic II\\System\\GothicSourcer2.4_german.exe\" "
                                         "-zlog:10,s -zcomp:1,0 -zfile:gothic -zgame:1 -zopt:0");
    QTest::newRow("defaults") << "C:\\" << sys << shell << "<wine>";
    QTest::newRow("bare program name") << "C:\\" << sys << "GothicSourcer2.4_german.exe -zlog:10,s"
                                       << "<wine>";
    QTest::newRow("missing drive") << "E:\\"
                                   << "E:\\Gothic\\" << shell
                                   << "Das Laufwerk E:\\ ist nicht vorhanden.\n<prefix>/dosdevices/e:";
    QTest::newRow("missing folder") << "C:\\"
                                    << "C:\\Gothic\\System\\" << shell
                                    << "Der Ordner C:\\Gothic\\System\\ ist nicht vorhanden.\n"
                                       "<prefix>/dosdevices/c:/Gothic/System";
    QTest::newRow("missing program") << "C:\\" << sys << "\"C:\\Programme\\GothicSourcer.exe\" -zopt:0"
                                     << "Das Programm C:\\Programme\\GothicSourcer.exe ist nicht vorhanden.\n"
                                        "<prefix>/dosdevices/c:/Programme/GothicSourcer.exe";
    QTest::newRow("empty command line") << "C:\\" << sys << "  "
                                        << "Es ist kein Compiler angegeben (GSR/Shell).";
    // A folder of this system: the Windows drive does not matter, a relative program lies
    // in the folder.
    QTest::newRow("folder of this system") << "Q:\\"
                                           << "<dir>"
                                           << "tool.sh -zopt:0"
                                           << "<dir>/tool.sh";
}

void TestExternals::compiler()
{
    QFETCH(QString, drive);
    QFETCH(QString, dir);
    QFETCH(QString, shell);
    QFETCH(QString, result);
    dir.replace(QStringLiteral("<dir>"), m_dir->path());
    result.replace(QStringLiteral("<prefix>"), path(QStringLiteral("prefix")));
    result.replace(QStringLiteral("<dir>"), m_dir->path());
    ExternalProgram::Launch launch;
    QString message;
    const bool ok = ExternalProgram::prepareCompiler(drive, dir, shell, &launch, &message);
    if (!result.startsWith(u'<') && !result.startsWith(u'/')) {
        QVERIFY(!ok);
        QCOMPARE(message, result);
        return;
    }
    QVERIFY2(ok, qPrintable(message));
    const QStringList switches = QProcess::splitCommand(shell).mid(1);
    if (result == QLatin1String("<wine>")) {
        const QString system = path(QStringLiteral("prefix/dosdevices/c:/Programme/JoWooD/Gothic II/System"));
        QCOMPARE(launch.program, path(QStringLiteral("winebin/wine")));
        QCOMPARE(launch.arguments, QStringList { system + QStringLiteral("/GothicSourcer2.4_german.exe") } + switches);
        QCOMPARE(launch.workingDirectory, system);
    } else {
        QCOMPARE(launch.program, result);
        QCOMPARE(launch.arguments, switches);
        QCOMPARE(launch.workingDirectory, m_dir->path());
    }
}

void TestExternals::startsWithArgumentList()
{
    // No shell reads the arguments: blanks, quotes and ";" arrive as they were given.
    const QStringList args = { QStringLiteral("a b"), QStringLiteral("x; touch ") + path(QStringLiteral("pwned")),
        QStringLiteral("\"q\"") };
    ExternalProgram::Launch launch;
    QString message;
    QVERIFY(ExternalProgram::prepare(path(QStringLiteral("tool.sh")), args, {}, &launch, &message));
    QVERIFY(ExternalProgram::start(launch, &message));
    QTRY_COMPARE(readLines(path(QStringLiteral("tool.out"))), QStringList { m_dir->path() } + args);
    QVERIFY(!QFileInfo::exists(path(QStringLiteral("pwned"))));

    // A Windows program through wine.
    QVERIFY(
        ExternalProgram::prepare(path(QStringLiteral("tool.exe")), { QStringLiteral("-z") }, {}, &launch, &message));
    QVERIFY(ExternalProgram::start(launch, &message));
    QTRY_COMPARE(readLines(path(QStringLiteral("wine.out"))),
        QStringList({ m_dir->path(), path(QStringLiteral("tool.exe")), QStringLiteral("-z") }));

    // A program that went away between the check and the start.
    launch.program = path(QStringLiteral("weg.sh"));
    QVERIFY(!ExternalProgram::start(launch, &message));
    QCOMPARE(message, path(QStringLiteral("weg.sh")) + QStringLiteral(" konnte nicht gestartet werden."));
}

void TestExternals::menuShownWithDialog()
{
    VEK2 w;
    QMenu* ext = w.findChild<QMenu*>(QStringLiteral("mnuExternals"));
    QVERIFY(ext->menuAction()->isVisible() && ext->isEnabled());
    QAction* choose = w.action(QStringLiteral("mnuExeWaehlen"));
    QVERIFY(ext->actions().contains(choose));

    // The dialog: four lines, "Durchsuchen" fills one, "OK" stores them; an empty line
    // unbinds its entry.
    Settings::ExternalProgram.set(QStringLiteral("/alt/prog"), QStringLiteral("3"));
    ExterneTools d(&w);
    QCOMPARE(d.exe(0)->text(), QString());
    QCOMPARE(d.exe(3)->text(), QStringLiteral("/alt/prog"));
    m_prompts->files << path(QStringLiteral("tool.sh"));
    d.findChild<QPushButton*>(QStringLiteral("Durchsuchen_1"))->click();
    QCOMPARE(m_prompts->records.last().kind, QStringLiteral("open"));
    QVERIFY(m_prompts->records.last().filter.startsWith(QStringLiteral("Anwendung |*.exe| Alle |")));
    QCOMPARE(d.exe(1)->text(), path(QStringLiteral("tool.sh")));
    d.exe(2)->setText(QStringLiteral("  ") + path(QStringLiteral("tool.exe")) + QStringLiteral(" "));
    d.exe(3)->clear();
    d.findChild<QPushButton*>(QStringLiteral("OK"))->click();
    QCOMPARE(d.result(), int(QDialog::Accepted));
    const QStringList stored = { Settings::ExternalProgram.value(QStringLiteral("0")),
        Settings::ExternalProgram.value(QStringLiteral("1")), Settings::ExternalProgram.value(QStringLiteral("2")),
        Settings::ExternalProgram.value(QStringLiteral("3")) };
    QCOMPARE(stored,
        QStringList({ QStringLiteral("no"), path(QStringLiteral("tool.sh")), path(QStringLiteral("tool.exe")),
            QStringLiteral("no") }));
    // The entries show what they start.
    emit ext->aboutToShow();
    QCOMPARE(w.action(QStringLiteral("mnuExe_0"))->text(), QStringLiteral("(keine exe)"));
    QCOMPARE(w.action(QStringLiteral("mnuExe_1"))->text(), QStringLiteral("tool.sh"));
    QCOMPARE(w.action(QStringLiteral("mnuExe_2"))->text(), QStringLiteral("tool.exe"));
    QCOMPARE(w.action(QStringLiteral("mnuExe_1"))->shortcut(), QKeySequence(Qt::Key_F6));
}

void TestExternals::firstUseAsksThenStarts()
{
    VEK2 w;
    QAction* f5 = w.action(QStringLiteral("mnuExe_0"));
    // Cancelled: nothing is bound, nothing starts, the next use asks again.
    f5->trigger();
    QCOMPARE(m_prompts->records.size(), 1);
    QCOMPARE(Settings::ExternalProgram.value(QStringLiteral("0")), QStringLiteral("no"));
    QVERIFY(m_prompts->messages().isEmpty());
    // Chosen: stored under Externals/0 and started.
    m_prompts->files << path(QStringLiteral("tool.sh"));
    f5->trigger();
    QCOMPARE(m_prompts->records.size(), 2);
    QCOMPARE(Settings::ExternalProgram.value(QStringLiteral("0")), path(QStringLiteral("tool.sh")));
    QCOMPARE(f5->text(), QStringLiteral("tool.sh"));
    QTRY_COMPARE(readLines(path(QStringLiteral("tool.out"))), QStringList { m_dir->path() });
    // The second use starts it at once.
    QFile::remove(path(QStringLiteral("tool.out")));
    f5->trigger();
    QCOMPARE(m_prompts->records.size(), 2);
    QTRY_COMPARE(readLines(path(QStringLiteral("tool.out"))), QStringList { m_dir->path() });
}

void TestExternals::missingProgramMessage()
{
    setWine(false);
    VEK2 w;
    Settings::ExternalProgram.set(path(QStringLiteral("weg.exe")), QStringLiteral("1"));
    Settings::ExternalProgram.set(path(QStringLiteral("tool.exe")), QStringLiteral("2"));
    w.action(QStringLiteral("mnuExe_1"))->trigger();
    w.action(QStringLiteral("mnuExe_2"))->trigger();
    QCOMPARE(m_prompts->messages(),
        QStringList({ QStringLiteral("Das Programm %1 ist nicht vorhanden.").arg(path(QStringLiteral("weg.exe"))),
            QStringLiteral("%1 ist ein Windows-Programm. Um es zu starten, muss wine installiert sein.")
                .arg(path(QStringLiteral("tool.exe"))) }));
    QCOMPARE(m_prompts->records.first().icon, Prompts::Icon::Critical);
}

void TestExternals::compileScriptsItem()
{
    // Without GSR settings: the default game folder under wine's drive C:, through wine.
    VEK2 w;
    w.formLoad(CommandLine::parse({ QStringLiteral("+GothicSourcer") }));
    QAction* compile = w.action(QStringLiteral("mnuHelpCompile"));
    QVERIFY(compile->isVisible() && compile->isEnabled());
    compile->trigger();
    QVERIFY(m_prompts->messages().isEmpty());
    const QString system = path(QStringLiteral("prefix/dosdevices/c:/Programme/JoWooD/Gothic II/System"));
    // (The shell of the fake wine names its folder without the link of drive C:.)
    QTRY_COMPARE(readLines(path(QStringLiteral("wine.out"))),
        QStringList({ QFileInfo(system).canonicalFilePath(), system + QStringLiteral("/GothicSourcer2.4_german.exe"),
            QStringLiteral("-zlog:10,s"), QStringLiteral("-zcomp:1,0"), QStringLiteral("-zfile:gothic"),
            QStringLiteral("-zgame:1"), QStringLiteral("-zopt:0") }));
    // Without wine: the message, and the program runs on.
    setWine(false);
    compile->trigger();
    QCOMPARE(m_prompts->messages(),
        QStringList { QStringLiteral("C:\\Programme\\Jowood\\Gothic II\\System\\GothicSourcer2.4_german.exe ist "
                                     "ein Windows-Programm. Um es zu starten, muss wine installiert sein.\n%1")
                          .arg(system + QStringLiteral("/GothicSourcer2.4_german.exe")) });
    // A folder that does not exist.
    Settings::CompilerDir.set(QStringLiteral("C:\\Gothic\\"));
    compile->trigger();
    QCOMPARE(m_prompts->messages().last(),
        QStringLiteral("Der Ordner C:\\Gothic\\ ist nicht vorhanden.\n%1")
            .arg(path(QStringLiteral("prefix/dosdevices/c:/Gothic"))));
}

QTEST_MAIN(TestExternals)
#include "tst_externals.moc"
