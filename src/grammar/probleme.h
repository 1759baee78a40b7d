#pragma once
// The "Probleme" window: the problems of the active document (or, on request, of the
// whole tree), one row each with line, column, code and message; a click on a row
// jumps there. A view only: LiveProblems fills it.
#include <QString>
#include <QWidget>
#include <vector>

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// A problem as a window shows it: everything copied out of the index, so that it
// outlives the files it was found in.
struct ShownProblem {
    QString path; // the file's index path; empty for a document without a file
    quint32 offset = 0;
    quint32 length = 0;
    int line = 0;   // from 1
    int column = 0; // from 1
    QString code;   // "E001", "W003"
    bool error = false;
    QString message;
};

class Probleme : public QWidget {
    Q_OBJECT
public:
    explicit Probleme(QWidget* parent = nullptr);

    // The problems of one document (the Datei column hidden), or of many files.
    void showDocument(const std::vector<ShownProblem>& problems);
    void showTree(const std::vector<ShownProblem>& problems);
    // A line of state above the list ("Prüfe den Scriptbaum … 120 von 1687").
    void setState(const QString& text);
    // A note below it on what is not checked and why (empty: none).
    void setNote(const QString& text);
    QString note() const;
    bool treeMode() const;
    void setTreeMode(bool on);

    QTreeWidget* list() const { return m_list; }
    int rowCount() const;
    // The problem of a row (for tests).
    const ShownProblem* problemAt(int row) const;
    void activateRow(int row);

signals:
    void jump(const QString& path, quint32 offset, quint32 length);
    // The whole tree was asked for (on), or the active document again (off).
    void treeModeChanged(bool on);
    void recheckTree();

private:
    void fill(const std::vector<ShownProblem>& problems, bool withFile);
    void List_ItemActivated(QTreeWidgetItem* item);

    QLabel* m_summary = nullptr;
    QLabel* m_state = nullptr;
    QLabel* m_note = nullptr;
    QPushButton* m_tree = nullptr;
    QPushButton* m_again = nullptr;
    QTreeWidget* m_list = nullptr;
    std::vector<ShownProblem> m_problems;
};
