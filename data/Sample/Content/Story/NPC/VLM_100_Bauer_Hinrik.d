// Hinrik, Bauer am Dorfrand von Grünwalde

instance VLM_100_Bauer_Hinrik (Npc_Default)
{
	// ------ NSC ------
	name 		= "Hinrik";
	guild 		= GIL_BAU;
	id 			= 100;
	voice 		= 1;
	flags 		= 0;
	npctype		= NPCTYPE_MAIN;

	// ------ Attribute ------
	B_SetAttributesToChapter (self, 1);

	// ------ Kampf-Taktik ------
	fight_tactic = FAI_HUMAN_COWARD;

	// ------ Equippte Waffen ------
	EquipItem (self, ItMw_1h_Bau_Axe);

	// ------ Inventory ------
	CreateInvItems (self, ItVlm_Heilkraut, 3);

	// ------ visuals ------
	B_SetNpcVisual (self, MALE, "Hum_Head_Bald", Face_N_NormalBart05, BodyTex_N, ITAR_Bau_L);
	Mdl_SetModelFatness (self, 1);
	Mdl_ApplyOverlayMds (self, "Humans_Relaxed.mds");

	// ------ NSC-relevante Talente vergeben ------
	B_GiveNpcTalents (self);

	// ------ Kampf-Talente ------
	B_SetFightSkills (self, 15);

	// ------ TA anmelden ------
	daily_routine = Rtn_Start_100;
};

FUNC VOID Rtn_Start_100 ()
{
	TA_Rake_FP		(06,00,12,00,"VLM_FELD_01");
	TA_Sit_Bench	(12,00,13,00,"VLM_HOF_BANK");
	TA_Rake_FP		(13,00,20,00,"VLM_FELD_01");
	TA_Sleep		(20,00,06,00,"VLM_HOF_BETT");
};

FUNC VOID Rtn_Brunnen_100 ()
{
	TA_Stand_ArmsCrossed	(06,00,22,00,"VLM_BRUNNEN");
	TA_Sleep				(22,00,06,00,"VLM_HOF_BETT");
};
