#pragma once
// The grammar builder: reads a grammar in the GOLD grammar language and builds the
// compiled table (character sets, DFA by subset construction, LALR(1) states).
#include "grammar/grammartable.h"

#include <QString>
#include <QStringList>

namespace Gold {

struct BuildResult {
    bool ok = false;
    GrammarTable table;
    QStringList warnings; // "Zeile N: ..." where a line is known
    QStringList errors;
};

BuildResult buildGrammar(const QString& grammarText);

} // namespace Gold
