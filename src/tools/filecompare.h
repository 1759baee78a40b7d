#pragma once
// Line comparison of two texts for the window DateiVergleich. The lines that stay are
// found as a longest common subsequence (Myers' difference algorithm, in linear space,
// on line numbers that stand for the lines' texts), so that one deleted line shows as one
// deleted line. Between two stretches of equal lines, lines of the first text that are
// gone and lines of the second that are new are paired as changed lines; the rest are
// deleted (first text) or inserted (second text), and filler lines keep both columns
// aligned.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

namespace FileCompare {

enum class Mark : unsigned char { None, Changed, Deleted, Inserted };

// Background colours as 0x00BBGGRR numbers: light tints of blue, red and green, so that
// every colour of the highlighting stays readable on them.
constexpr unsigned kChangedColour = 0xFFE6D7; // light blue (215, 230, 255)
constexpr unsigned kDeletedColour = 0xDCDCFF; // light red (255, 220, 220)
constexpr unsigned kInsertedColour = 0xD7F5D7; // light green (215, 245, 215)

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
