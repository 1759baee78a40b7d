/*
 * Builds the rename dialog and fills its preview. The constructor lays out the name box, the
 * preview button, a hint label, a two-column tree and the button box, then wires edits and clicks.
 * Vorschau_Click asks the planner for a plan of the trimmed name and shows one row per file, with
 * one child row per changed line. Any edit of the name turns the apply button off again, so the
 * dialog can only be accepted after a successful preview of the name as it then stood.
 */
#include "knowledge/umbenennen.h"

#include "widgets/prompts.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Symbols;

Umbenennen::Umbenennen(const QString& oldName, const QString& kind, std::function<RenamePlan(const QString&)> planner,
                       std::function<bool(const QString&)> isOpen, QWidget* parent)
    : QDialog(parent)
    , m_planner(std::move(planner))
    , m_isOpen(std::move(isOpen))
{
    setObjectName(QStringLiteral("Umbenennen"));
    setWindowTitle(tr("Umbenennen"));
    auto* label = new QLabel(tr("%1 \u201E%2\u201C umbenennen in:").arg(kind, oldName), this);
    label->setObjectName(QStringLiteral("Label1"));
    // Plain text, so a name or kind with markup characters is shown exactly as given.
    label->setTextFormat(Qt::PlainText);
    m_name = new QLineEdit(oldName, this);
    m_name->setObjectName(QStringLiteral("NeuerName"));
    m_previewButton = new QPushButton(tr("Vorschau"), this);
    m_previewButton->setObjectName(QStringLiteral("Vorschau"));
    m_previewButton->setDefault(true);
    m_info = new QLabel(tr("Die Vorschau zeigt jede Datei und Zeile, die geändert wird."), this);
    m_info->setObjectName(QStringLiteral("Hinweis"));
    m_info->setTextFormat(Qt::PlainText);
    m_info->setWordWrap(true);
    m_preview = new QTreeWidget(this);
    m_preview->setObjectName(QStringLiteral("VorschauListe"));
    m_preview->setColumnCount(2);
    m_preview->setHeaderLabels({tr("Datei / Zeile"), tr("neuer Text")});
    m_preview->setUniformRowHeights(true);
    m_preview->setColumnWidth(0, 260);
    auto* buttons = new QDialogButtonBox(this);
    m_apply = buttons->addButton(tr("Umbenennen"), QDialogButtonBox::AcceptRole);
    m_apply->setObjectName(QStringLiteral("UmbenennenButton"));
    // Nothing can be applied before a preview has produced a plan.
    m_apply->setEnabled(false);
    QPushButton* cancel = buttons->addButton(tr("Abbrechen"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("Abbrechen"));

    auto* row = new QHBoxLayout;
    row->addWidget(m_name, 1);
    row->addWidget(m_previewButton);
    auto* v = new QVBoxLayout(this);
    v->addWidget(label);
    v->addLayout(row);
    v->addWidget(m_info);
    v->addWidget(m_preview, 1);
    v->addWidget(buttons);
    resize(760, 480);

    // Selected so that typing replaces the old name at once.
    m_name->selectAll();
    connect(m_name, &QLineEdit::textChanged, this, &Umbenennen::nameEdited);
    // Enter presses the default button: first "Vorschau", after a preview "Umbenennen".
    connect(m_previewButton, &QPushButton::clicked, this, &Umbenennen::Vorschau_Click);
    // The dialog closes with accept only while the apply button is on, which is only after a
    // successful preview of the current name.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (m_apply->isEnabled())
            accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// Any edit makes the last preview stale: the apply button goes off and Enter is given back to the
// preview button.
void Umbenennen::nameEdited()
{
    m_apply->setEnabled(false);
    m_apply->setDefault(false);
    m_previewButton->setDefault(true);
}

bool Umbenennen::Vorschau_Click()
{
    const QString name = m_name->text().trimmed();
    // The plan and the trimmed name it was made for are kept together; plan() hands this plan to
    // the caller after accept.
    m_plan = m_planner(name);
    m_planned = name;
    m_preview->clear();
    // On a refused plan the tree stays empty, the apply button stays off, and the reason appears
    // both in the hint label and in a message box.
    if (!m_plan.ok()) {
        m_apply->setEnabled(false);
        m_info->setText(m_plan.error);
        Prompts::instance().message(this, m_plan.error, tr("Umbenennen"), Prompts::Icon::Exclamation);
        return false;
    }
    QList<QTreeWidgetItem*> top;
    int open = 0;
    for (const RenameFile& f : m_plan.files) {
        // With no isOpen function given, no file counts as open.
        const bool inEditor = m_isOpen && m_isOpen(f.file->path);
        open += inEditor ? 1 : 0;
        auto* fi = new QTreeWidgetItem;
        fi->setText(0, QFileInfo(f.file->path).fileName());
        fi->setText(1, QDir::toNativeSeparators(QFileInfo(f.file->path).path())
                           + (inEditor ? tr("  (geöffnet: wird im Editor geändert)") : QString()));
        fi->setToolTip(0, f.file->path);
        // One row per changed line, with the line as it will read.
        int lastLine = -1;
        for (size_t k = 0; k < f.edits.size(); ++k) {
            const int line = f.file->lineOf(f.edits[k].offset);
            // A later edit on the same line adds no row, because the inner loop below has already
            // applied every edit of that line.
            if (line == lastLine)
                continue;
            lastLine = line;
            const quint32 start = f.file->lineStart(line);
            QString text = f.file->lineText(line);
            // Replace from the back so that the columns stay right.
            for (size_t e = f.edits.size(); e-- > 0;) {
                if (f.file->lineOf(f.edits[e].offset) != line)
                    continue;
                text.replace(int(f.edits[e].offset - start), f.edits[e].length, m_plan.newName);
            }
            auto* li = new QTreeWidgetItem(fi);
            li->setText(0, tr("Zeile %1").arg(line + 1));
            li->setText(1, text.trimmed());
        }
        top << fi;
    }
    m_preview->addTopLevelItems(top);
    // Only small plans are opened fully, so a long list stays readable.
    if (top.size() <= 20)
        m_preview->expandAll();
    QString info = tr("%1 Stellen in %2 Dateien werden geändert.").arg(m_plan.editCount()).arg(m_plan.files.size());
    if (open > 0)
        info += u' ' + tr("Geöffnete Dateien werden im Editor geändert (rückgängig zu machen) und nicht gespeichert.");
    m_info->setText(info);
    // After a good preview, Enter renames: the default button moves from preview to apply.
    m_apply->setEnabled(true);
    m_previewButton->setDefault(false);
    m_apply->setDefault(true);
    return true;
}
