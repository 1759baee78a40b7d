// The snippet bar inside the main window: shown with SD_TB, placing text through the
// document table, NPC names from the keyword store, the main window's level menu, and
// setDialog / PasteDialog_Click.
#include "widgets/prompts.h"
#include "app/vek2.h"
#include "documents/documentmanager.h"
#include "editor/scripteditor.h"
#include "generators/snippetbar.h"
#include "generators/standarddialogs.h"
#include "knowledge/keywordstore.h"
#include "testutil.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

// Each test gets a fresh main window in its own home folder, with an empty keyword store and a
// temporary folder for files; init builds these and cleanup tears them down, the window first.
class TestSnippetBarWindow : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void barLivesInSdTb();
    void buttonsEditTheActiveDocument();
    void npcFromTheKeywordStore();
    void mainWindowLevelMenu();
    void setDialogAndPasteDialog();
    void screenshot();

private:
    // Finds a window control by object name and stops the whole run with qFatal if it is absent,
    // so a renamed control fails at once instead of being dereferenced as null.
    template <class T>
    T* child(const char* name)
    {
        T* w = m_win->findChild<T*>(QString::fromLatin1(name));
        if (!w)
            qFatal("missing control %s", name);
        return w;
    }
    // Every call writes the same Dia.d in the temporary folder, overwriting earlier bytes, and
    // returns what DateiOeffnen returns; the tests use it as the document index, 0 for the first
    // file opened.
    int openFile(const QByteArray& bytes)
    {
        const QString p = m_dir->filePath(QStringLiteral("Dia.d"));
        QFile f(p);
        if (!f.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(p));
        f.write(bytes);
        f.close();
        return m_win->DateiOeffnen(p, QStringLiteral("Dia.d"));
    }

    std::unique_ptr<TestUtil::IsolatedHome> m_home;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ScriptedPrompts> m_prompts;
    std::unique_ptr<VEK2> m_win;
};

void TestSnippetBarWindow::init()
{
    m_home = std::make_unique<TestUtil::IsolatedHome>(false);
    m_dir = std::make_unique<QTemporaryDir>();
    m_prompts = std::make_unique<ScriptedPrompts>();
    // The store is emptied before the window is built, so the window starts without NPCs left over
    // from an earlier test.
    KeywordStore::instance().clearAll();
    m_win = std::make_unique<VEK2>();
    m_win->resize(1000, 700);
    // The window is shown because the tests check isVisible, which stays false for children of a
    // hidden window.
    m_win->show();
}

void TestSnippetBarWindow::cleanup()
{
    // The window goes before the store is cleared and before the prompts, folder and home are
    // released, so it is destroyed while all of them still exist.
    m_win.reset();
    KeywordStore::instance().clearAll();
    m_prompts.reset();
    m_dir.reset();
    m_home.reset();
}

void TestSnippetBarWindow::barLivesInSdTb()
{
    QWidget* sd = child<QWidget>("SD_TB");
    auto* bar = m_win->findChild<SnippetBar*>();
    QVERIFY(bar);
    QVERIFY(sd->isAncestorOf(bar));
    // The bar starts hidden; mnuSD is a checkable toggle, and triggering it twice shows SD_TB and
    // then hides it again.
    QVERIFY(!sd->isVisible());
    QAction* mnuSD = child<QAction>("mnuSD");
    mnuSD->trigger();
    QVERIFY(mnuSD->isChecked());
    QVERIFY(sd->isVisible());
    QVERIFY(bar->isVisible());
    QCOMPARE(bar->width(), 200);
    // At the first-start size (12045 x 9390 twips) every caption fits.
    m_win->resize(803, 626);
    // Lets the resize and the relayout of the bar take effect before sizes are measured.
    QTest::qWait(20);
    // Button positions are measured in the coordinates of the content's parent widget, which is
    // the area the captions must fit into.
    QWidget* viewport = bar->findChild<QWidget*>(QStringLiteral("SnippetBarContent"))->parentWidget();
    for (QPushButton* b : bar->findChildren<QPushButton*>()) {
        // Each caption's text width plus a 4 pixel margin must fit inside its button.
        QVERIFY2(b->fontMetrics().horizontalAdvance(b->text()) + 4 <= b->width(), qPrintable(b->objectName()));
        // Each button's right edge, mapped into the viewport, must lie inside the viewport, so no
        // button is cut off on the right.
        QVERIFY2(QRect(b->mapTo(viewport, QPoint(0, 0)), b->size()).right() < viewport->width(),
                 qPrintable(b->objectName()));
    }
    // SD_TB has to reach the right edge of the central widget, with one pixel of slack.
    QVERIFY(sd->geometry().right() >= m_win->centralWidget()->width() - 1);
    // Lehrer button enabled by the teacher form's wiring, the dialog editor entry by
    // the dialog editor's.
    QVERIFY(child<QAction>("PasteDialog")->isEnabled());
    mnuSD->trigger();
    QVERIFY(!sd->isVisible());
}

void TestSnippetBarWindow::buttonsEditTheActiveDocument()
{
    const int doc = openFile("// Anfang\r\n");
    QCOMPARE(doc, 0);
    ScriptEditor* ed = m_win->ausgabe();
    QVERIFY(!m_win->documents()->record(doc).modified);
    // With the caret at 0, the inserted line goes before the existing text.
    ed->setSelection(0, 0);
    child<QPushButton>("Command15")->click();
    QCOMPARE(ed->wholeText(), QStringLiteral("\tAI_StopProcessInfos(self);\r\n// Anfang\r\n"));
    // The caret ends after the inserted text: tab 1 + "AI_StopProcessInfos" 19 + "(self);" 7 + CR
    // LF 2 = 29.
    QCOMPARE(ed->selStart(), 29);
    QCOMPARE(ed->selEnd(), 29);
    // QTRY is needed because the modified flag is not set synchronously by the click.
    QTRY_VERIFY(m_win->documents()->record(doc).modified);

    // Saved, then the end dialog appended: marked changed again, caret kept.
    QVERIFY(m_win->documents()->saveDocument(doc));
    QVERIFY(!m_win->documents()->record(doc).modified);
    // The typed NPC text becomes the name part of the dialog instance, DIA_Wache_Exit.
    child<QComboBox>("Npc")->setEditText(QStringLiteral("Wache"));
    child<QPushButton>("Command2")->click();
    QVERIFY(ed->wholeText().endsWith(QStringLiteral("FUNC VOID DIA_Wache_Exit_info ()\r\n{\r\n\tAI_StopProcessInfos(self);\r\n};\r\n")));
    QVERIFY(ed->wholeText().startsWith(QStringLiteral("\tAI_StopProcessInfos(self);\r\n// Anfang\r\nINSTANCE DIA_Wache_Exit (C_Info)\r\n")));
    // The end dialog is appended after "// Anfang" while the caret stays at 29.
    QCOMPARE(ed->selStart(), 29);
    // The editor reports the change once the edit is complete.
    QTRY_VERIFY(m_win->documents()->record(doc).modified);
}

void TestSnippetBarWindow::npcFromTheKeywordStore()
{
    KeywordStore& store = KeywordStore::instance();
    store.addNpc(QStringLiteral("Torwache Nord"), QStringLiteral("PAL_267_Torwache"));
    store.addNpc(QStringLiteral("Diego"), QStringLiteral("PC_Thief"));
    // The combo box as the highlighting build fills it: item data = position from 1.
    QComboBox* npc = child<QComboBox>("Npc");
    // The combo box is filled by hand here; QTRY_COMPARE then waits until its first item is Diego,
    // the entry added second.
    npc->addItem(QStringLiteral("Torwache Nord  PAL_267_Torwache"), 1);
    npc->addItem(QStringLiteral("Diego  PC_Thief"), 2);
    QTRY_COMPARE(npc->itemText(0), QStringLiteral("Diego  PC_Thief"));
    npc->setCurrentIndex(npc->findText(QStringLiteral("Torwache Nord  PAL_267_Torwache")));
    auto* bar = m_win->findChild<SnippetBar*>();
    // Picking the entry splits its text: the name loses its inner space ("Torwache Nord" to
    // "Torwache_Nord") and the instance is the part after the double blank.
    QCOMPARE(bar->NpcName(), QStringLiteral("Torwache_Nord"));
    QCOMPARE(bar->NpcInstance(), QStringLiteral("PAL_267_Torwache"));

    // An empty file makes the whole editor text equal to the generated dialog.
    openFile("");
    child<QPushButton>("Torwachendialog")->click();
    SnippetInput in;
    in.npc = QStringLiteral("Torwache_Nord");
    in.instance = QStringLiteral("PAL_267_Torwache");
    QCOMPARE(m_win->ausgabe()->wholeText(), StandardDialogs::gateGuardDialog(in));
}

void TestSnippetBarWindow::mainWindowLevelMenu()
{
    auto* bar = m_win->findChild<SnippetBar*>();
    QMenu* menu = m_win->pickPocketMenu();
    QVERIFY(menu);
    QCOMPARE(bar->pickPocketMenu(), menu);
    // Exactly one mnuPickPocket menu exists, and the bar holds the same pointer as the window.
    QCOMPARE(m_win->findChildren<QMenu*>(QStringLiteral("mnuPickPocket")).size(), 1);
    openFile("");
    child<QComboBox>("Npc")->setEditText(QStringLiteral("Wache"));
    // mnuPP_2 inserts a pickpocket dialog for level 60, which also appears as the first argument
    // of C_Beklauen.
    child<QAction>("mnuPP_2")->trigger();
    QVERIFY(m_win->ausgabe()->wholeText().contains(QStringLiteral("\tdescription = Pickpocket_60;\r\n")));
    QVERIFY(m_win->ausgabe()->wholeText().contains(QStringLiteral("\tC_Beklauen (60, 50);\r\n")));
}

void TestSnippetBarWindow::setDialogAndPasteDialog()
{
    openFile("A\r\nB\r\n");
    ScriptEditor* ed = m_win->ausgabe();
    // Offsets 0 A, 1 CR, 2 LF, 3 B: the selection 3 to 4 covers only "B", which setDialog replaces
    // with the given text.
    ed->setSelection(3, 4);
    m_win->setEnabled(false);
    m_win->setDialog(QStringLiteral("INSTANCE X (C_Info)\r\n"));
    QCOMPARE(ed->wholeText(), QStringLiteral("A\r\nINSTANCE X (C_Info)\r\n\r\n"));
    // setDialog enables the window again, even though it was disabled just before.
    QVERIFY(m_win->isEnabled());

    // No dialog editor: nothing happens.
    m_win->dialogEditorFactory = nullptr;
    m_win->PasteDialog_Click();
    QVERIFY(m_win->isEnabled());

    // QPointer turns null when the widget is deleted, so QTRY_VERIFY(!shown) waits until closing
    // has destroyed the editor window.
    QPointer<QWidget> shown;
    m_win->dialogEditorFactory = [&shown](VEK2*) {
        shown = new QWidget(nullptr, Qt::Window);
        return shown.data();
    };
    m_win->PasteDialog_Click();
    QVERIFY(shown && shown->isVisible());
    // The main window stays disabled while the dialog editor is open and is enabled again once it
    // is gone.
    QVERIFY(!m_win->isEnabled());
    shown->close();
    QTRY_VERIFY(!shown);
    QVERIFY(m_win->isEnabled());
}

void TestSnippetBarWindow::screenshot()
{
    // The test only runs when VELMORA_SHOTS names a folder; otherwise it is skipped.
    const QString dir = qEnvironmentVariable("VELMORA_SHOTS");
    if (dir.isEmpty())
        QSKIP("set VELMORA_SHOTS to a folder to save a picture of the main window with the bar");
    child<QAction>("mnuSD")->trigger();
    m_win->resize(803, 626);
    openFile("// Beispiel\r\n");
    child<QPushButton>("Command1")->click();
    // Gives the inserted text and the bar time to paint before grabbing the window.
    QTest::qWait(50);
    QVERIFY(m_win->grab().save(dir + QStringLiteral("/mainwindow_snippetbar.png")));
}

QTEST_MAIN(TestSnippetBarWindow)
#include "tst_snippetbar_window.moc"
