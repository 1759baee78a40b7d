#include "app/startup.h"

#include "app/commandline.h"
#include "app/programfolder.h"
#include "app/prompts.h"
#include "app/vek2.h"

#include <QFile>
#include <QPointer>

namespace {

QPointer<VEK2> g_main;
CommandLine g_commandLine;

} // namespace

namespace Startup {

VEK2* mainWindow()
{
    return g_main.data();
}

VEK2* showMainWindow()
{
    if (!g_main) {
        g_main = new VEK2;
        g_main->setAttribute(Qt::WA_DeleteOnClose);
        g_main->setQuitOnClose(true);
        g_main->formLoad(g_commandLine);
    }
    g_main->show();
    return g_main.data();
}

VEK2* run(const QStringList& arguments)
{
    g_commandLine = CommandLine::parse(arguments);

    // 1. Diagnostic mode.
    if (g_commandLine.devMode)
        Prompts::instance().message(nullptr, QStringLiteral("Debugmode"));

    // 2. The caption file loads the main window early.
    if (g_commandLine.captionIni) {
        g_main = new VEK2;
        g_main->setAttribute(Qt::WA_DeleteOnClose);
        g_main->setQuitOnClose(true);
        g_main->formLoad(g_commandLine);
        g_main->applyCaptionFile();
    }

    // 3. (The keyword store starts empty.)

    // 4. Old logs of the diagnostic mode.
    if (g_commandLine.devMode) {
        QFile::remove(ProgramFolder::file(QStringLiteral("VEKLogfile")));
        QFile::remove(ProgramFolder::file(QStringLiteral("VEKTakeWordLog")));
    }

    // ---- Scan window steps 5 to 7 go here: show GothicParser, scan a file argument
    // ---- that is not a .VEK / .VEKPROJ (then show the main window with the Daedalus
    // ---- language), or scan at once when its check box asks for it. Until the scan
    // ---- window exists, the main window is shown directly.
    return showMainWindow();
}

} // namespace Startup
