// velmora-cli refs: every place in a tree where a name stands for the same thing.
#include "cli/command.h"
#include "cli/symbolargs.h"

#include <cstdio>
#include <cstdlib>

namespace {

const char kUsage[] = "Aufruf: velmora-cli refs [--no-externals] [--no-declarations] PFAD NAME\n";

// NAME and PATH are the two words left after the flags, which may stand anywhere among the
// arguments. The function returns 1 on bad usage, on an unreadable tree or on a name that resolves
// to nothing. Otherwise it ends the process itself with exit code 0.
int runRefs(const QStringList& args)
{
    bool externals = true;
    bool declarations = true;
    QStringList rest;
    for (const QString& a : args) {
        if (a == QLatin1String("--no-externals"))
            externals = false;
        else if (a == QLatin1String("--no-declarations"))
            declarations = false;
        else
            rest << a;
    }
    // A NAME made only of spaces counts as missing, and any count of non-flag words other than two
    // is a usage error.
    if (rest.size() != 2 || rest.at(1).trimmed().isEmpty()) {
        cliErr(QString::fromUtf8(kUsage));
        return 1;
    }
    CliSymbols::Tree tree;
    if (!CliSymbols::readTree(rest.first(), externals, &tree))
        return 1;
    const Symbols::SymbolIndex& index = *tree.index;
    const QString name = rest.at(1).trimmed();
    const Symbols::Target target = index.targetForName(name);
    if (!target.isValid()) {
        cliErr(QStringLiteral("\u201E%1\u201C ist im Scriptbaum weder ein globaler Name noch eine Klassenvariable "
                              "(lokale Namen als FUNKTION.NAME, Klassenvariablen auch als KLASSE.NAME angeben).\n")
                   .arg(name));
        return 1;
    }
    QString out;
    // The file's path object is compared by address, so shownPath runs only when a reference lies
    // in a different file from the one before it.
    const QString* lastPath = nullptr;
    QString shown;
    for (const Symbols::Reference& r : index.references(target)) {
        if (r.declaration && !declarations)
            continue;
        if (lastPath != &r.file->path) {
            lastPath = &r.file->path;
            shown = CliSymbols::shownPath(tree, r.file->path);
        }
        out += shown;
        out += u':';
        // The +1 turns the zero-based line and column into the Datei:Zeile:Spalte numbers counted
        // from 1.
        out += QString::number(r.file->lineOf(r.offset) + 1);
        out += u':';
        out += QString::number(r.file->columnOf(r.offset) + 1);
        out += u'\n';
    }
    cliOut(out);
    // std::_Exit runs no destructors and flushes no stdio buffers, so both streams are flushed by
    // hand first.
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(0);
}

CliRegistrar reg({"refs", "refs [--no-externals] [--no-declarations] PFAD NAME",
                  "Gibt jede Stelle eines Scriptbaums aus, an der NAME dieselbe Deklaration meint (Datei:Zeile:Spalte)",
                  &runRefs});

} // namespace
