// The parse engine and the grammar builder, on the calculator grammar as GOLD's own
// builder compiled it and as ours compiles it, and on small grammars of our own.
#include "grammar/grammarbuilder.h"
#include "base/textcodec.h"
#include "grammar/parseengine.h"
#include "testutil.h"

#include <QFile>
#include <QtTest>

using namespace Gold;

namespace {
// Gives an empty string when TestUtil::grammars() has no directory, which is the sign the callers
// use to QSKIP. Otherwise it joins the directory and the name without checking that the file
// exists.
QString grammarFile(const QString& name)
{
    const QString g = TestUtil::grammars();
    return g.isEmpty() ? QString() : g + u'/' + name;
}

// An unopenable file yields an empty string instead of an error, so a missing grammar shows up
// later as a failed build.
QString readText(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Builds the grammar and returns a table that several engines can share. It returns null if the
// build fails or if the built table cannot be read back. The result is copied to out even on
// failure, so callers can print its errors in QVERIFY2.
std::shared_ptr<const PreparedTable> build(const QString& grammar, BuildResult* out = nullptr)
{
    BuildResult r = buildGrammar(grammar);
    // Filled before the ok check, so a failed build still hands its errors and warnings to the
    // caller.
    if (out)
        *out = r;
    if (!r.ok)
        return nullptr;
    // Through the file format, as the program reads it.
    GrammarTable t;
    // Writes the table in the V1 file format and reads it back, so a writer or reader that
    // disagrees with the builder turns into a null table here.
    if (!readTable(writeTableV1(r.table), t))
        return nullptr;
    // A shared const table lets several engines use the same table through setTable, as
    // ourBuilderMatchesGold and wholeRunMatchesSteps do.
    return std::make_shared<const PreparedTable>(std::move(t));
}

// Every message of a parse, reductions with their rule, up to the one that ends it.
QStringList trace(ParseEngine& e, const QString& text, bool trim)
{
    QStringList out;
    e.openText(text);
    // Set on every call because the same engine is traced once untrimmed and once trimmed in
    // ourBuilderMatchesGold.
    e.setTrimReductions(trim);
    // The guard ends a parse that never reaches a final message after 10000 steps, so the
    // comparison fails instead of the test hanging.
    for (int guard = 0; guard < 10000; ++guard) {
        const ParseEngine::Message m = e.parse();
        switch (m) {
        // TokenRead and Reduction go on with the loop; every other message is recorded and ends
        // the trace, so the last entry is always the ending one.
        case ParseEngine::TokenRead:
            out << QStringLiteral("token ") + e.currentTokenText();
            continue;
        case ParseEngine::Reduction:
            out << QStringLiteral("reduce ") + e.currentReductionRuleText();
            continue;
        // Accept carries the text of the last reduction; with trimming, a lone "7" ends on
        // "<Value> ::= Integer", not on the start rule.
        case ParseEngine::Accept:
            out << QStringLiteral("accept ") + e.currentReductionRuleText();
            return out;
        // Only this form has a ": " before the expected names, which ourBuilderMatchesGold relies
        // on to sort them.
        case ParseEngine::SyntaxError:
            out << QStringLiteral("syntax %1 line %2: %3")
                       .arg(e.currentTokenText())
                       .arg(e.currentLineNumber())
                       .arg(e.expectedTokenNames().join(u' '));
            return out;
        // Lexical, comment and load errors are recorded by their numeric value, so two traces
        // still match exactly.
        default:
            out << QStringLiteral("message %1 line %2 token %3")
                       .arg(m)
                       .arg(e.currentLineNumber())
                       .arg(e.currentTokenText());
            return out;
        }
    }
    return out;
}

// Where a parse ended and what the engine says about it.
QString outcome(const ParseEngine& e, ParseEngine::Message m)
{
    // Packs everything the engine reports at the end into one string, so two parses compare equal
    // only if message, line:column, token, rule index and expected tokens all agree. An example is
    // "message 5 at 1:7 token 'Ä' rule 0 expected EOF Id".
    return QStringLiteral("message %1 at %2:%3 token '%4' rule %5 expected %6")
        .arg(int(m))
        .arg(e.currentLineNumber())
        .arg(e.currentColumnNumber())
        .arg(e.currentTokenText())
        .arg(e.currentReductionRuleIndex())
        .arg(e.expectedTokenNames().join(u' '));
}

// The step-by-step reference for parseAll. It has no guard and relies on the engine sending a
// final message.
ParseEngine::Message stepToEnd(ParseEngine& e)
{
    for (;;) {
        const ParseEngine::Message m = e.parse();
        if (m != ParseEngine::TokenRead && m != ParseEngine::Reduction)
            return m;
    }
}

// Nine inputs, including an empty one and one spread over several lines, so line numbers are
// compared as well as messages.
const char* kCalcInputs[]
    = { "1 + 2 * (3.5 - -4)", "1 + * 2", "42", "(1", "1 2", "1.5e3 / .5E-2", "2 # 3", "", "\n\n  7 *\n\n(\n" };
} // namespace

class TstParseEngine : public QObject {
    Q_OBJECT
private slots:
    void goldTableAcceptsAndRejects()
    {
        const QString path = grammarFile(QStringLiteral("Calculator.cgt"));
        if (path.isEmpty())
            QSKIP("../shared/grammars (VELMORA_GRAMMARS) is absent: no table of GOLD's own builder");
        ParseEngine e;
        QVERIFY(e.loadCompiledGrammar(path));
        e.openText(QStringLiteral("1 + 2 * (3.5 - -4)"));
        e.setTrimReductions(true);
        // With trimming, the last reduction before Accept is the top addition, which is rule 0 in
        // this table.
        QCOMPARE(e.parseAll(), ParseEngine::Accept);
        QCOMPARE(e.currentReductionRuleText(), QStringLiteral("<Expression> ::= <Expression> '+' <Mult Exp>"));
        QCOMPARE(e.currentReductionRuleIndex(), 0);

        e.openText(QStringLiteral("1 +\r\n * 2"));
        QCOMPARE(e.parseAll(), ParseEngine::SyntaxError);
        QCOMPARE(e.currentTokenText(), QStringLiteral("*"));
        QCOMPARE(e.currentLineNumber(), 2);
        // Sorted because the test does not rely on the order in which the engine lists expected
        // tokens.
        QStringList expected = e.expectedTokenNames();
        expected.sort();
        QCOMPARE(expected,
            QStringList(
                { QStringLiteral("("), QStringLiteral("-"), QStringLiteral("Float"), QStringLiteral("Integer") }));
        // A finished parse answers its last message again.
        QCOMPARE(e.parse(), ParseEngine::SyntaxError);

        // The letter is no token of the calculator, so the engine stops with a lexical error and
        // keeps the offending text as the current token.
        e.openText(QStringLiteral("1 + a"));
        QCOMPARE(e.parseAll(), ParseEngine::LexicalError);
        QCOMPARE(e.currentTokenText(), QStringLiteral("a"));
    }

    void stepsAndTrimming()
    {
        const QString path = grammarFile(QStringLiteral("Calculator.cgt"));
        if (path.isEmpty())
            QSKIP("../shared/grammars (VELMORA_GRAMMARS) is absent");
        ParseEngine e;
        QVERIFY(e.loadCompiledGrammar(path));
        // Each reduction comes only after the next token is read: the reductions of "1" follow
        // "token +". The end of input is read as a token with empty text ("token ") before the
        // final reductions.
        QCOMPARE(trace(e, QStringLiteral("1+2"), false),
            QStringList({ QStringLiteral("token 1"), QStringLiteral("token +"),
                QStringLiteral("reduce <Value> ::= Integer"), QStringLiteral("reduce <Negate Exp> ::= <Value>"),
                QStringLiteral("reduce <Mult Exp> ::= <Negate Exp>"),
                QStringLiteral("reduce <Expression> ::= <Mult Exp>"), QStringLiteral("token 2"),
                QStringLiteral("token "), QStringLiteral("reduce <Value> ::= Integer"),
                QStringLiteral("reduce <Negate Exp> ::= <Value>"), QStringLiteral("reduce <Mult Exp> ::= <Negate Exp>"),
                QStringLiteral("reduce <Expression> ::= <Expression> '+' <Mult Exp>"),
                QStringLiteral("accept <Expression> ::= <Expression> '+' <Mult Exp>") }));
        // Trimmed: the single-nonterminal rules pass without a message.
        QCOMPARE(trace(e, QStringLiteral("1+2"), true),
            QStringList(
                { QStringLiteral("token 1"), QStringLiteral("token +"), QStringLiteral("reduce <Value> ::= Integer"),
                    QStringLiteral("token 2"), QStringLiteral("token "), QStringLiteral("reduce <Value> ::= Integer"),
                    QStringLiteral("reduce <Expression> ::= <Expression> '+' <Mult Exp>"),
                    QStringLiteral("accept <Expression> ::= <Expression> '+' <Mult Exp>") }));
        // Accept of a lone value reports the rule that built it.
        QCOMPARE(trace(e, QStringLiteral("7"), true).last(), QStringLiteral("accept <Value> ::= Integer"));
    }

    void notLoaded()
    {
        // A failed load leaves the engine answering NotLoadedError to parse and giving empty lists
        // and rule text, without crashing on the opened text.
        ParseEngine e;
        QVERIFY(!e.loadCompiledGrammar(QStringLiteral("/nonexistent/Daedalus.cgt")));
        e.openText(QStringLiteral("x"));
        QCOMPARE(e.parse(), ParseEngine::NotLoadedError);
        QVERIFY(e.expectedTokenNames().isEmpty());
        QVERIFY(e.currentReductionRuleText().isEmpty());
    }

    // Our builder, given GOLD's grammar, yields the same tables in size and parses every
    // input the same way, message by message.
    void ourBuilderMatchesGold()
    {
        const QString grm = grammarFile(QStringLiteral("Calculator.grm"));
        const QString cgt = grammarFile(QStringLiteral("Calculator.cgt"));
        // Only the .grm path is checked because both files come from the same directory.
        if (grm.isEmpty())
            QSKIP("../shared/grammars (VELMORA_GRAMMARS) is absent");
        BuildResult r;
        auto ours = build(readText(grm), &r);
        QVERIFY2(ours, qPrintable(r.errors.join(u'\n')));
        // GOLD's calculator must build without any warning, including no resolved conflict.
        QVERIFY(r.warnings.isEmpty());
        GrammarTable gold;
        QVERIFY(readTableFile(cgt, gold));
        const GrammarTable& t = ours->table();
        // Only the sizes of symbols, character sets, DFA and LALR states are compared. The rules
        // are compared by text in order, so rule indices agree as well.
        QCOMPARE(t.symbols.size(), gold.symbols.size());
        QCOMPARE(t.charSets.size(), gold.charSets.size());
        QCOMPARE(t.dfa.size(), gold.dfa.size());
        QCOMPARE(t.lalr.size(), gold.lalr.size());
        QCOMPARE(t.rules.size(), gold.rules.size());
        for (size_t i = 0; i < t.rules.size(); ++i)
            QCOMPARE(t.ruleText(int(i)), gold.ruleText(int(i)));
        QCOMPARE(t.symbols[size_t(t.startSymbol)].name, gold.symbols[size_t(gold.startSymbol)].name);

        ParseEngine a, b;
        // Engine a runs on our built table and b on GOLD's compiled file, so any difference in the
        // parse comes from the tables.
        a.setTable(ours);
        QVERIFY(b.loadCompiledGrammar(cgt));
        // Each of the nine inputs is traced untrimmed and trimmed, which makes 18 trace
        // comparisons.
        for (const char* in : kCalcInputs)
            for (bool trim : { false, true }) {
                QStringList x = trace(a, QString::fromLatin1(in), trim), y = trace(b, QString::fromLatin1(in), trim);
                // Expected tokens may be listed in another order.
                for (QStringList* l : { &x, &y }) {
                    // Only the last entry can be a syntax message, because trace returns right
                    // after it.
                    QString& last = l->last();
                    const qsizetype colon = last.indexOf(QLatin1String(": "));
                    if (last.startsWith(QLatin1String("syntax")) && colon > 0) {
                        QStringList names = last.mid(colon + 2).split(u' ');
                        names.sort();
                        // Only the names after ": " are sorted, so "…: Integer Float" becomes "…:
                        // Float Integer" and the rest of the entry is left as it is.
                        last = last.left(colon + 2) + names.join(u' ');
                    }
                }
                QCOMPARE(x, y);
            }
    }

    void grammarLanguage_data()
    {
        // The expected message is stored as an int and compared as an int in grammarLanguage.
        QTest::addColumn<QString>("grammar");
        QTest::addColumn<QString>("input");
        QTest::addColumn<int>("message");
        const QString head = QStringLiteral("\"Start Symbol\" = <S>\n");
        // The set is the digits plus a to f, with '0' taken out: "f1a" is accepted, while in "f0"
        // the '0' matches nothing and gives a lexical error.
        QTest::newRow("set difference and union")
            << head + "{Hex} = {Digit} + [abcdef] - [0]\nHex = {Hex}+\n<S> ::= Hex\n"
            << "f1a" << int(ParseEngine::Accept);
        QTest::newRow("set difference removes")
            << head + "{Hex} = {Digit} + [abcdef] - [0]\nHex = {Hex}+\n<S> ::= Hex\n"
            << "f0" << int(ParseEngine::LexicalError);
        // &41 to &5A are hexadecimal codes and #65 to #90 decimal ones for the same capitals. With
        // case sensitivity on, lower-case "xyz" falls outside the range.
        QTest::newRow("range by codes") << head + "{Up} = {&41 .. &5A}\nUp = {Up}+\n<S> ::= Up\n"
                                        << "XYZ" << int(ParseEngine::Accept);
        QTest::newRow("range excludes") << head
                + "{Up} = {#65 .. #90}\n\"Case Sensitive\" = True\nUp = {Up}+\n<S> ::= Up\n"
                                        << "xyz" << int(ParseEngine::LexicalError);
        QTest::newRow("optional and groups")
            << head + "Num = {Digit}+ ('.' {Digit}*)? | '.' {Digit}+\n<S> ::= Num Num Num\n"
            << "12 3. .5" << int(ParseEngine::Accept);
        // The indented "|" line gives <L> an empty body, so three x's are accepted, and so is
        // empty input in the next row.
        QTest::newRow("empty alternative") << head + "<S> ::= <L>\n<L> ::= <L> x\n   |\n"
                                           << "x x x" << int(ParseEngine::Accept);
        QTest::newRow("empty input, empty rule") << head + "<S> ::= <L>\n<L> ::= <L> x\n   |\n"
                                                 << "" << int(ParseEngine::Accept);
        // The "!*" block comment runs over the line break up to "*!", so the rule with y is
        // dropped and only x remains.
        QTest::newRow("comments of the grammar") << head + "! line\n!* block\n<S> ::= y *!\n<S> ::= x ! more\n"
                                                 << "x" << int(ParseEngine::Accept);
        // With case sensitivity off, "IF" is read as the keyword if and "iFfy" as Id. With it on,
        // "IF" is no longer the keyword and the parse ends in a syntax error.
        QTest::newRow("keywords in any case") << head + "\"Case Sensitive\" = False\nId = {Letter}+\n<S> ::= if Id\n"
                                              << "IF iFfy" << int(ParseEngine::Accept);
        QTest::newRow("case sensitive keywords") << head + "\"Case Sensitive\" = True\nId = {Letter}+\n<S> ::= if Id\n"
                                                 << "IF x" << int(ParseEngine::SyntaxError);
        // Two single quotes inside a literal stand for one quote character, so the input "'"
        // matches it.
        QTest::newRow("quote literal") << head + "<S> ::= '' x\n"
                                       << "' x" << int(ParseEngine::Accept);
        QTest::newRow("line comment") << head + "Comment Line = '--'\n<S> ::= x\n"
                                      << "-- y\r\nx" << int(ParseEngine::Accept);
        // The first "*)" ends the comment, so the second one is left in the token stream and the
        // parse fails with a syntax error, not a comment error.
        QTest::newRow("block comment does not nest")
            << head + "Comment Start = '(*'\nComment End = '*)'\n<S> ::= x ')'\n"
            << "(* (* *) x *) )" << int(ParseEngine::SyntaxError);
        QTest::newRow("block comment") << head + "Comment Start = '(*'\nComment End = '*)'\n<S> ::= x\n"
                                       << "(* (* ' *) x" << int(ParseEngine::Accept);
        // A comment still open at the end of input gives CommentError.
        QTest::newRow("block comment unterminated") << head + "Comment Start = '(*'\nComment End = '*)'\n<S> ::= x\n"
                                                    << "x (* *" << int(ParseEngine::CommentError);
        // A Whitespace definition of the grammar's own is used, and the TAB between the x's
        // matches no terminal, giving a lexical error.
        QTest::newRow("own whitespace") << head + "Whitespace = {Space}+\n<S> ::= x x\n"
                                        << "x\tx" << int(ParseEngine::LexicalError);
    }
    void grammarLanguage()
    {
        QFETCH(QString, grammar);
        QFETCH(QString, input);
        QFETCH(int, message);
        BuildResult r;
        auto t = build(grammar, &r);
        QVERIFY2(t, qPrintable(r.errors.join(u'\n')));
        ParseEngine e;
        e.setTable(t);
        e.openText(input);
        // Only the final message of parseAll is checked, on a table that has gone through the file
        // round trip.
        QCOMPARE(int(e.parseAll()), message);
    }

    // A keyword (fixed text) wins over an identifier of the same text; the longest match wins.
    void longestMatchAndFixedTerminals()
    {
        // "iffy" must come out as one Id and "<=" as one token, both by longest match, while "if"
        // alone is the fixed keyword rather than an Id.
        auto t = build(QStringLiteral(
            "\"Start Symbol\" = <S>\nId = {Letter}+\n<S> ::= <S> <T>\n | <T>\n<T> ::= if | Id | '<' | '<='\n"));
        QVERIFY(t);
        ParseEngine e;
        e.setTable(t);
        QStringList tokens;
        e.openText(QStringLiteral("if iffy <= <"));
        // Any message other than TokenRead or Reduction before Accept fails the test; end of input
        // is listed as "EOF=" with empty text.
        for (ParseEngine::Message m; (m = e.parse()) != ParseEngine::Accept;) {
            QVERIFY(m == ParseEngine::TokenRead || m == ParseEngine::Reduction);
            if (m == ParseEngine::TokenRead)
                tokens << e.currentTokenName() + u'=' + e.currentTokenText();
        }
        QCOMPARE(tokens,
            QStringList({ QStringLiteral("if=if"), QStringLiteral("Id=iffy"), QStringLiteral("<==<="),
                QStringLiteral("<=<"), QStringLiteral("EOF=") }));
    }

    void conflictsAndErrors_data()
    {
        QTest::addColumn<QString>("grammar");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("report");
        const QString head = QStringLiteral("\"Start Symbol\" = <S>\n");
        // The dangling else still builds (ok is true), but the resolved conflict must appear among
        // the warnings. Conflicts that are not resolved fail the build.
        QTest::newRow("dangling else: shift wins") << head + "<S> ::= if x <S> | if x <S> else <S> | a\n"
                                                   << true << "Shift-Reduce-Konflikt";
        QTest::newRow("reduce-reduce") << head + "<S> ::= <A> | <B>\n<A> ::= x\n<B> ::= x\n"
                                       << false << "Reduce-Reduce-Konflikt";
        QTest::newRow("undefined nonterminal") << head + "<S> ::= <Nope>\n" << false << "<Nope> hat keine Regel";
        QTest::newRow("no start symbol") << QStringLiteral("<S> ::= x\n") << false << "\"Start Symbol\" fehlt";
        QTest::newRow("unknown set") << head + "A = {Nope}+\n<S> ::= A\n" << false << "unbekannter Zeichensatz {Nope}";
        // A and B both match a run of letters alone, so the scanner cannot tell them apart.
        QTest::newRow("overlapping terminals") << head + "A = {Letter}+\nB = {Letter}+ {Digit}*\n<S> ::= A B\n"
                                               << false << "Lexikalischer Konflikt";
        QTest::newRow("unclosed set") << head + "A = [abc\n<S> ::= A\n" << false << "Zeile 2";
    }
    void conflictsAndErrors()
    {
        QFETCH(QString, grammar);
        QFETCH(bool, ok);
        QFETCH(QString, report);
        const BuildResult r = buildGrammar(grammar);
        QCOMPARE(r.ok, ok);
        // The report is searched in errors and warnings together, so a row passes whichever list
        // holds it.
        const QString all = (r.errors + r.warnings).join(u'\n');
        QVERIFY2(all.contains(report), qPrintable(all));
    }

    // A whole run (which takes runs of one-symbol reductions in one step) ends where the
    // steps end, with the same token, place, rule and expected tokens, trimmed or not,
    // the first time a run is met and the times after.
    void wholeRunMatchesSteps_data()
    {
        QTest::addColumn<QString>("grammar");
        QTest::addColumn<QString>("input");
        // A chain of one-symbol rules, one of them with a terminal body.
        const QString chain = QStringLiteral("\"Start Symbol\" = <S>\nId = {Letter}+\n"
                                             "<S> ::= <S> '+' <A> | <A>\n<A> ::= <B>\n<B> ::= <C>\n"
                                             "<C> ::= <D> | '(' <S> ')'\n<D> ::= Id\n");
        QTest::newRow("chain: accepted") << chain << "a + (b + c) + d";
        QTest::newRow("chain: a lone name") << chain << "a";
        QTest::newRow("chain: syntax error after a run") << chain << "a + (b\n c)";
        QTest::newRow("chain: end too early") << chain << "a + (b + ";
        QTest::newRow("chain: lexical error") << chain << "a + 7";
        // The shipped table's path ends in ".cgt", which wholeRunMatchesSteps uses to load a file
        // instead of building grammar text.
        const QString daedalus = TestUtil::shippedData(QStringLiteral("Daedalus.cgt"));
        QTest::newRow("daedalus: accepted")
            << daedalus << "func int f(var int a) {\r\n\tif (a = 5) { return x = -a * (b + c.d[2]); };\r\n};\r\n";
        QTest::newRow("daedalus: missing ';'") << daedalus << "func void f() {\r\n\tx = a + b\r\n\ty = 1;\r\n};";
        QTest::newRow("daedalus: missing ')'") << daedalus << "func void f() {\n\tg(a, h(b);\n};";
    }
    void wholeRunMatchesSteps()
    {
        QFETCH(QString, grammar);
        QFETCH(QString, input);
        std::shared_ptr<const PreparedTable> t;
        if (grammar.endsWith(QLatin1String(".cgt"))) {
            ParseEngine loader;
            QVERIFY(loader.loadCompiledGrammar(grammar));
            // The loader serves only to read the file; its table is shared by the two engines
            // below.
            t = loader.table();
        } else {
            BuildResult r;
            t = build(grammar, &r);
            QVERIFY2(t, qPrintable(r.errors.join(u'\n')));
        }
        // Fresh engines for each trim value, both on the same table.
        for (bool trim : { true, false }) {
            ParseEngine steps, whole;
            steps.setTable(t);
            whole.setTable(t);
            steps.setTrimReductions(trim);
            whole.setTrimReductions(trim);
            steps.openText(input);
            // The reference is taken by stepping with parse() until a final message.
            const QString expected = outcome(steps, stepToEnd(steps));
            // The same engine runs the whole parse twice, so a second run after reopening the text
            // must end where the first one did.
            for (int round = 0; round < 2; ++round) {
                whole.openText(input);
                QCOMPARE(outcome(whole, whole.parseAll()), expected);
            }
        }
    }

    // 8-bit text parsed as bytes ends where its decoded text ends: same message, place,
    // token text and expected tokens, with any code page, and after the table changes.
    void bytesMatchText_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("accepted, high bytes in names") << QByteArray("var int \xC4\x80x;\r\nvar int \x9F\xFF;");
        QTest::newRow("lexical error after a TAB") << QByteArray("var int a;\r\n\tvar int $;");
        QTest::newRow("syntax error, lines ended by CR") << QByteArray("func void f() {\r\r x = \x80 1;\r};");
        QTest::newRow("syntax error, lines ended by LF") << QByteArray("func void f() {\n\n\t\tx = (1;\n};");
        QTest::newRow("unterminated comment") << QByteArray("var int a;\r\n  /* \x81\x8D");
        QTest::newRow("comment with stars, slashes and quotes, closed by **/")
            << QByteArray("/* a * b / c /* \" d //\r\n e **/ var int ;");
        QTest::newRow("comment ending in a star") << QByteArray("var int a; /* x *");
        QTest::newRow("comment ending in a lone slash") << QByteArray("var int a; /* x */ /* y /");
        QTest::newRow("the first */ closes the comment") << QByteArray("/* a */ */ var int b;");
        // The explicit length of 14 keeps the NUL and the three bytes after it in the array: 10
        // for "var int a;", 1 for the NUL and 3 for "$$$".
        QTest::newRow("NUL ends the text") << QByteArray("var int a;\0$$$", 14);
        QTest::newRow("empty") << QByteArray();
    }
    void bytesMatchText()
    {
        QFETCH(QByteArray, bytes);
        ParseEngine loader;
        QVERIFY(loader.loadCompiledGrammar(TestUtil::shippedData(QStringLiteral("Daedalus.cgt"))));
        // One byte table is built from TextCodec::decodeByte for every byte value, the other maps
        // each byte to the code point of the same number.
        ParseEngine::ByteCharacters windows1252 {}, latin1 {};
        for (int b = 0; b < 256; ++b) {
            windows1252[size_t(b)] = TextCodec::decodeByte(uchar(b)).unicode();
            latin1[size_t(b)] = char16_t(b);
        }
        ParseEngine e;
        e.setTable(loader.table());
        e.setTrimReductions(true);
        // The first table comes again after the second, so the byte reader must follow the table
        // given to each openBytes and not keep an earlier one.
        for (const ParseEngine::ByteCharacters* chars : { &windows1252, &latin1, &windows1252 }) {
            // The bytes are decoded by hand with the same table, giving the text whose parse is
            // the reference.
            QString text(bytes.size(), Qt::Uninitialized);
            for (qsizetype i = 0; i < bytes.size(); ++i)
                text[i] = QChar((*chars)[uchar(bytes[i])]);
            e.openText(text);
            const QString expected = outcome(e, e.parseAll());
            e.openBytes(bytes, *chars);
            QCOMPARE(outcome(e, e.parseAll()), expected);
        }
        // A table set after the bytes were opened is the one they are read with.
        auto other = build(QStringLiteral("\"Start Symbol\" = <S>\nId = {Letter}+\n<S> ::= <S> Id |\n"));
        QVERIFY(other);
        // 'a', 'b', ' ', 'c', 'd' and ' ' take columns 1 to 6, so the byte \xC4 is at column 7.
        // Under the new grammar, either another Id or the end may follow there.
        e.openBytes(QByteArray("ab cd \xC4"), windows1252);
        e.setTable(other);
        QCOMPARE(outcome(e, e.parseAll()), QStringLiteral("message 5 at 1:7 token '\u00C4' rule 0 expected EOF Id"));
    }

    void danglingElseBindsInner()
    {
        auto t = build(QStringLiteral("\"Start Symbol\" = <S>\n<S> ::= if x <S>\n | if x <S> else <S>\n | a\n"));
        QVERIFY(t);
        ParseEngine e;
        e.setTable(t);
        // Untrimmed, so each if reduction appears in the trace.
        const QStringList tr = trace(e, QStringLiteral("if x if x a else a"), false);
        // The inner if takes the else: the first full if reduced is the one with else.
        QStringList reductions;
        // Only full if reductions are kept. The first one reduced has the else, which shows the
        // else was bound to the inner if.
        for (const QString& s : tr)
            if (s.startsWith(QLatin1String("reduce <S> ::= if")))
                reductions << s;
        QCOMPARE(reductions,
            QStringList(
                { QStringLiteral("reduce <S> ::= if x <S> else <S>"), QStringLiteral("reduce <S> ::= if x <S>") }));
    }
};

QTEST_GUILESS_MAIN(TstParseEngine)
#include "tst_parseengine.moc"
