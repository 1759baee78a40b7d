#pragma once
// The keywords file Keywords.vek: the store's names in Daedalus form, one per line
// ("INSTANCE name(C_INFO", "FUNC VOID name", "VAR INT name", "CONST INT name",
// "CLASS name"). Reading it back puts every name into its own list again; a function
// line may carry a parameter list, which becomes the signature.
#include "knowledge/keywordstore.h"

#include <QString>

namespace KeywordsFile {

// Reads the file into the store. Lines of other forms are passed over. False when the
// file cannot be read.
bool read(const QString& path, KeywordStore& store = KeywordStore::instance());
// The same from text already decoded.
void readText(const QString& text, KeywordStore& store);

} // namespace KeywordsFile
