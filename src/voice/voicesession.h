#pragma once
// What both voice recorders do alike with the selected line: selecting it opens its
// voice file in the media control; "Datei erstellen" copies the template onto it;
// "Datei löschen" deletes it; the record button records it anew in the template's
// format, the stop button saves the recording, and the end of play rewinds. The
// existence mark of the line (a check box, a column) decides which buttons are on.
#include "voice/audiobackend.h"
#include "voice/voicefolder.h"

class VoiceSession {
public:
    explicit VoiceSession(AudioBackend& media, const VoiceFolder& folder = VoiceFolder());

    const VoiceFolder& folder() const { return m_folder; }
    AudioBackend& media() const { return m_media; }

    // The entry selection: "Close", then "Open" on the entry's file. No entry (an empty
    // name) leaves the media control closed.
    void select(const QString& fileName);

    // The button rules: with the line's file marked as existing "Datei erstellen" is
    // off, "Datei löschen" and the media control's play, stop and record buttons on;
    // otherwise the other way round.
    struct Buttons {
        bool create = false;
        bool remove = false;
        bool media = false;
    };
    static Buttons buttonRules(bool markedExisting);

    // "Datei erstellen" for a selected line: the template copied onto its file
    // (replacing it), then the file selected. The box to show: the file's full path, a
    // line break and "wurde erstellt." when the file exists afterwards, or "wurde nicht
    // erstellt." and the reason, as an error.
    struct Box {
        QString text;
        bool error = false;
    };
    Box create(const QString& fileName);

    // "Datei löschen" for a selected line: "Close", and the file deleted when it is
    // marked as existing. True when the mark is to be cleared; false, with a German
    // message, when the file is still there.
    bool remove(const QString& fileName, bool markedExisting, QString* error = nullptr);

    // The record button: "Close", "Open" on the line's file and a recording in the
    // template's format. False, with a German message, when it cannot start; the voice
    // file is untouched then.
    bool record(const QString& fileName, QString* error = nullptr);
    // The stop button: "Save", so that a recording reaches the file.
    bool stopped(QString* error = nullptr);
    // The end of play: "Prev", so that the next play starts at the beginning.
    void playEnded();

    // The path a line's voice file has or gets.
    QString pathOf(const QString& fileName) const;

private:
    AudioBackend& m_media;
    VoiceFolder m_folder;
};
