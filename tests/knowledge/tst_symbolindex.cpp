// The symbol index on small scripts: what a name at a place stands for, the places of
// a name, declarations and their texts, per-file replacement, renaming and the
// filter of the symbol box.
//
// In the scripts of the tables `$` marks the caret (the name right behind it) and `#`
// marks each place the references must list; both are taken out before reading.
#include "base/textcodec.h"
#include "knowledge/daedalustokenizer.h"
#include "knowledge/namefilter.h"
#include "knowledge/symbolindex.h"
#include "knowledge/symbolrename.h"

#include <QtTest>

using namespace Symbols;

namespace {

// The classes every table script sees, in Classes.d.
const char kClasses[] = "CLASS C_NPC\r\n"                 // 1
                        "{\r\n"                           // 2
                        "\tVAR INT id;\r\n"               // 3
                        "\tVAR STRING name[5];\r\n"       // 4
                        "\tVAR INT aivar[100];\r\n"       // 5
                        "\tVAR INT guild, level;\r\n"     // 6
                        "};\r\n"                          // 7
                        "CLASS C_ITEM\r\n"                // 8
                        "{\r\n"                           // 9
                        "\tVAR STRING name;\r\n"          // 10
                        "\tVAR INT value;\r\n"            // 11
                        "};\r\n"                          // 12
                        "INSTANCE self, other (C_NPC);\r\n" // 13
                        "INSTANCE item (C_ITEM);\r\n"     // 14
                        "PROTOTYPE Npc_Default (C_NPC)\r\n" // 15
                        "{\r\n"                           // 16
                        "\tguild = 1;\r\n"                // 17
                        "};\r\n";                         // 18

// A script with its markers removed. bytes holds the encoded plain text, caret the offset of `$`
// (or -1 when there is none), and marks the offset of each `#` in order.
struct Marked {
    QByteArray bytes;
    qint64 caret = -1;
    QList<quint32> marks;
};

// Markers are dropped as they are met, so each offset is the plain length at that point. In "a
// #b$c" the `#` records 2 and the `$` records 3, the 'c'. The offsets count characters but are
// used as byte offsets, which holds only while encode gives one byte per character.
Marked mark(const QString& text)
{
    Marked m;
    QString plain;
    for (QChar c : text) {
        if (c == u'$')
            m.caret = plain.size();
        else if (c == u'#')
            m.marks << quint32(plain.size());
        else
            plain += c;
    }
    m.bytes = TextCodec::encode(plain);
    return m;
}

// lineOf and columnOf count from 0, so both get 1 added. An offset in the second line of S.d gives
// "S.d:2", or "S.d:2:5" with its column.
QString place(const FileSymbols& f, quint32 offset, bool withColumn = false)
{
    QString s = QFileInfo(f.path).fileName() + u':' + QString::number(f.lineOf(offset) + 1);
    if (withColumn)
        s += u':' + QString::number(f.columnOf(offset) + 1);
    return s;
}

// An index of Classes.d and the marked script S.d.
struct Tree {
    SymbolIndex index;
    Marked script;
    // Both pointers point into index and stay valid only as long as index keeps those files.
    const FileSymbols* s = nullptr;
    const FileSymbols* classes = nullptr;

    // Classes.d is added before S.d, so it comes first in file order. resolution() relies on this
    // when it puts the Classes.d places ahead of the marks.
    explicit Tree(const QString& text)
        : script(mark(text))
    {
        classes = index.file(index.addFile(QStringLiteral("/t/Classes.d"), QByteArray(kClasses)));
        s = index.file(index.addFile(QStringLiteral("/t/S.d"), script.bytes));
    }
    // The occurrence under the caret offset is looked up first, then resolved against the whole
    // index.
    Target atCaret() const { return index.resolve(*s, s->occurrenceAt(quint32(script.caret))); }
};

// The names a script's occurrences hold, in order.
QStringList namesIn(const QByteArray& bytes)
{
    NameTable names;
    // Parses a single file with its own NameTable and no index, so nothing is resolved here.
    auto f = parseFile(names, QStringLiteral("/t/X.d"), bytes);
    QStringList out;
    for (const Occurrence& o : f->occurrences)
        out << f->text({o.offset, o.length});
    return out;
}

} // namespace

class TestSymbolIndex : public QObject {
    Q_OBJECT
private slots:
    void resolution_data();
    void resolution();
    void occurrences_data();
    void occurrences();
    void declarations_data();
    void declarations();
    void comments_data();
    void comments();
    void tokens_data();
    void tokens();
    void callsAndAssignments();
    void replaceAndRemoveFile();
    void namesForTheCommandLine_data();
    void namesForTheCommandLine();
    void rename_data();
    void rename();
    void editsKeepEveryOtherByte();
    void renameOnDiskAllOrNone();
    void filterRanking_data();
    void filterRanking();
    void filterNarrowing();
};

// Each script has one `$`, and its `#` marks list the places in S.d, in text order, that
// references() must return.
void TestSymbolIndex::resolution_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("declared"); // where go to definition leads; empty: nowhere
    QTest::addColumn<QStringList>("inClasses"); // places in Classes.d the references list too

    // The use in g is not marked: the parameter's references stay inside f, while the global count
    // is never listed.
    QTest::newRow("a parameter shadows the global")
        << "var int count;\r\nfunc void f(var int #count) { #$count = 1; };\r\nfunc void g() { count = 2; };"
        << QStringList {"S.d:2"} << QStringList {};
    QTest::newRow("the global where another function has a local")
        << "var int #count;\r\nfunc void f() { var int count; count = 1; };\r\nfunc void g() { #$count = 2; };"
        << QStringList {"S.d:1"} << QStringList {};
    QTest::newRow("members through self. and other.")
        << "func void f() { self.#$name = \"x\"; other.#name = \"y\"; item.name = \"z\"; };" << QStringList {"Classes.d:4"}
        << QStringList {"Classes.d:4"};
    QTest::newRow("member through a parameter of the class")
        << "func void f(var C_NPC slf) { slf.#$aivar[5] = 1; };" << QStringList {"Classes.d:5"}
        << QStringList {"Classes.d:5"};
    QTest::newRow("member in an instance body, class through the prototype")
        << "instance Bauer (Npc_Default)\r\n{\r\n\t#$guild = 2;\r\n};" << QStringList {"Classes.d:6"}
        << QStringList {"Classes.d:6", "Classes.d:17"};
    QTest::newRow("the second name of a var list")
        << "var int a, #$b;\r\nfunc void f() { #b = 1; };" << QStringList {"S.d:1"} << QStringList {};
    QTest::newRow("var after the comma")
        << "var int a, var string #$c;\r\nfunc void f() { #c = \"\"; };" << QStringList {"S.d:1"} << QStringList {};
    QTest::newRow("names in strings and comments do not count")
        << "func void #$B_Hello() { };\r\n// B_Hello in a comment\r\nfunc void g() { var string s; s = "
           "\"B_Hello\"; #B_Hello(); /* B_Hello */ };"
        << QStringList {"S.d:1"} << QStringList {};
    QTest::newRow("letter case does not count")
        << "func void #$B_Gruss() { };\r\nfunc void g() { #b_gruss(); #B_GRUSS(); };" << QStringList {"S.d:1"}
        << QStringList {};
    QTest::newRow("a keyword as the name of a local")
        << "func void f() { var int #instance; #$instance = 1; };" << QStringList {"S.d:1"} << QStringList {};
    QTest::newRow("a local constant") << "func void f() { const int #K = 3; #$K = 4; };\r\nconst int K = 1;"
                                      << QStringList {"S.d:1"} << QStringList {};
    // x is an int and names no class, so the member is looked up by name alone. Only C_ITEM has
    // value.
    QTest::newRow("qualifier of no class: the class with the member")
        << "func void f() { var int x; x.#$value = 1; };" << QStringList {"Classes.d:11"} << QStringList {"Classes.d:11"};
    QTest::newRow("a name declared nowhere") << "func void f() { #$Unknown_Func(); };" << QStringList {} << QStringList {};
    // A caret at the first character after a name still hits that name.
    QTest::newRow("caret right behind the name")
        << "func void #B_Hello() { };\r\nfunc void g() { #B_Hello$(); };" << QStringList {"S.d:1"} << QStringList {};
    QTest::newRow("a body left open ends at the next declaration")
        << "func void f() {\r\n\tvar int x;\r\nfunc void #$g() { };" << QStringList {"S.d:3"} << QStringList {};
    // Both declarations are listed in order, and both count as references.
    QTest::newRow("declared twice")
        << "func void #$Twice() { };\r\nfunc void #Twice() { };" << QStringList {"S.d:1", "S.d:2"} << QStringList {};
    QTest::newRow("several instance names")
        << "instance #$A, B (C_NPC);\r\nfunc void f() { #A.id = 1; };" << QStringList {"S.d:1"} << QStringList {};
    // _^ is a different name from _@, so the call inside the argument list is not marked.
    QTest::newRow("names of script libraries (_@, ^)")
        << "func int #$_@(var int x) { return x; };\r\nfunc void g() { #_@(_^(1)); };" << QStringList {"S.d:1"}
        << QStringList {};
    QTest::newRow("the class of a type")
        << "func void f(var #$C_ITEM itm) { };" << QStringList {"Classes.d:8"} << QStringList {"Classes.d:8", "Classes.d:14"};
}

// Checks that the caret resolves and that the declaration places match. It then checks that the
// references, in file order, equal the Classes.d places followed by the S.d marks.
void TestSymbolIndex::resolution()
{
    QFETCH(QString, script);
    QFETCH(QStringList, declared);
    QFETCH(QStringList, inClasses);
    Tree t(script);
    QVERIFY(t.script.caret >= 0);
    const Target target = t.atCaret();
    QVERIFY(target.isValid());

    QStringList found;
    for (const DeclRef& d : t.index.declarations(target)) {
        found << place(*d.file, d.sym().name.start);
        // A declaration of the very name.
        QCOMPARE(TextCodec::upper(d.file->nameOf(d.symbol)), TextCodec::decode(t.index.names().folded(target.atom)));
    }
    QCOMPARE(found, declared);

    QStringList refs;
    QStringList expected;
    for (const Reference& r : t.index.references(target)) {
        // S.d places carry a column, so two uses on one line stay apart. Places in Classes.d carry
        // only the line, as the inClasses column is written.
        if (r.file == t.s)
            refs << place(*r.file, r.offset, true);
        else
            refs << place(*r.file, r.offset);
    }
    for (quint32 m : std::as_const(t.script.marks))
        expected << place(*t.s, m, true);
    // Classes.d comes first in file order.
    expected = inClasses + expected;
    QCOMPARE(refs, expected);
}

// Strings, comments, numbers and keywords produce no occurrences. The rows pin down where each of
// them ends.
void TestSymbolIndex::occurrences_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("string with slashes") << QByteArray("s = \"a//b\"; t;") << QStringList {"s", "t"};
    QTest::newRow("block comment /*/") << QByteArray("a /*/ b */ c;") << QStringList {"a", "c"};
    QTest::newRow("unclosed block comment ends the file") << QByteArray("a;\r\n/* b\r\nc") << QStringList {"a"};
    QTest::newRow("unclosed string ends with its line") << QByteArray("s = \"abc;\r\nnext;") << QStringList {"s", "next"};
    QTest::newRow("numbers are no names") << QByteArray("x = 1.5e3 + 0x1F + y;") << QStringList {"x", "y"};
    QTest::newRow("Windows-1252 letters") << QByteArray("Face_N_Tough_Lee_\xE4hnlich = \xC4rger;")
                                          << QStringList {"Face_N_Tough_Lee_ähnlich", "Ärger"};
    // The explicit length keeps the NUL, which a plain C string would cut off.
    QTest::newRow("form feed and NUL between tokens") << QByteArray("a\x0C b\0c;", 7) << QStringList {"a", "b", "c"};
    QTest::newRow("line comment with */ keeps the code")
        << QByteArray("const int X = 5068592; //0x4D5730*/\r\nY;") << QStringList {"X", "Y"};
    QTest::newRow("keywords are no names") << QByteArray("func void f() { if (a) { return; } else { b(); }; };")
                                           << QStringList {"f", "a", "b"};
    // Right after a dot a keyword counts as a member name.
    QTest::newRow("members may be keywords") << QByteArray("func void f() { x.class = 1; };") << QStringList {"f", "x", "class"};
    // A 70000-byte run is dropped whole rather than cut short, and reading goes on with b.
    QTest::newRow("a name too long to be one") << QByteArray(70000, 'a') + " = b;" << QStringList {"b"};
}

void TestSymbolIndex::occurrences()
{
    QFETCH(QByteArray, text);
    QFETCH(QStringList, names);
    QCOMPARE(namesIn(text), names);
}

// Each line reads kind, name, type and line:column of the name, then the signature after "|". In
// signatures keywords are lowercased, while type names keep their spelling: "FUNC INT" becomes
// "func INT".
void TestSymbolIndex::declarations_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("expected"); // kind name type line:column, then the signature

    QTest::newRow("function with parameters")
        << QByteArray("FUNC INT B_Give (VAR C_NPC giver, var int amount[2]) { var string t; };")
        << QStringList {"func B_Give INT 1:10 | func INT B_Give(var C_NPC giver, var int amount[2])",
                        "param giver C_NPC 1:28 | var C_NPC giver", "param amount int 1:43 | var int amount[2]",
                        "localvar t string 1:67 | var string t"};
    // A function with no return type has an empty type field, hence the two spaces before "2:6".
    QTest::newRow("function without parameters or type")
        << QByteArray("func void A();\r\nfunc B() {};")
        << QStringList {"func A void 1:11 | func void A()", "func B  2:6 | func B()"};
    // A constant's value is copied into the signature as written. Each name of a list gets its own
    // signature, holding only its own array size and value.
    QTest::newRow("constants with values")
        << QByteArray("const int X = 5 * (2 + 1);\r\nconst string N[2] = {\"a\", \"b\"}, M = \"c\";")
        << QStringList {"const X int 1:11 | const int X = 5 * (2 + 1)",
                        "const N string 2:14 | const string N[2] = {\"a\", \"b\"}",
                        "const M string 2:33 | const string M = \"c\""};
    QTest::newRow("class, instance and prototype")
        << QByteArray("class C { var int a, b; };\r\nprototype P (C) { a = 1; };\r\ninstance I, J (P);")
        << QStringList {"class C  1:7 | class C", "member a int 1:19 | var int a", "member b int 1:22 | var int b",
                        "prototype P C 2:11 | prototype P(C)", "instance I P 3:10 | instance I(P)",
                        "instance J P 3:13 | instance J(P)"};
    // The parameter list never closes, so f is still declared but its signature has no parameters.
    QTest::newRow("unfinished declarations at the end")
        << QByteArray("var int a;\r\nfunc void f(var int") << QStringList {"var a int 1:9 | var int a",
                                                                        "func f void 2:11 | func void f()"};
    // The explicit length of 16 keeps the NUL. Every byte counts as one column: 4 binary bytes, a
    // space, "var", the NUL, a space, "int" and a space put x at column 15.
    QTest::newRow("binary bytes") << QByteArray("\x01\x02\xFF\x80 var\0 int x;", 16)
                                  << QStringList {"var x int 1:15 | var int x"};
}

void TestSymbolIndex::declarations()
{
    QFETCH(QByteArray, text);
    QFETCH(QStringList, expected);
    NameTable names;
    auto f = parseFile(names, QStringLiteral("/t/X.d"), text);
    QStringList got;
    // Symbols come in declaration order, and each index i also serves as the symbol's number for
    // nameOf and signature.
    for (size_t i = 0; i < f->symbols.size(); ++i) {
        const Symbol& s = f->symbols[i];
        got << QStringLiteral("%1 %2 %3 %4:%5 | %6")
                   .arg(QLatin1String(kindWord(s.kind)), f->nameOf(int(i)), f->text(s.type))
                   .arg(f->lineOf(s.name.start) + 1)
                   .arg(f->columnOf(s.name.start) + 1)
                   .arg(f->signature(int(i)));
    }
    QCOMPARE(got, expected);
}

// docText strips the comment markers, the border lines of asterisks and a block comment's leading
// " * ", and joins the lines with "\n". An empty line between a comment and its declaration breaks
// the link.
void TestSymbolIndex::comments_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("doc"); // of the first declaration
    QTest::newRow("line comments right above")
        << QByteArray("// ********\r\n// Gibt Items\r\n// zurueck\r\n// ********\r\nfunc void f() {};")
        << QStringLiteral("Gibt Items\nzurueck");
    QTest::newRow("an empty line parts it") << QByteArray("// weit weg\r\n\r\nfunc void f() {};") << QString();
    QTest::newRow("block comment") << QByteArray("/* Erste Zeile\r\n * zweite */\r\nvar int x;")
                                   << QStringLiteral("Erste Zeile\nzweite");
    QTest::newRow("comment behind on the same line") << QByteArray("var int id;\t\t// absolute ID\r\nvar int y;")
                                                     << QStringLiteral("absolute ID");
    // A comment behind code belongs to the declaration on its own line, not to the one below it.
    QTest::newRow("a comment behind code above is not the next one's")
        << QByteArray("var int y; // von y\r\nvar int z;\r\n") << QStringLiteral("von y");
}

void TestSymbolIndex::comments()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, doc);
    NameTable names;
    auto f = parseFile(names, QStringLiteral("/t/X.d"), text);
    QVERIFY(!f->symbols.empty());
    QCOMPARE(f->docText(0), doc);
    // Only the "von y" row has a second declaration to check, and it must get none of the comment
    // above it.
    if (f->symbols.size() > 1 && text.contains("von y"))
        QCOMPARE(f->docText(1), QString()); // z has nothing of y's comment
}

// The tokens of a text as "type:text" (comments included), for the line ends a script
// may have and texts that end inside a token.
void TestSymbolIndex::tokens_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("tokens");
    // A line comment ends at whichever of CR or LF comes first, and the line end is not part of
    // the token.
    QTest::newRow("line comment ended by CR LF")
        << QByteArray("a // b c\r\nd") << QStringList {"I:a", "L:// b c", "I:d"};
    QTest::newRow("line comment ended by LF") << QByteArray("// x\ny") << QStringList {"L:// x", "I:y"};
    QTest::newRow("line comment ended by a lone CR") << QByteArray("// x\ry\nz")
                                                     << QStringList {"L:// x", "I:y", "I:z"};
    QTest::newRow("CR later than the LF") << QByteArray("//x\ny\r") << QStringList {"L://x", "I:y"};
    // A line comment may be empty and end the text.
    QTest::newRow("line comment at the end") << QByteArray("x;//") << QStringList {"I:x", "P:;", "L://"};
    QTest::newRow("string, number, block comment")
        << QByteArray("s = \"a//b\"; /* c\r\n */ 1.5e3") << QStringList {"I:s", "P:=", "S:\"a//b\"", "P:;", "B:/* c\r\n */", "N:1.5e3"};
    // An unclosed string stops before the line end, and the next line is read normally. An
    // unclosed block comment runs to the end of the text.
    QTest::newRow("unclosed string ends with its line") << QByteArray("\"ab\r\nc") << QStringList {"S:\"ab", "I:c"};
    QTest::newRow("unclosed block comment") << QByteArray("a /* b") << QStringList {"I:a", "B:/* b"};
}

void TestSymbolIndex::tokens()
{
    QFETCH(QByteArray, text);
    QFETCH(QStringList, tokens);
    // The tokenizer reads through this view, so text must outlive tz.
    const std::string_view bytes(text.constData(), size_t(text.size()));
    Tokenizer tz(bytes);
    QStringList got;
    // The End token only stops the loop and is never listed.
    for (Token t = tz.next(); t.type != TokenType::End; t = tz.next()) {
        // The type's number picks a letter from kinds, so the string must follow TokenType's
        // order.
        static const char kinds[] = "EINSPLB";
        got << QStringLiteral("%1:%2").arg(QChar(kinds[int(t.type)]), QString::fromLatin1(text.mid(t.start, t.length)));
    }
    QCOMPARE(got, tokens);
}

// Call is set for a name followed by "(", even with a comment in between, as for h. Assigned is
// set for the name left of "=" or "+=".
void TestSymbolIndex::callsAndAssignments()
{
    NameTable names;
    auto f = parseFile(names, QStringLiteral("/t/X.d"),
                       "func void f() { a = b(c); d += 1; if (e == g) { h /* x */ (); }; self.i = j; k[1] = 2; };");
    QStringList got;
    for (const Occurrence& o : f->occurrences) {
        QString flags;
        if (o.flags & Occurrence::Call)
            flags += u'C';
        if (o.flags & Occurrence::Assigned)
            flags += u'A';
        got << f->text({o.offset, o.length}) + (flags.isEmpty() ? QString() : u':' + flags);
    }
    // "==" does not assign e. Only the member of self.i = j is marked, and the indexed k in k[1] =
    // 2 gets no flag.
    QCOMPARE(got, (QStringList {"f", "a:A", "b:C", "c", "d:A", "e", "g", "h:C", "self", "i:A", "j", "k"}));
}

void TestSymbolIndex::replaceAndRemoveFile()
{
    SymbolIndex index;
    index.addFile(QStringLiteral("/t/A.d"), "func void Alpha() {};\r\nvar int Shared;");
    const int b = index.addFile(QStringLiteral("/t/B.d"), "func void Beta() { Alpha(); };");
    // find folds case, so "ALPHA" and "beta" find Alpha and Beta.
    const quint32 alpha = index.names().find("ALPHA");
    const quint32 beta = index.names().find("beta");
    QCOMPARE(index.globals(alpha).size(), size_t(1));
    // filesWith lists the numbers of the files that use the name: A declares Alpha and B calls it.
    QCOMPARE(index.filesWith(alpha), (std::vector<int> {0, 1}));

    // B is read again: it now declares Alpha too and no longer Beta; it keeps its number.
    QCOMPARE(index.addFile(QStringLiteral("/t/B.d"), "func void Alpha() {};"), b);
    QCOMPARE(index.globals(alpha).size(), size_t(2));
    QVERIFY(!index.hasGlobal(beta));
    QVERIFY(index.filesWith(beta).empty());
    QCOMPARE(index.fileCount(), 2);

    // Removing a file drops its globals but does not renumber the others. file(0) becomes null,
    // and fileCount counts only the files still held.
    index.removeFile(0);
    QCOMPARE(index.globals(alpha).size(), size_t(1));
    QCOMPARE(index.globals(alpha).front().file->path, QStringLiteral("/t/B.d"));
    QVERIFY(!index.hasGlobal(index.names().find("shared")));
    QCOMPARE(index.fileCount(), 1);
    QCOMPARE(index.file(0), nullptr);
}

// A bare name finds a global or a member. A name qualified with a class finds a member, and one
// qualified with a function or instance finds a local. A local without its owner gives none, and a
// name only used somewhere gives a global with no declaration.
void TestSymbolIndex::namesForTheCommandLine_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected"); // kind of target and where its declaration is
    QTest::newRow("global") << "b_give" << "global S.d:2";
    QTest::newRow("member by its name alone") << "aivar" << "member Classes.d:5";
    QTest::newRow("member of a class") << "C_ITEM.name" << "member Classes.d:10";
    QTest::newRow("local of a function") << "B_Give.amount" << "local S.d:2";
    QTest::newRow("local of an instance") << "Bauer.tmp" << "local S.d:3";
    QTest::newRow("used, declared nowhere") << "Npc_IsPlayer" << "global -";
    QTest::newRow("unknown") << "Niemand" << "none -";
    QTest::newRow("a local needs its function") << "amount" << "none -";
}

void TestSymbolIndex::namesForTheCommandLine()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    Tree t(QStringLiteral("var int x;\r\nfunc void B_Give(var int amount) { Npc_IsPlayer(amount); };\r\n"
                          "instance Bauer (C_NPC) { var int tmp; };"));
    const Target target = t.index.targetForName(name);
    // Indexed by target.kind, so the order must match the kind enum.
    const char* kinds[] = {"none", "global", "member", "local"};
    const std::vector<DeclRef> d = t.index.declarations(target);
    const QString got = QLatin1String(kinds[int(target.kind)]) + u' '
        + (d.empty() ? QStringLiteral("-") : place(*d.front().file, d.front().sym().name.start));
    QCOMPARE(got, expected);
}

// A successful row gives S.d as it reads after the edits. A refused row gives a prefix that the
// error must start with.
void TestSymbolIndex::rename_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("newName");
    QTest::addColumn<QString>("result"); // S.d after the rename, or the start of the refusal

    // Every use in code takes the new spelling whatever its old case, while the comment and the
    // string keep B_Old.
    QTest::newRow("global function, every use")
        << "func void $B_Old() { };\r\nfunc void g() { b_old(); /* B_Old */ s = \"B_Old\"; };" << "B_Neu"
        << "func void B_Neu() { };\r\nfunc void g() { B_Neu(); /* B_Old */ s = \"B_Old\"; };";
    QTest::newRow("only the spelling") << "func void $b_old() { };\r\nfunc void g() { B_OLD(); };" << "B_Old"
                                       << "func void B_Old() { };\r\nfunc void g() { B_Old(); };";
    QTest::newRow("a local, not the global of that name")
        << "var int n;\r\nfunc void f(var int $n) { n = 1; };\r\nfunc void g() { n = 2; };" << "anzahl"
        << "var int n;\r\nfunc void f(var int anzahl) { anzahl = 1; };\r\nfunc void g() { n = 2; };";
    QTest::newRow("a member renames its uses in Classes.d too")
        << "func void f() { self.$aivar[1] = 2; };" << "ai" << "func void f() { self.ai[1] = 2; };";
    // Names clash regardless of case: "b" is refused because of B.
    QTest::newRow("clash with a global") << "func void $A() { };\r\nvar int B;" << "b"
                                         << "„b“ ist bereits deklariert: Variable in S.d, Zeile 2.";
    QTest::newRow("clash with a member") << "func void f() { self.$aivar = 1; };" << "Level"
                                         << "„Level“ ist bereits deklariert: Klassenvariable in Classes.d, Zeile 6.";
    // Renaming total to sum would make the use in f mean the local sum.
    QTest::newRow("a local would hide the renamed global")
        << "var int $total;\r\nfunc void f() { var int sum; total = sum; };" << "sum"
        << "Umbenennen nicht möglich: In S.d, Zeile 2 meinte „sum“ danach die lokale Variable in S.d, Zeile 2.";
    // Renaming x to sum would make the local hide the global sum that f already uses.
    QTest::newRow("the renamed local would hide a global")
        << "var int sum;\r\nfunc void f() { var int $x; x = sum; };" << "sum"
        << "Umbenennen nicht möglich: „sum“ wird in S.d, Zeile 2 schon verwendet";
    // Inside Bauer's body the member would hide the global bonus that the body already uses.
    QTest::newRow("a member would take over a global in an instance body")
        << "var int bonus;\r\ninstance Bauer (C_NPC) { guild = bonus; };\r\nfunc void f() { self.$level = 1; };"
        << "bonus" << "Umbenennen nicht möglich: „bonus“ wird in S.d, Zeile 2 schon verwendet";
    QTest::newRow("keyword") << "func void $A() { };" << "instance" << "„instance“ ist ein Schlüsselwort";
    QTest::newRow("not a name") << "func void $A() { };" << "1A" << "„1A“ ist kein gültiger Name";
    QTest::newRow("not in Windows-1252") << "func void $A() { };" << "A\u4E2D" << "Der Name „A\u4E2D“ enthält Zeichen";
    QTest::newRow("declared nowhere") << "func void f() { $Engine_Func(); };" << "X"
                                      << "„Engine_Func“ ist nirgends im Scriptbaum deklariert";
    QTest::newRow("empty") << "func void $A() { };" << "  " << "Bitte einen neuen Namen eingeben.";
}

// A refused plan only has its error checked. Otherwise the edits are applied to copies of both
// files and S.d is decoded and compared.
void TestSymbolIndex::rename()
{
    QFETCH(QString, script);
    QFETCH(QString, newName);
    QFETCH(QString, result);
    Tree t(script);
    const RenamePlan plan = planRename(t.index, t.atCaret(), newName);
    if (!plan.ok()) {
        QVERIFY2(plan.error.startsWith(result), qPrintable(plan.error));
        return;
    }
    QByteArray s = t.s->bytes;
    QByteArray classes = t.classes->bytes;
    // plan.files lists only the files with edits, and plan.newBytes is the encoded new name that
    // each edit writes.
    for (const RenameFile& f : plan.files) {
        if (f.file == t.s)
            s = applyEdits(s, f.edits, plan.newBytes);
        else
            classes = applyEdits(classes, f.edits, plan.newBytes);
    }
    QCOMPARE(TextCodec::decode(s), result);
    // The renamed tree means the same: the new name's places are the old name's.
    SymbolIndex after;
    after.addFile(QStringLiteral("/t/Classes.d"), classes);
    const FileSymbols* ns = after.file(after.addFile(QStringLiteral("/t/S.d"), s));
    const Target renamed = after.resolve(*ns, ns->occurrenceAt(quint32(t.script.caret)));
    // The renamed name must have exactly as many references as the plan made edits, so no place
    // was lost or gained.
    QCOMPARE(int(after.references(renamed).size()), plan.editCount());
}

void TestSymbolIndex::editsKeepEveryOtherByte()
{
    // Line ends of every kind, bytes above 127, a NUL and no final line break.
    const QByteArray text("func void Alt() {};\r\nvar int x;\n\xE4\xFC\x80 \0 x = Alt;\rAlt", 50);
    SymbolIndex index;
    const FileSymbols* f = index.file(index.addFile(QStringLiteral("/t/A.d"), text));
    const RenamePlan plan = planRename(index, index.targetForName(QStringLiteral("Alt")), QStringLiteral("Neu_\xE4"));
    QVERIFY2(plan.ok(), qPrintable(plan.error));
    // The three edits are the declaration, the use in "x = Alt" and the final Alt, which has no
    // line break after it.
    QCOMPARE(plan.editCount(), 3);
    const QByteArray out = applyEdits(f->bytes, plan.files.front().edits, plan.newBytes);
    QByteArray expected = text;
    // Alt occurs only as the name, so a plain byte replace gives the expected text.
    expected.replace("Alt", "Neu_\xE4");
    QCOMPARE(out, expected);
    // editsMatch checks that each edit's place still holds the folded old name. Against the output
    // it fails, because those places now hold the new name.
    QVERIFY(editsMatch(text, plan.files.front().edits, "ALT"));
    QVERIFY(!editsMatch(out, plan.files.front().edits, "Alt"));
}

void TestSymbolIndex::renameOnDiskAllOrNone()
{
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("A.d"));
    const QString b = dir.filePath(QStringLiteral("B.d"));
    auto write = [](const QString& path, const QByteArray& bytes) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    auto read = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    write(a, "func void Alt() {};\r\n");
    write(b, "func void g() { Alt(); };\r\n");
    // buildIndex reads the files from disk, and the plan keeps the bytes as they were read.
    auto index = buildIndex({a, b});
    const RenamePlan plan = planRename(*index, index->targetForName(QStringLiteral("Alt")), QStringLiteral("Neu"));
    QVERIFY(plan.ok());

    // B changed after it was read: nothing is written, not even A.
    write(b, "func void g() { Alt(); Alt(); };\r\n");
    // applyToDisk compares each file with the bytes that were read. One changed file stops every
    // write, and it is reported with the reason in brackets.
    RenameResult r = applyToDisk(plan);
    QCOMPARE(r.failed, QStringList {b + QStringLiteral(" (seit dem Einlesen verändert)")});
    QVERIFY(r.written.isEmpty());
    QCOMPARE(read(a), QByteArray("func void Alt() {};\r\n"));

    // As it was read: both are written; a skipped file stays.
    write(b, "func void g() { Alt(); };\r\n");
    // The second argument names files to skip. B is left alone although it holds a use, and only A
    // is written.
    r = applyToDisk(plan, [&b](const QString& p) { return p == b; });
    QVERIFY(r.failed.isEmpty());
    QCOMPARE(r.written, QStringList {a});
    QCOMPARE(read(a), QByteArray("func void Neu() {};\r\n"));
    QCOMPARE(read(b), QByteArray("func void g() { Alt(); };\r\n"));
}

// Names that start with the query come first, then names holding it later, as AB_GIVE does, then
// names holding its letters in order. Case is ignored, and names without all the letters, such as
// Npc_GiveInfo, are left out.
void TestSymbolIndex::filterRanking_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("expected");
    const QStringList names {"B_GiveTradeInv", "B_GiveInvItems", "Npc_GiveInfo", "B_Give", "AB_GIVE", "ZS_Talk"};
    QTest::newRow("start before part before letters")
        << names << "b_give" << QStringList {"B_Give", "B_GiveInvItems", "B_GiveTradeInv", "AB_GIVE"};
    // Both names hold b, g, i, i in order. B_GiveInvItems comes first because the letters sit
    // closer together.
    QTest::newRow("letters in order, tight first") << names << "bgii" << QStringList {"B_GiveInvItems", "B_GiveTradeInv"};
    QTest::newRow("letter case does not count") << names << "zs_TALK" << QStringList {"ZS_Talk"};
    QTest::newRow("nothing") << names << "qq" << QStringList {};
    QTest::newRow("empty query lists all alphabetically")
        << QStringList {"b", "A", "c"} << "" << QStringList {"A", "b", "c"};
}

void TestSymbolIndex::filterRanking()
{
    QFETCH(QStringList, names);
    QFETCH(QString, query);
    QFETCH(QStringList, expected);
    QString text;
    // Each name becomes a function of one file, so the filter sees exactly these globals.
    for (const QString& n : names)
        text += QStringLiteral("func void ") + n + QStringLiteral("() {};\r\n");
    SymbolIndex index;
    index.addFile(QStringLiteral("/t/A.d"), TextCodec::encode(text));
    NameFilter filter;
    filter.setEntries(NameFilter::entriesOf(index));
    QStringList got;
    // filter returns entry numbers in rank order, and entry() turns each back into its name.
    for (int e : filter.filter(query))
        got << filter.entry(e).name;
    QCOMPARE(got, expected);
}

// A filter reused while a query grows may narrow from earlier results. It must still give what a
// fresh filter gives.
void TestSymbolIndex::filterNarrowing()
{
    // Typing a name letter by letter gives at each step what a fresh filter gives.
    QString text;
    // There are 300 functions named F<i>_Give<i*7%13>, plus Gi<i> variables, so that many names
    // match a prefix. For i = 1 they are F1_Give7 and Gi1.
    for (int i = 0; i < 300; ++i)
        text += QStringLiteral("func void F%1_Give%2() {};\r\nvar int Gi%3;\r\n").arg(i).arg(i * 7 % 13).arg(i);
    SymbolIndex index;
    index.addFile(QStringLiteral("/t/A.d"), TextCodec::encode(text));
    NameFilter typing;
    typing.setEntries(NameFilter::entriesOf(index));
    const QString word = QStringLiteral("f1_give3");
    // n starts at 0, so the empty query is compared too.
    for (int n = 0; n <= word.size(); ++n) {
        NameFilter fresh;
        fresh.setEntries(NameFilter::entriesOf(index));
        const std::vector<int> a = typing.filter(word.left(n));
        QCOMPARE(a, fresh.filter(word.left(n)));
    }
    // A deleted letter widens it again.
    NameFilter fresh;
    fresh.setEntries(NameFilter::entriesOf(index));
    // After "f1_give3", a shorter query must bring back names that the longer one excluded.
    QCOMPARE(typing.filter(QStringLiteral("f1_g")), fresh.filter(QStringLiteral("f1_g")));
}

QTEST_GUILESS_MAIN(TestSymbolIndex)
#include "tst_symbolindex.moc"
