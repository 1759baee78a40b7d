/*
 * Attaches the widget-free completion logic to real widgets and to two Scintilla popups: the list
 * at the caret and the call tip. Adapters put a QListWidget, QComboBox or ScriptEditor behind the
 * CompletionList and CompletionEditor interfaces, so WordCompletion drives them unchanged. On
 * key-up the suppression flag is refreshed, WordCompletion updates the list Vorschlag, and the
 * caret list is then rebuilt from Vorschlag's items, so it mirrors that list. Typing "(" after a
 * known function name opens the call tip; m_tipFrom >= 0 marks it live, and later characters and
 * UI updates move its highlight until ")", a far caret move or Escape cancels it.
 */
#include "knowledge/completioncontroller.h"

#include "editor/lexer.h"
#include "editor/scripteditor.h"
#include "knowledge/highlighting.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>

namespace {

// Sorts without regard to case, as the list box does.
class SuggestionItem : public QListWidgetItem {
public:
    using QListWidgetItem::QListWidgetItem;
    // Used when the list widget sorts its own items; compares the texts without regard to letter
    // case.
    bool operator<(const QListWidgetItem& other) const override
    {
        return text().compare(other.text(), Qt::CaseInsensitive) < 0;
    }
};

class ListWidgetList : public CompletionList {
public:
    explicit ListWidgetList(QListWidget* w) : m_w(w) {}
    int count() const override { return m_w ? m_w->count() : 0; }
    QString itemText(int i) const override
    {
        const QListWidgetItem* it = m_w ? m_w->item(i) : nullptr;
        return it ? it->text() : QString();
    }
    void removeItem(int i) override
    {
        if (m_w)
            delete m_w->takeItem(i);
    }
    void clear() override
    {
        if (m_w)
            m_w->clear();
    }
    void addItem(const QString& word) override
    {
        if (!m_w)
            return;
        // Behind every item that does not sort after the word.
        int lo = 0, hi = m_w->count();
        while (lo < hi) {
            const int mid = (lo + hi) / 2;
            if (m_w->item(mid)->text().compare(word, Qt::CaseInsensitive) <= 0)
                lo = mid + 1;
            else
                hi = mid;
        }
        m_w->insertItem(lo, new SuggestionItem(word));
    }
    void selectFirst() override
    {
        if (m_w && m_w->count() > 0)
            m_w->setCurrentRow(0);
    }
    QString selectedText() const override
    {
        if (!m_w)
            return {};
        // The current item can exist without being selected; only a selected one counts as a
        // suggestion.
        const QListWidgetItem* it = m_w->currentItem();
        return it && it->isSelected() ? it->text() : QString();
    }

private:
    // A QPointer, so after the list widget is destroyed count() reads 0 and itemText() reads empty
    // instead of touching freed memory.
    QPointer<QListWidget> m_w;
};

class ComboList : public CompletionList {
public:
    // The box is used without null checks; the free completionFilter overload below returns before
    // building one for a null box.
    explicit ComboList(QComboBox* b) : m_b(b) {}
    int count() const override { return m_b->count(); }
    QString itemText(int i) const override { return m_b->itemText(i); }
    void removeItem(int i) override { m_b->removeItem(i); }
    void clear() override { m_b->clear(); }
    // Appends, so the combo box keeps insertion order rather than sorting.
    void addItem(const QString& word) override { m_b->addItem(word); }
    void selectFirst() override
    {
        m_b->setCurrentIndex(0);
        // An editable box shows the first word in its edit field, so the suggestion appears as the
        // typed text.
        if (m_b->isEditable())
            m_b->setEditText(m_b->itemText(0));
    }
    QString selectedText() const override { return m_b->currentText(); }

private:
    QComboBox* m_b;
};

} // namespace

class CompletionController::EditorAdapter : public CompletionEditor {
public:
    explicit EditorAdapter(ScriptEditor* e) : m_e(e) {}
    int selStart() const override { return m_e ? m_e->selStart() : 0; }
    // Scintilla addresses UTF-8 bytes, so both character offsets are turned into byte positions
    // first. The buffer has one spare byte for the terminating NUL that SCI_GETTEXTRANGE writes,
    // and truncate drops it. Example: text "äbc", from 0, len 2: b0 = 0, b1 = 3 (ä takes two
    // bytes), a 4-byte buffer, "äb" returned.
    QString textRange(int from, int len) const override
    {
        if (!m_e || len <= 0)
            return {};
        const qint64 b0 = m_e->toBytePos(from);
        const qint64 b1 = m_e->toBytePos(from + len);
        if (b1 <= b0)
            return {};
        QByteArray buf(b1 - b0 + 1, '\0');
        m_e->SendScintilla(QsciScintillaBase::SCI_GETTEXTRANGE, int(b0), int(b1), buf.data());
        buf.truncate(b1 - b0);
        return QString::fromUtf8(buf);
    }
    void setSelection(int start, int end) override
    {
        if (m_e)
            m_e->setSelection(start, end);
    }
    void replaceSelection(const QString& text) override
    {
        if (m_e)
            m_e->setSelText(text);
    }

private:
    QPointer<ScriptEditor> m_e;
};

// Gives the controller's nested ListAdapter name the ListWidgetList behaviour unchanged.
class CompletionController::ListAdapter : public ListWidgetList {
public:
    using ListWidgetList::ListWidgetList;
};

// Member order matters: m_completion holds references to both adapters, which are declared and so
// built before it.
CompletionController::CompletionController(ScriptEditor* editor, QListWidget* list, QObject* parent)
    : QObject(parent)
    , m_editor(editor)
    , m_list(list)
    , m_editorAdapter(std::make_unique<EditorAdapter>(editor))
    , m_listAdapter(std::make_unique<ListAdapter>(list))
    , m_completion(std::make_unique<WordCompletion>(*m_editorAdapter, *m_listAdapter))
{
    // Keeps a pointer to the singleton's word list rather than a copy.
    m_completion->setWords(&Highlighting::instance().completionWords());
    if (editor) {
        connect(editor, &ScriptEditor::keyDown, this, &CompletionController::Ausgabe_KeyDown);
        connect(editor, &ScriptEditor::keyUp, this, &CompletionController::Ausgabe_KeyUp);
    }
    if (list)
        connect(list, &QListWidget::itemDoubleClicked, this, &CompletionController::Vorschlag_DblClick);
    if (editor) {
        connect(editor, &QsciScintillaBase::SCN_CHARADDED, this, &CompletionController::charAdded);
        // UPDATEUI also fires on caret moves by mouse or arrow keys, so the tip's highlighted
        // parameter follows them, not just typed characters.
        connect(editor, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int) {
            if (m_tipFrom >= 0)
                updateCallTip();
        });
        // When the popup is closed or a word chosen, m_caretWords is cleared so the next key-up
        // rebuilds the list instead of treating it as still open.
        connect(editor, &QsciScintillaBase::SCN_AUTOCCANCELLED, this, [this] { m_caretWords.clear(); });
        connect(editor, qOverload<const char*, int>(&QsciScintillaBase::SCN_AUTOCSELECTION), this, [this] {
            m_caretWords.clear();
        });
    }
}

CompletionController::~CompletionController() = default;

QLabel* CompletionController::parameterLabel() const
{
    return m_parameter;
}

void CompletionController::setParameterLabel(QLabel* label)
{
    m_parameter = label;
    if (label)
        label->installEventFilter(this);
}

void CompletionController::setSuppressAction(QAction* action)
{
    QPointer<QAction> a(action);
    // The QPointer makes suppression read false once the action is destroyed.
    m_suppressed = [a] { return a && a->isChecked(); };
}

void CompletionController::Ausgabe_KeyDown(int keyCode)
{
    // 27 is the Windows code of Escape; the tip is cancelled before WordCompletion sees the key.
    if (keyCode == 27)
        cancelCallTip(); // Escape closes the tip for good
    m_completion->keyDown(keyCode);
}

void CompletionController::Ausgabe_KeyUp(int keyCode)
{
    // Re-read on every key-up; with no source set completion is never suppressed.
    m_completion->setSuppressed(m_suppressed && m_suppressed());
    m_completion->keyUp(keyCode);
    // Runs after WordCompletion has updated Vorschlag, because the caret list copies Vorschlag's
    // items; skipped while a suggestion is being inserted.
    if (m_caretList && !m_completion->suppressed() && !m_completion->keyBusy())
        updateCaretList(keyCode);
}

// ---------------------------------------------------------------- the list at the caret

void CompletionController::setCaretList(bool on)
{
    m_caretList = on;
    if (!on)
        cancelCaretList();
}

QStringList CompletionController::caretListShown() const
{
    // Scintilla may close the popup itself (autohide, accept), so its state is asked rather than
    // trusting m_caretWords.
    if (!m_editor || !m_editor->SendScintilla(QsciScintillaBase::SCI_AUTOCACTIVE))
        return {};
    return m_caretWords;
}

void CompletionController::cancelCaretList()
{
    if (m_editor && m_editor->SendScintilla(QsciScintillaBase::SCI_AUTOCACTIVE))
        m_editor->SendScintilla(QsciScintillaBase::SCI_AUTOCCANCEL);
    m_caretWords.clear();
}

bool CompletionController::inCommentOrString(int pos) const
{
    if (!m_editor || pos <= 0)
        return false;
    using B = QsciScintillaBase;
    auto* lex = qobject_cast<DefinitionLexer*>(m_editor->lexer());
    if (!lex)
        return false;
    // The styling may lag behind the typing: style what is not styled yet up to the
    // caret (from where the styling stopped, not from the text's start). The lexer is
    // asked directly: SCI_COLOURISE would also repaint the whole editor on every key,
    // while the lexer's own styling repaints only what changed colour.
    const qint64 byte = m_editor->toBytePos(pos);
    const long styled = m_editor->SendScintilla(B::SCI_GETENDSTYLED);
    if (styled < byte)
        lex->styleText(int(styled), int(byte));
    // The style is read at the character before pos, i.e. the one just typed.
    const long charStart = m_editor->SendScintilla(B::SCI_POSITIONBEFORE, static_cast<unsigned long>(byte));
    const int style = int(m_editor->SendScintilla(B::SCI_GETSTYLEAT, static_cast<unsigned long>(charStart)));
    // Style numbers are lexer group indices plus one; style 3 means group 2, and style 0 or an
    // unknown number counts as neither comment nor string.
    const int group = style - 1;
    if (group < 0 || group >= lex->definition().groups.size())
        return false;
    const QString& name = lex->definition().groups[group].name;
    return name == QLatin1String("Line Comments") || name == QLatin1String("Comments") || name == QLatin1String("Strings");
}

void CompletionController::updateCaretList(int key)
{
    if (!m_editor)
        return;
    using B = QsciScintillaBase;
    switch (Completion::classifyKey(key)) {
    case Completion::KeyKind::Other:
        return;
    case Completion::KeyKind::EndsWord:
        // Keys that move in the open list, or accept or leave it, are the list's own.
        if (key == 9 || key == 13 || key == 27 || (key >= 33 && key <= 36) || key == 38 || key == 40)
            return;
        cancelCaretList();
        return;
    case Completion::KeyKind::Word:
        break;
    }
    const int caret = m_editor->selStart();
    // A selection, or a caret inside a comment or string, closes the list.
    if (m_editor->selLength() > 0 || inCommentOrString(caret)) {
        cancelCaretList();
        return;
    }
    QStringList items;
    for (int i = 0; m_list && i < m_list->count(); ++i)
        items << m_list->item(i)->text();
    const QStringList words = Completion::caretListWords(items);
    // Clamped at 0 so a caret near the text's start does not read before offset 0.
    const int from = std::max(0, caret - Completion::kWindow);
    const QString prefix = Completion::prefixOf(m_editor->textRange(from, caret));
    // Nothing to offer, or only the word as it stands: no list (Enter stays a line break).
    if (words.isEmpty() || prefix.isEmpty()
        || (words.size() == 1 && words.first().compare(prefix, Qt::CaseInsensitive) == 0)) {
        cancelCaretList();
        return;
    }
    // Same words and the popup still open: Scintilla narrows it while typing, so showing it again
    // would only flicker.
    if (words == m_caretWords && m_editor->SendScintilla(B::SCI_AUTOCACTIVE))
        return; // the open list follows the typing itself
    // The list replaces the word typed so far: its length in Scintilla's bytes.
    const long prefixBytes = long(m_editor->toBytePos(caret) - m_editor->toBytePos(caret - int(prefix.size())));
    // The words are joined with the same character that SCI_AUTOCSETSEPARATOR is given next; the
    // two must agree.
    const QByteArray joined = words.join(QChar(0x1E)).toUtf8();
    m_editor->SendScintilla(B::SCI_AUTOCSETSEPARATOR, 0x1EUL);
    m_editor->SendScintilla(B::SCI_AUTOCSETTYPESEPARATOR, 0x1DUL);
    m_editor->SendScintilla(B::SCI_AUTOCSETIGNORECASE, 1UL);
    // Custom order keeps the words in Vorschlag's order instead of requiring them presorted.
    m_editor->SendScintilla(B::SCI_AUTOCSETORDER, static_cast<unsigned long>(B::SC_ORDER_CUSTOM));
    // Autohide closes the popup once no word matches; choose-single off means a lone match is
    // still shown, not inserted.
    m_editor->SendScintilla(B::SCI_AUTOCSETAUTOHIDE, 1UL);
    m_editor->SendScintilla(B::SCI_AUTOCSETCHOOSESINGLE, 0UL);
    m_editor->SendScintilla(B::SCI_AUTOCSETMAXHEIGHT, 10UL);
    m_editor->SendScintilla(B::SCI_AUTOCSHOW, static_cast<uintptr_t>(prefixBytes), joined.constData());
    m_caretWords = words;
}

// ---------------------------------------------------------------- call tips

QString CompletionController::callTipShown() const
{
    // Both the live flag and Scintilla's own state must hold; a tip Scintilla closed reads as
    // none.
    if (!m_editor || m_tipFrom < 0 || !m_editor->SendScintilla(QsciScintillaBase::SCI_CALLTIPACTIVE))
        return {};
    return m_tip.text;
}

void CompletionController::cancelCallTip()
{
    if (m_editor && m_editor->SendScintilla(QsciScintillaBase::SCI_CALLTIPACTIVE))
        m_editor->SendScintilla(QsciScintillaBase::SCI_CALLTIPCANCEL);
    // All three reset together, so callTipArgument() reads -1 after any cancel.
    m_tipFrom = -1;
    m_tipAt = -1;
    m_tipArgument = -1;
}

void CompletionController::charAdded(int ch)
{
    if (!m_editor)
        return;
    // Other characters only move the highlight of a live tip; they never open one.
    if (ch != '(') {
        if (m_tipFrom >= 0)
            updateCallTip();
        return;
    }
    const int caret = m_editor->selStart();
    if (inCommentOrString(caret))
        return;
    // The "(" sits at caret - 1; the name is looked for in up to 200 characters before it.
    const int from = std::max(0, caret - 1 - 200);
    const QString before = m_editor->textRange(from, caret - 1);
    const QString name = Completion::calledName(before);
    const QString sig = Completion::signatureOf(name, Highlighting::instance().functions());
    // An unknown name leaves any tip already shown untouched.
    if (sig.isEmpty())
        return;
    // A known nested call replaces the outer call's tip.
    cancelCallTip();
    m_tip = Completion::callTipOf(sig);
    m_tipFrom = caret;
    // The tip stands below the name.
    qsizetype end = before.size();
    // Spaces and TABs between name and "(" are skipped so the tip is placed at the name's first
    // character. Example: from 10, before "a=Foo  " (7 chars): end becomes 5, name "Foo" has 3, so
    // m_tipAt = 12, the "F".
    while (end > 0 && (before[end - 1] == u' ' || before[end - 1] == u'\t'))
        --end;
    m_tipAt = from + int(end - name.size());
    // -2 matches no argument index, so the first update always sets the highlight.
    m_tipArgument = -2; // not yet shown
    updateCallTip();
}

void CompletionController::updateCallTip()
{
    if (!m_editor || m_tipFrom < 0)
        return;
    using B = QsciScintillaBase;
    const int caret = m_editor->selStart();
    // A caret before the "(" or over 4000 characters past it ends the tip; this also bounds the
    // text scanned on each update.
    if (caret < m_tipFrom || caret - m_tipFrom > 4000) {
        cancelCallTip();
        return;
    }
    const int arg = Completion::callArgument(m_editor->textRange(m_tipFrom, caret));
    if (arg < 0) {
        cancelCallTip(); // the call's ")" was typed
        return;
    }
    // Reached also when Scintilla closed the tip itself; it is shown again and m_tipArgument
    // forced to -2 so its highlight is set anew.
    if (!m_editor->SendScintilla(B::SCI_CALLTIPACTIVE)) {
        // The list at the caret hides the tip while it is open; the tip comes back
        // when the list goes.
        if (m_editor->SendScintilla(B::SCI_AUTOCACTIVE))
            return;
        m_editor->SendScintilla(B::SCI_CALLTIPSHOW, static_cast<uintptr_t>(m_editor->toBytePos(m_tipAt)),
                                m_tip.text.toUtf8().constData());
        m_tipArgument = -2;
    }
    if (arg == m_tipArgument)
        return;
    m_tipArgument = arg;
    // An argument beyond the listed parameters clears the highlight instead of indexing past the
    // list.
    if (arg < m_tip.parameters.size()) {
        // Scintilla counts the tip's bytes.
        const auto [a, b] = m_tip.parameters[arg];
        // Parameter bounds are in characters; their UTF-8 byte lengths are what SCI_CALLTIPSETHLT
        // expects.
        const long ba = long(m_tip.text.left(a).toUtf8().size());
        const long bb = long(m_tip.text.left(b).toUtf8().size());
        m_editor->SendScintilla(B::SCI_CALLTIPSETHLT, static_cast<unsigned long>(ba), bb);
    } else {
        m_editor->SendScintilla(B::SCI_CALLTIPSETHLT, 0UL, 0L);
    }
}

bool CompletionController::eventFilter(QObject* watched, QEvent* event)
{
    // The event type is checked first: the filter also sees the label's last events
    // while it is being destroyed, when it is no longer a QLabel.
    if (event->type() == QEvent::MouseButtonRelease && watched == m_parameter) {
        Parameter_Click();
    }
    // Returns the base result, so the label still receives the click.
    return QObject::eventFilter(watched, event);
}

void CompletionController::Vorschlag_DblClick()
{
    // The focus goes back to the editor so typing continues after the double click.
    m_completion->accept();
    if (m_editor)
        m_editor->setFocus();
}

void CompletionController::Parameter_Click()
{
    if (!m_parameter)
        return;
    // The reset text shows first and stays when no signature is found.
    m_parameter->setText(Completion::parameterHintReset());
    // The wait cursor covers the search through all functions; every path to restoreOverrideCursor
    // keeps the two calls paired.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString sig =
        Completion::parameterHint(m_editor ? m_editor->selText() : QString(), Highlighting::instance().functions());
    if (!sig.isEmpty())
        m_parameter->setText(sig);
    QApplication::restoreOverrideCursor();
}

void completionFilter(const QString& typed, QListWidget* list)
{
    if (!list)
        return;
    // A short-lived adapter on the stack wraps the widget for one filter run over the singleton's
    // completion words.
    ListWidgetList l(list);
    completionFilter(typed, l, Highlighting::instance().completionWords());
}

void completionFilter(const QString& typed, QComboBox* box)
{
    if (!box)
        return;
    ComboList l(box);
    completionFilter(typed, l, Highlighting::instance().completionWords());
}
