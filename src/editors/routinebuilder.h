#pragma once
// The daily-routine builder of the NPC editor: a routine function built from the grid of
// 19 rows, the list of routine functions found in a routine text, and the tools that
// replace a routine or read one back into the grid. Pure functions of their inputs; the
// form model (NpcModel) holds the grid and applies the rules of its boxes.
//
// Positions handed out by these functions are 1-based character positions in the text
// searched, as the messages show them; searches compare without regard to letter case
// (one character at a time, so the length never changes).
#include <QString>
#include <QStringList>
#include <array>

namespace Routine {

constexpr int kRows = 19;

// One row of the grid: the texts of its boxes.
struct Row {
    QString ta;
    QString vonH = QStringLiteral("00");
    QString vonM = QStringLiteral("00");
    QString bisH = QStringLiteral("00");
    QString bisM = QStringLiteral("00");
    QString wp;
};
using Grid = std::array<Row, kRows>;

// The text that marks a free row in the activity boxes of the form.
QString noActivity();
// The 58 activities, sorted.
const QStringList& activities();
// The items of an activity box as the form defines them: "(keine)", then the activities.
QStringList formActivityItems();
// "00" to "23" (the hour boxes get "24" added when the window loads) and "00" to "59".
const QStringList& hourItems();
const QStringList& minuteItems();

// A row is written when its activity is neither empty nor "(keine)".
bool rowUsed(const Row& row);

// The routine function from the name part, the NPC's id and the grid (LF line ends,
// ending with "};" LF).
QString build(const QString& name2, const QString& id, const Grid& grid);

// The names of the routine functions in `text`, in text order. A header without a
// following "(" ends the listing.
QStringList list(const QString& text);

// InStr: the 1-based position of `needle` in `hay` at or after `from` (1-based),
// compared without regard to case; 0 when there is none.
int find(const QString& hay, const QString& needle, int from = 1);

// The positions reported by the tools' error boxes. 0 for a search that found
// nothing; a search not yet made is left out of the message.
struct Positions {
    int start = 0;
    int end = 0;
    bool endSearched = false;
};

// "Markierte TA ersetzen": the header "func void " followed by `name`, from it up to and
// including the next "};" and the one character after it, replaced by `routine`.
struct ReplaceResult {
    bool ok = false;
    QString text; // the new text when ok
    Positions where;
};
ReplaceResult replaceMarked(const QString& text, const QString& name, const QString& routine);
// The three lines of its error box.
QString replaceMessage(const Positions& where);

// "markierte TA zur Bearbeitung übernehmen": reads the routine `name` back. Every value
// is handed to the sink as soon as it is read, in the order a user would type it (so the
// boxes' own rules run in that order); rows already read keep their values when a later
// step fails.
enum class Column { TA, VonH, VonM, BisH, BisM, WP };
class ReadBackSink {
public:
    virtual ~ReadBackSink() = default;
    virtual void setName2(const QString& text) = 0;
    virtual void setCell(int row, Column column, const QString& text) = 0;
};
struct ReadBackResult {
    bool ok = false;
    Positions where;
    QString step; // the step that failed
};
ReadBackResult readBack(const QString& text, const QString& name, const QString& id, ReadBackSink& sink);
// The four lines of its error box.
QString readBackMessage(const ReadBackResult& result);

// Titles and texts of the tools' message boxes.
QString replaceTitle(); // "Ersetzen"
QString readBackTitle(); // "Übernehmen"
QString noneSelected(); // "Kein Dialog gewählt!"

} // namespace Routine
