// Alwa, Kräuterhändlerin auf dem Marktplatz

instance VLM_101_Haendlerin_Alwa (Npc_Default)
{
	name 		= "Alwa";
	guild 		= GIL_VLK;
	id 			= 101;
	voice 		= 17;
	flags 		= NPC_FLAG_IMMORTAL;
	npctype		= NPCTYPE_MAIN;

	B_SetAttributesToChapter (self, 1);
	fight_tactic = FAI_HUMAN_COWARD;

	CreateInvItems (self, ItVlm_Heilkraut, 10);
	CreateInvItems (self, ItMi_Gold, 80);

	B_SetNpcVisual (self, FEMALE, "Hum_Head_Babe", FaceBabe_N_Anne, BodyTex_N, ITAR_VlkBabe_M);
	Mdl_ApplyOverlayMds (self, "Humans_Babe.mds");

	B_GiveNpcTalents (self);
	B_SetFightSkills (self, 10);

	daily_routine = Rtn_Start_101;
};

FUNC VOID Rtn_Start_101 ()
{
	TA_Stand_Sweeping	(07,00,08,00,"VLM_MARKT_STAND");
	TA_Stand_Guarding	(08,00,19,00,"VLM_MARKT_STAND");
	TA_Cook_Stove		(19,00,21,00,"VLM_ALWA_HAUS");
	TA_Sleep			(21,00,07,00,"VLM_ALWA_BETT");
};
