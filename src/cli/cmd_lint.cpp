// velmora-cli lint: the problems of scripts, one line each, as the "Probleme" window
// lists them: syntax errors, names, calls, constants, dialogs, declarations made twice
// and voice lines spoken twice.
#include "cli/command.h"
#include "cli/grammartable.h"

#include "grammar/lint.h"
#include "knowledge/scandriver.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <thread>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

const char kUsage[] = "Aufruf: velmora-cli lint [--summary] [--no-externals] [--table DATEI.cgt] PFAD...\n";

int runLint(const QStringList& args)
{
#ifdef __GLIBC__
    // A whole tree's names and texts are tens of megabytes taken in small pieces by
    // several threads: the heaps grow in large steps instead of a system call per page.
    mallopt(M_TOP_PAD, 16 << 20);
#endif
    bool summary = false;
    bool externals = true;
    QString table;
    QStringList paths;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        if (a == QLatin1String("--summary")) {
            summary = true;
        } else if (a == QLatin1String("--no-externals")) {
            externals = false;
        } else if (a == QLatin1String("--table")) {
            if (i + 1 >= args.size()) {
                cliErr(QString::fromUtf8(kUsage));
                return 1;
            }
            table = args.at(++i);
        } else if (a.startsWith(QLatin1String("--")) || a.isEmpty()) {
            cliErr(QString::fromUtf8(kUsage));
            return 1;
        } else {
            paths << a;
        }
    }
    if (paths.isEmpty()) {
        cliErr(QString::fromUtf8(kUsage));
        return 1;
    }
    for (const QString& p : std::as_const(paths)) {
        if (!QFileInfo(p).isFile()) {
            cliErr(ScanDriver::missingMessage(p) + u'\n');
            return 1;
        }
        if (!p.endsWith(QLatin1String(".src"), Qt::CaseInsensitive) && !p.endsWith(QLatin1String(".d"), Qt::CaseInsensitive)) {
            cliErr(ScanDriver::unsupportedMessage() + u'\n');
            return 1;
        }
    }
    Gold::ParseEngine engine;
    const QString tp = cliGrammarTable(table);
    if (tp.isEmpty() || !engine.loadCompiledGrammar(tp)) {
        cliErr(cliGrammarTableMissing(tp, engine.loadError()));
        return 1;
    }

    // The trees one after the other, as a mod's list names the libraries after the
    // game's scripts; each script once. The lists are expanded on a thread of their own
    // while the scripts found so far are already read.
    const QString engineFile = externals ? Symbols::engineFile() : QString();
    ScriptQueue feed;
    std::thread finder([&] {
        QSet<QString> seen;
        bool first = true;
        for (const QString& p : std::as_const(paths)) {
            Symbols::forEachScriptOf(p, first ? engineFile : QString(), [&](const QString& s) {
                if (!seen.contains(s)) {
                    seen.insert(s);
                    feed.add(s);
                }
            });
            first = first && seen.isEmpty();
        }
        feed.close();
    });
    // The scripts are read, indexed and checked for syntax on every core.
    QStringList unreadable;
    std::vector<std::vector<Lint::Problem>> syntax;
    Lint::VoiceTable voices;
    const std::unique_ptr<Symbols::SymbolIndex> index =
        Lint::readTree(feed, engineFile, engine.table(), &syntax, 0, &unreadable, &voices);
    finder.join();
    for (const QString& u : std::as_const(unreadable))
        cliErr(QStringLiteral("Fehler beim Parsen von \n") + u + u'\n');

    std::vector<int> ids;
    for (int id = 0; id < index->fileSlots(); ++id)
        if (const Symbols::FileSymbols* f = index->file(id); f && !f->engine)
            ids.push_back(id);
    std::vector<Lint::FileProblems> results = Lint::checkFiles(*index, ids, nullptr, voices);
    for (size_t i = 0; i < results.size(); ++i)
        if (results[i].file && size_t(ids[i]) < syntax.size())
            results[i].problems = Lint::mergeProblems(std::move(syntax[size_t(ids[i])]), std::move(results[i].problems));

    // Paths as they were named: relative below the current folder when a relative path
    // was given.
    bool relative = false;
    for (const QString& p : std::as_const(paths))
        relative = relative || QDir::isRelativePath(p);
    auto shown = [&](const QString& path) {
        if (!relative)
            return QDir::toNativeSeparators(path);
        const QString rel = QDir::current().relativeFilePath(path);
        return QDir::toNativeSeparators(rel.startsWith(QLatin1String("../")) || QDir::isAbsolutePath(rel) ? path : rel);
    };

    std::array<int, Lint::kCodeCount> counts {};
    int total = 0;
    QString out;
    for (const Lint::FileProblems& r : results) {
        if (!r.file || r.problems.empty())
            continue;
        const QString path = shown(r.file->path);
        for (const Lint::Problem& p : r.problems) {
            ++counts[size_t(p.code)];
            ++total;
            if (!summary) {
                out += Lint::formatProblem(path, p);
                out += u'\n';
            }
        }
    }
    if (summary) {
        for (int c = 0; c < Lint::kCodeCount; ++c)
            if (counts[size_t(c)] > 0)
                out += QStringLiteral("%1\t%2\t%3\n")
                           .arg(Lint::codeName(Lint::Code(c)))
                           .arg(counts[size_t(c)])
                           .arg(Lint::codeTitle(Lint::Code(c)));
    }
    cliOut(out);
    if (Lint::isFragment(*index))
        cliErr(Lint::fragmentNote() + u'\n');
    cliErr(QStringLiteral("%1 Dateien geprüft, %2 Probleme\n").arg(ids.size()).arg(total));
    if (!cliOutputOk())
        return 1;
    // The index is left to the operating system: freeing a whole tree's names costs
    // time and gives nothing back.
    cliQuickExit(total > 0 || !unreadable.isEmpty() ? 2 : 0);
}

CliRegistrar reg({"lint", "lint [--summary] [--no-externals] [--table DATEI.cgt] PFAD...",
                  "Listet die Probleme von Skripten: Syntaxfehler, unbekannte Namen, Aufrufe, doppelte Namen und Sprachausgaben",
                  &runLint});

} // namespace
