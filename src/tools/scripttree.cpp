#include "tools/scripttree.h"

#include "documents/textcodec.h"
#include "knowledge/sourcelist.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>

namespace ScriptTree {

QByteArray expandedList(const QString& listPath, bool twice, const std::function<void()>& entryDone, bool* ok)
{
    bool readOk = false;
    const QStringList entries = SourceList::readSourceListEntries(listPath, &readOk);
    if (ok)
        *ok = readOk;
    QByteArray out;
    if (!readOk)
        return out;
    const QString folder = SourceList::OnlyPath(listPath);
    SourceList::Resolver resolver;
    QSet<QString> written;
    for (const QString& entry : entries) {
        const QString prefix = SourceList::OnlyPath(entry);
        const QStringList files = resolver.resolve(folder, entry);
        for (const QString& f : files) {
            const QString name = SourceList::OnlyFile(f);
            const QString up = TextCodec::upper(name);
            if (written.contains(up))
                continue;
            written.insert(up);
            const QByteArray line = TextCodec::encode(prefix + name) + "\r\n";
            out += line;
            if (twice)
                out += line;
        }
        if (entryDone)
            entryDone();
    }
    return out;
}

bool writeAll(const QString& path, const QByteArray& bytes)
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

ExpandStatus expandSourceList(const QString& listPath, const QString& extension, bool twice,
                              const std::function<void()>& entryDone)
{
    if (listPath.trimmed().isEmpty() || !QFileInfo(listPath).isFile())
        return ExpandStatus::Missing;
    bool ok = false;
    const QByteArray out = expandedList(listPath, twice, entryDone, &ok);
    if (!ok)
        return ExpandStatus::Missing;
    return writeAll(listPath + extension, out) ? ExpandStatus::Ok : ExpandStatus::WriteFailed;
}

void appendLinesCrLf(QByteArray& out, const QByteArray& script)
{
    const qsizetype n = script.size();
    if (n == 0)
        return;
    const char* s = script.constData();
    // Most scripts already are CR LF throughout and end with one: copy them whole.
    bool plain = n >= 2 && s[n - 2] == '\r' && s[n - 1] == '\n';
    for (qsizetype i = 0; plain && i < n; ++i) {
        if (s[i] == '\r')
            plain = i + 1 < n && s[++i] == '\n';
        else if (s[i] == '\n')
            plain = false;
    }
    if (plain) {
        out.append(script);
        return;
    }
    out.reserve(out.size() + n + n / 16 + 2);
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char c = s[i];
        if (c != '\r' && c != '\n')
            continue;
        out.append(s + start, i - start);
        out.append("\r\n", 2);
        if (c == '\r' && i + 1 < n && s[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < n) {
        out.append(s + start, n - start);
        out.append("\r\n", 2);
    }
}

MergeResult mergeLists(const QStringList& listPaths, const MergeHooks& hooks)
{
    MergeResult r;
    SourceList::Resolver resolver;
    for (const QString& listPath : listPaths) {
        if (listPath.trimmed().isEmpty())
            continue;
        bool ok = false;
        const QStringList entries = QFileInfo(listPath).isFile()
            ? SourceList::readSourceListEntries(listPath, &ok)
            : QStringList();
        if (!ok) {
            r.missing << listPath;
            if (hooks.missing)
                hooks.missing(listPath);
            continue;
        }
        const QString folder = SourceList::OnlyPath(listPath);
        QSet<QString> merged;
        for (const QString& entry : entries) {
            const QStringList files = resolver.resolve(folder, entry);
            for (const QString& f : files) {
                const QString name = SourceList::OnlyFile(f);
                if (!name.endsWith(QLatin1String(".D"), Qt::CaseInsensitive))
                    continue;
                const QString up = TextCodec::upper(name);
                if (merged.contains(up))
                    continue;
                merged.insert(up);
                QFile in(f);
                if (in.open(QIODevice::ReadOnly)) {
                    appendLinesCrLf(r.bytes, in.readAll());
                    ++r.scripts;
                }
                if (hooks.scriptDone)
                    hooks.scriptDone();
            }
        }
    }
    return r;
}

} // namespace ScriptTree
