/*
 * Builds the snippet bar as a scrolled column of four group boxes, wires each button to a handler,
 * and turns the bar's current state into a SnippetInput for the generators. A handler reads
 * currentInput(), asks a function of Snippets or StandardDialogs for text and hands it to place().
 * place() goes through the inserter when one is set and otherwise works on the editor; the end
 * dialog is instead appended to the document. The Npc box is kept sorted and remembers whether its
 * text was typed, which decides whether NpcName and NpcInstance come from the chosen list entry or
 * from the typed text. The spoken-line counter m_counter is shared: the self/other buttons count
 * it up and the two dialog buttons reset it to 0.
 */
#include "generators/snippetbar.h"

#include "editor/scripteditor.h"
#include "generators/standarddialogs.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Offset from Qt::UserRole because addItem stores each item's entry number in Qt::UserRole; the
// sort key must not overwrite it.
constexpr int kSortKeyRole = Qt::UserRole + 77;

QPushButton* button(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    // Every widget gets an object name; the pickpocket menu's actions in particular are found by
    // name in connectPickPocketMenu.
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    // The bar is narrow: the grid decides the width, the caption only has to fit.
    b->setMinimumWidth(8);
    return b;
}

QLabel* label(QWidget* parent, const char* name, const QString& caption)
{
    auto* l = new QLabel(caption, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

QGroupBox* frame(QWidget* parent, const char* name, const QString& caption)
{
    auto* g = new QGroupBox(caption, parent);
    g->setObjectName(QString::fromLatin1(name));
    return g;
}

QComboBox* editableCombo(QWidget* parent, const char* name)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setEditable(true);
    // The box's text is used exactly as typed: no completion, no new items on Enter.
    c->setCompleter(nullptr);
    c->setInsertPolicy(QComboBox::NoInsert);
    // With a minimum contents length of 4 characters the box asks for little width, so long NPC or
    // topic texts cannot widen the fixed-width bar.
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    c->setMinimumContentsLength(4);
    return c;
}

const char* const kParameterHint = "Um sich die Parameter anzeigen zu \nlassen, markiere einen\n"
                                   "Methodennamen und klicke in dieses\nFeld.";

} // namespace

SnippetBar::SnippetBar(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("SnippetBar"));
    // The width is fixed, so the content below must shrink to it; the smaller font helps the
    // captions fit.
    setFixedWidth(kWidth);
    QFont small = font();
    small.setPointSizeF(7.5);
    setFont(small);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("SnippetBarScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // No horizontal scrolling: together with the zero minimum width of the content, the widgets
    // are squeezed into the bar's width instead.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(scroll);

    auto* content = new QWidget(scroll);
    content->setObjectName(QStringLiteral("SnippetBarContent"));
    auto* v = new QVBoxLayout(content);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(2);
    scroll->setWidget(content);
    content->setMinimumWidth(0);

    // Hauptoptionen
    QGroupBox* f1 = frame(content, "Frame1", tr("Hauptoptionen"));
    auto* g1 = new QVBoxLayout(f1);
    g1->setContentsMargins(3, 2, 3, 3);
    g1->setSpacing(2);
    g1->addWidget(label(f1, "Label1", tr("Name des Dialoges:")));
    m_diaName = new QLineEdit(f1);
    m_diaName->setObjectName(QStringLiteral("DiaName"));
    g1->addWidget(m_diaName);
    g1->addWidget(label(f1, "Label2", tr("Npc:")));
    m_npc = editableCombo(f1, "Npc");
    g1->addWidget(m_npc);
    v->addWidget(f1);

    // einfügbare Texte
    QGroupBox* f2 = frame(content, "Frame2", tr("einfügbare Texte"));
    auto* g2 = new QGridLayout(f2);
    g2->setContentsMargins(3, 2, 3, 3);
    g2->setHorizontalSpacing(2);
    g2->setVerticalSpacing(2);
    int row = 0;
    QPushButton* c1 = button(f2, "Command1", tr("einfachen Dialog erstellen"));
    // row counts the grid rows as they are filled; each full-width widget spans both columns.
    g2->addWidget(c1, row++, 0, 1, 2);
    m_choices = new QScrollBar(Qt::Vertical, f2);
    m_choices->setObjectName(QStringLiteral("Choices"));
    // The value is kept at or below 0 and negated wherever it is read, so moving the bar upwards
    // raises the choice count; a value of -3 shows "mit 3 Choices" and gives choices = 3 in
    // currentInput().
    m_choices->setRange(-32767, 0);
    m_choices->setValue(0);
    m_choices->setSingleStep(1);
    m_choices->setPageStep(1);
    m_choices->setFixedSize(18, 34);
    m_lblChoice = label(f2, "Lbl_Choice", Snippets::choicesCaption(0));
    auto* choiceRow = new QHBoxLayout;
    choiceRow->addWidget(m_choices);
    choiceRow->addWidget(m_lblChoice, 1);
    g2->addLayout(choiceRow, row++, 0, 1, 2);
    QPushButton* c2 = button(f2, "Command2", tr("Ende-Dialog erstellen"));
    g2->addWidget(c2, row++, 0, 1, 2);
    QLabel* aiOutput = label(f2, "Label4", QStringLiteral("AI_Output"));
    aiOutput->setAlignment(Qt::AlignCenter);
    g2->addWidget(aiOutput, row++, 0, 1, 2);
    QPushButton* c3self = button(f2, "Command3_0", QStringLiteral("self"));
    QPushButton* c3other = button(f2, "Command3_1", QStringLiteral("other"));
    QPushButton* c13 = button(f2, "Command13", QStringLiteral("B_Attack"));
    QPushButton* c15 = button(f2, "Command15", QStringLiteral("AI_StopProcessInfos"));
    QPushButton* c4 = button(f2, "Command4", QStringLiteral("B_GiveInvItems"));
    QPushButton* c6 = button(f2, "Command6", QStringLiteral("CreateInvItems"));
    QPushButton* c7 = button(f2, "Command7", QStringLiteral("Npc_HasItems"));
    QPushButton* c8 = button(f2, "Command8", QStringLiteral("Npc_KnowsInfo"));
    // Two to a row: each button at least as wide as its caption asks, the rest shared.
    auto pair = [&](QWidget* left, QWidget* right) {
        auto* h = new QHBoxLayout;
        h->setSpacing(2);
        for (QWidget* w : {left, right}) {
            if (auto* b = qobject_cast<QPushButton*>(w))
                b->setMinimumWidth(b->fontMetrics().horizontalAdvance(b->text()) + 8);
            h->addWidget(w, 1);
        }
        g2->addLayout(h, row++, 0, 1, 2);
    };
    pair(c3self, c3other);
    pair(c13, c15);
    pair(c4, c6);
    pair(c7, c8);
    m_command14 = button(f2, "Command14", tr("Taschendiebstahl Dialog erstellen"));
    g2->addWidget(m_command14, row++, 0, 1, 2);
    QPushButton* c16 = button(f2, "Command16", tr("Handelsdialog erstellen"));
    g2->addWidget(c16, row++, 0, 1, 2);
    QPushButton* gate = button(f2, "Torwachendialog", tr("Torwachen Dialog"));
    g2->addWidget(gate, row++, 0, 1, 2);
    QPushButton* c17 = button(f2, "Command17", tr("Petzmaster Dialog"));
    // The field starts with the text "Location", and that text is what currentInput() passes on
    // until the user changes it.
    m_location = new QLineEdit(QStringLiteral("Location"), f2);
    m_location->setObjectName(QStringLiteral("Location"));
    QFont lf = m_location->font();
    lf.setPointSize(12);
    m_location->setFont(lf);
    m_location->setMinimumWidth(8);
    // The location field stands next to its button.
    pair(c17, m_location);
    // Opens the teacher form; enabled once that form is wired.
    QPushButton* c12 = button(f2, "Command12", tr("Lehrer Dialog erstellen"));
    // It stays disabled and gets no connection below.
    c12->setEnabled(false);
    g2->addWidget(c12, row++, 0, 1, 2);
    v->addWidget(f2);

    // Tagebuch
    QGroupBox* f3 = frame(content, "Frame3", tr("Tagebuch"));
    auto* g3 = new QGridLayout(f3);
    g3->setContentsMargins(3, 2, 3, 3);
    g3->setHorizontalSpacing(2);
    g3->setVerticalSpacing(2);
    m_topic = editableCombo(f3, "Topic");
    g3->addWidget(m_topic, 0, 0, 1, 3);
    QPushButton* c9 = button(f3, "Command9", tr("Erster"));
    QPushButton* c10 = button(f3, "Command10", tr("Weiterer"));
    QPushButton* c11 = button(f3, "Command11", tr("Letzter"));
    g3->addWidget(c9, 1, 0);
    g3->addWidget(c10, 1, 1);
    g3->addWidget(c11, 1, 2);
    v->addWidget(f3);

    // Parameter
    QGroupBox* f4 = frame(content, "Frame4", tr("Parameter"));
    auto* g4 = new QVBoxLayout(f4);
    g4->setContentsMargins(3, 2, 3, 3);
    // A click on the label is passed on as the bar's own parameterClicked signal; text interaction
    // is switched off, so the label's text cannot be selected or edited.
    auto* param = new ClickLabel(tr(kParameterHint), f4);
    param->setObjectName(QStringLiteral("Parameter"));
    m_parameter = param;
    param->setWordWrap(true);
    param->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    param->setTextInteractionFlags(Qt::NoTextInteraction);
    param->setCursor(Qt::PointingHandCursor);
    g4->addWidget(param);
    v->addWidget(f4);
    v->addStretch(1);

    // The level menu of the pickpocket dialog, shown only as a pop-up.
    m_mnuPickPocket = new QMenu(tr("PickPocket"), this);
    m_mnuPickPocket->setObjectName(QStringLiteral("mnuPickPocket"));
    // Six entries; their object names mnuPP_0 to mnuPP_5 are the keys connectPickPocketMenu
    // matches against.
    const QStringList levels = {tr("Kinderspiel (20)"),         tr("einfach (40)"),   tr("gewagt (60)"),
                                tr("schwierig (80)"),           tr("verdammt schwierign (100)"),
                                tr("fast unmöglich (120)")};
    for (int i = 0; i < levels.size(); ++i)
        m_mnuPickPocket->addAction(levels[i])->setObjectName(QStringLiteral("mnuPP_%1").arg(i));
    connectPickPocketMenu();

    connect(m_diaName, &QLineEdit::textChanged, this, &SnippetBar::DiaName_Change);
    connect(m_choices, &QScrollBar::valueChanged, this, &SnippetBar::Choices_Change);
    // m_npcTyped is set only by user edits of the text and cleared whenever an item is chosen or
    // the current index changes; npcState() uses it to tell typed text from a chosen item.
    connect(m_npc->lineEdit(), &QLineEdit::textEdited, this, [this] { m_npcTyped = true; });
    connect(m_npc, &QComboBox::currentIndexChanged, this, [this] { m_npcTyped = false; });
    connect(m_npc, &QComboBox::activated, this, [this] { m_npcTyped = false; });
    // Any insertion into the Npc model, including by code outside the bar, leads to a deferred
    // resort.
    connect(m_npc->model(), &QAbstractItemModel::rowsInserted, this, &SnippetBar::npcItemsInserted);
    connect(param, &ClickLabel::clicked, this, &SnippetBar::parameterClicked);

    connect(c1, &QPushButton::clicked, this, &SnippetBar::Command1_Click);
    connect(c2, &QPushButton::clicked, this, &SnippetBar::Command2_Click);
    connect(c3self, &QPushButton::clicked, this, [this] { Command3_Click(0); });
    connect(c3other, &QPushButton::clicked, this, [this] { Command3_Click(1); });
    connect(c4, &QPushButton::clicked, this, &SnippetBar::Command4_Click);
    connect(c6, &QPushButton::clicked, this, &SnippetBar::Command6_Click);
    connect(c7, &QPushButton::clicked, this, &SnippetBar::Command7_Click);
    connect(c8, &QPushButton::clicked, this, &SnippetBar::Command8_Click);
    connect(c9, &QPushButton::clicked, this, &SnippetBar::Command9_Click);
    connect(c10, &QPushButton::clicked, this, &SnippetBar::Command10_Click);
    connect(c11, &QPushButton::clicked, this, &SnippetBar::Command11_Click);
    connect(c13, &QPushButton::clicked, this, &SnippetBar::Command13_Click);
    connect(m_command14, &QPushButton::clicked, this, &SnippetBar::Command14_Click);
    connect(c15, &QPushButton::clicked, this, &SnippetBar::Command15_Click);
    connect(c16, &QPushButton::clicked, this, &SnippetBar::Command16_Click);
    connect(c17, &QPushButton::clicked, this, &SnippetBar::Command17_Click);
    connect(gate, &QPushButton::clicked, this, &SnippetBar::Torwachendialog_Click);
}

void SnippetBar::connectPickPocketMenu()
{
    const QList<QAction*> actions = m_mnuPickPocket->actions();
    // Actions are matched by object name, not by position, so a replacement menu may order its
    // actions freely. An action whose name is outside mnuPP_0 up to kPickpocketLevels - 1 stays
    // unconnected.
    for (int i = 0; i < StandardDialogs::kPickpocketLevels; ++i)
        for (QAction* a : actions)
            if (a->objectName() == QStringLiteral("mnuPP_%1").arg(i))
                connect(a, &QAction::triggered, this, [this, i] { mnuPP_Click(i); });
}

void SnippetBar::usePickPocketMenu(QMenu* menu)
{
    // Returning for the current menu keeps its actions from being connected a second time.
    if (!menu || menu == m_mnuPickPocket)
        return;
    // The bar deletes the menu it replaces, so a menu handed in here is itself deleted if another
    // one replaces it later.
    delete m_mnuPickPocket;
    m_mnuPickPocket = menu;
    connectPickPocketMenu();
}

// ---- NPC and topic lists

void SnippetBar::setNpcList(const QList<Snippets::NpcEntry>& entries)
{
    // The entries are kept for the default lookup, which maps an item's number n back to
    // m_npcList[n - 1].
    m_npcList = entries;
    const QString text = m_npc->currentText();
    QList<std::pair<QString, int>> items;
    items.reserve(entries.size());
    for (qsizetype i = 0; i < entries.size(); ++i)
        items.append({Snippets::npcItemText(entries[i]), int(i + 1)});
    std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) {
        return a.first.compare(b.first, Qt::CaseInsensitive) < 0;
    });
    // m_sorting stops npcItemsInserted from queuing another sort for rows that are already sorted
    // here.
    m_sorting = true;
    m_npc->clear();
    for (const auto& [itemText, number] : items)
        m_npc->addItem(itemText, number);
    m_sorting = false;
    m_npc->setCurrentIndex(-1);
    m_npc->setEditText(text);
    // This is set last because clear() and setCurrentIndex(-1) change the index and so reset the
    // flag; a restored non-empty text must count as typed, since no item stands behind it.
    m_npcTyped = !text.isEmpty();
}

void SnippetBar::setTopicList(const QStringList& topics)
{
    // The typed topic survives the refill; items are left in the given order, and each carries its
    // position in the list as data.
    const QString text = m_topic->currentText();
    m_topic->clear();
    // Each item carries its position in the topic list, counted from 1.
    for (int i = 0; i < topics.size(); ++i)
        m_topic->addItem(topics[i], i + 1);
    m_topic->setCurrentIndex(-1);
    m_topic->setEditText(text);
}

// The Npc box is sorted (without regard to case, as a sorted list box is), whoever adds
// the items. Items added one by one are sorted once the adding is over.
void SnippetBar::npcItemsInserted()
{
    // A sort of its own or one already queued ends the call. Because the sort is queued, it runs
    // once control returns to the event loop, so a run of addItem calls costs a single sort.
    if (m_sorting || m_sortPending)
        return;
    m_sortPending = true;
    QMetaObject::invokeMethod(this, &SnippetBar::sortNpcItems, Qt::QueuedConnection);
}

void SnippetBar::sortNpcItems()
{
    // The flag is cleared first so that insertions after this point queue a new sort. A box whose
    // model is not a QStandardItemModel is left unsorted.
    m_sortPending = false;
    auto* model = qobject_cast<QStandardItemModel*>(m_npc->model());
    if (!model || m_sorting)
        return;
    m_sorting = true;
    for (int r = 0; r < model->rowCount(); ++r)
        if (QStandardItem* it = model->item(r))
            it->setData(it->text().toCaseFolded(), kSortKeyRole);
    model->setSortRole(kSortKeyRole);
    model->sort(0);
    m_sorting = false;
}

Snippets::NpcComboState SnippetBar::npcState() const
{
    // Only the text is filled unless the checks below pass; otherwise the index and data keep
    // their defaults, and the generators use the typed text.
    Snippets::NpcComboState s;
    s.text = m_npc->currentText();
    const int idx = m_npc->currentIndex();
    // Text typed over a chosen item counts as typed, as in a plain combo box; so does
    // a text put there by a refill that left an item current behind it.
    if (idx >= 0 && !m_npcTyped && m_npc->itemText(idx) == s.text) {
        s.currentIndex = idx;
        s.itemData = m_npc->itemData(idx);
    }
    return s;
}

QString SnippetBar::NpcName() const
{
    // The lookup set by setNpcLookup wins; otherwise numbers 1 to m_npcList.size() resolve to the
    // stored list and any other number to nullopt.
    return Snippets::npcName(npcState(), m_lookup ? m_lookup : Snippets::NpcLookup([this](int n) {
        return n >= 1 && n <= m_npcList.size() ? std::optional(m_npcList[n - 1]) : std::nullopt;
    }));
}

QString SnippetBar::NpcInstance() const
{
    return Snippets::npcInstance(npcState(), m_lookup ? m_lookup : Snippets::NpcLookup([this](int n) {
        return n >= 1 && n <= m_npcList.size() ? std::optional(m_npcList[n - 1]) : std::nullopt;
    }));
}

SnippetInput SnippetBar::currentInput() const
{
    SnippetInput in;
    in.npc = NpcName();
    in.instance = NpcInstance();
    in.dia = m_diaName->text();
    // Negated, so the scroll bar's range of -32767 to 0 gives 0 to 32767 choices.
    in.choices = -m_choices->value();
    // The selection stays empty here; the handlers that need it fill it in themselves.
    in.counter = m_counter;
    in.topic = m_topic->currentText();
    in.location = m_location->text();
    return in;
}

// ---- placing text

void SnippetBar::place(const QString& text, bool stepPast)
{
    // A set inserter takes over entirely, stepPast included; without an inserter or an editor the
    // text is dropped.
    if (m_inserter) {
        m_inserter(text, stepPast);
        return;
    }
    if (!m_editor)
        return;
    m_editor->setSelText(text);
    if (stepPast) {
        // Moves the selection start forward by the text's length and collapses the selection
        // there, so the caret stands behind the inserted text.
        m_editor->setSelStart(m_editor->selStart() + int(text.size()));
        m_editor->setSelEnd(m_editor->selStart());
    }
}

// Appends at the end of the document as an ordinary edit: the document is marked
// changed, the edit can be undone, and the caret and selection stay where they are.
void SnippetBar::appendToDocument(const QString& text)
{
    if (!m_editor)
        return;
    // SCI_APPENDTEXT takes a byte count and a byte pointer, so the text is converted to UTF-8 and
    // its byte length passed.
    const QByteArray u = text.toUtf8();
    m_editor->SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, static_cast<unsigned long>(u.size()), u.constData());
}

QString SnippetBar::selectedText() const
{
    return m_editor ? m_editor->selText() : QString();
}

void SnippetBar::setDialog(const QString& text)
{
    place(text, false);
}

// ---- handlers

void SnippetBar::Command1_Click()
{
    // The caret stays where it is after this insert. The counter is reset so the first spoken line
    // of the new dialog gets the number 0.
    place(Snippets::simpleDialog(currentInput()), false);
    m_counter = 0;
}

void SnippetBar::Command2_Click()
{
    // The end dialog goes to the end of the document whatever the caret position, and the counter
    // starts again from 0.
    appendToDocument(Snippets::endDialog(currentInput()));
    m_counter = 0;
}

void SnippetBar::Command3_Click(int index)
{
    const SnippetInput in = currentInput();
    // The counter is raised after the line is built, so the lines after a reset are numbered 0, 1,
    // 2 and so on.
    place(index == 0 ? Snippets::spokenLineSelf(in) : Snippets::spokenLineOther(in), true);
    ++m_counter;
}

void SnippetBar::Command4_Click() { place(Snippets::giveItemsCall(), true); }
void SnippetBar::Command6_Click() { place(Snippets::createItemsCall(), true); }
void SnippetBar::Command13_Click() { place(Snippets::attackCall(), true); }
void SnippetBar::Command15_Click() { place(Snippets::stopProcessInfosCall(), true); }

void SnippetBar::Command7_Click()
{
    SnippetInput in = currentInput();
    // The selected text fills the {Selection} placeholder; place() then replaces that selection,
    // so the selected code ends up inside the IF block.
    in.selection = selectedText();
    place(Snippets::hasItemsCondition(in), true);
}

void SnippetBar::Command8_Click()
{
    SnippetInput in = currentInput();
    in.selection = selectedText();
    place(Snippets::knowsInfoCondition(in), true);
}

void SnippetBar::Command9_Click() { place(Snippets::diaryFirst(currentInput()), true); }
void SnippetBar::Command10_Click() { place(Snippets::diaryFurther(currentInput()), true); }
void SnippetBar::Command11_Click() { place(Snippets::diaryLast(currentInput()), true); }

QPoint SnippetBar::pickPocketMenuPos() const
{
    // The button's lower left corner, in the coordinates of the bar's top-level window.
    return m_command14->mapTo(window(), QPoint(0, m_command14->height()));
}

void SnippetBar::Command14_Click()
{
    // pickPocketMenuPos() gives window coordinates, so they are mapped to screen coordinates for
    // popup().
    m_mnuPickPocket->popup(window()->mapToGlobal(pickPocketMenuPos()));
}

void SnippetBar::mnuPP_Click(int index)
{
    // Indexes outside the level count are ignored.
    if (index < 0 || index >= StandardDialogs::kPickpocketLevels)
        return;
    SnippetInput in = currentInput();
    // The menu index is turned into the level by StandardDialogs::pickpocketLevel; this level then
    // fills the template's {Level}.
    in.level = StandardDialogs::pickpocketLevel(index);
    place(StandardDialogs::pickpocketDialog(in), true);
}

void SnippetBar::Command16_Click() { place(StandardDialogs::tradeDialog(currentInput()), true); }
void SnippetBar::Command17_Click() { place(StandardDialogs::debtCollectorDialog(currentInput()), true); }
void SnippetBar::Torwachendialog_Click() { place(StandardDialogs::gateGuardDialog(currentInput()), true); }

void SnippetBar::DiaName_Change()
{
    const QString t = m_diaName->text();
    // Only text containing a space is rewritten; other edits leave the field alone.
    if (!t.contains(u' '))
        return;
    const Snippets::FieldText f = Snippets::dialogNameEdited(t, m_diaName->cursorPosition());
    m_diaName->setText(f.text);
    // setText moves the caret to the end, so it is put back at the position dialogNameEdited
    // returns.
    m_diaName->setCursorPosition(f.caret);
}

void SnippetBar::Choices_Change()
{
    // Called on every change of the scroll bar, so the caption always matches the choice count
    // currentInput() reads.
    m_lblChoice->setText(Snippets::choicesCaption(m_choices->value()));
}
