// A mutation loop over real inputs for the readers of outside data: the source-list
// reader, the declaration scanner, the parse engine with the shipped grammar table, the
// table reader and the grammar builder. Built with the sanitizers (bench/fuzz.sh), it
// runs for a given number of seconds and prints how many inputs each target took; a
// crash or a sanitizer report ends it with the input written to fuzz-crash.bin.
//
//   fuzz SECONDS SEED_FOLDER... [--table Daedalus.cgt] [--grammar Daedalus.grm]
#include "base/textcodec.h"
#include "grammar/grammarbuilder.h"
#include "grammar/grammartable.h"
#include "grammar/scriptcheck.h"
#include "knowledge/keywordstore.h"
#include "knowledge/scanner.h"
#include "knowledge/sourcelist.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <random>
#include <unistd.h>
#include <vector>

namespace {

std::mt19937_64 rng(20261213);

QByteArray mutate(QByteArray b, const std::vector<QByteArray>& pool)
{
    const int steps = 1 + int(rng() % 8);
    for (int s = 0; s < steps; ++s) {
        const qsizetype n = b.size();
        const qsizetype at = n ? qsizetype(rng() % quint64(n)) : 0;
        switch (rng() % 9) {
        case 0: // flip a bit
            if (n)
                b[at] = char(b[at] ^ (1 << (rng() % 8)));
            break;
        case 1: // a byte of the characters parsers care about
            if (n) {
                static const char interesting[] = "\0\r\n\t ;,(){}[]\"'/*\\.=+-<>:#|?&@!\xff\x80\x81";
                b[at] = interesting[rng() % (sizeof interesting - 1)];
            }
            break;
        case 2: // delete a run
            b.remove(at, qsizetype(rng() % 64));
            break;
        case 3: // duplicate a run
            if (n)
                b.insert(at, b.mid(at, qsizetype(rng() % 256)));
            break;
        case 4: // cut
            b.truncate(at);
            break;
        case 5: { // splice in a piece of another input
            const QByteArray& o = pool[rng() % pool.size()];
            if (!o.isEmpty()) {
                const qsizetype from = qsizetype(rng() % quint64(o.size()));
                b.insert(at, o.mid(from, qsizetype(rng() % 512)));
            }
            break;
        }
        case 6: // repeat one character many times (deep nesting, long tokens)
            b.insert(at, QByteArray(qsizetype(rng() % 5000), "({*\"/"[rng() % 5]));
            break;
        case 7: // overwrite a 16-bit value (table counts and indexes)
            if (n >= 2) {
                const quint16 v = quint16(rng());
                b[at - (at % 2)] = char(v & 0xff);
                if (at - (at % 2) + 1 < n)
                    b[at - (at % 2) + 1] = char(v >> 8);
            }
            break;
        default: // random bytes
            for (int i = 0; i < 8 && n; ++i)
                b[qsizetype(rng() % quint64(n))] = char(rng());
            break;
        }
    }
    return b;
}

QByteArray g_current;

// On a crash (or a sanitizer report, with ASAN_OPTIONS=abort_on_error=1) the input at
// hand is written out with plain system calls.
extern "C" void onCrash(int sig)
{
    const int fd = ::open("fuzz-crash.bin", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
        const ssize_t w = ::write(fd, g_current.constData(), size_t(g_current.size()));
        (void)w;
        ::close(fd);
    }
    static const char msg[] = "fuzz: crashed; the input is in fuzz-crash.bin\n";
    const ssize_t w = ::write(2, msg, sizeof msg - 1);
    (void)w;
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString tablePath, grammarPath;
    for (int i = 0; i + 1 < args.size();) {
        if (args[i] == QLatin1String("--table")) {
            tablePath = args[i + 1];
            args.remove(i, 2);
        } else if (args[i] == QLatin1String("--grammar")) {
            grammarPath = args[i + 1];
            args.remove(i, 2);
        } else {
            ++i;
        }
    }
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: fuzz SECONDS SEED_FOLDER... [--table T.cgt] [--grammar G.grm]\n");
        return 1;
    }
    const double seconds = args.takeFirst().toDouble();

    std::vector<QByteArray> scripts, lists, tables, grammars;
    for (const QString& folder : args) {
        QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString p = it.next();
            QFile f(p);
            if (f.size() > 4 * 1024 * 1024 || !f.open(QIODevice::ReadOnly))
                continue;
            const QByteArray b = f.readAll();
            if (p.endsWith(QLatin1String(".d"), Qt::CaseInsensitive))
                scripts.push_back(b);
            else if (p.endsWith(QLatin1String(".src"), Qt::CaseInsensitive))
                lists.push_back(b);
            else if (p.endsWith(QLatin1String(".cgt"), Qt::CaseInsensitive) || p.endsWith(QLatin1String(".egt")))
                tables.push_back(b);
            else if (p.endsWith(QLatin1String(".grm"), Qt::CaseInsensitive))
                grammars.push_back(b);
        }
    }
    auto addFile = [](const QString& p, std::vector<QByteArray>& to) {
        QFile f(p);
        if (!p.isEmpty() && f.open(QIODevice::ReadOnly))
            to.push_back(f.readAll());
    };
    addFile(tablePath, tables);
    addFile(grammarPath, grammars);
    if (scripts.empty() || lists.empty()) {
        std::fprintf(stderr, "fuzz: no scripts or source lists in the seed folders\n");
        return 1;
    }

    Gold::ScriptChecker checker;
    const bool haveTable = !tablePath.isEmpty() && checker.loadTable(tablePath);
    QTemporaryDir dir;
    const QString listFile = dir.filePath(QStringLiteral("fuzz.src"));
    std::fprintf(stderr, "fuzz: %zu scripts, %zu lists, %zu tables, %zu grammars as seeds; %.0f s\n",
                 scripts.size(), lists.size(), tables.size(), grammars.size(), seconds);
    for (int sig : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL})
        ::signal(sig, onCrash);

    long long runs[5] = {};
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < qint64(seconds * 1000)) {
        const int target = int(rng() % 5);
        switch (target) {
        case 0: { // source lists: text and file reading
            g_current = mutate(lists[rng() % lists.size()], lists);
            SourceList::entriesFromText(TextCodec::decode(g_current));
            QFile f(listFile);
            if (f.open(QIODevice::WriteOnly)) {
                f.write(g_current);
                f.close();
                QStringList entries;
                SourceList::readSourceList(listFile, &entries);
                SourceList::Resolver r;
                for (const QString& e : entries.mid(0, 50))
                    r.resolve(dir.path(), e);
            }
            break;
        }
        case 1: { // the declaration scanner
            g_current = mutate(scripts[rng() % scripts.size()], scripts);
            KeywordStore store;
            DeclarationScanner scanner(store);
            scanner.setCurrentFileName(QStringLiteral("fuzz.d"));
            scanner.scanBytes(std::string_view(g_current.constData(), size_t(g_current.size())));
            break;
        }
        case 2: // the parse engine
            if (!haveTable)
                continue;
            g_current = mutate(scripts[rng() % scripts.size()], scripts);
            checker.checkText(TextCodec::decode(g_current));
            break;
        case 3: { // the table reader
            if (tables.empty())
                continue;
            g_current = mutate(tables[rng() % tables.size()], tables);
            Gold::GrammarTable t;
            Gold::readTable(g_current, t);
            break;
        }
        case 4: // the grammar builder
            if (grammars.empty())
                continue;
            g_current = mutate(grammars[rng() % grammars.size()], grammars);
            Gold::buildGrammar(QString::fromUtf8(g_current));
            break;
        }
        ++runs[target];
    }
    g_current.clear();
    std::printf("fuzz: %lld source lists, %lld scripts scanned, %lld scripts parsed, %lld tables read, "
                "%lld grammars built in %.0f s; no crash\n",
                runs[0], runs[1], runs[2], runs[3], runs[4], clock.elapsed() / 1000.0);
    return 0;
}
