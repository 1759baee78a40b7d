/*
 * A dialog that joins .src lists into one large .d script. Choosing a list fills the list widget
 * with every file of that list's folder, and the current item is shown as editable text. The other
 * buttons then append a relative path, save the shown text, or merge the checked lists through
 * ScriptTree::mergeToFile. m_folder is set only by SrcAuswaehlen_Click and used by every other
 * action, so those buttons stay disabled until a folder with files has been chosen.
 */
#include "tools/riesenscript.h"

#include "widgets/prompts.h"
#include "base/textcodec.h"
#include "knowledge/sourcelist.h"
#include "tools/scripttree.h"
#include "tools/toolsshared.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <algorithm>

namespace {

// Larger files are not shown as text (a folder may hold compiled or binary files).
constexpr qint64 kMaxShown = 16 * 1024 * 1024;


} // namespace

RiesenScript::RiesenScript(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("RiesenScript"));
    setWindowTitle(tr("Gothic.d erstellen"));
    setModal(false);

    m_srcListe = new QListWidget(this);
    m_srcListe->setObjectName(QStringLiteral("SrcListe"));
    m_srcAuswaehlen = new QPushButton(tr("erste Src Auswählen"), this);
    m_srcAuswaehlen->setObjectName(QStringLiteral("SrcAuswählen"));
    m_srcAuswaehlen->setToolTip(tr("Man wählt die eine Src aus, um alle in diesem Ordner befindlichen Srcs "
                                   "Auszuwählen. Damit stellt man sicher, dass mindestens eine Src im Ordner ist."));
    m_command2 = new QPushButton(tr("Datei Zufügen"), this);
    m_command2->setObjectName(QStringLiteral("Command2"));
    m_command2->setToolTip(tr("Eine Datei mit relativem Pfad zur src Liste zufügen."));
    m_command3 = new QPushButton(tr("SRC speichern"), this);
    m_command3->setObjectName(QStringLiteral("Command3"));
    m_command3->setToolTip(tr("Nur gespeicherte Srcs werden korreckt mit in das Riesen Script miteingebunden."));
    m_command1 = new QPushButton(tr("Riesen *.d Script erstellen"), this);
    m_command1->setObjectName(QStringLiteral("Command1"));
    // Without auto-default, no button becomes the default when it has focus, so Enter does not
    // press it.
    for (QPushButton* b : { m_srcAuswaehlen, m_command1, m_command2, m_command3 })
        b->setAutoDefault(false);
    // These three buttons are enabled only in SrcAuswaehlen_Click, and only when the chosen folder
    // holds at least one file.
    m_command1->setEnabled(false);
    m_command2->setEnabled(false);
    m_command3->setEnabled(false);
    m_rtf = new QPlainTextEdit(this);
    m_rtf->setObjectName(QStringLiteral("RTF"));
    m_rtf->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Tab stops are four space widths in the editor's font.
    m_rtf->setTabStopDistance(4 * m_rtf->fontMetrics().horizontalAdvance(u' '));

    auto* grid = new QGridLayout(this);
    grid->addWidget(m_srcAuswaehlen, 0, 0);
    grid->addWidget(m_srcListe, 1, 0, 3, 1);
    grid->addWidget(m_rtf, 0, 1, 3, 3);
    grid->addWidget(m_command2, 3, 1);
    grid->addWidget(m_command3, 3, 2);
    grid->addWidget(m_command1, 4, 0, 1, 4);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(1, 1);
    setFixedSize(760, 480);

    connect(m_srcAuswaehlen, &QPushButton::clicked, this, &RiesenScript::SrcAuswaehlen_Click);
    connect(m_command1, &QPushButton::clicked, this, &RiesenScript::Command1_Click);
    connect(m_command2, &QPushButton::clicked, this, &RiesenScript::Command2_Click);
    connect(m_command3, &QPushButton::clicked, this, &RiesenScript::Command3_Click);
    // The text shown is always the current item's, so "SRC speichern" writes the list
    // that is shown and never an unseen one.
    connect(m_srcListe, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* cur) { loadItem(cur); });
    // Whichever way the dialog closes, the main window is shown again.
    connect(this, &QDialog::finished, this, [] { ToolsShared::showMainWindow(); });
}

void RiesenScript::SrcAuswaehlen_Click()
{
    Prompts::FileRequest req;
    req.filter = QStringLiteral("Src Datei|*.src");
    const QString path = Prompts::instance().openFile(this, req);
    if (path.isEmpty())
        return;
    m_listPath = path;
    // m_folder ends in a separator, so a file name can be appended directly, as in loadItem,
    // Command2_Click and Command3_Click.
    m_folder = SourceList::OnlyPath(path);
    m_srcListe->clear();
    m_rtf->clear();
    // Every file of the folder is listed, not only .src files, and sorted with
    // SourceList::listingLess.
    QStringList names = QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files);
    std::sort(names.begin(), names.end(), SourceList::listingLess);
    for (const QString& n : std::as_const(names)) {
        auto* it = new QListWidgetItem(n, m_srcListe);
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        // Items start unchecked; Command1_Click merges only the items checked here.
        it->setCheckState(Qt::Unchecked);
    }
    if (m_srcListe->count() > 0) {
        // Selecting row 0 emits currentItemChanged, so loadItem shows the first file right away.
        m_srcListe->setCurrentRow(0);
        m_command1->setEnabled(true);
        m_command2->setEnabled(true);
        m_command3->setEnabled(true);
    }
}

void RiesenScript::loadItem(QListWidgetItem* item)
{
    // Clearing first means a file that fails to open leaves an empty editor.
    m_rtf->clear();
    if (!item)
        return;
    QFile f(m_folder + item->text());
    // Size is taken from the path before opening. A larger file gets a notice and a read-only
    // editor, and Command3_Click refuses to save while the editor is read-only.
    if (f.size() > kMaxShown) {
        m_rtf->setPlainText(tr("(Die Datei ist zu groß, um sie hier anzuzeigen.)"));
        m_rtf->setReadOnly(true);
        return;
    }
    m_rtf->setReadOnly(false);
    if (f.open(QIODevice::ReadOnly)) {
        QString t = TextCodec::decode(f.readAll());
        // All line ends become LF for the editor, and Command3_Click turns them back into CR LF:
        // "a\r\nb\rc" shows as "a\nb\nc" and is saved as "a\r\nb\r\nc".
        t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        t.replace(u'\r', u'\n');
        m_rtf->setPlainText(t);
    }
}

void RiesenScript::Command2_Click()
{
    // The dialog opens in the chosen list's folder; it only names a script to add, so
    // an existing one is not "overwritten".
    Prompts::FileRequest req;
    req.directory = m_folder;
    req.confirmOverwrite = false;
    const QString path = Prompts::instance().saveFile(this, req);
    if (path.isEmpty())
        return;
    // The prefix test ignores case. For example, with m_folder "C:/Mod/" and path
    // "c:/mod/Story/X.d", the suffix "Story/X.d" is upper-cased and becomes "STORY\X.D".
    if (!path.startsWith(m_folder, Qt::CaseInsensitive)) {
        Prompts::instance().message(
            this, tr("Die Datei kann nicht relativ angegeben werden."), QString(), Prompts::Icon::Critical);
        return;
    }
    // Source lists separate folders with a backslash.
    QString rel = TextCodec::upper(path.mid(m_folder.size()));
    rel.replace(u'/', u'\\');
    // The entry is inserted at the editor's cursor, not appended at the end.
    m_rtf->insertPlainText(rel + u'\n');
}

void RiesenScript::Command3_Click()
{
    QListWidgetItem* item = m_srcListe->currentItem();
    if (!item || m_rtf->isReadOnly())
        return;
    const QString target = m_folder + item->text();
    QString text = m_rtf->toPlainText();
    // Nothing is written when any character lacks a Windows-1252 byte; the message lists those
    // characters.
    if (!TextCodec::canEncode(text)) {
        Prompts::instance().message(this,
            tr("Fehler beim Speichern in") + u'\n' + target + u'\n'
                + tr("Diese Zeichen lassen sich in Windows-1252 nicht speichern:") + u' '
                + TextCodec::unencodableChars(text),
            QString(), Prompts::Icon::Critical);
        return;
    }
    text.replace(u'\n', QLatin1String("\r\n"));
    // The text is encoded as Windows-1252 and written through ScriptTree::writeAll; a failure only
    // produces a message, and the editor keeps its text.
    if (!ScriptTree::writeAll(target, TextCodec::encode(text)))
        Prompts::instance().message(
            this, tr("Fehler beim Speichern in") + u'\n' + target, QString(), Prompts::Icon::Critical);
}

void RiesenScript::Command1_Click()
{
    Prompts::FileRequest req;
    req.filter = QStringLiteral("Gothic D|*.d");
    req.directory = m_folder;
    const QString out = Prompts::instance().saveFile(this, req);
    if (out.isEmpty())
        return;
    QStringList lists;
    // The lists are taken in the widget's listing order, and only checked items count.
    for (int i = 0; i < m_srcListe->count(); ++i)
        if (m_srcListe->item(i)->checkState() == Qt::Checked)
            lists << m_folder + m_srcListe->item(i)->text();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ScriptTree::MergeHooks hooks;
    // The wait cursor is lifted while the message box is open and restored afterwards, so the
    // merge goes on under the wait cursor.
    hooks.missing = [this](const QString&) {
        QApplication::restoreOverrideCursor();
        Prompts::instance().message(this, tr("Datei nicht gefunden."), QString(), Prompts::Icon::Critical);
        QApplication::setOverrideCursor(Qt::WaitCursor);
    };
    const bool ok = ScriptTree::mergeToFile(lists, out, hooks);
    QApplication::restoreOverrideCursor();
    if (!ok)
        Prompts::instance().message(
            this, tr("Fehler beim Speichern in") + u'\n' + out, QString(), Prompts::Icon::Critical);
}
