/*
 * Builds the pickpocket dialog script for one NPC. The template holds an info instance, its
 * condition and info functions, and the two choice functions, DoIt and BACK. It is expanded, then
 * its {Npc}, {Instance} and {Level} placeholders are filled from the snippet input.
 */
#include "generators/standarddialogs.h"

#include "generators/templatetext.h"

namespace {

// The level appears twice: in the description constant and in the condition call.
const char* const kPickpocket = R"TPL(
// ************************************************************
//                          PICK POCKET
// ************************************************************
INSTANCE DIA_{Npc}_PICKPOCKET(C_INFO)
{
⇥npc         = {Instance};
⇥nr          = 900;
⇥condition   = DIA_{Npc}_PICKPOCKET_Condition;
⇥information = DIA_{Npc}_PICKPOCKET_Info;
⇥permanent   = TRUE;
⇥description = Pickpocket_{Level};
};

FUNC INT DIA_{Npc}_PICKPOCKET_Condition()
{
⇥C_Beklauen ({Level}, 50);
};

FUNC VOID DIA_{Npc}_PICKPOCKET_Info()
{
⇥Info_ClearChoices   (DIA_{Npc}_PICKPOCKET);
⇥Info_AddChoice      (DIA_{Npc}_PICKPOCKET, DIALOG_BACK      ,DIA_{Npc}_PICKPOCKET_BACK);
⇥Info_AddChoice      (DIA_{Npc}_PICKPOCKET, DIALOG_PICKPOCKET    ,DIA_{Npc}_PICKPOCKET_DoIt);
};

func void DIA_{Npc}_PICKPOCKET_DoIt()
{
⇥B_Beklauen ();
⇥Info_ClearChoices (DIA_{Npc}_PICKPOCKET);
};

func void DIA_{Npc}_PICKPOCKET_BACK()
{
⇥Info_ClearChoices (DIA_{Npc}_PICKPOCKET);
};
)TPL";

} // namespace

QString StandardDialogs::pickpocketDialog(const SnippetInput& in)
{
    // The level goes in as a plain number, so it lands both in the constant name and as the first
    // argument of C_Beklauen; a level of 60 gives Pickpocket_60 and C_Beklauen (60, 50).
    return TemplateText::fill(TemplateText::expand(kPickpocket), {
        {QStringLiteral("Npc"), in.npc},
        {QStringLiteral("Instance"), in.instance},
        {QStringLiteral("Level"), QString::number(in.level)},
    });
}
