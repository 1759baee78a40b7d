#pragma once
// The whole standard dialogs of the snippet bar. Each uses input.npc and input.instance
// (NpcName / NpcInstance); the dialog name and the spoken-line counter are not used.
#include "generators/snippets.h"

namespace StandardDialogs {

// Pickpocket levels: entry i of the level menu (0..5) stands for 20 * (i + 1).
inline constexpr int kPickpocketLevels = 6;
inline constexpr int pickpocketLevel(int index) { return 20 * (index + 1); }

// Pickpocket dialog for input.level.
QString pickpocketDialog(const SnippetInput& in);
// Trade dialog.
QString tradeDialog(const SnippetInput& in);
// Gate-guard set: checkpoint constant, decision function, the pass dialog and the
// three guard-passage dialogs.
QString gateGuardDialog(const SnippetInput& in);
// Debt-collector pair for input.location (spaces become "_").
QString debtCollectorDialog(const SnippetInput& in);

} // namespace StandardDialogs
