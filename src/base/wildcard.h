#pragma once
// Wildcard matching of file names: `*` matches any run of characters, `?` one character,
// everything else itself, without regard to case. Linear in the lengths of pattern and
// name for the patterns lists hold (no backtracking): the pieces between the stars are
// placed from the left, each at its first place, which is where a match can put them.
#include <QString>
#include <QStringView>

namespace Wildcard {

// Pattern and name both upper-cased already (TextCodec::upper).
bool matchUpper(QStringView pattern, QStringView name);
// Upper-cases both, then matches.
bool match(const QString& pattern, const QString& name);

} // namespace Wildcard
