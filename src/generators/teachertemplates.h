/*
 * Raw-string pieces of a dialog script, filled by the teacher generator. The head piece opens the
 * dialog and its main menu. Each menu piece adds one category entry there, and that category's
 * frame or block defines the function the entry calls, with choice and learn pieces filling its
 * {Choices} and {LearnFunctions} slots. The pieces connect only through function and constant
 * names, so a name changed in one piece must change wherever another piece calls it. Every piece
 * starts and ends with a line feed, since each delimiter stands at a line break.
 */
#pragma once
// The text pieces of the teacher dialog, one raw string per block or piece, written
// exactly as they appear in the output except for the line ends (LF here, CR LF in the
// output). Whitespace inside them, TABs and trailing blanks included, is part of the
// output: do not reformat. Placeholders in braces ({Npc}, {Instance}, {Spell}, ...) are
// filled by the generator; a line that holds only a slot name ({Choices},
// {LearnFunctions}, ...) receives the pieces of the ticked items and vanishes when
// there are none.
// clang-format off

namespace Teacher::Templates {

// The dialog, its condition, the main menu and the two back functions. {Constants}
// receives the limit constants, {MenuLines} the main-menu lines of the ticked categories.
inline constexpr char head[] = R"--(
////////////////////////////////////////////////////////////
//                         Teach                          //
////////////////////////////////////////////////////////////
INSTANCE Dia_{Npc}_Teach   (C_INFO)
{
	npc     = {Instance};
	nr          = 998;
	condition   =   Dia_{Npc}_Teach_condition;
	information     = Dia_{Npc}_Teach_MainMenu;
	important     =  FALSE;
	permanent     = TRUE;
	description    = "(Unterrichte mich)";
};
func int Dia_{Npc}_Teach_condition ()
{
	return TRUE;
};

{Constants}

FUNC VOID Dia_{Npc}_Teach_MainMenu ()
{
	Info_ClearChoices   (Dia_{Npc}_Teach);
	Info_AddChoice      (Dia_{Npc}_Teach, DIALOG_BACK              , DIA_{Npc}_Teach_Main_BACK );
	
{MenuLines}
	
};

//*********************************************
//    zurück zu den restlichen Dialogen
//*********************************************
FUNC VOID DIA_{Npc}_Teach_Main_BACK ()
{
	Info_ClearChoices   (Dia_{Npc}_Teach);
};

//*********************************************
//    zurück ins Hauptmenü
//*********************************************
FUNC VOID DIA_{Npc}_Teach_Half_BACK ()
{
	Dia_{Npc}_Teach_MainMenu();
};

)--";

// One limit constant of an attribute or weapon category.
inline constexpr char limitConstant[] = R"--(
const int Dia_{Npc}_Teach_{Limit}_max = 100;
)--";

// The main-menu lines of each category, in the order they stand in the menu (descending
// list order). Their conditions are fixed; they do not follow the ticked items.
inline constexpr char menuWisp[] = R"--(
	if PLAYER_TALENT_WISPDETECTOR[WISPSKILL_FF] == FALSE
	|| PLAYER_TALENT_WISPDETECTOR[WISPSKILL_NONE] == FALSE
	|| PLAYER_TALENT_WISPDETECTOR[WISPSKILL_RUNE] == FALSE
	|| PLAYER_TALENT_WISPDETECTOR[WISPSKILL_MAGIC] == FALSE
	|| PLAYER_TALENT_WISPDETECTOR[WISPSKILL_FOOD] == FALSE
	|| PLAYER_TALENT_WISPDETECTOR[WISPSKILL_POTIONS] == FALSE
	                                                    {   Info_AddChoice      (Dia_{Npc}_Teach, "(Suchendes Irrlicht)"	, Dia_{Npc}_Teach_Wisp );};
	
)--";

// Offered while the third language is still missing. languageBlock offers the languages through an
// else-if chain in the order 1, 2, 3, so only the first one not yet learned appears, and once
// LANGUAGE_3 is set this entry is hidden. Its choice calls Dia_{Npc}_Teach_Language, which only
// languageBlock defines. A trailing line holding a single TAB follows the choice, as in the wisp,
// smithing, alchemy and trophy pieces, and it is part of the output.
inline constexpr char menuLanguage[] = R"--(
	if !PLAYER_TALENT_FOREIGNLANGUAGE[LANGUAGE_3] {         Info_AddChoice      (Dia_{Npc}_Teach, "(Sprache der Erbauer)"  , Dia_{Npc}_Teach_Language );};
	
)--";

// Shown while any of the three thief talents is still FALSE; the entry calls
// Dia_{Npc}_Teach_Thief, defined by thiefFrame. The SNEAK condition line ends in a trailing blank,
// and the opening brace stands on its own line after a run of blanks. Unlike the language,
// smithing, alchemy, trophy and wisp pieces, this one has no trailing TAB line and ends right
// after the choice line.
inline constexpr char menuThief[] = R"--(
	if Npc_GetTalentSkill (other, NPC_TALENT_PICKPOCKET) == FALSE
	|| Npc_GetTalentSkill (other, NPC_TALENT_PICKLOCK) == FALSE
	|| Npc_GetTalentSkill (other, NPC_TALENT_SNEAK) == FALSE 
	                                                    {   Info_AddChoice      (Dia_{Npc}_Teach, "(Diebestalente)", Dia_{Npc}_Teach_Thief );};
)--";

// Tests twelve weapon talents: the eight special ones (1H and 2H of 04 down to 01) and the four
// Harad ones. WEAPON_Common is not among them, so the entry can appear before the basic talent is
// known. smithingFrame then offers only the basic talent until PLAYER_TALENT_SMITH[WEAPON_Common]
// is set. The last condition and the opening brace share one line. The entry calls
// Dia_{Npc}_Teach_Smith, defined by smithingFrame.
inline constexpr char menuSmithing[] = R"--(
	if PLAYER_TALENT_SMITH[WEAPON_1H_Special_04] == FALSE
	|| PLAYER_TALENT_SMITH[WEAPON_2H_Special_04] == FALSE
	|| PLAYER_TALENT_SMITH[WEAPON_1H_Special_03] == FALSE
	|| PLAYER_TALENT_SMITH[WEAPON_2H_Special_03] == FALSE
	|| PLAYER_TALENT_SMITH[WEAPON_1H_Special_02] == FALSE
	|| PLAYER_TALENT_SMITH[WEAPON_2H_Special_02] == FALSE
	|| PLAYER_TALENT_SMITH[WEAPON_1H_Special_01] == FALSE
	|| PLAYER_TALENT_SMITH[WEAPON_2H_Special_01] == FALSE
	|| PLAYER_TALENT_SMITH[WEAPON_1H_Harad_04] == FALSE
	|| PLAYER_TALENT_SMITH[WEAPON_1H_Harad_03] == FALSE
	|| PLAYER_TALENT_SMITH[WEAPON_1H_Harad_02] == FALSE
	|| PLAYER_TALENT_SMITH[WEAPON_1H_Harad_01] == FALSE {   Info_AddChoice      (Dia_{Npc}_Teach, "(Schmieden)" , Dia_{Npc}_Teach_Smith );};
	
)--";

// Tests twelve alchemy talents, CHARGE_Innoseye included, and shows the entry while any of them is
// FALSE. The entry calls Dia_{Npc}_Teach_Alchemie, the function alchemyFrame defines. potionLearn,
// potionLearnSettingTalent and eyeLearn all call that function again after teaching, so the potion
// list is rebuilt each time.
inline constexpr char menuAlchemy[] = R"--(
	if PLAYER_TALENT_ALCHEMY[CHARGE_Innoseye] == FALSE
	|| PLAYER_TALENT_ALCHEMY[POTION_Speed] == FALSE
	|| PLAYER_TALENT_ALCHEMY[POTION_Perm_STR] == FALSE
	|| PLAYER_TALENT_ALCHEMY[POTION_Perm_DEX] == FALSE
	|| PLAYER_TALENT_ALCHEMY[POTION_Perm_Mana] == FALSE
	|| PLAYER_TALENT_ALCHEMY[POTION_Mana_03] == FALSE
	|| PLAYER_TALENT_ALCHEMY[POTION_Mana_02] == FALSE
	|| PLAYER_TALENT_ALCHEMY[POTION_Mana_01] == FALSE
	|| PLAYER_TALENT_ALCHEMY[POTION_Health_01] == FALSE
	|| PLAYER_TALENT_ALCHEMY[POTION_Health_02] == FALSE
	|| PLAYER_TALENT_ALCHEMY[POTION_Health_03] == FALSE
	|| PLAYER_TALENT_ALCHEMY[POTION_Perm_Health] == FALSE { Info_AddChoice      (Dia_{Npc}_Teach, "(Alchemie)"	          , Dia_{Npc}_Teach_Alchemie );};
	
)--";

// Tests thirteen trophy talents, from TROPHY_Teeth to TROPHY_DragonBlood. It calls
// Dia_{Npc}_Teach_Trophy, which trophiesFrame defines and each trophyLearn function calls again
// after teaching, so the trophy list is rebuilt. The last condition line carries a trailing blank,
// and the brace stands on its own indented line.
inline constexpr char menuTrophies[] = R"--(
	if PLAYER_TALENT_TAKEANIMALTROPHY [TROPHY_Teeth] == FALSE
	|| PLAYER_TALENT_TAKEANIMALTROPHY [TROPHY_Claws] == FALSE
	|| PLAYER_TALENT_TAKEANIMALTROPHY [TROPHY_Fur] == FALSE
	|| PLAYER_TALENT_TAKEANIMALTROPHY [TROPHY_Heart] == FALSE
	|| PLAYER_TALENT_TAKEANIMALTROPHY [TROPHY_BFSting] == FALSE
	|| PLAYER_TALENT_TAKEANIMALTROPHY [TROPHY_BFWing] == FALSE
	|| PLAYER_TALENT_TAKEANIMALTROPHY [TROPHY_CrawlerPlate] == FALSE
	|| PLAYER_TALENT_TAKEANIMALTROPHY [TROPHY_Mandibles] == FALSE
	|| PLAYER_TALENT_TAKEANIMALTROPHY [TROPHY_ShadowHorn] == FALSE
	|| PLAYER_TALENT_TAKEANIMALTROPHY [TROPHY_FireTongue] == FALSE
	|| PLAYER_TALENT_TAKEANIMALTROPHY [TROPHY_DrgSnapperHorn] == FALSE
	|| PLAYER_TALENT_TAKEANIMALTROPHY [TROPHY_DragonScale] == FALSE
	|| PLAYER_TALENT_TAKEANIMALTROPHY [TROPHY_DragonBlood] == FALSE 
	                                                    {   Info_AddChoice      (Dia_{Npc}_Teach, "(Tiere ausweiden)"	   , Dia_{Npc}_Teach_Trophy );};
	
)--";

// Needs NPC_TALENT_MAGE of at least 1, the same bound as the circle 1 entry in runesFrame, so the
// runes menu it opens always offers at least that circle besides the back choice. Example: with
// talent 3, Dia_{Npc}_Teach_Spells offers the entries for circles 3, 2 and 1. Unlike the pieces
// before it, this one has no TAB line after the choice.
inline constexpr char menuRunes[] = R"--(
	if (Npc_GetTalentSkill (other, NPC_TALENT_MAGE) >= 1) { Info_AddChoice      (Dia_{Npc}_Teach, "(Runen)"	             , Dia_{Npc}_Teach_Spells );};
)--";

// Shown while NPC_TALENT_MAGE is below 6. circleChoice offers a circle only when the talent equals
// its {Level}, which stands one below the circle. Example: with talent 2 this entry opens
// Dia_{Npc}_Teach_Kreise, and if circle 3 was ticked, exactly that circle is offered. At talent 6
// the entry disappears, matching the six circles of runesFrame.
inline constexpr char menuCircles[] = R"--(
	if (Npc_GetTalentSkill (other, NPC_TALENT_MAGE) < 6) {  Info_AddChoice      (Dia_{Npc}_Teach, "(Kreise)"	        , Dia_{Npc}_Teach_Kreise );};
)--";

// Compares the crossbow hit chance with Dia_{Npc}_Teach_Crossbow_max. That constant exists only if
// limitConstant was emitted into {Constants} with {Limit} Crossbow. The entry calls
// Dia_{Npc}_Teach_CROSSBOW, which weaponBlock defines when its {Menu} is CROSSBOW, and that block
// must use the same {Limit} so both test one constant. Example with a limit of 100: at hit chance
// 99 the entry shows, and the block offers only + 1, since 99 <= 99 but 99 > 95.
inline constexpr char menuCrossbow[] = R"--(
	if (other.HitChance[NPC_TALENT_CROSSBOW] < Dia_{Npc}_Teach_Crossbow_max){        Info_AddChoice      (Dia_{Npc}_Teach, "(Armbrustschießen)" , Dia_{Npc}_Teach_CROSSBOW );};
)--";

// Same pattern for the bow: the constant name carries Bow and the called function BOW, so
// limitConstant and weaponBlock must be filled with those exact spellings. Example with a limit of
// 100 and hit chance 75: the entry shows, and the block offers + 20 (75 <= 80), + 10, + 5 and + 1.
// At 100 the entry is hidden because the test is strictly less than.
inline constexpr char menuBow[] = R"--(
	if (other.HitChance[NPC_TALENT_BOW] < Dia_{Npc}_Teach_Bow_max){             Info_AddChoice      (Dia_{Npc}_Teach, "(Bogenschießen)"	         , Dia_{Npc}_Teach_BOW );};
)--";

// The constant spells 2h in lower case while the function ends in 2H, so the {Limit} and {Menu}
// values of this weapon block differ in case. The strict < here and the <= ... - 1 in weaponBlock
// agree for integers: any hit chance that shows this entry also shows at least the + 1 choice.
inline constexpr char menuTwoHanded[] = R"--(
	if (other.HitChance[NPC_TALENT_2H] < Dia_{Npc}_Teach_2h_max) {             Info_AddChoice      (Dia_{Npc}_Teach, "(zweihändiger Kampf)"	    , Dia_{Npc}_Teach_2H );};
)--";

// One-handed combat uses the constant 1h_max and the function 1H. Each step function in
// weaponBlock passes the same constant as the last argument of B_TeachFightTalentPercent. Changing
// the constant therefore moves both the menu bound and the bound handed to the teaching call.
inline constexpr char menuOneHanded[] = R"--(
	if (other.HitChance[NPC_TALENT_1H] < Dia_{Npc}_Teach_1h_max) {             Info_AddChoice      (Dia_{Npc}_Teach, "(einhändiger Kampf)"	     , Dia_{Npc}_Teach_1H );};
)--";

// Tests ATR_MANA_MAX against Mana_max and calls Dia_{Npc}_Teach_MANA, an attributeBlock. Example
// with a limit of 100 and 85 max mana: the entry shows, and the block offers + 10, + 5 and + 1 but
// not + 20, since 85 > 80. After a step function teaches, it calls the menu function again, so the
// choices are recomputed from the new value.
inline constexpr char menuMana[] = R"--(
	if (other.attribute[ATR_MANA_MAX] < Dia_{Npc}_Teach_Mana_max){            Info_AddChoice      (Dia_{Npc}_Teach, "(Mana)"	              , Dia_{Npc}_Teach_MANA );};
)--";

// Dexterity uses the constant Dexterity_max, the function DEX and the attribute ATR_DEXTERITY. As
// in every attribute and weapon menu line, a run of blanks after the brace pushes the
// Info_AddChoice call to a column. Those blanks, like the TAB inside the argument list, are copied
// into the output as written.
inline constexpr char menuDexterity[] = R"--(
	if (other.attribute[ATR_DEXTERITY] < Dia_{Npc}_Teach_Dexterity_max) {           Info_AddChoice      (Dia_{Npc}_Teach, "(Geschick)"	          , Dia_{Npc}_Teach_DEX );};
)--";

// Strength uses the constant Strength_max, the function STR and the attribute ATR_STRENGTH. The
// caption holds ä, like the ä in the two-handed and one-handed captions and the ß in the crossbow
// caption. Each of these letters becomes a single byte in the Windows-1252 output.
inline constexpr char menuStrength[] = R"--(
	if (other.attribute[ATR_STRENGTH] < Dia_{Npc}_Teach_Strength_max) {            Info_AddChoice      (Dia_{Npc}_Teach, "(Stärke)"	                , Dia_{Npc}_Teach_STR );};
)--";

// An attribute category: steps 20, 10, 5 and 1 up to the limit constant.
inline constexpr char attributeBlock[] = R"--(
//*********************************************
//    {Heading}
//*********************************************
FUNC VOID Dia_{Npc}_Teach_{Menu} ()
{
	Info_ClearChoices (Dia_{Npc}_Teach);
	Info_AddChoice  (Dia_{Npc}_Teach,DIALOG_BACK,DIA_{Npc}_Teach_Half_BACK);
	
	if (other.attribute[{Atr}] <= Dia_{Npc}_Teach_{Limit}_max - 20) {
		 Info_AddChoice    (Dia_{Npc}_Teach, B_BuildLearnString("{Learn} + 20"	    , B_GetLearnCostAttribute(other, {Atr})*20)      ,Dia_{Npc}_Teach_{Menu}_20);
	};
	if (other.attribute[{Atr}] <= Dia_{Npc}_Teach_{Limit}_max - 10) {
		 Info_AddChoice    (Dia_{Npc}_Teach, B_BuildLearnString("{Learn} + 10"	    , B_GetLearnCostAttribute(other, {Atr})*10)      ,Dia_{Npc}_Teach_{Menu}_10);
	};
	if (other.attribute[{Atr}] <= Dia_{Npc}_Teach_{Limit}_max - 5) {
		 Info_AddChoice    (Dia_{Npc}_Teach, B_BuildLearnString("{Learn} + 5"		      , B_GetLearnCostAttribute(other, {Atr})*5)       ,Dia_{Npc}_Teach_{Menu}_5);
	};
	if (other.attribute[{Atr}] <= Dia_{Npc}_Teach_{Limit}_max - 1) {
	    Info_AddChoice    (Dia_{Npc}_Teach, B_BuildLearnString("{Learn} + 1"	         , B_GetLearnCostAttribute(other, {Atr}))         ,Dia_{Npc}_Teach_{Menu}_1);
	};
};
FUNC VOID Dia_{Npc}_Teach_{Menu}_1 ()
{
	B_TeachAttributePoints (self, other, {Atr}, 1, Dia_{Npc}_Teach_{Limit}_max);
	Dia_{Npc}_Teach_{Menu} ();
};
FUNC VOID Dia_{Npc}_Teach_{Menu}_5 ()
{
	B_TeachAttributePoints (self, other, {Atr}, 5, Dia_{Npc}_Teach_{Limit}_max);
	Dia_{Npc}_Teach_{Menu} ();
};
FUNC VOID Dia_{Npc}_Teach_{Menu}_10 ()
{
	B_TeachAttributePoints (self, other, {Atr}, 10, Dia_{Npc}_Teach_{Limit}_max);
	Dia_{Npc}_Teach_{Menu} ();
};
FUNC VOID Dia_{Npc}_Teach_{Menu}_20 ()
{
	B_TeachAttributePoints (self, other, {Atr}, 20, Dia_{Npc}_Teach_{Limit}_max);
	Dia_{Npc}_Teach_{Menu} ();
};

)--";

// A weapon category: the same steps on the hit chance.
inline constexpr char weaponBlock[] = R"--(
//*********************************************
//    {Heading}
//*********************************************
FUNC VOID Dia_{Npc}_Teach_{Menu} ()
{
	Info_ClearChoices (Dia_{Npc}_Teach);
	Info_AddChoice  (Dia_{Npc}_Teach,DIALOG_BACK,DIA_{Npc}_Teach_Half_BACK);
	
	if (other.HitChance[{Talent}] <= Dia_{Npc}_Teach_{Limit}_max - 20){
	    Info_AddChoice      (Dia_{Npc}_Teach, B_BuildLearnString("{Learn} + 20" , B_GetLearnCostTalent(other, {Talent}, 1)*20)     ,Dia_{Npc}_Teach_{Menu}_20);
	};
	if (other.HitChance[{Talent}] <= Dia_{Npc}_Teach_{Limit}_max - 10){
	    Info_AddChoice      (Dia_{Npc}_Teach, B_BuildLearnString("{Learn} + 10" , B_GetLearnCostTalent(other, {Talent}, 1)*10)     ,Dia_{Npc}_Teach_{Menu}_10);
	};
	if (other.HitChance[{Talent}] <= Dia_{Npc}_Teach_{Limit}_max - 5){
	    Info_AddChoice      (Dia_{Npc}_Teach, B_BuildLearnString("{Learn} + 5"  , B_GetLearnCostTalent(other, {Talent}, 1)*5)      ,Dia_{Npc}_Teach_{Menu}_5);
	};
	if (other.HitChance[{Talent}] <= Dia_{Npc}_Teach_{Limit}_max - 1){
	    Info_AddChoice      (Dia_{Npc}_Teach, B_BuildLearnString("{Learn} + 1"  , B_GetLearnCostTalent(other, {Talent}, 1))        ,Dia_{Npc}_Teach_{Menu}_1);
	};

};
FUNC VOID Dia_{Npc}_Teach_{Menu}_1 ()
{
	B_TeachFightTalentPercent (self, other, {Talent}, 1, Dia_{Npc}_Teach_{Limit}_max);
	Dia_{Npc}_Teach_{Menu}();
};
FUNC VOID Dia_{Npc}_Teach_{Menu}_5 ()
{
	B_TeachFightTalentPercent (self, other, {Talent}, 5, Dia_{Npc}_Teach_{Limit}_max);
	Dia_{Npc}_Teach_{Menu}();
};
FUNC VOID Dia_{Npc}_Teach_{Menu}_10 ()
{
	B_TeachFightTalentPercent (self, other, {Talent}, 10, Dia_{Npc}_Teach_{Limit}_max);
	Dia_{Npc}_Teach_{Menu}();
};
FUNC VOID Dia_{Npc}_Teach_{Menu}_20 ()
{
	B_TeachFightTalentPercent (self, other, {Talent}, 20, Dia_{Npc}_Teach_{Limit}_max);
	Dia_{Npc}_Teach_{Menu}();
};

)--";

// Magic circles: the menu function; one choice and one learn function per ticked circle.
inline constexpr char circlesFrame[] = R"--(
//*********************************************
//    Kreise
//*********************************************
FUNC VOID Dia_{Npc}_Teach_Kreise ()
{
	Info_ClearChoices (Dia_{Npc}_Teach);
	Info_AddChoice (Dia_{Npc}_Teach,DIALOG_BACK,DIA_{Npc}_Teach_Half_BACK);
	    
{Choices}

};
{LearnFunctions}

)--";

// The choice of one circle, offered while the talent stands one below it.
inline constexpr char circleChoice[] = R"--(
	if (Npc_GetTalentSkill (other, NPC_TALENT_MAGE) == {Level}) {{IfEnd}
	    Info_AddChoice      (Dia_{Npc}_Teach,B_BuildLearnString ("{Circle}. Kreis der Magie lernen", B_GetLearnCostTalent (other, NPC_TALENT_MAGE, {Circle})),Dia_{Npc}_Teach_Kreis_{Circle});
	};
)--";

// The learn function of one circle.
inline constexpr char circleLearn[] = R"--(
FUNC VOID Dia_{Npc}_Teach_Kreis_{Circle} ()
{
	if B_TeachMagicCircle (self,other, {Circle}){};
	Dia_{Npc}_Teach_Kreise();
};
)--";

// Runes: the menu of the six circles and one function per circle; {CircleN} receives
// the choices of the ticked spells of circle N.
inline constexpr char runesFrame[] = R"--(
//*********************************************
//    Runen
//*********************************************
FUNC VOID Dia_{Npc}_Teach_Spells ()
{
	Info_ClearChoices (Dia_{Npc}_Teach);
	Info_AddChoice (Dia_{Npc}_Teach,DIALOG_BACK,DIA_{Npc}_Teach_Half_BACK);
	
	if (Npc_GetTalentSkill (other, NPC_TALENT_MAGE) >= 6){
	    Info_AddChoice (Dia_{Npc}_Teach,"Runen 6. Kreis",Dia_{Npc}_Teach_Spells_6);
	};
	if (Npc_GetTalentSkill (other, NPC_TALENT_MAGE) >= 5){
	    Info_AddChoice (Dia_{Npc}_Teach,"Runen 5. Kreis",Dia_{Npc}_Teach_Spells_5);
	};
	if (Npc_GetTalentSkill (other, NPC_TALENT_MAGE) >= 4){
	    Info_AddChoice (Dia_{Npc}_Teach,"Runen 4. Kreis",Dia_{Npc}_Teach_Spells_4);
	};
	if (Npc_GetTalentSkill (other, NPC_TALENT_MAGE) >= 3){
	    Info_AddChoice (Dia_{Npc}_Teach,"Runen 3. Kreis",Dia_{Npc}_Teach_Spells_3);
	};
	if (Npc_GetTalentSkill (other, NPC_TALENT_MAGE) >= 2){
	    Info_AddChoice (Dia_{Npc}_Teach,"Runen 2. Kreis",Dia_{Npc}_Teach_Spells_2);
	};
	if (Npc_GetTalentSkill (other, NPC_TALENT_MAGE) >= 1){
	    Info_AddChoice (Dia_{Npc}_Teach,"Runen 1. Kreis",Dia_{Npc}_Teach_Spells_1);
	};
	
};
//**********************************************************
// Erster Kreis 
//**********************************************************
FUNC VOID Dia_{Npc}_Teach_Spells_1 ()
{
	Info_ClearChoices (Dia_{Npc}_Teach);
	Info_AddChoice  (Dia_{Npc}_Teach, DIALOG_BACK, Dia_{Npc}_Teach_Spells);
	
{Circle1}
};

//**********************************************************
// Zweiter Kreis 
//--------------------------
//**********************************************************
FUNC VOID Dia_{Npc}_Teach_Spells_2()
{
	Info_ClearChoices (Dia_{Npc}_Teach);
	Info_AddChoice  (Dia_{Npc}_Teach, DIALOG_BACK, Dia_{Npc}_Teach_Spells);
	
{Circle2}
};
//**********************************************************
// Dritter Kreis 
//--------------------------
//**********************************************************
FUNC VOID Dia_{Npc}_Teach_Spells_3()
{
	Info_ClearChoices (Dia_{Npc}_Teach);
	Info_AddChoice  (Dia_{Npc}_Teach, DIALOG_BACK, Dia_{Npc}_Teach_Spells);
	
{Circle3}
};

//**********************************************************
// Vierter Kreis 
//--------------------------
//**********************************************************
FUNC VOID Dia_{Npc}_Teach_Spells_4()
{
	Info_ClearChoices (Dia_{Npc}_Teach);
	Info_AddChoice  (Dia_{Npc}_Teach, DIALOG_BACK, Dia_{Npc}_Teach_Spells);
	
	
{Circle4}
};
//**********************************************************
// Fünfter Kreis 
//--------------------------
//**********************************************************
FUNC VOID Dia_{Npc}_Teach_Spells_5()
{
	Info_ClearChoices (Dia_{Npc}_Teach);
	Info_AddChoice  (Dia_{Npc}_Teach, DIALOG_BACK, Dia_{Npc}_Teach_Spells);
	
	
{Circle5}
};
//**********************************************************
// Sechster Kreis 
//--------------------------
//**********************************************************
FUNC VOID Dia_{Npc}_Teach_Spells_6()
{
	Info_ClearChoices (Dia_{Npc}_Teach);
	Info_AddChoice  (Dia_{Npc}_Teach, DIALOG_BACK, Dia_{Npc}_Teach_Spells);
	
{Circle6}
};
{LearnFunctions}

)--";

// The choice of one spell in its circle function.
inline constexpr char spellChoice[] = R"--(
	if{Gap}(PLAYER_TALENT_RUNES [{Spell}] == FALSE)
	{
	    Info_AddChoice  (Dia_{Npc}_Teach, B_BuildLearnString (NAME_{Spell}, B_GetLearnCostTalent (other, NPC_TALENT_RUNES, {Spell})) ,Dia_{Npc}_Teach_Spells_{Fn});
	};
)--";

// The learn function of one spell.
inline constexpr char spellLearn[] = R"--(
FUNC VOID Dia_{Npc}_Teach_Spells_{Fn}()
{
	B_TeachPlayerTalentRunes (self, other, {Spell});   
};
)--";

// The language of the builders, a fixed block.
inline constexpr char languageBlock[] = R"--(
//*********************************************
//    Die Sprache der Erbauer
//*********************************************
FUNC VOID Dia_{Npc}_Teach_Language ()
{
	Info_ClearChoices   (Dia_{Npc}_Teach);
	Info_AddChoice      (Dia_{Npc}_Teach, DIALOG_BACK              , DIA_{Npc}_Teach_Half_BACK );
	
	if !PLAYER_TALENT_FOREIGNLANGUAGE[LANGUAGE_1]
	{
	    Info_AddChoice      (Dia_{Npc}_Teach, B_BuildLearnString (NAME_ADDON_LEARNLANGUAGE_1 , B_GetLearnCostTalent (other, NPC_TALENT_FOREIGNLANGUAGE, LANGUAGE_1)), Dia_{Npc}_Teach_Language_Bauer );
	}else if !PLAYER_TALENT_FOREIGNLANGUAGE[LANGUAGE_2]
	{
	    Info_AddChoice      (Dia_{Npc}_Teach,B_BuildLearnString (NAME_ADDON_LEARNLANGUAGE_2 , B_GetLearnCostTalent (other, NPC_TALENT_FOREIGNLANGUAGE, LANGUAGE_2)), Dia_{Npc}_Teach_Language_Krieger );
	}else if !PLAYER_TALENT_FOREIGNLANGUAGE[LANGUAGE_3]
	{
	    Info_AddChoice      (Dia_{Npc}_Teach,B_BuildLearnString (NAME_ADDON_LEARNLANGUAGE_3 , B_GetLearnCostTalent (other, NPC_TALENT_FOREIGNLANGUAGE, LANGUAGE_3)), Dia_{Npc}_Teach_Language_Priester );
	};
	
};

FUNC VOID Dia_{Npc}_Teach_Language_Bauer ()
{
	if (B_TeachPlayerTalentForeignLanguage  (self, other, LANGUAGE_1)){
	    PLAYER_TALENT_FOREIGNLANGUAGE[LANGUAGE_1] = TRUE;};
	Dia_{Npc}_Teach_Language();
};
FUNC VOID Dia_{Npc}_Teach_Language_Krieger ()
{
	if (B_TeachPlayerTalentForeignLanguage  (self, other, LANGUAGE_2)){
	    PLAYER_TALENT_FOREIGNLANGUAGE[LANGUAGE_2] = TRUE;};
	Dia_{Npc}_Teach_Language();
};
FUNC VOID Dia_{Npc}_Teach_Language_Priester ()
{
	if (B_TeachPlayerTalentForeignLanguage  (self, other, LANGUAGE_3)){
	    PLAYER_TALENT_FOREIGNLANGUAGE[LANGUAGE_3] = TRUE;};
	Dia_{Npc}_Teach_Language();
};

)--";

// The searching wisp, a fixed block.
inline constexpr char wispBlock[] = R"--(
//*********************************************
//    Das suchende Irrlicht
//*********************************************
FUNC VOID Dia_{Npc}_Teach_Wisp ()
{
	if ( PLAYER_TALENT_WISPDETECTOR[WISPSKILL_NF]       == FALSE)
	|| ( PLAYER_TALENT_WISPDETECTOR[WISPSKILL_FF]       == FALSE)
	|| ( PLAYER_TALENT_WISPDETECTOR[WISPSKILL_NONE]     == FALSE)   
	|| ( PLAYER_TALENT_WISPDETECTOR[WISPSKILL_RUNE]     == FALSE)   
	|| ( PLAYER_TALENT_WISPDETECTOR[WISPSKILL_MAGIC]    == FALSE)   
	|| ( PLAYER_TALENT_WISPDETECTOR[WISPSKILL_FOOD]     == FALSE)   
	|| ( PLAYER_TALENT_WISPDETECTOR[WISPSKILL_POTIONS]  == FALSE)   
	{                                            
	    Info_ClearChoices (Dia_{Npc}_Teach);
	    Info_AddChoice (Dia_{Npc}_Teach,DIALOG_BACK,DIA_{Npc}_Teach_Half_BACK);
	    
	    if (PLAYER_TALENT_WISPDETECTOR[WISPSKILL_FF] == FALSE)
	    {
	        Info_AddChoice (Dia_{Npc}_Teach,B_BuildLearnString (NAME_ADDON_WISPSKILL_FF, B_GetLearnCostTalent (other, NPC_TALENT_WISPDETECTOR, WISPSKILL_FF)),Dia_{Npc}_Teach_WISPSKILL_FF);
	    };
	    
	    if (PLAYER_TALENT_WISPDETECTOR[WISPSKILL_NONE] == FALSE)
	    {
	        Info_AddChoice (Dia_{Npc}_Teach,B_BuildLearnString (NAME_ADDON_WISPSKILL_NONE, B_GetLearnCostTalent (other, NPC_TALENT_WISPDETECTOR, WISPSKILL_NONE)),Dia_{Npc}_Teach_WISPSKILL_NONE);
	    };
	        
	    if (PLAYER_TALENT_WISPDETECTOR[WISPSKILL_RUNE] == FALSE)
	    && (WISPSKILL_LEVEL >= 2)
	    {
	        Info_AddChoice (Dia_{Npc}_Teach,B_BuildLearnString (NAME_ADDON_WISPSKILL_RUNE, B_GetLearnCostTalent (other, NPC_TALENT_WISPDETECTOR, WISPSKILL_RUNE)),Dia_{Npc}_Teach_WISPSKILL_RUNE);
	    };
	    
	    if (PLAYER_TALENT_WISPDETECTOR[WISPSKILL_MAGIC] == FALSE)
	    && (WISPSKILL_LEVEL >= 2)
	    {
	        Info_AddChoice (Dia_{Npc}_Teach,B_BuildLearnString (NAME_ADDON_WISPSKILL_MAGIC, B_GetLearnCostTalent (other, NPC_TALENT_WISPDETECTOR, WISPSKILL_MAGIC)),Dia_{Npc}_Teach_WISPSKILL_MAGIC);
	    };
	        
	    if (PLAYER_TALENT_WISPDETECTOR[WISPSKILL_FOOD] == FALSE)
	    && (WISPSKILL_LEVEL >= 3)
	    {
	        Info_AddChoice (Dia_{Npc}_Teach,B_BuildLearnString (NAME_ADDON_WISPSKILL_FOOD, B_GetLearnCostTalent (other, NPC_TALENT_WISPDETECTOR, WISPSKILL_FOOD)),Dia_{Npc}_Teach_WISPSKILL_FOOD);
	    };
	    
	    if (PLAYER_TALENT_WISPDETECTOR[WISPSKILL_POTIONS] == FALSE)
	    && (WISPSKILL_LEVEL >= 3)
	    {
	        Info_AddChoice (Dia_{Npc}_Teach,B_BuildLearnString (NAME_ADDON_WISPSKILL_POTIONS, B_GetLearnCostTalent (other, NPC_TALENT_WISPDETECTOR, WISPSKILL_POTIONS)),Dia_{Npc}_Teach_WISPSKILL_POTIONS);
	    };
	};
};
FUNC VOID Dia_{Npc}_Teach_WISPSKILL_FF ()
{
	if B_TeachPlayerTalentWispDetector  (self, other, WISPSKILL_FF){
	    PLAYER_TALENT_WISPDETECTOR[WISPSKILL_FF] = TRUE;
	    if (WISPSKILL_LEVEL < 2){WISPSKILL_LEVEL = 2;};};
	Dia_{Npc}_Teach_Wisp();
};
FUNC VOID Dia_{Npc}_Teach_WISPSKILL_NONE ()
{
	if B_TeachPlayerTalentWispDetector (self, other, WISPSKILL_NONE){
	    PLAYER_TALENT_WISPDETECTOR[WISPSKILL_NONE] = TRUE;
	    if (WISPSKILL_LEVEL < 2){WISPSKILL_LEVEL = 2;};};
	Dia_{Npc}_Teach_Wisp();
};
FUNC VOID Dia_{Npc}_Teach_WISPSKILL_RUNE ()
{
	if B_TeachPlayerTalentWispDetector (self, other, WISPSKILL_RUNE){
	    PLAYER_TALENT_WISPDETECTOR[WISPSKILL_RUNE] = TRUE;
	    if (WISPSKILL_LEVEL < 3){WISPSKILL_LEVEL = 3;};};
	Dia_{Npc}_Teach_Wisp();
};
FUNC VOID Dia_{Npc}_Teach_WISPSKILL_MAGIC ()
{
	if B_TeachPlayerTalentWispDetector (self, other, WISPSKILL_MAGIC){
	    PLAYER_TALENT_WISPDETECTOR[WISPSKILL_MAGIC] = TRUE;
	    if (WISPSKILL_LEVEL < 3){WISPSKILL_LEVEL = 3;};};
	Dia_{Npc}_Teach_Wisp();
};
FUNC VOID Dia_{Npc}_Teach_WISPSKILL_FOOD ()
{
	if B_TeachPlayerTalentWispDetector (self, other, WISPSKILL_FOOD){
	    PLAYER_TALENT_WISPDETECTOR[WISPSKILL_FOOD] = TRUE;};
	Dia_{Npc}_Teach_Wisp();
};
FUNC VOID Dia_{Npc}_Teach_WISPSKILL_POTIONS ()
{
	if B_TeachPlayerTalentWispDetector (self, other, WISPSKILL_POTIONS){
	    PLAYER_TALENT_WISPDETECTOR[WISPSKILL_POTIONS] = TRUE;};
	Dia_{Npc}_Teach_Wisp();
};

)--";

// Animal trophies: one choice and one learn function per ticked trophy.
inline constexpr char trophiesFrame[] = R"--(
//*********************************************
//    Tiere ausweiden
//*********************************************
FUNC VOID Dia_{Npc}_Teach_Trophy ()
{
	Info_ClearChoices   (Dia_{Npc}_Teach);
	Info_AddChoice      (Dia_{Npc}_Teach, DIALOG_BACK              , DIA_{Npc}_Teach_Half_BACK );
	
{Choices}
};
//--------------------------------------------
{LearnFunctions}

)--";

// The choice of one trophy.
inline constexpr char trophyChoice[] = R"--(
	if (PLAYER_TALENT_TAKEANIMALTROPHY [{Trophy}] == FALSE)
	{ 
	    Info_AddChoice  (Dia_{Npc}_Teach, B_BuildLearnString ("{Text}",B_GetLearnCostTalent (other,NPC_TALENT_TAKEANIMALTROPHY, {Trophy})),  Dia_{Npc}_Teach_Trophy_{Fn}{Close});
	};
)--";

// The learn function of one trophy.
inline constexpr char trophyLearn[] = R"--(
FUNC VOID Dia_{Npc}_Teach_Trophy_{Fn} ()
{
	B_TeachPlayerTalentTakeAnimalTrophy (self, other, {Trophy});
	Dia_{Npc}_Teach_Trophy();
};
)--";

// Alchemy: one choice and one learn function per ticked potion.
inline constexpr char alchemyFrame[] = R"--(
//*********************************************
//    Alchemie
//*********************************************
FUNC VOID Dia_{Npc}_Teach_Alchemie ()
{
	Info_ClearChoices   (Dia_{Npc}_Teach);
	Info_AddChoice      (Dia_{Npc}_Teach, DIALOG_BACK              , DIA_{Npc}_Teach_Half_BACK );
	
{Choices}
	
};

{LearnFunctions}

)--";

// The choice of one potion.
inline constexpr char potionChoice[] = R"--(
	if ( PLAYER_TALENT_ALCHEMY[{Potion}] == FALSE)
	{
	    Info_AddChoice    (Dia_{Npc}_Teach, B_BuildLearnString ("{Text}", B_GetLearnCostTalent (other, NPC_TALENT_ALCHEMY, {Potion})), Dia_{Npc}_Teach_Alchemie_{Potion});
	};
)--";

// The learn function of one potion.
inline constexpr char potionLearn[] = R"--(
FUNC VOID Dia_{Npc}_Teach_Alchemie_{Potion} ()
{
	B_TeachPlayerTalentAlchemy (self, other, {Potion});
	Dia_{Npc}_Teach_Alchemie ();
};
)--";

// The two strong potions of the addon: the stock B_TeachPlayerTalentAlchemy does not set
// their talent, so the learn function sets it once the points are paid.
inline constexpr char potionLearnSettingTalent[] = R"--(
FUNC VOID Dia_{Npc}_Teach_Alchemie_{Potion} ()
{
	if (B_TeachPlayerTalentAlchemy (self, other, {Potion})){
	    PLAYER_TALENT_ALCHEMY[{Potion}] = TRUE;};
	Dia_{Npc}_Teach_Alchemie ();
};
)--";

// The charge of the eye: its choice names the learn function in other letter case.
inline constexpr char eyeChoice[] = R"--(
	if ( PLAYER_TALENT_ALCHEMY[CHARGE_Innoseye] == FALSE)
	{
	    Info_AddChoice    (Dia_{Npc}_Teach, B_BuildLearnString ("Auge aufladen",   B_GetLearnCostTalent (other, NPC_TALENT_ALCHEMY, CHARGE_Innoseye)), Dia_{Npc}_Teach_Alchemie_Charge_InnosEye);
	};
)--";

// The learn function of the eye also sets the talent.
inline constexpr char eyeLearn[] = R"--(
FUNC VOID Dia_{Npc}_Teach_Alchemie_CHARGE_INNOSEYE ()
{
	B_TeachPlayerTalentAlchemy (self, other, CHARGE_Innoseye);
	PLAYER_TALENT_ALCHEMY[CHARGE_Innoseye] = TRUE;
	Dia_{Npc}_Teach_Alchemie ();
};
)--";

// Thief talents: one block for any of the three; a choice and a learn function per ticked talent.
inline constexpr char thiefFrame[] = R"--(
//*********************************************
//    Diebestalente
//*********************************************
FUNC VOID Dia_{Npc}_Teach_Thief ()
{
	Info_ClearChoices   (Dia_{Npc}_Teach);
	Info_AddChoice      (Dia_{Npc}_Teach, DIALOG_BACK              , DIA_{Npc}_Teach_Half_BACK );
	
{Choices}
};
{LearnFunctions}

)--";

// Thief talent choices, in the order pickpocket, sneak, picklock.
inline constexpr char pickpocketChoice[] = R"--(
	if Npc_GetTalentSkill (other, NPC_TALENT_PICKPOCKET) == FALSE{
	    Info_AddChoice      (Dia_{Npc}_Teach, B_BuildLearnString("Taschendiebstahl"	 , B_GetLearnCostTalent(other, NPC_TALENT_PICKPOCKET, 1))        ,Dia_{Npc}_Teach_Thief_Pickpocket);
	};
)--";

// Second of the three thief choices. It calls Dia_{Npc}_Teach_Thief_Sneak, which only sneakLearn
// defines, so ticking sneak needs both pieces. The cost is asked for level 1 of NPC_TALENT_SNEAK,
// and the choice vanishes once the talent is no longer FALSE.
inline constexpr char sneakChoice[] = R"--(
	if Npc_GetTalentSkill (other, NPC_TALENT_SNEAK) == FALSE{
	    Info_AddChoice      (Dia_{Npc}_Teach, B_BuildLearnString("Schleichen"  , B_GetLearnCostTalent(other, NPC_TALENT_SNEAK, 1))     ,Dia_{Npc}_Teach_Thief_Sneak);
	};
)--";

// Last of the thief choices, although picklockLearn comes first among the learn functions. The two
// orders are independent because the choice reaches its function by name,
// Dia_{Npc}_Teach_Thief_Picklock. The caption holds ö and a TAB before the comma, both part of the
// output.
inline constexpr char picklockChoice[] = R"--(
	if Npc_GetTalentSkill (other, NPC_TALENT_PICKLOCK) == FALSE{
	    Info_AddChoice      (Dia_{Npc}_Teach, B_BuildLearnString("Schlösser knacken"	, B_GetLearnCostTalent(other, NPC_TALENT_PICKLOCK, 1))      ,Dia_{Npc}_Teach_Thief_Picklock);
	};
)--";

// Thief talent learn functions, in the order picklock, pickpocket, sneak.
inline constexpr char picklockLearn[] = R"--(
FUNC VOID Dia_{Npc}_Teach_Thief_Picklock()
{
	B_TeachThiefTalent (self, other, NPC_TALENT_PICKLOCK);
	Dia_{Npc}_Teach_Thief();
};
)--";

// Teaches through B_TeachThiefTalent and then calls Dia_{Npc}_Teach_Thief again. That call clears
// and rebuilds the choices, so a talent that is no longer FALSE drops out of the list and the
// player stays in the thief menu. The blanks after the teaching call are part of the output.
inline constexpr char pickpocketLearn[] = R"--(
FUNC VOID Dia_{Npc}_Teach_Thief_Pickpocket()
{
	B_TeachThiefTalent (self, other, NPC_TALENT_PICKPOCKET);    
	Dia_{Npc}_Teach_Thief();
};
)--";

// Same shape as the other thief learn functions. Its name must match the one sneakChoice passes to
// Info_AddChoice, and it returns to Dia_{Npc}_Teach_Thief rather than to the main menu.
inline constexpr char sneakLearn[] = R"--(
FUNC VOID Dia_{Npc}_Teach_Thief_Sneak()
{
	B_TeachThiefTalent (self, other, NPC_TALENT_SNEAK);
	Dia_{Npc}_Teach_Thief();
};
)--";

// Smithing: the basic talent inside the guard, the weapons after it.
inline constexpr char smithingFrame[] = R"--(
//*********************************************
//    Schmieden
//*********************************************
FUNC VOID Dia_{Npc}_Teach_Smith ()
{
	Info_ClearChoices   (Dia_{Npc}_Teach);
	Info_AddChoice      (Dia_{Npc}_Teach, DIALOG_BACK              , DIA_{Npc}_Teach_Half_BACK );
	
	if (PLAYER_TALENT_SMITH[WEAPON_Common] == FALSE)
	{
{CommonChoice}
	    return; //Wenn das noch nicht dann garnichts...
	};
	
{Choices}
	
};
{LearnFunctions}
)--";

// The basic smithing talent.
inline constexpr char commonChoice[] = R"--(
	    Info_AddChoice  (Dia_{Npc}_Teach, B_BuildLearnString("Schmieden lernen "	   , B_GetLearnCostTalent(other, NPC_TALENT_SMITH, WEAPON_Common))          ,Dia_{Npc}_Teach_Smith_Common);
)--";

// Written with lower-case func void, unlike the FUNC VOID of most pieces. It teaches WEAPON_Common
// and reopens Dia_{Npc}_Teach_Smith. If the talent is now set, the frame's guard no longer returns
// early and the ticked weapon choices appear; otherwise the basic choice is offered again. Its
// name must match the function commonChoice passes to Info_AddChoice.
inline constexpr char commonLearn[] = R"--(
func void Dia_{Npc}_Teach_Smith_Common()
{
	B_TeachPlayerTalentSmith (self, other, WEAPON_Common);  
	Dia_{Npc}_Teach_Smith();
};
)--";

// A special weapon.
inline constexpr char specialChoice[] = R"--(
	if (PLAYER_TALENT_SMITH[{Item}] == FALSE) {
	    Info_AddChoice      (Dia_{Npc}_Teach, B_BuildLearnString({Label}, B_GetLearnCostTalent(other, NPC_TALENT_SMITH, {Item}))     ,Dia_{Npc}_Teach_Smith_{Fn});
	};{CloseEnd}
)--";

// {Head} stands where the other learn pieces write FUNC VOID or func void, so the generator
// supplies the opening keywords of this function. Special and Harad learn functions share the
// prefix Dia_{Npc}_Teach_Smith_. Each ticked weapon therefore needs its own {Fn}, also different
// from Common, or two functions would share one name.
inline constexpr char specialLearn[] = R"--(
{Head} Dia_{Npc}_Teach_Smith_{Fn} ()
{
	B_TeachPlayerTalentSmith (self, other, {Item});
	Dia_{Npc}_Teach_Smith();
};
)--";

// A Harad weapon.
inline constexpr char haradChoice[] = R"--(
	if (PLAYER_TALENT_SMITH[{Item}] == FALSE)   {
	    Info_AddChoice      (Dia_{Npc}_Teach, B_BuildLearnString({Label}, B_GetLearnCostTalent(other, NPC_TALENT_SMITH, {Item}))       ,Dia_{Npc}_Teach_Smith_{Fn});
	};
)--";

// Lower-case func void with no blank before the parentheses and a trailing blank after the call,
// all copied as written. Its {Fn} must equal the one the matching haradChoice passes to
// Info_AddChoice. Like the special weapons, it returns to Dia_{Npc}_Teach_Smith, whose guard lets
// the weapon choices through only once WEAPON_Common is set.
inline constexpr char haradLearn[] = R"--(
func void Dia_{Npc}_Teach_Smith_{Fn}()
{
	B_TeachPlayerTalentSmith (self, other, {Item}); 
	Dia_{Npc}_Teach_Smith();
};
)--";

} // namespace Teacher::Templates
