// Problems as they are typed, in the main window: the "Probleme" window follows the
// text after a pause, the editor underlines and marks each problem and explains it
// when the mouse rests on it, a stale check is dropped, a click on a row jumps to the
// place (in another file too, when the whole tree is shown).
#include "app/commandline.h"
#include "app/vek2.h"
#include "documents/documentmanager.h"
#include "editor/scripteditor.h"
#include "grammar/liveproblems.h"
#include "knowledge/symbolservice.h"
#include "testutil.h"
#include "widgets/prompts.h"

#include <QDirIterator>
#include <QDockWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTreeWidget>
#include <QtTest>
#include <Qsci/qsciscintillabase.h>

class TstLiveProblems : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void followsTyping();
    void marksInTheEditor();
    void staleResultDropped();
    void clickJumps();
    void wholeTree();
    void documentWithoutFile();
    void partOfAMod();

private:
    QString path(const QString& rel) const { return m_dir->path() + QStringLiteral("/Content/") + rel; }
    int open(const QString& rel)
    {
        const QString p = path(rel);
        return m_w->DateiOeffnen(p, QFileInfo(p).fileName());
    }
    LiveProblems* live() const { return m_w->findChild<LiveProblems*>(QStringLiteral("LiveProblems")); }
    // Waits until the check of the active document has shown its result.
    bool settle()
    {
        for (int i = 0; i < 400; ++i) {
            QTest::qWait(10);
            if (!live()->isBusy())
                return true;
        }
        return false;
    }
    QStringList shownCodes() const
    {
        QStringList out;
        for (const ShownProblem& p : live()->current())
            out << QStringLiteral("%1 %2").arg(p.line).arg(p.code);
        return out;
    }
    void typeAt(const QString& after, const QString& text)
    {
        ScriptEditor* e = m_w->ausgabe();
        const qsizetype at = e->wholeText().indexOf(after);
        QVERIFY2(at >= 0, qPrintable(after));
        e->setSelection(int(at + after.size()), int(at + after.size()));
        e->setSelText(text);
    }

    std::unique_ptr<TestUtil::IsolatedHome> m_home;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ScriptedPrompts> m_prompts;
    std::unique_ptr<VEK2> m_w;
};

void TstLiveProblems::init()
{
    m_home = std::make_unique<TestUtil::IsolatedHome>(); // with the grammar table and Externals.d
    m_prompts = std::make_unique<ScriptedPrompts>();
    Prompts::install(m_prompts.get());
    m_dir = std::make_unique<QTemporaryDir>();
    const QString from = TestUtil::fixtures(QStringLiteral("lint"));
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        const QString to = m_dir->path() + u'/' + QDir(from).relativeFilePath(f);
        QDir().mkpath(QFileInfo(to).absolutePath());
        QVERIFY(QFile::copy(f, to));
        QFile(to).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
    SymbolService& s = SymbolService::instance();
    s.clear();
    s.indexTree(path(QStringLiteral("Gothic.src")), Symbols::indexPath(m_home->file(QStringLiteral("Externals.d"))));
    s.waitForBuild();
    QVERIFY(s.index());
    m_w = std::make_unique<VEK2>();
    m_w->formLoad(CommandLine::parse({}));
    m_w->show();
    QVERIFY(live());
}

void TstLiveProblems::cleanup()
{
    m_w.reset();
    SymbolService::instance().clear();
    Prompts::install(nullptr);
    m_prompts.reset();
    m_dir.reset();
    m_home.reset();
}

void TstLiveProblems::followsTyping()
{
    QAction* item = m_w->findChild<QAction*>(QStringLiteral("mnuParserProbleme"));
    QVERIFY(item);
    item->trigger();
    QVERIFY(live()->dock()->isVisible());
    QVERIFY(item->isChecked());

    // The clean file speaks a line that another file speaks again: the window names
    // the later place.
    QVERIFY(open(QStringLiteral("Story/Dialoge/DIA_Clean.d")) >= 0);
    QVERIFY(settle());
    const QStringList clean {QStringLiteral("26 W007")};
    QCOMPARE(shownCodes(), clean);
    QCOMPARE(live()->probleme()->rowCount(), 1);

    // A misspelt call and a missing argument, typed into the body.
    typeAt(QStringLiteral("//Du.\r\n"), QStringLiteral("\tB_Sya(self);\r\n\tB_Count(1);\r\n"));
    QVERIFY(live()->isBusy()); // waits for the pause, the editor goes on
    QVERIFY(settle());
    QCOMPARE(shownCodes(), (clean + QStringList {QStringLiteral("28 W001"), QStringLiteral("29 W002")}));
    Probleme* view = live()->probleme();
    QCOMPARE(view->rowCount(), 3);
    QTreeWidgetItem* row = view->list()->topLevelItem(1);
    QCOMPARE(row->text(1), QStringLiteral("28"));
    QCOMPARE(row->text(2), QStringLiteral("2"));
    QCOMPARE(row->text(3), QStringLiteral("W001"));
    QCOMPARE(row->text(4), QStringLiteral("Unbekannter Name „B_Sya“"));

    // A syntax error further down; the text before it is still checked.
    typeAt(QStringLiteral("B_Count(1);\r\n"), QStringLiteral("\tcounter = ;\r\n"));
    QVERIFY(settle());
    QCOMPARE(shownCodes(),
             (clean + QStringList {QStringLiteral("28 W001"), QStringLiteral("29 W002"), QStringLiteral("30 E001")}));

    // Undone: the list is as before.
    ScriptEditor* e = m_w->ausgabe();
    while (e->canUndo() && shownCodes() != clean) {
        e->undo();
        QVERIFY(settle());
    }
    QCOMPARE(shownCodes(), clean);
    QCOMPARE(view->rowCount(), 1);

    // The window's state is remembered.
    item->trigger();
    QVERIFY(!live()->dock()->isVisible());
    QVERIFY(!item->isChecked());
}

void TstLiveProblems::marksInTheEditor()
{
    QVERIFY(open(QStringLiteral("Story/Dialoge/DIA_Mistakes.d")) >= 0);
    QVERIFY(settle());
    ScriptEditor* e = m_w->ausgabe();
    const QString text = e->wholeText();
    const int sya = int(text.indexOf(QStringLiteral("B_Sya")));
    const int brk = int(text.indexOf(QStringLiteral("B_Log(\"y\")")));
    auto indicator = [e](int indicator, int charOffset) {
        return e->SendScintilla(QsciScintillaBase::SCI_INDICATORVALUEAT, static_cast<unsigned long>(indicator),
                                static_cast<long>(e->toBytePos(charOffset)));
    };
    auto marker = [e](int line) { return e->SendScintilla(QsciScintillaBase::SCI_MARKERGET, static_cast<unsigned long>(line)); };
    // A warning: the name underlined, its line marked.
    QCOMPARE(indicator(LiveProblems::kWarningIndicator, sya), 1L);
    QCOMPARE(indicator(LiveProblems::kWarningIndicator, sya + 4), 1L);
    QCOMPARE(indicator(LiveProblems::kWarningIndicator, sya + 5), 0L);
    QCOMPARE(indicator(LiveProblems::kErrorIndicator, sya), 0L);
    QVERIFY(marker(13) & (1L << LiveProblems::kWarningMarker));
    QVERIFY(!(marker(10) & ((1L << LiveProblems::kWarningMarker) | (1L << LiveProblems::kErrorMarker))));
    // A syntax error: the token underlined as an error.
    QCOMPARE(indicator(LiveProblems::kErrorIndicator, brk), 1L);
    QVERIFY(marker(37) & (1L << LiveProblems::kErrorMarker));
    // Resting the mouse on it explains it; elsewhere nothing is said.
    QCOMPARE(live()->problemTextAt(sya + 2), QStringLiteral("W001: Unbekannter Name „B_Sya“"));
    QCOMPARE(live()->problemTextAt(sya - 3), QString());
    // The first place of a voice line spoken twice names the later one.
    const int first = int(text.indexOf(QStringLiteral("\"DIA_Test_Hallo_15_00\"")));
    QVERIFY(live()->problemTextAt(first + 3).contains(QStringLiteral("steht noch einmal in DIA_Mistakes.d:22")));

    // A fixed line loses its marks at the next check.
    e->setSelection(sya, sya + 5);
    e->setSelText(QStringLiteral("B_Say"));
    QVERIFY(settle());
    QCOMPARE(indicator(LiveProblems::kWarningIndicator, sya), 0L);
    QVERIFY(!(marker(13) & (1L << LiveProblems::kWarningMarker)));
}

void TstLiveProblems::staleResultDropped()
{
    QVERIFY(open(QStringLiteral("Story/Dialoge/DIA_Clean.d")) >= 0);
    QVERIFY(settle());
    QSignalSpy checked(live(), &LiveProblems::checked);
    typeAt(QStringLiteral("//Du.\r\n"), QStringLiteral("\tB_Sya(self, \"x\");\r\n"));
    m_w->ausgabe()->flushPendingChange();
    live()->checkNow();
    // Typed again before the running check could report: its result is for an old text.
    typeAt(QStringLiteral("B_Sya(self, \"x\");\r\n"), QStringLiteral("\tB_Count(1);\r\n"));
    m_w->ausgabe()->flushPendingChange();
    QVERIFY(settle());
    QVERIFY(checked.size() >= 2);
    QCOMPARE(checked.first().first().toBool(), false);
    QCOMPARE(checked.last().first().toBool(), true);
    QCOMPARE(shownCodes(), (QStringList {QStringLiteral("26 W007"), QStringLiteral("28 W001"), QStringLiteral("29 W002")}));
}

void TstLiveProblems::clickJumps()
{
    QVERIFY(open(QStringLiteral("Story/Dialoge/DIA_Mistakes.d")) >= 0);
    QVERIFY(settle());
    Probleme* view = live()->probleme();
    int row = -1;
    for (int i = 0; i < view->rowCount(); ++i)
        if (view->problemAt(i)->code == QLatin1String("W004"))
            row = i;
    QVERIFY(row >= 0);
    QTreeWidget* list = view->list();
    live()->dock()->show();
    QTest::qWait(50);
    const QRect r = list->visualItemRect(list->topLevelItem(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
    ScriptEditor* e = m_w->ausgabe();
    QCOMPARE(e->selText(), QStringLiteral("ARR"));
    QCOMPARE(e->selectionLine() + 1, 20);
}

void TstLiveProblems::wholeTree()
{
    QVERIFY(open(QStringLiteral("Story/Dialoge/DIA_Clean.d")) >= 0);
    QVERIFY(settle());
    QSignalSpy done(live(), &LiveProblems::treeChecked);
    live()->probleme()->findChild<QPushButton*>(QStringLiteral("cmdGanzerBaum"))->click();
    QVERIFY(done.wait(20000));
    Probleme* view = live()->probleme();
    QVERIFY(!view->list()->isColumnHidden(0));
    int row = -1;
    for (int i = 0; i < view->rowCount(); ++i)
        if (view->problemAt(i)->message.contains(QStringLiteral("„MAX“ ist schon deklariert")))
            row = i;
    QVERIFY(row >= 0);
    QCOMPARE(view->list()->topLevelItem(row)->text(0), QStringLiteral("DIA_Mistakes.d"));
    // DIA_Clean.d itself shows the first place of its voice line spoken twice.
    bool clean = false;
    for (int i = 0; i < view->rowCount(); ++i)
        clean = clean || view->problemAt(i)->path.endsWith(QLatin1String("DIA_Clean.d"));
    QVERIFY(clean);
    // A row of another file opens it at the place.
    view->activateRow(row);
    QCOMPARE(m_w->Get_Dateien(m_w->documents()->activeIndex(), 1), QStringLiteral("DIA_Mistakes.d"));
    QCOMPARE(m_w->ausgabe()->selText(), QStringLiteral("MAX"));
    QCOMPARE(m_w->ausgabe()->selectionLine() + 1, 34);
    // Back to the active document alone.
    view->findChild<QPushButton*>(QStringLiteral("cmdGanzerBaum"))->click();
    QVERIFY(settle());
    QVERIFY(view->list()->isColumnHidden(0));
    for (int i = 0; i < view->rowCount(); ++i)
        QVERIFY(view->problemAt(i)->path.endsWith(QLatin1String("DIA_Mistakes.d")));
}

void TstLiveProblems::documentWithoutFile()
{
    // Typing into the empty editor makes a document without a file: checked with the tree.
    ScriptEditor* e = m_w->ausgabe();
    e->setSelText(QStringLiteral("func void X() { B_Count(\"a\", 1); MAX = 2 };\r\n"));
    QTRY_COMPARE(m_w->Dateicount(), 0);
    QVERIFY(settle());
    QCOMPARE(shownCodes(), (QStringList {QStringLiteral("1 W003"), QStringLiteral("1 W004"), QStringLiteral("1 E001")}));

    // A source list is no script: nothing is said about it.
    QVERIFY(m_w->DateiOeffnen(path(QStringLiteral("Gothic.src")), QStringLiteral("Gothic.src")) >= 0);
    QVERIFY(settle());
    QCOMPARE(shownCodes(), QStringList());
    QCOMPARE(e->SendScintilla(QsciScintillaBase::SCI_INDICATORVALUEAT,
                              static_cast<unsigned long>(LiveProblems::kErrorIndicator), 0L),
             0L);
}

// A tree without the game's classes builds on scripts it does not hold: no name is
// called unknown there, every other check still runs, and the window says why.
void TstLiveProblems::partOfAMod()
{
    QVERIFY(open(QStringLiteral("Story/Dialoge/DIA_Mistakes.d")) >= 0);
    QVERIFY(settle());
    QVERIFY(shownCodes().contains(QStringLiteral("14 W001")));
    QVERIFY(shownCodes().contains(QStringLiteral("29 W005")));
    QCOMPARE(live()->probleme()->note(), QString());

    m_w.reset();
    QVERIFY(QFile::remove(path(QStringLiteral("_intern/Classes.d"))));
    SymbolService& s = SymbolService::instance();
    s.clear();
    s.indexTree(path(QStringLiteral("Gothic.src")), Symbols::indexPath(m_home->file(QStringLiteral("Externals.d"))));
    s.waitForBuild();
    m_w = std::make_unique<VEK2>();
    m_w->formLoad(CommandLine::parse({}));
    m_w->show();
    QVERIFY(open(QStringLiteral("Story/Dialoge/DIA_Mistakes.d")) >= 0);
    QVERIFY(settle());
    const QStringList codes = shownCodes();
    for (const QString& gone : {QStringLiteral("14 W001"), QStringLiteral("21 W001"), QStringLiteral("29 W005"),
                                QStringLiteral("45 W001")})
        QVERIFY2(!codes.contains(gone), qPrintable(codes.join(u',')));
    for (const QString& kept : {QStringLiteral("15 W002"), QStringLiteral("17 W003"), QStringLiteral("19 W004"),
                                QStringLiteral("22 W007"), QStringLiteral("33 W006"), QStringLiteral("38 E001")})
        QVERIFY2(codes.contains(kept), qPrintable(codes.join(u',')));
    QVERIFY2(live()->probleme()->note().contains(QStringLiteral("Unbekannte Namen werden nicht gemeldet")),
             qPrintable(live()->probleme()->note()));
}

QTEST_MAIN(TstLiveProblems)
#include "tst_liveproblems.moc"
