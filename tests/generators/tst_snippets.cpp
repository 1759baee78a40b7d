// The generated text of the snippet bar and the standard dialogs, compared whole
// against expected files (Windows-1252, CR LF) and inline texts.
#include "base/textcodec.h"
#include "generators/snippets.h"
#include "generators/standarddialogs.h"
#include "testutil.h"

#include <QFile>
#include <QtTest>

using Generator = QString (*)(const SnippetInput&);
// Both types are registered so that they can serve as QTest data columns and be fetched per row.
Q_DECLARE_METATYPE(Generator)
Q_DECLARE_METATYPE(SnippetInput)

namespace {

QString readFixture(const QString& name)
{
    // Fixtures are read as bytes and decoded with TextCodec; a missing file stops the whole run
    // instead of failing a single row.
    QFile f(TestUtil::fixtures(QStringLiteral("generators/") + name));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("fixture missing: %s", qPrintable(f.fileName()));
    return TextCodec::decode(f.readAll());
}

// Compares whole texts; on a difference names the first line that differs, with its
// invisible characters shown.
bool sameText(const QString& actual, const QString& expected, QByteArray* why)
{
    if (actual == expected)
        return true;
    // Splitting on LF keeps each CR at the end of its line, where show makes it visible as <CR>.
    const QStringList a = actual.split(QStringLiteral("\n"));
    const QStringList e = expected.split(QStringLiteral("\n"));
    // Makes invisible characters readable; for example "\tX \r" is shown as "<TAB>X.<CR>".
    auto show = [](QString s) {
        return s.replace(u'\t', QStringLiteral("<TAB>")).replace(u'\r', QStringLiteral("<CR>")).replace(u' ', u'.');
    };
    for (qsizetype i = 0; i < std::max(a.size(), e.size()); ++i) {
        const QString la = i < a.size() ? a[i] : QStringLiteral("<none>");
        const QString le = i < e.size() ? e[i] : QStringLiteral("<none>");
        if (la != le) {
            *why = QStringLiteral("line %1 differs:\n  actual:   %2\n  expected: %3")
                       .arg(i + 1)
                       .arg(show(la), show(le))
                       .toUtf8();
            return false;
        }
    }
    *why = "texts differ";
    return false;
}

// Fills only the NPC name and instance and leaves every other field of SnippetInput at its
// default.
SnippetInput npc(const QString& name, const QString& instance)
{
    SnippetInput in;
    in.npc = name;
    in.instance = instance;
    return in;
}

} // namespace

class TestSnippets : public QObject {
    Q_OBJECT
private slots:
    void wholeDialogs_data();
    void wholeDialogs();
    void shortSnippets_data();
    void shortSnippets();
    void oneChoice();
    void valuesAreNotFilledAgain();
    void npcLookups_data();
    void npcLookups();
    void dialogNameAndChoices();
};

void TestSnippets::wholeDialogs_data()
{
    QTest::addColumn<Generator>("gen");
    QTest::addColumn<SnippetInput>("in");
    QTest::addColumn<QString>("fixture");

    // The same input is reused from row to row, so each row inherits every field the rows before
    // it set.
    SnippetInput in;
    in.dia = QStringLiteral("Hallo");
    QTest::newRow("simple, no NPC, 0 choices") << Generator(&Snippets::simpleDialog) << in << "simple_empty_npc.d";
    in = npc(QStringLiteral("Torwache_Nord"), QStringLiteral("PAL_267_Torwache"));
    in.dia = QStringLiteral("Wer_bist_du");
    in.choices = 2;
    in.counter = 7; // not used by the simple dialog
    QTest::newRow("simple, 2 choices") << Generator(&Snippets::simpleDialog) << in << "simple_two_choices.d";
    // This row still carries choices 2 and counter 7 from the row before, so the end dialog is
    // checked with these fields set.
    in.dia = QStringLiteral("Ignored");
    QTest::newRow("end dialog") << Generator(&Snippets::endDialog) << in << "end_dialog.d";

    // One NPC per pickpocket level, indexed by the loop, so this list needs at least
    // kPickpocketLevels entries; the second entry checks a level with no NPC.
    const QList<std::pair<QString, QString>> pp = {
        {QStringLiteral("Torwache_Nord"), QStringLiteral("PAL_267_Torwache")},
        {QString(), QString()},
        {QStringLiteral("Wache"), QStringLiteral("Wache")},
        {QStringLiteral("Diego"), QStringLiteral("PC_Thief")},
        {QStringLiteral("Lord_Andre"), QStringLiteral("MIL_311_Andre")},
        {QStringLiteral("Vatras"), QStringLiteral("VLK_439_Vatras")},
    };
    for (int i = 0; i < StandardDialogs::kPickpocketLevels; ++i) {
        in = npc(pp[i].first, pp[i].second);
        in.level = StandardDialogs::pickpocketLevel(i);
        // Row and fixture are named by the level value and not by the loop index, for example
        // pickpocket_60.d.
        QTest::addRow("pickpocket %d", in.level)
            << Generator(&StandardDialogs::pickpocketDialog) << in << QStringLiteral("pickpocket_%1.d").arg(in.level);
    }

    // Empty name and instance, the same input that npc({}, {}) gives in the debt collector row.
    QTest::newRow("trade, no NPC") << Generator(&StandardDialogs::tradeDialog) << npc({}, {}) << "trade_empty_npc.d";
    QTest::newRow("trade") << Generator(&StandardDialogs::tradeDialog)
                           << npc(QStringLiteral("Der_Haendler"), QStringLiteral("VLK_407_Haendler")) << "trade_named.d";

    QTest::newRow("gate guard") << Generator(&StandardDialogs::gateGuardDialog)
                                << npc(QStringLiteral("Torwache_Nord"), QStringLiteral("PAL_267_Torwache"))
                                << "gateguard_torwache_nord.d";
    QTest::newRow("gate guard, typed") << Generator(&StandardDialogs::gateGuardDialog)
                                       << npc(QStringLiteral("Wache"), QStringLiteral("Wache")) << "gateguard_typed.d";

    in = npc(QStringLiteral("Lord_Andre"), QStringLiteral("MIL_311_Andre"));
    in.location = QStringLiteral("Location");
    QTest::newRow("debt collector, initial location")
        << Generator(&StandardDialogs::debtCollectorDialog) << in << "debtcollector_default_location.d";
    in = npc({}, {});
    // A location containing spaces, checked against its own fixture.
    in.location = QStringLiteral("Neue Stadt Khorinis");
    QTest::newRow("debt collector, location with spaces, no NPC")
        << Generator(&StandardDialogs::debtCollectorDialog) << in << "debtcollector_location_spaces.d";
}

void TestSnippets::wholeDialogs()
{
    // QFETCH reads back the registered Generator and SnippetInput, then the call result is
    // compared with the decoded fixture.
    QFETCH(Generator, gen);
    QFETCH(SnippetInput, in);
    QFETCH(QString, fixture);
    QByteArray why;
    QVERIFY2(sameText(gen(in), readFixture(fixture), &why), why.constData());
}

void TestSnippets::shortSnippets_data()
{
    QTest::addColumn<Generator>("gen");
    QTest::addColumn<SnippetInput>("in");
    QTest::addColumn<QString>("expected");

    // The counter 3 shows up as the "_3" suffix of the spoken line's output name, and the name
    // appears as DIA_Torwache_Nord_Hallo.
    SnippetInput in = npc(QStringLiteral("Torwache_Nord"), QStringLiteral("PAL_267_Torwache"));
    in.dia = QStringLiteral("Hallo");
    in.counter = 3;
    in.topic = QStringLiteral("TOPIC_Ruestung");
    QTest::newRow("self") << Generator(&Snippets::spokenLineSelf) << in
                          << "\tAI_Output(self,other,\"DIA_Torwache_Nord_Hallo_npc_3\"); //\r\n";
    QTest::newRow("other") << Generator(&Snippets::spokenLineOther) << in
                           << "\tAI_Output(other,self,\"DIA_Torwache_Nord_Hallo_hero_3\"); //\r\n";
    QTest::newRow("B_Attack") << Generator(&Snippets::attackCall) << in
                              << "\tB_Attack (self, other, AR_NONE, FALSE); //Syntax: Attacker, Victim, Attack_Reason, "
                                 "Wait\r\n";
    QTest::newRow("B_GiveInvItems") << Generator(&Snippets::giveItemsCall) << in
                                    << "\tB_GiveInvItems(self,other,ITMI_GOLD,1);\r\n";
    QTest::newRow("CreateInvItems") << Generator(&Snippets::createItemsCall) << in
                                    << "\tCreateInvItems(other,ITMI_GOLD,1);\r\n";
    QTest::newRow("AI_StopProcessInfos") << Generator(&Snippets::stopProcessInfosCall) << in
                                         << "\tAI_StopProcessInfos(self);\r\n";
    QTest::newRow("Npc_HasItems, nothing selected")
        << Generator(&Snippets::hasItemsCondition) << in
        << "\tIF ( Npc_HasItems(other,ITMI_GOLD) >= 1)\r\n\t{\r\n\t\r\n\t};\r\n";
    // From here on every row carries this selection; the condition snippets wrap it in their
    // braces, while the other generators ignore it.
    in.selection = QStringLiteral("B_GiveInvItems(other,self,ITMI_GOLD,1);");
    QTest::newRow("Npc_HasItems around the selection")
        << Generator(&Snippets::hasItemsCondition) << in
        << "\tIF ( Npc_HasItems(other,ITMI_GOLD) >= 1)\r\n\t{\r\n\tB_GiveInvItems(other,self,ITMI_GOLD,1);\r\n\t};\r\n";
    QTest::newRow("Npc_KnowsInfo around the selection")
        << Generator(&Snippets::knowsInfoCondition) << in
        << "\tIF ( Npc_KnowsInfo(other,Dia_))\r\n\t{\r\n\tB_GiveInvItems(other,self,ITMI_GOLD,1);\r\n\t};\r\n";
    QTest::newRow("Erster") << Generator(&Snippets::diaryFirst) << in
                            << "\tLog_CreateTopic (TOPIC_Ruestung, LOG_MISSION);  // LOG_MISSION  LOG_NOTE\r\n"
                               "\tLog_SetTopicStatus(TOPIC_Ruestung, LOG_RUNNING); // LOG_SUCCESS  LOG_FAILED  "
                               "LOG_OBSOLETE ( LOG_RUNNING )\r\n"
                               "\tB_LogEntry (TOPIC_Ruestung,\"Eintrag\");\r\n";
    QTest::newRow("Weiterer") << Generator(&Snippets::diaryFurther) << in
                              << "\tB_LogEntry (TOPIC_Ruestung,\"Eintrag\");\r\n";
    QTest::newRow("Letzter") << Generator(&Snippets::diaryLast) << in
                             << "\tB_LogEntry (TOPIC_Ruestung,\"Eintrag\");\r\n"
                                "\tLog_SetTopicStatus (TOPIC_Ruestung, LOG_SUCCESS); // LOG_SUCCESS  LOG_FAILED  "
                                "LOG_OBSOLETE ( LOG_RUNNING )\r\n";
    // With no topic, B_LogEntry gets an empty first argument instead of a placeholder.
    in.topic = QString();
    QTest::newRow("Weiterer, no topic") << Generator(&Snippets::diaryFurther) << in << "\tB_LogEntry (,\"Eintrag\");\r\n";
}

void TestSnippets::shortSnippets()
{
    QFETCH(Generator, gen);
    QFETCH(SnippetInput, in);
    QFETCH(QString, expected);
    QByteArray why;
    QVERIFY2(sameText(gen(in), expected, &why), why.constData());
}

void TestSnippets::oneChoice()
{
    SnippetInput in = npc(QStringLiteral("X"), QStringLiteral("Y"));
    in.dia = QStringLiteral("D");
    in.choices = 1;
    const QString tail = QStringLiteral("FUNC VOID DIA_X_D_info ()\r\n{\r\n\r\n"
                                        "\tInfo_ClearChoices   (DIA_X_D);\r\n"
                                        "\tInfo_AddChoice      (DIA_X_D,\"\", DIA_X_D_0 );\r\n"
                                        "};\r\n\r\nFUNC VOID DIA_X_D_0 ()\r\n\r\n{\r\n};\r\n");
    const QString out = Snippets::simpleDialog(in);
    QVERIFY2(out.endsWith(tail), qPrintable(out));
    QVERIFY(out.startsWith(QStringLiteral("INSTANCE DIA_X_D (C_Info)\r\n{\r\n\tnpc         = Y;\r\n")));

    // With 12 choices the numbering runs from _0 to _11: the last AddChoice directly closes the
    // info function, and the choice functions follow in order.
    in.choices = 12;
    const QString many = Snippets::simpleDialog(in);
    QCOMPARE(many.count(QStringLiteral("Info_AddChoice")), 12);
    QVERIFY(many.contains(QStringLiteral("DIA_X_D_11 );\r\n};\r\n\r\nFUNC VOID DIA_X_D_0 ()")));
    QVERIFY(many.endsWith(QStringLiteral("FUNC VOID DIA_X_D_11 ()\r\n\r\n{\r\n};\r\n")));
}

void TestSnippets::valuesAreNotFilledAgain()
{
    // A typed NPC or selection that looks like a placeholder stays as typed.
    SnippetInput in = npc(QStringLiteral("{Instance}"), QStringLiteral("{Npc}"));
    in.selection = QStringLiteral("{Topic} {");
    in.topic = QStringLiteral("T");
    QCOMPARE(Snippets::hasItemsCondition(in),
             QStringLiteral("\tIF ( Npc_HasItems(other,ITMI_GOLD) >= 1)\r\n\t{\r\n\t{Topic} {\r\n\t};\r\n"));
    QVERIFY(Snippets::endDialog(in).startsWith(
        QStringLiteral("INSTANCE DIA_{Instance}_Exit (C_Info)\r\n{\r\n\tnpc         = {Npc};\r\n")));
}

void TestSnippets::npcLookups_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QVariant>("data");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("instance");

    QTest::newRow("nothing chosen or typed") << -1 << QVariant() << "" << "" << "";
    // Index -1 means nothing was chosen, and the typed text is used unchanged for both values,
    // spaces included.
    QTest::newRow("typed with spaces keeps them") << -1 << QVariant() << "Torwache Nord" << "Torwache Nord"
                                                   << "Torwache Nord";
    QTest::newRow("chosen, spaces become _") << 0 << QVariant(2) << "Torwache Nord  PAL_267_Torwache"
                                              << "Torwache_Nord" << "PAL_267_Torwache";
    // Item data 3 picks the third list entry regardless of the edit text "x", and each space
    // becomes its own "_".
    QTest::newRow("chosen, several spaces") << 3 << QVariant(3) << "x" << "Der__alte_Mann" << "NONE_1";
    // Item data that is not a number, is missing, is negative, or is above 1000000 makes the
    // lookup fall back to the edit text.
    QTest::newRow("item data not a number") << 0 << QVariant(QStringLiteral("abc")) << "Wache" << "Wache"
                                             << "Wache";
    QTest::newRow("item data missing") << 0 << QVariant() << "Wache" << "Wache" << "Wache";
    QTest::newRow("number above the storage") << 0 << QVariant(1000001) << "Wache" << "Wache" << "Wache";
    QTest::newRow("negative number") << 0 << QVariant(-1) << "Wache" << "Wache" << "Wache";
    // 0 and 1000000 still reach the lookup, which has no entry for them, so both values come out
    // empty.
    QTest::newRow("number 0 is an empty entry") << 0 << QVariant(0) << "Wache" << "" << "";
    QTest::newRow("number past the list is an empty entry") << 0 << QVariant(1000000) << "Wache" << "" << "";
}

void TestSnippets::npcLookups()
{
    QFETCH(int, index);
    QFETCH(QVariant, data);
    QFETCH(QString, text);
    QFETCH(QString, name);
    QFETCH(QString, instance);
    const QList<Snippets::NpcEntry> list = {
        {QStringLiteral("Diego"), QStringLiteral("PC_Thief")},
        {QStringLiteral("Torwache Nord"), QStringLiteral("PAL_267_Torwache")},
        {QStringLiteral("Der  alte Mann"), QStringLiteral("NONE_1")},
    };
    // Item data are positions counted from 1; 0 or anything past the three entries gives no entry.
    const Snippets::NpcLookup lookup = [&](int n) -> std::optional<Snippets::NpcEntry> {
        if (n < 1 || n > list.size())
            return std::nullopt;
        return list[n - 1];
    };
    const Snippets::NpcComboState box {index, data, text};
    QCOMPARE(Snippets::npcName(box, lookup), name);
    QCOMPARE(Snippets::npcInstance(box, lookup), instance);
    // The display text joins name and instance with two blanks, the form the window test adds to
    // the combo box.
    QCOMPARE(Snippets::npcItemText(list[1]), QStringLiteral("Torwache Nord  PAL_267_Torwache"));
}

void TestSnippets::dialogNameAndChoices()
{
    // Each space becomes one "_" (leading, double and trailing ones too), so the length stays the
    // same and the caret stays at 5.
    const Snippets::FieldText f = Snippets::dialogNameEdited(QStringLiteral(" Wer bist  du "), 5);
    QCOMPARE(f.text, QStringLiteral("_Wer_bist__du_"));
    QCOMPARE(f.caret, 5);
    QCOMPARE(Snippets::choicesCaption(0), QStringLiteral("mit 0 Choices"));
    // The caption shows the count without its sign: -2 gives 2 and -32767 gives 32767.
    QCOMPARE(Snippets::choicesCaption(-2), QStringLiteral("mit 2 Choices"));
    QCOMPARE(Snippets::choicesCaption(-32767), QStringLiteral("mit 32767 Choices"));
}

QTEST_GUILESS_MAIN(TestSnippets)
#include "tst_snippets.moc"
