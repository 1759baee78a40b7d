/*
 * Turns a KeywordStore into tab-separated text, either one line per entry or one count line per
 * list. dump walks the eight lists in a fixed order and skips entries whose key field is empty.
 * That field is name for most lists, identifier for OutputList and instanceName for NpcList. Each
 * kept entry's fields go to line, which writes the list name and escapes every field through
 * escapeInto. The same counters serve both modes, so the counts equal the number of lines a plain
 * dump would print.
 */
#include "knowledge/storedump.h"

namespace StoreDump {

namespace {

// Writes one record: the list name, then a TAB and the escaped text of each field, then LF. Fields
// are passed by pointer so that dump can mix entry members with a temporary such as the OutputList
// line number.
void line(QString& out, const char* list, std::initializer_list<const QString*> fields)
{
    out += QLatin1String(list);
    for (const QString* f : fields) {
        out += u'\t';
        escapeInto(out, *f);
    }
    out += u'\n';
}

} // namespace

void escapeInto(QString& out, const QString& field)
{
    // Escaping works per UTF-16 unit, and every unit other than the four below is copied
    // unchanged. A field of "a", TAB, "b" becomes a, backslash, t, b, so it cannot split the
    // record.
    for (const QChar c : field) {
        switch (c.unicode()) {
        // A literal backslash is doubled, so a reader can tell a field's own backslash-t from an
        // escaped TAB.
        case u'\\':
            out += QLatin1String("\\\\");
            break;
        case u'\t':
            out += QLatin1String("\\t");
            break;
        case u'\r':
            out += QLatin1String("\\r");
            break;
        case u'\n':
            out += QLatin1String("\\n");
            break;
        default:
            out += c;
        }
    }
}

QString dump(const KeywordStore& s, bool counts)
{
    QString out;
    // One counter per list, in the same order as names below.
    qsizetype n[8] = {};
    QString num;
    for (const auto& e : s.VarList) {
        if (e.name.isEmpty())
            continue;
        ++n[0];
        if (!counts)
            line(out, "VarList", {&e.type, &e.name});
    }
    for (const auto& e : s.ConstList) {
        if (e.name.isEmpty())
            continue;
        ++n[1];
        if (!counts)
            line(out, "ConstList", {&e.type, &e.name});
    }
    for (const auto& e : s.ClassList) {
        if (e.name.isEmpty())
            continue;
        ++n[2];
        if (!counts)
            line(out, "ClassList", {&e.name});
    }
    for (const auto& e : s.InstanceList) {
        if (e.name.isEmpty())
            continue;
        ++n[3];
        if (!counts)
            line(out, "InstanceList", {&e.name, &e.parent});
    }
    for (const auto& e : s.FuncList) {
        if (e.name.isEmpty())
            continue;
        ++n[4];
        if (!counts)
            line(out, "FuncList", {&e.name, &e.returnType, &e.signature});
    }
    for (const auto& e : s.OutputList) {
        if (e.identifier.isEmpty())
            continue;
        ++n[5];
        if (!counts) {
            // The line number is turned into text in num, which outlives the call, so its address
            // can go into the field list.
            num = QString::number(e.line);
            line(out, "OutputList", {&e.identifier, &e.text, &num, &e.speaker, &e.listener, &e.file});
        }
    }
    for (const auto& e : s.NpcList) {
        if (e.instanceName.isEmpty())
            continue;
        ++n[6];
        if (!counts)
            line(out, "NpcList", {&e.displayName, &e.instanceName});
    }
    for (const auto& e : s.TopicList) {
        if (e.name.isEmpty())
            continue;
        ++n[7];
        if (!counts)
            line(out, "TopicList", {&e.name});
    }
    // In count mode nothing was written above, so out holds just these eight lines, one per list
    // even when its count is zero.
    if (counts) {
        const char* names[8] = {"VarList", "ConstList", "ClassList", "InstanceList",
                                "FuncList", "OutputList", "NpcList", "TopicList"};
        for (int i = 0; i < 8; ++i)
            out += QLatin1String(names[i]) + u'\t' + QString::number(n[i]) + u'\n';
    }
    return out;
}

} // namespace StoreDump
