// The daily-routine builder on its own: the routine text, the routine list, replacing a
// marked routine and reading a routine back (what comes back, and where it stops).
#include "editors/routinebuilder.h"

#include <QtTest>

namespace {

// Records what the read-back hands over, in order.
struct Recording : Routine::ReadBackSink {
    // Starts as "<unset>" so that readBackFailures can tell whether readBack reached setName2
    // before it stopped.
    QString name2 = QStringLiteral("<unset>");
    // Filled cell by cell through setCell, so after a read-back it can be passed straight to
    // Routine::build for a round-trip check.
    Routine::Grid grid;
    // Holds one "row:column" entry per setCell call. readsBackWhatItBuilt checks that there are
    // kRows times six entries and that row 0 comes first, columns 0 to 5 in turn.
    QStringList order;
    void setName2(const QString& text) override { name2 = text; }
    void setCell(int row, Routine::Column column, const QString& text) override
    {
        Routine::Row& r = grid[row];
        // The pointer table is indexed by int(column), so the Column values are taken as 0 to 5 in
        // the order ta, vonH, vonM, bisH, bisM, wp. The row 0 order check relies on that.
        QString* cell[] = { &r.ta, &r.vonH, &r.vonM, &r.bisH, &r.bisM, &r.wp };
        *cell[int(column)] = text;
        order << QStringLiteral("%1:%2").arg(row).arg(int(column));
    }
};

// Sets every row's ta to noActivity() and leaves its other fields default, then overwrites the
// first rows.size() rows. Each inner list needs at least six entries, and rows.size() must not
// exceed the grid. For example, two lists fill rows 0 and 1, and every later row stays free.
Routine::Grid gridOf(const QList<QStringList>& rows)
{
    Routine::Grid g;
    for (Routine::Row& r : g)
        r.ta = Routine::noActivity();
    for (int i = 0; i < rows.size(); ++i)
        g[i] = Routine::Row { rows[i][0], rows[i][1], rows[i][2], rows[i][3], rows[i][4], rows[i][5] };
    return g;
}

} // namespace

// Each *_data slot supplies the QTest rows for the slot of the same name without the suffix.
class TestRoutineBuilder : public QObject {
    Q_OBJECT
private slots:
    void lists();
    void buildsTheRoutineText_data();
    void buildsTheRoutineText();
    void listsTheRoutines_data();
    void listsTheRoutines();
    void replacesTheMarkedRoutine_data();
    void replacesTheMarkedRoutine();
    void readsBackWhatItBuilt_data();
    void readsBackWhatItBuilt();
    void readsBackHandWrittenRoutines();
    void readBackFailures_data();
    void readBackFailures();
};

void TestRoutineBuilder::lists()
{
    // The activity list is also indexed by i * 3 in readsBackWhatItBuilt_data, which needs enough
    // entries for every row.
    QCOMPARE(Routine::activities().size(), 58);
    // Sorting a copy and comparing it with the original shows the list already comes in
    // case-insensitive order.
    QStringList sorted = Routine::activities();
    std::sort(sorted.begin(), sorted.end(),
        [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    QCOMPARE(Routine::activities(), sorted);
    QCOMPARE(Routine::formActivityItems().first(), QStringLiteral("(keine)"));
    QCOMPARE(Routine::hourItems().size(), 24);
    QCOMPARE(Routine::hourItems().first(), QStringLiteral("00"));
    QCOMPARE(Routine::hourItems().last(), QStringLiteral("23"));
    QCOMPARE(Routine::minuteItems().size(), 60);
    QCOMPARE(Routine::minuteItems().last(), QStringLiteral("59"));
}

void TestRoutineBuilder::buildsTheRoutineText_data()
{
    QTest::addColumn<QString>("name2");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QList<QStringList>>("rows");
    QTest::addColumn<QString>("expected");

    // Name and id are joined as Rtn_<name2>_<id>, so an empty id leaves a trailing underscore.
    // With no used row, the body is only the braces.
    QTest::newRow("no used row, no id") << "Start"
                                        << "" << QList<QStringList>() << "func void Rtn_Start_ ()\n{\n};\n";
    // Each used row becomes three spaces, the activity, " (", the four times separated by commas,
    // and the waypoint in quotes.
    QTest::newRow("two rows") << "Start"
                              << "300"
                              << QList<QStringList> { { "TA_Sit_Bench", "08", "00", "20", "30", "NW_CITY_BENCH" },
                                     { "TA_Sleep", "20", "30", "08", "00", "NW_CITY_BED" } }
                              << "func void Rtn_Start_300 ()\n{\n   TA_Sit_Bench (08,00,20,30,\"NW_CITY_BENCH\");\n"
                                 "   TA_Sleep (20,30,08,00,\"NW_CITY_BED\");\n};\n";
    // Rows whose activity is empty or "(keine)" are left out. Other texts are copied unchecked: a
    // space in the name, single-digit or out-of-range times such as "99", and an empty waypoint
    // giving "".
    QTest::newRow("free rows between are skipped, texts as they stand")
        << "Nacht Wache"
        << "7"
        << QList<QStringList> { { "TA_Smalltalk", "8", "0", "24", "00", "" }, { "", "00", "00", "00", "00", "X" },
               { "(keine)", "01", "00", "02", "00", "Y" }, { "TA_Pee", "99", "00", "00", "00", "Z" } }
        << "func void Rtn_Nacht Wache_7 ()\n{\n   TA_Smalltalk (8,0,24,00,\"\");\n   TA_Pee (99,00,00,00,\"Z\");\n};\n";
}

void TestRoutineBuilder::buildsTheRoutineText()
{
    QFETCH(QString, name2);
    QFETCH(QString, id);
    QFETCH(QList<QStringList>, rows);
    QFETCH(QString, expected);
    QCOMPARE(Routine::build(name2, id, gridOf(rows)), expected);
}

void TestRoutineBuilder::listsTheRoutines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("names");

    // The name is taken from each header that starts with "func void", in the order found.
    QTest::newRow("as built") << "func void Rtn_Start_300 ()\n{\n};\nfunc void Rtn_Night_300 ()\n{\n};\n"
                              << QStringList { "Rtn_Start_300", "Rtn_Night_300" };
    // Keywords match in any letter case, and CR LF line ends do not disturb the names.
    QTest::newRow("any letter case, CR LF") << "FUNC VOID Rtn_Start_2002 ()\r\n{\r\n};\r\nFunc Void Rtn_B_1 ()\r\n"
                                            << QStringList { "Rtn_Start_2002", "Rtn_B_1" };
    // The last character before "(" is dropped, on the assumption that it is the space, so
    // "Rtn_Night_300()" yields "Rtn_Night_30".
    QTest::newRow("no space before ( loses a character") << "func void Rtn_Night_300()\n"
                                                         << QStringList { "Rtn_Night_30" };
    // Spaces and TABs on both sides of the name are trimmed away.
    QTest::newRow("spaces around the name") << "func void    Rtn_A_1    ()\n" << QStringList { "Rtn_A_1" };
    QTest::newRow("TABs around the name") << "func void\tRtn_A_1\t\t()\n" << QStringList { "Rtn_A_1" };
    // Parameters do not matter, and any func void header is listed, not just Rtn_ ones.
    QTest::newRow("other functions are listed too") << "func void B_Foo (var int x)\n" << QStringList { "B_Foo" };
    // The dropped last character is the only one, so the name is empty rather than missing.
    QTest::newRow("a one-letter name becomes empty") << "func void X()\n" << QStringList { "" };
    // The first header with no "(" ends the scan, and nothing after it is listed.
    QTest::newRow("a header without ( ends the list") << "func void Rtn_A_1 ()\nfunc void Rtn_B_1\n"
                                                      << QStringList { "Rtn_A_1" };
    QTest::newRow("nothing") << "// keine Routine\n" << QStringList();
    QTest::newRow("empty") << "" << QStringList();
    // No entry is produced when nothing stands between the keyword and the parenthesis.
    QTest::newRow("words glued to the parenthesis") << "func void(" << QStringList();
}

void TestRoutineBuilder::listsTheRoutines()
{
    QFETCH(QString, text);
    QFETCH(QStringList, names);
    QCOMPARE(Routine::list(text), names);
}

void TestRoutineBuilder::replacesTheMarkedRoutine_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("result"); // the new text, or the box when not ok

    const QString a = QStringLiteral("func void Rtn_A_1 ()\n{\n   TA_Pee (00,00,01,00,\"W\");\n};\n");
    const QString b = QStringLiteral("func void Rtn_B_1 ()\n{\n};\n");
    // The routine from its header through "};" and the following line-end character is replaced,
    // so only a survives, followed by the new text.
    QTest::newRow("the second of two") << a + b << "Rtn_B_1" << true << a + "NEU\n";
    // b follows directly after the new text because the "\n" after "};" is removed with the
    // routine.
    QTest::newRow("the first, the line end after }; goes") << a + b << "Rtn_A_1" << true << "NEU\n" + b;
    // Exactly one character after "};" is removed. In CR LF text that is only the "\r", so the
    // "\n" stays and appears before "// Rest".
    QTest::newRow("any letter case, the CR after }; goes") << "FUNC VOID rtn_a_1 ()\r\n{\r\n};\r\n// Rest"
                                                           << "Rtn_A_1" << true << "NEU\n\n// Rest";
    // With nothing after "};", there is no character to drop, and the result is still just the new
    // text.
    QTest::newRow("}; at the very end") << "func void Rtn_A_1 ()\n{\n};"
                                        << "Rtn_A_1" << true << "NEU\n";
    // When the header is not found, the start is 0 and the end position is left empty.
    QTest::newRow("not found") << a << "Rtn_C_1" << false << "Fehler!\nStartposition: 0\nEndposition: ";
    // Positions are 1-based: the header begins at index 3 after "xx\n", so it is reported as 4.
    // The end is 0 because no "};" follows.
    QTest::newRow("no end") << "xx\nfunc void Rtn_A_1 ()\n{\n"
                            << "Rtn_A_1" << false << "Fehler!\nStartposition: 4\nEndposition: 0";
}

void TestRoutineBuilder::replacesTheMarkedRoutine()
{
    QFETCH(QString, text);
    QFETCH(QString, name);
    QFETCH(bool, ok);
    QFETCH(QString, result);
    // When r.ok is false, r.where holds the positions that replaceMessage turns into the error box
    // text.
    const Routine::ReplaceResult r = Routine::replaceMarked(text, name, QStringLiteral("NEU\n"));
    QCOMPARE(r.ok, ok);
    QCOMPARE(ok ? r.text : Routine::replaceMessage(r.where), result);
}

void TestRoutineBuilder::readsBackWhatItBuilt_data()
{
    QTest::addColumn<QString>("name2");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QList<QStringList>>("rows");

    QTest::newRow("empty routine") << "Start"
                                   << "300" << QList<QStringList>();
    QTest::newRow("two rows") << "Start"
                              << "300"
                              << QList<QStringList> { { "TA_Sit_Bench", "08", "00", "20", "30", "NW_CITY_BENCH" },
                                     { "TA_Sleep", "20", "30", "08", "00", "NW_CITY_BED" } };
    // Row i gets every third activity, from-hour i and to-hour i+1 zero-padded (row 5 gives "05"
    // to "06"), minutes "15", and waypoint WP_i.
    QList<QStringList> all;
    for (int i = 0; i < Routine::kRows; ++i)
        all << QStringList { Routine::activities().at(i * 3), QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')),
            "15", QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0')), "15", QStringLiteral("WP_%1").arg(i) };
    QTest::newRow("all 19 rows") << "Alltag"
                                 << "4711" << all;
    // Without an id, name2 reads back only up to its first underscore, so "Tag_Nacht" becomes
    // "Tag".
    QTest::newRow("no id, name with underscore")
        << "Tag_Nacht"
        << "" << QList<QStringList> { { "TA_Stand_WP", "00", "00", "24", "00", "WP" } };
}

void TestRoutineBuilder::readsBackWhatItBuilt()
{
    QFETCH(QString, name2);
    QFETCH(QString, id);
    QFETCH(QList<QStringList>, rows);
    // The built routine sits between a comment and another routine, so readBack has to find its
    // own header and stop at its own "};".
    const QString text = QStringLiteral("// davor\n") + Routine::build(name2, id, gridOf(rows))
        + QStringLiteral("func void Rtn_Other_1 ()\n{\n   TA_Pee (1,2,3,4,\"Q\");\n};\n");
    // The built routine is the first header in the text.
    const QString name = Routine::list(text).first();
    Recording rec;
    const Routine::ReadBackResult r = Routine::readBack(text, name, id, rec);
    QVERIFY2(r.ok, qPrintable(Routine::readBackMessage(r)));
    const QString expectedName2 = id.isEmpty() ? name2.section(u'_', 0, 0) : name2;
    QCOMPARE(rec.name2, expectedName2);
    // The round trip is compared only with an id, because an empty id cuts name2 at its
    // underscore.
    if (!id.isEmpty())
        QCOMPARE(Routine::build(rec.name2, id, rec.grid), Routine::build(name2, id, gridOf(rows)));
    // Unused rows are reset, in the order TA, the four times, WP.
    if (rows.size() < Routine::kRows) {
        // This is the first row past the given ones, which readBack must reset even though the
        // text never mentions it.
        const Routine::Row& free = rec.grid[rows.size()];
        QCOMPARE(free.ta, QStringLiteral("(keine)"));
        // Each of the four time fields is reset to "00".
        QCOMPARE(free.vonH + free.vonM + free.bisH + free.bisM, QStringLiteral("00000000"));
        QCOMPARE(free.wp, QString());
    }
    // setCell is called for every row and every column, used or not.
    QCOMPARE(rec.order.size(), Routine::kRows * 6);
    QCOMPARE(rec.order.mid(0, 6), (QStringList { "0:0", "0:1", "0:2", "0:3", "0:4", "0:5" }));
}

void TestRoutineBuilder::readsBackHandWrittenRoutines()
{
    // Odd spacing, TABs, letter case and CR LF; comments before the routine.
    const QString text = QStringLiteral("// Tagesablauf\r\nfunc VOID  rtn_Wache_55 ()   // zweimal Leerzeichen\r\n"
                                        "FUNC void RTN_Wache_55(){\r\n"
                                        "\tta_stand_guarding\t(  08 ,00,\t20,00,  \"NW_Gate\"  );\r\n"
                                        "   TA_Sit_Campfire(20,00,08,00,\"nw_fire\");};\r\n");
    // The header with one space is the one found; the listed name keeps its case.
    QCOMPARE(Routine::list(text), (QStringList { "rtn_Wache_55", "RTN_Wache_5" }));
    Recording rec;
    const Routine::ReadBackResult r
        = Routine::readBack(text, QStringLiteral("RTN_WACHE_55"), QStringLiteral("55"), rec);
    QVERIFY2(r.ok, qPrintable(Routine::readBackMessage(r)));
    QCOMPARE(rec.name2, QStringLiteral("Wache"));
    // Spaces and TABs around the arguments are trimmed, the quotes around the waypoint are
    // removed, and letter case is kept.
    QCOMPARE(QStringList({ rec.grid[0].ta, rec.grid[0].vonH, rec.grid[0].vonM, rec.grid[0].bisH, rec.grid[0].bisM,
                 rec.grid[0].wp }),
        QStringList({ "ta_stand_guarding", "08", "00", "20", "00", "NW_Gate" }));
    // A call with no space before "(" and the "};" on the same line still read as row 1.
    QCOMPARE(QStringList({ rec.grid[1].ta, rec.grid[1].wp }), QStringList({ "TA_Sit_Campfire", "nw_fire" }));
    QCOMPARE(rec.grid[2].ta, QStringLiteral("(keine)"));
    QCOMPARE(r.where.start, 70);
}

void TestRoutineBuilder::readBackFailures_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("name2"); // what name2 got ("<unset>" when not reached)

    // Each message adds, after the positions, the step readBack was doing when it stopped.
    QTest::newRow("routine not found") << "func void Rtn_A_1 ()\n{\n};\n"
                                       << "Rtn_B_1"
                                       << "1"
                                       << "Fehler!\nStartposition: 0\nEndposition: \nAktueller Vorgang: Dialog suchen"
                                       << "<unset>";
    // The header is at index 0 and reported as 1; the end is 0 because "};" is missing.
    QTest::newRow("no end") << "func void Rtn_A_1 ()\n{\n"
                            << "Rtn_A_1"
                            << "1"
                            << "Fehler!\nStartposition: 1\nEndposition: 0\nAktueller Vorgang: Dialogende suchen"
                            << "<unset>";
    // The end position is the 1-based place of the "}" in "};", here index 21 reported as 22.
    // Because the name lacks rtn_, the failure comes before setName2, which stays "<unset>".
    QTest::newRow("no rtn_ in the name") << "func void Tag_1 ()\n{\n};\n"
                                         << "Tag_1"
                                         << "1"
                                         << "Fehler!\nStartposition: 1\nEndposition: 22\nAktueller Vorgang: "
                                            "Ausfiltern des Namens"
                                         << "<unset>";
    // Id "301" does not match the "_300" ending, so filtering the name fails. The "}" sits at
    // index 29, reported as 30.
    QTest::newRow("name without _ and the id") << "func void Rtn_Start_300 ()\n{\n};\n"
                                               << "Rtn_Start_300"
                                               << "301"
                                               << "Fehler!\nStartposition: 1\nEndposition: 30\nAktueller Vorgang: "
                                                  "Ausfiltern des Namens"
                                               << "<unset>";
    // setName2 has already received "A" from Rtn_A_1 with id 1, so the row parsing fails after the
    // name is set.
    QTest::newRow("missing parenthesis") << "func void Rtn_A_1 ()\n{\n   TA_Pee 1,2,3,4,\"W\";\n};\n"
                                         << "Rtn_A_1"
                                         << "1"
                                         << "Fehler!\nStartposition: 1\nEndposition: 47\nAktueller Vorgang: Suchen des "
                                            "Anfangs der Deklarationen"
                                         << "A";
    // Rows are counted from 0 in the message, and the step names which argument was being read.
    QTest::newRow("missing commas in row 0") << "func void Rtn_A_1 ()\n{\n   TA_Pee (1 2 3 4 \"W\");\n};\n"
                                             << "Rtn_A_1"
                                             << "1"
                                             << "Fehler!\nStartposition: 1\nEndposition: 49\nAktueller Vorgang: erstes "
                                                "Argument der 0 TA"
                                             << "A";
    QTest::newRow("missing third comma in row 0") << "func void Rtn_A_1 ()\n{\n   TA_Pee (1,2,3 4 \"W\");\n};\n"
                                                  << "Rtn_A_1"
                                                  << "1"
                                                  << "Fehler!\nStartposition: 1\nEndposition: 49\nAktueller Vorgang: "
                                                     "drittes Argument der 0 TA"
                                                  << "A";
    // The first two rows read correctly, and the unclosed quote in row 2 fails while reading its
    // waypoint.
    QTest::newRow("unclosed waypoint in row 2")
        << "func void Rtn_A_1 ()\n{\n   TA_Pee (1,2,3,4,\"W\");\n   TA_Pee (1,2,3,4,\"W\");\n   TA_Saw "
           "(1,2,3,4,\"W);\n};\n"
        << "Rtn_A_1"
        << "1"
        << "Fehler!\nStartposition: 1\nEndposition: 98\nAktueller Vorgang: WP der 2 TA"
        << "A";
}

void TestRoutineBuilder::readBackFailures()
{
    QFETCH(QString, text);
    QFETCH(QString, name);
    QFETCH(QString, id);
    QFETCH(QString, message);
    QFETCH(QString, name2);
    Recording rec;
    const Routine::ReadBackResult r = Routine::readBack(text, name, id, rec);
    QVERIFY(!r.ok);
    // readBackMessage formats r itself, including the step text as well as the positions.
    QCOMPARE(Routine::readBackMessage(r), message);
    QCOMPARE(rec.name2, name2);
}

// QTEST_GUILESS_MAIN runs every private slot without creating a GUI application.
QTEST_GUILESS_MAIN(TestRoutineBuilder)
#include "tst_routinebuilder.moc"
