/*
 * Maps highlighting group names to colour-table slots and builds a byte-wise styler from a
 * LanguageDefinition. The DefinitionStyler constructor turns each group into either a delimited
 * span with start and end tokens or a set of upper-cased keywords. It also records the contexts,
 * top level or inside a given delimited group, where each group may appear. style() writes one
 * style per byte and keeps the stack of open spans as a single interned node id, so a line's end
 * state is one int that can be passed back to resume.
 */
#include "editor/languagedefinition.h"

#include <QChar>

#include <algorithm>

// The 13 entries line up with the indexes 0..12 used by colourTableIndexOfGroup and
// colourTableCaption.
ColourTable defaultColourTable()
{
    return {bgr(0, 0, 0),     bgr(0, 0, 192),     bgr(255, 0, 0),   bgr(255, 128, 0), bgr(0, 128, 0),
            bgr(128, 64, 64), bgr(128, 0, 128),   bgr(0, 192, 0),   bgr(128, 128, 128),
            bgr(128, 128, 0), bgr(255, 128, 0),   bgr(255, 0, 255), bgr(255, 0, 0)};
}

int colourTableIndexOfGroup(const QString& name)
{
    static const struct {
        const char* group;
        int index;
    } kMap[] = {{"Text", 0},        {"Keywords1", 1}, {"Keywords2", 2},     {"Keywords3", 3}, {"Keywords4", 4},
                {"Keywords5", 5},   {"Keywords6", 6}, {"Line Comments", 7}, {"Comments", 7},  {"Strings", 8},
                {"Instancen", 9},   {"Func", 10},     {"Var", 11},          {"Const", 12}};
    // Matching is exact and case-sensitive. Both comment group names share index 7, and any other
    // name gives -1.
    for (const auto& m : kMap)
        if (name == QLatin1String(m.group))
            return m.index;
    return -1;
}

QString colourTableCaption(int index)
{
    switch (index) {
    case 0: return QStringLiteral("Text");
    case 1: case 2: case 3: case 4: case 5: case 6: return QStringLiteral("Schlüsselwörter %1").arg(index);
    case 7: return QStringLiteral("Kommentare");
    case 8: return QStringLiteral("Zeichenketten");
    case 9: return QStringLiteral("Instanzen");
    case 10: return QStringLiteral("Funktionen");
    case 11: return QStringLiteral("Variablen");
    case 12: return QStringLiteral("Konstanten");
    default: return {};
    }
}

int LanguageDefinition::indexOf(const QString& groupName) const
{
    for (int i = 0; i < groups.size(); ++i)
        if (groups[i].name == groupName)
            return i;
    return -1;
}

TokenGroup* LanguageDefinition::group(const QString& groupName)
{
    const int i = indexOf(groupName);
    return i < 0 ? nullptr : &groups[i];
}

namespace {

inline bool isWordByte(unsigned char c)
{
    // Every byte from 0x80 up counts, so all bytes of a UTF-8 multi-byte character stay inside one
    // word.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c >= 0x80;
}

inline bool matchAt(const char* text, qsizetype pos, qsizetype len, const std::string& tok)
{
    const qsizetype n = qsizetype(tok.size());
    // An empty token never matches, and a token that would run past len is rejected before
    // comparing, so no byte beyond the text is read.
    return n > 0 && pos + n <= len && std::char_traits<char>::compare(text + pos, tok.data(), size_t(n)) == 0;
}

} // namespace

void upperUtf8(const char* word, qsizetype len, std::string& out)
{
    // Pure ASCII is upper-cased in place, e.g. "func" becomes "FUNC". The first byte at or above
    // 0x80 stops the loop, and the whole word is then redone through QString.
    out.assign(word, size_t(len));
    bool ascii = true;
    for (char& c : out) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    }
    if (ascii)
        return;
    QString s = QString::fromUtf8(word, len);
    for (QChar& c : s)
        c = c.toUpper();
    const QByteArray u = s.toUtf8();
    out.assign(u.constData(), size_t(u.size()));
}

DefinitionStyler::DefinitionStyler(const LanguageDefinition& def)
{
    const int n = int(def.groups.size());
    m_groups.resize(size_t(n));
    // Context 0 is top level and context i + 1 is inside delimited group i, hence n + 1 contexts,
    // each with one allowed flag per group.
    m_contexts.resize(size_t(n + 1));
    for (auto& c : m_contexts)
        c.wordAllowed.assign(size_t(n), 0);
    // Node 0 is the root state: no group, no end token, and itself as parent.
    m_nodes.push_back({0, -1, -1});

    // The upper-cased words, all in one pool; the table takes its views once the pool
    // is complete.
    std::vector<std::pair<size_t, size_t>> spans; // offset, length per word
    std::vector<int> spanGroup;
    {
        size_t total = 0;
        for (const TokenGroup& tg : def.groups)
            if (!tg.delimited)
                for (const QString& w : tg.startTokens)
                    total += size_t(w.size()) * 3;
        m_pool.reserve(total);
    }
    std::string key;
    for (int i = 0; i < n; ++i) {
        const TokenGroup& tg = def.groups[i];
        Group& g = m_groups[size_t(i)];
        g.delimited = tg.delimited;
        g.scope = tg.scope;
        g.endsAtLineEnd = tg.endsAtLineEnd || tg.endTokens.isEmpty();
        // The contexts this group may appear in.
        std::vector<int> where;
        if (tg.topLevel)
            where.push_back(0);
        for (const QString& p : tg.parents) {
            const int pi = def.indexOf(p);
            if (pi >= 0 && def.groups[pi].delimited)
                where.push_back(pi + 1);
        }
        if (tg.delimited) {
            for (const QString& s : tg.startTokens)
                g.starts.push_back(s.toStdString());
            for (const QString& e : tg.endTokens)
                g.ends.push_back(e.toStdString());
            for (int c : where) {
                Context& ctx = m_contexts[size_t(c)];
                ctx.spans.push_back(i);
                for (const auto& s : g.starts)
                    if (!s.empty())
                        ctx.firstByte[static_cast<unsigned char>(s[0])] = true;
            }
        } else {
            for (int c : where) {
                m_contexts[size_t(c)].wordAllowed[size_t(i)] = 1;
                m_contexts[size_t(c)].anyWords = true;
            }
            for (const QString& w : tg.startTokens) {
                if (w.isEmpty())
                    continue;
                const QByteArray u = w.toUtf8();
                upperUtf8(u.constData(), u.size(), key);
                spans.emplace_back(m_pool.size(), key.size());
                spanGroup.push_back(i);
                m_pool += key;
            }
        }
    }
    m_words.reserve(spans.size());
    for (size_t k = 0; k < spans.size(); ++k) {
        // The views are taken only now, after the pool has stopped growing, so no append can move
        // the bytes under them.
        const std::string_view v(m_pool.data() + spans[k].first, spans[k].second);
        const int gi = spanGroup[k];
        const auto [it, added] = m_words.emplace(v, gi);
        // The first group to list a word keeps it in m_words. A later group with the same word is
        // added once to m_moreGroups, e.g. a word in groups 2 and 5 maps to 2, with 5 kept as an
        // alternative.
        if (added || it->second == gi)
            continue;
        auto& more = m_moreGroups[v];
        if (std::find(more.begin(), more.end(), gi) == more.end())
            more.push_back(gi);
    }
}

int DefinitionStyler::push(int state, int group, int endToken)
{
    // The key packs the parent state in the high 32 bits, the group from bit 12 and endToken + 1
    // in the low 12 bits. For example, state 3, group 2, endToken -1 gives 0x300002000. Equal
    // pushes return the same id.
    const quint64 key = (quint64(quint32(state)) << 32) | (quint64(quint32(group)) << 12) | quint64(endToken + 1);
    auto it = m_children.find(key);
    if (it != m_children.end())
        return it->second;
    const int id = int(m_nodes.size());
    m_nodes.push_back({state, group, endToken});
    m_children.emplace(key, id);
    return id;
}

int DefinitionStyler::depth(int state) const
{
    int d = 0;
    while (state > 0) {
        ++d;
        state = m_nodes[size_t(state)].parent;
    }
    return d;
}

int DefinitionStyler::wordGroup(const char* word, qsizetype len, int context) const
{
    const Context& ctx = contextOf(context);
    if (!ctx.anyWords)
        return -1;
    upperUtf8(word, len, m_key);
    const std::string_view k(m_key);
    const auto it = m_words.find(k);
    if (it == m_words.end())
        return -1;
    // The main group is taken when it is allowed here; otherwise the first alternative allowed in
    // this context is used.
    if (ctx.wordAllowed[size_t(it->second)])
        return it->second;
    const auto more = m_moreGroups.find(k);
    if (more != m_moreGroups.end())
        for (int g : more->second)
            if (ctx.wordAllowed[size_t(g)])
                return g;
    return -1;
}

int DefinitionStyler::style(const char* text, qsizetype len, int state, char* styles, std::vector<int>* lineEndStates)
{
    // An out-of-range saved state restarts at the root instead of indexing past m_nodes.
    if (state < 0 || state >= int(m_nodes.size()))
        state = 0;
    qsizetype i = 0;
    while (i < len) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const int top = m_nodes[size_t(state)].group;

        // A lone \r counts as a line end. The \r of \r\n falls through as an ordinary byte, and
        // the following \n ends the line.
        if (c == '\n' || (c == '\r' && (i + 1 >= len || text[i + 1] != '\n'))) {
            // Line end: spans that cannot pass it close here.
            const char st = char(top >= 0 && !m_groups[size_t(top)].scope ? styleOf(top) : 0);
            styles[i++] = st;
            // Pops go on only while the innermost span ends at a line end, so a span that survives
            // line ends also keeps every span outside it open.
            while (state > 0 && m_groups[size_t(m_nodes[size_t(state)].group)].endsAtLineEnd)
                state = m_nodes[size_t(state)].parent;
            if (lineEndStates)
                lineEndStates->push_back(state);
            continue;
        }

        // The end token of the innermost open span.
        if (top >= 0) {
            const Node& nd = m_nodes[size_t(state)];
            const Group& g = m_groups[size_t(top)];
            qsizetype endLen = 0;
            // A node that remembers its start token's index accepts only the matching end token;
            // otherwise the first end token that matches closes it.
            if (nd.endToken >= 0 && size_t(nd.endToken) < g.ends.size()) {
                if (matchAt(text, i, len, g.ends[size_t(nd.endToken)]))
                    endLen = qsizetype(g.ends[size_t(nd.endToken)].size());
            } else {
                for (const auto& e : g.ends)
                    if (matchAt(text, i, len, e)) {
                        endLen = qsizetype(e.size());
                        break;
                    }
            }
            // End tokens are tried before any start token, so a token that both closes the current
            // span and could open one closes it.
            if (endLen > 0) {
                std::fill(styles + i, styles + i + endLen, char(styleOf(top)));
                i += endLen;
                state = nd.parent;
                continue;
            }
        }

        const Context& ctx = contextOf(top);
        // Spans are tried in context order and each group's starts in list order; the first match
        // wins, not the longest.
        if (ctx.firstByte[c]) {
            bool opened = false;
            for (int gi : ctx.spans) {
                const Group& g = m_groups[size_t(gi)];
                for (size_t s = 0; s < g.starts.size(); ++s) {
                    if (!matchAt(text, i, len, g.starts[s]))
                        continue;
                    const qsizetype n = qsizetype(g.starts[s].size());
                    std::fill(styles + i, styles + i + n, char(styleOf(gi)));
                    i += n;
                    // The n-th end token closes the n-th start token; a start without
                    // its own end token is closed by any of them.
                    state = push(state, gi, s < g.ends.size() && g.ends.size() == g.starts.size() ? int(s) : -1);
                    opened = true;
                    break;
                }
                if (opened)
                    break;
            }
            if (opened)
                continue;
        }

        const char plain = char(top >= 0 && !m_groups[size_t(top)].scope ? styleOf(top) : 0);
        if (isWordByte(c)) {
            qsizetype e = i + 1;
            while (e < len && isWordByte(static_cast<unsigned char>(text[e])))
                ++e;
            char st = plain;
            if (ctx.anyWords) {
                // The whole run of word bytes is looked up at once and styled as one, keeping the
                // plain style when no allowed keyword group has it.
                const int wg = wordGroup(text + i, e - i, top);
                if (wg >= 0)
                    st = char(styleOf(wg));
            }
            std::fill(styles + i, styles + e, st);
            i = e;
            continue;
        }
        styles[i++] = plain;
    }
    return state;
}
