/*
 * Runs the scan window. One lazily created widget, tracked by a guarded pointer, lets the user
 * pick a source file. It drives ScanDriver over that file into the KeywordStore and shows the
 * file, line and progress through hooks that throttle repaints. When a scan ends, it schedules the
 * symbol index on the same path and, depending on the outcome and the static clean-up hooks, shows
 * the main window. Closing the window during a scan only asks the scan to stop; closing it when
 * idle closes the store's files and may quit the program.
 */
#include "knowledge/gothicparser.h"

#include "base/programfolder.h"
#include "widgets/captions.h"
#include "widgets/prompts.h"
#include "base/settings.h"
#include "knowledge/keywordstore.h"
#include "knowledge/scandriver.h"
#include "knowledge/symbolservice.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>

// Class-wide state: Erfolg records that a scan ended, clear puts the store into clean-up mode for
// the next scan, and the function hooks start empty and are tested before each call.
bool GothicParser::Erfolg = false;
bool GothicParser::clear = false;
std::function<void()> GothicParser::showMainWindow;
std::function<bool()> GothicParser::parserEndeRunning;
std::function<bool(const QString&)> GothicParser::cleanupSkip;
bool GothicParser::scanExternals = true;

namespace {

// The QPointer becomes null when the window is destroyed, so instance() then builds a new one and
// exists() reports false.
QPointer<GothicParser>& theWindow()
{
    static QPointer<GothicParser> w;
    return w;
}


// Started on first use; refresh measures its 20 ms spacing against this clock.
QElapsedTimer& refreshClock()
{
    static QElapsedTimer t;
    if (!t.isValid())
        t.start();
    return t;
}

} // namespace

GothicParser* GothicParser::instance()
{
    if (!theWindow())
        theWindow() = new GothicParser();
    return theWindow();
}

GothicParser* GothicParser::showWindow()
{
    GothicParser* w = instance();
    // A window that was closed (m_unloaded) reloads its settings when shown again, unless a scan
    // is still running.
    if (w->m_unloaded && !w->m_busy) {
        w->m_unloaded = false;
        w->formLoad();
    }
    w->show();
    w->raise();
    w->activateWindow();
    return w;
}

bool GothicParser::startUp(const QString& fileArgument)
{
    GothicParser* w = showWindow();
    // Button1_Click pumps events, during which the window can be destroyed; self then becomes
    // null, and the code below checks it before using the window.
    QPointer<GothicParser> self(w);
    // Keywords files and projects are not scanned here; they fall through to the check box and
    // return false.
    if (!fileArgument.isEmpty() && QFileInfo(fileArgument).isFile()
        && !fileArgument.endsWith(QLatin1String(".VEK"), Qt::CaseInsensitive)
        && !fileArgument.endsWith(QLatin1String(".VEKPROJ"), Qt::CaseInsensitive)) {
        w->m_textbox1->setText(fileArgument);
        w->Button1_Click();
        // Erfolg is set whatever outcome the scan had, and the main window is shown.
        Erfolg = true;
        if (self)
            self->doShowMainWindow();
        else if (showMainWindow)
            showMainWindow();
        return true;
    }
    if (w->m_check1->isChecked())
        w->Button1_Click();
    return false;
}

bool GothicParser::exists()
{
    return !theWindow().isNull();
}

GothicParser::GothicParser(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint)
{
    // The first window built becomes the one that instance() returns.
    if (!theWindow())
        theWindow() = this;
    setObjectName(QStringLiteral("GothicParser"));
    setWindowTitle(tr("Syntax-filter"));

    m_textbox1 = new QLineEdit(this);
    m_textbox1->setObjectName(QStringLiteral("Textbox1"));
    m_button2 = new QPushButton(tr("Durchsuchen"), this);
    m_button2->setObjectName(QStringLiteral("Button2"));
    m_button1 = new QPushButton(tr("Filterung"), this);
    m_button1->setObjectName(QStringLiteral("Button1"));
    m_command1 = new QPushButton(tr("Abbrechen"), this);
    m_command1->setObjectName(QStringLiteral("Command1"));
    m_labDatei = new QLabel(tr("Das Filtern ist für die Wortergänzung und Syntaxhighlightfunktion benötigt."), this);
    m_labDatei->setObjectName(QStringLiteral("LabDatei"));
    m_labDatei->setWordWrap(true);
    // Two lines of height are reserved, because the window size is fixed below and a long path
    // wraps.
    m_labDatei->setMinimumHeight(m_labDatei->fontMetrics().lineSpacing() * 2 + 4);
    m_labDatei->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_labLine1 = new QLineEdit(tr("Bitte führe es bei jedem Start mit deiner Gothic.src aus."), this);
    m_labLine1->setObjectName(QStringLiteral("LabLine1"));
    m_labLine1->setReadOnly(true);
    m_labLine1->setFrame(false);
    m_pb = new QProgressBar(this);
    m_pb->setObjectName(QStringLiteral("PB"));
    // This range is only the start; refresh replaces the maximum with the driver's reported
    // maximum.
    m_pb->setRange(0, 250);
    m_pb->setValue(0);
    m_pb->setTextVisible(false);
    m_check1 = new QCheckBox(tr("Diese Datei beim nächsten Start wieder filtern."), this);
    m_check1->setObjectName(QStringLiteral("Check1"));

    auto* top = new QHBoxLayout;
    top->addWidget(m_textbox1, 1);
    top->addWidget(m_button2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_check1, 1);
    buttons->addWidget(m_button1);
    buttons->addWidget(m_command1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(top);
    v->addWidget(m_labDatei);
    v->addWidget(m_labLine1);
    v->addWidget(m_pb);
    v->addLayout(buttons);
    m_textbox1->setMinimumWidth(360);

    connect(m_button1, &QPushButton::clicked, this, &GothicParser::Button1_Click);
    connect(m_button2, &QPushButton::clicked, this, &GothicParser::Button2_Click);
    connect(m_command1, &QPushButton::clicked, this, &GothicParser::Command1_Click);
    connect(m_check1, &QCheckBox::clicked, this, &GothicParser::Check1_Click);

    applyCaptions();
    formLoad();
    // The size is fixed once, from the layout's hint, and is at least 520 pixels wide.
    setFixedSize(sizeHint().expandedTo(QSize(520, 0)));
}

GothicParser::~GothicParser()
{
    KeywordStore::instance().closeAllFiles();
}

void GothicParser::applyCaptions()
{
    // The caption file read at start with "+Captionini" sets this window's texts too.
    Captions::apply(this);
}

void GothicParser::formLoad()
{
    m_textbox1->setText(Settings::ScanSourceList.value());
    updateButton1();
    m_check1->setChecked(Settings::ScanAtStart.value());
    // Erfolg is reset on every load, so a reopened window starts as not having scanned.
    Erfolg = false;
}

void GothicParser::updateButton1()
{
    const QString t = m_textbox1->text();
    // Filterung is enabled only for a path naming an existing file.
    m_button1->setEnabled(!t.isEmpty() && QFileInfo(t).isFile());
}

void GothicParser::Button2_Click()
{
    Prompts::FileRequest req;
    req.title = tr("Auswählen der Gothic.Src");
    req.filter = QStringLiteral("Gothic.src|*.src|Script (*.d)|*.d|Keyword Script (*.vek)|*.vek|Alle Dateien|*.*");
    const QString cur = m_textbox1->text();
    // The file dialog opens in the folder of the current path.
    if (!cur.isEmpty())
        req.directory = QFileInfo(cur).absolutePath();
    const QString chosen = Prompts::instance().openFile(this, req);
    if (chosen.isEmpty())
        return;
    m_textbox1->setText(chosen);
    updateButton1();
    // The chosen path is stored at once, not only after a scan.
    Settings::ScanSourceList.set(chosen);
}

void GothicParser::Check1_Click()
{
    Settings::ScanAtStart.set(m_check1->isChecked());
}

void GothicParser::refresh(bool force)
{
    const qint64 now = refreshClock().elapsed();
    // Unforced refreshes closer than 20 ms to the last one are dropped. For example, hooks at 100,
    // 110 and 125 ms repaint at 100 and 125 only, since 110−100 is 10. The initial -1000 lets the
    // first call through.
    if (!force && now - m_lastRefresh < 20)
        return;
    m_lastRefresh = now;
    // The label keeps its hint text until a file has been reported.
    if (m_labDatei->text() != m_shownPath && !m_shownPath.isEmpty())
        m_labDatei->setText(m_shownPath);
    m_labLine1->setText(QString::number(m_line));
    if (m_pb->maximum() != m_pbMax)
        m_pb->setMaximum(m_pbMax);
    // A value above the reported maximum shows as a full bar.
    m_pb->setValue(std::min(m_pbValue, m_pbMax));
    // Pumping events keeps the window responsive during a scan and lets a close set
    // m_cancelRequested. It is also where the window can be destroyed, which the QPointer checks
    // in the callers cover.
    QCoreApplication::processEvents();
}

void GothicParser::doShowMainWindow()
{
    if (showMainWindow) {
        showMainWindow();
        return;
    }
    // Without the hook, the main window is looked up by object name among the top-level widgets;
    // if none matches, nothing is shown.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String("VEK2")) {
            w->show();
            return;
        }
    }
}

void GothicParser::Button1_Click()
{
    // Re-entry through pumped events during a scan is ignored.
    if (m_busy)
        return;
    QPointer<GothicParser> self(this);
    KeywordStore& store = KeywordStore::instance();
    try {
        store.cleanupMode = clear;
        ScanDriver driver(store);
        driver.withExternals = scanExternals;
        // Each hook updates the fields that refresh displays. progress only stores its values,
        // which the next file or line hook then draws.
        driver.hooks.error = [this](const QString& text) {
            Prompts::instance().message(this, text, QString(), Prompts::Icon::Critical);
        };
        driver.hooks.fileStarted = [this](const QString& path) {
            m_shownPath = path;
            m_line = 0;
            refresh(false);
        };
        driver.hooks.pump = [this](int line) {
            m_line = line;
            refresh(false);
        };
        driver.hooks.progress = [this](int value, int maximum) {
            m_pbValue = value;
            m_pbMax = maximum;
        };
        if (cleanupSkip)
            driver.hooks.skipFile = cleanupSkip;
        m_cancelRequested = false;
        // The driver polls this flag; closeEvent sets it when the window closes during a scan.
        driver.hooks.cancelled = [this] { return m_cancelRequested; };

        // The button's previous state is restored only for a missing path; every other outcome
        // leaves it enabled.
        const bool wasEnabled = m_button1->isEnabled();
        m_busy = true;
        m_button1->setEnabled(false);
        const QString path = m_textbox1->text();
        const ScanDriver::Outcome r = driver.run(path);
        // The symbol index reads the same tree in a worker thread once the scan has
        // ended and the main window is up, so that neither waits for it.
        if (r == ScanDriver::Outcome::SourceList || r == ScanDriver::Outcome::Script
            || r == ScanDriver::Outcome::Cancelled)
            QTimer::singleShot(100, qApp, [path] { SymbolService::instance().indexTree(path); });
        if (!self)
            return;
        m_lastOutcome = r;
        refresh(true);
        switch (r) {
        case ScanDriver::Outcome::SourceList:
        case ScanDriver::Outcome::Cancelled:
            Erfolg = true;
            // While the clean-up helper's end timer runs, a finished list scan leaves the main
            // window hidden; keyword files and projects show it either way.
            if (!(parserEndeRunning && parserEndeRunning()))
                doShowMainWindow();
            break;
        case ScanDriver::Outcome::KeywordsFile:
        case ScanDriver::Outcome::Project:
            Erfolg = true;
            doShowMainWindow();
            break;
        default:
            break;
        }
        // Showing the main window can run code that destroys this window, so self is checked
        // again.
        if (!self)
            return;
        m_button1->setEnabled(r == ScanDriver::Outcome::Missing ? wasEnabled : true);
        m_busy = false;
    } catch (const std::exception&) {
        if (!self)
            return;
        m_busy = false;
        m_button1->setEnabled(true);
        Prompts::instance().message(this,
                                    QStringLiteral("Fehler bei Button1_Click\nsollte der fehler öffter auftreten, starten sie "
                                                   "das Programm mit dem Parameter '+devmode'"),
                                    QString(), Prompts::Icon::Critical);
    }
}

void GothicParser::Command1_Click()
{
    if (m_busy) {
        // During a scan, this button acts as cancel: closeEvent sets m_cancelRequested, and the
        // running Button1_Click finishes later.
        close(); // gives the running scan up
        return;
    }
    // When idle, the store's files are closed, and the program folder's Keywords.vek, if present,
    // is loaded through the same scan path instead of a source list.
    KeywordStore::instance().closeAllFiles();
    const QString kv = ProgramFolder::file(QStringLiteral("Keywords.vek"));
    if (QFileInfo(kv).isFile()) {
        QPointer<GothicParser> self(this);
        m_textbox1->setText(kv);
        m_command1->setEnabled(false);
        m_button2->setEnabled(false);
        // The whole window is disabled while the keywords file loads, so no second action can
        // start.
        setEnabled(false);
        Button1_Click();
        if (!self)
            return;
        m_command1->setEnabled(true);
        m_button2->setEnabled(true);
        setEnabled(true);
        doShowMainWindow();
        if (!self)
            return;
    }
    // An idle window is closed whether or not a keywords file was found.
    close();
}

void GothicParser::closeEvent(QCloseEvent* e)
{
    // A running scan stops after the script at hand and closes its files itself; the
    // occurrence file of a scan given up is not put in place.
    if (m_busy)
        m_cancelRequested = true;
    else
        KeywordStore::instance().closeAllFiles();
    // m_unloaded makes showWindow reload the settings next time.
    m_unloaded = true;
    QWidget::closeEvent(e);
    // A tool window does not count as the last window: when no other window is open,
    // closing the scan window ends the program.
    QTimer::singleShot(0, qApp, [] {
        if (!QGuiApplication::quitOnLastWindowClosed())
            return;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            const Qt::WindowType type = w->windowType();
            if (w->isVisible() && type != Qt::Tool && type != Qt::Popup && type != Qt::ToolTip
                && w->testAttribute(Qt::WA_QuitOnClose))
                return;
        }
        // exists() is asked first so that instance() builds no new window; a scan window shown
        // again in the meantime keeps the program running.
        if (GothicParser::exists() && GothicParser::instance()->isVisible())
            return;
        QCoreApplication::quit();
    });
}
