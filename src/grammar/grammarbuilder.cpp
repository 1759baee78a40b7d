/*
 * Compiles text in the GOLD grammar language into a GrammarTable. The text is lexed into tokens,
 * grouped into line-based statements, and read in two passes: parameters and character-set
 * definitions first, then terminals (as regular-expression trees) and rules. From these it fills
 * the symbol table and rules, builds one DFA for all terminals from an NFA over disjoint character
 * classes, and builds LALR(1) states whose lookaheads come from spontaneous generation and
 * propagation. Errors accumulate in the result, and each later stage runs only while the error
 * list is still empty.
 */
#include "grammar/grammarbuilder.h"

#include <QHash>
#include <QMap>
#include <algorithm>
#include <functional>
#include <map>
#include <set>

namespace Gold {

namespace {

// ---------------------------------------------------------------- grammar text lexer

struct GTok {
    // Token kinds: quoted parameter names, <nonterminals>, {set names}, [set literals],
    // 'literals', bare words and single punctuation marks. Newline ends a line, End closes the
    // stream, and Bad stands where a delimited token was left open.
    enum Type {
        ParamName,
        NonTerm,
        SetName,
        SetLit,
        Literal,
        Word,
        Define,
        Equals,
        Bar,
        Plus,
        Minus,
        Star,
        Question,
        LParen,
        RParen,
        Newline,
        End,
        Bad
    };
    Type type = End;
    QString text;
    // The 1-based line on which the token starts, used in error messages.
    int line = 1;
};

// Bare words may hold letters, digits and _ . # &, so codes such as #65 or &41 lex as one Word
// token.
bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'.' || c == u'#' || c == u'&';
}

// Tokenizes the whole grammar in one pass and never stops at a problem: each one is appended to
// errors with its line, and lexing goes on. The result always ends with a Newline and an End
// token.
std::vector<GTok> lexGrammar(const QString& s, QStringList& errors)
{
    std::vector<GTok> out;
    int line = 1;
    qsizetype i = 0;
    const qsizetype n = s.size();
    auto push = [&](GTok::Type t, const QString& text = QString()) { out.push_back({ t, text, line }); };
    auto err = [&](const QString& m) { errors << QStringLiteral("Zeile %1: %2").arg(line).arg(m); };
    while (i < n) {
        const QChar c = s.at(i);
        // CR LF, a lone CR and a lone LF each count as one line break and give one Newline token.
        if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < n && s.at(i + 1) == u'\n')
                ++i;
            ++i;
            push(GTok::Newline);
            ++line;
            continue;
        }
        if (c.isSpace()) {
            ++i;
            continue;
        }
        // "!*" opens a block comment up to "*!". A single '!' comments out the rest of the line
        // and leaves the line break to produce its Newline.
        if (c == u'!') {
            if (i + 1 < n && s.at(i + 1) == u'*') {
                const qsizetype e = s.indexOf(QLatin1String("*!"), i + 2);
                const qsizetype stop = e < 0 ? n : e + 2;
                // Line breaks inside a block comment are still counted so later tokens keep the
                // right line. If the comment never closes, it runs to the end of the text.
                for (qsizetype k = i; k < stop; ++k)
                    if (s.at(k) == u'\n')
                        ++line;
                if (e < 0)
                    err(QStringLiteral("Kommentar nicht geschlossen"));
                i = stop;
                continue;
            }
            while (i < n && s.at(i) != u'\r' && s.at(i) != u'\n')
                ++i;
            continue;
        }
        // "...", <...> and {...} must close on the same line; the token text is what lies between
        // the delimiters, untrimmed. If the close is missing or lies past a line break, a Bad
        // token is pushed and lexing resumes at that line break, so its Newline is still produced.
        auto delimited = [&](QChar close, GTok::Type t) {
            const qsizetype e = s.indexOf(close, i + 1);
            // The earliest CR or LF after the opening character, or -1 if there is none.
            const qsizetype nl = [&] {
                qsizetype a = s.indexOf(u'\n', i + 1), b = s.indexOf(u'\r', i + 1);
                if (a < 0)
                    return b;
                if (b < 0)
                    return a;
                return std::min(a, b);
            }();
            if (e < 0 || (nl >= 0 && nl < e)) {
                err(QStringLiteral("'%1' nicht geschlossen").arg(close));
                push(GTok::Bad);
                i = nl < 0 ? n : nl;
                return;
            }
            push(t, s.mid(i + 1, e - i - 1));
            i = e + 1;
        };
        switch (c.unicode()) {
        case u'"':
            delimited(u'"', GTok::ParamName);
            continue;
        case u'<':
            delimited(u'>', GTok::NonTerm);
            continue;
        case u'{':
            delimited(u'}', GTok::SetName);
            continue;
        case u'\'': {
            // 'text'; '' alone is the quote character itself.
            const qsizetype e = s.indexOf(u'\'', i + 1);
            // With no closing quote anywhere after it, lexing stops at the end of the text.
            if (e < 0) {
                err(QStringLiteral("Literal nicht geschlossen"));
                i = n;
                continue;
            }
            const QString t = s.mid(i + 1, e - i - 1);
            push(GTok::Literal, t.isEmpty() ? QStringLiteral("'") : t);
            i = e + 1;
            continue;
        }
        // A set literal collects characters up to ']' on the same line, and quoted parts inside it
        // are taken verbatim: [a']'b] gives "a]b", and '' inside gives one quote.
        case u'[': {
            QString chars;
            qsizetype k = i + 1;
            bool closed = false;
            while (k < n && s.at(k) != u'\n' && s.at(k) != u'\r') {
                const QChar d = s.at(k);
                if (d == u']') {
                    closed = true;
                    ++k;
                    break;
                }
                if (d == u'\'') {
                    const qsizetype e = s.indexOf(u'\'', k + 1);
                    // An unclosed quote inside the brackets ends the scan; closed stays false, so
                    // the set is reported as not closed.
                    if (e < 0)
                        break;
                    chars += e == k + 1 ? QStringLiteral("'") : s.mid(k + 1, e - k - 1);
                    k = e + 1;
                    continue;
                }
                chars += d;
                ++k;
            }
            if (!closed) {
                err(QStringLiteral("'[' nicht geschlossen"));
                push(GTok::Bad);
            } else {
                push(GTok::SetLit, chars);
            }
            i = k;
            continue;
        }
        // A ':' not followed by ":=" falls through and is reported as unexpected, since ':' is not
        // a word character.
        case u':':
            if (s.mid(i, 3) == QLatin1String("::=")) {
                push(GTok::Define);
                i += 3;
                continue;
            }
            break;
        case u'=':
            push(GTok::Equals);
            ++i;
            continue;
        case u'|':
            push(GTok::Bar);
            ++i;
            continue;
        case u'+':
            push(GTok::Plus);
            ++i;
            continue;
        case u'-':
            push(GTok::Minus);
            ++i;
            continue;
        case u'*':
            push(GTok::Star);
            ++i;
            continue;
        case u'?':
            push(GTok::Question);
            ++i;
            continue;
        case u'(':
            push(GTok::LParen);
            ++i;
            continue;
        case u')':
            push(GTok::RParen);
            ++i;
            continue;
        default:
            break;
        }
        if (isWordChar(c)) {
            qsizetype k = i;
            while (k < n && isWordChar(s.at(k)))
                ++k;
            push(GTok::Word, s.mid(i, k - i));
            i = k;
            continue;
        }
        err(QStringLiteral("unerwartetes Zeichen '%1'").arg(c));
        ++i;
    }
    // This Newline ends the last statement even when the text has no final line break.
    push(GTok::Newline);
    push(GTok::End);
    return out;
}

// ---------------------------------------------------------------- character sets

CharSet range(uint a, uint b)
{
    CharSet s;
    s.ranges.push_back({ a, b });
    return s;
}

CharSet chars(const QString& t)
{
    return CharSet::fromChars(t);
}

// Resolves built-in set names, matched in lower case with whitespace runs collapsed, so {Letter
// Extended} equals {letter extended}. Names in ids give a one-character set; the others are unions
// of code ranges. Any other name returns false and leaves out untouched.
bool predefinedSet(const QString& rawName, CharSet& out)
{
    const QString name = rawName.simplified().toLower();
    static const QMap<QString, int> ids = {
        { QStringLiteral("ht"), 9 },
        { QStringLiteral("lf"), 10 },
        { QStringLiteral("vt"), 11 },
        { QStringLiteral("ff"), 12 },
        { QStringLiteral("cr"), 13 },
        { QStringLiteral("space"), 32 },
        { QStringLiteral("nbsp"), 160 },
        { QStringLiteral("euro sign"), 0x20AC },
        { QStringLiteral("ls"), 0x2028 },
        { QStringLiteral("ps"), 0x2029 },
    };
    if (ids.contains(name)) {
        out = range(uint(ids.value(name)), uint(ids.value(name)));
        return true;
    }
    if (name == QLatin1String("digit") || name == QLatin1String("number")) {
        out = range('0', '9');
    } else if (name == QLatin1String("letter")) {
        out = range('A', 'Z').united(range('a', 'z'));
    } else if (name == QLatin1String("alphanumeric")) {
        out = range('A', 'Z').united(range('a', 'z')).united(range('0', '9'));
    } else if (name == QLatin1String("printable")) {
        out = range(32, 126).united(range(160, 160));
    } else if (name == QLatin1String("letter extended")) {
        out = range(192, 214).united(range(216, 246)).united(range(248, 255));
    } else if (name == QLatin1String("printable extended")) {
        out = range(161, 255);
    } else if (name == QLatin1String("whitespace")) {
        out = range(9, 13).united(range(32, 32)).united(range(160, 160));
    } else if (name == QLatin1String("control codes")) {
        out = range(0, 31).united(range(127, 127));
    } else if (name == QLatin1String("ansi mapped")) {
        out = chars(QString::fromUtf16(
            u"\u20AC\u201A\u0192\u201E\u2026\u2020\u2021\u02C6\u2030\u0160\u2039\u0152\u017D"
            u"\u2018\u2019\u201C\u201D\u2022\u2013\u2014\u02DC\u2122\u0161\u203A\u0153\u017E\u0178"));
    } else if (name == QLatin1String("ansi printable")) {
        out = range(32, 126).united(range(160, 255));
        CharSet m;
        // ansi printable takes its mapped characters from the ansi mapped branch by calling
        // itself, so both draw on the same list.
        predefinedSet(QStringLiteral("ansi mapped"), m);
        out = out.united(m);
    } else if (name == QLatin1String("all latin")) {
        out = range(32, 126).united(range(160, 0x24F));
    } else if (name == QLatin1String("all valid")) {
        // This covers 1 to 0xFFEF except 0xD800 to 0xDFFF; code 0 is not included.
        out = range(1, 0xD7FF).united(range(0xE000, 0xFFEF));
    } else {
        return false;
    }
    return true;
}

// A character code "#65" or "&41".
bool charCode(const QString& t, uint& c)
{
    // '#' takes a decimal code and '&' a hexadecimal one: "#65" and "&41" both give 65. Any other
    // first character leaves ok false, and codes above 0xFFFF are refused.
    bool ok = false;
    if (t.startsWith(u'#'))
        c = t.mid(1).toUInt(&ok, 10);
    else if (t.startsWith(u'&'))
        c = t.mid(1).toUInt(&ok, 16);
    return ok && c <= 0xFFFF;
}

CharSet caseFolded(const CharSet& s)
{
    // Adds the upper- and lower-case partner of every character in the set; for example a-c gains
    // A-C. Only codes up to 0xFFFF are visited, one by one, so a large set such as {All Valid}
    // costs one conversion per code. normalize then merges the added one-character ranges.
    CharSet out = s;
    for (const CharRange& r : s.ranges) {
        const uint last = std::min<uint>(r.last, 0xFFFF);
        for (uint c = r.first; c <= last; ++c) {
            const QChar q { char16_t(c) };
            const uint u = q.toUpper().unicode(), l = q.toLower().unicode();
            if (u != c)
                out.ranges.push_back({ u, u });
            if (l != c)
                out.ranges.push_back({ l, l });
        }
    }
    out.normalize();
    return out;
}

// ---------------------------------------------------------------- regular expressions

struct RNode {
    // A regular-expression tree. Set is a leaf matching one character of set, Seq and Alt combine
    // their kids in order or as choices, and Star, Plus and Opt wrap exactly one kid.
    enum Kind { Set, Seq, Alt, Star, Plus, Opt } kind = Seq;
    CharSet set;
    std::vector<RNode> kids;
};

// True when no quantifier occurs anywhere in the tree. Alternatives of different lengths still
// count, so 'a' | 'bc' is fixed; the DFA uses this to prefer keywords and operators.
bool fixedLength(const RNode& n)
{
    if (n.kind == RNode::Star || n.kind == RNode::Plus || n.kind == RNode::Opt)
        return false;
    return std::all_of(n.kids.begin(), n.kids.end(), fixedLength);
}

// Each character becomes a one-character Set in a Seq. An empty text gives an empty Seq, which
// matches the empty string.
RNode literalNode(const QString& text)
{
    RNode seq;
    seq.kind = RNode::Seq;
    for (QChar c : text) {
        RNode k;
        k.kind = RNode::Set;
        k.set = range(c.unicode(), c.unicode());
        seq.kids.push_back(std::move(k));
    }
    return seq;
}

// ---------------------------------------------------------------- the builder

struct Statement {
    // The tokens of one logical definition and the line of its first token.
    std::vector<GTok> toks;
    int line = 1;
};

// line is positive for a terminal defined in the grammar and negative for a literal only named in
// a rule (minus that rule's line); 0 marks the Whitespace terminal added by default. kind marks
// noise and comment terminals.
struct TerminalDef {
    QString name;
    RNode regex;
    int line = 0;
    SymbolKind kind = SymbolKind::Terminal;
};

// A fixed-size bit set in 64-bit words. unite walks this set's words and reads o at the same
// index, so both sets must have been built with the same size.
struct Bits {
    std::vector<quint64> w;
    explicit Bits(size_t n = 0)
        : w((n + 63) / 64, 0)
    {
    }
    void set(size_t i) { w[i / 64] |= quint64(1) << (i % 64); }
    bool test(size_t i) const { return (w[i / 64] >> (i % 64)) & 1; }
    // ORs o into this set and reports whether any bit was new; the fixed-point loops below stop
    // once nothing changes.
    bool unite(const Bits& o)
    {
        bool ch = false;
        for (size_t i = 0; i < w.size(); ++i) {
            const quint64 v = w[i] | o.w[i];
            ch |= v != w[i];
            w[i] = v;
        }
        return ch;
    }
    void clear(size_t i) { w[i / 64] &= ~(quint64(1) << (i % 64)); }
    bool any() const
    {
        return std::any_of(w.begin(), w.end(), [](quint64 v) { return v != 0; });
    }
};

// Holds every table of one build, and the members accumulate, so run is meant for a fresh Builder;
// buildGrammar creates one per call.
class Builder {
public:
    BuildResult run(const QString& text);

private:
    void error(int line, const QString& m)
    {
        m_res.errors << (line > 0 ? QStringLiteral("Zeile %1: %2").arg(line).arg(m) : m);
    }
    void warning(int line, const QString& m)
    {
        m_res.warnings << (line > 0 ? QStringLiteral("Zeile %1: %2").arg(line).arg(m) : m);
    }
    std::vector<Statement> statements(const std::vector<GTok>& toks);
    void parameter(const Statement& st);
    bool setValue(const QString& name, int line, CharSet& out, int depth = 0);
    bool setExpression(const std::vector<GTok>& toks, size_t from, int line, CharSet& out, int depth);
    bool regex(const std::vector<GTok>& t, size_t& i, int line, RNode& out);
    bool regexSeq(const std::vector<GTok>& t, size_t& i, int line, RNode& out);
    int terminalFor(const QString& name, int line);
    void buildDfa();
    void buildLalr();

    // A table counts its states, symbols, sets and rules in 16 bits.
    static constexpr size_t kMaxTableCount = 65535;
    // Parentheses nest in a regular expression at most this deep (the parse recurses).
    static constexpr int kMaxRegexDepth = 256;
    // The current parenthesis nesting while a regular expression is parsed.
    int m_regexDepth = 0;
    // Refuses a table that could be written but not read back: too many entries, or a
    // NUL where the table keeps NUL-terminated text.
    void checkTableLimits();

    BuildResult m_res;
    // An alias for the table inside the result, so the stages fill exactly what run returns.
    GrammarTable& T = m_res.table;
    bool m_caseSensitive = false;
    QString m_startName;
    int m_startLine = 0;
    // The key is the name lower-cased with whitespace simplified; the value holds the tokens after
    // '=' and their line.
    QHash<QString, std::pair<std::vector<GTok>, int>> m_setDefs; // lower-case name -> expression
    // Sets already resolved, under the same keys as m_setDefs, so each definition is evaluated
    // once.
    QHash<QString, CharSet> m_setCache;
    std::vector<TerminalDef> m_terms;
    // Maps key(name) to an index into m_terms.
    QHash<QString, int> m_termByKey;
    struct RawRule {
        QString head;
        std::vector<std::pair<bool, QString>> body; // (nonterminal?, name)
        int line;
    };
    std::vector<RawRule> m_rawRules;
    // Each rule head once, in the order it first appears.
    QStringList m_ntOrder;
    std::vector<int> m_termSymbol; // terminal definition -> symbol index
};

// In a case-insensitive grammar names are compared in upper case, so "if" and "IF" share one
// terminal or nonterminal.
QString key(const QString& name, bool caseSensitive)
{
    return caseSensitive ? name : name.toUpper();
}

// Splits tokens into statements at Newline tokens and skips blank lines. A line starting with '|'
// joins the current statement, even across blank lines: "<A> ::= x", a blank line, then "| y" give
// one statement <A> ::= x | y.
std::vector<Statement> Builder::statements(const std::vector<GTok>& toks)
{
    std::vector<Statement> out;
    Statement cur;
    for (size_t i = 0; i < toks.size(); ++i) {
        const GTok& t = toks[i];
        if (t.type == GTok::End)
            break;
        if (t.type == GTok::Newline) {
            // A line that starts with '|' continues the definition.
            size_t k = i + 1;
            while (k < toks.size() && toks[k].type == GTok::Newline)
                ++k;
            if (k < toks.size() && toks[k].type == GTok::Bar && !cur.toks.empty()) {
                // Setting i to k - 1 makes the loop's ++i land on the '|', so the '|' is kept as a
                // token.
                i = k - 1;
                continue;
            }
            if (!cur.toks.empty())
                out.push_back(cur);
            cur = Statement();
            continue;
        }
        if (cur.toks.empty())
            cur.line = t.line;
        cur.toks.push_back(t);
    }
    if (!cur.toks.empty())
        out.push_back(cur);
    return out;
}

// Joins the tokens after '=' with single spaces, wrapping nonterminals in angle brackets again; a
// '|' ends the value. Unknown parameter names are ignored without a warning. "Case Sensitive" is
// on only for "True" in any case, and "Start Symbol" looks only at the first token after '='.
void Builder::parameter(const Statement& st)
{
    const QString name = st.toks[0].text.trimmed();
    QString value;
    for (size_t i = 2; i < st.toks.size(); ++i) {
        const GTok& t = st.toks[i];
        if (t.type == GTok::Bar)
            break;
        if (!value.isEmpty())
            value += u' ';
        value += t.type == GTok::NonTerm ? u'<' + t.text + u'>' : t.text;
    }
    const QString lname = name.toLower();
    if (lname == QLatin1String("name"))
        T.name = value;
    else if (lname == QLatin1String("version"))
        T.version = value;
    else if (lname == QLatin1String("author"))
        T.author = value;
    else if (lname == QLatin1String("about"))
        T.about = value;
    else if (lname == QLatin1String("case sensitive"))
        m_caseSensitive = value.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
    else if (lname == QLatin1String("start symbol")) {
        if (st.toks.size() < 3 || st.toks[2].type != GTok::NonTerm)
            error(st.line, QStringLiteral("\"Start Symbol\" braucht ein Nichtterminal <...>"));
        else {
            m_startName = st.toks[2].text.trimmed();
            m_startLine = st.line;
        }
    }
}

// Looks a name up in this order: cache, user definitions, built-in names, then character codes and
// code ranges. A user definition therefore hides a built-in set of the same name. depth counts
// nested definitions, and beyond 50 the name is taken as referring to itself.
bool Builder::setValue(const QString& rawName, int line, CharSet& out, int depth)
{
    const QString name = rawName.trimmed();
    const QString lname = name.simplified().toLower();
    if (m_setCache.contains(lname)) {
        out = m_setCache.value(lname);
        return true;
    }
    if (m_setDefs.contains(lname)) {
        if (depth > 50) {
            error(line, QStringLiteral("Zeichensatz {%1} bezieht sich auf sich selbst").arg(name));
            return false;
        }
        const auto def = m_setDefs.value(lname);
        if (!setExpression(def.first, 0, def.second, out, depth + 1))
            return false;
        m_setCache.insert(lname, out);
        return true;
    }
    if (predefinedSet(name, out))
        return true;
    // {#65}, {&41}, {#65 .. #90}, {&41 .. &5A}
    const QStringList parts = name.split(QLatin1String(".."));
    uint a = 0, b = 0;
    if (parts.size() == 1 && charCode(parts[0].trimmed(), a)) {
        out = range(a, a);
        return true;
    }
    if (parts.size() == 2 && charCode(parts[0].trimmed(), a) && charCode(parts[1].trimmed(), b)) {
        // The two ends may come in either order: {#90 .. #65} gives 65 to 90.
        out = range(std::min(a, b), std::max(a, b));
        return true;
    }
    error(line, QStringLiteral("unbekannter Zeichensatz {%1}").arg(name));
    return false;
}

// Evaluates items joined by '+' and '-' strictly left to right with no precedence: {Letter} + [_]
// - [x] is (Letter with _) without x. Items and operators must alternate, starting and ending with
// an item. A Word is accepted only as a character code such as #65.
bool Builder::setExpression(const std::vector<GTok>& t, size_t i, int line, CharSet& out, int depth)
{
    out = CharSet();
    bool subtract = false, expectItem = true;
    for (; i < t.size(); ++i) {
        CharSet item;
        switch (t[i].type) {
        case GTok::Plus:
        case GTok::Minus:
            if (expectItem) {
                error(line, QStringLiteral("Zeichensatz erwartet"));
                return false;
            }
            subtract = t[i].type == GTok::Minus;
            expectItem = true;
            continue;
        case GTok::SetLit:
            item = chars(t[i].text);
            break;
        case GTok::SetName:
            if (!setValue(t[i].text, line, item, depth))
                return false;
            break;
        case GTok::Word: {
            uint c;
            if (!charCode(t[i].text, c)) {
                error(line, QStringLiteral("unerwartet im Zeichensatz: %1").arg(t[i].text));
                return false;
            }
            item = range(c, c);
            break;
        }
        default:
            error(line, QStringLiteral("unerwartet im Zeichensatz"));
            return false;
        }
        // An item that directly follows another item, with no '+' or '-' between them, is refused.
        if (!expectItem) {
            error(line, QStringLiteral("'+' oder '-' erwartet"));
            return false;
        }
        out = subtract ? out.subtracted(item) : out.united(item);
        expectItem = false;
    }
    if (expectItem) {
        error(line, QStringLiteral("Zeichensatz unvollständig"));
        return false;
    }
    return true;
}

// Parses alternatives separated by '|' until a ')' or the end of the tokens, leaving i on the
// token that stopped it. A single alternative is returned unwrapped, so an Alt node always has at
// least two kids.
bool Builder::regex(const std::vector<GTok>& t, size_t& i, int line, RNode& out)
{
    RNode alt;
    alt.kind = RNode::Alt;
    for (;;) {
        RNode seq;
        if (!regexSeq(t, i, line, seq))
            return false;
        alt.kids.push_back(std::move(seq));
        if (i < t.size() && t[i].type == GTok::Bar) {
            ++i;
            continue;
        }
        break;
    }
    out = alt.kids.size() == 1 ? std::move(alt.kids[0]) : std::move(alt);
    return true;
}

// Parses items until '|', ')' or the end, each followed by any quantifiers. Literals and bare
// words become a Seq of their characters.
bool Builder::regexSeq(const std::vector<GTok>& t, size_t& i, int line, RNode& out)
{
    out = RNode();
    out.kind = RNode::Seq;
    while (i < t.size()) {
        RNode item;
        const GTok& k = t[i];
        if (k.type == GTok::Bar || k.type == GTok::RParen)
            break;
        switch (k.type) {
        case GTok::SetLit:
            item.kind = RNode::Set;
            item.set = chars(k.text);
            break;
        case GTok::SetName:
            item.kind = RNode::Set;
            if (!setValue(k.text, line, item.set))
                return false;
            break;
        case GTok::Literal:
        case GTok::Word:
            item = literalNode(k.text);
            break;
        case GTok::LParen:
            // i steps past '(' before the recursive call; the inner regex must stop on ')', and
            // the ++i after the switch steps over it.
            ++i;
            if (++m_regexDepth > kMaxRegexDepth) {
                error(line, QStringLiteral("regulärer Ausdruck zu tief verschachtelt (mehr als %1 Klammern)")
                                .arg(kMaxRegexDepth));
                return false;
            }
            if (!regex(t, i, line, item))
                return false;
            --m_regexDepth;
            if (i >= t.size() || t[i].type != GTok::RParen) {
                error(line, QStringLiteral("')' fehlt"));
                return false;
            }
            break;
        default:
            error(line, QStringLiteral("unerwartet im regulären Ausdruck"));
            return false;
        }
        ++i;
        // A run of quantifiers is one: x** is x*, x+? and x?+ are x*, x++ is x+, x?? is x?.
        bool anyQuantifier = false, plus = false, opt = false;
        while (i < t.size() && (t[i].type == GTok::Star || t[i].type == GTok::Plus || t[i].type == GTok::Question)) {
            anyQuantifier = true;
            if (t[i].type != GTok::Question)
                plus = true;
            if (t[i].type != GTok::Plus)
                opt = true;
            ++i;
        }
        if (anyQuantifier) {
            RNode q;
            // For example, x+? sets plus through '+' and opt through '?', so it becomes Star.
            q.kind = plus && opt ? RNode::Star : plus ? RNode::Plus : RNode::Opt;
            q.kids.push_back(std::move(item));
            item = std::move(q);
        }
        // An empty set can never match; the item is kept, but a warning is given.
        if (item.kind == RNode::Set && item.set.isEmpty())
            warning(line, QStringLiteral("leerer Zeichensatz"));
        out.kids.push_back(std::move(item));
    }
    // An empty sequence, as in "()" or "a||b", is an error.
    if (out.kids.empty()) {
        error(line, QStringLiteral("leerer regulärer Ausdruck"));
        return false;
    }
    return true;
}

int Builder::terminalFor(const QString& name, int line)
{
    const QString k = key(name, m_caseSensitive);
    auto it = m_termByKey.find(k);
    if (it != m_termByKey.end())
        return it.value();
    // Names of defined terminals are found regardless of case as well.
    if (m_caseSensitive) {
        // Only defined terminals (line > 0) are matched this way, so two implicit literals 'If'
        // and 'if' stay separate terminals.
        for (size_t i = 0; i < m_terms.size(); ++i)
            if (m_terms[i].name.compare(name, Qt::CaseInsensitive) == 0 && m_terms[i].line > 0)
                return int(i);
    }
    TerminalDef d;
    d.name = name;
    d.regex = literalNode(name);
    d.line = -line; // implicit literal
    m_terms.push_back(std::move(d));
    m_termByKey.insert(k, int(m_terms.size() - 1));
    return int(m_terms.size() - 1);
}

BuildResult Builder::run(const QString& text)
{
    const std::vector<GTok> toks = lexGrammar(text, m_res.errors);
    const std::vector<Statement> sts = statements(toks);

    // Pass 1: parameters and set definitions (sets may be used before they stand).
    for (const Statement& st : sts) {
        const auto& t = st.toks;
        // Parameters and set definitions are recognized by a first token followed by '='. A set
        // keeps only its tokens after '=' for later evaluation, and a later definition of the same
        // name replaces the earlier one.
        if (t[0].type == GTok::ParamName && t.size() >= 2 && t[1].type == GTok::Equals)
            parameter(st);
        else if (t[0].type == GTok::SetName && t.size() >= 2 && t[1].type == GTok::Equals)
            m_setDefs.insert(t[0].text.simplified().toLower(), { std::vector<GTok>(t.begin() + 2, t.end()), st.line });
    }
    // Case sensitivity must be settled before pass 2, since every terminal and nonterminal key
    // depends on it.
    T.caseSensitive = m_caseSensitive;
    // Every definition is evaluated now, so errors in unused sets are reported too; the results
    // land in m_setCache.
    for (auto it = m_setDefs.begin(); it != m_setDefs.end(); ++it) {
        CharSet s;
        setValue(it.key(), it.value().second, s);
    }

    // Pass 2: terminals and rules.
    for (const Statement& st : sts) {
        const auto& t = st.toks;
        // Already handled in pass 1.
        if ((t[0].type == GTok::ParamName || t[0].type == GTok::SetName) && t.size() >= 2 && t[1].type == GTok::Equals)
            continue;
        if (t[0].type == GTok::NonTerm) {
            if (t.size() < 2 || t[1].type != GTok::Define) {
                error(st.line, QStringLiteral("'::=' erwartet"));
                continue;
            }
            const QString head = t[0].text.trimmed();
            if (!m_ntOrder.contains(head))
                m_ntOrder << head;
            RawRule r { head, {}, st.line };
            // i runs up to t.size() so the end of the tokens closes the last alternative the way a
            // '|' does. An empty alternative, as in "<A> ::= x |", gives a rule with an empty
            // body.
            for (size_t i = 2; i <= t.size(); ++i) {
                if (i == t.size() || t[i].type == GTok::Bar) {
                    m_rawRules.push_back(r);
                    r.body.clear();
                    continue;
                }
                if (t[i].type == GTok::NonTerm)
                    r.body.push_back({ true, t[i].text.trimmed() });
                else if (t[i].type == GTok::Literal || t[i].type == GTok::Word)
                    r.body.push_back({ false, t[i].text });
                else
                    error(st.line, QStringLiteral("unerwartet in der Regel von <%1>").arg(head));
            }
            continue;
        }
        // Terminal: one or more words, '=', regular expression.
        size_t i = 0;
        QString name;
        while (i < t.size() && (t[i].type == GTok::Word || t[i].type == GTok::Literal)) {
            name += (name.isEmpty() ? QString() : QStringLiteral(" ")) + t[i].text;
            ++i;
        }
        if (name.isEmpty() || i >= t.size() || t[i].type != GTok::Equals) {
            error(st.line, QStringLiteral("Definition nicht verstanden"));
            continue;
        }
        ++i;
        RNode re;
        if (!regex(t, i, st.line, re))
            continue;
        if (i < t.size()) {
            error(st.line, QStringLiteral("unerwartet nach dem regulären Ausdruck"));
            continue;
        }
        const QString k = key(name, m_caseSensitive);
        // A name defined a second time, compared by key, is an error, and the first definition
        // stays.
        if (m_termByKey.contains(k) && m_terms[size_t(m_termByKey.value(k))].line > 0) {
            error(st.line, QStringLiteral("Terminal %1 doppelt definiert").arg(name));
            continue;
        }
        TerminalDef d { name, std::move(re), st.line, SymbolKind::Terminal };
        const QString ln = name.simplified().toLower();
        // Four reserved names give special kinds. They are compared in lower case with whitespace
        // simplified, even in a case-sensitive grammar.
        if (ln == QLatin1String("whitespace"))
            d.kind = SymbolKind::Noise;
        else if (ln == QLatin1String("comment start"))
            d.kind = SymbolKind::CommentStart;
        else if (ln == QLatin1String("comment end"))
            d.kind = SymbolKind::CommentEnd;
        else if (ln == QLatin1String("comment line"))
            d.kind = SymbolKind::CommentLine;
        if (m_termByKey.contains(k))
            m_terms[size_t(m_termByKey.value(k))] = std::move(d);
        else {
            m_terms.push_back(std::move(d));
            m_termByKey.insert(k, int(m_terms.size() - 1));
        }
    }
    // Whitespace is noise even when the grammar does not define it.
    if (!m_termByKey.contains(key(QStringLiteral("Whitespace"), m_caseSensitive))) {
        // The default matches one or more characters of the built-in whitespace set: codes 9 to
        // 13, space and 160.
        TerminalDef d;
        d.name = QStringLiteral("Whitespace");
        d.kind = SymbolKind::Noise;
        d.line = 0;
        RNode plus;
        plus.kind = RNode::Plus;
        RNode s;
        s.kind = RNode::Set;
        predefinedSet(QStringLiteral("Whitespace"), s.set);
        plus.kids.push_back(s);
        d.regex = plus;
        const QString k = key(d.name, m_caseSensitive);
        m_terms.push_back(std::move(d));
        m_termByKey.insert(k, int(m_terms.size() - 1));
    }
    // Literal terminals named in rules.
    for (const RawRule& r : m_rawRules)
        for (const auto& s : r.body)
            if (!s.first)
                terminalFor(s.second, r.line);

    if (m_startName.isEmpty())
        error(0, QStringLiteral("\"Start Symbol\" fehlt"));
    if (m_rawRules.empty())
        error(0, QStringLiteral("keine Regeln"));
    // Stops before any table is built when lexing, statements or definitions failed, so all of
    // those errors are reported together.
    if (!m_res.errors.isEmpty())
        return m_res;

    // Symbol table: EOF, Error, noise and comments, terminals, nonterminals.
    T.symbols.push_back({ QStringLiteral("EOF"), SymbolKind::End });
    T.symbols.push_back({ QStringLiteral("Error"), SymbolKind::Error });
    std::vector<int> order(m_terms.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = int(i);
    // Noise and comment terminals rank 0 and sort before ordinary terminals. Within a rank, names
    // sort case-insensitively with ties broken case-sensitively, so symbol numbers do not follow
    // definition order.
    auto rank = [&](int i) { return m_terms[size_t(i)].kind == SymbolKind::Terminal ? 1 : 0; };
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        if (rank(a) != rank(b))
            return rank(a) < rank(b);
        const int c = m_terms[size_t(a)].name.compare(m_terms[size_t(b)].name, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : m_terms[size_t(a)].name < m_terms[size_t(b)].name;
    });
    // Maps a terminal definition to its symbol index; EOF and Error hold 0 and 1, so terminals
    // start at 2.
    m_termSymbol.assign(m_terms.size(), -1);
    for (int i : order) {
        m_termSymbol[size_t(i)] = int(T.symbols.size());
        T.symbols.push_back({ m_terms[size_t(i)].name, m_terms[size_t(i)].kind });
    }
    QStringList nts = m_ntOrder;
    // Nonterminals are sorted the same way and follow all terminals.
    std::sort(nts.begin(), nts.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    QHash<QString, int> ntIndex;
    for (const QString& nt : nts) {
        // Keyed by key(), so in a case-insensitive grammar rule bodies find a head whatever its
        // case.
        ntIndex.insert(key(nt, m_caseSensitive), int(T.symbols.size()));
        T.symbols.push_back({ nt, SymbolKind::Nonterminal });
    }
    // Rules in the order they stand.
    for (const RawRule& r : m_rawRules) {
        Rule rule;
        // Always found, since every head was put into m_ntOrder.
        rule.head = ntIndex.value(key(r.head, m_caseSensitive));
        for (const auto& s : r.body) {
            if (s.first) {
                const auto it = ntIndex.find(key(s.second, m_caseSensitive));
                // A nonterminal used but never defined is reported and left out of the body. The
                // rule is still added, and the error stops the build below.
                if (it == ntIndex.end()) {
                    error(r.line, QStringLiteral("<%1> hat keine Regel").arg(s.second));
                    continue;
                }
                rule.symbols.push_back(it.value());
            } else {
                // terminalFor finds the terminal created earlier for this name, and m_termSymbol
                // has an entry for every definition.
                rule.symbols.push_back(m_termSymbol[size_t(terminalFor(s.second, r.line))]);
            }
        }
        T.rules.push_back(rule);
    }
    const auto st = ntIndex.find(key(m_startName, m_caseSensitive));
    if (st == ntIndex.end())
        error(m_startLine, QStringLiteral("Startsymbol <%1> hat keine Regel").arg(m_startName));
    else
        T.startSymbol = st.value();
    if (!m_res.errors.isEmpty())
        return m_res;
    // Errors from the DFA, such as lexical conflicts or too many states, stop the build before the
    // LALR stage.
    buildDfa();
    if (!m_res.errors.isEmpty())
        return m_res;
    buildLalr();
    // The table limits are checked only on an otherwise clean build.
    if (m_res.errors.isEmpty())
        checkTableLimits();
    // Warnings do not affect ok; only errors do.
    m_res.ok = m_res.errors.isEmpty();
    return m_res;
}

void Builder::checkTableLimits()
{
    // Reports each table whose entry count exceeds 65535. The text parameters and symbol names
    // must hold no NUL.
    auto count = [&](size_t n, const char* what) {
        if (n > kMaxTableCount)
            error(0, QStringLiteral("Die Grammatik hat mehr als %1 %2; so viele fasst eine Grammatiktabelle nicht.")
                         .arg(kMaxTableCount)
                         .arg(QLatin1String(what)));
    };
    count(T.symbols.size(), "Symbole");
    count(T.charSets.size(), "Zeichensätze");
    count(T.rules.size(), "Regeln");
    count(T.dfa.size(), "DFA-Zustände");
    count(T.lalr.size(), "LALR-Zustände");
    const QChar nul(u'\0');
    const std::pair<const QString*, const char*> params[] = {
        {&T.name, "Name"}, {&T.version, "Version"}, {&T.author, "Author"}, {&T.about, "About"}};
    for (const auto& [text, what] : params)
        if (text->contains(nul))
            error(0, QStringLiteral("Der Parameter \"%1\" enthält ein NUL-Zeichen (#0).").arg(QLatin1String(what)));
    for (const Symbol& s : T.symbols)
        if (s.name.contains(nul))
            error(0, QStringLiteral("Der Name des Symbols %1 enthält ein NUL-Zeichen (#0).")
                         .arg(QString(s.name).replace(nul, QStringLiteral("#0"))));
    for (const CharSet& cs : T.charSets)
        if (cs.contains(0)) {
            error(0, QStringLiteral("Ein Zeichensatz enthält das Zeichen #0, das eine Grammatiktabelle nicht "
                                    "speichern kann."));
            // Only the first character set containing #0 is reported.
            break;
        }
}

// ---------------------------------------------------------------- DFA

void Builder::buildDfa()
{
    struct NState {
        std::vector<std::pair<int, int>> edges; // (character set, target); set -1: empty move
        int accept = -1; // terminal definition
    };
    std::vector<NState> nfa;
    std::vector<CharSet> sets;
    auto newState = [&] {
        nfa.emplace_back();
        return int(nfa.size() - 1);
    };
    auto eps = [&](int a, int b) { nfa[size_t(a)].edges.push_back({ -1, b }); };
    // Each node returns the start and end states of its piece of NFA, joined by empty moves. Star
    // adds both the skip (s to e) and the loop (b to a), Plus only the loop, and Opt only the
    // skip. Each Set leaf appends its own entry to sets, case-folded when the grammar is
    // case-insensitive.
    std::function<std::pair<int, int>(const RNode&)> build = [&](const RNode& n) -> std::pair<int, int> {
        switch (n.kind) {
        case RNode::Set: {
            const int s = newState(), e = newState();
            sets.push_back(m_caseSensitive ? n.set : caseFolded(n.set));
            nfa[size_t(s)].edges.push_back({ int(sets.size() - 1), e });
            return { s, e };
        }
        case RNode::Seq: {
            const int s = newState();
            int cur = s;
            for (const RNode& k : n.kids) {
                const auto [a, b] = build(k);
                eps(cur, a);
                cur = b;
            }
            return { s, cur };
        }
        case RNode::Alt: {
            const int s = newState(), e = newState();
            for (const RNode& k : n.kids) {
                const auto [a, b] = build(k);
                eps(s, a);
                eps(b, e);
            }
            return { s, e };
        }
        case RNode::Star:
        case RNode::Plus:
        case RNode::Opt: {
            const int s = newState(), e = newState();
            const auto [a, b] = build(n.kids[0]);
            eps(s, a);
            eps(b, e);
            if (n.kind != RNode::Plus)
                eps(s, e);
            if (n.kind != RNode::Opt)
                eps(b, a);
            return { s, e };
        }
        }
        return { newState(), newState() };
    };
    // root has an empty move to the start of every terminal's automaton, and each terminal's end
    // state accepts that terminal's definition index.
    const int root = newState();
    std::vector<char> fixed(m_terms.size());
    for (size_t i = 0; i < m_terms.size(); ++i) {
        const auto [a, b] = build(m_terms[i].regex);
        eps(root, a);
        nfa[size_t(b)].accept = int(i);
        fixed[i] = fixedLength(m_terms[i].regex);
    }

    // Split the characters into disjoint classes, so that every set is a union of classes.
    std::vector<CharSet> atoms;
    // Each set refines the partition: every class splits into its part inside and outside the set,
    // and characters of the set in no class yet form a new one. With [a-z] then [x-z], the classes
    // become x-z and a-w.
    for (const CharSet& s : sets) {
        std::vector<CharSet> next;
        CharSet rest = s;
        for (const CharSet& a : atoms) {
            CharSet in = a.intersected(s), out = a.subtracted(s);
            if (!in.isEmpty())
                next.push_back(in);
            if (!out.isEmpty())
                next.push_back(out);
            rest = rest.subtracted(a);
        }
        if (!rest.isEmpty())
            next.push_back(rest);
        atoms = std::move(next);
    }
    std::vector<std::vector<int>> atomsOf(sets.size());
    // No class crosses a set's border, so testing a class's first character decides whether the
    // whole class lies in the set.
    for (size_t s = 0; s < sets.size(); ++s)
        for (size_t a = 0; a < atoms.size(); ++a)
            if (!atoms[a].ranges.empty() && sets[s].contains(atoms[a].ranges[0].first))
                atomsOf[s].push_back(int(a));

    // Each closure call marks visited states with a fresh number, so the vector never needs
    // clearing.
    std::vector<int> stamp(nfa.size(), -1);
    int stampNo = 0;
    // Returns every state reachable by empty moves, sorted, so equal sets compare equal as map
    // keys.
    auto closure = [&](std::vector<int> seed) {
        ++stampNo;
        std::vector<int> out;
        while (!seed.empty()) {
            const int s = seed.back();
            seed.pop_back();
            if (stamp[size_t(s)] == stampNo)
                continue;
            stamp[size_t(s)] = stampNo;
            out.push_back(s);
            for (const auto& e : nfa[size_t(s)].edges)
                if (e.first < 0)
                    seed.push_back(e.second);
        }
        std::sort(out.begin(), out.end());
        return out;
    };
    std::map<std::vector<int>, int> index;
    std::vector<std::vector<int>> dstates;
    bool tooMany = false;
    // Each distinct closure gets one DFA state, numbered in order of discovery, with the start as
    // state 0. Past 65535 states it sets tooMany and returns 0, which ends the loop below.
    auto stateFor = [&](const std::vector<int>& set) {
        auto it = index.find(set);
        if (it != index.end())
            return it->second;
        if (dstates.size() >= kMaxTableCount) {
            tooMany = true;
            return 0;
        }
        dstates.push_back(set);
        T.dfa.emplace_back();
        index.emplace(set, int(dstates.size() - 1));
        return int(dstates.size() - 1);
    };
    // A linear search reuses an identical set already in the table, so edges with the same
    // characters share one entry.
    auto charSetIndex = [&](const CharSet& s) {
        for (size_t i = 0; i < T.charSets.size(); ++i)
            if (T.charSets[i] == s)
                return int(i);
        T.charSets.push_back(s);
        return int(T.charSets.size() - 1);
    };
    stateFor(closure({ root }));
    // dstates grows while it is walked, so every newly found target state is processed in turn.
    for (size_t d = 0; d < dstates.size() && !tooMany; ++d) {
        std::vector<std::vector<int>> moves(atoms.size());
        std::set<int> accepted;
        for (int s : dstates[d]) {
            if (nfa[size_t(s)].accept >= 0)
                accepted.insert(nfa[size_t(s)].accept);
            for (const auto& e : nfa[size_t(s)].edges)
                if (e.first >= 0)
                    for (int a : atomsOf[size_t(e.first)])
                        moves[size_t(a)].push_back(e.second);
        }
        // Classes leading to the same target merge into one edge set, so each state has one edge
        // per target.
        std::map<int, CharSet> byTarget;
        for (size_t a = 0; a < atoms.size(); ++a) {
            if (moves[a].empty())
                continue;
            const int target = stateFor(closure(moves[a]));
            byTarget[target] = byTarget[target].united(atoms[a]);
        }
        std::vector<DfaEdge> edges;
        for (const auto& [target, cs] : byTarget)
            edges.push_back({ charSetIndex(cs), target });
        // The sets are disjoint because their classes are, and none is empty, so ordering by the
        // lowest character is well defined.
        std::sort(edges.begin(), edges.end(), [&](const DfaEdge& x, const DfaEdge& y) {
            return T.charSets[size_t(x.charSet)].ranges[0].first < T.charSets[size_t(y.charSet)].ranges[0].first;
        });
        T.dfa[d].edges = std::move(edges);
        // When several terminals accept in one state, those without quantifiers win. A keyword
        // 'if' beats Identifier = {Letter}+ on the text "if". A conflict is an error only within
        // the chosen group.
        if (!accepted.empty()) {
            // A terminal of fixed length (a keyword, an operator) wins over the others.
            std::vector<int> fixedOnes, others;
            for (int t : accepted)
                (fixed[size_t(t)] ? fixedOnes : others).push_back(t);
            const std::vector<int>& pick = fixedOnes.empty() ? others : fixedOnes;
            if (pick.size() > 1) {
                QStringList names;
                for (int t : pick)
                    names << m_terms[size_t(t)].name;
                error(0,
                    QStringLiteral("Lexikalischer Konflikt: %1 passen auf denselben Text")
                        .arg(names.join(QStringLiteral(", "))));
            }
            // With more than one candidate the error stops the build, so the chosen symbol matters
            // only when pick holds one terminal.
            T.dfa[d].acceptSymbol = m_termSymbol[size_t(pick.front())];
        }
    }
    T.initialDfa = 0;
    if (tooMany)
        error(0, QStringLiteral("Der DFA hätte mehr als %1 Zustände; so viele fasst eine Grammatiktabelle nicht.")
                     .arg(kMaxTableCount));
}

// ---------------------------------------------------------------- LALR(1)

void Builder::buildLalr()
{
    // Symbol indices serve directly as bit positions; the extra bit nsym is the '#' marker, so
    // every Bits here has nsym + 1 bits.
    const size_t nsym = T.symbols.size();
    const size_t hash = nsym; // the "#" lookahead of the propagation
    const int eof = 0;
    // A copy of the rules plus one rule with head -1 whose body is the start symbol. It exists
    // only here, not in T.rules, and completing it means Accept.
    std::vector<Rule> rules = T.rules;
    const int aug = int(rules.size());
    rules.push_back({ -1, { T.startSymbol } });
    // Items are numbered densely: a rule with k symbols has k + 1 items, itemBase[r] + d for dot
    // position d, so moving the dot is item + 1. For rules A ::= x y and the added rule, itemBase
    // is {0, 3}.
    std::vector<int> itemBase(rules.size()), itemRule, itemDot;
    for (size_t r = 0; r < rules.size(); ++r) {
        itemBase[r] = int(itemRule.size());
        for (size_t d = 0; d <= rules[r].symbols.size(); ++d) {
            itemRule.push_back(int(r));
            itemDot.push_back(int(d));
        }
    }
    const size_t nitems = itemRule.size();
    // -1, meaning no symbol after the dot, does not count as a nonterminal.
    auto isNT = [&](int s) { return s >= 0 && T.symbols[size_t(s)].kind == SymbolKind::Nonterminal; };
    // The symbol after the dot, or -1 for a completed item.
    auto next = [&](int item) {
        const Rule& r = rules[size_t(itemRule[size_t(item)])];
        const int d = itemDot[size_t(item)];
        return size_t(d) < r.symbols.size() ? r.symbols[size_t(d)] : -1;
    };
    // Rules grouped by head; the condition r + 1 < rules.size() leaves out the added start rule.
    std::vector<std::vector<int>> rulesOf(nsym);
    for (size_t r = 0; r + 1 < rules.size(); ++r)
        rulesOf[size_t(rules[r].head)].push_back(int(r));

    // FIRST sets and nullable nonterminals.
    std::vector<Bits> first(nsym, Bits(nsym + 1));
    std::vector<char> nullable(nsym, 0);
    // Every symbol that is not a nonterminal, EOF and Error included, starts with itself in its
    // FIRST set.
    for (size_t s = 0; s < nsym; ++s)
        if (!isNT(int(s)))
            first[s].set(s);
    for (bool changed = true; changed;) {
        changed = false;
        for (size_t r = 0; r + 1 < rules.size(); ++r) {
            const Rule& rule = rules[r];
            bool all = true;
            for (int x : rule.symbols) {
                // FIRST of the body symbols is added up to and including the first one that is not
                // nullable. A head becomes nullable when all its body symbols are, an empty body
                // included.
                changed |= first[size_t(rule.head)].unite(first[size_t(x)]);
                if (!nullable[size_t(x)]) {
                    all = false;
                    break;
                }
            }
            if (all && !nullable[size_t(rule.head)]) {
                nullable[size_t(rule.head)] = 1;
                changed = true;
            }
        }
    }
    // FIRST of what follows the symbol after the dot, per item.
    std::vector<Bits> betaFirst(nitems, Bits(nsym + 1));
    std::vector<char> betaNullable(nitems, 1);
    // For an item A ::= α . X β, this stores FIRST(β) and whether β can be empty. A completed
    // item, or one with X last, has an empty β and counts as nullable.
    for (size_t it = 0; it < nitems; ++it) {
        const Rule& r = rules[size_t(itemRule[it])];
        for (size_t k = size_t(itemDot[it]) + 1; k < r.symbols.size(); ++k) {
            betaFirst[it].unite(first[size_t(r.symbols[k])]);
            if (!nullable[size_t(r.symbols[k])]) {
                betaNullable[it] = 0;
                break;
            }
        }
    }
    for (size_t r = 0; r + 1 < rules.size(); ++r)
        if (rulesOf[size_t(rules[r].head)].empty())
            error(0, QStringLiteral("<%1> hat keine Regel").arg(T.symbols[size_t(rules[r].head)].name));

    // LR(0) states.
    std::vector<std::vector<int>> kernels;
    std::map<std::vector<int>, int> kernelIndex;
    std::vector<std::map<int, int>> gotos;
    // States are keyed by their sorted kernel item list; state 0 is the kernel holding the added
    // start item.
    auto stateFor = [&](const std::vector<int>& k) {
        auto f = kernelIndex.find(k);
        if (f != kernelIndex.end())
            return f->second;
        kernels.push_back(k);
        gotos.emplace_back();
        kernelIndex.emplace(k, int(kernels.size() - 1));
        return int(kernels.size() - 1);
    };
    std::vector<int> mark(nitems, -1);
    // An LR(0) closure: the first item of every rule of each nonterminal after a dot is added,
    // walking the list as it grows; tag marks items already present.
    auto closure0 = [&](const std::vector<int>& kernel, int tag) {
        std::vector<int> out = kernel;
        for (int i : kernel)
            mark[size_t(i)] = tag;
        for (size_t k = 0; k < out.size(); ++k) {
            const int x = next(out[k]);
            if (!isNT(x))
                continue;
            for (int r : rulesOf[size_t(x)]) {
                const int it = itemBase[size_t(r)];
                if (mark[size_t(it)] != tag) {
                    mark[size_t(it)] = tag;
                    out.push_back(it);
                }
            }
        }
        return out;
    };
    stateFor({ itemBase[size_t(aug)] });
    int tag = 0;
    for (size_t s = 0; s < kernels.size(); ++s) {
        // The check runs before each state is processed, so the build stops once more than 65535
        // states exist.
        if (kernels.size() > kMaxTableCount) {
            error(0, QStringLiteral("Die Grammatik hätte mehr als %1 LALR-Zustände; so viele fasst eine Grammatiktabelle "
                                    "nicht.")
                         .arg(kMaxTableCount));
            return;
        }
        const std::vector<int> items = closure0(kernels[s], tag++);
        // Items are grouped by the symbol after the dot, and moving the dot is it + 1. Sorting and
        // removing duplicates makes identical kernels meet one state and lets kernelPos use a
        // binary search.
        std::map<int, std::vector<int>> bySym;
        for (int it : items) {
            const int x = next(it);
            if (x >= 0)
                bySym[x].push_back(it + 1);
        }
        for (auto& [x, k] : bySym) {
            std::sort(k.begin(), k.end());
            k.erase(std::unique(k.begin(), k.end()), k.end());
            const int t = stateFor(k);
            // gotos holds both terminal shifts and nonterminal gotos.
            gotos[s][x] = t;
        }
    }
    const size_t nstates = kernels.size();

    // LR(1) closure of items with lookahead sets.
    std::vector<int> slot(nitems, -1);
    // An LR(1) closure done in place. For an item with nonterminal X after the dot, each rule of X
    // gets the lookahead FIRST(β), plus the item's own lookahead when β can be empty. An item
    // appears once, and any item whose lookahead grows is processed again until nothing changes.
    auto closure1 = [&](std::vector<std::pair<int, Bits>>& items) {
        for (size_t k = 0; k < items.size(); ++k)
            slot[size_t(items[k].first)] = int(k);
        std::vector<size_t> work;
        for (size_t k = 0; k < items.size(); ++k)
            work.push_back(k);
        while (!work.empty()) {
            const size_t k = work.back();
            work.pop_back();
            const int it = items[k].first;
            const int x = next(it);
            if (!isNT(x))
                continue;
            Bits la = betaFirst[size_t(it)];
            if (betaNullable[size_t(it)])
                la.unite(items[k].second);
            for (int r : rulesOf[size_t(x)]) {
                const int ni = itemBase[size_t(r)];
                if (slot[size_t(ni)] < 0) {
                    slot[size_t(ni)] = int(items.size());
                    items.push_back({ ni, la });
                    work.push_back(items.size() - 1);
                } else if (items[size_t(slot[size_t(ni)])].second.unite(la)) {
                    work.push_back(size_t(slot[size_t(ni)]));
                }
            }
        }
        for (const auto& p : items)
            slot[size_t(p.first)] = -1;
    };
    // The index of an item in a state's sorted kernel.
    auto kernelPos = [&](int state, int item) {
        const auto& k = kernels[size_t(state)];
        return int(std::lower_bound(k.begin(), k.end(), item) - k.begin());
    };

    // Lookaheads: spontaneous ones and propagation links (the dragon book's method).
    std::vector<std::vector<Bits>> la(nstates);
    std::vector<std::vector<std::vector<std::pair<int, int>>>> links(nstates);
    for (size_t s = 0; s < nstates; ++s) {
        la[s].assign(kernels[s].size(), Bits(nsym + 1));
        links[s].resize(kernels[s].size());
    }
    // The added start item gets EOF (symbol 0) as its lookahead.
    la[0][0].set(size_t(eof));
    for (size_t s = 0; s < nstates; ++s) {
        for (size_t k = 0; k < kernels[s].size(); ++k) {
            // Each kernel item is closed with '#' as its only lookahead. Lookaheads other than '#'
            // that reach a goto target are spontaneous; a '#' there means the kernel item's own
            // lookaheads propagate to it.
            Bits h(nsym + 1);
            h.set(hash);
            std::vector<std::pair<int, Bits>> items { { kernels[s][k], h } };
            closure1(items);
            for (const auto& [it, l] : items) {
                const int x = next(it);
                if (x < 0)
                    continue;
                // Every item here lies in the LR(0) closure of s, whose next symbols all have
                // gotos, so at() finds one.
                const int t = gotos[s].at(x);
                const int pos = kernelPos(t, it + 1);
                Bits spont = l;
                spont.clear(hash);
                la[size_t(t)][size_t(pos)].unite(spont);
                if (l.test(hash))
                    links[s][k].push_back({ t, pos });
            }
        }
    }
    // Copies lookaheads along the links until no set grows.
    for (bool changed = true; changed;) {
        changed = false;
        for (size_t s = 0; s < nstates; ++s)
            for (size_t k = 0; k < kernels[s].size(); ++k)
                for (const auto& [t, pos] : links[s][k])
                    changed |= la[size_t(t)][size_t(pos)].unite(la[s][k]);
    }

    // Actions.
    T.lalr.assign(nstates, LalrState());
    for (size_t s = 0; s < nstates; ++s) {
        // Actions are keyed by symbol, so each symbol has at most one action, and they come out
        // sorted by symbol.
        std::map<int, LalrAction> acts;
        // Shifts and gotos are entered first, so a reduce on the same symbol meets the shift.
        for (const auto& [x, t] : gotos[s])
            acts[x] = { x, isNT(x) ? LalrActionType::Goto : LalrActionType::Shift, t };
        std::vector<std::pair<int, Bits>> items;
        for (size_t k = 0; k < kernels[s].size(); ++k)
            items.push_back({ kernels[s][k], la[s][k] });
        // The full closure with lookaheads also reveals completed items of empty rules that were
        // added by the closure.
        closure1(items);
        for (const auto& [it, l] : items) {
            if (next(it) >= 0)
                continue;
            const int r = itemRule[size_t(it)];
            // Only real symbols are read; the '#' bit at nsym is skipped.
            for (size_t a = 0; a < nsym; ++a) {
                if (!l.test(a))
                    continue;
                // Completing the added start rule accepts, with target 0.
                LalrAction act { int(a), r == aug ? LalrActionType::Accept : LalrActionType::Reduce, r == aug ? 0 : r };
                auto f = acts.find(int(a));
                if (f == acts.end()) {
                    acts[int(a)] = act;
                } else if (f->second.type == LalrActionType::Shift) {
                    warning(0,
                        QStringLiteral("Shift-Reduce-Konflikt in Zustand %1 bei %2: Shift statt %3")
                            .arg(s)
                            .arg(T.symbolText(int(a)), T.ruleText(r)));
                } else if (f->second.type == LalrActionType::Reduce && f->second.target != r) {
                    error(0,
                        QStringLiteral("Reduce-Reduce-Konflikt in Zustand %1 bei %2: %3 oder %4")
                            .arg(s)
                            .arg(T.symbolText(int(a)), T.ruleText(f->second.target), T.ruleText(r)));
                }
            }
        }
        for (const auto& [x, a] : acts)
            T.lalr[s].actions.push_back(a);
    }
    T.initialLalr = 0;
}

} // namespace

BuildResult buildGrammar(const QString& grammarText)
{
    // A fresh Builder for each call, since its members accumulate during run.
    Builder b;
    return b.run(grammarText);
}

} // namespace Gold
