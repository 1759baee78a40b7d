#pragma once
// The parse engine: runs a compiled GOLD grammar table over a text, one step at a time,
// the way the GOLD Parser Engine's calls work (load, open, trim reductions, parse).
#include "grammar/grammartable.h"

#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <string>
#include <vector>

namespace Gold {

struct ByteText;

// A grammar table prepared for fast parsing: DFA transitions looked up per character
// and LALR actions looked up per symbol.
class PreparedTable {
public:
    explicit PreparedTable(GrammarTable t);
    const GrammarTable& table() const { return m_t; }

    int dfaNext(int state, char16_t c) const
    {
        if (c < 256)
            return m_next[size_t(state) * 256 + c];
        return dfaNextWide(state, c);
    }
    int accept(int state) const { return m_accept[size_t(state)]; }
    // Action word: type in the high byte, target below; 0 when there is none.
    uint action(int state, int symbol) const { return m_actions[size_t(state) * m_symbolCount + size_t(symbol)]; }
    int eofSymbol() const { return m_eof; }
    int errorSymbol() const { return m_error; }
    int groupOfStart(int symbol) const { return m_groupOfStart[size_t(symbol)]; }
    // Whether the group's end symbol can still be matched from this DFA state.
    bool mayEndGroup(int group, int state) const { return m_endReach[size_t(group)][size_t(state)] != 0; }
    // A rule's head, its length, and whether trimming skips it (one nonterminal body).
    struct RuleInfo {
        int head;
        int length;
        bool trimmable;
    };
    const RuleInfo& rule(int r) const { return m_rules[size_t(r)]; }
    // The raw tables, for the engine's inner loops.
    const uint* actionData() const { return m_actions.data(); }
    size_t symbolCount() const { return m_symbolCount; }
    const RuleInfo* ruleData() const { return m_rules.data(); }
    const int* acceptData() const { return m_accept.data(); }

private:
    int dfaNextWide(int state, char16_t c) const;
    GrammarTable m_t;
    size_t m_symbolCount = 0;
    std::vector<int> m_next;
    std::vector<int> m_accept;
    std::vector<RuleInfo> m_rules;
    std::vector<uint> m_actions;
    std::vector<int> m_groupOfStart;
    std::vector<std::vector<char>> m_endReach;
    int m_eof = -1;
    int m_error = -1;
};

class ParseEngine {
public:
    enum Message {
        Empty = 0,
        TokenRead = 1,
        Reduction = 2,
        Accept = 3,
        NotLoadedError = 4,
        LexicalError = 5,
        SyntaxError = 6,
        CommentError = 7,
        InternalError = 8,
    };

    // Loads a compiled grammar table; answers whether it succeeded. A failed load leaves
    // the engine without a table.
    bool loadCompiledGrammar(const QString& path);
    bool loadTable(const QByteArray& bytes);
    void setTable(std::shared_ptr<const PreparedTable> table);
    bool isLoaded() const { return m_table != nullptr; }
    QString loadError() const { return m_loadError; }
    std::shared_ptr<const PreparedTable> table() const { return m_table; }

    // Starts a new parse of the text.
    void openText(const QString& text);
    // Starts a new parse of 8-bit text whose byte b stands for the character chars[b]
    // (a code page): the bytes are read as they are, without a decoded copy. Lines,
    // columns and token texts are those of the decoded text.
    using ByteCharacters = std::array<char16_t, 256>;
    void openBytes(const QByteArray& bytes, const ByteCharacters& chars);
    void setTrimReductions(bool on) { m_trim = on; }
    bool trimReductions() const { return m_trim; }

    // One step. Reduction and TokenRead need no action; the others end a parse.
    Message parse();
    // Steps until a message that ends the parse.
    Message parseAll();

    // Line (counted from 1) where the current token starts, and its column: characters
    // from the start of that line, counted from 1 (a TAB is one character).
    int currentLineNumber() const;
    int currentColumnNumber() const;
    QString currentReductionRuleText() const;
    int currentReductionRuleIndex() const { return m_currentRule; }
    QString currentTokenText() const;
    QString currentTokenName() const;
    QStringList expectedTokenNames() const;
    // Where the current token starts in the text (characters, or bytes of an 8-bit
    // text) and how long it is.
    qsizetype currentTokenStart() const { return m_token.start; }
    qsizetype currentTokenLength() const { return m_token.length; }

    // After a syntax or lexical error: goes on as a compiler does that reports every
    // error of a file. The tokens up to the next ';' of the same level, or the '}' that
    // closes it, are passed over, and the parse resumes in the innermost list of
    // statements, class members or declarations that can take the token after it.
    // Answers false when nothing is left to resume (the end of the text, a comment that
    // is never closed, no table).
    bool recover();

private:
    struct Token {
        int symbol = -1;
        qsizetype start = 0;
        qsizetype length = 0;
    };
    struct StackEntry {
        int state;
        int symbol;
        int rule;
    };
    void restart();
    void push(const StackEntry& e);
    // Where a run of reductions by one-symbol rules ends, for the state below the top,
    // the top state and the lookahead; null where the table is damaged.
    struct UnitChain {
        quint64 key = 0; // 0: an empty slot
        int state = -1;
        int symbol = -1;
        int rule = -1; // the last rule of the run that trimming keeps, or -1
    };
    const UnitChain* unitChain(int below, int top, int symbol);
    struct ByteText byteText();
    template <class Text> Message readToken(const Text& text);
    template <class Text> qsizetype match(const Text& text, qsizetype pos, int& symbol) const;
    // Runs until a message ends the parse or, stepwise, until any message.
    template <bool Stepwise, class Text> Message run(const Text& text);
    // Brings the line count up to the current token's start.
    void locate() const;
    // The next token while passing over text after an error: characters that begin no
    // token are passed over too. False at a comment that is never closed.
    bool readSkipping();
    // Whether parsing may resume on a stack entry: it stands for, or expects, a list of
    // statements, class members or declarations.
    bool isResumePoint(const StackEntry& e) const;

    std::shared_ptr<const PreparedTable> m_table;
    QString m_loadError;
    QString m_text;
    const char16_t* m_chars = nullptr;
    QByteArray m_bytes;
    bool m_byteMode = false;
    ByteCharacters m_textChars {}; // the code page of the bytes being parsed
    // DFA transitions per byte, worked out for m_byteTable and m_byteChars.
    std::vector<int> m_byteNext;
    std::vector<uchar> m_byteStays;
    std::vector<std::string> m_byteGroupEnds; // per group: the one byte string that ends it, or empty
    std::shared_ptr<const PreparedTable> m_byteTable;
    ByteCharacters m_byteChars {};
    bool m_asciiLineEnds = false;
    qsizetype m_len = 0;
    qsizetype m_pos = 0;
    // Lines are counted only when asked for, and only forward from the last answer.
    mutable qsizetype m_linePos = 0;
    mutable qsizetype m_lineStart = 0;
    mutable int m_line = 1;
    Token m_token;
    bool m_haveToken = false;
    bool m_trim = false;
    int m_currentRule = -1;
    Message m_done = Empty;
    qint64 m_reductionsLeft = -1; // reductions allowed until the next shift
    // Runs of one-symbol reductions met so far, hashed by their key (open addressing).
    std::vector<UnitChain> m_chains;
    size_t m_chainCount = 0;
    std::shared_ptr<const PreparedTable> m_chainTable;
    bool m_chainTrim = false;
    // The parse stack: m_depth entries in use, the rest room to grow.
    std::vector<StackEntry> m_stack;
    size_t m_depth = 0;
    // Recovery: the symbols it looks for in the current table, and where it resumed last.
    std::shared_ptr<const PreparedTable> m_recoveryTable;
    int m_semicolon = -1, m_open = -1, m_close = -1;
    std::vector<int> m_lists;
    qsizetype m_resumedAt = -1;
};

} // namespace Gold
