// ************************************************************
// 			  EXIT
// ************************************************************
INSTANCE DIA_Hinrik_EXIT (C_INFO)
{
	npc			= VLM_100_Bauer_Hinrik;
	nr			= 999;
	condition	= DIA_Hinrik_EXIT_Condition;
	information	= DIA_Hinrik_EXIT_Info;
	permanent	= TRUE;
	description = DIALOG_ENDE;
};

FUNC INT DIA_Hinrik_EXIT_Condition()
{
	return TRUE;
};

FUNC VOID DIA_Hinrik_EXIT_Info()
{
	AI_StopProcessInfos (self);
};

// ************************************************************
// 			  Hallo
// ************************************************************
INSTANCE DIA_Hinrik_Hallo (C_INFO)
{
	npc			= VLM_100_Bauer_Hinrik;
	nr			= 1;
	condition	= DIA_Hinrik_Hallo_Condition;
	information	= DIA_Hinrik_Hallo_Info;
	permanent	= FALSE;
	description = "Was machst du hier draußen?";
};

FUNC INT DIA_Hinrik_Hallo_Condition()
{
	return TRUE;
};

FUNC VOID DIA_Hinrik_Hallo_Info()
{
	AI_Output (other, self, "DIA_Hinrik_Hallo_15_00"); //Was machst du hier draußen?
	AI_Output (self, other, "DIA_Hinrik_Hallo_01_01"); //Ich harke mein Feld, was sonst? Die Rüben wachsen nicht von allein.
	AI_Output (self, other, "DIA_Hinrik_Hallo_01_02"); //Aber seit der alte Brunnen versiegt ist, wird jeder Tag schwerer.
};

// ************************************************************
// 			  Brunnen
// ************************************************************
INSTANCE DIA_Hinrik_Brunnen (C_INFO)
{
	npc			= VLM_100_Bauer_Hinrik;
	nr			= 2;
	condition	= DIA_Hinrik_Brunnen_Condition;
	information	= DIA_Hinrik_Brunnen_Info;
	permanent	= FALSE;
	description = "Was ist mit dem Brunnen?";
};

FUNC INT DIA_Hinrik_Brunnen_Condition()
{
	if (Npc_KnowsInfo (other, DIA_Hinrik_Hallo))
	{
		return TRUE;
	};
};

FUNC VOID DIA_Hinrik_Brunnen_Info()
{
	AI_Output (other, self, "DIA_Hinrik_Brunnen_15_00"); //Was ist mit dem Brunnen?
	AI_Output (self, other, "DIA_Hinrik_Brunnen_01_01"); //Die Luke ist verschlossen. Den Schlüssel hat jemand im Dorf.
	AI_Output (self, other, "DIA_Hinrik_Brunnen_01_02"); //Bring ihn mir, und ich gebe dir, was ich entbehren kann.

	Log_CreateTopic (TOPIC_VLM_Brunnen, LOG_MISSION);
	Log_SetTopicStatus (TOPIC_VLM_Brunnen, LOG_RUNNING);
	B_LogEntry (TOPIC_VLM_Brunnen, "Hinrik braucht den Schlüssel zur Brunnenluke.");

	Npc_ExchangeRoutine (self, "Brunnen");
};

// ************************************************************
// 			  Schlüssel abgeben
// ************************************************************
INSTANCE DIA_Hinrik_Schluessel (C_INFO)
{
	npc			= VLM_100_Bauer_Hinrik;
	nr			= 3;
	condition	= DIA_Hinrik_Schluessel_Condition;
	information	= DIA_Hinrik_Schluessel_Info;
	permanent	= FALSE;
	description = "Hier ist der Schlüssel.";
};

FUNC INT DIA_Hinrik_Schluessel_Condition()
{
	if (Npc_KnowsInfo (other, DIA_Hinrik_Brunnen))
	&& (Npc_HasItems (other, ItVlm_Brunnenschluessel) >= 1)
	{
		return TRUE;
	};
};

FUNC VOID DIA_Hinrik_Schluessel_Info()
{
	AI_Output (other, self, "DIA_Hinrik_Schluessel_15_00"); //Hier ist der Schlüssel.
	B_GiveInvItems (other, self, ItVlm_Brunnenschluessel, 1);
	AI_Output (self, other, "DIA_Hinrik_Schluessel_01_01"); //Endlich! Nimm das Gold, du hast es verdient.
	B_GiveInvItems (self, other, ItMi_Gold, 50);

	B_LogEntry (TOPIC_VLM_Brunnen, "Hinrik hat den Schlüssel. Der Brunnen wird wieder Wasser geben.");
	Log_SetTopicStatus (TOPIC_VLM_Brunnen, LOG_SUCCESS);
	B_GivePlayerXP (100);
};
