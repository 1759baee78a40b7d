#pragma once
// Source list expansion (window srcErstellen, `velmora-cli expand`) and the merged
// script (window RiesenScript, `velmora-cli merge`). Both read source lists exactly as
// the scan does (SourceList: entries, resolution without regard to case, listing
// order); neither opens nested lists.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

namespace ScriptTree {

// The expanded list of `listPath`: for every entry and every file it matches, in
// order, the entry's folder part as written followed by the file's name, once per
// upper-cased name (twice in a row when `twice`), each line ended by CR LF.
// `entryDone` runs after each entry. `ok` is false when the list cannot be read.
QByteArray expandedList(
    const QString& listPath, bool twice, const std::function<void()>& entryDone = {}, bool* ok = nullptr);

enum class ExpandStatus { Ok, Missing, WriteFailed };
// Expands `listPath` into `listPath + extension`. The list is read completely before
// anything is written, so an empty extension replaces the list safely; the output is
// written through TextFile.
ExpandStatus expandSourceList(
    const QString& listPath, const QString& extension, bool twice, const std::function<void()>& entryDone = {});

// Appends the lines of a script to `out`, each ended by CR LF (the last line too).
void appendLinesCrLf(QByteArray& out, const QByteArray& script);

struct MergeHooks {
    // A checked list does not exist (the window says "Datei nicht gefunden.").
    std::function<void(const QString& listPath)> missing;
    // Between scripts, so the window can let events run.
    std::function<void()> scriptDone;
};

struct MergeResult {
    QByteArray bytes; // mergeLists only
    QStringList missing;
    int scripts = 0;
    bool writeFailed = false;
};
// Merges the scripts (.d files only) of each list in the order given. A script named
// by two lists appears twice; within one list each upper-cased name once.
MergeResult mergeLists(const QStringList& listPaths, const MergeHooks& hooks = {});
// The same, handing the output on in pieces to `write` (false stops the writing).
MergeResult mergeListsTo(
    const QStringList& listPaths, const std::function<bool(const QByteArray&)>& write, const MergeHooks& hooks = {});
// The same into a file, written through TextFile. False when the file cannot be
// written (nothing is replaced then).
bool mergeToFile(
    const QStringList& listPaths, const QString& outPath, const MergeHooks& hooks = {}, MergeResult* result = nullptr);

// Writes `bytes` through TextFile; false when it cannot be written.
bool writeAll(const QString& path, const QByteArray& bytes);

} // namespace ScriptTree
