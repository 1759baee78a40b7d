/*
 * Builds the dialog generator window: an Instance page with text fields, check boxes and a
 * condition frame; a Befehle page with one sub-tab per choice, holding speaker lists and dialog
 * lines; and an Ausgabe page that shows the generated text in a ScriptEditor. Every input widget
 * comes from makeControl, which files it under its control key and passes each edit on to m_model,
 * so the model holds the state and the widgets mirror it. Switching the outer tab asks the model
 * to open that tab and, when it agrees, puts the model's text into Ausgabe and shows its errors.
 * OK writes the edited Ausgabe text back into the model and hands it and the names to the
 * context's callbacks, then closes.
 */
#include "editors/dialogmanager.h"

#include "widgets/prompts.h"
#include "editor/scripteditor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <limits>

using Field = DialogModel::Field;
using Control = DialogModel::Control;

namespace {

// The caption of a check box.
QString checkCaption(Field f)
{
    // Only check-box fields have a caption; any other field gets an empty one.
    switch (f) {
    case Field::Permanent:
        return QObject::tr("Permanent");
    case Field::Important:
        return QObject::tr("Important");
    case Field::If_know:
        return QObject::tr("Npc_KnowsInfo");
    case Field::If_Has:
        return QObject::tr("Npc_HasItems");
    case Field::If_Variable:
        return QObject::tr("Variable");
    case Field::If_andere:
        return QObject::tr("Andere");
    default:
        return {};
    }
}

// The object name is set only when one is given, so unnamed captions keep Qt's default empty name.
QLabel* caption(const QString& text, QWidget* parent, const QString& name = {})
{
    auto* l = new QLabel(text, parent);
    if (!name.isEmpty())
        l->setObjectName(name);
    return l;
}

} // namespace

// Form_Load runs last, so every widget, the Ausgabe editor and the connections it relies on
// already exist.
Dialogmanager::Dialogmanager(Context context, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_ctx(std::move(context))
{
    setObjectName(QStringLiteral("Dialogmanager"));
    setWindowTitle(tr("Dialogmanager"));

    m_sstab1 = new QTabWidget(this);
    m_sstab1->setObjectName(QStringLiteral("SSTab1"));
    m_sstab1->addTab(buildInstanceTab(), tr("Instance"));
    m_sstab1->addTab(buildBefehleTab(), tr("Befehle"));
    m_ausgabe = new ScriptEditor(m_sstab1);
    m_ausgabe->setObjectName(QStringLiteral("Ausgabe"));
    m_sstab1->addTab(m_ausgabe, tr("Ausgabe"));

    m_ok = new QPushButton(tr("OK"), this);
    m_ok->setObjectName(QStringLiteral("OK"));
    m_abbrechen = new QPushButton(tr("Abbrechen"), this);
    m_abbrechen->setObjectName(QStringLiteral("Abbrechen"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_abbrechen);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_sstab1, 1);
    layout->addLayout(buttons);

    // SSTab1_Click casts the new index straight to DialogModel::Tab, so the order of the addTab
    // calls above decides which tab value is opened.
    connect(m_sstab1, &QTabWidget::currentChanged, this, &Dialogmanager::SSTab1_Click);
    connect(m_ok, &QPushButton::clicked, this, &Dialogmanager::OK_Click);
    connect(m_abbrechen, &QPushButton::clicked, this, &Dialogmanager::Abbrechen_Click);

    // Fixed size: what the pages need, and room for the generated text.
    setFixedSize(sizeHint().expandedTo(QSize(720, 560)));

    Form_Load();
}

// The widget kind comes from DialogModel::kindOf, not from the caller. Each lambda captures c by
// value, so an edit is stored for exactly that field and index. w is used after the switch without
// a check, so every field passed here needs one of the three kinds.
QWidget* Dialogmanager::makeControl(Control c, QWidget* parent)
{
    QWidget* w = nullptr;
    switch (DialogModel::kindOf(c.field)) {
    case DialogModel::Kind::Text: {
        auto* edit = new QLineEdit(parent);
        // A text box holds as much as is typed or pasted.
        edit->setMaxLength(std::numeric_limits<int>::max());
        connect(edit, &QLineEdit::textChanged, this, [this, c](const QString& text) {
            m_model.setText(c, text);
            // The model already has the new text when the quote captions are refreshed.
            if (c.field == Field::Text1)
                Text1_Change();
        });
        w = edit;
        break;
    }
    case DialogModel::Kind::Check: {
        auto* box = new QCheckBox(checkCaption(c.field), parent);
        connect(box, &QCheckBox::toggled, this, [this, c](bool on) {
            m_model.setChecked(c, on);
            // The model stores the state before the description caption's enabled state is worked
            // out again.
            if (c.field == Field::Important)
                Important_Click();
        });
        w = box;
        break;
    }
    case DialogModel::Kind::List: {
        auto* list = new QComboBox(parent);
        // The item order fixes what an index means: index 1 is OtherSelf, and any other index (0,
        // or -1 when the list is cleared) maps to SelfOther.
        for (auto s : {DialogModel::Speaker::SelfOther, DialogModel::Speaker::OtherSelf})
            list->addItem(DialogModel::speakerText(s));
        connect(list, &QComboBox::currentIndexChanged, this, [this, c](int index) {
            m_model.setSpeaker(c, index == 1 ? DialogModel::Speaker::OtherSelf : DialogModel::Speaker::SelfOther);
        });
        w = list;
        break;
    }
    }
    w->setObjectName(DialogModel::objectName(c));
    // Filing the widget under key(c) is what lets widgetOf find it later, as Form_Load does for
    // the SO lists.
    m_widgets.insert(key(c), w);
    return w;
}

QWidget* Dialogmanager::buildInstanceTab()
{
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    // Every control on this page has index 0. makeControl picks the widget kind, whatever the
    // lambda is called, so Permanent and Important get the kind the model gives them.
    auto text = [&](Field f) { return makeControl({f, 0}, page); };

    grid->addWidget(caption(tr("Name des NPCs"), page), 0, 0);
    grid->addWidget(text(Field::person), 0, 1);
    grid->addWidget(caption(tr("Instance des NPCs"), page), 0, 2);
    grid->addWidget(text(Field::Instance), 0, 3);
    grid->addWidget(caption(tr("Name des Dialogs"), page), 1, 0);
    grid->addWidget(text(Field::DiaName), 1, 1);
    grid->addWidget(caption(tr("nr"), page), 1, 2);
    grid->addWidget(text(Field::nr), 1, 3);
    grid->addWidget(text(Field::Permanent), 2, 1);
    grid->addWidget(text(Field::Important), 2, 3);

    // The description between two captions that show its quotes.
    m_descriptionCaption = caption(tr("Desciption"), page, QStringLiteral("DescriptionCaption"));
    m_quoteLeft = caption(QString(), page, QStringLiteral("QuoteLeft"));
    m_quoteRight = caption(QString(), page, QStringLiteral("QuoteRight"));
    for (QLabel* q : {m_quoteLeft, m_quoteRight}) {
        // Each quote label is one double quote wide plus 4 pixels, so the description field takes
        // the rest of the row.
        q->setFixedWidth(q->fontMetrics().horizontalAdvance(u'"') + 4);
        q->setAlignment(Qt::AlignCenter);
    }
    auto* description = new QHBoxLayout;
    description->setSpacing(2);
    description->addWidget(m_quoteLeft);
    description->addWidget(text(Field::Text1), 1);
    description->addWidget(m_quoteRight);
    grid->addWidget(m_descriptionCaption, 3, 0);
    grid->addLayout(description, 3, 1, 1, 3);

    auto* frame = new QGroupBox(tr("_Condition"), page);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto* cond = new QGridLayout(frame);
    auto inFrame = [&](Field f) { return makeControl({f, 0}, frame); };
    cond->addWidget(inFrame(Field::If_know), 0, 0);
    cond->addWidget(inFrame(Field::Info), 0, 1, 1, 3);
    cond->addWidget(inFrame(Field::If_Has), 1, 0);
    cond->addWidget(inFrame(Field::item), 1, 1);
    auto* anzahl = caption(tr("Anzahl:"), frame, QStringLiteral("AnzahlCaption"));
    anzahl->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cond->addWidget(anzahl, 1, 2);
    cond->addWidget(inFrame(Field::ItemAnzahl), 1, 3);
    cond->addWidget(inFrame(Field::If_Variable), 2, 0);
    cond->addWidget(inFrame(Field::Variable), 2, 1, 1, 3);
    cond->addWidget(inFrame(Field::If_andere), 3, 0);
    cond->addWidget(inFrame(Field::Ueberpruefung), 3, 1, 1, 3);
    cond->setColumnStretch(1, 3);
    cond->setColumnStretch(3, 1);
    grid->addWidget(frame, 4, 0, 1, 4);

    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(5, 1);
    return page;
}

QWidget* Dialogmanager::buildBefehleTab()
{
    auto* holder = new QWidget;
    m_sstab2 = new QTabWidget(holder);
    m_sstab2->setObjectName(QStringLiteral("SSTab2"));
    // The width is worked out once from the widest caption plus 8 pixels and used on every page.
    const int firstColumn = QFontMetrics(font()).horizontalAdvance(tr("Description der Choice:")) + 8;
    for (int p = 0; p < DialogModel::kPages; ++p) {
        auto* page = new QWidget;
        auto* grid = new QGridLayout(page);
        grid->addWidget(caption(tr("Die choice Endung:"), page), 0, 0);
        grid->addWidget(makeControl({Field::choice, p}, page), 0, 1);
        // Page 0, the Info tab, has no choice description; only pages 1 and up get a Choice_text
        // field.
        if (p > 0) {
            grid->addWidget(caption(tr("Description der Choice:"), page), 1, 0);
            grid->addWidget(makeControl({Field::Choice_text, p}, page), 1, 1);
        }
        for (int i = 0; i < DialogModel::kLinesPerPage; ++i) {
            const int n = p * DialogModel::kLinesPerPage + i;
            grid->addWidget(makeControl({Field::SO, n}, page), 2 + i, 0);
            grid->addWidget(makeControl({Field::Dialog, n}, page), 2 + i, 1);
        }
        // The same first column on every page, so the lines stay in place when the
        // page changes.
        grid->setColumnMinimumWidth(0, firstColumn);
        grid->setColumnStretch(1, 1);
        // The row after the last line takes the spare height, which keeps the lines at the top.
        grid->setRowStretch(2 + DialogModel::kLinesPerPage, 1);
        m_sstab2->addTab(page, p == 0 ? tr("Info") : tr("Choice %1").arg(p));
    }
    auto* l = new QVBoxLayout(holder);
    l->addWidget(m_sstab2);
    return holder;
}

void Dialogmanager::Form_Load()
{
    // The callback is optional. When it is set, it gets the Ausgabe editor before any other setup.
    if (m_ctx.useDaedalus)
        m_ctx.useDaedalus(m_ausgabe);
    for (int n = 0; n < DialogModel::kLines; ++n)
        if (auto* list = qobject_cast<QComboBox*>(widgetOf({Field::SO, n})))
            list->setCurrentIndex(0);
    // These two calls bring the quote captions and the description caption in line with the
    // model's starting state.
    Text1_Change();
    Important_Click();
    m_sstab2->setCurrentIndex(0);
    m_sstab1->setCurrentIndex(int(DialogModel::Tab::Instance));
    // The model is told directly, because setCurrentIndex raises no currentChanged when that tab
    // is already current.
    m_model.openTab(DialogModel::Tab::Instance);
}

void Dialogmanager::SSTab1_Click(int index)
{
    // QTabWidget reports -1 when it has no current tab.
    if (index < 0)
        return;
    QStringList errors;
    // When the model refuses, the function returns before the editor is touched: the Ausgabe text
    // stays as it was and no errors are shown.
    if (!m_model.openTab(DialogModel::Tab(index), &errors))
        return;
    // setWholeText starts a fresh undo history and raises no textChangedByUser.
    m_ausgabe->setWholeText(m_model.ausgabe());
    // One critical message box is shown for each error, after the new text is in place.
    for (const QString& e : errors)
        Prompts::instance().message(this, e, QString(), Prompts::Icon::Critical);
}

void Dialogmanager::Text1_Change()
{
    m_quoteLeft->setText(m_model.quoteCaption());
    m_quoteRight->setText(m_model.quoteCaption());
}

void Dialogmanager::Important_Click()
{
    m_descriptionCaption->setEnabled(m_model.descriptionCaptionEnabled());
}

void Dialogmanager::OK_Click()
{
    // The text as it stands in Ausgabe: the text last generated, with the user's edits.
    m_model.setAusgabe(m_ausgabe->wholeText());
    // The text is read back from the model, so whatever setAusgabe does to it applies to what is
    // passed on.
    const QString text = m_model.ausgabe();
    // An empty text (the tab was never opened) leaves the document and its selection
    // alone; the main window comes back when this window closes.
    if (!text.isEmpty() && m_ctx.setDialog)
        m_ctx.setDialog(text);
    // The names are recorded even when the text is empty and no dialog was set.
    if (m_ctx.recordNames)
        m_ctx.recordNames(m_model.instanceName(), m_model.conditionName(), m_model.infoName());
    if (m_ctx.buildDefinitions)
        m_ctx.buildDefinitions();
    close();
}

void Dialogmanager::Abbrechen_Click()
{
    // Cancel closes without writing Ausgabe into the model or calling any callback.
    close();
}
