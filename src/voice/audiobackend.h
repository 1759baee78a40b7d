#pragma once
// What the media control of the voice recorders drives: one open WAVE file that is
// played, rewound and recorded into, with the commands the recorders send ("Open",
// "Close", "Save", "Prev", record, play, stop) and a notice at the end of play.
//
// A recording goes into a temporary file in the format it is started with and
// replaces the open file only on "Save"; "Close" drops a recording that was not saved,
// so the voice file is never left half written, and a recording that cannot start
// leaves it as it was.
//
// The audio device lies behind a few protected calls: QtAudioBackend speaks to the
// system's audio server, FakeAudioBackend serves the tests.
#include "voice/wavefile.h"

#include <QObject>
#include <QString>
#include <memory>

class AudioBackend : public QObject {
    Q_OBJECT
public:
    enum class State { Closed, Stopped, Playing, Recording };

    explicit AudioBackend(QObject* parent = nullptr);
    ~AudioBackend() override;

    // "Open": the file that is played and that a saved recording replaces. It need not
    // exist yet. False for an empty path.
    bool open(const QString& path);
    // "Close": stops playing or recording; a recording not saved is dropped.
    void close();
    // Records into the open file, from its beginning, in `format`.
    bool record(const WaveFormat& format);
    // "Save": ends a recording and writes it onto the open file. Nothing to do, and
    // true, when there is no recording.
    bool save();
    // Plays the open file from the current place.
    bool play();
    // Stops playing (the place is kept) or recording (kept until saved or closed).
    void stop();
    // "Prev": back to the beginning.
    void prev();

    State state() const { return m_state; }
    bool isOpen() const { return m_state != State::Closed; }
    QString fileName() const { return m_path; }
    // A German sentence about the last command that failed.
    QString errorString() const { return m_error; }
    bool hasRecording() const;
    // Seconds recorded so far, or the place reached in the file while playing.
    double seconds() const;

signals:
    void stateChanged(AudioBackend::State state);
    // The end of the file was reached while playing.
    void playEnded();
    // Playing or recording broke off by itself (a device that went away, a full disk).
    void failed(const QString& message);

protected:
    // The device layer. startCapture() begins to deliver samples through captured();
    // stopCapture() delivers what is left before it returns.
    virtual bool startCapture(const WaveFormat& format, QString* error) = 0;
    virtual void stopCapture() = 0;
    // Plays `source` (interleaved 16-bit samples in `format`'s rate and channels) from its
    // current place; the device calls playbackReachedEnd() when it has run dry.
    virtual bool startPlayback(WaveReader* source, QString* error) = 0;
    virtual void stopPlayback() = 0;

    void capturedInt16(const qint16* samples, qint64 frames);
    void capturedFloat(const float* samples, qint64 frames);
    void playbackReachedEnd();
    void deviceFailed(const QString& message);

    // Each command, as the recorders send it (the fake backend keeps a log).
    virtual void commandSent(const QString&) { }

private:
    void setState(State s);
    bool fail(const QString& message);
    void endCapture();

    State m_state = State::Closed;
    QString m_path;
    QString m_error;
    std::unique_ptr<WaveRecording> m_recording;
    std::unique_ptr<WaveReader> m_reader;
};
