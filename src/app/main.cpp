// Velmora's entry.
#include "app/showsteps.h"
#include "app/startup.h"
#include "app/vek2.h"

#include <QApplication>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

const char kHelp[] =
    "Aufruf: velmora [PFAD] [+DEVMODE] [+Captionini] [+GothicSourcer]\n"
    "\n"
    "Velmora, der Editor für die Daedalus-Skripte von Gothic-II-Modifikationen.\n"
    "\n"
    "  PFAD             ein Skript (.d), eine Quellliste (.src), eine Keywords-Datei (.vek)\n"
    "                   oder ein Projekt (.VEKPROJ); eine Quellliste wird beim Start gescannt\n"
    "  +DEVMODE         Diagnosemodus: Scan-Protokolle im Programmordner\n"
    "  +Captionini      Beschriftungen aus Captions.ini im Programmordner\n"
    "  +GothicSourcer   den Menüpunkt \"compile Scripts\" zeigen\n"
    "  --help           diese Hilfe\n"
    "  --version        die Version\n"
    "\n"
    "Die Schalter gelten ohne Rücksicht auf Groß- und Kleinschreibung. Ohne Fenster arbeitet\n"
    "velmora-cli (velmora-cli --help).\n";

// With VELMORA_EXIT_WHEN_SHOWN set, the program ends with exit code 0 once the main window
// is shown (and with 1 when it is not within that many seconds): an installed program is
// checked this way without a person at the screen.
void exitWhenShown()
{
    bool ok = false;
    const int seconds = qEnvironmentVariableIntValue("VELMORA_EXIT_WHEN_SHOWN", &ok);
    if (!ok)
        return;
    auto* poll = new QTimer(qApp);
    poll->setInterval(50);
    QObject::connect(poll, &QTimer::timeout, qApp, [] {
        if (VEK2* w = Startup::mainWindow(); w && w->isVisible()) {
            std::fputs("Velmora: Hauptfenster gezeigt\n", stdout);
            std::fflush(stdout);
            QCoreApplication::exit(0);
        }
    });
    poll->start();
    QTimer::singleShot(std::max(seconds, 1) * 1000, qApp, [] {
        std::fputs("Velmora: das Hauptfenster wurde nicht gezeigt\n", stderr);
        QCoreApplication::exit(1);
    });
}

// With VELMORA_SHOW set, the named steps run once the program has started (see
// app/showsteps.h): scripts/screenshots.sh opens each window this way. A step that cannot
// be done ends the program with exit code 2. False when the steps are not understood.
bool startShowSteps()
{
    const QString text = qEnvironmentVariable("VELMORA_SHOW");
    if (text.isEmpty())
        return true;
    QList<ShowSteps::Step> steps;
    QString error;
    if (!ShowSteps::parse(text, &steps, &error)) {
        std::fprintf(stderr, "Velmora: %s\n", qPrintable(error));
        return false;
    }
    auto* run = new ShowSteps(steps, &Startup::mainWindow, 30000, 400, [](bool ok, const QString& message) {
        std::fprintf(ok ? stdout : stderr, "Velmora: %s\n", qPrintable(message));
        std::fflush(ok ? stdout : stderr);
        if (!ok)
            QCoreApplication::exit(2);
    }, qApp);
    run->start();
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    // Answered on the terminal before any window system is needed.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kHelp, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("velmora %s\n", VELMORA_VERSION);
            return 0;
        }
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velmora"));
    QApplication::setOrganizationName(QStringLiteral("Velmora"));
    QApplication::setApplicationVersion(QStringLiteral(VELMORA_VERSION));
    Startup::installQtTranslation();
    QStringList args = QApplication::arguments();
    args.removeFirst();
    exitWhenShown();
    if (!startShowSteps())
        return 2;
    Startup::run(args);
    return app.exec();
}
