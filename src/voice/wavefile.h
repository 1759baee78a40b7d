#pragma once
// WAVE files through libsndfile. Nothing here writes a header by hand: the format of a
// file is read, its samples are streamed for playing, and a recording is written into a
// temporary file first and replaces its target only when it is saved, so that a failed
// or dropped recording never touches the voice file.
#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <memory>

struct WaveFormat {
    int sampleRate = 0;
    int channels = 0;
    // libsndfile's format: the container and the sample encoding (SF_FORMAT_WAV | ...).
    int sndfileFormat = 0;

    bool isValid() const { return sampleRate > 0 && channels > 0 && sndfileFormat != 0; }
    // "44100 Hz, Mono, 16 Bit PCM" and the like, for messages.
    QString describe() const;
    // libsndfile can write a file in this format.
    bool isWritable() const;
    friend bool operator==(const WaveFormat&, const WaveFormat&) = default;
};

namespace WaveFile {

enum class Status { Ok, Missing, Unreadable, NotWave };

// The format of a RIFF WAVE file (plain or extensible). `frames` gets its length.
Status readFormat(const QString& path, WaveFormat* format, qint64* frames = nullptr);
// The same for the bytes of a whole file.
Status formatOf(const QByteArray& bytes, WaveFormat* format, qint64* frames = nullptr);
// Writes `frames` frames of silence in `format` to `path` (the template tool).
bool writeSilence(const QString& path, const WaveFormat& format, qint64 frames, QString* error = nullptr);

// Every sample of a file as float, interleaved (tests and the integration check).
Status readAllFloat(const QString& path, WaveFormat* format, QList<float>* samples);

} // namespace WaveFile

// A WAVE file read as interleaved signed 16-bit samples in host order, whatever its
// own encoding: the device an audio output pulls from. Seeks are in bytes of that
// stream; only whole frames are handed out.
class WaveReader : public QIODevice {
    Q_OBJECT
public:
    explicit WaveReader(QObject* parent = nullptr);
    ~WaveReader() override;

    // Opens the file for reading; false when it is not a WAVE file libsndfile reads.
    WaveFile::Status openFile(const QString& path);
    const WaveFormat& format() const { return m_format; }
    qint64 frames() const { return m_frames; }
    qint64 bytesPerFrame() const { return qint64(m_format.channels) * 2; }

    bool isSequential() const override { return false; }
    qint64 size() const override;
    bool seek(qint64 pos) override;
    void close() override;
    bool atEnd() const override;

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    struct Impl;
    std::unique_ptr<Impl> d;
    WaveFormat m_format;
    qint64 m_frames = 0;
};

// A recording under way: samples go into a temporary WAVE file in the given format;
// commit() writes that file onto its target in one step, discard() drops it.
class WaveRecording {
public:
    WaveRecording();
    ~WaveRecording(); // discards what was not committed
    WaveRecording(const WaveRecording&) = delete;
    WaveRecording& operator=(const WaveRecording&) = delete;

    bool begin(const WaveFormat& format, QString* error = nullptr);
    bool isActive() const;
    const WaveFormat& format() const { return m_format; }
    // Interleaved samples of the format's channel count; false when writing failed (a
    // full disk). libsndfile converts them to the file's encoding.
    bool writeInt16(const qint16* samples, qint64 frames);
    bool writeFloat(const float* samples, qint64 frames);
    qint64 frames() const { return m_frames; }
    double seconds() const;

    // Finishes the file and writes it onto `target` (replacing it); the recording is
    // over either way.
    bool commit(const QString& target, QString* error = nullptr);
    void discard();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
    WaveFormat m_format;
    qint64 m_frames = 0;
};
