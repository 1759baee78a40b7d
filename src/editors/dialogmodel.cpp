/*
 * Holds every input of the dialog form and turns them into two script parts. A name table maps
 * each field to its form name and array range, and findControl, controlName, objectName and
 * allControls all read that table. textSlot and checkSlot map a Control to the member that stores
 * it, so every setter and getter shares one path and quietly ignores a control of the wrong kind
 * or index. BuildInfoInstance writes the instance and condition function, and BuildInfoFunctions
 * writes the info and choice functions, each through a PartWriter capped at m_partLimit. openTab
 * runs both builders only when Ausgabe is entered from another tab, and joins the two parts with
 * an LF.
 */
#include "editors/dialogmodel.h"

#include <new>
#include <stdexcept>

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kDialogEnde = QStringLiteral("DIALOG_ENDE");

// A row of the name table. An array row covers the indices first to first + count - 1, so choice
// spans 0..5 and Choice_text spans 1..5.
struct Named {
    const char16_t* name;
    DialogModel::Field field;
    int count; // 0 for a single control, else the size of the control array
    int first; // the first index of the array
};

// The control names, in the order of the form.
const Named kNamed[] = {
    {u"person", DialogModel::Field::person, 0, 0},
    {u"Instance", DialogModel::Field::Instance, 0, 0},
    {u"DiaName", DialogModel::Field::DiaName, 0, 0},
    {u"nr", DialogModel::Field::nr, 0, 0},
    {u"Permanent", DialogModel::Field::Permanent, 0, 0},
    {u"Important", DialogModel::Field::Important, 0, 0},
    {u"Text1", DialogModel::Field::Text1, 0, 0},
    {u"If_know", DialogModel::Field::If_know, 0, 0},
    {u"Info", DialogModel::Field::Info, 0, 0},
    {u"If_Has", DialogModel::Field::If_Has, 0, 0},
    {u"item", DialogModel::Field::item, 0, 0},
    {u"ItemAnzahl", DialogModel::Field::ItemAnzahl, 0, 0},
    {u"If_Variable", DialogModel::Field::If_Variable, 0, 0},
    {u"Variable", DialogModel::Field::Variable, 0, 0},
    {u"If_andere", DialogModel::Field::If_andere, 0, 0},
    {u"Überprüfung", DialogModel::Field::Ueberpruefung, 0, 0},
    {u"choice", DialogModel::Field::choice, DialogModel::kPages, 0},
    {u"Choice_text", DialogModel::Field::Choice_text, DialogModel::kPages - 1, 1},
    {u"Dialog", DialogModel::Field::Dialog, DialogModel::kLines, 0},
    {u"SO", DialogModel::Field::SO, DialogModel::kLines, 0},
};

// Finds the row of a field by linear search. A field that is absent from the table falls back to
// the first row, person.
const Named& named(DialogModel::Field f)
{
    for (const Named& n : kNamed)
        if (n.field == f)
            return n;
    return kNamed[0];
}

// Appends pieces to a part and fails once the part would grow beyond the limit, so
// that an oversized input never makes a text the editor cannot take.
class PartWriter {
public:
    explicit PartWriter(qsizetype limit)
        : m_limit(limit)
    {
    }
    // Writes all pieces plus CRLF as one line, or writes nothing. The length is summed first and
    // compared with the room left (limit minus current size). With a limit of 10 and 6 characters
    // already written, a 3-character piece plus CRLF needs 5, which is more than 4, so the line is
    // refused and the text stays unchanged.
    template <typename... Pieces>
    bool line(const Pieces&... pieces)
    {
        qsizetype n = kCrLf.size();
        ((n += QStringView(pieces).size()), ...);
        if (n > m_limit - m_text.size())
            return false;
        ((m_text += QStringView(pieces)), ...);
        m_text += kCrLf;
        return true;
    }
    // Moves the text out. Both builders call this last, once every line is written.
    QString take() { return std::move(m_text); }

private:
    qsizetype m_limit;
    QString m_text;
};

QString boolText(bool on)
{
    return on ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
}

} // namespace

// These two strings are both the list entries and the first arguments written into AI_Output, so
// speakerFromText must compare against exactly them, including the space that only the first has.
QString DialogModel::speakerText(Speaker s)
{
    return s == Speaker::SelfOther ? QStringLiteral("self, other") : QStringLiteral("other,self");
}

// Returns nullopt for any entry that matches neither text exactly, so a difference in case or
// spacing is rejected.
std::optional<DialogModel::Speaker> DialogModel::speakerFromText(const QString& entry)
{
    for (Speaker s : {Speaker::SelfOther, Speaker::OtherSelf})
        if (entry == speakerText(s))
            return s;
    return std::nullopt;
}

// Choice_text, like every other unlisted field, counts as Text; SO is the only list.
DialogModel::Kind DialogModel::kindOf(Field f)
{
    switch (f) {
    case Field::Permanent:
    case Field::Important:
    case Field::If_know:
    case Field::If_Has:
    case Field::If_Variable:
    case Field::If_andere:
        return Kind::Check;
    case Field::SO:
        return Kind::List;
    default:
        return Kind::Text;
    }
}

// Scans the table in order. A single control must match its name exactly, and an array element
// must be written as base(index).
std::optional<DialogModel::Control> DialogModel::findControl(const QString& name)
{
    for (const Named& n : kNamed) {
        const QString base = QString::fromUtf16(n.name);
        if (n.count == 0) {
            if (name == base)
                return Control {n.field, 0};
            continue;
        }
        // "Dialog(13)": the index in decimal digits, without sign, blanks or leading zeros.
        if (!name.startsWith(base + u'(') || !name.endsWith(u')'))
            continue;
        // For "Dialog(13)" the base has 6 characters, so mid(7) gives "13)" and chopped(1) gives
        // "13".
        const QString digits = name.mid(base.size() + 1).chopped(1);
        // A matching base with bad digits ends the whole search at once. More than two digits can
        // never be needed, and a leading zero is refused, so "Dialog(07)" and "Dialog(100)" both
        // give nullopt.
        if (digits.isEmpty() || digits.size() > 2 || (digits.size() > 1 && digits[0] == u'0'))
            return std::nullopt;
        int index = 0;
        for (QChar c : digits) {
            if (c < u'0' || c > u'9')
                return std::nullopt;
            index = index * 10 + (c.unicode() - u'0');
        }
        // The range check starts at the row's first index, so "Choice_text(0)" is refused while
        // "choice(0)" is accepted.
        if (index < n.first || index >= n.first + n.count)
            return std::nullopt;
        return Control {n.field, index};
    }
    return std::nullopt;
}

// Gives the inverse of findControl, so Control{Dialog, 13} becomes "Dialog(13)". The index is not
// checked against the row's range.
QString DialogModel::controlName(Control c)
{
    const Named& n = named(c.field);
    const QString base = QString::fromUtf16(n.name);
    return n.count == 0 ? base : QStringLiteral("%1(%2)").arg(base).arg(c.index);
}

// Control{SO, 13} gives "SO_13", and a single control keeps its bare name.
QString DialogModel::objectName(Control c)
{
    const Named& n = named(c.field);
    const QString base = QString::fromUtf16(n.name);
    return n.count == 0 ? base : QStringLiteral("%1_%2").arg(base).arg(c.index);
}

// Expands each array row into one Control per index: 16 single controls, 6 choice, 5 Choice_text
// and 60 each of Dialog and SO, 147 in all.
QList<DialogModel::Control> DialogModel::allControls()
{
    QList<Control> out;
    for (const Named& n : kNamed) {
        if (n.count == 0)
            out.append({n.field, 0});
        else
            for (int i = n.first; i < n.first + n.count; ++i)
                out.append({n.field, i});
    }
    return out;
}

// Every line starts with the speaker "self, other". The description is derived from the empty
// Text1 here, which gives a pair of double quotes.
DialogModel::DialogModel()
{
    m_so.fill(Speaker::SelfOther);
    m_description = descriptionOf(m_text1);
}

// This non-const overload delegates to the const lookup and casts the const away again, so both
// overloads share one switch.
QString* DialogModel::textSlot(Control c)
{
    return const_cast<QString*>(std::as_const(*this).textSlot(c));
}

// Returns the member behind a text control. It gives null for check and list fields, and for an
// index outside the array; Choice_text(0) also gets null, even though element 0 exists.
const QString* DialogModel::textSlot(Control c) const
{
    switch (c.field) {
    case Field::person:
        return &m_person;
    case Field::Instance:
        return &m_instance;
    case Field::DiaName:
        return &m_diaName;
    case Field::nr:
        return &m_nr;
    case Field::Text1:
        return &m_text1;
    case Field::Info:
        return &m_info;
    case Field::item:
        return &m_item;
    case Field::ItemAnzahl:
        return &m_itemAnzahl;
    case Field::Variable:
        return &m_variable;
    case Field::Ueberpruefung:
        return &m_ueberpruefung;
    case Field::choice:
        return c.index >= 0 && c.index < kPages ? &m_choice[size_t(c.index)] : nullptr;
    case Field::Choice_text:
        return c.index >= 1 && c.index < kPages ? &m_choiceText[size_t(c.index)] : nullptr;
    case Field::Dialog:
        return c.index >= 0 && c.index < kLines ? &m_dialog[size_t(c.index)] : nullptr;
    default:
        return nullptr;
    }
}

bool* DialogModel::checkSlot(Control c)
{
    return const_cast<bool*>(std::as_const(*this).checkSlot(c));
}

// Gives null for every field that is not one of the six check boxes.
const bool* DialogModel::checkSlot(Control c) const
{
    switch (c.field) {
    case Field::Permanent:
        return &m_permanent;
    case Field::Important:
        return &m_important;
    case Field::If_know:
        return &m_ifKnow;
    case Field::If_Has:
        return &m_ifHas;
    case Field::If_Variable:
        return &m_ifVariable;
    case Field::If_andere:
        return &m_ifAndere;
    default:
        return nullptr;
    }
}

// A write to an unknown or out-of-range control is dropped without notice.
void DialogModel::setText(Control c, const QString& text)
{
    QString* slot = textSlot(c);
    if (!slot)
        return;
    *slot = text;
    // Text1_Change: the hidden Description and the quote captions follow at once.
    if (c.field == Field::Text1)
        m_description = descriptionOf(m_text1);
}

// An unknown control reads as an empty string.
QString DialogModel::text(Control c) const
{
    const QString* slot = textSlot(c);
    return slot ? *slot : QString();
}

void DialogModel::setChecked(Control c, bool on)
{
    if (bool* slot = checkSlot(c))
        *slot = on;
}

// A control with no check slot reads as unticked.
bool DialogModel::checked(Control c) const
{
    const bool* slot = checkSlot(c);
    return slot && *slot;
}

// Only an SO control with an index in 0..59 is stored; any other control is ignored.
void DialogModel::setSpeaker(Control c, Speaker s)
{
    if (c.field == Field::SO && c.index >= 0 && c.index < kLines)
        m_so[size_t(c.index)] = s;
}

// Outside that range the answer is SelfOther, the same value each line starts with.
DialogModel::Speaker DialogModel::speaker(Control c) const
{
    if (c.field == Field::SO && c.index >= 0 && c.index < kLines)
        return m_so[size_t(c.index)];
    return Speaker::SelfOther;
}

// The marker DIALOG_ENDE passes through unquoted. Any other text, an empty one included, is
// wrapped in quotes, so Hallo becomes "Hallo".
QString DialogModel::descriptionOf(const QString& text1)
{
    if (text1 == kDialogEnde)
        return text1;
    return u'"' + text1 + u'"';
}

QString DialogModel::quoteCaption() const
{
    return m_text1 == kDialogEnde ? QString() : QStringLiteral("\"");
}

// Built from person and DiaName exactly as typed: person Bauer and DiaName Hallo give
// Dia_Bauer_Hallo.
QString DialogModel::instanceName() const
{
    return QStringLiteral("Dia_") + m_person + u'_' + m_diaName;
}

QString DialogModel::conditionName() const
{
    return instanceName() + QStringLiteral("_condition");
}

QString DialogModel::infoName() const
{
    return instanceName() + QStringLiteral("_info");
}

QString DialogModel::instancePartError()
{
    return QStringLiteral("Fehler im erstellen des Instancenteils.");
}

QString DialogModel::functionPartError(int page, int line)
{
    return QStringLiteral("Fehler im erstellen des Befehlsteils: %1 , %2").arg(page).arg(line);
}

// Every line is chained with &&, so the first refused line stops all later writes, and only a
// fully written part yields text.
DialogModel::Part DialogModel::BuildInfoInstance() const
{
    Part part;
    try {
        PartWriter w(m_partLimit);
        const QString dia = instanceName();
        bool ok = w.line(QString(60, u'/')) && w.line(QString(14, u'/'), QString(13, u' '), m_diaName)
            && w.line(QString(55, u'/')) && w.line(u"INSTANCE ", dia, u"   (C_INFO)") && w.line(u"{")
            && w.line(u"   npc     = ", m_instance, u";") && w.line(u"   nr          = ", m_nr, u";")
            && w.line(u"   condition   =   ", dia, u"_condition;") && w.line(u"   information     = ", dia, u"_info;")
            && w.line(u"   important     =  ", boolText(m_important), u";")
            && w.line(u"   permanent     = ", boolText(m_permanent), u";");
        // A dialog marked important gets no description line.
        if (ok && !m_important)
            ok = w.line(u"   description    = ", m_description, u";");
        ok = ok && w.line(u"};") && w.line(u"func int ", dia, u"_condition ()") && w.line(u"{");

        // One line per ticked condition; the first opens the IF.
        bool first = true;
        // The first ticked condition writes "IF (" and each later one writes "&& (". With If_know
        // and If_Variable ticked, the lines read "IF (Npc_KnowsInfo(other,…))" and then "&& (… ==
        // TRUE)".
        auto opener = [&first] {
            const QStringView o = first ? u"   IF (" : u"   && (";
            first = false;
            return o;
        };
        if (ok && m_ifKnow)
            ok = w.line(opener(), u"Npc_KnowsInfo(other,", m_info, u"))");
        if (ok && m_ifHas)
            ok = w.line(opener(), u"Npc_HasItems(other,", m_item, u") >= ", m_itemAnzahl, u" )");
        if (ok && m_ifVariable)
            ok = w.line(opener(), m_variable, u" == TRUE)");
        if (ok && m_ifAndere)
            ok = w.line(opener(), m_ueberpruefung, u")");
        // If nothing is ticked, first is still true and the function returns TRUE unconditionally.
        // Otherwise a block after the IF lines returns TRUE.
        if (first)
            ok = ok && w.line(u"return TRUE;");
        else
            ok = ok && w.line(u"   {") && w.line(u"   return TRUE;") && w.line(u"   };");
        ok = ok && w.line(u"};") && w.line(u"");
        // A refused line leaves the text empty and sets failed.
        if (ok)
            part.text = w.take();
        else
            part.failed = true;
    } catch (const std::bad_alloc&) {
        // A memory or length failure during the build also yields an empty part marked failed.
        part = Part {};
        part.failed = true;
    } catch (const std::length_error&) {
        part = Part {};
        part.failed = true;
    }
    return part;
}

// Writes the information function for page 0, plus one function for each choice page whose suffix
// is set. page and line live outside the lambda so that fail can record where the build stopped.
DialogModel::Part DialogModel::BuildInfoFunctions() const
{
    Part part;
    // Where the build stands, for the message: the page and the line being written
    // (the head counts as line 0, what follows the ten lines as line 10).
    int page = 0;
    int line = 0;
    // Resets the part so that no partial text escapes, then keeps the position for the error
    // message.
    auto fail = [&] {
        part = Part {};
        part.failed = true;
        part.page = page;
        part.line = line;
    };
    try {
        PartWriter w(m_partLimit);
        const QString dia = instanceName();
        const QString upper = QStringLiteral("DIA_") + m_person + u'_' + m_diaName;
        auto writePage = [&]() -> bool {
            const QString& suffixText = m_choice[size_t(page)];
            // The suffix is choice(p) after an underscore, or nothing when that field is empty.
            // With choice(0) empty, page 0 is named Dia_…_info; with choice(0) set to x, it is
            // named Dia_…_x_info.
            const QString suffix = suffixText.isEmpty() ? QString() : u'_' + suffixText;
            line = 0;
            if (!w.line(u"FUNC VOID ", dia, suffix, page == 0 ? u"_info ()" : u" ()") || !w.line(u"{"))
                return false;
            for (line = 0; line < kLinesPerPage; ++line) {
                const size_t n = size_t(page * kLinesPerPage + line);
                // An empty line is skipped, but the following lines keep their own numbers within
                // the page.
                if (m_dialog[n].isEmpty())
                    continue;
                const Speaker s = m_so[n];
                if (!w.line(u"   AI_Output (", speakerText(s), u",\"", dia, suffix,
                            s == Speaker::SelfOther ? u"_npc_0" : u"_hero_0", QString::number(line), u"\");  //",
                            m_dialog[n]))
                    return false;
            }
            // Only the information function offers choices. Info_ClearChoices is written only when
            // choice(1) is set, then one Info_AddChoice follows for each set suffix, pointing at
            // the upper-case DIA_ name of that page's function.
            if (page == 0) {
                if (!m_choice[1].isEmpty() && !w.line(u"Info_ClearChoices   (", upper, u");"))
                    return false;
                for (int k = 1; k < kPages; ++k)
                    if (!m_choice[size_t(k)].isEmpty()
                        && !w.line(u"Info_AddChoice      (", upper, u", ", m_choiceText[size_t(k)], u", ", upper, u"_",
                                   m_choice[size_t(k)], u" );"))
                        return false;
            }
            return w.line(u"};") && w.line(u"");
        };
        // The information function always, a choice function when its suffix is set.
        for (page = 0; page < kPages; ++page) {
            // Page 0 is always written. A choice page with an empty suffix is skipped, even if its
            // lines hold text.
            if (page != 0 && m_choice[size_t(page)].isEmpty())
                continue;
            if (!writePage()) {
                fail();
                return part;
            }
        }
        // Reached only when every page was written in full.
        part.text = w.take();
    } catch (const std::bad_alloc&) {
        fail();
    } catch (const std::length_error&) {
        fail();
    }
    return part;
}

// Records the new tab first. Reopening Ausgabe while it is current, or opening any other tab,
// therefore builds nothing and keeps the user's edited text.
bool DialogModel::openTab(Tab t, QStringList* errors)
{
    const bool fromOther = m_tab != t;
    m_tab = t;
    if (t != Tab::Ausgabe || !fromOther)
        return false;
    // Both parts are built even when the first one fails, so up to two messages are collected, the
    // instance message first.
    const Part instance = BuildInfoInstance();
    if (instance.failed && errors)
        errors->append(instancePartError());
    const Part functions = BuildInfoFunctions();
    if (functions.failed && errors)
        errors->append(functionPartError(functions.page, functions.line));
    // A failed part adds empty text, so the result can be just the other part with the LF.
    m_ausgabe = instance.text + u'\n' + functions.text;
    return true;
}
