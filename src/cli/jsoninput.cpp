/*
 * Wraps one parsed JSON object and reads typed fields from it by key. Each reader returns true for
 * an absent key and writes its target only when the value is valid, so targets keep their
 * defaults.
 */
#include "cli/jsoninput.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <cmath>

bool JsonInput::parse(const QByteArray& bytes, QString* error)
{
    // Blank input becomes an empty object, so a generator run with no steps still reads its
    // defaults.
    if (bytes.trimmed().isEmpty()) {
        m_obj = {};
        return true;
    }
    QJsonParseError pe {};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &pe);
    if (pe.error != QJsonParseError::NoError) {
        *error = QStringLiteral("Die Eingabe ist kein gültiges JSON (Zeichen %1: %2).")
                     .arg(pe.offset)
                     .arg(pe.errorString());
        return false;
    }
    if (!doc.isObject()) {
        *error = QStringLiteral("Die Eingabe muss ein JSON-Objekt sein ({ ... }).");
        return false;
    }
    m_obj = doc.object();
    return true;
}

bool JsonInput::string(const QString& key, QString* out, QString* error) const
{
    const auto it = m_obj.constFind(key);
    if (it == m_obj.constEnd())
        return true;
    if (!it->isString()) {
        *error = QStringLiteral("Das Feld \"%1\" muss ein Text sein.").arg(key);
        return false;
    }
    *out = it->toString();
    return true;
}

bool JsonInput::integer(const QString& key, int* out, int min, int max, QString* error) const
{
    const auto it = m_obj.constFind(key);
    if (it == m_obj.constEnd())
        return true;
    // Every JSON number is a double here, so an integer must be a whole number within [min, max].
    // For example, 3.0 gives 3, while 2.5 or 1e10 fails with min 0 and max 100. A value that is
    // not a number yields NaN, but isDouble rejects it first anyway.
    const double d = it->toDouble(std::nan(""));
    if (!it->isDouble() || std::floor(d) != d || d < min || d > max) {
        *error = QStringLiteral("Das Feld \"%1\" muss eine ganze Zahl von %2 bis %3 sein.").arg(key).arg(min).arg(max);
        return false;
    }
    *out = int(d);
    return true;
}

bool JsonInput::boolean(const QString& key, bool* out, QString* error) const
{
    const auto it = m_obj.constFind(key);
    if (it == m_obj.constEnd())
        return true;
    if (!it->isBool()) {
        *error = QStringLiteral("Das Feld \"%1\" muss true oder false sein.").arg(key);
        return false;
    }
    *out = it->toBool();
    return true;
}

bool JsonInput::strings(const QString& key, QStringList* out, QString* error) const
{
    const auto it = m_obj.constFind(key);
    if (it == m_obj.constEnd())
        return true;
    // The list is built aside, so a bad element leaves *out as it was. An empty array gives an
    // empty list.
    QStringList list;
    bool ok = it->isArray();
    if (ok)
        for (const QJsonValue& v : it->toArray()) {
            if (!v.isString()) {
                ok = false;
                break;
            }
            list << v.toString();
        }
    if (!ok) {
        *error = QStringLiteral("Das Feld \"%1\" muss eine Liste von Texten sein.").arg(key);
        return false;
    }
    *out = list;
    return true;
}

bool JsonInput::onlyKnownKeys(const QStringList& known, QString* error) const
{
    // Stops at the first unknown key in the object's iteration order, which need not be the order
    // of the input.
    for (auto it = m_obj.constBegin(); it != m_obj.constEnd(); ++it)
        if (!known.contains(it.key())) {
            *error = QStringLiteral("Unbekanntes Feld \"%1\" (bekannt: %2).").arg(it.key(), known.join(QStringLiteral(", ")));
            return false;
        }
    return true;
}
