// The two recorder windows with the fake audio backend: SVM_Aufnahme reading a file,
// showing voices, the check boxes that follow the files, "Datei erstellen", "Datei
// löschen", recording, playing and the button rules; AI_Output with its columns, the
// filter, the listing file, sorting, the "Vorhanden" rules and the layout on resize;
// the bad input of both; and the main window's menu items and the grammar check hook.
#include "app/vek2.h"
#include "base/programfolder.h"
#include "grammar/testform.h"
#include "testutil.h"
#include "voice/ai_output.h"
#include "voice/fakeaudiobackend.h"
#include "voice/mediacontrol.h"
#include "voice/svm_aufnahme.h"
#include "widgets/prompts.h"

#include <QAction>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

namespace {

// Same as in the file tests: a missing file gives empty bytes.
QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void put(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Finds a control by name. A missing one ends the whole run through qFatal, because callers use
// the pointer at once.
template <typename T> T* child(QWidget& w, const char* name)
{
    T* c = w.findChild<T*>(QString::fromLatin1(name));
    if (!c)
        qFatal("no control %s", name);
    return c;
}

QString speech(const QString& name = {})
{
    // The path of name inside the program folder's Speech folder. An empty name gives the folder
    // itself.
    return ProgramFolder::file(QStringLiteral("Speech")) + (name.isEmpty() ? QString() : u'/' + name);
}

// The state of the buttons the rules switch: create, delete, and the media control's
// three switches.
QString rules(QWidget& w)
{
    // Five digits, 1 for enabled, in this order: create, delete, play, stop, record. "10000" means
    // only create is on; "01111" means create is off and the other four are on.
    auto* m = child<MediaControl>(w, "MMControl1");
    return QStringLiteral("%1%2%3%4%5")
        .arg(int(child<QPushButton>(w, "Datei_erstellen")->isEnabled()))
        .arg(int(child<QPushButton>(w, "Command1")->isEnabled()))
        .arg(int(m->playEnabled()))
        .arg(int(m->stopEnabled()))
        .arg(int(m->recordEnabled()));
}

// Adds an entry to the given store; its listener is always "other".
void addOutput(KeywordStore& s, const char* id, const char* text, const char* who, int line, const char* file)
{
    OutputEntry e;
    e.identifier = QString::fromUtf8(id);
    e.text = QString::fromUtf8(text);
    e.speaker = QString::fromUtf8(who);
    e.listener = QStringLiteral("other");
    e.line = qint16(line);
    e.file = QString::fromUtf8(file);
    s.addOutput(e);
}

// Reads column c of each top-level row in display order, so it shows the effect of sorting.
QStringList column(QTreeWidget* list, int c)
{
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        out << list->topLevelItem(i)->text(c);
    return out;
}

} // namespace

class TstVoiceWindows : public QObject {
    Q_OBJECT

    // An SVM window on the fixture, voice 1 shown.
    struct Svm {
        // Members are built in declaration order, so media exists before it is handed to w.
        ScriptedPrompts prompts;
        FakeAudioBackend* media = new FakeAudioBackend;
        SVM_Aufnahme w { nullptr, media };
        explicit Svm(bool load = true)
        {
            // With load false the window stays unread, so a test can queue its own files and check
            // the load itself.
            if (!load)
                return;
            // Form_Load takes its file from prompts, so the fixture has to be queued first.
            prompts.files << TestUtil::fixtures(QStringLiteral("voice/SVM.d"));
            w.Form_Load();
            // Shows voice 1 through the scroll bar.
            child<QScrollBar>(w, "HScroll1")->setValue(1);
        }
        QListWidget* list() { return child<QListWidget>(w, "Dateiliste"); }
        QListWidgetItem* item(int row) { return list()->item(row); }
    };

private slots:
    void svmControls()
    {
        TestUtil::IsolatedHome home;
        Svm s(false);
        QCOMPARE(s.w.objectName(), QStringLiteral("SVM_Aufnahme"));
        QCOMPARE(s.w.windowTitle(), QStringLiteral("SVM aufnehmen"));
        // Each of the four step captions must appear on some label; their order and place are not
        // checked.
        const QStringList captions = { "Schritt 1) Suchen sie sich ein OutPut aus, den sie aufnehmen wollen:",
            "Schritt 2a) Klicken sie hier, um die Datei zu erstellen, wenn sie noch nicht vorhanden sein sollte:",
            "Schritt 2b) Klicken sie hier, um die Datei zu löschen:",
            "Schritt 3) Klicken sie hier, um die Datei zu bearbeiten:" };
        for (const QString& c : captions) {
            bool found = false;
            for (QLabel* l : s.w.findChildren<QLabel*>())
                found = found || l->text() == c;
            QVERIFY2(found, qPrintable(c));
        }
        QCOMPARE(child<QPushButton>(s.w, "Datei_erstellen")->text(), QStringLiteral("Datei erstellen"));
        QCOMPARE(child<QPushButton>(s.w, "Command1")->text(), QStringLiteral("Datei löschen"));
        QCOMPARE(child<QPushButton>(s.w, "dekl")->text(), QString());
        auto* scroll = child<QScrollBar>(s.w, "HScroll1");
        QCOMPARE(scroll->minimum(), 0);
        // Voices run from 0 to 19.
        QCOMPARE(scroll->maximum(), 19);
        QVERIFY(child<QListWidget>(s.w, "Sprachliste")->isHidden());
        auto* t = child<QLabel>(s.w, "Text_Ausgabe");
        QCOMPARE(t->font().pointSize(), 24);
        QVERIFY(t->font().bold());
        QCOMPARE(t->font().families().value(0), QStringLiteral("Trebuchet MS"));
        QCOMPARE(t->alignment(), Qt::AlignCenter);
        QCOMPARE(t->frameShape(), QFrame::Box);
        auto* timer = child<QTimer>(s.w, "Timer1");
        // The timer ticks every 100 ms and runs from construction on.
        QCOMPARE(timer->interval(), 100);
        QVERIFY(timer->isActive());
        for (const char* b : { "Prev", "Play", "Stop", "Record" })
            QVERIFY(child<QToolButton>(s.w, b));
        // With nothing read, only "Datei erstellen" is enabled.
        QCOMPARE(rules(s.w), QStringLiteral("10000"));
    }

    // Reading: the speech folder made, the file dialog's filter, the voices shown with
    // the ticks of the files that exist (in any case), a cancelled or missing choice
    // changing nothing.
    void svmReading()
    {
        TestUtil::IsolatedHome home;
        // The speech folder must not exist yet, so we can see Form_Load create it.
        QVERIFY(!QFileInfo::exists(speech()));
        Svm s(false);
        s.prompts.files << TestUtil::fixtures(QStringLiteral("voice/SVM.d"));
        s.w.Form_Load();
        QVERIFY(QFileInfo(speech()).isDir());
        QCOMPARE(s.prompts.records.first().kind, QStringLiteral("open"));
        // The dialog offers SVM.D in either case.
        QCOMPARE(s.prompts.records.first().filter, QStringLiteral("SVM.D|svm.d"));
        // After loading, nothing is listed until a voice is chosen. Label2 shows the scroll bar's
        // value.
        QCOMPARE(child<QLabel>(s.w, "Label2")->text(), QStringLiteral("0"));
        QCOMPARE(s.list()->count(), 0);

        // Made before voice 1 is shown, spelled in a different case from the names in the file.
        put(speech(QStringLiteral("svm_1_WEATHER.WAV")), "x");
        child<QScrollBar>(s.w, "HScroll1")->setValue(1);
        QCOMPARE(child<QLabel>(s.w, "Label2")->text(), QStringLiteral("1"));
        QStringList names, ticks, texts;
        for (int i = 0; i < s.list()->count(); ++i) {
            names << s.item(i)->text();
            ticks << (s.item(i)->checkState() == Qt::Checked ? "x" : "-");
            texts << child<QListWidget>(s.w, "Sprachliste")->item(i)->text();
        }
        // The same name may appear on two lines. Both point to one file, so both are ticked.
        QCOMPARE(names,
            QStringList({ "SVM_1_MILGreetings.wav", "SVM_1_Weather.wav", "SVM_1_NoText.wav", "SVM_1_Weather.wav" }));
        QCOMPARE(ticks, QStringList({ "-", "x", "-", "x" }));
        // The hidden Sprachliste holds each line's text in the same row as its name. A line
        // without text gets an empty string.
        QCOMPARE(texts,
            QStringList({ QStringLiteral("Für den König!"), QStringLiteral(" So ein Mistwetter! "), QString(),
                QStringLiteral("Schon wieder Regen.") }));
        // Changing the voice leaves no row selected and closes the backend's file.
        QCOMPARE(s.list()->currentRow(), -1);
        QCOMPARE(s.media->commands.last(), QStringLiteral("Close"));

        // Cancelled, missing, a folder: the lists stay.
        s.prompts.files << QString() << home.file(QStringLiteral("fehlt/svm.d")) << home.path();
        // Each click on dekl takes the next queued answer: a cancel, a missing file, then a
        // folder.
        for (int i = 0; i < 3; ++i) {
            child<QPushButton>(s.w, "dekl")->click();
            QCOMPARE(s.list()->count(), 4);
        }
        // None of the three answers leads to a message.
        QVERIFY(s.prompts.messages().isEmpty());
    }

    // Create, tick, record, play, delete: the whole round of one line.
    void svmRound()
    {
        TestUtil::IsolatedHome home;
        Svm s;
        const QString file = speech(QStringLiteral("SVM_1_MILGreetings.wav"));
        auto* create = child<QPushButton>(s.w, "Datei_erstellen");
        auto* remove = child<QPushButton>(s.w, "Command1");

        create->click();
        // Delete is forced on, since the rules keep it off without a file, so that its
        // no-selection message can be reached.
        remove->setEnabled(true);
        remove->click();
        // The first record is the file dialog from loading; the two error messages follow it.
        QCOMPARE(s.prompts.records.size(), 3);
        QCOMPARE(s.prompts.records[1].text, QStringLiteral("Keine Datei ausgewählt!"));
        QCOMPARE(s.prompts.records[1].title, QStringLiteral("Datei erstellen"));
        QCOMPARE(s.prompts.records[1].icon, Prompts::Icon::Critical);
        QCOMPARE(s.prompts.records[2].text, QStringLiteral("Keine Datei gewählt!"));
        QCOMPARE(s.prompts.records[2].title, QStringLiteral("Datei löschen"));
        QVERIFY(!QFileInfo::exists(file));

        s.media->commands.clear();
        s.list()->setCurrentRow(0);
        QCOMPARE(child<QLabel>(s.w, "Text_Ausgabe")->text(), QStringLiteral("Für den König!"));
        // Selecting a line opens its voice file in the backend even before that file exists.
        QCOMPARE(s.media->commands, QStringList({ "Close", "Open " + file }));
        QCOMPARE(rules(s.w), QStringLiteral("10000"));

        create->click();
        // The path is shown with native separators.
        QCOMPARE(s.prompts.records.last().text, QDir::toNativeSeparators(file) + QStringLiteral("\nwurde erstellt."));
        QCOMPARE(s.prompts.records.last().icon, Prompts::Icon::Information);
        // The new file is a byte copy of the template in the program folder.
        QCOMPARE(bytesOf(file), bytesOf(home.file(QStringLiteral("Standart.WAV"))));
        QCOMPARE(s.media->fileName(), file);
        // The tick is not set by the button; a click on the box sets it to the truth.
        QCOMPARE(s.item(0)->checkState(), Qt::Unchecked);
        QCOMPARE(rules(s.w), QStringLiteral("10000"));
        // A click on a box is answered by setting it to whether the file exists: item 0's file
        // exists, item 2's does not.
        s.item(0)->setCheckState(Qt::Checked);
        QCOMPARE(s.item(0)->checkState(), Qt::Checked);
        s.item(0)->setCheckState(Qt::Unchecked);
        QCOMPARE(s.item(0)->checkState(), Qt::Checked);
        s.item(2)->setCheckState(Qt::Checked);
        QCOMPARE(s.item(2)->checkState(), Qt::Unchecked);
        // The rules follow the tick, not the file: they stayed "10000" after creating and change
        // only now.
        QCOMPARE(rules(s.w), QStringLiteral("01111"));

        // Recording through the control's buttons.
        auto* record = child<QToolButton>(s.w, "Record");
        auto* stop = child<QToolButton>(s.w, "Stop");
        auto* play = child<QToolButton>(s.w, "Play");
        // Before recording, record and play are on and stop is off.
        QVERIFY(record->isEnabled() && play->isEnabled() && !stop->isEnabled());
        s.media->commands.clear();
        record->click();
        // Record reopens the file before it starts, in the same order as VoiceSession::record.
        QCOMPARE(s.media->commands, QStringList({ "Close", "Open " + file, "Record" }));
        QVERIFY(stop->isEnabled() && !play->isEnabled() && !record->isEnabled());
        // 22050 frames are fed, so the saved file must hold exactly 22050.
        s.media->feedTone(22050);
        stop->click();
        QCOMPARE(s.media->commands.mid(3), QStringList({ "Stop", "Save" }));
        WaveFormat f;
        qint64 frames = 0;
        QCOMPARE(WaveFile::readFormat(file, &f, &frames), WaveFile::Status::Ok);
        QCOMPARE(frames, 22050);

        play->click();
        QCOMPARE(s.media->state(), AudioBackend::State::Playing);
        s.media->finishPlaying();
        QCOMPARE(s.media->playedFrames(), 22050);
        // With no further call, the end of play is followed by Prev, so the window itself rewinds.
        QCOMPARE(s.media->commands.last(), QStringLiteral("Prev"));

        // Deleting: file gone, tick off, "Datei erstellen" back at once and on the timer.
        remove->click();
        // Deleting asks for no confirmation. The file goes, the tick clears, and create is enabled
        // again, also after a timer tick.
        QVERIFY(!QFileInfo::exists(file));
        QCOMPARE(s.item(0)->checkState(), Qt::Unchecked);
        QCOMPARE(rules(s.w), QStringLiteral("10000"));
        s.w.Timer1_Timer();
        QCOMPARE(rules(s.w), QStringLiteral("10000"));
        // Only three messages over the whole round: the two no-selection errors and the created
        // notice.
        QCOMPARE(s.prompts.messages().size(), 3);
    }

    // Bad input: a file with an impossible voice, no template, a template that is not a
    // WAVE file, no audio device, a speech folder that cannot be made. Each is said in
    // German; the window goes on, and no voice file is touched.
    void svmBadInput()
    {
        TestUtil::IsolatedHome home;
        put(home.file(QStringLiteral("SVM.d")),
            "instance SVM_0 (C_SVM)\r\n{\r\nA = \"SVM_0_A\";//a\r\n};\r\ninstance SVM_77 (C_SVM)\r\n{\r\nB = "
            "\"b\";\r\n};");
        Svm s(false);
        s.prompts.files << home.file(QStringLiteral("SVM.d"));
        s.w.Form_Load();
        QCOMPARE(s.prompts.messages(),
            QStringList({ QStringLiteral("Nicht alles aus der Datei konnte übernommen werden:\nZeile 5: \"instance "
                                         "SVM_77 (C_SVM)\" nennt keine Stimme von 0 bis 19; ihre Einträge wurden "
                                         "übergangen.") }));
        // Partial reading is a warning, and the rest is kept: voice 0 shows its one line.
        QCOMPARE(s.prompts.records.last().icon, Prompts::Icon::Exclamation);
        QCOMPARE(s.list()->count(), 1);

        // No template.
        QFile::remove(home.file(QStringLiteral("Standart.WAV")));
        // With the template gone, selecting and creating must fail and give both the path and the
        // reason.
        s.list()->setCurrentRow(0);
        child<QPushButton>(s.w, "Datei_erstellen")->click();
        const QString file = speech(QStringLiteral("SVM_0_A.wav"));
        QCOMPARE(s.prompts.messages().last(),
            QDir::toNativeSeparators(file) + QStringLiteral("\nwurde nicht erstellt.\nDie Vorlage fehlt:\n")
                + home.file(QStringLiteral("Standart.WAV")));
        QCOMPARE(s.prompts.records.last().icon, Prompts::Icon::Critical);

        // A voice file that exists, a template that is text, no audio device: the record
        // button says why and the file keeps its bytes.
        put(file, "meine Aufnahme");
        // A voice file now exists, and the template is plain text.
        put(home.file(QStringLiteral("Standart.WAV")), "Text");
        // Moving to voice 1 and back rebuilds the list, so the tick for the new file appears.
        child<QScrollBar>(s.w, "HScroll1")->setValue(1);
        child<QScrollBar>(s.w, "HScroll1")->setValue(0);
        s.list()->setCurrentRow(0);
        // With the box ticked, record is enabled, so its click reaches the template check.
        QCOMPARE(rules(s.w), QStringLiteral("01111"));
        child<QToolButton>(s.w, "Record")->click();
        QCOMPARE(s.prompts.messages().last(),
            QStringLiteral("Die Vorlage ist keine WAVE-Datei:\n") + home.file(QStringLiteral("Standart.WAV")));
        QCOMPARE(s.prompts.records.last().title, QStringLiteral("Aufnehmen"));
        QFile::remove(home.file(QStringLiteral("Standart.WAV")));
        // The shipped template is put back, so only the missing device fails.
        QFile::copy(TestUtil::shippedData(QStringLiteral("Standart.WAV")), home.file(QStringLiteral("Standart.WAV")));
        s.media->noDevice = true;
        child<QToolButton>(s.w, "Record")->click();
        QCOMPARE(s.prompts.messages().last(), QStringLiteral("Es wurde kein Aufnahmegerät gefunden."));
        QCOMPARE(bytesOf(file), QByteArray("meine Aufnahme"));
        // After these failures record stays enabled.
        QVERIFY(child<QToolButton>(s.w, "Record")->isEnabled());

        // A file where the speech folder should be.
        QDir(speech()).removeRecursively();
        // A file takes the speech folder's place before a new window loads.
        put(speech(), "kein Ordner");
        Svm t(false);
        t.prompts.files << TestUtil::fixtures(QStringLiteral("voice/SVM.d"));
        t.w.Form_Load();
        // The first message is the folder error, and loading goes on.
        QCOMPARE(t.prompts.messages().value(0),
            QStringLiteral("Der Sprachordner konnte nicht angelegt werden:\n") + speech());
        child<QScrollBar>(t.w, "HScroll1")->setValue(1);
        // The voices are still read and shown.
        QCOMPARE(t.list()->count(), 4);
        t.list()->setCurrentRow(0);
        child<QPushButton>(t.w, "Datei_erstellen")->click();
        QVERIFY(t.prompts.messages().last().contains(QStringLiteral("wurde nicht erstellt.")));
        // Creating fails, and the file in the folder's place keeps its bytes.
        QCOMPARE(bytesOf(speech()), QByteArray("kein Ordner"));
    }

    void aiOutputList()
    {
        TestUtil::IsolatedHome home;
        QDir().mkpath(speech());
        // Present in upper case; its row must still say "ja".
        put(speech(QStringLiteral("DIA_HERO_HALLO_15_00.WAV")), "x");
        KeywordStore store;
        addOutput(store, "DIA_Hero_Hallo_15_00", "Hallo!", "self", 12, "DIA_Hero.d");
        addOutput(store, "DIA_Xardas_Hero_14_01", "Da bist du ja.", "self", 40, "DIA_Xardas.d");
        // Has no identifier, so it is left out of the list, the count and the listing.
        addOutput(store, "", "ohne Namen", "self", 41, "DIA_Xardas.d");
        addOutput(store, "dia_lares_01", "Na?", "Lares", 9, "DIA_Lares.d");
        ScriptedPrompts prompts;
        auto* media = new FakeAudioBackend;
        AI_Output w(nullptr, media, VoiceFolder(), store);
        QCOMPARE(w.objectName(), QStringLiteral("AI_Output"));
        QCOMPARE(w.windowTitle(), QStringLiteral("AI_Outputs aufnehmen"));
        // Before Form_Load nothing is listed and the window is hidden.
        QCOMPARE(child<QLabel>(w, "Label3")->text(), QStringLiteral("Anzahl: 0"));
        QCOMPARE(child<QPushButton>(w, "dekl")->text(), QStringLiteral("Neu auflisten"));
        QVERIFY(!w.isVisible());
        // Form_Load shows the window and builds the list.
        w.Form_Load();
        QVERIFY(w.isVisible());
        auto* list = child<QTreeWidget>(w, "List");
        QStringList headers;
        for (int c = 0; c < list->columnCount(); ++c)
            headers << list->headerItem()->text(c);
        QCOMPARE(headers, QStringList({ "Info", "Npc1", "Npc2", "Text", "Vorhanden", "Script", "Line" }));
        // Info is the identifier plus ".wav", in the store's order.
        QCOMPARE(column(list, AI_Output::Info),
            QStringList({ "DIA_Hero_Hallo_15_00.wav", "DIA_Xardas_Hero_14_01.wav", "dia_lares_01.wav" }));
        QCOMPARE(column(list, AI_Output::Vorhanden), QStringList({ "ja", "nein", "nein" }));
        QCOMPARE(column(list, AI_Output::Npc1), QStringList({ "self", "self", "Lares" }));
        QCOMPARE(column(list, AI_Output::Line), QStringList({ "12", "40", "9" }));
        QCOMPARE(column(list, AI_Output::Script), QStringList({ "DIA_Hero.d", "DIA_Xardas.d", "DIA_Lares.d" }));
        QCOMPARE(child<QLabel>(w, "Label3")->text(), QStringLiteral("Anzahl: 3"));
        const QString listing = home.file(QStringLiteral("AI_Output.txt"));
        // Loading also writes AI_Output.txt, three CRLF lines per row.
        QCOMPARE(bytesOf(listing),
            QByteArray("\"DIA_Hero_Hallo_15_00\"\r\nHallo!\r\n \r\n\"DIA_Xardas_Hero_14_01\"\r\n"
                       "Da bist du ja.\r\n \r\n\"dia_lares_01\"\r\nNa?\r\n \r\n"));

        // Sorting by a column's text, ascending, without regard to case; the listing
        // keeps the store's order.
        list->header()->sectionClicked(AI_Output::Info);
        // Emitting sectionClicked sorts by Info without regard to case, so "dia_lares" falls
        // between the two DIA_ names.
        QCOMPARE(column(list, AI_Output::Info),
            QStringList({ "DIA_Hero_Hallo_15_00.wav", "dia_lares_01.wav", "DIA_Xardas_Hero_14_01.wav" }));
        list->header()->sectionClicked(AI_Output::Line);
        // Line sorts as text, so "9" comes after "40".
        QCOMPARE(column(list, AI_Output::Line), QStringList({ "12", "40", "9" }));
        // Sorting does not rewrite the listing.
        QVERIFY(bytesOf(listing).startsWith("\"DIA_Hero_Hallo_15_00\""));

        // The filter takes effect on "Neu auflisten", not while typing.
        child<QLineEdit>(w, "Stichwort")->setText(QStringLiteral("hero"));
        // Typing alone leaves all three rows.
        QCOMPARE(list->topLevelItemCount(), 3);
        child<QPushButton>(w, "dekl")->click();
        QCOMPARE(
            column(list, AI_Output::Info), QStringList({ "DIA_Hero_Hallo_15_00.wav", "DIA_Xardas_Hero_14_01.wav" }));
        QCOMPARE(child<QLabel>(w, "Label3")->text(), QStringLiteral("Anzahl: 2"));
        // Two rows of three lines each give six CRLF.
        QCOMPARE(bytesOf(listing).count("\r\n"), 6);
        // prompts collects every message, and none was shown.
        QVERIFY(prompts.messages().isEmpty());
    }

    void aiOutputRules()
    {
        TestUtil::IsolatedHome home;
        QDir().mkpath(speech());
        const QString file = speech(QStringLiteral("DIA_Hero_Hallo_15_00.wav"));
        put(file, "x");
        KeywordStore store;
        addOutput(store, "DIA_Hero_Hallo_15_00", "Hallo!", "self", 12, "DIA_Hero.d");
        addOutput(store, "DIA_Hero_Bye_15_01", "Tschüss.", "self", 20, "DIA_Hero.d");
        ScriptedPrompts prompts;
        auto* media = new FakeAudioBackend;
        AI_Output w(nullptr, media, VoiceFolder(), store);
        w.Form_Load();
        auto* list = child<QTreeWidget>(w, "List");

        // No row: "Datei erstellen" does nothing, "Datei löschen" says so.
        child<QPushButton>(w, "Datei_erstellen")->click();
        // With no row selected, create shows nothing at all.
        QVERIFY(prompts.records.isEmpty());
        // Called directly, because the delete button is off while no row is selected.
        w.Command1_Click();
        QCOMPARE(prompts.messages(), QStringList { QStringLiteral("Keine Datei gewählt!") });
        QCOMPARE(prompts.records.last().title, QStringLiteral("Datei löschen"));

        list->setCurrentItem(list->topLevelItem(0));
        // Selecting a row shows its text and opens its voice file.
        QCOMPARE(child<QLabel>(w, "Text_Ausgabe")->text(), QStringLiteral("Hallo!"));
        QCOMPARE(media->fileName(), file);
        QCOMPARE(rules(w), QStringLiteral("01111"));
        child<QPushButton>(w, "Command1")->click();
        QVERIFY(!QFileInfo::exists(file));
        // Deleting sets the row's Vorhanden to "nein" and switches the rules back.
        QCOMPARE(list->topLevelItem(0)->text(AI_Output::Vorhanden), QStringLiteral("nein"));
        QCOMPARE(rules(w), QStringLiteral("10000"));

        // Creating leaves the column until the list is built again.
        list->setCurrentItem(list->topLevelItem(1));
        // After creating, the column still says "nein"; dekl_Click has to rebuild it.
        child<QPushButton>(w, "Datei_erstellen")->click();
        QCOMPARE(prompts.messages().last(),
            QDir::toNativeSeparators(speech(QStringLiteral("DIA_Hero_Bye_15_01.wav"))) + "\nwurde erstellt.");
        QCOMPARE(list->topLevelItem(1)->text(AI_Output::Vorhanden), QStringLiteral("nein"));
        w.dekl_Click();
        // The rebuilt list sees the new file.
        QCOMPARE(column(list, AI_Output::Vorhanden), QStringList({ "nein", "ja" }));
        // Any value but "nein" counts as existing; only "ja" deletes.
        list->setCurrentItem(list->topLevelItem(0));
        // The file exists on disk again, but the column is edited to "?".
        put(file, "x");
        list->topLevelItem(0)->setText(AI_Output::Vorhanden, QStringLiteral("?"));
        w.Timer1_Timer();
        // The timer applies the rules from the column, and "?" counts as existing.
        QCOMPARE(rules(w), QStringLiteral("01111"));
        child<QPushButton>(w, "Command1")->click();
        // Delete removes the file only when the column says "ja". Here the file stays, yet the
        // column becomes "nein".
        QVERIFY(QFileInfo::exists(file));
        QCOMPARE(list->topLevelItem(0)->text(AI_Output::Vorhanden), QStringLiteral("nein"));
        QCOMPARE(rules(w), QStringLiteral("10000"));
    }

    void aiOutputLayout_data()
    {
        QTest::addColumn<QSize>("size");
        // Three sizes: the default, a smaller one, and one taller than it is wide.
        QTest::newRow("default") << QSize(1000, 720);
        QTest::newRow("small") << QSize(660, 500);
        QTest::newRow("tall") << QSize(800, 1100);
    }
    void aiOutputLayout()
    {
        QFETCH(QSize, size);
        TestUtil::IsolatedHome home;
        KeywordStore store;
        AI_Output w(nullptr, new FakeAudioBackend, VoiceFolder(), store);
        w.resize(size);
        w.show();
        // Geometry is checked only once the window is shown and exposed.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QRect list = child<QTreeWidget>(w, "List")->geometry();
        const QRect frame2 = child<QGroupBox>(w, "Frame2")->geometry();
        const QRect text = child<QLabel>(w, "Text_Ausgabe")->geometry();
        const QRect frame1 = child<QGroupBox>(w, "Frame1")->geometry();
        // A right margin of 250 twips. At 15 twips per pixel that is 16.7, which rounds to 17 px.
        QCOMPARE(list.x() + list.width(), w.width() - 17); // 250 twips
        // The list and the text share their height and their left and right edges.
        QCOMPARE(list.height(), text.height());
        QCOMPARE(text.x(), list.x());
        QCOMPARE(text.width(), list.width());
        // QRect::bottom is top + height - 1, hence the +1. 200 twips is 13.3 px, which rounds to
        // 13.
        QCOMPARE(frame2.top(), list.bottom() + 1 + 13); // 200 twips
        QCOMPARE(text.top(), frame2.bottom() + 1 + 13);
        // The list starts below Frame1.
        QVERIFY(list.top() > frame1.bottom());
        QVERIFY(text.bottom() < w.height());
        // The text ends inside the window, less than 40 px above its lower edge.
        QVERIFY(w.height() - text.bottom() < 40);
    }

    // The menu items open one window each; after a grammar check the AI_Output list is
    // built again.
    void mainWindow()
    {
        TestUtil::IsolatedHome home;
        ScriptedPrompts prompts;
        // The shared store is emptied before and after, so other tests see no entries from this
        // one.
        KeywordStore::instance().clearAll();
        VEK2 main;
        main.findChild<QAction*>(QStringLiteral("mnuToolsSVM"))->trigger();
        auto* svm = main.findChild<SVM_Aufnahme*>();
        QVERIFY(svm && svm->isVisible());
        // QTRY waits, because the file dialog appears after the trigger has returned.
        QTRY_COMPARE(prompts.records.size(), 1); // the file dialog, once shown
        main.findChild<QAction*>(QStringLiteral("mnuToolsSVM"))->trigger();
        // A second trigger reuses the open window instead of making another.
        QCOMPARE(main.findChildren<SVM_Aufnahme*>().size(), 1);

        main.findChild<QAction*>(QStringLiteral("mnuParserAIO"))->trigger();
        auto* aio = main.findChild<AI_Output*>();
        QVERIFY(aio && aio->isVisible());
        // The store is empty, so nothing is listed.
        QCOMPARE(child<QLabel>(*aio, "Label3")->text(), QStringLiteral("Anzahl: 0"));
        addOutput(KeywordStore::instance(), "DIA_A_01", "a", "self", 1, "A.d");
        // Hidden, so the parse below has to show it again.
        aio->hide();
        main.findChild<QAction*>(QStringLiteral("mnuParserParsen"))->trigger();
        // Parsing rebuilds the AI_Output list and shows the window with the new entry.
        main.findChild<TestForm*>()->cmdParse_Click();
        QVERIFY(aio->isVisible());
        QCOMPARE(child<QLabel>(*aio, "Label3")->text(), QStringLiteral("Anzahl: 1"));
        aio->close();
        // Closing removes the window, though not at once; QTRY waits until it is gone.
        QTRY_VERIFY(!main.findChild<AI_Output*>());
        main.findChild<TestForm*>()->cmdParse_Click();
        // A parse with no AI_Output window open makes a new one.
        QTRY_VERIFY(main.findChild<AI_Output*>());
        KeywordStore::instance().clearAll();
    }
};

// Runs with a full QApplication, since these tests build widgets.
QTEST_MAIN(TstVoiceWindows)
#include "tst_voicewindows.moc"
