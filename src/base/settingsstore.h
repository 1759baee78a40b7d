#pragma once
// The per-user settings store: string values addressed by application name, section
// and key, read with a default. Kept in one INI file under the user's configuration
// folder (VELMORA_SETTINGS names another file, for tests).
#include <QString>

namespace SettingsStore {

// The two application names the shell uses.
QString titleApp();  // the program title "VEK2"
QString folderApp(); // the program folder's path

QString get(const QString& app, const QString& section, const QString& key, const QString& def = {});
void set(const QString& app, const QString& section, const QString& key, const QString& value);
void remove(const QString& app, const QString& section, const QString& key);
// The file the values are kept in.
QString filePath();
// Writes pending values to disk.
void sync();

} // namespace SettingsStore
