/*
 * A dialog that asks for an extra extension and a single or double listing, lets the user pick a
 * source list, and expands it through ScriptTree::expandSourceList into the list's name plus that
 * extension. The progress bar advances once per list entry and is stretched whenever it reaches
 * its end, because the number of entries is not known beforehand. After the run, each failure
 * status of the expansion is turned into its own error message.
 */
#include "tools/srcerstellen.h"

#include "widgets/prompts.h"
#include "knowledge/sourcelist.h"
#include "tools/scripttree.h"
#include "tools/toolsshared.h"

#include <QApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

srcErstellen::srcErstellen(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("srcErstellen"));
    setWindowTitle(tr("Gothic.src erstellen"));
    // The dialog is not modal, so the rest of the application stays usable while it is open.
    setModal(false);

    auto* label2 = new QLabel(tr("Dieses Tool packt eure Gothic.src aus. Alle * Einträge werden ausführlich "
                                 "aufgelistet. Ihr solltet eine zusätzliche Endung für die neue Datei angeben, "
                                 "sonst wird eure originale Src überschrieben."),
        this);
    label2->setObjectName(QStringLiteral("Label2"));
    label2->setWordWrap(true);
    auto* label1 = new QLabel(tr("zusätzliche Endung:"), this);
    label1->setObjectName(QStringLiteral("Label1"));
    // The field defaults to .bak, so the original list is kept unless the user clears it.
    m_endung = new QLineEdit(QStringLiteral(".bak"), this);
    m_endung->setObjectName(QStringLiteral("Endung"));
    m_endung->setAlignment(Qt::AlignRight);

    auto* frame1 = new QGroupBox(tr("Auflistung"), this);
    frame1->setObjectName(QStringLiteral("Frame1"));
    m_einfach = new QRadioButton(tr("einfach"), frame1);
    m_einfach->setObjectName(QStringLiteral("einfach"));
    // Single listing is the default; only m_doppelt is read when the expansion starts.
    m_einfach->setChecked(true);
    m_doppelt = new QRadioButton(tr("doppelt"), frame1);
    m_doppelt->setObjectName(QStringLiteral("Doppelt"));
    auto* fl = new QHBoxLayout(frame1);
    fl->addWidget(m_einfach);
    fl->addWidget(m_doppelt);

    m_erstellen = new QPushButton(tr("Erstellen"), this);
    m_erstellen->setObjectName(QStringLiteral("Erstellen"));
    m_erstellen->setDefault(true);
    m_erstellen->setAutoDefault(true);
    m_command1 = new QPushButton(tr("Beenden"), this);
    m_command1->setObjectName(QStringLiteral("Command1"));
    m_command1->setAutoDefault(false);
    m_pb = new QProgressBar(this);
    m_pb->setObjectName(QStringLiteral("PB"));
    // 250 is only a starting length; the entry callback raises the maximum by 10 whenever the bar
    // fills.
    m_pb->setRange(0, 250);
    m_pb->setValue(0);
    m_pb->setTextVisible(false);

    auto* grid = new QGridLayout(this);
    grid->addWidget(label2, 0, 0, 1, 3);
    grid->addWidget(label1, 1, 0);
    grid->addWidget(m_endung, 1, 1);
    grid->addWidget(frame1, 2, 0, 1, 2);
    grid->addWidget(m_erstellen, 1, 2);
    grid->addWidget(m_command1, 2, 2, Qt::AlignTop);
    grid->addWidget(m_pb, 3, 0, 1, 3);
    grid->setColumnStretch(1, 1);
    resize(460, 220);

    connect(m_erstellen, &QPushButton::clicked, this, &srcErstellen::Erstellen_Click);
    // "Beenden" is the cancel button: Escape closes the window too.
    connect(m_command1, &QPushButton::clicked, this, &QDialog::reject);
    // However the dialog ends (accept, reject or closing the window), the main window is shown
    // again.
    connect(this, &QDialog::finished, this, [] { ToolsShared::showMainWindow(); });
}

void srcErstellen::Erstellen_Click()
{
    Prompts& p = Prompts::instance();
    const QString ext = m_endung->text();
    // An empty extension means the list is overwritten in place, so the user must confirm first;
    // any answer but Yes cancels.
    if (ext.isEmpty()) {
        const auto a = p.message(this,
            tr("Es wurde keine Endung angegeben.") + u'\n' + tr("So wird das Original verloren gehen.") + u'\n'
                + tr("Soll trotzdem fortgefahren werden?"),
            tr("Zusätzliche Endung"), Prompts::Icon::Exclamation, Prompts::Buttons::YesNo);
        if (a != Prompts::Answer::Yes)
            return;
    }
    Prompts::FileRequest req;
    req.filter = QStringLiteral("Gothic Sourcefile (*.src) |*.src|Alle Dateien (*.*)|*");
    const QString src = p.openFile(this, req);
    if (ToolsShared::devMode())
        p.message(this, QStringLiteral("src-öffnen"));
    // A cancelled file prompt gives an empty name and ends the click without a message.
    if (src.trimmed().isEmpty())
        return;
    // This is checked before expanding, so a missing or non-regular file gets its message without
    // the wait cursor.
    if (!QFileInfo(src).isFile()) {
        p.message(this, tr("Datei nicht gefunden."), QString(), Prompts::Icon::Critical);
        return;
    }
    // The bar is reset for each run, because a previous run may have left it stretched and full.
    m_pb->setMaximum(250);
    m_pb->setValue(m_pb->minimum());
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ScriptTree::ExpandReport report;
    // The call returns only once the expanded list has been written, refused or failed; the wait
    // cursor covers that time.
    const auto status = ScriptTree::expandSourceList(
        src, ext, m_doppelt->isChecked(),
        [this] {
            // With the maximum at 250, the 250th entry fills the bar and the maximum becomes 260,
            // so the bar drops back short of full until the next stretch.
            m_pb->setValue(m_pb->value() + 1);
            if (m_pb->value() >= m_pb->maximum())
                m_pb->setMaximum(m_pb->maximum() + 10);
        },
        &report);
    // The bar is filled to the end on every outcome, success or failure.
    m_pb->setValue(m_pb->maximum());
    QApplication::restoreOverrideCursor();
    switch (status) {
    case ScriptTree::ExpandStatus::Ok:
        break;
    case ScriptTree::ExpandStatus::Missing:
        p.message(this, tr("Datei nicht gefunden."), QString(), Prompts::Icon::Critical);
        break;
    case ScriptTree::ExpandStatus::Unreadable:
        p.message(this, SourceList::readProblem(SourceList::ReadStatus::Unreadable, src), QString(),
                  Prompts::Icon::Critical);
        break;
    case ScriptTree::ExpandStatus::NotAList:
        p.message(this, SourceList::readProblem(SourceList::ReadStatus::Utf16, src), QString(), Prompts::Icon::Critical);
        break;
    case ScriptTree::ExpandStatus::Refused:
        // The message says whether unreadable folders or an empty result kept the list from being
        // replaced.
        p.message(this, ScriptTree::refusedMessage(src, report), QString(), Prompts::Icon::Critical);
        break;
    case ScriptTree::ExpandStatus::WriteFailed:
        p.message(this, tr("Fehler beim Speichern in") + u'\n' + src + ext, QString(), Prompts::Icon::Critical);
        break;
    }
}
