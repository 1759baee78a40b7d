/*
 * Keeps the item editor's state and turns it into Daedalus text. The text of every input sits in
 * one flat array of slots, and each control's row in kControls gives its number of slots and the
 * rule that runs when its text changes. The rules recompute the derived values (mainflag, flags,
 * wear) and call rebuild. rebuild runs generate and raises a generation counter, so a view can
 * tell that new text exists. While a preset fills the inputs, m_filling holds back every rebuild,
 * so the text is generated once at the end; formLoad runs from the constructor and sets the
 * starting state in a fixed order.
 */
#include "editors/itemmodel.h"

namespace Item {

namespace {

// Each row gives the control's name, the control, its number of slots, and its reaction to a
// change. There are 23 single controls plus Protection (5), TEXT1 (6) and COUNT1 (6), which makes
// 40 slots in all.
constexpr std::array<ControlInfo, 26> kControls = {{
    {"Instance_name", Control::Instance_name, 1, Reaction::Spaces, false},
    {"name1", Control::name1, 1, Reaction::Rebuild, false},
    {"Mainflag1", Control::Mainflag1, 1, Reaction::Category, true},
    {"Flags1", Control::Flags1, 1, Reaction::Kind, true},
    {"visual", Control::visual, 1, Reaction::None, false},
    {"visual_skin", Control::visual_skin, 1, Reaction::Rebuild, false},
    {"Material", Control::Material, 1, Reaction::Rebuild, true},
    {"effect", Control::effect, 1, Reaction::Rebuild, true},
    {"value", Control::value, 1, Reaction::Rebuild, false},
    {"Protection", Control::Protection, 5, Reaction::Rebuild, false},
    {"visual_change", Control::visual_change, 1, Reaction::RebuildOnPick, true},
    {"Cond_atr", Control::Cond_atr, 1, Reaction::RebuildOnPick, true},
    {"Cond_value", Control::Cond_value, 1, Reaction::Rebuild, false},
    {"Change_atr", Control::Change_atr, 1, Reaction::Rebuild, true},
    {"Change_value", Control::Change_value, 1, Reaction::Rebuild, false},
    {"DamageType", Control::DamageType, 1, Reaction::Rebuild, true},
    {"DamageTotal", Control::DamageTotal, 1, Reaction::Rebuild, false},
    {"range", Control::range, 1, Reaction::Rebuild, false},
    {"Spel", Control::Spel, 1, Reaction::Rebuild, false},
    {"Mag_Circle", Control::Mag_Circle, 1, Reaction::RebuildOnPick, true},
    {"Munition", Control::Munition, 1, Reaction::Rebuild, false},
    {"Nutrition", Control::Nutrition, 1, Reaction::Rebuild, false},
    {"ScemeName", Control::ScemeName, 1, Reaction::RebuildOnPick, true},
    {"Description1", Control::Description1, 1, Reaction::Rebuild, false},
    {"TEXT1", Control::TEXT1, 6, Reaction::Rebuild, false},
    {"COUNT1", Control::COUNT1, 6, Reaction::Rebuild, false},
}};

// The table is indexed by Control, and its controls fill Inputs::texts exactly.
constexpr bool tableInEnumOrder()
{
    // Checked at compile time: row i must hold Control(i), because info() indexes the table
    // directly by the enum value.
    for (size_t i = 0; i < kControls.size(); ++i)
        if (kControls[i].control != Control(i))
            return false;
    return true;
}
constexpr size_t slotCount()
{
    // Sums the counts, 23 + 5 + 6 + 6 = 40, which the static_assert below compares with the size
    // of Inputs::texts.
    size_t n = 0;
    for (const ControlInfo& c : kControls)
        n += size_t(c.count);
    return n;
}
static_assert(tableInEnumOrder());
static_assert(slotCount() == std::tuple_size_v<decltype(Inputs::texts)>);

// The first slot of each control in Inputs::texts.
struct Slots {
    std::array<int, 26> first {};
    Slots()
    {
        // A running sum of the counts. Protection is row 9, so its slots are 9 to 13,
        // visual_change starts at 14, TEXT1 at 28 (slots 28 to 33) and COUNT1 at 34 (slots 34 to
        // 39).
        int n = 0;
        for (size_t i = 0; i < kControls.size(); ++i) {
            first[i] = n;
            n += kControls[i].count;
        }
    }
};

const Slots& slotTable()
{
    // Built once, on the first call, as a function-local static.
    static const Slots s;
    return s;
}

QStringList latin(std::initializer_list<const char*> items)
{
    // Turns UTF-8 literals into a QStringList, so entries with umlauts keep them.
    QStringList out;
    for (const char* s : items)
        out << QString::fromUtf8(s);
    return out;
}

// One category: the caption shown in the box, the mainflag constant written for it, and the kinds
// offered in the kind box while it is chosen.
struct CategoryRow {
    const char* category;
    const char* mainflag;
    std::initializer_list<const char*> kinds;
};

const CategoryRow kCategories[] = {
    {"Sonstiges", "ITEM_KAT_NONE", {"Fackel", "einfacher Gegenstand"}},
    {"Nahkampfwaffen", "ITEM_KAT_NF", {"Schwert", "Axt", "Zweihaender", "Streitaxt"}},
    {"Fernkampfwaffen", "ITEM_KAT_FF", {"Bogen", "Armbrust"}},
    {"Munition (MULTI)", "ITEM_KAT_MUN", {"einfacher Gegenstand"}},
    {"Rüstungen", "ITEM_KAT_ARMOR", {"einfacher Gegenstand"}},
    {"Nahrungsmittel (MULTI)", "ITEM_KAT_FOOD", {"einfacher Gegenstand"}},
    {"Dokumente", "ITEM_KAT_DOCS", {"einfacher Gegenstand"}},
    {"Tränke", "ITEM_KAT_POTIONS", {"einfacher Gegenstand"}},
    {"Runen/Scrolls", "ITEM_KAT_RUNE", {"einfacher Gegenstand"}},
    {"Ringe/Amulette/Gürtel", "ITEM_KAT_MAGIC", {"Ring", "Amulett", "Guertel"}},
};

const CategoryRow* categoryRow(const QString& category)
{
    // Needs an exact caption match. Any other text gives nullptr, and the callers then fall back
    // to the text itself.
    for (const CategoryRow& r : kCategories)
        if (category == QString::fromUtf8(r.category))
            return &r;
    return nullptr;
}

// Maps a kind caption to its flag constant. "einfacher Gegenstand" maps to an empty flag, so a
// simple item adds no kind flag to flags.
const char* const kKinds[][2] = {
    {"Schwert", "ITEM_SWD"},     {"Axt", "ITEM_AXE"},          {"Zweihaender", "ITEM_2HD_SWD"},
    {"Streitaxt", "ITEM_2HD_AXE"}, {"Bogen", "ITEM_BOW"},      {"Armbrust", "ITEM_CROSSBOW"},
    {"Ring", "ITEM_RING"},       {"Amulett", "ITEM_AMULET"},   {"Guertel", "ITEM_BELT"},
    {"Fackel", "ITEM_TORCH"},    {"Missionsgegenstand", "ITEM_MISSION"}, {"einfacher Gegenstand", ""},
};

// Parallel to flags2Entries: a tick in row i adds entry i of this array to the flags.
const char* const kFlags2Flags[] = {"ITEM_MULTI", "ITEM_CREATEAMMO", "ITEM_NSPLIT", "ITEM_MISSION"};

const QString kSimpleKind = QStringLiteral("einfacher Gegenstand");
const QString kDefaultCategory = QStringLiteral("Sonstiges");

QString joinBar(const QString& a, const QString& b)
{
    // An empty side drops the bar. For example, "ITEM_SWD" and "ITEM_MULTI" give
    // "ITEM_SWD|ITEM_MULTI", and "" and "ITEM_MULTI" give "ITEM_MULTI".
    if (a.isEmpty())
        return b;
    if (b.isEmpty())
        return a;
    return a + u'|' + b;
}

// The preset values, in the order they are filled in.
struct PresetValue {
    Control control;
    int index;
    const char* armor;
    const char* weapon;
    const char* food; // nullptr: the preset leaves the input alone
};

} // namespace

const std::array<ControlInfo, 26>& controls()
{
    return kControls;
}

const ControlInfo& info(Control c)
{
    return kControls[size_t(c)];
}

std::optional<ControlRef> controlByName(const QString& name)
{
    // Parses "Protection(3)" as Protection with index 3, and "name1" as name1 with index 0. Only a
    // single digit is accepted inside the brackets. A name that ends in ')' but has no '(' or no
    // base name before it is rejected.
    QString base = name;
    int index = -1;
    if (name.endsWith(u')')) {
        const qsizetype open = name.indexOf(u'(');
        if (open <= 0)
            return std::nullopt;
        // The characters between the brackets. For "TEXT1(2)", size 8 and open 5 give one
        // character at position 6.
        const QString digits = name.mid(open + 1, name.size() - open - 2);
        if (digits.size() != 1 || !digits[0].isDigit())
            return std::nullopt;
        index = digits[0].digitValue();
        base = name.left(open);
    }
    for (const ControlInfo& c : kControls) {
        if (base != QLatin1String(c.name))
            continue;
        // A control array is named with its index, a single control without one.
        if ((c.count > 1) != (index >= 0) || index >= c.count)
            return std::nullopt;
        return ControlRef {c.control, index < 0 ? 0 : index};
    }
    return std::nullopt;
}

const QStringList& categories()
{
    // Built once from kCategories in table order, so entry i is the caption of row i.
    static const QStringList list = [] {
        QStringList l;
        for (const CategoryRow& r : kCategories)
            l << QString::fromUtf8(r.category);
        return l;
    }();
    return list;
}

const QStringList& flags2Entries()
{
    static const QStringList list = latin({"Stapelbar", "Erzeugt Munition selbst (magisch)",
                                           "Kein Split-Item (Waffe als Interact-Item!)", "Missionsgegenstand"});
    return list;
}

const QStringList& wearEntries()
{
    static const QStringList list = latin({"WEAR_TORSO", "WEAR_HEAD", "WEAR_EFFECT"});
    return list;
}

const QStringList& materials()
{
    static const QStringList list = latin({"MAT_WOOD", "MAT_STONE", "MAT_METAL", "MAT_LEATHER", "MAT_CLAY", "MAT_GLAS"});
    return list;
}

const QStringList& attributes()
{
    static const QStringList list = latin(
        {"ATR_HITPOINTS", "ATR_HITPOINTS_MAX", "ATR_MANA", "ATR_MANA_MAX", "ATR_STRENGTH", "ATR_DEXTERITY"});
    return list;
}

const QStringList& damageTypes()
{
    static const QStringList list =
        latin({"DAM_BLUNT", "DAM_EDGE", "DAM_FIRE", "DAM_FLY", "DAM_MAGIC", "DAM_POINT", "DAM_FALL"});
    return list;
}

const QStringList& circles()
{
    static const QStringList list = latin({"1", "2", "3", "4", "5", "6"});
    return list;
}

const QStringList& schemeNames()
{
    // Each name is wrapped in double quotes, e.g. "FOOD" becomes "\"FOOD\"", because the chosen
    // entry goes into scemeName as it stands.
    static const QStringList list = [] {
        QStringList l;
        for (const char* s : {"MAP", "MAPSEALED", "FOOD", "FOODHUGE", "POTION", "POTIONFAST", "RICE", "JOINT",
                              "CELLO", "PAUKE", "DRUMSCHEIT", "DUDEL", "RAKE", "HARFE", "IELAUTE", "MEAT", "BROOM",
                              "LUTE", "BRUSH", "HORN", "FIRESPIT"})
            l << u'"' + QString::fromLatin1(s) + u'"';
        return l;
    }();
    return list;
}

QStringList fixedEntries(Control c)
{
    // Returns the boxes with a fixed list. Every other control gets an empty list; the kind box is
    // filled from the category's kinds instead.
    switch (c) {
    case Control::Mainflag1:
        return categories();
    case Control::Material:
        return materials();
    case Control::Cond_atr:
    case Control::Change_atr:
        return attributes();
    case Control::DamageType:
        return damageTypes();
    case Control::Mag_Circle:
        return circles();
    case Control::ScemeName:
        return schemeNames();
    default:
        return {};
    }
}

QString mainflagOf(const QString& category)
{
    const CategoryRow* r = categoryRow(category);
    // An unknown category passes through unchanged, so typed text is written as the mainflag.
    return r ? QString::fromLatin1(r->mainflag) : category;
}

QStringList kindsOf(const QString& category)
{
    const CategoryRow* r = categoryRow(category);
    return r ? latin(r->kinds) : QStringList();
}

QString kindFlagOf(const QString& kind)
{
    for (const auto& row : kKinds)
        if (kind == QString::fromUtf8(row[0]))
            return QString::fromLatin1(row[1]);
    // An unknown kind likewise becomes its own flag text.
    return kind;
}

QString presetCaption(Preset p)
{
    switch (p) {
    case Preset::Armor:
        return QStringLiteral("Rüstung");
    case Preset::Weapon:
        return QStringLiteral("Waffe");
    case Preset::Food:
        return QStringLiteral("Food");
    }
    return {};
}

std::optional<Preset> presetByCaption(const QString& caption)
{
    // The reverse of presetCaption. A caption that matches none of the three presets gives
    // nullopt.
    for (Preset p : {Preset::Armor, Preset::Weapon, Preset::Food})
        if (caption == presetCaption(p))
            return p;
    return std::nullopt;
}

QString Gensefus(const QString& text)
{
    // Empty text stays empty, and a text shorter than two characters is returned as it is.
    // Otherwise the text is quoted unless it already begins and ends with '"'. For example,
    // Schwert becomes "Schwert", while "MAP" stays as it is.
    if (text.size() < 2)
        return text;
    if (text.startsWith(u'"') && text.endsWith(u'"'))
        return text;
    return u'"' + text + u'"';
}

// ------------------------------------------------------------------ the item text

QString generate(const Inputs& in, const Derived& d)
{
    // Reads a slot by control and index without a range check. Every call below stays within the
    // control's count.
    const auto t = [&in](Control c, int index = 0) -> const QString& {
        return in.texts[size_t(slotTable().first[size_t(c)] + index)];
    };
    QString out;
    out.reserve(2048);
    // Every line ends in CRLF.
    const auto line = [&out](const QString& s) {
        out += s;
        out += QLatin1String("\r\n");
    };
    const auto empty = [&line] { line(QString()); };
    // "   key = value;" written only when the value is not empty.
    const auto optional = [&line](const QString& key, const QString& value, bool emptyAfter = false) {
        if (value.isEmpty())
            return;
        line(key + value + u';');
        if (emptyAfter)
            line(QString());
    };
    // The banner around the item's name is 66 slashes.
    const QString slashes(66, u'/');
    const QString instance = t(Control::Instance_name);

    line(slashes);
    line(QStringLiteral("/////          ") + t(Control::name1));
    line(slashes);
    line(QStringLiteral("INSTANCE ") + instance + QStringLiteral(" (C_Item)"));
    line(QStringLiteral("{"));
    line(QStringLiteral("   name        = ") + Gensefus(t(Control::name1)) + u';');
    empty();
    line(QStringLiteral("   mainflag      = ") + d.Mainflag + u';');
    line(QStringLiteral("   flags         = ") + d.Flags + u';');
    empty();
    line(QStringLiteral("   material      = ") + t(Control::Material) + u';');
    empty();
    optional(QStringLiteral("   wear          = "), d.wear);
    if (!t(Control::effect).isEmpty()) {
        line(QStringLiteral("   effect        = ") + Gensefus(t(Control::effect)) + u';');
        empty();
    }
    line(QStringLiteral("   value         = ") + t(Control::value) + u';');
    empty();
    line(QStringLiteral("   visual        = ") + Gensefus(t(Control::visual)) + u';');
    line(QStringLiteral("   visual_skin   = ") + t(Control::visual_skin) + u';');
    if (!t(Control::visual_change).isEmpty()) {
        line(QStringLiteral("   visual_change = ") + Gensefus(t(Control::visual_change)) + u';');
        empty();
    }
    // Each protection line is written only when it has a value. The blank line after the group
    // comes only when PROT_MAGIC is set.
    optional(QStringLiteral("   protection [PROT_EDGE]  = "), t(Control::Protection, 0));
    optional(QStringLiteral("   protection [PROT_BLUNT] = "), t(Control::Protection, 1));
    optional(QStringLiteral("   protection [PROT_POINT] = "), t(Control::Protection, 2));
    optional(QStringLiteral("   protection [PROT_FIRE]  = "), t(Control::Protection, 3));
    optional(QStringLiteral("   protection [PROT_MAGIC] = "), t(Control::Protection, 4), true);
    optional(QStringLiteral("   damageType    = "), t(Control::DamageType));
    optional(QStringLiteral("   damageTotal   = "), t(Control::DamageTotal));
    optional(QStringLiteral("   range         = "), t(Control::range), true);
    optional(QStringLiteral("   Cond_atr[2]      = "), t(Control::Cond_atr));
    optional(QStringLiteral("   Cond_value[2]    = "), t(Control::Cond_value));
    optional(QStringLiteral("   Change_atr    = "), t(Control::Change_atr));
    optional(QStringLiteral("   Change_value  = "), t(Control::Change_value), true);
    optional(QStringLiteral("   spel          = "), t(Control::Spel));
    optional(QStringLiteral("   mag_circle    = "), t(Control::Mag_Circle));
    optional(QStringLiteral("   munition      = "), t(Control::Munition));
    if (!t(Control::Nutrition).isEmpty()) {
        empty();
        line(QStringLiteral("   nutrition     = ") + t(Control::Nutrition) + u';');
        empty();
    }
    optional(QStringLiteral("   scemeName     = "), t(Control::ScemeName), true);
    // Option 2 hooks equip and unequip, and option 3 hooks use. The matching empty functions
    // follow the instance below. Option 1 adds neither.
    if (in.option == 2) {
        line(QStringLiteral("   on_equip      = Equip_") + instance + u';');
        line(QStringLiteral("   on_unequip    = Unequip_") + instance + u';');
    }
    if (in.option == 3)
        line(QStringLiteral("   on_state[0]    = Use_") + instance + u';');
    empty();
    line(QStringLiteral("   description = ") + Gensefus(t(Control::Description1)) + u';');
    // TEXT[i] and COUNT[i] are written independently of each other. Only a written COUNT line is
    // followed by a blank line.
    for (int i = 0; i < 6; ++i) {
        const QString& text = t(Control::TEXT1, i);
        if (!text.isEmpty())
            line(QStringLiteral("   TEXT[%1] = ").arg(i) + Gensefus(text) + u';');
        optional(QStringLiteral("   COUNT[%1] = ").arg(i), t(Control::COUNT1, i), true);
    }
    line(QStringLiteral("};"));
    // Writes an empty function body named prefix plus instance, matching the names assigned to
    // on_equip, on_unequip or on_state above.
    const auto function = [&line, &instance](const char* prefix) {
        line(QStringLiteral("func void ") + QLatin1String(prefix) + instance + QStringLiteral(" ()"));
        line(QStringLiteral("{"));
        line(QString());
        line(QStringLiteral("};"));
    };
    if (in.option == 2) {
        function("Equip_");
        function("Unequip_");
    }
    if (in.option == 3)
        function("Use_");
    return out;
}

// ------------------------------------------------------------------ the model

Model::Model()
{
    formLoad();
}

int Model::slot(Control c, int index)
{
    // The control's first slot plus the index, e.g. Protection 3 gives 9 + 3 = 12.
    return slotTable().first[size_t(c)] + index;
}

QString Model::text(Control c, int index) const
{
    // An index outside the control's count gives an empty string instead of reading another
    // control's slot.
    if (index < 0 || index >= info(c).count)
        return {};
    return m_in.texts[size_t(slot(c, index))];
}

bool Model::checked(CheckList list, int row) const
{
    // Rows outside the list count as unticked.
    if (list == CheckList::Flags2)
        return row >= 0 && row < int(m_in.flags2.size()) && m_in.flags2[size_t(row)];
    return row >= 0 && row < int(m_in.wear1.size()) && m_in.wear1[size_t(row)];
}

void Model::setText(Control c, int index, const QString& text)
{
    // Returns without a reaction when the index is out of range or the text is unchanged, so
    // typing the same value again neither rebuilds nor reruns a rule.
    if (index < 0 || index >= info(c).count || ref(c, index) == text)
        return;
    assign(c, index, text);
}

void Model::pick(Control c, const QString& text)
{
    // For boxes that react on a pick, the text is assigned even when it is unchanged, so picking
    // the same entry again still reruns the rule or the rebuild. All other controls go through
    // setText's change check.
    switch (info(c).reaction) {
    case Reaction::RebuildOnPick:
    case Reaction::Category:
    case Reaction::Kind:
        assign(c, 0, text);
        break;
    default:
        setText(c, 0, text);
    }
}

void Model::assign(Control c, int index, const QString& text)
{
    // ref() gives the slot to write; the reaction runs only after the new text is stored.
    ref(c, index) = text;
    react(c);
}

void Model::react(Control c)
{
    switch (info(c).reaction) {
    case Reaction::None:
        break;
    case Reaction::Spaces:
        // The instance name has its spaces replaced by underscores, e.g. "Braskos Ruestung"
        // becomes "Braskos_Ruestung". No rebuild follows, so the text shows the new name only
        // after a later rebuild.
        ref(c).replace(u' ', u'_');
        break;
    case Reaction::Rebuild:
    case Reaction::RebuildOnPick:
        rebuild();
        break;
    case Reaction::Category:
        categoryRule();
        break;
    case Reaction::Kind:
        kindRule();
        break;
    }
}

void Model::categoryRule()
{
    QString& category = ref(Control::Mainflag1);
    // An emptied box is set back to the first category, which runs the rule again.
    if (category.isEmpty())
        category = kDefaultCategory;
    // For example, "Nahkampfwaffen" gives ITEM_KAT_NF and the kinds Schwert, Axt, Zweihaender and
    // Streitaxt. A typed unknown category becomes its own mainflag with no kinds.
    m_derived.Mainflag = mainflagOf(category);
    // The list is refilled; the kind box keeps its text.
    m_kinds = kindsOf(category);
    rebuild();
}

void Model::kindRule()
{
    QString& kind = ref(Control::Flags1);
    // An empty kind is set back to the simple kind.
    if (kind.isEmpty())
        kind = kSimpleKind;
    m_derived.flags4 = kindFlagOf(kind);
    // A simple kind ticks row 0 (ITEM_MULTI). tick runs flags2Rule, which already recomputes the
    // flags and rebuilds before the lines below do it again. For "Schwert", flags4 becomes
    // ITEM_SWD and flags is then ITEM_SWD joined with Flags3.
    if (kind == kSimpleKind)
        tick(CheckList::Flags2, 0, true);
    recomputeFlags();
    rebuild();
}

void Model::flags2Rule()
{
    QString flags3;
    // The ticked rows are joined in row order, e.g. rows 0 and 2 give "ITEM_MULTI|ITEM_NSPLIT".
    for (size_t i = 0; i < m_in.flags2.size(); ++i)
        if (m_in.flags2[i])
            flags3 = joinBar(flags3, QLatin1String(kFlags2Flags[i]));
    m_derived.Flags3 = flags3;
    recomputeFlags();
    rebuild();
}

void Model::wearRule()
{
    QString wear;
    for (size_t i = 0; i < m_in.wear1.size(); ++i)
        if (m_in.wear1[i])
            wear = joinBar(wear, wearEntries()[qsizetype(i)]);
    m_derived.wear = wear;
    rebuild();
}

void Model::recomputeFlags()
{
    const QString flags = joinBar(m_derived.flags4, m_derived.Flags3);
    // With no kind flag and no ticks, flags becomes "0", so the flags line never has an empty
    // value.
    m_derived.Flags = flags.isEmpty() ? QStringLiteral("0") : flags;
}

void Model::tick(CheckList list, int row, bool on)
{
    // tick has no range check and no change check, and it always runs the rule. setChecked adds
    // both checks; the calls inside this file pass rows within range.
    if (list == CheckList::Flags2) {
        m_in.flags2[size_t(row)] = on;
        flags2Rule();
    } else {
        m_in.wear1[size_t(row)] = on;
        wearRule();
    }
}

void Model::setChecked(CheckList list, int row, bool on)
{
    const int rows = list == CheckList::Flags2 ? int(m_in.flags2.size()) : int(m_in.wear1.size());
    if (row < 0 || row >= rows || checked(list, row) == on)
        return;
    tick(list, row, on);
}

void Model::Option1_Click(int index)
{
    // Only the three options 1 to 3 are accepted; any other index is ignored.
    if (index < 1 || index > 3)
        return;
    m_in.option = index;
    rebuild();
}

void Model::Command1_Click()
{
    rebuild();
}

void Model::rebuild()
{
    // While a preset fills the inputs nothing is generated, but the rules still update the derived
    // values.
    if (m_filling)
        return;
    m_output = generate(m_in, m_derived);
    // The counter rises on every rebuild, even when the text comes out the same.
    ++m_generation;
}

void Model::formLoad()
{
    // The first kindRule sets the simple kind and ticks ITEM_MULTI. Assigning an empty kind below
    // runs the rule again, and the next tick clears row 0. The result is no ticks and flags "0",
    // then category Sonstiges (ITEM_KAT_NONE) and an empty wear.
    kindRule(); // on the form's initial, empty kind text
    assign(Control::Material, 0, QStringLiteral("MAT_LEATHER"));
    assign(Control::Flags1, 0, QString());
    tick(CheckList::Flags2, 0, false);
    assign(Control::Mainflag1, 0, kDefaultCategory);
    assign(Control::visual_change, 0, QString());
    wearRule();
    assign(Control::effect, 0, QString());
    rebuild();
    tick(CheckList::wear1, 0, false);
}

void Model::applyPreset(Preset p)
{
    // Filled first, in this order: the category comes before the kind, so the kind list is
    // refilled before the kind is set.
    static const PresetValue kValues[] = {
        {Control::Instance_name, 0, "Itar_Brasko", "ItMw_Brasko", "Itfo_Brasko"},
        {Control::name1, 0, "Braskos Rüstung", "Braskos Schwert", "Braskos Notration"},
        {Control::Mainflag1, 0, "Rüstungen", "Nahkampfwaffen", "Nahrungsmittel (MULTI)"},
        {Control::Flags1, 0, "einfacher Gegenstand", "Schwert", "einfacher Gegenstand"},
        {Control::Material, 0, "MAT_LEATHER", "MAT_METAL", "MAT_CLAY"},
        {Control::effect, 0, "", "", ""},
        {Control::value, 0, "66666666", "666666", "100"},
        {Control::visual, 0, "Itar_Xardas.3ds", "ItMw_012_1h_Sword_short_02.3DS", "ItAt_Meatbugflesh.3DS"},
    };
    static const PresetValue kRest[] = {
        {Control::visual_skin, 0, "0", "0", "0"},
        {Control::visual_change, 0, "Itar_Xardas.asc", "", ""},
        {Control::Protection, 0, "666", "", ""},
        {Control::Protection, 1, "666", "", ""},
        {Control::Protection, 2, "666", "", ""},
        {Control::Protection, 3, "666", "", ""},
        {Control::Protection, 4, "666", "", ""},
        {Control::DamageType, 0, "", "DAM_EDGE", ""},
        {Control::DamageTotal, 0, "", "1000", ""},
        {Control::range, 0, "", "100", ""},
        {Control::Cond_atr, 0, "", "ATR_STRENGTH", ""},
        {Control::Cond_value, 0, "", "20", ""},
        {Control::Change_atr, 0, "", "", ""},
        {Control::Change_value, 0, "", "", ""},
        {Control::Spel, 0, "", "", ""},
        {Control::Mag_Circle, 0, "", "", ""},
        {Control::Munition, 0, "", "", ""},
        {Control::Nutrition, 0, "", "", "30"},
        {Control::ScemeName, 0, "", "", "\"FOODHUGE\""},
        {Control::Description1, 0, "name", "name", "name"},
        {Control::TEXT1, 0, "", "", ""},
        {Control::COUNT1, 0, "", "", ""},
        {Control::TEXT1, 1, "NAME_Prot_Edge", "", "Was auch immer es ist,"},
        {Control::COUNT1, 1, "protection[PROT_EDGE]", "", ""},
        {Control::TEXT1, 2, "NAME_Prot_Point", "NAME_Damage", "Es schmeckt eckelig!"},
        {Control::COUNT1, 2, "protection[PROT_POINT]", "damageTotal", ""},
        {Control::TEXT1, 3, "NAME_Prot_Fire", "NAME_Str_needed", ""},
        {Control::COUNT1, 3, "protection[PROT_FIRE]", "cond_value[2]", ""},
        {Control::TEXT1, 4, "NAME_Prot_Magic", "NAME_OneHanded", ""},
        {Control::COUNT1, 4, "protection[PROT_MAGIC]", "", ""},
        {Control::TEXT1, 5, "Name_value", "Name_value", "Name_value"},
        {Control::COUNT1, 5, "value", "value", "value"},
    };
    // Picks the preset's column. assign skips the change check, so every rule runs even when a
    // value is already there.
    const auto fill = [this, p](const PresetValue& v) {
        const char* s = p == Preset::Armor ? v.armor : p == Preset::Weapon ? v.weapon : v.food;
        assign(v.control, v.index, QString::fromUtf8(s));
    };

    m_filling = true;
    for (const PresetValue& v : kValues)
        fill(v);
    // The check lists: only the armour sets them.
    if (p == Preset::Armor) {
        // Armour wears WEAR_TORSO only. Unticking all four Flags2 rows clears the ITEM_MULTI that
        // its simple kind ticked. For the weapon the ticks stay as they were, and for food the
        // simple kind leaves ITEM_MULTI ticked.
        tick(CheckList::wear1, 0, true);
        tick(CheckList::wear1, 1, false);
        tick(CheckList::wear1, 2, false);
        // The four rows match the four entries of kFlags2Flags.
        for (int row = 0; row < 4; ++row)
            tick(CheckList::Flags2, row, false);
    }
    for (const PresetValue& v : kRest)
        fill(v);
    m_filling = false;
    // The single rebuild after filling, which generates the text from all the preset's values.
    rebuild();
}

} // namespace Item
