#include "tools/filesearch.h"

#include "documents/textcodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

namespace FileSearch {
namespace {

// Each byte's character upper-cased, as a UTF-16 unit (Windows-1252 has no character
// outside the basic plane, and neither have their upper cases).
const std::array<char16_t, 256>& foldTable()
{
    static const std::array<char16_t, 256> t = [] {
        std::array<char16_t, 256> f{};
        for (int b = 0; b < 256; ++b)
            f[size_t(b)] = TextCodec::upper(TextCodec::decodeByte(uchar(b))).unicode();
        return f;
    }();
    return t;
}

QString decodeRange(const QByteArray& b, qsizetype from, qsizetype to)
{
    if (to <= from)
        return {};
    return TextCodec::decode(std::string_view(b.constData() + from, size_t(to - from)));
}

// Upper-cases ASCII only: the listing order of the file system.
QString asciiUpper(const QString& s)
{
    QString u = s;
    for (QChar& c : u)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 32);
    return u;
}

bool listingLess(const QString& a, const QString& b)
{
    const int c = asciiUpper(a).compare(asciiUpper(b));
    return c != 0 ? c < 0 : a < b;
}

bool matchFrom(const QString& n, qsizetype i, const QString& p, qsizetype j)
{
    while (j < p.size()) {
        const QChar pc = p.at(j);
        if (pc == u'*') {
            while (j < p.size() && p.at(j) == u'*')
                ++j;
            if (j == p.size())
                return true;
            for (qsizetype k = i; k <= n.size(); ++k)
                if (matchFrom(n, k, p, j))
                    return true;
            return false;
        }
        if (i >= n.size())
            return false;
        if (pc != u'?' && TextCodec::upper(pc) != TextCodec::upper(n.at(i)))
            return false;
        ++i;
        ++j;
    }
    return i == n.size();
}

} // namespace

bool wildcardMatch(const QString& name, const QString& pattern)
{
    // As on Windows, "*.*" names every file, with or without a dot.
    if (pattern == QLatin1String("*.*"))
        return true;
    return matchFrom(name, 0, pattern, 0);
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
    bool first[256];
    for (int b = 0; b < 256; ++b)
        first[b] = fold[size_t(b)] == t[0];

    const uchar* s = reinterpret_cast<const uchar*>(bytes.constData());
    const QByteArray repl = opt.replace ? TextCodec::encode(opt.replacement) : QByteArray();
    // The text as it stands: out (replaced part, when replacing) followed by bytes[copied..].
    QByteArray& out = r.replaced;
    qsizetype copied = 0;
    qint64 delta = 0;     // position in the current text minus index in `bytes`, behind `copied`
    int line = 0;         // line of the position `counted` reaches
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

    const qsizetype last = n - tl;
    qsizetype j = 0;
    while (j <= last) {
        if (!first[s[j]]) {
            ++j;
            continue;
        }
        qsizetype k = 1;
        while (k < tl && fold[s[j + k]] == t[size_t(k)])
            ++k;
        if (k < tl) {
            ++j;
            continue;
        }
        // A hit at j (index in bytes).
        if (r.hits.size() >= limit) {
            r.more = true;
            break;
        }
        countBreaks(s, counted, j, delta, s[j]);
        counted = j;
        Hit h;
        h.line = line;
        h.position = j + delta;
        if (opt.lineText) {
            qsizetype e = j;
            while (e < n && s[e] != '\n' && s[e] != '\r')
                ++e;
            if (opt.replace && lineStart < out.size())
                h.lineText = decodeRange(out, qsizetype(lineStart), out.size()) + decodeRange(bytes, copied, e);
            else
                h.lineText = decodeRange(bytes, qsizetype(lineStart - delta), e);
        }
        r.hits << h;
        if (opt.replace) {
            out.append(bytes.constData() + copied, j - copied);
            const qint64 replStart = out.size();
            out.append(repl);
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

bool walk(const QString& folder, const QString& filter, const std::function<bool(const QString&)>& onFile,
          const std::function<void(const QString&)>& onFolder)
{
    if (onFolder)
        onFolder(folder);
    QDir dir(folder);
    QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::NoSort);
    std::sort(entries.begin(), entries.end(),
              [](const QFileInfo& a, const QFileInfo& b) { return listingLess(a.fileName(), b.fileName()); });
    QStringList subfolders;
    for (const QFileInfo& fi : std::as_const(entries)) {
        if (fi.fileName().startsWith(u'.'))
            continue;
        if (fi.isDir()) {
            if (!fi.isSymLink())
                subfolders << fi.absoluteFilePath();
            continue;
        }
        if (fi.isFile() && wildcardMatch(fi.fileName(), filter))
            if (!onFile(fi.absoluteFilePath()))
                return false;
    }
    for (const QString& sub : std::as_const(subfolders))
        if (!walk(sub, filter, onFile, onFolder))
            return false;
    return true;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    if (f.write(bytes) != bytes.size()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

Summary run(const QString& folder, const Options& opt, const std::function<void(const QString&)>& onFile,
            const std::function<void(const QList<Hit>&)>& onHits, const std::atomic_bool* cancel)
{
    Summary sum;
    bool stop = false;
    walk(folder, opt.filter, [&](const QString& path) {
        if (stop || (cancel && cancel->load()))
            return false;
        ++sum.files;
        if (onFile)
            onFile(path);
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return true;
        const QByteArray bytes = f.readAll();
        f.close();
        FileHits fh = searchBytes(bytes, opt, opt.maxHits - sum.hits);
        if (!fh.hits.isEmpty()) {
            const QFileInfo fi(path);
            const QString dirPath = QDir::toNativeSeparators(fi.absolutePath());
            const QString name = fi.fileName();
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
