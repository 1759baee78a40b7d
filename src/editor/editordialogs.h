#pragma once
// The editor's own small dialogs: go to line, find / find and replace, and the
// number under which a recorded macro is kept.
#include <QColor>
#include <QDialog>
#include <QList>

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

// Font size, tab width and the highlighting colours of an editor.
class EditorPropertiesDialog : public QDialog {
    Q_OBJECT
public:
    struct Colour {
        QString caption;
        QColor colour;
    };
    EditorPropertiesDialog(int fontSize, int tabWidth, const QList<Colour>& colours = {}, QWidget* parent = nullptr);
    int fontSize() const;
    int tabWidth() const;
    // The colours as chosen, in the order given.
    QList<QColor> colours() const;
    // What a click on colour button i and a choice in the colour dialog do.
    void setColour(int i, const QColor& colour);

private:
    void chooseColour(int i);

    QSpinBox* m_font = nullptr;
    QSpinBox* m_tab = nullptr;
    QList<Colour> m_colours;
    QList<QPushButton*> m_colourButtons;
};

// Asks for the number (1..10) of a recorded macro; 0 when the user cancels.
int askMacroNumber(QWidget* parent, int proposed);
