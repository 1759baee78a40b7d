// The tools as the main window offers them: menu items, a hit opened in the editor, the
// new INI document.
#include "app/commandline.h"
#include "widgets/prompts.h"
#include "app/vek2.h"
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

class TestToolsMain : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<TestUtil::IsolatedHome> m_home;
    std::unique_ptr<ScriptedPrompts> m_prompts;
    std::unique_ptr<VEK2> m_w;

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
        s->findChild<QLineEdit*>(QStringLiteral("SuchWort"))->setText(QStringLiteral("INSTANCE"));
        s->Command1_Click();
        QTRY_VERIFY(!s->isSearching());
        QTreeWidget* lv = s->findChild<QTreeWidget*>(QStringLiteral("ListView1"));
        QCOMPARE(lv->topLevelItemCount(), 1);
        for (int round = 0; round < 2; ++round) {
            emit lv->itemClicked(lv->topLevelItem(0), 0);
            QCOMPARE(m_w->Dateicount(), 0); // opened once, then activated
            ScriptEditor* e = m_w->ausgabe();
            QCOMPARE(e->selText(), QStringLiteral("instance"));
            QCOMPARE(e->selStart(), 36);
            QCOMPARE(e->selectionLine(), 3);
        }
    }

    void newIniDocument()
    {
        const int before = m_w->Dateicount();
        act("mnuToolsINIerstellen")->trigger();
        QCOMPARE(m_w->Dateicount(), before + 1);
        QCOMPARE(m_w->Get_Dateien(m_w->Dateicount(), 1), QStringLiteral("*Neu.ini"));
        QCOMPARE(m_w->Get_Dateien(m_w->Dateicount(), 0), QString());
        QCOMPARE(m_w->ausgabe()->wholeText(), ModIniText());
    }
};

QTEST_MAIN(TestToolsMain)
#include "tst_toolsmain.moc"
