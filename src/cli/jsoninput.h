#pragma once
// Reads the inputs of a generator from one JSON object (velmora-cli generate). Every
// reader answers false with a German message in *error when the value is there but of
// the wrong kind or out of range; an absent key leaves the target as it was.
#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

class JsonInput {
public:
    // Parses UTF-8 bytes. Empty input (or only blanks) reads as an empty object.
    bool parse(const QByteArray& bytes, QString* error);

    bool has(const QString& key) const { return m_obj.contains(key); }
    bool string(const QString& key, QString* out, QString* error) const;
    bool integer(const QString& key, int* out, int min, int max, QString* error) const;
    bool boolean(const QString& key, bool* out, QString* error) const;
    // A list of strings.
    bool strings(const QString& key, QStringList* out, QString* error) const;
    // False, with a message naming the first key that is not in `known`.
    bool onlyKnownKeys(const QStringList& known, QString* error) const;

    const QJsonObject& object() const { return m_obj; }

private:
    QJsonObject m_obj;
};
