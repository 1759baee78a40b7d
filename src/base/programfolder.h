#pragma once
// The program folder: where the word file, the grammar table, the WAVE template, the
// speech folder, the logs and the keywords file live.
//  1. the folder named by the environment variable VELMORA_HOME, if set;
//  2. else the program's own folder when it holds Wordfile.txt and is writable
//     (a portable install);
//  3. else a per-user data folder, created at first start; files shipped in the
//     install's share/velmora that it does not hold yet are copied into it.
#include <QString>

namespace ProgramFolder {

// The folder, without a trailing separator. Computed once, then cached.
QString path();
// A file inside the program folder.
QString file(const QString& name);
// The folder of the shipped data files (share/velmora beside bin/), or an empty
// string when there is none.
QString shippedDataFolder();
// Forgets the cached folder (tests change VELMORA_HOME between cases).
void reset();

} // namespace ProgramFolder
