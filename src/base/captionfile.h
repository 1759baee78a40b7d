#pragma once
// The caption file Captions.ini: 92 lines, one interface text each, in a fixed order
// (main window, scan window, teacher window, search window). No sections, no keys.
#include <QString>
#include <QStringList>

namespace CaptionFile {

struct Target {
    const char* window;  // "VEK2", "GothicParser", "Lehrer", "SuchenInDateien"
    const char* control; // objectName; "Atr_3" is entry 3 of the list Atr
};

// The control each line (index 0 = line 1) sets.
const Target* targets();
constexpr int kLines = 92;

// Reads the file's lines (Windows-1252; a line ends at CR LF, LF or CR), at most kLines;
// an empty list when it cannot be read.
QStringList read(const QString& path);

// The lines read at start with "+Captionini" (empty without it), for windows created later.
QStringList& applied();

} // namespace CaptionFile
