#pragma once
// The editor's own small dialogs: go to line, find / find and replace, and the
// number under which a recorded macro is kept.
#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class ScriptEditor;

class GotoLineDialog : public QDialog {
    Q_OBJECT
public:
    GotoLineDialog(int lineCount, int current, QWidget* parent = nullptr);
    // The chosen line, counted from 1.
    int line() const;

private:
    QSpinBox* m_line = nullptr;
};

class FindReplaceDialog : public QDialog {
    Q_OBJECT
public:
    FindReplaceDialog(ScriptEditor* editor, bool replace, QWidget* parent = nullptr);

private:
    void findClicked();
    void replaceClicked();
    void replaceAllClicked();
    void notFound();

    ScriptEditor* m_editor;
    QLineEdit* m_what = nullptr;
    QLineEdit* m_with = nullptr;
    QCheckBox* m_case = nullptr;
    QCheckBox* m_word = nullptr;
    QCheckBox* m_up = nullptr;
};

// Font size and tab width of an editor.
class EditorPropertiesDialog : public QDialog {
    Q_OBJECT
public:
    EditorPropertiesDialog(int fontSize, int tabWidth, QWidget* parent = nullptr);
    int fontSize() const;
    int tabWidth() const;

private:
    QSpinBox* m_font = nullptr;
    QSpinBox* m_tab = nullptr;
};

// Asks for the number (1..10) of a recorded macro; 0 when the user cancels.
int askMacroNumber(QWidget* parent, int proposed);
