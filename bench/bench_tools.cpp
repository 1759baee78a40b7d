// Figures for the script-tree tools.
//   bench_tools search DIR TERM RUNS   search in files (*.d, line text on): median ms
//   bench_tools compare FILE RUNS      FILE against a copy with every tenth line
//                                      changed, deleted or inserted: median ms
//   bench_tools bigcompare RUNS        two 20,000-line files that differ a lot: median ms
//   bench_tools mergefiles LIST        the scripts a merge of LIST reads, one per line
#include "base/textcodec.h"
#include "knowledge/sourcelist.h"
#include "tools/filecompare.h"
#include "tools/filesearch.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSet>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// v is taken by value so sorting leaves the caller's timings alone; with an even count the upper
// middle wins, e.g. sorted {1, 2, 3, 9} gives index 2, that is 3; no runs gives 0.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

int search(const QString& dir, const QString& term, int runs)
{
    std::vector<double> t;
    int hits = 0, files = 0;
    for (int r = 0; r < runs; ++r) {
        // Options and the hit list are made anew in each run, so every run starts from the same
        // state; only the files and hits of the last run are printed.
        FileSearch::Options o;
        o.term = term;
        o.filter = QStringLiteral("*.d");
        o.lineText = true;
        QList<FileSearch::Hit> all;
        QElapsedTimer timer;
        timer.start();
        // Hits arrive in batches through the callback and are appended to all, so gathering them
        // is part of the measured time.
        const FileSearch::Summary s = FileSearch::run(dir, o, {}, [&](const QList<FileSearch::Hit>& h) { all += h; });
        // Nanoseconds to milliseconds: 2,500,000 ns becomes 2.5 ms.
        t.push_back(double(timer.nsecsElapsed()) / 1e6);
        hits = s.hits;
        files = s.files;
    }
    std::printf("search: %d files, %d hits, median %.1f ms over %d runs\n", files, hits, median(t), runs);
    return 0;
}

QStringList modified(const QStringList& a)
{
    QStringList b;
    for (qsizetype i = 0; i < a.size(); ++i) {
        // Only indexes 9, 19, 29, … change; all other lines are copied unchanged.
        if (i % 10 != 9) {
            b << a.at(i);
            continue;
        }
        // The decade picks the change: i = 9 gives 0, a comment appended; i = 19 gives 1, the line
        // dropped; i = 29 gives 2, a new line put before the original. So 30 lines stay 30 lines.
        switch ((i / 10) % 3) {
        case 0:
            b << a.at(i) + QStringLiteral(" // geändert");
            break;
        case 1:
            break; // deleted
        default:
            b << QStringLiteral("\t// eingefügt %1").arg(i) << a.at(i);
            break;
        }
    }
    return b;
}

int compare(const QString& file, int runs)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(file));
        return 1;
    }
    const QString textA = TextCodec::decode(f.readAll());
    const QStringList linesA = FileCompare::editorLines(textA);
    // The modified copy is built once, before the timing loop, so only splitting, comparing and
    // rebuilding are measured.
    const QString textB = modified(linesA).join(QStringLiteral("\r\n"));
    std::vector<double> t;
    qsizetype shown = 0;
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer timer;
        timer.start();
        // ea and eb are handed to editorLines through its second argument and then to rebuild,
        // tying each rebuilt text to its own split.
        QStringList ea, eb;
        const FileCompare::Result res
            = FileCompare::compare(FileCompare::editorLines(textA, &ea), FileCompare::editorLines(textB, &eb));
        const QString ra = FileCompare::rebuild(res.a, ea, QStringLiteral("\r\n"));
        const QString rb = FileCompare::rebuild(res.b, eb, QStringLiteral("\r\n"));
        t.push_back(double(timer.nsecsElapsed()) / 1e6);
        shown = res.a.lines.size() + ra.size() * 0 + rb.size() * 0;
    }
    std::printf("compare: %lld lines vs modified copy, %lld lines shown, median %.2f ms over %d runs\n",
        (long long)linesA.size(), (long long)shown, median(t), runs);
    return 0;
}

int bigCompare(int runs)
{
    QStringList a, b;
    // a holds 20,000 distinct lines; b keeps a's line at every index divisible by 3 (6,667 of
    // them) and "};" at the other 13,333, so most of b is one repeated line.
    for (int i = 0; i < 20000; ++i) {
        a << QStringLiteral("\tAI_Output (self, other, \"DIA_%1\"); //Zeile %1").arg(i);
        b << ((i % 3 == 0) ? a.last() : QStringLiteral("};"));
    }
    std::vector<double> t;
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer timer;
        timer.start();
        const FileCompare::Result res = FileCompare::compare(a, b);
        t.push_back(double(timer.nsecsElapsed()) / 1e6);
        // Only compare is timed here; the result is not used further.
        Q_UNUSED(res);
    }
    std::printf(
        "compare: two 20,000-line files differing on 2 of 3 lines, median %.2f ms over %d runs\n", median(t), runs);
    return 0;
}

int mergeFiles(const QString& list)
{
    const QStringList entries = SourceList::readSourceListEntries(list);
    SourceList::Resolver resolver;
    QSet<QString> seen;
    // Each entry is resolved relative to the folder of the list file itself.
    const QString folder = SourceList::OnlyPath(list);
    for (const QString& e : entries)
        for (const QString& f : resolver.resolve(folder, e)) {
            const QString name = SourceList::OnlyFile(f);
            // Duplicates are judged by upper-cased file name alone, so a second file of the same
            // name in another folder is skipped; order follows the list.
            if (!name.endsWith(QLatin1String(".D"), Qt::CaseInsensitive) || seen.contains(TextCodec::upper(name)))
                continue;
            seen.insert(TextCodec::upper(name));
            std::printf("%s\n", qPrintable(f));
        }
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    // The argument count is checked before any at(); a RUNS that is not a number becomes 0 runs,
    // and the median is then 0.
    if (a.size() >= 5 && a.at(1) == QLatin1String("search"))
        return search(a.at(2), a.at(3), a.at(4).toInt());
    if (a.size() >= 4 && a.at(1) == QLatin1String("compare"))
        return compare(a.at(2), a.at(3).toInt());
    if (a.size() >= 3 && a.at(1) == QLatin1String("bigcompare"))
        return bigCompare(a.at(2).toInt());
    if (a.size() >= 3 && a.at(1) == QLatin1String("mergefiles"))
        return mergeFiles(a.at(2));
    // Any other command or too few arguments prints the usage and exits with 2.
    std::fprintf(
        stderr, "usage: bench_tools search DIR TERM RUNS | compare FILE RUNS | bigcompare RUNS | mergefiles LIST\n");
    return 2;
}
