#pragma once
// The form "Lehrer Dialog": the user ticks categories in `Atr` and single items of five
// of them in `Zusatz`; "OK" writes the teacher dialog behind the selection of the
// active document. Shown without blocking the main window; closing unloads it, so
// every opening starts with nothing ticked.
#include "generators/teacher.h"

#include <QWidget>
#include <functional>

class QListWidget;
class QPushButton;
class ScriptEditor;

class Lehrer : public QWidget {
    Q_OBJECT
public:
    // Where "OK" takes the NPC and the document from, asked when it is pressed.
    struct Context {
        std::function<ScriptEditor*()> editor; // the active document's editor
        std::function<QString()> npcName; // NpcName() of the snippet bar
        std::function<QString()> npcInstance; // NpcInstance() of the snippet bar
    };

    explicit Lehrer(Context context, QWidget* parent = nullptr);

    // The check state: category flags and item flags (the NPC is filled in by OK).
    const Teacher::Selection& selection() const { return m_sel; }

    void Form_Load();
    void Atr_ItemCheck(int item);
    void Atr_Click();
    void Zusatz_ItemCheck(int item);
    void Button1_click();
    void Command1_Click();

private:
    Context m_ctx;
    Teacher::Selection m_sel;
    QListWidget* m_atr = nullptr;
    QListWidget* m_zusatz = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    bool m_filling = false;
};
