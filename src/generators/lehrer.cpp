/*
 * Window for choosing what a teacher NPC offers. It has two check lists: the categories on the
 * left and, on the right, the items of the category currently selected on the left. All check
 * states live in m_sel. Item checks are kept in one flat array, in which each category's items
 * start at Teacher::itemRangeStart. The right list is rebuilt from that array whenever the
 * selected category changes. OK passes m_sel to Teacher::generate, appends the result to the
 * editor selection and closes the window, which then deletes itself.
 */
#include "generators/lehrer.h"

#include "editor/scripteditor.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

Lehrer::Lehrer(Context context, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_ctx(std::move(context))
{
    setObjectName(QStringLiteral("Lehrer"));
    setWindowTitle(tr("Lehrer Dialog"));
    setAttribute(Qt::WA_DeleteOnClose);

    m_atr = new QListWidget(this);
    m_atr->setObjectName(QStringLiteral("Atr"));
    for (const QString& caption : Teacher::categoryCaptions()) {
        auto* it = new QListWidgetItem(caption, m_atr);
        it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        it->setCheckState(Qt::Unchecked);
    }
    m_zusatz = new QListWidget(this);
    m_zusatz->setObjectName(QStringLiteral("Zusatz"));

    m_ok = new QPushButton(tr("OK"), this);
    m_ok->setObjectName(QStringLiteral("Button1"));
    m_ok->setDefault(true);
    m_cancel = new QPushButton(tr("Abbrechen"), this);
    m_cancel->setObjectName(QStringLiteral("Command1"));

    auto* lists = new QHBoxLayout;
    lists->addWidget(m_atr, 1);
    lists->addWidget(m_zusatz, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists, 1);
    layout->addLayout(buttons);
    // Tall enough to show all seventeen categories without scrolling.
    m_atr->setMinimumHeight(m_atr->sizeHintForRow(0) * Teacher::kCategoryCount + 2 * m_atr->frameWidth() + 4);
    m_atr->setMinimumWidth(m_atr->sizeHintForColumn(0) + 2 * m_atr->frameWidth() + 24);
    m_zusatz->setMinimumWidth(m_atr->minimumWidth() + 60);

    connect(m_atr, &QListWidget::itemChanged, this, [this](QListWidgetItem* it) { Atr_ItemCheck(m_atr->row(it)); });
    connect(m_atr, &QListWidget::currentRowChanged, this, [this](int) { Atr_Click(); });
    // A click on a check box selects its item too, as a click on the text does.
    connect(m_atr, &QListWidget::itemClicked, this, [this](QListWidgetItem* it) { m_atr->setCurrentItem(it); });
    connect(m_zusatz, &QListWidget::itemClicked, this, [this](QListWidgetItem* it) { m_zusatz->setCurrentItem(it); });
    connect(m_zusatz, &QListWidget::itemChanged, this, [this](QListWidgetItem* it) {
        // Atr_Click's own setCheckState calls raise itemChanged while it refills the list; this
        // flag makes them skip writing back into m_sel.
        if (!m_filling)
            Zusatz_ItemCheck(m_zusatz->row(it));
    });
    connect(m_ok, &QPushButton::clicked, this, &Lehrer::Button1_click);
    connect(m_cancel, &QPushButton::clicked, this, &Lehrer::Command1_Click);

    Form_Load();
}

void Lehrer::Form_Load()
{
    m_sel.categories.fill(false);
    m_sel.items.fill(false);
}

void Lehrer::Atr_ItemCheck(int item)
{
    if (item < 0 || item >= Teacher::kCategoryCount)
        return;
    m_sel.categories[item] = m_atr->item(item)->checkState() == Qt::Checked;
}

void Lehrer::Atr_Click()
{
    m_filling = true;
    m_zusatz->clear();
    const int category = m_atr->currentRow();
    // When no category is selected, start is -1 and the right list is left empty.
    const int start = category < 0 ? -1 : Teacher::itemRangeStart(category);
    if (start >= 0) {
        const QStringList& items = Teacher::categoryItems(category);
        for (int p = 0; p < items.size(); ++p) {
            auto* it = new QListWidgetItem(items[p], m_zusatz);
            it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            // If itemRangeStart returned 10 for this category, row 3 would show items[13];
            // Zusatz_ItemCheck writes to the same index.
            it->setCheckState(m_sel.items[start + p] ? Qt::Checked : Qt::Unchecked);
        }
    }
    m_filling = false;
}

void Lehrer::Zusatz_ItemCheck(int item)
{
    const int category = m_atr->currentRow();
    const int start = category < 0 ? -1 : Teacher::itemRangeStart(category);
    if (start < 0 || item < 0 || item >= Teacher::categoryItems(category).size())
        return;
    m_sel.items[start + item] = m_zusatz->item(item)->checkState() == Qt::Checked;
}

void Lehrer::Button1_click()
{
    // A context callback that is not set yields an empty name or instance.
    m_sel.npcName = m_ctx.npcName ? m_ctx.npcName() : QString();
    m_sel.npcInstance = m_ctx.npcInstance ? m_ctx.npcInstance() : QString();
    const QString text = Teacher::generate(m_sel);
    if (ScriptEditor* editor = m_ctx.editor ? m_ctx.editor() : nullptr)
        editor->setSelText(editor->selText() + text);
    close();
}

void Lehrer::Command1_Click()
{
    close();
}
