/*
 * Window of the NPC editor, with an instance tab, a daily-routine tab and the generated script in
 * the third tab. Every user event is handed to NpcModel through act(), which then calls refresh()
 * to copy the whole model state back into the widgets. During refresh m_syncing is set, so the
 * signals that programmatic changes emit are dropped instead of being fed back to the model. The
 * text boxes Name1 and WP are handled apart: they rewrite only their own text and caret. OK passes
 * the model's okText to the context's insert hook and closes the window.
 */
#include "editors/npcmanager.h"

#include "widgets/prompts.h"
#include "editor/scripteditor.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The object name matters: connectControls finds the press buttons by it through findChild. A
// button whose name differs stays unconnected, with no warning.
QPushButton* button(QWidget* parent, const QString& name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

QLabel* label(QWidget* parent, const QString& caption, const QString& name = {})
{
    auto* l = new QLabel(caption, parent);
    if (!name.isEmpty())
        l->setObjectName(name);
    return l;
}

// A read-only number box with its up/down bar beside it.
QWidget* numberWithBar(QWidget* parent, QLineEdit* box, QScrollBar* bar)
{
    // The box is read-only, so its number changes only through the bar beside it. The bar is made
    // as tall as the box so the two line up in the form row.
    auto* w = new QWidget(parent);
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(2);
    box->setReadOnly(true);
    box->setMaximumWidth(60);
    bar->setFixedHeight(box->sizeHint().height());
    h->addWidget(box);
    h->addWidget(bar);
    h->addStretch(1);
    return w;
}

// Setting only when the text differs leaves the caret and selection alone while the user is typing
// in a box that refresh rewrites.
void setLineText(QLineEdit* e, const QString& text)
{
    if (e->text() != text)
        e->setText(text);
}

// setEditText emits editTextChanged, which the change handlers forward. Skipping equal text avoids
// that signal and keeps the caret where it is.
void setComboText(QComboBox* c, const QString& text)
{
    if (c->currentText() != text)
        c->setEditText(text);
}

// clear() also empties the edit text, so the current text is saved first and put back after the
// new items are added.
void setComboItems(QComboBox* c, const QStringList& items)
{
    const QString text = c->currentText();
    c->clear();
    c->addItems(items);
    c->setEditText(text);
}

void setEditorText(ScriptEditor* e, const QString& text)
{
    if (e->wholeText() != text)
        e->setWholeText(text);
}

} // namespace

// Widgets are built first, then connected, then loaded. connectControls installs the model's
// onMessage handler, so it is in place before the model's Form_Load runs.
NpcManager::NpcManager(Context context, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_ctx(std::move(context))
    , m_model(m_ctx.completionWords)
{
    setObjectName(QStringLiteral("NpcManager"));
    setWindowTitle(QStringLiteral("NpcManager"));
    // Closing deletes the window, so nothing may keep a pointer to it past the closed signal.
    setAttribute(Qt::WA_DeleteOnClose);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("SSTab1"));
    // The tab order follows tabCaptions. Tab index 1 is the routine tab, which the tab-change
    // handler checks when it moves focus to name2.
    m_tabs->addTab(buildInstanceTab(), NpcModel::tabCaptions().at(0));
    m_tabs->addTab(buildRoutineTab(), NpcModel::tabCaptions().at(1));
    m_ausgabe = new ScriptEditor(this);
    m_ausgabe->setObjectName(QStringLiteral("Ausgabe"));
    m_tabs->addTab(m_ausgabe, NpcModel::tabCaptions().at(2));

    // The generator's hidden button.
    auto* command1 = button(this, QStringLiteral("Command1"), tr("Klick mich!"));
    // The button is hidden but still connected, so its click reaches the model only if something
    // clicks it in code.
    command1->setVisible(false);
    auto* ok = button(this, QStringLiteral("Command4"), tr("OK"));
    auto* cancel = button(this, QStringLiteral("Command5"), tr("Abbrechen"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs, 1);
    layout->addLayout(buttons);
    resize(1040, 760);

    // Routed through act so that the rebuilt text is shown by the refresh that follows.
    connect(command1, &QPushButton::clicked, this, [this] { act([this] { m_model.Command1_Click(); }); });
    connect(ok, &QPushButton::clicked, this, &NpcManager::Command4_Click);
    connect(cancel, &QPushButton::clicked, this, &NpcManager::Command5_Click);
    connectControls();
    Form_Load();
}

// Each box starts with an empty edit text, not with its first item, so a fresh form shows blank
// fields until the model fills them.
QComboBox* NpcManager::combo(const QString& name, const QStringList& items, bool editable)
{
    auto* c = new QComboBox(this);
    c->setObjectName(name);
    c->setEditable(editable);
    if (editable) {
        // Typed text stays as typed: no completion, no new items on Enter.
        c->setCompleter(nullptr);
        c->setInsertPolicy(QComboBox::NoInsert);
    }
    c->addItems(items);
    c->setEditText(QString());
    return c;
}

QWidget* NpcManager::buildInstanceTab()
{
    auto* page = new QWidget(this);
    auto* form = new QFormLayout;
    form->setRowWrapPolicy(QFormLayout::DontWrapRows);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);

    m_name1 = new QLineEdit(page);
    m_name1->setObjectName(QStringLiteral("Name1"));
    m_nameg = new QCheckBox(tr("Gensefüßchen"), page);
    m_nameg->setObjectName(QStringLiteral("nameg"));
    // The initial tick is only a default: refresh sets it from the model's nameg right after
    // loading.
    m_nameg->setChecked(true);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(m_name1, 1);
    nameRow->addWidget(m_nameg);
    form->addRow(tr("Name"), nameRow);

    m_id = new QLineEdit(page);
    m_id->setObjectName(QStringLiteral("ID"));
    form->addRow(tr("ID"), m_id);
    m_gilde = combo(QStringLiteral("Gilde"), {});
    form->addRow(tr("Gilde"), m_gilde);
    m_voice = new QLineEdit(page);
    m_voice->setObjectName(QStringLiteral("Voice"));
    form->addRow(tr("Stimme"), m_voice);

    m_flags1 = new QListWidget(page);
    m_flags1->setObjectName(QStringLiteral("Flags1"));
    for (const QString& f : NpcModel::flagNames()) {
        auto* it = new QListWidgetItem(f, m_flags1);
        // The entries can be ticked by the user. A change of tick state emits itemChanged, which
        // is forwarded as Flags1_ItemCheck.
        it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        it->setCheckState(Qt::Unchecked);
    }
    // The height fits two rows plus the frame, so further flags are reached by scrolling.
    m_flags1->setFixedHeight(m_flags1->sizeHintForRow(0) * 2 + 2 * m_flags1->frameWidth() + 4);
    form->addRow(tr("Flags"), m_flags1);

    m_npcType = combo(QStringLiteral("NPCtype"), NpcModel::npcTypes());
    form->addRow(tr("Npc Type"), m_npcType);

    m_aToC = new QLineEdit(page);
    m_aToC->setObjectName(QStringLiteral("A_to_C"));
    m_aToC2 = new QScrollBar(Qt::Vertical, page);
    m_aToC2->setObjectName(QStringLiteral("A_to_c2"));
    // A vertical bar has its minimum at the top, so with the range -6 to 0 dragging upward lowers
    // the value. The raw value goes to A_to_c2_Change.
    m_aToC2->setRange(-6, 0);
    m_aToC2->setPageStep(1);
    form->addRow(tr("B_SetAttributesToChapter (self, x);   x="), numberWithBar(page, m_aToC, m_aToC2));

    m_fightTactic = combo(QStringLiteral("Fight_Tactic"), NpcModel::fightTactics());
    form->addRow(tr("Fight tactic"), m_fightTactic);

    m_option1 = new QRadioButton(tr("männlich"), page);
    m_option1->setObjectName(QStringLiteral("Option1"));
    m_option2 = new QRadioButton(tr("weiblich"), page);
    m_option2->setObjectName(QStringLiteral("Option2"));
    auto* sexRow = new QHBoxLayout;
    sexRow->addWidget(m_option1);
    sexRow->addWidget(m_option2);
    sexRow->addStretch(1);
    form->addRow(QString(), sexRow);

    m_kopfform = combo(QStringLiteral("Kopfform"), NpcModel::headMeshes());
    form->addRow(tr("Kopfmesh"), m_kopfform);
    m_facetex = new QLineEdit(page);
    m_facetex->setObjectName(QStringLiteral("facetex"));
    m_facetex->setToolTip(tr("Hier gehören zahlen hin. Welche? der face Helper (insert fh) wird euch helfen."));
    form->addRow(tr("Face tex"), m_facetex);
    m_bodyTex = combo(QStringLiteral("BodyTex"), NpcModel::bodyTextures());
    form->addRow(tr("Body tex"), m_bodyTex);
    m_armor = combo(QStringLiteral("Armor"), {});
    form->addRow(tr("Rüstung"), m_armor);

    m_fatness = new QLineEdit(page);
    m_fatness->setObjectName(QStringLiteral("Fatness"));
    m_vscroll1 = new QScrollBar(Qt::Vertical, page);
    m_vscroll1->setObjectName(QStringLiteral("VScroll1"));
    // The fatness bar runs from -100 to 100 in steps of 5 per page. Its value is passed unchanged
    // to VScroll1_Change.
    m_vscroll1->setRange(-100, 100);
    m_vscroll1->setPageStep(5);
    form->addRow(tr("Fatness (0 ist normal)"), numberWithBar(page, m_fatness, m_vscroll1));

    // The overlay box sits inside the call it fills in.
    m_mds = combo(QStringLiteral("mds"), NpcModel::overlays());
    auto* mdsRow = new QHBoxLayout;
    // The two labels around the box spell out the script call, so the box holds only the middle of
    // the overlay name.
    mdsRow->addWidget(label(page, QStringLiteral("Mdl_ApplyOverlayMds (self, \"Humans_")));
    mdsRow->addWidget(m_mds, 1);
    mdsRow->addWidget(label(page, QStringLiteral(".mds\");")));
    form->addRow(QString(), mdsRow);

    m_talents = new QCheckBox(QStringLiteral("B_GiveNpcTalents(self);"), page);
    m_talents->setObjectName(QStringLiteral("Talents"));
    auto* talentRow = new QHBoxLayout;
    talentRow->addWidget(m_talents);
    talentRow->addWidget(label(page, tr("Volle Pallette an Talenten")));
    talentRow->addStretch(1);
    form->addRow(QString(), talentRow);

    m_setf = new QLineEdit(page);
    m_setf->setObjectName(QStringLiteral("Setf"));
    m_vscroll2 = new QScrollBar(Qt::Vertical, page);
    m_vscroll2->setObjectName(QStringLiteral("VScroll2"));
    // The fight-skill bar runs from -100 to 0. Its value is passed unchanged to VScroll2_Change.
    m_vscroll2->setRange(-100, 0);
    m_vscroll2->setPageStep(1);
    form->addRow(tr("B_SetfightSkills"), numberWithBar(page, m_setf, m_vscroll2));

    // Inventory and AI variables.
    auto* inv = new QGroupBox(tr("Inventar"), page);
    m_inventar = new ScriptEditor(inv);
    m_inventar->setObjectName(QStringLiteral("Inventar"));
    auto* invButtons = new QHBoxLayout;
    // The captions are the script lines these buttons stand for; their object names are what
    // connectControls uses to find them.
    invButtons->addWidget(button(inv, QStringLiteral("Command2"), QStringLiteral("EquipItem (self, ITEM);")));
    invButtons->addWidget(button(inv, QStringLiteral("Command3"), QStringLiteral("CreateInvItems (self, ITEM,1);")));
    auto* invLayout = new QVBoxLayout(inv);
    invLayout->addLayout(invButtons);
    invLayout->addWidget(m_inventar, 1);

    auto* ai = new QGroupBox(tr("Aviars"), page);
    m_aivar2 = new QLineEdit(ai);
    m_aivar2->setObjectName(QStringLiteral("Aivar2"));
    m_aivar2List = new QListWidget(ai);
    m_aivar2List->setObjectName(QStringLiteral("Aivar2_List"));
    m_aivar2List->setMaximumHeight(110);
    m_aivar = new ScriptEditor(ai);
    m_aivar->setObjectName(QStringLiteral("Aivar"));
    auto* pick = new QGridLayout;
    pick->addWidget(m_aivar2, 0, 0);
    pick->addWidget(button(ai, QStringLiteral("Command14"), tr("einfügen")), 0, 1);
    pick->addWidget(m_aivar2List, 1, 0, 1, 2);
    auto* aiLayout = new QVBoxLayout(ai);
    aiLayout->addLayout(pick);
    aiLayout->addWidget(m_aivar, 1);

    auto* right = new QVBoxLayout;
    right->addWidget(inv, 1);
    right->addWidget(ai, 1);
    auto* left = new QVBoxLayout;
    left->addLayout(form);
    left->addStretch(1);
    auto* h = new QHBoxLayout(page);
    h->addLayout(left, 0);
    h->addLayout(right, 1);
    return page;
}

QWidget* NpcManager::buildRoutineTab()
{
    auto* page = new QWidget(this);
    m_rtf1 = new ScriptEditor(page);
    m_rtf1->setObjectName(QStringLiteral("RTF1"));
    m_list1 = new QListWidget(page);
    m_list1->setObjectName(QStringLiteral("List1"));
    auto* split = new QSplitter(Qt::Horizontal, page);
    split->addWidget(m_rtf1);
    split->addWidget(m_list1);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 1);

    m_name2 = new QLineEdit(page);
    m_name2->setObjectName(QStringLiteral("name2"));
    m_label20 = label(page, QString(), QStringLiteral("Label20"));
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(label(page, QStringLiteral("FUNC VOID Rtn_"), QStringLiteral("Label19")));
    nameRow->addWidget(m_name2);
    nameRow->addWidget(m_label20);
    nameRow->addStretch(1);

    auto* gridHost = new QWidget(page);
    auto* grid = new QGridLayout(gridHost);
    grid->setVerticalSpacing(2);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(label(gridHost, tr("TA")), 0, 0);
    grid->addWidget(label(gridHost, tr("von")), 0, 1, 1, 2);
    grid->addWidget(label(gridHost, tr("bis")), 0, 3, 1, 2);
    grid->addWidget(label(gridHost, tr("WP")), 0, 5);
    // Each grid row gets object names with its row number, and row i of m_rows matches row i of
    // the model's grid. Row 0 of the layout holds the headers, so widgets go to i + 1.
    for (int i = 0; i < Routine::kRows; ++i) {
        GridRow& r = m_rows[i];
        r.ta = combo(QStringLiteral("TA_%1").arg(i), {});
        r.ta->setMinimumWidth(190);
        r.vonH = combo(QStringLiteral("von_h_%1").arg(i), {});
        r.vonM = combo(QStringLiteral("von_m_%1").arg(i), {});
        r.bisH = combo(QStringLiteral("bis_h_%1").arg(i), {});
        r.bisM = combo(QStringLiteral("bis_m_%1").arg(i), {});
        for (QComboBox* c : { r.vonH, r.vonM, r.bisH, r.bisM })
            c->setMinimumWidth(58);
        r.wp = new QLineEdit(gridHost);
        r.wp->setObjectName(QStringLiteral("WP_%1").arg(i));
        grid->addWidget(r.ta, i + 1, 0);
        grid->addWidget(r.vonH, i + 1, 1);
        grid->addWidget(r.vonM, i + 1, 2);
        grid->addWidget(r.bisH, i + 1, 3);
        grid->addWidget(r.bisM, i + 1, 4);
        grid->addWidget(r.wp, i + 1, 5);
    }
    grid->setColumnStretch(5, 1);
    auto* scroll = new QScrollArea(page);
    scroll->setWidget(gridHost);
    scroll->setWidgetResizable(true);

    auto* tools = new QHBoxLayout;
    tools->addWidget(button(page, QStringLiteral("Command9"), tr("erstellte TA anhängen")));
    tools->addWidget(button(page, QStringLiteral("Command7"), tr("Markierte TA ersetzen")));
    tools->addWidget(button(page, QStringLiteral("Command11"), tr("Unten Markierten Teil ersetzen")));
    tools->addWidget(button(page, QStringLiteral("Command10"), tr("markierte TA zur Bearbeitung übernehmen")));

    auto* v = new QVBoxLayout(page);
    v->addWidget(split, 2);
    v->addLayout(nameRow);
    v->addWidget(scroll, 3);
    v->addLayout(tools);
    return page;
}

// Every forwarded event passes through here. Events that arrive while refresh is writing widgets
// are dropped. Otherwise the model handles the event, and the full refresh that follows shows
// every value it derived.
template <typename F> void NpcManager::act(F f)
{
    if (m_syncing)
        return;
    f();
    refresh();
}

void NpcManager::connectControls()
{
    // Text boxes whose rule rewrites the text keep the caret where it was.
    connect(m_name1, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (m_syncing)
            return;
        const NpcModel::Edited e = m_model.Name1_Change(t, m_name1->cursorPosition());
        if (e.text != t) {
            m_name1->setText(e.text);
            // The model returns the caret position that fits its rewritten text, because setText
            // alone would move the caret to the end.
            m_name1->setCursorPosition(e.caret);
        }
    });
    // toggled also fires when refresh calls setChecked. act drops those calls while m_syncing is
    // set.
    connect(m_nameg, &QCheckBox::toggled, this, [this](bool on) { act([&] { m_model.nameg_Click(on); }); });
    auto text = [this](QLineEdit* e, void (NpcModel::*f)(const QString&)) {
        // textEdited fires only for user edits, not for setText, so these boxes never echo refresh
        // back to the model.
        connect(e, &QLineEdit::textEdited, this, [this, f](const QString& t) { act([&] { (m_model.*f)(t); }); });
    };
    text(m_id, &NpcModel::ID_Change);
    text(m_voice, &NpcModel::Voice_Change);
    text(m_facetex, &NpcModel::facetex_Change);
    text(m_aivar2, &NpcModel::Aivar2_Change);
    // Combo boxes whose typed text and picks are both changes.
    auto changed = [this](QComboBox* c, void (NpcModel::*f)(const QString&)) {
        // editTextChanged fires for typing, for picks from the list and for setEditText during
        // refresh. The last case is filtered by m_syncing in act.
        connect(c, &QComboBox::editTextChanged, this, [this, f](const QString& t) { act([&] { (m_model.*f)(t); }); });
    };
    changed(m_npcType, &NpcModel::NPCtype_Change);
    changed(m_fightTactic, &NpcModel::Fight_Tactic_Change);
    changed(m_kopfform, &NpcModel::Kopfform_Change);
    changed(m_bodyTex, &NpcModel::BodyTex_Change);
    changed(m_mds, &NpcModel::mds_Change);
    // Combo boxes where a pick is another event than typing.
    auto typedAndPicked = [this](QComboBox* c, void (NpcModel::*typed)(const QString&), void (NpcModel::*picked)(int)) {
        // Typing and picking are told apart here. lineEdit() exists only for an editable box, and
        // activated fires only for a user pick, passing the picked index.
        connect(c->lineEdit(), &QLineEdit::textEdited, this,
            [this, typed](const QString& t) { act([&] { (m_model.*typed)(t); }); });
        connect(c, &QComboBox::activated, this, [this, picked](int i) { act([&] { (m_model.*picked)(i); }); });
    };
    typedAndPicked(m_gilde, &NpcModel::Gilde_Change, &NpcModel::Gilde_Click);
    typedAndPicked(m_armor, &NpcModel::Armor_Change, &NpcModel::Armor_Click);

    connect(m_flags1, &QListWidget::itemChanged, this, [this](QListWidgetItem* it) {
        // The row and the new tick state are read from the item itself, because itemChanged
        // carries no state.
        act([&] { m_model.Flags1_ItemCheck(m_flags1->row(it), it->checkState() == Qt::Checked); });
    });
    // valueChanged also fires on setValue during refresh. Those calls are dropped by act while
    // m_syncing is set.
    connect(m_aToC2, &QScrollBar::valueChanged, this, [this](int v) { act([&] { m_model.A_to_c2_Change(v); }); });
    connect(m_vscroll1, &QScrollBar::valueChanged, this, [this](int v) { act([&] { m_model.VScroll1_Change(v); }); });
    connect(m_vscroll2, &QScrollBar::valueChanged, this, [this](int v) { act([&] { m_model.VScroll2_Change(v); }); });
    // Both buttons report every toggle, off as well as on. One click can thus reach the model as
    // two events, one for each button.
    connect(m_option1, &QRadioButton::toggled, this, [this](bool on) { act([&] { m_model.Option_Click(1, on); }); });
    connect(m_option2, &QRadioButton::toggled, this, [this](bool on) { act([&] { m_model.Option_Click(2, on); }); });
    connect(m_talents, &QCheckBox::toggled, this, [this](bool on) { act([&] { m_model.Talents_Click(on); }); });

    connect(m_inventar, &ScriptEditor::textChangedByUser, this,
        [this] { act([this] { m_model.Inventar_Change(m_inventar->wholeText()); }); });
    connect(m_aivar, &ScriptEditor::textChangedByUser, this,
        [this] { act([this] { m_model.Aivar_Change(m_aivar->wholeText()); }); });
    connect(m_ausgabe, &ScriptEditor::textChangedByUser, this,
        [this] { act([this] { m_model.Ausgabe_Change(m_ausgabe->wholeText()); }); });
    // currentRowChanged also fires while refresh clears and refills the list. Those calls are
    // dropped by the m_syncing guard.
    connect(m_aivar2List, &QListWidget::currentRowChanged, this,
        [this](int row) { act([&] { m_model.Aivar2_Click(row); }); });
    connect(m_aivar2List, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* it) {
        // A double click selects the row and then inserts it, the same as a click followed by the
        // insert button.
        act([&] {
            m_model.Aivar2_Click(m_aivar2List->row(it));
            m_model.Command14_Click();
        });
    });
    auto press = [this](const char* name, void (NpcModel::*f)()) {
        if (auto* b = findChild<QPushButton*>(QString::fromLatin1(name)))
            connect(b, &QPushButton::clicked, this, [this, f] { act([&] { (m_model.*f)(); }); });
    };
    press("Command2", &NpcModel::Command2_Click);
    press("Command3", &NpcModel::Command3_Click);
    press("Command14", &NpcModel::Command14_Click);
    press("Command9", &NpcModel::Command9_Click);
    press("Command7", &NpcModel::Command7_Click);
    press("Command10", &NpcModel::Command10_Click);
    // Command11 first passes the editor's current selection, so the model replaces the part marked
    // at the moment of the click.
    if (auto* b = findChild<QPushButton*>(QStringLiteral("Command11")))
        connect(b, &QPushButton::clicked, this, [this] {
            act([this] {
                m_model.RTF1_Select(m_rtf1->selStart(), m_rtf1->selLength());
                m_model.Command11_Click();
            });
        });

    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int tab) {
        // The focus move to name2 runs outside act and ignores m_syncing. It therefore also
        // happens when Form_Load opens the form on the routine tab.
        act([&] { m_model.SSTab1_Click(tab); });
        if (tab == 1)
            m_name2->setFocus();
    });

    // Tab Tagesablauf
    connect(m_rtf1, &ScriptEditor::textChangedByUser, this, [this] {
        // The selection is reported before the text, so the model sees where the caret was at the
        // time of this edit.
        act([this] {
            m_model.RTF1_Select(m_rtf1->selStart(), m_rtf1->selLength());
            m_model.RTF1_Change(m_rtf1->wholeText());
        });
    });
    connect(
        m_list1, &QListWidget::currentRowChanged, this, [this](int row) { act([&] { m_model.List1_Click(row); }); });
    text(m_name2, &NpcModel::name2_Change);
    for (int i = 0; i < Routine::kRows; ++i) {
        const GridRow& r = m_rows[i];
        // Each cell handler captures its row index i, so a typed or picked value reaches the model
        // with its row.
        auto cell = [this, i](QComboBox* c, void (NpcModel::*typed)(int, const QString&),
                        void (NpcModel::*picked)(int, int)) {
            connect(c->lineEdit(), &QLineEdit::textEdited, this,
                [this, i, typed](const QString& t) { act([&] { (m_model.*typed)(i, t); }); });
            connect(
                c, &QComboBox::activated, this, [this, i, picked](int k) { act([&] { (m_model.*picked)(i, k); }); });
        };
        cell(r.ta, &NpcModel::TA_Change, &NpcModel::TA_Click);
        cell(r.vonH, &NpcModel::von_h_Change, &NpcModel::von_h_Click);
        cell(r.vonM, &NpcModel::von_m_Change, &NpcModel::von_m_Click);
        cell(r.bisH, &NpcModel::bis_h_Change, &NpcModel::bis_h_Click);
        cell(r.bisM, &NpcModel::bis_m_Change, &NpcModel::bis_m_Click);
        QLineEdit* wp = r.wp;
        // Like Name1: no refresh follows, and only this cell is rewritten when the model changed
        // the text, with the caret it returns.
        connect(wp, &QLineEdit::textEdited, this, [this, i, wp](const QString& t) {
            if (m_syncing)
                return;
            const NpcModel::Edited e = m_model.WP_Change(i, t, wp->cursorPosition());
            if (e.text != t) {
                wp->setText(e.text);
                wp->setCursorPosition(e.caret);
            }
        });
    }

    m_model.onMessage = [this](const NpcModel::Message& m) {
        // Model messages are shown as critical prompts, titled by the message.
        Prompts::instance().message(this, m.text, m.title, Prompts::Icon::Critical);
    };
}

void NpcManager::Form_Load()
{
    m_model.Form_Load();
    // The tab is set while m_syncing is on. Through act, the currentChanged this emits is then not
    // sent back to the model as SSTab1_Click.
    m_syncing = true;
    m_tabs->setCurrentIndex(m_model.tab());
    m_syncing = false;
    // Each of the four script editors is passed to the context's daedalus hook when one is given.
    if (m_ctx.daedalus)
        for (ScriptEditor* e : { m_ausgabe, m_inventar, m_aivar, m_rtf1 })
            m_ctx.daedalus(e);
    refresh();
}

// Cheap values are written every time. Item lists are replaced only when they differ from the
// copies shown last, so the user's typing position in those boxes survives. The four script
// editors are rewritten only when the model's revision counter moved.
void NpcManager::refresh()
{
    m_syncing = true;
    const NpcModel& m = m_model;

    setLineText(m_name1, m.name1());
    m_nameg->setChecked(m.nameg());
    setLineText(m_id, m.id());
    if (m_shownGilde != m.gilde().items) {
        setComboItems(m_gilde, m.gilde().items);
        m_shownGilde = m.gilde().items;
    }
    setComboText(m_gilde, m.gilde().text);
    setLineText(m_voice, m.voice());
    for (int i = 0; i < m_flags1->count(); ++i)
        m_flags1->item(i)->setCheckState(m.flagTicked(i) ? Qt::Checked : Qt::Unchecked);
    setComboText(m_npcType, m.npcType());
    m_aToC2->setValue(m.aToCBar());
    setLineText(m_aToC, m.aToC());
    setComboText(m_fightTactic, m.fightTactic());
    m_option1->setChecked(m.option() == 1);
    m_option2->setChecked(m.option() == 2);
    setComboText(m_kopfform, m.kopfform());
    setLineText(m_facetex, m.facetex());
    setComboText(m_bodyTex, m.bodyTex());
    if (m_shownArmor != m.armor().items) {
        setComboItems(m_armor, m.armor().items);
        m_shownArmor = m.armor().items;
    }
    setComboText(m_armor, m.armor().text);
    m_vscroll1->setValue(m.fatnessBar());
    setLineText(m_fatness, m.fatness());
    setComboText(m_mds, m.mds());
    m_talents->setChecked(m.talents());
    m_vscroll2->setValue(m.setfBar());
    setLineText(m_setf, m.setf());
    if (m_inventarRev != m.inventarRevision()) {
        setEditorText(m_inventar, m.inventar());
        m_inventarRev = m.inventarRevision();
    }
    if (m_shownAivar2 != m.aivar2().items) {
        m_aivar2List->clear();
        m_aivar2List->addItems(m.aivar2().items);
        m_shownAivar2 = m.aivar2().items;
    }
    setLineText(m_aivar2, m.aivar2().text);
    if (m_aivarRev != m.aivarRevision()) {
        setEditorText(m_aivar, m.aivar());
        m_aivarRev = m.aivarRevision();
    }
    if (m_ausgabeRev != m.ausgabeRevision()) {
        setEditorText(m_ausgabe, m.ausgabe());
        m_ausgabeRev = m.ausgabeRevision();
    }

    if (m_rtf1Rev != m.rtf1Revision()) {
        // The selection is restored from the model only when the text was really replaced, because
        // replacing the text would lose the current selection.
        if (m_rtf1->wholeText() != m.rtf1()) {
            m_rtf1->setWholeText(m.rtf1());
            m_rtf1->setSelection(m.rtf1SelStart(), m.rtf1SelStart() + m.rtf1SelLength());
        }
        m_rtf1Rev = m.rtf1Revision();
    }
    if (m_shownList1 != m.list1()) {
        m_list1->clear();
        m_list1->addItems(m.list1());
        m_shownList1 = m.list1();
    }
    // Selecting the model's row only on a mismatch avoids a currentRowChanged for every refresh.
    if (m_list1->currentRow() != m.list1Index())
        m_list1->setCurrentRow(m.list1Index());
    setLineText(m_name2, m.name2());
    m_label20->setText(m.label20());
    // Both comparisons are made once before the loop, because the shown copies are updated only
    // after it. Every row therefore sees the same result and gets the new items.
    const bool taChanged = m_shownTa != m.taItems();
    const bool hoursChanged = m_shownHours != m.hourList();
    for (int i = 0; i < Routine::kRows; ++i) {
        const GridRow& r = m_rows[i];
        const Routine::Row& g = m.grid()[i];
        if (taChanged)
            setComboItems(r.ta, m.taItems());
        if (hoursChanged) {
            setComboItems(r.vonH, m.hourList());
            setComboItems(r.bisH, m.hourList());
        }
        // Minute lists are refilled when this row's count differs from the size of the model's
        // list.
        if (r.vonM->count() != m.minuteList().size()) {
            setComboItems(r.vonM, m.minuteList());
            setComboItems(r.bisM, m.minuteList());
        }
        // Texts are set after the items, because setComboItems puts back the old text, which these
        // calls then correct.
        setComboText(r.ta, g.ta);
        setComboText(r.vonH, g.vonH);
        setComboText(r.vonM, g.vonM);
        setComboText(r.bisH, g.bisH);
        setComboText(r.bisM, g.bisM);
        setLineText(r.wp, g.wp);
    }
    m_shownTa = m.taItems();
    m_shownHours = m.hourList();
    m_syncing = false;
}

void NpcManager::Command4_Click()
{
    // The insert hook is optional. Without it, OK only closes the window.
    if (m_ctx.insert)
        m_ctx.insert(m_model.okText());
    close();
}

void NpcManager::Command5_Click()
{
    close();
}

void NpcManager::closeEvent(QCloseEvent* e)
{
    QWidget::closeEvent(e);
    // closed is emitted only when the close went through.
    if (e->isAccepted())
        emit closed();
}
