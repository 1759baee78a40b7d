#pragma once
// The window "NpcManager": the NPC editor with its tabs "NPC-Instance", "Tagesablauf"
// (the daily-routine builder) and "Ausgabe". A thin view over NpcModel: every control
// hands its event to the model and then shows the model's state again. "OK" inserts the
// text at the caret of the active document and closes; "Abbrechen" closes. The window
// unloads when it closes, so every opening starts from the form's own state.
#include "editors/npcmodel.h"

#include <QWidget>
#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTabWidget;
class QsciScintilla;
class ScriptEditor;

class NpcManager : public QWidget {
    Q_OBJECT
public:
    struct Context {
        // Insert at the caret of the active document (with the step past the text).
        std::function<void(const QString& text)> insert;
        // The completion words of the highlighting build (Gilde, Armor, Aivar2).
        QStringList completionWords;
        // Gives an editor the Daedalus language definition.
        std::function<void(QsciScintilla* editor)> daedalus;
    };

    explicit NpcManager(Context context, QWidget* parent = nullptr);

    NpcModel& model() { return m_model; }

    void Command4_Click(); // "OK"
    void Command5_Click(); // "Abbrechen"

signals:
    // The window closed, for whatever reason.
    void closed();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    struct GridRow {
        QComboBox* ta = nullptr;
        QComboBox* vonH = nullptr;
        QComboBox* vonM = nullptr;
        QComboBox* bisH = nullptr;
        QComboBox* bisM = nullptr;
        QLineEdit* wp = nullptr;
    };

    QWidget* buildInstanceTab();
    QWidget* buildRoutineTab();
    QComboBox* combo(const QString& name, const QStringList& items, bool editable = true);
    void connectControls();
    void Form_Load();
    // Shows the model's state in the controls.
    void refresh();
    // Runs a model call, then refreshes.
    template <typename F> void act(F f);

    Context m_ctx;
    NpcModel m_model;
    bool m_syncing = false;
    quint64 m_ausgabeRev = ~0ull, m_rtf1Rev = ~0ull, m_inventarRev = ~0ull, m_aivarRev = ~0ull;
    QStringList m_shownList1, m_shownGilde, m_shownArmor, m_shownAivar2, m_shownTa, m_shownHours;

    QTabWidget* m_tabs = nullptr;
    // Tab NPC-Instance
    QLineEdit* m_name1 = nullptr;
    QCheckBox* m_nameg = nullptr;
    QLineEdit* m_id = nullptr;
    QComboBox* m_gilde = nullptr;
    QLineEdit* m_voice = nullptr;
    QListWidget* m_flags1 = nullptr;
    QComboBox* m_npcType = nullptr;
    QLineEdit* m_aToC = nullptr;
    QScrollBar* m_aToC2 = nullptr;
    QComboBox* m_fightTactic = nullptr;
    QRadioButton* m_option1 = nullptr;
    QRadioButton* m_option2 = nullptr;
    QComboBox* m_kopfform = nullptr;
    QLineEdit* m_facetex = nullptr;
    QComboBox* m_bodyTex = nullptr;
    QComboBox* m_armor = nullptr;
    QLineEdit* m_fatness = nullptr;
    QScrollBar* m_vscroll1 = nullptr;
    QComboBox* m_mds = nullptr;
    QCheckBox* m_talents = nullptr;
    QLineEdit* m_setf = nullptr;
    QScrollBar* m_vscroll2 = nullptr;
    ScriptEditor* m_inventar = nullptr;
    QLineEdit* m_aivar2 = nullptr;
    QListWidget* m_aivar2List = nullptr;
    ScriptEditor* m_aivar = nullptr;
    // Tab Tagesablauf
    ScriptEditor* m_rtf1 = nullptr;
    QListWidget* m_list1 = nullptr;
    QLineEdit* m_name2 = nullptr;
    QLabel* m_label20 = nullptr;
    std::array<GridRow, Routine::kRows> m_rows;
    // Tab Ausgabe
    ScriptEditor* m_ausgabe = nullptr;
};
