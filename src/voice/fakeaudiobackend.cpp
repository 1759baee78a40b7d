/*
 * Implements the device hooks without hardware: capture and playback only set a flag or keep a
 * source pointer, and the test drives data through feedTone, finishPlaying and breakDevice, which
 * call the base class's callbacks. With noDevice set, both start hooks fail with a German message.
 */
#include "voice/fakeaudiobackend.h"

#include <QCoreApplication>
#include <cmath>
#include <vector>

FakeAudioBackend::FakeAudioBackend(QObject* parent)
    : AudioBackend(parent)
{
}

FakeAudioBackend::~FakeAudioBackend()
{
    m_capturing = false;
    m_source = nullptr;
}

QString FakeAudioBackend::noDeviceMessage()
{
    return QCoreApplication::translate("AudioBackend", "Es wurde kein Aufnahmegerät gefunden.");
}

bool FakeAudioBackend::startCapture(const WaveFormat& format, QString* error)
{
    if (noDevice) {
        *error = noDeviceMessage();
        return false;
    }
    m_format = format;
    m_capturing = true;
    return true;
}

void FakeAudioBackend::stopCapture()
{
    m_capturing = false;
}

void FakeAudioBackend::feedTone(qint64 frames)
{
    if (!m_capturing)
        return;
    // The phase carries on across calls, so fed pieces join into one continuous tone; every
    // channel of a frame gets the same value.
    const int ch = m_format.channels;
    std::vector<float> buf(size_t(frames) * size_t(ch));
    for (qint64 i = 0; i < frames; ++i, ++m_phase) {
        // At 44100 Hz one period takes about 100 frames; 0.5 is half of full scale.
        const float v = 0.5f * float(std::sin(2.0 * M_PI * 440.0 * double(m_phase) / m_format.sampleRate));
        for (int c = 0; c < ch; ++c)
            buf[size_t(i * ch + c)] = v;
    }
    capturedFloat(buf.data(), frames);
}

bool FakeAudioBackend::startPlayback(WaveReader* source, QString* error)
{
    if (noDevice) {
        *error = QCoreApplication::translate("AudioBackend", "Es wurde kein Wiedergabegerät gefunden.");
        return false;
    }
    m_source = source;
    return true;
}

void FakeAudioBackend::stopPlayback()
{
    m_source = nullptr;
}

void FakeAudioBackend::finishPlaying()
{
    if (!m_source)
        return;
    const QByteArray rest = m_source->readAll();
    // Counts the whole frames in the remaining bytes.
    m_played = rest.size() / m_source->bytesPerFrame();
    // The base class calls stopPlayback(), which clears m_source, so a second call does nothing.
    playbackReachedEnd();
}

void FakeAudioBackend::breakDevice()
{
    deviceFailed(QCoreApplication::translate("AudioBackend", "Das Audiogerät ist nicht mehr verfügbar."));
}
