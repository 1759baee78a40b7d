#pragma once
// Whole-file reading for the tools that read many files in a row.
#include <QByteArray>
#include <QString>

namespace FileIo {
// Larger files are not read: no script comes near it, and the whole file is held at once.
constexpr qint64 kMaxFileSize = 1LL << 30;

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
} // namespace FileIo
