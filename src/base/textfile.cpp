/*
 * Reads and writes the script tree's files. Reads check the file's kind and size before reading,
 * and `read` decodes the bytes with TextCodec. Every write ends in a Writer, which resolves
 * symbolic links first. It then uses a QSaveFile for a regular or new file, a direct unbuffered
 * QFile for a character device or pipe, and refuses anything else. A Writer is opened, written,
 * then committed or cancelled. Its `failed` flag sticks, so one short write makes the commit fail
 * and leaves the old file as it was. The two helpers below turn failures into German messages.
 */
#include "base/textfile.h"

#include "base/textcodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <memory>
#include <bit>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// Paths in messages use the platform's own separators.
QString shownPath(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// Why a write to `path` failed, in German: what can be seen of the target first, else
// the kind of error the system reported.
QString whyNotWritten(const QString& path, QFileDevice::FileError e)
{
    const QFileInfo fi(path);
    const QFileInfo dir(fi.absolutePath());
    // The visible state of the target and its folder is checked first because it names a cause the
    // user can act on; the reported error kind is only the fallback.
    if (fi.isDir())
        return QStringLiteral("Unter diesem Namen steht ein Ordner.");
    if (!dir.exists())
        return QStringLiteral("Der Ordner \"%1\" existiert nicht (mehr).").arg(shownPath(dir.filePath()));
    if (!dir.isDir())
        return QStringLiteral("\"%1\" ist kein Ordner.").arg(shownPath(dir.filePath()));
    if (fi.exists() && !fi.isWritable())
        return QStringLiteral("Die Datei ist schreibgeschützt.");
    if (!dir.isWritable())
        return QStringLiteral("In den Ordner \"%1\" darf nicht geschrieben werden.").arg(shownPath(dir.filePath()));
    // Any error kind other than a full disk or a missing permission is shown with its number.
    switch (e) {
    case QFileDevice::ResourceError:
        return QStringLiteral("Auf dem Datenträger ist nicht genug Platz.");
    case QFileDevice::PermissionsError:
        return QStringLiteral("Keine Berechtigung, die Datei zu schreiben.");
    default:
        return QStringLiteral("Die Datei konnte nicht geschrieben werden (Fehler %1).").arg(int(e));
    }
}

// A file that exists but is not readable is a permission problem whatever error was reported;
// otherwise the error kind decides.
QString whyNotRead(const QString& path, QFileDevice::FileError e)
{
    const QFileInfo fi(path);
    if (fi.exists() && !fi.isReadable())
        return QStringLiteral("Keine Berechtigung, die Datei zu lesen.");
    if (e == QFileDevice::PermissionsError)
        return QStringLiteral("Keine Berechtigung, die Datei zu lesen.");
    return QStringLiteral("Die Datei konnte nicht gelesen werden (Fehler %1).").arg(int(e));
}

} // namespace

// The whole file; false when it cannot be read.
bool TextFile::readWhole(const QString& path, QByteArray& out)
{
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    // fstat on the open descriptor checks the very file that was opened. Folders, devices and
    // pipes are refused, as is anything over kMaxFileSize, and the buffer is sized once from
    // st_size.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > TextFile::kMaxFileSize) {
        ::close(fd);
        return false;
    }
    out.resize(qsizetype(st.st_size));
    qsizetype got = 0;
    // An interrupted read is retried; end of file ends the loop early. For example, a file that
    // shrank from 100 to 80 bytes stops with got = 80, and the loop below is skipped.
    while (got < out.size()) {
        const ssize_t r = ::read(fd, out.data() + got, size_t(out.size() - got));
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            break;
        got += r;
    }
    // A file that grew while read: take the rest too.
    char buf[65536];
    // Entered only when the buffer filled exactly. For example, 100 bytes at fstat that grew to
    // 150 give 100 above and 50 appended here.
    for (ssize_t r; got == out.size() && got < TextFile::kMaxFileSize && (r = ::read(fd, buf, sizeof buf)) > 0;) {
        out.append(buf, r);
        got += r;
    }
    ::close(fd);
    // Drops the unfilled part of the presized buffer, so `out` holds exactly the bytes read.
    out.truncate(got);
    return true;
#else
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || f.size() > TextFile::kMaxFileSize)
        return false;
    out = f.readAll();
    return true;
#endif
}

TextFile::LineBreaks TextFile::countLineBreaks(const char* s, qsizetype from, qsizetype to, qsizetype n)
{
    LineBreaks r;
    qsizetype j = from;
#ifdef __SSE2__
    // The second load reads s[j + 1 .. j + 16], which stays below `to`.
    const __m128i vlf = _mm_set1_epi8('\n'), vcr = _mm_set1_epi8('\r');
    // j + 16 < to always leaves the byte at to - 1 for the scalar loop, which is the only place
    // the byte past `to` is looked at.
    for (; j + 16 < to; j += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + j));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + j + 1));
        const __m128i isCr = _mm_cmpeq_epi8(a, vcr);
        r.lf += std::popcount(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(a, vlf))));
        r.cr += std::popcount(unsigned(_mm_movemask_epi8(isCr)));
        // A pair is a CR in `a` at position k whose byte in `b`, one further on, is an LF;
        // popcount of the 16-bit movemask counts the matches.
        r.crlf += std::popcount(unsigned(_mm_movemask_epi8(_mm_and_si128(isCr, _mm_cmpeq_epi8(b, vlf)))));
    }
#endif
    // For example, "a\r\nb" with from 0 and to 4 gives lf 1, cr 1 and crlf 1, so lines() is 1.
    for (; j < to; ++j) {
        if (s[j] == '\n') {
            ++r.lf;
        } else if (s[j] == '\r') {
            ++r.cr;
            if (j + 1 < n && s[j + 1] == '\n')
                ++r.crlf;
        }
    }
    return r;
}

// ---------------------------------------------------------------- whole files

TextFile::Result TextFile::readBytes(const QString& path, QByteArray* bytes, QString* error, qint64 maxSize)
{
    // Missing, not a file and too large return their own Result without opening the file; `error`
    // is filled only for ReadError.
    const QFileInfo fi(path);
    if (!fi.exists())
        return Result::NotFound;
    if (!fi.isFile())
        return Result::NotAFile;
    if (fi.size() > maxSize)
        return Result::TooLarge;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = whyNotRead(path, f.error());
        return Result::ReadError;
    }
    *bytes = f.read(maxSize + 1);
    if (f.error() != QFileDevice::NoError) {
        if (error)
            *error = whyNotRead(path, f.error());
        return Result::ReadError;
    }
    // One byte more than maxSize was read, so a file that grew past the limit after the size check
    // ends as TooLarge here.
    if (bytes->size() > maxSize)
        return Result::TooLarge;
    return Result::Ok;
}

TextFile::Result TextFile::read(const QString& path, QString* text, QString* error, qint64 maxSize)
{
    QByteArray bytes;
    const Result r = readBytes(path, &bytes, error, maxSize);
    // On any other result `*text` is left untouched.
    if (r == Result::Ok)
        *text = TextCodec::decode(bytes);
    return r;
}

TextFile::Result TextFile::writeBytes(const QString& path, const QByteArray& bytes, QString* error)
{
    if (path.isEmpty())
        return Result::NotAFile;
    Writer w(path);
    if (!w.open(error))
        return QFileInfo(writeTarget(path)).isDir() ? Result::NotAFile : Result::WriteError;
    // A short write is not reported by itself; commit() then fails, fills `error` and drops the
    // temporary file.
    if (!w.write(bytes) || !w.commit(error))
        return Result::WriteError;
    return Result::Ok;
}

TextFile::Result TextFile::write(const QString& path, const QString& text, bool replaceUnencodable, QString* error)
{
    qsizetype bad = -1;
    // The whole text is encoded before anything is written, so a refusal leaves the file
    // untouched; with replaceUnencodable each such character goes out as '?'.
    const QByteArray bytes = TextCodec::encode(text, &bad);
    if (bad >= 0 && !replaceUnencodable)
        return Result::Unencodable;
    return writeBytes(path, bytes, error);
}

QString TextFile::writeTarget(const QString& path)
{
    QString p = path;
    // A loop of links ends the walk where it started over; the write then fails.
    for (int hops = 0; hops < 40; ++hops) {
        const QFileInfo fi(p);
        if (!fi.isSymLink())
            return p;
        p = fi.symLinkTarget();
    }
    return p;
}

// ---------------------------------------------------------------- pieces

namespace {
enum class Target { Regular, Device, Refused };

// A path that exists and is neither a regular file nor a folder is a device, a pipe or
// a socket; only devices and pipes take a direct write.
Target targetKind(const QString& path)
{
    const QFileInfo fi(path);
    // A path that does not exist yet counts as regular, so a new file is also written through
    // QSaveFile.
    if (!fi.exists() || fi.isFile())
        return Target::Regular;
    if (fi.isDir())
        return Target::Refused;
#ifdef Q_OS_UNIX
    struct stat st;
    // Only Unix tells devices and pipes apart; elsewhere every existing target that is neither a
    // file nor a folder is refused.
    if (::stat(QFile::encodeName(path).constData(), &st) == 0 && (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode)))
        return Target::Device;
#endif
    return Target::Refused;
}
} // namespace

// open() sets at most one of `atomic` and `direct`. `failed` sticks once set; `done` is set by the
// first commit() or cancel(), after which both do nothing.
struct TextFile::Writer::Impl {
    QString path;
    std::unique_ptr<QSaveFile> atomic;
    std::unique_ptr<QFile> direct;
    bool failed = false;
    bool done = false;
};

TextFile::Writer::Writer(const QString& path) : d(new Impl)
{
    // Links are resolved once, so open(), the messages and the commit all use the final target.
    d->path = writeTarget(path);
}

TextFile::Writer::~Writer()
{
    cancel();
    delete d;
}

bool TextFile::Writer::open(QString* error)
{
    switch (targetKind(d->path)) {
    case Target::Refused:
        if (error)
            *error = QStringLiteral("Das Ziel ist keine gewöhnliche Datei.");
        d->failed = true;
        return false;
    case Target::Device:
        d->direct = std::make_unique<QFile>(d->path);
        // Unbuffered, so each write() goes straight to the device or pipe; nothing can be held
        // back until commit().
        if (!d->direct->open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
            if (error)
                *error = whyNotWritten(d->path, d->direct->error());
            d->failed = true;
            return false;
        }
        return true;
    case Target::Regular:
        break;
    }
    d->atomic = std::make_unique<QSaveFile>(d->path);
    if (!d->atomic->open(QIODevice::WriteOnly)) {
        if (error)
            *error = whyNotWritten(d->path, d->atomic->error());
        d->failed = true;
        return false;
    }
    return true;
}

bool TextFile::Writer::write(const QByteArray& bytes)
{
    if (d->failed || d->done)
        return false;
    // `dev` is null when open() was never called or refused the target, and that also marks the
    // writer failed.
    QIODevice* dev = d->atomic ? static_cast<QIODevice*>(d->atomic.get()) : d->direct.get();
    if (!dev || dev->write(bytes) != bytes.size())
        d->failed = true;
    return !d->failed;
}

bool TextFile::Writer::commit(QString* error)
{
    if (d->done)
        return false;
    d->done = true;
    // A direct write has already reached the device; commit() only flushes and closes it.
    if (d->direct) {
        const bool ok = !d->failed && d->direct->flush();
        if (!ok && error)
            *error = whyNotWritten(d->path, d->direct->error());
        d->direct->close();
        return ok;
    }
    if (!d->atomic)
        return false;
    if (d->failed) {
        if (error)
            *error = whyNotWritten(d->path, d->atomic->error());
        // cancelWriting() followed by commit() makes QSaveFile drop its temporary file, so the
        // target keeps its old content.
        d->atomic->cancelWriting();
        d->atomic->commit();
        return false;
    }
    const bool ok = d->atomic->commit();
    if (!ok && error)
        *error = whyNotWritten(d->path, d->atomic->error());
    return ok;
}

void TextFile::Writer::cancel()
{
    // Nothing is left to drop after a commit() or an earlier cancel(); the destructor calls this
    // either way.
    if (d->done)
        return;
    d->done = true;
    if (d->atomic) {
        d->atomic->cancelWriting();
        d->atomic->commit();
    }
    if (d->direct)
        d->direct->close();
}
