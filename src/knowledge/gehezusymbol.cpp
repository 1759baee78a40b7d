/*
 * Implements the Gehe zu Symbol dialog. A line edit feeds its text to a NameFilter, and a small
 * table model shows the returned row indices as name, kind and file columns in a tree view. Each
 * text change refilters the list and selects the first hit. Enter or activation reads the current
 * entry, hides the dialog and emits its path, offset and length. The model only holds pointers
 * into the NameFilter and into the row vector that filter returned, so the entries may be replaced
 * only after the model is detached, as setEntries does.
 */
#include "knowledge/gehezusymbol.h"

#include <QAbstractTableModel>
#include <QCoreApplication>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTreeView>
#include <QVBoxLayout>

using Symbols::NameFilter;

// The filtered names as rows: name, kind, file and line.
class SymbolListModel : public QAbstractTableModel {
public:
    explicit SymbolListModel(QObject* parent)
        : QAbstractTableModel(parent)
    {
    }

    // Resets the model around the swap of both pointers, so the view drops every index before the
    // new rows are read; passing two nulls leaves zero rows.
    void show(const NameFilter* names, const std::vector<int>* rows)
    {
        beginResetModel();
        m_names = names;
        m_rows = rows;
        endResetModel();
    }
    int rowCount(const QModelIndex& parent = {}) const override
    {
        // A flat table: only the invisible root has children, and a detached model has none.
        return parent.isValid() || !m_rows ? 0 : int(m_rows->size());
    }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 3; }
    // Maps a visible row to its entry through the filtered index list; an out-of-range row or a
    // detached model gives nullptr, which data() and choose() both check.
    const NameFilter::Entry* entry(int row) const
    {
        if (!m_rows || row < 0 || size_t(row) >= m_rows->size())
            return nullptr;
        return &m_names->entry((*m_rows)[size_t(row)]);
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        const NameFilter::Entry* e = entry(index.row());
        if (!e || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
            return {};
        switch (index.column()) {
        case 0:
            // A member shows as owner.name; for example, owner "A" and name "b" give "A.b".
            return e->owner.isEmpty() ? e->name : e->owner + u'.' + e->name;
        case 1:
            return Symbols::kindCaption(e->kind);
        case 2:
            return role == Qt::ToolTipRole ? e->path + QStringLiteral(", Zeile ") + QString::number(e->line + 1)
                                           : QFileInfo(e->path).fileName() + u':' + QString::number(e->line + 1);
        }
        return {};
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        if (o != Qt::Horizontal || role != Qt::DisplayRole)
            return {};
        static const char* const kHeads[] = {"Name", "Art", "Datei"};
        // Sections outside 0..2 give an empty QVariant.
        return section >= 0 && section < 3 ? QObject::tr(kHeads[section]) : QVariant();
    }

private:
    // Not owned: both pointers are set by show() and point into the dialog's NameFilter and the
    // filter result it returned.
    const NameFilter* m_names = nullptr;
    const std::vector<int>* m_rows = nullptr;
};

GeheZuSymbol::GeheZuSymbol(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("GeheZuSymbol"));
    setWindowTitle(tr("Gehe zu Symbol"));
    m_filter = new QLineEdit(this);
    m_filter->setObjectName(QStringLiteral("SymbolFilter"));
    m_filter->setPlaceholderText(tr("Name eingeben (Anfang, Teil oder Buchstaben der Reihe nach)"));
    m_liste = new QTreeView(this);
    m_liste->setObjectName(QStringLiteral("SymbolListe"));
    m_liste->setRootIsDecorated(false);
    m_liste->setUniformRowHeights(true);
    m_liste->setAllColumnsShowFocus(true);
    m_liste->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_liste->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_model = new SymbolListModel(this);
    m_liste->setModel(m_model);
    m_liste->header()->setStretchLastSection(true);
    m_liste->setColumnWidth(0, 300);
    m_liste->setColumnWidth(1, 120);
    auto* v = new QVBoxLayout(this);
    v->addWidget(m_filter);
    v->addWidget(m_liste, 1);
    resize(720, 460);

    // Key presses in the filter box pass through eventFilter first, so the navigation keys can be
    // sent to the list.
    m_filter->installEventFilter(this);
    connect(m_filter, &QLineEdit::textChanged, this, &GeheZuSymbol::refilter);
    connect(m_filter, &QLineEdit::returnPressed, this, &GeheZuSymbol::choose);
    connect(m_liste, &QTreeView::activated, this, &GeheZuSymbol::choose);
}

GeheZuSymbol::~GeheZuSymbol() = default;

void GeheZuSymbol::setEntries(std::vector<NameFilter::Entry> entries)
{
    // Detaches the model before the entries are replaced, so no repaint reads through pointers
    // into the old entries or the old row vector.
    m_model->show(nullptr, nullptr);
    m_names.setEntries(std::move(entries));
    refilter();
}

bool GeheZuSymbol::hasEntries() const
{
    return !m_names.entries().empty();
}

void GeheZuSymbol::showFiltered()
{
    // clear() emits textChanged only if the box held text; the explicit refilter also covers a box
    // that was already empty.
    m_filter->clear();
    refilter();
    show();
    raise();
    activateWindow();
    m_filter->setFocus();
}

int GeheZuSymbol::shownCount() const
{
    return m_model->rowCount();
}

const NameFilter::Entry* GeheZuSymbol::shownEntry(int row) const
{
    return m_model->entry(row);
}

void GeheZuSymbol::refilter()
{
    // rows refers to storage inside m_names, and the model keeps its address until the next
    // refilter or setEntries.
    const std::vector<int>& rows = m_names.filter(m_filter->text());
    m_model->show(&m_names, &rows);
    // Selecting row 0 lets Enter pick the first hit without touching the list.
    if (!rows.empty())
        m_liste->setCurrentIndex(m_model->index(0, 0));
}

void GeheZuSymbol::choose()
{
    const QModelIndex cur = m_liste->currentIndex();
    // Without a current index, the first row is taken; an empty list gives nullptr, and nothing is
    // emitted.
    const NameFilter::Entry* e = m_model->entry(cur.isValid() ? cur.row() : 0);
    if (!e)
        return;
    const QString path = e->path;
    const quint32 offset = e->offset;
    // The length sent is the size of the entry's folded field.
    const int length = int(e->folded.size());
    hide();
    emit chosen(path, offset, length);
}

bool GeheZuSymbol::eventFilter(QObject* watched, QEvent* event)
{
    // The arrow and page keys move in the list while the cursor stays in the box.
    if (watched == m_filter && event->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(event);
        switch (ke->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            // The key event itself is sent to the view and then consumed, so the line edit never
            // sees the arrow or page key.
            QCoreApplication::sendEvent(m_liste, event);
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}
