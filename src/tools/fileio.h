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
} // namespace FileIo
