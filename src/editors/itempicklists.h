#pragma once
// The pick lists of the item editor's combo boxes `effect` and `visual_change`: files
// of the program folder, one name a line (Windows-1252, any line end).
#include <QString>
#include <QStringList>

namespace ItemPickLists {

// The file names in the program folder.
QString effectFile(); // "ItemEffects.txt"
QString visualChangeFile(); // "ItemVisualChanges.txt"

// The names of a list file: each line trimmed, empty lines and lines holding control
// characters left out, each name once. A missing, unreadable or oversized file (no
// list comes near 1 MiB) gives an empty list.
QStringList read(const QString& path);

} // namespace ItemPickLists
