/*
 * Runs the command state machine of AudioBackend. Each public command first reports itself through
 * commandSent, clears the last error, checks State and then calls the subclass's device hooks; a
 * failure stores its sentence through fail() and returns false. m_recording holds a recording not
 * yet committed and m_reader a reader of the open file; save and close reset both. The device
 * callbacks act only in the matching state.
 */
#include "voice/audiobackend.h"

AudioBackend::AudioBackend(QObject* parent)
    : QObject(parent)
{
}

// The device layer stops its own devices in its destructor; what is left here is
// dropped: an unsaved recording never reaches the file.
AudioBackend::~AudioBackend() = default;

void AudioBackend::setState(State s)
{
    // Listeners are told only of real changes, so repeated stops do not re-notify them.
    if (m_state == s)
        return;
    m_state = s;
    emit stateChanged(s);
}

bool AudioBackend::fail(const QString& message)
{
    m_error = message;
    return false;
}

void AudioBackend::endCapture()
{
    if (m_state == State::Recording) {
        stopCapture();
        setState(State::Stopped);
    }
}

bool AudioBackend::open(const QString& path)
{
    // Logged before any check, so a failing command still appears in the log.
    commandSent(QStringLiteral("Open ") + path);
    if (m_state != State::Closed)
        close();
    m_error.clear();
    if (path.isEmpty())
        return fail(tr("Es wurde keine Datei angegeben."));
    m_path = path;
    setState(State::Stopped);
    return true;
}

void AudioBackend::close()
{
    commandSent(QStringLiteral("Close"));
    if (m_state == State::Recording)
        stopCapture();
    else if (m_state == State::Playing)
        stopPlayback();
    m_recording.reset();
    m_reader.reset();
    m_path.clear();
    setState(State::Closed);
}

bool AudioBackend::record(const WaveFormat& format)
{
    commandSent(QStringLiteral("Record"));
    m_error.clear();
    if (m_state == State::Closed)
        return fail(tr("Es ist keine Datei geöffnet."));
    // Already recording: true, without restarting the recording.
    if (m_state == State::Recording)
        return true;
    // A playing file is stopped first, so only one device direction is active.
    if (m_state == State::Playing) {
        stopPlayback();
        setState(State::Stopped);
    }
    auto rec = std::make_unique<WaveRecording>();
    QString why;
    // The temporary recording is prepared before the device starts; when either step fails the
    // state stays as it was (Stopped).
    if (!rec->begin(format, &why))
        return fail(why);
    m_recording = std::move(rec);
    if (!startCapture(format, &why)) {
        m_recording.reset();
        return fail(why);
    }
    setState(State::Recording);
    return true;
}

bool AudioBackend::save()
{
    commandSent(QStringLiteral("Save"));
    m_error.clear();
    // Stopping the capture first makes the last samples stopCapture() delivers reach the recording
    // before it is committed.
    endCapture();
    if (!m_recording)
        return true;
    QString why;
    const bool ok = m_recording->commit(m_path, &why);
    // Dropped whether or not the commit worked, so a failed save cannot be retried.
    m_recording.reset();
    // The file has changed (or a reader would read the old one): read it anew.
    m_reader.reset();
    if (!ok)
        return fail(tr("Die Aufnahme konnte nicht gespeichert werden:") + u'\n' + m_path + u'\n' + why);
    return true;
}

bool AudioBackend::play()
{
    commandSent(QStringLiteral("Play"));
    m_error.clear();
    if (m_state == State::Closed)
        return fail(tr("Es ist keine Datei geöffnet."));
    if (m_state == State::Playing)
        return true;
    if (m_state == State::Recording)
        return fail(tr("Während einer Aufnahme kann nicht abgespielt werden."));
    // The reader is opened lazily on the first play after open or save; any failure leaves the
    // state Stopped and m_reader empty.
    if (!m_reader) {
        auto reader = std::make_unique<WaveReader>();
        switch (reader->openFile(m_path)) {
        case WaveFile::Status::Ok:
            break;
        case WaveFile::Status::Missing:
            return fail(tr("Die Datei gibt es nicht:") + u'\n' + m_path);
        case WaveFile::Status::NotWave:
            return fail(tr("Die Datei ist keine WAVE-Datei:") + u'\n' + m_path);
        case WaveFile::Status::Unreadable:
            return fail(tr("Die Datei kann nicht gelesen werden:") + u'\n' + m_path);
        }
        m_reader = std::move(reader);
    }
    // A file played to its end starts again from its beginning.
    if (m_reader->atEnd())
        m_reader->seek(0);
    QString why;
    if (!startPlayback(m_reader.get(), &why))
        return fail(why);
    setState(State::Playing);
    return true;
}

void AudioBackend::stop()
{
    commandSent(QStringLiteral("Stop"));
    if (m_state == State::Playing) {
        stopPlayback();
        setState(State::Stopped);
    } else {
        // In Stopped or Closed this does nothing.
        endCapture();
    }
}

void AudioBackend::prev()
{
    commandSent(QStringLiteral("Prev"));
    if (m_state == State::Playing) {
        stopPlayback();
        setState(State::Stopped);
    }
    // Without a reader there is nothing to rewind: the next play opens the file at its start.
    if (m_reader)
        m_reader->seek(0);
}

bool AudioBackend::hasRecording() const
{
    return m_recording && m_recording->isActive();
}

double AudioBackend::seconds() const
{
    if (m_recording && m_recording->isActive())
        return m_recording->seconds();
    if (m_reader && m_reader->format().sampleRate > 0)
        return double(m_reader->pos() / m_reader->bytesPerFrame()) / m_reader->format().sampleRate;
    return 0.0;
}

void AudioBackend::capturedInt16(const qint16* samples, qint64 frames)
{
    // Samples arriving outside Recording, or after deviceFailed dropped the recording, are
    // ignored; a failed write goes through deviceFailed.
    if (m_state == State::Recording && m_recording && !m_recording->writeInt16(samples, frames))
        deviceFailed(tr("Die Aufnahme konnte nicht geschrieben werden (ist die Festplatte voll?)."));
}

void AudioBackend::capturedFloat(const float* samples, qint64 frames)
{
    if (m_state == State::Recording && m_recording && !m_recording->writeFloat(samples, frames))
        deviceFailed(tr("Die Aufnahme konnte nicht geschrieben werden (ist die Festplatte voll?)."));
}

void AudioBackend::playbackReachedEnd()
{
    if (m_state != State::Playing)
        return;
    stopPlayback();
    // The state is Stopped before playEnded, so its listeners see the stopped state.
    setState(State::Stopped);
    emit playEnded();
}

void AudioBackend::deviceFailed(const QString& message)
{
    // A broken recording is dropped: the voice file keeps what it held.
    if (m_state == State::Recording) {
        m_recording.reset(); // first: what stopCapture() still delivers goes nowhere
        stopCapture();
    } else if (m_state == State::Playing) {
        stopPlayback();
    }
    // A closed backend stays Closed.
    if (m_state != State::Closed)
        setState(State::Stopped);
    m_error = message;
    emit failed(message);
}
