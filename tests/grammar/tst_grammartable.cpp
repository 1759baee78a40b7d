// The compiled grammar table reader and writer: tables written by GOLD's own builder,
// refusal of damaged and foreign files, and a mutation loop that must never crash.
#include "grammar/grammartable.h"
#include "grammar/parseengine.h"
#include "testutil.h"

#include <QDirIterator>
#include <QFile>
#include <QRandomGenerator>
#include <QtTest>

using namespace Gold;

namespace {
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString calculatorTable()
{
    const QString g = TestUtil::grammars();
    return g.isEmpty() ? QString() : g + QStringLiteral("/Calculator.cgt");
}

// Runs a table over a few texts; only the absence of a crash or hang counts.
void exercise(const QByteArray& bytes)
{
    ParseEngine e;
    if (!e.loadTable(bytes))
        return;
    // The four texts are an arithmetic expression, a script-like function, comments with a string
    // and a float, and an empty text. A mutated table therefore meets both grammars' kinds of
    // token and also plain end of input.
    for (const QString& text : { QStringLiteral("1 + 2 * (3.5 - -4)"), QStringLiteral("func void a() { x = 1; };"),
             QStringLiteral("/* x */ // y\n\"s\" 1.5e3 ;;"), QString() }) {
        e.openText(text);
        // Trimming is switched on so that the unit-rule trimming path runs on each text as well as
        // plain reductions.
        e.setTrimReductions(true);
        e.parseAll();
        // These three accessors run after a parse that may have ended in any state. They are
        // called only to prove that reading that state does not crash, and their results are
        // dropped.
        e.currentReductionRuleText();
        e.currentTokenText();
        e.expectedTokenNames();
    }
}
} // namespace

// Each slot is a QtTest case. A slot ending in _data supplies the rows that the slot of the same
// name without the suffix fetches with QFETCH, one run per row.
class TstGrammarTable : public QObject {
    Q_OBJECT
private slots:
    // The expected counts and indices are those of the Calculator table. Symbol 11 is checked by
    // name as the start symbol, and symbols 0 to 2 are checked by kind.
    void readsGoldBuilderTable()
    {
        const QString path = calculatorTable();
        if (path.isEmpty())
            QSKIP("../shared/grammars (VELMORA_GRAMMARS) is absent: no table of GOLD's own builder to read");
        GrammarTable t;
        QString err;
        // readTableFile returns false and fills err on failure. The message is printed so that a
        // failed read names its cause.
        QVERIFY2(readTableFile(path, t, &err), qPrintable(err));
        QCOMPARE(t.formatVersion, 1);
        QCOMPARE(t.name, QStringLiteral("Calculator Sample Grammar"));
        QCOMPARE(t.author, QStringLiteral("Arsène von Wyss"));
        QCOMPARE(t.caseSensitive, false);
        QCOMPARE(t.symbols.size(), size_t(15));
        QCOMPARE(t.charSets.size(), size_t(11));
        QCOMPARE(t.rules.size(), size_t(11));
        QCOMPARE(t.dfa.size(), size_t(14));
        QCOMPARE(t.lalr.size(), size_t(20));
        QCOMPARE(t.startSymbol, 11);
        QCOMPARE(t.symbols[11].name, QStringLiteral("Expression"));
        QCOMPARE(t.symbols[0].kind, SymbolKind::End);
        QCOMPARE(t.symbols[1].kind, SymbolKind::Error);
        QCOMPARE(t.symbols[2].kind, SymbolKind::Noise);
        QCOMPARE(t.charSets[8].toChars(), QStringLiteral("0123456789"));
        // Character set 0 holds both U+00A0 (non-breaking space) and tab, so it is checked beyond
        // plain ASCII.
        QVERIFY(t.charSets[0].contains(0xA0));
        QVERIFY(t.charSets[0].contains('\t'));
        // ruleText renders a rule as BNF: the head and nonterminals in angle brackets, and
        // terminals in single quotes.
        QCOMPARE(t.ruleText(10), QStringLiteral("<Value> ::= '(' <Expression> ')'"));
        QCOMPARE(t.ruleText(0), QStringLiteral("<Expression> ::= <Expression> '+' <Mult Exp>"));
        QCOMPARE(t.dfa[13].acceptSymbol, 10); // Integer
        // -1 marks a DFA state that accepts nothing. State 13 above accepts symbol 10.
        QCOMPARE(t.dfa[0].acceptSymbol, -1);
        bool accept = false;
        // The accept action may stand anywhere among state 5's actions, so the loop ORs over all
        // of them. Symbol 0 is the End symbol checked above.
        for (const LalrAction& a : t.lalr[5].actions)
            accept |= a.type == LalrActionType::Accept && a.symbol == 0;
        QVERIFY(accept);
        QVERIFY(t.groups.empty()); // no comments in this grammar
    }

    // Reading and writing again gives GOLD's bytes back.
    void writesTheSameBytes()
    {
        const QString path = calculatorTable();
        if (path.isEmpty())
            QSKIP("../shared/grammars (VELMORA_GRAMMARS) is absent");
        // If the file cannot be read, readAll gives an empty array, and readTable must then fail
        // this test rather than skip it.
        const QByteArray original = readAll(path);
        GrammarTable t;
        QVERIFY(readTable(original, t));
        // A byte-for-byte round trip fails if the reader drops, reorders or re-encodes any field
        // that the writer puts back.
        QCOMPARE(writeTableV1(t), original);
    }

    void refusesDamagedAndForeignFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // Encodes a string as the table header is stored: the raw UTF-16 code units as held in
        // memory, followed by a two-byte zero terminator.
        auto utf16 = [](const QString& s) {
            QByteArray b(reinterpret_cast<const char*>(s.utf16()), s.size() * 2);
            return b + QByteArray(2, '\0');
        };
        // The first six rows need no grammar directory: an empty input, plain text, a valid header
        // with no records, an unknown version, a header with no terminator, and a single odd byte.
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("text file") << QByteArray("func void a() {};\r\n");
        QTest::newRow("header only") << utf16(QStringLiteral("GOLD Parser Tables/v1.0"));
        QTest::newRow("foreign version") << utf16(QStringLiteral("GOLD Parser Tables/v9.0"));
        // The header has 23 characters, which is 48 bytes with its terminator. Keeping 20 bytes
        // (10 characters) cuts it in the middle of the string.
        QTest::newRow("header without end") << utf16(QStringLiteral("GOLD Parser Tables/v1.0")).left(20);
        QTest::newRow("odd byte") << QByteArray("G");
        // The rows after this point are built from the Calculator table. Without that table the
        // data function returns early, and only the synthetic rows run.
        const QString path = calculatorTable();
        if (path.isEmpty())
            return;
        const QByteArray calc = readAll(path);
        // Dropping the last 3 bytes leaves the final record started but incomplete.
        QTest::newRow("cut in the last record") << calc.left(calc.size() - 3);
        // The file is cut at the last occurrence of these two bytes. What remains ends cleanly but
        // lacks everything from that point on.
        QTest::newRow("last record missing") << calc.left(calc.lastIndexOf("M\x0f"));
        QByteArray badTarget = calc;
        // DFA state 1: "D", 1, accepting, 2, -, charset 0, target 1 -> target 200.
        const qsizetype d1 = badTarget.indexOf(QByteArray("bDI\x01\x00", 5));
        // A QVERIFY in a data function fails the test when the pattern is not found, instead of
        // writing at offset 15 of index -1.
        QVERIFY(d1 > 0);
        // Setting the target to 200 points past the table's 14 DFA states, so only a bounds check
        // on targets can catch it.
        badTarget[d1 + 15] = char(200);
        QTest::newRow("DFA target outside") << badTarget;
        QByteArray badCount = calc;
        // The byte right after this marker is overwritten. The count was 15, matching the 15
        // symbol records.
        const qsizetype counts = badCount.indexOf(QByteArray("bTI", 3));
        badCount[counts + 3] = 16; // one symbol more than the table holds
        QTest::newRow("symbol missing") << badCount;
    }
    // Each row must be refused twice: by readTable, which must also give a message, and by
    // ParseEngine::loadTable. An engine left without a table must answer parse with
    // NotLoadedError.
    void refusesDamagedAndForeignFiles()
    {
        QFETCH(QByteArray, bytes);
        GrammarTable t;
        QString err;
        QVERIFY(!readTable(bytes, t, &err));
        QVERIFY(!err.isEmpty());
        ParseEngine e;
        QVERIFY(!e.loadTable(bytes));
        e.openText(QStringLiteral("1"));
        QCOMPARE(e.parse(), ParseEngine::NotLoadedError);
    }

    void everyTruncationIsRefused()
    {
        const QString path = calculatorTable();
        if (path.isEmpty())
            QSKIP("../shared/grammars (VELMORA_GRAMMARS) is absent");
        const QByteArray calc = readAll(path);
        GrammarTable t;
        // Every proper prefix, from 0 bytes up to size minus 1, must be refused. The whole file,
        // which does read, is excluded by the loop bound. A failure prints the prefix length n.
        for (qsizetype n = 0; n < calc.size(); ++n)
            QVERIFY2(!readTable(calc.left(n), t), qPrintable(QString::number(n)));
    }

    // A version-5 table (".egt") of the same grammar parses alike: the shipped table is
    // written out in that format here, its comments as groups.
    void readsVersion5()
    {
        GrammarTable v1;
        // The shipped version-1 Daedalus table is the source of every record written below.
        QVERIFY(readTableFile(TestUtil::shippedData(QStringLiteral("Daedalus.cgt")), v1));
        QByteArray b;
        // Writes a 16-bit little-endian word. For example, 0x1234 becomes the bytes 0x34 then
        // 0x12.
        auto word = [&](int v) { b.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF)); };
        auto str = [&](const QString& s) {
            for (QChar c : s)
                word(c.unicode());
            word(0);
        };
        // Starts a record: 'M', then an entry count of entries plus 1, then the kind as a 'b'
        // entry. The kind byte counts as the extra entry, so rec('t', 6) announces 7 entries.
        auto rec = [&](char kind, int entries) {
            b.append('M');
            word(entries + 1);
            b.append('b').append(kind);
        };
        auto I = [&](int v) {
            b.append('I');
            word(v);
        };
        auto S = [&](const QString& s) {
            b.append('S');
            str(s);
        };
        // E writes an empty entry: the 'E' type byte with no value.
        auto E = [&] { b.append('E'); };
        str(QStringLiteral("GOLD Parser Tables/v5.0"));
        // The property record has three entries: index 0, the key "Name" and the value "Daedalus".
        // The test checks that value after reading.
        rec('p', 3);
        I(0);
        S(QStringLiteral("Name"));
        S(QStringLiteral("Daedalus"));
        // The symbols are copied so their kinds can be changed. The line-comment symbol is written
        // with the CommentStart kind, and its behaviour comes from the "Comment Line" group below.
        std::vector<Symbol> syms = v1.symbols;
        int start = -1, end = -1, line = -1;
        for (size_t i = 0; i < syms.size(); ++i) {
            if (syms[i].kind == SymbolKind::CommentStart)
                start = int(i);
            if (syms[i].kind == SymbolKind::CommentEnd)
                end = int(i);
            if (syms[i].kind == SymbolKind::CommentLine) {
                line = int(i);
                syms[i].kind = SymbolKind::CommentStart;
            }
        }
        // Two noise symbols are appended. Comment is the container of both groups, and NewLine
        // ends the line group. Their indices are the old symbol count and one more.
        const int comment = int(syms.size()), newLine = comment + 1;
        syms.push_back({ QStringLiteral("Comment"), SymbolKind::Noise });
        syms.push_back({ QStringLiteral("NewLine"), SymbolKind::Noise });
        // The counts record lists the symbols (including the two added), character sets, rules,
        // DFA states, LALR states, and 2 groups.
        rec('t', 6);
        I(int(syms.size()));
        I(int(v1.charSets.size()));
        I(int(v1.rules.size()));
        I(int(v1.dfa.size()));
        I(int(v1.lalr.size()));
        I(2);
        rec('I', 2);
        I(v1.initialDfa);
        I(v1.initialLalr);
        for (size_t i = 0; i < v1.charSets.size(); ++i) {
            const auto& r = v1.charSets[i].ranges;
            // A character-set record holds: index, 0, range count, an empty entry, then a
            // first/last pair per range. So 3 ranges give 4 + 6 = 10 entries.
            rec('c', 4 + 2 * int(r.size()));
            I(int(i));
            I(0);
            I(int(r.size()));
            E();
            for (const CharRange& x : r) {
                I(int(x.first));
                I(int(x.last));
            }
        }
        for (size_t i = 0; i < syms.size(); ++i) {
            rec('S', 3);
            I(int(i));
            S(syms[i].name);
            I(int(syms[i].kind));
        }
        // A group record has 9 entries: index, name, container, start symbol, end symbol, two
        // integers, an empty entry and a final 0. The two groups differ only in their name, start,
        // end and the second integer.
        rec('g', 9);
        I(0);
        S(QStringLiteral("Comment Block"));
        I(comment);
        I(start);
        I(end);
        I(1);
        I(1);
        E();
        I(0);
        rec('g', 9);
        I(1);
        S(QStringLiteral("Comment Line"));
        I(comment);
        I(line);
        I(newLine);
        I(1);
        I(0);
        E();
        I(0);
        // A rule record holds the index, the head, an empty entry, then one entry per body symbol,
        // giving 3 + length entries.
        for (size_t i = 0; i < v1.rules.size(); ++i) {
            rec('R', 3 + int(v1.rules[i].symbols.size()));
            I(int(i));
            I(v1.rules[i].head);
            E();
            for (int x : v1.rules[i].symbols)
                I(x);
        }
        for (size_t i = 0; i < v1.dfa.size(); ++i) {
            const DfaState& d = v1.dfa[i];
            // A DFA record holds the index, a raw 'B' boolean byte (not a word), the accept symbol
            // or 0xFFFF when there is none, an empty entry, then a charset/target/empty triple per
            // edge.
            rec('D', 4 + 3 * int(d.edges.size()));
            I(int(i));
            b.append('B').append(d.acceptSymbol >= 0 ? '\1' : '\0');
            I(d.acceptSymbol >= 0 ? d.acceptSymbol : 0xFFFF);
            E();
            for (const DfaEdge& e : d.edges) {
                I(e.charSet);
                I(e.target);
                E();
            }
        }
        for (size_t i = 0; i < v1.lalr.size(); ++i) {
            const LalrState& l = v1.lalr[i];
            // An LALR record holds the index, an empty entry, then a symbol/type/target/empty
            // quadruple per action, giving 2 + 4 × actions entries.
            rec('L', 2 + 4 * int(l.actions.size()));
            I(int(i));
            E();
            for (const LalrAction& a : l.actions) {
                I(a.symbol);
                I(int(a.type));
                I(a.target);
                E();
            }
        }
        GrammarTable v5;
        QString err;
        QVERIFY2(readTable(b, v5, &err), qPrintable(err));
        QCOMPARE(v5.formatVersion, 5);
        QCOMPARE(v5.name, QStringLiteral("Daedalus"));
        QCOMPARE(v5.groups.size(), size_t(2));
        QCOMPARE(v5.groups[1].end, -1); // ends at the line end
        // e1 loads the version-1 table as writeTableV1 writes it again, and e5 loads the built
        // version-5 bytes. For each text, the result, the stopping line and the expected tokens
        // must agree.
        ParseEngine e1, e5;
        QVERIFY(e1.loadTable(writeTableV1(v1)));
        QVERIFY(e5.loadTable(b));
        // The texts are: a line comment and a block comment holding a quote, an unclosed block
        // comment, and a line comment in the middle of a declaration.
        for (const QString& text : { QStringLiteral("var int a; // x\r\n/* \" */ func void b() { c = 1; };"),
                 QStringLiteral("var int a;\n/* open"), QStringLiteral("var int a // x\n b;") }) {
            e1.openText(text);
            e5.openText(text);
            QCOMPARE(e5.parseAll(), e1.parseAll());
            QCOMPARE(e5.currentLineNumber(), e1.currentLineNumber());
            QCOMPARE(e5.expectedTokenNames(), e1.expectedTokenNames());
        }
    }

    // Tables that read well but describe a parser that would never stop or that points
    // at the wrong kinds of symbols: the engine ends with InternalError or a syntax
    // error instead of looping or crashing.
    void hostileTables()
    {
        // The base table has five symbols, one character set {a}, and a DFA that turns 'a' into
        // symbol 2. Its rules are S ::= (empty), S ::= T and T ::= S. It has no LALR states; each
        // case adds its own.
        auto base = [] {
            GrammarTable t;
            t.symbols = { { QStringLiteral("EOF"), SymbolKind::End }, { QStringLiteral("Error"), SymbolKind::Error },
                { QStringLiteral("a"), SymbolKind::Terminal }, { QStringLiteral("S"), SymbolKind::Nonterminal },
                { QStringLiteral("T"), SymbolKind::Nonterminal } };
            t.startSymbol = 3;
            t.charSets = { CharSet::fromChars(QStringLiteral("a")) };
            t.dfa = { DfaState { -1, { { 0, 1 } } }, DfaState { 2, {} } };
            t.rules = { Rule { 3, {} }, Rule { 3, { 4 } }, Rule { 4, { 3 } } };
            return t;
        };
        // An empty rule whose goto comes back to the same state: endless reductions.
        GrammarTable loop = base();
        // On 'a', state 0 reduces the empty rule 0 to S, and the goto on S leads back to state 0,
        // where 'a' reduces again. Only the engine's own limit ends this.
        loop.lalr = { LalrState { { { 2, LalrActionType::Reduce, 0 }, { 3, LalrActionType::Goto, 0 } } } };
        // Two unit rules that lead into each other, trimmed away one after the other.
        GrammarTable cycle = base();
        cycle.lalr = { LalrState { { { 2, LalrActionType::Reduce, 0 }, { 3, LalrActionType::Goto, 1 } } },
            LalrState {
                { { 2, LalrActionType::Reduce, 2 }, { 4, LalrActionType::Goto, 2 }, { 3, LalrActionType::Goto, 1 } } },
            LalrState { { { 2, LalrActionType::Reduce, 1 }, { 3, LalrActionType::Goto, 1 } } } };
        // The DFA hands out a nonterminal as a token; a goto stands on a terminal.
        GrammarTable wrongKinds = base();
        // The DFA now accepts symbol 3 (the nonterminal S) as a token. State 0 shifts on S and has
        // a goto on the terminal a.
        wrongKinds.dfa[1].acceptSymbol = 3;
        wrongKinds.lalr = { LalrState { { { 3, LalrActionType::Shift, 0 }, { 2, LalrActionType::Goto, 0 } } } };
        for (const GrammarTable* t : { &loop, &cycle, &wrongKinds }) {
            // Writing and loading must succeed, because these tables are well formed as files. The
            // fault lies only in what they describe.
            const QByteArray bytes = writeTableV1(*t);
            ParseEngine e;
            QVERIFY(e.loadTable(bytes));
            // The same engine is reopened for each trim setting, so both the plain and the
            // trimming reduction paths must end with InternalError or SyntaxError.
            for (bool trim : { false, true }) {
                e.openText(QStringLiteral("aa"));
                e.setTrimReductions(trim);
                const ParseEngine::Message m = e.parseAll();
                QVERIFY2(
                    m == ParseEngine::InternalError || m == ParseEngine::SyntaxError, qPrintable(QString::number(m)));
            }
        }
    }

    // Mutated tables (bytes flipped, cut, doubled) are refused or parse without a crash.
    void mutationLoop()
    {
        // The Calculator table is a seed only when the grammar directory exists. Daedalus must
        // always ship and always serves as a seed.
        QList<QByteArray> seeds;
        if (!calculatorTable().isEmpty())
            seeds << readAll(calculatorTable());
        const QByteArray daedalus = readAll(TestUtil::shippedData(QStringLiteral("Daedalus.cgt")));
        QVERIFY2(!daedalus.isEmpty(), "the build did not ship Daedalus.cgt");
        seeds << daedalus;
        // qEnvironmentVariableIntValue gives 0 when the variable is unset, so without
        // VELMORA_FUZZ_SEED every run repeats the same sequence. Setting the variable replays or
        // varies a run.
        QRandomGenerator rng(quint32(qEnvironmentVariableIntValue("VELMORA_FUZZ_SEED")) + 20261212);
        const int rounds = qEnvironmentVariableIsSet("VELMORA_FUZZ_ROUNDS")
            ? qEnvironmentVariableIntValue("VELMORA_FUZZ_ROUNDS")
            : 1500;
        const QString keep = qEnvironmentVariable("VELMORA_FUZZ_KEEP"); // where the input under test is kept
        for (const QByteArray& seed : seeds) {
            for (int round = 0; round < rounds; ++round) {
                QByteArray b = seed;
                // Each round makes 1 to 4 edits to a fresh copy of the seed.
                const int edits = 1 + int(rng.bounded(4));
                for (int k = 0; k < edits; ++k) {
                    // b is never empty here: the seeds are non-empty, and truncate keeps at + 1
                    // bytes. So the bound is always positive and at is a valid index.
                    const qsizetype at = qsizetype(rng.bounded(quint32(b.size())));
                    switch (rng.bounded(4)) {
                    case 0:
                        b[at] = char(rng.bounded(256));
                        break;
                    case 1:
                        b[at] = char(b[at] ^ (1 << rng.bounded(8)));
                        break;
                    case 2:
                        b.truncate(at + 1);
                        break;
                    default:
                        // This doubles 0 to 15 bytes starting at at. Near the end, mid gives fewer
                        // bytes, and a length of 0 inserts nothing.
                        b.insert(at, b.mid(at, qsizetype(rng.bounded(16))));
                        break;
                    }
                }
                // The file is overwritten before exercise runs, so after a crash it holds exactly
                // the input that caused it.
                if (!keep.isEmpty()) {
                    QFile f(keep);
                    if (f.open(QIODevice::WriteOnly))
                        f.write(b);
                }
                exercise(b);
            }
        }
    }
};

QTEST_GUILESS_MAIN(TstGrammarTable)
#include "tst_grammartable.moc"
