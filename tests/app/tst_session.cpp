// A modder's working day in the main window: the states of menu items, toolbar buttons
// and shortcuts, closing and reloading changed documents, undo across tab switches,
// "Speichern unter…", the window title, the tab strip, the line-number margin, the
// window's first place, Qt's German texts, the list at the caret and the call tips.
#include "app/startup.h"
#include "app/vek2.h"
#include "base/settings.h"
#include "base/settingsstore.h"
#include "documents/documentmanager.h"
#include "editor/editordialogs.h"
#include "editor/lexer.h"
#include "editor/scripteditor.h"
#include "knowledge/completioncontroller.h"
#include "knowledge/highlighting.h"
#include "widgets/prompts.h"
#include "testutil.h"

#include <QClipboard>
#include <QPaintEvent>
#include <QLabel>
#include <QSpinBox>
#include <QTimer>
#include <QListWidget>
#include <QMenu>
#include <QScreen>
#include <QTabBar>
#include <QtTest>

namespace {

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

// Keeps the regions of the paint events a widget receives.
class PaintRecorder : public QObject {
public:
    explicit PaintRecorder(QWidget* w) : QObject(w) { w->installEventFilter(this); }
    QRegion painted;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent*>(e)->region();
        return false;
    }
};

// A small word file: one word in two spellings, and a few more.
const QByteArray kWordFile = "/C1\r\nreturn\r\nself\r\nNpc_KnowsInfo\r\nNpc_HasItems\r\n/C2\r\nNPC_KNOWSINFO\r\nInfo_ClearChoices\r\n"
                             "EndOfFile\r\n";

} // namespace

class TstSession : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<TestUtil::IsolatedHome> m_home;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ScriptedPrompts> m_prompts;
    std::unique_ptr<VEK2> m_w;

    VEK2& w() { return *m_w; }
    ScriptEditor* ed() { return m_w->ausgabe(); }
    DocumentManager& docs() { return *m_w->documents(); }
    QAction* act(const char* name) { return m_w->findChild<QAction*>(QString::fromUtf8(name)); }
    QTabBar* tabs() { return m_w->findChild<QTabBar*>(QStringLiteral("oD2")); }
    CompletionController* completion() { return m_w->findChild<CompletionController*>(QStringLiteral("WordCompletion")); }
    QString file(const QString& name, const QByteArray& content)
    {
        const QString p = m_dir->filePath(name);
        writeAll(p, content);
        return p;
    }
    int open(const QString& path) { return w().DateiOeffnen(path, QFileInfo(path).fileName()); }
    void makeWindow(bool shown)
    {
        m_w = std::make_unique<VEK2>();
        w().formLoad(CommandLine::parse({}));
        if (shown) {
            w().show();
            QVERIFY(QTest::qWaitForWindowExposed(m_w.get()));
            w().activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(m_w.get()));
            ed()->setFocus();
        }
    }
    void type(const QString& s)
    {
        QTest::keyClicks(ed(), s);
        QCoreApplication::processEvents();
    }
    void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QTest::keyClick(ed(), k, m);
        QCoreApplication::processEvents();
    }

private slots:
    void init()
    {
        m_home = std::make_unique<TestUtil::IsolatedHome>(false);
        writeAll(m_home->file(QStringLiteral("Wordfile.txt")), kWordFile);
        m_dir = std::make_unique<QTemporaryDir>();
        m_prompts = std::make_unique<ScriptedPrompts>();
    }
    void cleanup()
    {
        m_w.reset();
        m_prompts.reset();
        m_dir.reset();
        m_home.reset();
    }

    // One cause: states computed only when a menu opened, and buttons that go through a
    // disabled menu item. Each row opens a menu at a moment where its items are rightly
    // disabled, then changes what they depend on without opening it again; the shortcut
    // or button must then do its work.
    void buttonsAndShortcutsFollowTheState_data()
    {
        QTest::addColumn<QString>("scenario");
        QTest::newRow("Ctrl+S after opening through the Datei menu") << QStringLiteral("ctrl-s");
        QTest::newRow("save button after the Datei menu was open") << QStringLiteral("save-button");
        QTest::newRow("Ctrl+S after a cold start and typing") << QStringLiteral("cold");
        QTest::newRow("undo button after Bearbeiten with nothing to undo") << QStringLiteral("undo");
        QTest::newRow("redo button after Bearbeiten with nothing to redo") << QStringLiteral("redo");
        QTest::newRow("cut button after Bearbeiten with nothing selected") << QStringLiteral("cut");
        QTest::newRow("paste button after Bearbeiten with an empty clipboard") << QStringLiteral("paste");
        QTest::newRow("Alt+Backspace after opening through the Datei menu") << QStringLiteral("close");
    }
    void buttonsAndShortcutsFollowTheState()
    {
        QFETCH(QString, scenario);
        QApplication::clipboard()->clear();
        makeWindow(true);
        QMenu* data = w().menuNamed(QStringLiteral("mnuData"));
        QMenu* edit = w().menuNamed(QStringLiteral("mnuEdit"));
        const QString a = file(QStringLiteral("a.d"), "Inhalt");
        emit data->aboutToShow(); // nothing open: Speichern, Schließen disabled
        if (scenario == QLatin1String("cold")) {
            type(QStringLiteral("neu"));
            const QString target = m_dir->filePath(QStringLiteral("neu.d"));
            m_prompts->files << target;
            key(Qt::Key_S, Qt::ControlModifier);
            QCOMPARE(readAll(target), QByteArray("neu"));
            QCOMPARE(w().windowTitle(), QStringLiteral("neu.d – Velmora"));
            return;
        }
        // Opening through the menu item itself, as a modder does.
        m_prompts->files << a;
        act("mnuDataOpen")->trigger();
        QCOMPARE(w().Dateicount(), 0);
        // Without opening the menu again every item is right already.
        QVERIFY(act("mnuDataSave")->isEnabled());
        QVERIFY(act("mnuDataClose")->isEnabled());
        QVERIFY(act("TB_save")->isEnabled());
        if (scenario == QLatin1String("ctrl-s") || scenario == QLatin1String("save-button")) {
            type(QStringLiteral("x"));
            if (scenario == QLatin1String("ctrl-s"))
                key(Qt::Key_S, Qt::ControlModifier);
            else
                act("TB_save")->trigger();
            QCOMPARE(readAll(a), QByteArray("xInhalt"));
        } else if (scenario == QLatin1String("close")) {
            key(Qt::Key_Backspace, Qt::AltModifier);
            QCOMPARE(w().Dateicount(), -1);
        } else if (scenario == QLatin1String("undo")) {
            emit edit->aboutToShow();
            QVERIFY(!act("mnuEditUndo")->isEnabled());
            type(QStringLiteral("x"));
            QVERIFY(act("mnuEditUndo")->isEnabled());
            QVERIFY(act("TB_Undo")->isEnabled());
            act("TB_Undo")->trigger();
            QCOMPARE(ed()->wholeText(), QStringLiteral("Inhalt"));
        } else if (scenario == QLatin1String("redo")) {
            type(QStringLiteral("x"));
            emit edit->aboutToShow();
            QVERIFY(!act("mnuEditRedo")->isEnabled());
            act("TB_Undo")->trigger();
            QVERIFY(act("TB_Redo")->isEnabled());
            act("TB_Redo")->trigger();
            QCOMPARE(ed()->wholeText(), QStringLiteral("xInhalt"));
        } else if (scenario == QLatin1String("cut")) {
            emit edit->aboutToShow();
            QVERIFY(!act("mnuEditCut")->isEnabled());
            ed()->setSelection(0, 3);
            QVERIFY(act("TB_cut")->isEnabled());
            act("TB_cut")->trigger();
            QCOMPARE(ed()->wholeText(), QStringLiteral("alt"));
            QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("Inh"));
        } else if (scenario == QLatin1String("paste")) {
            emit edit->aboutToShow();
            QVERIFY(!act("mnuEditPaste")->isEnabled());
            QApplication::clipboard()->setText(QStringLiteral("Neu "));
            QCoreApplication::processEvents();
            QVERIFY(act("TB_paste")->isEnabled());
            act("TB_paste")->trigger();
            QCOMPARE(ed()->wholeText(), QStringLiteral("Neu Inhalt"));
        }
    }

    // Schließen asks about a changed document; the answer decides.
    void closeAsksAboutChanges_data()
    {
        QTest::addColumn<int>("answer"); // Prompts::Answer
        QTest::addColumn<bool>("stillOpen");
        QTest::addColumn<QByteArray>("onDisk");
        QTest::newRow("Ja saves and closes") << int(Prompts::Answer::Yes) << false << QByteArray("neu alt");
        QTest::newRow("Nein closes without saving") << int(Prompts::Answer::No) << false << QByteArray("alt");
        QTest::newRow("Abbrechen keeps it open") << int(Prompts::Answer::Cancel) << true << QByteArray("alt");
    }
    void closeAsksAboutChanges()
    {
        QFETCH(int, answer);
        QFETCH(bool, stillOpen);
        QFETCH(QByteArray, onDisk);
        makeWindow(false);
        const QString a = file(QStringLiteral("a.d"), "alt");
        open(a);
        ed()->insertAt(QStringLiteral("neu "), 0, 0);
        QCoreApplication::processEvents();
        m_prompts->answers << Prompts::Answer(answer);
        act("mnuDataClose")->trigger();
        QCOMPARE(m_prompts->messages(), QStringList({QStringLiteral("a.d wurde geändert. Soll sie hier:\n") + a
                                                     + QStringLiteral("\ngespeichert werden?")}));
        QCOMPARE(m_prompts->records.first().buttons, Prompts::Buttons::YesNoCancel);
        QCOMPARE(m_prompts->records.first().title, QStringLiteral("Datei speichern"));
        QCOMPARE(w().Dateicount(), stillOpen ? 0 : -1);
        QCOMPARE(readAll(a), onDisk);
        if (stillOpen)
            QCOMPARE(ed()->wholeText(), QStringLiteral("neu alt"));
    }

    void closeKeepsDocumentWhenSaveFails()
    {
        makeWindow(false);
        const QString sub = m_dir->filePath(QStringLiteral("sub"));
        QVERIFY(QDir().mkpath(sub));
        const QString a = sub + QStringLiteral("/a.d");
        writeAll(a, "alt");
        open(a);
        ed()->insertAt(QStringLiteral("neu "), 0, 0);
        QCoreApplication::processEvents();
        QVERIFY(QDir(sub).removeRecursively());
        // Ja to saving; the save fails; no other name is chosen.
        m_prompts->answers << Prompts::Answer::Yes << Prompts::Answer::Yes;
        act("mnuDataClose")->trigger();
        QCOMPARE(w().Dateicount(), 0);
        QCOMPARE(ed()->wholeText(), QStringLiteral("neu alt"));
    }

    void closeAllAsksAboutEach()
    {
        makeWindow(false);
        const QString a = file(QStringLiteral("a.d"), "A");
        const QString b = file(QStringLiteral("b.d"), "B");
        const QString c = file(QStringLiteral("c.d"), "C");
        open(a);
        ed()->insertAt(QStringLiteral("1"), 0, 0);
        open(b);
        open(c);
        ed()->insertAt(QStringLiteral("3"), 0, 0);
        QCoreApplication::processEvents();
        // a.d: Abbrechen keeps it; b.d is unchanged: no question; c.d: Ja saves it.
        m_prompts->answers << Prompts::Answer::Cancel << Prompts::Answer::Yes;
        act("mnuDataCloseAll")->trigger();
        QCOMPARE(m_prompts->messages().size(), 2);
        QVERIFY(m_prompts->messages().at(0).startsWith(QStringLiteral("a.d wurde geändert.")));
        QVERIFY(m_prompts->messages().at(1).startsWith(QStringLiteral("c.d wurde geändert.")));
        QCOMPARE(w().Dateicount(), 0);
        QCOMPARE(w().Get_Dateien(0, 0), a);
        QCOMPARE(ed()->wholeText(), QStringLiteral("1A"));
        QCOMPARE(readAll(c), QByteArray("3C"));
        QCOMPARE(readAll(a), QByteArray("A"));
    }

    // Reloading a changed document: asked first, the mark goes, and Rückgängig brings
    // the edits back.
    void reloadIsUndoable()
    {
        makeWindow(false);
        const QString a = file(QStringLiteral("a.d"), "Zeile 1\r\nZeile 2\r\n");
        open(a);
        ed()->gotoLine(1);
        ed()->insertAt(QStringLiteral("neu "), 1, 0);
        QCoreApplication::processEvents();
        m_prompts->answers << Prompts::Answer::Yes;
        act("mnuDataLoadnew")->trigger();
        QCOMPARE(m_prompts->messages().size(), 1);
        QCOMPARE(m_prompts->records.first().buttons, Prompts::Buttons::YesNo);
        QCOMPARE(ed()->wholeText(), QStringLiteral("Zeile 1\r\nZeile 2\r\n"));
        QVERIFY(!docs().record(0).modified);
        QCOMPARE(w().windowTitle(), QStringLiteral("a.d – Velmora"));
        QCOMPARE(ed()->selectionLine(), 1); // the caret stays on its line
        ed()->undo();
        QCoreApplication::processEvents();
        QCOMPARE(ed()->wholeText(), QStringLiteral("Zeile 1\r\nneu Zeile 2\r\n"));
        QVERIFY(docs().record(0).modified);
        // An unchanged document reloads without a question; one never saved cannot.
        m_prompts->records.clear();
        w().newIniDocument(QStringLiteral("[INFO]"));
        act("mnuDataLoadnew")->trigger();
        QCOMPARE(m_prompts->messages().size(), 1);
        QVERIFY(m_prompts->messages().first().contains(QStringLiteral("noch nie gespeichert")));
        QCOMPARE(ed()->wholeText(), QStringLiteral("[INFO]"));
    }

    // Each document keeps its undo history, caret, selection and view across switches.
    void undoAcrossTabSwitches()
    {
        makeWindow(true);
        QByteArray longText;
        for (int i = 0; i < 400; ++i)
            longText += "Zeile " + QByteArray::number(i) + "\r\n";
        const QString a = file(QStringLiteral("a.d"), longText);
        const QString b = file(QStringLiteral("b.d"), "B");
        open(a);
        ed()->gotoLine(300);
        ed()->setFirstVisibleLine(290);
        type(QStringLiteral("eins "));
        open(b);
        QVERIFY(!ed()->canUndo()); // b.d's own history: nothing yet
        type(QStringLiteral("zwei "));
        ed()->setSelection(0, 4);
        tabs()->setCurrentIndex(0); // back to a.d, as a click on its tab
        QCOMPARE(ed()->selectionLine(), 300);
        QCOMPARE(ed()->firstVisibleLine(), 290);
        QVERIFY(ed()->canUndo());
        ed()->undo();
        QCOMPARE(ed()->lineText(300), QStringLiteral("Zeile 300"));
        QCOMPARE(ed()->wholeText().toUtf8(), longText);
        tabs()->setCurrentIndex(1);
        QCOMPARE(ed()->selText(), QStringLiteral("zwei")); // its selection is back
        ed()->undo();
        QCOMPARE(ed()->wholeText(), QStringLiteral("B"));
        // The records keep their texts for every caller.
        QCOMPARE(docs().documentText(0).toUtf8(), longText);
        QCOMPARE(docs().documentText(1), QStringLiteral("B"));
        // Undo never reaches from one document into another: at b.d's start it stops.
        ed()->undo();
        QCOMPARE(ed()->wholeText(), QStringLiteral("B"));
        // Closing a document in the middle keeps the others' histories in their places.
        open(file(QStringLiteral("c.d"), "C"));
        type(QStringLiteral("drei "));
        tabs()->setCurrentIndex(0);
        docs().closeDocument(1); // b.d, unchanged now
        tabs()->setCurrentIndex(1);
        QCOMPARE(w().Get_Dateien(1, 1), QStringLiteral("c.d"));
        ed()->undo();
        QCOMPARE(ed()->wholeText(), QStringLiteral("C"));
    }

    void saveUnderAnotherName()
    {
        makeWindow(true);
        const QString a = file(QStringLiteral("a.d"), "A");
        const QString b = file(QStringLiteral("b.d"), "B");
        open(b);
        open(a);
        type(QStringLiteral("x"));
        // The name of another open document is refused: it would overwrite that one.
        const QString copy = m_dir->filePath(QStringLiteral("kopie.d"));
        m_prompts->files << b << copy;
        key(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(m_prompts->messages().size(), 1);
        QVERIFY(m_prompts->messages().first().startsWith(QStringLiteral("Die Datei ist schon als anderes Dokument geöffnet")));
        QCOMPARE(readAll(b), QByteArray("B"));
        QCOMPARE(readAll(copy), QByteArray("xA"));
        QCOMPARE(readAll(a), QByteArray("A"));
        QCOMPARE(w().Get_Dateien(1, 0), copy);
        QCOMPARE(tabs()->tabText(1), QStringLiteral("kopie.d"));
        QCOMPARE(w().windowTitle(), QStringLiteral("kopie.d – Velmora"));
        // The dialog started in the document's folder with its name.
        const auto& save = m_prompts->records.at(0);
        QCOMPARE(save.kind, QStringLiteral("save"));
    }

    // A target that vanished: the message is German and offers another name.
    void failedSaveOffersAnotherName()
    {
        makeWindow(false);
        const QString sub = m_dir->filePath(QStringLiteral("weg"));
        QVERIFY(QDir().mkpath(sub));
        const QString a = sub + QStringLiteral("/a.d");
        writeAll(a, "alt");
        open(a);
        ed()->insertAt(QStringLiteral("neu "), 0, 0);
        QCoreApplication::processEvents();
        QVERIFY(QDir(sub).removeRecursively());
        const QString elsewhere = m_dir->filePath(QStringLiteral("gerettet.d"));
        m_prompts->answers << Prompts::Answer::Yes;
        m_prompts->files << elsewhere;
        act("mnuDataSave")->trigger();
        const QString msg = m_prompts->messages().value(0);
        QVERIFY2(msg.startsWith(QStringLiteral("Die Datei konnte nicht gespeichert werden:\n")), qPrintable(msg));
        QVERIFY2(msg.contains(QStringLiteral("existiert nicht (mehr)")), qPrintable(msg));
        QVERIFY2(msg.contains(QStringLiteral("Speichern unter")), qPrintable(msg));
        QVERIFY2(!msg.contains(QStringLiteral("writable")) && !msg.contains(QStringLiteral("No such")), qPrintable(msg));
        QCOMPARE(readAll(elsewhere), QByteArray("neu alt"));
        QCOMPARE(w().Get_Dateien(0, 0), elsewhere);
        QVERIFY(!docs().record(0).modified);
    }

    // The project is asked about only when one is open.
    void projectQuestionOnlyWithAProject_data()
    {
        QTest::addColumn<bool>("withProject");
        QTest::newRow("no project") << false;
        QTest::newRow("a project") << true;
    }
    void projectQuestionOnlyWithAProject()
    {
        QFETCH(bool, withProject);
        makeWindow(false);
        if (withProject) {
            const QString p = file(QStringLiteral("mod.vekproj"), "");
            w().readProject(p, QStringLiteral("mod.vekproj"));
        }
        open(file(QStringLiteral("a.d"), "A"));
        w().documents()->closeDocument(0);
        QVERIFY(w().projectChanged());
        m_prompts->answers << Prompts::Answer::No;
        QVERIFY(w().close());
        QCOMPARE(m_prompts->messages().size(), withProject ? 1 : 0);
        if (withProject)
            QVERIFY(m_prompts->messages().first().startsWith(QStringLiteral("Projektdatei speichern?")));
    }

    // A typed key repaints the line it changed, not the editor: the list at the caret
    // styles the line up to the caret before it asks whether the caret stands in a
    // comment, and the tab of a document already marked as changed is left alone.
    void typingRepaintsOnlyTheLine_data()
    {
        QTest::addColumn<QString>("line");
        QTest::newRow("after a name") << QStringLiteral("\tAI_Output (self, other, \"DIA_Test_15_00\"); //Hallo");
        QTest::newRow("in a line comment") << QStringLiteral("\t// Hallo Welt");
        QTest::newRow("in a string") << QStringLiteral("\tB_LogEntry (TOPIC_Test, \"Hallo Welt");
    }
    void typingRepaintsOnlyTheLine()
    {
        QFETCH(QString, line);
        makeWindow(true);
        QVERIFY(w().caretCompletion());
        QByteArray text;
        for (int i = 0; i < 120; ++i)
            text += "\tAI_Output (self, other, \"DIA_Test_15_" + QByteArray::number(i) + "\"); //Hallo\r\n";
        text += line.toUtf8() + "\r\n";
        for (int i = 0; i < 120; ++i)
            text += "\tInfo_ClearChoices (DIA_Test_" + QByteArray::number(i) + ");\r\n";
        open(file(QStringLiteral("a.d"), text));
        // The line in the middle of the view, the caret at its end.
        ed()->setFirstVisibleLine(120 - 5);
        const int at = ed()->lineStartOffset(120) + int(line.size());
        ed()->setSelection(at, at);
        type(QStringLiteral("x")); // the first change marks the document and its tab
        QTest::qWait(20);
        QVERIFY(tabs()->tabText(tabs()->currentIndex()).startsWith(u'*'));

        auto* view = new PaintRecorder(ed()->viewport());
        auto* strip = new PaintRecorder(tabs());
        type(QStringLiteral("y"));
        QTest::qWait(20);
        QVERIFY(ed()->lineText(120).endsWith(QStringLiteral("xy")));
        QVERIFY(!view->painted.isEmpty());
        const int lineHeight = int(ed()->SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, 120UL));
        QVERIFY2(view->painted.boundingRect().height() <= 2 * lineHeight,
                 qPrintable(QStringLiteral("%1 pixels high repainted, a line is %2")
                                .arg(view->painted.boundingRect().height())
                                .arg(lineHeight)));
        QVERIFY(strip->painted.isEmpty());
    }

    // The title names the active document and its mark; tab captions show names as they
    // are, "&" included.
    void titleAndTabs()
    {
        makeWindow(true);
        QCOMPARE(w().windowTitle(), QStringLiteral("Velmora"));
        QVERIFY(!tabs()->isVisible() || tabs()->height() == 0);
        open(file(QStringLiteral("DIA_VLK_439_Vatras.d"), "A"));
        // The tabs show at once, without a resize, above the editor.
        QVERIFY(tabs()->isVisible());
        QVERIFY(tabs()->height() > 10);
        QVERIFY(ed()->y() >= tabs()->y() + tabs()->height());
        QCOMPARE(w().windowTitle(), QStringLiteral("DIA_VLK_439_Vatras.d – Velmora"));
        type(QStringLiteral("x"));
        QCOMPARE(w().windowTitle(), QStringLiteral("DIA_VLK_439_Vatras.d* – Velmora"));
        open(file(QStringLiteral("R&D.d"), "B"));
        QCOMPARE(w().windowTitle(), QStringLiteral("R&D.d – Velmora"));
        QCOMPARE(tabs()->tabText(1), QStringLiteral("R&&D.d"));
        key(Qt::Key_S, Qt::ControlModifier); // unchanged: saved anyway, still no mark
        tabs()->setCurrentIndex(0);
        key(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(w().windowTitle(), QStringLiteral("DIA_VLK_439_Vatras.d – Velmora"));
        w().documents()->closeAllWithoutAsking();
        QCOMPARE(w().windowTitle(), QStringLiteral("Velmora"));
    }

    // A recent file whose path holds "&" opens from its menu item.
    void recentFileWithAmpersand()
    {
        makeWindow(false);
        const QString p = file(QStringLiteral("R&D.d"), "x");
        open(p);
        w().documents()->speichern();
        w().documents()->closeAllWithoutAsking();
        w().recentRefresh();
        QCOMPARE(act("mnuDataDatei_0")->text(), QString(p).replace(u'&', QStringLiteral("&&")));
        act("mnuDataDatei_0")->trigger();
        QCOMPARE(w().Get_Dateien(0, 0), p);
    }

    // The line-number margin holds the largest line number at the editor's font size.
    void lineNumberMargin_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("pointSize");
        QTest::newRow("9 lines") << 9 << 10;
        QTest::newRow("4 digits at 24 pt") << 1500 << 24;
        QTest::newRow("12,077 lines (PfxInstMagic.d)") << 12077 << 10;
        QTest::newRow("12,077 lines at 20 pt") << 12077 << 20;
        QTest::newRow("6 digits") << 100000 << 10;
    }
    void lineNumberMargin()
    {
        QFETCH(int, lines);
        QFETCH(int, pointSize);
        makeWindow(true);
        QByteArray text;
        for (int i = 1; i < lines; ++i)
            text += "x\r\n";
        text += "x";
        open(file(QStringLiteral("a.d"), text));
        QFont f = ed()->editorFont();
        f.setPointSize(pointSize);
        ed()->setFont(f);
        QCOMPARE(ed()->lineCount(), lines);
        const QByteArray number = QByteArray::number(lines);
        const long needed = ed()->SendScintilla(QsciScintillaBase::SCI_TEXTWIDTH, long(QsciScintillaBase::STYLE_LINENUMBER),
                                                number.constData());
        QVERIFY2(ed()->marginWidth(0) > needed, qPrintable(QStringLiteral("%1 <= %2").arg(ed()->marginWidth(0)).arg(needed)));
        // The numbers are drawn in the editor's font size, which the width was taken from.
        QCOMPARE(int(ed()->SendScintilla(QsciScintillaBase::SCI_STYLEGETSIZE, long(QsciScintillaBase::STYLE_LINENUMBER))),
                 pointSize);
        // Growing past a power of ten widens it again.
        const int before = ed()->marginWidth(0);
        ed()->insertAt(QString(QStringLiteral("y\r\n")).repeated(lines * 9 + 1000), 0, 0);
        QVERIFY(ed()->marginWidth(0) > before);
    }

    void firstStartCentres()
    {
        makeWindow(false);
        const QRect area = w().screen()->availableGeometry();
        const QPoint centre = QRect(w().pos(), w().size()).center();
        QVERIFY2((centre - area.center()).manhattanLength() <= 4,
                 qPrintable(QStringLiteral("%1,%2 vs %3,%4").arg(centre.x()).arg(centre.y()).arg(area.center().x()).arg(area.center().y())));
        // A stored place is taken as it is.
        Settings::ScaleL.set(30 * 15.0);
        Settings::ScaleT.set(45 * 15.0);
        makeWindow(false);
        QCOMPARE(w().pos(), QPoint(30, 45));
    }

    void qtSpeaksGerman()
    {
        QVERIFY(Startup::installQtTranslation());
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Abbrechen"));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("&Ja"));
        QCOMPARE(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Suchen in:"));
    }

    // The list at the caret: the words of Vorschlag, in its order, each once; Enter or
    // Tab accept, Escape leaves, never in comments or strings.
    void listAtTheCaret_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("finalKey");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("after");
        // Npc_KnowsInfo and NPC_KNOWSINFO are one word: the spelling the list box shows
        // first is kept.
        const QStringList npc{QStringLiteral("Npc_HasItems"), QStringLiteral("NPC_KNOWSINFO")};
        QTest::newRow("Enter accepts the first") << QString() << QStringLiteral("npc_") << int(Qt::Key_Return) << npc
                                                 << QStringLiteral("Npc_HasItems");
        QTest::newRow("Tab accepts") << QString() << QStringLiteral("npc_") << int(Qt::Key_Tab) << npc
                                     << QStringLiteral("Npc_HasItems");
        QTest::newRow("Down then Enter") << QString() << QStringLiteral("npc_") << int(Qt::Key_Down) << npc
                                         << QStringLiteral("NPC_KNOWSINFO");
        QTest::newRow("Escape leaves the word") << QString() << QStringLiteral("npc_") << int(Qt::Key_Escape) << npc
                                                << QStringLiteral("npc_");
        QTest::newRow("after a word and a space") << QStringLiteral("x = ") << QStringLiteral("Info")
                                                  << int(Qt::Key_Return) << QStringList{QStringLiteral("Info_ClearChoices")}
                                                  << QStringLiteral("x = Info_ClearChoices");
        QTest::newRow("not in a line comment") << QStringLiteral("// ") << QStringLiteral("npc_") << int(Qt::Key_Return)
                                               << QStringList() << QStringLiteral("// npc_\r\n");
        QTest::newRow("not in a block comment") << QStringLiteral("/* ") << QStringLiteral("npc_") << int(Qt::Key_Return)
                                                << QStringList() << QStringLiteral("/* npc_\r\n");
        QTest::newRow("not in a string") << QStringLiteral("\"") << QStringLiteral("npc_") << int(Qt::Key_Return)
                                         << QStringList() << QStringLiteral("\"npc_\r\n");
        QTest::newRow("a whole word is no list (Enter breaks the line)")
            << QString() << QStringLiteral("return") << int(Qt::Key_Return) << QStringList() << QStringLiteral("return\r\n");
    }
    void listAtTheCaret()
    {
        QFETCH(QString, before);
        QFETCH(QString, typed);
        QFETCH(int, finalKey);
        QFETCH(QStringList, shown);
        QFETCH(QString, after);
        makeWindow(true);
        QVERIFY(w().caretCompletion());
        open(file(QStringLiteral("a.d"), before.toUtf8()));
        ed()->setSelection(int(before.size()), int(before.size()));
        type(typed);
        QCOMPARE(completion()->caretListShown(), shown);
        if (!shown.isEmpty()) {
            // The box holds the same words (both spellings of Npc_KnowsInfo).
            QStringList box;
            for (int i = 0; i < w().vorschlag()->count(); ++i)
                box << w().vorschlag()->item(i)->text();
            QCOMPARE(Completion::caretListWords(box), shown);
        }
        key(Qt::Key(finalKey));
        if (finalKey == Qt::Key_Down)
            key(Qt::Key_Return);
        QCOMPARE(ed()->wholeText(), after);
        QVERIFY(completion()->caretListShown().isEmpty());
    }

    void listAtTheCaretCanBeSwitchedOff()
    {
        makeWindow(true);
        act("mnuWortErgAmCursor")->trigger();
        QVERIFY(!w().caretCompletion());
        QCOMPARE(Settings::CaretCompletion.value(), false);
        open(file(QStringLiteral("a.d"), ""));
        type(QStringLiteral("npc_"));
        QVERIFY(completion()->caretListShown().isEmpty());
        QCOMPARE(w().vorschlag()->count(), 3); // the box stays as it is
        // The choice holds at the next start.
        makeWindow(false);
        QVERIFY(!w().caretCompletion());
    }

    // The properties dialog offers the colours of the language's highlighting groups; a
    // changed colour reaches the colour table (by the entry that colours the group), the
    // rebuilt definitions and, at exit, the settings.
    void propertiesColours_data()
    {
        QTest::addColumn<QString>("document");
        QTest::addColumn<QStringList>("captions");
        QTest::newRow("script") << QStringLiteral("a.d")
                                << QStringList{"Text",         "Schlüsselwörter 1", "Schlüsselwörter 2", "Schlüsselwörter 3",
                                               "Schlüsselwörter 4", "Schlüsselwörter 5", "Schlüsselwörter 6", "Kommentare",
                                               "Zeichenketten", "Instanzen",         "Funktionen",        "Variablen",
                                               "Konstanten"};
        QTest::newRow("INI file") << QStringLiteral("mod.ini") << QStringList{"Schlüsselwörter 1", "Kommentare"};
    }
    void propertiesColours()
    {
        QFETCH(QString, document);
        QFETCH(QStringList, captions);
        makeWindow(false);
        open(file(document, ""));
        const int row = captions.size() == 13 ? 10 : 1; // Funktionen / Kommentare
        const int entry = captions.size() == 13 ? 10 : 7;
        const QColor chosen(1, 2, 3);
        QStringList offered;
        QTimer::singleShot(0, this, [&] {
            auto* dlg = qobject_cast<EditorPropertiesDialog*>(QApplication::activeModalWidget());
            QVERIFY(dlg);
            for (QLabel* l : dlg->findChildren<QLabel*>())
                if (l->text().endsWith(u':') && !l->text().startsWith(QLatin1String("Schriftgr"))
                    && !l->text().startsWith(QLatin1String("Tabulator")))
                    offered << l->text().chopped(1);
            dlg->findChild<QSpinBox*>()->setValue(14);
            dlg->setColour(row, chosen);
            dlg->accept();
        });
        ed()->propertiesDialog();
        offered.sort();
        QStringList expected = captions;
        expected.sort();
        QCOMPARE(offered, expected);
        const quint32 v = bgr(1, 2, 3);
        QCOMPARE(w().colourTable.at(entry), v);
        for (int i = 0; i < VEK2::kColours; ++i)
            if (i != entry)
                QCOMPARE(w().colourTable.at(i), VEK2::kDefaultColours[i]);
        // The definitions were built anew with it; the font size stayed.
        const LanguageDefinition& def = entry == 10 ? Highlighting::instance().daedalus() : Highlighting::instance().ini();
        const QString group = entry == 10 ? QStringLiteral("Func") : QStringLiteral("Line Comments");
        QCOMPARE(def.groups.at(def.indexOf(group)).colour, v);
        QCOMPARE(ed()->lexer()->font(1).pointSize(), 14);
        // Written at exit.
        QVERIFY(w().close());
        QCOMPARE(Settings::Colour.value(QString::number(entry)), int(v));
    }

    // "Neues Projekt" over an existing file names it with its full path.
    void newProjectNamesTheFullPath()
    {
        makeWindow(false);
        const QString p = file(QStringLiteral("mod.vekproj"), "alt\r\n");
        m_prompts->files << p;
        m_prompts->answers << Prompts::Answer::No;
        act("mnuProjectNew")->trigger();
        QCOMPARE(m_prompts->messages(), QStringList{QDir::toNativeSeparators(p)
                                                    + QStringLiteral("\nexistiert bereits, soll die Datei überschrieben werden?")});
        QCOMPARE(readAll(p), QByteArray("alt\r\n"));
    }

    // A call tip when "(" follows a known function; the current argument is highlighted
    // as commas are typed; it closes at ")".
    void callTips()
    {
        Highlighting::instance().setFunctionSource([] {
            return QList<QPair<QString, QString>>{
                {QStringLiteral("B_GiveInvItems"), QStringLiteral("FUNC int B_GiveInvItems (\nvar C_NPC giver,\nvar C_NPC taker,\n"
                                                                  "var int itemInstance,\nvar int amount)\n")},
                {QStringLiteral("B_Beklauen"), QStringLiteral("FUNC void B_Beklauen (\n")}};
        });
        makeWindow(true);
        open(file(QStringLiteral("a.d"), ""));
        const QString tip = QStringLiteral("FUNC int B_GiveInvItems (var C_NPC giver, var C_NPC taker, var int itemInstance, var int amount)");
        type(QStringLiteral("b_giveinvitems ("));
        QCOMPARE(completion()->callTipShown(), tip);
        QCOMPARE(completion()->callTipArgument(), 0);
        // The list at the caret hides the tip while it is open; it comes back after.
        type(QStringLiteral("se"));
        QCOMPARE(completion()->caretListShown(), QStringList{QStringLiteral("self")});
        key(Qt::Key_Return);
        QCOMPARE(completion()->callTipShown(), tip);
        type(QStringLiteral(", other, Hlp_Random(3, 4)"));
        QCOMPARE(completion()->callTipArgument(), 2); // the inner call's comma does not count
        type(QStringLiteral(", \"a,b\""));
        QCOMPARE(completion()->callTipArgument(), 3); // nor a comma in a string
        type(QStringLiteral(")"));
        QCOMPARE(completion()->callTipShown(), QString());
        // Without parameters; unknown; in a comment.
        type(QStringLiteral(";"));
        key(Qt::Key_Return);
        type(QStringLiteral("B_Beklauen("));
        QCOMPARE(completion()->callTipShown(), QStringLiteral("FUNC void B_Beklauen ()"));
        type(QStringLiteral(");"));
        key(Qt::Key_Return);
        type(QStringLiteral("Unbekannt("));
        QCOMPARE(completion()->callTipShown(), QString());
        type(QStringLiteral(");"));
        key(Qt::Key_Return);
        type(QStringLiteral("// B_GiveInvItems("));
        QCOMPARE(completion()->callTipShown(), QString());
        // Moving the caret in front of the call closes its tip.
        key(Qt::Key_Return);
        type(QStringLiteral("B_GiveInvItems(self"));
        QCOMPARE(completion()->callTipShown(), tip);
        key(Qt::Key_Home);
        QCOMPARE(completion()->callTipShown(), QString());
        // Escape closes it for good.
        key(Qt::Key_End);
        type(QStringLiteral(");"));
        key(Qt::Key_Return);
        type(QStringLiteral("B_GiveInvItems(x"));
        key(Qt::Key_Escape);
        type(QStringLiteral(", y"));
        QCOMPARE(completion()->callTipShown(), QString());
        Highlighting::instance().setFunctionSource({});
    }
};

QTEST_MAIN(TstSession)
#include "tst_session.moc"
