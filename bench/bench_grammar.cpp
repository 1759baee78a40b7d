// Helper of bench/grammar.sh.
//   bench_grammar --list SRC           prints the scripts that velmora-cli check SRC reads,
//                                      one per line, in the order it reads them
//   bench_grammar --phases TABLE SRC   times the list expansion, the reading, the decoding
//                                      and the parse of decoded text on one thread, and
//                                      the check as the command runs it (bytes read and
//                                      parsed) on one thread and on every core, and as the
//                                      command runs it (the list read while checking)
#include "base/textcodec.h"
#include "grammar/scriptcheck.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <cstdio>

using namespace Gold;

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 2 && args.at(0) == QLatin1String("--list")) {
        QByteArray out;
        for (const QString& f : scriptsOfSourceList(args.at(1)))
            out += QFile::encodeName(f) + '\n';
        std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
        return 0;
    }
    if (args.size() != 3 || args.at(0) != QLatin1String("--phases")) {
        std::fprintf(stderr, "usage: bench_grammar --list SRC | --phases TABLE SRC\n");
        return 2;
    }
    ScriptChecker checker;
    if (!checker.loadTable(args.at(1))) {
        std::fprintf(stderr, "table: %s\n", qPrintable(checker.loadError()));
        return 1;
    }
    QElapsedTimer t;
    t.start();
    const QStringList files = scriptsOfSourceList(args.at(2));
    const qint64 expandMs = t.elapsed();

    t.restart();
    std::vector<QByteArray> raw;
    qint64 bytes = 0;
    for (const QString& f : files) {
        QFile in(f);
        raw.push_back(in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray());
        bytes += raw.back().size();
    }
    const qint64 readMs = t.elapsed();

    t.restart();
    std::vector<QString> texts;
    for (const QByteArray& b : raw)
        texts.push_back(TextCodec::decode(b));
    const qint64 decodeMs = t.elapsed();

    t.restart();
    int bad = 0;
    for (const QString& text : texts)
        bad += checker.checkText(text).accepted() ? 0 : 1;
    const qint64 parseMs = t.elapsed();

    t.restart();
    checkFiles(files, checker.table(), 1);
    const qint64 oneMs = t.elapsed();

    t.restart();
    checkFiles(files, checker.table());
    const qint64 wholeMs = t.elapsed();

    t.restart();
    checkSourceList(args.at(2), checker.table());
    const qint64 listMs = t.elapsed();

    std::printf("files %lld, bytes %lld, rejected %d: expand %lld ms, read %lld ms, decode %lld ms, "
                "parse %lld ms (one thread); the check (read and parse bytes) on one thread %lld ms, "
                "on %d threads %lld ms; with the list read meanwhile %lld ms\n",
        (long long)files.size(), (long long)bytes, bad, (long long)expandMs, (long long)readMs,
        (long long)decodeMs, (long long)parseMs, (long long)oneMs, QThread::idealThreadCount(), (long long)wholeMs, (long long)listMs);
    return 0;
}
