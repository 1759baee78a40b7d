/*
 * Matches a pattern against a name, both already upper-cased. The text before the first star must
 * match the start of the name, and the text after the last star must match its end. Each piece
 * between stars is then placed at its first match, left to right, in the part of the name that
 * lies between them. findSegment finds a piece: by plain search when it has no `?`, and by a
 * bit-parallel pass when it has 64 characters or fewer.
 */
#include "base/wildcard.h"

#include "base/textcodec.h"

#include <array>
#include <cstdint>

namespace {

// Does `seg` (no star, maybe `?`) match `s` at `at`?
bool matchesAt(QStringView seg, QStringView s, qsizetype at)
{
    // Returns false when the segment would run off either end of `s`, so callers may pass any
    // position.
    if (at < 0 || at + seg.size() > s.size())
        return false;
    for (qsizetype i = 0; i < seg.size(); ++i)
        if (seg[i] != u'?' && seg[i] != s[at + i])
            return false;
    return true;
}

// The first place in s[from, to) where `seg` matches, or -1.
qsizetype findSegment(QStringView seg, QStringView s, qsizetype from, qsizetype to)
{
    const qsizetype m = seg.size();
    if (m == 0)
        return from;
    if (to - from < m)
        return -1;
    // With no `?`, an ordinary substring search works; cutting `s` to `to` keeps the match from
    // running past the limit.
    if (!seg.contains(u'?')) {
        const qsizetype at = s.first(to).indexOf(seg, from);
        return at;
    }
    if (m <= 64) {
        // Shift-and over the text: bit k of the state says that seg[0..k] ends here.
        // One pass, whatever the pattern.
        const std::uint64_t last = std::uint64_t(1) << (m - 1);
        std::uint64_t state = 0;
        std::uint64_t anyMask = 0;
        std::array<std::uint64_t, 256> masks{};
        for (qsizetype k = 0; k < m; ++k) {
            const std::uint64_t bit = std::uint64_t(1) << k;
            if (seg[k] == u'?')
                anyMask |= bit;
            else if (seg[k].unicode() < 256)
                masks[seg[k].unicode()] |= bit;
        }
        // Example: for seg "A?C" and text "XABC", the state runs 0, 1, 2, 4. Bit 4 is `last`, so
        // the match starts at 3 - 3 + 1 = 1. Characters from 256 up have no mask entry and are
        // compared against the segment directly.
        for (qsizetype i = from; i < to; ++i) {
            const char16_t c = s[i].unicode();
            std::uint64_t charMask = anyMask;
            if (c < 256) {
                charMask |= masks[c];
            } else {
                for (qsizetype k = 0; k < m; ++k)
                    if (seg[k] == s[i])
                        charMask |= std::uint64_t(1) << k;
            }
            state = ((state << 1) | 1) & charMask;
            if (state & last)
                return i - m + 1;
        }
        return -1;
    }
    for (qsizetype at = from; at + m <= to; ++at)
        if (matchesAt(seg, s, at))
            return at;
    return -1;
}

} // namespace

bool Wildcard::matchUpper(QStringView p, QStringView s)
{
    const qsizetype firstStar = p.indexOf(u'*');
    if (firstStar < 0)
        return p.size() == s.size() && matchesAt(p, s, 0);
    const qsizetype lastStar = p.lastIndexOf(u'*');
    const QStringView head = p.first(firstStar);
    const QStringView tail = p.sliced(lastStar + 1);
    // This size check keeps the anchored head and tail from overlapping; middle pieces are
    // searched only up to `end`, so they never reach into the tail.
    if (s.size() < head.size() + tail.size())
        return false;
    if (!matchesAt(head, s, 0) || !matchesAt(tail, s, s.size() - tail.size()))
        return false;
    qsizetype pos = head.size();
    const qsizetype end = s.size() - tail.size();
    qsizetype i = firstStar + 1;
    // Example: for "A*B*C" against "AXBYC", the head A and the tail C match, and B is found at 2
    // within [1, 4). A piece that is empty because two stars are next to each other is skipped.
    while (i < lastStar) {
        qsizetype j = p.indexOf(u'*', i);
        const QStringView seg = p.sliced(i, j - i);
        i = j + 1;
        if (seg.isEmpty())
            continue;
        const qsizetype at = findSegment(seg, s, pos, end);
        if (at < 0)
            return false;
        pos = at + seg.size();
    }
    return true;
}

bool Wildcard::match(const QString& pattern, const QString& name)
{
    return matchUpper(TextCodec::upper(pattern), TextCodec::upper(name));
}
