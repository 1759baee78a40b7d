/*
 * Keeps one QSettings over a single INI file and addresses each value by a three-level key built
 * from the application name, section and key. store() checks VELMORA_SETTINGS on every call, so
 * tests that change it get a fresh QSettings on the next access.
 */
#include "base/settingsstore.h"

#include "base/programfolder.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <memory>

namespace {

std::unique_ptr<QSettings> g_settings;
QString g_file;

QSettings& store()
{
    QString file = qEnvironmentVariable("VELMORA_SETTINGS");
    if (file.isEmpty()) {
        QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
        if (dir.isEmpty())
            dir = QDir::homePath() + QStringLiteral("/.config");
        file = dir + QStringLiteral("/Velmora/Velmora.ini");
    }
    // When the file changes, the old QSettings is destroyed, and QSettings writes its pending
    // changes when it is destroyed.
    if (!g_settings || g_file != file) {
        g_settings = std::make_unique<QSettings>(file, QSettings::IniFormat);
        g_file = file;
    }
    return *g_settings;
}

// QSettings treats '/' and '\' in keys as group separators; the application name
// of the folder is a path, so it is encoded into one safe group name.
QString groupKey(const QString& app, const QString& section, const QString& key)
{
    // Percent-encoding turns '/', '\' and spaces into escapes, so each part stays one group: the
    // key "Datei 0" becomes "Datei%200" and "/home/u" becomes "%2Fhome%2Fu".
    QString a = QString::fromLatin1(app.toUtf8().toPercentEncoding());
    QString s = QString::fromLatin1(section.toUtf8().toPercentEncoding());
    QString k = QString::fromLatin1(key.toUtf8().toPercentEncoding());
    return a + u'/' + s + u'/' + k;
}

} // namespace

namespace SettingsStore {

QString titleApp() { return QStringLiteral("VEK2"); }
QString folderApp() { return ProgramFolder::path(); }

QString get(const QString& app, const QString& section, const QString& key, const QString& def)
{
    const QVariant v = store().value(groupKey(app, section, key));
    // An invalid QVariant means the key is absent; a stored empty string is valid and is returned
    // as it is.
    return v.isValid() ? v.toString() : def;
}

void set(const QString& app, const QString& section, const QString& key, const QString& value)
{
    store().setValue(groupKey(app, section, key), value);
}

void remove(const QString& app, const QString& section, const QString& key)
{
    store().remove(groupKey(app, section, key));
}

QString filePath()
{
    return store().fileName();
}

void sync()
{
    store().sync();
}

} // namespace SettingsStore
