/*
 * A window for searching, and optionally replacing, a term in the files below a chosen folder. A
 * click on Suche checks the inputs and starts FileSearch::run on a QThread. The worker reports the
 * current file and batches of hits into members guarded by m_lock, and a 20 ms timer on the GUI
 * thread moves them into the table a few thousand rows at a time. finish() joins the thread, shows
 * the summary and restores the folder tree, while stopSearch() cancels and drains the worker on
 * close or destruction. m_hits runs parallel to the table rows, so a clicked row can be turned
 * back into the file and position emitted by openHit.
 */
#include "tools/sucheindateien.h"

#include "widgets/prompts.h"
#include "base/textcodec.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMutexLocker>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>
#include <limits>

namespace {
// Clicking this column's header toggles whether line text is collected in the next search.
const int kLineTextColumn = 3;
// The upper bound of rows moved from the worker to the table in one timer tick.
const int kRowsPerTick = 4000;

QString headerText(bool lineText)
{
    return lineText ? QStringLiteral("Zeilen String") : QStringLiteral("Zeilen String (deaktiviert)");
}
} // namespace

SuchenInDateien::SuchenInDateien(QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("SuchenInDateien"));
    setWindowTitle(tr("Dateien Durchsuchen"));
    // Closing hides the window rather than deleting it, and closeEvent still stops a running
    // search.
    setAttribute(Qt::WA_DeleteOnClose, false);

    auto* label1 = new QLabel(tr("Suchbegriff:"), this);
    label1->setObjectName(QStringLiteral("Label1"));
    m_suchWort = new QLineEdit(QStringLiteral("Instance"), this);
    m_suchWort->setObjectName(QStringLiteral("SuchWort"));
    auto* label2 = new QLabel(tr("Dateifilter:"), this);
    label2->setObjectName(QStringLiteral("Label2"));
    m_filter = new QLineEdit(QStringLiteral("*.d"), this);
    m_filter->setObjectName(QStringLiteral("Filter"));
    auto* label3 = new QLabel(tr("Ersetzen durch:"), this);
    label3->setObjectName(QStringLiteral("Label3"));
    m_ersetzText = new QLineEdit(this);
    m_ersetzText->setObjectName(QStringLiteral("ErsetzText"));
    m_check1 = new QCheckBox(tr("Ersetzen"), this);
    m_check1->setObjectName(QStringLiteral("Check1"));
    m_command1 = new QPushButton(tr("Suche"), this);
    m_command1->setObjectName(QStringLiteral("Command1"));
    m_command1->setDefault(true);

    m_drive1 = new QComboBox(this);
    m_drive1->setObjectName(QStringLiteral("Drive1"));
    const QFileInfoList drives = QDir::drives();
    for (const QFileInfo& fi : drives)
        m_drive1->addItem(QDir::toNativeSeparators(fi.absoluteFilePath()));
    // Only where the platform has drive letters is there something to choose.
    m_drive1->setVisible(drives.size() > 1 || (drives.size() == 1 && drives.first().absoluteFilePath() != u'/'));

    m_model = new QFileSystemModel(this);
    // Only folders and drives are listed in the tree; files never appear there.
    m_model->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    m_model->setRootPath(QString());
    m_d = new QTreeView(this);
    m_d->setObjectName(QStringLiteral("d"));
    m_d->setModel(m_model);
    // Only the name column stays visible; the model's other columns are hidden.
    for (int c = 1; c < m_model->columnCount(); ++c)
        m_d->hideColumn(c);
    m_d->setHeaderHidden(true);
    m_d->setMinimumHeight(160);
    // Folders are read in the background and their rows arrive later, moving the rows
    // below them: the start folder is brought into view again until the user works in
    // the tree.
    connect(m_model, &QFileSystemModel::directoryLoaded, this, [this](const QString&) { revealFolder(); });
    // Both the view and its viewport are watched, because mouse and wheel events reach the
    // viewport while key events reach the view; see eventFilter.
    m_d->viewport()->installEventFilter(this);
    m_d->installEventFilter(this);
    // The tree starts at the process's current folder.
    setFolder(QDir::currentPath());

    m_fertig1 = new QLabel(this);
    m_fertig1->setObjectName(QStringLiteral("Fertig1"));
    m_fertig1->setTextFormat(Qt::PlainText);
    m_fertig1->setMinimumWidth(100);
    // The ignored horizontal size policy lets long file paths be cut off instead of widening the
    // window.
    m_fertig1->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_pb = new QProgressBar(this);
    m_pb->setObjectName(QStringLiteral("PB"));
    m_pb->setRange(0, 100);
    m_pb->setValue(0);
    m_pb->setTextVisible(false);
    // The bar stays hidden until a search runs. During a search it cycles instead of showing a
    // fraction, because the number of files is not known.
    m_pb->hide();

    m_listView1 = new QTreeWidget(this);
    m_listView1->setObjectName(QStringLiteral("ListView1"));
    m_listView1->setColumnCount(4);
    m_listView1->setHeaderLabels({ tr("Dateiname "), tr("Dateiordner"), tr("Zeile"), headerText(true) });
    m_listView1->setRootIsDecorated(false);
    m_listView1->setUniformRowHeights(true);
    m_listView1->setSortingEnabled(false);
    m_listView1->header()->setSectionsClickable(true);
    m_listView1->header()->setSortIndicatorShown(false);
    m_listView1->setColumnWidth(0, 200);
    m_listView1->setColumnWidth(1, 300);
    m_listView1->setColumnWidth(2, 60);

    auto* grid = new QGridLayout(this);
    grid->addWidget(label1, 0, 0);
    grid->addWidget(m_suchWort, 0, 1);
    grid->addWidget(label2, 0, 2);
    grid->addWidget(m_filter, 0, 3);
    grid->addWidget(m_command1, 0, 4);
    grid->addWidget(label3, 1, 0);
    grid->addWidget(m_ersetzText, 1, 1);
    grid->addWidget(m_check1, 1, 2, 1, 2);
    grid->addWidget(m_drive1, 2, 0, 1, 5);
    grid->addWidget(m_d, 3, 0, 1, 5);
    grid->addWidget(m_fertig1, 4, 0, 1, 5);
    grid->addWidget(m_pb, 5, 0, 1, 5);
    grid->addWidget(m_listView1, 6, 0, 1, 5);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(3, 1);
    grid->setRowStretch(6, 3);
    resize(900, 700);

    m_poll = new QTimer(this);
    m_poll->setInterval(20);
    connect(m_poll, &QTimer::timeout, this, &SuchenInDateien::poll);
    connect(m_command1, &QPushButton::clicked, this, &SuchenInDateien::Command1_Click);
    connect(m_listView1, &QTreeWidget::itemClicked, this, &SuchenInDateien::ListView1_ItemClick);
    connect(m_listView1->header(), &QHeaderView::sectionClicked, this, &SuchenInDateien::ListView1_ColumnClick);
    connect(m_drive1, &QComboBox::activated, this, &SuchenInDateien::Drive1_Change);
}

// Waits for a running worker before the members it writes into are destroyed.
SuchenInDateien::~SuchenInDateien()
{
    stopSearch();
}

QString SuchenInDateien::folder() const
{
    // With nothing selected, the process's current folder is used.
    const QString p = m_model->filePath(m_d->currentIndex());
    return p.isEmpty() ? QDir::currentPath() : p;
}

void SuchenInDateien::setFolder(const QString& path)
{
    const QString abs = QDir(path).absolutePath();
    const QModelIndex idx = m_model->index(abs);
    // A path the model does not know leaves both the selection and m_shownFolder as they were.
    if (!idx.isValid())
        return;
    // The folder is remembered so that revealFolder can bring it back into view as rows keep
    // arriving.
    m_shownFolder = abs;
    m_d->collapseAll(); // only the way to the new folder stays open
    m_d->setCurrentIndex(idx);
    revealFolder();
}

void SuchenInDateien::revealFolder()
{
    if (m_shownFolder.isEmpty())
        return;
    const QModelIndex idx = m_model->index(m_shownFolder);
    if (!idx.isValid() || m_d->currentIndex() != idx)
        return; // the user has chosen another folder meanwhile
    for (QModelIndex p = idx.parent(); p.isValid(); p = p.parent())
        m_d->expand(p);
    m_d->expand(idx);
    m_d->scrollTo(idx, QAbstractItemView::PositionAtTop);
}

bool SuchenInDateien::eventFilter(QObject* watched, QEvent* event)
{
    // Any press, wheel turn or key in the tree ends the automatic scrolling back to the start
    // folder; the event itself is passed on unchanged.
    if ((watched == m_d || watched == m_d->viewport())
        && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::Wheel
            || event->type() == QEvent::KeyPress))
        m_shownFolder.clear();
    return QWidget::eventFilter(watched, event);
}

void SuchenInDateien::progressStep()
{
    // The bar cycles: at the maximum of 100 it jumps back to 0.
    m_pb->setValue(m_pb->value() >= m_pb->maximum() ? 0 : m_pb->value() + 1);
}

void SuchenInDateien::Command1_Click()
{
    // Only one search runs at a time; a click while a worker runs does nothing.
    if (m_thread)
        return;
    const QString term = m_suchWort->text();
    if (term.isEmpty()) {
        Prompts::instance().message(
            this, tr("Es wurde kein Suchbegriff angegeben."), QString(), Prompts::Icon::Exclamation);
        return;
    }
    FileSearch::Options opt;
    opt.term = term;
    // A blank filter means every file, so an empty field becomes *.
    opt.filter = m_filter->text().trimmed().isEmpty() ? QStringLiteral("*") : m_filter->text().trimmed();
    opt.replace = m_check1->isChecked();
    opt.replacement = m_ersetzText->text();
    // The line text setting is fixed when the search starts; toggling the header during a search
    // affects only the next one.
    opt.lineText = m_lineText;
    // This is checked before starting, because the replacement is written back in Windows-1252;
    // the message lists the characters that cannot be encoded.
    if (opt.replace && !TextCodec::canEncode(opt.replacement)) {
        Prompts::instance().message(this,
            tr("Der Ersetzungstext enthält Zeichen, die in Windows-1252 nicht gespeichert werden können:") + u'\n'
                + TextCodec::unencodableChars(opt.replacement),
            QString(), Prompts::Icon::Critical);
        return;
    }

    // All per-search state is reset before the thread exists, so the worker never overlaps these
    // assignments.
    m_hits.clear();
    m_files = 0;
    m_term = term;
    m_startFolder = folder();
    // The tree and the table are hidden while the search runs and shown again in finish.
    m_listView1->hide();
    m_d->hide();
    m_listView1->clear();
    m_command1->setEnabled(false);
    progressStep();
    m_pb->show();
    QApplication::setOverrideCursor(Qt::WaitCursor);

    m_cancel = false;
    m_pending.clear();
    m_currentFile.clear();
    m_filesSeen = 0;
    m_summary = {};
    const QString start = m_startFolder;
    // The lambda captures copies of the folder and the options, so later edits to the fields do
    // not reach the running search.
    m_thread = QThread::create([this, start, opt] {
        FileSearch::Summary s = FileSearch::run(
            start, opt,
            [this](const QString& path) {
                QMutexLocker l(&m_lock);
                m_currentFile = path;
                ++m_filesSeen;
            },
            [this](const QList<FileSearch::Hit>& hits) {
                QMutexLocker l(&m_lock);
                m_pending += hits;
            },
            &m_cancel);
        QMutexLocker l(&m_lock);
        // The summary is stored last; finish reads it only after wait(), so it is complete by
        // then.
        m_summary = s;
    });
    m_thread->start();
    // For a search that runs to its end, the timer's ticks are what eventually call finish.
    m_poll->start();
}

// Takes at most `most` hits under the lock and leaves the rest for later ticks. With 10000 pending
// and most at 4000, three ticks take 4000, 4000 and 2000, and only the third can finish. The table
// work happens after the lock is released, so the worker is not held up by it.
void SuchenInDateien::takePending(int most)
{
    QList<FileSearch::Hit> hits;
    QString file;
    int seen = 0;
    bool more = false;
    {
        QMutexLocker l(&m_lock);
        if (m_pending.size() <= most) {
            hits.swap(m_pending);
        } else {
            hits = m_pending.mid(0, most);
            m_pending.remove(0, most);
            more = true;
        }
        file = m_currentFile;
        seen = m_filesSeen;
    }
    // The label and the progress step change only when the worker has counted more files since the
    // last tick.
    if (seen != m_files) {
        m_files = seen;
        progressStep();
        m_fertig1->setText(QDir::toNativeSeparators(file));
    }
    if (!hits.isEmpty()) {
        QList<QTreeWidgetItem*> rows;
        rows.reserve(hits.size());
        for (const FileSearch::Hit& h : std::as_const(hits)) {
            auto* it = new QTreeWidgetItem;
            it->setText(0, h.fileName);
            it->setText(1, h.folder);
            // Lines as the editor numbers them, from 1.
            it->setData(2, Qt::DisplayRole, h.line + 1);
            it->setText(3, h.lineText);
            rows << it;
        }
        // m_hits grows in the same order as the rows, which keeps row k and m_hits[k] paired for
        // ListView1_ItemClick.
        m_hits += hits;
        m_listView1->addTopLevelItems(rows);
    }
    // The worker has ended and every hit is in the table: the search is done.
    if (!more && m_thread && m_thread->isFinished())
        finish();
}

void SuchenInDateien::poll()
{
    // A few thousand rows per tick, so that a search with very many hits still lets
    // the window paint and answer between ticks.
    takePending(kRowsPerTick);
}

void SuchenInDateien::finish()
{
    if (!m_thread)
        return;
    m_poll->stop();
    // The worker has already ended or been cancelled, so wait only joins it. deleteLater frees the
    // thread object once control returns to the event loop.
    m_thread->wait();
    m_thread->deleteLater();
    m_thread = nullptr;
    FileSearch::Summary s;
    {
        QMutexLocker l(&m_lock);
        s = m_summary;
    }
    // From here on, m_files holds the worker's final count rather than the last count seen while
    // polling.
    m_files = s.files;
    QApplication::restoreOverrideCursor();
    m_pb->setValue(0);
    m_pb->hide();
    // The count comes from the table rows, which by now hold every hit taken from the worker.
    QString text = tr("%1 gefundene Einträge").arg(m_listView1->topLevelItemCount());
    if (s.truncated)
        text += tr(" (Suche beim Höchststand von %1 Einträgen angehalten, weitere Treffer wurden nicht aufgenommen)")
                    .arg(FileSearch::kMaxHits);
    m_fertig1->setText(text);
    // Reselects the start folder and scrolls to it, because the tree was hidden during the search.
    setFolder(m_startFolder);
    m_d->show();
    m_listView1->show();
    m_command1->setEnabled(true);
    if (!s.unwritable.isEmpty()) {
        // At most 20 paths are shown; for example, 25 failures give 20 paths and a line for the
        // other 5.
        QStringList shown = s.unwritable.mid(0, 20);
        for (QString& p : shown)
            p = QDir::toNativeSeparators(p);
        if (s.unwritable.size() > 20)
            shown << tr("… und %1 weitere").arg(s.unwritable.size() - 20);
        Prompts::instance().message(this,
            tr("Folgende Dateien konnten nicht geschrieben werden:") + u'\n' + shown.join(u'\n'), QString(),
            Prompts::Icon::Critical);
    }
}

void SuchenInDateien::stopSearch()
{
    if (!m_thread)
        return;
    // Asks the worker to stop, waits for it, and then moves all remaining hits at once. That final
    // take sees the thread finished and calls finish.
    m_cancel = true;
    m_thread->wait();
    takePending(std::numeric_limits<int>::max());
}

void SuchenInDateien::closeEvent(QCloseEvent* e)
{
    stopSearch();
    QWidget::closeEvent(e);
}

void SuchenInDateien::ListView1_ItemClick(QTreeWidgetItem* item)
{
    if (!item || m_hits.isEmpty())
        return;
    const int k = m_listView1->indexOfTopLevelItem(item);
    // The row index is looked up in m_hits; a row outside it is ignored.
    if (k < 0 || k >= m_hits.size())
        return;
    const FileSearch::Hit& h = m_hits.at(k);
    // The folder column holds a native path, which is turned back into forward slashes before the
    // file name is joined.
    const QString path = QDir::fromNativeSeparators(h.folder) + u'/' + h.fileName;
    // The term's length goes along with the position, and h.line is passed 0-based, unlike the
    // number shown in the table.
    emit openHit(path, h.fileName, h.line, h.column, int(m_term.size()));
}

void SuchenInDateien::ListView1_ColumnClick(int column)
{
    // Only the line text column reacts; clicks on other headers neither sort nor change anything.
    if (column != kLineTextColumn)
        return;
    m_lineText = !m_lineText;
    m_listView1->headerItem()->setText(kLineTextColumn, headerText(m_lineText));
}

void SuchenInDateien::Drive1_Change(int index)
{
    const QString drive = m_drive1->itemText(index);
    // A drive that is not a readable folder is refused, and the combo box is set back to the drive
    // of the current folder.
    if (!QFileInfo(drive).isDir() || !QDir(drive).isReadable()) {
        Prompts::instance().message(this, tr("Kann nicht geöffnet werden."), QString(), Prompts::Icon::Critical);
        const QString back = QDir::toNativeSeparators(folder()).left(3);
        const int i = m_drive1->findText(back, Qt::MatchFixedString);
        if (i >= 0)
            m_drive1->setCurrentIndex(i);
        return;
    }
    setFolder(drive);
}
