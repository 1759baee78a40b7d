#pragma once
// A compiled GOLD grammar table in memory, with the reader of the published binary
// formats (version 1 ".cgt" and version 5 ".egt") and the writer of version 1.
#include <QByteArray>
#include <QString>
#include <vector>

namespace Gold {

enum class SymbolKind : int {
    Nonterminal = 0,
    Terminal = 1,
    Noise = 2,
    End = 3,
    CommentStart = 4, // version 5: group start
    CommentEnd = 5, // version 5: group end
    CommentLine = 6,
    Error = 7,
};

struct Symbol {
    QString name;
    SymbolKind kind = SymbolKind::Terminal;
};

struct CharRange {
    uint first = 0;
    uint last = 0;
};

// A set of characters as sorted, disjoint, non-adjacent ranges.
struct CharSet {
    std::vector<CharRange> ranges;
    bool contains(uint c) const;
    bool isEmpty() const { return ranges.empty(); }
    qsizetype size() const;
    void add(uint first, uint last);
    void normalize(); // sorts and merges
    CharSet united(const CharSet& o) const;
    CharSet subtracted(const CharSet& o) const;
    CharSet intersected(const CharSet& o) const;
    bool operator==(const CharSet& o) const;
    static CharSet fromChars(const QString& chars);
    QString toChars() const; // every character, as the version-1 table lists them
};

struct Rule {
    int head = 0;
    std::vector<int> symbols;
};

struct DfaEdge {
    int charSet = 0;
    int target = 0;
};

struct DfaState {
    int acceptSymbol = -1; // -1: not accepting
    std::vector<DfaEdge> edges;
};

enum class LalrActionType : int { Shift = 1, Reduce = 2, Goto = 3, Accept = 4 };

struct LalrAction {
    int symbol = 0;
    LalrActionType type = LalrActionType::Shift;
    int target = 0;
};

struct LalrState {
    std::vector<LalrAction> actions;
};

// A lexical group (version 5): text from its start symbol to its end symbol (or to the
// end of the line) becomes one token of the container symbol. Version-1 comments are
// turned into groups when a table is read.
struct Group {
    QString name;
    int container = -1;
    int start = -1;
    int end = -1; // -1: the group ends at the end of the line
    bool byChar = true; // advance character by character (else token by token)
};

struct GrammarTable {
    int formatVersion = 1;
    QString name, version, author, about;
    bool caseSensitive = false;
    int startSymbol = 0;
    int initialDfa = 0;
    int initialLalr = 0;
    std::vector<Symbol> symbols;
    std::vector<CharSet> charSets;
    std::vector<Rule> rules;
    std::vector<DfaState> dfa;
    std::vector<LalrState> lalr;
    std::vector<Group> groups;

    // "<Head> ::= <Body> 'x' Identifier", the way GOLD shows a rule.
    QString ruleText(int rule) const;
    // A symbol as it stands in a rule: <Nonterminal>, a literal quoted where needed.
    QString symbolText(int symbol) const;
    int symbolIndex(const QString& name, SymbolKind kind) const;
};

// Reads a version-1 or version-5 table. Answers false with a reason in *error for a file
// that is truncated, foreign or inconsistent; never reads outside the buffer.
bool readTable(const QByteArray& bytes, GrammarTable& out, QString* error = nullptr);
bool readTableFile(const QString& path, GrammarTable& out, QString* error = nullptr);
// Writes a version-1 table (header "GOLD Parser Tables/v1.0").
QByteArray writeTableV1(const GrammarTable& table);

} // namespace Gold
