#pragma once
// The window SVM_Aufnahme ("SVM aufnehmen"): the standard voice lines of one voice at a
// time from the SVM script the modder picks, each with a check box that tells whether
// its voice file exists; the selected line's text in large letters; its voice file
// created, deleted, recorded and played.
#include "voice/svmtable.h"
#include "voice/voicewindow.h"

class QListWidget;
class QListWidgetItem;
class QScrollBar;

class SVM_Aufnahme : public VoiceWindow {
    Q_OBJECT
public:
    // `backend` is taken over; null records with the system's audio.
    explicit SVM_Aufnahme(
        QWidget* parent = nullptr, AudioBackend* backend = nullptr, const VoiceFolder& folder = VoiceFolder());

    // Opening: the speech folder made when missing, then the SVM file asked for and read.
    void Form_Load();
    // Asks for the SVM file and reads it.
    void dekl_Click();
    void HScroll1_Change();
    void Dateiliste_Click();
    void Dateiliste_ItemCheck(QListWidgetItem* item);

    const SvmTable& table() const { return m_table; }

protected:
    QString selectedFile() const override;
    bool markedExisting() const override;
    void clearExistingMark() override;
    void createWithoutSelection() override;

private:
    void readSvmFile();
    QString dialogFolder() const;

    SvmTable m_table;
    QPushButton* dekl;
    QScrollBar* HScroll1;
    QLabel* Label2;
    QLabel* m_step1;
    QListWidget* Dateiliste;
    QListWidget* Sprachliste;
    bool m_filling = false;
};
