// Helper of bench/symbols.sh: the symbol index on a real tree.
//   bench_symbols --list SRC            the scripts the index reads, one per line
//   bench_symbols --index SRC           builds the index from nothing; prints ms
//   bench_symbols --refresh SRC FILE N  reads FILE again N times; median and most ms
//   bench_symbols --goto SRC FILE       go to definition at every name of FILE (the
//                                       lookup), and through the main window; ms
//   bench_symbols --refs SRC NAME N     all references of NAME, N times; median ms
//   bench_symbols --filter SRC WORD N   the symbol box filtering per typed key; ms
//   bench_symbols --program SRC         the whole program on SRC (scan, main window,
//                                       index); peak memory in MB
#include "app/commandline.h"
#include "app/startup.h"
#include "app/vek2.h"
#include "documents/documentmanager.h"
#include "editor/scripteditor.h"
#include "knowledge/gehezusymbol.h"
#include "knowledge/gothicparser.h"
#include "knowledge/namefilter.h"
#include "knowledge/symbolindex.h"
#include "knowledge/symbolnavigator.h"
#include "knowledge/symbolservice.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <sys/resource.h>

using namespace Symbols;

namespace {

double ms(qint64 ns)
{
    return double(ns) / 1e6;
}

struct Stats {
    double median = 0;
    double p90 = 0;
    double most = 0;
};

Stats stats(std::vector<qint64> ns)
{
    Stats s;
    if (ns.empty())
        return s;
    std::sort(ns.begin(), ns.end());
    s.median = ms(ns[ns.size() / 2]);
    s.p90 = ms(ns[ns.size() * 9 / 10]);
    s.most = ms(ns.back());
    return s;
}

// CPU time of this thread: what a step costs, without the time the machine gave to
// other processes meanwhile (the wall time includes that).
qint64 cpuNs()
{
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

long peakMb()
{
    struct rusage u;
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024;
}

void privateHome(QTemporaryDir& home)
{
    qputenv("VELMORA_HOME", home.path().toUtf8());
    qputenv("VELMORA_SETTINGS", (home.path() + QStringLiteral("/settings.ini")).toUtf8());
}

int list(const QString& src)
{
    QByteArray out;
    for (const QString& p : scriptsOf(src))
        out += p.toLocal8Bit() + '\n';
    std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
    return 0;
}

int index(const QString& src)
{
    QElapsedTimer t;
    t.start();
    auto idx = buildIndex(scriptsOf(src));
    const qint64 ns = t.nsecsElapsed();
    std::printf("%.1f\n", ms(ns));
    std::fprintf(stderr, "files %d, declarations %zu, places %zu, names %u, peak %ld MB\n", idx->fileCount(),
                 idx->symbolCount(), idx->occurrenceCount(), idx->names().size(), peakMb());
    return 0;
}

const FileSymbols* findFile(const SymbolIndex& idx, const QString& name)
{
    for (int id = 0; id < idx.fileSlots(); ++id)
        if (const FileSymbols* f = idx.file(id); f && QFileInfo(f->path).fileName().compare(name, Qt::CaseInsensitive) == 0)
            return f;
    return nullptr;
}

int refresh(const QString& src, const QString& name, int n)
{
    auto idx = buildIndex(scriptsOf(src));
    const FileSymbols* f = findFile(*idx, name);
    if (!f) {
        std::fprintf(stderr, "%s is not in the tree\n", qPrintable(name));
        return 1;
    }
    const QString path = f->path;
    std::vector<qint64> times, cpu;
    QElapsedTimer t;
    for (int i = 0; i < n; ++i) {
        const qint64 c0 = cpuNs();
        t.start();
        QByteArray bytes;
        qint64 size = 0, time = 0;
        readScript(path, &bytes, &size, &time);
        auto nf = parseFile(idx->names(), path, bytes);
        nf->diskSize = size;
        nf->diskTime = time;
        nf->inTree = true;
        idx->setFile(std::move(nf));
        times.push_back(t.nsecsElapsed());
        cpu.push_back(cpuNs() - c0);
    }
    const Stats s = stats(times);
    const Stats c = stats(cpu);
    std::printf("%.2f %.2f %.2f\n", s.median, s.most, c.most);
    return 0;
}

int gotoDefinition(int argc, char** argv, const QString& src, const QString& name)
{
    QTemporaryDir home;
    privateHome(home);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    SymbolService& service = SymbolService::instance();
    service.indexTree(src, QString());
    service.waitForBuild();
    SymbolIndex& idx = *service.index();
    const FileSymbols* f = findFile(idx, name);
    if (!f) {
        std::fprintf(stderr, "%s is not in the tree\n", qPrintable(name));
        return 1;
    }
    // The lookup: the place under the caret, what it stands for, its declarations.
    std::vector<qint64> lookups;
    QElapsedTimer t;
    for (const Occurrence& o : f->occurrences) {
        t.start();
        const int occ = f->occurrenceAt(o.offset + 1);
        const std::vector<DeclRef> d = idx.declarations(idx.resolve(*f, occ));
        lookups.push_back(t.nsecsElapsed());
        (void)d;
    }
    const Stats l = stats(lookups);

    // Through the main window: F12 on every name of the file declared elsewhere, each
    // jump followed by the way back (the declaring files stay open after the first).
    VEK2 w;
    w.formLoad(CommandLine::parse({}));
    w.show();
    const QString path = f->path;
    w.DateiOeffnen(path, QFileInfo(path).fileName());
    QAction* f12 = w.findChild<QAction*>(QStringLiteral("mnuEditGotoDefinition"));
    QAction* back = w.findChild<QAction*>(QStringLiteral("mnuEditBack"));
    std::vector<qint64> first, again, cpu;
    QSet<QString> opened;
    const std::vector<Occurrence> occs = f->occurrences;
    int step = 0;
    for (const Occurrence& o : occs) {
        if (++step % 7)
            continue; // every 7th name: a few hundred jumps
        w.ausgabe()->setSelection(int(o.offset), int(o.offset));
        const int before = w.documents()->activeIndex();
        const qint64 c0 = cpuNs();
        t.start();
        f12->trigger();
        const qint64 ns = t.nsecsElapsed();
        cpu.push_back(cpuNs() - c0);
        const int after = w.documents()->activeIndex();
        if (after != before) {
            const QString target = w.Get_Dateien(after, 0);
            (opened.contains(target) ? again : first).push_back(ns);
            opened.insert(target);
            back->trigger();
        }
        QCoreApplication::processEvents();
    }
    const Stats a = stats(again);
    const Stats b = stats(first);
    const Stats c = stats(cpu);
    std::printf("lookup median %.3f most %.3f; F12 to an open file median %.2f p90 %.2f most %.2f (%zu); "
                "F12 opening the file median %.2f most %.2f (%zu); CPU per F12 most %.2f ms\n",
                l.median, l.most, a.median, a.p90, a.most, again.size(), b.median, b.most, first.size(), c.most);
    return 0;
}

int refs(const QString& src, const QString& name, int n)
{
    auto idx = buildIndex(scriptsOf(src));
    const Target target = idx->targetForName(name);
    std::vector<qint64> times, withStat;
    size_t count = 0;
    QElapsedTimer t;
    for (int i = 0; i < n; ++i) {
        t.start();
        count = idx->references(target).size();
        times.push_back(t.nsecsElapsed());
        // As the window does it: first a look at whether a file changed on disk.
        t.start();
        for (int id : idx->filesWith(target.atom)) {
            qint64 size = 0, time = 0;
            statScript(idx->file(id)->path, &size, &time);
        }
        count = idx->references(target).size();
        withStat.push_back(t.nsecsElapsed());
    }
    const Stats s = stats(times);
    const Stats w = stats(withStat);
    std::printf("%.2f %.2f %zu %zu\n", s.median, w.median, count, idx->filesWith(target.atom).size());
    return 0;
}

int filter(int argc, char** argv, const QString& src, const QString& word, int n)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    auto idx = buildIndex(scriptsOf(src));
    std::vector<NameFilter::Entry> entries = NameFilter::entriesOf(*idx);
    const size_t names = entries.size();
    NameFilter core;
    core.setEntries(entries);
    GeheZuSymbol box;
    box.setEntries(std::move(entries));
    box.show();
    std::vector<qint64> keys, window, windowCpu;
    QElapsedTimer t;
    auto key = [&](const QString& text) {
        t.start();
        core.filter(text);
        keys.push_back(t.nsecsElapsed());
        const qint64 c0 = cpuNs();
        t.start();
        box.filterBox()->setText(text);
        window.push_back(t.nsecsElapsed());
        windowCpu.push_back(cpuNs() - c0);
    };
    for (int round = 0; round < n; ++round) {
        for (int k = 0; k <= word.size(); ++k)
            key(word.left(k));
        // Deleting the word again, key by key.
        for (int k = int(word.size()); k >= 0; --k)
            key(word.left(k));
    }
    const Stats c = stats(keys);
    const Stats w = stats(window);
    const Stats u = stats(windowCpu);
    std::printf("%zu names: filter median %.2f p90 %.2f most %.2f; with the list median %.2f p90 %.2f most %.2f, "
                "CPU per key most %.2f ms\n",
                names, c.median, c.p90, c.most, w.median, w.p90, w.most, u.most);
    return 0;
}

int program(int argc, char** argv, const QString& src)
{
    QTemporaryDir home;
    privateHome(home);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QElapsedTimer t;
    t.start();
    VEK2* w = Startup::run({src});
    if (!w) {
        std::fprintf(stderr, "the main window did not open\n");
        return 1;
    }
    const qint64 shown = t.elapsed();
    // The index is started once the main window is up; it is there when it is built.
    SymbolService& s = SymbolService::instance();
    while (!s.index() && t.elapsed() < 60000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        s.waitForBuild();
    }
    const qint64 ready = t.elapsed();
    QCoreApplication::processEvents();
    const SymbolIndex* idx = SymbolService::instance().index();
    std::printf("%ld\n", peakMb());
    std::fprintf(stderr, "main window after %lld ms, index after %lld ms (%d files)\n", (long long)shown,
                 (long long)ready, idx ? idx->fileCount() : 0);
    std::fflush(stdout);
    std::_Exit(0);
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_symbols --list|--index|--refresh|--goto|--refs|--filter|--program SRC ...\n");
        return 2;
    }
    const QString mode = QString::fromLocal8Bit(argv[1]);
    const QString src = QString::fromLocal8Bit(argv[2]);
    const QString arg = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();
    const int n = argc > 4 ? QString::fromLocal8Bit(argv[4]).toInt() : 20;
    if (mode == QLatin1String("--goto"))
        return gotoDefinition(argc, argv, src, arg);
    if (mode == QLatin1String("--filter"))
        return filter(argc, argv, src, arg, n);
    if (mode == QLatin1String("--program"))
        return program(argc, argv, src);
    QCoreApplication app(argc, argv);
    if (mode == QLatin1String("--list"))
        return list(src);
    if (mode == QLatin1String("--index"))
        return index(src);
    if (mode == QLatin1String("--refresh"))
        return refresh(src, arg, n);
    if (mode == QLatin1String("--refs"))
        return refs(src, arg, n);
    std::fprintf(stderr, "unknown mode\n");
    return 2;
}
