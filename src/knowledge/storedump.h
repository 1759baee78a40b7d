#pragma once
// The store as text, one line per entry: the list's name, then the entry's fields
// separated by TABs (a backslash, TAB, CR or LF inside a field is written as a backslash
// followed by a backslash, t, r or n),
// lists in the order VarList, ConstList, ClassList, InstanceList, FuncList, OutputList,
// NpcList, TopicList. Entries whose name is empty are left out. With `counts`, one line
// per list instead: its name, a TAB and its number of entries.
#include "knowledge/keywordstore.h"

#include <QString>

namespace StoreDump {

QString dump(const KeywordStore& store, bool counts = false);

// Appends `field` with a backslash, TAB, CR or LF written as above.
void escapeInto(QString& out, const QString& field);

} // namespace StoreDump
