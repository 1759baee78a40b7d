#pragma once
// Line comparison of two texts for the window DateiVergleich. The walk is the one the
// window has always done (equal lines step on; a differing line re-synchronises on the
// second text, then on the first, else counts as changed), but lines are compared by
// hash and the re-synchronising search looks pairs of lines up in an index instead of
// walking the rest of the other text, so large, very different files stay fast.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

namespace FileCompare {

enum class Mark : unsigned char { None, Changed, Deleted, Inserted };

// Background colours as 0x00BBGGRR numbers.
constexpr unsigned kChangedColour = 16744576; // light blue
constexpr unsigned kDeletedColour = 255; // red
constexpr unsigned kInsertedColour = 65280; // green

// A filler line keeps the two columns aligned: one space.
inline QString fillerLine()
{
    return QStringLiteral(" ");
}

struct Side {
    // The lines as shown after the comparison, filler lines included.
    QStringList lines;
    // One mark per line of `lines`.
    QVector<Mark> marks;
    // True for each inserted filler line.
    QVector<bool> filler;
};

struct Result {
    Side a; // the first text (left)
    Side b; // the second text (right)
};

// Compares the lines of A and B. Lines are equal when their texts are equal exactly.
Result compare(const QStringList& a, const QStringList& b);

// The lines as the editor shows them: a text with n line ends has n + 1 lines (the last
// one possibly empty). Each line's end (CR LF, LF or CR) is returned in `ends` (empty
// for the last line).
QStringList editorLines(const QString& text, QStringList* ends = nullptr);

// Rebuilds a text from the compared lines, keeping every original line end; filler
// lines get `fillerEnd`. `origEnds` are the ends of the original lines in order.
QString rebuild(const Side& side, const QStringList& origEnds, const QString& fillerEnd);

} // namespace FileCompare
