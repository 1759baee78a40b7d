#pragma once
// Renaming a declared name and every place that stands for it, across the tree.
//
// The plan is made first and shown; it is refused when the new name is not a valid
// Daedalus name, is a keyword, cannot be written in Windows-1252, or would clash: when
// it is declared already where the renamed declaration lives, when a place of the old
// name would then mean something else (a local or member of that name stands nearer),
// or when a place that now means something else would then mean the renamed
// declaration. Applying a plan changes exactly the bytes of the names; every other
// byte of a file stays as it is.
#include "knowledge/symbolindex.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace Symbols {

struct RenameEdit {
    quint32 offset = 0;
    quint16 length = 0;
};

struct RenameFile {
    const FileSymbols* file = nullptr;
    std::vector<RenameEdit> edits; // ascending
};

struct RenamePlan {
    Target target;
    QString oldName;
    QString newName;
    QByteArray newBytes; // the new name in Windows-1252
    QString error;       // why the rename is refused; empty when it may be applied
    std::vector<RenameFile> files;

    bool ok() const { return error.isEmpty(); }
    int editCount() const;
};

// Why `target` cannot be renamed at all (no declaration, an engine function), or an
// empty text. `oldName` gets the name as declared.
QString renameRefusal(const SymbolIndex& index, const Target& target, QString* oldName = nullptr);

// The plan for renaming `target` to `newName`.
RenamePlan planRename(const SymbolIndex& index, const Target& target, const QString& newName);

// True when `name` is a Daedalus name (a letter, _, @ or ^ first, then also digits;
// Windows-1252 letters count as letters).
bool isValidName(const QByteArray& name);

// The bytes with the edits applied: each edited range replaced by `newName`.
QByteArray applyEdits(const QByteArray& bytes, const std::vector<RenameEdit>& edits, const QByteArray& newName);

struct RenameResult {
    QStringList written; // files changed on disk
    QStringList failed;  // "path (reason)" of files left as they were
};
// Checks that every file of the plan on disk, except those `skip` names (documents
// open in the editor), still holds the bytes the plan was made from; the files that do
// not, as "path (reason)".
QStringList checkDisk(const RenamePlan& plan, const std::function<bool(const QString& path)>& skip = {});
// Applies the plan to the files on disk, except those `skip` names (documents open in
// the editor, which are changed there). Nothing is written unless every file still
// holds the bytes the plan was made from; then each is written through TextFile, so a
// failed write leaves that file as it was.
RenameResult applyToDisk(const RenamePlan& plan, const std::function<bool(const QString& path)>& skip = {});

// True when every edited range of `bytes` still holds `oldName` (letter case aside),
// so that a file changed since it was read is not written over blindly.
bool editsMatch(const QByteArray& bytes, const std::vector<RenameEdit>& edits, const QByteArray& oldName);

} // namespace Symbols
