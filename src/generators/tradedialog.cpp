/*
 * Produces the standard trade dialog script for one NPC. The template is first expanded into TAB
 * and CR LF text, then {Npc} and {Instance} are filled from the snippet input.
 */
#include "generators/standarddialogs.h"

#include "generators/templatetext.h"

namespace {

// Indented with three spaces; the lines inside the inner braces begin with a TAB
// and three spaces. The prefix is "Dia_" here.
const char* const kTrade = R"TPL(
var int {Npc}_Trade_Einmal;
////////////////////////////////////////////////////////////
//////////////             Trade
///////////////////////////////////////////////////////
INSTANCE Dia_{Npc}_Trade   (C_INFO)
{
   npc     = {Instance};
   nr          = 998;
   condition   =   Dia_{Npc}_Trade_condition;
   information     = Dia_{Npc}_Trade_info;
   important     =  FALSE;
   permanent     = TRUE;
   description    = DIALOG_TRADE;
   trade = TRUE;
};

FUNC INT Dia_{Npc}_Trade_condition ()
{
   return TRUE;
};

FUNC VOID Dia_{Npc}_Trade_Info ()
{
   AI_Output (other, self,"Dia_{Npc}_Trade_hero_00");  //Ich möchte Handeln.

   B_GiveTradeInv (self);

   if ({Npc}_Trade_Einmal == FALSE)
   {
⇥   Log_CreateTopic (TOPIC_Trader,LOG_NOTE);
⇥   B_LogEntry (TOPIC_Trader,"{Npc}, ist Händler."); ¶
⇥   {Npc}_Trade_Einmal = TRUE;
   };
};
)TPL";

} // namespace

QString StandardDialogs::tradeDialog(const SnippetInput& in)
{
    // Expanding before filling means a ⇥ or ¶ inside an NPC name reaches the output unchanged
    // instead of becoming a TAB or being dropped. {Npc} appears in the instance, function,
    // variable and output names alike, so one value renames them all.
    return TemplateText::fill(TemplateText::expand(kTrade), {
        {QStringLiteral("Npc"), in.npc},
        {QStringLiteral("Instance"), in.instance},
    });
}
