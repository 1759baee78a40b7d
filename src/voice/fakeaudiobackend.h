#pragma once
// An audio backend without a device, for tests: it keeps a log of the commands sent,
// records what the test feeds it, and plays until the test says the end is reached.
// With `noDevice` set it behaves as a machine without any audio device.
#include "voice/audiobackend.h"

#include <QStringList>

class FakeAudioBackend : public AudioBackend {
    Q_OBJECT
public:
    explicit FakeAudioBackend(QObject* parent = nullptr);
    ~FakeAudioBackend() override;

    // "Open <path>", "Close", "Record", "Save", "Play", "Stop", "Prev", in order.
    QStringList commands;
    bool noDevice = false;

    bool capturing() const { return m_capturing; }
    bool playing() const { return m_source != nullptr; }
    // Delivers `frames` frames of a 440 Hz tone at half scale while recording.
    void feedTone(qint64 frames);
    // Reads what is left of the file being played and reports its end.
    void finishPlaying();
    // Samples read by the last finishPlaying().
    qint64 playedFrames() const { return m_played; }
    // The device breaks off (a headset pulled out).
    void breakDevice();

    static QString noDeviceMessage();

protected:
    bool startCapture(const WaveFormat& format, QString* error) override;
    void stopCapture() override;
    bool startPlayback(WaveReader* source, QString* error) override;
    void stopPlayback() override;
    void commandSent(const QString& command) override { commands << command; }

private:
    bool m_capturing = false;
    WaveFormat m_format;
    qint64 m_phase = 0;
    WaveReader* m_source = nullptr;
    qint64 m_played = 0;
};
