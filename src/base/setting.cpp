/*
 * Turns a Setting's application kind, pattern section and pattern key into concrete store names,
 * and converts between stored strings and typed values. read() uses a marker default so that a key
 * that is missing can be told apart from a stored empty string. Setting<bool> reads several
 * spellings but always writes its own on or off text.
 */
#include "base/setting.h"

QString SettingDetail::appName(SettingApp app)
{
    // The switch has no default, so a new SettingApp member draws a compiler warning; until it is
    // handled, it falls through to "Editor".
    switch (app) {
    case SettingApp::Title:
        return SettingsStore::titleApp();
    case SettingApp::Folder:
        return SettingsStore::folderApp();
    case SettingApp::Editor:
        break;
    }
    return QStringLiteral("Editor");
}

QString SettingDetail::fill(const char* pattern, const QString& arg, const QString& arg2)
{
    QString s = QString::fromUtf8(pattern);
    // Only "%1" and "%2" are filled: with arg "3", the pattern "Datei %1" becomes "Datei 3", and a
    // pattern with no '%' is returned unchanged.
    if (s.contains(u'%')) {
        s.replace(QLatin1String("%1"), arg);
        s.replace(QLatin1String("%2"), arg2);
    }
    return s;
}

QString SettingDetail::read(SettingApp app, const char* section, const char* key, const QString& arg, const QString& arg2, bool* found)
{
    // The store answers a default for a missing key; a marker no real value holds tells
    // the two apart.
    static const QString kMissing = QStringLiteral("\x01missing\x01");
    // A stored empty string counts as found and reads as empty, not as the default.
    const QString v = SettingsStore::get(appName(app), fill(section, arg, arg2), fill(key, arg, arg2), kMissing);
    *found = v != kMissing;
    return *found ? v : QString();
}

void SettingDetail::write(SettingApp app, const char* section, const char* key, const QString& arg, const QString& arg2, const QString& value)
{
    SettingsStore::set(appName(app), fill(section, arg, arg2), fill(key, arg, arg2), value);
}

void SettingDetail::remove(SettingApp app, const char* section, const char* key, const QString& arg, const QString& arg2)
{
    SettingsStore::remove(appName(app), fill(section, arg, arg2), fill(key, arg, arg2));
}

bool SettingDetail::toValue(const QString& s, QString* out)
{
    *out = s;
    return true;
}

bool SettingDetail::toValue(const QString& s, int* out)
{
    bool ok = false;
    *out = s.trimmed().toInt(&ok);
    return ok;
}

bool SettingDetail::toValue(const QString& s, double* out)
{
    bool ok = false;
    *out = s.trimmed().toDouble(&ok);
    return ok;
}

QString SettingDetail::toText(const QString& v) { return v; }
QString SettingDetail::toText(int v) { return QString::number(v); }
// QString::number uses the 'g' format with six significant digits, so 9390 is written as "9390"
// but 1234567 becomes "1.23457e+06".
QString SettingDetail::toText(double v) { return QString::number(v); }

bool Setting<bool>::value(const QString& arg, const QString& arg2) const
{
    bool found = false;
    const QString s = SettingDetail::read(m_app, m_section, m_key, arg, arg2, &found).trimmed();
    if (!found)
        return m_def;
    // Matching ignores case and the value is already trimmed, so " TRUE " is on even when m_on is
    // "1".
    if (s.compare(QLatin1String(m_on), Qt::CaseInsensitive) == 0
        || s.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (s.compare(QLatin1String(m_off), Qt::CaseInsensitive) == 0
        || s.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const int n = s.toInt(&ok);
    // Any whole number other than 0 is on ("2" reads as true); text that matches nothing, such as
    // "yes", gives the default.
    return ok ? n != 0 : m_def;
}

void Setting<bool>::set(bool v, const QString& arg, const QString& arg2) const
{
    SettingDetail::write(m_app, m_section, m_key, arg, arg2, QString::fromLatin1(v ? m_on : m_off));
}
