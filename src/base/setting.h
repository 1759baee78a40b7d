#pragma once
// A typed value of the settings store, declared once with its application name, section,
// key and default (every key of the program is declared in base/settings.h). The store
// keeps strings; a Setting converts, and a stored value that does not convert reads as
// the default. A section or key may hold "%1" and "%2", filled by the arguments of
// value() and set() (the numbered keys "Datei %1", "Color%1", "Macro%2").
#include "base/settingsstore.h"

#include <QString>

enum class SettingApp {
    Title,  // the program title "VEK2"
    Folder, // the program folder's path
    Editor, // the editor control's own settings
};

namespace SettingDetail {
QString appName(SettingApp app);
QString fill(const char* pattern, const QString& arg, const QString& arg2);
QString read(SettingApp app, const char* section, const char* key, const QString& arg, const QString& arg2, bool* found);
void write(SettingApp app, const char* section, const char* key, const QString& arg, const QString& arg2, const QString& value);
void remove(SettingApp app, const char* section, const char* key, const QString& arg, const QString& arg2);
bool toValue(const QString& s, QString* out);
bool toValue(const QString& s, int* out);
bool toValue(const QString& s, double* out);
QString toText(const QString& v);
QString toText(int v);
QString toText(double v);
} // namespace SettingDetail

template <typename T>
class Setting {
public:
    constexpr Setting(SettingApp app, const char* section, const char* key, T def)
        : m_app(app), m_section(section), m_key(key), m_def(def)
    {
    }

    T value(const QString& arg = {}, const QString& arg2 = {}) const
    {
        bool found = false;
        const QString s = SettingDetail::read(m_app, m_section, m_key, arg, arg2, &found);
        T v{};
        return found && SettingDetail::toValue(s, &v) ? v : m_def;
    }
    // The stored text as it stands, or the default's text.
    QString text(const QString& arg = {}, const QString& arg2 = {}) const
    {
        bool found = false;
        const QString s = SettingDetail::read(m_app, m_section, m_key, arg, arg2, &found);
        return found ? s : SettingDetail::toText(m_def);
    }
    bool isStored(const QString& arg = {}, const QString& arg2 = {}) const
    {
        bool found = false;
        SettingDetail::read(m_app, m_section, m_key, arg, arg2, &found);
        return found;
    }
    void set(const T& v, const QString& arg = {}, const QString& arg2 = {}) const
    {
        SettingDetail::write(m_app, m_section, m_key, arg, arg2, SettingDetail::toText(v));
    }
    void remove(const QString& arg = {}, const QString& arg2 = {}) const { SettingDetail::remove(m_app, m_section, m_key, arg, arg2); }
    T defaultValue() const { return m_def; }

private:
    SettingApp m_app;
    const char* m_section;
    const char* m_key;
    T m_def;
};

// A switch, stored as one of two texts ("1"/"0" or "True"/"False"). Reading takes either
// pair and any whole number (not 0 is on), so a hand-edited file reads as meant.
template <>
class Setting<bool> {
public:
    constexpr Setting(SettingApp app, const char* section, const char* key, bool def, const char* on = "1",
                      const char* off = "0")
        : m_app(app), m_section(section), m_key(key), m_def(def), m_on(on), m_off(off)
    {
    }

    bool value(const QString& arg = {}, const QString& arg2 = {}) const;
    void set(bool v, const QString& arg = {}, const QString& arg2 = {}) const;

private:
    SettingApp m_app;
    const char* m_section;
    const char* m_key;
    bool m_def;
    const char* m_on;
    const char* m_off;
};
