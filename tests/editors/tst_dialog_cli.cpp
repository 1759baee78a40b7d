// velmora-cli generate dialog: steps in, the text of the tab "Ausgabe" out as
// Windows-1252; bad input exits 1 with nothing on standard output, an error box of the
// form exits 3.
#include "testutil.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtTest>

namespace {

// The path is joined at compile time from VELMORA_BUILD_DIR, "/bin/velmora-cli" and
// VELMORA_EXE_SUFFIX. initTestCase skips the whole test when no file exists there, so an unbuilt
// tool is reported as a skip, not as a failure.
QString cli()
{
    return QStringLiteral(VELMORA_BUILD_DIR "/bin/velmora-cli" VELMORA_EXE_SUFFIX);
}

// code stays -1 unless the process ended normally. A crash therefore never matches the exit codes
// 0, 1 or 3 that the tests expect.
struct Run {
    int code = -1;
    QByteArray out, err;
};

// Runs the tool once with the arguments "generate dialog" and hands it input on standard input. It
// waits up to 120 s and collects both output streams only after the process has ended.
Run generateDialog(const QByteArray& input)
{
    QProcess p;
    p.start(cli(), {QStringLiteral("generate"), QStringLiteral("dialog")});
    p.waitForStarted();
    p.write(input);
    // Closing the write channel gives the tool end of input. Without it the tool keeps waiting and
    // the run ends only at the timeout. With empty input the tool sees an immediate end of input,
    // which the data table expects to produce the empty form.
    p.closeWriteChannel();
    p.waitForFinished(120000);
    // exitCode() is used only for a normal exit; a crash is reported as -1.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
            p.readAllStandardError()};
}

// Returns an empty array when the fixture cannot be opened. writesTheFormsText rejects an empty
// expected text, so a missing .d file fails the row instead of comparing empty with empty.
QByteArray readFixture(const QString& name)
{
    QFile f(TestUtil::fixtures(QStringLiteral("editors/dialog/") + name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Wraps the steps in the top-level object the tool reads, in compact form. For example,
// steps({step("nr", "1")}) gives {"steps":[{"field":"nr","value":"1"}]}.
QByteArray steps(const QJsonArray& list)
{
    return QJsonDocument(QJsonObject {{QStringLiteral("steps"), list}}).toJson(QJsonDocument::Compact);
}

// value is a QJsonValue, so rows can pass numbers, booleans or null to reach the tool's type
// checks.
QJsonObject step(const QString& field, const QJsonValue& value)
{
    return QJsonObject {{QStringLiteral("field"), field}, {QStringLiteral("value"), value}};
}

} // namespace

class TestDialogCli : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void writesTheFormsText_data();
    void writesTheFormsText();
    void refusesBadInput_data();
    void refusesBadInput();
    void errorBoxExitsThree();
};

void TestDialogCli::initTestCase()
{
    if (!QFile::exists(cli()))
        QSKIP("velmora-cli is not built");
}

// Each key of cases.json names a row. Its object, written out as JSON, is the input, and the file
// "<key>.d" holds the expected bytes. The QVERIFY stops the test when cases.json is missing or not
// an object with entries.
void TestDialogCli::writesTheFormsText_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("expected");
    const QJsonObject cases = QJsonDocument::fromJson(readFixture(QStringLiteral("cases.json"))).object();
    QVERIFY(!cases.isEmpty());
    for (auto it = cases.begin(); it != cases.end(); ++it)
        QTest::newRow(qPrintable(it.key())) << QJsonDocument(it.value().toObject()).toJson()
                                            << readFixture(it.key() + QStringLiteral(".d"));
    // Empty input is an empty form, as {} and {"steps": []} are.
    for (const char* empty : {"", " \n", "{}", "{\"steps\": []}"})
        QTest::newRow(qPrintable(QStringLiteral("empty form from '%1'").arg(QString::fromLatin1(empty).trimmed())))
            << QByteArray(empty) << readFixture(QStringLiteral("empty_form.d"));
    // A character Windows-1252 lacks is harmless where the text does not write it.
    QTest::newRow("unwritten page with a foreign character")
        << steps({step(QStringLiteral("Dialog(10)"), QStringLiteral("Ωμέγα"))}) << readFixture(QStringLiteral("empty_form.d"));
}

// The comparisons are byte for byte, so the Windows-1252 encoding and the line endings of the
// fixtures must match exactly. Standard error is checked first, so that a tool message shows up in
// the failure before the exit code does.
void TestDialogCli::writesTheFormsText()
{
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, expected);
    QVERIFY(!expected.isEmpty());
    const Run r = generateDialog(input);
    QCOMPARE(r.err, QByteArray());
    QCOMPARE(r.code, 0);
    QCOMPARE(r.out, expected);
}

// message is a substring that standard error must contain. Step numbers in the messages count from
// 1, and control names are matched with their exact case.
void TestDialogCli::refusesBadInput_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("message");
    QTest::newRow("not JSON") << QByteArray("{\"steps\": [") << "kein gültiges JSON";
    QTest::newRow("an array") << QByteArray("[]") << "JSON-Objekt";
    QTest::newRow("unknown key") << QByteArray(R"({"steps": [], "tab": 2})") << "Unbekanntes Feld \"tab\"";
    QTest::newRow("steps not a list") << QByteArray(R"({"steps": {"field": "nr"}})") << "Liste von Schritten";
    QTest::newRow("step not an object") << QByteArray(R"({"steps": ["nr"]})") << "Schritt 1: Ein Schritt muss ein Objekt";
    QTest::newRow("field missing") << QByteArray(R"({"steps": [{"value": "1"}]})") << "Schritt 1: Das Feld \"field\" fehlt.";
    QTest::newRow("field not text") << QByteArray(R"({"steps": [{"field": 3, "value": "1"}]})")
                                    << "Schritt 1: Das Feld \"field\" muss";
    QTest::newRow("value missing") << QByteArray(R"({"steps": [{"field": "nr"}]})") << "Schritt 1: Das Feld \"value\" fehlt.";
    QTest::newRow("extra key in a step") << QByteArray(R"({"steps": [{"field": "nr", "value": "1", "tab": 1}]})")
                                         << "Schritt 1: Unbekanntes Feld \"tab\"";
    // The first step is valid, so the error has to name the second step as "Schritt 2".
    QTest::newRow("unknown control, second step")
        << steps({step(QStringLiteral("nr"), QStringLiteral("1")), step(QStringLiteral("Dialog(60)"), QStringLiteral("x"))})
        << "Schritt 2: Unbekanntes Steuerelement \"Dialog(60)\".";
    // Page 0 of the choices is the Info page, which has no choice text. The dialog window likewise
    // has no Choice_text_0 control.
    QTest::newRow("no choice text on page 0") << steps({step(QStringLiteral("Choice_text(0)"), QStringLiteral("x"))})
                                              << "Unbekanntes Steuerelement \"Choice_text(0)\"";
    QTest::newRow("control name in another case") << steps({step(QStringLiteral("Person"), QStringLiteral("x"))})
                                                  << "Unbekanntes Steuerelement \"Person\"";
    QTest::newRow("number for a text box") << steps({step(QStringLiteral("nr"), 5)})
                                           << "Schritt 1: \"nr\" ist ein Textfeld; der Wert muss ein Text sein.";
    QTest::newRow("null for a text box") << steps({step(QStringLiteral("Dialog(3)"), QJsonValue::Null)})
                                         << "\"Dialog(3)\" ist ein Textfeld";
    QTest::newRow("text for a check box") << steps({step(QStringLiteral("Important"), QStringLiteral("true"))})
                                          << "\"Important\" ist ein Kontrollkästchen; der Wert muss true oder false sein.";
    QTest::newRow("number for a check box") << steps({step(QStringLiteral("If_Has"), 1)}) << "\"If_Has\" ist ein Kontrollkästchen";
    // Only the two entries of the speaker list are accepted, spelt exactly: "self, other" with a
    // space and "other,self" without one. "self,other" is therefore refused.
    QTest::newRow("no such speaker entry") << steps({step(QStringLiteral("SO(4)"), QStringLiteral("self,other"))})
                                           << "\"SO(4)\" ist eine Liste; der Wert muss \"self, other\" oder \"other,self\" sein.";
    QTest::newRow("speaker by number") << steps({step(QStringLiteral("SO(4)"), 1)}) << "\"SO(4)\" ist eine Liste";
    // Here the character is in text that gets written, unlike the "unwritten page" row of
    // writesTheFormsText_data, so the tool refuses it.
    QTest::newRow("a character Windows-1252 lacks")
        << steps({step(QStringLiteral("Dialog(0)"), QStringLiteral("Ωμέγα"))}) << "Das Zeichen \"Ω\" gibt es in Windows-1252 nicht";
    QTest::newRow("a character Windows-1252 lacks, as the choice suffix")
        << steps({step(QStringLiteral("choice(1)"), QStringLiteral("Ja☺"))}) << "Das Zeichen \"☺\"";
}

// Bad input must give exit code 1 and no standard output at all. Standard error, read as UTF-8,
// must contain the expected message and end with a newline.
void TestDialogCli::refusesBadInput()
{
    QFETCH(QByteArray, input);
    QFETCH(QString, message);
    const Run r = generateDialog(input);
    QCOMPARE(r.code, 1);
    QCOMPARE(r.out, QByteArray());
    const QString err = QString::fromUtf8(r.err);
    QVERIFY2(err.contains(message), qPrintable(err));
    QVERIFY(err.endsWith(u'\n'));
}

void TestDialogCli::errorBoxExitsThree()
{
    // A description longer than the largest script the editor opens: the instance part
    // cannot be built. The box goes to standard error, the text (its instance part
    // empty) to standard output.
    const QByteArray input = steps({step(QStringLiteral("Text1"), QString(64 * 1024 * 1024, u'x'))});
    const Run r = generateDialog(input);
    // Exit code 3 marks the error box, set apart from the 1 that bad input gives.
    QCOMPARE(r.code, 3);
    QCOMPARE(r.err, QByteArray("Fehler im erstellen des Instancenteils.\n"));
    // The expected output is the empty form from the LF that separates the two parts. If the
    // marker sits at offset 100, then "};\r\n\r\n" fills 100..105 and join is 106, the final "\n".
    const QByteArray full = readFixture(QStringLiteral("empty_form.d"));
    const qsizetype join = full.indexOf("};\r\n\r\n\n") + 6; // the LF between the parts
    // indexOf returns -1 when the marker is missing, which makes join 5. The check also rejects a
    // marker at offset 0.
    QVERIFY(join > 6);
    QCOMPARE(r.out, full.mid(join));
}

QTEST_MAIN(TestDialogCli)
#include "tst_dialog_cli.moc"
