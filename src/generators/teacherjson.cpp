/*
 * Reads a teacher selection from JSON, generates the teacher dialog and encodes it for output.
 * generateTeacherFromJson parses the bytes, with empty or blank input counting as an empty object.
 * It passes the object to generateTeacherText, which fills a Teacher::Selection through
 * teacherSelectionFromJson and calls Teacher::generate; the text is then encoded through
 * TextCodec. Each step stops at the first problem, writes a German message into *error when error
 * is non-null, and returns an empty result.
 */
#include "generators/teacherjson.h"

#include "base/textcodec.h"
#include "generators/snippets.h"

#include <cmath>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

namespace {

// A category by caption (letter case ignored) or list index; -1 when unknown.
int findCategory(const QJsonValue& v)
{
    const QStringList& captions = Teacher::categoryCaptions();
    // Numbers must be whole and within the caption count; strings are trimmed and matched against
    // the captions ignoring case. Example: " kreise " gives 7, 3 gives 3, and 3.5 or -1 give -1.
    if (v.isDouble()) {
        // Checked as a double first: a value like 1e300 has no int.
        const double d = v.toDouble();
        return (d >= 0 && d < double(captions.size()) && d == std::floor(d)) ? int(d) : -1;
    }
    if (!v.isString())
        return -1;
    for (int i = 0; i < captions.size(); ++i)
        if (captions[i].compare(v.toString().trimmed(), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int findItem(const QStringList& items, const QJsonValue& v)
{
    // Same rules as findCategory, against one category's item list; in the Runes list "spl_zap"
    // gives 2.
    if (v.isDouble()) {
        const double d = v.toDouble();
        return (d >= 0 && d < double(items.size()) && d == std::floor(d)) ? int(d) : -1;
    }
    if (!v.isString())
        return -1;
    for (int i = 0; i < items.size(); ++i)
        if (items[i].compare(v.toString().trimmed(), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString shown(const QJsonValue& v)
{
    // Strings are quoted as given. Any other value is written as compact JSON by wrapping it in an
    // array and cutting off the brackets, so true gives true and null gives null.
    if (v.isString())
        return QLatin1Char('"') + v.toString() + QLatin1Char('"');
    return QString::fromUtf8(QJsonDocument(QJsonArray { v }).toJson(QJsonDocument::Compact)).mid(1).chopped(1);
}

} // namespace

bool teacherSelectionFromJson(const QJsonObject& o, Teacher::Selection* selection, QString* error)
{
    auto fail = [error](const QString& text) {
        if (error)
            *error = text;
        return false;
    };
    static const QStringList known = { QStringLiteral("npcName"), QStringLiteral("npcInstance"),
        QStringLiteral("npcText"), QStringLiteral("categories"), QStringLiteral("items") };
    // Unknown keys fail before any field is read.
    for (auto it = o.begin(); it != o.end(); ++it)
        if (!known.contains(it.key()))
            return fail(QStringLiteral("Unbekanntes Feld \"%1\".").arg(it.key()));

    // Everything is built in a local Selection and copied out only at the end, so a failure leaves
    // *selection unchanged.
    Teacher::Selection s;
    Snippets::NpcEntry entry;
    Snippets::NpcComboState box;
    for (const char* field : { "npcName", "npcInstance", "npcText" }) {
        const QJsonValue v = o.value(QLatin1String(field));
        if (!v.isUndefined() && !v.isString())
            return fail(QStringLiteral("Das Feld \"%1\" muss ein Text sein.").arg(QLatin1String(field)));
    }
    entry.displayName = o.value(QLatin1String("npcName")).toString();
    entry.instanceName = o.value(QLatin1String("npcInstance")).toString();
    box.text = o.value(QLatin1String("npcText")).toString();
    // A name or instance stands for a chosen list entry, npcText for typed text; giving both is
    // rejected.
    const bool chosen = o.contains(QLatin1String("npcName")) || o.contains(QLatin1String("npcInstance"));
    if (chosen && o.contains(QLatin1String("npcText")))
        return fail(QStringLiteral("Entweder npcName/npcInstance (ein Eintrag der NPC-Liste) oder npcText "
                                   "(getippter Text) angeben, nicht beides."));
    if (chosen) {
        // Index 0 with item data 1 makes the snippet lookups treat the box as holding entry 1,
        // which the lookup below answers with the given entry whatever the number. Without this,
        // both names come from npcText as typed, and empty when nothing is given.
        box.currentIndex = 0;
        box.itemData = 1;
    }
    // The snippet bar's lookups: spaces of a chosen name become "_", typed text stays.
    const Snippets::NpcLookup lookup = [&entry](int) { return std::optional(entry); };
    s.npcName = Snippets::npcName(box, lookup);
    s.npcInstance = Snippets::npcInstance(box, lookup);

    const QJsonValue cats = o.value(QLatin1String("categories"));
    if (!cats.isUndefined() && !cats.isArray())
        return fail(QStringLiteral("Das Feld \"categories\" muss eine Liste sein."));
    // Each entry is a caption or an index; a repeated category only sets the same flag again.
    for (const QJsonValue& v : cats.toArray()) {
        const int c = findCategory(v);
        if (c < 0)
            return fail(QStringLiteral("Unbekannte Kategorie %1.").arg(shown(v)));
        s.categories[c] = true;
    }

    const QJsonValue items = o.value(QLatin1String("items"));
    if (!items.isUndefined() && !items.isObject())
        return fail(QStringLiteral("Das Feld \"items\" muss ein Objekt sein."));
    const QJsonObject itemObj = items.toObject();
    for (auto it = itemObj.begin(); it != itemObj.end(); ++it) {
        // Object keys are strings, so a category here must be named by its caption; a key like "7"
        // finds none and fails as having no entries.
        const int c = findCategory(QJsonValue(it.key()));
        const int start = c < 0 ? -1 : Teacher::itemRangeStart(c);
        if (start < 0)
            return fail(QStringLiteral("Die Kategorie \"%1\" hat keine Einträge.").arg(it.key()));
        if (!it.value().isArray())
            return fail(QStringLiteral("Die Einträge von \"%1\" müssen eine Liste sein.").arg(it.key()));
        const QStringList& names = Teacher::categoryItems(c);
        for (const QJsonValue& v : it.value().toArray()) {
            const int p = findItem(names, v);
            if (p < 0)
                return fail(QStringLiteral("Unbekannter Eintrag %1 in \"%2\".").arg(shown(v), it.key()));
            // Items of a category that "categories" does not list are stored, but Builder::item
            // ignores them.
            s.items[start + p] = true;
        }
    }
    *selection = s;
    return true;
}

std::optional<QString> generateTeacherText(const QJsonObject& json, QString* error)
{
    Teacher::Selection s;
    if (!teacherSelectionFromJson(json, &s, error))
        return std::nullopt;
    return Teacher::generate(s);
}

QByteArray generateTeacherFromJson(const QByteArray& json, QString* error)
{
    QJsonObject obj;
    // Blank input stands for an empty object: no categories and no NPC.
    if (!json.trimmed().isEmpty()) {
        QJsonParseError perr;
        const QJsonDocument doc = QJsonDocument::fromJson(json, &perr);
        if (perr.error != QJsonParseError::NoError) {
            if (error)
                *error = QStringLiteral("Die Eingabe ist kein gültiges JSON (Zeichen %1: %2).")
                             .arg(perr.offset)
                             .arg(perr.errorString());
            return {};
        }
        if (!doc.isObject()) {
            if (error)
                *error = QStringLiteral("Die Eingabe muss ein JSON-Objekt sein ({ ... }).");
            return {};
        }
        obj = doc.object();
    }
    const std::optional<QString> text = generateTeacherText(obj, error);
    if (!text)
        return {};
    // If encode reports a character it cannot encode, the whole output is withheld.
    qsizetype bad = -1;
    const QByteArray bytes = TextCodec::encode(*text, &bad);
    if (bad >= 0) {
        if (error)
            *error = QStringLiteral("Das Zeichen \"%1\" gibt es in Windows-1252 nicht; es wurde nichts ausgegeben.")
                         .arg(TextCodec::characterAt(*text, bad));
        return {};
    }
    return bytes;
}
