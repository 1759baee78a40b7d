/*
 * Reads a whole file into the caller's buffer. On Unix it uses open, fstat and read, and refuses
 * anything that is not a regular file or is larger than kMaxFileSize; on other platforms QFile
 * does the reading with the same size bound.
 */
#include "tools/fileio.h"

#include <QFile>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

// The whole file; false when it cannot be read.
bool FileIo::readWhole(const QString& path, QByteArray& out)
{
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > FileIo::kMaxFileSize) {
        ::close(fd);
        return false;
    }
    out.resize(qsizetype(st.st_size));
    qsizetype got = 0;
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
    for (ssize_t r; got == out.size() && got < FileIo::kMaxFileSize && (r = ::read(fd, buf, sizeof buf)) > 0;) {
        out.append(buf, r);
        got += r;
    }
    ::close(fd);
    // Cuts the buffer to the bytes actually read, which drops any unfilled tail left when the file
    // shrank after fstat gave its size.
    out.truncate(got);
    return true;
#else
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || f.size() > FileIo::kMaxFileSize)
        return false;
    out = f.readAll();
    return true;
#endif
}
