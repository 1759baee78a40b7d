#pragma once
// The window DateiVergleich ("Dateien vergleichen"): two files side by side, their
// differences coloured line by line (changed, deleted, inserted) and blank filler lines
// put in to keep the columns aligned. The two sides scroll together. It never writes
// files.
#include <QWidget>

class QLabel;
class QPushButton;
class ScriptEditor;

class DateiVergleich : public QWidget {
    Q_OBJECT
public:
    explicit DateiVergleich(QWidget* parent = nullptr);

    ScriptEditor* ausgabe(int i) const { return m_ausgabe[i]; }

    void Command1_Click(); // "Dateien öffnen"
    void Command2_Click(); // "Prüfen"

    // The background mark of a line (0 none, else the colour as 0x00BBGGRR).
    unsigned lineColour(int side, int line) const;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    // Scrolling one side scrolls the other to the same place: the filler lines keep the
    // lines of both at the same numbers.
    void follow(int side, int updated);

    ScriptEditor* m_ausgabe[2] = { nullptr, nullptr };
    bool m_following = false;
    QPushButton* m_command1 = nullptr;
    QPushButton* m_command2 = nullptr;
    QLabel* m_label1 = nullptr;
};
