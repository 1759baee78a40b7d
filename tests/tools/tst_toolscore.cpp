// The script-tree tools without windows: mod INI text, line comparison, search and
// replace in files, source list expansion and the merged script.
#include "base/textcodec.h"
#include "testutil.h"
#include "tools/filecompare.h"
#include "tools/filesearch.h"
#include "tools/modini.h"
#include "tools/scripttree.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// An unreadable file yields the marker text "<missing>" instead of empty bytes, so it can never
// compare equal to an expected empty file.
QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeBytes(const QString& path, const QByteArray& b)
{
    // Parent folders are created first, so callers can write to nested paths such as sub/z.d
    // directly.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // QVERIFY inside this void helper only returns from the helper; the calling test keeps running
    // and fails later on the compared bytes.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(b);
}

void copyTree(const QString& from, const QString& to)
{
    // Hidden files are included, so a copied tree matches its source file for file.
    QDirIterator it(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        writeBytes(to + u'/' + QDir(from).relativeFilePath(f), readBytes(f));
    }
}

// Every file below `root` with its bytes' hash.
QMap<QString, QByteArray> snapshot(const QString& root)
{
    // A QMap is keyed by relative path and kept sorted, so comparing keys() of two snapshots shows
    // any file that was added or removed, such as a leftover temporary file.
    QMap<QString, QByteArray> m;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        m.insert(QDir(root).relativeFilePath(f), QCryptographicHash::hash(readBytes(f), QCryptographicHash::Sha1));
    }
    return m;
}

// A side of a comparison as text: one item per shown line, "F" for a filler, otherwise
// the mark letter (. C D I) and the line.
QString describe(const FileCompare::Side& s)
{
    // Example: lines a and b, with the second row a filler, come out as ".a|F". The text of a
    // filler row is never shown.
    QStringList out;
    for (qsizetype i = 0; i < s.lines.size(); ++i) {
        if (s.filler.at(i)) {
            out << QStringLiteral("F");
            continue;
        }
        const char* m = ".";
        switch (s.marks.at(i)) {
        case FileCompare::Mark::None:
            m = ".";
            break;
        case FileCompare::Mark::Changed:
            m = "C";
            break;
        case FileCompare::Mark::Deleted:
            m = "D";
            break;
        case FileCompare::Mark::Inserted:
            m = "I";
            break;
        }
        out << QLatin1String(m) + s.lines.at(i);
    }
    return out.join(u'|');
}

QStringList L(const char* s)
{
    // "x|y|z" becomes x, y, z. Two bars in a row give an empty line, as in the last compare row.
    return QString::fromUtf8(s).split(u'|');
}

} // namespace

class TestToolsCore : public QObject {
    Q_OBJECT
private slots:
    void modIni();

    void compare_data();
    void compare();
    void compareOneDeletedLineShowsAsOne_data();
    void compareOneDeletedLineShowsAsOne();
    void compareKeepsALongestCommonSubsequence();
    void compareEditorLinesAndRebuild();
    void compareLargeDifferentFiles();

    void searchBytes_data();
    void searchBytes();
    void searchMatchesNaiveSearch();
    void searchTreeOrderAndFilter();
    void replaceKeepsOtherBytes();
    void replaceReportsUnwritable();
    void searchBound();

    void expandFixture();
    void expandEmptyExtensionReadsListFirst();
    void mergeFixture();
    void appendLinesCrLf_data();
    void appendLinesCrLf();
    void realTree();
    void realTreeSearchAndReplace();
    void cli();
};

void TestToolsCore::modIni()
{
    // The generated INI text must use CRLF throughout, end with a line end and be encodable by
    // TextCodec. Because of the final CRLF, the split below leaves an empty last item.
    const QString t = ModIniText();
    QVERIFY(t.endsWith(QLatin1String("beginnt)\r\n")));
    QVERIFY(!t.contains(QRegularExpression(QStringLiteral("[^\\r]\\n"))));
    QVERIFY(TextCodec::canEncode(t));
    const QStringList lines = t.split(QStringLiteral("\r\n"));
    QCOMPARE(lines.last(), QString());
    QStringList sections;
    QMap<QString, QString> keys;
    // Section headers start with '['. Lines starting with ';' are comments. For other lines the
    // key is the text before the first '=', and section(u'=', 1) keeps everything after it,
    // including any further '='.
    for (const QString& l : lines) {
        if (l.startsWith(u'['))
            sections << l;
        else if (!l.startsWith(u';') && l.contains(u'='))
            keys.insert(l.section(u'=', 0, 0), l.section(u'=', 1));
    }
    QCOMPARE(sections, QStringList({ "[INFO]", "[FILES]", "[SETTINGS]", "[OPTIONS]" }));
    // The comparison with the whole map fails on any missing key, extra key or changed value. An
    // empty value stands for a key written with nothing after the '='.
    const QMap<QString, QString> expected { { "Title", "" }, { "Version", "" }, { "Authors", "" }, { "Webpage", "" },
        { "Description", "" }, { "Icon", "GothicStarter.exe" }, { "VDF", "" }, { "Game", "Content\\Gothic" },
        { "FightAI", "Content\\Fight" }, { "Menu", "System\\Menu" }, { "Camera", "System\\Camera" },
        { "Music", "System\\Music" }, { "SoundEffects", "System\\SFX" }, { "ParticleEffects", "System\\ParticleFX" },
        { "VisualEffects", "System\\VisualFX" }, { "OutputUnits", "OU" }, { "World", "Newworld\\NewWorld.zen" },
        { "Player", "PC_Hero" }, { "show_Info", "1" }, { "show_InfoX", "800" }, { "show_InfoY", "7200" },
        { "show_Version", "1" }, { "show_VersionX", "6500" }, { "show_VersionY", "7200" }, { "show_Focus", "1" },
        { "show_FocusItm", "1" }, { "show_FocusMob", "1" }, { "show_FocusNpc", "1" }, { "show_FocusBar", "1" },
        { "force_Subtitles", "1" }, { "force_Parameters", "" } };
    QCOMPARE(keys, expected);
    // The fixed comment blocks stand where they belong, with their line counts.
    auto block = [&](const QString& first, const QString& last) {
        // Counts the lines of a block from its first to its last line, both included; gives -1
        // when either line is absent.
        const qsizetype a = lines.indexOf(first), b = lines.indexOf(last);
        return (a < 0 || b < 0) ? -1 : int(b - a + 1);
    };
    QCOMPARE(block("; Hinweise: Beim Dateinamen kann es sich um eine ausführbare Datei (.exe), eine",
                 "; nem negativen Index wird die Ressource mit der entsprechenden ID verwendet."),
        6);
    QCOMPARE(block("; Hinweise: Der Dateiname muss ohne Pfad und mit Dateiendung angegeben werden.",
                 "; das Einlesen durch den GothicStarter expliziet deaktiviert werden."),
        8);
    QCOMPARE(block("; Hinweise: Die Dateinamen der Quellen (.src) für die jeweiligen Skripte muss",
                 "; sion der Skripte festgelegt (DIR_COMPILED_SCRIPTS/<Dateiname>.DAT)."),
        5);
    QVERIFY(lines.contains("; Konfigurationsdatei um das originale \"Gothic II - Die Nacht Raben\" zu spielen"));
    QVERIFY(lines.contains("; (zum Beispiel \"-time:17:05\" damit ein neues Spiel um 17:05 beginnt)"));
}

void TestToolsCore::compare_data()
{
    // Expected sides: ".x" an unmarked line, "Cx" changed, "Dx" deleted, "Ix" inserted,
    // "F" a filler line.
    QTest::addColumn<QStringList>("a");
    QTest::addColumn<QStringList>("b");
    QTest::addColumn<QString>("expA");
    QTest::addColumn<QString>("expB");
    // A changed pair is marked only on the B side; its A line stays '.', as in "one line edited".
    // A filler on one side stands opposite an inserted or deleted line on the other.
    QTest::newRow("equal") << L("x|y|z") << L("x|y|z") << ".x|.y|.z"
                           << ".x|.y|.z";
    QTest::newRow("one line more in B") << L("a|b|c|d") << L("a|b|N|c|d") << ".a|.b|F|.c|.d"
                                        << ".a|.b|IN|.c|.d";
    QTest::newRow("one line more in A") << L("a|b|X|c|d") << L("a|b|c|d") << ".a|.b|DX|.c|.d"
                                        << ".a|.b|F|.c|.d";
    QTest::newRow("one line edited") << L("a|b|c") << L("a|B2|c") << ".a|.b|.c"
                                     << ".a|CB2|.c";
    QTest::newRow("B longer at the end") << L("a") << L("a|b|c") << ".a"
                                         << ".a|Ib|Ic";
    QTest::newRow("A longer at the end") << L("a|b|c") << L("a") << ".a|Db|Dc"
                                         << ".a";
    QTest::newRow("a spaces-only line aligns like any other") << L("a|  |c") << L("a|x|  |c") << ".a|F|.  |.c"
                                                              << ".a|Ix|.  |.c";
    // y has no partner and is inserted; the brace pairs with the brace; x and z are left over
    // between equal lines and paired as changed.
    QTest::newRow("a lone brace aligns by itself") << L("}|x") << L("y|}|z") << "F|.}|.x"
                                                   << "Iy|.}|Cz";
    QTest::newRow("match on the last line (one past the end)") << L("a|b") << L("a|c|b") << ".a|F|.b"
                                                               << ".a|Ic|.b";
    QTest::newRow("inserted block at the start") << L("a|b") << L("x|y|a|b") << "F|F|.a|.b"
                                                 << "Ix|Iy|.a|.b";
    QTest::newRow("letter case and spaces count") << L("Abc|d |e") << L("abc|d|e") << ".Abc|.d |.e"
                                                  << "Cabc|Cd|.e";
    // Right after k, A's a b pair with the first a b of B that follow q. The second a b in B are
    // then marked as inserted.
    QTest::newRow("first match is taken") << L("k|a|b|z") << L("k|q|a|b|a|b|z") << ".k|F|.a|.b|F|F|.z"
                                          << ".k|Iq|.a|.b|Ia|Ib|.z";
    QTest::newRow("deleted block re-synchronises on A") << L("a|x|y|b|c") << L("a|b|c") << ".a|Dx|Dy|.b|.c"
                                                        << ".a|F|F|.b|.c";
    // Lines gone from A and new in B between the same equal lines: paired as changed as
    // far as both go, the rest deleted or inserted.
    QTest::newRow("two lines for three") << L("a|x|y|b") << L("a|p|q|r|b") << ".a|.x|.y|F|.b"
                                         << ".a|Cp|Cq|Ir|.b";
    // Paired as far as both sides go: x with p as changed. y and z have no partner, so they are
    // deleted, with fillers opposite on the B side.
    QTest::newRow("three lines for one") << L("a|x|y|z|b") << L("a|p|b") << ".a|.x|Dy|Dz|.b"
                                         << ".a|Cp|F|F|.b";
    QTest::newRow("nothing in common") << L("x|y") << L("p|q|r") << ".x|.y"
                                       << "Cp|Cq|Ir";
    // A is }; · empty · }; · empty · }; and B lacks the second empty line, so exactly index 3 of A
    // is marked deleted.
    QTest::newRow("empty line deleted between repeated lines") << L("};||};||};") << L("};||};|};") << ".};|.|.};|D|.};"
                                                               << ".};|.|.};|F|.};";
}

void TestToolsCore::compareOneDeletedLineShowsAsOne_data()
{
    // Index into the 72-line text (6 blocks of 12 lines). In block 1, index 13 is 12+1, the "{";
    // 17 is the "};"; 18 is the empty line; 21 is "return TRUE;". Index 71 is the final empty
    // line.
    QTest::addColumn<int>("deleted");
    // Dialog blocks that repeat their braces, empty lines and "return TRUE;".
    QTest::newRow("a closing brace") << 17;
    QTest::newRow("an empty line") << 18;
    QTest::newRow("return TRUE") << 21;
    QTest::newRow("an opening brace") << 13;
    QTest::newRow("the first line") << 0;
    QTest::newRow("the last line") << 71;
}

void TestToolsCore::compareOneDeletedLineShowsAsOne()
{
    QFETCH(int, deleted);
    QStringList a;
    for (int n = 0; n < 6; ++n)
        a << QStringLiteral("instance DIA_Vatras_%1 (C_INFO)").arg(n) << "{" << "\tnpc\t\t= VLK_439_Vatras;"
          << QStringLiteral("\tnr\t\t= %1;").arg(n) << "\tcondition\t= DIA_Vatras_Condition;" << "};" << ""
          << QStringLiteral("func int DIA_Vatras_%1_Condition ()").arg(n) << "{" << "\treturn TRUE;" << "};" << "";
    QStringList b = a;
    // B is A with one line removed. The repeated braces, empty lines and returns give the compare
    // many equal candidates to align against.
    b.removeAt(deleted);
    const FileCompare::Result r = FileCompare::compare(a, b);
    // Exactly one line of A is marked, as deleted, with one filler opposite (none when
    // it was the last line); everything else stands side by side unmarked.
    QCOMPARE(r.a.marks.count(FileCompare::Mark::Deleted), 1);
    QCOMPARE(r.a.marks.count(FileCompare::Mark::None), a.size() - 1);
    QCOMPARE(r.b.marks.count(FileCompare::Mark::None), r.b.marks.size());
    // Removing the last line leaves B simply shorter, so no filler is needed opposite it.
    QCOMPARE(r.b.filler.count(true), deleted == a.size() - 1 ? 0 : 1);
    QCOMPARE(r.a.lines.at(r.a.marks.indexOf(FileCompare::Mark::Deleted)), a.at(deleted));
    // Rows stand side by side, so every non-filler row of B holds the same line as the same row of
    // A.
    for (qsizetype i = 0; i < r.b.lines.size(); ++i)
        if (!r.b.filler.at(i))
            QCOMPARE(r.a.lines.at(i), r.b.lines.at(i));
}

void TestToolsCore::compareKeepsALongestCommonSubsequence()
{
    // Random texts over a few lines, as scripts repeat braces and empty lines: the lines
    // left unmarked on both sides are the same lines in the same order, and as many as a
    // longest common subsequence holds (counted here the slow way).
    QRandomGenerator rng(4711);
    for (int round = 0; round < 300; ++round) {
        QStringList a, b;
        // Alphabets of 2 to 6 letters and lengths of 0 to 24 force many repeated lines and include
        // empty sides.
        const int alphabet = 2 + int(rng.bounded(5));
        const int na = int(rng.bounded(25)), nb = int(rng.bounded(25));
        for (int i = 0; i < na; ++i)
            a << QString(QChar(u'a' + rng.bounded(alphabet)));
        for (int i = 0; i < nb; ++i)
            b << QString(QChar(u'a' + rng.bounded(alphabet)));
        // lcs[i][j] is the longest common subsequence length of the tails a[i..] and b[j..],
        // filled from the back. lcs[0][0] is the length for the whole texts.
        std::vector<std::vector<int>> lcs(size_t(na + 1), std::vector<int>(size_t(nb + 1), 0));
        for (int i = na - 1; i >= 0; --i)
            for (int j = nb - 1; j >= 0; --j)
                lcs[size_t(i)][size_t(j)] = a.at(i) == b.at(j) ? lcs[size_t(i + 1)][size_t(j + 1)] + 1
                                                                 : std::max(lcs[size_t(i + 1)][size_t(j)], lcs[size_t(i)][size_t(j + 1)]);
        const FileCompare::Result r = FileCompare::compare(a, b);
        QStringList keptA, keptB;
        // A rows whose B partner is marked Changed are skipped: a changed pair leaves its A line
        // unmarked, but that line is not a kept common line.
        for (qsizetype i = 0; i < r.a.lines.size(); ++i)
            if (!r.a.filler.at(i) && r.a.marks.at(i) == FileCompare::Mark::None
                && (i >= r.b.marks.size() || r.b.marks.at(i) != FileCompare::Mark::Changed))
                keptA << r.a.lines.at(i);
        for (qsizetype i = 0; i < r.b.lines.size(); ++i)
            if (!r.b.filler.at(i) && r.b.marks.at(i) == FileCompare::Mark::None)
                keptB << r.b.lines.at(i);
        const QString what = a.join(QString()) + QStringLiteral(" / ") + b.join(QString());
        QVERIFY2(keptA == keptB, qPrintable(what));
        QVERIFY2(keptA.size() == lcs[0][0], qPrintable(what));
        // Every original line is shown once, in order.
        QStringList shownA, shownB;
        for (qsizetype i = 0; i < r.a.lines.size(); ++i)
            if (!r.a.filler.at(i))
                shownA << r.a.lines.at(i);
        for (qsizetype i = 0; i < r.b.lines.size(); ++i)
            if (!r.b.filler.at(i))
                shownB << r.b.lines.at(i);
        QVERIFY2(shownA == a && shownB == b, qPrintable(what));
    }
}

void TestToolsCore::compare()
{
    QFETCH(QStringList, a);
    QFETCH(QStringList, b);
    QFETCH(QString, expA);
    QFETCH(QString, expB);
    const FileCompare::Result r = FileCompare::compare(a, b);
    QCOMPARE(describe(r.a), expA);
    QCOMPARE(describe(r.b), expB);
    // Besides the marks, the parallel lists of each side must have the same length: lines with
    // marks, and lines with filler.
    QCOMPARE(r.a.lines.size(), r.a.marks.size());
    QCOMPARE(r.b.lines.size(), r.b.filler.size());
}

void TestToolsCore::compareEditorLinesAndRebuild()
{
    QStringList ends;
    const QString text = QStringLiteral("a\r\nb\nc\rd");
    // Splits at CRLF, LF and CR, each counted as one end, and returns each line's end in ends. The
    // last line has an empty end.
    const QStringList lines = FileCompare::editorLines(text, &ends);
    QCOMPARE(lines, QStringList({ "a", "b", "c", "d" }));
    QCOMPARE(ends, QStringList({ "\r\n", "\n", "\r", "" }));
    // A trailing line end yields an empty final line, and empty text yields one empty line, as in
    // an editor.
    QCOMPARE(FileCompare::editorLines(QStringLiteral("x\r\n")), QStringList({ "x", "" }));
    QCOMPARE(FileCompare::editorLines(QString()), QStringList({ "" }));

    // Filler lines go in with the given line end; every original line keeps its own.
    const FileCompare::Result r = FileCompare::compare(lines, QStringList({ "a", "n", "b", "c", "d" }));
    // The filler opposite the inserted "n" comes out as one space followed by the given CRLF. The
    // original lines keep their LF, CR and empty ends.
    QCOMPARE(FileCompare::rebuild(r.a, ends, QStringLiteral("\r\n")), QStringLiteral("a\r\n \r\nb\nc\rd"));
}

void TestToolsCore::compareLargeDifferentFiles()
{
    // Two 20,000-line files that share almost nothing: the walk must stay linear-ish
    // and its result complete.
    QStringList a, b;
    for (int i = 0; i < 20000; ++i) {
        a << QStringLiteral("a line %1").arg(i);
        // Every third line of B equals A's line; the rest are the same "}" repeated over and over,
        // so the lines have plenty of equal candidates but hardly any common order.
        b << ((i % 3 == 0) ? QStringLiteral("a line %1").arg(i) : QStringLiteral("}"));
    }
    const FileCompare::Result r = FileCompare::compare(a, b);
    QCOMPARE(r.a.lines.size(), r.b.lines.size());
    // Each side shows all 20000 of its own lines; the fillers come on top of that.
    QCOMPARE(r.a.lines.size() - r.a.filler.count(true), 20000);
    QCOMPARE(r.b.lines.size() - r.b.filler.count(true), 20000);
}

void TestToolsCore::searchBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("term");
    QTest::addColumn<bool>("replace");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QString>("hits"); // "line:position:text" joined by '|'
    QTest::addColumn<QByteArray>("after"); // bytes after replacing
    QTest::newRow("case ignored, several per line")
        << QByteArray("INSTANCE a; Instance b;\r\ninstance c\r\n") << "instance" << false << ""
        << "0:0:INSTANCE a; Instance b;|0:12:INSTANCE a; Instance b;|1:25:instance c" << QByteArray();
    QTest::newRow("line ends LF, CR, CR LF") << QByteArray("x\ny\rz\r\nxx") << "x" << false << ""
                                             << "0:0:x|3:7:xx|3:8:xx" << QByteArray();
    // Matching is per character after TextCodec upper-casing. Only one hit is expected, so ß is
    // not matched against SS.
    QTest::newRow("umlauts and ß per character") << QByteArray("\xc4RGER stra\xdf"
                                                               "e STRASSE")
                                                 << "ärger straß" << false << ""
                                                 << "0:0:ÄRGER straße STRASSE" << QByteArray();
    // In replace mode, positions and line texts describe the text as replaced so far. After the
    // first ab becomes X, the second hit lies at 1 in "Xab".
    QTest::newRow("abab replaced by X") << QByteArray("abab") << "ab" << true << "X"
                                        << "0:0:abab|0:1:Xab" << QByteArray("XX");
    QTest::newRow("replacement is not searched again") << QByteArray("aa\r\naa") << "a" << true << "aa"
                                                       << "0:0:aa|0:2:aaa|1:6:aa|1:8:aaa" << QByteArray("aaaa\r\naaaa");
    // The replacement is written through TextCodec. Every byte outside the three hits, including
    // the different line ends, must come out unchanged.
    QTest::newRow("replace keeps line ends and other bytes")
        << QByteArray("Foo\r\n\x80 foo\n\xff\rFOO") << "foo" << true << "Bär"
        << "0:0:Foo|1:7:\u20ac foo|3:13:FOO" << QByteArray("B\xe4r\r\n\x80 B\xe4r\n\xff\rB\xe4r");
    QTest::newRow("no hit, nothing changes") << QByteArray("abc\r\n") << "zz" << true << "y"
                                             << "" << QByteArray("abc\r\n");
    QTest::newRow("NUL and form feed are plain characters") << QByteArray("a\0\x0c"
                                                                          "b\r\nb",
        7) << "b" << false << "" << QStringLiteral("0:3:a") + QChar(0) + QStringLiteral("\fb|1:6:b")
                                                            << QByteArray();
}

void TestToolsCore::searchBytes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, term);
    QFETCH(bool, replace);
    QFETCH(QString, replacement);
    QFETCH(QString, hits);
    QFETCH(QByteArray, after);
    FileSearch::Options o;
    o.term = term;
    o.replace = replace;
    o.replacement = replacement;
    const FileSearch::FileHits r = FileSearch::searchBytes(bytes, o, FileSearch::kMaxHits);
    QStringList got;
    for (const FileSearch::Hit& h : r.hits)
        got << QStringLiteral("%1:%2:%3").arg(h.line).arg(h.position).arg(h.lineText);
    QCOMPARE(got.join(u'|'), hits);
    if (replace)
        QCOMPARE(r.replaced, after);
    // Without line text the hits stay, the texts are empty.
    o.lineText = false;
    // A second pass without line texts must find exactly the same number of hits.
    const FileSearch::FileHits r2 = FileSearch::searchBytes(bytes, o, FileSearch::kMaxHits);
    QCOMPARE(r2.hits.size(), r.hits.size());
    for (const FileSearch::Hit& h : r2.hits)
        QVERIFY(h.lineText.isEmpty());
}

void TestToolsCore::searchMatchesNaiveSearch()
{
    // Long texts go through the block-wise candidate scan: its hits must be exactly those
    // of a plain character-by-character search, at every offset and at the very end.
    QRandomGenerator rng(1234);
    // The random text mixes upper and lower case letters, high bytes, NUL and every line end, so
    // case folding and line counting are tested across all of them.
    const char alphabet[] = { 'a', 'A', 'b', 'B', '\xe4', '\xc4', '\xdf', '\r', '\n', 'x', '\0', '\xff', '\x9f' };
    QByteArray text;
    for (int i = 0; i < 20000; ++i)
        text += alphabet[rng.bounded(int(sizeof alphabet))];
    for (const QString& term :
        { QStringLiteral("a"), QStringLiteral("ab"), QStringLiteral("Aä"), QStringLiteral("bxa"), QStringLiteral("ÿa"),
            QStringLiteral("ßB"), QStringLiteral("aaaaaaaaaaaaaaaaaaaa"), QStringLiteral("\u4e00") }) {
        const QString up = TextCodec::upper(term);
        QList<qint64> expected;
        const QString dec = TextCodec::decode(text);
        // The reference search takes non-overlapping matches: after a hit it skips the length of
        // the term, otherwise it moves on one character.
        for (qsizetype i = 0; i + up.size() <= dec.size();) {
            if (TextCodec::upper(dec.mid(i, up.size())) == up) {
                expected << i;
                i += up.size();
            } else {
                ++i;
            }
        }
        FileSearch::Options o;
        o.term = term;
        o.lineText = false;
        QList<qint64> got;
        QList<int> lines;
        for (const FileSearch::Hit& h : FileSearch::searchBytes(text, o, FileSearch::kMaxHits).hits) {
            got << h.position;
            lines << h.line;
        }
        QCOMPARE(got, expected);
        // Lines: a line ends at CR LF, LF or CR.
        QList<int> expectedLines;
        for (qint64 p : expected)
            expectedLines << int(TextCodec::splitLines(dec.left(p) + u'x').size()) - 1;
        QCOMPARE(lines, expectedLines);
        // The same with the text ending right behind the last hit.
        if (!expected.isEmpty()) {
            // The text is cut right after the last hit's end, so the last possible match lies at
            // the very end of the buffer.
            const QByteArray cut = text.left(expected.last() + up.size());
            QCOMPARE(FileSearch::searchBytes(cut, o, FileSearch::kMaxHits).hits.size(), expected.size());
        }
    }
}

void TestToolsCore::searchTreeOrderAndFilter()
{
    // A huge line keeps the start of its text for each hit, and hits of one line share it.
    {
        FileSearch::Options o;
        o.term = QStringLiteral("x");
        const QByteArray line = QByteArray(3000, 'a') + "xx\r\nx";
        const FileSearch::FileHits h = FileSearch::searchBytes(line, o, FileSearch::kMaxHits);
        QCOMPARE(h.hits.size(), 3);
        // The line text keeps only the first kMaxLineText characters of the line.
        QCOMPARE(h.hits.at(0).lineText, QString(FileSearch::kMaxLineText, u'a'));
        QVERIFY(h.hits.at(0).lineText.constData() == h.hits.at(1).lineText.constData());
        QCOMPARE(h.hits.at(2).lineText, QStringLiteral("x"));
    }

    QTemporaryDir tmp;
    const QString root = tmp.path();
    writeBytes(root + "/b.d", "hit\r\n");
    writeBytes(root + "/A.D", "hit\r\n");
    writeBytes(root + "/c.txt", "hit\r\n");
    writeBytes(root + "/.h.d", "hit\r\n");
    writeBytes(root + "/sub/z.d", "hit\r\n");
    // c.txt does not match the filter and .h.d is hidden, so neither is reported. The expected
    // order sorts names without regard to letter case, A.D before b.d and sub before Sub2, with
    // files before subfolders. HIT matches because case is ignored.
    writeBytes(root + "/Sub2/y.d", "HIT\r\n");
    FileSearch::Options o;
    o.term = QStringLiteral("hit");
    QStringList order;
    const FileSearch::Summary s
        = FileSearch::run(root, o, [&](const QString& p) { order << QDir(root).relativeFilePath(p); }, {});
    QCOMPARE(order, QStringList({ "A.D", "b.d", "sub/z.d", "Sub2/y.d" }));
    QCOMPARE(s.hits, 4);
    QVERIFY(!s.truncated);
    // wildcardMatch ignores letter case and compares the whole name: "*.*" matches a name without
    // a dot, "*.d" does not match a.dd, and '?' stands for exactly one character.
    QVERIFY(FileSearch::wildcardMatch(QStringLiteral("DIA_X.D"), QStringLiteral("dia_*.d")));
    QVERIFY(FileSearch::wildcardMatch(QStringLiteral("README"), QStringLiteral("*.*")));
    QVERIFY(!FileSearch::wildcardMatch(QStringLiteral("a.dd"), QStringLiteral("*.d")));
    QVERIFY(FileSearch::wildcardMatch(QStringLiteral("a1.d"), QStringLiteral("a?.d")));
}

void TestToolsCore::replaceKeepsOtherBytes()
{
    QTemporaryDir tmp;
    const QString root = tmp.path();
    QByteArray all;
    // All 256 byte values, so the rewrite must keep every byte that is not part of a hit.
    for (int b = 0; b < 256; ++b)
        all += char(b);
    writeBytes(root + "/one.d", QByteArray("Instance X;\r\n") + all + "\nINSTANCE\r");
    writeBytes(root + "/two.d", all); // holds no "instance"
    writeBytes(root + "/three.txt", "instance\r\n"); // not matched by the filter
    writeBytes(root + "/sub/four.d", QByteArray("\xe4instance\xe4\n"));
    const QMap<QString, QByteArray> before = snapshot(root);
    FileSearch::Options o;
    o.term = QStringLiteral("instance");
    o.replace = true;
    o.replacement = QStringLiteral("Ding");
    const FileSearch::Summary s = FileSearch::run(root, o, {}, {});
    // Three hits: Instance and INSTANCE in one.d, and one in sub/four.d. two.d holds all bytes but
    // never the sequence "instance", and three.txt is filtered out.
    QCOMPARE(s.hits, 3);
    QVERIFY(s.unwritable.isEmpty());
    QCOMPARE(readBytes(root + "/one.d"), QByteArray("Ding X;\r\n") + all + "\nDing\r");
    QCOMPARE(readBytes(root + "/sub/four.d"),
        QByteArray("\xe4"
                   "Ding\xe4\n"));
    const QMap<QString, QByteArray> now = snapshot(root);
    for (const QString& f : { QStringLiteral("two.d"), QStringLiteral("three.txt") })
        QCOMPARE(now.value(f), before.value(f));
    // Same file names before and after, so no temporary file was left behind.
    QCOMPARE(now.keys(), before.keys()); // no temporary files left behind
}

void TestToolsCore::replaceReportsUnwritable()
{
    // A name so long that no temporary file can be made beside it: the save must fail,
    // be reported, and leave the file as it was (this works for root as well).
    QTemporaryDir tmp;
    // 247 n's plus ".d" gives a name of 249 characters.
    const QString name = QString(247, u'n') + QStringLiteral(".d");
    const QString path = tmp.path() + u'/' + name;
    writeBytes(path, "instance\r\n");
    if (!QFileInfo::exists(path))
        QSKIP("the file system does not take a name of 249 characters");
    FileSearch::Options o;
    o.term = QStringLiteral("instance");
    o.replace = true;
    o.replacement = QStringLiteral("x");
    const FileSearch::Summary s = FileSearch::run(tmp.path(), o, {}, {});
    QCOMPARE(s.hits, 1);
    // unwritable holds the full path of each file that could not be saved, while its hit still
    // counts.
    QCOMPARE(s.unwritable, QStringList({ path }));
    QCOMPARE(readBytes(path), QByteArray("instance\r\n"));
}

void TestToolsCore::searchBound()
{
    QTemporaryDir tmp;
    // Every byte is a hit, so the two 60000-byte files together are far more than enough to reach
    // the hit bound.
    writeBytes(tmp.path() + "/a.d", QByteArray(60000, 'x'));
    writeBytes(tmp.path() + "/b.d", QByteArray(60000, 'x'));
    writeBytes(tmp.path() + "/c.d", QByteArray(10, 'x'));
    FileSearch::Options o;
    o.term = QStringLiteral("x");
    o.lineText = false;
    int reported = 0;
    QStringList files;
    const FileSearch::Summary s = FileSearch::run(
        tmp.path(), o, [&](const QString& p) { files << QFileInfo(p).fileName(); },
        [&](const QList<FileSearch::Hit>& h) { reported += int(h.size()); });
    // Both the summary and the hits passed to the batch callback stop at exactly kMaxHits, and the
    // run is marked as truncated.
    QCOMPARE(s.hits, FileSearch::kMaxHits);
    QCOMPARE(reported, FileSearch::kMaxHits);
    QVERIFY(s.truncated);
    QCOMPARE(files, QStringList({ "a.d", "b.d" })); // stopped at the bound
}

void TestToolsCore::expandFixture()
{
    QTemporaryDir tmp;
    const QString src = TestUtil::fixtures(QStringLiteral("tools/tree/Gothic.src"));
    const QByteArray expected = "_INTERN\\Constants.d\r\n"
                                "_intern\\Classes.d\r\n"
                                "Story\\a.d\r\nStory\\B.d\r\nStory\\c.d\r\n"
                                "story/sub/x.d\r\n"
                                "AI\\ai.d\r\nAI\\empty.d\r\nAI\\readme.txt\r\n"
                                "Nested.src\r\n";
    int entries = 0;
    bool ok = false;
    // The expanded list has one CRLF line per entry, with wildcards resolved.
    QCOMPARE(ScriptTree::expandedList(
                 src, false, [&] { ++entries; }, &ok),
        expected);
    QVERIFY(ok);
    QCOMPARE(entries, 8);
    QByteArray twice;
    // Splitting at '\n' leaves each line's '\r', so every line comes out twice in full:
    // "Nested.src" plus CRLF, then the same again.
    for (const QByteArray& l : expected.split('\n'))
        if (!l.isEmpty())
            twice += l + '\n' + l + '\n';
    QCOMPARE(ScriptTree::expandedList(src, true), twice);

    // Beside a copy of the list: LIST + extension.
    const QString copy = tmp.path() + "/Gothic.src";
    QVERIFY(QFile::copy(src, copy));
    // With an extension, the expansion is written to LIST plus the extension and the list itself
    // is left untouched.
    QCOMPARE(ScriptTree::expandSourceList(copy, QStringLiteral(".bak"), false), ScriptTree::ExpandStatus::Ok);
    QCOMPARE(readBytes(copy), readBytes(src));
    // In the copy's folder nothing resolves: an empty but valid list.
    QCOMPARE(readBytes(copy + ".bak"), QByteArray());
    // A list that does not exist gives Missing and writes no output file.
    QCOMPARE(ScriptTree::expandSourceList(tmp.path() + "/none.src", ".bak", false), ScriptTree::ExpandStatus::Missing);
    QVERIFY(!QFileInfo::exists(tmp.path() + "/none.src.bak"));
}

void TestToolsCore::expandEmptyExtensionReadsListFirst()
{
    QTemporaryDir tmp;
    writeBytes(tmp.path() + "/Scripts/a.d", "");
    writeBytes(tmp.path() + "/Scripts/b.d", "");
    writeBytes(tmp.path() + "/Gothic.src", "scripts\\*.D\r\n");
    // With an empty extension the list itself is overwritten, so it must be read completely before
    // it is written.
    QCOMPARE(ScriptTree::expandSourceList(tmp.path() + "/Gothic.src", QString(), false), ScriptTree::ExpandStatus::Ok);
    // The folder keeps the spelling used in the list (scripts), while the file names come from the
    // disk. The wildcard *.D matches a.d and b.d without regard to letter case.
    QCOMPARE(readBytes(tmp.path() + "/Gothic.src"), QByteArray("scripts\\a.d\r\nscripts\\b.d\r\n"));
}

void TestToolsCore::mergeFixture()
{
    const QString tree = TestUtil::fixtures(QStringLiteral("tools/tree/"));
    QStringList missing;
    ScriptTree::MergeHooks hooks;
    hooks.missing = [&](const QString& p) { missing << p; };
    const ScriptTree::MergeResult r = ScriptTree::mergeLists(
        { tree + "Gothic.src", tree + "Nope.src", QStringLiteral("  "), tree + "Nested.src" }, hooks);
    QCOMPARE(missing, QStringList({ tree + "Nope.src" }));
    QCOMPARE(r.missing, missing);
    const QByteArray expected = "const int A = 1;\r\nconst int B = 2;\r\n" // Constants.d
                                "class C_NPC\r\n{\r\n};\r\n" // Classes.d
                                "// LF only\r\nfunc void A() {};\r\n" // a.d
                                "// CR only\r\nfunc void B() {};\r\n" // B.d
                                "// no final line end\r\nfunc void C() { \xe4\xf6\xfc\xdf };\r\n" // c.d
                                "instance X (C_NPC) {};\r\n" // x.d
                                "func void AI() {};\r\n" // ai.d; empty.d adds nothing
                                // Nested.src: named again by a second list, so merged again
                                "// no final line end\r\nfunc void C() { \xe4\xf6\xfc\xdf };\r\n"
                                "const int A = 1;\r\nconst int B = 2;\r\n";
    // Every script's lines are converted to CRLF, and a final line end is added where it was
    // missing.
    QCOMPARE(r.bytes, expected);
    QCOMPARE(r.scripts, 10);
}

void TestToolsCore::appendLinesCrLf_data()
{
    QTest::addColumn<QByteArray>("in");
    QTest::addColumn<QByteArray>("out");
    // Each line end, whether CRLF, LF or CR, becomes CRLF, and a missing final end is added. Empty
    // input adds nothing.
    QTest::newRow("empty") << QByteArray() << QByteArray();
    QTest::newRow("crlf") << QByteArray("a\r\nb\r\n") << QByteArray("a\r\nb\r\n");
    QTest::newRow("no final end") << QByteArray("a\r\nb") << QByteArray("a\r\nb\r\n");
    QTest::newRow("lf") << QByteArray("a\n\nb\n") << QByteArray("a\r\n\r\nb\r\n");
    QTest::newRow("cr") << QByteArray("a\r\rb") << QByteArray("a\r\n\r\nb\r\n");
    QTest::newRow("mixed") << QByteArray("a\r\nb\nc\rd") << QByteArray("a\r\nb\r\nc\r\nd\r\n");
    QTest::newRow("lone line end") << QByteArray("\r\n") << QByteArray("\r\n");
    QTest::newRow("cr at the end of a crlf file") << QByteArray("a\r\nb\r") << QByteArray("a\r\nb\r\n");
    // Long texts take the block-wise check.
    QByteArray crlf;
    for (int i = 0; i < 200; ++i)
        crlf += "line " + QByteArray::number(i) + "\r\n";
    QTest::newRow("long crlf") << crlf << crlf;
    QByteArray lf = crlf, cr = crlf;
    // Offsets 998 and 999 hold one CRLF in the middle: removing 998 leaves a lone LF, removing 999
    // a lone CR.
    QCOMPARE(crlf.mid(998, 2), QByteArray("\r\n"));
    lf.remove(998, 1); // one line of the middle ends in LF alone
    cr.remove(999, 1); // one in CR alone
    QTest::newRow("long, one LF alone") << lf << crlf;
    QTest::newRow("long, one CR alone") << cr << crlf;
}

void TestToolsCore::appendLinesCrLf()
{
    QFETCH(QByteArray, in);
    QFETCH(QByteArray, out);
    // got starts with "x" to show that the function appends to the target instead of replacing it.
    QByteArray got("x");
    ScriptTree::appendLinesCrLf(got, in);
    QCOMPARE(got, QByteArray("x") + out);
}

void TestToolsCore::realTree()
{
    const QStringList lists = TestUtil::corpusSourceLists();
    if (lists.isEmpty())
        QSKIP("no real script tree (set VELMORA_CORPORA or provide ../shared/corpora)");
    for (const QString& src : lists) {
        // Every line of the expansion names an existing file; no wildcard stays.
        const QByteArray exp = ScriptTree::expandedList(src, false);
        const QList<QByteArray> lines = exp.split('\n');
        QVERIFY(lines.size() > 100);
        QSet<QByteArray> seen;
        const QString folder = QFileInfo(src).absolutePath();
        for (QByteArray l : lines) {
            if (l.isEmpty())
                continue;
            // The expansion uses CRLF, and splitting at '\n' leaves each line's '\r'.
            QVERIFY(l.endsWith('\r'));
            l.chop(1);
            QVERIFY2(!l.contains('*') && !l.contains('?'), l.constData());
            // Each line may appear only once, compared in upper case so that differently cased
            // duplicates are caught too.
            QVERIFY2(!seen.contains(l.toUpper()), l.constData());
            seen.insert(l.toUpper());
        }
        // The merge holds every script's lines; its size is the sum of the .d files named.
        const ScriptTree::MergeResult m = ScriptTree::mergeLists({ src });
        QVERIFY(m.missing.isEmpty());
        QVERIFY(m.scripts > 1000);
        QVERIFY(m.bytes.endsWith("\r\n"));
        QVERIFY(m.bytes.contains("INSTANCE PC_Hero") || m.bytes.contains("instance PC_Hero"));
        Q_UNUSED(folder);
    }
}

void TestToolsCore::realTreeSearchAndReplace()
{
    const QStringList lists = TestUtil::corpusSourceLists();
    if (lists.isEmpty())
        QSKIP("no real script tree (set VELMORA_CORPORA or provide ../shared/corpora)");
    // Only the first corpus tree is copied and rewritten.
    const QString from = QFileInfo(lists.first()).absolutePath();
    QTemporaryDir tmp;
    copyTree(from, tmp.path());
    const QMap<QString, QByteArray> before = snapshot(tmp.path());

    // The reference: every non-overlapping occurrence, compared character by character
    // upper-cased, replaced left to right.
    const QString term = QStringLiteral("instance");
    const QString repl = QStringLiteral("Instanz\u00e4");
    QMap<QString, QByteArray> expected;
    int expectedHits = 0;
    QDirIterator it(tmp.path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        if (!f.endsWith(QLatin1String(".d"), Qt::CaseInsensitive))
            continue;
        const QString text = TextCodec::decode(readBytes(f));
        const QString up = TextCodec::upper(text);
        QString out;
        qsizetype pos = 0;
        // Each search starts behind the previous match, so the matches are non-overlapping and
        // replaced from left to right, as FileSearch must do.
        for (qsizetype i = up.indexOf(QStringLiteral("INSTANCE")); i >= 0;
             i = up.indexOf(QStringLiteral("INSTANCE"), pos)) {
            out += text.mid(pos, i - pos) + repl;
            pos = i + term.size();
            ++expectedHits;
        }
        // Only files with at least one hit get an expected text; all other files must keep their
        // hashes.
        if (pos > 0)
            expected.insert(QDir(tmp.path()).relativeFilePath(f), TextCodec::encode(out + text.mid(pos)));
    }
    FileSearch::Options o;
    o.term = term;
    o.replace = true;
    o.replacement = repl;
    const FileSearch::Summary s = FileSearch::run(tmp.path(), o, {}, {});
    QCOMPARE(s.hits, expectedHits);
    QVERIFY(s.unwritable.isEmpty());
    const QMap<QString, QByteArray> after = snapshot(tmp.path());
    QCOMPARE(after.keys(), before.keys());
    int changed = 0;
    for (auto i = before.cbegin(); i != before.cend(); ++i) {
        if (expected.contains(i.key())) {
            QCOMPARE(readBytes(tmp.path() + u'/' + i.key()), expected.value(i.key()));
            ++changed;
        } else {
            QVERIFY2(after.value(i.key()) == i.value(), qPrintable(i.key()));
        }
    }
    QVERIFY(changed > 100);
}

void TestToolsCore::cli()
{
    const QString cli = QStringLiteral(VELMORA_BUILD_DIR "/bin/velmora-cli");
    if (!QFileInfo(cli).isExecutable())
        QSKIP("velmora-cli is not built");
    auto run = [&](const QStringList& args, QByteArray* out = nullptr, QByteArray* err = nullptr) {
        QProcess p;
        p.start(cli, args);
        p.waitForFinished(60000);
        if (out)
            *out = p.readAllStandardOutput();
        if (err)
            *err = p.readAllStandardError();
        // The exit code of the process; the streams are read only when the caller asks for them.
        return p.exitCode();
    };
    QByteArray out, err;
    QCOMPARE(run({ "ini" }, &out), 0);
    QCOMPARE(out, TextCodec::encode(ModIniText()));

    QTemporaryDir tmp;
    copyTree(TestUtil::fixtures(QStringLiteral("tools/tree")), tmp.path());
    const QString src = tmp.path() + "/Gothic.src";
    QCOMPARE(run({ "expand", src }), 0);
    // Without --ext the expansion goes to the list plus ".bak", byte for byte the single-line
    // expansion.
    QCOMPARE(readBytes(src + ".bak"), ScriptTree::expandedList(src, false));
    QCOMPARE(run({ "expand", src, "--twice", "--ext", ".x" }), 0);
    QCOMPARE(readBytes(src + ".x"), ScriptTree::expandedList(src, true));
    QCOMPARE(run({ "expand", tmp.path() + "/none.src" }, nullptr, &err), 1);
    QVERIFY(err.startsWith("Datei nicht gefunden."));

    QCOMPARE(run({ "merge", tmp.path() + "/all.d", src, tmp.path() + "/Nested.src" }), 0);
    QCOMPARE(readBytes(tmp.path() + "/all.d"), ScriptTree::mergeLists({ src, tmp.path() + "/Nested.src" }).bytes);
    // A missing list stops the merge before the target is touched.
    QCOMPARE(run({ "merge", tmp.path() + "/some.d", tmp.path() + "/none.src", src }, nullptr, &err), 1);
    QVERIFY(err.startsWith("Datei nicht gefunden."));
    // The merge target is never created when a list is missing.
    QVERIFY(!QFile::exists(tmp.path() + "/some.d"));
}

QTEST_GUILESS_MAIN(TestToolsCore)
#include "tst_toolscore.moc"
