// The parser window: its controls, a run that accepts, a run that fails, two runs
// appending, the missing table, and the main window's menu item.
#include "widgets/prompts.h"
#include "app/vek2.h"
#include "editor/scripteditor.h"
#include "grammar/testform.h"
#include "testutil.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTextBlock>
#include <QTextEdit>
#include <QtTest>

// Qt Test suite for TestForm built on a ScriptEditor. Each private slot is one test case, and the
// two static helpers read the form's status output from the widget named txtParseTree.
class TstTestForm : public QObject {
    Q_OBJECT

    static QStringList statusLines(TestForm& f)
    {
        // The form writes every run's result into this text edit, so reading its plain text gives
        // all status lines written so far.
        QString t = f.findChild<QTextEdit*>(QStringLiteral("txtParseTree"))->toPlainText();
        QStringList lines = t.split(u'\n');
        // Trailing blank lines are dropped so a final newline does not count as an extra status
        // line; for example "a\n\n" gives just ["a"].
        while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
            lines.removeLast();
        // Each line is trimmed so comparisons ignore any indentation the form adds.
        for (QString& l : lines)
            l = l.trimmed();
        return lines;
    }
    static QColor colourOfLine(TestForm& f, int line)
    {
        // Status lines map one to one onto text blocks, so block 0 is the first run's line.
        const QTextBlock b
            = f.findChild<QTextEdit*>(QStringLiteral("txtParseTree"))->document()->findBlockByNumber(line);
        // Only the first fragment's foreground is read, so a line's colour is taken from its
        // leading characters.
        return b.begin().fragment().charFormat().foreground().color();
    }

private slots:
    void controls()
    {
        // Each test creates an IsolatedHome first so the form looks for its table in a fresh
        // folder; the expected table path below is built from that home.
        TestUtil::IsolatedHome home;
        ScriptEditor ed;
        TestForm f(&ed);
        QCOMPARE(f.windowTitle(), QStringLiteral("Deadalus Parser"));
        QCOMPARE(f.findChild<QGroupBox*>(QStringLiteral("Frame2"))->title(), QStringLiteral("Zustandsanzeige"));
        QCOMPARE(f.findChild<QPushButton*>(QStringLiteral("cmdParse"))->text(), QStringLiteral("Parsen"));
        QCOMPARE(f.findChild<QPushButton*>(QStringLiteral("cmdClose"))->text(), QStringLiteral("Ende"));
        // Before any parse the progress bar and the warning label are both hidden.
        QVERIFY(f.findChild<QProgressBar*>(QStringLiteral("p1"))->isHidden());
        auto* l3 = f.findChild<QLabel*>(QStringLiteral("Label3"));
        QVERIFY(l3->isHidden());
        QCOMPARE(l3->text(),
            QStringLiteral("Bitte unterbrechen Sie den Vorgang NICHT! Dies würde zum Absturtz des Programs und damit "
                           "zu Datenverlust führen."));
        QCOMPARE(f.findChild<QLabel*>(QStringLiteral("Label4"))->text(),
            QStringLiteral(
                "Hier wird die GOLD Parser Engine verwendet. Evtl. können Ungenauigkeiten auftreten. Der Parser "
                "ersetzt NICHT den Gothic Parser. "));
        QVERIFY(f.findChild<QCheckBox*>(QStringLiteral("chkTrimReductions"))->isChecked());
        // The table path defaults to Daedalus.cgt in the isolated home and sits in a hidden field.
        QCOMPARE(f.findChild<QLineEdit*>(QStringLiteral("txtCGTFilePath"))->text(),
            home.file(QStringLiteral("Daedalus.cgt")));
        QVERIFY(f.findChild<QLineEdit*>(QStringLiteral("txtCGTFilePath"))->isHidden());
    }

    void runs()
    {
        TestUtil::IsolatedHome home;
        ScriptEditor ed;
        ed.setWholeText(QStringLiteral("// ok\r\nfunc void a() {\r\n\tx = 1;\r\n};\r\n"));
        TestForm f(&ed);
        // The form is shown so that isVisible on its children can return true later.
        f.show();
        QTest::mouseClick(f.findChild<QPushButton*>(QStringLiteral("cmdParse")), Qt::LeftButton);
        QStringList lines = statusLines(f);
        QCOMPARE(lines.size(), 1);
        // A successful run gives one line starting with ": Fertig!; <" and ending with an index
        // and the line number.
        QVERIFY2(lines[0].startsWith(QStringLiteral(": Fertig!; <")), qPrintable(lines[0]));
        QVERIFY2(
            lines[0].contains(QRegularExpression(QStringLiteral(", Index: \\d+, Zeile: 5$"))), qPrintable(lines[0]));
        // Success lines are drawn green, errors red.
        QCOMPARE(colourOfLine(f, 0), QColor(0, 128, 0));
        QVERIFY(f.findChild<QLabel*>(QStringLiteral("Label3"))->isHidden());
        // After a run the warning label is hidden again, the progress bar stays visible and both
        // buttons are enabled.
        QVERIFY(f.findChild<QProgressBar*>(QStringLiteral("p1"))->isVisible());
        QVERIFY(f.findChild<QPushButton*>(QStringLiteral("cmdParse"))->isEnabled());
        QVERIFY(f.findChild<QPushButton*>(QStringLiteral("cmdClose"))->isEnabled());

        // A second run on a broken text appends a red line below the first.
        ed.setWholeText(QStringLiteral("func void a() {\r\n\tx = 1\r\n};\r\n"));
        // The click handler is public, so later runs call it directly instead of simulating a
        // click.
        f.cmdParse_Click();
        lines = statusLines(f);
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[1], QStringLiteral(";: Syntax Fehler; Etwas fehlt!, Zeile: 3"));
        QCOMPARE(colourOfLine(f, 1), QColor(255, 0, 0));
        // The test expects the bar at 3 after this three-line input.
        QCOMPARE(f.findChild<QProgressBar*>(QStringLiteral("p1"))->value(), 3);

        ed.setWholeText(QStringLiteral("var int a; $"));
        f.cmdParse_Click();
        // value() returns an empty string when the line is absent, so a missing line fails the
        // comparison instead of indexing out of range.
        QCOMPARE(statusLines(f).value(2), QStringLiteral("$: Syntax ; wurde nicht erkannt, Zeile: 1"));
        ed.setWholeText(QStringLiteral("var int a;\r\n/* *"));
        f.cmdParse_Click();
        QCOMPARE(statusLines(f).value(3),
            QStringLiteral(": Kommentar Error; Ende des Mehr-Zeilen-Kommentars nicht gefunden., Zeile: 2"));
        // A screenshot is saved only when VELMORA_SCREENSHOTS names a folder.
        if (!qEnvironmentVariableIsEmpty("VELMORA_SCREENSHOTS"))
            f.grab().save(qEnvironmentVariable("VELMORA_SCREENSHOTS") + QStringLiteral("/TestForm.png"));
    }

    void missingTable()
    {
        // Built with false, this home lacks the table the parse needs, as the expected message
        // shows.
        TestUtil::IsolatedHome home(false);
        // ScriptedPrompts records messages instead of showing dialogs; it is installed just for
        // the run and removed right after so later code sees no recorder.
        ScriptedPrompts prompts;
        Prompts::install(&prompts);
        ScriptEditor ed;
        ed.setWholeText(QStringLiteral("var int a;"));
        TestForm f(&ed);
        f.cmdParse_Click();
        Prompts::install(nullptr);
        QCOMPARE(prompts.messages(), QStringList { QStringLiteral("Daedalus.CGT nicht gefunden!") });
        QCOMPARE(prompts.records.first().icon, Prompts::Icon::Critical);
        // With no table the form writes no status line and ends idle: label hidden, parse button
        // enabled.
        QVERIFY(statusLines(f).isEmpty());
        QVERIFY(f.findChild<QLabel*>(QStringLiteral("Label3"))->isHidden());
        QVERIFY(f.findChild<QPushButton*>(QStringLiteral("cmdParse"))->isEnabled());
    }

    void openedFromTheMainWindow()
    {
        TestUtil::IsolatedHome home;
        VEK2 w;
        auto* a = w.findChild<QAction*>(QStringLiteral("mnuParserParsen"));
        QVERIFY(a);
        QCOMPARE(a->text(), QStringLiteral("Ausgabe parsen"));
        // The action is enabled by hand because QAction::trigger does nothing on a disabled
        // action.
        a->setEnabled(true);
        a->trigger();
        auto* f = w.findChild<TestForm*>(QStringLiteral("TestForm"));
        QVERIFY(f);
        QVERIFY(f->isVisible());
        a->trigger(); // still one window
        // The second trigger reuses the form found above instead of adding another.
        QCOMPARE(w.findChildren<TestForm*>().size(), 1);
        // The form parses the main window's output editor, so text set there is what the run sees.
        w.ausgabe()->setWholeText(QStringLiteral("var int a;"));
        f->cmdParse_Click();
        QVERIFY(statusLines(*f).value(0).contains(QStringLiteral("Fertig!")));
        // Clicking Ende hides the form.
        f->findChild<QPushButton*>(QStringLiteral("cmdClose"))->click();
        QVERIFY(!f->isVisible());
    }
};

// QTEST_MAIN supplies main, creating the application and running every private slot in order.
QTEST_MAIN(TstTestForm)
#include "tst_testform.moc"
