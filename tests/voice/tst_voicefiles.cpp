// The files of the voice recorders without a window: the shipped template, the speech
// folder and its names, "Datei erstellen" and "Datei löschen", recording through the
// fake backend in the template's format, every way a recording can fail without
// touching the voice file, playing and rewinding, and the AI_Output rows and listing.
#include "testutil.h"
#include "voice/fakeaudiobackend.h"
#include "voice/outputlisting.h"
#include "voice/voicesession.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <sndfile.h>

namespace {

// Reads a whole file. A missing file or a folder gives empty bytes, so "no file" and "empty file"
// compare alike in the checks below.
QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Creates or truncates the file and writes the bytes. If the open fails, QVERIFY records it and
// returns from this helper only, so the calling test goes on.
void put(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Root mean square of the samples, used as a loudness measure. An empty list gives 0 instead of
// dividing by zero; {0.5, -0.5} gives 0.5.
double rms(const QList<float>& s)
{
    double sum = 0;
    for (float v : s)
        sum += double(v) * v;
    return s.isEmpty() ? 0.0 : std::sqrt(sum / double(s.size()));
}

// The libsndfile format is the WAV container ORed with the subtype, e.g. fmt(8000, 2,
// SF_FORMAT_PCM_U8) for 8 kHz stereo unsigned 8 bit.
WaveFormat fmt(int rate, int channels, int subtype)
{
    WaveFormat f;
    f.sampleRate = rate;
    f.channels = channels;
    f.sndfileFormat = SF_FORMAT_WAV | subtype;
    return f;
}

// A speech folder and a template in a temporary folder.
struct Place {
    // Members are built in declaration order, so dir must stay first: speech, templ and folder are
    // all derived from its path.
    QTemporaryDir dir;
    QString speech = dir.filePath(QStringLiteral("Speech"));
    QString templ = dir.filePath(QStringLiteral("Standart.WAV"));
    // The folder under test looks up voice files in speech and copies templ when it creates one.
    VoiceFolder folder { speech, templ };

    // The default format is the one shippedTemplate requires of the shipped file.
    explicit Place(const WaveFormat& format = fmt(44100, 1, SF_FORMAT_PCM_16))
    {
        QDir().mkpath(speech);
        // The template holds a tenth of a second of silence: 44100 Hz gives 4410 frames.
        WaveFile::writeSilence(templ, format, format.sampleRate / 10);
    }
    // Joins the name exactly as given, with no case lookup, so tests can place a file under a
    // chosen spelling.
    QString voice(const QString& name) const { return speech + u'/' + name; }
};

} // namespace

class TstVoiceFiles : public QObject {
    Q_OBJECT
private slots:
    void shippedTemplate()
    {
        // The shipped template must be 0.1 s of mono 16 bit silence at 44100 Hz: 4410 frames whose
        // RMS is exactly zero.
        const QString t = TestUtil::shippedData(QStringLiteral("Standart.WAV"));
        WaveFormat f;
        qint64 frames = 0;
        QCOMPARE(WaveFile::readFormat(t, &f, &frames), WaveFile::Status::Ok);
        QCOMPARE(f, fmt(44100, 1, SF_FORMAT_PCM_16));
        QCOMPARE(f.describe(), QStringLiteral("44100 Hz, Mono, 16 Bit PCM"));
        QCOMPARE(frames, 4410);
        QList<float> samples;
        // A null format pointer is accepted here; only the samples are wanted.
        QCOMPARE(WaveFile::readAllFloat(t, nullptr, &samples), WaveFile::Status::Ok);
        QCOMPARE(samples.size(), 4410);
        QCOMPARE(rms(samples), 0.0);
    }

    void fileNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("plain");
        // Letters, an umlaut, or only an extension make a plain name. Empty names, dot entries,
        // separators of either kind, a drive prefix or a line break do not.
        QTest::newRow("line") << "SVM_1_MILGreetings.wav" << true;
        QTest::newRow("umlaut") << QStringLiteral("DIA_Ölfass_15_00.wav") << true;
        QTest::newRow("only the extension") << ".wav" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("dot") << "." << false;
        QTest::newRow("dot dot") << ".." << false;
        QTest::newRow("up and out") << "../../x.wav" << false;
        QTest::newRow("backslash") << "..\\x.wav" << false;
        QTest::newRow("absolute") << "/tmp/x.wav" << false;
        QTest::newRow("drive") << "C:x.wav" << false;
        QTest::newRow("line break") << "x\n.wav" << false;
    }
    void fileNames()
    {
        QFETCH(QString, name);
        QTEST(VoiceFolder::isPlainFileName(name), "plain");
        Place p;
        // pathFor must agree with isPlainFileName: it gives an empty path exactly for the names
        // that are rejected.
        QCOMPARE(p.folder.pathFor(name).isEmpty(), !VoiceFolder::isPlainFileName(name));
    }

    // A file in another letter case is the line's file; the speech folder is made when
    // missing, and a file in its place is said.
    void folderLookups()
    {
        Place p;
        // The file on disk differs from the line's name only in letter case.
        put(p.voice(QStringLiteral("SVM_1_MILGREETINGS.WAV")), "x");
        // pathFor returns the spelling found on disk, not the one asked for.
        QCOMPARE(p.folder.pathFor(QStringLiteral("SVM_1_MILGreetings.wav")), p.voice("SVM_1_MILGREETINGS.WAV"));
        QVERIFY(p.folder.exists(QStringLiteral("svm_1_milgreetings.wav")));
        QVERIFY(p.folder.listing().exists(QStringLiteral("Svm_1_MilGreetings.wav")));
        // listing() answers from the files present and ignores case, like exists.
        QVERIFY(!p.folder.listing().exists(QStringLiteral("SVM_1_Weather.wav")));
        // For a file that is not there, pathFor falls back to the name as given.
        QCOMPARE(p.folder.pathFor(QStringLiteral("SVM_1_Weather.wav")), p.voice("SVM_1_Weather.wav"));

        // Both "neu" and "Speech" are missing, so ensureSpeechFolder has to make the parent folder
        // too.
        VoiceFolder fresh(p.dir.filePath(QStringLiteral("neu/Speech")), p.templ);
        QVERIFY(fresh.ensureSpeechFolder());
        QVERIFY(QFileInfo(fresh.speechFolder()).isDir());

        // A plain file sits on the speech folder's path. ensureSpeechFolder must fail, name the
        // path, and leave the file in place.
        put(p.dir.filePath(QStringLiteral("datei")), "x");
        VoiceFolder blocked(p.dir.filePath(QStringLiteral("datei")), p.templ);
        QString error;
        QVERIFY(!blocked.ensureSpeechFolder(&error));
        QCOMPARE(error, QStringLiteral("Der Sprachordner konnte nicht angelegt werden:\n") + blocked.speechFolder());
        QVERIFY(QFileInfo(blocked.speechFolder()).isFile());
    }

    void create_data()
    {
        // problem chooses how the fixture is spoiled before creating. An empty reason means
        // createFromTemplate must succeed.
        QTest::addColumn<QString>("problem");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reason"); // %T the template, %S the speech folder
        QTest::newRow("replaces the file") << ""
                                           << "SVM_1_A.wav"
                                           << "";
        QTest::newRow("speech folder missing") << "noSpeech"
                                               << "SVM_1_A.wav"
                                               << "";
        QTest::newRow("template missing") << "noTemplate"
                                          << "SVM_1_A.wav"
                                          << "Die Vorlage fehlt:\n%T";
        QTest::newRow("template is text") << "textTemplate"
                                          << "SVM_1_A.wav"
                                          << "Die Vorlage ist keine WAVE-Datei:\n%T";
        QTest::newRow("template is empty") << "emptyTemplate"
                                           << "SVM_1_A.wav"
                                           << "Die Vorlage ist keine WAVE-Datei:\n%T";
        QTest::newRow("template is a folder") << "folderTemplate"
                                              << "SVM_1_A.wav"
                                              << "Die Vorlage kann nicht gelesen werden:\n%T";
        QTest::newRow("speech folder is a file") << "speechIsFile"
                                                 << "SVM_1_A.wav"
                                                 << "Der Sprachordner konnte nicht angelegt werden:\n%S";
        QTest::newRow("name reaching outside") << ""
                                               << "../A.wav"
                                               << "Ungültiger Dateiname: ../A.wav";
    }
    void create()
    {
        QFETCH(QString, problem);
        QFETCH(QString, name);
        QFETCH(QString, reason);
        Place p;
        // Read before any spoiling, so successful rows compare the new voice file with the
        // untouched template.
        const QByteArray templ = bytesOf(p.templ);
        // Rows that remove the speech folder have no old voice file to protect.
        const bool hadFile = problem != QLatin1String("noSpeech") && problem != QLatin1String("speechIsFile");
        if (problem == QLatin1String("noSpeech") || problem == QLatin1String("speechIsFile"))
            QDir(p.speech).removeRecursively();
        if (problem == QLatin1String("speechIsFile"))
            put(p.speech, "kein Ordner");
        if (problem == QLatin1String("noTemplate"))
            QFile::remove(p.templ);
        if (problem == QLatin1String("textTemplate"))
            put(p.templ, "RIFF? nein, nur Text\r\n");
        if (problem == QLatin1String("emptyTemplate"))
            put(p.templ, QByteArray());
        if (problem == QLatin1String("folderTemplate")) {
            QFile::remove(p.templ);
            // A folder now takes the template's name.
            QDir().mkpath(p.templ);
        }
        // An old recording: a failed creation must keep it, and a successful one replaces it.
        if (hadFile)
            put(p.voice(QStringLiteral("SVM_1_A.wav")), "alte Aufnahme");

        QString why;
        const bool ok = p.folder.createFromTemplate(name, &why);
        // Success is judged before the placeholders are filled in, because only whether reason is
        // empty decides it.
        QCOMPARE(ok, reason.isEmpty());
        reason.replace(QLatin1String("%T"), p.templ).replace(QLatin1String("%S"), p.speech);
        QCOMPARE(why, reason);
        if (ok)
            QCOMPARE(bytesOf(p.voice(name)), templ);
        else if (hadFile)
            QCOMPARE(bytesOf(p.voice(QStringLiteral("SVM_1_A.wav"))), QByteArray("alte Aufnahme"));
        // In every row, "../A.wav" included, nothing may be written beside the speech folder.
        QVERIFY(!QFileInfo::exists(p.dir.filePath(QStringLiteral("A.wav"))));
    }

    // Whatever the template's format, the recording is saved in it.
    void recordingFollowsTemplate_data()
    {
        // One row per subtype. 8 bit, float and IMA ADPCM each store samples differently from the
        // default 16 bit PCM.
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("channels");
        QTest::addColumn<int>("subtype");
        QTest::newRow("44100 mono 16 bit") << 44100 << 1 << int(SF_FORMAT_PCM_16);
        QTest::newRow("8000 stereo 8 bit") << 8000 << 2 << int(SF_FORMAT_PCM_U8);
        QTest::newRow("22050 mono float") << 22050 << 1 << int(SF_FORMAT_FLOAT);
        QTest::newRow("16000 mono IMA ADPCM") << 16000 << 1 << int(SF_FORMAT_IMA_ADPCM);
    }
    void recordingFollowsTemplate()
    {
        QFETCH(int, rate);
        QFETCH(int, channels);
        QFETCH(int, subtype);
        const WaveFormat want = fmt(rate, channels, subtype);
        // The template is written in the wanted format, and the recording must take its format
        // from there.
        Place p(want);
        const QString file = p.voice(QStringLiteral("DIA_Hero_01.wav"));
        // An old file that record must leave alone until the recording is saved.
        put(file, "alt");
        FakeAudioBackend media;
        VoiceSession s(media, p.folder);
        QString error;
        QVERIFY2(s.record(QStringLiteral("DIA_Hero_01.wav"), &error), qPrintable(error));
        // record closes any open file, opens the voice file, then starts recording, in that order.
        QCOMPARE(media.commands,
            QStringList({ QStringLiteral("Close"), QStringLiteral("Open ") + file, QStringLiteral("Record") }));
        QCOMPARE(media.state(), AudioBackend::State::Recording);
        // Half a second of tone: at 8000 Hz that is 4000 frames.
        media.feedTone(rate / 2);
        // Nothing reaches the file while recording.
        QCOMPARE(bytesOf(file), QByteArray("alt"));
        // The backend is stopped first. stopped() then saves, adding Stop and Save after the first
        // three commands, which mid(3) skips.
        media.stop();
        QVERIFY(s.stopped(&error));
        QCOMPARE(media.commands.mid(3), QStringList({ QStringLiteral("Stop"), QStringLiteral("Save") }));

        WaveFormat got;
        QList<float> samples;
        QCOMPARE(WaveFile::readAllFloat(file, &got, &samples), WaveFile::Status::Ok);
        QCOMPARE(got, want);
        const qint64 frames = samples.size() / channels;
        // IMA ADPCM stores whole blocks, so its frame count may be padded past rate / 2; up to
        // 1023 extra frames are allowed. Every other subtype must keep the exact count.
        if (subtype == SF_FORMAT_IMA_ADPCM)
            QVERIFY2(frames >= rate / 2 && frames < rate / 2 + 1024, qPrintable(QString::number(frames)));
        else
            QCOMPARE(frames, rate / 2);
        // Compares loudness within an absolute 0.03, not individual sample values, so each
        // subtype's rounding is allowed for.
        QVERIFY2(std::abs(rms(samples) - 0.3536) < 0.03, qPrintable(QString::number(rms(samples))));
        // The recording is over: "Save" again has nothing to write.
        QVERIFY(s.stopped());
        // A second stopped() after the save also succeeds, and the backend stays stopped.
        QCOMPARE(media.state(), AudioBackend::State::Stopped);
    }

    // Every way a recording can fail leaves the voice file as it was, and says why.
    void failedRecordingKeepsFile_data()
    {
        // An empty message means the failure has to end without any error text.
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("message"); // %F the voice file, %T the template
        QTest::newRow("no audio device") << "noDevice"
                                         << "Es wurde kein Aufnahmegerät gefunden.";
        QTest::newRow("template missing") << "noTemplate"
                                          << "Die Vorlage fehlt:\n%T";
        QTest::newRow("template not WAVE") << "badTemplate"
                                           << "Die Vorlage ist keine WAVE-Datei:\n%T";
        QTest::newRow("another line selected while recording") << "reselect"
                                                               << "";
        QTest::newRow("device gone while recording") << "deviceGone"
                                                     << "";
        // The message ends in a line break and only its start is checked, so further detail may
        // follow.
        QTest::newRow("file cannot be written") << "unwritable"
                                                << "Die Aufnahme konnte nicht gespeichert werden:\n%F\n";
    }
    void failedRecordingKeepsFile()
    {
        QFETCH(QString, how);
        QFETCH(QString, message);
        Place p;
        const QString name = QStringLiteral("SVM_3_Weather.wav");
        const QString file = p.voice(name);
        if (how == QLatin1String("unwritable"))
            QDir().mkpath(file + QStringLiteral("/drin")); // a folder where the file should be
        else
            put(file, "die alte Aufnahme");
        // In the unwritable row the voice path is a folder holding another folder, so it cannot be
        // replaced. before is then empty, as bytesOf gives for a folder.
        const QByteArray before = bytesOf(file);
        if (how == QLatin1String("noTemplate"))
            QFile::remove(p.templ);
        if (how == QLatin1String("badTemplate"))
            put(p.templ, QByteArray(64, 'x'));

        FakeAudioBackend media;
        // noDevice makes the fake report that there is no recording device.
        media.noDevice = how == QLatin1String("noDevice");
        // Catches the backend's failed signal for the deviceGone row.
        QSignalSpy failed(&media, &AudioBackend::failed);
        VoiceSession s(media, p.folder);
        QString error;
        const bool started = s.record(name, &error);
        // Selecting another line while recording must end the recording without saving and without
        // an error.
        if (how == QLatin1String("reselect")) {
            media.feedTone(1000);
            s.select(QStringLiteral("SVM_3_Other.wav"));
            QVERIFY(s.stopped(&error));
        } else if (how == QLatin1String("deviceGone")) {
            media.feedTone(1000);
            // Losing the device must emit failed exactly once with its German text. stopped()
            // afterwards still succeeds.
            media.breakDevice();
            QCOMPARE(failed.size(), 1);
            QCOMPARE(failed.first().first().toString(), QStringLiteral("Das Audiogerät ist nicht mehr verfügbar."));
            QVERIFY(s.stopped(&error));
        } else if (how == QLatin1String("unwritable")) {
            QVERIFY(started);
            media.feedTone(1000);
            // Here the recording ran, but saving onto a folder must fail.
            QVERIFY(!s.stopped(&error));
        } else {
            // A missing device or a bad template must already stop record itself.
            QVERIFY(!started);
        }
        message.replace(QLatin1String("%T"), p.templ).replace(QLatin1String("%F"), file);
        if (message.isEmpty())
            QVERIFY2(error.isEmpty(), qPrintable(error));
        else
            QVERIFY2(error.startsWith(message), qPrintable(error));
        // Whatever failed, the voice file keeps its bytes.
        QCOMPARE(bytesOf(file), before);
        // No stray file may stay in the speech folder, hidden files included. Only the old
        // recording may remain, or nothing where the voice path is a folder.
        QCOMPARE(QDir(p.speech).entryList(QDir::Files | QDir::Hidden).size(), before.isEmpty() ? 0 : 1);
        QVERIFY(media.state() != AudioBackend::State::Recording);
    }

    // The end of play rewinds, so that the next play starts at the beginning; a file
    // that is not there or not a WAVE file is said.
    void playing()
    {
        // Records 3000 frames first, so every play below has a known length.
        Place p;
        const QString name = QStringLiteral("SVM_1_A.wav");
        FakeAudioBackend media;
        VoiceSession s(media, p.folder);
        QVERIFY(s.record(name));
        media.feedTone(3000);
        QVERIFY(s.stopped());

        // Selecting the line opens its file for play.
        s.select(name);
        QSignalSpy ended(&media, &AudioBackend::playEnded);
        QVERIFY(media.play());
        QCOMPARE(media.state(), AudioBackend::State::Playing);
        media.finishPlaying();
        // The whole recording is played: 3000 frames.
        QCOMPARE(media.playedFrames(), 3000);
        QCOMPARE(ended.size(), 1);
        QCOMPARE(media.state(), AudioBackend::State::Stopped);
        // The session's answer to the end of play is Prev, which rewinds. Without it the next play
        // would start at the end.
        s.playEnded();
        QCOMPARE(media.commands.last(), QStringLiteral("Prev"));
        QVERIFY(media.play());
        media.finishPlaying();
        // After the rewind the second play again covers all 3000 frames.
        QCOMPARE(media.playedFrames(), 3000);

        // A missing file, a file that is not WAVE, and no open file each make play fail with their
        // own message.
        s.select(QStringLiteral("fehlt.wav"));
        QVERIFY(!media.play());
        QCOMPARE(media.errorString(), QStringLiteral("Die Datei gibt es nicht:\n") + p.voice("fehlt.wav"));
        put(p.voice(QStringLiteral("text.wav")), "kein Klang");
        s.select(QStringLiteral("text.wav"));
        QVERIFY(!media.play());
        QCOMPARE(media.errorString(), QStringLiteral("Die Datei ist keine WAVE-Datei:\n") + p.voice("text.wav"));
        // After close no file is open, and play says so.
        media.close();
        QVERIFY(!media.play());
        QCOMPARE(media.errorString(), QStringLiteral("Es ist keine Datei geöffnet."));
    }

    void removal_data()
    {
        // marked is whether deletion was asked for, cleared is the expected return of remove, and
        // gone is whether the path must be absent afterwards.
        QTest::addColumn<QString>("onDisk"); // "file", "folder", "none"
        QTest::addColumn<bool>("marked");
        QTest::addColumn<bool>("cleared");
        QTest::addColumn<bool>("gone");
        QTest::newRow("marked file") << "file" << true << true << true;
        // Unmarked: remove still returns true, but the file stays.
        QTest::newRow("unmarked file stays") << "file" << false << true << false;
        // A file that is already missing counts as removed.
        QTest::newRow("marked but already gone") << "none" << true << true << true;
        // A folder of that name is neither deleted nor counted as cleared, and the error names it.
        QTest::newRow("a folder of that name") << "folder" << true << false << false;
    }
    void removal()
    {
        QFETCH(QString, onDisk);
        QFETCH(bool, marked);
        Place p;
        const QString name = QStringLiteral("SVM_4_A.wav");
        if (onDisk == QLatin1String("file"))
            put(p.voice(name), "x");
        if (onDisk == QLatin1String("folder"))
            QDir().mkpath(p.voice(name));
        FakeAudioBackend media;
        VoiceSession s(media, p.folder);
        // Selecting opens the file in the backend, so remove has something to close.
        s.select(name);
        QString error;
        QTEST(s.remove(name, marked, &error), "cleared");
        // In every row the backend's file is closed last.
        QCOMPARE(media.commands.last(), QStringLiteral("Close"));
        QTEST(!QFileInfo::exists(p.voice(name)), "gone");
        if (onDisk == QLatin1String("folder"))
            QCOMPARE(error, QStringLiteral("Das ist keine Datei:\n") + p.voice(name));
        else
            QVERIFY(error.isEmpty());
    }

    void outputRows_data()
    {
        // The filter is matched against the info names without regard to case. infos lists the
        // expected rows in the order the entries are added.
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("infos");
        const QString a = QStringLiteral("DIA_Hero_Hallo_15_00.wav");
        const QString b = QStringLiteral("DIA_Xardas_HERO_14_01.wav");
        const QString c = QStringLiteral("DIA_Lares_Ölfass_09_02.wav");
        QTest::newRow("empty filter lists all, first entry too") << "" << QStringList { a, b, c };
        QTest::newRow("hero in any case") << "hero" << QStringList { a, b };
        QTest::newRow("upper case filter") << "HERO" << QStringList { a, b };
        QTest::newRow("umlaut") << QStringLiteral("ölfass") << QStringList { c };
        QTest::newRow("no match") << "zzz" << QStringList {};
    }
    void outputRows()
    {
        QFETCH(QString, filter);
        Place p;
        // Present on disk in a different case; it must still count as existing.
        put(p.voice(QStringLiteral("dia_hero_hallo_15_00.WAV")), "x");
        QList<OutputEntry> outs;
        // Adds an entry. Speaker and listener are fixed so the npc columns can be checked.
        auto add = [&](const char* id, const char* text, int line, const char* file) {
            OutputEntry e;
            e.identifier = QString::fromUtf8(id);
            e.text = QString::fromUtf8(text);
            e.line = qint16(line);
            e.speaker = QStringLiteral("self");
            e.listener = QStringLiteral("other");
            e.file = QString::fromUtf8(file);
            outs.append(e);
        };
        add("DIA_Hero_Hallo_15_00", "Hallo!", 12, "DIA_Hero.d");
        // Has no identifier, so it is left out: four entries give three rows.
        add("", "ohne Namen", 13, "DIA_Hero.d");
        add("DIA_Xardas_HERO_14_01", " Da bist du ja. ", 40, "DIA_Xardas.d");
        // 32767 is the largest qint16, to check that the line number is shown in full.
        add("DIA_Lares_Ölfass_09_02", "Öl → Fass", 32767, "DIA_Lares.d");
        // The listing is taken after the file above exists.
        const QList<OutputRow> rows = OutputListing::rows(outs, filter, p.folder.listing());
        QStringList infos;
        for (const OutputRow& r : rows)
            infos << r.info;
        QTEST(infos, "infos");
        if (filter.isEmpty()) {
            // "ja" for the file present in any case, "nein" for a missing one.
            QCOMPARE(rows[0].vorhanden, QStringLiteral("ja"));
            QCOMPARE(rows[1].vorhanden, QStringLiteral("nein"));
            // The text keeps its leading and trailing spaces.
            QCOMPARE(QStringList({ rows[1].npc1, rows[1].npc2, rows[1].text, rows[1].script, rows[1].line }),
                QStringList({ "self", "other", " Da bist du ja. ", "DIA_Xardas.d", "40" }));
            QCOMPARE(rows[2].line, QStringLiteral("32767"));
            const QString text = OutputListing::listingText(rows);
            // Each row becomes three CRLF lines: the identifier in quotes without ".wav", the
            // text, and a line holding one space.
            QCOMPARE(text,
                QStringLiteral(
                    "\"DIA_Hero_Hallo_15_00\"\r\nHallo!\r\n \r\n\"DIA_Xardas_HERO_14_01\"\r\n Da bist du ja. "
                    "\r\n \r\n\"DIA_Lares_Ölfass_09_02\"\r\nÖl → Fass\r\n \r\n"));
            const QString listing = p.dir.filePath(QStringLiteral("AI_Output.txt"));
            QVERIFY(OutputListing::writeListing(listing, text));
            // The file on disk holds Ö as a single byte and a question mark where the arrow was,
            // since its encoding cannot hold the arrow.
            QVERIFY(bytesOf(listing).endsWith("\r\n\"DIA_Lares_\xD6lfass_09_02\"\r\n\xD6l ? Fass\r\n \r\n"));
            // Writing to a folder's path must fail.
            QVERIFY(!OutputListing::writeListing(p.speech, text));
        }
    }
};

// Runs with a QCoreApplication; these tests open no windows.
QTEST_GUILESS_MAIN(TstVoiceFiles)
#include "tst_voicefiles.moc"
