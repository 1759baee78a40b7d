/*
 * Builds the outline panel from a file's symbol list. showFile turns each symbol into a flat Row
 * holding its name, kind, one-based line, offset and the row of its scope. rebuild then turns
 * those rows into tree items. Filtering hides items in place without rebuilding. A click maps an
 * item back to its row through a stored index and emits the name's offset and length. Expanded
 * top-level items are remembered by their upper-cased name, so a rebuild reopens them.
 */
#include "knowledge/gliederung.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Symbols;

namespace {
// Item data role holding the item's index into m_rows.
constexpr int kRowRole = Qt::UserRole + 1;
}

Gliederung::Gliederung(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("GliederungFenster"));
    m_titel = new QLabel(this);
    m_titel->setObjectName(QStringLiteral("GliederungDatei"));
    m_titel->setTextFormat(Qt::PlainText);
    m_filter = new QLineEdit(this);
    m_filter->setObjectName(QStringLiteral("GliederungFilter"));
    m_filter->setPlaceholderText(tr("Filtern…"));
    m_filter->setClearButtonEnabled(true);
    m_liste = new QTreeWidget(this);
    m_liste->setObjectName(QStringLiteral("GliederungListe"));
    m_liste->setColumnCount(3);
    m_liste->setHeaderLabels({tr("Name"), tr("Art"), tr("Zeile")});
    m_liste->setUniformRowHeights(true);
    m_liste->header()->setStretchLastSection(false);
    m_liste->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_liste->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    m_liste->header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(2, 2, 2, 2);
    v->addWidget(m_titel);
    v->addWidget(m_filter);
    v->addWidget(m_liste, 1);

    connect(m_filter, &QLineEdit::textChanged, this, &Gliederung::applyFilter);
    connect(m_liste, &QTreeWidget::itemClicked, this, &Gliederung::itemChosen);
    connect(m_liste, &QTreeWidget::itemActivated, this, &Gliederung::itemChosen);
    // Expand state is keyed by upper-cased name text rather than by item, because rebuild deletes
    // and recreates every item; two declarations with the same name share one entry.
    connect(m_liste, &QTreeWidget::itemExpanded, this,
            [this](QTreeWidgetItem* it) { m_expanded.insert(it->text(0).toUpper()); });
    connect(m_liste, &QTreeWidget::itemCollapsed, this,
            [this](QTreeWidgetItem* it) { m_expanded.remove(it->text(0).toUpper()); });
}

void Gliederung::showFile(const FileSymbols* file, const QString& title)
{
    m_titel->setText(title);
    m_rows.clear();
    if (file) {
        // rowOf maps a symbol index to its row. A scope that points at a later or out-of-range
        // symbol still reads -1, so that symbol becomes top-level.
        QList<int> rowOf(qsizetype(file->symbols.size()), -1);
        for (size_t i = 0; i < file->symbols.size(); ++i) {
            const Symbol& s = file->symbols[i];
            Row r;
            r.name = file->text(s.name);
            r.kind = kindCaption(s.kind);
            // lineOf counts from zero; the outline shows lines counted from one.
            r.line = file->lineOf(s.name.start) + 1;
            r.offset = s.name.start;
            r.length = int(s.name.length);
            r.parent = s.scope >= 0 ? rowOf.value(s.scope, -1) : -1;
            rowOf[qsizetype(i)] = int(m_rows.size());
            m_rows.append(r);
        }
    }
    rebuild();
}

void Gliederung::rebuild()
{
    // The scroll position is read before clear() and restored afterwards, so refreshing the file
    // keeps the view in place.
    const int scroll = m_liste->verticalScrollBar() ? m_liste->verticalScrollBar()->value() : 0;
    // Updates stay off while items are built and filtered, so the view redraws only once.
    m_liste->setUpdatesEnabled(false);
    m_liste->clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(m_rows.size());
    QList<QTreeWidgetItem*> top;
    for (int i = 0; i < m_rows.size(); ++i) {
        const Row& r = m_rows[i];
        auto* it = new QTreeWidgetItem;
        it->setText(0, r.name);
        it->setText(1, r.kind);
        it->setData(2, Qt::DisplayRole, r.line);
        it->setData(0, kRowRole, i);
        items.append(it);
        // A parent row always comes before its children, so its item already exists; nested scopes
        // attach below their own parent's item.
        if (r.parent >= 0 && r.parent < items.size())
            items[r.parent]->addChild(it);
        else
            top.append(it);
    }
    m_liste->addTopLevelItems(top);
    // Only top-level items with children are checked against m_expanded.
    for (QTreeWidgetItem* it : std::as_const(top))
        if (it->childCount() > 0 && m_expanded.contains(it->text(0).toUpper()))
            it->setExpanded(true);
    // The current filter text is applied again to the new items.
    applyFilter();
    m_liste->setUpdatesEnabled(true);
    if (m_liste->verticalScrollBar())
        m_liste->verticalScrollBar()->setValue(scroll);
}

void Gliederung::applyFilter()
{
    const QString f = m_filter->text().trimmed();
    for (int i = 0; i < m_liste->topLevelItemCount(); ++i) {
        QTreeWidgetItem* top = m_liste->topLevelItem(i);
        bool anyChild = false;
        for (int c = 0; c < top->childCount(); ++c) {
            QTreeWidgetItem* ch = top->child(c);
            // An empty filter shows everything; otherwise the name column must contain the text,
            // ignoring case.
            const bool hit = f.isEmpty() || ch->text(0).contains(f, Qt::CaseInsensitive);
            ch->setHidden(!hit);
            // anyChild counts only real matches; with an empty filter it stays false, so nothing
            // is forced open.
            anyChild = anyChild || (hit && !f.isEmpty());
        }
        const bool self = f.isEmpty() || top->text(0).contains(f, Qt::CaseInsensitive);
        // A top item stays visible if it or any child matches. For example, filter "hp" keeps a
        // function "Init" visible for its local "hpMax" and expands it; that expansion emits
        // itemExpanded and is therefore recorded in m_expanded.
        top->setHidden(!self && !anyChild);
        if (!f.isEmpty() && anyChild)
            top->setExpanded(true);
    }
}

void Gliederung::itemChosen(QTreeWidgetItem* item)
{
    if (!item)
        return;
    // An item without the role reads 0 through toInt; the range check rejects rows beyond m_rows.
    const int row = item->data(0, kRowRole).toInt();
    if (row < 0 || row >= m_rows.size())
        return;
    emit jump(m_rows[row].offset, m_rows[row].length);
}
