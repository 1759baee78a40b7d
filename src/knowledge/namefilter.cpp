#include "knowledge/namefilter.h"

#include "documents/textcodec.h"
#include "knowledge/daedalustokenizer.h"

#include <algorithm>
#include <cstring>
#include <numeric>

namespace Symbols {

std::vector<NameFilter::Entry> NameFilter::entriesOf(const SymbolIndex& index)
{
    std::vector<Entry> out;
    for (int id = 0; id < index.fileSlots(); ++id) {
        const FileSymbols* f = index.file(id);
        if (!f)
            continue;
        for (size_t i = 0; i < f->symbols.size(); ++i) {
            const Symbol& s = f->symbols[i];
            const bool global = s.scope < 0 && isGlobalKind(s.kind);
            if (!global && s.kind != Kind::Member)
                continue;
            Entry e;
            const std::string_view v = f->view(s.name);
            e.name = TextCodec::decode(v);
            e.folded.resize(qsizetype(v.size()));
            for (size_t k = 0; k < v.size(); ++k)
                e.folded[qsizetype(k)] = char(foldByte(static_cast<unsigned char>(v[k])));
            e.path = f->path;
            e.offset = s.name.start;
            e.line = f->lineOf(s.name.start);
            e.kind = s.kind;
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
    std::stable_sort(m_alphabetical.begin(), m_alphabetical.end(),
                     [this](int a, int b) { return m_entries[size_t(a)].folded < m_entries[size_t(b)].folded; });
    m_rank.assign(m_entries.size(), 0);
    for (size_t i = 0; i < m_alphabetical.size(); ++i)
        m_rank[size_t(m_alphabetical[i])] = int(i);
    m_haveLast = false;
    m_lastMatches.clear();
    m_result.clear();
}

namespace {

// 0 for a prefix, 1 for a substring, 2 plus the spread for letters in order; -1 for
// no match.
int score(const QByteArray& name, const QByteArray& q)
{
    const qsizetype n = name.size();
    const qsizetype m = q.size();
    if (m > n)
        return -1;
    const char* s = name.constData();
    const char* p = q.constData();
    if (std::memcmp(s, p, size_t(m)) == 0)
        return 0;
    // Substring: look for the first letter, then compare.
    for (qsizetype i = 1; i + m <= n; ++i) {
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
    return 2 + int(last - first + 1 - m);
}

} // namespace

const std::vector<int>& NameFilter::filter(const QString& query)
{
    QByteArray q = TextCodec::encode(query.trimmed());
    for (qsizetype i = 0; i < q.size(); ++i)
        q[i] = char(foldByte(static_cast<unsigned char>(q[i])));
    if (q.isEmpty()) {
        m_haveLast = false;
        m_result = m_alphabetical;
        return m_result;
    }
    std::vector<int> candidates;
    const bool narrow = m_haveLast && q.startsWith(m_lastQuery);
    struct Hit {
        int score;
        int length;
        int rank;
        int entry;
    };
    std::vector<Hit> hits;
    auto consider = [&](int e) {
        const QByteArray& name = m_entries[size_t(e)].folded;
        const int s = score(name, q);
        if (s >= 0)
            hits.push_back(Hit {s, int(name.size()), m_rank[size_t(e)], e});
    };
    if (narrow) {
        hits.reserve(m_lastMatches.size());
        for (int e : m_lastMatches)
            consider(e);
    } else {
        for (int e = 0; e < int(m_entries.size()); ++e)
            consider(e);
    }
    std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        if (a.score != b.score)
            return a.score < b.score;
        if (a.length != b.length)
            return a.length < b.length;
        return a.rank < b.rank;
    });
    m_result.resize(hits.size());
    m_lastMatches.resize(hits.size());
    for (size_t i = 0; i < hits.size(); ++i) {
        m_result[i] = hits[i].entry;
        m_lastMatches[i] = hits[i].entry;
    }
    m_lastQuery = q;
    m_haveLast = true;
    return m_result;
}

} // namespace Symbols
