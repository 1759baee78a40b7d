/*
 * Reads a whole file into a caller's buffer and counts line breaks in a byte range, for tools that
 * go through many files. On Unix the read uses the file descriptor directly, so it can reject
 * anything that is not a regular file and size the buffer from fstat before reading. Elsewhere it
 * falls back to QFile.
 */
#include "base/fileio.h"

#include <QFile>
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

// The whole file; false when it cannot be read.
bool FileIo::readWhole(const QString& path, QByteArray& out)
{
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    // Folders, pipes and devices are rejected here, as is any file larger than kMaxFileSize.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > FileIo::kMaxFileSize) {
        ::close(fd);
        return false;
    }
    out.resize(qsizetype(st.st_size));
    qsizetype got = 0;
    while (got < out.size()) {
        const ssize_t r = ::read(fd, out.data() + got, size_t(out.size() - got));
        // A read cut short by a signal is tried again; a zero return means the file ended early,
        // and truncate() below drops the unread tail.
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            break;
        got += r;
    }
    // A file that grew while read: take the rest too.
    char buf[65536];
    // This only runs when the buffer filled exactly as fstat said, since only then can more bytes
    // follow.
    for (ssize_t r; got == out.size() && got < FileIo::kMaxFileSize && (r = ::read(fd, buf, sizeof buf)) > 0;) {
        out.append(buf, r);
        got += r;
    }
    ::close(fd);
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

FileIo::LineBreaks FileIo::countLineBreaks(const char* s, qsizetype from, qsizetype to, qsizetype n)
{
    LineBreaks r;
    qsizetype j = from;
#ifdef __SSE2__
    // The second load reads s[j + 1 .. j + 16], which stays below `to`.
    const __m128i vlf = _mm_set1_epi8('\n'), vcr = _mm_set1_epi8('\r');
    // The loop needs j + 16 < to, so the shifted load ends at s[j + 16] and stays inside the
    // range; the scalar loop takes the remaining bytes.
    for (; j + 16 < to; j += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + j));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + j + 1));
        const __m128i isCr = _mm_cmpeq_epi8(a, vcr);
        r.lf += std::popcount(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(a, vlf))));
        r.cr += std::popcount(unsigned(_mm_movemask_epi8(isCr)));
        // A CR in lane 15 pairs with byte j + 16 from the shifted load, so a pair that spans two
        // blocks is still counted.
        r.crlf += std::popcount(unsigned(_mm_movemask_epi8(_mm_and_si128(isCr, _mm_cmpeq_epi8(b, vlf)))));
    }
#endif
    for (; j < to; ++j) {
        if (s[j] == '\n') {
            ++r.lf;
        } else if (s[j] == '\r') {
            ++r.cr;
            // The check is against n, not to, so a CR at to - 1 still pairs with the LF at to. For
            // "a\r\nb" with from 0 and to 4, lf, cr and crlf are each 1 and lines() is 1.
            if (j + 1 < n && s[j + 1] == '\n')
                ++r.crlf;
        }
    }
    return r;
}
