#include "tools/filecompare.h"

#include <QHash>
#include <algorithm>
#include <vector>

namespace FileCompare {
namespace {

// One text under comparison: the original lines with their hashes, and for every pair
// of consecutive lines (the second may be one past the end) the positions where it starts.
struct Indexed {
    const QStringList& lines;
    std::vector<size_t> hash;
    QHash<quint64, std::vector<int>> pairs;

    explicit Indexed(const QStringList& l)
        : lines(l)
    {
        hash.resize(size_t(l.size()));
        for (qsizetype i = 0; i < l.size(); ++i)
            hash[size_t(i)] = qHash(l.at(i));
        pairs.reserve(l.size());
        for (int i = 0; i < int(l.size()); ++i)
            pairs[pairKey(i)].push_back(i); // ascending by construction
    }
    int size() const { return int(lines.size()); }
    // Hash of line i; past the end reads as a value of its own.
    quint64 lineKey(int i) const { return i < size() ? quint64(hash[size_t(i)]) : quint64(0x9e3779b97f4a7c15ULL); }
    quint64 pairKey(int i) const { return lineKey(i) * 1000003ULL ^ (lineKey(i + 1) + 0x632be59bd9b4e019ULL); }
    // Line i equals line j of `o`; a line past the end equals only a line past the end.
    bool same(int i, const Indexed& o, int j) const
    {
        const bool endI = i >= size(), endJ = j >= o.size();
        if (endI || endJ)
            return endI && endJ;
        return hash[size_t(i)] == o.hash[size_t(j)] && lines.at(i) == o.lines.at(j);
    }
};

bool spacesOnly(const QString& s)
{
    for (QChar c : s)
        if (c != u' ')
            return false;
    return true;
}

// The first p > from (p < size of `in`) where line p of `in` equals line x of `of` and
// line p+1 of `in` equals line x+1 of `of`; -1 when there is none.
int findPair(const Indexed& in, int from, const Indexed& of, int x)
{
    const quint64 key = of.pairKey(x);
    const auto it = in.pairs.constFind(key);
    if (it == in.pairs.cend())
        return -1;
    const std::vector<int>& v = *it;
    for (auto p = std::upper_bound(v.begin(), v.end(), from); p != v.end(); ++p)
        if (in.same(*p, of, x) && in.same(*p + 1, of, x + 1))
            return *p;
    return -1;
}

void push(Side& s, const QString& line, Mark m, bool filler)
{
    s.lines << line;
    s.marks << m;
    s.filler << filler;
}

} // namespace

Result compare(const QStringList& a, const QStringList& b)
{
    const Indexed A(a), B(b);
    Result r;
    // ia, ib: the next unprocessed original lines. Filler lines only ever go in before
    // the current line, so what lies ahead is always the original text.
    int ia = 0, ib = 0;
    for (;;) {
        if (ia >= A.size()) {
            for (; ib < B.size(); ++ib)
                push(r.b, b.at(ib), Mark::Inserted, false);
            break;
        }
        if (ib >= B.size()) {
            for (; ia < A.size(); ++ia)
                push(r.a, a.at(ia), Mark::Deleted, false);
            break;
        }
        if (A.same(ia, B, ib)) {
            push(r.a, a.at(ia), Mark::None, false);
            push(r.b, b.at(ib), Mark::None, false);
            ++ia;
            ++ib;
            continue;
        }
        // Lines of B before a match were inserted.
        if (!spacesOnly(a.at(ia))) {
            const int p = findPair(B, ib, A, ia);
            if (p >= 0) {
                const int m = p - ib;
                for (int k = 0; k < m; ++k) {
                    push(r.b, b.at(ib + k), Mark::Inserted, false);
                    push(r.a, fillerLine(), Mark::None, true);
                }
                push(r.a, a.at(ia), Mark::None, false);
                push(r.b, b.at(p), Mark::None, false);
                ia += 1;
                ib = p + 1;
                continue;
            }
        }
        // Lines of A before a match were deleted.
        if (!spacesOnly(b.at(ib))) {
            const int p = findPair(A, ia, B, ib);
            if (p >= 0) {
                const int m = p - ia;
                for (int k = 0; k < m; ++k) {
                    push(r.a, a.at(ia + k), Mark::Deleted, false);
                    push(r.b, fillerLine(), Mark::None, true);
                }
                push(r.a, a.at(p), Mark::None, false);
                push(r.b, b.at(ib), Mark::None, false);
                ia = p + 1;
                ib += 1;
                continue;
            }
        }
        push(r.a, a.at(ia), Mark::None, false);
        push(r.b, b.at(ib), Mark::Changed, false);
        ++ia;
        ++ib;
    }
    return r;
}

QStringList editorLines(const QString& text, QStringList* ends)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        lines << text.mid(start, i - start);
        qsizetype e = i + 1;
        if (c == u'\r' && e < n && text.at(e) == u'\n')
            ++e;
        if (ends)
            *ends << text.mid(i, e - i);
        i = e - 1;
        start = e;
    }
    lines << text.mid(start);
    if (ends)
        *ends << QString();
    return lines;
}

QString rebuild(const Side& side, const QStringList& origEnds, const QString& fillerEnd)
{
    QString t;
    qsizetype orig = 0;
    const qsizetype n = side.lines.size();
    for (qsizetype i = 0; i < n; ++i) {
        t += side.lines.at(i);
        if (side.filler.at(i)) {
            t += fillerEnd;
        } else {
            if (orig < origEnds.size())
                t += origEnds.at(orig);
            ++orig;
        }
    }
    return t;
}

} // namespace FileCompare
