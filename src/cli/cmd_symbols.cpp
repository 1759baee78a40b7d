// velmora-cli symbols: every declaration of a tree, one line each.
#include "cli/command.h"
#include "cli/symbolargs.h"
#include "knowledge/storedump.h"

#include <cstdio>
#include <cstdlib>

namespace {

const char kUsage[] = "Aufruf: velmora-cli symbols [--no-externals] PFAD\n";

// Writes one tab-separated line per declaration: kind word, name, type, path, line and column.
// Name, type and path go through StoreDump::escapeInto, so a tab or line break inside them cannot
// split a line.
int runSymbols(const QStringList& args)
{
    bool externals = true;
    QStringList rest;
    for (const QString& a : args) {
        if (a == QLatin1String("--no-externals"))
            externals = false;
        else
            rest << a;
    }
    // Exactly one non-flag word, the path, is accepted.
    if (rest.size() != 1) {
        cliErr(QString::fromUtf8(kUsage));
        return 1;
    }
    CliSymbols::Tree tree;
    if (!CliSymbols::readTree(rest.first(), externals, &tree))
        return 1;
    const Symbols::SymbolIndex& index = *tree.index;
    QString out;
    for (int id = 0; id < index.fileSlots(); ++id) {
        const Symbols::FileSymbols* f = index.file(id);
        // File slots can be empty; such ids are skipped.
        if (!f)
            continue;
        const QString path = CliSymbols::shownPath(tree, f->path);
        for (size_t i = 0; i < f->symbols.size(); ++i) {
            const Symbols::Symbol& s = f->symbols[i];
            out += QLatin1String(Symbols::kindWord(s.kind));
            out += u'\t';
            StoreDump::escapeInto(out, f->text(s.name));
            out += u'\t';
            StoreDump::escapeInto(out, f->text(s.type));
            out += u'\t';
            StoreDump::escapeInto(out, path);
            out += u'\t';
            // Line and column are printed one-based.
            out += QString::number(f->lineOf(s.name.start) + 1);
            out += u'\t';
            out += QString::number(f->columnOf(s.name.start) + 1);
            out += u'\n';
        }
        // Once the buffer passes 1 << 20 = 1048576 characters it is written and cleared, so a
        // whole tree's listing is never held at once; the check runs only between files.
        if (out.size() > (1 << 20)) {
            cliOut(out);
            out.clear();
        }
    }
    cliOut(out);
    // The index of a whole tree is many small objects: leave them to the system.
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(0);
}

CliRegistrar reg({"symbols", "symbols [--no-externals] PFAD",
                  "Gibt jede Deklaration eines Scriptbaums (Gothic.src) oder Scripts aus: Art, Name, Typ, Datei, "
                  "Zeile, Spalte",
                  &runSymbols});

} // namespace
