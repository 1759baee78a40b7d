// velmora-cli generate item [--derived]: replays the steps of a JSON object on a freshly
// loaded item editor form and writes the text of Ausgabe (Windows-1252, CR LF), or
// with --derived the values Mainflag, Flags and wear.
#include "cli/generate_item.h"

#include "cli/command.h"
#include "base/textcodec.h"
#include "editors/itemmodel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <cmath>

namespace {

// Printed on standard output for --help and on standard error for bad arguments.
const QString kUsage = QStringLiteral("Aufruf: velmora-cli generate item [--derived] < schritte.json\n");

// A JSON value as it is written: "Ring", 5, ["a"].
QString shown(const QJsonValue& v)
{
    // The value is wrapped in a one-element array so that scalars can be serialised too, then the
    // outer brackets are cut off. For example, ["Ring"] becomes "Ring" with its quotes, and [5]
    // becomes 5.
    const QByteArray json = QJsonDocument(QJsonArray {v}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(json.mid(1, json.size() - 2));
}

QString stepName(int n)
{
    // n is the zero-based step index, so the first step reads "Schritt 1: ".
    return QStringLiteral("Schritt %1: ").arg(n + 1);
}

// False, with a message, when the text holds a character Windows-1252 cannot hold.
bool encodable(const QString& text, const QString& where, QString* error)
{
    // Only the position of the first character that cannot be encoded is used; the encoded bytes
    // are dropped. bad stays -1 when every character fits.
    qsizetype bad = -1;
    TextCodec::encode(text, &bad);
    if (bad < 0)
        return true;
    *error = QStringLiteral("%1Das Zeichen \"%2\" gibt es in Windows-1252 nicht.")
                 .arg(where, TextCodec::characterAt(text, bad));
    return false;
}

// The value names the complete set of ticked entries, not additions: every entry left out ends up
// unticked. A name given twice just ticks once. Each name must equal an entry exactly, and any bad
// one fails the step before a single box is changed.
bool checkList(Item::Model& model, Item::CheckList list, const QJsonValue& value, const QString& where,
               QString* error)
{
    const QStringList& entries =
        list == Item::CheckList::Flags2 ? Item::flags2Entries() : Item::wearEntries();
    const QString name = list == Item::CheckList::Flags2 ? QStringLiteral("Flags2") : QStringLiteral("wear1");
    if (!value.isArray()) {
        *error = QStringLiteral("%1\"%2\" erwartet eine Liste der angehakten Einträge.").arg(where, name);
        return false;
    }
    QList<bool> ticked(entries.size(), false);
    for (const QJsonValue& v : value.toArray()) {
        // A non-string element also gives -1 and is reported in its JSON form, e.g. 5.
        const qsizetype row = v.isString() ? entries.indexOf(v.toString()) : -1;
        if (row < 0) {
            *error = QStringLiteral("%1\"%2\" hat keinen Eintrag %3 (Einträge: %4).")
                         .arg(where, name, shown(v), entries.join(QStringLiteral(", ")));
            return false;
        }
        ticked[row] = true;
    }
    // A click on each entry whose tick differs, in list order.
    for (int row = 0; row < entries.size(); ++row)
        model.setChecked(list, row, ticked[row]);
    return true;
}

// Flags2, wear1 and option are handled before the control lookup, so these names need not be
// controls. A "value" key must be present; a JSON null passes that check and is then judged by
// each branch.
bool fieldStep(Item::Model& model, const QJsonObject& step, const QString& where, QString* error)
{
    const QJsonValue fieldValue = step.value(QStringLiteral("field"));
    if (!fieldValue.isString()) {
        *error = where + QStringLiteral("\"field\" muss der Name eines Steuerelements sein.");
        return false;
    }
    const QString field = fieldValue.toString();
    if (!step.contains(QStringLiteral("value"))) {
        *error = QStringLiteral("%1Zu \"%2\" fehlt \"value\".").arg(where, field);
        return false;
    }
    const QJsonValue value = step.value(QStringLiteral("value"));
    if (field == QLatin1String("Flags2"))
        return checkList(model, Item::CheckList::Flags2, value, where, error);
    if (field == QLatin1String("wear1"))
        return checkList(model, Item::CheckList::wear1, value, where, error);
    if (field == QLatin1String("option")) {
        // A non-number yields NaN, which equals none of 1, 2 and 3. A number must be exactly one
        // of them: 2.0 passes, 2.5 fails.
        const double d = value.toDouble(std::nan(""));
        if (!value.isDouble() || (d != 1 && d != 2 && d != 3)) {
            *error = where + QStringLiteral("\"option\" erwartet 1, 2 oder 3.");
            return false;
        }
        model.Option1_Click(int(d));
        return true;
    }
    const std::optional<Item::ControlRef> ref = Item::controlByName(field);
    if (!ref) {
        // These names are the computed values, so setting them gets a message of its own instead
        // of "unknown control".
        static const QStringList derived = {QStringLiteral("Mainflag"), QStringLiteral("flags4"),
                                            QStringLiteral("Flags3"), QStringLiteral("Flags"), QStringLiteral("wear")};
        if (derived.contains(field))
            *error = QStringLiteral("%1\"%2\" wird aus den Eingaben berechnet und kann nicht gesetzt werden.")
                         .arg(where, field);
        else
            *error = QStringLiteral("%1Unbekanntes Steuerelement \"%2\".").arg(where, field);
        return false;
    }
    // Every other control takes only text, so a number must be given as "5", not 5.
    if (!value.isString()) {
        *error = QStringLiteral("%1\"%2\" erwartet einen Text.").arg(where, field);
        return false;
    }
    const QString text = value.toString();
    // The text is checked before the model is touched, so a rejected step changes nothing.
    if (!encodable(text, where, error))
        return false;
    // A step on a combo box that reacts to picks is a pick: its rule runs even when
    // the text stays the same. Everything else is a change of the text.
    if (Item::info(ref->control).reaction == Item::Reaction::RebuildOnPick
        || Item::info(ref->control).reaction == Item::Reaction::Category
        || Item::info(ref->control).reaction == Item::Reaction::Kind)
        model.pick(ref->control, text);
    else
        model.setText(ref->control, ref->index, text);
    return true;
}

// Empty or blank input, or an object without "steps", replays nothing and leaves the freshly
// loaded form. Steps run in order and the replay stops at the first bad one. Earlier steps stay
// applied, but the caller then prints only the error.
bool replay(Item::Model& model, const QByteArray& input, QString* error)
{
    if (input.trimmed().isEmpty())
        return true;
    QJsonParseError pe {};
    const QJsonDocument doc = QJsonDocument::fromJson(input, &pe);
    if (pe.error != QJsonParseError::NoError) {
        *error = QStringLiteral("Die Eingabe ist kein gültiges JSON (Zeichen %1: %2).").arg(pe.offset).arg(pe.errorString());
        return false;
    }
    if (!doc.isObject()) {
        *error = QStringLiteral("Die Eingabe muss ein JSON-Objekt sein ({\"steps\": [...]}).");
        return false;
    }
    const QJsonObject obj = doc.object();
    for (auto it = obj.constBegin(); it != obj.constEnd(); ++it)
        if (it.key() != QLatin1String("steps")) {
            *error = QStringLiteral("Unbekanntes Feld \"%1\" (bekannt: steps).").arg(it.key());
            return false;
        }
    const QJsonValue steps = obj.value(QStringLiteral("steps"));
    if (steps.isUndefined())
        return true;
    if (!steps.isArray()) {
        *error = QStringLiteral("Das Feld \"steps\" muss eine Liste von Schritten sein.");
        return false;
    }
    const QJsonArray list = steps.toArray();
    for (int n = 0; n < list.size(); ++n) {
        const QString where = stepName(n);
        if (!list[n].isObject()) {
            *error = where + QStringLiteral("Ein Schritt muss ein JSON-Objekt sein.");
            return false;
        }
        const QJsonObject step = list[n].toObject();
        const bool isPreset = step.contains(QStringLiteral("preset"));
        const bool isField = step.contains(QStringLiteral("field"));
        const bool isPress = step.contains(QStringLiteral("press"));
        // The allowed keys follow the first of field, preset or press that is present. A step must
        // hold exactly one of them: {"field": ..., "preset": ...} counts 2 and {} counts 0, and
        // both fail.
        const QStringList allowed = isField ? QStringList {QStringLiteral("field"), QStringLiteral("value")}
                                            : isPreset ? QStringList {QStringLiteral("preset")}
                                                       : QStringList {QStringLiteral("press")};
        bool ok = int(isPreset) + int(isField) + int(isPress) == 1;
        for (auto it = step.constBegin(); ok && it != step.constEnd(); ++it)
            ok = allowed.contains(it.key());
        if (!ok) {
            *error = where + QStringLiteral("Ein Schritt ist {\"preset\": ...}, {\"field\": ..., \"value\": ...} "
                                            "oder {\"press\": \"Command1\"}.");
            return false;
        }
        if (isPreset) {
            const QJsonValue v = step.value(QStringLiteral("preset"));
            const std::optional<Item::Preset> p = v.isString() ? Item::presetByCaption(v.toString()) : std::nullopt;
            if (!p) {
                *error = where + QStringLiteral("Unbekannte Vorgabe %1 (Vorgaben: Rüstung, Waffe, Food).")
                                     .arg(shown(v));
                return false;
            }
            model.applyPreset(*p);
        } else if (isPress) {
            // The whole JSON value is compared, so only the string "Command1" passes; a number or
            // an object does not.
            if (step.value(QStringLiteral("press")) != QJsonValue(QStringLiteral("Command1"))) {
                *error = where + QStringLiteral("Nur \"Command1\" (\"Klick mich!\") kann gedrückt werden.");
                return false;
            }
            model.Command1_Click();
        } else if (!fieldStep(model, step, where, error)) {
            return false;
        }
    }
    return true;
}

} // namespace

// Exit codes: 0 for output or --help; 1 for bad arguments, bad input or output that cannot be
// encoded, with nothing on standard output in that case.
int runGenerateItem(const QStringList& args)
{
    if (args.size() == 1 && (args[0] == QLatin1String("--help") || args[0] == QLatin1String("-h"))) {
        cliOut(kUsage);
        return 0;
    }
    // --derived is accepted only as the sole argument; it cannot be repeated or mixed with other
    // words.
    const bool derived = args.size() == 1 && args[0] == QLatin1String("--derived");
    if (!args.isEmpty() && !derived) {
        cliErr(kUsage);
        return 1;
    }
    Item::Model model;
    QString error;
    if (!replay(model, cliReadStdin(), &error)) {
        cliErr(error + u'\n');
        return 1;
    }
    QString out;
    if (derived) {
        const Item::Derived& d = model.derived();
        // Three tab-separated name/value lines, in the order Mainflag, Flags, wear.
        out = QStringLiteral("Mainflag\t%1\nFlags\t%2\nwear\t%3\n").arg(d.Mainflag, d.Flags, d.wear);
    } else {
        out = model.output();
    }
    // Every input was checked; the output can still not be encoded only through a
    // fault of ours, which must not pass silently either.
    if (!encodable(out, QString(), &error)) {
        cliErr(error + u'\n');
        return 1;
    }
    // Encoding cannot fail here, since the text was just checked.
    cliWrite(TextCodec::encode(out));
    return 0;
}
