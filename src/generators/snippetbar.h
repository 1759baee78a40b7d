#pragma once
// The snippet bar SD_TB at the right edge of the main window: dialog name, NPC, the
// snippet buttons, the diary and the parameter hint. It gathers the inputs of the
// generators (snippets.h, standarddialogs.h) and places their text in the editor.
#include "widgets/clicklabel.h"
#include "generators/snippets.h"

#include <QWidget>
#include <functional>

class QComboBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QScrollBar;
class ScriptEditor;

class SnippetBar : public QWidget {
    Q_OBJECT
public:
    // 3000 twips.
    static constexpr int kWidth = 200;

    explicit SnippetBar(QWidget* parent = nullptr);

    // The editor the snippets go to.
    void setEditor(ScriptEditor* editor) { m_editor = editor; }
    ScriptEditor* editor() const { return m_editor; }
    // Places text at the caret: replaces the selection, then (stepPast) moves the caret
    // behind the text with nothing selected. By default the bar does this on its editor;
    // the main window may route it through its own insert at the caret.
    using Inserter = std::function<void(const QString& text, bool stepPast)>;
    void setInserter(Inserter f) { m_inserter = std::move(f); }

    // The Npc combo box: fills it with the NPC list (item: display name, two spaces,
    // instance name; data: entry number from 1), sorted, and answers the lookups from
    // that list unless setNpcLookup names another source.
    void setNpcList(const QList<Snippets::NpcEntry>& entries);
    void setNpcLookup(Snippets::NpcLookup lookup) { m_lookup = std::move(lookup); }
    void setTopicList(const QStringList& topics);
    // Sorts the Npc box now (items added one by one are otherwise sorted right after).
    void sortNpcItems();

    QString NpcName() const;
    QString NpcInstance() const;
    Snippets::NpcComboState npcState() const;
    // Everything the generators read, as the bar stands now (selection excluded).
    SnippetInput currentInput() const;

    int spokenLineCounter() const { return m_counter; }
    void setSpokenLineCounter(int n) { m_counter = n; }

    // Places a finished text at the caret (the dialog editor's result).
    void setDialog(const QString& text);

    // Handlers.
    void Command1_Click();
    void Command2_Click();
    void Command3_Click(int index);
    void Command4_Click();
    void Command6_Click();
    void Command7_Click();
    void Command8_Click();
    void Command9_Click();
    void Command10_Click();
    void Command11_Click();
    void Command13_Click();
    void Command14_Click();
    void Command15_Click();
    void Command16_Click();
    void Command17_Click();
    void Torwachendialog_Click();
    void mnuPP_Click(int index);
    void DiaName_Change();
    void Choices_Change();

    QMenu* pickPocketMenu() const { return m_mnuPickPocket; }
    // Uses the main window's level menu (entries mnuPP_0 .. mnuPP_5) instead of the
    // bar's own, so that its captions are the ones the main window shows.
    void usePickPocketMenu(QMenu* menu);
    // Where the level menu opens: the lower left corner of its button, in the
    // coordinates of the bar's window.
    QPoint pickPocketMenuPos() const;

    // The label "Parameter" that shows the parameter hint.
    QLabel* parameterLabel() const { return m_parameter; }

signals:
    // The label "Parameter" was clicked.
    void parameterClicked();

private:
    void place(const QString& text, bool stepPast);
    void appendToDocument(const QString& text);
    QString selectedText() const;
    void npcItemsInserted();
    void connectPickPocketMenu();

    ScriptEditor* m_editor = nullptr;
    Inserter m_inserter;
    Snippets::NpcLookup m_lookup;
    QList<Snippets::NpcEntry> m_npcList;
    int m_counter = 0; // spoken-line counter; keeps counting past 32767

    QLineEdit* m_diaName = nullptr;
    QComboBox* m_npc = nullptr;
    bool m_npcTyped = false;
    bool m_sorting = false;
    bool m_sortPending = false;
    QScrollBar* m_choices = nullptr;
    QLabel* m_lblChoice = nullptr;
    QLabel* m_parameter = nullptr;
    QComboBox* m_topic = nullptr;
    QLineEdit* m_location = nullptr;
    QPushButton* m_command14 = nullptr;
    QMenu* m_mnuPickPocket = nullptr;
};
