// Building a symbol index from a tree: which scripts, and reading them.
#include "knowledge/scandriver.h"
#include "knowledge/sourcelist.h"
#include "knowledge/symbolindex.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace Symbols {

namespace {
// Scripts larger than 64 MiB are not read, and readScript reports them as failures.
constexpr qint64 kMaxScript = 64LL * 1024 * 1024;
}

// Turns a path into the key under which files are indexed. A relative path is made absolute
// against the current directory and every path is cleaned, so two spellings of one file compare
// equal. An empty path stays empty.
QString indexPath(const QString& path)
{
    if (path.isEmpty())
        return path;
    return QDir::cleanPath(QDir::isAbsolutePath(path) ? path : QFileInfo(path).absoluteFilePath());
}

QString engineFile()
{
    const QString ext = ScanDriver::externalsPath();
    // Empty when the externals path does not name an existing file, so callers see no engine file
    // as an empty string.
    return QFileInfo(ext).isFile() ? indexPath(ext) : QString();
}

QStringList scriptsOf(const QString& path, const QString& engine)
{
    QStringList out;
    // Keeps the first appearance of each path, in the order forEachScriptOf reports them, with the
    // engine file first.
    QSet<QString> seen;
    forEachScriptOf(path, engine, [&](const QString& c) {
        if (!seen.contains(c)) {
            seen.insert(c);
            out << c;
        }
    });
    return out;
}

void forEachScriptOf(const QString& path, const QString& engine, const std::function<void(const QString&)>& each)
{
    // The engine file is reported before anything from the tree.
    if (!engine.isEmpty())
        each(indexPath(engine));
    const QString abs = indexPath(path);
    // A .src list is expanded through SourceList and each script it names is reported. A single .d
    // file is reported only if it exists. Both suffix tests ignore case, and any other path adds
    // nothing.
    if (abs.endsWith(QLatin1String(".src"), Qt::CaseInsensitive)) {
        SourceList::ExpandHooks hooks;
        hooks.script = [&](const QString& script, const QString&, const QString&) { each(indexPath(script)); };
        SourceList::expand(abs, hooks);
    } else if (abs.endsWith(QLatin1String(".d"), Qt::CaseInsensitive) && QFileInfo(abs).isFile()) {
        each(abs);
    }
}

bool readScript(const QString& path, QByteArray* bytes, qint64* size, qint64* time)
{
#ifdef Q_OS_UNIX
    // Plain system calls: a tree is thousands of small files.
    const QByteArray name = QFile::encodeName(path);
    // O_CLOEXEC keeps the descriptor out of child processes.
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    // Only regular files within the size limit are read, and the descriptor is closed on each
    // early return.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMaxScript) {
        ::close(fd);
        return false;
    }
    QByteArray buf(qsizetype(st.st_size), Qt::Uninitialized);
    qint64 got = 0;
    bool ok = true;
    // Reads until st_size bytes have arrived. EINTR retries, end of file stops early, and any
    // other error fails the whole read.
    while (got < buf.size()) {
        const ssize_t n = ::read(fd, buf.data() + got, size_t(buf.size() - got));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ok = false;
            break;
        }
        if (n == 0)
            break;
        got += n;
    }
    ::close(fd);
    if (!ok)
        return false;
    // Drops the unfilled tail when the file held fewer bytes than fstat said.
    buf.truncate(got);
    *bytes = buf;
    if (size)
        *size = qint64(st.st_size);
    if (time)
        *time = qint64(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    return true;
#else
    const QFileInfo fi(path);
    if (!fi.isFile() || fi.size() > kMaxScript)
        return false;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    *bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return false;
    if (size)
        *size = fi.size();
    if (time)
        *time = fi.lastModified().toMSecsSinceEpoch() * 1000000LL;
    return true;
#endif
}

bool statScript(const QString& path, qint64* size, qint64* time)
{
#ifdef Q_OS_UNIX
    struct stat st;
    // Uses the same size and time units as readScript, so its results can be compared with the
    // diskSize and diskTime stored from a read.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    *size = qint64(st.st_size);
    *time = qint64(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    return true;
#else
    const QFileInfo fi(path);
    if (!fi.isFile())
        return false;
    *size = fi.size();
    *time = fi.lastModified().toMSecsSinceEpoch() * 1000000LL;
    return true;
#endif
}

std::unique_ptr<SymbolIndex> buildIndex(const QStringList& paths, const QString& engine,
                                        const std::atomic_bool* cancel, QStringList* unreadable)
{
    auto index = std::make_unique<SymbolIndex>();
    // One buffer is reused across files, and readScript overwrites it each time.
    QByteArray bytes;
    for (const QString& p : paths) {
        // Cancellation is checked before each file, and a cancelled build still returns the files
        // read so far.
        if (cancel && cancel->load())
            break;
        qint64 size = -1;
        qint64 time = -1;
        if (!readScript(p, &bytes, &size, &time)) {
            if (unreadable)
                *unreadable << p;
            continue;
        }
        auto f = parseFile(index->names(), p, bytes);
        f->diskSize = size;
        f->diskTime = time;
        f->inTree = true;
        // A file is marked as the engine's only when its path equals engine exactly, so both must
        // be in the indexPath form.
        f->engine = !engine.isEmpty() && p == engine;
        index->setFile(std::move(f));
    }
    return index;
}

} // namespace Symbols
