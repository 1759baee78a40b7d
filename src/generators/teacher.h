#pragma once
// The teacher dialog: one permanent dialog "(Unterrichte mich)" whose main menu offers
// the ticked categories, and per category the functions that let the hero learn from
// the NPC. A pure function from the ticks and the NPC to the text (CR LF line ends).
#include <QString>
#include <QStringList>
#include <array>

namespace Teacher {

// The categories, by their index in the list `Atr` of the form.
enum Category : int {
    Strength = 0,
    Dexterity = 1,
    Mana = 2,
    OneHanded = 3,
    TwoHanded = 4,
    Bow = 5,
    Crossbow = 6,
    Circles = 7,
    Runes = 8,
    Trophies = 9,
    Alchemy = 10,
    Smithing = 11,
    Sneak = 12,
    Picklock = 13,
    Pickpocket = 14,
    Language = 15,
    Wisp = 16,
};
constexpr int kCategoryCount = 17;

// The item flags: one array, one range per category with items. The item at position
// p of a category's list sets the slot at the start of its range plus p. The potion
// range has one slot more than there are potions; it is never set.
constexpr int kSpellsStart = 0; // 29 spells
constexpr int kCirclesStart = 29; // 6 circles
constexpr int kPotionsStart = 35; // 14 potions (15 slots)
constexpr int kTrophiesStart = 50; // 14 trophies
constexpr int kSmithingStart = 64; // 13 smithing items
constexpr int kItemFlagCount = 77;

struct Selection {
    std::array<bool, kCategoryCount> categories {};
    std::array<bool, kItemFlagCount> items {};
    // The NPC part of the identifiers (NpcName() of the snippet bar) and the NPC's
    // instance name (NpcInstance()).
    QString npcName;
    QString npcInstance;
};

// The captions of the categories, in `Atr` order ("Stärke", "Geschick", ...).
const QStringList& categoryCaptions();

// The items the list `Zusatz` offers for a category (empty for categories without
// items), in list order.
const QStringList& categoryItems(int category);

// First item-flag slot of a category's range, or -1 for categories without items.
int itemRangeStart(int category);

// The whole teacher dialog for the selection.
QString generate(const Selection& selection);

} // namespace Teacher
