/*
 * Implements the clean-up helper window. The user names a gothic.src and ticks the dialogue and
 * NPC folders. The filter step then saves the store's declarations, takes a SetAside out of the
 * store, empties the Var, Const, Class, Instance and Func lists and has the scan window parse only
 * the filter list. The occurrence step rescans the whole source list with cleanupSkip set. Both
 * steps run the scan through runScan and then rely on the ParserEnde timer to notice
 * GothicParser::Erfolg and finish; a scan that did not succeed is rolled back at once in
 * scanDidNotEnd. The static hookOwner records which window installed the scan-window hooks, so
 * that only that window removes them.
 */
#include "knowledge/clearscripts.h"

#include "base/settings.h"
#include "knowledge/gothicparser.h"
#include "knowledge/keywordstore.h"
#include "widgets/prompts.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The helper whose timer the scan window asks about (a closed one may linger until it is
// deleted while a new one is open).
QPointer<ClearScripts>& hookOwner()
{
    // A function-local static, shared by every helper window. Because it is a QPointer, it becomes
    // null once its window is destroyed.
    static QPointer<ClearScripts> owner;
    return owner;
}

QLabel* countLabel(const char* name, const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

} // namespace

// Builds the four frames, connects the handlers, installs the scan-window hooks and loads the last
// source list from the settings.
ClearScripts::ClearScripts(Context context, QWidget* parent)
    : QWidget(parent,
        Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
            | Qt::WindowCloseButtonHint)
    , m_ctx(std::move(context))
{
    setObjectName(QStringLiteral("ClearScripts"));
    setWindowTitle(tr("Highlight-hilfe zum Scripte bereinigen"));

    // Schritt 1
    auto* frame1 = new QGroupBox(tr("Schritt 1: Die gothic.src als Grundlage angeben:"), this);
    frame1->setObjectName(QStringLiteral("Frame1"));
    m_src = new QLineEdit(frame1);
    m_src->setObjectName(QStringLiteral("SRC"));
    m_src->setMinimumWidth(360);
    m_command1 = new QPushButton(tr("Durchsuchen"), frame1);
    m_command1->setObjectName(QStringLiteral("Command1"));
    auto* row1 = new QHBoxLayout(frame1);
    row1->addWidget(m_src, 1);
    row1->addWidget(m_command1);

    // Schritt 2
    auto* frame2 = new QGroupBox(tr("Schritt 2: Die Ordner bestimmen die geleert werden sollen:"), this);
    frame2->setObjectName(QStringLiteral("Frame2"));
    m_check1 = new QCheckBox(tr("Dialoge"), frame2);
    m_check1->setObjectName(QStringLiteral("Check1"));
    // Both boxes stay disabled until SRC names an existing file; SRC_Change switches them.
    m_check1->setEnabled(false);
    m_pathDia = new QLabel(frame2);
    m_pathDia->setObjectName(QStringLiteral("PathDia"));
    m_check2 = new QCheckBox(tr("Npcs"), frame2);
    m_check2->setObjectName(QStringLiteral("Check2"));
    m_check2->setEnabled(false);
    m_pathNpc = new QLabel(frame2);
    m_pathNpc->setObjectName(QStringLiteral("PathNpc"));
    auto* grid2 = new QGridLayout(frame2);
    grid2->addWidget(m_check1, 0, 0);
    grid2->addWidget(m_pathDia, 0, 1);
    grid2->addWidget(m_check2, 1, 0);
    grid2->addWidget(m_pathNpc, 1, 1);
    grid2->setColumnStretch(1, 1);

    // Schritt 3
    auto* frame3 = new QGroupBox(tr("Schritt 3: Angegebene Ordner filtern"), this);
    frame3->setObjectName(QStringLiteral("Frame3"));
    m_command2 = new QPushButton(tr("angegebene Scripte filtern"), frame3);
    m_command2->setObjectName(QStringLiteral("Command2"));
    m_command2->setEnabled(false);
    m_status = new QLabel(tr("Status"), frame3);
    m_status->setObjectName(QStringLiteral("Status"));
    m_pb = new QProgressBar(frame3);
    m_pb->setObjectName(QStringLiteral("PB"));
    // The range 0..8 follows the setStatus calls of the filter step: 1 to 5 as each list is
    // emptied, 6 to configure, 7 to parse, 8 in ParserEnde_Timer; 0 after a rollback.
    m_pb->setRange(0, 8);
    m_pb->setValue(0);
    m_pb->setTextVisible(false);
    m_lblVar = countLabel("lblVar", tr("Var: 0"), frame3);
    m_lblConst = countLabel("lblConst", tr("Const: 0"), frame3);
    m_lblInstance = countLabel("lblInstance", tr("Inst: 0"), frame3);
    m_lblfunc = countLabel("lblfunc", tr("Func: 0"), frame3);
    m_lblClass = countLabel("lblClass", tr("Class: 0"), frame3);
    auto* counts = new QHBoxLayout;
    for (QLabel* l : { m_lblVar, m_lblConst, m_lblInstance, m_lblfunc, m_lblClass })
        counts->addWidget(l, 1);
    auto* col3 = new QVBoxLayout(frame3);
    auto* row3 = new QHBoxLayout;
    row3->addWidget(m_command2);
    row3->addWidget(m_status, 1);
    col3->addLayout(row3);
    col3->addWidget(m_pb);
    col3->addLayout(counts);

    m_parserEnde = new QTimer(this);
    m_parserEnde->setObjectName(QStringLiteral("ParserEnde"));
    // A 1 ms interval: each tick only checks GothicParser::Erfolg, and ParserEnde_Timer returns at
    // once until it is set.
    m_parserEnde->setInterval(1);

    // Schritt 4
    auto* frame4 = new QGroupBox(tr("sonstige Scripte durchgehen und Vermerke notieren"), this);
    frame4->setObjectName(QStringLiteral("Frame4"));
    m_command3 = new QPushButton(tr("sonstige durchgehen"), frame4);
    m_command3->setObjectName(QStringLiteral("Command3"));
    m_command3->setEnabled(false);
    m_command3->setToolTip(tr("Die Fundstellen stehen danach in %1").arg(KeywordStore::occurrencePath()));
    m_label1
        = new QLabel(tr("Nun sind alle gefilterten Keywords in der keywords.vek gespeichert. Sollten die Keywords "
                        "nicht farbig markiert sein, starten sie VEK neu und betätigen sie 'Abbrechen' beim ersten "
                        "filtern."),
            frame4);
    m_label1->setObjectName(QStringLiteral("Label1"));
    m_label1->setWordWrap(true);
    m_label1->setFixedWidth(460);
    // Shown only by ParserEnde_Timer, once a scan has succeeded.
    m_label1->hide();
    auto* col4 = new QVBoxLayout(frame4);
    col4->addWidget(m_command3, 0, Qt::AlignLeft);
    col4->addWidget(m_label1);

    auto* v = new QVBoxLayout(this);
    v->addWidget(frame1);
    v->addWidget(frame2);
    v->addWidget(frame3);
    v->addWidget(frame4);
    // The window keeps the size of its contents (it grows when Label1 appears).
    v->setSizeConstraint(QLayout::SetFixedSize);

    // setText on SRC also reaches SRC_Change through this connection.
    connect(m_src, &QLineEdit::textChanged, this, &ClearScripts::SRC_Change);
    connect(m_command1, &QPushButton::clicked, this, &ClearScripts::Command1_Click);
    connect(m_check1, &QCheckBox::clicked, this, &ClearScripts::Check1_Click);
    connect(m_check2, &QCheckBox::clicked, this, &ClearScripts::Check2_Click);
    connect(m_command2, &QPushButton::clicked, this, &ClearScripts::Command2_Click);
    connect(m_command3, &QPushButton::clicked, this, &ClearScripts::Command3_Click);
    connect(m_parserEnde, &QTimer::timeout, this, &ClearScripts::ParserEnde_Timer);

    // The end of a scan shows the main window unless this window waits for it.
    const QPointer<QTimer> timer = m_parserEnde;
    GothicParser::parserEndeRunning = [timer] { return timer && timer->isActive(); };
    // The newest window takes over the hooks; an older window deleted later then leaves them alone
    // (see the destructor).
    hookOwner() = this;

    m_src->setText(Settings::ScanSourceList.value());
    // Called explicitly because setText emits textChanged only when the text actually changes, for
    // example not for an empty saved path.
    SRC_Change();
}

ClearScripts::~ClearScripts()
{
    // Only the owner clears the hooks. A closed window that lingers and is deleted after a new one
    // opened must not remove the new window's hooks.
    if (hookOwner() == this) {
        GothicParser::parserEndeRunning = nullptr;
        GothicParser::cleanupSkip = nullptr;
    }
}

QString ClearScripts::pathDia() const
{
    return m_pathDia->text();
}

QString ClearScripts::pathNpc() const
{
    return m_pathNpc->text();
}

void ClearScripts::setStatus(int progress, const QString& text)
{
    m_pb->setValue(progress);
    m_status->setText(text);
}

void ClearScripts::updateCommand2()
{
    m_command2->setEnabled(m_check1->isChecked() || m_check2->isChecked());
}

void ClearScripts::SRC_Change()
{
    // A folder or a missing path counts as absent, which disables and unticks both boxes.
    const bool exists = QFileInfo(m_src->text()).isFile();
    m_check1->setEnabled(exists);
    m_check2->setEnabled(exists);
    if (!exists) {
        // Unchecking runs the boxes' own handlers, as a click would.
        if (m_check1->isChecked()) {
            m_check1->setChecked(false);
            Check1_Click();
        }
        if (m_check2->isChecked()) {
            m_check2->setChecked(false);
            Check2_Click();
        }
    }
}

// Opens the file request at the folder and name of the current path when SRC is not empty. A
// cancelled request (empty result) keeps SRC; a new choice reaches SRC_Change through textChanged.
void ClearScripts::Command1_Click()
{
    Prompts::FileRequest req;
    req.title = tr("Gothic.src auswählen");
    req.filter = QStringLiteral("Gothic.src|Gothic.src");
    const QFileInfo cur(m_src->text());
    if (!m_src->text().isEmpty()) {
        req.directory = cur.absolutePath();
        req.fileName = cur.fileName();
    }
    const QString chosen = Prompts::instance().openFile(this, req);
    if (!chosen.isEmpty())
        m_src->setText(chosen);
}

void ClearScripts::Check1_Click()
{
    // The label holds the folder text only while the box is ticked. pathDia() reads it back, so an
    // unticked box hands an empty folder to both steps.
    m_pathDia->setText(m_check1->isChecked() ? ScriptCleanup::dialogueFolderText() : QString());
    updateCommand2();
}

void ClearScripts::Check2_Click()
{
    m_pathNpc->setText(m_check2->isChecked() ? ScriptCleanup::npcFolderText() : QString());
    updateCommand2();
}

void ClearScripts::Command2_Click()
{
    // Does nothing while a step still waits for its scan.
    if (scanning())
        return;
    const QString src = m_src->text();
    const QString dia = pathDia();
    const QString npc = pathNpc();
    // The filter list is written and looked at before anything is emptied, so that a
    // list that cannot be written or names no script leaves the store as it was.
    QString message;
    // On failure the message comes from writeFilterList and is shown as is; the store has not been
    // touched yet.
    if (!ScriptCleanup::writeFilterList(src, dia, npc, &message)) {
        Prompts::instance().message(this, message, {}, Prompts::Icon::Critical);
        return;
    }
    const QString vek = ScriptCleanup::filterListPath(src);
    if (ScriptCleanup::scriptCount(vek) == 0) {
        Prompts::instance().message(
            this, ScriptCleanup::noScriptsMessage(src, dia, npc), {}, Prompts::Icon::Exclamation);
        return;
    }

    // m_before lets scanDidNotEnd restore the declarations. The set-aside lists are merged back in
    // both outcomes, by mergeSetAside.
    KeywordStore& store = KeywordStore::instance();
    m_before = ScriptCleanup::Declarations::of(store);
    m_setAside = ScriptCleanup::SetAside::takeFrom(store);
    setStatus(1, tr("Keywords Var löschen"));
    store.VarList.clear();
    setStatus(2, tr("Keywords Const löschen"));
    store.ConstList.clear();
    setStatus(3, tr("Keywords Class löschen"));
    store.ClassList.clear();
    setStatus(4, tr("Keywords Instance löschen"));
    store.InstanceList.clear();
    setStatus(5, tr("Keywords Func löschen"));
    store.FuncList.clear();
    setStatus(6, tr("Filter konfigurieren"));

    // The scan runs on the path in the scan window's textbox1, which here is the filter list
    // rather than gothic.src.
    GothicParser* parser = GothicParser::showWindow();
    parser->textbox1()->setText(vek);
    setStatus(7, tr("Parsen"));
    runScan(Step::Filter);
}

void ClearScripts::Command3_Click()
{
    if (scanning())
        return;
    GothicParser* parser = GothicParser::showWindow();
    // clear and cleanupSkip stay set only for this scan; ParserEnde_Timer or scanDidNotEnd resets
    // both.
    GothicParser::clear = true;
    GothicParser::cleanupSkip = ScriptCleanup::SkipRule(m_src->text(), pathDia(), pathNpc());
    parser->textbox1()->setText(m_src->text());
    runScan(Step::Occurrences);
}

void ClearScripts::runScan(Step step)
{
    m_step = step;
    // Nothing of this window is started again while the scan runs.
    for (QGroupBox* f : findChildren<QGroupBox*>())
        f->setEnabled(false);
    // Reset so that only a success of this scan counts, both for the check below and for the
    // timer.
    GothicParser::Erfolg = false;
    // Started before the scan, so that parserEndeRunning reports true while the scan runs.
    m_parserEnde->start();

    // The store is to hold the names of the chosen folders alone, and the engine's
    // functions are no names of the tree: Externals.d stays out of both scans.
    QPointer<GothicParser> parser = GothicParser::instance();
    GothicParser::scanExternals = false;
    parser->Button1_Click();
    GothicParser::scanExternals = true;

    // A scan that ended is finished by the next tick of ParserEnde.
    const bool cancelled = parser && parser->lastOutcome() == ScanDriver::Outcome::Cancelled;
    // A failed scan, a cancel, or this window closed during the scan leads to a rollback; the last
    // two are reported as cancelled. A scan that succeeded is left to the timer.
    if (!GothicParser::Erfolg || cancelled || m_closed)
        scanDidNotEnd(step, cancelled || m_closed);
    // Deletion is made here, because closeEvent put it off while the scan was still running.
    if (m_closed)
        deleteLater();
}

void ClearScripts::mergeSetAside(bool withScanned)
{
    if (m_setAside)
        m_setAside->mergeInto(KeywordStore::instance(), withScanned);
    // Reset in both cases, so that a set-aside is merged at most once.
    m_setAside.reset();
}

void ClearScripts::scanDidNotEnd(Step step, bool cancelled)
{
    // Stopped first, so that a later tick cannot run the success path.
    m_parserEnde->stop();
    mergeSetAside(false);
    GothicParser::clear = false;
    GothicParser::cleanupSkip = nullptr;
    KeywordStore::instance().cleanupMode = false;
    // Only the filter step has m_before to restore. The occurrence step only reports, leaving the
    // progress bar as it was.
    if (step == Step::Filter && m_before) {
        m_before->restoreInto(KeywordStore::instance());
        setStatus(0,
            cancelled ? tr("Filtern abgebrochen, die Keywords sind wie zuvor.")
                      : tr("Filtern nicht beendet, die Keywords sind wie zuvor."));
    } else {
        m_status->setText(cancelled ? tr("Abgebrochen, die Vermerke sind wie zuvor.")
                                    : tr("Nicht beendet, die Vermerke sind wie zuvor."));
    }
    m_before.reset();
    m_step = Step::None;
    for (QGroupBox* f : findChildren<QGroupBox*>())
        f->setEnabled(true);
}

// Runs every millisecond while active and returns until the scan reports success.
void ClearScripts::ParserEnde_Timer()
{
    if (!GothicParser::Erfolg)
        return;
    // With withScanned true, the set-aside lists come back together with what the scan found.
    mergeSetAside(true);
    if (GothicParser::exists())
        GothicParser::instance()->close();
    setStatus(8, tr("Keywords aufgelistet"));
    m_parserEnde->stop();
    const KeywordStore& store = KeywordStore::instance();
    // The counts are read after the merge, so they include the lists that were set aside.
    m_lblfunc->setText(tr("Func: ") + QString::number(store.FuncList.size()));
    m_lblVar->setText(tr("Var: ") + QString::number(store.VarList.size()));
    m_lblConst->setText(tr("Const: ") + QString::number(store.ConstList.size()));
    m_lblInstance->setText(tr("Inst: ") + QString::number(store.InstanceList.size()));
    m_lblClass->setText(tr("Class: ") + QString::number(store.ClassList.size()));
    m_command3->setEnabled(true);
    m_label1->show();
    // Rebuilds the highlighting, and with it the keywords file, from the new store; the callback
    // may be unset.
    if (m_ctx.buildDefinitions)
        m_ctx.buildDefinitions();
    // The same reset as in scanDidNotEnd, so that the next step starts from a clean state.
    GothicParser::clear = false;
    GothicParser::cleanupSkip = nullptr;
    KeywordStore::instance().cleanupMode = false;
    m_before.reset();
    m_step = Step::None;
    for (QGroupBox* f : findChildren<QGroupBox*>())
        f->setEnabled(true);
}

void ClearScripts::closeEvent(QCloseEvent* e)
{
    QWidget::closeEvent(e);
    // A close that was ignored, or a second close, does nothing.
    if (!e->isAccepted() || m_closed)
        return;
    m_closed = true;
    if (scanning()) {
        // The scan stops after the script at hand; runScan then takes back what it left
        // and lets this window go.
        if (GothicParser::exists() && GothicParser::instance()->busy())
            GothicParser::instance()->close();
    } else {
        // No runScan is pending to delete this window, so it is deleted here.
        m_parserEnde->stop();
        deleteLater();
    }
    // Emitted on both paths, even while the deletion is still pending.
    emit closed();
}
