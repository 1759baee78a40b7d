#pragma once
// The audio backend on Qt Multimedia: records from the system's default input with
// QAudioSource (push mode) and plays to the default output with QAudioSink, both in the
// rate and channel count of the WAVE file; libsndfile converts the samples to and from
// the file's own encoding.
#include "voice/audiobackend.h"

#include <QByteArray>
#include <QPointer>

class QAudioSink;
class QAudioSource;
class QIODevice;
class QTimer;

class QtAudioBackend : public AudioBackend {
    Q_OBJECT
public:
    explicit QtAudioBackend(QObject* parent = nullptr);
    ~QtAudioBackend() override;

    // The system offers a device to record from.
    static bool hasInputDevice();
    // Records from the input of this id instead of the default one (as long as it exists).
    void setInputDevice(const QByteArray& id) { m_inputId = id; }
    // Microseconds the output had played when the last playing ended.
    qint64 lastPlayedUSecs() const { return m_lastPlayed; }

protected:
    bool startCapture(const WaveFormat& format, QString* error) override;
    void stopCapture() override;
    bool startPlayback(WaveReader* source, QString* error) override;
    void stopPlayback() override;

private:
    void pullCaptured();
    // The devices have no parent and go by deleteLater() (or at once when `now`): a
    // pulse device runs the event loop while it stops, and a pending deferred delete of
    // a child would then destroy it twice. Release may run inside the device's signal.
    void releaseSource(bool now = false);
    void releaseSink(bool now = false);

    QByteArray m_inputId;
    QAudioSource* m_source = nullptr;
    // Owned by m_source and deleted when it stops: read what is left before.
    QPointer<QIODevice> m_captureIo;
    // Qt 6.4's PulseAudio input does not always signal readyRead in push mode: the
    // device is also read every 50 ms.
    QTimer* m_capturePoll = nullptr;
    bool m_captureFloat = false;
    int m_bytesPerFrame = 0;
    QByteArray m_partial;
    void drain();

    QAudioSink* m_sink = nullptr;
    WaveReader* m_playing = nullptr;
    // The sink runs dry (IdleState) while its last buffer still sounds: the end is
    // reported once the sink has played what it was given.
    QTimer* m_drainPoll = nullptr;
    qint64 m_expectedUSecs = 0;
    qint64 m_lastUSecs = -1;
    int m_stalls = 0;
    qint64 m_lastPlayed = 0;
};
