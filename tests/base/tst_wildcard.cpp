// Wildcard matching of file names, and that a pattern that makes backtracking matchers
// explode is matched in one pass.
#include "base/wildcard.h"

#include <QtTest>

class TstWildcard : public QObject {
    Q_OBJECT
private slots:
    void match_data();
    void match();
    void hostilePatterns();
};

void TstWildcard::match_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("matches");
    QTest::newRow("plain") << "a.d" << "A.D" << true;
    QTest::newRow("plain differs") << "a.d" << "ab.d" << false;
    QTest::newRow("star all") << "*" << "x" << true;
    QTest::newRow("star empty name") << "*" << "" << true;
    QTest::newRow("empty pattern") << "" << "" << true;
    QTest::newRow("empty pattern, name") << "" << "a" << false;
    QTest::newRow("extension") << "*.d" << "B_Story.D" << true;
    QTest::newRow("extension wrong") << "*.d" << "B_Story.dx" << false;
    QTest::newRow("question") << "Q?.d" << "q1.d" << true;
    QTest::newRow("question needs one") << "Q?.d" << "q.d" << false;
    QTest::newRow("head and tail overlap") << "ab*ba" << "aba" << false;
    QTest::newRow("head and tail meet") << "ab*ba" << "abba" << true;
    QTest::newRow("middle pieces in order") << "*a*b*c*" << "xaybzc" << true;
    QTest::newRow("middle pieces out of order") << "*a*b*c*" << "xcybza" << false;
    QTest::newRow("question in middle piece") << "*a?c*" << "zzabcz" << true;
    QTest::newRow("question piece not found") << "*a?c*" << "zzacz" << false;
    QTest::newRow("double star") << "a**b" << "ab" << true;
    QTest::newRow("umlaut case") << "ä*" << "Äpfel.d" << true;
    QTest::newRow("sharp s stays") << "straße.d" << "STRAßE.D" << true;
    QTest::newRow("star then question at end") << "*?" << "" << false;
    QTest::newRow("long piece with ?")
        << QStringLiteral("*") + QString(70, u'a') + QStringLiteral("?b")
        << QString(100, u'a') + QStringLiteral("xb") << true;
}

void TstWildcard::match()
{
    QFETCH(QString, pattern);
    QFETCH(QString, name);
    QFETCH(bool, matches);
    QCOMPARE(Wildcard::match(pattern, name), matches);
}

// "*aaa…ab" against long names of a's, and stars between many pieces: a backtracking
// matcher takes ages here; this one answers at once (the test would run into CTest's
// time limit otherwise).
void TstWildcard::hostilePatterns()
{
    const QString longA(4000, u'A');
    const QString p1 = QStringLiteral("*") + QString(250, u'A') + QStringLiteral("B");
    const QString p2 = QString(200, u'*').replace(QStringLiteral("**"), QStringLiteral("*A")) + QStringLiteral("B");
    for (int i = 0; i < 2000; ++i) {
        QVERIFY(!Wildcard::matchUpper(p1, longA));
        QVERIFY(!Wildcard::matchUpper(p2, longA));
    }
    QVERIFY(Wildcard::matchUpper(p1, longA + QStringLiteral("B")));
}

QTEST_GUILESS_MAIN(TstWildcard)
#include "tst_wildcard.moc"
