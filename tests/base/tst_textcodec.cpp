/*
 * Checks TextCodec, a one-byte code page in which every byte value decodes to exactly one QChar
 * and encodes back to the same byte. The slots cover the whole byte range as a round trip, chosen
 * byte and code point pairs in both directions, and how characters outside the code page are
 * reported and replaced. They also cover upper-casing that keeps the length, and how text is split
 * at CR, LF and CRLF breaks. The slots share no state, so they can run in any order.
 */
#include "base/textcodec.h"

#include <QtTest>

class TstTextCodec : public QObject {
    Q_OBJECT
private slots:
    void everyByteRoundTrips()
    {
        QByteArray all;
        // All 256 byte values go in ascending order, and this includes 0.
        for (int b = 0; b < 256; ++b)
            all.append(char(b));
        const QString text = TextCodec::decode(all);
        // A size of 256 shows that each byte became exactly one character, with none dropped or
        // doubled.
        QCOMPARE(text.size(), 256);
        // bad starts at 0 and must come back as -1, which proves that encode writes -1 when every
        // character was encodable.
        qsizetype bad = 0;
        QCOMPARE(TextCodec::encode(text, &bad), all);
        QCOMPARE(bad, qsizetype(-1));
    }

    void knownCharacters_data()
    {
        QTest::addColumn<int>("byte");
        QTest::addColumn<int>("unicode");
        QTest::newRow("euro") << 0x80 << 0x20AC;
        // Bytes with no defined character decode to the code point of the same number and encode
        // back, so arbitrary bytes still survive a round trip.
        QTest::newRow("undefined 81") << 0x81 << 0x81;
        QTest::newRow("undefined 8D") << 0x8D << 0x8D;
        QTest::newRow("undefined 8F") << 0x8F << 0x8F;
        QTest::newRow("undefined 90") << 0x90 << 0x90;
        QTest::newRow("undefined 9D") << 0x9D << 0x9D;
        QTest::newRow("ellipsis") << 0x85 << 0x2026;
        QTest::newRow("Y diaeresis") << 0x9F << 0x178;
        QTest::newRow("sz") << 0xDF << 0xDF;
        QTest::newRow("a umlaut") << 0xE4 << 0xE4;
    }
    void knownCharacters()
    {
        QFETCH(int, byte);
        QFETCH(int, unicode);
        QCOMPARE(int(TextCodec::decodeByte(uchar(byte)).unicode()), unicode);
        unsigned char back = 0;
        // encodeChar returns whether the character fits and passes the byte back through the
        // pointer.
        QVERIFY(TextCodec::encodeChar(QChar(char16_t(unicode)), &back));
        QCOMPARE(int(back), byte);
    }

    void unencodableIsReported()
    {
        const QString s = QStringLiteral("ab\u0141c\u4E2D");
        qsizetype bad = -1;
        const QByteArray b = TextCodec::encode(s, &bad);
        // bad is the index of the first character that does not fit: Ł sits at index 2. Each such
        // character becomes '?', so "ab?c?" keeps the length of 5.
        QCOMPARE(bad, qsizetype(2));
        QCOMPARE(b, QByteArray("ab?c?"));
        QVERIFY(!TextCodec::canEncode(s));
        // The characters that do not fit are returned in the order they appear.
        QCOMPARE(TextCodec::unencodableChars(s), QStringLiteral("\u0141\u4E2D"));
        // A C1 control whose byte is a defined character is not encodable as itself.
        QVERIFY(!TextCodec::canEncode(QString(QChar(char16_t(0x80)))));
    }

    void upperKeepsLength()
    {
        // ß stays as it is, because upper-casing it to "SS" would change the length. The umlauts
        // map one to one.
        QCOMPARE(TextCodec::upper(QStringLiteral("straße_äöü")), QStringLiteral("STRAßE_ÄÖÜ"));
    }

    void splitLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");
        // Null text gives no lines at all, rather than one empty line.
        QTest::newRow("empty") << QString() << QStringList();
        // A break at the very end does not add an empty last line, so "a\r\nb\r\n" gives two
        // lines.
        QTest::newRow("crlf") << QStringLiteral("a\r\nb\r\n") << QStringList{"a", "b"};
        QTest::newRow("lf, no final") << QStringLiteral("a\nb") << QStringList{"a", "b"};
        QTest::newRow("cr alone") << QStringLiteral("a\rb\r") << QStringList{"a", "b"};
        // The CRLF, the LF and the lone CR each end one empty line, and then "x" follows.
        QTest::newRow("mixed and empty") << QStringLiteral("\r\n\n\rx") << QStringList{"", "", "", "x"};
        // The first CR ends "a", and the CRLF after it counts as a single break that ends one
        // empty line.
        QTest::newRow("cr cr lf") << QStringLiteral("a\r\r\nb") << QStringList{"a", "", "b"};
    }
    void splitLines()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, lines);
        QCOMPARE(TextCodec::splitLines(text), lines);
    }
};

QTEST_APPLESS_MAIN(TstTextCodec)
#include "tst_textcodec.moc"
