#include "knowledge/daedalustokenizer.h"

#include <array>
#include <cstring>

namespace Symbols {

namespace {

enum ByteClass : quint8 {
    kSpace = 1,
    kHead = 2,  // may start an identifier
    kDigit = 4, // may continue one
};

constexpr bool isWin1252Letter(unsigned c)
{
    // Latin-1 letters (without × and ÷) and the letters of 0x80..0x9F.
    if (c >= 0xC0)
        return c != 0xD7 && c != 0xF7;
    return c == 0x8A || c == 0x8C || c == 0x8E || c == 0x9A || c == 0x9C || c == 0x9E || c == 0x9F || c == 0xAA
        || c == 0xB5 || c == 0xBA;
}

constexpr std::array<quint8, 256> makeClasses()
{
    std::array<quint8, 256> t {};
    for (unsigned c = 0; c < 256; ++c) {
        quint8 v = 0;
        if (c <= 0x20 || c == 0x7F)
            v |= kSpace; // blanks, line ends, form feeds and other control bytes
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == '@' || c == '^' || isWin1252Letter(c))
            v |= kHead;
        if (c >= '0' && c <= '9')
            v |= kDigit;
        t[c] = v;
    }
    return t;
}

constexpr std::array<quint8, 256> kClasses = makeClasses();

} // namespace

bool Tokenizer::isIdentHead(unsigned char c)
{
    return kClasses[c] & kHead;
}

bool Tokenizer::isIdentTail(unsigned char c)
{
    return kClasses[c] & (kHead | kDigit);
}

Token Tokenizer::next()
{
    const char* d = m_data.data();
    const quint32 n = quint32(m_data.size());
    quint32 p = m_pos;
    while (p < n && (kClasses[static_cast<unsigned char>(d[p])] & kSpace))
        ++p;
    Token t;
    t.start = p;
    if (p >= n) {
        m_pos = n;
        t.start = n;
        return t;
    }
    const unsigned char c = static_cast<unsigned char>(d[p]);
    quint32 e = p + 1;
    if (kClasses[c] & kHead) {
        while (e < n && (kClasses[static_cast<unsigned char>(d[e])] & (kHead | kDigit)))
            ++e;
        t.type = TokenType::Identifier;
    } else if (kClasses[c] & kDigit) {
        // Digits, a decimal point and the letters of an exponent or a suffix: one token,
        // so that nothing in a number is taken for a name.
        while (e < n) {
            const unsigned char x = static_cast<unsigned char>(d[e]);
            if (!(kClasses[x] & (kHead | kDigit)) && x != '.')
                break;
            ++e;
        }
        t.type = TokenType::Number;
    } else if (c == '"') {
        // To the next quote on the same line; an unclosed literal ends with its line.
        while (e < n && d[e] != '"' && d[e] != '\n' && d[e] != '\r')
            ++e;
        if (e < n && d[e] == '"')
            ++e;
        t.type = TokenType::String;
    } else if (c == '/' && e < n && d[e] == '/') {
        // Line comments are a quarter of a script tree: their ends are searched for.
        const void* lf = std::memchr(d + e, '\n', n - e);
        const quint32 end = lf ? quint32(static_cast<const char*>(lf) - d) : n;
        const void* cr = std::memchr(d + e, '\r', end - e);
        e = cr ? quint32(static_cast<const char*>(cr) - d) : end;
        t.type = TokenType::LineComment;
    } else if (c == '/' && e < n && d[e] == '*') {
        const void* close = nullptr;
        quint32 from = e + 1;
        while (from < n) {
            close = std::memchr(d + from, '*', n - from);
            if (!close)
                break;
            const quint32 at = quint32(static_cast<const char*>(close) - d);
            if (at + 1 < n && d[at + 1] == '/') {
                e = at + 2;
                break;
            }
            close = nullptr;
            from = at + 1;
        }
        if (!close)
            e = n; // an unclosed comment runs to the end of the file
        t.type = TokenType::BlockComment;
    } else {
        t.type = TokenType::Punct;
    }
    t.length = e - p;
    m_pos = e;
    return t;
}

Token Tokenizer::nextSignificant()
{
    for (;;) {
        const Token t = next();
        if (!t.isComment())
            return t;
    }
}

} // namespace Symbols
