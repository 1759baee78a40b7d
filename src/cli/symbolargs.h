#pragma once
// What velmora-cli symbols and refs share: reading the tree a path names into a
// symbol index, with the scan's messages, and writing paths as they were given.
#include "knowledge/symbolindex.h"

#include <QStringList>
#include <memory>

namespace CliSymbols {

struct Tree {
    std::unique_ptr<Symbols::SymbolIndex> index;
    QStringList scripts; // in the order the scan reads them
    bool relative = false; // the path was given relative: paths are written relative too
};

// Reads the tree of `path` (a source list with its nested lists, or one script);
// messages go to standard error. False when the path cannot be read as a tree.
bool readTree(const QString& path, bool withExternals, Tree* tree);

// A file's path for output: relative to the current folder when the tree was named so
// and the file lies below it.
QString shownPath(const Tree& tree, const QString& path);

} // namespace CliSymbols
