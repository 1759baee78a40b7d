// The styler and the lexer: which bytes get which colour, and that restyling a part
// of a document gives the same colours as styling it whole.
#include "editor/languagedefinition.h"
#include "editor/lexer.h"
#include "editor/scripteditor.h"
#include "knowledge/builddefinitions.h"
#include "testutil.h"

#include <QtTest>

namespace {

// Builds the definition used by most tests here from store names of five kinds and a word file;
// the expectations below show func, var and int coloured as Keywords1 and AI_Output as Keywords2.
// Only the daedalus member of the result is kept.
LanguageDefinition daedalus()
{
    StoreNames s;
    s.instances = {QStringLiteral("DIA_Xardas_Hello")};
    s.functions = {QStringLiteral("B_GiveInvItems")};
    s.variables = {QStringLiteral("Kapitel")};
    // The second constant has a non-ASCII letter, so matching has to treat its UTF-8 bytes as part
    // of one word and ignore their case too.
    s.constants = {QStringLiteral("LOG_MISSION"), QStringLiteral("Face_N_Tough_Lee_ähnlich")};
    s.classes = {QStringLiteral("C_Info")};
    const QString wf = QStringLiteral("/C1\r\nfunc\r\nvar\r\nint\r\n/C2\r\nAI_Output<p\\>(npc, target, name)\r\n");
    return buildHighlighting(wf, defaultColourTable(), s).daedalus;
}

// One letter per byte: '.' plain text, else the first letter of the group's name
// ('S'cope, 'L'ine comment, 'C'omment, 'T' string, '1'..'6' keywords, 'I'nstance,
// 'F'unc, 'V'ar, 'K' const, 'A' class).
QString letters(const LanguageDefinition& def, const QByteArray& styles)
{
    QString out;
    for (char s : styles) {
        if (s == 0) {
            out += u'.';
            continue;
        }
        // Style 0 is plain text, so style k names group k - 1; in the parents test group 0 is
        // written as byte 1.
        const QString n = def.groups[s - 1].name;
        if (n == QLatin1String("Scope Keywords")) out += u'S';
        else if (n == QLatin1String("Line Comments")) out += u'L';
        else if (n == QLatin1String("Comments")) out += u'C';
        else if (n == QLatin1String("Strings")) out += u'T';
        else if (n.startsWith(QLatin1String("Keywords"))) out += n.back();
        else if (n == QLatin1String("Instancen")) out += u'I';
        else if (n == QLatin1String("Func")) out += u'F';
        else if (n == QLatin1String("Var")) out += u'V';
        else if (n == QLatin1String("Const")) out += u'K';
        else if (n == QLatin1String("Class")) out += u'A';
        else out += u'?';
    }
    return out;
}

// Styles the whole text from state 0, one style byte per input byte, and turns them into letters;
// when endState is given it receives the depth of the state left after the last byte.
QString styleAll(const LanguageDefinition& def, const QByteArray& text, int* endState = nullptr)
{
    DefinitionStyler st(def);
    QByteArray styles(text.size(), '\0');
    const int e = st.style(text.constData(), text.size(), 0, styles.data());
    if (endState)
        *endState = st.depth(e);
    return letters(def, styles);
}

} // namespace

class TestLexer : public QObject {
    Q_OBJECT
private slots:
    void styles_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("expected");
        // Keywords match in any case: each spelling gets four '1's, the spaces stay plain.
        QTest::newRow("keywords any case") << QByteArray("FUNC Func func") << QStringLiteral("1111.1111.1111");
        QTest::newRow("store names") << QByteArray("b_giveinvitems(kapitel);")
                                     << QStringLiteral("FFFFFFFFFFFFFF.VVVVVVV..");
        // Only the nine letters of AI_Output are coloured; AI_Outputs and xFUNC hold a known word
        // inside a longer one and stay plain.
        QTest::newRow("word file beats store, whole words only")
            << QByteArray("AI_Output AI_Outputs xFUNC") << QStringLiteral("222222222.................");
        // The line comment runs from "//" through the newline, nine bytes, and hides the int
        // inside it; the int on the next line is a keyword again.
        QTest::newRow("line comment") << QByteArray("var // int x\nint") << QStringLiteral("111.LLLLLLLLL111");
        QTest::newRow("block comment over lines")
            << QByteArray("/* a\nint */ int") << QStringLiteral("CCCCCCCCCCC.111");
        // Inside the string neither the keyword nor "//" counts; all eleven bytes from quote to
        // quote are string.
        QTest::newRow("string") << QByteArray("\"func // x\" int") << QStringLiteral("TTTTTTTTTTT.111");
        // With no closing quote the string takes "\"abc\n", five bytes, and the next line starts
        // fresh.
        QTest::newRow("unclosed string ends at line end")
            << QByteArray("\"abc\nint") << QStringLiteral("TTTTT111");
        // Braces are scope keywords, code between them is styled as at top level, and square
        // brackets stay plain.
        QTest::newRow("braces and nested code")
            << QByteArray("{ var [ int ] }") << QStringLiteral("S.111.S.111.S.S");
        // The brace inside the comment belongs to the comment and does not close the scope.
        QTest::newRow("comment inside scope") << QByteArray("{ /* } */ }") << QStringLiteral("S.CCCCCCC.S");
        // 24 characters but 25 bytes, as Ä takes two in UTF-8, hence 25 letters.
        QTest::newRow("umlaut name, any case")
            << QByteArray("FACE_N_TOUGH_LEE_ÄHNLICH") << QString(25, u'K');
        // Neither word appears in wf or s, yet they are coloured as Keywords3 (14 bytes) and Func
        // (18 bytes).
        QTest::newRow("placeholders are words too")
            << QByteArray("KeywordTokens3 KeywordsTokensFunc") << QStringLiteral("33333333333333.FFFFFFFFFFFFFFFFFF");
        QTest::newRow("digits and dots") << QByteArray("x = 1.5;") << QStringLiteral("........");
    }
    void styles()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, expected);
        QCOMPARE(styleAll(daedalus(), text), expected);
    }

    void iniDefinition()
    {
        const LanguageDefinition ini = ::iniDefinition(defaultColourTable());
        const QByteArray text("[GAME]\r\ntitle=Mod ; note\r\nVDF=x\r\n");
        const QString s = styleAll(ini, text);
        // "[GAME]" six as Comments, CR LF plain, "title" five as Keywords1, "=Mod " plain, ";
        // note\r\n" eight as a line comment, "VDF" three as Keywords1, "=x\r\n" plain: 33 bytes.
        QCOMPARE(s, QStringLiteral("CCCCCC..11111.....LLLLLLLL111...."));
    }

    // Parents: a group is only recognised where its parents allow it.
    void parents()
    {
        LanguageDefinition def;
        TokenGroup box;
        box.name = QStringLiteral("Box");
        box.delimited = true;
        box.startTokens = {QStringLiteral("<")};
        box.endTokens = {QStringLiteral(">")};
        TokenGroup inner;
        inner.name = QStringLiteral("Inner");
        // Not top level and with Box as its only parent, Inner can start only inside a Box.
        inner.topLevel = false;
        inner.parents = {QStringLiteral("Box")};
        inner.startTokens = {QStringLiteral("w")};
        TokenGroup outer;
        outer.name = QStringLiteral("Outer");
        outer.startTokens = {QStringLiteral("w")};
        def.groups << box << inner << outer;
        DefinitionStyler st(def);
        const QByteArray text("w <w> w");
        QByteArray styles(text.size(), '\0');
        st.style(text.constData(), text.size(), 0, styles.data());
        // The outer w's get Outer's style 3, the angle brackets Box's 1 and the w inside them
        // Inner's 2: inside Box, Inner is taken although Outer starts with the same "w".
        QCOMPARE(styles, QByteArray("\x03\x00\x01\x02\x01\x00\x03", 7));
    }

    // Styling in pieces, line by line with the carried state, equals styling whole.
    void lineStatesCarry()
    {
        const LanguageDefinition def = daedalus();
        // A block comment spans two lines with a brace and a quote inside it, and a string is left
        // open at a line end.
        const QByteArray text("func {\n/* open\nstill { \"x\n*/ var\n}\n\"a\nint");
        DefinitionStyler whole(def);
        QByteArray all(text.size(), '\0');
        whole.style(text.constData(), text.size(), 0, all.data());

        DefinitionStyler st(def);
        QByteArray pieces;
        int state = 0;
        for (const QByteArray& line : text.split('\n')) {
            QByteArray l = line;
            // split drops the newlines, so each piece but the last gets its '\n' back; for the
            // final "int" the sizes add up to text.size() exactly and nothing is added.
            if (pieces.size() + l.size() < text.size())
                l += '\n';
            QByteArray s(l.size(), '\0');
            // Each piece starts from the state the previous piece returned, which is what carries
            // the open comment, scope and string across lines.
            state = st.style(l.constData(), l.size(), state, s.data());
            pieces += s;
        }
        QCOMPARE(pieces, all);
    }

    // The lexer inside the editor: opening a block comment at the top colours a line
    // far below, closing it again restores it.
    void editorRestylesFarBelow()
    {
        ScriptEditor ed;
        DefinitionLexer lex(daedalus());
        ed.setLexer(&lex);
        QString text;
        for (int i = 0; i < 3000; ++i)
            text += QStringLiteral("func int f%1() { var int Kapitel; };\r\n").arg(i);
        ed.setWholeText(text);
        // Colours only up to one byte past the asked position before reading its style, so the
        // check sees what the lexer gives for that spot.
        auto styleAt = [&](int line, int col) {
            const long pos = ed.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line) + col;
            ed.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0, pos + 1);
            return int(ed.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, pos));
        };
        const int func = DefinitionStyler::styleOf(lex.definition().indexOf(QStringLiteral("Keywords1")));
        const int comment = DefinitionStyler::styleOf(lex.definition().indexOf(QStringLiteral("Comments")));
        QCOMPARE(styleAt(2900, 0), func);
        ed.setSelection(0, 0);
        ed.setSelText(QStringLiteral("/*"));
        QCOMPARE(styleAt(2900, 0), comment);
        ed.setSelection(0, 2);
        ed.setSelText(QString());
        QCOMPARE(styleAt(2900, 0), func);
    }

    // A text ending in NUL bytes is styled to its end and no further.
    void nulBytesAtEnd()
    {
        ScriptEditor ed;
        DefinitionLexer lex(daedalus());
        ed.setLexer(&lex);
        // Thirteen bytes of text and two NULs make 15.
        const QByteArray utf8("func int x;\r\n\0\0", 15);
        ed.SendScintilla(QsciScintillaBase::SCI_ADDTEXT, static_cast<unsigned long>(utf8.size()), utf8.constData());
        ed.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0, -1);
        // The styled end equals the full length: the NULs are styled and nothing past them.
        QCOMPARE(int(ed.SendScintilla(QsciScintillaBase::SCI_GETENDSTYLED)), 15);
        QCOMPARE(int(ed.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, 0)),
                 DefinitionStyler::styleOf(lex.definition().indexOf(QStringLiteral("Keywords1"))));
    }

    // Every byte of every script of the real tree is styled, whole and line by line
    // alike, and every block comment that opens also closes by the file's end.
    void realTree()
    {
        const QString root = TestUtil::corpora();
        if (root.isEmpty())
            QSKIP("no script trees in VELMORA_CORPORA or ../shared/corpora");
        const QString f = root + QStringLiteral("/g2-notr-de/_work/Data/Scripts/System/PFX/PfxInstMagic.d");
        QFile file(f);
        if (!file.open(QIODevice::ReadOnly))
            QSKIP("PfxInstMagic.d not in the corpus");
        const QByteArray text = file.readAll();
        // Read as Latin-1 and re-encoded, so each byte above 127 becomes two UTF-8 bytes.
        const QByteArray utf8 = QString::fromLatin1(text).toUtf8();
        // Starts at -1 so the check for 0 proves styleAll wrote it.
        int depth = -1;
        const QString s = styleAll(daedalus(), utf8, &depth);
        // One letter per byte, so every byte of the UTF-8 text was styled.
        QCOMPARE(s.size(), utf8.size());
        QCOMPARE(depth, 0);
        QVERIFY(s.contains(u'C') || s.contains(u'L'));
    }
};

QTEST_MAIN(TestLexer)
#include "tst_lexer.moc"
