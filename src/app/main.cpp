// Velmora's entry.
#include "app/startup.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velmora"));
    QApplication::setOrganizationName(QStringLiteral("Velmora"));
    Startup::installQtTranslation();
    QStringList args = QApplication::arguments();
    args.removeFirst();
    Startup::run(args);
    return app.exec();
}
