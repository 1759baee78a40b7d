// Source lists: entry reading, resolution against the file system, expansion order.
#include "knowledge/sourcelist.h"
#include "testutil.h"

#include <QtTest>

using namespace SourceList;

// Each `_data` slot fills a table that Qt runs, row by row, through the slot of the same name. The
// other slots read fixture list files or a temporary folder.
class TestSourceList : public QObject {
    Q_OBJECT
private slots:
    void pathParts_data();
    void pathParts();
    void entries_data();
    void entries();
    void wildcards_data();
    void wildcards();
    void edgeListFile();
    void edgeExpansion();
    void nestedOrderAndCycles();
    void missingAndBlank();
    void corpusTree();
};

// The split falls after the last separator, whether it is a backslash or a slash, and the folder
// keeps that separator. In "/x/A\\B.d" the last one is the backslash, so the folder is "/x/A\\".
// With no separator the folder is empty; with a trailing one the file is.
void TestSourceList::pathParts_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("file");
    QTest::newRow("windows") << "C:\\a\\b.d" << "C:\\a\\" << "b.d";
    QTest::newRow("bare") << "b.d" << "" << "b.d";
    QTest::newRow("trailing") << "C:\\a\\" << "C:\\a\\" << "";
    QTest::newRow("slash") << "/x/y/Gothic.src" << "/x/y/" << "Gothic.src";
    QTest::newRow("mixed") << "/x/A\\B.d" << "/x/A\\" << "B.d";
    QTest::newRow("empty") << "" << "" << "";
}

void TestSourceList::pathParts()
{
    QFETCH(QString, path);
    QFETCH(QString, folder);
    QFETCH(QString, file);
    QCOMPARE(OnlyPath(path), folder);
    QCOMPARE(OnlyFile(path), file);
}

// Commas and each kind of line end separate entries. Blanks and tabs around an entry are trimmed,
// and fields that end up empty are dropped.
void TestSourceList::entries_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("two fields") << "A.d, B.d" << QStringList{"A.d", "B.d"};
    // A quoted field keeps its comma, and text after the closing quote up to the next comma is
    // discarded.
    QTest::newRow("quoted one") << "\"A.d, B.d\"" << QStringList{"A.d, B.d"};
    QTest::newRow("after quote dropped") << "\"A.d\" junk, B.d" << QStringList{"A.d", "B.d"};
    QTest::newRow("unclosed quote") << "\"A.d, B.d" << QStringList{"A.d, B.d"};
    QTest::newRow("blanks and tabs") << " \tA.d\t ,  ,B.d  " << QStringList{"A.d", "B.d"};
    // Only a line whose first non-blank characters are "//" is a comment, even after a tab and a
    // space. A "//" later in a line stays part of the entry.
    QTest::newRow("comment") << "// x.d\r\n\t // y.d\r\nz.d // not a comment" << QStringList{"z.d // not a comment"};
    QTest::newRow("single slash") << "/ x.d" << QStringList{"/ x.d"};
    // The first NUL ends all reading, not just the line. B.d after the second NUL is lost even
    // though a line break comes before it.
    QTest::newRow("nul cut") << QStringLiteral("A.d") + QChar(0) + QStringLiteral("junk\r\n") + QChar(0) + QStringLiteral("B.d")
                             << QStringList{"A.d"};
    QTest::newRow("nul then blank") << QStringLiteral("A.d  ") + QChar(0) + QChar(0) << QStringList{"A.d"};
    QTest::newRow("line ends") << "a.d\rb.d\nc.d\r\n\r\nd.d" << QStringList{"a.d", "b.d", "c.d", "d.d"};
    QTest::newRow("empty") << "" << QStringList{};
}

void TestSourceList::entries()
{
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    QCOMPARE(entriesFromText(text), expected);
}

// Matching ignores letter case, also for non-ASCII letters, and must cover the whole name. * may
// match nothing and ? exactly one character. In "a*b*c" against "aXbYbZc" the second * has to span
// "YbZ", which itself holds a b.
void TestSourceList::wildcards_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("match");
    QTest::newRow("star case") << "DIA_*.D" << "dia_Lee.d" << true;
    QTest::newRow("star empty") << "*.d" << ".d" << true;
    QTest::newRow("question") << "Q?.d" << "q1.D" << true;
    QTest::newRow("question needs one") << "Q?.d" << "Q.d" << false;
    QTest::newRow("suffix") << "*.d" << "a.dx" << false;
    QTest::newRow("umlaut") << "*ä*.d" << "FACE_Ä.D" << true;
    QTest::newRow("multi star") << "a*b*c" << "aXbYbZc" << true;
}

void TestSourceList::wildcards()
{
    QFETCH(QString, pattern);
    QFETCH(QString, name);
    QFETCH(bool, match);
    QCOMPARE(wildcardMatch(pattern, name), match);
}

// The entries come back as written: case, backslashes, folder entries, duplicates and entries
// naming missing files are all kept. Resolution happens only on expansion.
void TestSourceList::edgeListFile()
{
    bool ok = false;
    const QStringList e = readSourceListEntries(TestUtil::fixtures("knowledge/srclists/edge/List.src"), &ok);
    QVERIFY(ok);
    const QStringList expected{"SUB\\ALPHA.D", "Sub\\beta.d, still one", "sub\\Deep\\gamma.d", "Missing\\x.d", "sub\\Deep\\",
                               "WILD\\*.D", "wild\\Q?.d", "sub\\alpha.d", "unclosed\\never.d", "sub\\.hidden.d", "last.d"};
    QCOMPARE(e, expected);
    // A missing list file only clears ok; the returned list is not checked.
    readSourceListEntries(TestUtil::fixtures("knowledge/srclists/none.src"), &ok);
    QVERIFY(!ok);
}

// expandToList resolves each entry against the list's folder. The hidden-file check below requires
// both cases of the same dotted name to resolve to nothing.
void TestSourceList::edgeExpansion()
{
    const QString dir = TestUtil::fixtures("knowledge/srclists/edge");
    const QList<ScriptRef> refs = expandToList(dir + "/List.src");
    QStringList got;
    for (const ScriptRef& r : refs) {
        // Each path is the list's folder joined with '/', whatever separator the entry used.
        // Stripping dir plus one character therefore leaves the relative part.
        QVERIFY(r.path.startsWith(dir + "/"));
        QCOMPARE(r.bareName, OnlyFile(r.path));
        got << r.path.mid(dir.size() + 1);
    }
    // Case differences resolve, duplicates by bare name are taken once (a.D after A.d,
    // Q?.d after *.D, the NUL-padded alpha), hidden files, folders and missing folders
    // match nothing, and the list goes on after them.
    const QStringList expected{"Sub/Alpha.D", "Sub/beta.d, still one", "Sub/Deep/Gamma.d", "Wild/A.d",
                               "Wild/b.d",    "Wild/Q1.d",             "Wild/q2.D",        "last.d"};
    QCOMPARE(got, expected);

    QCOMPARE(resolveEntry(dir, "wild\\*.d").size(), 5); // A.d a.D b.d Q1.d q2.D
    QCOMPARE(resolveEntry(dir, "wild/a.D"), QStringList{dir + "/Wild/a.D"}); // exact name first
    QCOMPARE(resolveEntry(dir, "wild/A.D"), QStringList{dir + "/Wild/A.d"}); // first in listing order
    // Leading and doubled separators of either kind are skipped, and each part is matched without
    // regard to case.
    QCOMPARE(resolveEntry(dir, "\\\\sub//deep\\GAMMA.D"), QStringList{dir + "/Sub/Deep/Gamma.d"});
    // A ".." part is kept literally in the returned path rather than folded away.
    QCOMPARE(resolveEntry(dir, "Sub\\..\\last.d"), QStringList{dir + "/Sub/../last.d"});
    QVERIFY(resolveEntry(dir, "wild\\dir.d").isEmpty());
    QVERIFY(resolveEntry(dir, "Sub\\.HIDDEN.d").isEmpty());
    QVERIFY(resolveEntry(dir, "Sub\\.hidden.d").isEmpty());
}

// expand reports its progress through hooks. listOpened fires once for each list read, script
// fires once for each script with its bare name and the list that named it, and entryDone fires
// for each entry.
void TestSourceList::nestedOrderAndCycles()
{
    const QString dir = TestUtil::fixtures("knowledge/srclists/nested");
    QStringList lists;
    ExpandHooks hooks;
    QStringList got;
    int steps = 0;
    hooks.listOpened = [&](const QString& p) { lists << OnlyFile(p); };
    hooks.script = [&](const QString&, const QString& bare, const QString& list) { got << OnlyFile(list) + ":" + bare; };
    hooks.entryDone = [&] { ++steps; };
    QCOMPARE(expand(dir + "/A.src", hooks), ExpandResult::Done);
    // A, then C (found last), then B; C names A again and B names C again: not re-read.
    // C's a1.d is another list's script, so it is scanned again.
    QCOMPARE(lists, (QStringList{"A.src", "C.src", "B.src"}));
    QCOMPARE(got, (QStringList{"A.src:a1.d", "A.src:a2.d", "C.src:a1.d", "C.src:c1.d", "B.src:b1.d"}));
    // One entryDone per entry of each list read: 4 in A, 3 in C and 3 in B.
    QCOMPARE(steps, 4 + 3 + 3);
}

// The two failures are told apart: a path to no file gives Missing, and a path of only blanks
// gives Blank. An existing empty list is Done with no scripts, not an error.
void TestSourceList::missingAndBlank()
{
    QCOMPARE(expand(TestUtil::fixtures("knowledge/srclists/nothere.src"), {}), ExpandResult::Missing);
    QCOMPARE(expand("   ", {}), ExpandResult::Blank);
    QTemporaryDir tmp;
    QFile f(tmp.filePath("Empty.src"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    ExpandResult r;
    // The optional second argument receives the ExpandResult that expandToList otherwise hides.
    QVERIFY(expandToList(tmp.filePath("Empty.src"), &r).isEmpty());
    QCOMPARE(r, ExpandResult::Done);
}

// Runs against real script trees found through VELMORA_CORPORA and is skipped without them. Each
// tree must yield over 100 scripts, and every path must name an existing file.
void TestSourceList::corpusTree()
{
    const QStringList lists = TestUtil::corpusSourceLists();
    if (lists.isEmpty())
        QSKIP("no script trees under the corpora folder (set VELMORA_CORPORA)");
    for (const QString& src : lists) {
        const QList<ScriptRef> refs = expandToList(src);
        QVERIFY2(refs.size() > 100, qPrintable(src));
        for (const ScriptRef& r : refs)
            QVERIFY2(QFileInfo(r.path).isFile(), qPrintable(r.path));
    }
}

QTEST_GUILESS_MAIN(TestSourceList)
#include "tst_sourcelist.moc"
