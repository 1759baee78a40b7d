// The item editor's form model: the quoting rule, which events rebuild the text, and
// the pick-list files (the whole texts are checked through velmora-cli generate item).
#include "testutil.h"

#include "editors/itemmodel.h"
#include "editors/itempicklists.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>

using Item::Control;

class TestItemModel : public QObject {
    Q_OBJECT
private slots:
    void quotingRule_data();
    void quotingRule();
    void rebuildsOnItsEventsOnly();
    void typedSpacesBecomeUnderscores();
    void kindListFollowsTheCategory();
    void controlNames_data();
    void controlNames();
    void readsPickLists_data();
    void readsPickLists();
    void pickListsOfMissingOrHugeFiles();
    void shippedPickListsAreTheGamesNames();
};

void TestItemModel::quotingRule_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("written");
    QTest::newRow("empty") << "" << "";
    QTest::newRow("one character") << "A" << "A";
    QTest::newRow("a lone quote") << "\"" << "\"";
    QTest::newRow("two characters") << "ab" << "\"ab\"";
    QTest::newRow("two quotes") << "\"\"" << "\"\"";
    QTest::newRow("already quoted") << "\"Itar_Xardas.3ds\"" << "\"Itar_Xardas.3ds\"";
    QTest::newRow("quote at the start only") << "\"abc" << "\"\"abc\"";
    QTest::newRow("quote at the end only") << "abc\"" << "\"abc\"\"";
    QTest::newRow("spaces and umlauts") << " Braskos Rüstung " << "\" Braskos Rüstung \"";
}

void TestItemModel::quotingRule()
{
    QFETCH(QString, text);
    QFETCH(QString, written);
    QCOMPARE(Item::Gensefus(text), written);
}

void TestItemModel::rebuildsOnItsEventsOnly()
{
    // A fresh model's text is the baseline; generation() is a counter that rises on each rebuild,
    // and every step below is checked by comparing it before and after the call.
    Item::Model m;
    const QString fresh = m.output();
    // The instance name is empty in a new model, which leaves two spaces between INSTANCE and
    // (C_Item); item lines end in CR LF.
    QVERIFY(fresh.contains(QStringLiteral("INSTANCE  (C_Item)\r\n")));

    // No event of their own: the text waits.
    quint64 g = m.generation();
    m.setText(Control::Instance_name, QStringLiteral("ItMi_X"));
    m.setText(Control::visual, QStringLiteral("ItMi_X.3ds"));
    QCOMPARE(m.generation(), g);
    QCOMPARE(m.output(), fresh);
    // The same text again is no change.
    m.setText(Control::Material, QStringLiteral("MAT_LEATHER"));
    QCOMPARE(m.generation(), g);
    // A change that rebuilds brings both in.
    m.setText(Control::Protection, 3, QStringLiteral("10"));
    QVERIFY(m.generation() > g);
    QVERIFY(m.output().contains(QStringLiteral("INSTANCE ItMi_X (C_Item)\r\n")));
    QVERIFY(m.output().contains(QStringLiteral("   visual        = \"ItMi_X.3ds\";\r\n")));
    QVERIFY(m.output().contains(QStringLiteral("   protection [PROT_FIRE]  = 10;\r\n")));

    // A pick rebuilds even when the text stays; for a box without a pick event it is a
    // change and does not.
    m.setText(Control::Instance_name, QStringLiteral("ItMi_Y"));
    // g is taken after ItMi_Y is typed, and typing it does not rebuild, so any later rise comes
    // from the picks alone.
    g = m.generation();
    m.pick(Control::Material, QStringLiteral("MAT_LEATHER"));
    // Material already holds MAT_LEATHER, so picking it again is no change, and this box does not
    // rebuild.
    QCOMPARE(m.generation(), g);
    // An empty pick on Cond_atr still rebuilds, and the rebuilt text shows the waiting ItMi_Y.
    m.pick(Control::Cond_atr, QString());
    QVERIFY(m.generation() > g);
    QVERIFY(m.output().contains(QStringLiteral("INSTANCE ItMi_Y (C_Item)\r\n")));

    // Clicks: only a tick that changes counts; an option button always does.
    g = m.generation();
    // Entry 1 of wear1 is unticked in this model, so unticking it changes nothing and leaves the
    // counter as it was.
    m.setChecked(Item::CheckList::wear1, 1, false);
    QCOMPARE(m.generation(), g);
    m.setChecked(Item::CheckList::wear1, 1, true);
    // Ticking the same entry derives WEAR_HEAD as the wear value.
    QCOMPARE(m.derived().wear, QStringLiteral("WEAR_HEAD"));
    g = m.generation();
    // An option button rebuilds on every click, whether or not the choice changes.
    m.Option1_Click(1);
    QVERIFY(m.generation() > g);

    // A preset rebuilds once, at its end.
    g = m.generation();
    m.applyPreset(Item::Preset::Armor);
    // A preset sets many boxes but adds exactly one to the counter, so the boxes it sets do not
    // each rebuild.
    QCOMPARE(m.generation(), g + 1);
}

void TestItemModel::typedSpacesBecomeUnderscores()
{
    Item::Model m;
    m.setText(Control::Instance_name, QStringLiteral(" It Mw  Axt "));
    // Each space, whether leading, trailing or doubled, becomes one underscore: twelve characters
    // in, twelve out.
    QCOMPARE(m.text(Control::Instance_name), QStringLiteral("_It_Mw__Axt_"));
    // Only the instance name.
    m.setText(Control::name1, QStringLiteral("Eine Axt"));
    QCOMPARE(m.text(Control::name1), QStringLiteral("Eine Axt"));
}

void TestItemModel::kindListFollowsTheCategory()
{
    Item::Model m;
    // A fresh model starts in a category whose kind list has two entries, and the kind box shows
    // the second.
    QCOMPARE(m.kinds(), QStringList({QStringLiteral("Fackel"), QStringLiteral("einfacher Gegenstand")}));
    QCOMPARE(m.text(Control::Flags1), QStringLiteral("einfacher Gegenstand"));
    // Picking a category replaces the kind list with that category's kinds.
    m.pick(Control::Mainflag1, QStringLiteral("Ringe/Amulette/Gürtel"));
    QCOMPARE(m.kinds(), QStringList({QStringLiteral("Ring"), QStringLiteral("Amulett"), QStringLiteral("Guertel")}));
    // The kind box keeps its text, and with it the kind flag.
    QCOMPARE(m.text(Control::Flags1), QStringLiteral("einfacher Gegenstand"));
    m.pick(Control::Flags1, QStringLiteral("Guertel"));
    // The kind flag follows the kind picked, here ITEM_BELT for Guertel.
    QCOMPARE(m.derived().Flags, QStringLiteral("ITEM_BELT"));
    // A typed category that is not in the pick list empties the kind list and becomes the Mainflag
    // value exactly as typed.
    m.setText(Control::Mainflag1, QStringLiteral("Eigene Kategorie"));
    QCOMPARE(m.kinds(), QStringList());
    QCOMPARE(m.derived().Mainflag, QStringLiteral("Eigene Kategorie"));
    // Clearing the category falls back to Sonstiges, whose kind list again has two entries.
    m.setText(Control::Mainflag1, QString());
    QCOMPARE(m.text(Control::Mainflag1), QStringLiteral("Sonstiges"));
    QCOMPARE(m.kinds().size(), 2);
}

void TestItemModel::controlNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("control"); // -1: no control
    QTest::addColumn<int>("index");
    // Array controls need an index in brackets and single controls take none. The index must lie
    // inside the array: COUNT1(5) is the last element and TEXT1(6) is past the end. Names must
    // match in letter case.
    QTest::newRow("single") << "Description1" << int(Control::Description1) << 0;
    QTest::newRow("first element") << "Protection(0)" << int(Control::Protection) << 0;
    QTest::newRow("last element") << "COUNT1(5)" << int(Control::COUNT1) << 5;
    QTest::newRow("past the end") << "TEXT1(6)" << -1 << 0;
    QTest::newRow("two digits") << "TEXT1(10)" << -1 << 0;
    QTest::newRow("no index") << "Protection" << -1 << 0;
    QTest::newRow("index on a single control") << "value(0)" << -1 << 0;
    QTest::newRow("other letter case") << "NAME1" << -1 << 0;
    QTest::newRow("bracket only") << "(1)" << -1 << 0;
}

void TestItemModel::controlNames()
{
    QFETCH(QString, name);
    QFETCH(int, control);
    QFETCH(int, index);
    const std::optional<Item::ControlRef> ref = Item::controlByName(name);
    // A row with control -1 expects no match; any other row must agree on both the control and the
    // index.
    QCOMPARE(ref.has_value(), control >= 0);
    if (ref) {
        QCOMPARE(int(ref->control), control);
        QCOMPARE(ref->index, index);
    }
}

void TestItemModel::readsPickLists_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("names");
    // The first place of each name is kept, so B_NAME stays before A_NAME, and a repeated A keeps
    // only its first position.
    QTest::newRow("CR LF") << QByteArray("B_NAME\r\nA_NAME\r\n") << QStringList {"B_NAME", "A_NAME"};
    QTest::newRow("LF, CR, no final line end") << QByteArray("A\nB\rC") << QStringList {"A", "B", "C"};
    QTest::newRow("blank lines and blanks around names")
        << QByteArray("\r\n  A.asc \t\r\n\r\n\tB.asc\r\n   \r\n") << QStringList {"A.asc", "B.asc"};
    QTest::newRow("a name twice") << QByteArray("A\r\nB\r\nA\r\n") << QStringList {"A", "B"};
    // The single byte 0xFC reads as ü, so the file is decoded as Windows-1252 and not as UTF-8.
    QTest::newRow("Windows-1252") << QByteArray("R\xfcstung.asc\r\n") << QStringList {QStringLiteral("Rüstung.asc")};
    // The explicit length 12 keeps the NUL byte, where a plain C-string constructor would stop.
    // Lines holding NUL or 0x01 are dropped whole, which leaves A and D.
    QTest::newRow("lines with control characters") << QByteArray("A\r\nB\0C\r\n\x01\r\nD", 12) << QStringList {"A", "D"};
    QTest::newRow("empty file") << QByteArray() << QStringList();
}

void TestItemModel::readsPickLists()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, names);
    // Each row writes its bytes to a fresh temporary file, so read is tested on a real path.
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("list.txt")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    QCOMPARE(ItemPickLists::read(f.fileName()), names);
}

void TestItemModel::pickListsOfMissingOrHugeFiles()
{
    QTemporaryDir dir;
    // A missing path and a folder both read as an empty list, with no error.
    QCOMPARE(ItemPickLists::read(dir.filePath(QStringLiteral("missing.txt"))), QStringList());
    QCOMPARE(ItemPickLists::read(dir.path()), QStringList()); // a folder
    QFile f(dir.filePath(QStringLiteral("huge.txt")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    const QByteArray line("SPELLFX_NAME\r\n");
    // (1 << 20) / 14 + 1 = 74899 lines of 14 bytes gives 1048586 bytes, ten bytes past 1 MiB. The
    // whole file then reads as empty, not as a list cut short.
    for (int i = 0; i < (1 << 20) / line.size() + 1; ++i)
        f.write(line);
    f.close();
    QCOMPARE(ItemPickLists::read(f.fileName()), QStringList());
}

namespace {

// The declarations of a script text with its comments taken out, one string.
QString codeOf(const QString& path)
{
    // A script that cannot be opened returns empty and adds nothing to the searched text.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // Scripts are read as Latin-1, one byte to one character.
    QString t = QString::fromLatin1(f.readAll());
    // The non-greedy block pattern with DotMatchesEverything removes block comments that span
    // lines, and line comments are removed up to the line end. Names inside comments therefore
    // never count as declarations.
    static const QRegularExpression comments(QStringLiteral(R"(/\*.*?\*/|//[^\n]*)"),
                                             QRegularExpression::DotMatchesEverythingOption);
    return t.remove(comments);
}

QStringList scripts(const QString& folder)
{
    QStringList out;
    // Both suffix cases are listed because name filters can be case-sensitive on the file system;
    // subfolders are searched as well.
    QDirIterator it(folder, {QStringLiteral("*.d"), QStringLiteral("*.D")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << it.next();
    return out;
}

} // namespace

void TestItemModel::shippedPickListsAreTheGamesNames()
{
    const QString root = TestUtil::corpora() + QStringLiteral("/g2-notr-de/_work/Data/Scripts");
    // Without the corpus the test skips rather than fails.
    if (TestUtil::corpora().isEmpty() || !QFileInfo(root).isDir())
        QSKIP("No German script tree in VELMORA_CORPORA (g2-notr-de); the pick lists are not compared.");

    // Every effect is an instance of an effect class declared in System/VisualFX.
    QString fx;
    for (const QString& s : scripts(root + QStringLiteral("/System/VisualFX")))
        fx += codeOf(s);
    // At least 201 names are required, so an empty or cut list fails here before the per-name
    // checks run.
    const QStringList effects = ItemPickLists::read(TestUtil::shippedData(ItemPickLists::effectFile()));
    QVERIFY(effects.size() > 200);
    for (const QString& name : effects) {
        // Each name is escaped before it goes into the pattern. It is then matched
        // case-insensitively as an instance of CFX_BASE or CFX_BASE_PROTO, with any spacing.
        const QRegularExpression decl(QStringLiteral(R"(\binstance\s+%1\s*\(\s*CFX_BASE(_PROTO)?\s*\))")
                                          .arg(QRegularExpression::escape(name)),
                                      QRegularExpression::CaseInsensitiveOption);
        QVERIFY2(decl.match(fx).hasMatch(), qPrintable(name));
    }
    // And none is missing: count the effect instances.
    static const QRegularExpression anyEffect(QStringLiteral(R"(\binstance\s+\w+\s*\(\s*CFX_BASE(_PROTO)?\s*\))"),
                                              QRegularExpression::CaseInsensitiveOption);
    int declared = 0;
    // next() is called only to advance the iterator; each match adds one.
    for (QRegularExpressionMatchIterator it = anyEffect.globalMatch(fx); it.hasNext(); it.next())
        ++declared;
    // read drops repeated names. Equal counts, with every listed name found, therefore mean that
    // no declared effect instance is left out, as long as no instance is declared twice.
    QCOMPARE(int(effects.size()), declared);

    // Every mesh is the visual_change of an armour item.
    QString content;
    for (const QString& s : scripts(root + QStringLiteral("/Content")))
        content += codeOf(s);
    const QStringList meshes = ItemPickLists::read(TestUtil::shippedData(ItemPickLists::visualChangeFile()));
    QVERIFY(meshes.size() > 40);
    for (const QString& name : meshes) {
        // Each mesh must be an .asc name in any letter case and must appear as a quoted string
        // somewhere in the Content scripts.
        QVERIFY2(name.endsWith(QLatin1String(".asc"), Qt::CaseInsensitive), qPrintable(name));
        QVERIFY2(content.contains(QStringLiteral("\"%1\"").arg(name)), qPrintable(name));
    }
}

QTEST_GUILESS_MAIN(TestItemModel)
#include "tst_itemmodel.moc"
