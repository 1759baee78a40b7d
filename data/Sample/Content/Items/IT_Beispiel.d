// Gegenstände der Beispiel-Modifikation

INSTANCE ItVlm_Brunnenschluessel (C_Item)
{
	name 		=	"Brunnenschlüssel";
	mainflag 	=	ITEM_KAT_NONE;
	flags 		=	ITEM_MISSION;
	value 		=	0;
	visual 		=	"ItKe_Key_01.3ds";
	material 	=	MAT_METAL;
	description	=	name;
	TEXT[0]		=	"Öffnet die Luke am alten Brunnen.";
};

INSTANCE ItVlm_Heilkraut (C_Item)
{
	name 		=	"Grünwalder Heilkraut";
	mainflag 	=	ITEM_KAT_FOOD;
	flags 		=	ITEM_MULTI;
	value 		=	12;
	visual 		=	"ItPl_Health_Herb_01.3ds";
	material 	=	MAT_LEATHER;
	scemeName	=	"FOOD";
	on_state[0]	=	Use_ItVlm_Heilkraut;
	description	=	name;
	TEXT[1]		=	NAME_Bonus_HP;	COUNT[1]	= 15;
	TEXT[5]		=	NAME_Value;		COUNT[5]	= value;
};

FUNC VOID Use_ItVlm_Heilkraut()
{
	Npc_ChangeAttribute (self, ATR_HITPOINTS, 15);
};
