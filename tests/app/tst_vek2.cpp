/*
 * Exercises the VEK2 main window as a whole: command-line switches, each menu item's caption,
 * shortcut and initial enabled state, the toolbar and layout toggles, editor commands, the
 * questions asked on close, settings written to SettingsStore, caption files, the recent-file list
 * and project files. Each test builds its own windows with makeWindow, which runs formLoad on a
 * parsed command line. init gives every test a fresh isolated home, temporary directory and
 * ScriptedPrompts, and cleanup drops them in reverse order. Questions and file dialogs are
 * answered from m_prompts->answers and m_prompts->files in order, and what was asked is read back
 * from its records.
 */
#include "base/captionfile.h"
#include "app/commandline.h"
#include "widgets/prompts.h"
#include "base/settingsstore.h"
#include "app/startup.h"
#include "knowledge/gothicparser.h"
#include "app/vek2.h"
#include "documents/documentmanager.h"
#include "editor/scripteditor.h"
#include "testutil.h"

#include <QClipboard>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>
#include <algorithm>

namespace {

// An unreadable file gives a marker text rather than empty bytes, so a comparison with expected
// content fails visibly instead of matching an empty file.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The default marks a missing key, so an absent setting cannot pass for a stored empty value.
QString setting(const QString& app, const QString& sec, const QString& key)
{
    return SettingsStore::get(app, sec, key, QStringLiteral("<none>"));
}

} // namespace

class TstVek2 : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<TestUtil::IsolatedHome> m_home;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ScriptedPrompts> m_prompts;

    // The window is not shown; tests that need focus, geometry or visibility show it themselves.
    std::unique_ptr<VEK2> makeWindow(const QStringList& args = {})
    {
        auto w = std::make_unique<VEK2>();
        w->formLoad(CommandLine::parse(args));
        return w;
    }
    // The file lands in the per-test temporary directory, and its full path is returned for
    // opening.
    QString file(const QString& name, const QByteArray& content)
    {
        const QString p = m_dir->filePath(name);
        writeAll(p, content);
        return p;
    }
    static QAction* act(VEK2& w, const QString& name) { return w.findChild<QAction*>(name); }

private slots:
    void init()
    {
        // Unlike tst_showsteps, the flag passed here is false.
        m_home = std::make_unique<TestUtil::IsolatedHome>(false);
        m_dir = std::make_unique<QTemporaryDir>();
        m_prompts = std::make_unique<ScriptedPrompts>();
    }
    void cleanup()
    {
        m_prompts.reset();
        m_dir.reset();
        m_home.reset();
    }

    void commandLine_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("dev");
        QTest::addColumn<bool>("captions");
        QTest::addColumn<bool>("sourcer");
        QTest::addColumn<QString>("file");
        // No arguments: no switches and no file.
        QTest::newRow("none") << QStringList() << false << false << false << QString();
        QTest::newRow("path") << QStringList{QStringLiteral("/m/Gothic.src")} << false << false << false
                              << QStringLiteral("/m/Gothic.src");
        // Several words of one path arrive as one argument and stay whole.
        QTest::newRow("path with spaces") << QStringList{QStringLiteral("/m/mein mod/a.d")} << false << false << false
                                          << QStringLiteral("/m/mein mod/a.d");
        // Surrounding double quotes are removed from the file argument.
        QTest::newRow("quoted path") << QStringList{QStringLiteral("\"/m/a.d\"")} << false << false << false
                                     << QStringLiteral("/m/a.d");
        // Switches start with "+" and match in any letter case, as the next rows also show.
        QTest::newRow("devmode lower case") << QStringList{QStringLiteral("+devmode")} << true << false << false
                                            << QString();
        // With a switch present the path is not taken as the file argument.
        QTest::newRow("switch and path") << QStringList{QStringLiteral("+GothicSourcer"), QStringLiteral("/m/a.d")}
                                         << false << false << true << QString();
        QTest::newRow("all switches") << QStringList{QStringLiteral("+DEVMODE"), QStringLiteral("+CAPTIONINI"),
                                                     QStringLiteral("+gothicsourcer")}
                                      << true << true << true << QString();
        // Two paths give no file argument at all, rather than the first one.
        QTest::newRow("two paths") << QStringList{QStringLiteral("/a.d"), QStringLiteral("/b.d")} << false << false
                                   << false << QString();
    }
    void commandLine()
    {
        QFETCH(QStringList, args);
        const CommandLine cl = CommandLine::parse(args);
        QTEST(cl.devMode, "dev");
        QTEST(cl.captionIni, "captions");
        QTEST(cl.gothicSourcer, "sourcer");
        QTEST(cl.fileArgument, "file");
    }

    void menus_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("key");
        // 1 enabled, 0 disabled (in a window without documents), -1: the item of another
        // part, which enables it once built, or one that depends on the clipboard.
        QTest::addColumn<int>("enabled");
        // Defaults make a row with no shortcut and enabled; only rows that differ pass more.
        auto row = [](const char* n, const QString& c, const char* k = "", int en = 1) {
            QTest::newRow(n) << QString::fromUtf8(n) << c << QString::fromLatin1(k) << en;
        };
        row("mnuDataNew", QStringLiteral("Neu"));
        row("mnuDataOpen", QStringLiteral("Öffnen"), "Ctrl+O");
        row("mnuDataLoadnew", QStringLiteral("Datei neu laden"), "", 0);
        row("mnuDataSave", QStringLiteral("Speichern"), "Ctrl+S", 0);
        row("mnuDataSaveAs", QStringLiteral("Speichern unter…"), "Ctrl+Shift+S", 0);
        row("mnuDataSaveAll", QStringLiteral("Alle Speichern"), "", 0);
        row("mnuDataClose", QStringLiteral("Schließen"), "Alt+Backspace", 0);
        row("mnuDataCloseAll", QStringLiteral("Alle Schließen"), "", 0);
        row("mnuDataExit", QStringLiteral("Beenden"));
        // The five recent-file slots start empty and disabled.
        for (int i = 0; i < 5; ++i)
            QTest::newRow(qPrintable(QStringLiteral("mnuDataDatei_%1").arg(i)))
                << QStringLiteral("mnuDataDatei_%1").arg(i) << QStringLiteral("(keine Datei)") << QString() << 0;
        row("mnuEditUndo", QStringLiteral("Rückgängig"), "", 0);
        row("mnuEditRedo", QStringLiteral("Wiederhohlen"), "", 0);
        row("mnuEditGotoLine", QStringLiteral("Gehe zu Zeile"));
        row("mnuEditFind", QStringLiteral("Suchen"));
        row("mnuEditFildAndPaste", QStringLiteral("Suchen & Ersetzen"));
        row("mnuEditSearch", QStringLiteral("Suchen in Dateien"), "F11", 1);
        row("mnuEditCut", QStringLiteral("Ausschneiden"), "", 0);
        row("mnuEditCopy", QStringLiteral("Kopieren"), "", 0);
        // Paste depends on the clipboard, so its state is not checked.
        row("mnuEditPaste", QStringLiteral("Einfügen"), "", -1);
        row("PasteDialog", QStringLiteral("Einen Dialog erstellen"), "", -1);
        row("mnuEditItem", QStringLiteral("Ein Item erstellen"), "", -1);
        row("mnuEditNpc", QStringLiteral("Einen Npc erstellen"), "", -1);
        row("mnuToolsINIerstellen", QStringLiteral("*.ini Datei erstellen"), "", 1);
        row("mnuProjectNew", QStringLiteral("Neues Projekt"));
        row("mnuProjectOpen", QStringLiteral("Projekt öffnen"));
        row("mnuProjectSave", QStringLiteral("Projekt speichern"));
        row("mnuParserParsen", QStringLiteral("Ausgabe parsen"), "", 1);
        row("mnuToolKeyWord", QStringLiteral("Wordfile neu Laden (für Wortergänzung und Syntaxhighlighting)"), "", 1);
#ifdef VELMORA_VOICE
        // The enabled value of the two recorder rows follows the build option, so the same table
        // holds for both kinds of build.
        const int voice = 1; // the recorders are built
#else
        const int voice = 0; // a build without audio keeps them disabled
#endif
        row("mnuParserAIO", QStringLiteral("AI_Outputs aufnehmen"), "", voice);
        row("mnuToolsSVM", QStringLiteral("SVMs aufnehmen"), "", voice);
        row("mnuToolParser", QStringLiteral("Syntax bestimmen durch Src"), "", 1);
        row("mnuToolRiesenDScript", QStringLiteral("Gothic.d erstellen"), "", 1);
        row("mnuSrcErstellen", QStringLiteral("Gothic.src erstellen"), "", 1);
        row("mnuToolDateiVergleich", QStringLiteral("Dateien vergleichen"), "", 1);
        row("mnuSD", QStringLiteral("SimpleDialog Leiste"));
        row("mnuToolsClearScripts", QStringLiteral("Highlight-hilfe zum Scripte bereinigen"), "", -1);
        row("mnuWortErgUnterdrücken", QStringLiteral("Wortergänzung unterdrücken"));
        row("mnuWortErgAmCursor", QStringLiteral("Wortergänzung am Cursor"));
    row("mnuWortErgAmCursor", QStringLiteral("Wortergänzung am Cursor"));
        // Four external-tool slots, bound to F5 to F8 and enabled even while empty.
        for (int i = 0; i < 4; ++i)
            QTest::newRow(qPrintable(QStringLiteral("mnuExe_%1").arg(i)))
                << QStringLiteral("mnuExe_%1").arg(i) << QStringLiteral("(keine exe)") << QStringLiteral("F%1").arg(5 + i)
                << 1;
        row("mnuMacroRecord", QStringLiteral("Makro aufzeichnen"));
        // Ten macro slots, captioned from 1 to 10 while named from 0 to 9.
        for (int i = 0; i < 10; ++i)
            QTest::newRow(qPrintable(QStringLiteral("mnuMacroPlayNr_%1").arg(i)))
                << QStringLiteral("mnuMacroPlayNr_%1").arg(i) << QStringLiteral("Makro %1 abspielen").arg(i + 1)
                << QString() << 1;
        // Five help-link slots with Ctrl+F1 to Ctrl+F5, disabled while no link is set.
        for (int i = 0; i < 5; ++i)
            QTest::newRow(qPrintable(QStringLiteral("mnuHelpLink_%1").arg(i)))
                << QStringLiteral("mnuHelpLink_%1").arg(i) << QStringLiteral("(kein Link)")
                << QStringLiteral("Ctrl+F%1").arg(i + 1) << 0;
        row("mnuHelpCompile", QStringLiteral("compile Scripts"), "Ctrl+F6", 0);
        row("mnuPP_0", QStringLiteral("Kinderspiel (20)"));
        row("mnuPP_4", QStringLiteral("verdammt schwierign (100)"));
        row("mnuPP_5", QStringLiteral("fast unmöglich (120)"));
    }
    void menus()
    {
        QFETCH(QString, name);
        auto w = makeWindow();
        QAction* a = act(*w, name);
        QVERIFY2(a, qPrintable(name));
        // A menu caption's "&" is the character itself, written "&&" for Qt.
        QFETCH(QString, caption);
        // Example: a caption "Suchen & Ersetzen" is expected as the action text "Suchen &&
        // Ersetzen".
        QCOMPARE(a->text(), QString(caption).replace(u'&', QStringLiteral("&&")));
        // PortableText compares shortcuts in the fixed "Ctrl+Shift+S" form, independent of the
        // platform's key names.
        QTEST(a->shortcut().toString(QKeySequence::PortableText), "key");
        QFETCH(int, enabled);
        // Rows marked -1 have their caption and key checked but not their enabled state.
        if (enabled >= 0)
            QCOMPARE(a->isEnabled(), enabled == 1);
    }

    // A build without audio keeps the recorders' items disabled and says why.
    void voiceItemsWithoutAudio()
    {
#ifdef VELMORA_VOICE
        QSKIP("Mit Sprachaufnahme gebaut: die Menüpunkte sind aktiv.");
#else
        auto w = makeWindow();
        for (const char* name : {"mnuParserAIO", "mnuToolsSVM"}) {
            QAction* a = act(*w, QString::fromLatin1(name));
            QVERIFY(!a->isEnabled());
            // The tool tip names the libraries the build lacks, so the user sees why the item is
            // greyed.
            QVERIFY2(a->toolTip().contains(QStringLiteral("ohne Qt Multimedia und libsndfile")), qPrintable(a->toolTip()));
        }
#endif
    }

    void menuBarAndSubmenus()
    {
        auto w = makeWindow();
        QStringList titles;
        // Hidden top-level menus are left out, so only the six shown titles are compared in order.
        for (QAction* a : w->menuBar()->actions())
            if (a->isVisible())
                titles << a->text();
        QCOMPARE(titles, QStringList({QStringLiteral("Datei"), QStringLiteral("Bearbeiten"), QStringLiteral("Projekt"),
                                      QStringLiteral("Tools"), QStringLiteral("Makro"), QStringLiteral("Hilfe")}));
        QCOMPARE(w->findChild<QMenu*>(QStringLiteral("mnuMacroPlay"))->title(), QStringLiteral("Makro Abspielen"));
        QMenu* ext = w->findChild<QMenu*>(QStringLiteral("mnuExternals"));
        QCOMPARE(ext->title(), QStringLiteral("externe Tools"));
        // Shown in "Tools", so that the bound programs can be reached.
        QVERIFY(ext->menuAction()->isVisible());
        QVERIFY(ext->menuAction()->isEnabled());
        // The externals submenu is reached through the mnuParser menu, not the menu bar.
        QVERIFY(w->menuNamed(QStringLiteral("mnuParser"))->actions().contains(ext->menuAction()));
        QCOMPARE(w->pickPocketMenu()->title(), QStringLiteral("PickPocket"));
        // The PickPocket menu exists but is not placed in the menu bar.
        QVERIFY(!w->menuBar()->actions().contains(w->pickPocketMenu()->menuAction()));
    }

    void toolbarOrder()
    {
        auto w = makeWindow();
        QToolBar* tb = w->findChild<QToolBar*>(QStringLiteral("TB"));
        QStringList keys;
        for (QAction* a : tb->actions())
            keys << (a->isSeparator() ? QStringLiteral("|") : a->data().toString());
        QCOMPARE(keys.mid(0, 11), QStringList({QStringLiteral("|"), QStringLiteral("new"), QStringLiteral("open"),
                                               QStringLiteral("save"), QStringLiteral("|"), QStringLiteral("cut"),
                                               QStringLiteral("copy"), QStringLiteral("paste"), QStringLiteral("|"),
                                               QStringLiteral("Undo"), QStringLiteral("Redo")}));
        for (const char* n : {"Tab_On", "TB_on", "Kom_Star", "Kom_Slash", "Kom_Great"})
            QVERIFY2(w->findChild<QToolButton*>(QString::fromLatin1(n)), n);
        QCOMPARE(w->findChild<QToolButton*>(QStringLiteral("Tab_On"))->text(), QStringLiteral("DL"));
        QCOMPARE(w->findChild<QToolButton*>(QStringLiteral("TB_on"))->text(), QStringLiteral("SD"));
    }

    void shortcutsReachMenuFromEditor()
    {
        auto w = makeWindow();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        // Two documents are opened; b.d is opened last and is the one the editor shows when the
        // keys arrive.
        w->DateiOeffnen(file(QStringLiteral("a.d"), "A"), QStringLiteral("a.d"));
        w->DateiOeffnen(file(QStringLiteral("b.d"), "B"), QStringLiteral("b.d"));
        w->activateWindow();
        w->ausgabe()->setFocus();
        QTest::keyClick(w->ausgabe(), Qt::Key_X);
        // Ctrl+S reaching the active document from the editor saves b.d with the typed character
        // in front of its text.
        QTest::keyClick(w->ausgabe(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(readAll(m_dir->filePath(QStringLiteral("b.d"))), QByteArray("xB"));
        // Alt+Backspace closes the active document, leaving a.d alone: Dateicount 0 and the editor
        // shows "A".
        QTest::keyClick(w->ausgabe(), Qt::Key_Backspace, Qt::AltModifier);
        QCOMPARE(w->Dateicount(), 0);
        QCOMPARE(w->ausgabe()->wholeText(), QStringLiteral("A"));
        w->close();
    }

    void timerRefreshesToolbar()
    {
        auto w = makeWindow();
        QApplication::clipboard()->clear();
        // Calling the timer slot directly sets the toolbar state at once from an empty clipboard
        // and an empty untitled document.
        w->Timer1_Timer();
        QVERIFY(!act(*w, QStringLiteral("TB_paste"))->isEnabled());
        QVERIFY(!act(*w, QStringLiteral("TB_copy"))->isEnabled());
        QVERIFY(!act(*w, QStringLiteral("TB_save"))->isEnabled());
        // New stays enabled even with nothing to copy, paste or save.
        QVERIFY(act(*w, QStringLiteral("TB_new"))->isEnabled());
        w->ausgabe()->setWholeText(QStringLiteral("abc"));
        w->ausgabe()->setSelection(0, 2);
        // Copying the selection "ab" puts text on the clipboard and leaves a selection, which
        // enables both Paste and Copy at the next tick.
        w->ausgabe()->copy();
        // The real timer does it within 100 ms.
        QTRY_VERIFY_WITH_TIMEOUT(act(*w, QStringLiteral("TB_paste"))->isEnabled(), 1000);
        QVERIFY(act(*w, QStringLiteral("TB_copy"))->isEnabled());
    }

    void commentButtons_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("selection");
        QTest::addColumn<QString>("expected");
        // Rule line of 111 slashes used by the slash and great comment blocks.
        const QString slash(111, u'/');
        const QString nl = QStringLiteral("\r\n");
        // With nothing selected the star button still writes an empty block: the opening, an empty
        // line and the closing, each followed by CRLF.
        QTest::newRow("star empty") << QStringLiteral("Kom_Star") << QString() << QStringLiteral("/*\r\n\r\n*/\r\n");
        QTest::newRow("star two lines") << QStringLiteral("Kom_Star") << QStringLiteral("a;\r\nb;")
                                        << QStringLiteral("/*\r\na;\r\nb;\r\n*/\r\n");
        QTest::newRow("slash") << QStringLiteral("Kom_Slash") << QStringLiteral("Titel")
                               << slash + nl + QStringLiteral("//\t\t\t\tTitel") + nl + slash + nl;
        // The great button builds a block with the selection as title, a 52-dash underline and a
        // "Beschreibung" placeholder between rule lines.
        QTest::newRow("great") << QStringLiteral("Kom_Great") << QStringLiteral("Foo")
                               << slash + nl + QStringLiteral("//") + nl + QStringLiteral("//\tFoo") + nl
                                      + QStringLiteral("//\t") + QString(52, u'-') + nl + QStringLiteral("//") + nl
                                      + QStringLiteral("//\tBeschreibung") + nl + QStringLiteral("//") + nl + slash + nl;
    }
    void commentButtons()
    {
        QFETCH(QString, button);
        QFETCH(QString, selection);
        QFETCH(QString, expected);
        auto w = makeWindow();
        // The selection is wrapped in "<" and ">" so the check also proves that the characters
        // around it stay untouched.
        w->ausgabe()->setWholeText(QStringLiteral("<") + selection + QStringLiteral(">"));
        // Selects from just after "<" to just before ">"; with an empty selection the range is 1
        // to 1.
        w->ausgabe()->setSelection(1, 1 + int(selection.size()));
        w->findChild<QToolButton*>(button)->click();
        QCOMPARE(w->ausgabe()->wholeText(), QStringLiteral("<") + expected + QStringLiteral(">"));
        // Pending events are run before the document count is read, so any deferred update from
        // the edit has taken place.
        QCoreApplication::processEvents();
        QCOMPARE(w->Dateicount(), 0); // the untitled document
    }

    void lineMarking()
    {
        auto w = makeWindow();
        ScriptEditor* e = w->ausgabe();
        e->setWholeText(QStringLiteral("a\r\nb\r\nc\r\nd"));
        // -1 means no marked line yet.
        QCOMPARE(w->CurrLine, -1);
        e->selectLine(1);
        // Command 1000 marks the selected line: CurrLine becomes 1 and the line gets the
        // background 0x00FFFF.
        e->runRegisteredCommand(1000);
        QCOMPARE(w->CurrLine, 1);
        QCOMPARE(e->lineBackground(1), 0x00FFFF);
        e->selectLine(3);
        e->runRegisteredCommand(1001);
        QCOMPARE(w->CurrLine, 3);
        QCOMPARE(e->lineBackground(1), -1);
        QCOMPARE(e->lineBackground(3), 0x00FFFF);
        // Command 1002 toggles flag value 2 on the marked line; the second call clears it again.
        e->runRegisteredCommand(1002);
        QCOMPARE(e->lineFlags(3), 2);
        e->runRegisteredCommand(1002);
        QCOMPARE(e->lineFlags(3), 0);
        // Command 999 does not change the marked line.
        e->runRegisteredCommand(999);
        QCOMPARE(w->CurrLine, 3);
    }

    void unloadQuestions()
    {
        auto w = makeWindow();
        w->DateiOeffnen(file(QStringLiteral("eins.d"), "1"), QStringLiteral("eins.d"));
        // Inserting at the caret, which sits at the start, makes each document changed; eins.d
        // later saves as "x1".
        w->ausgabe()->setSelText(QStringLiteral("x"));
        w->DateiOeffnen(file(QStringLiteral("zwei.d"), "2"), QStringLiteral("zwei.d"));
        w->ausgabe()->setSelText(QStringLiteral("y"));
        // Lets the change notifications arrive before the close, so both documents count as
        // changed.
        QCoreApplication::processEvents();
        w->projectTitle = QStringLiteral("mod.vekproj");
        w->projectTitle = QStringLiteral("mod.vekproj");
        // With a project path set and marked changed, closing asks about the project before any
        // document.
        w->projectPath = QStringLiteral("/p/mod.vekproj");
        w->setProjectChanged(true);
        // Answers are taken in order: No to the project, Cancel to eins.d, No to zwei.d; the
        // Cancel among them keeps the window open.
        m_prompts->answers << Prompts::Answer::No << Prompts::Answer::Cancel << Prompts::Answer::No;
        QVERIFY(!w->close());
        // The questions name each document with its full path, the project question with the
        // project path.
        QCOMPARE(m_prompts->messages(),
                 QStringList({QStringLiteral("Projektdatei speichern?\n/p/mod.vekproj"),
                              QStringLiteral("eins.d wurde geändert. Soll sie hier:\n") + m_dir->filePath(QStringLiteral("eins.d"))
                                  + QStringLiteral("\ngespeichert werden?"),
                              QStringLiteral("zwei.d wurde geändert. Soll sie hier:\n") + m_dir->filePath(QStringLiteral("zwei.d"))
                                  + QStringLiteral("\ngespeichert werden?")}));
        // The project question offers only Yes and No, while document questions add Cancel and
        // warn with a different icon.
        QCOMPARE(m_prompts->records.at(0).buttons, Prompts::Buttons::YesNo);
        QCOMPARE(m_prompts->records.at(0).icon, Prompts::Icon::Question);
        QCOMPARE(m_prompts->records.at(1).title, QStringLiteral("Datei speichern"));
        QCOMPARE(m_prompts->records.at(1).buttons, Prompts::Buttons::YesNoCancel);
        QCOMPARE(m_prompts->records.at(1).icon, Prompts::Icon::Exclamation);
        // Yes saves, No leaves the file: the window closes.
        m_prompts->records.clear();
        // Same three questions again; now Yes saves eins.d and No leaves zwei.d unchanged, and the
        // close goes through.
        m_prompts->answers << Prompts::Answer::No << Prompts::Answer::Yes << Prompts::Answer::No;
        QVERIFY(w->close());
        QCOMPARE(readAll(m_dir->filePath(QStringLiteral("eins.d"))), QByteArray("x1"));
        QCOMPARE(readAll(m_dir->filePath(QStringLiteral("zwei.d"))), QByteArray("2"));
    }

    void unloadKeepsWindowWhenSaveFails()
    {
        auto w = makeWindow();
        // Text in the untitled document makes it changed; the project is marked unchanged so only
        // the document question comes.
        w->insertAtCaret(QStringLiteral("ungespeichert"), true);
        QCoreApplication::processEvents();
        w->setProjectChanged(false);
        // No file is queued in m_prompts->files, so the save-as dialog returns nothing.
        m_prompts->answers << Prompts::Answer::Yes; // save: the file dialog is cancelled
        QVERIFY(!w->close());
        // An untitled document has no path, so the question shows an empty line where the path
        // would be.
        QCOMPARE(m_prompts->messages().first(),
                 QStringLiteral("Neue Datei wurde geändert. Soll sie hier:\n\ngespeichert werden?"));
    }

    void settingsPersist()
    {
        {
            auto w = makeWindow();
            // 803 by 626 is the size a fresh settings store yields.
            QCOMPARE(w->size(), QSize(803, 626));
            w->resize(700, 500);
            w->move(30, 45);
            // Changing colour 4 checks that the colour table is written on close.
            w->colourTable[4] = 12345;
            QVERIFY(w->close());
        }
        const QString t = SettingsStore::titleApp();
        // Sizes are stored at 15 per pixel: a width of 700 is stored as 10500 and a height of 500
        // as 7500.
        QCOMPARE(setting(t, QStringLiteral("Scale"), QStringLiteral("W")), QStringLiteral("10500"));
        QCOMPARE(setting(t, QStringLiteral("Scale"), QStringLiteral("H")), QStringLiteral("7500"));
        // WS 0 is what a window that is neither minimised nor maximised stores here.
        QCOMPARE(setting(t, QStringLiteral("Scale"), QStringLiteral("WS")), QStringLiteral("0"));
        QCOMPARE(setting(t, QStringLiteral("Settings"), QStringLiteral("Color4")), QStringLiteral("12345"));
        // Unchanged colours are written too, with their default value.
        QCOMPARE(setting(t, QStringLiteral("Settings"), QStringLiteral("Color12")), QStringLiteral("255"));
        auto w2 = makeWindow();
        // The next window takes its size back from the stored values.
        QCOMPARE(w2->size(), QSize(700, 500));
        QCOMPARE(w2->colourTable[4], 32768u); // defaults at every load
    }

    void wordCompletionSuppression()
    {
        {
            auto w = makeWindow();
            QVERIFY(!w->wortErgUnterdrueckt());
            act(*w, QStringLiteral("mnuWortErgUnterdrücken"))->trigger();
            QVERIFY(w->wortErgUnterdrueckt());
            // This switch is stored under folderApp, not titleApp like the window settings, as a
            // "True" or "False" string.
            QCOMPARE(setting(SettingsStore::folderApp(), QStringLiteral("Settings"), QStringLiteral("WEU")),
                     QStringLiteral("True"));
        }
        auto w = makeWindow();
        // A new window reads the stored switch and shows it as the checked menu item.
        QVERIFY(w->wortErgUnterdrueckt());
        QVERIFY(act(*w, QStringLiteral("mnuWortErgUnterdrücken"))->isChecked());
        act(*w, QStringLiteral("mnuWortErgUnterdrücken"))->trigger();
        QCOMPARE(setting(SettingsStore::folderApp(), QStringLiteral("Settings"), QStringLiteral("WEU")),
                 QStringLiteral("False"));
    }

    void layoutToggles()
    {
        auto w = makeWindow();
        // A fixed size leaves room for the list and the 200-pixel bar beside the editor.
        w->resize(900, 700);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QWidget* list = w->findChild<QWidget*>(QStringLiteral("oD"));
        QWidget* bar = w->sdTb();
        // Both the list oD and the SimpleDialog bar start hidden.
        QVERIFY(!list->isVisible());
        QVERIFY(!bar->isVisible());
        const int edW = w->ausgabe()->width();
        w->findChild<QToolButton*>(QStringLiteral("Tab_On"))->click();
        QVERIFY(list->isVisible());
        // The shown list sits left of the editor, which starts after the list's right edge.
        QVERIFY(w->ausgabe()->x() > list->x() + list->width() - 1);
        // The menu item, the TB_on button and the bar's visibility follow each other whichever of
        // the two is used.
        act(*w, QStringLiteral("mnuSD"))->trigger();
        QVERIFY(bar->isVisible());
        QCOMPARE(bar->width(), 200);
        QVERIFY(act(*w, QStringLiteral("mnuSD"))->isChecked());
        QVERIFY(w->findChild<QToolButton*>(QStringLiteral("TB_on"))->isChecked());
        // The editor gives up at least the bar's 200 pixels of width.
        QVERIFY(w->ausgabe()->width() < edW - 200);
        w->findChild<QToolButton*>(QStringLiteral("TB_on"))->click();
        QVERIFY(!bar->isVisible());
        QVERIFY(!act(*w, QStringLiteral("mnuSD"))->isChecked());
        // The suggestion panel sits inside the editor's lower right corner.
        const QRect panel = w->vorschlagHintergrund()->geometry();
        const QRect ed = w->ausgabe()->geometry();
        QVERIFY(ed.contains(panel));
        w->close();
    }

    void suggestionsSortedIgnoringCase()
    {
        auto w = makeWindow();
        QListWidget* v = w->vorschlag();
        // The suggestion list is found by the object name Vorschlag.
        QCOMPARE(v->objectName(), QStringLiteral("Vorschlag"));
        v->addItem(QStringLiteral("npc_knowsinfo"));
        v->addItem(QStringLiteral("Npc_HasItems"));
        // Items come in through addItem and addItems, out of order and with mixed case.
        v->addItems({QStringLiteral("B_GiveInvItems"), QStringLiteral("aivar")});
        QStringList items;
        for (int i = 0; i < v->count(); ++i)
            items << v->item(i)->text();
        // Case is ignored when sorting, so "aivar" comes before "B_GiveInvItems" and
        // "Npc_HasItems" before "npc_knowsinfo".
        QCOMPARE(items, QStringList({QStringLiteral("aivar"), QStringLiteral("B_GiveInvItems"),
                                     QStringLiteral("Npc_HasItems"), QStringLiteral("npc_knowsinfo")}));
    }

    // A build without the voice windows keeps their items, disabled, with a German tool
    // tip the menu shows; opening a document and the state timer leave them disabled.
    void voiceLeftOut()
    {
        const QString a = file(QStringLiteral("a.d"), "func void f() {};\r\n");
        // Opening a document enables many items; the two voice items must stay disabled all the
        // same.
        auto w = makeWindow({a});
        w->markVoiceLeftOut();
        // A tick of the state timer after marking must not enable them again.
        w->Timer1_Timer();
        for (const char* name : {"mnuParserAIO", "mnuToolsSVM"}) {
            QAction* item = act(*w, QString::fromLatin1(name));
            QVERIFY2(!item->isEnabled(), name);
            QVERIFY2(item->toolTip().startsWith(QStringLiteral("Nicht verfügbar: ")), qPrintable(item->toolTip()));
            QVERIFY(item->toolTip().contains(QStringLiteral("Qt Multimedia")));
            const QList<QObject*> shownIn = item->associatedObjects();
            // A tool tip only appears in a menu whose toolTipsVisible is set, so at least one menu
            // holding the item must have it.
            QVERIFY(std::any_of(shownIn.begin(), shownIn.end(), [](QObject* o) {
                auto* m = qobject_cast<QMenu*>(o);
                return m && m->toolTipsVisible();
            }));
        }
    }

    void fileArgumentOpensDocument()
    {
        const QString a = file(QStringLiteral("Gothic.src"), "AI\\*.d\r\n");
        // A file on the command line is opened at load without marking the project changed.
        auto w = makeWindow({a});
        QCOMPARE(w->Dateicount(), 0);
        // Second argument 1 returns the document's file name rather than its path.
        QCOMPARE(w->Get_Dateien(0, 1), QStringLiteral("Gothic.src"));
        QVERIFY(!w->projectChanged());
        // A missing file on the command line opens nothing: Dateicount stays -1, not even an
        // untitled document.
        auto none = makeWindow({m_dir->filePath(QStringLiteral("fehlt.d"))});
        QCOMPARE(none->Dateicount(), -1);
    }

    void gothicSourcerSwitch()
    {
        auto w = makeWindow();
        // The compile item is hidden without the switch and shown and enabled with it.
        QVERIFY(!act(*w, QStringLiteral("mnuHelpCompile"))->isVisible());
        auto w2 = makeWindow({QStringLiteral("+GothicSourcer")});
        QVERIFY(act(*w2, QStringLiteral("mnuHelpCompile"))->isVisible());
        QVERIFY(act(*w2, QStringLiteral("mnuHelpCompile"))->isEnabled());
    }

    void devModeMessageFirst()
    {
        // An old log file is written first so that the startup can be seen removing it.
        writeAll(m_home->file(QStringLiteral("VEKLogfile")), "alt");
        // Without a file argument and without Check1 only the scan window opens.
        VEK2* w = Startup::run({QStringLiteral("+devmode")});
        // Startup returns no main window here; only the parser window is left open.
        QVERIFY(!w);
        // The devmode message is the only question and has no icon.
        QCOMPARE(m_prompts->messages(), QStringList({QStringLiteral("Debugmode")}));
        QCOMPARE(m_prompts->records.first().icon, Prompts::Icon::None);
        QVERIFY(!QFileInfo::exists(m_home->file(QStringLiteral("VEKLogfile"))));
        QVERIFY(GothicParser::exists());
        QVERIFY(GothicParser::instance()->isVisible());
        // The parser window is deleted here so it does not remain open into the next test.
        delete GothicParser::instance();
    }

    void captionFile()
    {
        QByteArray text = "File\r\n\r\n";
        for (int i = 3; i <= 92; ++i)
            text += "Zeile " + QByteArray::number(i) + "\r\n";
        writeAll(m_home->file(QStringLiteral("Captions.ini")), text);
        auto w = makeWindow();
        w->applyCaptionFile();
        // The first caption line renames the Datei menu.
        QCOMPARE(w->findChild<QMenu*>(QStringLiteral("mnuData"))->title(), QStringLiteral("File"));
        QCOMPARE(act(*w, QStringLiteral("mnuDataClose"))->text(), QString()); // an empty line empties it
        QCOMPARE(act(*w, QStringLiteral("mnuToolsSVM"))->text(), QStringLiteral("Zeile 44"));
        QCOMPARE(w->findChild<QMenu*>(QStringLiteral("mnuMacroPlay"))->title(), QStringLiteral("Zeile 26"));
        QCOMPARE(CaptionFile::applied().value(70), QStringLiteral("Zeile 71"));
        // A caption with "&" shows the character, in menus as everywhere.
        writeAll(m_home->file(QStringLiteral("Captions.ini")), "Datei & Co");
        auto w4 = makeWindow();
        w4->applyCaptionFile();
        // The "&" in the file is written "&&" in the menu title, so it shows as the character
        // itself.
        QCOMPARE(w4->findChild<QMenu*>(QStringLiteral("mnuData"))->title(), QStringLiteral("Datei && Co"));
        // A short file changes only what it has lines for.
        writeAll(m_home->file(QStringLiteral("Captions.ini")), "Nur eins");
        auto w2 = makeWindow();
        w2->applyCaptionFile();
        // One line changes only the first caption; the closing item keeps its built-in text.
        QCOMPARE(w2->findChild<QMenu*>(QStringLiteral("mnuData"))->title(), QStringLiteral("Nur eins"));
        QCOMPARE(act(*w2, QStringLiteral("mnuDataClose"))->text(), QStringLiteral("Schließen"));
        QFile::remove(m_home->file(QStringLiteral("Captions.ini")));
        auto w3 = makeWindow();
        w3->applyCaptionFile(); // missing: nothing changes
        QCOMPARE(w3->findChild<QMenu*>(QStringLiteral("mnuData"))->title(), QStringLiteral("Datei"));
    }

    void recentListSixSaves()
    {
        auto w = makeWindow();
        const QString p = file(QStringLiteral("oft.d"), "x");
        w->DateiOeffnen(p, QStringLiteral("oft.d"));
        // Every save of the same file fills one slot, so six saves reach all five slots with the
        // same path.
        for (int i = 0; i < 6; ++i)
            w->documents()->speichern();
        w->recentRefresh();
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(act(*w, QStringLiteral("mnuDataDatei_%1").arg(i))->text(), p);
            // Each slot is also stored under AlteDatei as "Datei 0" to "Datei 4".
            QCOMPARE(setting(SettingsStore::titleApp(), QStringLiteral("AlteDatei"), QStringLiteral("Datei %1").arg(i)), p);
        }
        // The separator before the recent list shows once the list has entries.
        QVERIFY(act(*w, QStringLiteral("mnuDataTrenn"))->isVisible());
        // A click opens (or activates) the file.
        w->documents()->alleSchliessen();
        act(*w, QStringLiteral("mnuDataDatei_2"))->trigger();
        // After closing all documents the recent item reopens the file, giving Dateicount 0.
        QCOMPARE(w->Dateicount(), 0);
    }

    void projects()
    {
        auto w = makeWindow();
        const QString a = file(QStringLiteral("a.d"), "A");
        const QString c = file(QStringLiteral("c.d"), "C");
        const QString proj = m_dir->filePath(QStringLiteral("mod.vekproj"));
        // The project file lists one path per CRLF line, one of them missing on disk.
        writeAll(proj, (a + "\r\n" + m_dir->filePath(QStringLiteral("fehlt.d")) + "\r\n" + c + "\r\n").toUtf8());
        m_prompts->files << proj;
        act(*w, QStringLiteral("mnuProjectOpen"))->trigger();
        // Two of the three files exist, so Dateicount is 1 after the project is opened.
        QCOMPARE(w->Dateicount(), 1);
        // The missing file is reported once and dropped from the project; the message has no line
        // break before the last sentence.
        QCOMPARE(m_prompts->messages(), QStringList({QStringLiteral("Datei nicht gefunden:\n")
                                                     + m_dir->filePath(QStringLiteral("fehlt.d"))
                                                     + QStringLiteral("Wird aus Projekt entfernt!")}));
        QCOMPARE(w->projectTitle, QStringLiteral("mod.vekproj"));
        // Dropping a missing file does not mark the project changed.
        QVERIFY(!w->projectChanged());
        act(*w, QStringLiteral("mnuProjectSave"))->trigger();
        // Saving writes only the two files still in the project.
        QCOMPARE(readAll(proj), (a + "\r\n" + c + "\r\n").toUtf8());
        // A new project with the open files and an untitled one.
        w->newIniDocument(QStringLiteral("[INFO]"));
        const QString proj2 = m_dir->filePath(QStringLiteral("neu.vekproj"));
        // An Ok answer lets the open project be closed before the new one is made.
        m_prompts->answers << Prompts::Answer::Ok; // the open project is closed
        m_prompts->files << proj2;
        act(*w, QStringLiteral("mnuProjectNew"))->trigger();
        // The untitled document has no path, so it is stored as an empty line after the two files.
        QCOMPARE(readAll(proj2), (a + "\r\n" + c + "\r\n\r\n").toUtf8());
        // The command line opens a project's files.
        auto w2 = makeWindow({proj});
        QCOMPARE(w2->Dateicount(), 1);
        QCOMPARE(w2->projectPath, proj);
    }
};

QTEST_MAIN(TstVek2)
#include "tst_vek2.moc"
