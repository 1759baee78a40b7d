/*
 * Builds the editor's small dialogs in code: go to line, find and find-replace, the macro-number
 * prompt and editor properties. FindReplaceDialog keeps the editor pointer and calls its search
 * functions on each button click, reporting a miss or the replace count through Prompts. The other
 * dialogs only hold values that are read back through their getters. EditorPropertiesDialog works
 * on its own copy of the colour list, and setColour updates an entry and its button's swatch
 * together.
 */
#include "editor/editordialogs.h"

#include "widgets/prompts.h"
#include "editor/scripteditor.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QIcon>
#include <QPixmap>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

GotoLineDialog::GotoLineDialog(int lineCount, int current, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("GotoLineDialog"));
    setWindowTitle(tr("Gehe zu Zeile"));
    auto* form = new QFormLayout;
    m_line = new QSpinBox(this);
    m_line->setObjectName(QStringLiteral("Zeile"));
    // A lineCount of 0 or less still gives the range 1..1, and the current line is clamped into
    // it, e.g. current 0 with 50 lines shows 1.
    m_line->setRange(1, std::max(1, lineCount));
    m_line->setValue(std::clamp(current, 1, std::max(1, lineCount)));
    // Selecting the number lets the user type a new line over it at once.
    m_line->selectAll();
    form->addRow(tr("Zeilennummer (1 - %1):").arg(std::max(1, lineCount)), m_line);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(tr("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(tr("Abbrechen"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* v = new QVBoxLayout(this);
    v->addLayout(form);
    v->addWidget(buttons);
}

int GotoLineDialog::line() const
{
    return m_line->value();
}

FindReplaceDialog::FindReplaceDialog(ScriptEditor* editor, bool replace, QWidget* parent)
    : QDialog(parent ? parent : editor)
    , m_editor(editor)
{
    setObjectName(replace ? QStringLiteral("ReplaceDialog") : QStringLiteral("FindDialog"));
    setWindowTitle(replace ? tr("Suchen & Ersetzen") : tr("Suchen"));
    auto* form = new QFormLayout;
    m_what = new QLineEdit(this);
    m_what->setObjectName(QStringLiteral("Suchbegriff"));
    const QString sel = editor->selText();
    // Only a selection without \n or \r seeds the search text; a multi-line selection leaves the
    // field empty.
    if (!sel.contains(u'\n') && !sel.contains(u'\r'))
        m_what->setText(sel);
    form->addRow(tr("Suchen nach:"), m_what);
    if (replace) {
        m_with = new QLineEdit(this);
        m_with->setObjectName(QStringLiteral("Ersetzen"));
        form->addRow(tr("Ersetzen durch:"), m_with);
    }
    m_case = new QCheckBox(tr("Groß-/Kleinschreibung beachten"), this);
    m_word = new QCheckBox(tr("Nur ganze Wörter"), this);
    m_up = new QCheckBox(tr("Rückwärts suchen"), this);
    auto* find = new QPushButton(tr("Weitersuchen"), this);
    find->setDefault(true);
    connect(find, &QPushButton::clicked, this, &FindReplaceDialog::findClicked);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(find);
    // m_with exists only in this mode, and replaceClicked and replaceAllClicked, its only users,
    // are connected only here.
    if (replace) {
        // Hidden, the backward box stays unchecked, so findClicked searches forward in replace
        // mode; replaceNext takes no direction at all.
        m_up->hide();
        auto* one = new QPushButton(tr("Ersetzen"), this);
        auto* all = new QPushButton(tr("Alle ersetzen"), this);
        connect(one, &QPushButton::clicked, this, &FindReplaceDialog::replaceClicked);
        connect(all, &QPushButton::clicked, this, &FindReplaceDialog::replaceAllClicked);
        buttons->addWidget(one);
        buttons->addWidget(all);
    }
    auto* close = new QPushButton(tr("Schließen"), this);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    buttons->addWidget(close);
    buttons->addStretch();
    auto* left = new QVBoxLayout;
    left->addLayout(form);
    left->addWidget(m_case);
    left->addWidget(m_word);
    left->addWidget(m_up);
    left->addStretch();
    auto* h = new QHBoxLayout(this);
    h->addLayout(left, 1);
    h->addLayout(buttons);
}

void FindReplaceDialog::notFound()
{
    Prompts::instance().message(this, tr("Der Suchbegriff \"%1\" wurde nicht gefunden.").arg(m_what->text()),
                                windowTitle(), Prompts::Icon::Information);
}

void FindReplaceDialog::findClicked()
{
    // The last argument is the forward flag, so an unchecked Rückwärts box searches forward.
    if (!m_editor->findNext(m_what->text(), m_case->isChecked(), m_word->isChecked(), !m_up->isChecked()))
        notFound();
}

void FindReplaceDialog::replaceClicked()
{
    if (!m_editor->replaceNext(m_what->text(), m_with->text(), m_case->isChecked(), m_word->isChecked()))
        notFound();
}

void FindReplaceDialog::replaceAllClicked()
{
    const int n = m_editor->replaceAllText(m_what->text(), m_with->text(), m_case->isChecked(), m_word->isChecked());
    // The count is reported even when it is 0, so no separate not-found message appears.
    Prompts::instance().message(this, tr("%1 Stelle(n) ersetzt.").arg(n), windowTitle(), Prompts::Icon::Information);
}

int askMacroNumber(QWidget* parent, int proposed)
{
    QDialog dlg(parent);
    dlg.setObjectName(QStringLiteral("MacroNumberDialog"));
    dlg.setWindowTitle(QObject::tr("Makro speichern"));
    auto* spin = new QSpinBox(&dlg);
    spin->setRange(1, ScriptEditor::kMacroCount);
    // The proposed number is clamped into 1..kMacroCount, e.g. 0 shows 1.
    spin->setValue(std::clamp(proposed, 1, ScriptEditor::kMacroCount));
    auto* form = new QFormLayout;
    form->addRow(QObject::tr("Aufzeichnung speichern als Makro (1 - 10):"), spin);
    auto* buttons = new QDialogButtonBox(&dlg);
    buttons->addButton(QObject::tr("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QObject::tr("Verwerfen"), QDialogButtonBox::RejectRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    auto* v = new QVBoxLayout(&dlg);
    v->addLayout(form);
    v->addWidget(buttons);
    // Verwerfen and closing the window both reject and give 0, which lies outside the spin range
    // and so tells a cancel apart from any number.
    return dlg.exec() == QDialog::Accepted ? spin->value() : 0;
}

EditorPropertiesDialog::EditorPropertiesDialog(int fontSize, int tabWidth, const QList<Colour>& colours,
                                               QWidget* parent)
    : QDialog(parent)
    , m_colours(colours)
{
    setObjectName(QStringLiteral("EditorPropertiesDialog"));
    setWindowTitle(tr("Eigenschaften"));
    m_font = new QSpinBox(this);
    m_font->setRange(6, 48);
    // Incoming values outside the spin ranges are clamped, e.g. font size 72 shows 48 and tab
    // width 0 shows 1.
    m_font->setValue(std::clamp(fontSize, 6, 48));
    m_tab = new QSpinBox(this);
    m_tab->setRange(1, 16);
    m_tab->setValue(std::clamp(tabWidth, 1, 16));
    auto* form = new QFormLayout;
    form->addRow(tr("Schriftgröße:"), m_font);
    form->addRow(tr("Tabulatorbreite:"), m_tab);
    QGroupBox* group = nullptr;
    if (!m_colours.isEmpty()) {
        group = new QGroupBox(tr("Farben der Hervorhebung"), this);
        auto* grid = new QGridLayout(group);
        for (int i = 0; i < m_colours.size(); ++i) {
            auto* b = new QPushButton(group);
            b->setObjectName(QStringLiteral("Farbe_%1").arg(i));
            b->setToolTip(tr("Farbe wählen"));
            b->setFixedWidth(60);
            // Each lambda captures its own index, so a click opens the colour dialog for that
            // entry.
            connect(b, &QPushButton::clicked, this, [this, i] { chooseColour(i); });
            // The button is appended before setColour below, because setColour looks it up by
            // index to paint the swatch.
            m_colourButtons << b;
            // Two columns of caption and button.
            const int row = i % ((m_colours.size() + 1) / 2);
            const int col = i < (m_colours.size() + 1) / 2 ? 0 : 2;
            grid->addWidget(new QLabel(m_colours[i].caption + u':', group), row, col);
            grid->addWidget(b, row, col + 1);
            setColour(i, m_colours[i].colour);
        }
    }
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(tr("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(tr("Abbrechen"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* v = new QVBoxLayout(this);
    v->addLayout(form);
    if (group)
        v->addWidget(group);
    v->addWidget(buttons);
}

QList<QColor> EditorPropertiesDialog::colours() const
{
    QList<QColor> out;
    for (const Colour& c : m_colours)
        out << c.colour;
    return out;
}

void EditorPropertiesDialog::setColour(int i, const QColor& colour)
{
    // Out-of-range indexes and invalid colours are ignored, so an invalid colour from a cancelled
    // colour dialog changes nothing.
    if (i < 0 || i >= m_colours.size() || !colour.isValid())
        return;
    m_colours[i].colour = colour;
    // When no button exists for i, the colour is still stored but no swatch is drawn.
    QPushButton* b = m_colourButtons.value(i);
    if (!b)
        return;
    // The swatch is a 40x14 pixmap filled with the colour and shown at full size as the button's
    // icon.
    QPixmap swatch(40, 14);
    swatch.fill(colour);
    b->setIcon(QIcon(swatch));
    b->setIconSize(swatch.size());
}

void EditorPropertiesDialog::chooseColour(int i)
{
    // value(i) gives a default entry for a bad index instead of failing. getColor returns an
    // invalid colour on cancel, which the check below drops.
    const QColor c = QColorDialog::getColor(m_colours.value(i).colour, this, m_colours.value(i).caption);
    if (c.isValid())
        setColour(i, c);
}

int EditorPropertiesDialog::fontSize() const
{
    return m_font->value();
}

int EditorPropertiesDialog::tabWidth() const
{
    return m_tab->value();
}
