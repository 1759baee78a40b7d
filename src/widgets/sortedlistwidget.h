#pragma once
// A list box that keeps its items in case-insensitive alphabetical order, as the
// platform's sorted list box does: an item added anywhere moves to its place at once.
#include <QListWidget>

class SortedListWidget : public QListWidget {
    Q_OBJECT
public:
    explicit SortedListWidget(QWidget* parent = nullptr);

private:
    void placeInserted(const QModelIndex& parent, int first, int last);
    void resortAll();
    bool m_busy = false;
};
