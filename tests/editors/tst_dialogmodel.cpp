// The dialog editor's form model: whole generated texts for a table of forms, the
// description rule, when the text is made, the control names and the error boxes.
#include "base/textcodec.h"
#include "editors/dialogmodel.h"
#include "testutil.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

namespace {

using Control = DialogModel::Control;
using Field = DialogModel::Field;
using Tab = DialogModel::Tab;

// Reads a file from the dialog fixtures as raw bytes; a file that cannot be opened yields an empty
// array, which the callers treat as a failure (see the QVERIFY2 in wholeTexts_data).
QByteArray readFixture(const QString& name)
{
    QFile f(TestUtil::fixtures(QStringLiteral("editors/dialog/") + name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Turns a control name into its control through findControl; an unknown name aborts the whole test
// run with qFatal instead of failing one row, so a misspelt name in cases.json or in a test stops
// everything.
Control control(const QString& name)
{
    const auto c = DialogModel::findControl(name);
    if (!c)
        qFatal("unknown control in a test case: %s", qPrintable(name));
    return *c;
}

// Replays a case's steps the way the form's controls hand them over.
void replay(DialogModel& m, const QJsonArray& steps)
{
    // Each step is an object with "field" and "value". The kind of the control's field picks the
    // setter: Text passes the value as a string, Check as a bool, and List passes the text through
    // speakerFromText.
    for (const QJsonValue& v : steps) {
        const Control c = control(v[QLatin1String("field")].toString());
        const QJsonValue value = v[QLatin1String("value")];
        switch (DialogModel::kindOf(c.field)) {
        case DialogModel::Kind::Text:
            m.setText(c, value.toString());
            break;
        case DialogModel::Kind::Check:
            m.setChecked(c, value.toBool());
            break;
        case DialogModel::Kind::List:
            m.setSpeaker(c, *DialogModel::speakerFromText(value.toString()));
            break;
        }
    }
}

// The generated text of a form: open "Ausgabe" from "Instance".
QString generated(DialogModel& m, QStringList* errors = nullptr)
{
    // Opening Instance first makes sure Ausgabe is then opened from another tab, because only that
    // builds the text anew (see textIsMadeOnlyWhenAusgabeIsOpenedFromAnotherTab). Any error boxes
    // raised by the build are appended to errors when it is given.
    m.openTab(Tab::Instance);
    m.openTab(Tab::Ausgabe, errors);
    return m.ausgabe();
}

} // namespace

class TestDialogModel : public QObject {
    Q_OBJECT
private slots:
    void wholeTexts_data();
    void wholeTexts();
    void descriptionRule_data();
    void descriptionRule();
    void textIsMadeOnlyWhenAusgabeIsOpenedFromAnotherTab();
    void controlNames_data();
    void controlNames();
    void everyControlByItsName();
    void freshForm();
    void storeNames();
    void failedParts_data();
    void failedParts();
};

// One row per key of cases.json: the key names the row and the expected text file "<key>.d", and
// the key's "steps" array is replayed. The expected bytes are decoded with TextCodec so they
// compare as QString with the generated text.
void TestDialogModel::wholeTexts_data()
{
    QTest::addColumn<QJsonArray>("steps");
    QTest::addColumn<QString>("expected");
    const QJsonObject cases = QJsonDocument::fromJson(readFixture(QStringLiteral("cases.json"))).object();
    // A QVERIFY in a _data function fails the whole test, so an empty or unreadable cases.json
    // cannot pass with zero rows.
    QVERIFY(!cases.isEmpty());
    for (auto it = cases.begin(); it != cases.end(); ++it) {
        const QByteArray expected = readFixture(it.key() + QStringLiteral(".d"));
        QVERIFY2(!expected.isEmpty(), qPrintable(it.key()));
        QTest::newRow(qPrintable(it.key())) << it.value()[QLatin1String("steps")].toArray() << TextCodec::decode(expected);
    }
}

// Replays a case on a fresh model, requires that no error box was raised, and compares the
// generated text with the expected file.
void TestDialogModel::wholeTexts()
{
    QFETCH(QJsonArray, steps);
    QFETCH(QString, expected);
    DialogModel m;
    replay(m, steps);
    QStringList errors;
    const QString text = generated(m, &errors);
    QCOMPARE(errors, QStringList());
    // Line by line first, so that a failure names the line.
    const QStringList got = text.split(QLatin1String("\r\n"));
    const QStringList want = expected.split(QLatin1String("\r\n"));
    // Compares only up to the shorter of the two line lists; a missing or extra line is caught by
    // the whole-text comparison that follows.
    for (qsizetype i = 0; i < qMin(got.size(), want.size()); ++i)
        QCOMPARE(got[i], want[i]);
    // Also catches differences the CR LF split hides, such as a bare LF inside a line.
    QCOMPARE(text, expected);
}

// Columns: the Text1 value, the expected Description() and the expected quote caption. Only the
// exact text DIALOG_ENDE is written bare with an empty caption. Any other value, including one
// differing in case, blanks or a suffix, is wrapped in quotes and the caption is a quote. Quotes
// typed by the user are kept, so "x" with its quotes becomes ""x"".
void TestDialogModel::descriptionRule_data()
{
    QTest::addColumn<QString>("text1");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("quote");
    QTest::newRow("empty") << "" << "\"\"" << "\"";
    QTest::newRow("text") << "Wer bist du?" << "\"Wer bist du?\"" << "\"";
    QTest::newRow("typed quotes stay") << "\"x\"" << "\"\"x\"\"" << "\"";
    QTest::newRow("DIALOG_ENDE") << "DIALOG_ENDE" << "DIALOG_ENDE" << "";
    QTest::newRow("other case") << "Dialog_Ende" << "\"Dialog_Ende\"" << "\"";
    QTest::newRow("leading blank") << " DIALOG_ENDE" << "\" DIALOG_ENDE\"" << "\"";
    QTest::newRow("trailing blank") << "DIALOG_ENDE " << "\"DIALOG_ENDE \"" << "\"";
    QTest::newRow("longer") << "DIALOG_ENDE2" << "\"DIALOG_ENDE2\"" << "\"";
}

void TestDialogModel::descriptionRule()
{
    QFETCH(QString, text1);
    QFETCH(QString, description);
    QFETCH(QString, quote);
    DialogModel m;
    // The captions follow every change of Text1, back and forth.
    m.setText(control(QStringLiteral("Text1")), QStringLiteral("DIALOG_ENDE"));
    m.setText(control(QStringLiteral("Text1")), text1);
    QCOMPARE(m.Description(), description);
    QCOMPARE(m.quoteCaption(), quote);
    // The description line sits between CR LF pairs, indented by three blanks, with "description"
    // padded to the "=" and closed by a semicolon.
    QVERIFY(generated(m).contains(QStringLiteral("\r\n   description    = ") + description + QStringLiteral(";\r\n")));
    // Important leaves the line out and greys its caption; unticking brings both back.
    m.setChecked(control(QStringLiteral("Important")), true);
    // With Important ticked the description caption is greyed and no description line is written
    // at all.
    QVERIFY(!m.descriptionCaptionEnabled());
    QVERIFY(!generated(m).contains(QStringLiteral("description")));
    m.setChecked(control(QStringLiteral("Important")), false);
    QVERIFY(m.descriptionCaptionEnabled());
    QVERIFY(generated(m).contains(QStringLiteral("description    = ") + description));
}

// openTab returns true only when it has just rebuilt the Ausgabe text, which happens when Ausgabe
// is entered from Instance or Befehle.
void TestDialogModel::textIsMadeOnlyWhenAusgabeIsOpenedFromAnotherTab()
{
    DialogModel m;
    const Control dia = control(QStringLiteral("DiaName"));
    QCOMPARE(m.currentTab(), Tab::Instance);
    // A fresh model starts on Instance with an empty Ausgabe.
    QCOMPARE(m.ausgabe(), QString());
    m.setText(dia, QStringLiteral("Eins"));
    // Moving to Befehle builds nothing, so Ausgabe stays empty after the edit.
    QVERIFY(!m.openTab(Tab::Befehle));
    QCOMPARE(m.ausgabe(), QString());

    QVERIFY(m.openTab(Tab::Ausgabe));
    const QString first = m.ausgabe();
    QVERIFY(first.contains(QStringLiteral("INSTANCE Dia__Eins   (C_INFO)")));
    // The join: the instance part's last empty line, one LF, the first function.
    QVERIFY(first.contains(QStringLiteral("};\r\n\r\n\nFUNC VOID Dia__Eins_info ()\r\n")));
    // The number of '\n' minus the number of CR LF pairs counts the bare LFs; exactly one is
    // allowed, the join between the two parts.
    QCOMPARE(first.count(u'\n') - first.count(QLatin1String("\r\n")), 1);

    // Staying on the tab or opening it again changes nothing; edits made there stay.
    m.setText(dia, QStringLiteral("Zwei"));
    QVERIFY(!m.openTab(Tab::Ausgabe));
    QCOMPARE(m.ausgabe(), first);
    // setAusgabe stands for typing in Ausgabe; the hand edit survives reopening the tab it is on.
    m.setAusgabe(first + QStringLiteral("// von Hand\r\n"));
    QVERIFY(!m.openTab(Tab::Ausgabe));
    QCOMPARE(m.ausgabe(), first + QStringLiteral("// von Hand\r\n"));

    // Leaving and coming back makes it anew, from either tab.
    QVERIFY(!m.openTab(Tab::Instance));
    QCOMPARE(m.ausgabe(), first + QStringLiteral("// von Hand\r\n"));
    QVERIFY(m.openTab(Tab::Ausgabe));
    QVERIFY(m.ausgabe().contains(QStringLiteral("INSTANCE Dia__Zwei   (C_INFO)")));
    m.setText(dia, QStringLiteral("Drei"));
    // The same holds when Ausgabe is reached from Befehle: the latest DiaName (Drei) appears.
    m.openTab(Tab::Befehle);
    QVERIFY(m.openTab(Tab::Ausgabe));
    QVERIFY(m.ausgabe().contains(QStringLiteral("INSTANCE Dia__Drei   (C_INFO)")));
}

// Known rows give the name, the field as an int, the index and the widget object name, in which
// "(n)" becomes "_n". The index ranges shown are choice 0 to 5, Choice_text 1 to 5 and Dialog 0 to
// 59. Names are case-sensitive, so "Person" and "dialog(1)" are unknown, and "Überprüfung" is kept
// with its umlauts.
void TestDialogModel::controlNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("known");
    QTest::addColumn<int>("field");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("objectName");
    auto known = [](const char* name, Field f, int index, const char* object) {
        QTest::newRow(name) << QString::fromUtf8(name) << true << int(f) << index << QString::fromUtf8(object);
    };
    known("person", Field::person, 0, "person");
    known("Überprüfung", Field::Ueberpruefung, 0, "Überprüfung");
    known("If_andere", Field::If_andere, 0, "If_andere");
    known("choice(0)", Field::choice, 0, "choice_0");
    known("choice(5)", Field::choice, 5, "choice_5");
    known("Choice_text(1)", Field::Choice_text, 1, "Choice_text_1");
    known("Choice_text(5)", Field::Choice_text, 5, "Choice_text_5");
    known("Dialog(0)", Field::Dialog, 0, "Dialog_0");
    known("Dialog(59)", Field::Dialog, 59, "Dialog_59");
    known("SO(37)", Field::SO, 37, "SO_37");
    // Unknown names include wrong case, a missing or empty index, an index out of range, a sign, a
    // leading zero or a blank in the index, junk after the parenthesis, an index on a single
    // control, and names of members that are not controls. Their field, index and objectName
    // columns are never fetched.
    for (const char* unknown : {"", "Person", "PERSON", "Ueberpruefung", "Description", "Ausgabe", "choice", "choice()",
                                "choice(6)", "Choice_text(0)", "Choice_text(6)", "Dialog(60)", "Dialog(-1)", "Dialog(+1)",
                                "Dialog(03)", "Dialog( 3)", "Dialog(3 )", "Dialog(3", "Dialog3)", "SO(1)x", "SO(1.0)",
                                "dialog(1)", "SO(100)", "person(0)"})
        QTest::newRow(qPrintable(QStringLiteral("unknown '%1'").arg(QString::fromUtf8(unknown))))
            << QString::fromUtf8(unknown) << false << 0 << 0 << QString();
}

void TestDialogModel::controlNames()
{
    QFETCH(QString, name);
    QFETCH(bool, known);
    const auto c = DialogModel::findControl(name);
    // findControl returns an optional, and whether it is set must match the row's known column.
    QCOMPARE(bool(c), known);
    if (!known)
        return;
    QFETCH(int, field);
    QFETCH(int, index);
    QFETCH(QString, objectName);
    QCOMPARE(int(c->field), field);
    QCOMPARE(c->index, index);
    // Naming the control found must give back the exact name it was found by.
    QCOMPARE(DialogModel::controlName(*c), name);
    QCOMPARE(DialogModel::objectName(*c), objectName);
}

void TestDialogModel::everyControlByItsName()
{
    // Every control is found by its name, and setting one reads back on it alone.
    const QList<Control> all = DialogModel::allControls();
    // The full set is 147 controls: sixteen single ones plus 6 choice, 5 Choice_text, 60 Dialog
    // and 60 more.
    QCOMPARE(all.size(), 16 + 6 + 5 + 60 + 60);
    DialogModel m;
    for (const Control& c : all) {
        // Each controlName has to be found again as the very same control, field and index both.
        QCOMPARE(DialogModel::findControl(DialogModel::controlName(c)), std::optional<Control>(c));
        switch (DialogModel::kindOf(c.field)) {
        case DialogModel::Kind::Text:
            m.setText(c, DialogModel::controlName(c));
            break;
        case DialogModel::Kind::Check:
            m.setChecked(c, true);
            break;
        case DialogModel::Kind::List:
            // Alternating the speaker by index parity gives neighbouring lists different values,
            // so two lists sharing one slot would read back wrongly.
            m.setSpeaker(c, c.index % 2 ? DialogModel::Speaker::OtherSelf : DialogModel::Speaker::SelfOther);
            break;
        }
    }
    // Values are read only after every control has been set, so a setter writing into another
    // control's slot would overwrite a value that has already been set and show up here.
    for (const Control& c : all) {
        switch (DialogModel::kindOf(c.field)) {
        case DialogModel::Kind::Text:
            QCOMPARE(m.text(c), DialogModel::controlName(c));
            break;
        case DialogModel::Kind::Check:
            QVERIFY(m.checked(c));
            break;
        case DialogModel::Kind::List:
            QCOMPARE(m.speaker(c), c.index % 2 ? DialogModel::Speaker::OtherSelf : DialogModel::Speaker::SelfOther);
            break;
        }
    }
}

// Every getter is asked for every control whatever its kind: a fresh form has no text, no ticks
// and SelfOther in each list.
void TestDialogModel::freshForm()
{
    DialogModel m;
    for (const Control& c : DialogModel::allControls()) {
        QCOMPARE(m.text(c), QString());
        QVERIFY(!m.checked(c));
        QCOMPARE(m.speaker(c), DialogModel::Speaker::SelfOther);
    }
    // The two list texts differ in spacing, "self, other" with a blank and "other,self" without
    // it. speakerFromText accepts only these exact texts and rejects swapped spacing, other case
    // and the empty string.
    QCOMPARE(DialogModel::speakerText(DialogModel::Speaker::SelfOther), QStringLiteral("self, other"));
    QCOMPARE(DialogModel::speakerText(DialogModel::Speaker::OtherSelf), QStringLiteral("other,self"));
    for (const char* entry : {"self,other", "other, self", "Self, Other", ""})
        QVERIFY(!DialogModel::speakerFromText(QString::fromLatin1(entry)));
    QCOMPARE(m.quoteCaption(), QStringLiteral("\""));
    QVERIFY(m.descriptionCaptionEnabled());
}

// The names are built as "Dia_" + person + "_" + DiaName, with the condition and info names adding
// "_condition" and "_info". For example, Lares and Hallo give Dia_Lares_Hallo.
void TestDialogModel::storeNames()
{
    DialogModel m;
    m.setText(control(QStringLiteral("person")), QStringLiteral("Lares"));
    m.setText(control(QStringLiteral("DiaName")), QStringLiteral("Hallo"));
    // The page-0 suffix names the information function only in the text.
    m.setText(control(QStringLiteral("choice(0)")), QStringLiteral("X"));
    // Setting choice(0) does not change the stored names.
    QCOMPARE(m.instanceName(), QStringLiteral("Dia_Lares_Hallo"));
    QCOMPARE(m.conditionName(), QStringLiteral("Dia_Lares_Hallo_condition"));
    QCOMPARE(m.infoName(), QStringLiteral("Dia_Lares_Hallo_info"));
}

// Each step is "name=value", and a value "#N" expands to N letters 'x', so "#3000" exceeds the
// part limit of 2000 that failedParts sets. The expected messages pair Dialog(13) with "1 , 3",
// Choice_text(2) with "0 , 10" and the third 900-letter line, Dialog(8), with "0 , 8".
void TestDialogModel::failedParts_data()
{
    QTest::addColumn<QStringList>("steps"); // name=value pairs; a value "#N" is N letters
    QTest::addColumn<QStringList>("errors");
    QTest::addColumn<bool>("instanceEmpty");
    QTest::addColumn<bool>("functionsEmpty");
    const QString big = QStringLiteral("#3000");
    QTest::newRow("long description") << QStringList {QStringLiteral("Text1=") + big}
                                      << QStringList {QStringLiteral("Fehler im erstellen des Instancenteils.")} << true
                                      << false;
    // Ticking Important leaves the description out, so the same long Text1 no longer fails.
    QTest::newRow("long description, Important ticked")
        << QStringList {QStringLiteral("Text1=") + big, QStringLiteral("Important=1")} << QStringList {} << false << false;
    // Überprüfung is only written, and so only able to fail, while If_andere is ticked.
    QTest::newRow("long condition")
        << QStringList {QStringLiteral("If_andere=1"), QStringLiteral("Überprüfung=") + big}
        << QStringList {QStringLiteral("Fehler im erstellen des Instancenteils.")} << true << false;
    QTest::newRow("long unticked condition")
        << QStringList {QStringLiteral("Überprüfung=") + big} << QStringList {} << false << false;
    QTest::newRow("long line on page 1")
        << QStringList {QStringLiteral("choice(1)=Ja"), QStringLiteral("Dialog(13)=") + big}
        << QStringList {QStringLiteral("Fehler im erstellen des Befehlsteils: 1 , 3")} << false << true;
    // A long Dialog(59) raises nothing when no choice sets up its page.
    QTest::newRow("long line on an unwritten page")
        << QStringList {QStringLiteral("Dialog(59)=") + big} << QStringList {} << false << false;
    QTest::newRow("long choice text")
        << QStringList {QStringLiteral("choice(2)=Nein"), QStringLiteral("Choice_text(2)=") + big}
        << QStringList {QStringLiteral("Fehler im erstellen des Befehlsteils: 0 , 10")} << false << true;
    QTest::newRow("many lines add up on page 0")
        << QStringList {QStringLiteral("Dialog(0)=#900"), QStringLiteral("Dialog(4)=#900"),
                        QStringLiteral("Dialog(8)=#900")}
        << QStringList {QStringLiteral("Fehler im erstellen des Befehlsteils: 0 , 8")} << false << true;
    // person goes into both parts, so both fail. The instance error comes first, and the functions
    // error reports "0 , 0".
    QTest::newRow("long person: both parts, instance first")
        << QStringList {QStringLiteral("person=") + big}
        << QStringList {QStringLiteral("Fehler im erstellen des Instancenteils."),
                        QStringLiteral("Fehler im erstellen des Befehlsteils: 0 , 0")}
        << true << true;
}

void TestDialogModel::failedParts()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, errors);
    QFETCH(bool, instanceEmpty);
    QFETCH(bool, functionsEmpty);
    DialogModel m;
    // The limit is set before any step so that every build in this test measures against 2000.
    m.setPartLimit(2000);
    for (const QString& s : steps) {
        // Splits at the first '='. A Check control counts as ticked only when its value is exactly
        // "1"; every other control receives the value as text.
        const qsizetype eq = s.indexOf(u'=');
        const Control c = control(s.left(eq));
        QString value = s.mid(eq + 1);
        if (value.startsWith(u'#'))
            value = QString(value.mid(1).toInt(), u'x');
        if (DialogModel::kindOf(c.field) == DialogModel::Kind::Check)
            m.setChecked(c, value == QLatin1String("1"));
        else
            m.setText(c, value);
    }
    QStringList raised;
    const QString text = generated(m, &raised);
    QCOMPARE(raised, errors);
    // The two parts are built again directly to check their failed flags and their texts apart
    // from the joined Ausgabe.
    const DialogModel::Part instance = m.BuildInfoInstance();
    const DialogModel::Part functions = m.BuildInfoFunctions();
    QCOMPARE(instance.failed, instanceEmpty);
    QCOMPARE(functions.failed, functionsEmpty);
    QCOMPARE(instance.text.isEmpty(), instanceEmpty);
    QCOMPARE(functions.text.isEmpty(), functionsEmpty);
    // Even a part that did not fail stays within the limit.
    QVERIFY(instance.text.size() <= 2000 && functions.text.size() <= 2000);
    // A failed part is empty; the LF between the parts stays.
    QCOMPARE(text, instance.text + u'\n' + functions.text);
}

QTEST_MAIN(TestDialogModel)
#include "tst_dialogmodel.moc"
