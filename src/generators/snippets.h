#pragma once
// The snippets of the snippet bar and the NPC name lookups that every dialog
// generator uses. Each generator is a function from a SnippetInput to the text the
// bar places; the bar itself only gathers the inputs (see snippetbar.h).
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

struct SnippetInput {
    QString npc;       // NpcName(): the NPC part of identifiers
    QString instance;  // NpcInstance(): the NPC's instance name
    QString dia;       // the dialog name (DiaName)
    int choices = 0;   // number of choices of the simple dialog
    int counter = 0;   // spoken-line counter
    QString selection; // the editor's selected text
    QString topic;     // diary topic, as typed or chosen
    QString location;  // location of the debt collector, as typed (spaces allowed)
    int level = 20;    // pickpocket level
};

namespace Snippets {

// Simple dialog with input.choices choices (0 = none).
QString simpleDialog(const SnippetInput& in);
// End dialog; the dialog name is not used.
QString endDialog(const SnippetInput& in);
// Spoken lines, numbered with input.counter: "self" (the NPC speaks) and "other".
QString spokenLineSelf(const SnippetInput& in);
QString spokenLineOther(const SnippetInput& in);
// One-line calls; they use no input.
QString attackCall(const SnippetInput& in = {});
QString giveItemsCall(const SnippetInput& in = {});
QString createItemsCall(const SnippetInput& in = {});
QString stopProcessInfosCall(const SnippetInput& in = {});
// Conditions around input.selection.
QString hasItemsCondition(const SnippetInput& in);
QString knowsInfoCondition(const SnippetInput& in);
// Diary entries for input.topic.
QString diaryFirst(const SnippetInput& in);
QString diaryFurther(const SnippetInput& in);
QString diaryLast(const SnippetInput& in);

// Caption of Lbl_Choice for a value of the Choices scroll bar (-32767..0).
QString choicesCaption(int scrollValue);

// The dialog name field never holds a space: each becomes "_"; the caret stays.
struct FieldText {
    QString text;
    int caret = 0;
};
FieldText dialogNameEdited(const QString& text, int caret);

// One entry of the NPC list of the keyword store.
struct NpcEntry {
    QString displayName;
    QString instanceName;
};
// What the Npc combo box shows: the chosen position (-1 = none, the text was typed),
// the item data at that position (the entry number) and the box's text.
struct NpcComboState {
    int currentIndex = -1;
    QVariant itemData;
    QString text;
};
// Entry number (from 1) -> entry; nullopt for a number the list does not hold.
using NpcLookup = std::function<std::optional<NpcEntry>(int number)>;
// Entry numbers the lookups accept, the extent of the list's storage. A number in this
// range that the list does not hold reads as an empty entry.
inline constexpr int kMaxNpcEntry = 1000000;

// The display name of the chosen entry with every space turned into "_", or the
// box's text exactly as typed when no valid entry is chosen.
QString npcName(const NpcComboState& box, const NpcLookup& lookup);
// The instance name of the chosen entry, or the box's text as typed.
QString npcInstance(const NpcComboState& box, const NpcLookup& lookup);

// The item text of an NPC entry in the combo box: display name, two spaces, instance.
QString npcItemText(const NpcEntry& e);

} // namespace Snippets
