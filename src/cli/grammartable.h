#pragma once
// The grammar table of `check` and `lint`: --table FILE, else the program folder named by
// VELMORA_HOME, else the shipped data of the install.
#include <QString>

QString cliGrammarTable(const QString& given);
// The message for a table that is missing or cannot be loaded (`why` may be empty).
QString cliGrammarTableMissing(const QString& path, const QString& why);
