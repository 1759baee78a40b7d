// The snippet bar against an editor: what each button places, where the caret ends,
// the dialog-name and NPC fields, the choice counter and the pickpocket menu.
#include "editor/scripteditor.h"
#include "generators/snippetbar.h"
#include "generators/snippets.h"
#include "generators/standarddialogs.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

class TestSnippetBar : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void controlsAndCaptions();
    void dialogNameTurnsSpacesIntoUnderscores();
    void npcChosenOrTyped();
    void npcBoxIsSorted();
    void choicesCounter();
    void simpleDialogReplacesSelectionWithoutStepPast();
    void spokenLinesCountAcrossBothButtons();
    void endDialogIsAppended();
    void oneLineCallsStepPast_data();
    void oneLineCallsStepPast();
    void conditionsWrapTheSelection();
    void diaryEntries();
    void pickpocketMenu();
    void wholeDialogsStepPast_data();
    void wholeDialogsStepPast();
    void inserterAndParameterLabel();
    void mainWindowLevelMenu();
    void screenshot();

private:
    // Looks up a bar control by object name. A missing control aborts the whole run with qFatal,
    // because every later call would dereference null.
    template <class T>
    T* child(const char* name)
    {
        T* w = m_bar->findChild<T*>(QString::fromLatin1(name));
        if (!w)
            qFatal("missing control %s", name);
        return w;
    }
    // QPushButton::click emits the click signals directly, with no mouse position involved, so the
    // button does not need to be visible on screen.
    void click(const char* name) { child<QPushButton>(name)->click(); }

    // m_window is the parent of both the editor and the bar, so deleting it in cleanup removes all
    // three; init builds them again for each test.
    ScriptEditor* m_ed = nullptr;
    SnippetBar* m_bar = nullptr;
    QWidget* m_window = nullptr;
};

// The editor takes the left 480 pixels and the bar sits at x 500 with its fixed width. The three
// NPCs are given in an unsorted order, which npcBoxIsSorted relies on.
void TestSnippetBar::init()
{
    m_window = new QWidget;
    m_window->resize(700, 900);
    m_ed = new ScriptEditor(m_window);
    m_ed->setGeometry(0, 0, 480, 900);
    m_bar = new SnippetBar(m_window);
    m_bar->move(500, 0);
    m_bar->resize(SnippetBar::kWidth, 900);
    m_bar->setEditor(m_ed);
    m_bar->setNpcList({{QStringLiteral("Torwache Nord"), QStringLiteral("PAL_267_Torwache")},
                       {QStringLiteral("diego"), QStringLiteral("PC_Thief")},
                       {QStringLiteral("Andre"), QStringLiteral("MIL_311_Andre")}});
    m_window->show();
}

void TestSnippetBar::cleanup()
{
    delete m_window;
    m_window = nullptr;
}

void TestSnippetBar::controlsAndCaptions()
{
    // kWidth is expected to be 200 pixels.
    QCOMPARE(m_bar->width(), 200);
    const QList<std::pair<const char*, QString>> frames = {
        {"Frame1", QStringLiteral("Hauptoptionen")},
        {"Frame2", QStringLiteral("einfügbare Texte")},
        {"Frame3", QStringLiteral("Tagebuch")},
        {"Frame4", QStringLiteral("Parameter")},
    };
    for (const auto& [name, caption] : frames)
        QCOMPARE(child<QGroupBox>(name)->title(), caption);
    const QList<std::pair<const char*, QString>> buttons = {
        {"Command1", QStringLiteral("einfachen Dialog erstellen")},
        {"Command2", QStringLiteral("Ende-Dialog erstellen")},
        {"Command3_0", QStringLiteral("self")},
        {"Command3_1", QStringLiteral("other")},
        {"Command13", QStringLiteral("B_Attack")},
        {"Command4", QStringLiteral("B_GiveInvItems")},
        {"Command6", QStringLiteral("CreateInvItems")},
        {"Command15", QStringLiteral("AI_StopProcessInfos")},
        {"Command7", QStringLiteral("Npc_HasItems")},
        {"Command8", QStringLiteral("Npc_KnowsInfo")},
        {"Command9", QStringLiteral("Erster")},
        {"Command10", QStringLiteral("Weiterer")},
        {"Command11", QStringLiteral("Letzter")},
        {"Command14", QStringLiteral("Taschendiebstahl Dialog erstellen")},
        {"Command16", QStringLiteral("Handelsdialog erstellen")},
        {"Torwachendialog", QStringLiteral("Torwachen Dialog")},
        {"Command17", QStringLiteral("Petzmaster Dialog")},
        {"Command12", QStringLiteral("Lehrer Dialog erstellen")},
    };
    for (const auto& [name, caption] : buttons)
        QCOMPARE(child<QPushButton>(name)->text(), caption);
    // Nothing clipped, in a tall window and in a short one that needs the scroll bar.
    for (const int height : {900, 400}) {
        m_bar->resize(SnippetBar::kWidth, height);
        QTest::qWait(20);
        for (const auto& [name, caption] : buttons) {
            QPushButton* b = child<QPushButton>(name);
            const QByteArray what = QByteArray(name) + " at height " + QByteArray::number(height);
            QVERIFY2(b->fontMetrics().horizontalAdvance(caption) + 4 <= b->width(), what.constData());
            // Inside the visible part of the bar (left of its scroll bar).
            QWidget* viewport = child<QWidget>("SnippetBarContent")->parentWidget();
            const QRect shown(b->mapTo(viewport, QPoint(0, 0)), b->size());
            QVERIFY2(shown.right() < viewport->width(), what.constData());
        }
        QLineEdit* loc = child<QLineEdit>("Location");
        QVERIFY(loc->fontMetrics().horizontalAdvance(loc->text()) + 4 <= loc->width());
    }
    // The teacher button starts disabled.
    QVERIFY(!child<QPushButton>("Command12")->isEnabled());
    QCOMPARE(child<QLabel>("Label1")->text(), QStringLiteral("Name des Dialoges:"));
    QCOMPARE(child<QLabel>("Label2")->text(), QStringLiteral("Npc:"));
    QCOMPARE(child<QLabel>("Label4")->text(), QStringLiteral("AI_Output"));
    QCOMPARE(child<QLabel>("Lbl_Choice")->text(), QStringLiteral("mit 0 Choices"));
    QVERIFY(child<QLineEdit>("DiaName")->text().isEmpty());
    QVERIFY(child<QComboBox>("Npc")->isEditable());
    QVERIFY(child<QComboBox>("Topic")->isEditable());
    QCOMPARE(child<QLineEdit>("Location")->text(), QStringLiteral("Location"));
    QCOMPARE(child<QLineEdit>("Location")->font().pointSize(), 12);
    // The Choices scroll bar runs from -32767 to 0, and the label shows the negated value. The
    // upper arrow lowers the value and so raises the count.
    QScrollBar* choices = child<QScrollBar>("Choices");
    QCOMPARE(choices->minimum(), -32767);
    QCOMPARE(choices->maximum(), 0);
    QCOMPARE(choices->value(), 0);
    QCOMPARE(child<QLabel>("Parameter")->text(),
             QStringLiteral("Um sich die Parameter anzeigen zu \nlassen, markiere einen\n"
                            "Methodennamen und klicke in dieses\nFeld."));
}

// Each space typed becomes an underscore and the caret stays right after it. Typing a space at
// position 3 gives "Wer__bist_du" with the caret at 4.
void TestSnippetBar::dialogNameTurnsSpacesIntoUnderscores()
{
    QLineEdit* dia = child<QLineEdit>("DiaName");
    dia->setFocus();
    QTest::keyClicks(dia, QStringLiteral("Wer bist du"));
    QCOMPARE(dia->text(), QStringLiteral("Wer_bist_du"));
    QCOMPARE(dia->cursorPosition(), 11);
    dia->setCursorPosition(3);
    QTest::keyClick(dia, Qt::Key_Space);
    QCOMPARE(dia->text(), QStringLiteral("Wer__bist_du"));
    QCOMPARE(dia->cursorPosition(), 4);
    // Pasted text with several spaces: all replaced, caret where the paste left it.
    dia->setText(QStringLiteral("A"));
    dia->setCursorPosition(1);
    // Inserting " b  c" after "A" replaces all three spaces and leaves the caret at the end,
    // position 6.
    dia->insert(QStringLiteral(" b  c"));
    QCOMPARE(dia->text(), QStringLiteral("A_b__c"));
    QCOMPARE(dia->cursorPosition(), 6);
}

// A chosen entry "name  instance" yields the name with its spaces turned into underscores, plus
// the instance. Typed text instead serves as both name and instance, spaces kept.
void TestSnippetBar::npcChosenOrTyped()
{
    QComboBox* npc = child<QComboBox>("Npc");
    QCOMPARE(m_bar->NpcName(), QString());
    QCOMPARE(m_bar->NpcInstance(), QString());

    npc->setCurrentIndex(npc->findText(QStringLiteral("Torwache Nord  PAL_267_Torwache")));
    QCOMPARE(m_bar->NpcName(), QStringLiteral("Torwache_Nord"));
    QCOMPARE(m_bar->NpcInstance(), QStringLiteral("PAL_267_Torwache"));

    // Typing over the chosen item: the typed text stands in, spaces kept.
    npc->lineEdit()->selectAll();
    QTest::keyClicks(npc->lineEdit(), QStringLiteral("Torwache Nord"));
    QCOMPARE(npc->currentText(), QStringLiteral("Torwache Nord"));
    QCOMPARE(m_bar->NpcName(), QStringLiteral("Torwache Nord"));
    QCOMPARE(m_bar->NpcInstance(), QStringLiteral("Torwache Nord"));
    QCOMPARE(npc->count(), 3); // typing adds no item

    // Choosing again from the list.
    npc->setCurrentIndex(npc->findText(QStringLiteral("Andre  MIL_311_Andre")));
    QCOMPARE(m_bar->NpcName(), QStringLiteral("Andre"));
    QCOMPARE(m_bar->NpcInstance(), QStringLiteral("MIL_311_Andre"));

    // A refill that keeps the typed text (signals blocked, first item current behind
    // it) still counts as typed.
    {
        const QSignalBlocker block(npc);
        npc->clear();
        npc->addItem(QStringLiteral("Andre  MIL_311_Andre"), 3);
        npc->setEditText(QStringLiteral("Wache"));
    }
    // The refill leaves item 0 current behind the typed "Wache", and the name must still come from
    // the edit text.
    QCOMPARE(npc->currentIndex(), 0);
    QCOMPARE(m_bar->NpcName(), QStringLiteral("Wache"));
    npc->setEditText(QString());
    QCOMPARE(m_bar->NpcInstance(), QString());
    // Setting index -1 and then 0 makes Andre, whose item data is 3, current again for the lookup
    // below.
    npc->setCurrentIndex(-1);
    npc->setCurrentIndex(0);

    // Another source of entries (the keyword store) answers when set.
    m_bar->setNpcLookup([](int n) -> std::optional<Snippets::NpcEntry> {
        if (n == 3)
            return Snippets::NpcEntry {QStringLiteral("Lord Andre"), QStringLiteral("MIL_311")};
        return std::nullopt;
    });
    QCOMPARE(m_bar->NpcName(), QStringLiteral("Lord_Andre"));
}

// The items are sorted by text regardless of letter case: lower-case "diego" falls between Andre
// and Torwache. The item data is the 1-based position in the list given to setNpcList: Torwache
// was given first and keeps 1, Andre third and keeps 3.
void TestSnippetBar::npcBoxIsSorted()
{
    QComboBox* npc = child<QComboBox>("Npc");
    QStringList items;
    for (int i = 0; i < npc->count(); ++i)
        items << npc->itemText(i);
    QCOMPARE(items, QStringList({QStringLiteral("Andre  MIL_311_Andre"), QStringLiteral("diego  PC_Thief"),
                                 QStringLiteral("Torwache Nord  PAL_267_Torwache")}));
    QCOMPARE(npc->itemData(0).toInt(), 3);
    QCOMPARE(npc->itemData(2).toInt(), 1);

    // Items added one by one by another part of the program end up sorted as well.
    npc->addItem(QStringLiteral("Bosper  VLK_413_Bosper"), 4);
    npc->addItem(QStringLiteral("Abuyin  VLK_456_Abuyin"), 5);
    // Sorting after addItem may happen later through the event loop, so the test waits for the
    // first item to change.
    QTRY_COMPARE(npc->itemText(0), QStringLiteral("Abuyin  VLK_456_Abuyin"));
    QCOMPARE(npc->itemText(2), QStringLiteral("Bosper  VLK_413_Bosper"));
    QCOMPARE(npc->itemData(2).toInt(), 4);
}

// Two steps up give the value -2 and "mit 2 Choices"; one step down gives 1. At the minimum,
// -32767, a further step up stays at 32767.
void TestSnippetBar::choicesCounter()
{
    QScrollBar* s = child<QScrollBar>("Choices");
    QLabel* l = child<QLabel>("Lbl_Choice");
    s->triggerAction(QAbstractSlider::SliderSingleStepSub); // the upper arrow
    s->triggerAction(QAbstractSlider::SliderSingleStepSub);
    QCOMPARE(l->text(), QStringLiteral("mit 2 Choices"));
    s->triggerAction(QAbstractSlider::SliderSingleStepAdd); // the lower arrow
    QCOMPARE(l->text(), QStringLiteral("mit 1 Choices"));
    s->setValue(-32767);
    QCOMPARE(l->text(), QStringLiteral("mit 32767 Choices"));
    s->triggerAction(QAbstractSlider::SliderSingleStepSub);
    QCOMPARE(l->text(), QStringLiteral("mit 32767 Choices"));
}

// The simple dialog replaces the selected "xx" between A and B. The Choices value -2 means 2
// choices in the expected input, and the spoken-line counter is reset from 5 to 0.
void TestSnippetBar::simpleDialogReplacesSelectionWithoutStepPast()
{
    m_ed->setWholeText(QStringLiteral("AxxB"));
    m_ed->setSelection(1, 3);
    child<QLineEdit>("DiaName")->setText(QStringLiteral("Hallo"));
    child<QComboBox>("Npc")->setEditText(QStringLiteral("Wache"));
    child<QScrollBar>("Choices")->setValue(-2);
    m_bar->setSpokenLineCounter(5);
    SnippetInput in;
    in.npc = in.instance = QStringLiteral("Wache");
    in.dia = QStringLiteral("Hallo");
    in.choices = 2;
    const QString text = Snippets::simpleDialog(in);
    click("Command1");
    QCOMPARE(m_ed->wholeText(), QStringLiteral("A") + text + QStringLiteral("B"));
    // No step past: the inserted text begins at the selection start.
    QCOMPARE(m_ed->selStart(), 1);
    QCOMPARE(m_bar->spokenLineCounter(), 0);
}

// Command1 resets the counter. Each AI_Output line then takes the next number, whichever speaker
// is used: self gets 0, 1 and 2, and other gets 3. The caret ends after the inserted text.
void TestSnippetBar::spokenLinesCountAcrossBothButtons()
{
    child<QLineEdit>("DiaName")->setText(QStringLiteral("Hallo"));
    child<QComboBox>("Npc")->setEditText(QStringLiteral("Wache"));
    m_ed->setWholeText(QString());
    click("Command1");
    m_ed->setWholeText(QString());
    click("Command3_0");
    click("Command3_0");
    click("Command3_0");
    click("Command3_1");
    const QString expected = QStringLiteral("\tAI_Output(self,other,\"DIA_Wache_Hallo_npc_0\"); //\r\n"
                                            "\tAI_Output(self,other,\"DIA_Wache_Hallo_npc_1\"); //\r\n"
                                            "\tAI_Output(self,other,\"DIA_Wache_Hallo_npc_2\"); //\r\n"
                                            "\tAI_Output(other,self,\"DIA_Wache_Hallo_hero_3\"); //\r\n");
    QCOMPARE(m_ed->wholeText(), expected);
    QCOMPARE(m_ed->selStart(), int(expected.size()));
    QCOMPARE(m_ed->selEnd(), int(expected.size()));
    QCOMPARE(m_bar->spokenLineCounter(), 4);

    // Past the 16-bit range the counter keeps counting.
    m_bar->setSpokenLineCounter(32767);
    m_ed->setWholeText(QString());
    click("Command3_1");
    click("Command3_1");
    QCOMPARE(m_ed->wholeText(), QStringLiteral("\tAI_Output(other,self,\"DIA_Wache_Hallo_hero_32767\"); //\r\n"
                                               "\tAI_Output(other,self,\"DIA_Wache_Hallo_hero_32768\"); //\r\n"));
    // The end dialog button also resets the counter to 0.
    click("Command2");
    QCOMPARE(m_bar->spokenLineCounter(), 0);
}

// The end dialog goes at the end of the text, whatever is selected, and the selection 3 to 7
// stays. Emptying the undo buffer first means one undo can only revert the insertion, not the
// setWholeText.
void TestSnippetBar::endDialogIsAppended()
{
    child<QComboBox>("Npc")->setEditText(QStringLiteral("Wache"));
    const QString before = QStringLiteral("// Kopf\r\nFUNC VOID X ()\r\n{\r\n};");
    m_ed->setWholeText(before);
    m_ed->SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
    m_ed->setSelection(3, 7);
    SnippetInput in;
    in.npc = in.instance = QStringLiteral("Wache");
    click("Command2");
    QCOMPARE(m_ed->wholeText(), before + Snippets::endDialog(in));
    QCOMPARE(m_ed->selStart(), 3);
    QCOMPARE(m_ed->selEnd(), 7);
    // An ordinary edit: it can be undone.
    m_ed->undo();
    QCOMPARE(m_ed->wholeText(), before);
}

// Each row gives a button and the call it writes, without the leading tab and the CRLF the button
// adds.
void TestSnippetBar::oneLineCallsStepPast_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("line");
    QTest::newRow("B_Attack") << "Command13" << "B_Attack (self, other, AR_NONE, FALSE); //Syntax: Attacker, Victim, Attack_Reason, Wait";
    QTest::newRow("B_GiveInvItems") << "Command4" << "B_GiveInvItems(self,other,ITMI_GOLD,1);";
    QTest::newRow("CreateInvItems") << "Command6" << "CreateInvItems(other,ITMI_GOLD,1);";
    QTest::newRow("AI_StopProcessInfos") << "Command15" << "AI_StopProcessInfos(self);";
}

void TestSnippetBar::oneLineCallsStepPast()
{
    QFETCH(QString, button);
    QFETCH(QString, line);
    // In "ab\r\ncd" offset 4 is "c", so the call replaces it. The caret must land right after the
    // inserted line, and the spoken-line counter of 9 must be left alone.
    m_ed->setWholeText(QStringLiteral("ab\r\ncd"));
    m_ed->setSelection(4, 5); // "c" is replaced
    m_bar->setSpokenLineCounter(9);
    click(button.toLatin1().constData());
    const QString inserted = u'\t' + line + QStringLiteral("\r\n");
    QCOMPARE(m_ed->wholeText(), QStringLiteral("ab\r\n") + inserted + QStringLiteral("d"));
    QCOMPARE(m_ed->selStart(), 4 + int(inserted.size()));
    QCOMPARE(m_ed->selEnd(), m_ed->selStart());
    QCOMPARE(m_bar->spokenLineCounter(), 9);
}

// The selection 2 to 41 covers exactly the 39-character B_GiveInvItems call after "x\t". The
// condition block wraps it as its body, and the caret ends after the block.
void TestSnippetBar::conditionsWrapTheSelection()
{
    m_ed->setWholeText(QStringLiteral("x\tB_GiveInvItems(self,other,ITMI_GOLD,1);y"));
    m_ed->setSelection(2, 41);
    click("Command7");
    const QString block = QStringLiteral("\tIF ( Npc_HasItems(other,ITMI_GOLD) >= 1)\r\n\t{\r\n\t"
                                         "B_GiveInvItems(self,other,ITMI_GOLD,1);\r\n\t};\r\n");
    QCOMPARE(m_ed->wholeText(), QStringLiteral("x\t") + block + QStringLiteral("y"));
    QCOMPARE(m_ed->selStart(), 2 + int(block.size()));

    // With nothing selected, the body of the condition is an empty tab-indented line.
    m_ed->setWholeText(QString());
    click("Command7");
    QCOMPARE(m_ed->wholeText(), QStringLiteral("\tIF ( Npc_HasItems(other,ITMI_GOLD) >= 1)\r\n\t{\r\n\t\r\n\t};\r\n"));
    m_ed->setWholeText(QStringLiteral("Info"));
    m_ed->setSelection(0, 4);
    click("Command8");
    QCOMPARE(m_ed->wholeText(), QStringLiteral("\tIF ( Npc_KnowsInfo(other,Dia_))\r\n\t{\r\n\tInfo\r\n\t};\r\n"));
}

// "Erster" writes the create, running-status and entry lines, "Weiterer" writes one entry, and
// "Letzter" writes an entry plus the success status. The topic is taken from the combo's current
// text, so typed text with a space appears unchanged.
void TestSnippetBar::diaryEntries()
{
    m_bar->setTopicList({QStringLiteral("TOPIC_A"), QStringLiteral("TOPIC_B")});
    QComboBox* topic = child<QComboBox>("Topic");
    // Each item carries its position in the topic list, counted from 1.
    QCOMPARE(topic->itemData(0).toInt(), 1);
    QCOMPARE(topic->itemData(1).toInt(), 2);
    topic->setCurrentIndex(1);
    m_ed->setWholeText(QString());
    click("Command9");
    click("Command10");
    topic->setEditText(QStringLiteral("Mein Thema"));
    click("Command11");
    const QString expected = QStringLiteral(
        "\tLog_CreateTopic (TOPIC_B, LOG_MISSION);  // LOG_MISSION  LOG_NOTE\r\n"
        "\tLog_SetTopicStatus(TOPIC_B, LOG_RUNNING); // LOG_SUCCESS  LOG_FAILED  LOG_OBSOLETE ( LOG_RUNNING )\r\n"
        "\tB_LogEntry (TOPIC_B,\"Eintrag\");\r\n"
        "\tB_LogEntry (TOPIC_B,\"Eintrag\");\r\n"
        "\tB_LogEntry (Mein Thema,\"Eintrag\");\r\n"
        "\tLog_SetTopicStatus (Mein Thema, LOG_SUCCESS); // LOG_SUCCESS  LOG_FAILED  LOG_OBSOLETE ( LOG_RUNNING )\r\n");
    QCOMPARE(m_ed->wholeText(), expected);
    QCOMPARE(m_ed->selStart(), int(expected.size()));
}

// The menu must have six actions named mnuPP_0 to mnuPP_5 with their level captions, kept exactly
// as they are.
void TestSnippetBar::pickpocketMenu()
{
    QMenu* menu = m_bar->findChild<QMenu*>(QStringLiteral("mnuPickPocket"));
    QVERIFY(menu);
    QCOMPARE(menu->title(), QStringLiteral("PickPocket"));
    const QStringList captions = {QStringLiteral("Kinderspiel (20)"),          QStringLiteral("einfach (40)"),
                                  QStringLiteral("gewagt (60)"),               QStringLiteral("schwierig (80)"),
                                  QStringLiteral("verdammt schwierign (100)"), QStringLiteral("fast unmöglich (120)")};
    QCOMPARE(menu->actions().size(), captions.size());
    for (int i = 0; i < captions.size(); ++i) {
        QCOMPARE(menu->actions()[i]->objectName(), QStringLiteral("mnuPP_%1").arg(i));
        QCOMPARE(menu->actions()[i]->text(), captions[i]);
    }

    QPushButton* c14 = child<QPushButton>("Command14");
    m_ed->setWholeText(QStringLiteral("z"));
    c14->click();
    QTRY_VERIFY(menu->isVisible());
    // The menu opens at the button's bottom-left corner; the bar reports that point in window
    // coordinates, and the menu's position is the same point in global coordinates.
    const QPoint expected = c14->mapTo(m_window, QPoint(0, c14->height()));
    QCOMPARE(m_bar->pickPocketMenuPos(), expected);
    QCOMPARE(menu->pos(), m_window->mapToGlobal(expected));
    // Closing the menu writes nothing.
    menu->close();
    QCOMPARE(m_ed->wholeText(), QStringLiteral("z"));

    child<QComboBox>("Npc")->setEditText(QStringLiteral("Wache"));
    m_ed->setWholeText(QString());
    // The sixth action picks level 120, and the text must equal the pickpocket dialog for that
    // level, with the caret after it.
    menu->actions()[5]->trigger();
    SnippetInput in;
    in.npc = in.instance = QStringLiteral("Wache");
    in.level = 120;
    const QString text = StandardDialogs::pickpocketDialog(in);
    QCOMPARE(m_ed->wholeText(), text);
    QVERIFY(text.contains(QStringLiteral("Pickpocket_120;")));
    QVERIFY(text.contains(QStringLiteral("C_Beklauen (120, 50);")));
    QCOMPARE(m_ed->selStart(), int(text.size()));
    QCOMPARE(m_ed->selEnd(), int(text.size()));
}

// Each row names a button that writes a whole standard dialog.
void TestSnippetBar::wholeDialogsStepPast_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("trade") << "Command16";
    QTest::newRow("gate guard") << "Torwachendialog";
    QTest::newRow("debt collector") << "Command17";
}

// These dialogs use the chosen NPC's underscored name and its instance, plus the Location field.
// They ignore the dialog name, leave the counter at 3, and move the caret past the text inserted
// at offset 8, right after "vorher\r\n".
void TestSnippetBar::wholeDialogsStepPast()
{
    QFETCH(QString, button);
    QComboBox* npc = child<QComboBox>("Npc");
    npc->setCurrentIndex(npc->findText(QStringLiteral("Torwache Nord  PAL_267_Torwache")));
    child<QLineEdit>("Location")->setText(QStringLiteral("Neue Stadt"));
    child<QLineEdit>("DiaName")->setText(QStringLiteral("Unbenutzt"));
    m_bar->setSpokenLineCounter(3);
    SnippetInput in;
    in.npc = QStringLiteral("Torwache_Nord");
    in.instance = QStringLiteral("PAL_267_Torwache");
    in.location = QStringLiteral("Neue Stadt");
    const QString text = button == QLatin1String("Command16") ? StandardDialogs::tradeDialog(in)
        : button == QLatin1String("Command17")                ? StandardDialogs::debtCollectorDialog(in)
                                                              : StandardDialogs::gateGuardDialog(in);
    m_ed->setWholeText(QStringLiteral("vorher\r\nnachher"));
    m_ed->setSelection(8, 8);
    click(button.toLatin1().constData());
    QCOMPARE(m_ed->wholeText(), QStringLiteral("vorher\r\n") + text + QStringLiteral("nachher"));
    QCOMPARE(m_ed->selStart(), 8 + int(text.size()));
    QCOMPARE(m_ed->selEnd(), m_ed->selStart());
    QCOMPARE(m_bar->spokenLineCounter(), 3);
    QVERIFY(!text.contains(QStringLiteral("Unbenutzt")));
    // The debt collector turns the location into an identifier: "Neue Stadt" becomes
    // LOC_Neue_Stadt, and the raw text with a space must not appear.
    if (button == QLatin1String("Command17")) {
        QVERIFY(text.contains(QStringLiteral("B_GrantAbsolution (LOC_Neue_Stadt);")));
        QVERIFY(!text.contains(QStringLiteral("Neue Stadt")));
    }
}

// With an inserter set, every placement goes to the callback with its step-past flag and the
// editor stays unchanged. One-line calls step past, while the simple dialog and setDialog do not.
void TestSnippetBar::inserterAndParameterLabel()
{
    QStringList placed;
    m_bar->setInserter([&](const QString& t, bool stepPast) { placed << (stepPast ? "step:" : "plain:") + t; });
    m_ed->setWholeText(QStringLiteral("unchanged"));
    click("Command4");
    click("Command1");
    m_bar->setDialog(QStringLiteral("INSTANCE X (C_Info)\r\n"));
    QCOMPARE(placed, QStringList({QStringLiteral("step:\tB_GiveInvItems(self,other,ITMI_GOLD,1);\r\n"),
                                  QStringLiteral("plain:") + Snippets::simpleDialog(m_bar->currentInput()),
                                  QStringLiteral("plain:INSTANCE X (C_Info)\r\n")}));
    QCOMPARE(m_ed->wholeText(), QStringLiteral("unchanged"));

    // A click on the parameter label must emit parameterClicked exactly once.
    QSignalSpy spy(m_bar, &SnippetBar::parameterClicked);
    QTest::mouseClick(child<QLabel>("Parameter"), Qt::LeftButton);
    QCOMPARE(spy.count(), 1);
}

void TestSnippetBar::mainWindowLevelMenu()
{
    // The main window's own level menu, whose actions it owns, takes the bar's place.
    QMenu* menu = new QMenu(m_window);
    // The actions are owned by the window, not the menu, and they reuse the bar's mnuPP_ names.
    // Triggering index 1 must still write the level-40 dialog.
    for (int i = 0; i < 6; ++i) {
        auto* a = new QAction(QStringLiteral("Stufe %1").arg(i), m_window);
        a->setObjectName(QStringLiteral("mnuPP_%1").arg(i));
        menu->addAction(a);
    }
    m_bar->usePickPocketMenu(menu);
    QCOMPARE(m_bar->pickPocketMenu(), menu);
    m_ed->setWholeText(QString());
    menu->actions()[1]->trigger();
    QVERIFY(m_ed->wholeText().contains(QStringLiteral("C_Beklauen (40, 50);")));
}

void TestSnippetBar::screenshot()
{
    // VELMORA_SHOTS=folder saves a picture of the bar for a look.
    const QString dir = qEnvironmentVariable("VELMORA_SHOTS");
    if (dir.isEmpty())
        QSKIP("set VELMORA_SHOTS to a folder to save a picture of the bar");
    QVERIFY(m_bar->grab().save(dir + QStringLiteral("/snippetbar.png")));
}

QTEST_MAIN(TestSnippetBar)
#include "tst_snippetbar.moc"
