#pragma once
// The parser window "Deadalus Parser": checks the main editor's text with the compiled
// grammar table Daedalus.cgt of the program folder and writes one coloured status line
// per run.
#include "grammar/parseengine.h"

#include <QWidget>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTextEdit;
class ScriptEditor;

class TestForm : public QWidget {
    Q_OBJECT
public:
    // `ausgabe` is the main window's editor, whose text is parsed.
    explicit TestForm(ScriptEditor* ausgabe, QWidget* parent = nullptr);

    void Form_Load();
    void cmdParse_Click();
    void cmdClose_Click();

signals:
    // A run of "Parsen" has ended.
    void parsed();

private:
    void writeStatus(Gold::ParseEngine::Message m);

    ScriptEditor* m_ausgabe;
    Gold::ParseEngine m_engine;
    QGroupBox* Frame2;
    QTextEdit* txtParseTree;
    QPushButton* cmdParse;
    QPushButton* cmdClose;
    QProgressBar* p1;
    QLabel* Label3;
    QLabel* Label4;
    QLineEdit* txtCGTFilePath;
    QPlainTextEdit* txtTestInput;
    QCheckBox* chkTrimReductions;
};
