/*
 * Keeps a QListWidget in case-insensitive order by reacting to its model: a single inserted row is
 * moved to its place, while several rows or an edited text lead to a full check and resort. The
 * m_busy flag stops the takes and inserts these methods make from calling them again.
 */
#include "widgets/sortedlistwidget.h"

#include <QAbstractItemModel>
#include <algorithm>

namespace {

bool lessNoCase(const QString& a, const QString& b)
{
    const int c = a.compare(b, Qt::CaseInsensitive);
    // Strings that are equal apart from case fall back to a case-sensitive compare, so "ABC" sorts
    // before "abc".
    return c != 0 ? c < 0 : a < b;
}

} // namespace

SortedListWidget::SortedListWidget(QWidget* parent)
    : QListWidget(parent)
{
    connect(model(), &QAbstractItemModel::rowsInserted, this, &SortedListWidget::placeInserted);
    connect(model(), &QAbstractItemModel::dataChanged, this, [this] { resortAll(); });
}

void SortedListWidget::placeInserted(const QModelIndex&, int first, int last)
{
    if (m_busy)
        return;
    if (first == last && count() > 1) {
        // One item: move it to its place by a binary search over the others.
        m_busy = true;
        QListWidgetItem* it = takeItem(first);
        int lo = 0, hi = count();
        while (lo < hi) {
            const int mid = (lo + hi) / 2;
            // Finds the position after every item that is not greater, so a duplicate lands after
            // its equals; for example, "b" added to "a","c" ends at index 1.
            if (lessNoCase(item(mid)->text(), it->text()) || item(mid)->text() == it->text())
                lo = mid + 1;
            else
                hi = mid;
        }
        insertItem(lo, it);
        m_busy = false;
        return;
    }
    resortAll();
}

void SortedListWidget::resortAll()
{
    if (m_busy)
        return;
    m_busy = true;
    QList<QListWidgetItem*> items;
    bool sorted = true;
    for (int i = 0; i < count(); ++i) {
        if (i > 0 && lessNoCase(item(i)->text(), item(i - 1)->text()))
            sorted = false;
    }
    // Only an out-of-order list is rebuilt, so an already sorted one fires no further model
    // signals.
    if (!sorted) {
        const int n = count();
        for (int i = 0; i < n; ++i)
            items.append(takeItem(0));
        std::stable_sort(items.begin(), items.end(),
                         [](QListWidgetItem* a, QListWidgetItem* b) { return lessNoCase(a->text(), b->text()); });
        for (QListWidgetItem* it : items)
            addItem(it);
    }
    m_busy = false;
}
