#include "knowledge/completioncontroller.h"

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
        const QListWidgetItem* it = m_w->currentItem();
        return it && it->isSelected() ? it->text() : QString();
    }

private:
    QPointer<QListWidget> m_w;
};

class ComboList : public CompletionList {
public:
    explicit ComboList(QComboBox* b) : m_b(b) {}
    int count() const override { return m_b->count(); }
    QString itemText(int i) const override { return m_b->itemText(i); }
    void removeItem(int i) override { m_b->removeItem(i); }
    void clear() override { m_b->clear(); }
    void addItem(const QString& word) override { m_b->addItem(word); }
    void selectFirst() override
    {
        m_b->setCurrentIndex(0);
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

class CompletionController::ListAdapter : public ListWidgetList {
public:
    using ListWidgetList::ListWidgetList;
};

CompletionController::CompletionController(ScriptEditor* editor, QListWidget* list, QObject* parent)
    : QObject(parent)
    , m_editor(editor)
    , m_list(list)
    , m_editorAdapter(std::make_unique<EditorAdapter>(editor))
    , m_listAdapter(std::make_unique<ListAdapter>(list))
    , m_completion(std::make_unique<WordCompletion>(*m_editorAdapter, *m_listAdapter))
{
    m_completion->setWords(&Highlighting::instance().completionWords());
    if (editor) {
        connect(editor, &ScriptEditor::keyDown, this, &CompletionController::Ausgabe_KeyDown);
        connect(editor, &ScriptEditor::keyUp, this, &CompletionController::Ausgabe_KeyUp);
    }
    if (list)
        connect(list, &QListWidget::itemDoubleClicked, this, &CompletionController::Vorschlag_DblClick);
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
    m_suppressed = [a] { return a && a->isChecked(); };
}

void CompletionController::Ausgabe_KeyDown(int keyCode)
{
    m_completion->keyDown(keyCode);
}

void CompletionController::Ausgabe_KeyUp(int keyCode)
{
    m_completion->setSuppressed(m_suppressed && m_suppressed());
    m_completion->keyUp(keyCode);
}

bool CompletionController::eventFilter(QObject* watched, QEvent* event)
{
    // The event type is checked first: the filter also sees the label's last events
    // while it is being destroyed, when it is no longer a QLabel.
    if (event->type() == QEvent::MouseButtonRelease && watched == m_parameter) {
        Parameter_Click();
    }
    return QObject::eventFilter(watched, event);
}

void CompletionController::Vorschlag_DblClick()
{
    m_completion->accept();
    if (m_editor)
        m_editor->setFocus();
}

void CompletionController::Parameter_Click()
{
    if (!m_parameter)
        return;
    m_parameter->setText(Completion::parameterHintReset());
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
