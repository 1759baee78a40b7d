#pragma once
// Source lists (.src): the files naming the scripts of a tree relative to the list's
// own folder, with wildcards and nested lists.
//
// Reading: a comma ends a field, blanks around a field are dropped, a field starting
// with a double quote runs to the next quote (text after it up to the comma is
// dropped), an entry is cut at its first NUL and trimmed, and a line whose first
// non-blank characters are // is a comment.
//
// Resolving: `\` and `/` both separate folders; each folder resolves to its exact name
// or else to the first folder whose name matches without regard to case; the file part
// names one file (exact name first) or, with * and ?, every regular file it matches.
// Matches are listed by the ASCII upper-cased name, ties by the exact name. Names
// starting with '.' never match. A missing folder matches nothing.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace SourceList {

// The folder part of a path, up to and including its last `\` or `/` (empty when it
// has none), and the part after it.
QString OnlyPath(const QString& path);
QString OnlyFile(const QString& path);

// The entries of a list's text (already decoded from Windows-1252), in order.
QStringList entriesFromText(const QString& text);

enum class ReadStatus {
    Ok,
    Missing,    // no regular file at the path
    Unreadable, // it exists but cannot be read (no permission, an error while reading)
    Utf16,      // written in UTF-16: not a source list
};
// The entries of a list file. A UTF-8 byte-order mark at its start is passed over.
ReadStatus readSourceList(const QString& path, QStringList* entries);
// The same; `ok` is false unless the list was read.
QStringList readSourceListEntries(const QString& path, bool* ok = nullptr);
// The German message for a list that was not read.
QString readProblem(ReadStatus status, const QString& path);
// The German message for a folder that exists but cannot be listed.
QString folderProblem(const QString& folder);

// True for a bare name longer than four characters ending in ".SRC" (any case).
bool isSourceListName(const QString& name);

// True when `name` matches the wildcard `pattern` (* and ?) without regard to case.
bool wildcardMatch(const QString& pattern, const QString& name);

// The listing order of a folder's names: by the name upper-cased in ASCII only, ties by
// the exact name. `listingKey` is the first of the two keys.
QString listingKey(const QString& name);
bool listingLess(const QString& a, const QString& b);

// Resolves entries against folders. Keeps the folder listings it reads, so that one
// scan lists each folder once.
class Resolver {
public:
    Resolver();
    ~Resolver();
    Resolver(const Resolver&) = delete;
    Resolver& operator=(const Resolver&) = delete;

    // Full paths of the files `entry` names, relative to `listFolder`, in listing order.
    QStringList resolve(const QString& listFolder, const QString& entry);
    // The folder `relFolder` (separated by `\` or `/`) below `base`, each component
    // resolved exactly first, then without regard to case. Empty when missing.
    QString resolveFolder(const QString& base, const QString& relFolder);
    // Forgets the cached listings.
    void clear();

    struct Item {
        QString name;
        QString upper;  // TextCodec::upper of the name
        bool isFile = false;
        bool isDir = false;
    };
    // The folder's entries in listing order (without . and ..).
    const QList<Item>& listing(const QString& folder);

    // Hears, once per listing, a German message for a folder that exists but cannot be
    // listed (it then holds nothing, as a missing one), and for a name in it that the
    // file system's encoding cannot give back (such a file cannot be opened).
    std::function<void(const QString& message)> problem;

private:
    QHash<QString, QList<Item>> m_cache;
};

// One-shot form of Resolver::resolve.
QStringList resolveEntry(const QString& listFolder, const QString& entry);

// Expansion of a source list into the scripts a scan reads, in scan order: the scripts
// of a list in entry order and, within an entry, in listing order; nested lists after
// the list that names them has ended, the last one found first. Within one list a bare
// name (upper-cased) is taken once. Each list is read at most once (paths compared
// without regard to case); the starting list counts as read.
struct ExpandHooks {
    // A list is about to be read (its path as reached).
    std::function<void(const QString& listPath)> listOpened;
    // A list's entries are known; `entryCount` entries will follow.
    std::function<void(const QString& listPath, int entryCount)> listRead;
    // One script to scan; `bareName` is its file name.
    std::function<void(const QString& scriptPath, const QString& bareName, const QString& listPath)> script;
    // One entry of a list has been handled (the scan window's progress step).
    std::function<void()> entryDone;
    // Asked between scripts; true stops the expansion.
    std::function<bool()> cancelled;
    // Something that exists was left out: a nested list that cannot be read or is not
    // a source list, a folder that cannot be listed. The German message names it.
    std::function<void(const QString& message)> problem;
};

// Missing, Unreadable and NotAList are about the starting list.
enum class ExpandResult { Done, Missing, Blank, Cancelled, Unreadable, NotAList };

ExpandResult expand(const QString& listPath, const ExpandHooks& hooks);

struct ScriptRef {
    QString path;     // full path
    QString bareName; // file name
    QString list;     // the list that named it
};
// The whole sequence at once (tests, benches, tools).
QList<ScriptRef> expandToList(const QString& listPath, ExpandResult* result = nullptr);

} // namespace SourceList
