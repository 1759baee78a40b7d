#pragma once
// The speech folder and the template of both voice recorders: the folder "Speech" and
// the file "Standart.WAV" in the program folder. A voice file lies directly in the
// speech folder under the name of its line plus ".wav"; as the game resolves names
// without regard to letter case, an existing file in another case is that line's file.
#include "voice/wavefile.h"

#include <QHash>
#include <QString>

class VoiceFolder {
public:
    // The program folder's speech folder and template.
    VoiceFolder();
    VoiceFolder(const QString& speechFolder, const QString& templateFile);

    const QString& speechFolder() const { return m_speech; }
    const QString& templateFile() const { return m_template; }

    // Creates the speech folder when it is missing; false (with a German message) when
    // it can neither be found nor made.
    bool ensureSpeechFolder(QString* error = nullptr) const;

    // A name a voice file may have: not empty, no folder separators, not "." or "..", no
    // control characters. Anything else would reach outside the speech folder.
    static bool isPlainFileName(const QString& name);

    // The path of the voice file `fileName`: the existing file of that name (exact
    // first, else in any letter case), or the exact name in the speech folder when none
    // exists. Empty for a name that is not a plain file name.
    QString pathFor(const QString& fileName) const;
    bool exists(const QString& fileName) const;

    // The speech folder read once, for many lookups (building a long list).
    class Listing {
    public:
        bool exists(const QString& fileName) const;

    private:
        friend class VoiceFolder;
        QHash<QString, bool> m_upper; // upper-cased names of the regular files
    };
    Listing listing() const;

    // The template: read and checked to be a WAVE file. On failure `error` gets a
    // German sentence naming the template.
    bool readTemplate(QByteArray* bytes, WaveFormat* format, QString* error) const;
    bool templateFormat(WaveFormat* format, QString* error) const;

    // Copies the template onto the voice file, replacing it in one step; false with a
    // German reason when the template is unusable or the file cannot be written.
    bool createFromTemplate(const QString& fileName, QString* reason = nullptr) const;
    // Deletes the voice file; true when it is gone afterwards.
    bool remove(const QString& fileName, QString* error = nullptr) const;

private:
    QString m_speech;
    QString m_template;
};
