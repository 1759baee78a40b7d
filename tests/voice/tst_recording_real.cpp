// Recording on a real audio server: about a second from a sine source through
// QtAudioBackend into a voice file, in the template's format, checked with libsndfile;
// then played back to its end. Without an audio server that offers a sine source the
// test skips (CI starts PulseAudio with one; a microphone in a quiet room would record
// near silence).
#include "testutil.h"
#include "voice/qtaudiobackend.h"
#include "voice/voicesession.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <sndfile.h>

class TstRecordingReal : public QObject {
    Q_OBJECT
private slots:
    void recordAndPlay_data()
    {
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("subtype");
        QTest::newRow("the shipped template") << 0 << 0;
        QTest::newRow("22050 Hz, 8 bit") << 22050 << int(SF_FORMAT_PCM_U8);
    }
    void recordAndPlay()
    {
        QByteArray sine;
        for (const QAudioDevice& d : QMediaDevices::audioInputs())
            if (d.id().contains("sine"))
                sine = d.id();
        if (sine.isEmpty())
            QSKIP("Kein Audioserver mit Sinus-Quelle (zum Beispiel: pulseaudio -D --exit-idle-time=-1; pactl "
                  "load-module module-sine-source frequency=440; pactl set-default-source sine_input).");
        QFETCH(int, rate);
        QFETCH(int, subtype);
        QTemporaryDir dir;
        const QString templ = dir.filePath(QStringLiteral("Standart.WAV"));
        if (rate == 0) {
            QVERIFY(QFile::copy(TestUtil::shippedData(QStringLiteral("Standart.WAV")), templ));
        } else {
            WaveFormat f;
            f.sampleRate = rate;
            f.channels = 1;
            f.sndfileFormat = SF_FORMAT_WAV | subtype;
            QVERIFY(WaveFile::writeSilence(templ, f, rate / 10));
        }
        WaveFormat want;
        QCOMPARE(WaveFile::readFormat(templ, &want), WaveFile::Status::Ok);
        VoiceFolder folder(dir.filePath(QStringLiteral("Speech")), templ);
        QVERIFY(folder.ensureSpeechFolder());
        const QString name = QStringLiteral("SVM_1_Weather.wav");
        QVERIFY(folder.createFromTemplate(name));

        QtAudioBackend media;
        media.setInputDevice(sine);
        VoiceSession s(media, folder);
        QString error;
        QVERIFY2(s.record(name, &error), qPrintable(error));
        QTest::qWait(1000);
        media.stop();
        QVERIFY2(s.stopped(&error), qPrintable(error));

        WaveFormat got;
        QList<float> samples;
        QCOMPARE(WaveFile::readAllFloat(folder.pathFor(name), &got, &samples), WaveFile::Status::Ok);
        QCOMPARE(got, want);
        const double seconds = double(samples.size()) / got.channels / got.sampleRate;
        // A server delivers what it buffered as well: about a second, not exactly one.
        QVERIFY2(seconds > 0.5 && seconds < 5.0, qPrintable(QString::number(seconds)));
        double sum = 0;
        for (float v : samples)
            sum += double(v) * v;
        const double rms = std::sqrt(sum / double(samples.size()));
        QVERIFY2(rms > 0.05, qPrintable(QStringLiteral("RMS %1: nichts gehört").arg(rms)));

        // Played to the end: the notice comes once the last sample has sounded (not when
        // the device has taken it), and the place goes back to the start.
        s.select(name);
        QSignalSpy ended(&media, &AudioBackend::playEnded);
        QVERIFY2(media.play(), qPrintable(media.errorString()));
        QVERIFY(ended.wait(int(seconds * 1000) + 10000));
        QVERIFY2(media.lastPlayedUSecs() >= qint64(seconds * 1e6) - 1000,
            qPrintable(QStringLiteral("%1 µs von %2 s gespielt").arg(media.lastPlayedUSecs()).arg(seconds)));
        QCOMPARE(media.state(), AudioBackend::State::Stopped);
        s.playEnded();
        QCOMPARE(media.seconds(), 0.0);
    }
};

QTEST_GUILESS_MAIN(TstRecordingReal)
#include "tst_recording_real.moc"
