#pragma once
// The item editor Itemmanager: a fixed-size window with the inputs of one item on the
// left, the generated Daedalus text in Ausgabe on the right and the presets in the menu
// "Vorgaben". A thin view over Item::Model: each event of a control is handed to the
// model, then every control shows the model's state again.
#include "editors/itemmodel.h"

#include <QWidget>
#include <functional>
#include <vector>

class QAction;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;
class ScriptEditor;

class Itemmanager : public QWidget {
    Q_OBJECT
public:
    struct Context {
        // Insert at the caret of the active document (the selection is replaced).
        std::function<void(const QString&)> insert;
        // Gives an editor the Daedalus language definition.
        std::function<void(ScriptEditor*)> highlight;
    };

    explicit Itemmanager(Context context, QWidget* parent = nullptr);

    const Item::Model& model() const { return m_model; }
    ScriptEditor* ausgabe() const { return m_ausgabe; }

    // "Klick mich!": rebuild the text.
    void Command1_Click();
    // "Abbrechen": close.
    void Command2_Click();
    // "In die Zwischenablage kopieren": the whole text of Ausgabe onto the clipboard.
    void Command3_Click();
    // "OK": the whole text of Ausgabe into the document at the caret, then close.
    void Command4_Click();
    void Armor_Click();
    void weapon_Click();
    void food_Click();

signals:
    // The window has closed, by whatever way.
    void closed();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    struct TextBinding {
        Item::Control control;
        int index;
        QLineEdit* edit;
        QComboBox* combo;
    };

    QLineEdit* lineEdit(Item::Control c, int index, const QString& toolTip = {});
    QComboBox* comboBox(Item::Control c, const QStringList& entries, const QString& toolTip = {});
    QListWidget* checkList(const char* name, const QStringList& entries);
    QWidget* buildAllgemein();
    QWidget* buildTabs();
    QWidget* buildText();
    // Shows the model's state in every control.
    void refresh();
    void run(const std::function<void()>& event);

    Context m_ctx;
    Item::Model m_model;
    std::vector<TextBinding> m_bindings;
    QListWidget* m_flags2 = nullptr;
    QListWidget* m_wear1 = nullptr;
    QComboBox* m_flags1 = nullptr;
    QRadioButton* m_option[3] = {};
    QTabWidget* m_tabs = nullptr;
    ScriptEditor* m_ausgabe = nullptr;
    quint64 m_shownGeneration = ~quint64(0);
    bool m_syncing = false;
    bool m_closed = false;
};
