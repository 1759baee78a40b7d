#pragma once
// Replays a user's actions in the NPC editor, given as JSON, on a freshly loaded form
// model: velmora-cli generate npc|routine.
//
//   {"steps": [
//      {"field": "Name1", "value": "Dar Krieger"},       typed into a control
//      {"select": "Gilde", "value": "GIL_PAL"},          picked from a control's list
//      {"field": "TA(3)", "value": "TA_Sit_Bench"},      arrays by index, TA(3) or TA_3
//      {"press": "Command9"}                             a button
//   ]}
//
// Text controls take text (as typed: their rules run), the up/down bars a number, check
// and option boxes true/false, Flags1 the list of its ticked entries.
#include "editors/npcmodel.h"

#include <QJsonObject>
#include <QString>
#include <optional>

namespace NpcSteps {

struct Outcome {
    // False for bad input: `error` holds a German message and nothing is to be printed.
    bool ok = true;
    QString error;
    // The first message box the steps provoked; the replay stopped there.
    std::optional<NpcModel::Message> message;
    // Set when "OK" (Command4) was pressed: the text it inserts; the replay ended there.
    std::optional<QString> okText;
};

// Replays the steps of `input` on `model` (already loaded).
Outcome replay(const QJsonObject& input, NpcModel& model);

// A message box as one text: "Titel: Zeile 1" LF "Zeile 2" ...
QString messageText(const NpcModel::Message& message);
// The entries of List1, LF after each.
QString listText(const NpcModel& model);
// "name2" TAB name2, then per grid row i TAB TA TAB von_h TAB von_m TAB bis_h TAB bis_m
// TAB WP; LF after each line.
QString gridText(const NpcModel& model);

} // namespace NpcSteps
