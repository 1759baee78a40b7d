#pragma once
// The main window VEK2 (caption "Velmora").
#include <QMainWindow>

class ScriptEditor;

class VEK2 : public QMainWindow {
    Q_OBJECT
public:
    explicit VEK2(QWidget* parent = nullptr);
    ~VEK2() override;

    // The editor of the active document.
    ScriptEditor* ausgabe() const { return m_ausgabe; }

private:
    // Each subsystem connects its menu items, toolbar buttons and windows in a file
    // of its own (app/vek2_<subsystem>.cpp), called once from the constructor.
    void wireKnowledge();
    void wireHighlighting();
    void wireGenerators();
    void wireTeacher();
    void wireTools();
    void wireGrammar();

    ScriptEditor* m_ausgabe = nullptr;
};
