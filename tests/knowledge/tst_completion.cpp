// Word completion: the filter, key-up and key-down, accepting a suggestion, the
// parameter hint, the key codes, and the controller on real widgets.
#include "editor/keycodes.h"
#include "editor/scripteditor.h"
#include "knowledge/completion.h"
#include "knowledge/completioncontroller.h"
#include "knowledge/highlighting.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QtTest>

namespace {

// A text with a caret, as the completion sees an editor.
class FakeEditor : public CompletionEditor {
public:
    // Whole buffer. textRange reads its slices by QString::mid, so a range running past either end
    // is cut short rather than failing.
    QString text;
    // Selection bounds in characters. The caret is the case start == end, and selStart reports
    // only start.
    int start = 0, end = 0;
    int selStart() const override { return start; }
    QString textRange(int from, int len) const override { return text.mid(from, len); }
    // Both ends are clamped into [0, text.size()], so a request outside the text lands on the
    // nearest end instead of indexing past it.
    void setSelection(int s, int e) override
    {
        start = std::clamp(s, 0, int(text.size()));
        end = std::clamp(e, 0, int(text.size()));
    }
    // Overwrites [start, end) and moves end behind the inserted text while start stays put. A
    // caret after the new word therefore needs a later setSelection, which the accept rows check
    // by expecting start and end to meet.
    void replaceSelection(const QString& t) override
    {
        text.replace(start, end - start, t);
        end = start + int(t.size());
    }
    // Types one character at the caret and releases its key.
    void type(WordCompletion& c, QChar ch, int key)
    {
        c.keyDown(key);
        text.insert(start, ch);
        // Collapses the selection to just after the inserted character. A selection is not
        // replaced; the character is inserted at start.
        start = end = start + 1;
        c.keyUp(key);
    }
};

// Maps a test character to the Windows-style key code that the completion classifies. An ASCII
// letter gives its upper-case code (n gives 78). A digit gives its own code, underscore shares 189
// with the minus key, and space and full stop give 32 and 190. An umlaut fails the below-128 check
// and, like any other character, gives 0.
int keyOf(QChar c)
{
    if (c.isLetter() && c.unicode() < 128)
        return c.toUpper().unicode();
    if (c.isDigit())
        return c.unicode();
    if (c == u'_')
        return 189;
    if (c == u' ')
        return 32;
    if (c == u'.')
        return 190;
    return 0;
}

// 150 generated words beginning with npc_ plus the two Npc_ words give 152 words for the prefix n,
// more than the 100 a list keeps. One empty entry checks that empty words are never suggested.
QStringList manyWords()
{
    QStringList w;
    for (int i = 0; i < 150; ++i)
        w << QStringLiteral("npc_w%1").arg(i, 3, 10, QLatin1Char('0'));
    w << QStringLiteral("Npc_KnowsInfo") << QStringLiteral("Npc_IsDead") << QStringLiteral("AI_Output")
      << QStringLiteral("AI_StopProcessInfos") << QStringLiteral("ai_wait") << QString();
    return w;
}

} // namespace

class TestCompletion : public QObject {
    Q_OBJECT
private slots:
    // completionFilter fills an empty list from the word source in source order, matching the
    // prefix without regard to case. A list that is not empty and not full is only narrowed:
    // ai_wait is never added to the second and third rows although it matches.
    void filter_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("after");
        const QStringList words{"AI_Output", "ai_wait", "AI_StopProcessInfos", "Npc_IsDead", "", "aiX"};
        QTest::newRow("empty list refills") << QStringList{} << QStringLiteral("ai_")
                                            << QStringList{"AI_Output", "ai_wait", "AI_StopProcessInfos"};
        QTest::newRow("short list only narrows") << QStringList{"Npc_IsDead", "AI_Output"} << QStringLiteral("ai")
                                                 << QStringList{"AI_Output"};
        QTest::newRow("narrowing never adds") << QStringList{"AI_Output"} << QStringLiteral("A")
                                              << QStringList{"AI_Output"};
        // With an empty prefix every non-empty word passes. The empty entry in the source is
        // dropped, so five of the six words remain.
        QTest::newRow("empty text on empty list: the first words")
            << QStringList{} << QString() << QStringList{"AI_Output", "ai_wait", "AI_StopProcessInfos", "Npc_IsDead", "aiX"};
    }
    void filter()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, typed);
        QFETCH(QStringList, after);
        StringCompletionList list(false);
        list.items = before;
        completionFilter(typed, list, {"AI_Output", "ai_wait", "AI_StopProcessInfos", "Npc_IsDead", "", "aiX"});
        QCOMPARE(list.items, after);
        // After filtering, the first entry is selected, or -1 when nothing is left.
        QCOMPARE(list.selected, after.isEmpty() ? -1 : 0);
    }

    // A full list (exactly 100) is refilled, because it may have been cut.
    void fullListRefills()
    {
        // The first fill with n matches 152 words and keeps npc_w000 to npc_w099. Narrowing those
        // by npc_w14 would leave none, since npc_w014 does not start with it. Because the list had
        // exactly 100 entries it is refilled from the source, giving npc_w140 to npc_w149.
        StringCompletionList list;
        const QStringList words = manyWords();
        completionFilter(QStringLiteral("n"), list, words);
        QCOMPARE(list.count(), 100);
        completionFilter(QStringLiteral("npc_w14"), list, words);
        QCOMPARE(list.count(), 10); // npc_w140 .. npc_w149, which the first fill had cut
        QCOMPARE(list.items.first(), QStringLiteral("npc_w140"));
    }

    // prefixOf walks back from the end of the window over word characters and stops at a separator
    // such as a space or parenthesis. Letters outside ASCII, ß included, count as word characters.
    // The last character is taken whatever it is, so abc. stays whole.
    void prefix_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("prefix");
        QTest::newRow("word") << QStringLiteral("x = Npc_Kn") << QStringLiteral("Npc_Kn");
        QTest::newRow("umlauts and ß belong to words") << QStringLiteral("(ähnlich_ß") << QStringLiteral("ähnlich_ß");
        QTest::newRow("last char always") << QStringLiteral("abc.") << QStringLiteral("abc.");
        QTest::newRow("after separator") << QStringLiteral("a(b") << QStringLiteral("b");
        QTest::newRow("whole window") << QStringLiteral("abc") << QStringLiteral("abc");
        QTest::newRow("empty") << QString() << QString();
    }
    void prefix()
    {
        QFETCH(QString, window);
        QFETCH(QString, prefix);
        QCOMPARE(Completion::prefixOf(window), prefix);
    }

    // Typing npc_ letter by letter: the list fills on the n, narrows on each further
    // letter, and the underscore is a word key.
    void typingNarrows()
    {
        // Starting at caret 2 after "x " makes each prefix begin after a space.
        FakeEditor ed;
        ed.text = QStringLiteral("x ");
        ed.start = ed.end = 2;
        StringCompletionList list;
        WordCompletion c(ed, list);
        const QStringList words = manyWords();
        c.setWords(&words);
        ed.type(c, u'n', keyOf(u'n'));
        // n matches 152 words, cut to the first 100, with the first one selected.
        QCOMPARE(list.count(), 100);
        QCOMPARE(list.selected, 0);
        ed.type(c, u'p', keyOf(u'p'));
        ed.type(c, u'c', keyOf(u'c'));
        // np and npc still match all 152 words, and each time the list is full and refilled rather
        // than narrowed.
        QCOMPARE(list.count(), 100); // full, so refilled: still 100 words
        // Underscore (189) is a word key, so it extends the prefix to npc_ instead of ending it.
        ed.type(c, u'_', keyOf(u'_'));
        ed.type(c, u'K', keyOf(u'K'));
        QCOMPARE(list.items, QStringList{QStringLiteral("Npc_KnowsInfo")});
        // A full stop or a space empties the list.
        ed.type(c, u'.', keyOf(u'.'));
        QVERIFY(list.items.isEmpty());
        // After the full stop the prefix is just a. Being a word's first letter, it refills the
        // empty list with the three words starting with a in any case.
        ed.type(c, u'a', keyOf(u'a'));
        QCOMPARE(list.count(), 3); // AI_Output, ai_wait, AI_StopProcessInfos
        QCOMPARE(list.items.first(), QStringLiteral("AI_Output"));
        ed.type(c, u' ', keyOf(u' '));
        QVERIFY(list.items.isEmpty());
    }

    // Esc empties the list, typing on shows nothing, Backspace brings the
    // suggestions for the shortened prefix.
    void escAndBackspace()
    {
        FakeEditor ed;
        StringCompletionList list;
        WordCompletion c(ed, list);
        const QStringList words = manyWords();
        c.setWords(&words);
        // A first letter on an empty caret gives the prefix a and fills the list.
        ed.type(c, u'a', 65);
        QCOMPARE(list.count(), 3);
        // Esc (27) is a word-ending key and empties the list.
        c.keyDown(27);
        c.keyUp(27);
        QVERIFY(list.items.isEmpty());
        ed.type(c, u'i', 73);
        ed.type(c, u'_', 189);
        ed.type(c, u'w', 87);
        // Only a first letter or Backspace refills an empty list, so ai_w after Esc shows nothing.
        QVERIFY(list.items.isEmpty());
        // FakeEditor has no delete, so the test removes the character and places the caret itself
        // between keyDown and keyUp. keyUp(8) then reads the prefix ai_ and refills.
        c.keyDown(8);
        ed.text.chop(1);
        ed.start = ed.end = int(ed.text.size());
        c.keyUp(8);
        QCOMPARE(list.count(), 3);
        QCOMPARE(list.selected, 0);
    }

    void keysThatDoNothing()
    {
        FakeEditor ed;
        ed.text = QStringLiteral("ai");
        ed.start = ed.end = 2;
        StringCompletionList list;
        list.items = {QStringLiteral("keep")};
        WordCompletion c(ed, list);
        const QStringList words = manyWords();
        c.setWords(&words);
        // Shift (16) and F2 are neither word keys nor word-ending keys, so the list keeps its
        // entry.
        c.keyUp(16);  // Shift
        c.keyUp(113); // F2
        QCOMPARE(list.items, QStringList{QStringLiteral("keep")});
        // While suppressed, keyUp ignores even a word key and Esc, both of which would otherwise
        // change the list.
        c.setSuppressed(true);
        c.keyUp(65);
        c.keyUp(27);
        QCOMPARE(list.items, QStringList{QStringLiteral("keep")});
        c.setSuppressed(false);
        // The key-busy flag blocks keyUp in the same way.
        c.setKeyBusy(true);
        c.keyUp(65);
        QCOMPARE(list.items, QStringList{QStringLiteral("keep")});
        c.setKeyBusy(false);
        // The caret at the start: no prefix, the list empties and the caret stays.
        ed.start = ed.end = 0;
        c.keyUp(8);
        QVERIFY(list.items.isEmpty());
        QCOMPARE(ed.start, 0);
    }

    // The window is the 101 characters before the caret.
    void longWord()
    {
        FakeEditor ed;
        // 300 characters put far more text before the caret than the window takes in.
        ed.text = QString(300, u'a');
        ed.start = ed.end = 300;
        StringCompletionList list;
        WordCompletion c(ed, list);
        // The first word matches only because case is ignored. The last, with 100 letters, is
        // shorter than the 101-letter prefix and cannot match.
        const QStringList words{QString(101, u'A'), QString(102, u'a') + u'b', QString(100, u'a')};
        c.setWords(&words);
        c.keyUp(8);
        // Prefix = 101 a's: the 101-letter and 103-letter words begin with it.
        QCOMPARE(list.count(), 2);
    }

    // F12 on keyDown replaces the prefix before the caret with the selected suggestion. For
    // example "if (Npc_Kn" has its prefix at 4, and 4 plus the 13 letters of Npc_KnowsInfo puts
    // the caret at 17.
    void accept_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caret");
        QTest::addColumn<QString>("suggestion");
        QTest::addColumn<QString>("result");
        QTest::addColumn<int>("newCaret");
        QTest::newRow("completes") << QStringLiteral("if (Npc_Kn") << 10 << QStringLiteral("Npc_KnowsInfo")
                                   << QStringLiteral("if (Npc_KnowsInfo") << 17;
        QTest::newRow("at text start") << QStringLiteral("Npc_Kn x") << 6 << QStringLiteral("Npc_KnowsInfo")
                                       << QStringLiteral("Npc_KnowsInfo x") << 13;
        // The suggestion's own case replaces the typed n, and the caret lands at 10, the
        // suggestion's length.
        QTest::newRow("one letter") << QStringLiteral("n") << 1 << QStringLiteral("Npc_IsDead")
                                    << QStringLiteral("Npc_IsDead") << 10;
        // With nothing selected the text stays and the caret jumps to the start of the prefix,
        // here 2.
        QTest::newRow("no suggestion: caret to word start")
            << QStringLiteral("a Npc_Kn") << 8 << QString() << QStringLiteral("a Npc_Kn") << 2;
        // At caret 0 there is no prefix, so even a selected suggestion changes nothing.
        QTest::newRow("caret at 0: nothing") << QStringLiteral("abc") << 0 << QStringLiteral("X")
                                             << QStringLiteral("abc") << 0;
    }
    void accept()
    {
        QFETCH(QString, text);
        QFETCH(int, caret);
        QFETCH(QString, suggestion);
        QFETCH(QString, result);
        QFETCH(int, newCaret);
        FakeEditor ed;
        ed.text = text;
        ed.start = ed.end = caret;
        StringCompletionList list;
        // Without a suggestion the list is left as constructed, empty and with nothing set
        // selected.
        if (!suggestion.isEmpty()) {
            list.items = {suggestion};
            list.selected = 0;
        }
        WordCompletion c(ed, list);
        // Acceptance happens on keyDown alone; no keyUp follows in this test.
        c.keyDown(123); // F12
        QCOMPARE(ed.text, result);
        QCOMPARE(ed.start, newCaret);
        QCOMPARE(ed.end, newCaret);
    }

    void parameterHint_data()
    {
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("hint");
        // Lines of a signature are separated by newlines, starting with the FUNC line up to the
        // opening parenthesis.
        const QString sig = QStringLiteral("FUNC void B_Give (\nvar C_NPC giver,\nvar int amount)\n");
        QTest::newRow("exact") << QStringLiteral("B_Give") << sig;
        QTest::newRow("any case") << QStringLiteral("b_GIVE") << sig;
        QTest::newRow("with parenthesis") << QStringLiteral("B_Give(") << QString();
        QTest::newRow("with space") << QStringLiteral("B_Give ") << QString();
        QTest::newRow("comment") << QStringLiteral("//B_Give") << QString();
        QTest::newRow("prefix only") << QStringLiteral("B_Giv") << QString();
        QTest::newRow("empty") << QString() << QString();
    }
    // parameterHint needs the whole selection to equal a function name, ignoring case. Any extra
    // character, a comment mark or a shorter prefix gives an empty hint. B_Gi never matches
    // B_Give.
    void parameterHint()
    {
        QFETCH(QString, selected);
        QFETCH(QString, hint);
        // B_GIVE precedes B_Give, so a case-insensitive hit takes the first matching entry and
        // "second" is never returned.
        const QList<QPair<QString, QString>> funcs{
            {QStringLiteral("B_Gi"), QStringLiteral("wrong")},
            {QStringLiteral("B_GIVE"), QStringLiteral("FUNC void B_Give (\nvar C_NPC giver,\nvar int amount)\n")},
            {QStringLiteral("B_Give"), QStringLiteral("second")}};
        QCOMPARE(Completion::parameterHint(selected, funcs), hint);
    }

    // The list at the caret: the box's words in its order, each word once.
    void caretListWords_data()
    {
        QTest::addColumn<QStringList>("box");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("as they are") << QStringList{"AI_Output", "AI_Wait"} << QStringList{"AI_Output", "AI_Wait"};
        QTest::newRow("exact duplicate") << QStringList{"AI_Output", "AI_Output", "AI_Wait"}
                                         << QStringList{"AI_Output", "AI_Wait"};
        // Duplicates are found without regard to case, and the first spelling in the box's order
        // is kept.
        QTest::newRow("duplicate in another case") << QStringList{"NPC_KNOWSINFO", "Npc_KnowsInfo", "Npc_IsDead"}
                                                   << QStringList{"NPC_KNOWSINFO", "Npc_IsDead"};
        // Case is compared letter by letter, so ß is not treated as SS and both words stay.
        QTest::newRow("ß is no SS") << QStringList{"Straße", "STRASSE"} << QStringList{"Straße", "STRASSE"};
        QTest::newRow("empty entries") << QStringList{"", "a", ""} << QStringList{"a"};
        QTest::newRow("none") << QStringList{} << QStringList{};
    }
    void caretListWords()
    {
        QFETCH(QStringList, box);
        QTEST(Completion::caretListWords(box), "shown");
    }

    void callTipOf_data()
    {
        QTest::addColumn<QString>("signature");
        QTest::addColumn<QString>("tip");
        QTest::addColumn<QStringList>("parameters");
        // The newline after the opening parenthesis is dropped, and parameter lines are joined by
        // ", ". The trailing newline disappears too, giving a one-line tip.
        QTest::newRow("scanned, four parameters")
            << QStringLiteral("FUNC int B_GiveInvItems (\nvar C_NPC giver,\nvar C_NPC taker,\nvar int itemInstance,\nvar int amount)\n")
            << QStringLiteral("FUNC int B_GiveInvItems (var C_NPC giver, var C_NPC taker, var int itemInstance, var int amount)")
            << QStringList{"var C_NPC giver", "var C_NPC taker", "var int itemInstance", "var int amount"};
        // A signature that ends at the opening parenthesis is closed to "()".
        QTest::newRow("no parameters") << QStringLiteral("FUNC void B_Beklauen (\n") << QStringLiteral("FUNC void B_Beklauen ()")
                                       << QStringList{};
        QTest::newRow("from the keywords file, one line")
            << QStringLiteral("FUNC VOID Wld_InsertNpc (\nvar int npcInstance,\nvar string spawnPoint)\n")
            << QStringLiteral("FUNC VOID Wld_InsertNpc (var int npcInstance, var string spawnPoint)")
            << QStringList{"var int npcInstance", "var string spawnPoint"};
        QTest::newRow("umlauts") << QStringLiteral("FUNC void Ä (\nvar int größe)\n") << QStringLiteral("FUNC void Ä (var int größe)")
                                 << QStringList{"var int größe"};
        // Even an empty signature yields " ()", so the tip always has its parentheses.
        QTest::newRow("empty") << QString() << QStringLiteral(" ()") << QStringList{};
    }
    void callTipOf()
    {
        QFETCH(QString, signature);
        QFETCH(QStringList, parameters);
        const Completion::CallTip t = Completion::callTipOf(signature);
        QTEST(t.text, "tip");
        QStringList got;
        // Each parameter is a [begin, end) pair of offsets into the tip text, so mid with the
        // length end - begin gives the parameter's own text.
        for (const auto& p : t.parameters)
            got << t.text.mid(p.first, p.second - p.first);
        QCOMPARE(got, parameters);
    }

    // callArgument counts commas at the outermost level of the typed arguments to name the one
    // being typed, from 0. In "self, Hlp_Random(3, 4), " the inner call's comma is skipped,
    // leaving two, so the answer is 2. Commas and parentheses inside quotes are ignored. When the
    // call's own parenthesis closes, the answer is -1.
    void callArgument_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("argument");
        QTest::newRow("nothing yet") << QString() << 0;
        QTest::newRow("first") << QStringLiteral("self") << 0;
        QTest::newRow("third") << QStringLiteral("self, other, 3") << 2;
        QTest::newRow("inner call") << QStringLiteral("self, Hlp_Random(3, 4), ") << 2;
        QTest::newRow("inner call open") << QStringLiteral("self, Hlp_Random(3, ") << 1;
        QTest::newRow("comma in a string") << QStringLiteral("\"a, b\", x") << 1;
        QTest::newRow("parenthesis in a string") << QStringLiteral("\")\", x") << 1;
        QTest::newRow("closed") << QStringLiteral("self, other)") << -1;
        QTest::newRow("closed after an inner call") << QStringLiteral("f(1))") << -1;
    }
    void callArgument()
    {
        QFETCH(QString, typed);
        QTEST(Completion::callArgument(typed), "argument");
    }

    void calledNameAndSignature_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("signature");
        const QString full = QStringLiteral("FUNC int B_Give (\nvar int a)\n");
        QTest::newRow("right before") << QStringLiteral("\tB_Give") << QStringLiteral("B_Give") << full;
        // calledName skips trailing spaces and tabs and returns the word before them, keeping its
        // case. When no word is there it returns an empty string.
        QTest::newRow("space between") << QStringLiteral("x = b_give \t") << QStringLiteral("b_give") << full;
        QTest::newRow("after an operator") << QStringLiteral("x=B_Give") << QStringLiteral("B_Give") << full;
        QTest::newRow("no name") << QStringLiteral("x = ") << QString() << QString();
        QTest::newRow("unknown") << QStringLiteral("B_Gibt") << QStringLiteral("B_Gibt") << QString();
        QTest::newRow("a prefix is not the name") << QStringLiteral("B_Giv") << QStringLiteral("B_Giv") << QString();
    }
    void calledNameAndSignature()
    {
        QFETCH(QString, before);
        QFETCH(QString, name);
        QCOMPARE(Completion::calledName(before), name);
        // The entry with parameters wins over one without (a name read back from the
        // keywords file has none).
        const QList<QPair<QString, QString>> funcs{{QStringLiteral("B_GIVE"), QStringLiteral("FUNC VOID B_GIVE (\n")},
                                                   {QStringLiteral("B_Give"), QStringLiteral("FUNC int B_Give (\nvar int a)\n")}};
        QTEST(Completion::signatureOf(name, funcs), "signature");
    }

    // windowsKeyCode turns a Qt key and its modifiers into a Windows virtual-key code, taking key
    // positions from the German layout. So _ with Shift shares 189 with -, and ( with Shift is the
    // 8 key (56). The keypad modifier moves digits and operators to the keypad codes, so keypad 7
    // gives 103.
    void keyCodes_data()
    {
        QTest::addColumn<int>("qtKey");
        QTest::addColumn<int>("mods");
        QTest::addColumn<int>("code");
        const int kp = int(Qt::KeypadModifier);
        QTest::newRow("A") << int(Qt::Key_A) << 0 << 65;
        QTest::newRow("Z") << int(Qt::Key_Z) << 0 << 90;
        QTest::newRow("0") << int(Qt::Key_0) << 0 << 48;
        QTest::newRow("pad 7") << int(Qt::Key_7) << kp << 103;
        QTest::newRow("pad *") << int(Qt::Key_Asterisk) << kp << 106;
        QTest::newRow("pad ,") << int(Qt::Key_Comma) << kp << 110;
        QTest::newRow("pad /") << int(Qt::Key_Slash) << kp << 111;
        QTest::newRow("_") << int(Qt::Key_Underscore) << int(Qt::ShiftModifier) << 189;
        QTest::newRow("-") << int(Qt::Key_Minus) << 0 << 189;
        QTest::newRow("ß") << int(Qt::Key_ssharp) << 0 << 219;
        QTest::newRow("Ü") << int(Qt::Key_Udiaeresis) << 0 << 186;
        QTest::newRow("Ö") << int(Qt::Key_Odiaeresis) << 0 << 192;
        QTest::newRow("Ä") << int(Qt::Key_Adiaeresis) << 0 << 222;
        QTest::newRow("+") << int(Qt::Key_Plus) << 0 << 187;
        QTest::newRow(",") << int(Qt::Key_Comma) << 0 << 188;
        QTest::newRow(".") << int(Qt::Key_Period) << 0 << 190;
        QTest::newRow("#") << int(Qt::Key_NumberSign) << 0 << 191;
        QTest::newRow("^") << int(Qt::Key_Dead_Circumflex) << 0 << 220;
        QTest::newRow("´") << int(Qt::Key_Dead_Acute) << 0 << 221;
        QTest::newRow("<") << int(Qt::Key_Less) << 0 << 226;
        QTest::newRow("( is shift 8") << int(Qt::Key_ParenLeft) << int(Qt::ShiftModifier) << 56;
        QTest::newRow("Backspace") << int(Qt::Key_Backspace) << 0 << 8;
        QTest::newRow("Esc") << int(Qt::Key_Escape) << 0 << 27;
        QTest::newRow("F12") << int(Qt::Key_F12) << 0 << 123;
        QTest::newRow("Down") << int(Qt::Key_Down) << 0 << 40;
        QTest::newRow("Shift") << int(Qt::Key_Shift) << 0 << 16;
    }
    void keyCodes()
    {
        QFETCH(int, qtKey);
        QFETCH(int, mods);
        QFETCH(int, code);
        QCOMPARE(windowsKeyCode(qtKey, mods), code);
        // The QKeyEvent overload has to agree with the key-and-modifier overload for every row.
        const QKeyEvent e(QEvent::KeyPress, qtKey, Qt::KeyboardModifiers(mods));
        QCOMPARE(windowsKeyCode(&e), code);
    }

    void keyKinds()
    {
        using K = Completion::KeyKind;
        // Word keys: letters, digits, keypad digits 96 to 105, the umlaut keys 186, 192 and 222,
        // minus/underscore 189, and Backspace 8.
        for (int k : {65, 90, 48, 57, 96, 105, 186, 189, 192, 222, 8})
            QCOMPARE(Completion::classifyKey(k), K::Word);
        // Word-ending keys, among them Tab, Enter, Esc, space, keypad operators and punctuation.
        // Each of them empties the list in the typing tests.
        for (int k : {9, 13, 27, 32, 36, 40, 106, 107, 109, 110, 111, 187, 188, 190, 191, 220, 221, 226})
            QCOMPARE(Completion::classifyKey(k), K::EndsWord);
        // Other keys leave the list alone. ß (219) is among them, and so is F12, which acts on
        // keyDown instead.
        for (int k : {16, 17, 112, 123, 219, 46})
            QCOMPARE(Completion::classifyKey(k), K::Other);
    }

    // The controller on a real editor and list: typing fills the sorted list, F12
    // accepts, a double click accepts, the menu check suppresses, the label shows the
    // signature.
    void controller()
    {
        ScriptEditor ed;
        QListWidget list;
        // The widget sorts, and the test expects case-insensitive order: Npc_A, npc_b, NPC_c.
        list.setSortingEnabled(true);
        QAction suppress;
        suppress.setCheckable(true);
        QLabel label;
        CompletionController cc(&ed, &list);
        cc.setSuppressAction(&suppress);
        cc.setParameterLabel(&label);
        // Highlighting is one shared instance. Its function source is set here for the label
        // lookup and cleared at the end so that it does not leak into later tests.
        Highlighting::instance().setFunctionSource([] {
            return QList<QPair<QString, QString>>{{QStringLiteral("Npc_IsDead"), QStringLiteral("FUNC int Npc_IsDead (\nvar C_NPC npc)\n")}};
        });
        const QStringList words{"npc_b", "Npc_A", "NPC_c", "x"};
        cc.completion().setWords(&words);
        // The editor is shown and focused so that the simulated keys reach it as they would in
        // real use.
        ed.show();
        ed.setFocus();
        QTest::keyClick(&ed, Qt::Key_N);
        // Three of the four words start with n in any case; x does not.
        QCOMPARE(list.count(), 3);
        QCOMPARE(list.item(0)->text(), QStringLiteral("Npc_A"));
        QCOMPARE(list.item(2)->text(), QStringLiteral("NPC_c"));
        QVERIFY(list.item(0)->isSelected());
        QTest::keyClick(&ed, Qt::Key_F12);
        QCOMPARE(ed.wholeText(), QStringLiteral("Npc_A"));
        // F12 replaced the prefix n with Npc_A and left the caret after it at 5.
        QCOMPARE(ed.selStart(), 5);

        // A German key: ß does not touch the list (its code is no word key).
        QTest::sendKeyEvent(QTest::KeyAction::Click, &ed, Qt::Key_ssharp, QStringLiteral("ß"), Qt::NoModifier);
        QCOMPARE(list.count(), 3);

        ed.setWholeText(QString());
        list.clear();
        // With the suppress action checked, even a first letter on an empty list fills nothing.
        suppress.setChecked(true);
        QTest::keyClick(&ed, Qt::Key_N);
        QCOMPARE(list.count(), 0);
        suppress.setChecked(false);

        ed.setWholeText(QStringLiteral("x np"));
        // The caret goes to the end of "x np", so the next key extends np, not a first letter.
        ed.setSelection(4, 4);
        QTest::keyClick(&ed, Qt::Key_C);
        QCOMPARE(list.count(), 0); // not the first letter and the list was empty
        // Backspace refills from the remaining prefix np, giving the same three words.
        QTest::keyClick(&ed, Qt::Key_Backspace);
        QCOMPARE(list.count(), 3);
        // Row 1 of the sorted list is npc_b, which the double-click handler accepts in place of
        // np.
        list.setCurrentRow(1);
        cc.Vorschlag_DblClick();
        QCOMPARE(ed.wholeText(), QStringLiteral("x npc_b"));

        ed.setWholeText(QStringLiteral("if (npc_isdead(self))"));
        // [4, 14) covers exactly npc_isdead. The label click looks it up without regard to case
        // and shows the source's signature.
        ed.setSelection(4, 14);
        QTest::mouseClick(&label, Qt::LeftButton);
        QCOMPARE(label.text(), QStringLiteral("FUNC int Npc_IsDead (\nvar C_NPC npc)\n"));
        // Taking in the parenthesis as well makes the selection no longer a bare name, so the
        // label falls back to the reset text.
        ed.setSelection(4, 15);
        QTest::mouseClick(&label, Qt::LeftButton);
        QCOMPARE(label.text(), Completion::parameterHintReset());
        Highlighting::instance().setFunctionSource(nullptr);
    }
};

// QTEST_MAIN creates the application object that the widget test needs and runs every private
// slot. Each _data slot feeds its rows to the slot of the same name.
QTEST_MAIN(TestCompletion)
#include "tst_completion.moc"
