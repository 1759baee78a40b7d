#pragma once
// Search (and replace) in all files of a folder tree whose names match a wildcard
// filter, for the window SuchenInDateien. Files are read whole as Windows-1252 bytes;
// the term is found without regard to letter case, one character at a time (the same
// upper-casing as everywhere else: ß stays ß). Positions are character offsets in the
// file's text (a CR LF counts 2), lines count from 0 and end at CR LF, LF or CR.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>

namespace FileSearch {

// At most this many hits are recorded (indices 0..100000).
constexpr int kMaxHits = 100001;
// A line text is kept up to this many characters (a table cell shows no more, and a
// file of one huge line with many hits must not fill the memory).
constexpr int kMaxLineText = 1000;

struct Hit {
    QString folder; // the file's folder, without a final separator
    QString fileName; // the file's bare name
    int line = 0; // from 0
    int column = 0; // the hit's character offset within its line, from 0
    QString lineText; // empty when the line text is switched off; at most kMaxLineText
    qint64 position = 0;
};

struct Options {
    QString term;
    QString filter = QStringLiteral("*.d");
    bool replace = false;
    QString replacement;
    bool lineText = true;
    int maxHits = kMaxHits;
};

// The hits in one file's text, the replacements applied one after the other as the
// search moves on (each hit is reported in the text as it stands at that moment; the
// search goes on right behind the hit, or behind the replacement text). `out` gets the
// replaced bytes when replacing. At most `limit` hits are taken; `more` is set when a
// further one exists.
struct FileHits {
    QList<Hit> hits;
    QByteArray replaced;
    bool more = false;
};
FileHits searchBytes(const QByteArray& bytes, const Options& opt, int limit);

// Wildcard match of a file name (`*` any run, `?` one character), without regard to case.
bool wildcardMatch(const QString& name, const QString& pattern);

// The files to search: in `folder` every file matching `filter`, then each subfolder
// the same way, both in listing order (names compared upper-cased in ASCII, ties by
// the exact name). Hidden names (starting with '.') and links to folders are passed by.
// Stops, and returns false, as soon as `onFile` returns false.
bool walk(const QString& folder, const QString& filter, const std::function<bool(const QString&)>& onFile,
    const std::function<void(const QString&)>& onFolder = {});

struct Summary {
    int hits = 0;
    bool truncated = false; // a hit beyond the bound was found; the search stopped there
    QStringList unwritable; // files whose replaced text could not be written
    int files = 0;
};

// Runs a whole search. `onFile(path)` is called before each file, `onHits` with each
// file's hits. `cancel` may stop it between files.
Summary run(const QString& folder, const Options& opt, const std::function<void(const QString&)>& onFile,
    const std::function<void(const QList<Hit>&)>& onHits, const std::atomic_bool* cancel = nullptr);

// Writes `bytes` to `path` through TextFile; false when it cannot be written.
bool writeFile(const QString& path, const QByteArray& bytes);

} // namespace FileSearch
