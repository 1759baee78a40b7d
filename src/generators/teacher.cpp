/*
 * Turns a Teacher::Selection into the teacher dialog text by filling the templates of
 * teachertemplates.h. The tables kSkills, kSpells, kTrophies, kPotions and kWeapons describe each
 * learnable item: its item-flag slot, its identifiers and the order its pieces take.
 * Builder::build emits the head first. The head's constants and main-menu lines follow the ticked
 * categories. Then comes one block per ticked category, each gathering choice and learn pieces
 * into a frame template. Every fill goes through fillTemplate with the NPC's {Npc} and {Instance}
 * added, and the same tables also give the category and item lists that the form and the JSON
 * reader offer.
 */
#include "generators/teacher.h"

#include "generators/teachertemplates.h"

#include <QHash>
#include <algorithm>
#include <vector>

namespace Teacher {

namespace T = Templates;

namespace {

using Values = QHash<QString, QString>;

// Fills a template: a line that holds only "{Name}" of a given value is replaced by
// that value as it stands (pieces that end with their own line ends, or nothing);
// elsewhere each "{Name}" of a given value is replaced by the value, and every line
// gets CR LF. Values are never searched again, so an NPC name holding braces stays
// as typed.
QString fillTemplate(const char* tpl, const Values& values)
{
    // A single leading newline is dropped, so a template written to start on its own line yields
    // no empty first line.
    QString text = QString::fromUtf8(tpl);
    if (text.startsWith(u'\n'))
        text.remove(0, 1);
    QString out;
    out.reserve(text.size() + text.size() / 8);
    qsizetype pos = 0;
    // Splits on LF only. A last line without LF still gets CR LF, while a trailing LF adds no
    // empty line because the loop ends once pos passes the end. Example: "a\n{X}\nb" with X = ""
    // gives "a\r\nb\r\n".
    while (pos < text.size()) {
        qsizetype end = text.indexOf(u'\n', pos);
        if (end < 0)
            end = text.size();
        const QStringView line = QStringView(text).mid(pos, end - pos);
        pos = end + 1;
        // Whole-line form: it needs at least one name character between the braces and a name the
        // values hold. The value replaces the line together with its line end, so an empty value
        // removes the line. An unknown name falls through to the inline scan and stays as text.
        if (line.size() > 2 && line.front() == u'{' && line.back() == u'}') {
            const auto it = values.constFind(line.mid(1, line.size() - 2).toString());
            if (it != values.cend()) {
                out += *it;
                continue;
            }
        }
        // Inline form: a "{" is replaced only when a "}" follows with a non-empty, known name
        // between them. Otherwise just the "{" is copied and the scan resumes after it, so
        // "{{Npc}" keeps the first brace and fills the second. Example: with Npc = "Bob",
        // "Dia_{Npc}_Teach" becomes "Dia_Bob_Teach".
        qsizetype i = 0;
        while (i < line.size()) {
            if (line[i] == u'{') {
                const qsizetype close = line.indexOf(u'}', i + 1);
                if (close > i + 1) {
                    const auto it = values.constFind(line.mid(i + 1, close - i - 1).toString());
                    if (it != values.cend()) {
                        out += *it;
                        i = close + 1;
                        continue;
                    }
                }
            }
            out += line[i];
            ++i;
        }
        out += QLatin1String("\r\n");
    }
    return out;
}

// ---- attribute and weapon categories ---------------------------------------------

struct Skill {
    // Index into Selection::categories. kSkills lists the seven skill categories in Category
    // order. build() emits their blocks in that order, and head() emits their constants and menu
    // lines in reverse.
    int category;
    bool weapon; // hit chance and fight talent instead of an attribute
    // heading and learn may hold umlauts and are read as UTF-8; the identifier fields are plain
    // ASCII and read as Latin-1.
    const char* heading;
    const char* menu; // Dia_{Npc}_Teach_<menu>
    const char* limit; // Dia_{Npc}_Teach_<limit>_max
    const char* stat; // the attribute or the fight talent
    const char* learn; // "<learn> + 20"
    // Template of this skill's main-menu line, added by head().
    const char* menuLine;
};

// Example: the Strength row fills attributeBlock with {Menu} "STR", {Limit} "Strength", {Atr}
// "ATR_STRENGTH" and {Learn} "Stärke"; the limit constant is filled with "Strength" too.
const Skill kSkills[] = {
    { Strength, false, "Stärke", "STR", "Strength", "ATR_STRENGTH", "Stärke", T::menuStrength },
    { Dexterity, false, "Geschick", "DEX", "Dexterity", "ATR_DEXTERITY", "Geschick", T::menuDexterity },
    { Mana, false, "Mana", "MANA", "Mana", "ATR_MANA_MAX", "Mana", T::menuMana },
    { OneHanded, true, "1h", "1H", "1h", "NPC_TALENT_1H", "Einhand-Waffen", T::menuOneHanded },
    { TwoHanded, true, "2H", "2H", "2h", "NPC_TALENT_2H", "Zweihand-Waffen", T::menuTwoHanded },
    { Bow, true, "Bogen", "BOW", "Bow", "NPC_TALENT_BOW", "Bogen", T::menuBow },
    { Crossbow, true, "Armbrust", "CROSSBOW", "Crossbow", "NPC_TALENT_CROSSBOW", "Armbrust", T::menuCrossbow },
};

// ---- items ------------------------------------------------------------------------

struct Spell {
    const char* constant;
    const char* function; // Dia_{Npc}_Teach_Spells_<function>
    // 1..6; also the index into runes()'s circleChoices, whose entry 0 stays unused.
    int circle;
    // Positions are distinct within each circle, so sorting by them fixes each circle's choice
    // order; the learn functions keep list order instead.
    int position; // order of its choice within the circle function
};

// In list order.
const Spell kSpells[] = {
    { "SPL_LIGHT", "LIGHT", 1, 5 },
    { "SPL_Firebolt", "Firebolt", 1, 4 },
    { "SPL_Zap", "Zap", 1, 3 },
    { "SPL_LightHeal", "LightHeal", 1, 2 },
    { "SPL_SummonGoblinSkeleton", "SummonGoblinSkeleton", 1, 1 },
    { "SPL_InstantFireball", "InstantFireball", 2, 1 },
    { "SPL_Icebolt", "Icebolt", 2, 2 },
    { "SPL_SummonWolf", "SummonWolf", 2, 3 },
    { "SPL_WINDFIST", "WINDFIST", 2, 4 },
    { "SPL_Sleep", "Sleep", 2, 5 },
    { "SPL_MediumHeal", "MediumHeal", 3, 1 },
    { "SPL_LightningFlash", "LightningFlash", 4, 3 },
    { "SPL_ChargeFireball", "ChargeFireball", 4, 4 },
    { "SPL_SummonSkeleton", "SummonSkeleton", 3, 4 },
    { "SPL_Fear", "Fear", 3, 5 },
    { "SPL_IceCube", "IceCube", 3, 6 },
    { "SPL_ChargeZap", "ThunderBall", 3, 2 }, // the one spell not named after its constant
    { "SPL_SummonGolem", "SummonGolem", 4, 1 },
    { "SPL_DestroyUndead", "DestroyUndead", 4, 2 },
    { "SPL_Pyrokinesis", "Pyrokinesis", 5, 4 },
    { "SPL_Firestorm", "Firestorm", 3, 3 },
    { "SPL_IceWave", "IceWave", 5, 1 },
    { "SPL_SummonDemon", "SummonDemon", 5, 2 },
    { "SPL_FullHeal", "FullHeal", 5, 3 },
    { "SPL_Firerain", "Firerain", 6, 1 },
    { "SPL_BreathOfDeath", "BreathOfDeath", 6, 2 },
    { "SPL_MassDeath", "MassDeath", 6, 3 },
    { "SPL_ArmyOfDarkness", "ArmyOfDarkness", 6, 4 },
    { "SPL_Shrink", "Shrink", 6, 5 },
};

// listPosition is the trophy's place in the Zusatz list and so its item slot, kTrophiesStart +
// listPosition. The array order is the order in which trophies() emits choices and learn
// functions.
struct Trophy {
    int listPosition;
    const char* constant;
    const char* text;
    const char* close = ""; // blanks before the choice's closing ");"
};

// In the order of the choices and learn functions. The choices of the crawler plates, the
// mandibles and the shadow horn stand apart by the blanks before their closing ");".
// TROPHY_ReptileSkin is not tested by the main-menu line but gets its pieces like every
// other trophy.
const Trophy kTrophies[] = {
    { 0, "TROPHY_Teeth", "Zähne reissen" },
    { 1, "TROPHY_Claws", "Klauen hacken" },
    { 2, "TROPHY_Fur", "Fell abziehen" },
    { 3, "TROPHY_Heart", "Herzen nehmen" },
    { 7, "TROPHY_BFSting", "Blutfliegenstachel" },
    { 6, "TROPHY_BFWing", "Blutfliegenflügel" },
    { 9, "TROPHY_CrawlerPlate", "Crawlerplatten nehmen", "  " },
    { 8, "TROPHY_Mandibles", "Zangen rausschneiden", "  " },
    { 4, "TROPHY_ShadowHorn", "Horn des Schattenläufers", "  " },
    { 5, "TROPHY_FireTongue", "Feuerzunge" },
    { 10, "TROPHY_DrgSnapperHorn", "Drachensnapperhorn" },
    { 11, "TROPHY_DragonScale", "Drachenschuppen ziehen" },
    { 12, "TROPHY_DragonBlood", "Drachenblut zapfen" },
    { 13, "TROPHY_ReptileSkin", "Reptilienhaut abziehen" },
};

// Picks the templates. Eye has its own choice and learn pieces, SetsTalent only its own learn
// piece, and Plain uses the common ones.
enum class PotionForm { Plain, Eye, SetsTalent };

// choiceOrder and learnOrder are each distinct across kPotions, so alchemy()'s two sorts give one
// fixed order for the choices and one for the learn functions.
struct Potion {
    int listPosition;
    const char* constant;
    const char* text;
    int choiceOrder;
    int learnOrder;
    PotionForm form;
};

// In list order. POTION_Mana_04 and POTION_Health_04 are not tested by the main-menu
// line; their pieces come last.
const Potion kPotions[] = {
    { 0, "POTION_Health_01", "Essenz der Heilung", 9, 1, PotionForm::Plain },
    { 1, "POTION_Health_02", "Extrakt der Heilung", 10, 2, PotionForm::Plain },
    { 2, "POTION_Health_03", "Elixier der Heilung", 11, 3, PotionForm::Plain },
    { 3, "POTION_Mana_01", "Manaessenz", 8, 5, PotionForm::Plain },
    { 4, "POTION_Mana_02", "Manaextrakt", 7, 6, PotionForm::Plain },
    { 5, "POTION_Mana_03", "Manaelixier", 6, 7, PotionForm::Plain },
    { 6, "POTION_Speed", "Trank der Geschwindigkeit", 2, 9, PotionForm::Plain },
    { 7, "POTION_Perm_STR", "Elixier der Stärke", 3, 10, PotionForm::Plain },
    { 8, "POTION_Perm_DEX", "Geschicklichkeitstrank", 4, 11, PotionForm::Plain },
    { 9, "POTION_Perm_Mana", "Permanenter Manatrank", 5, 8, PotionForm::Plain },
    { 10, "POTION_Perm_Health", "Permanenter Heiltrank", 12, 4, PotionForm::Plain },
    { 11, "CHARGE_Innoseye", "Auge aufladen", 1, 12, PotionForm::Eye },
    { 12, "POTION_Mana_04", "Reines Mana", 13, 13, PotionForm::SetsTalent },
    { 13, "POTION_Health_04", "Reine Lebensenergie", 14, 14, PotionForm::SetsTalent },
};

// Harad selects the harad choice and learn templates, Special the special ones.
enum class WeaponForm { Special, Harad };

// listPosition runs 1..12 because slot 0 of the smithing range is WEAPON_Common. The array already
// stands in choice order, which smithing() uses as is. learnOrder runs 2..13 and places the learn
// pieces after the common one.
struct Weapon {
    int listPosition;
    const char* constant;
    const char* label;
    const char* function; // Dia_{Npc}_Teach_Smith_<function>
    const char* head; // letter case of the learn function's head
    const char* closeEnd; // blanks after the choice's closing "};"
    int choiceOrder;
    int learnOrder;
    WeaponForm form;
};

// In choice order. WEAPON_Common (list position 0) has pieces of its own.
const Weapon kWeapons[] = {
    { 7, "WEAPON_1H_Special_04", "NAME_ItMw_1H_Special_04", "1hSpecial4", "FUNC VOID", "  ", 1, 12,
        WeaponForm::Special },
    { 8, "WEAPON_2H_Special_04", "NAME_ItMw_2H_Special_04", "2hSpecial4", "FUNC VOID", "", 2, 13, WeaponForm::Special },
    { 5, "WEAPON_1H_Special_03", "NAME_ItMw_1H_Special_03", "1hSpecial3", "FUNC VOID", "", 3, 10, WeaponForm::Special },
    { 6, "WEAPON_2H_Special_03", "NAME_ItMw_2H_Special_03", "2hSpecial3", "FUNC VOID", "", 4, 11, WeaponForm::Special },
    { 3, "WEAPON_1H_Special_02", "NAME_ItMw_1H_Special_02", "1hSpecial2", "FUNC VOID", "", 5, 8, WeaponForm::Special },
    { 4, "WEAPON_2H_Special_02", "NAME_ItMw_2H_Special_02", "2hSpecial2", "FUNC VOID", "", 6, 9, WeaponForm::Special },
    { 1, "WEAPON_1H_Special_01", "NAME_ItMw_1H_Special_01", "1hSpecial1", "func VOID", "", 7, 6, WeaponForm::Special },
    { 2, "WEAPON_2H_Special_01", "NAME_ItMw_2H_Special_01", "2hSpecial1", "FUNC VOID", "", 8, 7, WeaponForm::Special },
    { 12, "WEAPON_1H_Harad_04", "NAME_Addon_Harad_04", "Harad04", "func void", "", 9, 5, WeaponForm::Harad },
    { 11, "WEAPON_1H_Harad_03", "NAME_Addon_Harad_03", "Harad03", "func void", "", 10, 4, WeaponForm::Harad },
    { 10, "WEAPON_1H_Harad_02", "NAME_Addon_Harad_02", "Harad02", "func void", "", 11, 3, WeaponForm::Harad },
    { 9, "WEAPON_1H_Harad_01", "NAME_Addon_Harad_01", "Harad01", "func void", "", 12, 2, WeaponForm::Harad },
};

// ---- assembly ---------------------------------------------------------------------

class Builder {
public:
    // Holds a reference to the selection, so a Builder must not outlive it; generate() uses a
    // temporary. The NPC values enter every fill as {Npc} and {Instance}.
    explicit Builder(const Selection& s)
        : m_sel(s)
    {
        m_npc.insert(QStringLiteral("Npc"), s.npcName);
        m_npc.insert(QStringLiteral("Instance"), s.npcInstance);
    }

    QString build() const;

private:
    bool ticked(int category) const { return m_sel.categories[category]; }
    // An item counts only when its category is ticked as well, so flags set for an unticked
    // category are ignored. Example: the third circle reads items[kCirclesStart + 2] = items[31].
    bool item(int category, int position) const
    {
        return ticked(category) && m_sel.items[itemRangeStart(category) + position];
    }
    // The three thief talents share one main-menu line and one frame.
    bool thief() const { return ticked(Sneak) || ticked(Picklock) || ticked(Pickpocket); }

    // Fills with the NPC's values plus the given ones.
    QString fill(const char* tpl, const Values& values = {}) const
    {
        // The given values are inserted over the NPC's, so a given key named Npc or Instance would
        // replace them.
        Values all = m_npc;
        all.insert(values);
        return fillTemplate(tpl, all);
    }

    QString head() const;
    QString skillBlock(const Skill& s) const;
    QString circles() const;
    QString runes() const;
    QString trophies() const;
    QString alchemy() const;
    QString thiefTalents() const;
    QString smithing() const;

    const Selection& m_sel;
    Values m_npc;
};

// Limit constants and the skills' menu lines run from Crossbow back to Strength. The other menu
// lines come first, in the fixed order wisp, language, thief, smithing, alchemy, trophies, runes,
// circles. Both strings are made of filled pieces that end in CR LF, which suits the whole-line
// form of fillTemplate.
QString Builder::head() const
{
    QString constants;
    for (auto it = std::rbegin(kSkills); it != std::rend(kSkills); ++it)
        if (ticked(it->category))
            constants += fill(T::limitConstant, { { QStringLiteral("Limit"), QString::fromLatin1(it->limit) } });

    QString menu;
    if (ticked(Wisp))
        menu += fill(T::menuWisp);
    if (ticked(Language))
        menu += fill(T::menuLanguage);
    if (thief())
        menu += fill(T::menuThief);
    if (ticked(Smithing))
        menu += fill(T::menuSmithing);
    if (ticked(Alchemy))
        menu += fill(T::menuAlchemy);
    if (ticked(Trophies))
        menu += fill(T::menuTrophies);
    if (ticked(Runes))
        menu += fill(T::menuRunes);
    if (ticked(Circles))
        menu += fill(T::menuCircles);
    for (auto it = std::rbegin(kSkills); it != std::rend(kSkills); ++it)
        if (ticked(it->category))
            menu += fill(it->menuLine);

    return fill(T::head, { { QStringLiteral("Constants"), constants }, { QStringLiteral("MenuLines"), menu } });
}

// The stat goes in under {Talent} for weapons and {Atr} for attributes, matching the two
// templates. Example: Bow fills weaponBlock with Menu "BOW", Limit "Bow", Talent "NPC_TALENT_BOW"
// and Learn "Bogen".
QString Builder::skillBlock(const Skill& s) const
{
    const Values v = {
        { QStringLiteral("Heading"), QString::fromUtf8(s.heading) },
        { QStringLiteral("Menu"), QString::fromLatin1(s.menu) },
        { QStringLiteral("Limit"), QString::fromLatin1(s.limit) },
        { QString::fromLatin1(s.weapon ? "Talent" : "Atr"), QString::fromLatin1(s.stat) },
        { QStringLiteral("Learn"), QString::fromUtf8(s.learn) },
    };
    QString text = fill(s.weapon ? T::weaponBlock : T::attributeBlock, v);
    // The one-handed block alone ends with a line that holds a TAB.
    if (s.category == OneHanded)
        text += QLatin1String("\t\r\n");
    return text;
}

// Circle c reads item slot c - 1 and fills {Level} with c - 1. For example, the fourth circle
// gives Circle "4" and Level "3". Choices and learn functions both go in circle order.
QString Builder::circles() const
{
    QString choices;
    QString learn;
    for (int c = 1; c <= 6; ++c) {
        if (!item(Circles, c - 1))
            continue;
        const Values v = {
            { QStringLiteral("Circle"), QString::number(c) },
            { QStringLiteral("Level"), QString::number(c - 1) },
            // The test of the sixth circle ends with three blanks.
            { QStringLiteral("IfEnd"), c == 6 ? QStringLiteral("   ") : QString() },
        };
        choices += fill(T::circleChoice, v);
        learn += fill(T::circleLearn, v);
    }
    return fill(
        T::circlesFrame, { { QStringLiteral("Choices"), choices }, { QStringLiteral("LearnFunctions"), learn } });
}

// Learn functions follow list order. Choices are sorted by position and then dealt to their
// circle's string, which fills {Circle1}..{Circle6} of runesFrame. Example: ticking LIGHT and
// SummonGoblinSkeleton puts SummonGoblinSkeleton (position 1) before LIGHT (position 5) in
// Circle1, while LIGHT's learn function comes first.
QString Builder::runes() const
{
    Values v;
    QString circleChoices[7];
    std::vector<const Spell*> byPosition;
    QString learn;
    for (int i = 0; i < int(std::size(kSpells)); ++i) {
        if (!item(Runes, i))
            continue;
        byPosition.push_back(&kSpells[i]);
        learn += fill(T::spellLearn,
            { { QStringLiteral("Spell"), QString::fromLatin1(kSpells[i].constant) },
                { QStringLiteral("Fn"), QString::fromLatin1(kSpells[i].function) } });
    }
    // Equal positions occur only across circles, whose choices land in different strings, so the
    // sort orders each circle on its own.
    std::stable_sort(
        byPosition.begin(), byPosition.end(), [](const Spell* a, const Spell* b) { return a->position < b->position; });
    for (const Spell* s : byPosition) {
        circleChoices[s->circle] += fill(T::spellChoice,
            { { QStringLiteral("Spell"), QString::fromLatin1(s->constant) },
                { QStringLiteral("Fn"), QString::fromLatin1(s->function) },
                // The first spell of the first circle has two blanks after "if".
                { QStringLiteral("Gap"),
                    s->circle == 1 && s->position == 1 ? QStringLiteral("  ") : QStringLiteral(" ") } });
    }
    // Every circle key is set, even when empty, so no literal {CircleN} is left in the output.
    for (int c = 1; c <= 6; ++c)
        v.insert(QStringLiteral("Circle%1").arg(c), circleChoices[c]);
    v.insert(QStringLiteral("LearnFunctions"), learn);
    return fill(T::runesFrame, v);
}

// Choices and learn functions follow array order, while the flag slot comes from listPosition.
// {Fn} is the constant without its 7-character "TROPHY_" prefix (sizeof counts the terminating
// zero); for example, "TROPHY_BFWing" gives "BFWing".
QString Builder::trophies() const
{
    QString choices;
    QString learn;
    for (const Trophy& t : kTrophies) {
        if (!item(Trophies, t.listPosition))
            continue;
        const QString constant = QString::fromLatin1(t.constant);
        const Values v = {
            { QStringLiteral("Trophy"), constant },
            { QStringLiteral("Fn"), constant.mid(int(sizeof("TROPHY_")) - 1) },
            { QStringLiteral("Text"), QString::fromUtf8(t.text) },
            { QStringLiteral("Close"), QString::fromLatin1(t.close) },
        };
        choices += fill(T::trophyChoice, v);
        learn += fill(T::trophyLearn, v);
    }
    return fill(
        T::trophiesFrame, { { QStringLiteral("Choices"), choices }, { QStringLiteral("LearnFunctions"), learn } });
}

// Gathers the ticked potions once, then sorts that list twice. Example: Health_01 (choice 9, learn
// 1) and Speed (choice 2, learn 9) put the Speed choice first but the Health_01 learn function
// first.
QString Builder::alchemy() const
{
    std::vector<const Potion*> ticked;
    for (const Potion& p : kPotions)
        if (item(Alchemy, p.listPosition))
            ticked.push_back(&p);

    auto values = [](const Potion* p) {
        return Values { { QStringLiteral("Potion"), QString::fromLatin1(p->constant) },
            { QStringLiteral("Text"), QString::fromUtf8(p->text) } };
    };
    QString choices;
    std::sort(
        ticked.begin(), ticked.end(), [](const Potion* a, const Potion* b) { return a->choiceOrder < b->choiceOrder; });
    for (const Potion* p : ticked)
        choices += fill(p->form == PotionForm::Eye ? T::eyeChoice : T::potionChoice, values(p));

    QString learn;
    std::sort(
        ticked.begin(), ticked.end(), [](const Potion* a, const Potion* b) { return a->learnOrder < b->learnOrder; });
    for (const Potion* p : ticked) {
        const char* tpl = p->form == PotionForm::Eye ? T::eyeLearn
            : p->form == PotionForm::SetsTalent      ? T::potionLearnSettingTalent
                                                     : T::potionLearn;
        learn += fill(tpl, values(p));
    }
    return fill(
        T::alchemyFrame, { { QStringLiteral("Choices"), choices }, { QStringLiteral("LearnFunctions"), learn } });
}

// Choices run Pickpocket, Sneak, Picklock, while learn functions run Picklock, Pickpocket, Sneak.
// Each piece appears only for its own ticked talent.
QString Builder::thiefTalents() const
{
    QString choices;
    if (ticked(Pickpocket))
        choices += fill(T::pickpocketChoice);
    if (ticked(Sneak))
        choices += fill(T::sneakChoice);
    if (ticked(Picklock))
        choices += fill(T::picklockChoice);
    QString learn;
    if (ticked(Picklock))
        learn += fill(T::picklockLearn);
    if (ticked(Pickpocket))
        learn += fill(T::pickpocketLearn);
    if (ticked(Sneak))
        learn += fill(T::sneakLearn);
    return fill(T::thiefFrame, { { QStringLiteral("Choices"), choices }, { QStringLiteral("LearnFunctions"), learn } });
}

// WEAPON_Common in slot 0 has its own choice, passed as the separate {CommonChoice} of the frame,
// and its learn piece leads the learn functions. The other weapons give choices in array order and
// learn functions in learnOrder, using harad or special templates by form.
QString Builder::smithing() const
{
    const bool common = item(Smithing, 0);
    std::vector<const Weapon*> ticked;
    for (const Weapon& w : kWeapons)
        if (item(Smithing, w.listPosition))
            ticked.push_back(&w);

    auto values = [](const Weapon* w) {
        return Values { { QStringLiteral("Item"), QString::fromLatin1(w->constant) },
            { QStringLiteral("Label"), QString::fromLatin1(w->label) },
            { QStringLiteral("Fn"), QString::fromLatin1(w->function) },
            { QStringLiteral("Head"), QString::fromLatin1(w->head) },
            { QStringLiteral("CloseEnd"), QString::fromLatin1(w->closeEnd) } };
    };
    QString choices;
    for (const Weapon* w : ticked) // kWeapons stands in choice order
        choices += fill(w->form == WeaponForm::Harad ? T::haradChoice : T::specialChoice, values(w));

    QString learn = common ? fill(T::commonLearn) : QString();
    std::sort(
        ticked.begin(), ticked.end(), [](const Weapon* a, const Weapon* b) { return a->learnOrder < b->learnOrder; });
    for (const Weapon* w : ticked)
        learn += fill(w->form == WeaponForm::Harad ? T::haradLearn : T::specialLearn, values(w));

    return fill(T::smithingFrame,
        { { QStringLiteral("CommonChoice"), common ? fill(T::commonChoice) : QString() },
            { QStringLiteral("Choices"), choices }, { QStringLiteral("LearnFunctions"), learn } });
}

// The head comes first, then the blocks in a fixed order: skills in Category order, circles,
// runes, language, wisp, trophies, alchemy, thief talents, smithing.
QString Builder::build() const
{
    QString text = head();
    for (const Skill& s : kSkills)
        if (ticked(s.category))
            text += skillBlock(s);
    if (ticked(Circles))
        text += circles();
    if (ticked(Runes))
        text += runes();
    if (ticked(Language))
        text += fill(T::languageBlock);
    if (ticked(Wisp))
        text += fill(T::wispBlock);
    if (ticked(Trophies))
        text += trophies();
    if (ticked(Alchemy))
        text += alchemy();
    if (thief())
        text += thiefTalents();
    if (ticked(Smithing))
        text += smithing();
    return text;
}

// Reads the literals as UTF-8 so captions with umlauts come out right.
QStringList captions(std::initializer_list<const char*> items)
{
    QStringList l;
    for (const char* s : items)
        l << QString::fromUtf8(s);
    return l;
}

} // namespace

// Built once. Index i must name category i, since the form and the JSON reader map captions to
// Category by position; the 17 entries match kCategoryCount.
const QStringList& categoryCaptions()
{
    static const QStringList l = captions(
        { "Stärke", "Geschick", "Mana", "1H", "2H", "Bogen", "Armbrust", "Kreise", "Runen", "Tiere ausnehmen",
            "Alchemie", "Schmieden", "Schleichen", "Schlösser knacken", "Taschendiebstahl", "Sprache", "Irrlicht" });
    return l;
}

// Each list is built once from the tables. Position p names the item in slot
// itemRangeStart(category) + p.
const QStringList& categoryItems(int category)
{
    static const QStringList none;
    static const QStringList circles
        = captions({ "1. Kreis", "2. Kreis", "3. Kreis", "4. Kreis", "5. Kreis", "6. Kreis" });
    static const QStringList spells = [] {
        QStringList l;
        for (const Spell& s : kSpells)
            l << QString::fromLatin1(s.constant);
        return l;
    }();
    static const QStringList trophies = [] {
        // Placed by listPosition, so the list shows list order although kTrophies holds choice
        // order. The positions cover 0..13 exactly, so no entry stays empty.
        QStringList l(int(std::size(kTrophies)));
        for (const Trophy& t : kTrophies)
            l[t.listPosition] = QString::fromLatin1(t.constant);
        return l;
    }();
    static const QStringList potions = [] {
        QStringList l(int(std::size(kPotions)));
        for (const Potion& p : kPotions)
            l[p.listPosition] = QString::fromLatin1(p.constant);
        return l;
    }();
    static const QStringList smithing = [] {
        // One slot more than kWeapons, with WEAPON_Common at 0; the weapons' list positions fill
        // 1..12.
        QStringList l(int(std::size(kWeapons)) + 1);
        l[0] = QStringLiteral("WEAPON_Common");
        for (const Weapon& w : kWeapons)
            l[w.listPosition] = QString::fromLatin1(w.constant);
        return l;
    }();
    switch (category) {
    case Circles:
        return circles;
    case Runes:
        return spells;
    case Trophies:
        return trophies;
    case Alchemy:
        return potions;
    case Smithing:
        return smithing;
    default:
        return none;
    }
}

// Categories without items get -1. Builder::item is only used for the five categories with items,
// and the JSON reader rejects item lists of other categories by this -1.
int itemRangeStart(int category)
{
    switch (category) {
    case Runes:
        return kSpellsStart;
    case Circles:
        return kCirclesStart;
    case Alchemy:
        return kPotionsStart;
    case Trophies:
        return kTrophiesStart;
    case Smithing:
        return kSmithingStart;
    default:
        return -1;
    }
}

QString generate(const Selection& selection)
{
    return Builder(selection).build();
}

} // namespace Teacher
