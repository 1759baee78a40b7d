#include "grammar/parseengine.h"

#include <QFile>

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace Gold {

// The text as the lexer reads it: UTF-16 characters, or the bytes of a code page with
// the DFA's transitions worked out per byte.
struct WideText {
    const char16_t* chars;
    const PreparedTable* table;
    char16_t at(qsizetype i) const { return chars[i]; }
    int next(int state, qsizetype i) const { return table->dfaNext(state, chars[i]); }
    // The first CR or LF at or after p, or end.
    qsizetype lineEnd(qsizetype p, qsizetype end) const
    {
        while (p < end && chars[p] != u'\n' && chars[p] != u'\r')
            ++p;
        return p;
    }
};

struct ByteText {
    const uchar* bytes;
    const int* nextByte; // state * 256 + byte
    const uchar* staysByte; // state * 256 + byte: 1 where the byte leads back to the state
    const char16_t* chars;
    bool asciiLineEnds; // bytes 10 and 13, and no others, stand for LF and CR
    const std::string* groupEnds; // per group: the one byte string that ends it, or empty
    char16_t at(qsizetype i) const { return chars[bytes[i]]; }
    int next(int state, qsizetype i) const { return nextByte[size_t(state) * 256 + bytes[i]]; }
    // The end of the run of bytes from p on that keep the DFA in `state`.
    qsizetype stay(int state, qsizetype p, qsizetype end) const
    {
        const uchar* loop = staysByte + size_t(state) * 256;
        while (p < end && loop[bytes[p]])
            ++p;
        return p;
    }
    qsizetype lineEnd(qsizetype p, qsizetype end) const
    {
        if (!asciiLineEnds) {
            while (p < end && at(p) != u'\n' && at(p) != u'\r')
                ++p;
            return p;
        }
        // Line comments are a quarter of a script tree: searched for, not stepped through.
        const void* lf = std::memchr(bytes + p, '\n', size_t(end - p));
        const qsizetype e = lf ? static_cast<const uchar*>(lf) - bytes : end;
        const void* cr = std::memchr(bytes + p, '\r', size_t(e - p));
        return cr ? static_cast<const uchar*>(cr) - bytes : e;
    }
};

// Closes a group that one byte string ends (a comment's "*/") by searching for that
// string from `*p` on: `*p` becomes the end of its first place, or `len` where it never
// comes (`*closed` says which). False, and nothing done, where the group's end is no
// such string or the text is not read by bytes.
static bool closeGroupBySearch(const ByteText& text, int group, qsizetype len, qsizetype* p, bool* closed)
{
    const std::string& lit = text.groupEnds[size_t(group)];
    if (lit.empty())
        return false;
    *closed = false;
    for (qsizetype at = *p; at < len;) {
        const void* hit = std::memchr(text.bytes + at, lit[0], size_t(len - at));
        if (!hit)
            break;
        at = static_cast<const uchar*>(hit) - text.bytes;
        if (size_t(len - at) >= lit.size() && std::memcmp(text.bytes + at, lit.data(), lit.size()) == 0) {
            *p = at + qsizetype(lit.size());
            *closed = true;
            return true;
        }
        ++at;
    }
    *p = len;
    return true;
}
template <class Text> static bool closeGroupBySearch(const Text&, int, qsizetype, qsizetype*, bool*)
{
    return false;
}

// ---- prepared table ----

PreparedTable::PreparedTable(GrammarTable t)
    : m_t(std::move(t))
{
    const size_t nd = m_t.dfa.size();
    m_symbolCount = m_t.symbols.size();
    m_next.assign(nd * 256, -1);
    for (size_t s = 0; s < nd; ++s)
        for (const DfaEdge& e : m_t.dfa[s].edges)
            for (const CharRange& r : m_t.charSets[size_t(e.charSet)].ranges)
                for (uint c = r.first; c <= r.last && c < 256; ++c)
                    if (m_next[s * 256 + c] < 0) // the first edge holding a character wins
                        m_next[s * 256 + c] = e.target;
    m_actions.assign(m_t.lalr.size() * m_symbolCount, 0);
    for (size_t s = 0; s < m_t.lalr.size(); ++s)
        for (const LalrAction& a : m_t.lalr[s].actions) {
            uint& slot = m_actions[s * m_symbolCount + size_t(a.symbol)];
            if (slot == 0)
                slot = (uint(a.type) << 24) | uint(a.target & 0xFFFFFF);
        }
    m_accept.resize(nd);
    for (size_t s = 0; s < nd; ++s)
        m_accept[s] = m_t.dfa[s].acceptSymbol;
    m_rules.reserve(m_t.rules.size());
    for (const Rule& r : m_t.rules)
        m_rules.push_back({ r.head, int(r.symbols.size()),
            r.symbols.size() == 1 && m_t.symbols[size_t(r.symbols[0])].kind == SymbolKind::Nonterminal });
    for (size_t i = 0; i < m_symbolCount; ++i) {
        if (m_t.symbols[i].kind == SymbolKind::End && m_eof < 0)
            m_eof = int(i);
        if (m_t.symbols[i].kind == SymbolKind::Error && m_error < 0)
            m_error = int(i);
    }
    m_groupOfStart.assign(m_symbolCount, -1);
    m_endReach.resize(m_t.groups.size());
    for (size_t g = 0; g < m_t.groups.size(); ++g) {
        const Group& grp = m_t.groups[g];
        if (m_groupOfStart[size_t(grp.start)] < 0)
            m_groupOfStart[size_t(grp.start)] = int(g);
        // States from which the end symbol is still reachable: fixpoint over the edges.
        std::vector<char>& reach = m_endReach[g];
        reach.assign(nd, 0);
        if (grp.end < 0)
            continue;
        for (size_t s = 0; s < nd; ++s)
            reach[s] = m_t.dfa[s].acceptSymbol == grp.end;
        for (bool changed = true; changed;) {
            changed = false;
            for (size_t s = 0; s < nd; ++s) {
                if (reach[s])
                    continue;
                for (const DfaEdge& e : m_t.dfa[s].edges)
                    if (reach[size_t(e.target)]) {
                        reach[s] = 1;
                        changed = true;
                        break;
                    }
            }
        }
    }
}

int PreparedTable::dfaNextWide(int state, char16_t c) const
{
    for (const DfaEdge& e : m_t.dfa[size_t(state)].edges)
        if (m_t.charSets[size_t(e.charSet)].contains(c))
            return e.target;
    return -1;
}

// ---- engine ----

bool ParseEngine::loadCompiledGrammar(const QString& path)
{
    QFile f(path);
    m_table.reset();
    if (!f.open(QIODevice::ReadOnly)) {
        m_loadError = QStringLiteral("Datei nicht lesbar");
        return false;
    }
    if (f.size() > 64 * 1024 * 1024) {
        m_loadError = QStringLiteral("Datei zu groß");
        return false;
    }
    return loadTable(f.readAll());
}

bool ParseEngine::loadTable(const QByteArray& bytes)
{
    GrammarTable t;
    m_table.reset();
    m_loadError.clear();
    if (!readTable(bytes, t, &m_loadError))
        return false;
    m_table = std::make_shared<const PreparedTable>(std::move(t));
    restart();
    return true;
}

void ParseEngine::setTable(std::shared_ptr<const PreparedTable> table)
{
    // The stack holds states of the table it was built with: a new table parses the
    // open text from its start.
    m_table = std::move(table);
    restart();
}

void ParseEngine::openText(const QString& text)
{
    // A table cannot hold NUL in a character set (its strings end there), so a NUL can
    // never be read as part of a token: the text ends at its first NUL, as the game's
    // tools read such files.
    const qsizetype nul = text.indexOf(QChar(0));
    m_text = nul < 0 ? text : text.left(nul);
    m_bytes.clear();
    m_byteMode = false;
    m_chars = reinterpret_cast<const char16_t*>(m_text.constData());
    m_len = m_text.size();
    restart();
}

void ParseEngine::openBytes(const QByteArray& bytes, const ByteCharacters& chars)
{
    const qsizetype nul = bytes.indexOf('\0');
    m_bytes = nul < 0 ? bytes : bytes.left(nul);
    m_text.clear();
    m_byteMode = true;
    m_chars = nullptr;
    m_len = m_bytes.size();
    m_textChars = chars;
    restart();
}

ByteText ParseEngine::byteText()
{
    // The byte transitions are worked out once per table and code page.
    if (m_byteTable != m_table || m_byteChars != m_textChars) {
        const PreparedTable& t = *m_table;
        const size_t nd = t.table().dfa.size();
        m_byteNext.assign(nd * 256, -1);
        m_byteStays.assign(nd * 256, 0);
        for (size_t st = 0; st < nd; ++st)
            for (size_t b = 0; b < 256; ++b) {
                const int next = t.dfaNext(int(st), m_textChars[b]);
                m_byteNext[st * 256 + b] = next;
                m_byteStays[st * 256 + b] = next == int(st);
            }
        m_byteTable = m_table;
        m_byteChars = m_textChars;
        int lf = 0, cr = 0;
        for (char16_t c : m_byteChars) {
            lf += c == u'\n';
            cr += c == u'\r';
        }
        m_asciiLineEnds = lf == 1 && cr == 1 && m_byteChars[10] == u'\n' && m_byteChars[13] == u'\r';
        // A group whose end the DFA matches in exactly one byte string (a comment's
        // "*/") is closed by searching for that string instead of stepping the DFA
        // through every byte of the group: a chain of states from the initial one, each
        // with exactly one byte that keeps the end reachable, the last one accepting it.
        const GrammarTable& g = t.table();
        m_byteGroupEnds.assign(g.groups.size(), std::string());
        for (size_t gi = 0; gi < g.groups.size(); ++gi) {
            const int end = g.groups[gi].end;
            if (end < 0)
                continue;
            std::string literal;
            int state = g.initialDfa;
            bool single = true;
            for (;;) {
                int only = -1;
                for (int b = 0; b < 256 && single; ++b) {
                    const int next = m_byteNext[size_t(state) * 256 + size_t(b)];
                    if (next >= 0 && t.mayEndGroup(int(gi), next))
                        single = only < 0 ? (only = b, true) : false;
                }
                if (t.accept(state) == end) {
                    single = single && only < 0 && !literal.empty();
                    break;
                }
                if (!single || only < 0 || literal.size() >= 8) {
                    single = false;
                    break;
                }
                literal += char(only);
                state = m_byteNext[size_t(state) * 256 + size_t(only)];
            }
            if (single)
                m_byteGroupEnds[gi] = literal;
        }
    }
    return { reinterpret_cast<const uchar*>(m_bytes.constData()), m_byteNext.data(), m_byteStays.data(),
        m_byteChars.data(), m_asciiLineEnds, m_byteGroupEnds.data() };
}

void ParseEngine::restart()
{
    m_pos = 0;
    m_linePos = 0;
    m_lineStart = 0;
    m_line = 1;
    m_token = Token();
    m_haveToken = false;
    m_currentRule = -1;
    m_done = Empty;
    m_reductionsLeft = -1;
    m_depth = 0;
    m_resumedAt = -1;
    if (m_table)
        push({ m_table->table().initialLalr, -1, -1 });
}

void ParseEngine::locate() const
{
    // Lines end at CR LF, LF or CR. Tokens only move forward, so the count goes on from
    // where the last question left it; a question about an earlier place starts over.
    const qsizetype pos = std::clamp<qsizetype>(m_token.start, 0, m_len);
    if (pos < m_linePos) {
        m_linePos = 0;
        m_lineStart = 0;
        m_line = 1;
    }
    auto at = [this](qsizetype i) { return m_byteMode ? m_textChars[uchar(m_bytes[i])] : m_chars[i]; };
    for (qsizetype i = m_linePos; i < pos; ++i) {
        const char16_t c = at(i);
        if (c == u'\n' || (c == u'\r' && (i + 1 >= m_len || at(i + 1) != u'\n'))) {
            ++m_line;
            m_lineStart = i + 1;
        }
    }
    m_linePos = pos;
}

int ParseEngine::currentLineNumber() const
{
    locate();
    return m_line;
}

int ParseEngine::currentColumnNumber() const
{
    locate();
    return int(m_linePos - m_lineStart) + 1;
}

template <class Text> qsizetype ParseEngine::match(const Text& text, qsizetype pos, int& symbol) const
{
    const PreparedTable& t = *m_table;
    const int* const accept = t.acceptData();
    int state = t.table().initialDfa;
    qsizetype best = 0;
    symbol = -1;
    for (qsizetype p = pos; p < m_len;) {
        state = text.next(state, p);
        if (state < 0)
            break;
        ++p;
        if constexpr (std::is_same_v<Text, ByteText>) {
            // A run of bytes that keeps the DFA in its state (the rest of a name, of a
            // string, of blanks) is passed in one go: each step of it depends on no other.
            p = text.stay(state, p, m_len);
        }
        const int acc = accept[state];
        if (acc >= 0) {
            symbol = acc;
            best = p - pos;
        }
    }
    return best;
}

template <class Text> ParseEngine::Message ParseEngine::readToken(const Text& text)
{
    const PreparedTable& t = *m_table;
    const GrammarTable& g = t.table();
    for (;;) {
        if (m_pos >= m_len) {
            m_token = { t.eofSymbol(), m_pos, 0 };
            return Empty;
        }
        int sym;
        const qsizetype len = match(text, m_pos, sym);
        if (sym < 0) {
            m_token = { t.errorSymbol(), m_pos, 1 };
            return LexicalError;
        }
        const SymbolKind kind = g.symbols[size_t(sym)].kind;
        const int group = t.groupOfStart(sym);
        if (group >= 0) {
            const Group& grp = g.groups[size_t(group)];
            const qsizetype start = m_pos;
            qsizetype p = m_pos + len;
            bool closed = false;
            if (grp.end < 0) {
                p = text.lineEnd(p, m_len);
                closed = true;
            } else if (!closeGroupBySearch(text, group, m_len, &p, &closed)) {
                // Character by character: only the end symbol itself closes the group,
                // so a quote or another comment start inside it changes nothing.
                const int init = g.initialDfa;
                while (p < m_len) {
                    int state = text.next(init, p);
                    qsizetype q = p, endAt = -1;
                    while (state >= 0 && t.mayEndGroup(group, state)) {
                        ++q;
                        if (t.accept(state) == grp.end)
                            endAt = q;
                        if (q >= m_len)
                            break;
                        state = text.next(state, q);
                    }
                    if (endAt >= 0) {
                        p = endAt;
                        closed = true;
                        break;
                    }
                    ++p;
                }
            }
            if (!closed) {
                m_token = { sym, start, p - start };
                return CommentError;
            }
            const int container = grp.container;
            m_pos = p;
            if (container < 0 || g.symbols[size_t(container)].kind == SymbolKind::Noise)
                continue;
            m_token = { container, start, p - start };
            return Empty;
        }
        if (kind == SymbolKind::Noise) {
            m_pos += len;
            continue;
        }
        // Everything else is a token for the parser; a stray comment end outside a
        // comment has no action there and so becomes a syntax error at its place.
        if (kind == SymbolKind::Error) {
            m_token = { sym, m_pos, len };
            return LexicalError;
        }
        m_token = { sym, m_pos, len };
        m_pos += len;
        return Empty;
    }
}

template <bool Stepwise, class Text> ParseEngine::Message ParseEngine::run(const Text& text)
{
    if (m_done != Empty)
        return m_done;
    if (m_depth == 0)
        push({ m_table->table().initialLalr, -1, -1 });
    const PreparedTable& t = *m_table;
    const size_t ruleCount = t.table().rules.size();
    const uint* const actions = t.actionData();
    const size_t symbols = t.symbolCount();
    const PreparedTable::RuleInfo* const rules = t.ruleData();
    // The stack and the reduction budget live in locals while the loop runs and go
    // back to the members whenever it returns.
    StackEntry* stack = m_stack.data();
    size_t room = m_stack.size();
    size_t depth = m_depth;
    qint64 reductionsLeft = m_reductionsLeft;
    auto leave = [&](Message m) {
        m_depth = depth;
        m_reductionsLeft = reductionsLeft;
        return m;
    };
    auto grow = [&] {
        m_stack.resize(room * 2);
        stack = m_stack.data();
        room = m_stack.size();
    };
    for (;;) {
        if (!m_haveToken) {
            const Message m = readToken(text);
            if (m != Empty)
                return leave(m_done = m);
            m_haveToken = true;
            if constexpr (Stepwise)
                return leave(TokenRead);
        }
        const int symbol = m_token.symbol;
        // Reductions do not read the next token, so they run in a loop of their own.
        for (;;) {
            const uint act = actions[size_t(stack[depth - 1].state) * symbols + size_t(symbol)];
            const int target = int(act & 0xFFFFFF);
            switch (LalrActionType(act >> 24)) {
            case LalrActionType::Shift:
                if (depth == room)
                    grow();
                stack[depth++] = { target, symbol, -1 };
                m_haveToken = false;
                reductionsLeft = -1;
                break;
            case LalrActionType::Reduce: {
                // A sound table reduces only so often before the next shift; a damaged
                // one may loop through empty or unit rules for ever.
                if (reductionsLeft < 0)
                    reductionsLeft = qint64(depth + 16) * qint64(ruleCount + 1) * 2;
                if (reductionsLeft-- == 0)
                    return leave(m_done = InternalError);
                if constexpr (!Stepwise) {
                    // A run of reductions by rules of one symbol (<Value> ::= <Reference>,
                    // ...) only replaces the top of the stack, and where it ends depends
                    // on nothing but the state below, the top state and the lookahead:
                    // it is worked out once and then taken in one step.
                    if (rules[target].length == 1 && depth >= 2) {
                        if (const UnitChain* c = unitChain(stack[depth - 2].state, stack[depth - 1].state, symbol)) {
                            StackEntry& top = stack[depth - 1];
                            top.state = c->state;
                            top.symbol = c->symbol;
                            if (c->rule >= 0)
                                top.rule = m_currentRule = c->rule;
                            continue;
                        }
                    }
                }
                const PreparedTable::RuleInfo& r = rules[target];
                const size_t n = size_t(r.length);
                if (depth <= n)
                    return leave(m_done = InternalError);
                const bool trimmed = m_trim && r.trimmable;
                const int keptRule = stack[depth - 1].rule;
                depth -= n;
                const uint go = actions[size_t(stack[depth - 1].state) * symbols + size_t(r.head)];
                if (LalrActionType(go >> 24) != LalrActionType::Goto)
                    return leave(m_done = InternalError);
                if (depth == room)
                    grow();
                stack[depth++] = { int(go & 0xFFFFFF), r.head, trimmed ? keptRule : target };
                if (trimmed)
                    continue;
                m_currentRule = target;
                if constexpr (Stepwise)
                    return leave(Reduction);
                continue;
            }
            case LalrActionType::Accept:
                m_currentRule = stack[depth - 1].rule;
                return leave(m_done = Accept);
            case LalrActionType::Goto:
                return leave(m_done = InternalError);
            default:
                return leave(m_done = SyntaxError);
            }
            break; // shifted: the next token
        }
    }
}

const ParseEngine::UnitChain* ParseEngine::unitChain(int below, int top, int symbol)
{
    if (quint64(below) >= (quint64(1) << 24) || quint64(top) >= (quint64(1) << 24) || quint64(symbol) >= (quint64(1) << 16))
        return nullptr;
    if (m_chainTable != m_table || m_chainTrim != m_trim || m_chains.empty()) {
        m_chains.assign(1024, UnitChain());
        m_chainCount = 0;
        m_chainTable = m_table;
        m_chainTrim = m_trim;
    }
    const quint64 key = ((quint64(below) << 40) | (quint64(top) << 16) | quint64(symbol)) + 1;
    size_t mask = m_chains.size() - 1;
    size_t i = size_t((key * 0x9E3779B97F4A7C15ull) >> 32) & mask;
    for (; m_chains[i].key != 0; i = (i + 1) & mask)
        if (m_chains[i].key == key)
            return &m_chains[i];

    // Not met before: follow the reductions as the loop would.
    const PreparedTable& t = *m_table;
    UnitChain c;
    c.key = key;
    int state = top;
    const size_t limit = t.table().rules.size() + 1;
    for (size_t steps = 0;; ++steps) {
        const uint act = t.action(state, symbol);
        if (LalrActionType(act >> 24) != LalrActionType::Reduce)
            break;
        const int r = int(act & 0xFFFFFF);
        const PreparedTable::RuleInfo& info = t.rule(r);
        if (info.length != 1)
            break;
        const uint go = t.action(below, info.head);
        // A damaged table (a missing goto, a circle of rules) is left to the loop, which
        // reports it.
        if (LalrActionType(go >> 24) != LalrActionType::Goto || steps > limit)
            return nullptr;
        if (!(m_trim && info.trimmable))
            c.rule = r;
        c.symbol = info.head;
        state = int(go & 0xFFFFFF);
    }
    c.state = state;
    if (2 * (m_chainCount + 1) > m_chains.size()) {
        std::vector<UnitChain> old(m_chains.size() * 2);
        old.swap(m_chains);
        mask = m_chains.size() - 1;
        for (const UnitChain& o : old) {
            if (o.key == 0)
                continue;
            size_t j = size_t((o.key * 0x9E3779B97F4A7C15ull) >> 32) & mask;
            while (m_chains[j].key != 0)
                j = (j + 1) & mask;
            m_chains[j] = o;
        }
        i = size_t((key * 0x9E3779B97F4A7C15ull) >> 32) & mask;
        while (m_chains[i].key != 0)
            i = (i + 1) & mask;
    }
    m_chains[i] = c;
    ++m_chainCount;
    return &m_chains[i];
}

void ParseEngine::push(const StackEntry& e)
{
    if (m_depth == m_stack.size())
        m_stack.resize(std::max<size_t>(64, m_depth * 2));
    m_stack[m_depth++] = e;
}

ParseEngine::Message ParseEngine::parse()
{
    if (!m_table)
        return NotLoadedError;
    if (m_byteMode)
        return run<true>(byteText());
    return run<true>(WideText { m_chars, m_table.get() });
}

ParseEngine::Message ParseEngine::parseAll()
{
    // The same steps as parse() until a message ends the run, without returning for
    // each token and reduction.
    if (!m_table)
        return NotLoadedError;
    if (m_byteMode)
        return run<false>(byteText());
    return run<false>(WideText { m_chars, m_table.get() });
}

// ---- recovery ----

bool ParseEngine::readSkipping()
{
    for (;;) {
        const Message m = m_byteMode ? readToken(byteText()) : readToken(WideText { m_chars, m_table.get() });
        if (m == Empty) {
            m_haveToken = true;
            return true;
        }
        if (m != LexicalError) {
            m_done = m;
            return false;
        }
        // A character that begins no token is passed over like a token.
        m_pos = m_token.start + std::max<qsizetype>(1, m_token.length);
    }
}

bool ParseEngine::isResumePoint(const StackEntry& e) const
{
    for (int list : m_lists) {
        if (e.symbol == list)
            return true;
        if (LalrActionType(m_table->action(e.state, list) >> 24) == LalrActionType::Goto)
            return true;
    }
    return false;
}

bool ParseEngine::recover()
{
    if (!m_table || (m_done != SyntaxError && m_done != LexicalError))
        return false;
    const PreparedTable& t = *m_table;
    if (m_recoveryTable != m_table) {
        const GrammarTable& g = t.table();
        m_semicolon = g.symbolIndex(QStringLiteral(";"), SymbolKind::Terminal);
        m_open = g.symbolIndex(QStringLiteral("{"), SymbolKind::Terminal);
        m_close = g.symbolIndex(QStringLiteral("}"), SymbolKind::Terminal);
        m_lists.clear();
        for (const char* n : { "Statements", "Members", "Declarations" }) {
            const int i = g.symbolIndex(QString::fromLatin1(n), SymbolKind::Nonterminal);
            if (i >= 0)
                m_lists.push_back(i);
        }
        m_recoveryTable = m_table;
    }
    if (m_lists.empty() || m_depth == 0)
        return false;
    // The offending token: a character that begins no token is passed over at once; a
    // token the parse already resumed at (it could start nothing there) goes too.
    bool drop = false;
    if (m_done == LexicalError) {
        m_pos = m_token.start + std::max<qsizetype>(1, m_token.length);
        m_haveToken = false;
    } else {
        drop = m_token.start == m_resumedAt;
    }
    m_done = Empty;
    m_reductionsLeft = -1;
    int level = 0;
    for (;;) {
        if (!m_haveToken && !readSkipping())
            return false;
        const int s = m_token.symbol;
        if (s == t.eofSymbol())
            return false;
        bool sync = false;
        if (drop) {
            // The token the parse resumed at, or one nothing could take: passed over.
            // A ';' or '}' passed over so ends the error at once.
            drop = false;
            m_haveToken = false;
            if (s == m_open)
                ++level;
            if ((s != m_semicolon && s != m_close) || level != 0)
                continue;
            sync = true;
        } else if (s == m_open) {
            ++level;
        } else if (s == m_close) {
            if (level == 0) {
                sync = true; // closes the block the error stands in: it is parsed
            } else if (--level == 0) {
                sync = true;
                m_haveToken = false;
            }
        } else if (s == m_semicolon && level == 0) {
            sync = true;
            m_haveToken = false;
        }
        if (!sync) {
            m_haveToken = false;
            continue;
        }
        for (;;) {
            if (!m_haveToken && !readSkipping())
                return false;
            // The innermost list that can take the token goes on; what stood above it
            // is given up. The end of the text is taken by the file's declarations.
            size_t innermost = 0;
            for (size_t d = m_depth; d >= 1; --d) {
                const StackEntry& e = m_stack[d - 1];
                if (!isResumePoint(e))
                    continue;
                if (innermost == 0)
                    innermost = d;
                const uint act = t.action(e.state, m_token.symbol);
                if (act != 0 && LalrActionType(act >> 24) != LalrActionType::Goto) {
                    m_depth = d;
                    m_resumedAt = m_token.start;
                    return true;
                }
            }
            if (m_token.symbol == t.eofSymbol() || innermost == 0)
                return false;
            // A ';' or '}' that nothing can take is passed over; any other token is an
            // error of its own, reported when the parse meets it in the innermost list.
            if (m_token.symbol == m_semicolon || m_token.symbol == m_close) {
                m_haveToken = false;
                continue;
            }
            m_depth = innermost;
            m_resumedAt = m_token.start;
            return true;
        }
    }
}

QString ParseEngine::currentReductionRuleText() const
{
    return m_table ? m_table->table().ruleText(m_currentRule) : QString();
}

QString ParseEngine::currentTokenText() const
{
    if (m_token.start < 0 || m_token.start > m_len)
        return QString();
    if (!m_byteMode)
        return m_text.mid(m_token.start, m_token.length);
    const qsizetype n = std::min(m_token.length, m_len - m_token.start);
    QString out(n, Qt::Uninitialized);
    for (qsizetype i = 0; i < n; ++i)
        out[i] = QChar(m_textChars[uchar(m_bytes[m_token.start + i])]);
    return out;
}

QString ParseEngine::currentTokenName() const
{
    if (!m_table || m_token.symbol < 0)
        return QString();
    return m_table->table().symbols[size_t(m_token.symbol)].name;
}

QStringList ParseEngine::expectedTokenNames() const
{
    QStringList out;
    if (!m_table || m_depth == 0)
        return out;
    const GrammarTable& g = m_table->table();
    const int state = m_stack[m_depth - 1].state;
    if (state < 0 || size_t(state) >= g.lalr.size())
        return out;
    for (const LalrAction& a : g.lalr[size_t(state)].actions) {
        const SymbolKind k = g.symbols[size_t(a.symbol)].kind;
        if (k == SymbolKind::Terminal || k == SymbolKind::End)
            out << g.symbols[size_t(a.symbol)].name;
    }
    return out;
}

} // namespace Gold
