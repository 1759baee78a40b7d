// Velmora's entry.
#include "app/startup.h"
#include "app/vek2.h"
#include "knowledge/keywordstore.h"

#include <QApplication>
#include <QTimer>
#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velmora"));
    QApplication::setOrganizationName(QStringLiteral("Velmora"));
    QStringList args = QApplication::arguments();
    args.removeFirst();
    Startup::run(args);
    // A check that the program comes up (CI runs it offscreen, on Windows under Wine):
    // with VELMORA_QUIT_WHEN_SHOWN set it ends with 0 as soon as its main window shows,
    // and says on standard error what the scan of the file argument found.
    if (qEnvironmentVariableIsSet("VELMORA_QUIT_WHEN_SHOWN")) {
        auto* poll = new QTimer(&app);
        QObject::connect(poll, &QTimer::timeout, [] {
            VEK2* w = Startup::mainWindow();
            if (!w || !w->isVisible())
                return;
            const KeywordStore& k = KeywordStore::instance();
            std::fprintf(stderr, "Hauptfenster gezeigt: %s; %lld Funktionen, %lld Instanzen\n",
                         qUtf8Printable(w->windowTitle()), static_cast<long long>(k.FuncList.size()),
                         static_cast<long long>(k.InstanceList.size()));
            QCoreApplication::exit(0);
        });
        poll->start(50);
    }
    return app.exec();
}
