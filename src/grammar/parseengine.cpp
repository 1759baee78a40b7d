#include "grammar/parseengine.h"

#include <QFile>

#include <algorithm>

namespace Gold {

// The text as the lexer reads it: UTF-16 characters, or the bytes of a code page with
// the DFA's transitions worked out per byte.
struct WideText {
    const char16_t* chars;
    const PreparedTable* table;
    char16_t at(qsizetype i) const { return chars[i]; }
    int next(int state, qsizetype i) const { return table->dfaNext(state, chars[i]); }
};

struct ByteText {
    const uchar* bytes;
    const int* nextByte; // state * 256 + byte
    const char16_t* chars;
    char16_t at(qsizetype i) const { return chars[bytes[i]]; }
    int next(int state, qsizetype i) const { return nextByte[size_t(state) * 256 + bytes[i]]; }
};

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
    return true;
}

void ParseEngine::setTable(std::shared_ptr<const PreparedTable> table)
{
    m_table = std::move(table);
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
        for (size_t st = 0; st < nd; ++st)
            for (size_t b = 0; b < 256; ++b)
                m_byteNext[st * 256 + b] = t.dfaNext(int(st), m_textChars[b]);
        m_byteTable = m_table;
        m_byteChars = m_textChars;
    }
    return { reinterpret_cast<const uchar*>(m_bytes.constData()), m_byteNext.data(), m_byteChars.data() };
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
    m_stack.clear();
    if (m_table)
        m_stack.push_back({ m_table->table().initialLalr, -1, -1 });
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
    int state = t.table().initialDfa;
    qsizetype best = 0;
    symbol = -1;
    for (qsizetype p = pos; p < m_len;) {
        state = text.next(state, p);
        if (state < 0)
            break;
        ++p;
        const int acc = t.accept(state);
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
                while (p < m_len && text.at(p) != u'\n' && text.at(p) != u'\r')
                    ++p;
                closed = true;
            } else {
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
    if (!m_table)
        return NotLoadedError;
    if (m_done != Empty)
        return m_done;
    if (m_stack.empty())
        m_stack.push_back({ m_table->table().initialLalr, -1, -1 });
    const PreparedTable& t = *m_table;
    const size_t ruleCount = t.table().rules.size();
    for (;;) {
        if (!m_haveToken) {
            const Message m = readToken(text);
            if (m != Empty)
                return m_done = m;
            m_haveToken = true;
            if constexpr (Stepwise)
                return TokenRead;
        }
        const uint act = t.action(m_stack.back().state, m_token.symbol);
        const int target = int(act & 0xFFFFFF);
        switch (LalrActionType(act >> 24)) {
        case LalrActionType::Shift:
            m_stack.push_back({ target, m_token.symbol, -1 });
            m_haveToken = false;
            m_reductionsLeft = -1;
            continue;
        case LalrActionType::Reduce: {
            // A sound table reduces only so often before the next shift; a damaged one
            // may loop through empty or unit rules for ever.
            if (m_reductionsLeft < 0)
                m_reductionsLeft = qint64(m_stack.size() + 16) * qint64(ruleCount + 1) * 2;
            if (m_reductionsLeft-- == 0)
                return m_done = InternalError;
            const PreparedTable::RuleInfo& r = t.rule(target);
            const size_t n = size_t(r.length);
            if (m_stack.size() <= n)
                return m_done = InternalError;
            const bool trimmed = m_trim && r.trimmable;
            const int keptRule = m_stack.back().rule;
            m_stack.resize(m_stack.size() - n);
            const uint go = t.action(m_stack.back().state, r.head);
            if (LalrActionType(go >> 24) != LalrActionType::Goto)
                return m_done = InternalError;
            m_stack.push_back({ int(go & 0xFFFFFF), r.head, trimmed ? keptRule : target });
            if (trimmed)
                continue;
            m_currentRule = target;
            if constexpr (Stepwise)
                return Reduction;
            continue;
        }
        case LalrActionType::Accept:
            m_currentRule = m_stack.back().rule;
            return m_done = Accept;
        case LalrActionType::Goto:
            return m_done = InternalError;
        default:
            return m_done = SyntaxError;
        }
    }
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
    if (!m_table || m_stack.empty())
        return out;
    const GrammarTable& g = m_table->table();
    const int state = m_stack.back().state;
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
