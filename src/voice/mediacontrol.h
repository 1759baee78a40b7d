#pragma once
// The media control of the voice recorders: buttons to rewind, play, stop and record
// the open WAVE file of an AudioBackend, and a line that says what it is doing. Three
// switches turn the play, stop and record buttons on and off (the recorders let a file
// be played and recorded only while it is marked as existing; rewinding follows the
// play switch); a button is also off while it makes no sense (play while recording,
// stop while idle).
//
// The record button only asks: its owner answers RecordClick by opening the file and
// starting the recording. The stop button stops and then tells StopClick; Done tells
// that playing reached the end of the file.
#include "voice/audiobackend.h"

#include <QWidget>

class QLabel;
class QTimer;
class QToolButton;

class MediaControl : public QWidget {
    Q_OBJECT
public:
    // Takes `backend` over (it becomes a child of the control).
    explicit MediaControl(AudioBackend* backend, QWidget* parent = nullptr);
    ~MediaControl() override;

    AudioBackend* backend() const { return m_backend; }

    void setPlayEnabled(bool on);
    void setStopEnabled(bool on);
    void setRecordEnabled(bool on);
    bool playEnabled() const { return m_playSwitch; }
    bool stopEnabled() const { return m_stopSwitch; }
    bool recordEnabled() const { return m_recordSwitch; }

    void Prev_Click();
    void Play_Click();
    void Stop_Click();
    void Record_Click();

signals:
    void RecordClick();
    void StopClick();
    void Done();

private:
    void refresh();
    void showFailure(const QString& message);

    AudioBackend* m_backend;
    QToolButton* m_prev;
    QToolButton* m_play;
    QToolButton* m_stop;
    QToolButton* m_record;
    QLabel* m_status;
    QTimer* m_clock;
    bool m_playSwitch = false;
    bool m_stopSwitch = false;
    bool m_recordSwitch = false;
};
