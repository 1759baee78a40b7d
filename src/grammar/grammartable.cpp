/*
 * Implements the set arithmetic on character ranges, readable texts for symbols and rules, and
 * reading and writing the binary GOLD table format. readTable walks the bytes record by record
 * through Reader and Record and fills a fresh GrammarTable. Per-table "done" flags make sure each
 * index is filled exactly once. Once the stream ends, every cross reference is checked, and only
 * then is the result moved into the caller's table, so that table is left untouched on any
 * failure. A 'T'/'t' count record must come before any indexed record. writeTableV1 produces the
 * version-1 layout through Writer, and readTable accepts that output back.
 */
#include "grammar/grammartable.h"

#include <QFile>
#include <algorithm>

namespace Gold {

// ---- character sets ----

bool CharSet::contains(uint c) const
{
    // Binary search that depends on ranges being sorted, disjoint and merged, as normalize leaves
    // them. For example, with ranges [97..99] and [120..122] and c = 98, upper_bound lands on
    // [120..122], stepping back gives [97..99], and 98 <= 99 so the result is true.
    auto it = std::upper_bound(ranges.begin(), ranges.end(), c, [](uint v, const CharRange& r) { return v < r.first; });
    if (it == ranges.begin())
        return false;
    --it;
    return c <= it->last;
}

// Counts characters, not ranges, and every range is inclusive: [48..57] counts 10.
qsizetype CharSet::size() const
{
    qsizetype n = 0;
    for (const CharRange& r : ranges)
        n += qsizetype(r.last) - qsizetype(r.first) + 1;
    return n;
}

// Reversed bounds are accepted and swapped. normalize then re-sorts and merges the whole list, so
// every single add costs a sort.
void CharSet::add(uint first, uint last)
{
    if (first > last)
        std::swap(first, last);
    ranges.push_back({ first, last });
    normalize();
}

void CharSet::normalize()
{
    // Sorting by start lets one pass merge each range into the previous one whenever it overlaps
    // or touches it.
    std::sort(ranges.begin(), ranges.end(), [](const CharRange& a, const CharRange& b) { return a.first < b.first; });
    std::vector<CharRange> out;
    for (const CharRange& r : ranges) {
        // The +1 also merges adjacent ranges: [1..3] followed by [4..6] becomes [1..6], which
        // keeps operator== meaningful.
        if (!out.empty() && r.first <= out.back().last + 1)
            out.back().last = std::max(out.back().last, r.last);
        else
            out.push_back(r);
    }
    ranges = std::move(out);
}

CharSet CharSet::united(const CharSet& o) const
{
    CharSet s = *this;
    s.ranges.insert(s.ranges.end(), o.ranges.begin(), o.ranges.end());
    s.normalize();
    return s;
}

// Two-pointer sweep over two normalized lists, so the output comes out sorted without a normalize
// call.
CharSet CharSet::intersected(const CharSet& o) const
{
    CharSet s;
    size_t i = 0, j = 0;
    while (i < ranges.size() && j < o.ranges.size()) {
        const uint lo = std::max(ranges[i].first, o.ranges[j].first);
        const uint hi = std::min(ranges[i].last, o.ranges[j].last);
        if (lo <= hi)
            s.ranges.push_back({ lo, hi });
        // Advances whichever range ends first, since it cannot overlap anything further in the
        // other list. For example, [1..10] against [3..4] and [8..12] yields [3..4], then [8..10].
        if (ranges[i].last < o.ranges[j].last)
            ++i;
        else
            ++j;
    }
    return s;
}

// For each own range, walks the other set in ascending order and cuts it. Pieces before each
// overlapping range are emitted, and lo moves past that range. This relies on o being normalized.
CharSet CharSet::subtracted(const CharSet& o) const
{
    CharSet s;
    for (CharRange r : ranges) {
        uint lo = r.first;
        bool open = true;
        for (const CharRange& x : o.ranges) {
            if (x.last < lo || x.first > r.last)
                continue;
            // Emits the gap between the current lower bound and the overlapping range. For
            // example, [97..122] minus [109..109] first emits [97..108], then sets lo to 110.
            if (x.first > lo)
                s.ranges.push_back({ lo, x.first - 1 });
            // The overlapping range covers the rest of r, so nothing remains to emit for r.
            if (x.last >= r.last) {
                open = false;
                break;
            }
            lo = x.last + 1;
        }
        // Emits the tail after the last overlapping range, which is [110..122] in the example
        // above.
        if (open && lo <= r.last)
            s.ranges.push_back({ lo, r.last });
    }
    return s;
}

// Compares the range lists element by element, so two sets count as equal only when both are
// normalized.
bool CharSet::operator==(const CharSet& o) const
{
    if (ranges.size() != o.ranges.size())
        return false;
    for (size_t i = 0; i < ranges.size(); ++i)
        if (ranges[i].first != o.ranges[i].first || ranges[i].last != o.ranges[i].last)
            return false;
    return true;
}

// Each UTF-16 code unit becomes a one-character range, and normalize then merges runs. Surrogate
// pairs stay as two separate code units.
CharSet CharSet::fromChars(const QString& chars)
{
    CharSet s;
    s.ranges.reserve(size_t(chars.size()));
    for (QChar c : chars)
        s.ranges.push_back({ c.unicode(), c.unicode() });
    s.normalize();
    return s;
}

// Expands the ranges back into characters, the inverse of fromChars. Values above 0xFFFF are not
// written.
QString CharSet::toChars() const
{
    QString s;
    for (const CharRange& r : ranges)
        for (uint c = r.first; c <= r.last && c <= 0xFFFF; ++c)
            s += QChar(char16_t(c));
    return s;
}

// ---- texts ----

QString GrammarTable::symbolText(int symbol) const
{
    // Out-of-range indices give an empty string rather than failing.
    if (symbol < 0 || size_t(symbol) >= symbols.size())
        return QString();
    const Symbol& s = symbols[size_t(symbol)];
    // Nonterminals are shown as <name>, and kinds other than terminal or nonterminal are shown as
    // (name).
    if (s.kind == SymbolKind::Nonterminal)
        return u'<' + s.name + u'>';
    if (s.kind != SymbolKind::Terminal)
        return u'(' + s.name + u')';
    // A terminal whose name is not a plain word is written as a quoted literal.
    bool plain = !s.name.isEmpty();
    // A name counts as plain only if it is non-empty and made only of letters, digits, '_', '.'
    // and '-'.
    for (QChar c : s.name)
        if (!(c.isLetterOrNumber() || c == u'_' || c == u'.' || c == u'-'))
            plain = false;
    // A leading '-' forces quoting even for a plain name: "-x" is shown as '-x', while "if" is
    // shown as if.
    if (plain && s.name.at(0) != u'-')
        return s.name;
    QString n = s.name;
    // A lone apostrophe is written as two apostrophes, so it is not confused with quote marks
    // around nothing.
    if (n == QLatin1String("'"))
        return QStringLiteral("''");
    return u'\'' + n + u'\'';
}

QString GrammarTable::ruleText(int rule) const
{
    if (rule < 0 || size_t(rule) >= rules.size())
        return QString();
    const Rule& r = rules[size_t(rule)];
    // Builds text such as "<Expr> ::= <Expr> '+' <Term>". An empty rule ends right after "::=".
    QString t = symbolText(r.head) + QStringLiteral(" ::=");
    for (int s : r.symbols)
        t += u' ' + symbolText(s);
    return t;
}

int GrammarTable::symbolIndex(const QString& name, SymbolKind kind) const
{
    // Linear search that matches on both kind and name, so a terminal and a nonterminal with the
    // same name stay distinct. Returns -1 when nothing matches.
    for (size_t i = 0; i < symbols.size(); ++i)
        if (symbols[i].kind == kind && symbols[i].name == name)
            return int(i);
    return -1;
}

// ---- reading ----

namespace {

const char16_t kHeaderV1[] = u"GOLD Parser Tables/v1.0";
const char16_t kHeaderV5[] = u"GOLD Parser Tables/v5.0";

struct Entry {
    char type = 'E';
    int value = 0; // byte, boolean, integer
    QString text; // string
};

// Sequential, bounds-checked cursor over the raw bytes. Every read returns false at the end of the
// data instead of reading past it.
class Reader {
public:
    explicit Reader(const QByteArray& b)
        : m_data(reinterpret_cast<const uchar*>(b.constData()))
        , m_size(b.size())
    {
    }
    bool atEnd() const { return m_pos >= m_size; }
    bool byte(uchar& v)
    {
        if (m_pos >= m_size)
            return false;
        v = m_data[m_pos++];
        return true;
    }
    bool word(int& v)
    {
        if (m_pos + 2 > m_size)
            return false;
        // Words are 16-bit little-endian and unsigned, so every integer read lies in 0..65535 and
        // is never negative.
        v = int(m_data[m_pos]) | (int(m_data[m_pos + 1]) << 8);
        m_pos += 2;
        return true;
    }
    bool string(QString& s)
    {
        s.clear();
        // Strings are UTF-16LE code units ending at a zero word. Reaching the end of the data
        // without that terminator counts as failure.
        for (;;) {
            int c;
            if (!word(c))
                return false;
            if (c == 0)
                return true;
            s += QChar(char16_t(c));
        }
    }
    bool entry(Entry& e)
    {
        uchar t;
        if (!byte(t))
            return false;
        e.type = char(t);
        e.text.clear();
        e.value = 0;
        // The type byte selects the payload: 'E' has none, 'b' and 'B' have one byte, 'I' a word,
        // and 'S' a string. An unknown type fails, which stops the whole read.
        switch (t) {
        case 'E':
            return true;
        case 'b':
        case 'B': {
            uchar v;
            if (!byte(v))
                return false;
            e.value = v;
            return true;
        }
        case 'I':
            return word(e.value);
        case 'S':
            return string(e.text);
        default:
            return false;
        }
    }

private:
    const uchar* m_data;
    qsizetype m_size;
    qsizetype m_pos = 0;
};

// One record's entries with checked access.
struct Record {
    std::vector<Entry> e;
    size_t pos = 1;
    bool ok = true;
    int integer()
    {
        if (pos >= e.size() || e[pos].type != 'I') {
            ok = false;
            ++pos;
            return 0;
        }
        return e[pos++].value;
    }
    bool boolean()
    {
        if (pos >= e.size() || (e[pos].type != 'B' && e[pos].type != 'b')) {
            ok = false;
            ++pos;
            return false;
        }
        return e[pos++].value != 0;
    }
    QString string()
    {
        if (pos >= e.size() || e[pos].type != 'S') {
            ok = false;
            ++pos;
            return QString();
        }
        return e[pos++].text;
    }
    void skip() { ++pos; }
    size_t left() const { return pos < e.size() ? e.size() - pos : 0; }
};

// Stores the message only when the caller asked for one, and returns false so call sites can write
// "return fail(...)".
bool fail(QString* error, const QString& why)
{
    if (error)
        *error = why;
    return false;
}

} // namespace

bool readTable(const QByteArray& bytes, GrammarTable& out, QString* error)
{
    Reader rd(bytes);
    QString header;
    if (!rd.string(header))
        return fail(error, QStringLiteral("keine Grammatik-Tabelle (Kopf fehlt)"));
    GrammarTable t;
    // The header alone decides formatVersion, which later selects start-symbol checking and
    // comment-group synthesis.
    if (header == QStringView(kHeaderV1))
        t.formatVersion = 1;
    else if (header == QStringView(kHeaderV5))
        t.formatVersion = 5;
    else
        return fail(error, QStringLiteral("keine GOLD-Grammatik-Tabelle"));

    bool haveCounts = false, haveInitial = false;
    std::vector<char> symDone, setDone, ruleDone, dfaDone, lalrDone, groupDone;
    struct RawGroup {
        Group g;
        std::vector<int> nesting;
    };
    while (!rd.atEnd()) {
        uchar m;
        int n;
        // Each record is 'M' followed by an entry count. At least one entry is required, because
        // entry 0 is the record kind.
        if (!rd.byte(m) || m != 'M' || !rd.word(n) || n < 1)
            return fail(error, QStringLiteral("beschädigter Datensatz"));
        Record r;
        r.e.resize(size_t(n));
        for (Entry& e : r.e)
            if (!rd.entry(e))
                return fail(error, QStringLiteral("Tabelle unvollständig"));
        if (r.e[0].type != 'b')
            return fail(error, QStringLiteral("beschädigter Datensatz"));
        const char kind = char(r.e[0].value);
        // Reads the record's index and rejects it if the counts have not been seen yet, if it is
        // out of range, or if it was already filled. Duplicate records therefore fail instead of
        // overwriting.
        auto index = [&](std::vector<char>& done) -> int {
            const int i = r.integer();
            if (!r.ok || !haveCounts || i < 0 || size_t(i) >= done.size() || done[size_t(i)])
                return -1;
            done[size_t(i)] = 1;
            return i;
        };
        switch (kind) {
        case 'P': // version 1 parameters
            t.name = r.string();
            t.version = r.string();
            t.author = r.string();
            t.about = r.string();
            t.caseSensitive = r.boolean();
            t.startSymbol = r.integer();
            break;
        // The leading property index is read and discarded. Unknown keys are ignored, and "Case
        // Sensitive" is compared to "True" regardless of letter case.
        case 'p': { // version 5 property
            r.integer();
            const QString key = r.string();
            const QString value = r.string();
            if (key == QLatin1String("Name"))
                t.name = value;
            else if (key == QLatin1String("Version"))
                t.version = value;
            else if (key == QLatin1String("Author"))
                t.author = value;
            else if (key == QLatin1String("About"))
                t.about = value;
            else if (key == QLatin1String("Case Sensitive"))
                t.caseSensitive = value.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
            break;
        }
        case 'T':
        case 't': {
            if (haveCounts)
                return fail(error, QStringLiteral("Tabellengrößen doppelt"));
            // The 't' form carries an extra group count. The 'T' form has none, so version-1
            // tables start with no groups.
            const int ns = r.integer(), nc = r.integer(), nr = r.integer(), nd = r.integer(), nl = r.integer();
            const int ng = kind == 't' ? r.integer() : 0;
            // Leaves the tables unsized. The !r.ok check after the switch then rejects the record.
            if (!r.ok)
                break;
            t.symbols.resize(size_t(ns));
            t.charSets.resize(size_t(nc));
            t.rules.resize(size_t(nr));
            t.dfa.resize(size_t(nd));
            t.lalr.resize(size_t(nl));
            t.groups.resize(size_t(ng));
            symDone.assign(size_t(ns), 0);
            setDone.assign(size_t(nc), 0);
            ruleDone.assign(size_t(nr), 0);
            dfaDone.assign(size_t(nd), 0);
            lalrDone.assign(size_t(nl), 0);
            groupDone.assign(size_t(ng), 0);
            haveCounts = true;
            break;
        }
        case 'I':
            t.initialDfa = r.integer();
            t.initialLalr = r.integer();
            haveInitial = true;
            break;
        case 'S': {
            const int i = index(symDone);
            if (i < 0)
                return fail(error, QStringLiteral("ungültiges Symbol"));
            t.symbols[size_t(i)].name = r.string();
            const int k = r.integer();
            // Kinds outside 0..7 are rejected before the cast to SymbolKind.
            if (k < 0 || k > 7)
                return fail(error, QStringLiteral("ungültige Symbolart"));
            t.symbols[size_t(i)].kind = SymbolKind(k);
            break;
        }
        case 'C': { // version 1: the characters as a string
            const int i = index(setDone);
            if (i < 0)
                return fail(error, QStringLiteral("ungültiger Zeichensatz"));
            t.charSets[size_t(i)] = CharSet::fromChars(r.string());
            break;
        }
        case 'c': { // version 5: ranges
            const int i = index(setDone);
            if (i < 0)
                return fail(error, QStringLiteral("ungültiger Zeichensatz"));
            // The plane value is read and ignored, and r.skip() passes the reserved entry that
            // follows the count.
            r.integer(); // plane
            const int count = r.integer();
            r.skip();
            CharSet s;
            for (int k = 0; k < count && r.ok; ++k) {
                const int a = r.integer(), b = r.integer();
                // A reversed pair marks the record bad. The pair is still pushed, but the ok check
                // after the switch discards the whole table.
                if (a > b)
                    r.ok = false;
                s.ranges.push_back({ uint(a), uint(b) });
            }
            s.normalize();
            t.charSets[size_t(i)] = s;
            break;
        }
        case 'g': {
            const int i = index(groupDone);
            if (i < 0)
                return fail(error, QStringLiteral("ungültige Gruppe"));
            Group& g = t.groups[size_t(i)];
            g.name = r.string();
            g.container = r.integer();
            g.start = r.integer();
            g.end = r.integer();
            // Only mode 1 is taken as character-wise advance. The ending mode is read and ignored.
            g.byChar = r.integer() == 1;
            r.integer(); // ending mode
            r.skip();
            const int nest = r.integer();
            for (int k = 0; k < nest && r.ok; ++k)
                r.integer(); // nesting is not supported: groups never nest here
            break;
        }
        case 'R': {
            const int i = index(ruleDone);
            if (i < 0)
                return fail(error, QStringLiteral("ungültige Regel"));
            Rule& rule = t.rules[size_t(i)];
            rule.head = r.integer();
            // The entry after the head is passed over, and every remaining entry must be an
            // integer symbol index.
            r.skip();
            while (r.left() > 0 && r.ok)
                rule.symbols.push_back(r.integer());
            break;
        }
        case 'D': {
            const int i = index(dfaDone);
            if (i < 0)
                return fail(error, QStringLiteral("ungültiger DFA-Zustand"));
            DfaState& s = t.dfa[size_t(i)];
            // The accept index is kept only when the flag is set. Otherwise -1 marks a
            // non-accepting state.
            const bool accepts = r.boolean();
            const int acc = r.integer();
            s.acceptSymbol = accepts ? acc : -1;
            r.skip();
            // Edges come as triples of charset, target and a reserved entry. A leftover count that
            // is not a multiple of three makes integer() fail.
            while (r.left() > 0 && r.ok) {
                DfaEdge e;
                e.charSet = r.integer();
                e.target = r.integer();
                r.skip();
                s.edges.push_back(e);
            }
            break;
        }
        case 'L': {
            const int i = index(lalrDone);
            if (i < 0)
                return fail(error, QStringLiteral("ungültiger LALR-Zustand"));
            LalrState& s = t.lalr[size_t(i)];
            r.skip();
            // Actions come as groups of four: symbol, type, target and a reserved entry. Types
            // outside 1..4 are marked bad before the cast.
            while (r.left() > 0 && r.ok) {
                LalrAction a;
                a.symbol = r.integer();
                const int type = r.integer();
                if (type < 1 || type > 4)
                    r.ok = false;
                a.type = LalrActionType(type);
                a.target = r.integer();
                r.skip();
                s.actions.push_back(a);
            }
            break;
        }
        default:
            return fail(error, QStringLiteral("unbekannter Datensatz"));
        }
        if (!r.ok)
            return fail(error, QStringLiteral("beschädigter Datensatz"));
    }

    // Everything counted must be present and every reference must point inside the tables.
    if (!haveCounts || !haveInitial)
        return fail(error, QStringLiteral("Tabelle unvollständig"));
    auto all
        = [](const std::vector<char>& v) { return std::all_of(v.begin(), v.end(), [](char c) { return c != 0; }); };
    if (!all(symDone) || !all(setDone) || !all(ruleDone) || !all(dfaDone) || !all(lalrDone) || !all(groupDone))
        return fail(error, QStringLiteral("Tabelle unvollständig"));
    const int ns = int(t.symbols.size());
    auto sym = [&](int s) { return s >= 0 && s < ns; };
    // Both state tables must be non-empty, and the initial indices must point inside them.
    if (t.dfa.empty() || t.lalr.empty() || t.initialDfa < 0 || size_t(t.initialDfa) >= t.dfa.size() || t.initialLalr < 0
        || size_t(t.initialLalr) >= t.lalr.size())
        return fail(error, QStringLiteral("ungültige Anfangszustände"));
    // Only version-1 tables carry a start symbol, so only they check it.
    if (t.formatVersion == 1 && !sym(t.startSymbol))
        return fail(error, QStringLiteral("ungültiges Startsymbol"));
    for (const Rule& rule : t.rules) {
        if (!sym(rule.head) || t.symbols[size_t(rule.head)].kind != SymbolKind::Nonterminal)
            return fail(error, QStringLiteral("ungültige Regel"));
        for (int s : rule.symbols)
            if (!sym(s))
                return fail(error, QStringLiteral("ungültige Regel"));
    }
    for (const DfaState& s : t.dfa) {
        // A value of -1 means "no accept" and passes this check. Only an index at or past the
        // symbol count is rejected.
        if (s.acceptSymbol >= ns)
            return fail(error, QStringLiteral("ungültiger DFA-Zustand"));
        for (const DfaEdge& e : s.edges)
            if (e.charSet < 0 || size_t(e.charSet) >= t.charSets.size() || e.target < 0
                || size_t(e.target) >= t.dfa.size())
                return fail(error, QStringLiteral("ungültiger DFA-Zustand"));
    }
    for (const LalrState& s : t.lalr)
        for (const LalrAction& a : s.actions) {
            if (!sym(a.symbol))
                return fail(error, QStringLiteral("ungültiger LALR-Zustand"));
            // The meaning of target depends on the action type. For Reduce it is a rule index, for
            // Accept any non-negative value is allowed, and for the other types it is a LALR state
            // index.
            const size_t limit = a.type == LalrActionType::Reduce ? t.rules.size()
                : a.type == LalrActionType::Accept                ? size_t(-1)
                                                                  : t.lalr.size();
            if (a.target < 0 || size_t(a.target) >= limit)
                return fail(error, QStringLiteral("ungültiger LALR-Zustand"));
        }
    // A group's end may be -1, but its start and container must name real symbols.
    for (const Group& g : t.groups)
        if (!sym(g.start) || (g.end != -1 && !sym(g.end)) || !sym(g.container))
            return fail(error, QStringLiteral("ungültige Gruppe"));

    // Version-5 groups end at a "NewLine" symbol for line comments; the engine ends
    // such a group at the line end itself.
    for (Group& g : t.groups)
        if (g.end >= 0 && t.symbols[size_t(g.end)].kind != SymbolKind::CommentEnd)
            g.end = -1;
    // Version-1 comments become groups of a noise container.
    if (t.formatVersion == 1) {
        // Takes the first symbol of each comment kind and the first noise symbol. When no noise
        // symbol exists, the synthesized groups have container -1.
        int noise = -1, start = -1, end = -1, line = -1;
        for (int i = 0; i < ns; ++i) {
            const SymbolKind k = t.symbols[size_t(i)].kind;
            if (k == SymbolKind::CommentStart && start < 0)
                start = i;
            else if (k == SymbolKind::CommentEnd && end < 0)
                end = i;
            else if (k == SymbolKind::CommentLine && line < 0)
                line = i;
            else if (k == SymbolKind::Noise && noise < 0)
                noise = i;
        }
        // A block comment needs both a start and an end symbol. A line comment has end -1, so it
        // ends at the line end.
        if (start >= 0 && end >= 0)
            t.groups.push_back({ QStringLiteral("Comment Block"), noise, start, end, true });
        if (line >= 0)
            t.groups.push_back({ QStringLiteral("Comment Line"), noise, line, -1, true });
    }
    out = std::move(t);
    return true;
}

bool readTableFile(const QString& path, GrammarTable& out, QString* error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return fail(error, QStringLiteral("Datei nicht lesbar"));
    // Rejects files above 64 MiB before readAll loads them into memory.
    if (f.size() > 64 * 1024 * 1024)
        return fail(error, QStringLiteral("Datei zu groß"));
    return readTable(f.readAll(), out, error);
}

// ---- writing ----

namespace {

// Builds the byte stream in the same layout Reader parses. Each record() call must be followed by
// exactly the number of entries it announces.
class Writer {
public:
    // Writes UTF-16LE code units and then a zero word, which matches Reader::string.
    void string(const QString& s)
    {
        for (QChar c : s) {
            m_out.append(char(c.unicode() & 0xFF));
            m_out.append(char(c.unicode() >> 8));
        }
        m_out.append('\0');
        m_out.append('\0');
    }
    void record(int entries)
    {
        m_out.append('M');
        word(entries);
    }
    void b(char v)
    {
        m_out.append('b');
        m_out.append(v);
    }
    void boolean(bool v)
    {
        m_out.append('B');
        m_out.append(v ? '\1' : '\0');
    }
    void integer(int v)
    {
        m_out.append('I');
        word(v);
    }
    void str(const QString& s)
    {
        m_out.append('S');
        string(s);
    }
    void empty() { m_out.append('E'); }
    QByteArray result() const { return m_out; }

private:
    // Keeps only the low 16 bits, so -1 becomes 0xFFFF and values above 65535 wrap around.
    void word(int v)
    {
        m_out.append(char(v & 0xFF));
        m_out.append(char((v >> 8) & 0xFF));
    }
    QByteArray m_out;
};

} // namespace

QByteArray writeTableV1(const GrammarTable& t)
{
    Writer w;
    w.string(QString::fromUtf16(kHeaderV1));
    // Seven entries: the kind byte, four strings, the case flag and the start symbol.
    w.record(7);
    w.b('P');
    w.str(t.name);
    w.str(t.version);
    w.str(t.author);
    w.str(t.about);
    w.boolean(t.caseSensitive);
    w.integer(t.startSymbol);
    // Six entries with no group count, so groups are not written. The reader rebuilds version-1
    // comment groups from the symbol kinds instead.
    w.record(6);
    w.b('T');
    w.integer(int(t.symbols.size()));
    w.integer(int(t.charSets.size()));
    w.integer(int(t.rules.size()));
    w.integer(int(t.dfa.size()));
    w.integer(int(t.lalr.size()));
    w.record(3);
    w.b('I');
    w.integer(t.initialDfa);
    w.integer(t.initialLalr);
    // Character sets are written before symbols. The reader accepts indexed records in any order
    // once the counts are known.
    for (size_t i = 0; i < t.charSets.size(); ++i) {
        w.record(3);
        w.b('C');
        w.integer(int(i));
        w.str(t.charSets[i].toChars());
    }
    for (size_t i = 0; i < t.symbols.size(); ++i) {
        w.record(4);
        w.b('S');
        w.integer(int(i));
        w.str(t.symbols[i].name);
        w.integer(int(t.symbols[i].kind));
    }
    for (size_t i = 0; i < t.rules.size(); ++i) {
        const Rule& r = t.rules[i];
        // Four fixed entries (kind, index, head and an empty entry) plus one per symbol.
        w.record(4 + int(r.symbols.size()));
        w.b('R');
        w.integer(int(i));
        w.integer(r.head);
        w.empty();
        for (int s : r.symbols)
            w.integer(s);
    }
    for (size_t i = 0; i < t.dfa.size(); ++i) {
        const DfaState& s = t.dfa[i];
        // Five fixed entries plus three per edge. A non-accepting state writes the flag false
        // together with 0xFFFF, and the reader ignores that value.
        w.record(5 + 3 * int(s.edges.size()));
        w.b('D');
        w.integer(int(i));
        w.boolean(s.acceptSymbol >= 0);
        w.integer(s.acceptSymbol >= 0 ? s.acceptSymbol : 0xFFFF);
        w.empty();
        for (const DfaEdge& e : s.edges) {
            w.integer(e.charSet);
            w.integer(e.target);
            w.empty();
        }
    }
    for (size_t i = 0; i < t.lalr.size(); ++i) {
        const LalrState& s = t.lalr[i];
        // Three fixed entries plus four per action: symbol, type, target and an empty entry.
        w.record(3 + 4 * int(s.actions.size()));
        w.b('L');
        w.integer(int(i));
        w.empty();
        for (const LalrAction& a : s.actions) {
            w.integer(a.symbol);
            w.integer(int(a.type));
            w.integer(a.target);
            w.empty();
        }
    }
    return w.result();
}

} // namespace Gold
