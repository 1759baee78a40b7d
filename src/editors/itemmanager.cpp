/*
 * Builds the Itemmanager window as a view over an item model. Each input widget is created
 * together with a binding to its Control and index, and the widget's change signal feeds the model
 * through run. run applies one model event, then refresh copies the model back into every widget:
 * the kind list, the text boxes, both check lists, the three options and, when the model's
 * generation has changed, the generated text. m_syncing stops the signals that refresh itself
 * raises from reaching the model a second time. The buttons copy the text to the clipboard, ask
 * the model to generate, insert the text through the context, or close the window, and closing
 * emits closed once.
 */
#include "editors/itemmanager.h"

#include "base/programfolder.h"
#include "editor/scripteditor.h"
#include "editors/itempicklists.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

using Item::Control;

namespace {

// An array control gets its index after an underscore, for example Protection_2. A control with a
// count of 1 or less keeps its bare name and ignores the index.
QString controlName(Control c, int index)
{
    const Item::ControlInfo& i = Item::info(c);
    const QString base = QString::fromLatin1(i.name);
    return i.count > 1 ? base + u'_' + QString::number(index) : base;
}

QLabel* label(const QString& text, QWidget* parent)
{
    return new QLabel(text, parent);
}

// Sorted as the list box of the form sorts: by the text without regard to case.
QStringList sortedNames(QStringList names)
{
    // Sorts without regard to case, then breaks ties with an ordinary comparison. That way "axe"
    // and "Axe" always land in the same order, and the comparison stays a strict ordering.
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return names;
}

} // namespace

Itemmanager::Itemmanager(Context context, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_ctx(std::move(context))
{
    setObjectName(QStringLiteral("Itemmanager"));
    setWindowTitle(tr("Itemmanager"));
    setAttribute(Qt::WA_DeleteOnClose);

    auto* menuBar = new QMenuBar(this);
    QMenu* presets = menuBar->addMenu(tr("Vorgaben"));
    presets->setObjectName(QStringLiteral("Vorgaben"));
    // Adds a menu action, names it like the form's menu entry, and routes its triggered signal to
    // the given slot.
    const auto preset = [this, presets](const char* name, const QString& caption, void (Itemmanager::*slot)()) {
        QAction* a = presets->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, slot);
    };
    preset("Armor", tr("Rüstung"), &Itemmanager::Armor_Click);
    preset("weapon", tr("Waffe"), &Itemmanager::weapon_Click);
    preset("food", tr("Food"), &Itemmanager::food_Click);

    // "Allgemein" above, the tabs and the frame "Text" side by side below it.
    auto* left = new QGridLayout;
    // Allgemein spans both grid columns. The tabs and the Text frame share the second row, and the
    // empty third row takes the spare height.
    left->addWidget(buildAllgemein(), 0, 0, 1, 2);
    left->addWidget(buildTabs(), 1, 0);
    left->addWidget(buildText(), 1, 1);
    left->setRowStretch(2, 1);

    m_ausgabe = new ScriptEditor(this);
    m_ausgabe->setObjectName(QStringLiteral("Ausgabe"));
    // Wide enough for the 66 slashes of the heading.
    m_ausgabe->setMinimumWidth(600);

    auto* command3 = new QPushButton(tr("In die Zwischenablage kopieren"), this);
    command3->setObjectName(QStringLiteral("Command3"));
    auto* command1 = new QPushButton(tr("Klick mich!"), this);
    command1->setObjectName(QStringLiteral("Command1"));
    auto* command2 = new QPushButton(tr("Abbrechen"), this);
    command2->setObjectName(QStringLiteral("Command2"));
    auto* command4 = new QPushButton(tr("OK"), this);
    command4->setObjectName(QStringLiteral("Command4"));
    connect(command3, &QPushButton::clicked, this, &Itemmanager::Command3_Click);
    connect(command1, &QPushButton::clicked, this, &Itemmanager::Command1_Click);
    connect(command2, &QPushButton::clicked, this, &Itemmanager::Command2_Click);
    connect(command4, &QPushButton::clicked, this, &Itemmanager::Command4_Click);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(command3);
    buttons->addWidget(command1);
    buttons->addStretch(1);
    buttons->addWidget(command2);
    buttons->addWidget(command4);

    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addWidget(m_ausgabe, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menuBar);
    layout->addLayout(columns, 1);
    layout->addLayout(buttons);
    // The window keeps the size its contents need.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Loading: the language of Ausgabe, then the form's own loading steps (the model's).
    if (m_ctx.highlight)
        m_ctx.highlight(m_ausgabe);
    // This first refresh fills every widget from the model's initial state, including the kind
    // list and the output text.
    refresh();
}

// ------------------------------------------------------------------ building

QLineEdit* Itemmanager::lineEdit(Control c, int index, const QString& toolTip)
{
    // Registers a binding so that refresh can write the model's text back, and sends each edit to
    // the model together with the control and index.
    auto* e = new QLineEdit(this);
    e->setObjectName(controlName(c, index));
    e->setToolTip(toolTip);
    // Boxes for numbers stay narrow.
    switch (c) {
    case Control::value:
    case Control::visual_skin:
    case Control::Protection:
    case Control::Cond_value:
    case Control::Change_value:
    case Control::DamageTotal:
    case Control::range:
    case Control::Spel:
    case Control::Munition:
    case Control::Nutrition:
        e->setMaximumWidth(90);
        break;
    default:
        break;
    }
    m_bindings.push_back({c, index, e, nullptr});
    // textChanged also fires when refresh sets the text, and run drops that change while m_syncing
    // is set.
    connect(e, &QLineEdit::textChanged, this, [this, c, index](const QString& text) {
        run([this, c, index, text] { m_model.setText(c, index, text); });
    });
    return e;
}

QComboBox* Itemmanager::comboBox(Control c, const QStringList& entries, const QString& toolTip)
{
    auto* box = new QComboBox(this);
    box->setObjectName(controlName(c, 0));
    // The box is editable but never inserts, so its list keeps only the given entries, whatever is
    // typed.
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    // What is typed is the text: no completion from the list behind the caret.
    box->setCompleter(nullptr);
    box->setToolTip(toolTip);
    // Long pick lists must not widen the window; the list opens wide enough anyway.
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(c == Control::Mag_Circle ? 2 : 12);
    box->addItems(entries);
    // Adding items to an empty box makes the first one current, so the edit text is cleared to
    // start each box empty.
    box->setEditText(QString());
    m_bindings.push_back({c, 0, nullptr, box});
    connect(box, &QComboBox::editTextChanged, this,
            [this, c](const QString& text) { run([this, c, text] { m_model.setText(c, text); }); });
    // activated fires only for a choice the user makes in the list, and sends that entry's text
    // through pick instead of setText.
    connect(box, &QComboBox::activated, this, [this, c, box](int index) {
        const QString text = box->itemText(index);
        run([this, c, text] { m_model.pick(c, text); });
    });
    return box;
}

QListWidget* Itemmanager::checkList(const char* name, const QStringList& entries)
{
    auto* list = new QListWidget(this);
    list->setObjectName(QString::fromLatin1(name));
    for (const QString& e : entries) {
        auto* it = new QListWidgetItem(e, list);
        it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        it->setCheckState(Qt::Unchecked);
    }
    // Sizes the list to show every row without a scroll bar: the row height times the entries,
    // plus both frame edges, plus two. Eight rows of 16 pixels with a 1-pixel frame give 132.
    list->setFixedHeight(list->sizeHintForRow(0) * int(entries.size()) + 2 * list->frameWidth() + 2);
    // Any name other than Flags2 is treated as the wear list.
    const Item::CheckList which = qstrcmp(name, "Flags2") == 0 ? Item::CheckList::Flags2 : Item::CheckList::wear1;
    // Sends the row and the new check state. setCheckState in refresh raises this signal too, and
    // run drops it while syncing.
    connect(list, &QListWidget::itemChanged, this, [this, list, which](QListWidgetItem* it) {
        const int row = list->row(it);
        const bool on = it->checkState() == Qt::Checked;
        run([this, which, row, on] { m_model.setChecked(which, row, on); });
    });
    return list;
}

QWidget* Itemmanager::buildAllgemein()
{
    auto* frame = new QGroupBox(tr("Allgemein"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    // The text inputs on the left, the two check lists on the right.
    auto* grid = new QGridLayout(frame);
    int row = 0;
    const auto add = [&](const QString& caption, QWidget* w) {
        grid->addWidget(label(caption, frame), row, 0);
        grid->addWidget(w, row, 1);
        ++row;
    };
    add(tr("Instance-name"), lineEdit(Control::Instance_name, 0, tr("Wie die Instance bezeichnet werden soll.")));
    add(tr("Name"), lineEdit(Control::name1, 0, tr("Wie euer Gegenstand heißen soll.")));
    add(tr("Mainflag"), comboBox(Control::Mainflag1, Item::categories(), tr("Welche Art Gegenstand?")));
    m_flags1 = comboBox(Control::Flags1, {}, tr("Welcher Art ganz genau."));
    add(tr("Flags"), m_flags1);
    add(tr("Visual"), lineEdit(Control::visual, 0, tr("Wie sieht euer Item aus?")));
    add(tr("Visual_Skin"), lineEdit(Control::visual_skin, 0));
    add(tr("Material"),
        comboBox(Control::Material, Item::materials(), tr("Wie klingt es, wenn man auf euren Gegenstand draufhaut?")));
    // The effects come from a pick-list file in the program folder and are sorted the way the
    // form's list box sorts them.
    const QStringList effects =
        sortedNames(ItemPickLists::read(ProgramFolder::file(ItemPickLists::effectFile())));
    add(tr("Effect"),
        comboBox(Control::effect, effects, tr("Nutzung der Vorgaben kann unter Umständen problematisch sein!")));
    add(tr("Value"), lineEdit(Control::value, 0, tr("Wie teuer (Gold) ist euer Item")));

    m_flags2 = checkList("Flags2", Item::flags2Entries());
    m_flags2->setToolTip(tr("Weitere Eigenschaften"));
    m_wear1 = checkList("wear1", Item::wearEntries());
    auto* lists = new QVBoxLayout;
    lists->addWidget(m_flags2);
    lists->addSpacing(8);
    lists->addWidget(label(tr("Wear"), frame));
    lists->addWidget(m_wear1);
    lists->addStretch(1);
    // The two check lists fill a third column that spans every row the inputs use.
    grid->addLayout(lists, 0, 2, row, 1);
    return frame;
}

QWidget* Itemmanager::buildTabs()
{
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("SSTab2"));

    // "Rüstung"
    auto* armor = new QWidget(m_tabs);
    auto* ag = new QGridLayout(armor);
    ag->addWidget(label(tr("Schutz:"), armor), 0, 0);
    const QString tips[5] = {tr("Schutz Nahkampf"), tr("Schutz Faustschläge"), tr("Schutz Geschoss"),
                             tr("Schutz Feuer"), tr("Schutz Magie")};
    // The five protection boxes form one array, Protection_0 to Protection_4, in the order of
    // their tool tips.
    for (int i = 0; i < 5; ++i) {
        ag->addWidget(lineEdit(Control::Protection, i, tips[i]), 1 + i, 1);
    }
    // Nahkampf spans two rows, standing beside both the melee box and the fist box.
    ag->addWidget(label(tr("Nahkampf"), armor), 1, 0, 2, 1);
    ag->addWidget(label(tr("Geschoss"), armor), 3, 0);
    ag->addWidget(label(tr("Feuer"), armor), 4, 0);
    ag->addWidget(label(tr("Magie"), armor), 5, 0);
    ag->addWidget(label(tr("Visual_Change"), armor), 6, 0);
    const QStringList meshes = ItemPickLists::read(ProgramFolder::file(ItemPickLists::visualChangeFile()));
    ag->addWidget(comboBox(Control::visual_change, meshes), 6, 1, 1, 2);
    ag->setRowStretch(7, 1);
    ag->setColumnStretch(2, 1);
    m_tabs->addTab(armor, tr("Rüstung"));

    // "Waffe"
    auto* weapon = new QWidget(m_tabs);
    auto* wl = new QVBoxLayout(weapon);
    auto* atr = new QGroupBox(tr("Atribute"), weapon);
    auto* atrGrid = new QGridLayout(atr);
    atrGrid->addWidget(label(tr("benötigt"), atr), 0, 0);
    atrGrid->addWidget(comboBox(Control::Cond_atr, Item::attributes()), 0, 1);
    atrGrid->addWidget(lineEdit(Control::Cond_value, 0), 0, 2);
    atrGrid->addWidget(label(tr("verändert"), atr), 1, 0);
    atrGrid->addWidget(comboBox(Control::Change_atr, Item::attributes()), 1, 1);
    atrGrid->addWidget(lineEdit(Control::Change_value, 0), 1, 2);
    auto* damage = new QGroupBox(tr("Schaden"), weapon);
    auto* dGrid = new QGridLayout(damage);
    dGrid->addWidget(comboBox(Control::DamageType, Item::damageTypes()), 0, 0, 1, 2);
    dGrid->addWidget(label(tr("Schaden"), damage), 1, 0);
    dGrid->addWidget(lineEdit(Control::DamageTotal, 0), 1, 1);
    dGrid->addWidget(label(tr("Reichweite"), damage), 2, 0);
    dGrid->addWidget(lineEdit(Control::range, 0), 2, 1);
    auto* special = new QGroupBox(tr("Spezial"), weapon);
    auto* sGrid = new QGridLayout(special);
    sGrid->addWidget(label(tr("Spel"), special), 0, 0);
    sGrid->addWidget(lineEdit(Control::Spel, 0), 0, 1);
    sGrid->addWidget(label(tr("Kreis"), special), 1, 0);
    sGrid->addWidget(comboBox(Control::Mag_Circle, Item::circles()), 1, 1);
    sGrid->addWidget(label(tr("Munition"), special), 2, 0);
    sGrid->addWidget(lineEdit(Control::Munition, 0), 2, 1);
    auto* lower = new QHBoxLayout;
    lower->addWidget(damage);
    lower->addWidget(special);
    wl->addWidget(atr);
    wl->addLayout(lower);
    wl->addStretch(1);
    m_tabs->addTab(weapon, tr("Waffe"));

    // "Benutzen"
    auto* use = new QWidget(m_tabs);
    auto* ug = new QGridLayout(use);
    const QString options[3] = {tr("Kein Effekt bei einer Benutzung"), tr("Equip Effekt"), tr("einmalige Benutzung")};
    // The buttons report options 1 to 3 to the model, and refresh ticks the one equal to option().
    // A model value outside 1..3 shows none ticked.
    for (int i = 0; i < 3; ++i) {
        m_option[i] = new QRadioButton(options[i], use);
        m_option[i]->setObjectName(QStringLiteral("Option1_%1").arg(i + 1));
        ug->addWidget(m_option[i], i, 0, 1, 2);
        connect(m_option[i], &QRadioButton::clicked, this,
                [this, i] { run([this, i] { m_model.Option1_Click(i + 1); }); });
    }
    ug->addWidget(label(tr("HP Bonus bei Nahrung"), use), 3, 0);
    ug->addWidget(lineEdit(Control::Nutrition, 0), 3, 1);
    ug->addWidget(label(tr("ScemeName"), use), 4, 0);
    ug->addWidget(comboBox(Control::ScemeName, Item::schemeNames()), 4, 1);
    ug->setRowStretch(5, 1);
    m_tabs->addTab(use, tr("Benutzen"));
    return m_tabs;
}

QWidget* Itemmanager::buildText()
{
    auto* frame = new QGroupBox(tr("Text"), this);
    frame->setObjectName(QStringLiteral("Frame2"));
    auto* grid = new QGridLayout(frame);
    grid->addWidget(label(tr("Was im Inventar steht:"), frame), 0, 0, 1, 4);
    grid->addWidget(lineEdit(Control::Description1, 0, tr("Description")), 1, 0, 1, 4);
    // Six TEXT and COUNT pairs, each bound to its own index 0 to 5 of TEXT1 and COUNT1.
    for (int i = 0; i < 6; ++i) {
        grid->addWidget(label(QStringLiteral("TEXT[%1]").arg(i), frame), 2 + i, 0);
        grid->addWidget(lineEdit(Control::TEXT1, i), 2 + i, 1);
        grid->addWidget(label(QStringLiteral("COUNT[%1]").arg(i), frame), 2 + i, 2);
        grid->addWidget(lineEdit(Control::COUNT1, i), 2 + i, 3);
    }
    grid->setColumnStretch(1, 3);
    grid->setColumnStretch(3, 2);
    return frame;
}

// ------------------------------------------------------------------ events

void Itemmanager::run(const std::function<void()>& event)
{
    // Events raised while refresh writes the widgets are dropped, so the model never receives its
    // own values back as input.
    if (m_syncing)
        return;
    event();
    refresh();
}

void Itemmanager::refresh()
{
    m_syncing = true;
    // The kind list first: refilling a combo box empties its text, which is set below.
    QStringList shown;
    // The kind list is refilled only when the model's kinds differ from the entries shown, because
    // clearing it also wipes the edit text that the bindings restore below.
    for (int i = 0; i < m_flags1->count(); ++i)
        shown << m_flags1->itemText(i);
    if (shown != m_model.kinds()) {
        m_flags1->clear();
        m_flags1->addItems(m_model.kinds());
    }
    // Each binding holds either a line edit or a combo box, and only a widget whose text differs
    // from the model is written.
    for (const TextBinding& b : m_bindings) {
        const QString text = m_model.text(b.control, b.index);
        if (b.edit && b.edit->text() != text) {
            // A replaced space keeps the caret where it was.
            const int caret = b.edit->cursorPosition();
            b.edit->setText(text);
            b.edit->setCursorPosition(qMin(caret, int(text.size())));
        } else if (b.combo && b.combo->currentText() != text) {
            b.combo->setEditText(text);
        }
    }
    for (int row = 0; row < m_flags2->count(); ++row)
        m_flags2->item(row)->setCheckState(m_model.checked(Item::CheckList::Flags2, row) ? Qt::Checked : Qt::Unchecked);
    for (int row = 0; row < m_wear1->count(); ++row)
        m_wear1->item(row)->setCheckState(m_model.checked(Item::CheckList::wear1, row) ? Qt::Checked : Qt::Unchecked);
    for (int i = 0; i < 3; ++i)
        m_option[i]->setChecked(m_model.option() == i + 1);
    // Ausgabe is replaced only when the model's generation counter has moved, so text edited in
    // Ausgabe survives changes to other inputs.
    if (m_shownGeneration != m_model.generation()) {
        m_shownGeneration = m_model.generation();
        m_ausgabe->setWholeText(m_model.output());
    }
    // Reset only after all widgets are written, so that user input reaches the model again.
    m_syncing = false;
}

void Itemmanager::Command1_Click()
{
    run([this] { m_model.Command1_Click(); });
}

void Itemmanager::Command2_Click()
{
    close();
}

void Itemmanager::Command3_Click()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    // The clipboard is cleared first, then given the whole editor text.
    clipboard->clear();
    clipboard->setText(m_ausgabe->wholeText());
}

void Itemmanager::Command4_Click()
{
    // Without an insert callback, OK only closes the window.
    if (m_ctx.insert)
        m_ctx.insert(m_ausgabe->wholeText());
    close();
}

void Itemmanager::Armor_Click()
{
    run([this] { m_model.Armor_Click(); });
}

void Itemmanager::weapon_Click()
{
    run([this] { m_model.weapon_Click(); });
}

void Itemmanager::food_Click()
{
    run([this] { m_model.food_Click(); });
}

// The base handler runs first. closed is emitted only for an accepted close, and only once, even
// if close is called again before the window is deleted.
void Itemmanager::closeEvent(QCloseEvent* e)
{
    QWidget::closeEvent(e);
    if (e->isAccepted() && !m_closed) {
        m_closed = true;
        emit closed();
    }
}
