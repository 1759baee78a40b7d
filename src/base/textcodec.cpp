/*
 * Converts between bytes and text one byte per character, using the single-byte code page named in
 * the header: bytes below 0x80 and from 0xA0 to 0xFF keep their value as the code point, and 0x80
 * to 0x9F go through kHigh. encodeChar is the inverse of decodeByte, so decoding any byte and
 * encoding the result gives back the same byte. The helpers for line splitting, upper case and
 * characters work on the decoded text.
 */
#include "base/textcodec.h"

#include <array>

namespace {

// 0x80..0x9F; zero marks the undefined bytes, which map to U+0080 + n.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0000, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x0000, 0x017D, 0x0000,
    0x0000, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x0000, 0x017E, 0x0178};

} // namespace

namespace TextCodec {

QChar decodeByte(unsigned char b)
{
    // Only this range needs the table; a zero entry decodes to the byte's own value, so no byte is
    // ever lost.
    if (b >= 0x80 && b < 0xA0) {
        const char16_t c = kHigh[b - 0x80];
        return QChar(c ? c : char16_t(b));
    }
    return QChar(char16_t(b));
}

QString decode(std::string_view bytes)
{
    // The output always has exactly one QChar per input byte.
    QString out(qsizetype(bytes.size()), Qt::Uninitialized);
    QChar* d = out.data();
    for (size_t i = 0; i < bytes.size(); ++i)
        d[i] = decodeByte(static_cast<unsigned char>(bytes[i]));
    return out;
}

QString decode(const QByteArray& bytes)
{
    return decode(std::string_view(bytes.constData(), size_t(bytes.size())));
}

bool encodeChar(QChar c, unsigned char* out)
{
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
        *out = static_cast<unsigned char>(u);
        return true;
    }
    // A code point in this range encodes only when its table entry is zero, which keeps the
    // inverse of decodeByte exact; any other is refused.
    if (u >= 0x80 && u < 0xA0) {
        // Only the five undefined bytes map to themselves.
        if (kHigh[u - 0x80] == 0) {
            *out = static_cast<unsigned char>(u);
            return true;
        }
        return false;
    }
    // Otherwise the table is searched for the code point, and its index gives the byte 0x80 + i.
    for (int i = 0; i < 32; ++i) {
        if (kHigh[i] == u) {
            *out = static_cast<unsigned char>(0x80 + i);
            return true;
        }
    }
    return false;
}

QByteArray encode(const QString& text, qsizetype* firstBad)
{
    QByteArray out(text.size(), Qt::Uninitialized);
    char* d = out.data();
    qsizetype bad = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        unsigned char b;
        if (!encodeChar(text.at(i), &b)) {
            b = '?';
            if (bad < 0)
                bad = i;
        }
        d[i] = static_cast<char>(b);
    }
    if (firstBad)
        *firstBad = bad;
    return out;
}

bool canEncode(const QString& text)
{
    unsigned char b;
    for (QChar c : text)
        if (!encodeChar(c, &b))
            return false;
    return true;
}

QString unencodableChars(const QString& text)
{
    QString out;
    unsigned char b;
    // Each failing character is listed once, in order of first appearance; the two halves of a
    // surrogate pair fail separately, so both are listed.
    for (QChar c : text)
        if (!encodeChar(c, &b) && !out.contains(c))
            out.append(c);
    return out;
}

QChar upper(QChar c)
{
    if (c.unicode() < 0x80)
        return (c >= u'a' && c <= u'z') ? QChar(c.unicode() - 32) : c;
    // QChar::toUpper maps one character to one character, so upper(QString) keeps the string's
    // length, whereas QString::toUpper turns "ß" into "SS".
    const QChar u = c.toUpper();
    return u;
}

QString upper(const QString& s)
{
    QString out(s);
    QChar* d = out.data();
    for (qsizetype i = 0; i < out.size(); ++i)
        d[i] = upper(d[i]);
    return out;
}

QStringList splitLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    // CR, LF and CR LF each end one line; "a\n\nb" gives "a", "" and "b".
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == u'\n' || c == u'\r') {
            lines.append(text.mid(start, i - start));
            // The LF of a CR LF pair is skipped, so the pair yields one line and not an empty one
            // after it.
            if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
                ++i;
            start = i + 1;
        }
    }
    // A final break adds no empty last line: "a\r\nb\n" gives "a" and "b", and empty text gives an
    // empty list.
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

} // namespace TextCodec

QString TextCodec::characterAt(const QString& text, qsizetype i)
{
    if (i < 0 || i >= text.size())
        return QString();
    // A well-formed surrogate pair is returned whole as two QChars; a lone surrogate, or an index
    // that points at the low half, gives one QChar.
    const bool pair = text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
    return text.mid(i, pair ? 2 : 1);
}
