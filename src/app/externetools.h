#pragma once
// The dialog "externe Tools": the four programs of the menu "externe Tools" (F5 to F8),
// each chosen with "Durchsuchen" or typed, stored under Externals/0 to Externals/3 when
// "OK" is pressed. An empty line unbinds its entry.
#include <QDialog>

class QLineEdit;

class ExterneTools : public QDialog {
    Q_OBJECT
public:
    static constexpr int kPrograms = 4;

    explicit ExterneTools(QWidget* parent = nullptr);

    // The program of entry k as stored, or an empty string when none is bound.
    static QString program(int k);
    // The caption of menu entry k: the program's file name, or "(keine exe)".
    static QString caption(int k);
    // The file dialog that chooses a program (DLG_EXE), starting at `current`.
    static QString choose(QWidget* parent, const QString& current);

    QLineEdit* exe(int k) const { return m_exe[k]; }
    void Durchsuchen_Click(int k);
    // "OK": stores the four lines and closes.
    void accept() override;

private:
    QLineEdit* m_exe[kPrograms] = {};
};
