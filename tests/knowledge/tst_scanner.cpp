// The declaration scanner: tokens, the six rules, comments, strings and damaged input.
#include "knowledge/keywordstore.h"
#include "knowledge/scanner.h"
#include "knowledge/storedump.h"

#include <QtTest>

namespace {

// Uses the explicit length, so embedded NUL bytes (the "nul at end" and "nul tail" rows) survive
// the conversion.
std::string bytes(const QByteArray& b)
{
    return std::string(b.constData(), size_t(b.size()));
}

// Scans text as a script named Test.d, the file name that OutputList rows show. Each error passed
// to the hook is appended to the dump as an "error\t" line. With keep, the caller's store is
// filled and can be prefilled or inspected; otherwise a local store is used.
QString scan(const QByteArray& text, KeywordStore* keep = nullptr)
{
    KeywordStore local;
    KeywordStore& store = keep ? *keep : local;
    DeclarationScanner s(store);
    s.setCurrentFileName(QStringLiteral("Test.d"));
    QStringList errors;
    s.hooks.error = [&](const QString& e) { errors << e; };
    const std::string b = bytes(text);
    s.scanBytes(b);
    QString out = StoreDump::dump(store);
    for (const QString& e : errors)
        out += QStringLiteral("error\t") + e + u'\n';
    return out;
}

} // namespace

class TestScanner : public QObject {
    Q_OBJECT
private slots:
    void tokens_data();
    void tokens();
    void rules_data();
    void rules();
    void instanceNames();
    void shortIdentifier();
    void lineLimit();
    void longLineAndBinary();
    void fullList();
};

void TestScanner::tokens_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("number and comment") << QByteArray("x = 1.5 + y; // z\r\n") << QStringList{"x", "=", "1.5", "+", "y", ";"};
    // A dot right after a digit stays in the token ("x1.y", "1."). After a letter or at a token
    // start it is a token of its own. So "C_NPC.name" splits into three, ".5" into two and "1..2"
    // into "1.", "." and "2".
    QTest::newRow("digit dot") << QByteArray("x1.y C_NPC.name .5 1..2") << QStringList{"x1.y", "C_NPC", ".", "name", ".", "5", "1.", ".", "2"};
    // "//" starts a line comment even inside a string literal, so only "\"a" remains of the string
    // and the rest of the line is dropped.
    QTest::newRow("string with slashes") << QByteArray("s = \"a//b\"; t") << QStringList{"s", "=", "\"a"};
    QTest::newRow("string literal") << QByteArray("f(\"a b, c\", d)") << QStringList{"f", "(", "\"a b, c\"", ",", "d", ")"};
    // An open string ends at the line end, and scanning goes on with the next line.
    QTest::newRow("unterminated string") << QByteArray("s = \"abc;\r\nnext") << QStringList{"s", "=", "\"abc;", "next"};
    QTest::newRow("block inline") << QByteArray("a/*b*/c") << QStringList{"a", "c"};
    QTest::newRow("block lines") << QByteArray("a /* b\r\n\r\n c */ d\r\ne") << QStringList{"a", "d", "e"};
    QTest::newRow("slash star slash") << QByteArray("/*/ a") << QStringList{"a"};
    QTest::newRow("block tab rest") << QByteArray("/*c*/\tb\tc") << QStringList{"b", "c"};
    // A block comment that never closes swallows everything up to the end of the text.
    QTest::newRow("unterminated block") << QByteArray("a\r\n/* b\r\nc") << QStringList{"a"};
    QTest::newRow("comment close inside line comment") << QByteArray("k = 5068592; //0x4D5730*/ x")
                                                        << QStringList{"k", "=", "5068592", ";"};
    QTest::newRow("block before comment close") << QByteArray("a /* c */ b // x */ y") << QStringList{"a", "b"};
    QTest::newRow("block at start before comment close") << QByteArray("/* c */ b // x */ y") << QStringList{"b"};
    QTest::newRow("tabs") << QByteArray("\tVAR\tINT\tguild,level;") << QStringList{"VAR", "INT", "guild", ",", "level", ";"};
    // A form feed byte comes back as a token of its own.
    QTest::newRow("form feed") << QByteArray("\x0c\r\nx") << QStringList{"\x0c", "x"};
    QTest::newRow("line ends") << QByteArray("a\rb\nc\r\nd") << QStringList{"a", "b", "c", "d"};
    // The two trailing NUL bytes form a single token.
    QTest::newRow("nul at end") << QByteArray("a\r\n\0\0", 5) << QStringList{"a", QString(QChar(0)) + QChar(0)};
    // Bytes are read as Latin-1, so 0xE4 becomes 'ä' inside the identifier.
    QTest::newRow("umlaut") << QByteArray("Face_N_Tough_Lee_\xe4hnlich") << QStringList{QStringLiteral("Face_N_Tough_Lee_ähnlich")};
    QTest::newRow("tab in literal") << QByteArray("T = \"a\tb\"; v") << QStringList{"T", "=", "\"a b\"", "\"; v"};
    QTest::newRow("empty") << QByteArray() << QStringList{};
}

void TestScanner::tokens()
{
    QFETCH(QByteArray, text);
    QFETCH(QStringList, expected);
    KeywordStore store;
    DeclarationScanner s(store);
    // tokenize is compared directly; the store is only needed to build the scanner.
    QCOMPARE(s.tokenize(bytes(text)), expected);
}

void TestScanner::rules_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("var upper") << QByteArray("VAR INT x;") << "VarList\tINT\tx\n";
    QTest::newRow("var lower") << QByteArray("var int x;") << "VarList\tint\tx\n";
    // From a name list only the first name is stored; "level" is dropped.
    QTest::newRow("var list") << QByteArray("VAR INT guild,level;") << "VarList\tINT\tguild\n";
    // The same declaration twice gives two entries, because duplicates are not merged.
    QTest::newRow("var twice") << QByteArray("var int x;\r\nvar int x;") << "VarList\tint\tx\nVarList\tint\tx\n";
    // A constant whose name starts with TOPIC_ in any case also enters TopicList. The fixed dump
    // order puts both ConstList lines before both TopicList lines.
    QTest::newRow("topic") << QByteArray("const string TOPIC_Trade = \"Handel\";\r\nconst int topic_x = 1;")
                           << "ConstList\tstring\tTOPIC_Trade\nConstList\tint\ttopic_x\nTopicList\tTOPIC_Trade\nTopicList\ttopic_x\n";
    // A class's member variables go to VarList next to the class itself.
    QTest::newRow("class") << QByteArray("CLASS C_NPC {\r\n\tVAR INT id;\r\n};") << "VarList\tINT\tid\nClassList\tC_NPC\n";
    QTest::newRow("npc named") << QByteArray("instance PC_Thief (Npc_Default)\r\n{\r\n\tname = \"Diego\";\r\n};")
                               << "InstanceList\tPC_Thief\tNpc_Default\nNpcList\tDiego\tPC_Thief\n";
    // NpcList takes the name from a string literal only when the name assignment comes first in
    // the body. A constant, a later assignment or an empty literal falls back to the instance
    // name.
    QTest::newRow("npc constant name") << QByteArray("INSTANCE PC_Thief (Npc_Default) { name = NAME_Bandit; };")
                                       << "InstanceList\tPC_Thief\tNpc_Default\nNpcList\tPC_Thief\tPC_Thief\n";
    QTest::newRow("npc other first") << QByteArray("INSTANCE PC_Thief (NPC_DEFAULT) { guild = GIL_NONE; name = \"D\"; };")
                                     << "InstanceList\tPC_Thief\tNPC_DEFAULT\nNpcList\tPC_Thief\tPC_Thief\n";
    QTest::newRow("npc empty literal") << QByteArray("INSTANCE P (Npc_Default) { name = \"\"; };")
                                       << "InstanceList\tP\tNpc_Default\nNpcList\tP\tP\n";
    // Several names sharing one parent are stored last name first.
    QTest::newRow("instances reversed") << QByteArray("INSTANCE A, B, C (C_Item);")
                                        << "InstanceList\tC\tC_Item\nInstanceList\tB\tC_Item\nInstanceList\tA\tC_Item\n";
    QTest::newRow("func params") << QByteArray("func void B_Give(var C_NPC giver, var int amount)\r\n{\r\n};")
                                 << "FuncList\tB_Give\tvoid\tFUNC void B_Give (\\nvar C_NPC giver,\\nvar int amount)\\n\n";
    QTest::newRow("func empty") << QByteArray("FUNC INT F() { return 1; };") << "FuncList\tF\tINT\tFUNC INT F (\\n\n";
    QTest::newRow("func locals") << QByteArray("func void F(){ var int loc; };") << "VarList\tint\tloc\nFuncList\tF\tvoid\tFUNC void F (\\n\n";
    QTest::newRow("output") << QByteArray("\tAI_Output (self, other, \"DIA_Lee_Hello_15_00\"); //Hallo!")
                            << "OutputList\tDIA_Lee_Hello_15_00\tHallo!\t1\tself\tother\tTest.d\n";
    QTest::newRow("output raw text")
        << QByteArray("x;\r\n\r\n  AI_Output(other,self,\"DIA_X_15_01\");\t// Wer bist du?  \r\n")
        << "OutputList\tDIA_X_15_01\t Wer bist du?  \t3\tother\tself\tTest.d\n";
    // Without a line comment the text field is empty.
    QTest::newRow("output no comment") << QByteArray("ai_output(self,hero,\"Y\");") << "OutputList\tY\t\t1\tself\thero\tTest.d\n";
    QTest::newRow("output umlaut") << QByteArray("AI_Output(self,other,\"Z\"); //M\xe4\xe4h") << "OutputList\tZ\tMääh\t1\tself\tother\tTest.d\n";
    QTest::newRow("constant kept by mend") << QByteArray("const int X = 5068592; //0x4D5730*/") << "ConstList\tint\tX\n";
    QTest::newRow("block comment") << QByteArray("/* var int a;\r\n var int b; */ var int c;") << "VarList\tint\tc\n";
    // PROTOTYPE adds no instance, but variables in its body are still stored.
    QTest::newRow("prototype ignored") << QByteArray("PROTOTYPE Mil (C_NPC) { var int p; };") << "VarList\tint\tp\n";
    // A declaration cut off by the end of the text stores nothing, while complete declarations
    // before it are kept.
    QTest::newRow("unfinished instance") << QByteArray("var int a;\r\nINSTANCE A, B (") << "VarList\tint\ta\n";
    QTest::newRow("unfinished func") << QByteArray("func void F(var int a") << "";
    QTest::newRow("unfinished npc") << QByteArray("instance P (Npc_Default) { name =") << "";
    QTest::newRow("unterminated block") << QByteArray("var int a;\r\n/* open\r\nvar int b;") << "VarList\tint\ta\n";
    // The open string ends at the line end, so the variable on the next line is still found.
    QTest::newRow("unterminated string") << QByteArray("const string S = \"abc\r\nvar int z;")
                                         << "VarList\tint\tz\nConstList\tstring\tS\n";
    QTest::newRow("tab literal eats rest") << QByteArray("const string T = \"a\tb\"; var int lost;\r\nvar int kept;")
                                           << "VarList\tint\tkept\nConstList\tstring\tT\n";
    QTest::newRow("form feed") << QByteArray("\x0c\r\nVAR INT ff;") << "VarList\tINT\tff\n";
    QTest::newRow("nul tail") << QByteArray("var int n;\r\n\0\0\0", 15) << "VarList\tint\tn\n";
    QTest::newRow("cr only") << QByteArray("var int a;\rAI_Output(self,other,\"I\"); //t") << "VarList\tint\ta\nOutputList\tI\tt\t2\tself\tother\tTest.d\n";
    QTest::newRow("empty") << QByteArray() << "";
}

void TestScanner::rules()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, expected);
    QCOMPARE(scan(text), expected);
}

// Five names yield five entries in reverse order, but only C, B and A carry their names. D and E
// do not appear, and the two entries ahead of the others have empty names.
void TestScanner::instanceNames()
{
    KeywordStore store;
    scan("instance A,B,C,D,E (C_Item);", &store);
    QCOMPARE(store.InstanceList.size(), 5);
    QStringList names;
    for (const auto& e : store.InstanceList)
        names << e.name + u':' + e.parent;
    QCOMPARE(names, (QStringList{":C_Item", ":C_Item", "C:C_Item", "B:C_Item", "A:C_Item"}));
}

// When the third argument is not a string literal, the identifier stays empty while the comment
// text is still taken.
void TestScanner::shortIdentifier()
{
    KeywordStore store;
    scan("AI_Output(self,other,x); //Text", &store);
    QCOMPARE(store.OutputList.size(), 1);
    QCOMPARE(store.OutputList[0].identifier, QString());
    QCOMPARE(store.OutputList[0].text, QStringLiteral("Text"));
}

void TestScanner::lineLimit()
{
    QByteArray text;
    for (int i = 1; i < 32767; ++i)
        text += "x;\r\n";
    text += "var int ok;\r\nvar int beyond;\r\n";
    KeywordStore store;
    QCOMPARE(scan(text, &store), QStringLiteral("VarList\tint\tok\n"));
}

// A single line of more than 6000 bytes does not stop the scanner from reading the next line.
void TestScanner::longLineAndBinary()
{
    QByteArray text = "var int first; ";
    for (int i = 0; i < 3000; ++i)
        text += "x ";
    text += "\r\nvar int second;";
    QCOMPARE(scan(text), QStringLiteral("VarList\tint\tfirst\nVarList\tint\tsecond\n"));

    // Every byte value, many times over: no crash, no hang.
    QByteArray bin;
    // Each step keeps the top byte of a 32-bit multiply-add sequence, giving 200000 pseudo-random
    // bytes that are the same on every run. The second scan adds a declaration after the binary
    // data into the same store. Only finishing without a crash or hang is checked.
    quint32 v = 12345;
    for (int i = 0; i < 200000; ++i) {
        v = v * 1103515245u + 12345u;
        bin += char(v >> 24);
    }
    KeywordStore store;
    scan(bin, &store);
    scan(bin + "\r\nvar int after;", &store);
    QVERIFY(true);
}

void TestScanner::fullList()
{
    KeywordStore store;
    // TopicList is filled to kMaxNpcTopic entries in advance, so the first TOPIC_ constant finds
    // no room.
    for (int i = 0; i < KeywordStore::kMaxNpcTopic; ++i)
        store.addTopic(QStringLiteral("T"));
    const QString out = scan("const int TOPIC_A = 1; const int TOPIC_B = 2;\r\nvar int next;", &store);
    // The full list ends the scan with one error. TOPIC_A is not stored as a constant either, and
    // the variable on the next line is never reached.
    QVERIFY(out.endsWith(QStringLiteral("error\tFehler beim Parsen func Headline\n")));
    QCOMPARE(out.count(QStringLiteral("error")), 1); // the rest of the file is not scanned
    QCOMPARE(store.ConstList.size(), 0);
    QCOMPARE(store.VarList.size(), 0);
}

QTEST_GUILESS_MAIN(TestScanner)
#include "tst_scanner.moc"
