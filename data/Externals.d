// Externals.d: die eingebauten Funktionen der Gothic-II-Engine.
// Velmora liest diese Datei zu Beginn jedes Scans, damit Wortergänzung und
// Parameteranzeige die Engine-Funktionen kennen, bevor ein Skriptbaum gelesen ist.
// Nur Deklarationen: Rückgabetyp, Name und Parameter.

// AI_: Befehle, die in die Aktionsliste eines NSCs eingereiht werden
func void AI_AimAt(var C_NPC npc, var C_NPC target);
func void AI_AlignToWP(var C_NPC npc);
func void AI_Ask(var C_NPC npc, var func callback, var func callback2);
func void AI_AskText(var C_NPC npc, var func callback, var func callback2, var string text, var string text2);
func void AI_Attack(var C_NPC npc);
func void AI_ContinueRoutine(var C_NPC npc);
func void AI_Defend(var C_NPC npc);
func void AI_Dodge(var C_NPC npc);
func void AI_DrawWeapon(var C_NPC npc);
func void AI_DropItem(var C_NPC npc, var int itemInstance);
func void AI_EquipArmor(var C_NPC npc, var C_ITEM itm);
func void AI_EquipBestArmor(var C_NPC npc);
func void AI_EquipBestMeleeWeapon(var C_NPC npc);
func void AI_EquipBestRangedWeapon(var C_NPC npc);
func void AI_FinishingMove(var C_NPC npc, var C_NPC target);
func void AI_Flee(var C_NPC npc);
func void AI_GotoFP(var C_NPC npc, var string point);
func void AI_GotoItem(var C_NPC npc, var C_ITEM itm);
func void AI_GotoNextFP(var C_NPC npc, var string point);
func void AI_GotoNpc(var C_NPC npc, var C_NPC target);
func void AI_GotoSound(var C_NPC npc);
func void AI_GotoWP(var C_NPC npc, var string point);
func void AI_LookAt(var C_NPC npc, var string point);
func void AI_LookAtNpc(var C_NPC npc, var C_NPC target);
func void AI_LookForItem(var C_NPC npc, var int itemInstance);
func void AI_Output(var C_NPC npc, var C_NPC target, var string sound);
func void AI_OutputSVM(var C_NPC npc, var C_NPC target, var string sound);
func void AI_OutputSVM_Overlay(var C_NPC npc, var C_NPC target, var string sound);
func void AI_PlayAni(var C_NPC npc, var string name);
func void AI_PlayAniBS(var C_NPC npc, var string name, var int value);
func void AI_PlayCutscene(var C_NPC npc, var string text);
func void AI_PointAt(var C_NPC npc, var string point);
func void AI_PointAtNpc(var C_NPC npc, var C_NPC target);
func void AI_Quicklook(var C_NPC npc, var C_NPC target);
func void AI_ReadyMeleeWeapon(var C_NPC npc);
func void AI_ReadyRangedWeapon(var C_NPC npc);
func void AI_ReadySpell(var C_NPC npc, var int spell, var int spell2);
func void AI_RemoveWeapon(var C_NPC npc);
func void AI_SetNpcsToState(var C_NPC npc, var func callback, var int state);
func void AI_SetWalkmode(var C_NPC npc, var int value);
func void AI_ShootAt(var C_NPC npc, var C_NPC target);
func void AI_StandUp(var C_NPC npc);
func void AI_StandUpQuick(var C_NPC npc);
func void AI_StartState(var C_NPC npc, var func callback, var int state, var string text);
func void AI_StopAim(var C_NPC npc);
func void AI_StopLookAt(var C_NPC npc);
func void AI_StopPointAt(var C_NPC npc);
func void AI_StopProcessInfos(var C_NPC npc);
func void AI_TakeItem(var C_NPC npc, var C_ITEM itm);
func void AI_Teleport(var C_NPC npc, var string point);
func void AI_TurnAway(var C_NPC npc, var C_NPC target);
func void AI_TurnToNpc(var C_NPC npc, var C_NPC target);
func void AI_TurnToSound(var C_NPC npc);
func void AI_UnequipArmor(var C_NPC npc);
func void AI_UnequipWeapons(var C_NPC npc);
func void AI_UnreadySpell(var C_NPC npc);
func void AI_UseItem(var C_NPC npc, var int itemInstance);
func void AI_UseItemToState(var C_NPC npc, var int itemInstance, var int amount);
func int AI_UseMob(var C_NPC npc, var string text, var int value);
func void AI_Wait(var C_NPC npc, var float seconds);
func void AI_WaitForQuestion(var C_NPC npc, var func callback);
func void AI_WaitTillEnd(var C_NPC npc, var C_NPC target);
func void AI_WhirlAround(var C_NPC npc, var C_NPC target);

// Npc_: Abfragen und sofort wirkende Befehle für NSCs
func int Npc_AreWeStronger(var C_NPC npc, var C_NPC target);
func int Npc_CanSeeItem(var C_NPC npc, var C_ITEM itm);
func int Npc_CanSeeNpc(var C_NPC npc, var C_NPC target);
func int Npc_CanSeeNpcFreeLOS(var C_NPC npc, var C_NPC target);
func int Npc_CanSeeSource(var C_NPC npc);
func void Npc_ChangeAttribute(var C_NPC npc, var int value, var int value2);
func int Npc_CheckAvailableMission(var C_NPC npc, var int mission, var int mission2);
func int Npc_CheckInfo(var C_NPC npc, var int value);
func int Npc_CheckOfferMission(var C_NPC npc, var int mission);
func int Npc_CheckRunningMission(var C_NPC npc, var int mission);
func void Npc_ClearAIQueue(var C_NPC npc);
func void Npc_CreateSpell(var C_NPC npc, var int spell);
func void Npc_ExchangeRoutine(var C_NPC npc, var string point);
func int Npc_GetActiveSpell(var C_NPC npc);
func int Npc_GetActiveSpell(var C_NPC npc);
func int Npc_GetActiveSpellCat(var C_NPC npc);
func int Npc_GetActiveSpellLevel(var C_NPC npc);
func int Npc_GetAttitude(var C_NPC npc, var C_NPC target);
func int Npc_GetBodyState(var C_NPC npc);
func string Npc_GetDetectedMob(var C_NPC npc);
func int Npc_GetDistToItem(var C_NPC npc, var C_ITEM itm);
func int Npc_GetDistToNpc(var C_NPC npc, var C_NPC target);
func int Npc_GetDistToPlayer(var C_NPC npc);
func int Npc_GetDistToWP(var C_NPC npc, var string point);
func C_ITEM Npc_GetEquippedArmor(var C_NPC npc);
func C_ITEM Npc_GetEquippedMeleeWeapon(var C_NPC npc);
func C_ITEM Npc_GetEquippedRangedWeapon(var C_NPC npc);
func int Npc_GetGuildAttitude(var C_NPC npc, var C_NPC target);
func int Npc_GetHeightToNpc(var C_NPC npc, var C_NPC target);
func C_ITEM Npc_GetInvItem(var C_NPC npc, var int itemInstance);
func int Npc_GetInvItemBySlot(var C_NPC npc, var int itemInstance, var int amount);
func int Npc_GetLastHitSpellCat(var C_NPC npc);
func int Npc_GetLastHitSpellID(var C_NPC npc);
func string Npc_GetNearestWP(var C_NPC npc);
func C_NPC Npc_GetNewsOffender(var C_NPC npc, var int value);
func C_NPC Npc_GetNewsVictim(var C_NPC npc, var int value);
func C_NPC Npc_GetNewsWitness(var C_NPC npc, var int value);
func int Npc_GetNextTarget(var C_NPC npc);
func string Npc_GetNextWP(var C_NPC npc);
func int Npc_GetPermAttitude(var C_NPC npc, var C_NPC target);
func C_ITEM Npc_GetReadiedWeapon(var C_NPC npc);
func int Npc_GetStateTime(var C_NPC npc);
func int Npc_GetTarget(var C_NPC npc);
func int Npc_GetTrueGuild(var C_NPC npc);
func int NPC_GiveInfo(var C_NPC npc, var int value);
func void Npc_GiveItem(var C_NPC npc, var C_ITEM itm, var C_NPC target);
func int Npc_HasBodyFlag(var C_NPC npc, var int value);
func int Npc_HasDetectedNpc(var C_NPC npc, var C_NPC target);
func int Npc_HasEquippedArmor(var C_NPC npc);
func int Npc_HasEquippedMeleeWeapon(var C_NPC npc);
func int Npc_HasEquippedRangedWeapon(var C_NPC npc);
func int Npc_HasEquippedWeapon(var C_NPC npc);
func int Npc_HasFightTalent(var C_NPC npc, var int talent);
func int Npc_HasItems(var C_NPC npc, var int itemInstance);
func int Npc_HasNews(var C_NPC npc, var int value, var C_NPC target, var C_NPC third);
func int Npc_HasOffered(var C_NPC npc, var C_NPC target, var int value);
func int Npc_HasRangedWeaponWithAmmo(var C_NPC npc);
func int Npc_HasReadiedMeleeWeapon(var C_NPC npc);
func int Npc_HasReadiedRangedWeapon(var C_NPC npc);
func int Npc_HasReadiedWeapon(var C_NPC npc);
func int Npc_HasSpell(var C_NPC npc, var int spell);
func int Npc_HasTalent(var C_NPC npc, var int talent);
func int Npc_IsAiming(var C_NPC npc, var C_NPC target);
func int Npc_IsDead(var C_NPC npc);
func int Npc_IsDetectedMobOwnedByGuild(var C_NPC npc, var int guild);
func int Npc_IsDetectedMobOwnedByNpc(var C_NPC npc, var C_NPC target);
func int Npc_IsInCutscene(var C_NPC npc);
func int Npc_IsInFightMode(var C_NPC npc, var int value);
func int Npc_IsInRoutine(var C_NPC npc, var func callback);
func int Npc_IsInState(var C_NPC npc, var func callback);
func int Npc_IsNear(var C_NPC npc, var C_NPC target);
func int Npc_IsNewsGossip(var C_NPC npc, var int value);
func int Npc_IsNextTargetAvailable(var C_NPC npc);
func int Npc_IsOnFP(var C_NPC npc, var string point);
func int Npc_IsPlayer(var C_NPC npc);
func int Npc_IsPlayerInMyRoom(var C_NPC npc);
func int Npc_IsWayBlocked(var C_NPC npc);
func int Npc_KnowsInfo(var C_NPC npc, var int value);
func int Npc_KnowsPlayer(var C_NPC npc, var C_NPC target);
func void Npc_LearnSpell(var C_NPC npc, var int spell);
func void Npc_MemoryEntry(var C_NPC npc, var int value, var C_NPC target, var int value2, var C_NPC third);
func void Npc_MemoryEntryGuild(var C_NPC npc, var int guild, var C_NPC target, var int guild2, var C_NPC third);
func int Npc_OwnedByGuild(var C_ITEM itm, var int guild);
func int Npc_OwnedByNpc(var C_ITEM itm, var C_NPC npc);
func void Npc_PercDisable(var C_NPC npc, var int perception);
func void Npc_PerceiveAll(var C_NPC npc);
func void Npc_PercEnable(var C_NPC npc, var int perception, var func callback);
func int Npc_RefuseTalk(var C_NPC npc);
func void Npc_RemoveInvItem(var C_NPC npc, var int itemInstance);
func void Npc_RemoveInvItems(var C_NPC npc, var int itemInstance, var int amount);
func void Npc_SendPassivePerc(var C_NPC npc, var int perception, var C_NPC target, var C_NPC third);
func void Npc_SendSinglePerc(var C_NPC npc, var C_NPC target, var int perception);
func int Npc_SetActiveSpellInfo(var C_NPC npc, var int spell);
func void Npc_SetAttitude(var C_NPC npc, var int attitude);
func void Npc_SetKnowsPlayer(var C_NPC npc, var C_NPC target);
func void Npc_SetPercTime(var C_NPC npc, var float value);
func void Npc_SetRefuseTalk(var C_NPC npc, var int value);
func void Npc_SetStateTime(var C_NPC npc, var int hour);
func void Npc_SetTarget(var C_NPC npc, var C_NPC target);
func void Npc_SetTeleportPos(var C_NPC npc);
func void Npc_SetTempAttitude(var C_NPC npc, var int attitude);
func void Npc_SetToFightMode(var C_NPC npc, var int value);
func void Npc_SetToFistMode(var C_NPC npc);
func int Npc_SetTrueGuild(var C_NPC npc, var int guild);
func int Npc_StartItemReactModules(var C_NPC npc, var C_NPC target, var C_ITEM itm);
func int Npc_WasInState(var C_NPC npc, var func callback);
func int Npc_WasPlayerInMyRoom(var C_NPC npc);

// Wld_: die Spielwelt, Zeit, Einfügen von Gegenständen und NSCs
func void Wld_AssignRoomToGuild(var string text, var int guild);
func void Wld_AssignRoomToNpc(var string text, var C_NPC npc);
func int Wld_DetectItem(var C_NPC npc, var int itemInstance);
func int Wld_DetectNpc(var C_NPC npc, var int value, var func callback, var int value2);
func int Wld_DetectPlayer(var C_NPC npc);
func void Wld_ExchangeGuildAttitudes(var string text);
func int Wld_GetDay();
func int Wld_GetFormerPlayerPortalGuild();
func C_NPC Wld_GetFormerPlayerPortalOwner();
func int Wld_GetGuildAttitude(var int attitude, var int attitude2);
func int Wld_GetMobState(var C_NPC npc, var string text);
func int Wld_GetPlayerPortalGuild();
func C_NPC Wld_GetPlayerPortalOwner();
func void Wld_InsertItem(var int itemInstance, var string text);
func void Wld_InsertNpc(var int instanceName, var string point);
func void Wld_InsertNpcAndRespawn(var int instanceName, var string point, var float value);
func int Wld_IsFPAvailable(var C_NPC npc, var string point);
func int Wld_IsMobAvailable(var C_NPC npc, var string text);
func int Wld_IsNextFPAvailable(var C_NPC npc, var string point);
func int Wld_IsTime(var int hour, var int minute, var int hour2, var int minute2);
func int Wld_RemoveItem(var C_ITEM itm);
func void Wld_SetGuildAttitude(var int attitude, var int attitude2, var int attitude3);
func void Wld_SetMobRoutine(var int value, var int value2, var string point, var int value3);
func void Wld_SetObjectRoutine(var int value, var int value2, var string point, var int value3);

// Hlp_: Hilfsfunktionen
func int Hlp_CutscenePlayed(var string text);
func int Hlp_GetInstanceID(var C_NPC npc);
func int Hlp_GetInstanceID(var C_ITEM itm);
func C_NPC Hlp_GetNpc(var int instanceName);
func int Hlp_IsItem(var C_ITEM itm, var int itemInstance);
func int Hlp_IsValidItem(var C_ITEM itm);
func int Hlp_IsValidNpc(var C_NPC npc);
func int Hlp_Random(var int limit);
func int Hlp_StrCmp(var string text, var string text2);

// Doc_: Schriftstücke und Karten
func int Doc_Create();
func int Doc_CreateMap();
func void Doc_PrintLine(var int value, var int value2, var string text);
func void Doc_PrintLines(var int value, var int value2, var string text);
func void Doc_SetFont(var int value, var int value2, var string text);
func void Doc_SetLevel(var int value, var string text);
func void Doc_SetLevelCoords(var int value, var int value2, var int value3, var int value4, var int value5);
func void Doc_SetMargins(var int value, var int value2, var int value3, var int value4, var int value5, var int value6, var int value7);
func void Doc_SetPage(var int value, var int value2, var string text, var int value3);
func void Doc_SetPages(var int value, var int value2);
func void Doc_Show(var int value);

// Mdl_: Modelle, Animationen und Überlagerungen
func void Mdl_ApplyOverlayMds(var C_NPC npc, var string name);
func void Mdl_ApplyOverlayMDSTimed(var C_NPC npc, var string name, var float value);
func void Mdl_ApplyRandomAni(var C_NPC npc, var string name, var string name2);
func void Mdl_ApplyRandomAniFreq(var C_NPC npc, var string name, var float value);
func void Mdl_ApplyRandomFaceAni(var C_NPC npc, var string name, var float value, var float value2, var float value3, var float value4, var float value5);
func void Mdl_RemoveOverlayMDS(var C_NPC npc, var string name);
func void Mdl_SetModelFatness(var C_NPC npc, var float value);
func void Mdl_SetModelScale(var C_NPC npc, var float value, var float value2, var float value3);
func void Mdl_StartFaceAni(var C_NPC npc, var string name, var float value, var float value2);

// TA_: Tagesabläufe
func void TA(var C_NPC npc, var int value, var int value2, var func callback, var string text);
func void TA_BeginOverlay(var C_NPC npc);
func void TA_CS(var C_NPC npc, var string text, var string text2);
func void TA_EndOverlay(var C_NPC npc);
func void TA_Min(var C_NPC npc, var int value, var int value2, var int value3, var int value4, var func callback, var string text);
func void TA_RemoveOverlay(var C_NPC npc);

// Snd_: Geräusche
func int Snd_GetDistToSource(var C_NPC npc);
func int Snd_IsSourceItem(var C_NPC npc);
func int Snd_IsSourceNpc(var C_NPC npc);
func void Snd_Play(var string sound);
func void Snd_Play3D(var C_NPC npc, var string sound);

// Mis_: Missionen
func int Mis_GetStatus(var int mission);
func int Mis_OnTime(var int hour);
func void Mis_SetStatus(var int mission, var int mission2);

// Log_: das Tagebuch
func void Log_AddEntry(var string topic, var string entry2);
func void Log_CreateTopic(var string topic, var int value);
func void Log_SetTopicStatus(var string topic, var int value);

// Mob_: benutzbare Gegenstände der Welt
func void Mob_CreateItems(var string text, var int itemInstance, var int amount);
func int Mob_HasItems(var string text, var int itemInstance);

// Game_: Spielsteuerung
func void Game_InitEnglish();
func void Game_InitGerman();

// Ausgaben, Umwandlungen und Sonstiges
func string ConcatStrings(var string text, var string text2);
func void CreateInvItem(var C_NPC npc, var int itemInstance);
func void CreateInvItems(var C_NPC npc, var int itemInstance, var int amount);
func void EquipItem(var C_NPC npc, var int itemInstance);
func void ExitGame();
func void ExitSession();
func int FloatToInt(var float value);
func void IntroduceChapter(var string text, var string text2, var string text3, var string text4, var int chapter);
func float IntToFloat(var int value);
func string IntToString(var int value);
func void Perc_SetRange(var int perception, var int value);
func int PlayVideo(var string file);
func int PlayVideoEx(var string file, var int value, var int value2);
func void Print(var string text);
func void PrintDebug(var string text);
func void PrintDebugCh(var int value, var string text);
func void PrintDebugInst(var string text);
func void PrintDebugInstCh(var int value, var string text);
func void PrintMulti(var string text, var string text2, var string text3, var string text4, var string text5);
func void PrintScreen(var int value, var string text, var int value2, var int value3, var string text2, var int value4);
func void Rtn_Exchange(var string point, var string point2);
func void SetPercentDone(var int perception);
// Weitere Funktionen der Engine von Gothic II (Die Nacht des Raben), die Skripte des
// Spiels und der Bibliotheken aufrufen; die Datei des Mod-Kits nennt sie nicht.
func void AI_AlignToFP(var C_NPC npc);
func void AI_PrintScreen(var string text, var int x, var int y, var string font, var int seconds);
func void AI_ProcessInfos(var C_NPC npc);
func void AI_WaitMS(var C_NPC npc, var int milliseconds);
func void AI_WhirlAroundToSource(var C_NPC npc);
func void AI_Snd_Play(var C_NPC npc, var string sound);
func void AI_Snd_Play3D(var C_NPC npc, var C_NPC source, var string sound);
func void AI_PlayFX(var C_NPC npc, var instance target, var string effect);
func void AI_StopFX(var C_NPC npc, var string effect);
func void AI_DropMob(var C_NPC npc);
func void Info_AddChoice(var int dialog, var string text, var func callback);
func void Info_ClearChoices(var int dialog);
func int InfoManager_HasFinished();
func int Npc_GetTalentSkill(var C_NPC npc, var int talent);
func int Npc_GetTalentValue(var C_NPC npc, var int talent);
func void Npc_SetTalentSkill(var C_NPC npc, var int talent, var int value);
func void Npc_SetTalentValue(var C_NPC npc, var int talent, var int value);
func int Npc_GetActiveSpellIsScroll(var C_NPC npc);
func int Npc_IsInPlayersRoom(var C_NPC npc);
func C_NPC Npc_GetLookAtTarget(var C_NPC npc);
func void Npc_ClearInventory(var C_NPC npc);
func int Npc_IsDrawingWeapon(var C_NPC npc);
func int Npc_IsDrawingSpell(var C_NPC npc);
func int Npc_GetPortalGuild(var C_NPC npc);
func C_NPC Npc_GetPortalOwner(var C_NPC npc);
func int Npc_GetHeightToItem(var C_NPC npc, var C_ITEM itm);
func void Npc_PlayAni(var C_NPC npc, var string name);
func void Npc_StopAni(var C_NPC npc, var string name);
func int Npc_IsVoiceActive(var C_NPC npc);
func void Wld_PlayEffect(var string effect, var instance origin, var instance target, var int level, var int damage, var int damageType, var int projectile);
func void Wld_StopEffect(var string effect);
func void Wld_SpawnNpcRange(var C_NPC npc, var int instanceName, var int count, var float lifetime);
func void Wld_SetTime(var int hour, var int minute);
func int Wld_IsRaining();
func int Wld_DetectNpcEx(var C_NPC npc, var int instanceName, var func state, var int guild, var int ignorePlayer);
func void Wld_SendTrigger(var string vob);
func void Wld_SendUntrigger(var string vob);
func void Wld_InsertObject(var string visual, var string point);
func void Wld_RemoveNpc(var int instanceName);
func void Mdl_SetVisual(var C_NPC npc, var string visual);
func void Mdl_SetVisualBody(var C_NPC npc, var string body, var int bodyTexture, var int skin, var string head, var int headTexture, var int teethTexture, var int armor);
func string FloatToString(var float value);
// PrintScreen nimmt in Gothic II fünf Argumente (die Zeile oben nennt noch das erste,
// das es nicht mehr gibt); jeder Aufruf der Skripte des Spiels hat fünf.
func void PrintScreen(var string text, var int x, var int y, var string font, var int seconds);
// Die Menüskripte (System\Menu.src) rufen diese Funktionen der Engine auf.
func void Update_ChoiceBox(var string item);
func void Apply_Options_Audio();
func void Apply_Options_Performance();
func void Apply_Options_Video();
