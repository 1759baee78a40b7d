#pragma once
// Word completion: the logic behind the suggestion list Vorschlag of the main window
// and the parameter hint. The editor and the list are reached through two small
// interfaces, so the logic runs without widgets; CompletionController attaches it to
// the main window's editor and list.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace Completion {

// Suggestions shown at most.
constexpr int kMaxSuggestions = 100;
// Characters before the caret that the prefix search looks at (the caret's
// character and the 100 before it).
constexpr int kWindow = 101;

// The characters that separate words.
bool isSeparator(QChar c);

// What a key (Windows key code) means to the suggestions when it is released.
enum class KeyKind {
    Word,    // letters, digits, the word punctuation keys, Backspace: update
    EndsWord, // Tab, Enter, Esc, space, navigation, operators: empty the list
    Other,   // Shift, Ctrl, function keys, ...: leave the list alone
};
KeyKind classifyKey(int windowsKey);

// The prefix at the end of `window`: its longest tail without a separator, the last
// character (the one just typed) always included.
QString prefixOf(const QString& window);

// Does `word` begin with `upperPrefix` (already upper-cased), comparing upper-cased?
bool beginsWith(const QString& word, const QString& upperPrefix);

// The first `cap` words of `words` that begin with `prefix`, in their order.
QStringList matching(const QString& prefix, const QStringList& words, int cap = kMaxSuggestions);

// The parameter-hint text shown until a function is looked up.
QString parameterHintReset();
// The signature to show for the selected text, or an empty string when the
// selection names no function (or may not be looked up: it holds a space, a comment
// or string delimiter, a TAB, LF or form feed). `functions` holds (name, signature).
QString parameterHint(const QString& selected, const QList<QPair<QString, QString>>& functions);

// The words of the suggestion list as the list at the caret shows them: in the same
// order, each word once (words that differ only in letter case are one word in
// Daedalus; the first spelling is kept).
QStringList caretListWords(const QStringList& suggestions);

// A call tip: the function's signature on one line, and where each parameter stands in
// it ([first, second) in characters of `text`).
struct CallTip {
    QString text;
    QList<QPair<int, int>> parameters;
};
// The call tip of a signature as the scanner records it ("FUNC int B_GiveInvItems (",
// then one parameter per line, each ending in "," or ")").
CallTip callTipOf(const QString& signature);
// The signature of the function `name` (any letter case): the first entry of that name
// that lists parameters, else the first entry; empty when none has the name.
QString signatureOf(const QString& name, const QList<QPair<QString, QString>>& functions);
// The name of the function being called when "(" follows `before` (spaces and TABs
// between name and parenthesis allowed); empty when no word stands there.
QString calledName(const QString& before);
// The argument (from 0) in which the text `typed`, which follows the "(" of a call,
// ends: commas at its own level count, commas inside parentheses and strings do not.
// -1 once the call's ")" has been typed.
int callArgument(const QString& typed);

} // namespace Completion

// A list box or combo box of completion words.
class CompletionList {
public:
    virtual ~CompletionList() = default;
    virtual int count() const = 0;
    virtual QString itemText(int i) const = 0;
    virtual void removeItem(int i) = 0;
    virtual void clear() = 0;
    // Adds a word (a sorted list puts it in its place).
    virtual void addItem(const QString& word) = 0;
    // A list box selects its first item; a combo box shows it as its text.
    virtual void selectFirst() = 0;
    // The selected suggestion, empty when none.
    virtual QString selectedText() const = 0;
};

// Narrows `list` to the words that begin with `typed`, or, when it is empty or full
// (exactly 100 words, so perhaps cut short), refills it from `words`; then selects
// its first item.
void completionFilter(const QString& typed, CompletionList& list, const QStringList& words);

// The editor as word completion sees it: character offsets from 0.
class CompletionEditor {
public:
    virtual ~CompletionEditor() = default;
    virtual int selStart() const = 0;
    // Up to `len` characters from offset `from`.
    virtual QString textRange(int from, int len) const = 0;
    virtual void setSelection(int start, int end) = 0;
    virtual void replaceSelection(const QString& text) = 0;
};

// Key-down, key-up and accept of the suggestion list.
class WordCompletion {
public:
    WordCompletion(CompletionEditor& editor, CompletionList& list);

    // The completion words (owned by the highlighting build).
    void setWords(const QStringList* words) { m_words = words; }
    // While set, key-up does nothing (menu "Wortergänzung unterdrücken").
    void setSuppressed(bool on) { m_suppressed = on; }
    bool suppressed() const { return m_suppressed; }
    // True while a key-down is handled or a suggestion inserted.
    bool keyBusy() const { return *m_keyBusy; }
    void setKeyBusy(bool on) { *m_keyBusy = on; }
    // Keeps the flag in `flag` (the main window's) instead of inside.
    void setKeyBusyFlag(bool* flag) { m_keyBusy = flag ? flag : &m_ownKeyBusy; }

    void keyDown(int windowsKey);
    void keyUp(int windowsKey);
    // Replaces the partial word before the caret by the selected suggestion.
    void accept();
    // Replaces the partial word before the caret by `word` (nothing when it is empty)
    // and puts the caret behind it.
    void acceptWord(const QString& word);

private:
    const QStringList& words() const;
    CompletionEditor& m_editor;
    CompletionList& m_list;
    const QStringList* m_words = nullptr;
    bool m_suppressed = false;
    bool m_ownKeyBusy = false;
    bool* m_keyBusy = &m_ownKeyBusy;
};

// A plain list for tests and tools: sorted (case-insensitive, as the list box) or in
// insertion order (as a combo box).
class StringCompletionList : public CompletionList {
public:
    explicit StringCompletionList(bool sorted = true) : m_sorted(sorted) {}
    QStringList items;
    int selected = -1;
    int count() const override { return int(items.size()); }
    QString itemText(int i) const override { return items.value(i); }
    void removeItem(int i) override;
    void clear() override;
    void addItem(const QString& word) override;
    void selectFirst() override { selected = items.isEmpty() ? -1 : 0; }
    QString selectedText() const override { return items.value(selected); }

private:
    bool m_sorted;
};
