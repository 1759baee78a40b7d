#pragma once
// The teacher dialog for velmora-cli: the selection as one JSON object, the dialog as
// Windows-1252 bytes with CR LF line ends.
//
//   {"npc": "Lares", "instance": "VLK_449_Lares",
//    "categories": ["Stärke", "Runen"],
//    "items": {"Runen": ["SPL_Firebolt", "SPL_ChargeZap"]}}
//
// Categories are named by their captions in the form (or their list index), items by
// their entries in the item list (or their position). docs/cli.md has the details.
#include "generators/teacher.h"

#include <QByteArray>
#include <QString>

// Reads the selection; on failure returns false and a German message in `error`.
bool teacherSelectionFromJson(const QByteArray& json, Teacher::Selection* selection, QString* error);

// The dialog as Windows-1252 bytes; an empty array with `error` set on failure.
QByteArray generateTeacherFromJson(const QByteArray& json, QString* error);
