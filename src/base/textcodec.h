#pragma once
// Windows-1252 text as the game's tools write it. Every byte value decodes to one
// character and encodes back to the same byte, so a file that is opened and saved
// without an edit keeps its bytes. The five bytes the code page leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the control characters of the same number.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <string_view>

namespace TextCodec {

// One byte to its character.
QChar decodeByte(unsigned char b);
// Bytes to text; never fails.
QString decode(const QByteArray& bytes);
QString decode(std::string_view bytes);
// Character to byte; returns false for a character the code page cannot hold.
bool encodeChar(QChar c, unsigned char* out);
// Text to bytes. A character the code page cannot hold becomes '?' and, when
// `firstBad` is given, the index of the first such character is stored there
// (-1 when every character could be encoded).
QByteArray encode(const QString& text, qsizetype* firstBad = nullptr);
// True when every character of `text` has a byte in the code page.
bool canEncode(const QString& text);
// The characters of `text` that the code page cannot hold, each once, in order.
QString unencodableChars(const QString& text);
// The character at `i` as it is quoted in a message: a surrogate pair whole, a lone
// surrogate alone.
QString characterAt(const QString& text, qsizetype i);

// Upper case for comparisons: one character at a time, the length never changes
// (ß stays ß).
QString upper(const QString& s);
QChar upper(QChar c);

// Lines of a text: a line ends at CR LF, at LF alone or at CR alone; a last line
// without a line end is a line; an empty text has no lines.
QStringList splitLines(const QString& text);

} // namespace TextCodec
