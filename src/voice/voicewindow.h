#pragma once
// What both voice recorder windows show and do alike: the big caption Text_Ausgabe with
// the text to be spoken, the buttons "Datei erstellen" and "Datei löschen" with their
// step captions, the media control MMControl1 and the 100 ms timer Timer1 that applies
// the button rules. A window says which line is selected and how its existence is
// marked (a check box, a column).
#include "voice/voicesession.h"

#include <QWidget>

class MediaControl;
class QLabel;
class QPushButton;
class QTimer;

class VoiceWindow : public QWidget {
    Q_OBJECT
public:
    // `backend` is taken over; null uses the system's audio (QtAudioBackend).
    VoiceWindow(AudioBackend* backend, const VoiceFolder& folder, QWidget* parent);
    ~VoiceWindow() override;

    VoiceSession& session() { return m_session; }
    MediaControl* mediaControl() const { return MMControl1; }

    void Datei_erstellen_Click();
    void Command1_Click();
    void MMControl1_RecordClick();
    void MMControl1_StopClick();
    void MMControl1_Done();
    void Timer1_Timer();

protected:
    // The selected line's voice file name ("x.wav"); empty when no line is selected.
    virtual QString selectedFile() const = 0;
    virtual bool markedExisting() const = 0;
    // "Datei löschen" deletes the file only when the mark says so plainly.
    virtual bool markedForDeletion() const { return markedExisting(); }
    virtual void clearExistingMark() = 0;
    // "Datei erstellen" with no line selected.
    virtual void createWithoutSelection() { }

    // The entry selection: the media control closed and opened on the line's file, the
    // text shown, the button rules applied.
    void selectEntry(const QString& fileName, const QString& text);
    void applyButtonRules();
    // Makes the speech folder when it is missing; says so once when that fails.
    void prepareSpeechFolder();

    void closeEvent(QCloseEvent* e) override;

    QLabel* Text_Ausgabe;
    QPushButton* Datei_erstellen;
    QPushButton* Command1;
    QLabel* m_step2a;
    QLabel* m_step2b;
    QLabel* m_step3;
    MediaControl* MMControl1;
    QTimer* Timer1;

private:
    VoiceSession m_session;
};
