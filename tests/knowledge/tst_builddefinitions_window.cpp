// The highlighting build on the real main window: the load builds, the menu item
// rebuilds, documents get their language by name, typing fills Vorschlag.
#include "app/commandline.h"
#include "app/vek2.h"
#include "editor/scripteditor.h"
#include "knowledge/highlighting.h"
#include "knowledge/keywordstore.h"
#include "testutil.h"

#include <QAction>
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

        // A rebuild from the menu takes the store as it is now, replacing the last.
        store.addVar(QStringLiteral("int"), QStringLiteral("MyVar"));
        const qsizetype before = words.size();
        w.CurrLine = 5;
        w.findChild<QAction*>(QStringLiteral("mnuToolKeyWord"))->trigger();
        QCOMPARE(Highlighting::instance().completionWords().size(), before + 1);
        QCOMPARE(w.CurrLine, -1);

        // Typing in the editor fills the suggestion list.
        QListWidget* list = w.vorschlag();
        ed->setFocus();
        QTest::keyClick(ed, Qt::Key_B);
        QTest::keyClick(ed, Qt::Key_Underscore, Qt::ShiftModifier);
        QTest::keyClick(ed, Qt::Key_G);
        QVERIFY(list->count() >= 1);
        QVERIFY(list->item(0)->text().startsWith(QLatin1String("B_G"), Qt::CaseInsensitive));

        // An INI document gets the INI definition.
        w.newIniDocument(QStringLiteral("[INFO]\r\nTitle=x\r\n"));
        QCOMPARE(QString::fromLatin1(ed->lexer()->language()), QStringLiteral("INI Syntax"));
        store.clearAll();
    }
};

QTEST_MAIN(TestBuildDefinitionsWindow)
#include "tst_builddefinitions_window.moc"
