#include "tools/filecompare.h"

#include <QHash>
#include <algorithm>
#include <vector>

namespace FileCompare {
namespace {

// The cost (edits) beyond which a stretch is no longer searched for its best alignment
// and is shown as changed instead: keeps pathological inputs from taking seconds.
constexpr int kMaxCost = 4096;

struct Point {
    int x, y;
};

// Myers' algorithm in linear space on sequences of line numbers. `del[i]` is set for
// every line of `a` and `ins[j]` for every line of `b` that is not part of the common
// subsequence found.
class Differ {
public:
    Differ(const std::vector<int>& a, const std::vector<int>& b, std::vector<char>& del, std::vector<char>& ins)
        : m_a(a), m_b(b), m_del(del), m_ins(ins)
    {
    }

    void run() { diff(0, int(m_a.size()), 0, int(m_b.size())); }

private:
    struct Box {
        int left, top, right, bottom;
        int width() const { return right - left; }
        int height() const { return bottom - top; }
        int size() const { return width() + height(); }
        int delta() const { return width() - height(); }
    };

    void allChanged(const Box& b)
    {
        for (int x = b.left; x < b.right; ++x)
            m_del[size_t(x)] = 1;
        for (int y = b.top; y < b.bottom; ++y)
            m_ins[size_t(y)] = 1;
    }

    void diff(int aLo, int aHi, int bLo, int bHi)
    {
        // Equal lines at both ends need no search.
        while (aLo < aHi && bLo < bHi && m_a[size_t(aLo)] == m_b[size_t(bLo)]) {
            ++aLo;
            ++bLo;
        }
        while (aLo < aHi && bLo < bHi && m_a[size_t(aHi - 1)] == m_b[size_t(bHi - 1)]) {
            --aHi;
            --bHi;
        }
        const Box box{aLo, bLo, aHi, bHi};
        if (box.width() == 0 || box.height() == 0) {
            allChanged(box);
            return;
        }
        Point start{}, finish{};
        const bool found = midpoint(box, &start, &finish);
        const int head = (start.x - box.left) + (start.y - box.top);
        const int tail = (box.right - finish.x) + (box.bottom - finish.y);
        if (!found || head >= box.size() || tail >= box.size()) {
            allChanged(box);
            return;
        }
        // Before the middle snake, the snake itself (one edit and equal lines), after it.
        diff(box.left, start.x, box.top, start.y);
        diff(start.x, finish.x, start.y, finish.y);
        diff(finish.x, box.right, finish.y, box.bottom);
    }

    // The middle snake of the box, searched from both ends at once.
    bool midpoint(const Box& box, Point* start, Point* finish)
    {
        const int max = (box.size() + 1) / 2;
        const int limit = std::min(max, kMaxCost);
        const int off = max + 1;
        m_vf.assign(size_t(2 * max + 3), 0);
        m_vb.assign(size_t(2 * max + 3), 0);
        auto vf = [&](int k) -> int& { return m_vf[size_t(k + off)]; };
        auto vb = [&](int k) -> int& { return m_vb[size_t(k + off)]; };
        vf(1) = box.left;
        vb(1) = box.bottom;
        const int delta = box.delta();
        const bool odd = (delta & 1) != 0;
        for (int d = 0; d <= limit; ++d) {
            // Forward.
            for (int k = d; k >= -d; k -= 2) {
                const int c = k - delta;
                int px, x;
                if (k == -d || (k != d && vf(k - 1) < vf(k + 1))) {
                    px = x = vf(k + 1);
                } else {
                    px = vf(k - 1);
                    x = px + 1;
                }
                int y = box.top + (x - box.left) - k;
                const int py = (d == 0 || x != px) ? y : y - 1;
                while (x < box.right && y < box.bottom && m_a[size_t(x)] == m_b[size_t(y)]) {
                    ++x;
                    ++y;
                }
                vf(k) = x;
                if (odd && c >= -(d - 1) && c <= d - 1 && y >= vb(c)) {
                    *start = {px, py};
                    *finish = {x, y};
                    return true;
                }
            }
            // Backward.
            for (int c = d; c >= -d; c -= 2) {
                const int k = c + delta;
                int py, y;
                if (c == -d || (c != d && vb(c - 1) > vb(c + 1))) {
                    py = y = vb(c + 1);
                } else {
                    py = vb(c - 1);
                    y = py - 1;
                }
                int x = box.left + (y - box.top) + k;
                const int px = (d == 0 || y != py) ? x : x + 1;
                while (x > box.left && y > box.top && m_a[size_t(x - 1)] == m_b[size_t(y - 1)]) {
                    --x;
                    --y;
                }
                vb(c) = y;
                if (!odd && k >= -d && k <= d && x <= vf(k)) {
                    *start = {x, y};
                    *finish = {px, py};
                    return true;
                }
            }
        }
        return false;
    }

    const std::vector<int>& m_a;
    const std::vector<int>& m_b;
    std::vector<char>& m_del;
    std::vector<char>& m_ins;
    std::vector<int> m_vf, m_vb;
};

void push(Side& s, const QString& line, Mark m, bool filler)
{
    s.lines << line;
    s.marks << m;
    s.filler << filler;
}

} // namespace

Result compare(const QStringList& a, const QStringList& b)
{
    const int n = int(a.size()), m = int(b.size());
    // Each distinct line gets a number; equal numbers, equal lines (letter case and
    // spaces count).
    QHash<QString, int> ids;
    ids.reserve(n + m);
    auto idOf = [&ids](const QString& line) {
        auto it = ids.constFind(line);
        if (it != ids.cend())
            return it.value();
        const int id = int(ids.size());
        ids.insert(line, id);
        return id;
    };
    std::vector<int> ia, ib;
    ia.reserve(size_t(n));
    ib.reserve(size_t(m));
    for (const QString& line : a)
        ia.push_back(idOf(line));
    for (const QString& line : b)
        ib.push_back(idOf(line));
    std::vector<char> inA(size_t(ids.size()), 0), inB(size_t(ids.size()), 0);
    for (int v : ia)
        inA[size_t(v)] = 1;
    for (int v : ib)
        inB[size_t(v)] = 1;

    // A line that the other text does not hold at all is deleted or inserted for
    // certain; the search runs on the others only (the common subsequence is the same).
    std::vector<char> del(size_t(n), 0), ins(size_t(m), 0);
    std::vector<int> fa, fb, mapA, mapB;
    for (int i = 0; i < n; ++i) {
        if (inB[size_t(ia[size_t(i)])]) {
            fa.push_back(ia[size_t(i)]);
            mapA.push_back(i);
        } else {
            del[size_t(i)] = 1;
        }
    }
    for (int j = 0; j < m; ++j) {
        if (inA[size_t(ib[size_t(j)])]) {
            fb.push_back(ib[size_t(j)]);
            mapB.push_back(j);
        } else {
            ins[size_t(j)] = 1;
        }
    }
    std::vector<char> fdel(fa.size(), 0), fins(fb.size(), 0);
    Differ(fa, fb, fdel, fins).run();
    for (size_t i = 0; i < fa.size(); ++i)
        if (fdel[i])
            del[size_t(mapA[i])] = 1;
    for (size_t j = 0; j < fb.size(); ++j)
        if (fins[j])
            ins[size_t(mapB[j])] = 1;

    // The shown lines: equal lines side by side; between them the lines gone from A and
    // the new lines of B, paired as changed as far as both go, the rest deleted or
    // inserted with filler lines opposite.
    Result r;
    int i = 0, j = 0;
    while (i < n || j < m) {
        if (i < n && j < m && !del[size_t(i)] && !ins[size_t(j)]) {
            push(r.a, a.at(i), Mark::None, false);
            push(r.b, b.at(j), Mark::None, false);
            ++i;
            ++j;
            continue;
        }
        const int i0 = i, j0 = j;
        while (i < n && (del[size_t(i)] || j >= m))
            ++i;
        while (j < m && (ins[size_t(j)] || i0 >= n))
            ++j;
        const int gone = i - i0, added = j - j0;
        const int pairs = std::min(gone, added);
        for (int k = 0; k < pairs; ++k) {
            push(r.a, a.at(i0 + k), Mark::None, false);
            push(r.b, b.at(j0 + k), Mark::Changed, false);
        }
        for (int k = pairs; k < gone; ++k) {
            push(r.a, a.at(i0 + k), Mark::Deleted, false);
            push(r.b, fillerLine(), Mark::None, true);
        }
        for (int k = pairs; k < added; ++k) {
            push(r.a, fillerLine(), Mark::None, true);
            push(r.b, b.at(j0 + k), Mark::Inserted, false);
        }
        if (gone == 0 && added == 0) {
            // Cannot happen with a consistent result; never loop on it.
            if (i < n)
                push(r.a, a.at(i++), Mark::Deleted, false), push(r.b, fillerLine(), Mark::None, true);
            else
                push(r.a, fillerLine(), Mark::None, true), push(r.b, b.at(j++), Mark::Inserted, false);
        }
    }
    // Behind the last line of a text nothing needs aligning: no filler lines there.
    for (Side* s : {&r.a, &r.b}) {
        while (!s->filler.isEmpty() && s->filler.last()) {
            s->lines.removeLast();
            s->marks.removeLast();
            s->filler.removeLast();
        }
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
