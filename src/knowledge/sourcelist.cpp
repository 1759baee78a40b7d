/*
 * Reads source lists, resolves their entries to files through folder listings with a
 * case-insensitive fallback, and expands a list and its nested lists into scripts in scan order.
 * readSourceList decodes the file's bytes and hands the text to entriesFromText. expand reads
 * lists one after another through a single Resolver, whose cache keeps each listing once per
 * expansion. resolve finds the folder with resolveFolder and picks matching files from listing.
 * Nested lists found while reading one list wait in a stack until that list has ended; callers
 * receive scripts through the hooks.
 */
#include "knowledge/sourcelist.h"

#include "base/textcodec.h"
#include "base/wildcard.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <dirent.h>
#include <sys/stat.h>
#endif

namespace SourceList {

namespace {

bool isSep(QChar c)
{
    return c == u'\\' || c == u'/';
}

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

QString trimBlanks(QStringView s)
{
    // Only space and tab count as blanks here, unlike QString::trimmed.
    qsizetype b = 0, e = s.size();
    while (b < e && isBlank(s[b]))
        ++b;
    while (e > b && isBlank(s[e - 1]))
        --e;
    return s.mid(b, e - b).toString();
}

// An empty folder leaves the name relative to the working folder; a folder already ending in a
// separator gets no second one.
QString join(const QString& folder, const QString& name)
{
    if (folder.isEmpty())
        return name;
    if (isSep(folder.back()))
        return folder + name;
    return folder + u'/' + name;
}


// Key under which a list counts as read: its absolute path, upper-cased.
QString listKey(const QString& path)
{
    // cleanPath and the absolute path make "Lists/../Lists/x.src" and "LISTS/X.SRC" give the same
    // key from the same working folder.
    return TextCodec::upper(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
}

bool hasWildcard(const QString& s)
{
    return s.contains(u'*') || s.contains(u'?');
}

} // namespace

QString OnlyPath(const QString& path)
{
    // "Story\Npc\x.d" gives "Story\Npc\"; "x.d" gives an empty string.
    for (qsizetype i = path.size() - 1; i >= 0; --i) {
        if (isSep(path[i]))
            return path.left(i + 1);
    }
    return QString();
}

QString OnlyFile(const QString& path)
{
    for (qsizetype i = path.size() - 1; i >= 0; --i) {
        if (isSep(path[i]))
            return path.mid(i + 1);
    }
    return path;
}

QStringList entriesFromText(const QString& text)
{
    QStringList out;
    const QStringList lines = TextCodec::splitLines(text);
    for (const QString& line : lines) {
        qsizetype i = 0;
        const qsizetype n = line.size();
        while (i < n && isBlank(line[i]))
            ++i;
        // A comment needs both slashes as the first non-blank characters; a lone "/" is read as an
        // entry.
        if (i + 1 < n && line[i] == u'/' && line[i + 1] == u'/')
            continue; // comment line
        i = 0;
        // Running while i <= n makes a line ending in a comma still read its last, empty field;
        // every branch ends the line by setting i to n + 1. For `  "a, b.d" tail, c.d ,,` the
        // fields are "a, b.d", "c.d" and two empty ones, which are dropped.
        while (i <= n) {
            // one field from i
            while (i < n && isBlank(line[i]))
                ++i;
            QString field;
            if (i < n && line[i] == u'"') {
                const qsizetype close = line.indexOf(u'"', i + 1);
                // An unclosed quote takes the rest of the line as the field.
                if (close < 0) {
                    field = line.mid(i + 1);
                    i = n + 1;
                } else {
                    field = line.mid(i + 1, close - i - 1);
                    const qsizetype comma = line.indexOf(u',', close + 1);
                    // Text between the closing quote and the next comma, such as " tail", is
                    // passed over.
                    i = comma < 0 ? n + 1 : comma + 1;
                }
            } else {
                const qsizetype comma = line.indexOf(u',', i);
                if (comma < 0) {
                    field = line.mid(i);
                    i = n + 1;
                } else {
                    field = line.mid(i, comma - i);
                    i = comma + 1;
                }
            }
            const qsizetype nul = field.indexOf(QChar(u'\0'));
            if (nul >= 0)
                field.truncate(nul);
            field = trimBlanks(field);
            if (!field.isEmpty())
                out << field;
        }
    }
    return out;
}

ReadStatus readSourceList(const QString& path, QStringList* entries)
{
    entries->clear();
    // A folder or a missing path both count as Missing, before any open is tried.
    if (!QFileInfo(path).isFile())
        return ReadStatus::Missing;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return ReadStatus::Unreadable;
    QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return ReadStatus::Unreadable;
    // A UTF-8 byte-order mark is removed before the bytes are decoded as Windows-1252.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    // UTF-16 shows as a byte-order mark, or as a NUL beside every ASCII character of
    // the first entry.
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")
        || (bytes.size() >= 2 && (bytes[0] == 0) != (bytes[1] == 0)))
        return ReadStatus::Utf16;
    *entries = entriesFromText(TextCodec::decode(bytes));
    return ReadStatus::Ok;
}

QStringList readSourceListEntries(const QString& path, bool* ok)
{
    QStringList entries;
    const ReadStatus s = readSourceList(path, &entries);
    if (ok)
        *ok = s == ReadStatus::Ok;
    return entries;
}

QString readProblem(ReadStatus status, const QString& path)
{
    const QString p = QDir::toNativeSeparators(path);
    switch (status) {
    case ReadStatus::Ok:
        break;
    case ReadStatus::Missing:
        return QStringLiteral("Datei nicht gefunden. %1").arg(p);
    case ReadStatus::Unreadable:
        return QStringLiteral("%1 kann nicht gelesen werden.").arg(p);
    case ReadStatus::Utf16:
        return QStringLiteral("%1 ist in UTF-16 geschrieben und keine Quellliste (erwartet wird Windows-1252).").arg(p);
    }
    return QString();
}

QString folderProblem(const QString& folder)
{
    return QStringLiteral("Der Ordner %1 kann nicht gelesen werden.").arg(QDir::toNativeSeparators(folder));
}

bool isSourceListName(const QString& name)
{
    // The length test keeps a name that is only ".src" from counting as a list.
    return name.size() > 4 && name.endsWith(QLatin1String(".SRC"), Qt::CaseInsensitive);
}

bool wildcardMatch(const QString& pattern, const QString& name)
{
    return Wildcard::match(pattern, name);
}

Resolver::Resolver() = default;
Resolver::~Resolver() = default;

void Resolver::clear()
{
    m_cache.clear();
}

// Listings are cached under the folder text as given, so "a/b" and "a\b" are listed separately.
const QList<Resolver::Item>& Resolver::listing(const QString& folder)
{
    auto it = m_cache.find(folder);
    if (it != m_cache.end())
        return it.value();
    QList<Item> items;
#ifdef Q_OS_UNIX
    // readdir tells files from folders without a stat per name; links and file
    // systems that do not say are asked.
    const QByteArray encoded = QFile::encodeName(folder.isEmpty() ? QStringLiteral(".") : folder);
    if (DIR* d = ::opendir(encoded.constData())) {
        while (const dirent* e = ::readdir(d)) {
            const char* n = e->d_name;
            // Skips "." and "..".
            if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0)))
                continue;
            Item item;
            item.name = QFile::decodeName(n);
            // A name that is not valid in the file system's encoding cannot be reached
            // again by its decoded form.
            if (problem && QFile::encodeName(item.name) != QByteArrayView(n))
                problem(QStringLiteral("Der Name von %1 ist im Dateisystem nicht gültig kodiert; die Datei wird ausgelassen.")
                            .arg(QDir::toNativeSeparators(join(folder, item.name))));
            item.upper = TextCodec::upper(item.name);
            // DT_LNK and DT_UNKNOWN are settled with stat, which follows links, so a link to a
            // file counts as a file; if stat fails, both flags stay false and the name matches
            // neither files nor folders.
            if (e->d_type == DT_REG) {
                item.isFile = true;
            } else if (e->d_type == DT_DIR) {
                item.isDir = true;
            } else if (e->d_type == DT_LNK || e->d_type == DT_UNKNOWN) {
                struct stat st;
                const QByteArray full = encoded + '/' + QByteArray(n);
                if (::stat(full.constData(), &st) == 0) {
                    item.isFile = S_ISREG(st.st_mode);
                    item.isDir = S_ISDIR(st.st_mode);
                }
            }
            items << item;
        }
        ::closedir(d);
    } else if (problem && ((errno != ENOENT && errno != ENOTDIR) || folder.contains(QChar::ReplacementCharacter))) {
        problem(folderProblem(folder));
    }
#else
    const QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
    // Hidden and system entries are included so that this branch sees the same names as the
    // readdir branch.
    const QFileInfoList infos = dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                                  QDir::NoSort);
    items.reserve(infos.size());
    for (const QFileInfo& fi : infos) {
        Item item;
        item.name = fi.fileName();
        item.upper = TextCodec::upper(item.name);
        item.isFile = fi.isFile();
        item.isDir = fi.isDir();
        items << item;
    }
#endif
    // Listing order: the name upper-cased in ASCII, ties by the exact name.
    std::vector<std::pair<QString, qsizetype>> keys;
    keys.reserve(size_t(items.size()));
    for (qsizetype i = 0; i < items.size(); ++i)
        keys.emplace_back(SourceList::listingKey(items[i].name), i);
    // For "b.d", "a.d", "A.d" the keys are "B.D", "A.D", "A.D"; the tie is settled by exact name,
    // giving "A.d", "a.d", "b.d".
    std::sort(keys.begin(), keys.end(), [&](const auto& a, const auto& b) {
        const int c = QString::compare(a.first, b.first, Qt::CaseSensitive);
        if (c != 0)
            return c < 0;
        return QString::compare(items[a.second].name, items[b.second].name, Qt::CaseSensitive) < 0;
    });
    QList<Item> sorted;
    sorted.reserve(items.size());
    for (const auto& k : keys)
        sorted << items[k.second];
    // The returned reference points into the cache.
    return m_cache.insert(folder, sorted).value();
}

QString Resolver::resolveFolder(const QString& base, const QString& relFolder)
{
    // An empty base stands for the working folder; a base that is not a folder resolves nothing.
    QString dir = base.isEmpty() ? QStringLiteral(".") : base;
    if (!QFileInfo(dir).isDir())
        return QString();
    qsizetype i = 0;
    const qsizetype n = relFolder.size();
    while (i < n) {
        qsizetype j = i;
        while (j < n && !isSep(relFolder[j]))
            ++j;
        const QString comp = relFolder.mid(i, j - i);
        // Stepping past the separator and skipping empty components lets doubled, leading and
        // trailing separators pass, so "\Story\Npc\" resolves below `base` like "Story\Npc".
        i = j + 1;
        if (comp.isEmpty())
            continue;
        // "." and ".." are not in listings, so they are joined literally and checked to be
        // folders.
        if (comp == QLatin1String(".") || comp == QLatin1String("..")) {
            const QString next = join(dir, comp);
            if (!QFileInfo(next).isDir())
                return QString();
            dir = next;
            continue;
        }
        const QList<Item>& items = listing(dir);
        const Item* found = nullptr;
        for (const Item& it : items) {
            if (it.isDir && it.name == comp) {
                found = &it;
                break;
            }
        }
        // Only when no exact match exists does the first folder in listing order that matches
        // without regard to case win.
        if (!found) {
            const QString up = TextCodec::upper(comp);
            for (const Item& it : items) {
                if (it.isDir && it.upper == up) {
                    found = &it;
                    break;
                }
            }
        }
        if (!found)
            return QString();
        dir = join(dir, found->name);
    }
    return dir;
}

QStringList Resolver::resolve(const QString& listFolder, const QString& entry)
{
    const QString filePart = OnlyFile(entry);
    // An entry ending in a separator names no file and resolves to nothing.
    if (filePart.isEmpty())
        return {};
    const QString folder = resolveFolder(listFolder, OnlyPath(entry));
    if (folder.isEmpty())
        return {};
    const QList<Item>& items = listing(folder);
    QStringList out;
    if (hasWildcard(filePart)) {
        const QString patternUp = TextCodec::upper(filePart);
        for (const Item& it : items) {
            // Wildcards skip names starting with '.'; the pattern is upper-cased once and compared
            // with each name's stored upper form, giving results in listing order.
            if (it.isFile && !it.name.startsWith(u'.') && Wildcard::matchUpper(patternUp, it.upper))
                out << join(folder, it.name);
        }
        return out;
    }
    if (filePart.startsWith(u'.'))
        return {};
    // The exact name wins over a case variant; otherwise the first variant in listing order is
    // taken.
    for (const Item& it : items) {
        if (it.isFile && it.name == filePart)
            return {join(folder, it.name)};
    }
    const QString up = TextCodec::upper(filePart);
    for (const Item& it : items) {
        if (it.isFile && it.upper == up)
            return {join(folder, it.name)};
    }
    return {};
}

QStringList resolveEntry(const QString& listFolder, const QString& entry)
{
    // A fresh Resolver per call means nothing is cached between calls.
    Resolver r;
    return r.resolve(listFolder, entry);
}

ExpandResult expand(const QString& listPath, const ExpandHooks& hooks)
{
    // A blank path is reported as Blank before the file check, which would call it Missing.
    if (listPath.trimmed().isEmpty())
        return ExpandResult::Blank;
    if (!QFileInfo(listPath).isFile())
        return ExpandResult::Missing;

    Resolver resolver;
    if (hooks.problem)
        resolver.problem = hooks.problem;
    // Marking lists as seen when they are queued keeps a list named twice from being queued twice,
    // and seeding the starting list keeps a list that names itself from being read again.
    QSet<QString> seen; // read or pending
    QStringList pending;
    seen.insert(listKey(listPath));

    QString current = listPath;
    for (;;) {
        if (hooks.listOpened)
            hooks.listOpened(current);
        QStringList entries;
        const ReadStatus status = readSourceList(current, &entries);
        if (status != ReadStatus::Ok) {
            // Only the starting list ends the expansion; a nested list that fails is reported and
            // then handled as having no entries.
            if (current == listPath)
                return status == ReadStatus::Utf16 ? ExpandResult::NotAList : ExpandResult::Unreadable;
            if (hooks.problem)
                hooks.problem(readProblem(status, current));
        }
        if (hooks.listRead)
            hooks.listRead(current, int(entries.size()));
        const QString folder = OnlyPath(current);
        QSet<QString> scanned;
        for (const QString& entry : entries) {
            const QStringList files = resolver.resolve(folder, entry);
            for (const QString& f : files) {
                const QString name = OnlyFile(f);
                const QString up = TextCodec::upper(name);
                // Within one list each bare name is taken once: after "a\x.d", an entry resolving
                // to "b\X.D" is skipped.
                if (scanned.contains(up))
                    continue;
                if (isSourceListName(name)) {
                    const QString key = listKey(f);
                    if (!seen.contains(key)) {
                        seen.insert(key);
                        pending << f;
                    }
                    continue;
                }
                // Cancellation is asked before each script only, so lists are still opened after a
                // request to stop.
                if (hooks.cancelled && hooks.cancelled())
                    return ExpandResult::Cancelled;
                if (hooks.script)
                    hooks.script(f, name, current);
                scanned.insert(up);
            }
            if (hooks.entryDone)
                hooks.entryDone();
        }
        if (pending.isEmpty())
            break;
        // takeLast reads the most recently found list first: if the start names A.src and B.src, B
        // is read next, and if B names C.src, C comes before A.
        current = pending.takeLast();
    }
    return ExpandResult::Done;
}

QList<ScriptRef> expandToList(const QString& listPath, ExpandResult* result)
{
    QList<ScriptRef> out;
    ExpandHooks hooks;
    // Collects every script in scan order; the other hooks stay unset.
    hooks.script = [&](const QString& path, const QString& bare, const QString& list) { out.append({path, bare, list}); };
    const ExpandResult r = expand(listPath, hooks);
    if (result)
        *result = r;
    return out;
}

QString listingKey(const QString& name)
{
    QString out = name;
    for (QChar& c : out) {
        // Only ASCII a to z are folded, so "äbc" gives "äBC".
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 32);
    }
    return out;
}

bool listingLess(const QString& a, const QString& b)
{
    const int c = QString::compare(listingKey(a), listingKey(b), Qt::CaseSensitive);
    // The same order as the sort in Resolver::listing, for callers that compare names themselves.
    return c != 0 ? c < 0 : QString::compare(a, b, Qt::CaseSensitive) < 0;
}

} // namespace SourceList
