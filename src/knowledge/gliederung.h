#pragma once
// The outline "Gliederung": the declarations of the active document in the order they
// stand, members, parameters and locals below their class or function, with a filter
// box. A click jumps to the declaration.
#include "knowledge/symbolfile.h"

#include <QSet>
#include <QWidget>

class QLineEdit;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

class Gliederung : public QWidget {
    Q_OBJECT
public:
    explicit Gliederung(QWidget* parent = nullptr);

    // Shows the declarations of `file` (nullptr: none). `title` names the document.
    void showFile(const Symbols::FileSymbols* file, const QString& title);
    QTreeWidget* liste() const { return m_liste; }
    QLineEdit* filter() const { return m_filter; }

signals:
    // A declaration was chosen: its name's offset and length in the document.
    void jump(quint32 offset, int length);

private:
    void rebuild();
    void applyFilter();
    void itemChosen(QTreeWidgetItem* item);

    QLabel* m_titel;
    QLineEdit* m_filter;
    QTreeWidget* m_liste;
    struct Row {
        QString name;
        QString kind;
        int line = 0;
        quint32 offset = 0;
        int length = 0;
        int parent = -1; // row of the enclosing declaration
    };
    QList<Row> m_rows;
    QSet<QString> m_expanded; // names of the expanded declarations, kept over a refresh
};
