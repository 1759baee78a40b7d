#include "app/startup.h"

#include "app/commandline.h"
#include "base/programfolder.h"
#include "widgets/prompts.h"
#include "app/vek2.h"
#include "editor/scripteditor.h"
#include "knowledge/gothicparser.h"
#include "knowledge/highlighting.h"
#include "knowledge/keywordstore.h"

#include <QCoreApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QTranslator>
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

bool installQtTranslation()
{
    static QTranslator* installed = nullptr;
    if (installed)
        return true;
    auto* t = new QTranslator(QCoreApplication::instance());
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!t->load(QStringLiteral("qtbase_de"), folder) && !t->load(QStringLiteral("qt_de"), folder)) {
        delete t;
        return false;
    }
    QCoreApplication::installTranslator(t);
    installed = t;
    return true;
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

    // 3. The keyword store starts empty.
    KeywordStore::instance().clearAtStart();
    KeywordStore::instance().diagnosticMode = g_commandLine.devMode;

    // 4. Old logs of the diagnostic mode.
    if (g_commandLine.devMode) {
        QFile::remove(ProgramFolder::file(QStringLiteral("VEKLogfile")));
        QFile::remove(ProgramFolder::file(QStringLiteral("VEKTakeWordLog")));
    }

    // 5.-7. The scan window: it scans a file argument at once, or the stored path when
    // its check box asks for it, and shows the main window when a scan has ended.
    GothicParser::showMainWindow = [] {
        const bool loading = !g_main;
        showMainWindow();
        // The main window's load closes the scan window once a scan has ended.
        if (loading && GothicParser::Erfolg && GothicParser::exists())
            GothicParser::instance()->close();
    };
    if (GothicParser::startUp(g_commandLine.existingFile()) && g_main)
        Highlighting::instance().setLanguage(g_main->ausgabe(), Highlighting::Language::Daedalus);
    return g_main.data();
}

} // namespace Startup
