// The tools as the main window offers them: menu items, a hit opened in the editor, the
// new INI document.
#include "app/commandline.h"
#include "widgets/prompts.h"
#include "app/vek2.h"
#include "base/settings.h"
#include "editor/scripteditor.h"
#include "testutil.h"
#include "tools/dateivergleich.h"
#include "tools/modini.h"
#include "tools/riesenscript.h"
#include "tools/srcerstellen.h"
#include "tools/sucheindateien.h"

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QTreeWidget>
#include <QtTest>

// Each test gets a fresh main window from init, built in an isolated home with scripted prompts in
// place, and cleanup discards all three, so no settings or open documents carry over between
// tests.
class TestToolsMain : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<TestUtil::IsolatedHome> m_home;
    std::unique_ptr<ScriptedPrompts> m_prompts;
    std::unique_ptr<VEK2> m_w;

    // Looks up an action by its object name; the result is null when no action has that name,
    // which the loop in menuItemsOpenTheWindows checks before any action is used.
    QAction* act(const char* name) { return m_w->findChild<QAction*>(QString::fromUtf8(name)); }

private slots:
    void init()
    {
        m_home = std::make_unique<TestUtil::IsolatedHome>(false);
        m_prompts = std::make_unique<ScriptedPrompts>();
        m_w = std::make_unique<VEK2>();
        m_w->formLoad(CommandLine::parse({}));
    }
    void cleanup()
    {
        // Reverse order of init: the window goes first, before the prompts and the isolated home
        // that existed when it was built.
        m_w.reset();
        m_prompts.reset();
        m_home.reset();
    }

    void menuItemsOpenTheWindows()
    {
        for (const char* n : { "mnuEditSearch", "mnuToolDateiVergleich", "mnuSrcErstellen", "mnuToolRiesenDScript",
                 "mnuToolsINIerstellen" }) {
            QAction* a = act(n);
            QVERIFY2(a, n);
            QVERIFY2(a->isEnabled(), n);
        }
        QCOMPARE(act("mnuEditSearch")->shortcut(), QKeySequence(Qt::Key_F11));
        // Triggering twice must still leave exactly one search window, so the menu item reuses the
        // open window instead of adding another.
        act("mnuEditSearch")->trigger();
        act("mnuEditSearch")->trigger();
        QCOMPARE(m_w->findChildren<SuchenInDateien*>().size(), 1);
        QVERIFY(m_w->findChild<SuchenInDateien*>()->isVisible());
        act("mnuToolDateiVergleich")->trigger();
        QVERIFY(m_w->findChild<DateiVergleich*>()->isVisible());
        act("mnuSrcErstellen")->trigger();
        QVERIFY(m_w->findChild<srcErstellen*>()->isVisible());
        act("mnuToolRiesenDScript")->trigger();
        QVERIFY(m_w->findChild<RiesenScript*>()->isVisible());
        // The main window stays usable beside them.
        QVERIFY(m_w->isEnabled());
    }

    void hitOpensTheFileWithTheHitSelected()
    {
        QTemporaryDir tmp;
        {
            QFile f(tmp.path() + "/DIA_Test.d");
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("// Kopf\r\nfunc void X()\r\n{\r\n\tvar int instance_count;\r\n};\r\n");
        }
        act("mnuEditSearch")->trigger();
        auto* s = m_w->findChild<SuchenInDateien*>();
        s->setFolder(tmp.path());
        // The upper-case search word still finds the lower-case text, and the editor selects the
        // text as it stands in the file.
        s->findChild<QLineEdit*>(QStringLiteral("SuchWort"))->setText(QStringLiteral("INSTANCE"));
        s->Command1_Click();
        // Polls with the event loop running, in case the search is still going when Command1_Click
        // returns.
        QTRY_VERIFY(!s->isSearching());
        QTreeWidget* lv = s->findChild<QTreeWidget*>(QStringLiteral("ListView1"));
        QCOMPARE(lv->topLevelItemCount(), 1);
        // Two rounds: the second click must find the document the first one opened, so Dateicount
        // is unchanged and the selection is the same.
        for (int round = 0; round < 2; ++round) {
            emit lv->itemClicked(lv->topLevelItem(0), 0);
            QCOMPARE(m_w->Dateicount(), 0); // opened once, then activated
            ScriptEditor* e = m_w->ausgabe();
            QCOMPARE(e->selText(), QStringLiteral("instance"));
            QCOMPARE(e->selStart(), 36);
            QCOMPARE(e->selectionLine(), 3);
        }
    }

    // A hit in a document that is open and changed: by line and column in the open text.
    void hitInAChangedOpenDocument()
    {
        QTemporaryDir tmp;
        const QString path = tmp.path() + "/DIA_Test.d";
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("// Kopf\r\nfunc void X()\r\n{\r\n\tvar int instance_count;\r\n};\r\n");
        }
        QCOMPARE(m_w->DateiOeffnen(path, QStringLiteral("DIA_Test.d")), 0);
        ScriptEditor* e = m_w->ausgabe();
        // Longer lines above the hit move every offset behind them.
        e->insertAt(QStringLiteral("// ein längerer Kopf "), 0, 0);
        e->insertAt(QStringLiteral("/* noch etwas */ "), 1, 0);
        act("mnuEditSearch")->trigger();
        auto* s = m_w->findChild<SuchenInDateien*>();
        s->setFolder(tmp.path());
        s->findChild<QLineEdit*>(QStringLiteral("SuchWort"))->setText(QStringLiteral("instance"));
        s->Command1_Click();
        QTRY_VERIFY(!s->isSearching());
        QTreeWidget* lv = s->findChild<QTreeWidget*>(QStringLiteral("ListView1"));
        QCOMPARE(lv->topLevelItemCount(), 1);
        QCOMPARE(lv->topLevelItem(0)->text(2), QStringLiteral("4")); // the editor's line number
        emit lv->itemClicked(lv->topLevelItem(0), 0);
        QCOMPARE(m_w->Dateicount(), 0);
        QCOMPARE(e->selectionLine(), 3);
        QCOMPARE(e->selText(), QStringLiteral("instance"));
        // A line that became shorter than the hit's column: the caret stops at its end.
        e->setSelection(e->lineStartOffset(3), e->lineStartOffset(3) + int(e->lineText(3).size()));
        e->setSelText(QStringLiteral("\tx"));
        emit lv->itemClicked(lv->topLevelItem(0), 0);
        QCOMPARE(e->selectionLine(), 3);
        QCOMPARE(e->selText(), QString());
        QCOMPARE(e->selStart(), e->lineStartOffset(3) + 2);
    }

    // The search starts in the folder of the scanned source list, else in the active
    // document's.
    void searchStartsInTheScriptTree_data()
    {
        // One row per fallback step: a source list that exists, else the active document, else
        // neither.
        QTest::addColumn<bool>("scanned");
        QTest::addColumn<bool>("document");
        QTest::addColumn<QString>("expected"); // "src", "doc" or "other"
        QTest::newRow("scanned source list") << true << true << "src";
        QTest::newRow("active document") << false << true << "doc";
        QTest::newRow("neither") << false << false << "other";
    }
    void searchStartsInTheScriptTree()
    {
        QFETCH(bool, scanned);
        QFETCH(bool, document);
        QFETCH(QString, expected);
        QTemporaryDir tmp;
        // Both folders must exist before the empty files can be created in them.
        QVERIFY(QDir(tmp.path()).mkpath("Content"));
        QVERIFY(QDir(tmp.path()).mkpath("Story"));
        const QString src = tmp.path() + "/Content/Gothic.src";
        const QString doc = tmp.path() + "/Story/a.d";
        for (const QString& p : {src, doc}) {
            QFile f(p);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        if (scanned)
            Settings::ScanSourceList.set(src);
        else
            Settings::ScanSourceList.set(tmp.path() + "/fehlt/Gothic.src");
        if (document)
            QCOMPARE(m_w->DateiOeffnen(doc, QStringLiteral("a.d")), 0);
        act("mnuEditSearch")->trigger();
        auto* s = m_w->findChild<SuchenInDateien*>();
        if (expected == QLatin1String("src"))
            QCOMPARE(s->folder(), tmp.path() + "/Content");
        else if (expected == QLatin1String("doc"))
            QCOMPARE(s->folder(), tmp.path() + "/Story");
        else
            QVERIFY(!s->folder().startsWith(tmp.path()));
    }

    void newIniDocument()
    {
        const int before = m_w->Dateicount();
        act("mnuToolsINIerstellen")->trigger();
        QCOMPARE(m_w->Dateicount(), before + 1);
        // Get_Dateien is read at the new Dateicount, so this checks the entry the menu item just
        // added.
        QCOMPARE(m_w->Get_Dateien(m_w->Dateicount(), 1), QStringLiteral("*Neu.ini"));
        QCOMPARE(m_w->Get_Dateien(m_w->Dateicount(), 0), QString());
        // The new document's text must match ModIniText exactly.
        QCOMPARE(m_w->ausgabe()->wholeText(), ModIniText());
    }
};

// QTEST_MAIN supplies main and runs every private slot; the moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestToolsMain)
#include "tst_toolsmain.moc"
