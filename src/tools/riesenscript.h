#pragma once
// The window RiesenScript ("Gothic.d erstellen"): merges every script named by the
// checked source lists of one folder into one large .d file; also shows a list as
// plain text, adds a file to it by its relative path and saves it.
#include <QDialog>

class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QPushButton;

class RiesenScript : public QDialog {
    Q_OBJECT
public:
    explicit RiesenScript(QWidget* parent = nullptr);

    // The folder of the chosen list (ends in a separator).
    QString listFolder() const { return m_folder; }

    void SrcAuswaehlen_Click(); // "erste Src Auswählen"
    void Command1_Click(); // "Riesen *.d Script erstellen"
    void Command2_Click(); // "Datei Zufügen"
    void Command3_Click(); // "SRC speichern"

private:
    void loadItem(QListWidgetItem* item);

    QListWidget* m_srcListe = nullptr;
    QPushButton* m_srcAuswaehlen = nullptr;
    QPushButton* m_command1 = nullptr;
    QPushButton* m_command2 = nullptr;
    QPushButton* m_command3 = nullptr;
    QPlainTextEdit* m_rtf = nullptr;
    QString m_folder;
    QString m_listPath;
};
