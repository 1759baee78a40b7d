#pragma once
// The keywords file Keywords.vek: the store's names in Daedalus form, one per line
// ("INSTANCE name(C_INFO", "FUNC VOID name", "VAR INT name", "CONST INT name",
// "CLASS name"). Reading it back puts every name into its own list again; a function
// line may carry a parameter list, which becomes the signature.
#include "knowledge/keywordstore.h"

#include <QString>

namespace KeywordsFile {

// Reads the file into the store. Lines of other forms are passed over. A name that the
// store held in the same list before the file was read is not added again: the file
// lists the names of Externals.d too, which every scan reads first, so a start through
// "Abbrechen" would otherwise add them once more each time. False when the file cannot
// be read.
bool read(const QString& path, KeywordStore& store = KeywordStore::instance());
// The same from text already decoded.
void readText(const QString& text, KeywordStore& store);

// True when every line of the text is one of the five forms this file is written in (a
// keywords file), false for anything else, such as a script that was given the
// extension .vek.
bool isKeywordsText(const QString& text);

} // namespace KeywordsFile
