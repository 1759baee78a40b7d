/*
 * Collects searchable entries from a SymbolIndex (global symbols and members), keeps their indices
 * in alphabetical order of folded names, and ranks them against a query. Prefix matches come
 * first, then substrings, then names that hold the query's letters in order, grouped by spread.
 * filter keeps the last folded query and a match flag per entry, so a query that extends the last
 * one only rescans earlier matches. setEntries resets that state, and the returned reference stays
 * valid until the next filter or setEntries call.
 */
#include "knowledge/namefilter.h"

#include "base/textcodec.h"
#include "knowledge/daedalustokenizer.h"

#include <algorithm>
#include <cstring>
#include <numeric>

namespace Symbols {

std::vector<NameFilter::Entry> NameFilter::entriesOf(const SymbolIndex& index)
{
    std::vector<Entry> out;
    // Slots without a file are skipped.
    for (int id = 0; id < index.fileSlots(); ++id) {
        const FileSymbols* f = index.file(id);
        if (!f)
            continue;
        for (size_t i = 0; i < f->symbols.size(); ++i) {
            const Symbol& s = f->symbols[i];
            // Keeps symbols outside any scope whose kind is global, plus members at any scope.
            const bool global = s.scope < 0 && isGlobalKind(s.kind);
            if (!global && s.kind != Kind::Member)
                continue;
            Entry e;
            const std::string_view v = f->view(s.name);
            e.name = TextCodec::decode(v);
            // The folded name is built byte by byte from the raw name with foldByte, the same fold
            // filter applies to the query, so matching compares folded bytes.
            e.folded.resize(qsizetype(v.size()));
            for (size_t k = 0; k < v.size(); ++k)
                e.folded[qsizetype(k)] = char(foldByte(static_cast<unsigned char>(v[k])));
            e.path = f->path;
            e.offset = s.name.start;
            e.line = f->lineOf(s.name.start);
            e.kind = s.kind;
            // Only members inside a scope get an owner name.
            if (s.kind == Kind::Member && s.scope >= 0)
                e.owner = f->nameOf(s.scope);
            out.push_back(std::move(e));
        }
    }
    return out;
}

void NameFilter::setEntries(std::vector<Entry> entries)
{
    m_entries = std::move(entries);
    m_alphabetical.resize(m_entries.size());
    std::iota(m_alphabetical.begin(), m_alphabetical.end(), 0);
    // stable_sort keeps the index order for equal folded names; QByteArray's < compares bytes.
    std::stable_sort(m_alphabetical.begin(), m_alphabetical.end(),
                     [this](int a, int b) { return m_entries[size_t(a)].folded < m_entries[size_t(b)].folded; });
    // The narrowing state refers to the old entries, so it is dropped.
    m_haveLast = false;
    m_matched.clear();
    m_result.clear();
}

namespace {

// 0 for a prefix, 1 for a substring, 2 plus the spread for letters in order; -1 for
// no match.
int score(const QByteArray& name, const QByteArray& q)
{
    const qsizetype n = name.size();
    const qsizetype m = q.size();
    // A query longer than the name cannot match; filter never passes an empty query here.
    if (m > n)
        return -1;
    const char* s = name.constData();
    const char* p = q.constData();
    if (std::memcmp(s, p, size_t(m)) == 0)
        return 0;
    // Substring: look for the first letter, then compare.
    for (qsizetype i = 1; i + m <= n; ++i) {
        // Searches only the positions where a whole match still fits. Example: for "abcabd" and
        // "bd", the hit at 1 fails to match, the next search covers positions 2 to 4, and the hit
        // at 4 matches, giving 1.
        const void* hit = std::memchr(s + i, p[0], size_t(n - m - i + 1));
        if (!hit)
            break;
        i = static_cast<const char*>(hit) - s;
        if (std::memcmp(s + i, p, size_t(m)) == 0)
            return 1;
    }
    // Letters in order.
    qsizetype j = 0;
    qsizetype first = -1;
    qsizetype last = -1;
    // Greedy earliest match: for "getvalue" and "gv", g is at 0 and v at 3, so the span is 4, the
    // spread 2, and the score 4.
    for (qsizetype i = 0; i < n && j < m; ++i) {
        if (s[i] == p[j]) {
            if (first < 0)
                first = i;
            last = i;
            ++j;
        }
    }
    if (j < m)
        return -1;
    // The spread is that of the earliest greedy match, not necessarily the smallest possible one.
    return 2 + int(last - first + 1 - m);
}

} // namespace

const std::vector<int>& NameFilter::filter(const QString& query)
{
    // The query is trimmed, encoded and folded the same way as the names.
    QByteArray q = TextCodec::encode(query.trimmed());
    for (qsizetype i = 0; i < q.size(); ++i)
        q[i] = char(foldByte(static_cast<unsigned char>(q[i])));
    if (q.isEmpty()) {
        m_haveLast = false;
        // An empty query returns every entry alphabetically and ends narrowing.
        m_result = m_alphabetical;
        return m_result;
    }
    // A query that extends the last one matches only names the last one matched.
    const bool narrow = m_haveLast && q.startsWith(m_lastQuery);
    // The flags are sized on the first query after setEntries, and all start as matched.
    if (m_matched.size() != m_entries.size())
        m_matched.assign(m_entries.size(), 1);
    // Going through the names alphabetically fills each group in that order: no sort.
    constexpr int kSpreads = 32;
    std::vector<int> prefix, part;
    std::vector<std::vector<int>> letters(kSpreads);
    for (int e : m_alphabetical) {
        if (narrow && !m_matched[size_t(e)])
            continue;
        const int sc = score(m_entries[size_t(e)].folded, q);
        // Entries skipped while narrowing keep their 0 flag.
        m_matched[size_t(e)] = sc >= 0;
        if (sc == 0)
            prefix.push_back(e);
        else if (sc == 1)
            part.push_back(e);
        else if (sc >= 2)
            letters[size_t(std::min(sc - 2, kSpreads - 1))].push_back(e);
    }
    // The result order is prefix matches, then substrings, then letter buckets by rising spread,
    // alphabetical within each.
    m_result = std::move(prefix);
    m_result.insert(m_result.end(), part.begin(), part.end());
    for (const std::vector<int>& l : letters)
        m_result.insert(m_result.end(), l.begin(), l.end());
    m_lastQuery = q;
    m_haveLast = true;
    return m_result;
}

} // namespace Symbols
