// Velmora's entry. The start-up sequence lives in app/startup.cpp.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velmora"));
    QMainWindow w;
    w.setWindowTitle(QStringLiteral("Velmora"));
    w.show();
    return app.exec();
}
