// Figures of the shell: start to main window shown, opening the largest script, and
// opening 1000 scripts one after another (time and peak memory).
//   bench_foundation startup
//   bench_foundation open <file> [runs]
//   bench_foundation openmany <folder> <count>
#include "app/startup.h"
#include "knowledge/gothicparser.h"
#include "app/vek2.h"
#include "documents/documentmanager.h"
#include "editor/scripteditor.h"

#include <QApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <sys/resource.h>

namespace {

void waitExposed(QWidget* w)
{
    QElapsedTimer t;
    t.start();
    while (!(w->windowHandle() && w->windowHandle()->isExposed()) && t.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QCoreApplication::processEvents();
}

// CPU time of the process (user + system) in seconds: on a loaded machine the wall
// time also counts the time spent waiting for a core.
double cpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

long peakKb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

} // namespace

int main(int argc, char* argv[])
{
    QElapsedTimer sinceStart;
    sinceStart.start();
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments().mid(1);
    const QString mode = args.value(0);

    if (mode == QLatin1String("startup")) {
        // Without a file argument the scan window comes first; "Abbrechen" there loads
        // the stored keywords and shows the main window, as a modder does who has
        // scanned before.
        VEK2* w = Startup::run({});
        if (!w && GothicParser::exists()) {
            waitExposed(GothicParser::instance());
            GothicParser::instance()->Command1_Click();
            // Without a stored keywords file "Abbrechen" only closes the scan window;
            // the main window is then shown as after a scan.
            w = Startup::mainWindow() ? Startup::mainWindow() : Startup::showMainWindow();
        }
        if (!w)
            return 1;
        waitExposed(w);
        std::printf("%.1f\n", double(sinceStart.nsecsElapsed()) / 1e6);
        return 0;
    }

    if (mode == QLatin1String("open")) {
        const QString file = QFileInfo(args.value(1)).absoluteFilePath();
        const int runs = args.value(2, QStringLiteral("7")).toInt();
        VEK2 w;
        w.formLoad(CommandLine::parse({}));
        w.show();
        waitExposed(&w);
        QList<double> ms;
        for (int i = 0; i < runs; ++i) {
            w.documents()->alleSchliessen();
            QCoreApplication::processEvents();
            QElapsedTimer t;
            t.start();
            if (w.DateiOeffnen(file, QFileInfo(file).fileName()) < 0) {
                std::fprintf(stderr, "cannot open %s\n", qPrintable(file));
                return 1;
            }
            w.ausgabe()->repaint();
            QCoreApplication::processEvents();
            ms << double(t.nsecsElapsed()) / 1e6;
        }
        std::sort(ms.begin(), ms.end());
        std::printf("%.1f\n", ms[ms.size() / 2]);
        return 0;
    }

    if (mode == QLatin1String("openmany")) {
        const QString root = args.value(1);
        const int count = args.value(2, QStringLiteral("1000")).toInt();
        QStringList files;
        QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString f = it.next();
            if (f.endsWith(QLatin1String(".d"), Qt::CaseInsensitive))
                files << f;
        }
        files.sort();
        files = files.mid(0, count);
        VEK2 w;
        w.formLoad(CommandLine::parse({}));
        w.show();
        waitExposed(&w);
        const long before = peakKb();
        const double cpuBefore = cpuSeconds();
        QElapsedTimer t;
        t.start();
        int opened = 0;
        qint64 eventsNs = 0;
        for (const QString& f : files) {
            if (w.DateiOeffnen(f, QFileInfo(f).fileName()) >= 0)
                ++opened;
            QElapsedTimer pe;
            pe.start();
            QCoreApplication::processEvents();
            eventsNs += pe.nsecsElapsed();
        }
        if (qEnvironmentVariableIsSet("VELMORA_BENCH_DETAIL"))
            std::fprintf(stderr, "events: %.2f s\n", double(eventsNs) / 1e9);
        std::printf("%d %.2f %.1f %.1f %.2f\n", opened, double(t.nsecsElapsed()) / 1e9, double(peakKb()) / 1024.0,
                    double(before) / 1024.0, cpuSeconds() - cpuBefore);
        return 0;
    }
    std::fprintf(stderr, "usage: bench_foundation startup | open <file> [runs] | openmany <folder> <count>\n");
    return 2;
}
