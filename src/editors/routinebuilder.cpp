/*
 * Writes routine functions of the form "func void Rtn_<name2>_<id> ()" with one activity call per
 * used grid row, lists the function names in a script, and finds such a function again to replace
 * it or to read its rows back into a ReadBackSink. Every search goes through Searched, which
 * ignores letter case and works with 1-based positions, where 0 means not found. The Positions
 * recorded along the way make up the German error messages. The list helpers supply the entries of
 * the form's boxes.
 */
#include "editors/routinebuilder.h"

#include "base/textcodec.h"

namespace Routine {

namespace {

// A text searched many times: upper-cased once, searched by 1-based positions.
class Searched {
public:
    explicit Searched(const QString& text)
        : m_upper(TextCodec::upper(text))
    {
    }
    // 1-based position of `needle` at or after `from`, 0 when none.
    int find(const QString& needle, int from) const
    {
        // A start below 1 counts as 1, and a start past the end plus one finds nothing. In "ab",
        // find("B", 1) returns 2.
        if (from < 1)
            from = 1;
        if (from > m_upper.size() + 1)
            return 0;
        const qsizetype i = m_upper.indexOf(TextCodec::upper(needle), from - 1);
        return i < 0 ? 0 : int(i) + 1;
    }

private:
    QString m_upper;
};

// Mid$(text, start, length) with 1-based start.
QString mid(const QString& text, int start, int length)
{
    // A length that is not positive, or a start below 1, gives an empty string. A start past the
    // end also gives an empty string through QString::mid, and a long length is clipped.
    if (length <= 0 || start < 1)
        return QString();
    return text.mid(start - 1, length);
}

// Values read back lose the blanks around them (spaces, TABs and line ends), so that a
// routine laid out with TABs reads back into clean boxes.
QString trimBlanks(const QString& s)
{
    // Only these four characters count as blanks; any other whitespace is kept.
    auto blank = [](QChar c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; };
    qsizetype a = 0;
    qsizetype b = s.size();
    while (a < b && blank(s.at(a)))
        ++a;
    while (b > a && blank(s.at(b - 1)))
        --b;
    return s.mid(a, b - a);
}

// The end is printed only once it has been searched, so a failure before that leaves "Endposition:
// " empty. An end that was searched but not found shows 0.
QString positionsText(const Positions& where)
{
    return QStringLiteral("Startposition: ") + QString::number(where.start) + u'\n' + QStringLiteral("Endposition: ")
        + (where.endSearched ? QString::number(where.end) : QString());
}

} // namespace

QString noActivity()
{
    return QStringLiteral("(keine)");
}

const QStringList& activities()
{
    static const QStringList list = {
        QStringLiteral("TA_Announce_Herold"),
        QStringLiteral("TA_Circle"),
        QStringLiteral("TA_Concert"),
        QStringLiteral("TA_Cook_Cauldron"),
        QStringLiteral("TA_Cook_Pan"),
        QStringLiteral("TA_Cook_Stove"),
        QStringLiteral("TA_Dance"),
        QStringLiteral("TA_FleeToWp"),
        QStringLiteral("TA_Follow_Player"),
        QStringLiteral("TA_Ghost"),
        QStringLiteral("TA_GhostWusel"),
        QStringLiteral("TA_Guard_Hammer"),
        QStringLiteral("TA_Guard_Passage"),
        QStringLiteral("TA_Guide_Player"),
        QStringLiteral("TA_Pee"),
        QStringLiteral("TA_Pick_FP"),
        QStringLiteral("TA_Pick_Ore"),
        QStringLiteral("TA_Play_Lute"),
        QStringLiteral("TA_Potion_Alchemy"),
        QStringLiteral("TA_Practice_Magic"),
        QStringLiteral("TA_Practice_Sword"),
        QStringLiteral("TA_Pray_Innos"),
        QStringLiteral("TA_Pray_Innos_FP"),
        QStringLiteral("TA_Pray_Sleeper"),
        QStringLiteral("TA_Pray_Sleeper_FP"),
        QStringLiteral("TA_Preach_Vatras"),
        QStringLiteral("TA_Rake_FP"),
        QStringLiteral("TA_RangerMeeting"),
        QStringLiteral("TA_Read_Bookstand"),
        QStringLiteral("TA_Repair_Hut"),
        QStringLiteral("TA_Roast_Scavenge"),
        QStringLiteral("TA_RunToWP"),
        QStringLiteral("TA_Saw"),
        QStringLiteral("TA_Sit_Bench"),
        QStringLiteral("TA_Sit_Campfire"),
        QStringLiteral("TA_Sit_Chair"),
        QStringLiteral("TA_Sit_Throne"),
        QStringLiteral("TA_Sleep"),
        QStringLiteral("TA_Sleep_Deep"),
        QStringLiteral("TA_Smalltalk"),
        QStringLiteral("TA_Smith_Anvil"),
        QStringLiteral("TA_Smith_Cool"),
        QStringLiteral("TA_Smith_Fire"),
        QStringLiteral("TA_Smith_Sharp"),
        QStringLiteral("TA_Smoke_Joint"),
        QStringLiteral("TA_Smoke_Waterpipe"),
        QStringLiteral("TA_Spit_Fire"),
        QStringLiteral("TA_Stand_ArmsCrossed"),
        QStringLiteral("TA_Stand_Dementor"),
        QStringLiteral("TA_Stand_Drinking"),
        QStringLiteral("TA_Stand_Eating"),
        QStringLiteral("TA_Stand_Guarding"),
        QStringLiteral("TA_Stand_Sweeping"),
        QStringLiteral("TA_Stand_WP"),
        QStringLiteral("TA_Stomp_Herb"),
        QStringLiteral("TA_Study_WP"),
        QStringLiteral("TA_Sweep_FP"),
        QStringLiteral("TA_Wash_FP"),
    };
    return list;
}

QStringList formActivityItems()
{
    // The form's list starts with noActivity, so index 0 means no activity.
    return QStringList { noActivity() } + activities();
}

const QStringList& hourItems()
{
    // "00" to "23", padded to two digits; minuteItems below gives "00" to "59".
    static const QStringList list = [] {
        QStringList l;
        for (int h = 0; h < 24; ++h)
            l << QStringLiteral("%1").arg(h, 2, 10, QLatin1Char('0'));
        return l;
    }();
    return list;
}

const QStringList& minuteItems()
{
    static const QStringList list = [] {
        QStringList l;
        for (int m = 0; m < 60; ++m)
            l << QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0'));
        return l;
    }();
    return list;
}

bool rowUsed(const Row& row)
{
    // Rows with no activity or with "(keine)" are left out by build.
    return !row.ta.isEmpty() && row.ta != noActivity();
}

// The values are inserted as they stand, with no trimming. name2 "Dar", id "1" and a row
// TA_Sit_Bench, 08, 00, 20, 00, "WP_X" give "func void Rtn_Dar_1 ()", then the line "
// TA_Sit_Bench (08,00,20,00,"WP_X");", then "};".
QString build(const QString& name2, const QString& id, const Grid& grid)
{
    QString t = QStringLiteral("func void Rtn_") + name2 + u'_' + id + QStringLiteral(" ()\n{\n");
    for (const Row& r : grid)
        if (rowUsed(r))
            t += QStringLiteral("   ") + r.ta + QStringLiteral(" (") + r.vonH + u',' + r.vonM + u',' + r.bisH + u','
                + r.bisM + QStringLiteral(",\"") + r.wp + QStringLiteral("\");\n");
    t += QStringLiteral("};\n");
    return t;
}

// Collects every name that follows "func void", in any letter case.
QStringList list(const QString& text)
{
    QStringList names;
    const Searched s(text);
    static const QString words = QStringLiteral("func void");
    int pos = 1;
    for (;;) {
        const int f = s.find(words, pos);
        if (f == 0)
            break;
        // One separating character after the words, then the name up to the character
        // before the next "(" (that character is dropped).
        const int nameStart = f + int(words.size()) + 1;
        const int paren = s.find(QStringLiteral("("), nameStart);
        if (paren == 0)
            break;
        names << mid(text, nameStart, paren - 1 - nameStart).trimmed();
        // paren - 1 > f always, so the search moves on.
        pos = paren - 1;
    }
    return names;
}

int find(const QString& hay, const QString& needle, int from)
{
    // Builds a new upper-cased copy of hay on every call.
    return Searched(hay).find(needle, from);
}

// Replaces the first function whose header starts with "func void " followed by name in any letter
// case. A name of "Rtn_Dar" therefore also matches "Rtn_Dar_1". If the start or the end is
// missing, ok stays false and the positions are kept for replaceMessage.
ReplaceResult replaceMarked(const QString& text, const QString& name, const QString& routine)
{
    ReplaceResult r;
    const Searched s(text);
    r.where.start = s.find(QStringLiteral("func void ") + name, 1);
    if (r.where.start == 0)
        return r;
    r.where.end = s.find(QStringLiteral("};"), r.where.start);
    r.where.endSearched = true;
    if (r.where.end == 0)
        return r;
    // From "func void" up to and including "};" and the one character after it.
    r.text = text.left(r.where.start - 1) + routine + text.mid(r.where.end + 2);
    r.ok = true;
    return r;
}

QString replaceMessage(const Positions& where)
{
    return QStringLiteral("Fehler!\n") + positionsText(where);
}

// Finds the function, then works inside part, which is the text from "func void" up to just before
// "};", using positions relative to part. From the "rtn_..._<id>" header it takes name2. Each grid
// row then takes its activity, four times and a waypoint from the next activity call. r.step names
// the current stage so that a failure can report it.
ReadBackResult readBack(const QString& text, const QString& name, const QString& id, ReadBackSink& sink)
{
    ReadBackResult r;
    auto fail = [&r](const QString& step) {
        r.step = step;
        return r;
    };
    r.step = QStringLiteral("Anfang");

    const Searched whole(text);
    r.where.start = whole.find(QStringLiteral("func void ") + name, 1);
    if (r.where.start == 0)
        return fail(QStringLiteral("Dialog suchen"));
    r.where.end = whole.find(QStringLiteral("};"), r.where.start);
    r.where.endSearched = true;
    if (r.where.end == 0)
        return fail(QStringLiteral("Dialogende suchen"));

    const QString part = mid(text, r.where.start, r.where.end - r.where.start);
    const Searched p(part);

    const int rtn = p.find(QStringLiteral("rtn_"), 1);
    const int a = rtn + 4;
    // For a part that starts "func void Rtn_Dar_1 ()" with id "1": rtn = 11, a = 15, and "_1" is
    // found at 18, so name2 is mid(part, 15, 3) = "Dar".
    const int b = rtn == 0 ? 0 : p.find(QStringLiteral("_") + id, a);
    if (b == 0)
        return fail(QStringLiteral("Ausfiltern des Namens"));
    sink.setName2(mid(part, a, b - a));

    static const char* const ordinals[] = { "erstes", "zweites", "drittes", "viertes" };
    static const Column times[] = { Column::VonH, Column::VonM, Column::BisH, Column::BisM };
    int cur = b;
    for (int n = 0; n < kRows; ++n) {
        const QString search = QStringLiteral("Suchen des Anfangs der Deklarationen");
        const int t = p.find(QStringLiteral("ta_"), cur);
        // cur is left as it is, so once no further "ta_" exists, this row and every row after it
        // get the defaults.
        if (t == 0) {
            sink.setCell(n, Column::TA, noActivity());
            for (Column c : times)
                sink.setCell(n, c, QStringLiteral("00"));
            sink.setCell(n, Column::WP, QString());
            continue;
        }
        const int paren = p.find(QStringLiteral("("), t);
        if (paren == 0)
            return fail(search);
        sink.setCell(n, Column::TA, trimBlanks(mid(part, t, paren - t)));

        // Each time argument lies between the previous delimiter and the next comma. In
        // "(08,00,20,00,"WP")" the fourth comma comes before the waypoint.
        int from = paren; // the character before the argument
        for (int k = 0; k < 4; ++k) {
            const QString step = QString::fromLatin1(ordinals[k]) + QStringLiteral(" Argument der ")
                + QString::number(n) + QStringLiteral(" TA");
            const int comma = p.find(QStringLiteral(","), from + 1);
            if (comma == 0)
                return fail(step);
            sink.setCell(n, times[k], trimBlanks(mid(part, from + 1, comma - from - 1)));
            from = comma;
        }
        const QString wpStep = QStringLiteral("WP der ") + QString::number(n) + QStringLiteral(" TA");
        // The waypoint is the text between the next two double quotes, the quotes themselves left
        // out.
        const int open = p.find(QStringLiteral("\""), from + 1);
        const int close = open == 0 ? 0 : p.find(QStringLiteral("\""), open + 1);
        if (close == 0)
            return fail(wpStep);
        sink.setCell(n, Column::WP, trimBlanks(mid(part, open + 1, close - open - 1)));
        // The search for the next row starts at the closing quote.
        cur = close;
    }
    r.ok = true;
    r.step.clear();
    return r;
}

QString readBackMessage(const ReadBackResult& result)
{
    return QStringLiteral("Fehler!\n") + positionsText(result.where) + QStringLiteral("\nAktueller Vorgang: ")
        + result.step;
}

QString replaceTitle()
{
    return QStringLiteral("Ersetzen");
}

QString readBackTitle()
{
    return QStringLiteral("Übernehmen");
}

QString noneSelected()
{
    return QStringLiteral("Kein Dialog gewählt!");
}

} // namespace Routine
