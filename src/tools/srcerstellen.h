#pragma once
// The window srcErstellen ("Gothic.src erstellen"): expands a source list so that it
// names every script explicitly, written beside the list under its name plus an extra
// extension.
#include <QDialog>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

class srcErstellen : public QDialog {
    Q_OBJECT
public:
    explicit srcErstellen(QWidget* parent = nullptr);

    void Erstellen_Click();

private:
    QLineEdit* m_endung = nullptr;
    QRadioButton* m_einfach = nullptr;
    QRadioButton* m_doppelt = nullptr;
    QPushButton* m_erstellen = nullptr;
    QPushButton* m_command1 = nullptr;
    QProgressBar* m_pb = nullptr;
};
