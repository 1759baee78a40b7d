#pragma once
// The teacher dialog for velmora-cli: the selection as one JSON object, the dialog as
// text (or Windows-1252 bytes with CR LF line ends).
//
//   {"npcName": "Lares", "npcInstance": "VLK_449_Lares",
//    "categories": ["Stärke", "Runen"],
//    "items": {"Runen": ["SPL_Firebolt", "SPL_ChargeZap"]}}
//
// The NPC fields are those of the other generators (npcName / npcInstance for an entry
// of the NPC list, npcText for typed text). Categories are named by their captions in
// the form (or their list index), items by their entries in the item list (or their
// position). docs/cli.md has the details.
#include "generators/teacher.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <optional>

// Reads the selection; on failure returns false and a German message in `error`.
bool teacherSelectionFromJson(const QJsonObject& json, Teacher::Selection* selection, QString* error);

// The dialog for the selection the object describes, or nullopt and a message.
std::optional<QString> generateTeacherText(const QJsonObject& json, QString* error);

// From UTF-8 JSON bytes (empty input reads as {}) to the dialog as Windows-1252 bytes;
// an empty array with `error` set on failure.
QByteArray generateTeacherFromJson(const QByteArray& json, QString* error);
