/*
 * Implements the SVM recording window on top of VoiceWindow, whose recording controls (m_step2a,
 * Datei_erstellen, Command1, m_step3, MMControl1, Text_Ausgabe) it places into its own layout.
 * readSvmFile fills m_table from a chosen SVM.d, and the scroll bar selects voice 0 to 19.
 * HScroll1_Change refills Dateiliste with file names and the hidden Sprachliste with the texts,
 * row for row. Selecting a row passes both to selectEntry. The check boxes only mirror whether
 * each file exists, and m_filling silences the list handlers while the code itself changes the
 * lists.
 */
#include "voice/svm_aufnahme.h"

#include "base/settings.h"
#include "voice/mediacontrol.h"
#include "widgets/prompts.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

SVM_Aufnahme::SVM_Aufnahme(QWidget* parent, AudioBackend* backend, const VoiceFolder& folder)
    : VoiceWindow(backend, folder, parent)
{
    setObjectName(QStringLiteral("SVM_Aufnahme"));
    setWindowTitle(tr("SVM aufnehmen"));

    dekl = new QPushButton(this);
    dekl->setObjectName(QStringLiteral("dekl"));
    dekl->setFixedSize(18, 18);
    dekl->setToolTip(tr("SVM-Datei neu einlesen"));
    m_step1 = new QLabel(tr("Schritt 1) Suchen sie sich ein OutPut aus, den sie aufnehmen wollen:"), this);
    m_step1->setObjectName(QStringLiteral("Schritt1"));
    HScroll1 = new QScrollBar(Qt::Horizontal, this);
    HScroll1->setObjectName(QStringLiteral("HScroll1"));
    // The range 0 to kVoices - 1 covers exactly the voices that m_table.voice() accepts.
    HScroll1->setRange(0, SvmTable::kVoices - 1);
    HScroll1->setPageStep(1);
    Label2 = new QLabel(QStringLiteral("0"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setMinimumWidth(24);
    Label2->setAlignment(Qt::AlignCenter);
    Dateiliste = new QListWidget(this);
    Dateiliste->setObjectName(QStringLiteral("Dateiliste"));
    Sprachliste = new QListWidget(this);
    Sprachliste->setObjectName(QStringLiteral("Sprachliste"));
    // Sprachliste is never shown. It only holds each entry's text at the same row as its file name
    // in Dateiliste.
    Sprachliste->hide();

    auto* top = new QHBoxLayout;
    top->addWidget(dekl);
    top->addWidget(m_step1, 1);
    auto* voice = new QHBoxLayout;
    voice->addWidget(HScroll1, 1);
    voice->addWidget(Label2);
    auto* buttons = new QGridLayout;
    buttons->addWidget(m_step2a, 0, 0);
    buttons->addWidget(Datei_erstellen, 0, 1);
    buttons->addWidget(m_step2b, 1, 0);
    buttons->addWidget(Command1, 1, 1);
    buttons->addWidget(m_step3, 2, 0);
    buttons->addWidget(MMControl1, 2, 1);
    buttons->setColumnStretch(0, 1);
    auto* main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addLayout(voice);
    main->addWidget(Dateiliste, 1);
    main->addWidget(Text_Ausgabe);
    main->addLayout(buttons);
    Text_Ausgabe->setMinimumHeight(110);
    setFixedSize(640, 600);

    connect(dekl, &QPushButton::clicked, this, &SVM_Aufnahme::dekl_Click);
    connect(HScroll1, &QScrollBar::valueChanged, this, &SVM_Aufnahme::HScroll1_Change);
    connect(Dateiliste, &QListWidget::currentRowChanged, this, &SVM_Aufnahme::Dateiliste_Click);
    connect(Dateiliste, &QListWidget::itemChanged, this, &SVM_Aufnahme::Dateiliste_ItemCheck);
    applyButtonRules();
}

void SVM_Aufnahme::Form_Load()
{
    // The speech folder is prepared before the SVM file is asked for.
    prepareSpeechFolder();
    // Let the window appear before the file dialog.
    QApplication::processEvents();
    readSvmFile();
}

void SVM_Aufnahme::dekl_Click()
{
    readSvmFile();
}

QString SVM_Aufnahme::dialogFolder() const
{
    // Where the scan window's source list lies, its Story folder holds SVM.d.
    const QString list = Settings::ScanSourceList.value();
    if (list.isEmpty())
        return {};
    // For example, a source list at C:/Mod/list.txt returns C:/Mod/STORY if that subfolder exists
    // in any case, else C:/Mod itself.
    const QDir dir = QFileInfo(list).absoluteDir();
    for (const QString& sub : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (sub.compare(QLatin1String("Story"), Qt::CaseInsensitive) == 0)
            return dir.filePath(sub);
    return dir.exists() ? dir.path() : QString();
}

void SVM_Aufnahme::readSvmFile()
{
    Prompts& p = Prompts::instance();
    Prompts::FileRequest req;
    req.filter = QStringLiteral("SVM.D|svm.d");
    req.directory = dialogFolder();
    const QString path = p.openFile(this, req);
    // A cancelled dialog or a path that is not a file leaves the table and the lists as they were.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    // The open voice file's media is closed before the table and lists are replaced.
    session().media().close();
    QStringList problems;
    switch (m_table.read(path, &problems)) {
    case SvmTable::ReadResult::Ok:
        break;
    // The file was a file just before the read, so a missing file here is returned from silently.
    case SvmTable::ReadResult::Missing:
        return;
    case SvmTable::ReadResult::TooLarge:
        p.message(this, tr("Die Datei ist zu groß für eine SVM-Datei:") + u'\n' + path, windowTitle(),
            Prompts::Icon::Critical);
        return;
    case SvmTable::ReadResult::Unreadable:
        p.message(
            this, tr("Die Datei kann nicht gelesen werden:") + u'\n' + path, windowTitle(), Prompts::Icon::Critical);
        return;
    }
    // Refills the lists for the voice the scroll bar currently shows.
    HScroll1_Change();
    if (!problems.isEmpty()) {
        // With 15 problems, the first 12 are shown followed by "… und 3 weitere.".
        const int shown = 12;
        QStringList lines = problems.mid(0, shown);
        if (problems.size() > shown)
            lines << tr("… und %1 weitere.").arg(problems.size() - shown);
        p.message(this, tr("Nicht alles aus der Datei konnte übernommen werden:") + u'\n' + lines.join(u'\n'),
            windowTitle(), Prompts::Icon::Exclamation);
    }
}

void SVM_Aufnahme::HScroll1_Change()
{
    const int n = HScroll1->value();
    // clear(), addItem() and setCheckState() raise currentRowChanged and itemChanged, which must
    // not act while the list is being rebuilt.
    m_filling = true;
    Dateiliste->clear();
    Sprachliste->clear();
    Label2->setText(QString::number(n));
    // The folder is read once for all of the voice's entries.
    const VoiceFolder::Listing files = session().folder().listing();
    for (const SvmEntry& e : m_table.voice(n)) {
        const QString name = e.fileName + QStringLiteral(".wav");
        auto* item = new QListWidgetItem(name);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(files.exists(name) ? Qt::Checked : Qt::Unchecked);
        Dateiliste->addItem(item);
        Sprachliste->addItem(e.text);
    }
    // The rebuild ends with no row selected, and selectEntry receives an empty name and text.
    Dateiliste->setCurrentRow(-1);
    m_filling = false;
    selectEntry(QString(), QString());
}

void SVM_Aufnahme::Dateiliste_Click()
{
    if (m_filling)
        return;
    const int row = Dateiliste->currentRow();
    if (row < 0)
        return;
    // Sprachliste's row has the same index; its null check tolerates a missing text row.
    selectEntry(Dateiliste->item(row)->text(), Sprachliste->item(row) ? Sprachliste->item(row)->text() : QString());
}

void SVM_Aufnahme::Dateiliste_ItemCheck(QListWidgetItem* item)
{
    if (m_filling || !item)
        return;
    // The tick follows the file, not the click.
    const Qt::CheckState real = session().folder().exists(item->text()) ? Qt::Checked : Qt::Unchecked;
    // The revert runs under m_filling, so it does not re-enter this handler.
    if (item->checkState() != real) {
        m_filling = true;
        item->setCheckState(real);
        m_filling = false;
    }
    applyButtonRules();
}

QString SVM_Aufnahme::selectedFile() const
{
    const int row = Dateiliste->currentRow();
    return row >= 0 ? Dateiliste->item(row)->text() : QString();
}

bool SVM_Aufnahme::markedExisting() const
{
    const int row = Dateiliste->currentRow();
    // This reads the check box, which HScroll1_Change and Dateiliste_ItemCheck keep equal to the
    // file's existence; the disk is not read here.
    return row >= 0 && Dateiliste->item(row)->checkState() == Qt::Checked;
}

void SVM_Aufnahme::clearExistingMark()
{
    const int row = Dateiliste->currentRow();
    if (row < 0)
        return;
    // Without m_filling, Dateiliste_ItemCheck would re-tick the box while the file still exists on
    // disk.
    m_filling = true;
    Dateiliste->item(row)->setCheckState(Qt::Unchecked);
    m_filling = false;
}

void SVM_Aufnahme::createWithoutSelection()
{
    Prompts::instance().message(this, tr("Keine Datei ausgewählt!"), tr("Datei erstellen"), Prompts::Icon::Critical);
}
