// The SVM file reader: which lines become entries of which voice, how instances end and
// carry over, what is left out and said, a second file replacing the first, the fixture
// in Windows-1252, and the real tree's Story/SVM.d.
#include "testutil.h"
#include "voice/svmtable.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// The non-empty voices, one per line: "n: file=text | file=text".
QString dump(const SvmTable& t)
{
    // Voices that have no entries are left out, so each expectation lists only the filled voices
    // in ascending number, with their entries in reading order; an empty table gives an empty
    // string.
    QStringList out;
    for (int n = 0; n < SvmTable::kVoices; ++n) {
        if (t.voice(n).isEmpty())
            continue;
        QStringList entries;
        for (const SvmEntry& e : t.voice(n))
            entries << e.fileName + u'=' + e.text;
        out << QString::number(n) + QStringLiteral(": ") + entries.join(QStringLiteral(" | "));
    }
    return out.join(u'\n');
}

} // namespace

// Each row below is read into a fresh table, and the resulting voices and problem texts are
// compared exactly.
class TstSvmTable : public QObject {
    Q_OBJECT
private slots:
    void reading_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("voices");
        QTest::addColumn<QStringList>("problems");
        const QStringList none;

        // Everything after the first // is the text, including the later // and the trailing
        // space.
        QTest::newRow("entry, text after the first //, kept as written")
            << "instance SVM_0 (C_SVM)\n{\n\tA = \"SVM_0_A\"; //Für die Krone! // ja \n};"
            << "0: SVM_0_A=Für die Krone! // ja " << none;
        QTest::newRow("no // gives an empty text") << "instance SVM_3 (C_SVM)\n{\n\tA = \"SVM_3_A\";\n};"
                                                   << "3: SVM_3_A=" << none;
        QTest::newRow("the same file twice stays twice")
            << "instance SVM_1 (C_SVM)\n{\nA = \"X\";//a\nB = \"X\";//b\n};"
            << "1: X=a | X=b" << none;
        QTest::newRow("lines before the first instance and comments without quotes are not entries")
            << "// \"SVM_x\" heissen\nCLASS C_SVM { var string A; //\"q\"\n};\ninstance SVM_2 (C_SVM)\n{\n// -- B_Say "
               "--\n"
               "A = \"SVM_2_A\";//t\n};"
            << "2: SVM_2_A=t" << none;
        // The instance line's own entry A is not taken, but the next line is taken despite its
        // brace, so B and C come out with empty texts.
        QTest::newRow("the line after the instance line is taken even with a brace")
            << "instance SVM_4 (C_SVM) { A = \"SVM_4_A\"; //x\n{ B = \"SVM_4_B\"; };\nC = \"SVM_4_C\";\n};"
            << "4: SVM_4_B= | SVM_4_C=" << none;
        QTest::newRow("an instance line ends the instance before it and is taken at once")
            << "instance SVM_5 (C_SVM)\n{\nA = \"SVM_5_A\";//a\ninstance SVM_6 (C_SVM)\n{\nB = \"SVM_6_B\";//b\n};"
            << "5: SVM_5_A=a\n6: SVM_6_B=b" << none;
        QTest::newRow("case, tabs and a parenthesis after the number")
            << "INSTANCE SVM_12\t(C_SVM)\n{\nA = \"SVM_12_A\";//a\n};\nInstance Svm_7(C_SVM)\n{\nB = "
               "\"SVM_7_B\";//b\n};"
            << "7: SVM_7_B=b\n12: SVM_12_A=a" << none;
        QTest::newRow("instances out of order fill their own voices")
            << "instance SVM_1 (C_SVM)\n{\nA = \"one\";\n};\ninstance SVM_0 (C_SVM)\n{\nB = \"zero\";\n};"
            << "0: zero=\n1: one=" << none;
        // With no closing quote, the file name runs to the end of the line, and the text after //
        // is still x.
        QTest::newRow("a quote that is not closed runs to the end of the line")
            << "instance SVM_8 (C_SVM)\n{\nA = \"SVM_8_A;//x\n};"
            << "8: SVM_8_A;//x=x" << none;
        QTest::newRow("a file that ends inside an instance keeps what it read")
            << "instance SVM_9 (C_SVM)\n{\nA = \"SVM_9_A\";//a"
            << "9: SVM_9_A=a" << none;
        QTest::newRow("no instance at all") << "Hallo\n\"quoted\"\n"
                                            << "" << none;
        QTest::newRow("empty file") << ""
                                    << "" << none;

        // Problems give the 1-based line of the instance line; the voice's entries are dropped,
        // while later voices are still read.
        QTest::newRow("a voice number past 19 is left out and named")
            << "instance SVM_25 (C_SVM)\n{\nA = \"SVM_25_A\";\n};\ninstance SVM_1 (C_SVM)\n{\nB = \"SVM_1_B\";\n};"
            << "1: SVM_1_B="
            << QStringList { QStringLiteral(
                   "Zeile 1: \"instance SVM_25 (C_SVM)\" nennt keine Stimme von 0 bis 19; ihre Einträge wurden "
                   "übergangen.") };
        QTest::newRow("a voice number that is not a number is left out and named")
            << "x\ninstance SVM_X (C_SVM)\n{\nA = \"SVM_X_A\";\n};\ninstance Held (C_NPC)\n{\nB = \"b\";\n};"
            << ""
            << QStringList { QStringLiteral("Zeile 2: \"instance SVM_X (C_SVM)\" nennt keine Stimme von 0 bis 19; ihre "
                                            "Einträge wurden übergangen."),
                   QStringLiteral("Zeile 6: \"instance Held (C_NPC)\" nennt keine Stimme von 0 bis 19; ihre Einträge "
                                  "wurden übergangen.") };
    }
    void reading()
    {
        QFETCH(QString, text);
        SvmTable t;
        QStringList problems;
        t.readText(text, &problems);
        QTEST(dump(t), "voices");
        QTEST(problems, "problems");
    }

    // Only the first 20 instances are read; more than 1000 entries of one voice are cut
    // at 1000, and the cut is said.
    void limits()
    {
        // k % 20 makes instances 20 and 21 repeat voices 0 and 1; each voice still has one entry
        // and no problem is raised, so instances past the twentieth are ignored silently.
        QString text;
        for (int k = 0; k < 22; ++k)
            text += QStringLiteral("instance SVM_%1 (C_SVM)\n{\nA = \"V%1\";\n};\n").arg(k % 20);
        SvmTable t;
        QStringList problems;
        t.readText(text, &problems);
        QVERIFY(problems.isEmpty());
        for (int n = 0; n < SvmTable::kVoices; ++n)
            QCOMPARE(t.count(n), 1);

        text = QStringLiteral("instance SVM_3 (C_SVM)\n{\n");
        // 1003 entries for voice 3 are cut to the first 1000, ending at SVM_3_999, and the three
        // dropped ones are reported in one message.
        for (int i = 0; i < 1003; ++i)
            text += QStringLiteral("A%1 = \"SVM_3_%1\";//%1\n").arg(i);
        t.readText(text + QStringLiteral("};\n"), &problems);
        QCOMPARE(t.count(3), SvmTable::kMaxEntries);
        QCOMPARE(t.voice(3).last().fileName, QStringLiteral("SVM_3_999"));
        QCOMPARE(problems,
            QStringList { QStringLiteral("Stimme 3 hat mehr als 1000 Einträge; 3 weitere wurden übergangen.") });
        // Voice numbers out of range give an empty list rather than failing.
        QVERIFY(t.voice(-1).isEmpty());
        QVERIFY(t.voice(20).isEmpty());
    }

    // A second file replaces the table, also the voices it does not reach; a file that
    // cannot be read leaves it as it was.
    void secondFileAndBadFiles()
    {
        SvmTable t;
        // The fixture is in Windows-1252, so a correct "Für" shows it was decoded; spaces inside
        // the text and the repeated Weather file name are kept.
        QCOMPARE(t.read(TestUtil::fixtures(QStringLiteral("voice/SVM.d"))), SvmTable::ReadResult::Ok);
        QCOMPARE(dump(t),
            QStringLiteral("1: SVM_1_MILGreetings=Für den König! | SVM_1_Weather= So ein Mistwetter!  | "
                           "SVM_1_NoText= | SVM_1_Weather=Schon wieder Regen.\n2: SVM_2_DieEnemy=Jetzt bist du dran!"));
        // Reading new text clears every voice, including voice 1, which the new text does not
        // mention.
        t.readText(QStringLiteral("instance SVM_2 (C_SVM)\n{\nA = \"neu\";\n};"));
        QCOMPARE(dump(t), QStringLiteral("2: neu="));

        QTemporaryDir dir;
        QCOMPARE(t.read(dir.filePath(QStringLiteral("fehlt.d"))), SvmTable::ReadResult::Missing);
        // A folder path is reported as unreadable, and neither failed read changes the table.
        QCOMPARE(t.read(dir.path()), SvmTable::ReadResult::Unreadable);
        QCOMPARE(dump(t), QStringLiteral("2: neu="));

        // Bytes of every value, NULs and quotes among them: read without a crash.
        QFile bin(dir.filePath(QStringLiteral("svm.d")));
        QVERIFY(bin.open(QIODevice::WriteOnly));
        QByteArray bytes;
        for (int i = 0; i < 20000; ++i)
            bytes.append(char((i * 7919 + i / 3) & 0xff));
        // Generated bytes follow an instance line, so the reader parses them as that voice's body;
        // the read must succeed.
        bin.write(QByteArray("instance SVM_4 (C_SVM)\n") + bytes);
        bin.close();
        QCOMPARE(t.read(bin.fileName()), SvmTable::ReadResult::Ok);
        // The successful read replaced the table, so the earlier voice 2 is gone.
        QVERIFY(t.voice(2).isEmpty());
    }

    void realTree()
    {
        const QStringList lists = TestUtil::corpusSourceLists();
        if (lists.isEmpty())
            QSKIP("Keine Script-Bäume unter VELMORA_CORPORA (../shared/corpora): der Test läuft dort, wo es sie gibt.");
        // SVM.d is looked up beside the first source list found in the corpus folder.
        const QString svm = QFileInfo(lists.first()).absolutePath() + QStringLiteral("/Story/SVM.d");
        if (!QFileInfo::exists(svm))
            QSKIP("Der Baum hat keine Story/SVM.d.");
        SvmTable t;
        QStringList problems;
        QCOMPARE(t.read(svm, &problems), SvmTable::ReadResult::Ok);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
        const int counts[SvmTable::kVoices]
            = { 0, 183, 0, 183, 183, 183, 183, 183, 183, 187, 183, 184, 184, 183, 183, 52, 170, 167, 0, 6 };
        for (int n = 0; n < SvmTable::kVoices; ++n)
            QCOMPARE(t.count(n), counts[n]);
        QCOMPARE(t.voice(1).first().fileName, QStringLiteral("SVM_1_MILGreetings"));
        QCOMPARE(t.voice(1).first().text, QStringLiteral("Für den König!"));
        QCOMPARE(t.voice(15).first().fileName, QStringLiteral("SVM_15_SC_HeyTurnAround"));
        QCOMPARE(t.voice(19).last().fileName, QStringLiteral("SVM_19_Aargh_3"));
        // Every real entry's file name starts with its own voice's prefix, compared without regard
        // to case.
        for (int n = 0; n < SvmTable::kVoices; ++n)
            for (const SvmEntry& e : t.voice(n))
                QVERIFY2(e.fileName.startsWith(QStringLiteral("SVM_%1_").arg(n), Qt::CaseInsensitive),
                    qPrintable(e.fileName));
    }
};

QTEST_GUILESS_MAIN(TstSvmTable)
#include "tst_svmtable.moc"
