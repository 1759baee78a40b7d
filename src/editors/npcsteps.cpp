/*
 * Replays JSON steps on an NpcModel. replay checks the top-level object and the shape of each
 * step, findControl turns the step's control name into its canonical spelling and an optional grid
 * row, and a Replayer passes field, select or press on to the matching NpcModel handler through
 * member-function pointers. Every failure returns a German message that starts with the 1-based
 * step number, and it clears any message or okText gathered so far. While the run lasts, replay
 * hooks the model's onMessage to catch message boxes, and the first box ends the replay. The text
 * helpers at the end render a message, List1 and the routine grid as plain text.
 */
#include "editors/npcsteps.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QScopeGuard>
#include <cmath>

namespace NpcSteps {

namespace {

// The controls a step can name, as the window names them.
const QStringList kSingle = {
    QStringLiteral("Name1"),
    QStringLiteral("nameg"),
    QStringLiteral("ID"),
    QStringLiteral("Gilde"),
    QStringLiteral("Voice"),
    QStringLiteral("Flags1"),
    QStringLiteral("NPCtype"),
    QStringLiteral("A_to_C"),
    QStringLiteral("A_to_c2"),
    QStringLiteral("Fight_Tactic"),
    QStringLiteral("Option1"),
    QStringLiteral("Option2"),
    QStringLiteral("Kopfform"),
    QStringLiteral("facetex"),
    QStringLiteral("BodyTex"),
    QStringLiteral("Armor"),
    QStringLiteral("Fatness"),
    QStringLiteral("VScroll1"),
    QStringLiteral("mds"),
    QStringLiteral("Talents"),
    QStringLiteral("Setf"),
    QStringLiteral("VScroll2"),
    QStringLiteral("Inventar"),
    QStringLiteral("Aivar2"),
    QStringLiteral("Aivar"),
    QStringLiteral("Ausgabe"),
    QStringLiteral("SSTab1"),
    QStringLiteral("RTF1"),
    QStringLiteral("List1"),
    QStringLiteral("name2"),
    QStringLiteral("Command1"),
    QStringLiteral("Command2"),
    QStringLiteral("Command3"),
    QStringLiteral("Command14"),
    QStringLiteral("Command9"),
    QStringLiteral("Command7"),
    QStringLiteral("Command11"),
    QStringLiteral("Command10"),
    QStringLiteral("Command4"),
    QStringLiteral("Command5"),
};
// Grid columns. findControl accepts these only together with a row from 0 to Routine::kRows - 1.
const QStringList kArrays = { QStringLiteral("TA"), QStringLiteral("von_h"), QStringLiteral("von_m"),
    QStringLiteral("bis_h"), QStringLiteral("bis_m"), QStringLiteral("WP") };

// A control as resolved by findControl. row stays -1 for entries of kSingle.
struct Control {
    QString name; // canonical spelling
    int row = -1; // for the grid arrays
};

// Renders a JSON value for error messages. A string is put in double quotes without escaping. Any
// other value is written as compact JSON inside a one-element array, and the brackets are then cut
// off, so 3 gives "[3]" and then "3".
QString shown(const QJsonValue& v)
{
    if (v.isString())
        return u'"' + v.toString() + u'"';
    return QString::fromUtf8(QJsonDocument(QJsonArray { v }).toJson(QJsonDocument::Compact)).mid(1).chopped(1);
}

// "TA(3)", "TA_3" or a plain name; letter case is ignored.
std::optional<Control> findControl(const QString& raw, QString* error)
{
    // The name is trimmed so that " Name1 " still matches, but the error message quotes raw as it
    // was given.
    const QString name = raw.trimmed();
    // Single controls are checked first. A match returns the spelling from kSingle, so the
    // Replayer can compare names exactly.
    for (const QString& s : kSingle)
        if (s.compare(name, Qt::CaseInsensitive) == 0)
            return Control { s, -1 };
    // A lazy word followed at the end by "(digits)" or "_digits". For "von_h_3" the lazy group
    // cannot stop at "von", because "_h_3" is not "_digits", so it grows to "von_h" with row "3".
    static const QRegularExpression indexed(QStringLiteral("^(\\w+?)(?:\\((\\d+)\\)|_(\\d+))$"));
    const QRegularExpressionMatch m = indexed.match(name);
    if (m.hasMatch())
        for (const QString& a : kArrays)
            if (a.compare(m.captured(1), Qt::CaseInsensitive) == 0) {
                // Exactly one of groups 2 and 3 is filled, depending on which form matched.
                const QString digits = m.captured(2).isEmpty() ? m.captured(3) : m.captured(2);
                bool ok = false;
                const int row = digits.toInt(&ok);
                // toInt fails on digit strings too long for an int, and these get the same
                // out-of-range message.
                if (!ok || row < 0 || row >= Routine::kRows) {
                    *error = QStringLiteral("Die Zeile %1 von %2 gibt es nicht (0 bis %3).")
                                 .arg(digits, a)
                                 .arg(Routine::kRows - 1);
                    return std::nullopt;
                }
                return Control { a, row };
            }
    // A bare array name with no index gets a hint about the row number instead of "unknown".
    for (const QString& a : kArrays)
        if (a.compare(name, Qt::CaseInsensitive) == 0) {
            *error = QStringLiteral("%1 braucht eine Zeilennummer, zum Beispiel %1(3).").arg(a);
            return std::nullopt;
        }
    *error = QStringLiteral("Unbekanntes Steuerelement \"%1\".").arg(raw);
    return std::nullopt;
}

// Gives "TA(3)" for a grid cell and the plain name otherwise. It is used in messages.
QString label(const Control& c)
{
    return c.row < 0 ? c.name : QStringLiteral("%1(%2)").arg(c.name).arg(c.row);
}

// The position of `v` in `items`: a text (exact, else without regard to case) or an index.
int entryIndex(const QStringList& items, const QJsonValue& v)
{
    // A number counts as an index only when it is whole and in range. With three items, 2.0 gives
    // 2, while 2.5, -1 or 3 give -1.
    if (v.isDouble()) {
        const double d = v.toDouble();
        return (std::floor(d) == d && d >= 0 && d < items.size()) ? int(d) : -1;
    }
    // Bools, null, arrays and objects never match.
    if (!v.isString())
        return -1;
    // An exact match wins over a match that ignores case. So of two entries that differ only in
    // case, the one spelled as given is picked.
    const int exact = int(items.indexOf(v.toString()));
    if (exact >= 0)
        return exact;
    for (int i = 0; i < items.size(); ++i)
        if (items[i].compare(v.toString(), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Applies single steps to the model through member-function pointers. It keeps a reference to the
// model, so the model must outlive it.
class Replayer {
public:
    explicit Replayer(NpcModel& m)
        : m_m(m)
    {
    }

    // Each returns an empty string when the step ran, else the message.
    QString field(const Control& c, const QJsonValue& v);
    QString select(const Control& c, const QJsonValue& v);
    QString press(const Control& c);
    // Set by pressing Command4 and never reset. replay checks it after each step.
    std::optional<QString> okText;

private:
    QString needText(const Control& c) const { return QStringLiteral("%1 erwartet einen Text.").arg(label(c)); }
    QString barValue(const Control& c, const QJsonValue& v, int min, int max, bool (NpcModel::*set)(int), int sign);

    NpcModel& m_m;
};

// Accepts only whole JSON numbers from min to max, so the string "4" is rejected. It then calls
// the setter with sign times the value. A sign of -1 lets a box that shows positive numbers drive
// a bar whose values are negative: A_to_C 4 calls A_to_c2_Change(-4).
QString Replayer::barValue(
    const Control& c, const QJsonValue& v, int min, int max, bool (NpcModel::*set)(int), int sign)
{
    const double d = v.toDouble(std::nan(""));
    if (!v.isDouble() || std::floor(d) != d || d < min || d > max)
        return QStringLiteral("%1 erwartet eine ganze Zahl von %2 bis %3.").arg(c.name).arg(min).arg(max);
    (m_m.*set)(sign * int(d));
    return {};
}

QString Replayer::field(const Control& c, const QJsonValue& v)
{
    const QString& n = c.name;
    // Computed for every value. Values that are not strings give empty text, but they are rejected
    // before text is used.
    const QString text = v.toString();
    const int len = int(text.size());
    // Text boxes, combo boxes (typed) and editors.
    using TextSetter = void (NpcModel::*)(const QString&);
    // Static, so the table is built once, on the first call.
    static const QHash<QString, TextSetter> texts = {
        { QStringLiteral("ID"), &NpcModel::ID_Change },
        { QStringLiteral("Gilde"), &NpcModel::Gilde_Change },
        { QStringLiteral("Voice"), &NpcModel::Voice_Change },
        { QStringLiteral("NPCtype"), &NpcModel::NPCtype_Change },
        { QStringLiteral("Fight_Tactic"), &NpcModel::Fight_Tactic_Change },
        { QStringLiteral("Kopfform"), &NpcModel::Kopfform_Change },
        { QStringLiteral("facetex"), &NpcModel::facetex_Change },
        { QStringLiteral("BodyTex"), &NpcModel::BodyTex_Change },
        { QStringLiteral("Armor"), &NpcModel::Armor_Change },
        { QStringLiteral("mds"), &NpcModel::mds_Change },
        { QStringLiteral("Inventar"), &NpcModel::Inventar_Change },
        { QStringLiteral("Aivar2"), &NpcModel::Aivar2_Change },
        { QStringLiteral("Aivar"), &NpcModel::Aivar_Change },
        { QStringLiteral("Ausgabe"), &NpcModel::Ausgabe_Change },
        { QStringLiteral("name2"), &NpcModel::name2_Change },
    };
    using CellSetter = void (NpcModel::*)(int, const QString&);
    static const QHash<QString, CellSetter> cells = {
        { QStringLiteral("TA"), &NpcModel::TA_Change },
        { QStringLiteral("von_h"), &NpcModel::von_h_Change },
        { QStringLiteral("von_m"), &NpcModel::von_m_Change },
        { QStringLiteral("bis_h"), &NpcModel::bis_h_Change },
        { QStringLiteral("bis_m"), &NpcModel::bis_m_Change },
    };
    // Controls that take typed text. The model's handlers run their own typing rules. Name1 and WP
    // also receive the length, and the grid setters receive the row.
    if (texts.contains(n) || cells.contains(n) || n == QLatin1String("Name1") || n == QLatin1String("WP")
        || n == QLatin1String("RTF1")) {
        if (!v.isString())
            return needText(c);
        if (texts.contains(n))
            (m_m.*texts.value(n))(text);
        else if (cells.contains(n))
            (m_m.*cells.value(n))(c.row, text);
        else if (n == QLatin1String("Name1"))
            m_m.Name1_Change(text, len);
        else if (n == QLatin1String("WP"))
            m_m.WP_Change(c.row, text, len);
        else {
            // Typed into the routine editor: the caret ends behind the text.
            m_m.RTF1_Change(text);
            // The caret is placed at len with no selection.
            m_m.RTF1_Select(len, 0);
        }
        return {};
    }

    // Check and option boxes.
    if (n == QLatin1String("nameg") || n == QLatin1String("Talents") || n == QLatin1String("Option1")
        || n == QLatin1String("Option2")) {
        // Only JSON booleans are accepted; 0 and 1 are rejected.
        if (!v.isBool())
            return QStringLiteral("%1 erwartet true oder false.").arg(n);
        if (n == QLatin1String("nameg"))
            m_m.nameg_Click(v.toBool());
        else if (n == QLatin1String("Talents"))
            m_m.Talents_Click(v.toBool());
        else
            m_m.Option_Click(n == QLatin1String("Option1") ? 1 : 2, v.toBool());
        return {};
    }

    // The up/down bars by their own value, their boxes by the number shown.
    if (n == QLatin1String("A_to_c2"))
        return barValue(c, v, -6, 0, &NpcModel::A_to_c2_Change, 1);
    if (n == QLatin1String("VScroll1"))
        return barValue(c, v, -100, 100, &NpcModel::VScroll1_Change, 1);
    if (n == QLatin1String("VScroll2"))
        return barValue(c, v, -100, 0, &NpcModel::VScroll2_Change, 1);
    // A_to_C drives the same setter as A_to_c2 with the sign flipped, so box values 0..6 become
    // bar values 0..-6. Setf likewise maps 0..100 onto VScroll2 0..-100.
    if (n == QLatin1String("A_to_C"))
        return barValue(c, v, 0, 6, &NpcModel::A_to_c2_Change, -1);
    if (n == QLatin1String("Setf"))
        return barValue(c, v, 0, 100, &NpcModel::VScroll2_Change, -1);
    // A decimal from -1 to 1 in steps of 0.01 becomes VScroll1 as negated hundredths: 0.35 gives
    // VScroll1_Change(-35). The 1e-6 tolerance absorbs binary rounding, since 0.35 * 100 need not
    // come out exactly 35.
    if (n == QLatin1String("Fatness")) {
        const double d = v.toDouble(std::nan(""));
        const double hundredths = d * 100.0;
        if (!v.isDouble() || d < -1.0 || d > 1.0 || std::fabs(hundredths - std::round(hundredths)) > 1e-6)
            return QStringLiteral("Fatness erwartet eine Zahl von -1 bis 1 in Schritten von 0.01.");
        m_m.VScroll1_Change(-int(std::lround(hundredths)));
        return {};
    }

    // The value is the full list of ticked entries, and every entry not listed is unticked.
    // Entries must be strings that name an entry of flagNames(). A numeric index is found by
    // entryIndex but still rejected. A duplicate just ticks the same box again.
    if (n == QLatin1String("Flags1")) {
        bool ok = v.isArray();
        bool ticks[2] = { false, false };
        if (ok)
            for (const QJsonValue& e : v.toArray()) {
                const int i = entryIndex(NpcModel::flagNames(), e);
                if (i < 0 || !e.isString()) {
                    return QStringLiteral("Flags1: unbekannter Eintrag %1 (bekannt: %2).")
                        .arg(shown(e), NpcModel::flagNames().join(QStringLiteral(", ")));
                }
                ticks[i] = true;
            }
        if (!ok)
            return QStringLiteral("Flags1 erwartet die Liste der angehakten Einträge, zum Beispiel "
                                  "[\"NPC_FLAG_IMMORTAL\"].");
        // Both boxes are always set, in the order 0 then 1.
        for (int i = 0; i < 2; ++i)
            m_m.Flags1_ItemCheck(i, ticks[i]);
        return {};
    }

    if (n == QLatin1String("SSTab1")) {
        // Takes a tab's number or its caption.
        const int tab = entryIndex(NpcModel::tabCaptions(), v);
        if (tab < 0)
            return QStringLiteral("SSTab1 erwartet die Nummer (0 bis 2) oder die Aufschrift einer Registerkarte.");
        m_m.SSTab1_Click(tab);
        return {};
    }
    if (n == QLatin1String("List1"))
        return QStringLiteral(
            "List1 ist eine Liste: einen Eintrag mit {\"select\": \"List1\", \"value\": ...} wählen.");
    // Of the controls in kSingle, only the Command buttons get this far.
    return QStringLiteral("%1 ist eine Schaltfläche: mit {\"press\": \"%1\"} drücken.").arg(n);
}

// Looks up the canonical name in three tables, in turn: fixed lists, lists the model fills, and
// grid columns. Each table picks the entry with entryIndex. A miss reports every entry of that
// list, or "(leer)" when the list is empty.
QString Replayer::select(const Control& c, const QJsonValue& v)
{
    const QString& n = c.name;
    auto pick = [&](const QStringList& items) -> int { return entryIndex(items, v); };
    auto missing = [&](const QStringList& items) {
        const QString list = items.isEmpty() ? QStringLiteral("(leer)") : items.join(QStringLiteral(", "));
        return QStringLiteral("Den Eintrag %1 gibt es in der Liste von %2 nicht. Einträge: %3")
            .arg(shown(v), label(c), list);
    };
    // Lists that stay as the form defines them: a pick is a change of the text.
    using TextSetter = void (NpcModel::*)(const QString&);
    const struct {
        const char* name;
        const QStringList& items;
        TextSetter set;
    } fixed[] = {
        { "NPCtype", NpcModel::npcTypes(), &NpcModel::NPCtype_Change },
        { "Fight_Tactic", NpcModel::fightTactics(), &NpcModel::Fight_Tactic_Change },
        { "Kopfform", NpcModel::headMeshes(), &NpcModel::Kopfform_Change },
        { "BodyTex", NpcModel::bodyTextures(), &NpcModel::BodyTex_Change },
        { "mds", NpcModel::overlays(), &NpcModel::mds_Change },
    };
    // A pick passes the chosen entry's text to the setter, as though it had been typed.
    for (const auto& f : fixed)
        if (n == QLatin1String(f.name)) {
            const int i = pick(f.items);
            if (i < 0)
                return missing(f.items);
            (m_m.*f.set)(f.items.at(i));
            return {};
        }

    using Picker = void (NpcModel::*)(int);
    // The items are read from the model on every call, so they reflect its current entries.
    const struct {
        const char* name;
        const QStringList& items;
        Picker click;
    } filled[] = {
        { "Gilde", m_m.gilde().items, &NpcModel::Gilde_Click },
        { "Armor", m_m.armor().items, &NpcModel::Armor_Click },
        { "Aivar2", m_m.aivar2().items, &NpcModel::Aivar2_Click },
        { "List1", m_m.list1(), &NpcModel::List1_Click },
    };
    // These handlers receive the index, not the text.
    for (const auto& f : filled)
        if (n == QLatin1String(f.name)) {
            const int i = pick(f.items);
            if (i < 0)
                return missing(f.items);
            (m_m.*f.click)(i);
            return {};
        }

    using CellPicker = void (NpcModel::*)(int, int);
    const struct {
        const char* name;
        const QStringList& items;
        CellPicker click;
    } cells[] = {
        { "TA", m_m.taItems(), &NpcModel::TA_Click },
        { "von_h", m_m.hourList(), &NpcModel::von_h_Click },
        { "bis_h", m_m.hourList(), &NpcModel::bis_h_Click },
        { "von_m", m_m.minuteList(), &NpcModel::von_m_Click },
        { "bis_m", m_m.minuteList(), &NpcModel::bis_m_Click },
    };
    // The row comes from the control: TA(2) with value 5 calls TA_Click(2, 5).
    for (const auto& f : cells)
        if (n == QLatin1String(f.name)) {
            const int i = pick(f.items);
            if (i < 0)
                return missing(f.items);
            (m_m.*f.click)(c.row, i);
            return {};
        }

    if (n == QLatin1String("SSTab1")) {
        const int tab = pick(NpcModel::tabCaptions());
        if (tab < 0)
            return missing(NpcModel::tabCaptions());
        m_m.SSTab1_Click(tab);
        return {};
    }
    // A selection given as [start, length], both whole and not negative, must end within the text.
    // With a text of 10 characters, [8, 2] is accepted and [8, 3] is rejected.
    if (n == QLatin1String("RTF1")) {
        const QJsonArray a = v.toArray();
        const bool ok = v.isArray() && a.size() == 2 && a[0].isDouble() && a[1].isDouble() && a[0].toDouble() >= 0
            && a[1].toDouble() >= 0 && std::floor(a[0].toDouble()) == a[0].toDouble()
            && std::floor(a[1].toDouble()) == a[1].toDouble();
        if (!ok)
            return QStringLiteral("RTF1 erwartet die Markierung als [Anfang, Länge] in Zeichen ab 0.");
        const double start = a[0].toDouble();
        const double length = a[1].toDouble();
        if (start + length > m_m.rtf1().size())
            return QStringLiteral("Die Markierung [%1, %2] reicht über das Ende des Textes von RTF1 (%3 Zeichen).")
                .arg(start)
                .arg(length)
                .arg(m_m.rtf1().size());
        m_m.RTF1_Select(int(start), int(length));
        return {};
    }
    return QStringLiteral("%1 hat keine Liste, aus der man wählen kann.").arg(label(c));
}

// Command4 does not touch the model. It stores okText, which replay returns; any step after it is
// then refused. Command5 is refused with an explanation.
QString Replayer::press(const Control& c)
{
    const QString& n = c.name;
    using Click = void (NpcModel::*)();
    static const QHash<QString, Click> buttons = {
        { QStringLiteral("Command1"), &NpcModel::Command1_Click },
        { QStringLiteral("Command2"), &NpcModel::Command2_Click },
        { QStringLiteral("Command3"), &NpcModel::Command3_Click },
        { QStringLiteral("Command14"), &NpcModel::Command14_Click },
        // A double click in Aivar2 does what "einfügen" does.
        { QStringLiteral("Aivar2"), &NpcModel::Command14_Click },
        { QStringLiteral("Command9"), &NpcModel::Command9_Click },
        { QStringLiteral("Command7"), &NpcModel::Command7_Click },
        { QStringLiteral("Command11"), &NpcModel::Command11_Click },
        { QStringLiteral("Command10"), &NpcModel::Command10_Click },
    };
    if (buttons.contains(n)) {
        (m_m.*buttons.value(n))();
        return {};
    }
    if (n == QLatin1String("Command4")) {
        okText = m_m.okText();
        return {};
    }
    if (n == QLatin1String("Command5"))
        return QStringLiteral("\"Abbrechen\" schließt das Fenster, ohne etwas auszugeben.");
    return QStringLiteral("%1 ist keine Schaltfläche.").arg(label(c));
}

} // namespace

Outcome replay(const QJsonObject& input, NpcModel& model)
{
    Outcome out;
    // Resets message and okText, so a failed Outcome carries only the error.
    auto fail = [&out](const QString& text) {
        out.ok = false;
        out.error = text;
        out.message.reset();
        out.okText.reset();
        return out;
    };
    // Only "steps" is allowed. When "steps" is missing, there are no steps and the outcome is ok.
    for (auto it = input.begin(); it != input.end(); ++it)
        if (it.key() != QLatin1String("steps"))
            return fail(QStringLiteral("Unbekanntes Feld \"%1\" (erwartet: {\"steps\": [...]}).").arg(it.key()));
    const QJsonValue stepsValue = input.value(QLatin1String("steps"));
    if (!stepsValue.isUndefined() && !stepsValue.isArray())
        return fail(QStringLiteral("\"steps\" muss eine Liste von Schritten sein."));
    const QJsonArray steps = stepsValue.toArray();

    std::optional<NpcModel::Message> box;
    // Keeps only the first message box the model raises.
    model.onMessage = [&box](const NpcModel::Message& m) {
        if (!box)
            box = m;
    };
    // Unhooks on every return, so the model never calls the lambda once box is gone.
    const auto unhook = qScopeGuard([&model] { model.onMessage = nullptr; });
    Replayer r(model);
    for (qsizetype k = 0; k < steps.size(); ++k) {
        const QString where = QStringLiteral("Schritt %1: ").arg(k + 1);
        // Checked at the start of the next step, so steps after OK fail instead of being ignored.
        if (out.okText)
            return fail(where + QStringLiteral("nach \"OK\" (Command4) ist das Fenster geschlossen."));
        if (!steps[k].isObject())
            return fail(where
                + QStringLiteral("ein Schritt muss ein Objekt sein, zum Beispiel {\"press\": "
                                 "\"Command9\"}."));
        const QJsonObject step = steps[k].toObject();
        QString verb;
        // A step needs exactly one of field, press and select. The only other key allowed is
        // "value".
        for (auto it = step.begin(); it != step.end(); ++it) {
            const QString key = it.key();
            if (key == QLatin1String("field") || key == QLatin1String("press") || key == QLatin1String("select")) {
                if (!verb.isEmpty())
                    return fail(where + QStringLiteral("nur eines von field, press und select angeben."));
                verb = key;
            } else if (key != QLatin1String("value")) {
                return fail(
                    where + QStringLiteral("unbekanntes Feld \"%1\" (bekannt: field, press, select, value).").arg(key));
            }
        }
        if (verb.isEmpty())
            return fail(where + QStringLiteral("field, press oder select fehlt."));
        if (!step.value(verb).isString())
            return fail(where + QStringLiteral("\"%1\" muss den Namen eines Steuerelements nennen.").arg(verb));
        // press must not have a value; field and select must have one.
        const bool hasValue = step.contains(QLatin1String("value"));
        if (verb == QLatin1String("press") && hasValue)
            return fail(where + QStringLiteral("press hat keinen Wert."));
        if (verb != QLatin1String("press") && !hasValue)
            return fail(where + QStringLiteral("\"value\" fehlt."));
        QString error;
        const std::optional<Control> c = findControl(step.value(verb).toString(), &error);
        if (!c)
            return fail(where + error);
        const QJsonValue value = step.value(QLatin1String("value"));
        if (verb == QLatin1String("field"))
            error = r.field(*c, value);
        else if (verb == QLatin1String("select"))
            error = r.select(*c, value);
        else
            error = r.press(*c);
        if (!error.isEmpty())
            return fail(where + error);
        // Copied after each step that succeeds, so okText is present in the Outcome when the
        // replay returns.
        if (r.okText)
            out.okText = r.okText;
        // The first message box stops the replay, and the remaining steps are not checked.
        if (box) {
            out.message = box;
            break;
        }
    }
    return out;
}

QString messageText(const NpcModel::Message& message)
{
    // A message without a title is its text alone.
    return message.title.isEmpty() ? message.text : message.title + QStringLiteral(": ") + message.text;
}

QString listText(const NpcModel& model)
{
    QString t;
    for (const QString& name : model.list1())
        t += name + u'\n';
    return t;
}

QString gridText(const NpcModel& model)
{
    // One header line, then one TAB-separated line for each of the Routine::kRows rows, empty rows
    // included.
    QString t = QStringLiteral("name2\t") + model.name2() + u'\n';
    for (int i = 0; i < Routine::kRows; ++i) {
        const Routine::Row& r = model.grid()[i];
        t += QString::number(i) + u'\t' + r.ta + u'\t' + r.vonH + u'\t' + r.vonM + u'\t' + r.bisH + u'\t' + r.bisM
            + u'\t' + r.wp + u'\n';
    }
    return t;
}

} // namespace NpcSteps
