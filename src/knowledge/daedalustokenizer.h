#pragma once
// A small Daedalus tokenizer over the bytes of a script (Windows-1252), for the symbol
// index. Unlike the declaration scanner it knows the language's real token rules:
// comments (// to the line's end, /* to */), string literals (to the next quote on the
// same line), identifiers ({letter, _, @, ^} then also digits; Windows-1252 letters
// count as letters), numbers, and single-character punctuation. Tokens are views
// (offset and length) into the bytes; nothing is copied.
#include <QtGlobal>
#include <array>
#include <string_view>

namespace Symbols {

enum class TokenType : quint8 {
    End,
    Identifier,
    Number,
    String,
    Punct,
    LineComment,
    BlockComment,
};

struct Token {
    TokenType type = TokenType::End;
    quint32 start = 0;
    quint32 length = 0;

    quint32 end() const { return start + length; }
    bool isComment() const { return type == TokenType::LineComment || type == TokenType::BlockComment; }
};

class Tokenizer {
public:
    explicit Tokenizer(std::string_view bytes, quint32 from = 0)
        : m_data(bytes)
        , m_pos(from)
    {
    }

    // The next token, comments included; TokenType::End at the end of the bytes.
    Token next();
    // The next token that is not a comment.
    Token nextSignificant();

    quint32 position() const { return m_pos; }
    std::string_view bytes() const { return m_data; }

    // Byte classes.
    static bool isIdentHead(unsigned char c);
    static bool isIdentTail(unsigned char c);

private:
    std::string_view m_data;
    quint32 m_pos = 0;
};

namespace detail {
constexpr std::array<unsigned char, 256> makeFold()
{
    std::array<unsigned char, 256> t {};
    for (unsigned c = 0; c < 256; ++c) {
        unsigned u = c;
        if (c >= 'a' && c <= 'z')
            u = c - 32;
        else if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
            u = c - 32;
        else if (c == 0x9A || c == 0x9C || c == 0x9E)
            u = c - 16; // š œ ž
        else if (c == 0xFF)
            u = 0x9F; // ÿ
        t[c] = static_cast<unsigned char>(u);
    }
    return t;
}
inline constexpr std::array<unsigned char, 256> kFold = makeFold();
} // namespace detail

// Upper case of one Windows-1252 byte, one character for one character: the byte of
// the upper-case letter where the code page has it (ä to Ä, š to Š, ÿ to Ÿ); ß and µ
// stay as they are. Names are compared through it.
inline unsigned char foldByte(unsigned char c)
{
    return detail::kFold[c];
}

} // namespace Symbols
