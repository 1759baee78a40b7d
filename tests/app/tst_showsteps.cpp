/*
 * Drives ShowSteps, the runner of semicolon-separated interface steps, against a real main window.
 * The parse tests check how one step text becomes a Step with a kind, window, name and value, and
 * which texts are rejected with which German message. The run tests hand a parsed list to a
 * ShowSteps object, wait for its completion callback, then inspect the main window and the tool
 * windows the steps opened. init builds a fresh isolated home, scripted prompts and a shown VEK2
 * for each test, and cleanup closes every other window before tearing these down in reverse order.
 */
#include "app/showsteps.h"
#include "app/commandline.h"
#include "app/vek2.h"
#include "documents/documentmanager.h"
#include "editor/scripteditor.h"
#include "widgets/prompts.h"
#include "testutil.h"

#include <QApplication>
#include <QLineEdit>
#include <QTabWidget>
#include <QtTest>

using Step = ShowSteps::Step;
// Lets the enum be stored in a QVariant, which QTest::addColumn<Step::Kind> and QFETCH need for
// the kind column of parse_data.
Q_DECLARE_METATYPE(Step::Kind)

namespace {

// Outcome of one run: finished tells a run that reported back from one that timed out, and ok and
// message are what ShowSteps passed to its callback.
struct RunResult {
    bool finished = false;
    bool ok = false;
    QString message;
};

} // namespace

class TstShowSteps : public QObject {
    Q_OBJECT
private:
    // Created first and destroyed last, so the window's settings and files are written into the
    // isolated home.
    std::unique_ptr<TestUtil::IsolatedHome> m_home;
    // Created before the window, so the window's questions and file dialogs are answered from its
    // scripted lists; fileStepsAnswerFileDialogs checks that Prompts::instance() is this object
    // again after a run.
    std::unique_ptr<ScriptedPrompts> m_prompts;
    std::unique_ptr<VEK2> m_main;
    QTemporaryDir m_dir;

    // Runs `text` against the shown main window until the steps end.
    RunResult run(const QString& text, int patienceMs = 3000)
    {
        // A text that does not parse never starts a run: it comes back as finished and failed,
        // carrying the parse error as its message.
        QList<Step> steps;
        QString error;
        if (!ShowSteps::parse(text, &steps, &error))
            return {true, false, error};
        // Held by shared pointer so the callback, which ShowSteps keeps, writes into storage that
        // stays valid even if the wait below gives up first.
        auto result = std::make_shared<RunResult>();
        VEK2* main = m_main.get();
        // The window is handed over through a getter that returns the one shown by init;
        // patienceMs bounds how long each step waits for its window or control.
        auto* r = new ShowSteps(steps, [main] { return main; }, patienceMs, 0, [result](bool ok, const QString& m) {
            *result = {true, ok, m};
        });
        r->start();
        // The wait allows five seconds beyond the step patience, so a run that fails by patience
        // still reports its own message rather than the timeout text below.
        if (!QTest::qWaitFor([&] { return result->finished; }, patienceMs + 5000))
            return {true, false, QStringLiteral("(the run did not end)")};
        return *result;
    }
    // Tool windows opened by steps are top-level widgets, so they are found by object name among
    // the visible ones; hidden windows with the same name are skipped.
    static QWidget* shown(const QString& name)
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->objectName() == name)
                return w;
        return nullptr;
    }

private slots:
    void init()
    {
        m_home = std::make_unique<TestUtil::IsolatedHome>(true);
        m_prompts = std::make_unique<ScriptedPrompts>();
        m_main = std::make_unique<VEK2>();
        // An empty command line: no switches and no file, so the window starts with only its
        // untitled document.
        m_main->formLoad(CommandLine::parse({}));
        m_main->show();
    }
    void cleanup()
    {
        // Tool windows opened by a run are closed first, so none outlives the main window it
        // belongs to.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != m_main.get() && w->isVisible())
                w->close();
        // Closing may ask whether changed documents or the project are to be saved; three scripted
        // No answers decline them so the close neither blocks nor writes files.
        m_prompts->answers = {Prompts::Answer::No, Prompts::Answer::No, Prompts::Answer::No};
        m_main->close();
        m_main.reset();
        m_prompts.reset();
        m_home.reset();
    }

    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Step::Kind>("kind");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        // A bare name becomes an Action on a menu item, with surrounding spaces and the trailing
        // semicolon dropped.
        QTest::newRow("menu item") << " mnuEditSearch ;" << Step::Kind::Action << "" << "mnuEditSearch" << "";
        // WINDOW/NAME without a value becomes a Click on that control.
        QTest::newRow("button") << "VEK2/Command12" << Step::Kind::Click << "VEK2" << "Command12" << "";
        // Only the first equals sign splits name from value, so the value keeps its own: "a=b".
        QTest::newRow("value") << "SuchenInDateien/SuchWort=a=b" << Step::Kind::Set << "SuchenInDateien"
                               << "SuchWort" << "a=b";
        // An empty value is still a Set step, not an error.
        QTest::newRow("empty value") << "W/C=" << Step::Kind::Set << "W" << "C" << "";
        // Paths and texts are taken whole: a colon, a slash, an equals sign are theirs.
        QTest::newRow("open") << "open:/tmp/a=b/C:x.d" << Step::Kind::Open << "" << "" << "/tmp/a=b/C:x.d";
        // The semicolon ends the step, so the caret text stops before it: "x = a/b".
        QTest::newRow("caret") << "caret:x = a/b;" << Step::Kind::Caret << "" << "" << "x = a/b";
        QTest::newRow("file") << "file:/a b/c.d" << Step::Kind::File << "" << "" << "/a b/c.d";
    }
    void parse()
    {
        QFETCH(QString, text);
        QFETCH(Step::Kind, kind);
        QFETCH(QString, window);
        QFETCH(QString, name);
        QFETCH(QString, value);
        QList<Step> steps;
        QString error;
        QVERIFY2(ShowSteps::parse(text, &steps, &error), qPrintable(error));
        // Each sample holds exactly one step, so anything beyond the first would mean the text was
        // split wrongly.
        QCOMPARE(steps.size(), 1);
        QCOMPARE(steps[0].kind, kind);
        QCOMPARE(steps[0].window, window);
        QCOMPARE(steps[0].name, name);
        QCOMPARE(steps[0].value, value);
    }

    void parseErrors_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("error");
        // The first step is valid; the second fails because a value needs a window, and the error
        // names the failing step as written.
        QTest::newRow("value without window") << "a;mnuX=1" << "Schritt \"mnuX=1\": ein Wert braucht FENSTER/ELEMENT=WERT";
        // An empty part on either side of the slash is reported as a missing name.
        QTest::newRow("no window") << "/Command1" << "Schritt \"/Command1\": Name fehlt";
        QTest::newRow("no control") << "W/=1" << "Schritt \"W/=1\": Name fehlt";
        QTest::newRow("no path") << "open:" << "Schritt \"open:\": Text fehlt";
        // A prefix followed only by spaces counts as empty, and the message quotes the step
        // trimmed.
        QTest::newRow("no text") << "caret: " << "Schritt \"caret:\": Text fehlt";
        QTest::newRow("no answer") << "file:" << "Schritt \"file:\": Text fehlt";
    }
    void parseErrors()
    {
        QFETCH(QString, text);
        QFETCH(QString, error);
        QList<Step> steps;
        QString got;
        QVERIFY(!ShowSteps::parse(text, &steps, &got));
        QCOMPARE(got, error);
    }

    void parseKeepsOrderAndSkipsEmptySteps()
    {
        QList<Step> steps;
        QString error;
        // Empty pieces between semicolons, including leading and trailing ones, are dropped and
        // spaces around steps are trimmed: six pieces give three steps.
        QVERIFY(ShowSteps::parse(QStringLiteral(";a;; b/c ;open:x;"), &steps, &error));
        QCOMPARE(steps.size(), 3);
        QCOMPARE(steps[0].name, QStringLiteral("a"));
        // "b/c" is a click, so its control name is c.
        QCOMPARE(steps[1].name, QStringLiteral("c"));
        QCOMPARE(steps[2].value, QStringLiteral("x"));
    }

    // The steps a screenshot takes: a file opened, the caret placed, a tool window opened
    // and filled, an editor window opened on its second tab.
    void runsStepsInOrder()
    {
        // The file sits in the per-test temporary directory, so no document from another test is
        // reused.
        const QString path = m_dir.filePath(QStringLiteral("DIA_Test.d"));
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // Worked offset for the caret step: "FUNC VOID A()" is 13 characters, CRLF brings it
            // to 15, "{" to 16, CRLF to 18 and the tab to 19, where "B_Test" starts.
            f.write("FUNC VOID A()\r\n{\r\n\tB_Test();\r\n};\r\n");
        }
        // (Gliederung is an item the navigation adds to the menu itself, not in the registry.)
        const RunResult r = run(QStringLiteral("open:%1;caret:B_Test;mnuEditOutline;mnuEditSearch;"
                                               "SuchenInDateien/SuchWort=Hinrik;mnuEditNpc;NpcManager/SSTab1=1")
                                    .arg(path));
        // On failure the message names the step that broke, which QVERIFY2 prints.
        QVERIFY2(r.ok, qPrintable(r.message));
        QCOMPARE(r.message, QStringLiteral("Schritte ausgeführt"));
        // Dateicount counts from zero: one open document gives 0, none gives -1.
        QCOMPARE(m_main->Dateicount(), 0);
        // The second argument picks what is returned: 0 gives the full path here, 1 gives the file
        // name in fileArgumentOpensDocument.
        QCOMPARE(m_main->Get_Dateien(0, 0), path);
        // The caret step puts the caret at the start of the first occurrence, 19 as worked out
        // above, with nothing selected.
        QCOMPARE(m_main->ausgabe()->selStart(), 19);
        QCOMPARE(m_main->ausgabe()->selLength(), 0);
        // The outline item is a checkable action, so its checked state shows the Action step
        // triggered it.
        QVERIFY(m_main->findChild<QAction*>(QStringLiteral("mnuEditOutline"))->isChecked());
        QWidget* search = shown(QStringLiteral("SuchenInDateien"));
        QVERIFY(search);
        QCOMPARE(search->findChild<QLineEdit*>(QStringLiteral("SuchWort"))->text(), QStringLiteral("Hinrik"));
        QWidget* npc = shown(QStringLiteral("NpcManager"));
        QVERIFY(npc);
        // Setting a tab widget to 1 makes its second tab current.
        QCOMPARE(npc->findChild<QTabWidget*>(QStringLiteral("SSTab1"))->currentIndex(), 1);
    }

    // File steps answer the file dialogs of the next steps in order, without a dialog; the
    // prompts installed before come back when the run ends.
    void fileStepsAnswerFileDialogs()
    {
        // A failed open leaves the file empty but still returns its path, so the comparisons below
        // fail instead of the helper.
        auto write = [this](const QString& name, const QByteArray& bytes) {
            QFile f(m_dir.filePath(name));
            if (f.open(QIODevice::WriteOnly))
                f.write(bytes);
            return f.fileName();
        };
        const QString a = write(QStringLiteral("a.d"), "eins\r\n");
        const QString b = write(QStringLiteral("b.d"), "zwei\r\n");
        // The two file steps are queued before Command1, whose two file dialogs then take a and b
        // in that order.
        const RunResult r =
            run(QStringLiteral("mnuToolDateiVergleich;file:%1;file:%2;DateiVergleich/Command1").arg(a, b));
        QVERIFY2(r.ok, qPrintable(r.message));
        QWidget* w = shown(QStringLiteral("DateiVergleich"));
        QVERIFY(w);
        // QTRY because the comparison window may load the files after the click returns.
        QTRY_COMPARE(w->findChild<ScriptEditor*>(QStringLiteral("Ausgabe_0"))->wholeText(), QStringLiteral("eins\r\n"));
        QCOMPARE(w->findChild<ScriptEditor*>(QStringLiteral("Ausgabe_1"))->wholeText(), QStringLiteral("zwei\r\n"));
        // No question or dialog was recorded, so the paths reached the window without the scripted
        // prompts being asked.
        QVERIFY(m_prompts->records.isEmpty());
        // QTRY because the earlier prompts are put back when the run finishes, which may happen
        // after the result arrives.
        QTRY_COMPARE(&Prompts::instance(), static_cast<Prompts*>(m_prompts.get()));
    }

    // A window that is not in this build, a misspelt name, a step that cannot be done:
    // the run ends at once or after its patience, naming the step, never hangs.
    void failures_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        // An unknown menu item fails at once, and the run stops there, so mnuEditSearch is never
        // triggered.
        QTest::newRow("unknown menu item") << "mnuGibtEsNicht;mnuEditSearch"
                                           << "Schritt \"mnuGibtEsNicht\": kein Menüpunkt dieses Namens";
        // With the patience of 300 ms used by failures, the message reports 0.3 s.
        QTest::newRow("window never shown") << "FensterGibtEsNicht/Command1"
                                            << "Schritt \"FensterGibtEsNicht/Command1\": nach 0.3 s nicht bereit";
        // (Saving needs a document; none is open.)
        QTest::newRow("menu item disabled") << "mnuDataSave" << "Schritt \"mnuDataSave\": der Menüpunkt bleibt gesperrt";
        // The name exists but is a line edit, so a click step is refused.
        QTest::newRow("not a button") << "mnuEditSearch;SuchenInDateien/SuchWort"
                                      << "Schritt \"SuchenInDateien/SuchWort\": kein Knopf";
        // Index 7 lies outside the NpcManager tab widget's tabs.
        QTest::newRow("no such tab") << "mnuEditNpc;NpcManager/SSTab1=7"
                                     << "Schritt \"NpcManager/SSTab1=7\": keine solche Registerkarte";
        QTest::newRow("missing file") << "open:/nonexistent/x.d" << "Schritt \"open:/nonexistent/x.d\": die Datei wurde nicht geöffnet";
        QTest::newRow("text not there") << "caret:NirgendsImText"
                                        << "Schritt \"caret:NirgendsImText\": der Text steht nicht im Dokument";
    }
    void failures()
    {
        QFETCH(QString, text);
        QFETCH(QString, message);
        // A short patience keeps the waiting cases quick; it also fixes the 0.3 s in the expected
        // message.
        const RunResult r = run(text, 300);
        QVERIFY(!r.ok);
        QCOMPARE(r.message, message);
    }
};

QTEST_MAIN(TstShowSteps)
#include "tst_showsteps.moc"
