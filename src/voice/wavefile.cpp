/*
 * Connects libsndfile to Qt's I/O. A table of callbacks lets libsndfile read and write any
 * QIODevice, so files, in-memory buffers and temporary files go through the same code. The free
 * functions open a source, check that it is a WAVE with at least one channel and a positive rate,
 * copy out what they need and close it. WaveReader keeps such a handle open and converts on
 * reading to interleaved 16-bit samples, with positions in bytes of that converted stream.
 * WaveRecording writes into a temporary file and copies it onto its target only on commit.
 */
#include "voice/wavefile.h"

#include "base/textfile.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <sndfile.h>
#include <vector>

namespace {

// libsndfile reads and writes through a QIODevice, so that paths are Qt's on every
// platform and a file in memory is read the same way.
sf_count_t ioLength(void* user)
{
    return static_cast<QIODevice*>(user)->size();
}

sf_count_t ioSeek(sf_count_t offset, int whence, void* user)
{
    auto* io = static_cast<QIODevice*>(user);
    // The offset is made absolute before seeking: for example, -8 with SEEK_END on a 1000-byte
    // device gives 992.
    qint64 pos = offset;
    if (whence == SEEK_CUR)
        pos += io->pos();
    else if (whence == SEEK_END)
        pos += io->size();
    if (pos < 0 || !io->seek(pos))
        return -1;
    return io->pos();
}

sf_count_t ioRead(void* ptr, sf_count_t count, void* user)
{
    const qint64 n = static_cast<QIODevice*>(user)->read(static_cast<char*>(ptr), count);
    // A Qt read error (-1) is passed on as zero bytes, never as a negative count.
    return n < 0 ? 0 : n;
}

sf_count_t ioWrite(const void* ptr, sf_count_t count, void* user)
{
    const qint64 n = static_cast<QIODevice*>(user)->write(static_cast<const char*>(ptr), count);
    return n < 0 ? 0 : n;
}

sf_count_t ioTell(void* user)
{
    return static_cast<QIODevice*>(user)->pos();
}

// One table serves every open below, because the device itself travels as the user pointer.
SF_VIRTUAL_IO g_io = { ioLength, ioSeek, ioRead, ioWrite, ioTell };

bool isWave(int format)
{
    // Only the container type is compared, so the encoding in the sub-mask may be anything
    // libsndfile reads.
    const int major = format & SF_FORMAT_TYPEMASK;
    return major == SF_FORMAT_WAV || major == SF_FORMAT_WAVEX;
}

WaveFile::Status openForReading(QIODevice* io, SNDFILE** out, SF_INFO* info)
{
    *info = SF_INFO {};
    SNDFILE* f = sf_open_virtual(&g_io, SFM_READ, info, io);
    if (!f)
        return WaveFile::Status::NotWave;
    // A source that libsndfile opens but that is another container, or that reports no channels or
    // no rate, is closed again and counted as NotWave.
    if (!isWave(info->format) || info->channels < 1 || info->samplerate < 1) {
        sf_close(f);
        return WaveFile::Status::NotWave;
    }
    *out = f;
    return WaveFile::Status::Ok;
}

WaveFile::Status openFileForReading(QFile& file, SNDFILE** out, SF_INFO* info)
{
    const QFileInfo fi(file.fileName());
    // Missing and Unreadable are told apart from NotWave, which comes only from the content.
    if (!fi.exists())
        return WaveFile::Status::Missing;
    // Only regular files: a pipe or a device would block or never end.
    if (!fi.isFile() || !file.open(QIODevice::ReadOnly))
        return WaveFile::Status::Unreadable;
    return openForReading(&file, out, info);
}

WaveFormat formatFrom(const SF_INFO& info)
{
    WaveFormat f;
    f.sampleRate = info.samplerate;
    f.channels = info.channels;
    f.sndfileFormat = info.format;
    return f;
}

SF_INFO infoFrom(const WaveFormat& f)
{
    SF_INFO info {};
    info.samplerate = f.sampleRate;
    info.channels = f.channels;
    info.format = f.sndfileFormat;
    return info;
}

QString encodingName(int format)
{
    switch (format & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_PCM_U8:
        return QStringLiteral("8 Bit PCM");
    case SF_FORMAT_PCM_16:
        return QStringLiteral("16 Bit PCM");
    case SF_FORMAT_PCM_24:
        return QStringLiteral("24 Bit PCM");
    case SF_FORMAT_PCM_32:
        return QStringLiteral("32 Bit PCM");
    case SF_FORMAT_FLOAT:
        return QStringLiteral("32 Bit Gleitkomma");
    case SF_FORMAT_DOUBLE:
        return QStringLiteral("64 Bit Gleitkomma");
    case SF_FORMAT_ULAW:
        return QStringLiteral("µ-law");
    case SF_FORMAT_ALAW:
        return QStringLiteral("A-law");
    case SF_FORMAT_IMA_ADPCM:
        return QStringLiteral("IMA ADPCM");
    case SF_FORMAT_MS_ADPCM:
        return QStringLiteral("MS ADPCM");
    case SF_FORMAT_GSM610:
        return QStringLiteral("GSM 6.10");
    default:
        // Any other encoding is shown by its sub-format code in hex.
        return QStringLiteral("Kodierung 0x%1").arg(format & SF_FORMAT_SUBMASK, 0, 16);
    }
}

} // namespace

QString WaveFormat::describe() const
{
    // For example, rate 44100, 1 channel and WAV|PCM_16 give "44100 Hz, Mono, 16 Bit PCM", and 6
    // channels give "6 Kanäle".
    const QString ch = channels == 1 ? QStringLiteral("Mono")
        : channels == 2              ? QStringLiteral("Stereo")
                                     : QStringLiteral("%1 Kanäle").arg(channels);
    return QStringLiteral("%1 Hz, %2, %3").arg(sampleRate).arg(ch, encodingName(sndfileFormat));
}

bool WaveFormat::isWritable() const
{
    if (!isValid())
        return false;
    SF_INFO info = infoFrom(*this);
    // sf_format_check asks libsndfile whether this rate, channel count and format can be written,
    // without opening anything.
    return sf_format_check(&info) != 0;
}

namespace WaveFile {

Status readFormat(const QString& path, WaveFormat* format, qint64* frames)
{
    QFile file(path);
    SNDFILE* f = nullptr;
    SF_INFO info;
    const Status s = openFileForReading(file, &f, &info);
    if (s != Status::Ok)
        return s;
    if (format)
        *format = formatFrom(info);
    if (frames)
        *frames = info.frames;
    sf_close(f);
    return Status::Ok;
}

Status formatOf(const QByteArray& bytes, WaveFormat* format, qint64* frames)
{
    // QBuffer takes a pointer to a modifiable array, so the const input is wrapped in a local.
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    SNDFILE* f = nullptr;
    SF_INFO info;
    const Status s = openForReading(&buffer, &f, &info);
    if (s != Status::Ok)
        return s;
    if (format)
        *format = formatFrom(info);
    if (frames)
        *frames = info.frames;
    sf_close(f);
    return Status::Ok;
}

bool writeSilence(const QString& path, const WaveFormat& format, qint64 frames, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite | QIODevice::Truncate)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    SF_INFO info = infoFrom(format);
    SNDFILE* f = sf_open_virtual(&g_io, SFM_WRITE, &info, &file);
    if (!f) {
        if (error)
            *error = QString::fromUtf8(sf_strerror(nullptr));
        return false;
    }
    // One zero per channel per frame: the template's 4410 mono frames give 4410 shorts.
    const std::vector<short> zeros(size_t(frames) * size_t(format.channels), 0);
    const bool ok = sf_writef_short(f, zeros.data(), frames) == frames;
    sf_close(f);
    if (!ok && error)
        *error = QStringLiteral("write failed");
    // Success needs every frame written and no error on the QFile, which also covers writes made
    // during sf_close.
    return ok && file.error() == QFileDevice::NoError;
}

Status readAllFloat(const QString& path, WaveFormat* format, QList<float>* samples)
{
    QFile file(path);
    SNDFILE* f = nullptr;
    SF_INFO info;
    const Status s = openFileForReading(file, &f, &info);
    if (s != Status::Ok)
        return s;
    if (format)
        *format = formatFrom(info);
    // The buffer is sized for the reported frame count and then shrunk to what was read, so a
    // short read yields fewer samples, not trailing zeros.
    samples->resize(qsizetype(info.frames) * info.channels);
    const sf_count_t got = sf_readf_float(f, samples->data(), info.frames);
    samples->resize(qsizetype(got) * info.channels);
    sf_close(f);
    return Status::Ok;
}

} // namespace WaveFile

// ---------------------------------------------------------------- WaveReader

struct WaveReader::Impl {
    QFile file;
    SNDFILE* snd = nullptr;
    std::vector<short> buffer;

    ~Impl() { release(); }
    void release()
    {
        // Used by the destructor and on open failures, it closes the libsndfile handle before the
        // QFile it reads through.
        if (snd)
            sf_close(snd);
        snd = nullptr;
        file.close();
    }
};

WaveReader::WaveReader(QObject* parent)
    : QIODevice(parent)
    , d(std::make_unique<Impl>())
{
}

WaveReader::~WaveReader()
{
    close();
}

WaveFile::Status WaveReader::openFile(const QString& path)
{
    close();
    d->file.setFileName(path);
    SF_INFO info;
    const WaveFile::Status s = openFileForReading(d->file, &d->snd, &info);
    if (s != WaveFile::Status::Ok) {
        d->release();
        return s;
    }
    m_format = formatFrom(info);
    m_frames = info.frames;
    // Unbuffered means QIODevice keeps no read-ahead, so pos() follows the bytes that readData
    // actually handed out.
    QIODevice::open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    return s;
}

qint64 WaveReader::size() const
{
    // The size is that of the converted 16-bit stream, not of the file: 4410 mono frames give 8820
    // bytes whatever the file's encoding.
    return m_frames * bytesPerFrame();
}

bool WaveReader::seek(qint64 pos)
{
    if (!d->snd || pos < 0 || pos > size())
        return false;
    // A position inside a frame is rounded down: with 2 channels (4 bytes a frame), pos 10 goes to
    // frame 2 and byte 8.
    const qint64 frame = pos / bytesPerFrame();
    if (sf_seek(d->snd, frame, SEEK_SET) < 0)
        return false;
    return QIODevice::seek(frame * bytesPerFrame());
}

void WaveReader::close()
{
    d->release();
    m_frames = 0;
    // close is also reached from openFile and the destructor when the device was never opened.
    if (isOpen())
        QIODevice::close();
}

bool WaveReader::atEnd() const
{
    return !d->snd || pos() >= size();
}

qint64 WaveReader::readData(char* data, qint64 maxSize)
{
    if (!d->snd)
        return -1;
    const qint64 bpf = bytesPerFrame();
    // Only whole frames are read: maxSize 7 with 4-byte frames reads one frame, and anything below
    // one frame returns 0.
    const qint64 want = maxSize / bpf;
    if (want <= 0)
        return 0;
    d->buffer.resize(size_t(want * m_format.channels));
    const sf_count_t got = sf_readf_short(d->snd, d->buffer.data(), want);
    if (got <= 0)
        return 0;
    memcpy(data, d->buffer.data(), size_t(got * bpf));
    return got * bpf;
}

// ---------------------------------------------------------------- WaveRecording

struct WaveRecording::Impl {
    // The XXXXXX becomes a unique part, and the temporary file goes away with Impl, in commit and
    // discard alike.
    QTemporaryFile file { QDir::tempPath() + QStringLiteral("/velmora-aufnahme-XXXXXX.wav") };
    SNDFILE* snd = nullptr;
};

WaveRecording::WaveRecording() = default;

WaveRecording::~WaveRecording()
{
    discard();
}

bool WaveRecording::begin(const WaveFormat& format, QString* error)
{
    // Starting again drops any recording still under way, unsaved.
    discard();
    if (!format.isWritable()) {
        if (error)
            *error
                = QCoreApplication::translate("WaveRecording", "In diesem Format (%1) kann nicht aufgenommen werden.")
                      .arg(format.describe());
        return false;
    }
    d = std::make_unique<Impl>();
    if (!d->file.open()) {
        if (error)
            *error = QCoreApplication::translate("WaveRecording", "Die Aufnahme kann nicht angelegt werden: %1")
                         .arg(d->file.errorString());
        // Each failure resets d, so isActive stays false and a later commit reports that no
        // recording runs.
        d.reset();
        return false;
    }
    SF_INFO info = infoFrom(format);
    d->snd = sf_open_virtual(&g_io, SFM_WRITE, &info, &d->file);
    if (!d->snd) {
        if (error)
            *error = QCoreApplication::translate("WaveRecording", "Die Aufnahme kann nicht angelegt werden: %1")
                         .arg(QString::fromUtf8(sf_strerror(nullptr)));
        d.reset();
        return false;
    }
    m_format = format;
    m_frames = 0;
    return true;
}

bool WaveRecording::isActive() const
{
    return d && d->snd;
}

bool WaveRecording::writeInt16(const qint16* samples, qint64 frames)
{
    if (!isActive())
        return false;
    const sf_count_t n = sf_writef_short(d->snd, samples, frames);
    // m_frames counts what libsndfile accepted, even on a short write.
    m_frames += n;
    return n == frames;
}

bool WaveRecording::writeFloat(const float* samples, qint64 frames)
{
    if (!isActive())
        return false;
    const sf_count_t n = sf_writef_float(d->snd, samples, frames);
    m_frames += n;
    return n == frames;
}

double WaveRecording::seconds() const
{
    // For example, 22050 frames at 44100 Hz give 0.5 seconds; with no rate the result is 0.
    return m_format.sampleRate > 0 ? double(m_frames) / m_format.sampleRate : 0.0;
}

bool WaveRecording::commit(const QString& target, QString* error)
{
    if (!isActive()) {
        if (error)
            *error = QCoreApplication::translate("WaveRecording", "Es läuft keine Aufnahme.");
        return false;
    }
    // Closing lets libsndfile write the final sizes into the header.
    sf_close(d->snd);
    d->snd = nullptr;
    // The temporary file is rewound so that it is copied from its header on.
    bool ok = d->file.error() == QFileDevice::NoError && d->file.seek(0);
    TextFile::Writer out(target);
    QString why;
    ok = ok && out.open(&why);
    // The file is copied in 64 KiB chunks, and an empty read before the end counts as a failure.
    while (ok && !d->file.atEnd()) {
        const QByteArray chunk = d->file.read(1 << 16);
        ok = !chunk.isEmpty() && out.write(chunk);
    }
    ok = ok && out.commit(&why);
    if (!ok && error)
        *error = why.isEmpty() ? d->file.errorString() : why;
    // d is reset on success and failure alike, so the recording is over either way.
    d.reset();
    return ok;
}

void WaveRecording::discard()
{
    if (d && d->snd)
        sf_close(d->snd);
    d.reset();
}
