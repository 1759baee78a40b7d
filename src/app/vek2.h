#pragma once
// The main window VEK2 (caption "Velmora"): menus, toolbar TB, the document list oD,
// the tab strip oD2, the editor Ausgabe, the suggestion panel and the snippet bar area.
// Every control and menu item carries its own name as objectName; the menu items,
// toolbar buttons and menus are found by name through action() and menuNamed().
#include "app/actionregistry.h"
#include "app/commandline.h"

#include <QList>
#include <QMainWindow>
#include <functional>

class DocumentManager;
class QAction;
class QFrame;
class QLabel;
class QListWidget;
class QMenu;
class QTabBar;
class QTimer;
class QToolBar;
class QToolButton;
class ScriptEditor;

class VEK2 : public QMainWindow {
    Q_OBJECT
public:
    explicit VEK2(QWidget* parent = nullptr);
    ~VEK2() override;

    // A menu item, toolbar button or menu action by name (see ActionRegistry); an
    // unknown name is a wiring fault.
    QAction* action(const QString& name) const { return m_actions.action(name); }
    QMenu* menuNamed(const QString& name) const { return m_actions.menu(name); }
    const ActionRegistry& actions() const { return m_actions; }

    // The editor of the active document.
    ScriptEditor* ausgabe() const { return m_ausgabe; }
    DocumentManager* documents() const { return m_docs; }

    // The main window's load: word file, colours, settings, the file argument, the
    // highlighting build, the window's size and place.
    void formLoad(const CommandLine& commandLine);
    const CommandLine& commandLine() const { return m_commandLine; }

    // ---- documents (public operations other windows call)
    // DateiÖffnen, spelled without the umlaut.
    int DateiOeffnen(const QString& path, const QString& name);
    QString Get_Dateien(int index, int item) const;
    void Set_Dateien(int index, const QString& name, const QString& path);
    // VEK2.Dateicount: the last document index in use, -1 when none is open.
    int Dateicount() const;
    // Replaces the editor's selection by `text`; with `stepPast` the caret then stands
    // behind it with nothing selected.
    void insertAtCaret(const QString& text, bool stepPast = true);
    // A new INI document "*Neu.ini" holding `text`.
    void newIniDocument(const QString& text);
    // The dialog editor's result: inserts `text` at the caret and enables the main
    // window again (app/vek2_generators.cpp).
    void setDialog(const QString& text);
    // "Einen Dialog erstellen": shows the dialog editor made by `dialogEditorFactory`
    // without waiting and disables the main window; the editor's closing or setDialog
    // enables it again. Does nothing while no dialog editor exists.
    void PasteDialog_Click();
    std::function<QWidget*(VEK2*)> dialogEditorFactory;

    // Sets the editor's language: `ini` true for the INI language definition, false for
    // the Daedalus one. Filled by the highlighting build.
    void setLanguageHook(std::function<void(ScriptEditor*, bool ini)> hook);
    // Runs the highlighting build (BuildDefinitions); filled by the highlighting part.
    std::function<void()> buildDefinitions;

    // ---- shared state
    // VEK2.CurrLine: the line marked yellow by the line-marking command, -1 for none.
    int CurrLine = -1;
    // The key-busy flag of word completion.
    bool keyBusy = false;
    // The colour table: 13 colours, 0x00BBGGRR.
    static constexpr int kColours = 13;
    static const quint32 kDefaultColours[kColours];
    QList<quint32> colourTable;
    // The text of the word file Wordfile.txt as loaded at start.
    QString wordfileText() const { return m_wordfile; }
    // Word completion suppressed (menu mnuWortErgUnterdrücken checked).
    bool wortErgUnterdrueckt() const;

    QListWidget* vorschlag() const { return m_vorschlag; }
    QFrame* vorschlagHintergrund() const { return m_vorschlagPanel; }
    // The snippet bar area (empty until the snippet bar fills it).
    QWidget* sdTb() const { return m_sdTb; }
    QMenu* pickPocketMenu() const { return m_pickPocket; }

    // ---- projects and recent files
    QString projectTitle;
    QString projectPath;
    bool projectChanged() const;
    void setProjectChanged(bool on);
    void readProject(const QString& path, const QString& title);
    bool writeProject(const QString& path);
    void mnuProjectNew_Click();
    void mnuProjectOpen_Click();
    void mnuProjectSave_Click();
    void recentRefresh();
    void recentAdd(const QString& path);
    void recentClick(int index);

    // ---- layout toggles and handlers
    void Tab_On_Click();
    void TB_on_Click();
    void mnuSD_Click();
    void mnuWortErgUnterdruecken_Click();
    void layoutMain();
    // The line-marking commands 1000..1002 of the editor.
    void Ausgabe_RegisteredCommand(int number);
    void Kom_Star_Click();
    void Kom_Slash_Click();
    void Kom_Great_Click();
    // Refreshes the toolbar's enable states (Timer1), and the menu items' with them.
    void Timer1_Timer();
    // Sets the enabled state of every menu item and toolbar button that depends on the
    // documents, the editor or the clipboard, by one set of rules: a button or shortcut
    // that can fire always finds its item in the right state. Runs on every change of
    // these, on the timer and when a menu opens.
    void refreshActionStates();
    // The window title: the active document's name, "*" while it is changed, then the
    // program's name ("DIA_VLK_439_Vatras.d* – Velmora"); "Velmora" alone without one.
    void updateWindowTitle();
    // The completion list at the caret (menu "Wortergänzung am Cursor"), on by default.
    bool caretCompletion() const;
    // Applies Captions.ini of the program folder: to the main window's texts and to the
    // other windows it names, now or when they are first shown (the lines are kept in
    // CaptionFile::applied()).
    void applyCaptionFile();
    // The settings key of the editor's own settings.
    static QString editorSettingsKey();

    // Ends the process when the window has closed (set by the program's entry; tests
    // leave it off).
    void setQuitOnClose(bool on) { m_quitOnClose = on; }

    // Disables the voice menu items with a tool tip that says why: the build has no
    // voice windows (app/vek2_voice.cpp).
    void markVoiceLeftOut();

signals:
    // The parser window has finished a run (the AI_Output recorder then lists again).
    void grammarChecked();

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Each subsystem connects its menu items, toolbar buttons and windows in a file
    // of its own (app/vek2_<subsystem>.cpp), called once from the constructor.
    void wireKnowledge();
    void wireHighlighting();
    void wireGenerators();
    void wireTeacher();
    void wireTools();
    void wireGrammar();
    void wireItem();
    void wireDialog();
    void wireNpc();
    void wireVoice();
    void wireCleanup();
    void wireExternals();
    void wireSymbols();
    // The "Probleme" window and the check as the text is typed (app/vek2_problems.cpp).
    void wireProblems();
    // Document and editor states, window title, "Speichern unter…", the completion at
    // the caret and the colours of the properties dialog (app/vek2_session.cpp).
    void wireSession();

    void buildMenus();
    void buildToolbar();
    void buildClientArea();
    void wireShell();
    QAction* item(QMenu* menu, const QString& name, const QString& caption, const QKeySequence& key = {},
                  bool enabled = true);
    void mnuData_Open();
    void mnuEdit_Open();
    void mnuHelp_Open();
    void helpLinkClick(int index);
    // "compile Scripts" and the external tools (app/vek2_externals.cpp).
    void compileScripts();
    void mnuExe_Click(int k);
    void mnuExternals_Refresh();
    // "Highlight-hilfe zum Scripte bereinigen" (app/vek2_cleanup.cpp).
    void mnuToolsClearScripts_Click();
    void propertiesChanged();
    bool askUnload();
    void writeScale();
    void readScale();

    ActionRegistry m_actions{this};
    CommandLine m_commandLine;
    ScriptEditor* m_ausgabe = nullptr;
    DocumentManager* m_docs = nullptr;
    QWidget* m_client = nullptr;
    QListWidget* m_oD = nullptr;
    QTabBar* m_oD2 = nullptr;
    QFrame* m_vorschlagPanel = nullptr;
    QLabel* m_label3 = nullptr;
    QListWidget* m_vorschlag = nullptr;
    QWidget* m_sdTb = nullptr;
    QToolBar* m_tb = nullptr;
    QToolButton* m_tabOn = nullptr;
    QToolButton* m_tbOn = nullptr;
    QMenu* m_pickPocket = nullptr;
    QTimer* m_timer1 = nullptr;
    QString m_wordfile;
    bool m_quitOnClose = false;
    bool m_tabsShown = false;
    // Whether the clipboard holds text, asked again on its change and on the timer only
    // (asking the clipboard at every key costs a round trip to the display on some
    // desktops).
    bool m_canPaste = false;
    void refreshPasteState();
    class SnippetBar* m_snippetBar = nullptr;
    class CompletionController* m_completion = nullptr;
};
