// Velmora's entry.
#include "app/vek2.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velmora"));
    VEK2 w;
    w.show();
    return app.exec();
}
