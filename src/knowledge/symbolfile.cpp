/*
 * Answers per-file questions of FileSymbols from the file's bytes and its symbol and occurrence
 * vectors, and names and classifies symbol kinds. Line starts are worked out on first use and
 * cached in mutable members. lineOf, columnOf, lineStart and lineText all read that cached table.
 * Lookups by offset use binary search and rely on occurrences sorted by offset and symbols in file
 * order. signature and docText turn a symbol's spans back into display text, decoded through
 * TextCodec.
 */
#include "knowledge/symbolfile.h"

#include "base/textcodec.h"
#include "knowledge/daedalustokenizer.h"

#include <QStringList>
#include <algorithm>

namespace Symbols {

QString kindCaption(Kind k)
{
    switch (k) {
    case Kind::Function:
        return QStringLiteral("Funktion");
    case Kind::Instance:
        return QStringLiteral("Instanz");
    case Kind::Prototype:
        return QStringLiteral("Prototyp");
    case Kind::Class:
        return QStringLiteral("Klasse");
    case Kind::Member:
        return QStringLiteral("Klassenvariable");
    case Kind::Variable:
        return QStringLiteral("Variable");
    case Kind::Constant:
        return QStringLiteral("Konstante");
    case Kind::Parameter:
        return QStringLiteral("Parameter");
    case Kind::LocalVariable:
        return QStringLiteral("lokale Variable");
    case Kind::LocalConstant:
        return QStringLiteral("lokale Konstante");
    }
    return QString();
}

const char* kindWord(Kind k)
{
    switch (k) {
    case Kind::Function:
        return "func";
    case Kind::Instance:
        return "instance";
    case Kind::Prototype:
        return "prototype";
    case Kind::Class:
        return "class";
    case Kind::Member:
        return "member";
    case Kind::Variable:
        return "var";
    case Kind::Constant:
        return "const";
    case Kind::Parameter:
        return "param";
    case Kind::LocalVariable:
        return "localvar";
    case Kind::LocalConstant:
        return "localconst";
    }
    return "";
}

bool isGlobalKind(Kind k)
{
    return k == Kind::Function || k == Kind::Instance || k == Kind::Prototype || k == Kind::Class
        || k == Kind::Variable || k == Kind::Constant;
}

bool isLocalKind(Kind k)
{
    return k == Kind::Parameter || k == Kind::LocalVariable || k == Kind::LocalConstant;
}

bool isScopeKind(Kind k)
{
    return k == Kind::Function || k == Kind::Instance || k == Kind::Prototype || k == Kind::Class;
}

const std::vector<quint32>& FileSymbols::lines() const
{
    // The table is built once, and later calls return the cached vector. An empty file gets no
    // line starts, so its lineCount is 0.
    if (m_haveLines)
        return m_lineStarts;
    m_haveLines = true;
    const char* d = bytes.constData();
    const quint32 n = quint32(bytes.size());
    if (n == 0)
        return m_lineStarts;
    m_lineStarts.push_back(0);
    for (quint32 i = 0; i < n; ++i) {
        const char c = d[i];
        if (c != '\n' && c != '\r')
            continue;
        // CR LF counts as one line end, and a lone CR or LF ends a line too. For example, the
        // bytes a, CR, LF, b give line starts 0 and 3.
        if (c == '\r' && i + 1 < n && d[i + 1] == '\n')
            ++i;
        // A line end at the very last byte starts no new line, so "a" followed by LF has one line.
        if (i + 1 < n)
            m_lineStarts.push_back(i + 1);
    }
    return m_lineStarts;
}

quint32 FileSymbols::lineStart(int line) const
{
    const std::vector<quint32>& l = lines();
    // A line out of range gives 0, the start of the file.
    return line >= 0 && size_t(line) < l.size() ? l[size_t(line)] : 0;
}

int FileSymbols::lineOf(quint32 offset) const
{
    const std::vector<quint32>& l = lines();
    if (l.empty())
        return 0;
    const auto it = std::upper_bound(l.begin(), l.end(), offset);
    return int(it - l.begin()) - 1;
}

int FileSymbols::columnOf(quint32 offset) const
{
    // With no lines, lineStart gives 0 and the column is the offset itself.
    return int(offset - lineStart(std::max(0, lineOf(offset))));
}

std::string_view FileSymbols::view(Span s) const
{
    const quint32 n = quint32(bytes.size());
    // Both ends are clamped to the byte count. A span reaching past the end is cut short, and one
    // starting past it gives an empty view.
    const quint32 a = std::min(s.start, n);
    const quint32 b = std::min(s.end(), n);
    return std::string_view(bytes.constData() + a, b - a);
}

QString FileSymbols::text(Span s) const
{
    return TextCodec::decode(view(s));
}

QString FileSymbols::lineText(int line) const
{
    if (line < 0 || line >= lineCount())
        return QString();
    const quint32 a = lineStart(line);
    quint32 b = quint32(bytes.size());
    // Stops at the first CR or LF, so the line end is left out.
    for (quint32 i = a; i < b; ++i)
        if (bytes[i] == '\n' || bytes[i] == '\r') {
            b = i;
            break;
        }
    return text({a, b - a});
}

bool FileSymbols::containsAtom(quint32 atom) const
{
    return std::binary_search(atoms.begin(), atoms.end(), atom);
}

int FileSymbols::occurrenceAt(quint32 offset) const
{
    // Finds the last occurrence that starts at or before offset.
    auto it = std::upper_bound(occurrences.begin(), occurrences.end(), offset,
                               [](quint32 off, const Occurrence& o) { return off < o.offset; });
    if (it == occurrences.begin())
        return -1;
    --it;
    // The offset just past the end still matches. An occurrence at 7 of length 3 matches offsets 7
    // to 10, and 11 gives -1.
    if (offset > it->offset + it->length)
        return -1;
    return int(it - occurrences.begin());
}

int FileSymbols::symbolAtOffset(quint32 nameOffset) const
{
    auto it = std::lower_bound(symbols.begin(), symbols.end(), nameOffset,
                               [](const Symbol& s, quint32 off) { return s.name.start < off; });
    // Only an exact start matches, so an offset inside a name gives -1.
    if (it == symbols.end() || it->name.start != nameOffset)
        return -1;
    return int(it - symbols.begin());
}

namespace {

// A text span as one line: runs of blanks and line ends become one space.
QString oneLine(const QString& s, int most = 160)
{
    QString out;
    out.reserve(std::min<qsizetype>(s.size(), most + 1));
    bool blank = false;
    for (QChar c : s) {
        if (c.isSpace() || c.unicode() < 0x20) {
            // Control characters count as blanks. A run of blanks yields one space, written only
            // before the next visible character, so leading and trailing blanks vanish.
            blank = !out.isEmpty();
            continue;
        }
        if (blank)
            out += u' ';
        blank = false;
        out += c;
        // Stops once more than most characters are kept and marks the cut with an ellipsis.
        if (out.size() > most) {
            out += QStringLiteral("…");
            break;
        }
    }
    return out;
}

// A value without its comments.
QString withoutComments(const FileSymbols& f, Span s)
{
    QString out;
    Tokenizer tz(f.view(s));
    quint32 last = 0;
    bool first = true;
    for (Token t = tz.next(); t.type != TokenType::End; t = tz.next()) {
        if (t.isComment())
            continue;
        // Tokens that had blanks or a dropped comment between them are joined by one space, and
        // touching tokens stay together.
        if (!first && t.start > last)
            out += u' ';
        // Token positions are relative to the view, so s.start is added back to address the file.
        out += f.text({s.start + t.start, t.length});
        last = t.end();
        first = false;
    }
    return out;
}

} // namespace

QString FileSymbols::signature(int index) const
{
    if (index < 0 || size_t(index) >= symbols.size())
        return QString();
    const Symbol& s = symbols[size_t(index)];
    const QString name = text(s.name);
    const QString type = text(s.type);
    auto withArray = [&](const Symbol& x, const QString& n) {
        return x.arraySize.isEmpty() ? n : n + u'[' + oneLine(withoutComments(*this, x.arraySize)) + u']';
    };
    switch (s.kind) {
    case Kind::Function: {
        QString sig = QStringLiteral("func ");
        if (!type.isEmpty())
            sig += type + u' ';
        sig += name + u'(';
        // A function's parameters are the paramCount symbols right after it, so they are read at
        // index+1 onward.
        for (int i = 0; i < s.paramCount; ++i) {
            const Symbol& p = symbols[size_t(index + 1 + i)];
            if (i)
                sig += QStringLiteral(", ");
            sig += QStringLiteral("var ") + text(p.type) + u' ' + withArray(p, text(p.name));
        }
        return sig + u')';
    }
    case Kind::Instance:
    case Kind::Prototype:
        // For instances and prototypes the type span holds the parent, which is shown in
        // parentheses.
        return QString::fromLatin1(s.kind == Kind::Instance ? "instance " : "prototype ") + name + u'(' + type + u')';
    case Kind::Class:
        return QStringLiteral("class ") + name;
    case Kind::Constant:
    case Kind::LocalConstant: {
        QString sig = QStringLiteral("const ") + type + u' ' + withArray(s, name);
        if (!s.value.isEmpty())
            sig += QStringLiteral(" = ") + oneLine(withoutComments(*this, s.value));
        return sig;
    }
    case Kind::Member:
    case Kind::Variable:
    case Kind::Parameter:
    case Kind::LocalVariable:
        return QStringLiteral("var ") + type + u' ' + withArray(s, name);
    }
    return name;
}

QString FileSymbols::docText(int index) const
{
    if (index < 0 || size_t(index) >= symbols.size())
        return QString();
    const Span d = symbols[size_t(index)].doc;
    if (d.isEmpty())
        return QString();
    QStringList lines = TextCodec::splitLines(text(d));
    QStringList out;
    // A line counts as decoration when it holds only frame characters or blanks, and an empty line
    // counts too.
    auto decoration = [](const QString& l) {
        for (QChar c : l)
            if (!(c == u'*' || c == u'/' || c == u'-' || c == u'=' || c == u'#' || c == u'~' || c == u'_'
                  || c == u'+' || c.isSpace()))
                return false;
        return true;
    };
    for (QString l : lines) {
        l = l.trimmed();
        if (l.startsWith(QLatin1String("//"))) {
            while (l.startsWith(u'/'))
                l.remove(0, 1);
        } else {
            if (l.startsWith(QLatin1String("/*")))
                l.remove(0, 2);
            if (l.endsWith(QLatin1String("*/")))
                l.chop(2);
            l = l.trimmed();
            while (l.startsWith(u'*'))
                l.remove(0, 1);
        }
        l = l.trimmed();
        if (decoration(l)) {
            // A run of decoration lines leaves at most one blank separator, never two in a row.
            if (!out.isEmpty() && !out.last().isEmpty())
                out << QString();
            continue;
        }
        out << l;
        if (out.size() >= 40)
            break;
    }
    // Separators left at either end are removed.
    while (!out.isEmpty() && out.last().isEmpty())
        out.removeLast();
    while (!out.isEmpty() && out.first().isEmpty())
        out.removeFirst();
    return out.join(u'\n');
}

} // namespace Symbols
