// The window "Dialogmanager" inside the main window: opened from "Einen Dialog
// erstellen" with the main window disabled, filled as a user fills it, "OK" puts the
// text into the document and the names into the store, coloured at once; every way of
// closing brings the main window back.
#include "app/commandline.h"
#include "widgets/prompts.h"
#include "app/vek2.h"
#include "documents/documentmanager.h"
#include "base/textcodec.h"
#include "editor/scripteditor.h"
#include "editors/dialogmanager.h"
#include "knowledge/highlighting.h"
#include "knowledge/keywordstore.h"
#include "testutil.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>
#include <Qsci/qscilexer.h>

namespace {

// Returns an empty array when the fixture cannot be read.
QByteArray readFixture(const QString& name)
{
    QFile f(TestUtil::fixtures(QStringLiteral("editors/dialog/") + name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList tabTexts(QTabWidget* t)
{
    QStringList out;
    for (int i = 0; i < t->count(); ++i)
        out << t->tabText(i);
    return out;
}

// Clicks the middle of the tab in the tab bar, so the switch takes the same path as a user's click
// rather than a direct setCurrentIndex.
void clickTab(QTabWidget* t, int index)
{
    QTest::mouseClick(t->tabBar(), Qt::LeftButton, {}, t->tabBar()->tabRect(index).center());
}

// SCI_COLOURISE from 0 to -1 styles the whole document first, so the style it reads is current.
// Styles are stored per byte, so the character offset is first converted with toBytePos; non-ASCII
// text before the offset would otherwise shift the result.
int styleAt(ScriptEditor* ed, int charOffset)
{
    ed->SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0, -1);
    return int(ed->SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, static_cast<unsigned long>(ed->toBytePos(charOffset))));
}

} // namespace

class TestDialogmanager : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void opensWithEveryControl();
    void fillAndOk();
    void okBeforeAusgabeWasOpened();
    void cancelAndClose();
    void errorBoxes();
    void screenshot();

private:
    // Triggers the main window's "PasteDialog" action and then searches the top-level widgets for
    // a visible window named "Dialogmanager". The editor is its own window and not modal, so it is
    // found this way; the result is nullptr if none is shown.
    Dialogmanager* open()
    {
        m_win->findChild<QAction*>(QStringLiteral("PasteDialog"))->trigger();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("Dialogmanager") && w->isVisible())
                return qobject_cast<Dialogmanager*>(w);
        return nullptr;
    }
    // A missing control ends the whole test program through qFatal, not just the current test.
    template <class T>
    T* control(Dialogmanager* d, const QString& name)
    {
        T* w = d->findChild<T*>(name);
        if (!w)
            qFatal("missing control %s", qPrintable(name));
        return w;
    }
    // Types text the way a user does (keys for plain ASCII, otherwise as a paste).
    void type(Dialogmanager* d, const QString& name, const QString& text)
    {
        auto* edit = control<QLineEdit>(d, name);
        edit->setFocus();
        // Everything is selected first, so typed keys replace any earlier text.
        edit->selectAll();
        // ascii starts out false for empty text, so "" goes through setText and clears the box.
        // "Lares" is typed key by key, while "Ωμέγα" is set in one go.
        bool ascii = !text.isEmpty();
        for (QChar c : text)
            ascii = ascii && c.unicode() >= 32 && c.unicode() < 127;
        if (ascii)
            QTest::keyClicks(edit, text);
        else
            edit->setText(text);
        QCOMPARE(edit->text(), text);
    }
    // Replays a case of the command-line fixtures through the widgets.
    void fill(Dialogmanager* d, const QJsonArray& steps)
    {
        for (const QJsonValue& v : steps) {
            const auto c = DialogModel::findControl(v[QLatin1String("field")].toString());
            QVERIFY(c);
            const QString name = DialogModel::objectName(*c);
            const QJsonValue value = v[QLatin1String("value")];
            switch (DialogModel::kindOf(c->field)) {
            case DialogModel::Kind::Text:
                type(d, name, value.toString());
                break;
            case DialogModel::Kind::Check: {
                auto* box = control<QCheckBox>(d, name);
                // The box is clicked only when its state differs from the value. The point 6
                // pixels from the left edge aims at the indicator.
                if (box->isChecked() != value.toBool())
                    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
                QCOMPARE(box->isChecked(), value.toBool());
                break;
            }
            case DialogModel::Kind::List: {
                auto* list = control<QComboBox>(d, name);
                // findText gives -1 for an entry that is not in the list. That clears the
                // selection, so the following QCOMPARE fails.
                list->setCurrentIndex(list->findText(value.toString()));
                QCOMPARE(list->currentText(), value.toString());
                break;
            }
            }
        }
    }
    // Writes the bytes to Dia.d in the isolated home and opens the file in the main window. It
    // returns DateiOeffnen's result, which the tests expect to be at least 0.
    int openFile(const QByteArray& bytes)
    {
        const QString p = m_home->file(QStringLiteral("Dia.d"));
        QFile f(p);
        if (!f.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(p));
        f.write(bytes);
        f.close();
        return m_win->DateiOeffnen(p, QStringLiteral("Dia.d"));
    }

    std::unique_ptr<TestUtil::IsolatedHome> m_home;
    std::unique_ptr<ScriptedPrompts> m_prompts;
    std::unique_ptr<VEK2> m_win;
};

// Each test gets a fresh home, a fresh set of prompts and a cleared keyword store holding only
// B_GiveXP, all set up before the main window is built and loaded with an empty command line.
void TestDialogmanager::init()
{
    m_home = std::make_unique<TestUtil::IsolatedHome>();
    m_prompts = std::make_unique<ScriptedPrompts>();
    KeywordStore::instance().clearAll();
    KeywordStore::instance().addFunc(QStringLiteral("B_GiveXP"), QStringLiteral("VOID"), QString());
    m_win = std::make_unique<VEK2>();
    m_win->formLoad(CommandLine::parse({}));
    m_win->resize(1000, 700);
    m_win->show();
}

// Tears down in reverse order of creation, destroying the window first and clearing the store
// again before the prompts and the home go.
void TestDialogmanager::cleanup()
{
    m_win.reset();
    KeywordStore::instance().clearAll();
    m_prompts.reset();
    m_home.reset();
}

void TestDialogmanager::opensWithEveryControl()
{
    QAction* paste = m_win->findChild<QAction*>(QStringLiteral("PasteDialog"));
    QVERIFY(paste->isEnabled());
    QPointer<Dialogmanager> d = open();
    QVERIFY(d);
    QVERIFY(d->isWindow());
    // The main window is disabled while the editor is open, yet the editor is not modal. The next
    // check shows that no modal widget is active.
    QVERIFY(!m_win->isEnabled());
    QVERIFY(d->isEnabled());
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(d->windowTitle(), QStringLiteral("Dialogmanager"));
    // Equal minimum and maximum sizes mean the window cannot be resized.
    QCOMPARE(d->minimumSize(), d->maximumSize());

    auto* sstab1 = control<QTabWidget>(d, QStringLiteral("SSTab1"));
    auto* sstab2 = control<QTabWidget>(d, QStringLiteral("SSTab2"));
    QCOMPARE(tabTexts(sstab1), QStringList({"Instance", "Befehle", "Ausgabe"}));
    QCOMPARE(tabTexts(sstab2), QStringList({"Info", "Choice 1", "Choice 2", "Choice 3", "Choice 4", "Choice 5"}));
    QCOMPARE(sstab1->currentIndex(), 0);
    QCOMPARE(sstab2->currentIndex(), 0);

    QStringList captions;
    for (QLabel* l : d->findChildren<QLabel*>())
        captions << l->text();
    for (const char* c : {"Name des NPCs", "Instance des NPCs", "Name des Dialogs", "nr", "Desciption", "Anzahl:"})
        QVERIFY2(captions.count(QString::fromUtf8(c)) == 1, c);
    QCOMPARE(captions.count(QStringLiteral("Die choice Endung:")), 6);
    QCOMPARE(captions.count(QStringLiteral("Description der Choice:")), 5);
    QCOMPARE(captions.count(QStringLiteral("\"")), 2);
    QVERIFY(control<QLabel>(d, QStringLiteral("AnzahlCaption"))->alignment() & Qt::AlignRight);
    QCOMPARE(control<QGroupBox>(d, QStringLiteral("Frame1"))->title(), QStringLiteral("_Condition"));
    const QList<std::pair<const char*, const char*>> checks = {{"Permanent", "Permanent"},  {"Important", "Important"},
                                                                {"If_know", "Npc_KnowsInfo"}, {"If_Has", "Npc_HasItems"},
                                                                {"If_Variable", "Variable"}, {"If_andere", "Andere"}};
    for (const auto& [name, text] : checks) {
        auto* box = control<QCheckBox>(d, QString::fromLatin1(name));
        QCOMPARE(box->text(), QString::fromLatin1(text));
        QVERIFY(!box->isChecked());
    }
    // The condition controls sit in the frame.
    auto* frame = control<QGroupBox>(d, QStringLiteral("Frame1"));
    for (const char* name : {"If_know", "Info", "If_Has", "item", "ItemAnzahl", "If_Variable", "Variable", "If_andere"})
        QVERIFY2(frame->isAncestorOf(control<QWidget>(d, QString::fromLatin1(name))), name);
    QVERIFY(frame->isAncestorOf(control<QLineEdit>(d, QStringLiteral("Überprüfung"))));

    // Every text control is an empty text box; the 60 speaker lists start at "self, other".
    for (const DialogModel::Control& c : DialogModel::allControls()) {
        const QString name = DialogModel::objectName(c);
        switch (DialogModel::kindOf(c.field)) {
        case DialogModel::Kind::Text:
            QCOMPARE(control<QLineEdit>(d, name)->text(), QString());
            break;
        case DialogModel::Kind::Check:
            control<QCheckBox>(d, name);
            break;
        case DialogModel::Kind::List: {
            auto* list = control<QComboBox>(d, name);
            QCOMPARE(list->count(), 2);
            QCOMPARE(list->itemText(0), QStringLiteral("self, other"));
            QCOMPARE(list->itemText(1), QStringLiteral("other,self"));
            QCOMPARE(list->currentText(), QStringLiteral("self, other"));
            QVERIFY(!list->isEditable());
            // Page p of SSTab2 holds the lines 10p .. 10p+9.
            QVERIFY(sstab2->widget(c.index / 10)->isAncestorOf(list));
            QVERIFY(sstab2->widget(c.index / 10)->isAncestorOf(control<QLineEdit>(d, QStringLiteral("Dialog_%1").arg(c.index))));
            break;
        }
        }
    }
    QVERIFY(!d->findChild<QLineEdit*>(QStringLiteral("Choice_text_0")));

    auto* ausgabe = control<ScriptEditor>(d, QStringLiteral("Ausgabe"));
    QVERIFY(ausgabe->lexer());
    QCOMPARE(QString::fromLatin1(ausgabe->lexer()->language()), QStringLiteral("Deadalus"));

    // The description's captions: quotes around Text1 unless it reads DIALOG_ENDE;
    // Important greys the caption.
    type(d, QStringLiteral("Text1"), QStringLiteral("DIALOG_ENDE"));
    QCOMPARE(control<QLabel>(d, QStringLiteral("QuoteLeft"))->text(), QString());
    QCOMPARE(control<QLabel>(d, QStringLiteral("QuoteRight"))->text(), QString());
    QTest::keyClick(control<QLineEdit>(d, QStringLiteral("Text1")), Qt::Key_Backspace);
    QCOMPARE(control<QLabel>(d, QStringLiteral("QuoteLeft"))->text(), QStringLiteral("\""));
    QCOMPARE(control<QLabel>(d, QStringLiteral("QuoteRight"))->text(), QStringLiteral("\""));
    QCOMPARE(d->model().Description(), QStringLiteral("\"DIALOG_END\""));
    auto* important = control<QCheckBox>(d, QStringLiteral("Important"));
    QVERIFY(control<QLabel>(d, QStringLiteral("DescriptionCaption"))->isEnabled());
    important->click();
    QVERIFY(!control<QLabel>(d, QStringLiteral("DescriptionCaption"))->isEnabled());
    important->click();
    QVERIFY(control<QLabel>(d, QStringLiteral("DescriptionCaption"))->isEnabled());

    // Closing destroys the editor. QTRY_VERIFY keeps the event loop running until the QPointer
    // turns null, and the main window must then be enabled again.
    d->close();
    QTRY_VERIFY(!d);
    QVERIFY(m_win->isEnabled());
}

void TestDialogmanager::fillAndOk()
{
    QVERIFY(openFile("// vorher\r\n// nachher\r\n") >= 0);
    ScriptEditor* doc = m_win->ausgabe();
    // "// vorher\r\n" is 11 characters long, so the caret sits at the start of the second line.
    // That is where the inserted text must appear.
    doc->setSelection(11, 11);

    QPointer<Dialogmanager> d = open();
    QVERIFY(d);
    const QJsonObject cases = QJsonDocument::fromJson(readFixture(QStringLiteral("cases.json"))).object();
    fill(d, cases.value(QLatin1String("choices_1_and_2"))[QLatin1String("steps")].toArray());
    const QString expected = TextCodec::decode(readFixture(QStringLiteral("choices_1_and_2.d")));

    // The text is made when the tab is opened by a click.
    auto* sstab1 = control<QTabWidget>(d, QStringLiteral("SSTab1"));
    auto* ausgabe = control<ScriptEditor>(d, QStringLiteral("Ausgabe"));
    // Clicking the "Befehle" tab generates nothing; the text appears only when "Ausgabe" is
    // opened.
    clickTab(sstab1, 1);
    QCOMPARE(ausgabe->wholeText(), QString());
    clickTab(sstab1, 2);
    QCOMPARE(ausgabe->wholeText(), expected);
    // Clicking it again keeps what the user wrote there.
    ausgabe->setSelection(0, 0);
    ausgabe->setSelText(QStringLiteral("// Lee\r\n"));
    // A second click on "Ausgabe" does not generate the text again, so the line the user added
    // stays in place.
    clickTab(sstab1, 2);
    QCOMPARE(ausgabe->wholeText(), QStringLiteral("// Lee\r\n") + expected);
    QVERIFY(m_prompts->records.isEmpty());

    // The list sizes before OK show where the new entries are appended. One instance and two
    // functions are expected, in that order.
    const qsizetype instances = KeywordStore::instance().InstanceList.size();
    const qsizetype functions = KeywordStore::instance().FuncList.size();
    QTest::mouseClick(control<QPushButton>(d, QStringLiteral("OK")), Qt::LeftButton);
    QTRY_VERIFY(!d);
    QVERIFY(m_win->isEnabled());

    // The text at the caret, the document marked changed.
    const QString inserted = QStringLiteral("// Lee\r\n") + expected;
    QCOMPARE(doc->wholeText(), QStringLiteral("// vorher\r\n") + inserted + QStringLiteral("// nachher\r\n"));
    QVERIFY(m_win->documents()->record(0).modified);

    // The three names at the end of their lists.
    const KeywordStore& store = KeywordStore::instance();
    QCOMPARE(store.InstanceList.size(), instances + 1);
    QCOMPARE(store.InstanceList.last().name, QStringLiteral("Dia_Lee_Frage"));
    QCOMPARE(store.InstanceList.last().parent, QStringLiteral("C_INFO"));
    QCOMPARE(store.FuncList.size(), functions + 2);
    QCOMPARE(store.FuncList[functions].name, QStringLiteral("Dia_Lee_Frage_condition"));
    QCOMPARE(store.FuncList[functions].returnType, QStringLiteral("INT"));
    QCOMPARE(store.FuncList[functions].signature, QString());
    QCOMPARE(store.FuncList[functions + 1].name, QStringLiteral("Dia_Lee_Frage_info"));
    QCOMPARE(store.FuncList[functions + 1].returnType, QStringLiteral("VOID"));
    QCOMPARE(store.FuncList[functions + 1].signature, QString());

    // Coloured in the document and offered by word completion at once.
    const LanguageDefinition& def = Highlighting::instance().daedalus();
    // A group's style number is its index in the Daedalus language definition plus one.
    const int instanceStyle = 1 + int(def.indexOf(QStringLiteral("Instancen")));
    const int funcStyle = 1 + int(def.indexOf(QStringLiteral("Func")));
    const QString text = doc->wholeText();
    QCOMPARE(styleAt(doc, int(text.indexOf(QLatin1String("Dia_Lee_Frage   (C_INFO)")))), instanceStyle);
    QCOMPARE(styleAt(doc, int(text.indexOf(QLatin1String("Dia_Lee_Frage_condition;")))), funcStyle);
    QCOMPARE(styleAt(doc, int(text.indexOf(QLatin1String("Dia_Lee_Frage_info;")))), funcStyle);
    // The choice functions were not recorded.
    QVERIFY(styleAt(doc, int(text.indexOf(QLatin1String("DIA_Lee_Frage_Ja ")) + 14)) != funcStyle);
    const QStringList& words = Highlighting::instance().completionWords();
    for (const char* name : {"Dia_Lee_Frage", "Dia_Lee_Frage_condition", "Dia_Lee_Frage_info"})
        QVERIFY2(words.contains(QString::fromLatin1(name)), name);
    // Places the caret at the end of the document and types a prefix. The completion list must
    // then offer the new names, with a Dia_Lee_Frage name first.
    doc->setSelection(int(text.size()), int(text.size()));
    doc->setFocus();
    QTest::keyClicks(doc, QStringLiteral("Dia_Lee_F"));
    QVERIFY(m_win->vorschlag()->count() >= 3);
    QVERIFY(m_win->vorschlag()->item(0)->text().startsWith(QLatin1String("Dia_Lee_Frage")));
}

void TestDialogmanager::okBeforeAusgabeWasOpened()
{
    // The selection covers "Auswahl" (characters 0 to 7). OK must leave it selected because
    // nothing was generated.
    QVERIFY(openFile("Auswahl bleibt\r\n") >= 0);
    ScriptEditor* doc = m_win->ausgabe();
    doc->setSelection(0, 7);
    QPointer<Dialogmanager> d = open();
    type(d, QStringLiteral("person"), QStringLiteral("Cord"));
    type(d, QStringLiteral("DiaName"), QStringLiteral("Ohne"));
    type(d, QStringLiteral("Dialog_0"), QStringLiteral("Nie gesehen."));
    QTest::mouseClick(control<QPushButton>(d, QStringLiteral("OK")), Qt::LeftButton);
    QTRY_VERIFY(!d);
    QVERIFY(m_win->isEnabled());
    // Nothing was generated: the document and its selection stay as they were ...
    QCOMPARE(doc->wholeText(), QStringLiteral("Auswahl bleibt\r\n"));
    QCOMPARE(doc->selText(), QStringLiteral("Auswahl"));
    QVERIFY(!m_win->documents()->record(0).modified);
    // ... but the names are recorded.
    const KeywordStore& store = KeywordStore::instance();
    // The names follow the person and dialog name, Dia_Cord_Ohne, just as "Lee" and "Frage" gave
    // Dia_Lee_Frage in fillAndOk.
    QCOMPARE(store.InstanceList.last().name, QStringLiteral("Dia_Cord_Ohne"));
    QCOMPARE(store.FuncList.last().name, QStringLiteral("Dia_Cord_Ohne_info"));
    QVERIFY(Highlighting::instance().completionWords().contains(QStringLiteral("Dia_Cord_Ohne_condition")));
}

void TestDialogmanager::cancelAndClose()
{
    QVERIFY(openFile("// Text\r\n") >= 0);
    const qsizetype instances = KeywordStore::instance().InstanceList.size();
    QPointer<Dialogmanager> d = open();
    type(d, QStringLiteral("person"), QStringLiteral("Lares"));
    // The text is generated by opening "Ausgabe", yet "Abbrechen" must insert nothing and record
    // no instance.
    clickTab(control<QTabWidget>(d, QStringLiteral("SSTab1")), 2);
    QTest::mouseClick(control<QPushButton>(d, QStringLiteral("Abbrechen")), Qt::LeftButton);
    QTRY_VERIFY(!d);
    QVERIFY(m_win->isEnabled());
    QCOMPARE(m_win->ausgabe()->wholeText(), QStringLiteral("// Text\r\n"));
    QCOMPARE(KeywordStore::instance().InstanceList.size(), instances);

    // The next opening starts afresh; the window's own close button also brings the
    // main window back.
    d = open();
    QVERIFY(d);
    QCOMPARE(control<QLineEdit>(d, QStringLiteral("person"))->text(), QString());
    QCOMPARE(control<QTabWidget>(d, QStringLiteral("SSTab1"))->currentIndex(), 0);
    QVERIFY(!m_win->isEnabled());
    d->close();
    QTRY_VERIFY(!d);
    QVERIFY(m_win->isEnabled());

    // The main window's closing takes the open editor with it.
    d = open();
    QVERIFY(d);
    // This is checked without waiting: destroying the main window takes the editor with it in the
    // same call.
    m_win.reset();
    QVERIFY(!d);
}

void TestDialogmanager::errorBoxes()
{
    QPointer<Dialogmanager> d = open();
    type(d, QStringLiteral("person"), QStringLiteral("Lares"));
    type(d, QStringLiteral("choice_1"), QStringLiteral("Ja"));
    // 300 characters are more than the part limit of 200 set below, so building the parts fails on
    // the next opening of "Ausgabe".
    type(d, QStringLiteral("Dialog_12"), QString(300, u'x'));
    // Parts larger than the limit cannot be built (lowered here from the size of the
    // largest script the editor opens).
    d->model().setPartLimit(200);
    clickTab(control<QTabWidget>(d, QStringLiteral("SSTab1")), 2);
    // Both parts fail, so two critical boxes appear in this order. The output keeps only the "\n"
    // between the parts, just as the tool prints it in tst_dialog_cli.
    QCOMPARE(m_prompts->messages(), QStringList({QStringLiteral("Fehler im erstellen des Instancenteils."),
                                                 QStringLiteral("Fehler im erstellen des Befehlsteils: 1 , 2")}));
    for (const ScriptedPrompts::Record& r : m_prompts->records)
        QCOMPARE(r.icon, Prompts::Icon::Critical);
    QCOMPARE(control<ScriptEditor>(d, QStringLiteral("Ausgabe"))->wholeText(), QStringLiteral("\n"));
    d->close();
    QTRY_VERIFY(!d);
    QVERIFY(m_win->isEnabled());
}

// Runs only when VELMORA_SCREENSHOTS names a folder. It fills the "all_conditions" case and saves
// one picture for each tab of SSTab1, waiting 50 ms after each switch before grabbing.
void TestDialogmanager::screenshot()
{
    const QString dir = qEnvironmentVariable("VELMORA_SCREENSHOTS");
    if (dir.isEmpty())
        QSKIP("set VELMORA_SCREENSHOTS to a folder to save pictures of the dialog editor");
    QPointer<Dialogmanager> d = open();
    const QJsonObject cases = QJsonDocument::fromJson(readFixture(QStringLiteral("cases.json"))).object();
    fill(d, cases.value(QLatin1String("all_conditions"))[QLatin1String("steps")].toArray());
    auto* sstab1 = control<QTabWidget>(d, QStringLiteral("SSTab1"));
    for (int i = 0; i < 3; ++i) {
        sstab1->setCurrentIndex(i);
        QTest::qWait(50);
        QVERIFY(d->grab().save(dir + QStringLiteral("/dialogmanager_%1.png").arg(i)));
    }
    d->close();
}

QTEST_MAIN(TestDialogmanager)
#include "tst_dialogmanager.moc"
