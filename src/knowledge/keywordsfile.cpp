/*
 * Parses keywords text line by line into a KeywordStore. The first blank-separated word, compared
 * without regard to case, picks the INSTANCE, FUNC, VAR/CONST or CLASS form, and other lines are
 * ignored. The names already in the five declaration lists are snapshotted first, and only names
 * missing from that snapshot are appended. isKeywordsText checks whether every non-empty line has
 * one of these forms. read decodes a file and hands it to readText.
 */
#include "knowledge/keywordsfile.h"

#include "base/textcodec.h"

#include <QFile>
#include <QSet>

namespace KeywordsFile {

namespace {

bool isBlank(QChar c)
{
    // Only space and tab count as blanks; any other character belongs to a word.
    return c == u' ' || c == u'\t';
}

// Splits off the first blank-separated word of `s` (after leading blanks).
QStringView nextWord(QStringView& s)
{
    // Example: s = "  VAR INT x" returns "VAR" and leaves s = " INT x"; a blank-only s returns an
    // empty word and leaves s empty.
    qsizetype i = 0;
    while (i < s.size() && isBlank(s[i]))
        ++i;
    qsizetype j = i;
    while (j < s.size() && !isBlank(s[j]))
        ++j;
    const QStringView w = s.mid(i, j - i);
    s = s.mid(j);
    return w;
}

QStringView trimmed(QStringView s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && isBlank(s[b]))
        ++b;
    // Trailing semicolons are stripped as well as blanks, so "x ;" gives "x"; leading semicolons
    // stay.
    while (e > b && (isBlank(s[e - 1]) || s[e - 1] == u';'))
        --e;
    return s.mid(b, e - b);
}

// A name ends at a blank, a parenthesis or a semicolon.
QString nameOf(QStringView s, QStringView* rest = nullptr)
{
    s = trimmed(s);
    qsizetype j = 0;
    // Example: " Hero(C_NPC" gives the name "Hero" and the rest "(C_NPC".
    while (j < s.size() && !isBlank(s[j]) && s[j] != u'(' && s[j] != u';')
        ++j;
    if (rest)
        *rest = s.mid(j);
    return s.left(j).toString();
}

} // namespace

void readText(const QString& text, KeywordStore& store)
{
    // The names the store held before this file, per list (repeats within the file stay,
    // as the scan stored them).
    QSet<QString> vars, consts, classes, instances, funcs;
    for (const auto& e : store.VarList)
        vars.insert(e.name);
    for (const auto& e : store.ConstList)
        consts.insert(e.name);
    for (const auto& e : store.ClassList)
        classes.insert(e.name);
    for (const auto& e : store.InstanceList)
        instances.insert(e.name);
    for (const auto& e : store.FuncList)
        funcs.insert(e.name);
    // Checks only the snapshot, so a name repeated within the text is appended each time it
    // occurs.
    auto fresh = [](const QSet<QString>& known, const QString& name) { return !known.contains(name); };
    const QStringList lines = TextCodec::splitLines(text);
    for (const QString& line : lines) {
        QStringView rest(line);
        // Upper-casing makes the keyword match case-insensitive, so "func" and "FUNC" are read
        // alike.
        const QString kw = TextCodec::upper(nextWord(rest).toString());
        if (kw == QLatin1String("INSTANCE")) {
            QStringView after;
            const QString name = nameOf(rest, &after);
            QString parent;
            after = trimmed(after);
            // The parent is the text after '(' up to ')' or the line end, trimmed: "INSTANCE
            // Hero(C_NPC)" gives Hero with parent C_NPC; without a parenthesis the parent stays
            // empty.
            if (after.startsWith(u'(')) {
                after = after.mid(1);
                const qsizetype close = after.indexOf(u')');
                parent = trimmed(close < 0 ? after : after.left(close)).toString();
            }
            if (!name.isEmpty() && fresh(instances, name))
                store.addInstance(name, parent);
        } else if (kw == QLatin1String("FUNC")) {
            // The word after FUNC is the return type: "FUNC VOID f" gives type VOID and name f.
            const QString type = nextWord(rest).toString();
            QStringView after;
            const QString name = nameOf(rest, &after);
            if (name.isEmpty() || !fresh(funcs, name))
                continue;
            // Without a parameter list on the line, the signature ends after this opening line.
            QString sig = QStringLiteral("FUNC ") + type + u' ' + name + QStringLiteral(" (\n");
            after = trimmed(after);
            if (after.startsWith(u'(')) {
                // A parameter list written on the line: one parameter per signature line.
                QStringView params = after.mid(1);
                // Cuts at the last ')' so inner parentheses stay in the parameters. Example: "(var
                // int a, var string b)" adds the lines "var int a," and "var string b)".
                const qsizetype close = params.lastIndexOf(u')');
                if (close >= 0)
                    params = params.left(close);
                const QStringList parts = params.toString().split(u',');
                for (qsizetype i = 0; i < parts.size(); ++i) {
                    const QString p = parts[i].simplified();
                    if (p.isEmpty())
                        continue;
                    // simplified collapses inner runs of whitespace, and empty parts between
                    // commas are skipped.
                    sig += p + (i + 1 < parts.size() ? QStringLiteral(",\n") : QStringLiteral(")\n"));
                }
            }
            store.addFunc(name, type, sig);
        } else if (kw == QLatin1String("VAR") || kw == QLatin1String("CONST")) {
            const QString type = nextWord(rest).toString();
            const QString name = nameOf(rest);
            if (name.isEmpty())
                continue;
            if (kw == QLatin1String("VAR")) {
                if (fresh(vars, name))
                    store.addVar(type, name);
            } else if (fresh(consts, name)) {
                // A fresh constant whose name starts with TOPIC_ in any case is also appended to
                // TopicList, before its ConstList entry.
                if (TextCodec::upper(name).startsWith(QLatin1String("TOPIC_")))
                    store.addTopic(name);
                store.addConst(type, name);
            }
        } else if (kw == QLatin1String("CLASS")) {
            const QString name = nameOf(rest);
            if (!name.isEmpty() && fresh(classes, name))
                store.addClass(name);
        }
    }
}

bool isKeywordsText(const QString& text)
{
    // Stays false for an empty or blank-only text, which is then not taken as a keywords file.
    bool any = false;
    for (const QString& line : TextCodec::splitLines(text)) {
        const QString t = line.trimmed();
        if (t.isEmpty())
            continue;
        // No script statement: no block, no assignment, no end of statement.
        if (t.contains(u'{') || t.contains(u'}') || t.contains(u';') || t.contains(u'=') || t.startsWith(QLatin1String("//")))
            return false;
        QStringView rest(t);
        const QString kw = TextCodec::upper(nextWord(rest).toString());
        // These are the words required after the keyword: one name for CLASS and INSTANCE, a type
        // and a name for the others. "FUNC VOID" fails, while "VAR INT x y" passes because extra
        // words are not checked.
        const int words = kw == QLatin1String("CLASS") || kw == QLatin1String("INSTANCE") ? 1
                          : kw == QLatin1String("FUNC") || kw == QLatin1String("VAR") || kw == QLatin1String("CONST")
                              ? 2
                              : 0;
        if (words == 0)
            return false;
        for (int w = 0; w < words; ++w)
            if (nextWord(rest).isEmpty())
                return false;
        any = true;
    }
    return any;
}

bool read(const QString& path, KeywordStore& store)
{
    QFile f(path);
    // Returns false only when the file cannot be opened; decoding and parsing report nothing.
    if (!f.open(QIODevice::ReadOnly))
        return false;
    readText(TextCodec::decode(f.readAll()), store);
    return true;
}

} // namespace KeywordsFile
