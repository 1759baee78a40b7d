/*
 * Builds the main window, runs the load and unload around start and close, saves and restores its
 * size and place, and passes the document operations through to the DocumentManager. The
 * constructor creates the client area before the DocumentManager, which takes its list, tab bar
 * and editor, then the menus and toolbar, and only then calls each subsystem's wiring. formLoad
 * runs after construction with the command line. closeEvent stores the colours, closes the tool
 * windows, asks about unsaved work, and writes the size, place and editor settings only when the
 * close goes ahead.
 */
#include "app/vek2.h"
#include "base/textfile.h"

#include "base/programfolder.h"
#include "widgets/prompts.h"
#include "base/settings.h"
#include "documents/documentmanager.h"
#include "editor/scripteditor.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QCloseEvent>
#include <QFileInfo>
#include <QListWidget>
#include <QMenu>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>

// Copied into colourTable by the constructor and again by formLoad; closeEvent stores the table
// entry by entry under its index.
const quint32 VEK2::kDefaultColours[VEK2::kColours] = {
    0, 12582912, 255, 33023, 32768, 4210816, 8388736, 49152, 8421504, 32896, 33023, 16711935, 255};

VEK2::VEK2(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("VEK2"));
    setWindowTitle(QStringLiteral("Velmora"));
    for (quint32 c : kDefaultColours)
        colourTable.append(c);

    buildClientArea();
    // The manager receives the list, tab bar and editor that buildClientArea has just set, so this
    // call must come after it.
    m_docs = new DocumentManager(this, m_oD, m_oD2, m_ausgabe, this);
    buildMenus();
    buildToolbar();
    wireShell();
    // 12045 / 15 and 9390 / 15 give 803 by 626 pixels, the same size readScale falls back to when
    // nothing usable is stored.
    resize(12045 / 15, 9390 / 15);

    wireKnowledge();
    wireHighlighting();
    wireGenerators();
    wireTeacher();
    wireTools();
    wireGrammar();
    wireItem();
    wireDialog();
    wireNpc();
    wireVoice();
    wireCleanup();
    wireExternals();
    wireSymbols();
    wireProblems();
    wireSession();
}

VEK2::~VEK2() = default;

QString VEK2::editorSettingsKey()
{
    // One fixed key, used by closeEvent to save the editor's own settings.
    return QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\Velmora\\Ausgabe");
}

// ---------------------------------------------------------------- documents

int VEK2::DateiOeffnen(const QString& path, const QString& name)
{
    // Returns the manager's result unchanged; the step runner treats a negative value as a failed
    // open.
    return m_docs->dateiOeffnen(path, name);
}

QString VEK2::Get_Dateien(int index, int item) const
{
    return m_docs->getDateien(index, item);
}

void VEK2::Set_Dateien(int index, const QString& name, const QString& path)
{
    m_docs->setDateien(index, name, path);
}

int VEK2::Dateicount() const
{
    return m_docs->dateicount();
}

void VEK2::insertAtCaret(const QString& text, bool stepPast)
{
    m_docs->insertAtCaret(text, stepPast);
}

void VEK2::newIniDocument(const QString& text)
{
    m_docs->newIniDocument(text);
}

void VEK2::setLanguageHook(std::function<void(ScriptEditor*, bool)> hook)
{
    m_docs->languageHook = std::move(hook);
}

bool VEK2::projectChanged() const
{
    return m_docs->projectChanged();
}

void VEK2::setProjectChanged(bool on)
{
    m_docs->setProjectChanged(on);
}

// ---------------------------------------------------------------- load

void VEK2::formLoad(const CommandLine& commandLine)
{
    // Stored first, so the later steps and other windows can read it through commandLine().
    m_commandLine = commandLine;
    // 1. No document, no tab.
    CurrLine = -1;
    keyBusy = false;
    // 2. The word file (missing: empty).
    {
        QString text;
        // Any result other than Ok leaves the word text unchanged, which is empty on a first load.
        if (TextFile::read(ProgramFolder::file(QStringLiteral("Wordfile.txt")), &text)
            == TextFile::Result::Ok)
            m_wordfile = text;
    }
    // 3. Colours.
    colourTable.clear();
    // The table is reset to the defaults even though the constructor filled it, so a repeated load
    // also starts from them.
    for (quint32 c : kDefaultColours)
        colourTable.append(c);
    // 4. Word completion suppressed?
    if (Settings::SuppressCompletion.value())
        mnuWortErgUnterdruecken_Click();
    // 5. The compiler item only with +GothicSourcer.
    if (QAction* a = action(QStringLiteral("mnuHelpCompile"))) {
        // Hidden and disabled together, so neither the menu nor a shortcut can fire the item
        // without the switch.
        a->setVisible(commandLine.gothicSourcer);
        a->setEnabled(commandLine.gothicSourcer);
    }
    // 6. The file argument: a project or a document.
    const QString file = commandLine.existingFile();
    // With an empty file argument nothing is opened; otherwise the command line decides between
    // project and document.
    if (!file.isEmpty()) {
        const QFileInfo fi(file);
        if (commandLine.isProject())
            readProject(file, fi.fileName());
        else
            DateiOeffnen(file, fi.fileName());
    }
    // 7. Nothing to ask about at the first close.
    setProjectChanged(false);
    // 8. (The scan window closes itself once it is done.)
    // 9. The highlighting build.
    if (buildDefinitions)
        buildDefinitions();
    // 10. Size and place.
    readScale();
}

void VEK2::readScale()
{
    // Stored values are 15 times the pixel values: writeScale multiplies by 15 and this divides. A
    // stored width or height below 150 (under 10 pixels) falls back to 803 or 626; a stored width
    // of 9000 gives 600 pixels.
    const double h = Settings::ScaleH.value();
    const double t = Settings::ScaleT.value();
    const double w = Settings::ScaleW.value();
    const double l = Settings::ScaleL.value();
    const int ws = Settings::ScaleWS.value();
    const int pw = w >= 150 ? int(w / 15) : 803;
    const int ph = h >= 150 ? int(h / 15) : 626;
    resize(pw, ph);
    // One stored coordinate is enough to move the window using both.
    if (Settings::ScaleL.isStored() || Settings::ScaleT.isStored()) {
        move(int(l / 15), int(t / 15));
    } else if (const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen()) {
        // No place stored (a first start): the middle of the screen.
        const QRect area = s->availableGeometry();
        move(area.center() - QPoint(pw / 2, ph / 2));
    }
    // Only 2 maximises; a stored 1 (minimised) is not restored, so the window then opens at its
    // normal state.
    if (ws == 2)
        setWindowState(windowState() | Qt::WindowMaximized);
}

void VEK2::writeScale()
{
    // A maximised or minimised window keeps its normal size for the next start.
    const bool normal = !(windowState() & (Qt::WindowMaximized | Qt::WindowMinimized));
    // While maximised or minimised, normalGeometry gives the geometry the window returns to, so
    // the stored normal size is not overwritten.
    const QRect g = normal ? QRect(pos(), size()) : normalGeometry();
    Settings::ScaleH.set(g.height() * 15.0);
    Settings::ScaleW.set(g.width() * 15.0);
    Settings::ScaleT.set(g.y() * 15.0);
    Settings::ScaleL.set(g.x() * 15.0);
    // 0 is normal, 1 minimised, 2 maximised; minimised wins when both flags are set.
    int ws = 0;
    if (windowState() & Qt::WindowMinimized)
        ws = 1;
    else if (windowState() & Qt::WindowMaximized)
        ws = 2;
    Settings::ScaleWS.set(ws);
}

// ---------------------------------------------------------------- unload

bool VEK2::askUnload()
{
    // The project is asked about only when one is open: without one there is nothing to
    // save, however many documents were opened or closed.
    if (projectChanged() && !projectTitle.isEmpty()) {
        // Any answer but Yes goes on without saving the project; this question cannot cancel the
        // close.
        const Prompts::Answer a =
            Prompts::instance().message(this, QStringLiteral("Projektdatei speichern?\n") + projectPath, {},
                                        Prompts::Icon::Question, Prompts::Buttons::YesNo);
        if (a == Prompts::Answer::Yes)
            mnuProjectSave_Click();
    }
    bool cancelled = false;
    // Dateicount is the last index in use, hence <=; with no documents it is -1 and the loop does
    // not run. Every document is asked, even after an earlier one was cancelled.
    for (int i = 0; i <= m_docs->dateicount(); ++i) {
        // A save that was cancelled or failed keeps the window open, so that the changes
        // are not lost.
        if (m_docs->askToSave(i) == DocumentManager::SaveAnswer::Cancelled)
            cancelled = true;
    }
    return !cancelled;
}

// The colours and tool windows are handled before the unload question, so even a cancelled close
// has stored the colours and closed the tool windows.
void VEK2::closeEvent(QCloseEvent* e)
{
    // 1. The colour table.
    for (int i = 0; i < kColours; ++i)
        Settings::Colour.set(int(colourTable.value(i)), QString::number(i));
    // 2. The tool windows.
    static const char* const kTools[] = {"AI_Output",  "ClearScripts", "DateiVergleich",  "Dialogmanager", "GothicParser",
                                         "Itemmanager", "Lehrer",       "NpcManager",      "RiesenScript",  "srcErstellen",
                                         "SuchenInDateien", "SVM_Aufnahme", "TestForm"};
    // Only visible top-level windows with these object names, other than the main window, are
    // closed; each close may still be refused by that window.
    for (const char* name : kTools) {
        const QString n = QString::fromLatin1(name);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != this && w->objectName() == n && w->isVisible())
                w->close();
    }
    // 3.-5. Project and documents.
    if (!askUnload()) {
        e->ignore();
        return;
    }
    // 6. Size and place.
    writeScale();
    // Written only when the unload was accepted, and synced before the process may exit below.
    m_ausgabe->saveSettings(editorSettingsKey());
    SettingsStore::sync();
    e->accept();
    // 7. The program ends.
    if (m_quitOnClose)
        QCoreApplication::exit(0);
}

bool VEK2::wortErgUnterdrueckt() const
{
    // Without the action, word completion counts as not suppressed.
    const QAction* a = action(QStringLiteral("mnuWortErgUnterdrücken"));
    return a && a->isChecked();
}

void VEK2::mnuWortErgUnterdruecken_Click()
{
    QAction* a = action(QStringLiteral("mnuWortErgUnterdrücken"));
    if (!a)
        return;
    // Toggles rather than sets: formLoad calls this once when the stored setting is on, which ends
    // checked only if the item started unchecked. The new state is stored at once.
    a->setChecked(!a->isChecked());
    Settings::SuppressCompletion.set(a->isChecked());
}
