// The highlighting build on the real main window: the load builds, the menu item
// rebuilds, documents get their language by name, typing fills Vorschlag.
#include "app/commandline.h"
#include "app/vek2.h"
#include "editor/scripteditor.h"
#include "knowledge/highlighting.h"
#include "knowledge/keywordstore.h"
#include "knowledge/scandriver.h"
#include "testutil.h"

#include <QAction>
#include <QComboBox>
#include <QListWidget>
#include <QtTest>
#include <Qsci/qscilexer.h>

class TestBuildDefinitionsWindow : public QObject {
    Q_OBJECT
private slots:
    void mainWindow()
    {
        TestUtil::IsolatedHome home;
        KeywordStore& store = KeywordStore::instance();
        store.clearAll();
        store.addFunc(QStringLiteral("B_GiveXP"), QStringLiteral("void"), QStringLiteral("FUNC void B_GiveXP (\nvar int amount)\n"));
        store.addInstance(QStringLiteral("DIA_Test"), QStringLiteral("C_INFO"));
        store.addNpc(QStringLiteral("Xardas"), QStringLiteral("NONE_100_Xardas"));
        store.addNpc(QStringLiteral("Abuyin"), QStringLiteral("VLK_456_Abuyin"));
        store.addTopic(QStringLiteral("TOPIC_Bandits"));

        VEK2 w;
        w.formLoad(CommandLine::parse({}));
        w.show();
        ScriptEditor* ed = w.ausgabe();
        QVERIFY(ed->lexer());
        QCOMPARE(QString::fromLatin1(ed->lexer()->language()), QStringLiteral("Deadalus"));
        QVERIFY(QFile::exists(home.file(QStringLiteral("Keywords.vek"))));
        const QStringList& words = Highlighting::instance().completionWords();
        QVERIFY(words.contains(QStringLiteral("AI_Output")));
        QVERIFY(words.contains(QStringLiteral("B_GiveXP")));
        // The snippet bar's boxes: display name, two spaces, instance; data = number.
        auto* npc = w.findChild<QComboBox*>(QStringLiteral("Npc"));
        auto* topic = w.findChild<QComboBox*>(QStringLiteral("Topic"));
        QVERIFY(npc && topic);
        QCOMPARE(npc->count(), 2);
        const int x = npc->findText(QStringLiteral("Xardas  NONE_100_Xardas"));
        QVERIFY(x >= 0);
        QCOMPARE(npc->itemData(x).toInt(), 1);
        QCOMPARE(topic->count(), 1);

        // A rebuild from the menu takes the store as it is now, replacing the last.
        store.addVar(QStringLiteral("int"), QStringLiteral("MyVar"));
        const qsizetype before = words.size();
        w.CurrLine = 5;
        w.findChild<QAction*>(QStringLiteral("mnuToolKeyWord"))->trigger();
        QCOMPARE(Highlighting::instance().completionWords().size(), before + 1);
        QCOMPARE(npc->count(), 2);
        QCOMPARE(w.CurrLine, -1);

        // A rebuild recolours the shown text: a name the store learnt takes its colour.
        ed->setWholeText(QStringLiteral("MyNewFunc();"));
        ed->repaint();
        QCOMPARE(int(ed->SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, 0)), 0);
        store.addFunc(QStringLiteral("MyNewFunc"), QStringLiteral("void"), QString());
        w.buildDefinitions();
        ed->repaint();
        QCOMPARE(int(ed->SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, 0)), 1 + Highlighting::instance().daedalus().indexOf(QStringLiteral("Func")));
        ed->setWholeText(QString());

        // Typing in the editor fills the suggestion list.
        QListWidget* list = w.vorschlag();
        ed->setFocus();
        QTest::keyClick(ed, Qt::Key_B);
        QTest::keyClick(ed, Qt::Key_Underscore, Qt::ShiftModifier);
        QTest::keyClick(ed, Qt::Key_G);
        QVERIFY(list->count() >= 1);
        QVERIFY(list->item(0)->text().startsWith(QLatin1String("B_G"), Qt::CaseInsensitive));

        // An INI document gets the INI definition, and only the INI lexer styles it.
        ed->SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0, -1);
        w.newIniDocument(QStringLiteral("[INFO]\r\nTitle=x\r\n"));
        QCOMPARE(QString::fromLatin1(ed->lexer()->language()), QStringLiteral("INI Syntax"));
        QTest::qWait(50);
        ed->SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0, -1);
        // Section headers in the comment colour, keys in Keywords1.
        QCOMPARE(int(ed->SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, 0)), 3);
        QCOMPARE(int(ed->SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, 8)), 4);
        QCOMPARE(ed->lexer()->color(3), QColor(0, 192, 0));
        store.clearAll();
    }

    // With VELMORA_SCREENSHOTS set to a folder: the main window on a real script after
    // a scan of its tree, and on an INI file.
    void screenshots()
    {
        const QString out = qEnvironmentVariable("VELMORA_SCREENSHOTS");
        const QStringList lists = TestUtil::corpusSourceLists();
        if (out.isEmpty() || lists.isEmpty())
            QSKIP("set VELMORA_SCREENSHOTS and provide a script tree to take screenshots");
        TestUtil::IsolatedHome home;
        KeywordStore& store = KeywordStore::instance();
        store.clearAll();
        ScanDriver(store).run(lists.first());
        VEK2 w;
        w.resize(1300, 850);
        w.formLoad(CommandLine::parse({}));
        w.show();
        const QString root = QFileInfo(lists.first()).absolutePath();
        const QString script = root + QStringLiteral("/Story/Dialoge/DIA_VLK_439_Vatras.d");
        w.DateiOeffnen(script, QFileInfo(script).fileName());
        ScriptEditor* ed = w.ausgabe();
        ed->setFocus();
        // Show a dialog function with its spoken lines, and the suggestions for a
        // word being typed.
        ed->selectLine(60);
        ed->SendScintilla(QsciScintillaBase::SCI_SETFIRSTVISIBLELINE, 40);
        ed->SendScintilla(QsciScintillaBase::SCI_LINEEND);
        QTest::keyClick(ed, Qt::Key_Return);
        QTest::keyClicks(ed, QStringLiteral("\tNpc_Is"));
        QTest::qWait(200);
        w.grab().save(out + QStringLiteral("/highlight_script.png"));
        w.newIniDocument(QStringLiteral("; Mod-Konfiguration\r\n[INFO]\r\nTitle=Meine Mod\r\nVersion=1.0\r\n"
                                        "Authors=Ich\r\nDescription=Eine kleine Mod\r\n\r\n[FILES]\r\nVDF=MeineMod.mod\r\n"
                                        "Game=MeineMod\r\n\r\n[SETTINGS]\r\nPlayer=PC_HERO\r\nWorld=NewWorld\\NewWorld.zen\r\n"));
        QTest::qWait(200);
        w.grab().save(out + QStringLiteral("/highlight_ini.png"));
        // Styled by the INI lexer alone: the first line is a comment.
        QCOMPARE(int(w.ausgabe()->SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, 3)), 2);
        store.clearAll();
    }
};

QTEST_MAIN(TestBuildDefinitionsWindow)
#include "tst_builddefinitions_window.moc"
