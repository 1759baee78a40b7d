// Helper of bench/scan.sh.
//   bench_scan --list SRC      prints the scripts the scan of SRC reads, one per line
//   bench_scan --phases SRC    times the list expansion, the reading and the scan
//   bench_scan --window SRC    scans SRC through the scan window (offscreen) and prints
//                              the time in milliseconds
#include "knowledge/gothicparser.h"
#include "knowledge/keywordstore.h"
#include "knowledge/scanner.h"
#include "knowledge/sourcelist.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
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

int benchWindow(const QString& src)
{
    // A private program folder without Externals.d, so that the figure compares with
    // the command's --no-externals.
    QTemporaryDir home;
    qputenv("VELMORA_HOME", home.path().toUtf8());
    qputenv("VELMORA_SETTINGS", (home.path() + QStringLiteral("/settings.ini")).toUtf8());
    GothicParser w;
    int shown = 0;
    GothicParser::showMainWindow = [&] { ++shown; };
    w.show();
    QCoreApplication::processEvents();
    w.textbox1()->setText(src);
    QElapsedTimer t;
    t.start();
    w.Button1_Click();
    const qint64 ms = t.elapsed();
    GothicParser::showMainWindow = nullptr;
    if (shown != 1) {
        std::fprintf(stderr, "the scan did not end normally\n");
        return 1;
    }
    std::printf("%lld\n", (long long)ms);
    std::fprintf(stderr, "VarList %lld, OutputList %lld\n", (long long)KeywordStore::instance().VarList.size(),
                 (long long)KeywordStore::instance().OutputList.size());
    return 0;
}
