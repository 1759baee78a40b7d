/*
 * A panel that lists problems in a tree widget, one top-level row each. Above the list it shows a
 * summary of error and warning counts, a state label, an optional note and two buttons for the
 * whole-tree mode. showDocument and showTree both go through fill, which keeps a copy of the
 * problems and stores each row's vector index in that row's user data. Clicking or activating a
 * row looks that index up again and emits jump with the problem's path, offset and length.
 * Toggling the tree button emits treeModeChanged and enables the recheck button, whose click is
 * passed on as recheckTree.
 */
#include "grammar/probleme.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Column indices in header order; ColumnCount is the number of columns, not a column itself.
enum Column { ColFile, ColLine, ColColumn, ColCode, ColMessage, ColumnCount };
}

Probleme::Probleme(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Probleme"));
    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("Zusammenfassung"));
    m_state = new QLabel(this);
    m_state->setObjectName(QStringLiteral("Zustand"));
    m_note = new QLabel(this);
    m_note->setObjectName(QStringLiteral("Hinweis"));
    m_note->setWordWrap(true);
    // The note starts hidden and shows only once setNote gets non-empty text.
    m_note->hide();
    m_tree = new QPushButton(tr("Ganzer Scriptbaum"), this);
    m_tree->setObjectName(QStringLiteral("cmdGanzerBaum"));
    m_tree->setCheckable(true);
    m_tree->setToolTip(tr("Zeigt die Probleme aller Dateien des Scriptbaums statt nur die des aktiven Dokuments"));
    m_again = new QPushButton(tr("Erneut prüfen"), this);
    m_again->setObjectName(QStringLiteral("cmdErneut"));
    // Starts disabled because the tree button starts unchecked; the toggled handler keeps the two
    // in step from then on.
    m_again->setEnabled(false);

    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("Liste"));
    m_list->setColumnCount(ColumnCount);
    m_list->setHeaderLabels({tr("Datei"), tr("Zeile"), tr("Spalte"), tr("Code"), tr("Meldung")});
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setAllColumnsShowFocus(true);
    m_list->header()->setStretchLastSection(true);
    // The file column is hidden until a tree listing; its width is set now so it already has it
    // when fill shows the column.
    m_list->setColumnHidden(ColFile, true);
    m_list->setColumnWidth(ColFile, 220);
    m_list->setColumnWidth(ColLine, 60);
    m_list->setColumnWidth(ColColumn, 60);
    m_list->setColumnWidth(ColCode, 80);

    auto* top = new QHBoxLayout;
    top->addWidget(m_summary);
    top->addWidget(m_state, 1);
    top->addWidget(m_tree);
    top->addWidget(m_again);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addLayout(top);
    layout->addWidget(m_note);
    layout->addWidget(m_list, 1);

    connect(m_list, &QTreeWidget::itemActivated, this, &Probleme::List_ItemActivated);
    // Both signals lead to the same handler, so a single click already jumps, not only activation.
    connect(m_list, &QTreeWidget::itemClicked, this, &Probleme::List_ItemActivated);
    // setTreeMode also lands here, since setChecked emits toggled whenever the checked state
    // changes.
    connect(m_tree, &QPushButton::toggled, this, [this](bool on) {
        m_again->setEnabled(on);
        emit treeModeChanged(on);
    });
    connect(m_again, &QPushButton::clicked, this, &Probleme::recheckTree);
}

void Probleme::setNote(const QString& text)
{
    m_note->setText(text);
    m_note->setVisible(!text.isEmpty());
}

QString Probleme::note() const
{
    return m_note->text();
}

bool Probleme::treeMode() const
{
    return m_tree->isChecked();
}

void Probleme::setTreeMode(bool on)
{
    m_tree->setChecked(on);
}

void Probleme::setState(const QString& text)
{
    m_state->setText(text);
}

void Probleme::showDocument(const std::vector<ShownProblem>& problems)
{
    fill(problems, false);
}

void Probleme::showTree(const std::vector<ShownProblem>& problems)
{
    fill(problems, true);
}

void Probleme::fill(const std::vector<ShownProblem>& problems, bool withFile)
{
    // A copy, so rows can still be resolved after the caller's vector is gone; problemAt and the
    // row handler read only this copy.
    m_problems = problems;
    const QIcon errorIcon = style()->standardIcon(QStyle::SP_MessageBoxCritical);
    const QIcon warningIcon = style()->standardIcon(QStyle::SP_MessageBoxWarning);
    // Repaints are off while the old rows are cleared and the new ones added in one batch, so the
    // view redraws once.
    m_list->setUpdatesEnabled(false);
    m_list->clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(qsizetype(problems.size()));
    int errors = 0;
    for (size_t i = 0; i < problems.size(); ++i) {
        const ShownProblem& p = problems[i];
        errors += p.error ? 1 : 0;
        auto* item = new QTreeWidgetItem;
        // Only the file name is shown and the full path goes into the tooltip; an empty path
        // leaves both blank.
        item->setText(ColFile, p.path.isEmpty() ? QString() : QFileInfo(p.path).fileName());
        item->setToolTip(ColFile, p.path);
        item->setText(ColLine, QString::number(p.line));
        item->setText(ColColumn, QString::number(p.column));
        item->setText(ColCode, p.code);
        item->setIcon(ColCode, p.error ? errorIcon : warningIcon);
        item->setText(ColMessage, p.message);
        item->setToolTip(ColMessage, p.message);
        // The row's index into m_problems; it matches the row because items are appended in loop
        // order.
        item->setData(ColFile, Qt::UserRole, int(i));
        items << item;
    }
    m_list->addTopLevelItems(items);
    m_list->setColumnHidden(ColFile, !withFile);
    m_list->setUpdatesEnabled(true);
    // Every problem that is not an error counts as a warning: five problems with two errors read
    // "2 Fehler, 3 Warnungen".
    const int warnings = int(problems.size()) - errors;
    m_summary->setText(tr("%1 Fehler, %2 Warnungen").arg(errors).arg(warnings));
}

int Probleme::rowCount() const
{
    return m_list->topLevelItemCount();
}

const ShownProblem* Probleme::problemAt(int row) const
{
    const QTreeWidgetItem* item = m_list->topLevelItem(row);
    if (!item)
        return nullptr;
    const int i = item->data(ColFile, Qt::UserRole).toInt();
    // The pointer points into m_problems, which the next fill replaces, so it must not be kept
    // past that.
    return i >= 0 && size_t(i) < m_problems.size() ? &m_problems[size_t(i)] : nullptr;
}

void Probleme::activateRow(int row)
{
    if (QTreeWidgetItem* item = m_list->topLevelItem(row))
        List_ItemActivated(item);
}

void Probleme::List_ItemActivated(QTreeWidgetItem* item)
{
    if (!item)
        return;
    const int i = item->data(ColFile, Qt::UserRole).toInt();
    if (i < 0 || size_t(i) >= m_problems.size())
        return;
    // Copied before emitting, so a receiver that refills the list cannot leave the emitted path
    // referring into a replaced vector.
    const ShownProblem p = m_problems[size_t(i)];
    emit jump(p.path, p.offset, p.length);
}
