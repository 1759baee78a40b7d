// The teacher dialog generator: whole texts compared with hand-checked expected files.
#include "base/textcodec.h"
#include "generators/teacher.h"
#include "generators/teacherjson.h"
#include "testutil.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

namespace {

// Returns an empty array when the file cannot be opened, which the callers treat as a failure.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// The cases file maps each case name to a selection object; if it fails to parse, the empty result
// is caught by wholeText_data.
QJsonObject cases()
{
    return QJsonDocument::fromJson(readFile(TestUtil::fixtures("generators/teacher/cases.json"))).object();
}

// Builds the selection of a case by exact captions and item names, without the JSON
// reader of the command line.
Teacher::Selection selectionOf(const QJsonObject& c)
{
    Teacher::Selection s;
    // If either npcName or npcInstance is present, the name gets "_" for spaces; otherwise npcText
    // stands for both values unchanged.
    if (c.contains("npcName") || c.contains("npcInstance")) {
        s.npcName = c.value("npcName").toString().replace(u' ', u'_');
        s.npcInstance = c.value("npcInstance").toString();
    } else {
        s.npcName = s.npcInstance = c.value("npcText").toString();
    }
    for (const QJsonValue& v : c.value("categories").toArray()) {
        // Captions must match exactly; an unknown one stops the run, since a wrong case file would
        // otherwise test a smaller selection.
        const int i = Teacher::categoryCaptions().indexOf(v.toString());
        if (i < 0)
            qFatal("unknown category in case");
        s.categories[i] = true;
    }
    const QJsonObject items = c.value("items").toObject();
    for (auto it = items.begin(); it != items.end(); ++it) {
        const int cat = Teacher::categoryCaptions().indexOf(it.key());
        for (const QJsonValue& v : it.value().toArray()) {
            const int p = Teacher::categoryItems(cat).indexOf(v.toString());
            if (cat < 0 || p < 0)
                qFatal("unknown item in case");
            // An item's flag is its category's range start plus its position in that category's
            // list; for example "1. Kreis" is position 0 of Circles and so sets flag 29.
            s.items[Teacher::itemRangeStart(cat) + p] = true;
        }
    }
    return s;
}

// Shows where two texts part, so that a failing comparison names the line.
QString firstDifference(const QString& actual, const QString& expected)
{
    // Splitting on CR LF means a line with a lone LF or CR shows up as differing text; an empty
    // result means no line differed.
    const QStringList a = actual.split(QStringLiteral("\r\n"));
    const QStringList e = expected.split(QStringLiteral("\r\n"));
    for (int i = 0; i < qMax(a.size(), e.size()); ++i) {
        const QString x = i < a.size() ? a[i] : QStringLiteral("<end>");
        const QString y = i < e.size() ? e[i] : QStringLiteral("<end>");
        if (x != y)
            return QStringLiteral("line %1:\n actual:   [%2]\n expected: [%3]").arg(i + 1).arg(x, y);
    }
    return {};
}

} // namespace

class TestTeacher : public QObject {
    Q_OBJECT
private slots:
    void wholeText_data();
    void wholeText();
    void fixturesUseCrLf();
    void listsAndRanges();
    void itemsCountOnlyUnderTheirCategory();
    void trophyChoiceClosings();
    void npcTextIsTakenLiterally();
    void jsonAcceptsIndexesAndAnyCase();
    void jsonErrors_data();
    void jsonErrors();
    void commandLine();
};

void TestTeacher::wholeText_data()
{
    QTest::addColumn<QString>("name");
    const QJsonObject all = cases();
    QVERIFY(!all.isEmpty());
    for (auto it = all.begin(); it != all.end(); ++it)
        QTest::newRow(qPrintable(it.key())) << it.key();
}

void TestTeacher::wholeText()
{
    QFETCH(QString, name);
    const QJsonObject c = cases().value(name).toObject();
    const QByteArray expectedBytes = readFile(TestUtil::fixtures("generators/teacher/" + name + ".d"));
    // The expected bytes are kept raw so the command-line path can be compared byte for byte,
    // including the encoding.
    QVERIFY2(!expectedBytes.isEmpty(), "expected text missing");
    const QString expected = TextCodec::decode(expectedBytes);

    const QString actual = Teacher::generate(selectionOf(c));
    QVERIFY2(actual == expected, qPrintable(firstDifference(actual, expected)));

    // The command line's entry gives the same text as Windows-1252 bytes.
    QString error;
    // The case object goes to the JSON reader as it is, so case files may only use fields that
    // reader accepts.
    const QByteArray bytes = generateTeacherFromJson(QJsonDocument(c).toJson(), &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(bytes, expectedBytes);
}

void TestTeacher::fixturesUseCrLf()
{
    // Guards the expected files themselves against a checkout that rewrote line ends.
    const QJsonObject all = cases();
    for (auto it = all.begin(); it != all.end(); ++it) {
        const QByteArray b = readFile(TestUtil::fixtures("generators/teacher/" + it.key() + ".d"));
        // Every LF and every CR must belong to a CR LF pair; for example "a\r\nb\n" has two LF but
        // one pair, so it fails.
        QVERIFY(b.endsWith("\r\n"));
        QCOMPARE(b.count('\n'), b.count("\r\n"));
        QCOMPARE(b.count('\r'), b.count("\r\n"));
    }
}

void TestTeacher::listsAndRanges()
{
    QCOMPARE(Teacher::categoryCaptions().size(), Teacher::kCategoryCount);
    QCOMPARE(Teacher::categoryCaptions().at(13), QStringLiteral("Schlösser knacken"));
    struct Range {
        int category, start, count;
    };
    // The ranges lie end to end except that flag 49 falls in no list: Alchemy ends at 35 + 14 = 49
    // and Trophies start at 50.
    const Range ranges[] = { { Teacher::Runes, 0, 29 }, { Teacher::Circles, 29, 6 }, { Teacher::Alchemy, 35, 14 },
        { Teacher::Trophies, 50, 14 }, { Teacher::Smithing, 64, 13 } };
    for (const Range& r : ranges) {
        QCOMPARE(Teacher::itemRangeStart(r.category), r.start);
        QCOMPARE(Teacher::categoryItems(r.category).size(), r.count);
        QVERIFY(r.start + r.count <= Teacher::kItemFlagCount);
    }
    // Every category outside the five with item lists has range start -1 and an empty list.
    for (int c : { 0, 1, 2, 3, 4, 5, 6, 12, 13, 14, 15, 16 }) {
        QCOMPARE(Teacher::itemRangeStart(c), -1);
        QVERIFY(Teacher::categoryItems(c).isEmpty());
    }
    QCOMPARE(Teacher::categoryItems(Teacher::Circles).first(), QStringLiteral("1. Kreis"));
    QCOMPARE(Teacher::categoryItems(Teacher::Runes).at(16), QStringLiteral("SPL_ChargeZap"));
    QCOMPARE(Teacher::categoryItems(Teacher::Trophies).at(4), QStringLiteral("TROPHY_ShadowHorn"));
    QCOMPARE(Teacher::categoryItems(Teacher::Alchemy).at(11), QStringLiteral("CHARGE_Innoseye"));
    QCOMPARE(Teacher::categoryItems(Teacher::Smithing).at(12), QStringLiteral("WEAPON_1H_Harad_04"));
}

void TestTeacher::itemsCountOnlyUnderTheirCategory()
{
    // Every item ticked, no category: the head alone. The last potion slot is unused.
    Teacher::Selection s;
    s.npcName = QStringLiteral("Lares");
    s.npcInstance = QStringLiteral("VLK_449_Lares");
    // With no category ticked, every item flag is ignored and the output equals the head-only
    // fixture.
    s.items.fill(true);
    const QString expected = TextCodec::decode(readFile(TestUtil::fixtures("generators/teacher/none.d")));
    QCOMPARE(Teacher::generate(s), expected);
    // With Alchemy ticked, toggling this flag has to leave the text unchanged.
    s.items[Teacher::kPotionsStart + 14] = false;
    s.categories[Teacher::Alchemy] = true;
    const QString withSpare = Teacher::generate(s);
    s.items[Teacher::kPotionsStart + 14] = true;
    QCOMPARE(Teacher::generate(s), withSpare);
}

void TestTeacher::trophyChoiceClosings()
{
    // Each trophy alone: its choice line ends with the learn function's name, then ");",
    // with blanks in between for exactly three of them.
    const QStringList spaced = { QStringLiteral("TROPHY_CrawlerPlate"), QStringLiteral("TROPHY_Mandibles"),
        QStringLiteral("TROPHY_ShadowHorn") };
    const QStringList trophies = Teacher::categoryItems(Teacher::Trophies);
    for (int p = 0; p < trophies.size(); ++p) {
        Teacher::Selection s;
        s.npcName = QStringLiteral("Bosper");
        s.categories[Teacher::Trophies] = true;
        s.items[Teacher::kTrophiesStart + p] = true;
        // mid(7) removes the 7 characters of "TROPHY_", so TROPHY_ShadowHorn gives
        // Dia_Bosper_Teach_Trophy_ShadowHorn.
        const QString fn = QStringLiteral("Dia_Bosper_Teach_Trophy_") + trophies[p].mid(7);
        const QString text = Teacher::generate(s);
        // Only the three listed trophies have two blanks before the closing ");".
        const QString close = spaced.contains(trophies[p]) ? QStringLiteral("  );\r\n") : QStringLiteral(");\r\n");
        QVERIFY2(text.contains(QStringLiteral(",  ") + fn + close), qPrintable(trophies[p]));
    }
}

void TestTeacher::npcTextIsTakenLiterally()
{
    Teacher::Selection s;
    // Values that look like placeholders have to reach the output untouched, in both the instance
    // name and the npc line.
    s.npcName = QStringLiteral("{Instance}");
    s.npcInstance = QStringLiteral("{Npc}");
    s.categories[Teacher::Language] = true;
    const QString text = Teacher::generate(s);
    QVERIFY(text.contains(QStringLiteral("INSTANCE Dia_{Instance}_Teach   (C_INFO)\r\n")));
    QVERIFY(text.contains(QStringLiteral("\tnpc     = {Npc};\r\n")));
    QVERIFY(text.contains(QStringLiteral("FUNC VOID Dia_{Instance}_Teach_Language_Priester ()\r\n")));
}

void TestTeacher::jsonAcceptsIndexesAndAnyCase()
{
    QString error;
    const QByteArray byName = generateTeacherFromJson(
        R"({"npcName":"Lee","npcInstance":"SLD_800_Lee","categories":["Runen","Schlösser knacken"],
            "items":{"Runen":["SPL_Firebolt","SPL_ChargeZap"]}})",
        &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // Same selection as above, written with positions, another case, a leading blank and lowercase
    // item names; the bytes must be identical.
    const QByteArray byIndex = generateTeacherFromJson(
        R"({"npcName":"Lee","npcInstance":"SLD_800_Lee","categories":[8," schlösser KNACKEN"],
            "items":{"runen":[1,"spl_chargezap"]}})",
        &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(byIndex, byName);
    QVERIFY(byName.contains("Dia_Lee_Teach_Spells_ThunderBall"));
    QVERIFY(byName.contains("Schl\xF6sser knacken")); // Windows-1252

    // Missing fields or no input at all: no NPC, nothing ticked.
    for (const QByteArray& in : { QByteArray("{}"), QByteArray(" \n") }) {
        const QByteArray empty = generateTeacherFromJson(in, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(empty, readFile(TestUtil::fixtures("generators/teacher/none_no_npc.d")));
    }

    // The NPC fields read as in the other generators: spaces of a chosen name become
    // "_", typed text stays as it is.
    const QByteArray chosen = generateTeacherFromJson(R"({"npcName":"Der Schmied","npcInstance":"VLK_Harad"})", &error);
    QVERIFY(chosen.contains("INSTANCE Dia_Der_Schmied_Teach   (C_INFO)\r\n"));
    QVERIFY(chosen.contains("\tnpc     = VLK_Harad;\r\n"));
    // Typed text is used for both the instance name and the npc line.
    const QByteArray typed = generateTeacherFromJson(R"({"npcText":"VLK_Harad"})", &error);
    QVERIFY(typed.contains("INSTANCE Dia_VLK_Harad_Teach   (C_INFO)\r\n"));
    QVERIFY(typed.contains("\tnpc     = VLK_Harad;\r\n"));
}

void TestTeacher::jsonErrors_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("message");
    QTest::newRow("not json") << QByteArray("{\"npc\": ") << QStringLiteral("kein gültiges JSON");
    QTest::newRow("array") << QByteArray("[]") << QStringLiteral("muss ein JSON-Objekt sein");
    QTest::newRow("unknown field") << QByteArray(R"({"npc":"Lee"})") << QStringLiteral("Unbekanntes Feld \"npc\"");
    QTest::newRow("npc not text") << QByteArray(R"({"npcName":5})") << QStringLiteral("\"npcName\" muss ein Text sein");
    QTest::newRow("chosen and typed") << QByteArray(R"({"npcName":"Lee","npcText":"Lee"})")
                                      << QStringLiteral("nicht beides");
    QTest::newRow("categories not list") << QByteArray(R"({"categories":"Runen"})")
                                         << QStringLiteral("\"categories\" muss eine Liste sein");
    QTest::newRow("unknown category") << QByteArray(R"({"categories":["Schwimmen"]})")
                                      << QStringLiteral("Unbekannte Kategorie \"Schwimmen\"");
    QTest::newRow("category index") << QByteArray(R"({"categories":[17]})")
                                    << QStringLiteral("Unbekannte Kategorie 17");
    QTest::newRow("items not object") << QByteArray(R"({"items":[]})")
                                      << QStringLiteral("\"items\" muss ein Objekt sein");
    QTest::newRow("category without items")
        << QByteArray(R"({"items":{"Stärke":["x"]}})") << QStringLiteral("\"Stärke\" hat keine Einträge");
    QTest::newRow("unknown item") << QByteArray(R"({"items":{"Runen":["SPL_Teleport"]}})")
                                  << QStringLiteral("Unbekannter Eintrag \"SPL_Teleport\" in \"Runen\"");
    QTest::newRow("item position") << QByteArray(R"({"items":{"Kreise":[6]}})")
                                   << QStringLiteral("Unbekannter Eintrag 6 in \"Kreise\"");
    // "Ĉu" has no Windows-1252 form, so encoding the output fails and the error names the
    // encoding.
    QTest::newRow("unencodable npc") << QByteArray(R"({"npcText":"Ĉu"})") << QStringLiteral("Windows-1252");
}

void TestTeacher::jsonErrors()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, message);
    QString error;
    // On every error the output is empty and the error text is filled.
    QVERIFY(generateTeacherFromJson(json, &error).isEmpty());
    QVERIFY2(error.contains(message), qPrintable(error));
}

void TestTeacher::commandLine()
{
    // The tool is looked up under the build folder; without it the test is skipped instead of
    // failing.
    const QString cli = QStringLiteral(VELMORA_BUILD_DIR "/bin/velmora-cli");
    if (!QFileInfo::exists(cli))
        QSKIP("velmora-cli is not built");
    auto run = [&cli](const QByteArray& input, QByteArray* out, QByteArray* err) {
        QProcess p;
        p.start(cli, { QStringLiteral("generate"), QStringLiteral("teacher") });
        p.write(input);
        // Closing the write channel ends the JSON on stdin so the tool can finish; the wait is
        // capped at 30 seconds.
        p.closeWriteChannel();
        p.waitForFinished(30000);
        *out = p.readAllStandardOutput();
        *err = p.readAllStandardError();
        return p.exitCode();
    };
    QByteArray out, err;
    const QJsonObject c = cases().value("mixed_mage").toObject();
    QCOMPARE(run(QJsonDocument(c).toJson(), &out, &err), 0);
    // Standard output has to equal the fixture bytes exactly, encoding and CR LF included.
    QCOMPARE(out, readFile(TestUtil::fixtures("generators/teacher/mixed_mage.d")));

    // An unknown item gives exit code 1, nothing on stdout, and an error on stderr that names the
    // item.
    QCOMPARE(run(R"({"categories":["Runen"],"items":{"Runen":["SPL_Teleport"]}})", &out, &err), 1);
    QVERIFY(out.isEmpty());
    QVERIFY2(err.contains("SPL_Teleport"), err.constData());
}

QTEST_GUILESS_MAIN(TestTeacher)
#include "tst_teacher.moc"
