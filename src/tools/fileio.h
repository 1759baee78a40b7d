#pragma once
// Whole-file reading for the tools that read many files in a row.
#include <QByteArray>
#include <QString>

namespace FileIo {
// Reads the whole file into `out`, reusing its capacity; false when it cannot be read
// (a folder, a missing or unreadable file).
bool readWhole(const QString& path, QByteArray& out);
} // namespace FileIo
