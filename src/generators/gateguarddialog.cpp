/*
 * Builds the script text for a gate guard who warns the hero twice and then attacks, from the
 * template kGateGuard with {Npc} and {Instance} filled in. The generated dialogs share the guard's
 * AIV_Guardpassage_Status, which moves from GP_NONE to first warning, to second warning, to attack
 * and back to GP_NONE. Each later step needs the hero to have come more than 50 units closer to
 * the checkpoint than at the previous warning. For example, after a warning given at distance 900,
 * the next one fires only below 850. Whenever DIA_{Npc}_Durchlassen returns true, AIV_PASSGATE is
 * set and the warning conditions no longer hold.
 */
#include "generators/standarddialogs.h"

#include "generators/templatetext.h"

namespace {

// The modder fills in the checkpoint waypoint and the decision afterwards. The text
// ends with an empty line.
const char* const kGateGuard = R"TPL(
///////////////////////////////////////////////////////////////////////////////////////////////////////////////
//
// Torwachen-Dialog
// ----------------------------------------------------
//
// Ob die Torwache den Helden durchlässt wird in der Funktion ¶
// DIA_{Npc}_Durchlassen geklärt.
// Die Outputs wurden allgemein gehalten.
//
///////////////////////////////////////////////////////////////////////////////////////////////////////////////

const string {Npc}_Checkpoint  = "EINZUTRAGENDER_WP";  ¶

func int DIA_{Npc}_Durchlassen ()
{
   return FALSE;   ¶
};

///////////////////////////////////////////////////////////////////////////////////////////////////////////////
//             Zum späteren Zeitpunkt durchlassen...
///////////////////////////////////////////////////////////////////////////////////////////////////////////////
var int {Npc}_KannIchDurch_OK;

INSTANCE DIA_{Npc}_KannIchDurch (C_Info)
{
   npc         = {Instance};
   nr          = 1;
   condition   = DIA_{Npc}_KannIchDurch_condition;
   information = DIA_{Npc}_KannIchDurch_info;
   permanent   = TRUE;
   important   = FALSE;
   description = "Lässt du mich durch?";
};
FUNC INT DIA_{Npc}_KannIchDurch_condition ()
{
   if !{Npc}_KannIchDurch_OK
   {
       return TRUE;
   };
};
FUNC VOID DIA_{Npc}_KannIchDurch_info ()
{
   AI_Output(other,self,"DIA_{Npc}_KannIchDurch_hero_0"); //Kann ich durch?
   if DIA_{Npc}_Durchlassen()
   {
       AI_Output(self,other,"DIA_{Npc}_KannIchDurch_npc_1"); //Du kannst durch
       {Npc}_KannIchDurch_OK = TRUE;
       self.aivar[AIV_PASSGATE]= TRUE;
   }
   else
   {
       AI_Output(self,other,"DIA_{Npc}_KannIchDurch_npc_2"); //Nein, noch nicht.
   };
};

///////////////////////////////////////////////////////////////////////////////////////////////////////////////
//             Guard_Passage - First Warn
///////////////////////////////////////////////////////////////////////////////////////////////////////////////
instance DIA_{Npc}_FirstWarn (C_INFO)
{
   npc         = {Instance};
   nr          = 2;
   condition   = DIA_{Npc}_FirstWarn_Condition;
   information = DIA_{Npc}_FirstWarn_Info;
   permanent   = TRUE;
   important   = TRUE;
};

func int DIA_{Npc}_FirstWarn_Condition()
{
   if (Npc_GetDistToWP(other, {Npc}_Checkpoint) <= 700) //NICHT von hinten!
   {
       Npc_SetRefuseTalk(self,5);
       return FALSE;
   };
   ¶
   if ((self.aivar[AIV_Guardpassage_Status]            == GP_NONE      )
   &&  (self.aivar[AIV_PASSGATE]                       == FALSE        )
   &&  (Hlp_StrCmp(Npc_GetNearestWP(self),self.wp)     == TRUE         )
   &&  (Npc_RefuseTalk(self)                           == FALSE        ))
   {
       return TRUE;
   };
};

func void DIA_{Npc}_FirstWarn_Info()
{
   AI_Output(self,other,"DIA_{Npc}_FirstWarn_npc_0"); //HALT!
   ¶
   if DIA_{Npc}_Durchlassen()
   {
       AI_Output(other,self,"DIA_{Npc}_FirstWarn_hero_1"); //Geh mir aus dem Weg, Wache.
       AI_Output(self,other,"DIA_{Npc}_FirstWarn_npc_2"); //Ahh, in Ordnung, du kannst passieren.
       ¶
       self.aivar[AIV_PASSGATE] = TRUE;
   }
   else
   {
       AI_Output(self,other,"DIA_{Npc}_FirstWarn_npc_3"); //Du kommst hier nicht durch.
   };
   ¶
   AI_StopProcessInfos(self);
   ¶
   other.aivar[AIV_LastDistToWP]       = Npc_GetDistToWP(other,{Npc}_Checkpoint);
   self.aivar[AIV_Guardpassage_Status] = GP_FirstWarnGiven;
   ¶
   ¶
};

///////////////////////////////////////////////////////////////////////////////////////////////////////////////
//             Guard_Passage - Second Warn
///////////////////////////////////////////////////////////////////////////////////////////////////////////////
INSTANCE DIA_{Npc}_SecondWarn (C_INFO)
{
   npc         = {Instance};
   nr          = 3;
   condition   = DIA_{Npc}_SecondWarn_Condition;
   information = DIA_{Npc}_SecondWarn_Info;
   permanent   = TRUE;
   important   = TRUE;
};

FUNC INT DIA_{Npc}_SecondWarn_Condition()
{
   if ((self.aivar[AIV_Guardpassage_Status]            == GP_FirstWarnGiven                    )
   &&  (self.aivar[AIV_PASSGATE]                       == FALSE                                ) ¶
   &&  (Hlp_StrCmp(Npc_GetNearestWP(self),self.wp)     == TRUE                                 )
   &&  (Npc_GetDistToWP(other,{Npc}_Checkpoint)        <  (other.aivar[AIV_LastDistToWP]-50)   )) ¶
   {
       return TRUE;
   };
};

func void DIA_{Npc}_SecondWarn_Info()
{
   AI_Output(self,other,"DIA_{Npc}_SecondWarn_npc_0"); //Okay, du gehst SOFORT zurück, oder du stirbst ...

   other.aivar[AIV_LastDistToWP]       = Npc_GetDistToWP (other,{Npc}_Checkpoint);
   self.aivar[AIV_Guardpassage_Status] = GP_SecondWarnGiven;   ¶
   ¶
   AI_StopProcessInfos (self);
};

///////////////////////////////////////////////////////////////////////////////////////////////////////////////
//             Guard_Passage - Attack
///////////////////////////////////////////////////////////////////////////////////////////////////////////////
INSTANCE DIA_{Npc}_Attack (C_INFO)
{
   npc         = {Instance};
   nr          = 4;
   condition   = DIA_{Npc}_Attack_Condition;
   information = DIA_{Npc}_Attack_Info;
   permanent   = TRUE;
   important   = TRUE;
};

FUNC INT DIA_{Npc}_Attack_Condition()
{
   if ((self.aivar[AIV_Guardpassage_Status]            == GP_SecondWarnGiven                   )
   &&  (self.aivar[AIV_PASSGATE]                       == FALSE                                ) ¶
   &&  (Hlp_StrCmp(Npc_GetNearestWP(self),self.wp)     == TRUE                                 )
   &&  (Npc_GetDistToWP(other,{Npc}_Checkpoint)        <  (other.aivar[AIV_LastDistToWP]-50)   ))
   {
       return TRUE;
   };
};

func void DIA_{Npc}_Attack_Info()
{
   other.aivar[AIV_LastDistToWP]           = 0;
   self.aivar[AIV_Guardpassage_Status] = GP_NONE;                      //wird auch in ZS_Attack resettet
   ¶
   AI_Output(self,other,"DIA_{Npc}_Attack_npc_0"); // Es reicht, ... STIRB!
   ¶
   AI_StopProcessInfos (self);
   B_Attack (self, other, AR_GuardStopsIntruder, 0); ¶
};

)TPL";

} // namespace

// Only npc and instance are taken from the input; this template has no {Location} placeholder.
QString StandardDialogs::gateGuardDialog(const SnippetInput& in)
{
    // The template is expanded first and then filled, as in the debt-collector generator. In the
    // generated FirstWarn condition, a hero within 700 of the checkpoint makes the guard refuse
    // talk for 5 and return FALSE, so only an approach from outside that radius starts the
    // warnings.
    return TemplateText::fill(TemplateText::expand(kGateGuard), {
        {QStringLiteral("Npc"), in.npc},
        {QStringLiteral("Instance"), in.instance},
    });
}
