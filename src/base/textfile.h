#pragma once
// Reading and writing the text files of a script tree: scripts, source lists and the
// program's own files. Every write of the program goes through here: onto a regular file
// or a new name by writing beside it and renaming (QSaveFile), so that a failed write
// leaves the old file as it was; through a symbolic link onto the file it names; onto a
// character device or a pipe (/dev/stdout) directly; onto anything else not at all.
#include <QByteArray>
#include <QString>

namespace TextFile {
// Larger files are not read by the tools: no script comes near it, and the whole file is
// held at once.
constexpr qint64 kMaxFileSize = 1LL << 30;
// Largest file that is opened as a document.
constexpr qint64 kMaxDocumentSize = 64LL * 1024 * 1024;

enum class Result { Ok, NotFound, NotAFile, ReadError, TooLarge, WriteError, Unencodable };

// The whole file as bytes; `maxSize` bounds what is read.
Result readBytes(const QString& path, QByteArray* bytes, QString* error = nullptr,
                 qint64 maxSize = kMaxDocumentSize);
// The whole file decoded from Windows-1252.
Result read(const QString& path, QString* text, QString* error = nullptr, qint64 maxSize = kMaxDocumentSize);

// Writes the bytes as the file's whole content (see the top of this file).
Result writeBytes(const QString& path, const QByteArray& bytes, QString* error = nullptr);
// Writes the text encoded as Windows-1252. A character that code page cannot hold is
// refused (Unencodable, nothing written) unless `replaceUnencodable` is set.
Result write(const QString& path, const QString& text, bool replaceUnencodable = false, QString* error = nullptr);

// Where a write to `path` lands: the last target of a chain of symbolic links, or the
// path itself.
QString writeTarget(const QString& path);

// A write in several pieces: nothing reaches a regular file before commit().
class Writer {
public:
    explicit Writer(const QString& path);
    ~Writer(); // drops what was written unless committed
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    bool open(QString* error = nullptr);
    bool write(const QByteArray& bytes);
    bool commit(QString* error = nullptr);
    void cancel();

private:
    struct Impl;
    Impl* d;
};

// Reads the whole file into `out`, reusing its capacity; false when it cannot be read
// (a folder, a missing or unreadable file, one larger than kMaxFileSize).
bool readWhole(const QString& path, QByteArray& out);

// Line feeds, carriage returns and CR LF pairs among the bytes s[from, to) of a buffer
// of n bytes; the byte after `to` is looked at when it exists (a CR at to - 1 followed
// by an LF is a pair). 16 bytes at a time where the processor allows.
struct LineBreaks {
    qsizetype lf = 0;
    qsizetype cr = 0;
    qsizetype crlf = 0;
    // Lines ended: every LF and every CR, a CR LF counting once.
    qsizetype lines() const { return lf + cr - crlf; }
};
LineBreaks countLineBreaks(const char* s, qsizetype from, qsizetype to, qsizetype n);
} // namespace TextFile
