// Helper of bench/scan.sh.
//   bench_scan --list SRC      prints the scripts the scan of SRC reads, one per line
//   bench_scan --phases SRC    times the list expansion, the reading and the scan
//   bench_scan --window SRC    scans SRC through the scan window (offscreen) and prints
//                              the time in milliseconds
#include "knowledge/keywordstore.h"
#include "knowledge/scanner.h"
#include "knowledge/sourcelist.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>

int benchWindow(const QString& src);

int main(int argc, char* argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_scan --list|--phases|--window SRC\n");
        return 2;
    }
    const QString mode = QString::fromLocal8Bit(argv[1]);
    const QString src = QString::fromLocal8Bit(argv[2]);
    if (mode == QLatin1String("--window")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication app(argc, argv);
        return benchWindow(src);
    }
    QCoreApplication app(argc, argv);
    if (mode == QLatin1String("--list")) {
        const auto refs = SourceList::expandToList(src);
        QByteArray out;
        for (const auto& r : refs)
            out += r.path.toLocal8Bit() + '\n';
        std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
        return 0;
    }
    QElapsedTimer t;
    t.start();
    const auto refs = SourceList::expandToList(src);
    const qint64 expandMs = t.elapsed();
    t.restart();
    qint64 total = 0;
    for (const auto& r : refs) {
        QFile f(r.path);
        if (f.open(QIODevice::ReadOnly))
            total += f.readAll().size();
    }
    const qint64 readMs = t.elapsed();
    t.restart();
    KeywordStore store;
    DeclarationScanner scanner(store);
    for (const auto& r : refs) {
        scanner.setCurrentFileName(r.bareName);
        scanner.ScanScriptFile(r.path);
    }
    const qint64 scanMs = t.elapsed();
    std::printf("files %lld, bytes %lld: expand %lld ms, read %lld ms, read+scan %lld ms\n", (long long)refs.size(),
                (long long)total, (long long)expandMs, (long long)readMs, (long long)scanMs);
    return 0;
}

int benchWindow(const QString&)
{
    std::fprintf(stderr, "window mode not built yet\n");
    return 2;
}
