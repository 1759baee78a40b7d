// The teacher form in the main window: opened by the snippet bar's button without
// blocking the main window, fresh at every opening, text into the active document.
#include "app/vek2.h"
#include "editor/scripteditor.h"
#include "generators/lehrer.h"
#include "testutil.h"

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

class TestTeacherWiring : public QObject {
    Q_OBJECT
private slots:
    void buttonOpensTheForm();
};

void TestTeacherWiring::buttonOpensTheForm()
{
    TestUtil::IsolatedHome home;
    VEK2 w;
    w.show();
    auto* button = w.findChild<QPushButton*>(QStringLiteral("Command12"));
    QVERIFY(button);
    QCOMPARE(button->text(), QStringLiteral("Lehrer Dialog erstellen"));
    QVERIFY(button->isEnabled());

    QTest::mouseClick(button, Qt::LeftButton);
    QPointer<Lehrer> form = w.findChild<Lehrer*>(QStringLiteral("Lehrer"));
    QVERIFY(form);
    QVERIFY(form->isVisible());
    QVERIFY(form->isWindow());
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(w.isEnabled());

    const QString shots = qEnvironmentVariable("VELMORA_SCREENSHOTS");
    if (!shots.isEmpty()) {
        w.resize(1200, 800);
        form->move(w.geometry().center() - QPoint(200, 150));
        QTest::qWait(300);
        QGuiApplication::primaryScreen()->grabWindow(0).save(shots + "/teacher_in_main_window.png");
    }

    // A second press while it is open shows the same form with its ticks.
    auto* atr = form->findChild<QListWidget*>(QStringLiteral("Atr"));
    atr->item(Teacher::Language)->setCheckState(Qt::Checked);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(w.findChildren<Lehrer*>().size(), 1);
    QVERIFY(form->selection().categories[Teacher::Language]);

    // "Abbrechen" unloads it; the next opening starts with nothing ticked.
    QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
    QTRY_VERIFY(form.isNull());
    QTest::mouseClick(button, Qt::LeftButton);
    form = w.findChild<Lehrer*>(QStringLiteral("Lehrer"));
    QVERIFY(form);
    atr = form->findChild<QListWidget*>(QStringLiteral("Atr"));
    for (int i = 0; i < atr->count(); ++i)
        QCOMPARE(atr->item(i)->checkState(), Qt::Unchecked);

    // OK writes behind the selection of the main window's editor, for the NPC of the bar.
    auto* npc = w.findChild<QComboBox*>(QStringLiteral("Npc"));
    QVERIFY(npc);
    npc->setEditText(QStringLiteral("Lares"));
    ScriptEditor* ed = w.ausgabe();
    ed->setWholeText(QStringLiteral("vorher\r\n"));
    ed->setSelection(0, 6);
    atr->item(Teacher::Wisp)->setCheckState(Qt::Checked);
    QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("Button1")), Qt::LeftButton);
    QTRY_VERIFY(form.isNull());
    Teacher::Selection expected;
    expected.categories[Teacher::Wisp] = true;
    expected.npcName = expected.npcInstance = QStringLiteral("Lares");
    QCOMPARE(ed->wholeText(), QStringLiteral("vorher") + Teacher::generate(expected) + QStringLiteral("\r\n"));
}

QTEST_MAIN(TestTeacherWiring)
#include "tst_teacher_wiring.moc"
