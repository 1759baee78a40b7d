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

// What an expansion found besides the lines it wrote.
struct ExpandReport {
    int entries = 0;       // entries of the list
    QStringList problems;  // German messages: folders that could not be listed
};

// The expanded list of `listPath`: for every entry and every file it matches, in
// order, the entry's folder part as written followed by the file's name, once per
// upper-cased name (twice in a row when `twice`), each line ended by CR LF.
// `entryDone` runs after each entry. `ok` is false when the list cannot be read.
QByteArray expandedList(const QString& listPath, bool twice, const std::function<void()>& entryDone = {},
                        bool* ok = nullptr, ExpandReport* report = nullptr);

enum class ExpandStatus {
    Ok,
    Missing,     // no list at the path
    Unreadable,  // the list exists but cannot be read
    NotAList,    // the list is written in UTF-16
    Refused,     // the list would have been replaced by less than it names: left as it is
    WriteFailed,
};
// Expands `listPath` into `listPath + extension`; a symbolic link is followed first, so
// that the entries are resolved beside the real list and the output lands beside it
// (or on it). The list is read completely before anything is written. When the output
// replaces the list itself (an empty extension), it is refused if a folder could not be
// listed, or if the list held entries and nothing came of them. Written through TextFile.
ExpandStatus expandSourceList(const QString& listPath, const QString& extension, bool twice,
                              const std::function<void()>& entryDone = {}, ExpandReport* report = nullptr);

// Why a list was not replaced by its expansion (ExpandStatus::Refused), in German.
QString refusedMessage(const QString& listPath, const ExpandReport& report);

// Appends the lines of a script to `out`, each ended by CR LF (the last line too).
void appendLinesCrLf(QByteArray& out, const QByteArray& script);

struct MergeHooks {
    // A checked list does not exist (the window says "Datei nicht gefunden.").
    std::function<void(const QString& listPath)> missing;
    // Something that exists was left out: a list, script or folder that cannot be
    // read. The German message names it.
    std::function<void(const QString& message)> problem;
    // Between scripts, so the window can let events run.
    std::function<void()> scriptDone;
};

struct MergeResult {
    QByteArray bytes; // mergeLists only
    QStringList missing;
    QStringList problems; // as handed to MergeHooks::problem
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
