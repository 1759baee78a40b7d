#pragma once
// The window "Dialogmanager" (fixed size): a view over DialogModel. Tab "Instance"
// holds the dialog's properties and its condition, tab "Befehle" the pages "Info" and
// "Choice 1" to "Choice 5" with ten spoken lines each, tab "Ausgabe" the generated
// text, made when the tab is opened from another one. "OK" hands the text to the
// main window, records the dialog's names and rebuilds the highlighting; "Abbrechen"
// closes. Every control carries its own name as objectName ("person", "Dialog_13",
// "SO_13", "choice_2", "Choice_text_2").
#include "editors/dialogmodel.h"

#include <QHash>
#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;
class QTabWidget;
class ScriptEditor;

class Dialogmanager : public QWidget {
    Q_OBJECT
public:
    // What the window needs from the main window, asked when it is used.
    struct Context {
        // The main window's setDialog: inserts the text at the caret of the active
        // document and enables the main window.
        std::function<void(const QString& text)> setDialog;
        // Appends the instance (parent C_INFO) and the two functions (INT, VOID, empty
        // signature) to the keyword store.
        std::function<void(const QString& instance, const QString& condition, const QString& info)> recordNames;
        // The highlighting build (BuildDefinitions).
        std::function<void()> buildDefinitions;
        // Gives an editor the Daedalus language definition.
        std::function<void(ScriptEditor* editor)> useDaedalus;
    };

    explicit Dialogmanager(Context context, QWidget* parent = nullptr);

    DialogModel& model() { return m_model; }
    // The widget of a control of the model.
    QWidget* widgetOf(DialogModel::Control c) const { return m_widgets.value(key(c)); }

    void Form_Load();
    // SSTab1's tab changed to `index`.
    void SSTab1_Click(int index);
    void Text1_Change();
    void Important_Click();
    void OK_Click();
    void Abbrechen_Click();

private:
    static int key(DialogModel::Control c) { return int(c.field) * 100 + c.index; }
    QWidget* makeControl(DialogModel::Control c, QWidget* parent);
    QWidget* buildInstanceTab();
    QWidget* buildBefehleTab();

    Context m_ctx;
    DialogModel m_model;
    QHash<int, QWidget*> m_widgets;
    QTabWidget* m_sstab1 = nullptr;
    QTabWidget* m_sstab2 = nullptr;
    QLabel* m_descriptionCaption = nullptr;
    QLabel* m_quoteLeft = nullptr;
    QLabel* m_quoteRight = nullptr;
    ScriptEditor* m_ausgabe = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_abbrechen = nullptr;
};
