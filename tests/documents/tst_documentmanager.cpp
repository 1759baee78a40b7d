/*
 * Tests the document handling of the main window VEK2 through its public calls and menu actions.
 * Each test builds a fresh window on top of an isolated home, a temporary folder and a
 * ScriptedPrompts object. Prompts is fed file names and Yes/No answers in advance, and the test
 * counts the messages it records. Files are opened with DateiOeffnen, typed into with key clicks,
 * and saved or closed by triggering actions found by object name. The document list and the tab
 * bar are checked to stay in step with each other, with the editor text and with the files on
 * disk.
 */
#include "base/settings.h"
#include "widgets/prompts.h"
#include "app/vek2.h"
#include "documents/documentmanager.h"
#include "editor/scripteditor.h"
#include "testutil.h"

#include <QListWidget>
#include <QMenu>
#include <QTabBar>
#include <QtTest>

namespace {

// An unreadable file gives "<unreadable>", so it never compares equal to real content.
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

} // namespace

class TstDocumentManager : public QObject {
    Q_OBJECT
private:
    // init creates these before the window, and cleanup destroys the window first, so the window
    // never outlives its home, folder or prompts.
    std::unique_ptr<TestUtil::IsolatedHome> m_home;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<VEK2> m_w;
    std::unique_ptr<ScriptedPrompts> m_prompts;

    VEK2& w() { return *m_w; }
    DocumentManager& docs() { return *m_w->documents(); }
    // The document list and tab bar are found by object name; captions() compares them entry by
    // entry.
    QListWidget* list() { return m_w->findChild<QListWidget*>(QStringLiteral("oD")); }
    QTabBar* tabs() { return m_w->findChild<QTabBar*>(QStringLiteral("oD2")); }
    ScriptEditor* ed() { return m_w->ausgabe(); }
    QString file(const QString& name, const QByteArray& content)
    {
        const QString p = m_dir->filePath(name);
        writeAll(p, content);
        return p;
    }
    // The second argument must be the path's file name. refusedOpens shows that a different name
    // makes DateiOeffnen return -1.
    int open(const QString& path) { return w().DateiOeffnen(path, QFileInfo(path).fileName()); }
    // Gives the list item texts in order. An extra marker entry is added after any item whose tab
    // text differs, and one more when the counts differ, so comparing with a plain list of names
    // checks the tab bar too.
    QStringList captions()
    {
        QStringList out;
        for (int i = 0; i < list()->count(); ++i) {
            out << list()->item(i)->text();
            if (tabs()->tabText(i) != list()->item(i)->text())
                out << QStringLiteral("<tab differs: %1>").arg(tabs()->tabText(i));
        }
        if (tabs()->count() != list()->count())
            out << QStringLiteral("<tab count differs>");
        return out;
    }
    // The events are processed after the key clicks so reactions to typing are finished before the
    // test checks anything.
    void type(const QString& s)
    {
        QTest::keyClicks(ed(), s);
        QCoreApplication::processEvents();
    }

private slots:
    void init()
    {
        m_home = std::make_unique<TestUtil::IsolatedHome>(false);
        m_dir = std::make_unique<QTemporaryDir>();
        m_prompts = std::make_unique<ScriptedPrompts>();
        m_w = std::make_unique<VEK2>();
        // The window is started with an empty command line.
        w().formLoad(CommandLine::parse({}));
    }
    void cleanup()
    {
        m_w.reset();
        m_prompts.reset();
        m_dir.reset();
        m_home.reset();
    }

    void openSwitchAndOpenAgain()
    {
        const QString a = file(QStringLiteral("a.d"), "AAA\r\n");
        const QString b = file(QStringLiteral("b.d"), "BBB");
        // Dateicount is the highest document index, not a count: -1 with no document, 1 with two.
        QCOMPARE(w().Dateicount(), -1);
        QCOMPARE(open(a), 0);
        QCOMPARE(open(b), 1);
        QCOMPARE(w().Dateicount(), 1);
        QCOMPARE(ed()->wholeText(), QStringLiteral("BBB"));
        QCOMPARE(captions(), QStringList({QStringLiteral("a.d"), QStringLiteral("b.d")}));
        // Open again: activates, adds nothing.
        QCOMPARE(open(a), 0);
        QCOMPARE(w().Dateicount(), 1);
        QCOMPARE(ed()->wholeText(), QStringLiteral("AAA\r\n"));
        QCOMPARE(tabs()->currentIndex(), 0);
        // A tab click selects the list item and swaps the text.
        tabs()->setCurrentIndex(1);
        QCOMPARE(list()->currentRow(), 1);
        QCOMPARE(ed()->wholeText(), QStringLiteral("BBB"));
        // Get_Dateien(index, 0) gives the path and (index, 1) the file name; column 2 gives an
        // empty string here.
        QCOMPARE(w().Get_Dateien(0, 0), a);
        QCOMPARE(w().Get_Dateien(0, 1), QStringLiteral("a.d"));
        QCOMPARE(w().Get_Dateien(0, 2), QString());
        QVERIFY(docs().projectChanged());
    }

    void refusedOpens()
    {
        const QString a = file(QStringLiteral("a.d"), "x");
        QCOMPARE(w().DateiOeffnen(a, QStringLiteral("anders.d")), -1);   // name differs
        QCOMPARE(w().DateiOeffnen(m_dir->filePath(QStringLiteral("fehlt.d")), QString()), -1); // missing
        QCOMPARE(w().DateiOeffnen(m_dir->path(), QFileInfo(m_dir->path()).fileName()), -1); // a folder
        QCOMPARE(w().Dateicount(), -1);
        QVERIFY(m_prompts->messages().isEmpty());
    }

    void pathsDifferingInCaseAreTwoDocuments()
    {
        const QString a = file(QStringLiteral("x.d"), "klein");
        const QString b = file(QStringLiteral("X.d"), "gross");
        QCOMPARE(open(a), 0);
        QCOMPARE(open(b), 1);
        QCOMPARE(w().Dateicount(), 1);
    }

    // Typing with no document open makes an unnamed, modified document at index 0. The caret ends
    // at 2, after the two typed characters.
    void typingIntoEmptyEditorMakesNeueDatei()
    {
        type(QStringLiteral("ab"));
        QCOMPARE(w().Dateicount(), 0);
        QCOMPARE(captions(), QStringList({QStringLiteral("*Neue Datei")}));
        QCOMPARE(ed()->wholeText(), QStringLiteral("ab")); // the typed text stays, in order
        QCOMPARE(ed()->selStart(), 2);
        // Saving asks for a name and renames item and tab.
        const QString target = m_dir->filePath(QStringLiteral("neu.d"));
        // The queued path answers the save dialog for the unnamed document.
        m_prompts->files << target;
        w().findChild<QAction*>(QStringLiteral("mnuDataSave"))->trigger();
        QCOMPARE(readAll(target), QByteArray("ab"));
        QCOMPARE(captions(), QStringList({QStringLiteral("neu.d")}));
        QCOMPARE(w().Get_Dateien(0, 0), target);
        // The next key brings the mark back.
        type(QStringLiteral("c"));
        QCOMPARE(captions(), QStringList({QStringLiteral("*neu.d")}));
        // Speichern again removes it and feeds the recent list.
        w().findChild<QAction*>(QStringLiteral("mnuDataSave"))->trigger();
        QCOMPARE(captions(), QStringList({QStringLiteral("neu.d")}));
        QCOMPARE(readAll(target), QByteArray("abc"));
        w().recentRefresh();
        // After the two saves, the first two recent entries both show the path and the third is
        // disabled.
        QCOMPARE(w().findChild<QAction*>(QStringLiteral("mnuDataDatei_0"))->text(), target);
        QCOMPARE(w().findChild<QAction*>(QStringLiteral("mnuDataDatei_1"))->text(), target);
        QVERIFY(!w().findChild<QAction*>(QStringLiteral("mnuDataDatei_2"))->isEnabled());
    }

    void cancelledSaveDialogKeepsMark()
    {
        type(QStringLiteral("x"));
        // With no file queued, the save dialog counts as cancelled.
        w().findChild<QAction*>(QStringLiteral("mnuDataSave"))->trigger(); // no file: cancelled
        QCOMPARE(captions(), QStringList({QStringLiteral("*Neue Datei")}));
        QVERIFY(docs().record(0).modified);
    }

    void closeMiddleOfThree()
    {
        const QString a = file(QStringLiteral("a.d"), "A");
        const QString b = file(QStringLiteral("b.d"), "B");
        const QString c = file(QStringLiteral("c.d"), "C");
        // a and c are changed by typing at the start of their text, and b is left unchanged and
        // made active. Closing b then asks nothing.
        open(a);
        type(QStringLiteral("1"));
        open(b);
        open(c);
        type(QStringLiteral("3"));
        open(b);
        w().findChild<QAction*>(QStringLiteral("mnuDataClose"))->trigger(); // unchanged: no question
        QVERIFY(m_prompts->records.isEmpty());
        QCOMPARE(w().Dateicount(), 1);
        QCOMPARE(captions(), QStringList({QStringLiteral("*a.d"), QStringLiteral("*c.d")}));
        QCOMPARE(list()->currentRow(), 1); // the one after it
        QCOMPARE(ed()->wholeText(), QStringLiteral("3C"));
        // An inactive document keeps its edited text, "1" typed before "A".
        QCOMPARE(docs().documentText(0), QStringLiteral("1A"));
        QCOMPARE(w().Get_Dateien(1, 0), c);
        // An index past the last document gives an empty path.
        QCOMPARE(w().Get_Dateien(2, 0), QString());
        // Closing the last one selects the one before (its changes are given up).
        m_prompts->answers << Prompts::Answer::No << Prompts::Answer::No;
        w().findChild<QAction*>(QStringLiteral("mnuDataClose"))->trigger();
        QCOMPARE(captions(), QStringList({QStringLiteral("*a.d")}));
        QCOMPARE(ed()->wholeText(), QStringLiteral("1A"));
        // Closing the only one empties the editor.
        w().findChild<QAction*>(QStringLiteral("mnuDataClose"))->trigger();
        QCOMPARE(w().Dateicount(), -1);
        QCOMPARE(ed()->wholeText(), QString());
        QCOMPARE(docs().activeIndex(), -1);
        QCOMPARE(m_prompts->messages().size(), 2); // one question per changed document
        // Answering No gave up the edit, so a.d on disk keeps its old content.
        QCOMPARE(readAll(a), QByteArray("A"));
    }

    void closeNotSelectedDocument()
    {
        open(file(QStringLiteral("a.d"), "A"));
        open(file(QStringLiteral("b.d"), "B"));
        open(file(QStringLiteral("c.d"), "C"));
        // Closing an inactive document before the active one moves the active index from 2 down to
        // 1, and the editor keeps showing c.
        docs().closeDocument(0);
        QCOMPARE(captions(), QStringList({QStringLiteral("b.d"), QStringLiteral("c.d")}));
        QCOMPARE(docs().activeIndex(), 1);
        QCOMPARE(ed()->wholeText(), QStringLiteral("C"));
        docs().selectItem(0);
        QCOMPARE(ed()->wholeText(), QStringLiteral("B"));
    }

    void closeAll()
    {
        open(file(QStringLiteral("a.d"), "A"));
        open(file(QStringLiteral("b.d"), "B"));
        type(QStringLiteral("x"));
        // Only b.d is changed, so exactly one question is expected.
        m_prompts->answers << Prompts::Answer::No; // b.d's change is given up
        w().findChild<QAction*>(QStringLiteral("mnuDataCloseAll"))->trigger();
        QCOMPARE(w().Dateicount(), -1);
        QCOMPARE(list()->count(), 0);
        QCOMPARE(tabs()->count(), 0);
        QCOMPARE(ed()->wholeText(), QString());
        QCOMPARE(m_prompts->messages().size(), 1);
    }

    void reloadAsksAndClearsMark()
    {
        const QString a = file(QStringLiteral("a.d"), "Inhalt");
        open(a);
        type(QStringLiteral("xyz"));
        // Nein keeps the edits.
        m_prompts->answers << Prompts::Answer::No;
        w().findChild<QAction*>(QStringLiteral("mnuDataLoadnew"))->trigger();
        // The typed "xyz" sits before the file content because the caret was at the start.
        QCOMPARE(ed()->wholeText(), QStringLiteral("xyzInhalt"));
        QCOMPARE(captions(), QStringList({QStringLiteral("*a.d")}));
        // Ja loads the file; the text equals it, so the mark goes.
        m_prompts->answers << Prompts::Answer::Yes;
        w().findChild<QAction*>(QStringLiteral("mnuDataLoadnew"))->trigger();
        QCOMPARE(ed()->wholeText(), QStringLiteral("Inhalt"));
        QCOMPARE(captions(), QStringList({QStringLiteral("a.d")}));
        // Each reload asked once, whatever the answer.
        QCOMPARE(m_prompts->messages().size(), 2);
    }

    void neuWritesEmptyFile()
    {
        const QString p = m_dir->filePath(QStringLiteral("DIA_Neu.d"));
        m_prompts->files << p;
        // New writes an empty file at the chosen path and opens it. Its dialog uses the script
        // file filter.
        w().findChild<QAction*>(QStringLiteral("mnuDataNew"))->trigger();
        QVERIFY(QFileInfo(p).isFile());
        QCOMPARE(QFileInfo(p).size(), 0);
        QCOMPARE(captions(), QStringList({QStringLiteral("DIA_Neu.d")}));
        QCOMPARE(m_prompts->records.last().filter, DocumentManager::scriptFilter());
        // Cancelled: nothing.
        w().findChild<QAction*>(QStringLiteral("mnuDataNew"))->trigger();
        QCOMPARE(w().Dateicount(), 0);
        // A folder that does not exist: a message, no document.
        m_prompts->files << m_dir->filePath(QStringLiteral("fehlt/x.d"));
        w().findChild<QAction*>(QStringLiteral("mnuDataNew"))->trigger();
        QCOMPARE(w().Dateicount(), 0);
        QCOMPARE(m_prompts->messages().size(), 1);
    }

    // A file chosen in the open dialog is opened. A cancelled dialog adds no document and shows no
    // message.
    void oeffnenThroughDialog()
    {
        const QString a = file(QStringLiteral("a.d"), "A");
        m_prompts->files << a;
        w().findChild<QAction*>(QStringLiteral("mnuDataOpen"))->trigger();
        QCOMPARE(w().Dateicount(), 0);
        w().findChild<QAction*>(QStringLiteral("mnuDataOpen"))->trigger(); // cancelled
        QCOMPARE(w().Dateicount(), 0);
        QVERIFY(m_prompts->messages().isEmpty());
    }

    void dialogsStartInTheScannedTree()
    {
        // Before any file: the folder of the scanned list; then the last folder used.
        QDir(m_dir->path()).mkpath(QStringLiteral("Content/Story"));
        // The scanned source list setting decides where the first dialog starts.
        Settings::ScanSourceList.set(m_dir->filePath(QStringLiteral("Content/Gothic.src")));
        w().findChild<QAction*>(QStringLiteral("mnuDataOpen"))->trigger(); // cancelled
        // The folders are compared as QDir objects rather than strings.
        QCOMPARE(QDir(m_prompts->lastRequest.directory), QDir(m_dir->filePath(QStringLiteral("Content"))));
        const QString b = file(QStringLiteral("Content/Story/b.d"), "B");
        m_prompts->files << b;
        w().findChild<QAction*>(QStringLiteral("mnuDataOpen"))->trigger();
        w().findChild<QAction*>(QStringLiteral("mnuDataOpen"))->trigger(); // cancelled
        QCOMPARE(QDir(m_prompts->lastRequest.directory), QDir(m_dir->filePath(QStringLiteral("Content/Story"))));
        // A list whose folder is gone gives no start folder.
        m_w = std::make_unique<VEK2>();
        w().formLoad(CommandLine::parse({}));
        Settings::ScanSourceList.set(m_dir->filePath(QStringLiteral("gone/Gothic.src")));
        w().findChild<QAction*>(QStringLiteral("mnuDataOpen"))->trigger(); // cancelled
        QVERIFY(m_prompts->lastRequest.directory.isEmpty());
    }

    void saveAllAndInactiveDocuments()
    {
        const QString a = file(QStringLiteral("a.d"), "A");
        const QString b = file(QStringLiteral("b.d"), "B");
        open(a);
        type(QStringLiteral("1"));
        open(b);
        type(QStringLiteral("2"));
        w().findChild<QAction*>(QStringLiteral("mnuDataSaveAll"))->trigger();
        QCOMPARE(readAll(a), QByteArray("1A"));
        QCOMPARE(readAll(b), QByteArray("2B"));
        QCOMPARE(captions(), QStringList({QStringLiteral("a.d"), QStringLiteral("b.d")}));
        QCOMPARE(list()->currentRow(), 1);
        QCOMPARE(ed()->wholeText(), QStringLiteral("2B"));
    }

    void failedSaveKeepsOldFileAndMark()
    {
        const QString sub = m_dir->filePath(QStringLiteral("sub"));
        QVERIFY(QDir().mkpath(sub));
        const QString a = sub + QStringLiteral("/a.d");
        writeAll(a, "alt");
        open(a);
        type(QStringLiteral("neu "));
        // The folder vanishes under the document.
        QVERIFY(QDir(sub).removeRecursively());
        w().findChild<QAction*>(QStringLiteral("mnuDataSave"))->trigger();
        QCOMPARE(m_prompts->messages().size(), 1);
        // The message starts with the fixed failure text, and the dialog title names the save.
        QVERIFY(m_prompts->messages().first().startsWith(QStringLiteral("Die Datei konnte nicht gespeichert werden:\n")));
        QCOMPARE(m_prompts->records.first().title, QStringLiteral("Datei speichern"));
        QCOMPARE(captions(), QStringList({QStringLiteral("*a.d")}));
        QVERIFY(!QFileInfo::exists(a));
        // A file standing where a folder is needed: the same.
        const QString b = file(QStringLiteral("b.d"), "alt b");
        open(b);
        type(QStringLiteral("x"));
        // Record 1 gets a path beneath the file b.d, so saving would need b.d to be a folder. The
        // next key press is needed because setDateien clears the modified mark (see
        // setDateienClearsFlag).
        docs().setDateien(1, QStringLiteral("b.d"), b + QStringLiteral("/kind.d"));
        type(QStringLiteral("y"));
        w().findChild<QAction*>(QStringLiteral("mnuDataSave"))->trigger();
        QCOMPARE(m_prompts->messages().size(), 2);
        QCOMPARE(readAll(b), QByteArray("alt b"));
        QCOMPARE(captions().last(), QStringLiteral("*b.d"));
        // The recent list got nothing.
        w().recentRefresh();
        // With nothing saved, the first recent entry shows the empty-list text.
        QCOMPARE(w().findChild<QAction*>(QStringLiteral("mnuDataDatei_0"))->text(), QStringLiteral("(keine Datei)"));
    }

    void unencodableAsksBeforeSaving()
    {
        const QString a = file(QStringLiteral("a.d"), "alt");
        open(a);
        // The three characters are replaced by text holding two characters that the file's
        // encoding cannot hold.
        ed()->setSelection(0, 3);
        ed()->setSelText(QStringLiteral("Zeichen \u4E2D und \u0141"));
        m_prompts->answers << Prompts::Answer::No;
        w().findChild<QAction*>(QStringLiteral("mnuDataSave"))->trigger();
        QCOMPARE(m_prompts->messages().size(), 1);
        // The question lists the characters that cannot be written, one after the other.
        QVERIFY(m_prompts->messages().first().contains(QStringLiteral("\u4E2D\u0141")));
        QCOMPARE(readAll(a), QByteArray("alt"));
        QCOMPARE(captions(), QStringList({QStringLiteral("*a.d")}));
        m_prompts->answers << Prompts::Answer::Yes;
        w().findChild<QAction*>(QStringLiteral("mnuDataSave"))->trigger();
        // On Yes, each character that cannot be encoded is written as '?'.
        QCOMPARE(readAll(a), QByteArray("Zeichen ? und ?"));
        QCOMPARE(captions(), QStringList({QStringLiteral("a.d")}));
    }

    void insertAtCaretStepsPast()
    {
        open(file(QStringLiteral("a.d"), "vorher nachher"));
        // The caret is put after "vorher " at 7. Inserting the 7 characters of "MITTE\r\n" with
        // the step puts it at 7 + 7 = 14.
        ed()->setSelection(7, 7);
        w().insertAtCaret(QStringLiteral("MITTE\r\n"), true);
        QCOMPARE(ed()->wholeText(), QStringLiteral("vorher MITTE\r\nnachher"));
        QCOMPARE(ed()->selStart(), 14);
        QCOMPARE(ed()->selEnd(), 14);
        QCOMPARE(captions(), QStringList({QStringLiteral("*a.d")}));
        // Without the step the inserted text stays selected from where it begins.
        w().insertAtCaret(QStringLiteral("X"), false);
        QCOMPARE(ed()->selStart(), 14);
        QCOMPARE(ed()->selText(), QStringLiteral("X"));
    }

    void insertIntoEmptyEditorMakesNeueDatei()
    {
        // Inserting into an empty editor makes an unnamed document, as typing does.
        w().insertAtCaret(QStringLiteral("instance X (C_NPC) {};\r\n"), true);
        QCoreApplication::processEvents();
        QCOMPARE(captions(), QStringList({QStringLiteral("*Neue Datei")}));
        QCOMPARE(ed()->wholeText(), QStringLiteral("instance X (C_NPC) {};\r\n"));
    }

    void newIniDocument()
    {
        bool lastIni = false;
        int calls = 0;
        // The hook counts how often a language is set and remembers whether the last call was for
        // ini text.
        w().setLanguageHook([&](ScriptEditor*, bool ini) {
            lastIni = ini;
            ++calls;
        });
        open(file(QStringLiteral("a.d"), "A")); // a name under four characters: no language set
        QCOMPARE(calls, 0);
        open(file(QStringLiteral("ab.d"), "AB"));
        QCOMPARE(calls, 1);
        QVERIFY(!lastIni);
        // The ini document is appended as a modified record with no path, and the hook is called
        // with ini set to true.
        w().newIniDocument(QStringLiteral("[INFO]\r\nTitle=Test\r\n"));
        QCOMPARE(calls, 2);
        QCOMPARE(captions(), QStringList({QStringLiteral("a.d"), QStringLiteral("ab.d"), QStringLiteral("*Neu.ini")}));
        QVERIFY(lastIni);
        QCOMPARE(ed()->wholeText(), QStringLiteral("[INFO]\r\nTitle=Test\r\n"));
        QVERIFY(docs().record(2).modified);
        QCOMPARE(docs().record(2).path, QString());
        // Saving asks for a name.
        const QString p = m_dir->filePath(QStringLiteral("mod.ini"));
        m_prompts->files << p;
        w().findChild<QAction*>(QStringLiteral("mnuDataSave"))->trigger();
        QCOMPARE(readAll(p), QByteArray("[INFO]\r\nTitle=Test\r\n"));
        QCOMPARE(captions().last(), QStringLiteral("mod.ini"));
    }

    void setDateienClearsFlag()
    {
        open(file(QStringLiteral("a.d"), "A"));
        type(QStringLiteral("x"));
        // Set_Dateien changes the name and path and clears the modified flag, without touching the
        // text.
        w().Set_Dateien(0, QStringLiteral("b.d"), QStringLiteral("/x/b.d"));
        QVERIFY(!docs().record(0).modified);
        QCOMPARE(w().Get_Dateien(0, 1), QStringLiteral("b.d"));
        QCOMPARE(ed()->wholeText(), QStringLiteral("xA")); // text left alone
    }

    void dateiMenuEnableRules()
    {
        QMenu* m = w().findChild<QMenu*>(QStringLiteral("mnuData"));
        auto enabled = [&](const char* n) { return w().findChild<QAction*>(QString::fromLatin1(n))->isEnabled(); };
        // The menu's enable states are checked after aboutToShow is emitted by hand.
        emit m->aboutToShow();
        QVERIFY(enabled("mnuDataNew"));
        QVERIFY(enabled("mnuDataOpen"));
        QVERIFY(!enabled("mnuDataLoadnew"));
        QVERIFY(!enabled("mnuDataSave"));
        QVERIFY(!enabled("mnuDataClose"));
        QVERIFY(!enabled("mnuDataSaveAll"));
        QVERIFY(!enabled("mnuDataCloseAll"));
        open(file(QStringLiteral("a.d"), "A"));
        emit m->aboutToShow();
        QVERIFY(enabled("mnuDataLoadnew"));
        QVERIFY(enabled("mnuDataSave"));
        QVERIFY(enabled("mnuDataClose"));
        QVERIFY(enabled("mnuDataSaveAll"));
        QVERIFY(enabled("mnuDataCloseAll"));
    }

    void limitOf1001Documents()
    {
        // 1002 files, each holding its own index as text, so the editor text shows which one is
        // active.
        QStringList paths;
        for (int i = 0; i < 1002; ++i)
            paths << file(QStringLiteral("f%1.d").arg(i), QByteArray::number(i));
        // 1001 documents get indices 0 to 1000, so Dateicount stops at 1000 and the next open is
        // refused with -1.
        for (int i = 0; i < 1001; ++i)
            QCOMPARE(open(paths[i]), i);
        QCOMPARE(w().Dateicount(), 1000);
        QCOMPARE(open(paths[1001]), -1);
        QCOMPARE(w().Dateicount(), 1000);
        emit w().findChild<QMenu*>(QStringLiteral("mnuData"))->aboutToShow();
        QVERIFY(!w().findChild<QAction*>(QStringLiteral("mnuDataNew"))->isEnabled());
        QVERIFY(!w().findChild<QAction*>(QStringLiteral("mnuDataOpen"))->isEnabled());
        // The toolbar actions are checked after a direct call of Timer1_Timer.
        w().Timer1_Timer();
        QVERIFY(!w().findChild<QAction*>(QStringLiteral("TB_new"))->isEnabled());
        QVERIFY(!w().findChild<QAction*>(QStringLiteral("TB_open"))->isEnabled());
        // At the limit, a new ini document is not added either.
        w().newIniDocument(QStringLiteral("x"));
        QCOMPARE(w().Dateicount(), 1000);
        // An open document is still activated.
        QCOMPARE(open(paths[5]), 5);
        QCOMPARE(ed()->wholeText(), QStringLiteral("5"));
    }
};

QTEST_MAIN(TstDocumentManager)
#include "tst_documentmanager.moc"
