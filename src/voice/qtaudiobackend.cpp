/*
 * Records and plays voice files through Qt Multimedia. startCapture opens a push-mode QAudioSource
 * in the template's rate and channel count, as Int16 or else Float; readyRead and a 50 ms timer
 * both run pullCaptured, which passes only whole frames on to capturedInt16 or capturedFloat and
 * keeps the rest in m_partial. startPlayback lets a QAudioSink pull from the WaveReader; once the
 * sink idles at the end of the data, drain polls every 30 ms until the expected time has been
 * played or progress stalls, then reports playbackReachedEnd. releaseSource and releaseSink detach
 * every signal before stopping a device, so a deliberate stop is never reported as a failure.
 */
#include "voice/qtaudiobackend.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QAudioSource>
#include <QMediaDevices>
#include <QTimer>

QtAudioBackend::QtAudioBackend(QObject* parent)
    : AudioBackend(parent)
    , m_capturePoll(new QTimer(this))
    , m_drainPoll(new QTimer(this))
{
    m_capturePoll->setInterval(50);
    connect(m_capturePoll, &QTimer::timeout, this, &QtAudioBackend::pullCaptured);
    m_drainPoll->setInterval(30);
    connect(m_drainPoll, &QTimer::timeout, this, &QtAudioBackend::drain);
}

QtAudioBackend::~QtAudioBackend()
{
    // With now set, both devices are deleted before the destructor returns instead of by a later
    // deferred delete.
    releaseSource(true);
    releaseSink(true);
}

bool QtAudioBackend::hasInputDevice()
{
    return !QMediaDevices::defaultAudioInput().isNull();
}

bool QtAudioBackend::startCapture(const WaveFormat& format, QString* error)
{
    releaseSource();
    QAudioDevice device = QMediaDevices::defaultAudioInput();
    // A chosen input replaces the default only while it is among the current inputs; otherwise the
    // default device stays.
    if (!m_inputId.isEmpty())
        for (const QAudioDevice& d : QMediaDevices::audioInputs())
            if (d.id() == m_inputId)
                device = d;
    if (device.isNull()) {
        *error = tr("Es wurde kein Aufnahmegerät gefunden.");
        return false;
    }
    QAudioFormat f;
    f.setSampleRate(format.sampleRate);
    f.setChannelCount(format.channels);
    f.setSampleFormat(QAudioFormat::Int16);
    // Rate and channel count are never changed; only the sample format falls back from Int16 to
    // Float.
    if (!device.isFormatSupported(f))
        f.setSampleFormat(QAudioFormat::Float);
    if (!device.isFormatSupported(f)) {
        *error = tr("Das Aufnahmegerät \"%1\" kann nicht im Format der Vorlage (%2) aufnehmen.")
                     .arg(device.description(), format.describe());
        return false;
    }
    m_captureFloat = f.sampleFormat() == QAudioFormat::Float;
    // For example, stereo Int16 gives 4 bytes per frame. pullCaptured divides by this value, and
    // it is set before m_captureIo exists.
    m_bytesPerFrame = f.bytesPerFrame();
    // Drops a partial frame left over from an earlier capture.
    m_partial.clear();
    m_source = new QAudioSource(device, f);
    m_captureIo = m_source->start();
    if (!m_captureIo || m_source->error() != QAudio::NoError) {
        releaseSource();
        *error = tr("Die Aufnahme konnte nicht gestartet werden (Gerät \"%1\").").arg(device.description());
        return false;
    }
    connect(m_captureIo, &QIODevice::readyRead, this, &QtAudioBackend::pullCaptured);
    m_capturePoll->start();
    connect(m_source, &QAudioSource::stateChanged, this, [this](QAudio::State s) {
        // Only a stop with an error reaches this point. releaseSource disconnects the source
        // before stopping it, so an intended stop never calls deviceFailed.
        if (s == QAudio::StoppedState && m_source && m_source->error() != QAudio::NoError)
            deviceFailed(tr("Die Aufnahme ist abgebrochen: das Aufnahmegerät antwortet nicht mehr."));
    });
    return true;
}

void QtAudioBackend::pullCaptured()
{
    if (!m_captureIo)
        return;
    m_partial += m_captureIo->readAll();
    // With 4 bytes per frame and 10 bytes buffered, 2 frames (8 bytes) are handed on and 2 bytes
    // wait for the next read.
    const qint64 frames = m_partial.size() / m_bytesPerFrame;
    if (frames <= 0)
        return;
    // Copied out first: a failed write stops the capture, which may touch m_partial.
    const QByteArray whole = m_partial.left(frames * m_bytesPerFrame);
    m_partial.remove(0, frames * m_bytesPerFrame);
    if (m_captureFloat)
        capturedFloat(reinterpret_cast<const float*>(whole.constData()), frames);
    else
        capturedInt16(reinterpret_cast<const qint16*>(whole.constData()), frames);
}

void QtAudioBackend::stopCapture()
{
    // The device hands out its pushed data only until it stops (stopping deletes it).
    pullCaptured();
    releaseSource();
}

void QtAudioBackend::releaseSource(bool now)
{
    if (!m_source)
        return;
    QAudioSource* s = m_source;
    // The member is cleared first, so the stateChanged lambda and any re-entrant call see no
    // source while it stops.
    m_source = nullptr;
    m_capturePoll->stop();
    if (m_captureIo)
        disconnect(m_captureIo, nullptr, this, nullptr);
    m_captureIo = nullptr;
    disconnect(s, nullptr, this, nullptr);
    s->stop();
    if (now)
        delete s;
    else
        s->deleteLater();
    // A trailing partial frame is discarded with the device.
    m_partial.clear();
}

bool QtAudioBackend::startPlayback(WaveReader* source, QString* error)
{
    releaseSink();
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) {
        *error = tr("Es wurde kein Wiedergabegerät gefunden.");
        return false;
    }
    QAudioFormat f;
    f.setSampleRate(source->format().sampleRate);
    f.setChannelCount(source->format().channels);
    f.setSampleFormat(QAudioFormat::Int16);
    if (!device.isFormatSupported(f)) {
        *error = tr("Das Wiedergabegerät \"%1\" kann dieses Format (%2) nicht abspielen.")
                     .arg(device.description(), source->format().describe());
        return false;
    }
    m_sink = new QAudioSink(device, f);
    m_playing = source;
    // This is the remaining playing time in microseconds. For example, 88200 bytes at 2 bytes per
    // frame and 44100 Hz give 44100 frames, which is 1000000 µs.
    m_expectedUSecs = (source->size() - source->pos()) / source->bytesPerFrame() * 1000000 / f.sampleRate();
    connect(m_sink, &QAudioSink::stateChanged, this, [this](QAudio::State s) {
        if (!m_sink)
            return;
        // The isActive check keeps a repeated IdleState from restarting the poll and resetting its
        // stall count. Setting m_lastUSecs to -1 keeps the first tick from counting as a stall.
        if (s == QAudio::IdleState && m_playing && m_playing->atEnd() && !m_drainPoll->isActive()) {
            m_lastUSecs = -1;
            m_stalls = 0;
            m_drainPoll->start();
        } else if (s == QAudio::StoppedState && m_sink->error() != QAudio::NoError)
            deviceFailed(tr("Die Wiedergabe ist abgebrochen: das Wiedergabegerät antwortet nicht mehr."));
    });
    m_sink->start(source);
    if (m_sink->error() != QAudio::NoError) {
        releaseSink();
        *error = tr("Die Wiedergabe konnte nicht gestartet werden (Gerät \"%1\").").arg(device.description());
        return false;
    }
    return true;
}

void QtAudioBackend::drain()
{
    if (!m_sink) {
        m_drainPoll->stop();
        return;
    }
    // Done when the sink has played the whole rest of the file, or when it has not
    // moved on for a while (a server that does not report the time played).
    const qint64 played = m_sink->processedUSecs();
    m_stalls = played == m_lastUSecs ? m_stalls + 1 : 0;
    m_lastUSecs = played;
    // Ten unchanged readings at 30 ms each end playback after about 300 ms without progress.
    if (played >= m_expectedUSecs || m_stalls >= 10) {
        m_drainPoll->stop();
        playbackReachedEnd();
    }
}

void QtAudioBackend::stopPlayback()
{
    releaseSink();
}

void QtAudioBackend::releaseSink(bool now)
{
    if (!m_sink)
        return;
    QAudioSink* s = m_sink;
    // The played time is taken before the stop and is what lastPlayedUSecs() returns afterwards.
    m_lastPlayed = s->processedUSecs();
    m_sink = nullptr;
    m_playing = nullptr;
    m_drainPoll->stop();
    disconnect(s, nullptr, this, nullptr);
    s->stop();
    if (now)
        delete s;
    else
        s->deleteLater();
}
