#include "tools/filesearch.h"

#include "base/textcodec.h"
#include "knowledge/sourcelist.h"
#include "base/textfile.h"
#include "base/wildcard.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <string_view>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#ifdef Q_OS_UNIX
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace FileSearch {
namespace {

// Each byte's character upper-cased, as a UTF-16 unit (Windows-1252 has no character
// outside the basic plane, and neither have their upper cases).
const std::array<char16_t, 256>& foldTable()
{
    static const std::array<char16_t, 256> t = [] {
        std::array<char16_t, 256> f {};
        for (int b = 0; b < 256; ++b)
            f[size_t(b)] = TextCodec::upper(TextCodec::decodeByte(uchar(b))).unicode();
        return f;
    }();
    return t;
}

// Finds the term in folded bytes. Candidates come from the bytes that can stand for the
// term's first and last characters, tested 16 positions at a time; each candidate is
// then compared in full.
class Finder {
public:
    Finder(const uchar* s, qsizetype n, const std::vector<char16_t>& t, const std::array<char16_t, 256>& fold)
        : m_s(s)
        , m_n(n)
        , m_t(t)
        , m_fold(fold)
        , m_tl(qsizetype(t.size()))
    {
        m_possible = pattern(t.front(), m_firstMask, m_firstValue) && pattern(t.back(), m_lastMask, m_lastValue);
    }

    // The first hit at or after `from`, or -1.
    qsizetype next(qsizetype from) const
    {
        if (!m_possible)
            return -1;
        const qsizetype last = m_n - m_tl;
        qsizetype j = from;
#ifdef __SSE2__
        const __m128i fm = _mm_set1_epi8(char(m_firstMask)), fv = _mm_set1_epi8(char(m_firstValue));
        const __m128i lm = _mm_set1_epi8(char(m_lastMask)), lv = _mm_set1_epi8(char(m_lastValue));
        while (j + 15 <= last) {
            const __m128i a = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(m_s + j)), fm);
            const __m128i b = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(m_s + j + m_tl - 1)), lm);
            unsigned mask = unsigned(_mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, fv), _mm_cmpeq_epi8(b, lv))));
            while (mask) {
                const qsizetype p = j + std::countr_zero(mask);
                if (equalAt(p))
                    return p;
                mask &= mask - 1;
            }
            j += 16;
        }
#endif
        for (; j <= last; ++j)
            if (equalAt(j))
                return j;
        return -1;
    }

private:
    bool equalAt(qsizetype p) const
    {
        for (qsizetype k = 0; k < m_tl; ++k)
            if (m_fold[m_s[p + k]] != m_t[size_t(k)])
                return false;
        return true;
    }
    // A mask and value with (b | mask) == value for every byte b that folds to `c`;
    // false when no byte does.
    bool pattern(char16_t c, uchar& mask, uchar& value) const
    {
        int first = -1;
        uchar m = 0;
        for (int b = 0; b < 256; ++b) {
            if (m_fold[size_t(b)] != c)
                continue;
            if (first < 0)
                first = b;
            m |= uchar(b ^ first);
        }
        if (first < 0)
            return false;
        mask = m;
        value = uchar(first | m);
        return true;
    }

    const uchar* m_s;
    qsizetype m_n;
    const std::vector<char16_t>& m_t;
    const std::array<char16_t, 256>& m_fold;
    qsizetype m_tl;
    bool m_possible = false;
    uchar m_firstMask = 0, m_firstValue = 0, m_lastMask = 0, m_lastValue = 0;
};

QString decodeRange(const QByteArray& b, qsizetype from, qsizetype to)
{
    if (to <= from)
        return {};
    return TextCodec::decode(std::string_view(b.constData() + from, size_t(to - from)));
}


} // namespace

bool wildcardMatch(const QString& name, const QString& pattern)
{
    // As on Windows, "*.*" names every file, with or without a dot.
    if (pattern == QLatin1String("*.*"))
        return true;
    return Wildcard::match(pattern, name);
}

FileHits searchBytes(const QByteArray& bytes, const Options& opt, int limit)
{
    FileHits r;
    const QString termUp = TextCodec::upper(opt.term);
    const qsizetype tl = termUp.size();
    const qsizetype n = bytes.size();
    if (tl == 0 || tl > n) {
        if (opt.replace)
            r.replaced = bytes;
        return r;
    }
    const auto& fold = foldTable();
    std::vector<char16_t> t;
    t.resize(size_t(tl));
    for (qsizetype i = 0; i < tl; ++i)
        t[size_t(i)] = termUp.at(i).unicode();
    const uchar* s = reinterpret_cast<const uchar*>(bytes.constData());
    const QByteArray repl = opt.replace ? TextCodec::encode(opt.replacement) : QByteArray();
    // The text as it stands: out (replaced part, when replacing) followed by bytes[copied..].
    QByteArray& out = r.replaced;
    qsizetype copied = 0;
    qint64 delta = 0; // position in the current text minus index in `bytes`, behind `copied`
    int line = 0; // line of the position `counted` reaches
    qint64 lineStart = 0; // position in the current text where that line starts
    qsizetype counted = 0;

    auto countBreaks = [&](const uchar* p, qsizetype from, qsizetype to, qint64 posOf0, uchar next) {
        for (qsizetype j = from; j < to; ++j) {
            const uchar c = p[j];
            if (c == '\n' || (c == '\r' && (j + 1 < to ? p[j + 1] : next) != '\n')) {
                ++line;
                lineStart = posOf0 + j + 1;
            }
        }
    };
    // The same over a stretch of the file (the byte after it always exists: it is the
    // hit): line feeds plus carriage returns minus the CR LF pairs, 16 bytes at a time.
    auto countFast = [&](qsizetype from, qsizetype to) {
        if (to <= from)
            return;
        line += int(TextFile::countLineBreaks(reinterpret_cast<const char*>(s), from, to, bytes.size()).lines());
        for (qsizetype j = to - 1; j >= from; --j)
            if (s[j] == '\n' || s[j] == '\r') {
                lineStart = delta + j + 1;
                break;
            }
    };

    QString cachedLine;
    qint64 cachedLineStart = -1;
    int replacements = 0, cachedReplacements = 0;
    const Finder finder(s, n, t, fold);
    for (qsizetype j = finder.next(0); j >= 0; j = finder.next(j)) {
        // A hit at j (index in bytes).
        if (r.hits.size() >= limit) {
            r.more = true;
            break;
        }
        countFast(counted, j);
        counted = j;
        Hit h;
        h.line = line;
        h.position = j + delta;
        h.column = int(h.position - lineStart);
        if (opt.lineText) {
            // Hits in one line share its text until a replacement changes it.
            if (lineStart != cachedLineStart || replacements != cachedReplacements) {
                qsizetype e = j;
                while (e < n && s[e] != '\n' && s[e] != '\r')
                    ++e;
                if (opt.replace && lineStart < out.size())
                    cachedLine = decodeRange(out, qsizetype(lineStart), out.size()) + decodeRange(bytes, copied, e);
                else
                    cachedLine = decodeRange(bytes, qsizetype(lineStart - delta), e);
                if (cachedLine.size() > kMaxLineText)
                    cachedLine.truncate(kMaxLineText);
                cachedLineStart = lineStart;
                cachedReplacements = replacements;
            }
            h.lineText = cachedLine;
        }
        r.hits << h;
        if (opt.replace) {
            out.append(bytes.constData() + copied, j - copied);
            const qint64 replStart = out.size();
            out.append(repl);
            ++replacements;
            copied = j + tl;
            delta = qint64(out.size()) - copied;
            // Line ends inside the replacement text.
            countBreaks(reinterpret_cast<const uchar*>(repl.constData()), 0, repl.size(), replStart,
                copied < n ? s[copied] : 0);
            counted = copied;
        }
        j += tl;
    }
    if (opt.replace)
        out.append(bytes.constData() + copied, n - copied);
    return r;
}

namespace {

struct Entry {
    QString name;
    QString key; // listing key: the name upper-cased in ASCII
    QString path;
    bool dir;
};

// The folder's files matching `filter` and its subfolders (links to folders and hidden
// names left out).
std::vector<Entry> listFolder(const QString& folder, const QString& filter)
{
    std::vector<Entry> entries;
    auto add = [&](const QString& name, const QString& path, bool dir) {
        entries.push_back({ name, SourceList::listingKey(name), path, dir });
    };
#ifdef Q_OS_UNIX
    // readdir gives each entry's kind with its name; a stat is only needed where the
    // file system does not say, or for a link to a file.
    const QByteArray enc = QFile::encodeName(folder);
    DIR* d = opendir(enc.constData());
    if (!d)
        return entries;
    const QString prefix = folder.endsWith(u'/') ? folder : folder + u'/';
    while (const dirent* e = readdir(d)) {
        if (e->d_name[0] == '.')
            continue;
        const QString name = QFile::decodeName(e->d_name);
        unsigned char type = e->d_type;
        if (type == DT_UNKNOWN || type == DT_LNK) {
            struct stat st;
            const QByteArray full = enc + '/' + e->d_name;
            if (type == DT_LNK) {
                // A link to a file is searched; a link to a folder is not followed.
                if (stat(full.constData(), &st) != 0 || !S_ISREG(st.st_mode))
                    continue;
                type = DT_REG;
            } else if (lstat(full.constData(), &st) == 0) {
                type = S_ISDIR(st.st_mode) ? DT_DIR : S_ISREG(st.st_mode) ? DT_REG : DT_UNKNOWN;
            }
        }
        if (type == DT_DIR)
            add(name, prefix + name, true);
        else if (type == DT_REG && wildcardMatch(name, filter))
            add(name, prefix + name, false);
    }
    closedir(d);
#else
    QDirIterator it(folder, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::System);
    while (it.hasNext()) {
        it.next();
        const QFileInfo fi = it.fileInfo();
        const QString name = fi.fileName();
        if (name.startsWith(u'.'))
            continue;
        if (fi.isDir()) {
            if (!fi.isSymLink())
                add(name, fi.filePath(), true);
        } else if (wildcardMatch(name, filter) && fi.isFile()) {
            add(name, fi.filePath(), false);
        }
    }
#endif
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        const int c = a.key.compare(b.key);
        return c != 0 ? c < 0 : a.name < b.name;
    });
    return entries;
}

} // namespace

bool walk(const QString& folder, const QString& filter, const std::function<bool(const QString&)>& onFile,
    const std::function<void(const QString&)>& onFolder)
{
    if (onFolder)
        onFolder(folder);
    const std::vector<Entry> entries = listFolder(folder, filter);
    for (const Entry& e : entries)
        if (!e.dir && !onFile(e.path))
            return false;
    for (const Entry& e : entries)
        if (e.dir && !walk(e.path, filter, onFile, onFolder))
            return false;
    return true;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    return TextFile::writeBytes(path, bytes) == TextFile::Result::Ok;
}

Summary run(const QString& folder, const Options& opt, const std::function<void(const QString&)>& onFile,
    const std::function<void(const QList<Hit>&)>& onHits, const std::atomic_bool* cancel)
{
    Summary sum;
    bool stop = false;
    QByteArray bytes; // one buffer for every file: its pages are faulted in once
    walk(folder, opt.filter, [&](const QString& path) {
        if (stop || (cancel && cancel->load()))
            return false;
        ++sum.files;
        if (onFile)
            onFile(path);
        if (!TextFile::readWhole(path, bytes))
            return true;
        FileHits fh = searchBytes(bytes, opt, opt.maxHits - sum.hits);
        if (!fh.hits.isEmpty()) {
            const qsizetype cut = path.lastIndexOf(u'/');
            const QString dirPath = QDir::toNativeSeparators(path.left(cut));
            const QString name = path.mid(cut + 1);
            for (Hit& h : fh.hits) {
                h.folder = dirPath;
                h.fileName = name;
            }
            sum.hits += int(fh.hits.size());
            if (opt.replace && !writeFile(path, fh.replaced))
                sum.unwritable << path;
            if (onHits)
                onHits(fh.hits);
        }
        if (fh.more) {
            sum.truncated = true;
            stop = true;
            return false;
        }
        return true;
    });
    return sum;
}

} // namespace FileSearch
