/*
 * Builds the script text for a pair of fine-collecting dialogs for one NPC by expanding the raw
 * template kDebtCollector and then filling its {Npc}, {Instance} and {Location} placeholders. In
 * the generated script, PETZMASTER runs when the greatest crime is above {Npc}_LastPetzCrime and
 * sets the fine: witnesses × 50, plus 500 for murder, 100 flat for a killed sheep, and at most
 * 1000. For example, murder with 3 witnesses gives 650, and theft with 25 witnesses gives 1250,
 * cut to 1000. PayLater stores the current counter and crime, so on later talks PMSchulden runs
 * instead. PayNow clears all three variables and grants absolution for LOC_{Location}.
 */
#include "generators/standarddialogs.h"

#include "generators/templatetext.h"

namespace {

// The spoken lines keep their numbers as the game's own scripts have them: npc_08
// and npc_14 do not occur in the PETZMASTER dialog, and both HowMuchAgain choices use
// the same line.
const char* const kDebtCollector = R"TPL(
/////////////////////////////////////////////////////////////////////////////////////////////////////////////
//
// Petzmaster
// ----------------------------------------------------
//
// Die zwei Dialoge beschreiben die Geldeintreiber-Funktion der Lokation LOC_{Location}.
// (TODO: )Folgende Dateien müssen zusätzlich geändert werden:
//     AI_Constants.d (ca ab Zeile 340)
//     B_AddPetzCrime.d
//     B_DeletePetzCrime.d
//     B_GetGreatestPetzCrime.d
//     B_GetTotalPetzCounter.d
//     B_GrantAbsolution.d
//     C_NpcBelongsTo.d
//     B_AssignAmbientNews.d
//     SVM.d (entsprechend den Änderungen in B_AssignAmbientNews.d)
//     Story_Globals.d ("{Npc}_Schulden" unter zb Lee_Schulden)
//
///////////////////////////////////////////////////////////////////////////////////////////////////////////////

// ************************************************************
//                     Petzmaster: Schulden offen ¶
// ************************************************************

// ---------------------------
var int {Npc}_LastPetzCounter;
var int {Npc}_LastPetzCrime;
// ---------------------------

INSTANCE DIA_{Npc}_PMSchulden (C_INFO)
{
   npc         = {Instance};
   nr          = 1;
   condition   = DIA_{Npc}_PMSchulden_Condition;
   information = DIA_{Npc}_PMSchulden_Info;
   permanent   = TRUE;
   important   = TRUE; ¶
};

FUNC INT DIA_{Npc}_PMSchulden_Condition()
{
   if (Npc_IsInState(self, ZS_Talk))
   && ({Npc}_Schulden > 0)
   && (B_GetGreatestPetzCrime(self) <= {Npc}_LastPetzCrime)
   {
       return TRUE;
   };
};

FUNC VOID DIA_{Npc}_PMSchulden_Info()
{
   AI_Output (self, other, "DIA_{Npc}_PMSchulden_npc_00"); //Bist du gekommen, um deine Strafe zu zahlen?

                       ¶
   if (B_GetTotalPetzCounter(self) > {Npc}_LastPetzCounter)
   {
       AI_Output (self, other, "DIA_{Npc}_PMSchulden_npc_01"); //Ich habe mich schon gefragt, ob du es überhaupt noch wagst, hierher zu kommen!
       AI_Output (self, other, "DIA_{Npc}_PMSchulden_npc_02"); //Anscheinend ist es nicht bei den letzten Anschuldigungen geblieben!
       if ({Npc}_Schulden < 1000)
       {
           AI_Output (self, other, "DIA_{Npc}_PMSchulden_npc_03"); //Ich hatte dich gewarnt! Die Strafe, die du jetzt zahlen musst, ist höher!
           AI_Output (other, self, "DIA_{Npc}_PMAdd_hero_00"); //Wieviel?
           ¶
           var int diff; diff = (B_GetTotalPetzCounter(self) - {Npc}_LastPetzCounter);
       ¶
           if (diff > 0)
           {
               {Npc}_Schulden = {Npc}_Schulden + (diff * 50);
           };
       ¶
           if ({Npc}_Schulden > 1000)  {   {Npc}_Schulden = 1000;  };
       ¶
           B_Say_Gold (self, other, {Npc}_Schulden);
       }
       else
       {
           AI_Output (self, other, "DIA_{Npc}_PMSchulden_npc_04"); //Du hast mich schwer enttäuscht!
       };
   }
   else if (B_GetGreatestPetzCrime(self) < {Npc}_LastPetzCrime)
   {
       AI_Output (self, other, "DIA_{Npc}_PMSchulden_npc_05"); //Es haben sich einige neue Dinge ergeben.
       ¶
       if ({Npc}_LastPetzCrime == CRIME_MURDER)
       {
           AI_Output (self, other, "DIA_{Npc}_PMSchulden_npc_06"); //Plötzlich gibt es niemanden mehr, der dich des Mordes beschuldigt.
       };
       ¶
       if ({Npc}_LastPetzCrime == CRIME_THEFT)
       || ( ({Npc}_LastPetzCrime > CRIME_THEFT) && (B_GetGreatestPetzCrime(self) < CRIME_THEFT) )
       {
           AI_Output (self, other, "DIA_{Npc}_PMSchulden_npc_07"); //Niemand erinnert sich mehr, dich bei einem Diebstahl gesehen zu haben.
       };
       ¶
       if ({Npc}_LastPetzCrime == CRIME_ATTACK)
       || ( ({Npc}_LastPetzCrime > CRIME_ATTACK) && (B_GetGreatestPetzCrime(self) < CRIME_ATTACK) )
       {
           AI_Output (self, other, "DIA_{Npc}_PMSchulden_npc_08"); //Es gibt keine Zeugen mehr dafür, dass du jemals in eine Schlägerei verwickelt warst.
       };
       ¶
       if (B_GetGreatestPetzCrime(self) == CRIME_NONE)
       {
           AI_Output (self, other, "DIA_{Npc}_PMSchulden_npc_09"); //Anscheinend haben sich alle Anklagen gegen dich in Luft aufgelöst.
       };
       ¶
       AI_Output (self, other, "DIA_{Npc}_PMSchulden_npc_10"); //Ich weiß nicht, was da gelaufen ist, aber ich warne dich: Spiel keine Spielchen mit mir.
               ¶
       // ------- Schulden erlassen oder trotzdem zahlen ------
       if (B_GetGreatestPetzCrime(self) == CRIME_NONE)
       {
           AI_Output (self, other, "DIA_{Npc}_PMSchulden_npc_11"); //Ich habe mich jedenfalls entschieden, dir deine Schulden zu erlassen.
           AI_Output (self, other, "DIA_{Npc}_PMSchulden_npc_12"); //Sieh zu, dass du nicht wieder in Schwierigkeiten kommst.
   ¶
           {Npc}_Schulden          = 0;
           {Npc}_LastPetzCounter   = 0;
           {Npc}_LastPetzCrime     = CRIME_NONE;
       }
       else
       {
           AI_Output (self, other, "DIA_{Npc}_PMSchulden_npc_13"); //Eins ist jedoch klar: Deine Strafe musst du trotzdem in vollem Umfang bezahlen.
           B_Say_Gold (self, other, {Npc}_Schulden);
           AI_Output (self, other, "DIA_{Npc}_PMSchulden_npc_14"); //Also, was ist?
       };
   };
   ¶
   // ------ Choices NUR, wenn noch Crime vorliegt ------
   if (B_GetGreatestPetzCrime(self) != CRIME_NONE)
   {
       Info_ClearChoices   (DIA_{Npc}_PMSchulden);
       Info_ClearChoices   (DIA_{Npc}_PETZMASTER);
       Info_AddChoice      (DIA_{Npc}_PMSchulden,"Ich habe nicht genug Gold!",DIA_{Npc}_PETZMASTER_PayLater);
       Info_AddChoice      (DIA_{Npc}_PMSchulden,"Wieviel war es nochmal?",DIA_{Npc}_PMSchulden_HowMuchAgain);
       if (Npc_HasItems(other, itmi_gold) >= {Npc}_Schulden)
       {
           Info_AddChoice  (DIA_{Npc}_PMSchulden,"Ich will die Strafe zahlen.",DIA_{Npc}_PETZMASTER_PayNow);
       };
   };
};

func void DIA_{Npc}_PMSchulden_HowMuchAgain()
{
   AI_Output (other, self, "DIA_{Npc}_PMSchulden_HowMuchAgain_hero_00"); //Wie viel war es noch mal?
   B_Say_Gold (self, other, {Npc}_Schulden);

   Info_ClearChoices   (DIA_{Npc}_PMSchulden);
   Info_ClearChoices   (DIA_{Npc}_PETZMASTER);
   Info_AddChoice      (DIA_{Npc}_PMSchulden,"Ich habe nicht genug Gold!",DIA_{Npc}_PETZMASTER_PayLater);
   Info_AddChoice      (DIA_{Npc}_PMSchulden,"Wieviel war es nochmal?",DIA_{Npc}_PMSchulden_HowMuchAgain);
   if (Npc_HasItems(other, itmi_gold) >= {Npc}_Schulden)
   {
       Info_AddChoice  (DIA_{Npc}_PMSchulden,"Ich will die Strafe zahlen.",DIA_{Npc}_PETZMASTER_PayNow);
   };
};

// ### weitere Choices siehe unten (DIA_{Npc}_PETZMASTER) ###


// ************************************************************
//                          PETZ-MASTER ¶
// ************************************************************

instance DIA_{Npc}_PETZMASTER   (C_INFO)
{
   npc         = {Instance};
   nr          = 1;
   condition   = DIA_{Npc}_PETZMASTER_Condition;
   information = DIA_{Npc}_PETZMASTER_Info;
   permanent   = TRUE;
   important   = TRUE;
};
FUNC INT DIA_{Npc}_PETZMASTER_Condition()
{
   if (B_GetGreatestPetzCrime(self) > {Npc}_LastPetzCrime)
   {
       return TRUE;
   };
};
FUNC VOID DIA_{Npc}_PETZMASTER_Info()
{
   {Npc}_Schulden = 0; //weil Funktion nochmal durchlaufen wird, wenn Crime höher ist...
   ¶
   if (B_GetGreatestPetzCrime(self) == CRIME_MURDER) ¶
   {
       AI_Output (self, other, "DIA_{Npc}_PETZMASTER_npc_01"); //Gut, dass du zu mir kommst, bevor alles noch schlimmer für dich wird.
       AI_Output (self, other, "DIA_{Npc}_PETZMASTER_npc_02"); //Mord ist ein schweres Vergehen!
       {Npc}_Schulden = (B_GetTotalPetzCounter(self) * 50);        //Anzahl der Zeugen * 50
       {Npc}_Schulden = {Npc}_Schulden + 500;                      //PLUS Mörder-Malus
       if ((PETZCOUNTER_{Location}_Theft + PETZCOUNTER_{Location}_Attack + PETZCOUNTER_{Location}_Sheepkiller) > 0)
       {
           AI_Output (self, other, "DIA_{Npc}_PETZMASTER_npc_03"); //Ganz zu schweigen von den anderen Sachen, die du angerichtet hast.
       };
       AI_Output (self, other, "DIA_{Npc}_PETZMASTER_npc_04"); //Eigentlich sollte man einen Mörder auf der Stelle hinrichten.
       AI_Output (self, other, "DIA_{Npc}_PETZMASTER_npc_05"); //Aber das ist hier nicht das übliche Vorgehen.
       AI_Output (self, other, "DIA_{Npc}_PETZMASTER_npc_06"); //Die meisten Leute lassen sich mit einer Geldstrafe besänftigen.
       AI_Output (self, other, "DIA_{Npc}_PETZMASTER_npc_07"); //Für Mord ist die Strafe allerdings sehr hoch.
   };
       ¶
   if (B_GetGreatestPetzCrime(self) == CRIME_THEFT) ¶
   {
       AI_Output (self, other, "DIA_{Npc}_PETZMASTER_npc_09"); //Du wirst des Diebstahls beschuldigt! Es gibt Zeugen!
       if ((PETZCOUNTER_{Location}_Attack + PETZCOUNTER_{Location}_Sheepkiller) > 0)
       {
           AI_Output (self, other, "DIA_{Npc}_PETZMASTER_npc_10"); //Von den anderen Dingen, die mir zu Ohren gekommen sind, will ich gar nicht erst reden.
       };
       AI_Output (self, other, "DIA_{Npc}_PETZMASTER_npc_11"); //Ein solches Verhalten werde ich nicht dulden!
       AI_Output (self, other, "DIA_{Npc}_PETZMASTER_npc_12"); //Du wirst eine Strafe zahlen, um dein Vergehen wiedergutzumachen!
       ¶
       {Npc}_Schulden = (B_GetTotalPetzCounter(self) * 50); //Anzahl der Zeugen * 50
   };
   ¶
   if (B_GetGreatestPetzCrime(self) == CRIME_ATTACK)
   {
       AI_Output (self, other, "DIA_{Npc}_PETZMASTER_npc_13"); //Wenn du dich grundlos mit unseren Leuten prügelst, ist das ein Vergehen.
       if (PETZCOUNTER_{Location}_Sheepkiller > 0)
       {
           AI_Output (self, other, "DIA_{Npc}_PETZMASTER_npc_15"); //Und die Sache mit den Schafen war auch nicht nötig.
       };
       AI_Output (self, other, "DIA_{Npc}_PETZMASTER_npc_16"); //Wenn ich dir das durchgehen lasse, macht hier bald jeder, was er will.
       AI_Output (self, other, "DIA_{Npc}_PETZMASTER_npc_17"); //Also wirst du eine angemessene Strafe zahlen, und die Sache ist vergessen.
       ¶
       {Npc}_Schulden = (B_GetTotalPetzCounter(self) * 50); //Anzahl der Zeugen * 50
   };
   ¶
   // ------ Schaf getötet (nahezu uninteressant - in der {Location} gibt es keine Schafe) ------
   if (B_GetGreatestPetzCrime(self) == CRIME_SHEEPKILLER) ¶
   {
       AI_Output (self, other, "DIA_{Npc}_PETZMASTER_npc_18"); //Mir ist zu Ohren gekommen, dass du dich an unseren Schafen vergriffen hast.
       AI_Output (self, other, "DIA_{Npc}_PETZMASTER_npc_19"); //Das kann ich nicht durchgehen lassen.
       AI_Output (self, other, "DIA_{Npc}_PETZMASTER_npc_20"); //Du wirst eine Entschädigung zahlen müssen!
       ¶
       {Npc}_Schulden = 100;
   };
   ¶
   AI_Output (other, self, "DIA_{Npc}_PETZMASTER_hero_21"); //Wie viel?
   ¶
   if ({Npc}_Schulden > 1000)  {   {Npc}_Schulden = 1000;  };
       ¶
   B_Say_Gold (self, other, {Npc}_Schulden);
   ¶
   Info_ClearChoices   (DIA_{Npc}_PMSchulden);
   Info_ClearChoices   (DIA_{Npc}_PETZMASTER);
   Info_AddChoice      (DIA_{Npc}_PETZMASTER,"Ich habe nicht genug Gold!",DIA_{Npc}_PETZMASTER_PayLater);
   Info_AddChoice      (DIA_{Npc}_PETZMASTER,"Wieviel war es nochmal?",DIA_{Npc}_PETZMASTER_HowMuchAgain);
   if (Npc_HasItems(other, itmi_gold) >= {Npc}_Schulden)
   {
       Info_AddChoice  (DIA_{Npc}_PETZMASTER,"Ich will die Strafe zahlen.",DIA_{Npc}_PETZMASTER_PayNow);
   };
};

func void DIA_{Npc}_PETZMASTER_HowMuchAgain()
{
   AI_Output (other, self, "DIA_{Npc}_PMSchulden_HowMuchAgain_hero_00"); //Wie viel war es noch mal?
   B_Say_Gold (self, other, {Npc}_Schulden);

   Info_ClearChoices   (DIA_{Npc}_PMSchulden);
   Info_ClearChoices   (DIA_{Npc}_PETZMASTER);
   Info_AddChoice      (DIA_{Npc}_PETZMASTER,"Ich habe nicht genug Gold!",DIA_{Npc}_PETZMASTER_PayLater);
   Info_AddChoice      (DIA_{Npc}_PETZMASTER,"Wieviel war es nochmal?",DIA_{Npc}_PETZMASTER_HowMuchAgain);
   if (Npc_HasItems(other, itmi_gold) >= {Npc}_Schulden)
   {
       Info_AddChoice  (DIA_{Npc}_PETZMASTER,"Ich will die Strafe zahlen.",DIA_{Npc}_PETZMASTER_PayNow);
   };
};

func void DIA_{Npc}_PETZMASTER_PayNow()
{
   AI_Output (other, self, "DIA_{Npc}_PETZMASTER_PayNow_hero_00"); //Ich will die Strafe zahlen!
   B_GiveInvItems (other, self, itmi_gold, {Npc}_Schulden);
   AI_Output (self, other, "DIA_{Npc}_PETZMASTER_PayNow_npc_01"); //Gut! Ich werde dafür sorgen, dass es jeder in der Stadt erfährt. Damit ist dein Ruf weitgehend wiederhergestellt.

   B_GrantAbsolution (LOC_{Location});
   ¶
   {Npc}_Schulden          = 0;
   {Npc}_LastPetzCounter   = 0;
   {Npc}_LastPetzCrime     = CRIME_NONE;
   ¶
   Info_ClearChoices   (DIA_{Npc}_PETZMASTER);
   Info_ClearChoices   (DIA_{Npc}_PMSchulden); //!!! Info-Choice wird noch von anderem Dialog angesteuert!
};

func void DIA_{Npc}_PETZMASTER_PayLater()
{
   AI_Output (other, self, "DIA_{Npc}_PETZMASTER_PayLater_hero_00"); //Ich habe nicht genug Gold!
   AI_Output (self, other, "DIA_{Npc}_PETZMASTER_PayLater_npc_01"); //Dann sieh zu, dass du das Gold so schnell wie möglich beschaffst.
   AI_Output (self, other, "DIA_{Npc}_PETZMASTER_PayLater_npc_02"); //Und ich warne dich: Wenn du dir noch etwas zuschulden kommen lässt, wird die Sache noch schlimmer für dich!
   ¶
   {Npc}_LastPetzCounter   = B_GetTotalPetzCounter(self);
   {Npc}_LastPetzCrime     = B_GetGreatestPetzCrime(self);
   ¶
   AI_StopProcessInfos (self);
};
)TPL";

} // namespace

// Only the npc, instance and location fields of the input reach the text. The result is the whole
// template, with the same name pattern throughout, so every identifier it declares carries the
// {Npc} prefix.
QString StandardDialogs::debtCollectorDialog(const SnippetInput& in)
{
    // expand runs on the raw template before fill substitutes anything, so the values are inserted
    // into the expanded text. The location is passed through underscoreSpaces because it is
    // spliced into identifiers such as LOC_{Location} and PETZCOUNTER_{Location}_Theft, not only
    // into comment text. In the generated PMSchulden, a debt of 600 with two new witness counts
    // since PayLater rises to 700. A debt already at 1000 or more does not rise; that branch only
    // plays line npc_04.
    return TemplateText::fill(TemplateText::expand(kDebtCollector), {
        {QStringLiteral("Npc"), in.npc},
        {QStringLiteral("Instance"), in.instance},
        {QStringLiteral("Location"), TemplateText::underscoreSpaces(in.location)},
    });
}
