/*
 * Turns template literals into output text and fills placeholders in it. expand runs first on the
 * raw literal, then fill substitutes values in one left-to-right scan, so text inserted from a
 * value is never scanned again.
 */
#include "generators/templatetext.h"

namespace TemplateText {

QString expand(const char* utf8Template)
{
    QString src = QString::fromUtf8(utf8Template);
    if (src.startsWith(u'\n'))
        src.remove(0, 1);
    QString out;
    // Each LF grows to two characters, so a little room is reserved beyond the source length.
    out.reserve(src.size() + src.size() / 16);
    for (const QChar c : std::as_const(src)) {
        if (c == u'\n')
            out += QLatin1String("\r\n");
        else if (c == QChar(0x21E5)) // ⇥
            out += u'\t';
        else if (c == QChar(0x00B6)) // ¶
            continue;
        else
            out += c;
    }
    return out;
}

QString fill(const QString& text, const QHash<QString, QString>& values)
{
    QString out;
    out.reserve(text.size() * 5 / 4);
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text.at(i);
        if (c == u'{') {
            const qsizetype close = text.indexOf(u'}', i + 1);
            // This rejects "{}" and a '{' with no later '}' (indexOf gives -1). Such a brace, or
            // one naming no key, is copied as text and the scan resumes right after it: in
            // "{a{Npc}", "a{Npc" is no key, so "{a" is copied and {Npc} is then filled.
            if (close > i + 1) {
                const auto it = values.constFind(text.mid(i + 1, close - i - 1));
                if (it != values.constEnd()) {
                    out += *it;
                    i = close + 1;
                    continue;
                }
            }
        }
        out += c;
        ++i;
    }
    return out;
}

QString underscoreSpaces(const QString& s)
{
    QString r = s;
    r.replace(u' ', u'_');
    return r;
}

} // namespace TemplateText
