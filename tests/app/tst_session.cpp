#include "app/vek2.h"
#include "documents/documentmanager.h"
#include "editor/scripteditor.h"
#include "widgets/prompts.h"
#include "testutil.h"

#include <QtTest>

class TstSession : public QObject {
    Q_OBJECT
private slots:
    void coldStartCtrlS()
    {
        TestUtil::IsolatedHome home(false);
        ScriptedPrompts prompts;
        VEK2 w;
        w.formLoad(CommandLine::parse({}));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.activateWindow();
        w.ausgabe()->setFocus();
        QTest::keyClicks(w.ausgabe(), "abc");
        QCoreApplication::processEvents();
        qDebug() << w.Dateicount() << w.findChild<QAction*>("mnuDataSave")->isEnabled();
        QTest::keyClick(w.ausgabe(), Qt::Key_S, Qt::ControlModifier);
        qDebug() << prompts.records.size();
        for (auto& r : prompts.records) qDebug() << r.kind << r.text;
    }
};
QTEST_MAIN(TstSession)
#include "tst_session.moc"
