#pragma once
// Attaches word completion and the parameter hint to the main window: key-down and
// key-up of the editor Ausgabe, the suggestion list Vorschlag (double click accepts),
// the menu check mnuWortErgUnterdrücken and the label Parameter of the snippet bar.
// Beside the list Vorschlag it offers the same words in a list at the caret (accepted
// with Enter or Tab, left with Escape, never inside comments and strings), and a call
// tip with the parameters when "(" follows the name of a known function.
#include "knowledge/completion.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QListWidget;
class ScriptEditor;

class CompletionController : public QObject {
    Q_OBJECT
public:
    // `editor` and `list` are required; the suppression source and the label may be
    // left unset.
    CompletionController(ScriptEditor* editor, QListWidget* list, QObject* parent = nullptr);
    ~CompletionController() override;

    WordCompletion& completion() { return *m_completion; }
    void setSuppressAction(QAction* action);
    // Asked at every key-up: true while word completion is suppressed.
    void setSuppressSource(std::function<bool()> f) { m_suppressed = std::move(f); }
    void setParameterLabel(QLabel* label);
    QLabel* parameterLabel() const;

    // Parameter_Click: shows the signature of the function selected in the editor.
    void Parameter_Click();
    void Vorschlag_DblClick();

    // The list at the caret (on by default).
    void setCaretList(bool on);
    bool caretList() const { return m_caretList; }
    // The words the list at the caret shows now; empty while it is closed.
    QStringList caretListShown() const;
    // The call tip shown now (empty when none) and its highlighted parameter (-1: none).
    QString callTipShown() const;
    int callTipArgument() const { return m_tipArgument; }
    // True when the text just before character offset `pos` of the editor lies in a
    // comment or a string.
    bool inCommentOrString(int pos) const;

protected:
    void Ausgabe_KeyDown(int keyCode);
    void Ausgabe_KeyUp(int keyCode);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateCaretList(int keyCode);
    void cancelCaretList();
    void charAdded(int ch);
    void updateCallTip();
    void cancelCallTip();

    class EditorAdapter;
    class ListAdapter;
    QPointer<ScriptEditor> m_editor;
    QPointer<QListWidget> m_list;
    std::function<bool()> m_suppressed;
    QPointer<QLabel> m_parameter;
    std::unique_ptr<EditorAdapter> m_editorAdapter;
    std::unique_ptr<ListAdapter> m_listAdapter;
    std::unique_ptr<WordCompletion> m_completion;
    bool m_caretList = true;
    QStringList m_caretWords;
    // The call tip: the offset behind its "(", the tip, the highlighted parameter.
    int m_tipFrom = -1;
    int m_tipAt = -1; // where the tip stands: the start of the function's name
    Completion::CallTip m_tip;
    int m_tipArgument = -1;
};

// The list-box and combo-box faces of a completion list, for CompletionFilter on a
// widget (the NPC editor filters its combo boxes this way).
class QComboBox;
void completionFilter(const QString& typed, QListWidget* list);
void completionFilter(const QString& typed, QComboBox* box);
