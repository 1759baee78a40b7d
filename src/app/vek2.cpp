#include "app/vek2.h"

#include "app/programfolder.h"
#include "app/prompts.h"
#include "app/settingsstore.h"
#include "documents/documentmanager.h"
#include "editor/scripteditor.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QListWidget>
#include <QMenu>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>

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
    m_docs = new DocumentManager(this, m_oD, m_oD2, m_ausgabe, this);
    buildMenus();
    buildToolbar();
    wireShell();
    resize(12045 / 15, 9390 / 15);

    wireKnowledge();
    wireHighlighting();
    wireGenerators();
    wireTeacher();
    wireTools();
    wireGrammar();
    wireSymbols();
}

VEK2::~VEK2() = default;

QString VEK2::editorSettingsKey()
{
    return QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\Velmora\\Ausgabe");
}

// ---------------------------------------------------------------- documents

int VEK2::DateiOeffnen(const QString& path, const QString& name)
{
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
    m_commandLine = commandLine;
    // 1. No document, no tab.
    CurrLine = -1;
    keyBusy = false;
    // 2. The word file (missing: empty).
    {
        QString text;
        if (ScriptEditor::readFile(ProgramFolder::file(QStringLiteral("Wordfile.txt")), &text)
            == ScriptEditor::FileResult::Ok)
            m_wordfile = text;
    }
    // 3. Colours.
    colourTable.clear();
    for (quint32 c : kDefaultColours)
        colourTable.append(c);
    // 4. Word completion suppressed?
    const QString weu = SettingsStore::get(SettingsStore::folderApp(), QStringLiteral("Settings"), QStringLiteral("WEU"),
                                           QStringLiteral("False"));
    if (weu.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || (weu.toInt() != 0))
        mnuWortErgUnterdruecken_Click();
    // 5. The compiler item only with +GothicSourcer.
    if (QAction* a = findChild<QAction*>(QStringLiteral("mnuHelpCompile"))) {
        a->setVisible(commandLine.gothicSourcer);
        a->setEnabled(commandLine.gothicSourcer);
    }
    // 6. The file argument: a project or a document.
    const QString file = commandLine.existingFile();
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
    const QString app = SettingsStore::titleApp();
    const QString sec = QStringLiteral("Scale");
    bool okH = false, okT = false, okW = false, okL = false;
    const float h = SettingsStore::get(app, sec, QStringLiteral("H"), QStringLiteral("9390")).toFloat(&okH);
    const float t = SettingsStore::get(app, sec, QStringLiteral("T"), QStringLiteral("0")).toFloat(&okT);
    const float w = SettingsStore::get(app, sec, QStringLiteral("W"), QStringLiteral("12045")).toFloat(&okW);
    const float l = SettingsStore::get(app, sec, QStringLiteral("L"), QStringLiteral("0")).toFloat(&okL);
    const int ws = SettingsStore::get(app, sec, QStringLiteral("WS"), QStringLiteral("0")).toInt();
    const int pw = okW && w >= 150 ? int(w / 15) : 803;
    const int ph = okH && h >= 150 ? int(h / 15) : 626;
    resize(pw, ph);
    move(okL ? int(l / 15) : 0, okT ? int(t / 15) : 0);
    if (ws == 2)
        setWindowState(windowState() | Qt::WindowMaximized);
}

void VEK2::writeScale()
{
    const QString app = SettingsStore::titleApp();
    const QString sec = QStringLiteral("Scale");
    // A maximised or minimised window keeps its normal size for the next start.
    const bool normal = !(windowState() & (Qt::WindowMaximized | Qt::WindowMinimized));
    const QRect g = normal ? QRect(pos(), size()) : normalGeometry();
    auto twips = [](int px) { return QString::number(float(px) * 15.0f); };
    SettingsStore::set(app, sec, QStringLiteral("H"), twips(g.height()));
    SettingsStore::set(app, sec, QStringLiteral("W"), twips(g.width()));
    SettingsStore::set(app, sec, QStringLiteral("T"), twips(g.y()));
    SettingsStore::set(app, sec, QStringLiteral("L"), twips(g.x()));
    int ws = 0;
    if (windowState() & Qt::WindowMinimized)
        ws = 1;
    else if (windowState() & Qt::WindowMaximized)
        ws = 2;
    SettingsStore::set(app, sec, QStringLiteral("WS"), QString::number(ws));
}

// ---------------------------------------------------------------- unload

bool VEK2::askUnload()
{
    if (projectChanged()) {
        const Prompts::Answer a =
            Prompts::instance().message(this, QStringLiteral("Projektdatei speichern?\n") + projectPath, {},
                                        Prompts::Icon::Question, Prompts::Buttons::YesNo);
        if (a == Prompts::Answer::Yes)
            mnuProjectSave_Click();
    }
    bool cancelled = false;
    for (int i = 0; i <= m_docs->dateicount(); ++i) {
        const DocumentManager::Document& d = m_docs->record(i);
        if (!d.modified)
            continue;
        const Prompts::Answer a = Prompts::instance().message(
            this, d.name + QStringLiteral(" wurde geändert. Soll sie hier:\n") + d.path + QStringLiteral("\ngespeichert werden?"),
            QStringLiteral("Datei speichern"), Prompts::Icon::Exclamation, Prompts::Buttons::YesNoCancel);
        if (a == Prompts::Answer::Yes) {
            // A save that was cancelled or failed keeps the window open, so that the
            // changes are not lost.
            if (!m_docs->saveDocument(i))
                cancelled = true;
        } else if (a == Prompts::Answer::Cancel) {
            cancelled = true;
        }
    }
    return !cancelled;
}

void VEK2::closeEvent(QCloseEvent* e)
{
    // 1. The colour table.
    for (int i = 0; i < kColours; ++i)
        SettingsStore::set(SettingsStore::titleApp(), QStringLiteral("Settings"), QStringLiteral("Color%1").arg(i),
                           QString::number(colourTable.value(i)));
    // 2. The tool windows.
    static const char* const kTools[] = {"AI_Output",  "ClearScripts", "DateiVergleich",  "Dialogmanager", "GothicParser",
                                         "Itemmanager", "Lehrer",       "NpcManager",      "RiesenScript",  "srcErstellen",
                                         "SuchenInDateien", "SVM_Aufnahme", "TestForm"};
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
    m_ausgabe->saveSettings(editorSettingsKey());
    SettingsStore::sync();
    e->accept();
    // 7. The program ends.
    if (m_quitOnClose)
        QCoreApplication::exit(0);
}

bool VEK2::wortErgUnterdrueckt() const
{
    const QAction* a = findChild<QAction*>(QStringLiteral("mnuWortErgUnterdrücken"));
    return a && a->isChecked();
}

void VEK2::mnuWortErgUnterdruecken_Click()
{
    QAction* a = findChild<QAction*>(QStringLiteral("mnuWortErgUnterdrücken"));
    if (!a)
        return;
    a->setChecked(!a->isChecked());
    SettingsStore::set(SettingsStore::folderApp(), QStringLiteral("Settings"), QStringLiteral("WEU"),
                       a->isChecked() ? QStringLiteral("True") : QStringLiteral("False"));
}
