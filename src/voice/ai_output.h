#pragma once
// The window AI_Output ("AI_Outputs aufnehmen", resizable): every spoken line the scan
// found, with speaker, listener, text, script, line and whether its voice file exists,
// narrowed by a filter; the selected line's text in large letters; its voice file
// created, deleted, recorded and played as in the SVM window. Building the list also
// writes the listing file AI_Output.txt in the program folder.
#include "knowledge/keywordstore.h"
#include "voice/voicewindow.h"

class QGroupBox;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

class AI_Output : public VoiceWindow {
    Q_OBJECT
public:
    enum Column { Info, Npc1, Npc2, Text, Vorhanden, Script, Line, ColumnCount };

    // `backend` is taken over; null records with the system's audio.
    explicit AI_Output(QWidget* parent = nullptr, AudioBackend* backend = nullptr,
        const VoiceFolder& folder = VoiceFolder(), KeywordStore& store = KeywordStore::instance());

    // Opening: the speech folder made when missing, then the list built.
    void Form_Load();
    // "Neu auflisten": shows the window and builds the list anew.
    void dekl_Click();
    void List_Click();
    void List_ColumnClick(int column);
    // The layout of a resize.
    void Form_Resize();

    bool busy() const { return m_busy; }

protected:
    QString selectedFile() const override;
    bool markedExisting() const override;
    bool markedForDeletion() const override;
    void clearExistingMark() override;
    void resizeEvent(QResizeEvent* e) override;

private:
    KeywordStore& m_store;
    QGroupBox* Frame1;
    QGroupBox* Frame2;
    QLabel* m_step1;
    QLabel* m_step1a;
    QLineEdit* Stichwort;
    QLabel* Label3;
    QPushButton* dekl;
    QTreeWidget* List;
    bool m_busy = false;
};
