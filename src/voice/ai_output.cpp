/*
 * Builds the AI_Output window on top of VoiceWindow: a filter frame, the seven-column list, a
 * lower frame and the caption, where m_step2a, Datei_erstellen, Command1, MMControl1 and
 * Text_Ausgabe are inherited members that are only placed here. dekl_Click fills the list from the
 * OutputListing rows that match Stichwort and writes the listing file. List_Click hands the
 * selected row's Info and Text to selectEntry. The marked-existing overrides read and write the
 * Vorhanden column of the current row, which is how the base class learns the state of the
 * selected voice file.
 */
#include "voice/ai_output.h"

#include "voice/mediacontrol.h"
#include "voice/outputlisting.h"

#include <QApplication>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// Twips to pixels at 15 twips per pixel, rounded to the nearest: 250 gives 257 / 15 = 17, 200
// gives 13, 400 gives 27; a remainder of 8 or more rounds up.
int twips(int t)
{
    return (t + 7) / 15;
}

// Rows sort by the text of a column, without regard to case; equal texts keep their order.
class Row : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem& other) const override
    {
        // An item not yet in a tree compares by its first column.
        const int c = treeWidget() ? treeWidget()->sortColumn() : 0;
        return text(c).compare(other.text(c), Qt::CaseInsensitive) < 0;
    }
};

} // namespace

AI_Output::AI_Output(QWidget* parent, AudioBackend* backend, const VoiceFolder& folder, KeywordStore& store)
    : VoiceWindow(backend, folder, parent)
    , m_store(store)
{
    setObjectName(QStringLiteral("AI_Output"));
    setWindowTitle(tr("AI_Outputs aufnehmen"));

    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    m_step1 = new QLabel(tr("Schritt 1) Suchen sie sich ein OutPut aus, den sie aufnehmen wollen:"), Frame1);
    m_step1->setObjectName(QStringLiteral("Schritt1"));
    m_step1a = new QLabel(tr("Schritt 1a) Hier kann die Liste gefiltert werden:"), Frame1);
    m_step1a->setObjectName(QStringLiteral("Schritt1a"));
    Stichwort = new QLineEdit(Frame1);
    Stichwort->setObjectName(QStringLiteral("Stichwort"));
    Label3 = new QLabel(tr("Anzahl: 0"), Frame1);
    Label3->setObjectName(QStringLiteral("Label3"));
    dekl = new QPushButton(tr("Neu auflisten"), Frame1);
    dekl->setObjectName(QStringLiteral("dekl"));
    auto* fl = new QGridLayout(Frame1);
    fl->addWidget(m_step1, 0, 0, 1, 4);
    fl->addWidget(m_step1a, 1, 0);
    fl->addWidget(Stichwort, 1, 1);
    fl->addWidget(dekl, 1, 2);
    fl->addWidget(Label3, 1, 3);
    fl->setColumnStretch(1, 1);

    List = new QTreeWidget(this);
    List->setObjectName(QStringLiteral("List"));
    List->setColumnCount(ColumnCount);
    List->setHeaderLabels(
        { tr("Info"), tr("Npc1"), tr("Npc2"), tr("Text"), tr("Vorhanden"), tr("Script"), tr("Line") });
    List->setRootIsDecorated(false);
    List->setUniformRowHeights(true);
    List->setAllColumnsShowFocus(true);
    List->setSelectionMode(QAbstractItemView::SingleSelection);
    // Automatic sorting stays off so the list keeps the listing's order; a header click sorts once
    // through List_ColumnClick.
    List->setSortingEnabled(false);
    List->header()->setSectionsClickable(true);
    List->header()->setStretchLastSection(false);
    // Pixel widths in the order of the Column enum.
    const int widths[ColumnCount] = { 220, 110, 110, 330, 75, 170, 50 };
    for (int c = 0; c < ColumnCount; ++c)
        List->setColumnWidth(c, widths[c]);

    Frame2 = new QGroupBox(this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    // The layout reparents the inherited controls into Frame2.
    auto* bl = new QGridLayout(Frame2);
    bl->addWidget(m_step2a, 0, 0);
    bl->addWidget(Datei_erstellen, 0, 1);
    bl->addWidget(m_step2b, 1, 0);
    bl->addWidget(Command1, 1, 1);
    bl->addWidget(m_step3, 2, 0);
    bl->addWidget(MMControl1, 2, 1);
    bl->setColumnStretch(0, 1);

    setMinimumSize(640, 480);
    resize(1000, 720);

    connect(dekl, &QPushButton::clicked, this, &AI_Output::dekl_Click);
    connect(List, &QTreeWidget::currentItemChanged, this, &AI_Output::List_Click);
    connect(List->header(), &QHeaderView::sectionClicked, this, &AI_Output::List_ColumnClick);
    // Sets the inherited buttons for a list with no selection.
    applyButtonRules();
}

void AI_Output::Form_Load()
{
    // The speech folder is made first, then the list is built.
    prepareSpeechFolder();
    dekl_Click();
}

void AI_Output::dekl_Click()
{
    show();
    // Set before clear() and setCurrentItem(nullptr), which can emit currentItemChanged;
    // List_Click ignores those signals while m_busy is true.
    m_busy = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    List->clear();
    // The new rows come in listing order, so no column is shown as sorted.
    List->header()->setSortIndicatorShown(false);
    const QList<OutputRow> rows
        = OutputListing::rows(m_store.OutputList, Stichwort->text(), session().folder().listing());
    QList<QTreeWidgetItem*> items;
    items.reserve(rows.size());
    for (const OutputRow& r : rows)
        items.append(new Row(QStringList { r.info, r.npc1, r.npc2, r.text, r.vorhanden, r.script, r.line }));
    List->addTopLevelItems(items);
    // Nothing is selected after a rebuild, so selectedFile() is empty until a row is picked.
    List->setCurrentItem(nullptr);
    // A listing file that cannot be written is not reported: the list is what counts.
    // An old listing does not stay behind as if it were this one.
    const QString listing = OutputListing::listingPath();
    if (!OutputListing::writeListing(listing, OutputListing::listingText(rows)))
        QFile::remove(listing);
    m_busy = false;
    QApplication::restoreOverrideCursor();
    // Counts the rows after filtering, not all outputs in the store.
    Label3->setText(tr("Anzahl: %1").arg(rows.size()));
    applyButtonRules();
}

void AI_Output::List_Click()
{
    // Skips the currentItemChanged signals emitted while the list is being rebuilt.
    if (m_busy)
        return;
    QTreeWidgetItem* it = List->currentItem();
    // Null after clear() or when the selection is removed.
    if (!it)
        return;
    selectEntry(it->text(Info), it->text(Text));
}

void AI_Output::List_ColumnClick(int column)
{
    List->header()->setSortIndicatorShown(true);
    // Always ascending: clicking the same column again does not reverse the order.
    List->sortItems(column, Qt::AscendingOrder);
}

QString AI_Output::selectedFile() const
{
    const QTreeWidgetItem* it = List->currentItem();
    return it ? it->text(Info) : QString();
}

bool AI_Output::markedExisting() const
{
    const QTreeWidgetItem* it = List->currentItem();
    // True for any text but "nein", an empty cell included.
    return it && it->text(Vorhanden) != QLatin1String("nein");
}

// Any value but "nein" turns the buttons on; only "ja" lets "Datei löschen" delete.
bool AI_Output::markedForDeletion() const
{
    const QTreeWidgetItem* it = List->currentItem();
    return it && it->text(Vorhanden) == QLatin1String("ja");
}

void AI_Output::clearExistingMark()
{
    if (QTreeWidgetItem* it = List->currentItem())
        it->setText(Vorhanden, QStringLiteral("nein"));
}

void AI_Output::resizeEvent(QResizeEvent* e)
{
    VoiceWindow::resizeEvent(e);
    Form_Resize();
}

// Stacks Frame1, the list, Frame2 and the caption from the top, with gaps of twips(200) = 13 px
// around Frame2. For a window of 1000 by 720 with Frame1 60 high and Frame2 100 high: the width is
// 1000 − 8 − 17 = 975, top is 68, and the list and caption each get (720 − 68 − 100 − 27 − 8) / 2
// = 258 px.
void AI_Output::Form_Resize()
{
    const int margin = 8;
    const int width = std::max(100, this->width() - margin - twips(250));
    Frame1->setGeometry(margin, margin, width, Frame1->sizeHint().height());
    const int frame2Height = Frame2->sizeHint().height();
    const int top = Frame1->geometry().bottom() + 1;
    // The list and the caption share what the two frames and the margins leave.
    const int half = std::max(40, (this->height() - top - frame2Height - twips(400) - margin) / 2);
    List->setGeometry(margin, top, width, half);
    Frame2->setGeometry(margin, List->geometry().bottom() + 1 + twips(200), width, frame2Height);
    Text_Ausgabe->setGeometry(margin, Frame2->geometry().bottom() + 1 + twips(200), width, half);
}
