/*
 * Shows a flat list of the places where a name occurs. hitsOf turns index references into Hit
 * records that hold the path, offset, length, zero-based line and trimmed line text. showHits
 * stores the hits and adds one row for each, in the same order, so a row's position is its index
 * into m_hits. A click or an activation on a row emits openHit with that hit's path, offset and
 * length.
 */
#include "knowledge/verweisliste.h"

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Caps the line text kept for a hit, so very long lines do not bloat a row.
constexpr int kMaxLineText = 1000;
}

Verweisliste::Verweisliste(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("VerweislisteFenster"));
    m_titel = new QLabel(this);
    m_titel->setObjectName(QStringLiteral("VerweiseTitel"));
    m_titel->setTextFormat(Qt::PlainText);
    m_liste = new QTreeWidget(this);
    m_liste->setObjectName(QStringLiteral("VerweisListe"));
    m_liste->setColumnCount(4);
    m_liste->setHeaderLabels({tr("Dateiname "), tr("Dateiordner"), tr("Zeile"), tr("Zeilen String")});
    // Rows never get children, which keeps indexOfTopLevelItem in step with m_hits.
    m_liste->setRootIsDecorated(false);
    m_liste->setUniformRowHeights(true);
    m_liste->setColumnWidth(0, 200);
    m_liste->setColumnWidth(1, 300);
    m_liste->setColumnWidth(2, 60);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(2, 2, 2, 2);
    v->addWidget(m_titel);
    v->addWidget(m_liste, 1);
    connect(m_liste, &QTreeWidget::itemClicked, this, &Verweisliste::itemChosen);
    connect(m_liste, &QTreeWidget::itemActivated, this, &Verweisliste::itemChosen);
}

QList<Verweisliste::Hit> Verweisliste::hitsOf(const std::vector<Symbols::Reference>& refs)
{
    QList<Hit> out;
    out.reserve(qsizetype(refs.size()));
    for (const Symbols::Reference& r : refs) {
        Hit h;
        h.path = r.file->path;
        h.offset = r.offset;
        h.length = r.length;
        h.line = r.file->lineOf(r.offset);
        // Trimmed before cutting, so the 1000 characters start at the first non-blank character of
        // the line.
        h.lineText = r.file->lineText(h.line).trimmed().left(kMaxLineText);
        h.declaration = r.declaration;
        out.append(h);
    }
    return out;
}

void Verweisliste::showHits(const QString& what, const QList<Hit>& hits)
{
    m_hits = hits;
    // Repainting is off while the rows are replaced, so the list is drawn once at the end.
    m_liste->setUpdatesEnabled(false);
    m_liste->clear();
    QList<QTreeWidgetItem*> rows;
    rows.reserve(hits.size());
    for (const Hit& h : hits) {
        auto* it = new QTreeWidgetItem;
        const QFileInfo fi(h.path);
        it->setText(0, fi.fileName());
        it->setText(1, QDir::toNativeSeparators(fi.path()));
        it->setData(2, Qt::DisplayRole, h.line + 1);
        it->setText(3, h.lineText);
        // Declarations stand out in bold in every column.
        if (h.declaration) {
            QFont bold = it->font(0);
            bold.setBold(true);
            for (int c = 0; c < 4; ++c)
                it->setFont(c, bold);
            it->setToolTip(0, tr("Deklaration"));
        }
        rows << it;
    }
    m_liste->addTopLevelItems(rows);
    m_liste->setUpdatesEnabled(true);
    m_titel->setText(tr("%1 Verweise auf %2").arg(hits.size()).arg(what));
}

QString Verweisliste::summary() const
{
    return m_titel->text();
}

void Verweisliste::itemChosen(QTreeWidgetItem* item)
{
    const int k = m_liste->indexOfTopLevelItem(item);
    // Ignores items that are not top-level rows, and positions beyond the stored hits.
    if (k < 0 || k >= m_hits.size())
        return;
    emit openHit(m_hits[k].path, m_hits[k].offset, m_hits[k].length);
}
