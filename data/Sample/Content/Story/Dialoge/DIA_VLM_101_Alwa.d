// ************************************************************
// 			  EXIT
// ************************************************************
INSTANCE DIA_Alwa_EXIT (C_INFO)
{
	npc			= VLM_101_Haendlerin_Alwa;
	nr			= 999;
	condition	= DIA_Alwa_EXIT_Condition;
	information	= DIA_Alwa_EXIT_Info;
	permanent	= TRUE;
	description = DIALOG_ENDE;
};

FUNC INT DIA_Alwa_EXIT_Condition()
{
	return TRUE;
};

FUNC VOID DIA_Alwa_EXIT_Info()
{
	AI_StopProcessInfos (self);
};

// ************************************************************
// 			  Kräuter
// ************************************************************
INSTANCE DIA_Alwa_Kraeuter (C_INFO)
{
	npc			= VLM_101_Haendlerin_Alwa;
	nr			= 1;
	condition	= DIA_Alwa_Kraeuter_Condition;
	information	= DIA_Alwa_Kraeuter_Info;
	permanent	= FALSE;
	description = "Was verkaufst du?";
};

FUNC INT DIA_Alwa_Kraeuter_Condition()
{
	return TRUE;
};

FUNC VOID DIA_Alwa_Kraeuter_Info()
{
	AI_Output (other, self, "DIA_Alwa_Kraeuter_15_00"); //Was verkaufst du?
	AI_Output (self, other, "DIA_Alwa_Kraeuter_17_01"); //Heilkräuter aus den Wäldern um Grünwalde. Die besten im ganzen Tal.
	AI_Output (self, other, "DIA_Alwa_Kraeuter_17_02"); //Wenn du mir frische bringst, zahle ich dir einen guten Preis.

	Log_CreateTopic (TOPIC_VLM_Handel, LOG_NOTE);
	B_LogEntry (TOPIC_VLM_Handel, "Alwa verkauft Heilkräuter auf dem Marktplatz.");
	Log_CreateTopic (TOPIC_VLM_Kraeuter, LOG_MISSION);
	Log_SetTopicStatus (TOPIC_VLM_Kraeuter, LOG_RUNNING);
	B_LogEntry (TOPIC_VLM_Kraeuter, "Alwa kauft frische Heilkräuter.");
};

// ************************************************************
// 			  Handel
// ************************************************************
INSTANCE DIA_Alwa_TRADE (C_INFO)
{
	npc			= VLM_101_Haendlerin_Alwa;
	nr			= 2;
	condition	= DIA_Alwa_TRADE_Condition;
	information	= DIA_Alwa_TRADE_Info;
	permanent	= TRUE;
	trade		= TRUE;
	description = DIALOG_TRADE;
};

FUNC INT DIA_Alwa_TRADE_Condition()
{
	if (Npc_KnowsInfo (other, DIA_Alwa_Kraeuter))
	{
		return TRUE;
	};
};

FUNC VOID DIA_Alwa_TRADE_Info()
{
	B_GiveTradeInv (self);
	AI_Output (other, self, "DIA_Alwa_TRADE_15_00"); //Zeig mir deine Waren.
};
