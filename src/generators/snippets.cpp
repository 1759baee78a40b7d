/*
 * Holds the script templates of the snippet bar and the functions that turn a SnippetInput into
 * text. Each template is expanded and its placeholders are filled from the keys values() builds.
 * simpleDialog is assembled from several pieces, repeating the add-choice piece and the
 * choice-function piece once per choice. The NPC functions use chosenEntry to decide between the
 * chosen list entry of the Npc box and its typed text.
 */
#include "generators/snippets.h"

#include "generators/templatetext.h"

using TemplateText::expand;
using TemplateText::fill;

namespace {

// Simple dialog: instance, condition and the head of the information function, whose
// body starts with one empty line. With choices, the clear line and one add line per
// choice follow, then one empty function per choice; "};" closes the last function.
const char* const kSimpleDialog = R"TPL(
INSTANCE DIA_{Npc}_{Dia} (C_Info)
{
⇥npc         = {Instance};
⇥nr          = 1;
⇥condition   = DIA_{Npc}_{Dia}_condition;
⇥information = DIA_{Npc}_{Dia}_info;
⇥permanent   = FALSE;
⇥important   = FALSE;
⇥description = "";
};
FUNC INT DIA_{Npc}_{Dia}_condition ()
{
⇥return TRUE;
};
FUNC VOID DIA_{Npc}_{Dia}_info ()
{

)TPL";

const char* const kSimpleClearChoices = R"TPL(
⇥Info_ClearChoices   (DIA_{Npc}_{Dia});
)TPL";

const char* const kSimpleAddChoice = R"TPL(
⇥Info_AddChoice      (DIA_{Npc}_{Dia},"", DIA_{Npc}_{Dia}_{i} );
)TPL";

// Each piece opens with "};", which closes the function before it: the first closes the info
// function, each later one the previous choice function.
const char* const kSimpleChoiceFunction = R"TPL(
};

FUNC VOID DIA_{Npc}_{Dia}_{i} ()

{
)TPL";

const char* const kSimpleEnd = R"TPL(
};
)TPL";

const char* const kEndDialog = R"TPL(
INSTANCE DIA_{Npc}_Exit (C_Info)
{
⇥npc         = {Instance};
⇥nr          = 999;
⇥condition   = DIA_{Npc}_Exit_condition;
⇥information = DIA_{Npc}_Exit_info;
⇥permanent   = TRUE;
⇥important   = FALSE;
⇥description = DIALOG_ENDE;
};
FUNC INT DIA_{Npc}_Exit_condition ()
{
⇥return TRUE;
};
FUNC VOID DIA_{Npc}_Exit_info ()
{
⇥AI_StopProcessInfos(self);
};
)TPL";

// {N} is the spoken-line counter, so successive lines get distinct output names.
const char* const kSpokenSelf = R"TPL(
⇥AI_Output(self,other,"DIA_{Npc}_{Dia}_npc_{N}"); //
)TPL";

const char* const kSpokenOther = R"TPL(
⇥AI_Output(other,self,"DIA_{Npc}_{Dia}_hero_{N}"); //
)TPL";

const char* const kAttack = R"TPL(
⇥B_Attack (self, other, AR_NONE, FALSE); //Syntax: Attacker, Victim, Attack_Reason, Wait
)TPL";

const char* const kGiveItems = R"TPL(
⇥B_GiveInvItems(self,other,ITMI_GOLD,1);
)TPL";

const char* const kCreateItems = R"TPL(
⇥CreateInvItems(other,ITMI_GOLD,1);
)TPL";

const char* const kStopProcessInfos = R"TPL(
⇥AI_StopProcessInfos(self);
)TPL";

const char* const kHasItems = R"TPL(
⇥IF ( Npc_HasItems(other,ITMI_GOLD) >= 1)
⇥{
⇥{Selection}
⇥};
)TPL";

// The info name after "Dia_" is left for the user to complete.
const char* const kKnowsInfo = R"TPL(
⇥IF ( Npc_KnowsInfo(other,Dia_))
⇥{
⇥{Selection}
⇥};
)TPL";

// The topic is written exactly as typed, without quotes, so it should name a topic constant.
const char* const kDiaryFirst = R"TPL(
⇥Log_CreateTopic ({Topic}, LOG_MISSION);  // LOG_MISSION  LOG_NOTE
⇥Log_SetTopicStatus({Topic}, LOG_RUNNING); // LOG_SUCCESS  LOG_FAILED  LOG_OBSOLETE ( LOG_RUNNING )
⇥B_LogEntry ({Topic},"Eintrag");
)TPL";

const char* const kDiaryFurther = R"TPL(
⇥B_LogEntry ({Topic},"Eintrag");
)TPL";

const char* const kDiaryLast = R"TPL(
⇥B_LogEntry ({Topic},"Eintrag");
⇥Log_SetTopicStatus ({Topic}, LOG_SUCCESS); // LOG_SUCCESS  LOG_FAILED  LOG_OBSOLETE ( LOG_RUNNING )
)TPL";

// Only these keys are filled; {i} is added by simpleDialog alone, and {Level} is filled by the
// pickpocket dialog itself.
QHash<QString, QString> values(const SnippetInput& in)
{
    return {
        {QStringLiteral("Npc"), in.npc},
        {QStringLiteral("Instance"), in.instance},
        {QStringLiteral("Dia"), in.dia},
        {QStringLiteral("N"), QString::number(in.counter)},
        {QStringLiteral("Selection"), in.selection},
        {QStringLiteral("Topic"), in.topic},
    };
}

QString filled(const char* tpl, const SnippetInput& in)
{
    return fill(expand(tpl), values(in));
}

} // namespace

namespace Snippets {

QString simpleDialog(const SnippetInput& in)
{
    // The map is copied so the loops below can add {i} to it.
    QHash<QString, QString> v = values(in);
    QString out = fill(expand(kSimpleDialog), v);
    // With choices = 2 the text is the head, the clear line, add lines for _0 and _1, then
    // functions _0 and _1, then the end. A count of 0 or less puts the end right after the empty
    // line of the head.
    if (in.choices > 0) {
        out += fill(expand(kSimpleClearChoices), v);
        // Expanded once and then filled again for each choice; insert() overwrites {i} on each
        // pass.
        const QString add = expand(kSimpleAddChoice);
        for (int i = 0; i < in.choices; ++i) {
            v.insert(QStringLiteral("i"), QString::number(i));
            out += fill(add, v);
        }
        const QString func = expand(kSimpleChoiceFunction);
        for (int i = 0; i < in.choices; ++i) {
            v.insert(QStringLiteral("i"), QString::number(i));
            out += fill(func, v);
        }
    }
    // The end piece has no placeholders, so it is only expanded.
    out += expand(kSimpleEnd);
    return out;
}

QString endDialog(const SnippetInput& in) { return filled(kEndDialog, in); }
QString spokenLineSelf(const SnippetInput& in) { return filled(kSpokenSelf, in); }
QString spokenLineOther(const SnippetInput& in) { return filled(kSpokenOther, in); }
// These calls carry fixed arguments and ignore the input.
QString attackCall(const SnippetInput&) { return expand(kAttack); }
QString giveItemsCall(const SnippetInput&) { return expand(kGiveItems); }
QString createItemsCall(const SnippetInput&) { return expand(kCreateItems); }
QString stopProcessInfosCall(const SnippetInput&) { return expand(kStopProcessInfos); }
QString hasItemsCondition(const SnippetInput& in) { return filled(kHasItems, in); }
QString knowsInfoCondition(const SnippetInput& in) { return filled(kKnowsInfo, in); }
QString diaryFirst(const SnippetInput& in) { return filled(kDiaryFirst, in); }
QString diaryFurther(const SnippetInput& in) { return filled(kDiaryFurther, in); }
QString diaryLast(const SnippetInput& in) { return filled(kDiaryLast, in); }

QString choicesCaption(int scrollValue)
{
    // Negates the scroll value; -5 gives "mit 5 Choices".
    return QStringLiteral("mit %1 Choices").arg(-scrollValue);
}

FieldText dialogNameEdited(const QString& text, int caret)
{
    // The caret position is passed through unchanged.
    return {TemplateText::underscoreSpaces(text), caret};
}

namespace {
// The entry the box points at, or nullopt when the typed text stands in.
std::optional<NpcEntry> chosenEntry(const NpcComboState& box, const NpcLookup& lookup)
{
    // The typed text applies when there is no current item or the item has no data.
    if (box.currentIndex < 0 || !box.itemData.isValid())
        return std::nullopt;
    bool ok = false;
    const qlonglong number = box.itemData.toLongLong(&ok);
    // The data must be a whole number from 0 to kMaxNpcEntry. A number that passes this check but
    // that the lookup does not resolve (0 with the bar's own lookup, for example) gives an empty
    // entry, not the typed text.
    if (!ok || number < 0 || number > kMaxNpcEntry)
        return std::nullopt;
    if (lookup)
        if (std::optional<NpcEntry> e = lookup(int(number)))
            return e;
    return NpcEntry {};
}
} // namespace

QString npcName(const NpcComboState& box, const NpcLookup& lookup)
{
    // The display name's spaces go through underscoreSpaces before use; the instance name below is
    // returned as stored.
    if (const auto e = chosenEntry(box, lookup))
        return TemplateText::underscoreSpaces(e->displayName);
    return box.text;
}

QString npcInstance(const NpcComboState& box, const NpcLookup& lookup)
{
    if (const auto e = chosenEntry(box, lookup))
        return e->instanceName;
    return box.text;
}

QString npcItemText(const NpcEntry& e)
{
    // Two spaces between the names; setNpcList uses this text for its items.
    return e.displayName + QLatin1String("  ") + e.instanceName;
}

} // namespace Snippets
