/*
 * Builds two kinds of output from source lists: an expanded list in which each entry is replaced
 * by the files it resolves to, and one merged script made of the .d files the lists name. Both
 * resolve entries through SourceList::Resolver, drop repeated upper-cased file names and end every
 * line with CR LF. expandSourceList checks the list, calls expandedList and decides whether the
 * result may be written. All merging runs through mergeListsTo, which fills a reused buffer and
 * hands it to a write callback: mergeLists collects the pieces in memory, and mergeToFile streams
 * them into a TextFile::Writer that is committed only when every write succeeded.
 */
#include "tools/scripttree.h"

#include "base/textcodec.h"
#include "knowledge/sourcelist.h"
#include "base/textfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <bit>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace ScriptTree {

QByteArray expandedList(
    const QString& listPath, bool twice, const std::function<void()>& entryDone, bool* ok, ExpandReport* report)
{
    // A failed read is reported both through ok and by returning an empty array early, so a caller
    // must look at ok to tell an unreadable list from an expansion that produced nothing.
    bool readOk = false;
    const QStringList entries = SourceList::readSourceListEntries(listPath, &readOk);
    if (ok)
        *ok = readOk;
    QByteArray out;
    if (!readOk)
        return out;
    if (report)
        report->entries = int(entries.size());
    // Entries are resolved relative to the list's own folder, not the current directory.
    const QString folder = SourceList::OnlyPath(listPath);
    SourceList::Resolver resolver;
    // Resolver problems, such as folders that could not be listed, are collected only when a
    // report is wanted; expandSourceList uses them to refuse replacing the list.
    if (report)
        resolver.problem = [report](const QString& message) { report->problems << message; };
    // The set spans all entries, so a file matched by two entries or two wildcards is written
    // once; the upper-cased key makes FOO.D and foo.d the same file.
    QSet<QString> written;
    for (const QString& entry : entries) {
        // The written line keeps the folder part of the entry as it was written, rather than the
        // folder part of the resolved path.
        const QString prefix = SourceList::OnlyPath(entry);
        const QStringList files = resolver.resolve(folder, entry);
        for (const QString& f : files) {
            const QString name = SourceList::OnlyFile(f);
            const QString up = TextCodec::upper(name);
            if (written.contains(up))
                continue;
            written.insert(up);
            // In twice mode the identical line is appended again directly after it, so the two
            // copies always stay adjacent.
            const QByteArray line = TextCodec::encode(prefix + name) + "\r\n";
            out += line;
            if (twice)
                out += line;
        }
        // Called once per entry, even when the entry matched nothing, so a progress counter
        // advances by the number of entries.
        if (entryDone)
            entryDone();
    }
    return out;
}

// Any TextFile result other than Ok counts as a failure.
bool writeAll(const QString& path, const QByteArray& bytes)
{
    return TextFile::writeBytes(path, bytes) == TextFile::Result::Ok;
}

ExpandStatus expandSourceList(const QString& listPathGiven, const QString& extension, bool twice,
                              const std::function<void()>& entryDone, ExpandReport* reportOut)
{
    // A blank path is treated the same as a path with no file behind it.
    if (listPathGiven.trimmed().isEmpty())
        return ExpandStatus::Missing;
    // From here on listPath is the resolved target, and both the probe read and the output name
    // use it.
    const QString listPath = TextFile::writeTarget(listPathGiven);
    QStringList probe;
    // This probe only classifies the list; its entries are read again inside expandedList. A
    // UTF-16 list is rejected as not a list instead of being expanded.
    switch (SourceList::readSourceList(listPath, &probe)) {
    case SourceList::ReadStatus::Ok:
        break;
    case SourceList::ReadStatus::Missing:
        return ExpandStatus::Missing;
    case SourceList::ReadStatus::Unreadable:
        return ExpandStatus::Unreadable;
    case SourceList::ReadStatus::Utf16:
        return ExpandStatus::NotAList;
    }
    ExpandReport report;
    bool ok = false;
    const QByteArray out = expandedList(listPath, twice, entryDone, &ok, &report);
    if (reportOut)
        *reportOut = report;
    // The list can still fail here even though the probe succeeded, because it is read a second
    // time.
    if (!ok)
        return ExpandStatus::Unreadable;
    // Only an in-place replacement (empty extension) is guarded. A list with 5 entries whose
    // folders all resolve to nothing gives entries 5 and an empty output, and is refused; with an
    // extension, the same empty result is written to the new file.
    if (extension.isEmpty() && (!report.problems.isEmpty() || (report.entries > 0 && out.isEmpty())))
        return ExpandStatus::Refused;
    // The extension is appended to the full name, so list.src with .bak becomes list.src.bak.
    return writeAll(listPath + extension, out) ? ExpandStatus::Ok : ExpandStatus::WriteFailed;
}

QString refusedMessage(const QString& listPath, const ExpandReport& report)
{
    QString t = QStringLiteral("%1 wurde nicht ersetzt: ").arg(QDir::toNativeSeparators(listPath));
    // Unreadable folders take precedence over the empty-result reason, and each problem message
    // follows on its own line.
    if (!report.problems.isEmpty())
        t += QStringLiteral("ein Teil ihrer Einträge konnte nicht gelesen werden.\n") + report.problems.join(u'\n');
    else
        t += QStringLiteral("keiner ihrer %1 Einträge nennt eine vorhandene Datei.").arg(report.entries);
    return t;
}

namespace {

// True when every line of the bytes ends in CR LF, the last one included: as many
// line feeds and carriage returns as CR LF pairs, counted 16 bytes at a time.
bool allCrLf(const char* s, qsizetype n)
{
    if (n < 2 || s[n - 2] != '\r' || s[n - 1] != '\n')
        return false;
    const TextFile::LineBreaks b = TextFile::countLineBreaks(s, 0, n, n);
    return b.lf == b.crlf && b.cr == b.crlf;
}

// Rewrites every line break form (CR LF, lone CR, lone LF) as CR LF and ends a final unterminated
// line. For example, a\rb\n\nc becomes a, b, an empty line and c, each followed by CR LF. The
// reserve allows about one extra byte per 16 for breaks that grow from one byte to two.
void normalise(QByteArray& out, const char* s, qsizetype n)
{
    out.reserve(out.size() + n + n / 16 + 2);
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char c = s[i];
        if (c != '\r' && c != '\n')
            continue;
        out.append(s + start, i - start);
        out.append("\r\n", 2);
        // A CR directly followed by LF is one break; skipping the LF keeps it from producing an
        // extra empty line.
        if (c == '\r' && i + 1 < n && s[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < n) {
        out.append(s + start, n - start);
        out.append("\r\n", 2);
    }
}

// Appends a script file's lines to `out`; `scratch` is reused between files. False when
// the file cannot be read.
bool appendFile(QByteArray& out, const QString& path, QByteArray& scratch)
{
    if (!TextFile::readWhole(path, scratch))
        return false;
    const qsizetype n = scratch.size();
    // An empty file adds nothing, not even an empty line, and still counts as read.
    if (n == 0)
        return true;
    // Text already in the target form is copied whole, skipping the byte-by-byte rewrite.
    if (allCrLf(scratch.constData(), n))
        out.append(scratch);
    else
        normalise(out, scratch.constData(), n);
    return true;
}

} // namespace

// Applies the same conversion as for files to a script already in memory; an empty script adds no
// line.
void appendLinesCrLf(QByteArray& out, const QByteArray& script)
{
    if (script.isEmpty())
        return;
    if (allCrLf(script.constData(), script.size()))
        out.append(script);
    else
        normalise(out, script.constData(), script.size());
}

MergeResult mergeListsTo(
    const QStringList& listPaths, const std::function<bool(const QByteArray&)>& write, const MergeHooks& hooks)
{
    MergeResult r;
    // Each problem goes both into the result and to the hook, in the order it is met.
    auto problem = [&](const QString& message) {
        r.problems << message;
        if (hooks.problem)
            hooks.problem(message);
    };
    SourceList::Resolver resolver;
    resolver.problem = problem;
    // Scripts are gathered in a buffer of about a megabyte that is handed on and
    // reused, so the whole output never has to be held at once.
    constexpr qsizetype kChunk = 1 << 20;
    QByteArray buf, scratch;
    buf.reserve(2 * kChunk);
    // After the first failed write, later flushes only discard the buffer. The merge still runs to
    // its end and counts scripts and problems, but no more bytes go out.
    bool writing = true;
    auto flush = [&] {
        if (writing && !buf.isEmpty() && !write(buf)) {
            writing = false;
            r.writeFailed = true;
        }
        // Emptied by resize rather than replaced, so the same array is refilled for the next
        // chunk.
        buf.resize(0);
    };
    for (const QString& listPath : listPaths) {
        // Blank paths are skipped silently, counted neither as missing nor as a problem.
        if (listPath.trimmed().isEmpty())
            continue;
        QStringList entries;
        const SourceList::ReadStatus status = SourceList::readSourceList(listPath, &entries);
        if (status == SourceList::ReadStatus::Missing) {
            r.missing << listPath;
            if (hooks.missing)
                hooks.missing(listPath);
            continue;
        }
        if (status != SourceList::ReadStatus::Ok) {
            problem(SourceList::readProblem(status, listPath));
            continue;
        }
        const QString folder = SourceList::OnlyPath(listPath);
        // A fresh set per list means duplicates are dropped only within one list, so a script
        // named by two lists is merged twice.
        QSet<QString> merged;
        for (const QString& entry : entries) {
            const QStringList files = resolver.resolve(folder, entry);
            for (const QString& f : files) {
                const QString name = SourceList::OnlyFile(f);
                // Only names ending in .D, in any case, are merged; other matches of an entry are
                // skipped without a problem.
                if (!name.endsWith(QLatin1String(".D"), Qt::CaseInsensitive))
                    continue;
                const QString up = TextCodec::upper(name);
                if (merged.contains(up))
                    continue;
                merged.insert(up);
                // A file that cannot be read still takes its name in the set, so a later entry
                // naming it is not tried again.
                if (appendFile(buf, f, scratch))
                    ++r.scripts;
                else
                    problem(QStringLiteral("%1 kann nicht gelesen werden.").arg(QDir::toNativeSeparators(f)));
                // Flushing only between scripts keeps each script whole within one write; a script
                // larger than kChunk goes out in one piece, so buf can exceed the chunk size.
                if (buf.size() >= kChunk)
                    flush();
                if (hooks.scriptDone)
                    hooks.scriptDone();
            }
        }
    }
    // Hands on whatever remains after the last script; flush skips an empty buffer, so write is
    // never called with no bytes.
    flush();
    return r;
}

// The collecting callback never fails, so writeFailed stays false and bytes holds the whole merge.
MergeResult mergeLists(const QStringList& listPaths, const MergeHooks& hooks)
{
    QByteArray all;
    MergeResult r = mergeListsTo(
        listPaths,
        [&all](const QByteArray& b) {
            all += b;
            return true;
        },
        hooks);
    r.bytes = all;
    return r;
}

bool mergeToFile(const QStringList& listPaths, const QString& outPath, const MergeHooks& hooks, MergeResult* result)
{
    TextFile::Writer out(outPath);
    const bool opened = out.open();
    // If the file could not be opened, the callback returns false on the first chunk. Writing
    // stops there, but the merge still runs, so the result lists missing lists and problems.
    MergeResult r = mergeListsTo(
        listPaths, [&](const QByteArray& b) { return opened && out.write(b); }, hooks);
    // The output is committed only when opening and every write succeeded; otherwise cancel is
    // called instead.
    bool ok = opened && !r.writeFailed;
    if (ok)
        ok = out.commit();
    else
        out.cancel();
    if (result)
        *result = r;
    return ok;
}

} // namespace ScriptTree
