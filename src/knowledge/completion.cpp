/*
 * Provides word completion and call tips for the editor. The Completion namespace holds plain
 * helpers: the separator set, key classes, the prefix before the caret, case-insensitive prefix
 * matching, and the parsing of function signatures into call tips with parameter ranges.
 * completionFilter narrows or refills a CompletionList. WordCompletion ties these to a
 * CompletionEditor: it reacts to keys, reads a window of text before the caret and, on accept,
 * replaces the word there with the chosen one. StringCompletionList keeps plain items, with
 * optional case-insensitive sorted insertion.
 */
#include "knowledge/completion.h"

#include "base/textcodec.h"

#include <QSet>

namespace Completion {

bool isSeparator(QChar c)
{
    // Every character in this set ends a word for prefixOf, calledName and acceptWord.
    static const QString seps = QStringLiteral(" ,.;:+-*/#'~´`^°<>|@€!§$%&/()=?{[]}\\\t\n\f\r\"");
    return seps.contains(c);
}

// Sorts key codes into the three classes keyUp acts on: Word keys build or narrow the list,
// EndsWord keys clear it, and Other keys leave it alone.
KeyKind classifyKey(int k)
{
    if ((k >= 65 && k <= 90) || (k >= 48 && k <= 57) || (k >= 96 && k <= 105) || k == 186 || k == 189 || k == 192 ||
        k == 222 || k == 8)
        return KeyKind::Word;
    if (k == 9 || k == 13 || k == 27 || (k >= 32 && k <= 40) || k == 106 || k == 107 || k == 109 || k == 110 ||
        k == 111 || k == 187 || k == 188 || k == 190 || k == 191 || k == 220 || k == 221 || k == 226)
        return KeyKind::EndsWord;
    return KeyKind::Other;
}

// Walks back from the last character to just after the nearest separator; the last character
// itself is never tested. Example: "x = foo" gives "foo", and "a," gives "a,".
QString prefixOf(const QString& window)
{
    if (window.isEmpty())
        return {};
    qsizetype start = window.size() - 1;
    while (start > 0 && !isSeparator(window[start - 1]))
        --start;
    return window.mid(start);
}

// upperPrefix must already be upper case. Each character of word matches either as it is or
// upper-cased, so "foo" matches "FO".
bool beginsWith(const QString& word, const QString& upperPrefix)
{
    const qsizetype n = upperPrefix.size();
    if (word.size() < n)
        return false;
    for (qsizetype i = 0; i < n; ++i)
        if (word[i] != upperPrefix[i] && TextCodec::upper(word[i]) != upperPrefix[i])
            return false;
    return true;
}

// Keeps the first cap matches in the order of words; empty words never match.
QStringList matching(const QString& prefix, const QStringList& words, int cap)
{
    QStringList out;
    const QString up = TextCodec::upper(prefix);
    for (const QString& w : words) {
        if (out.size() >= cap)
            break;
        if (!w.isEmpty() && beginsWith(w, up))
            out << w;
    }
    return out;
}

QString parameterHintReset()
{
    return QStringLiteral("Um sich die Parameter anzeigen zu \nlassen, markiere einen\nMethodennamen und klicke in dieses\nFeld.");
}

// Returns the signature of the function whose name equals s ignoring case. A selection holding a
// space, a comment marker, a quote or a tab, newline or form feed gives an empty result. The
// length test rules out most names before any upper-casing.
QString parameterHint(const QString& s, const QList<QPair<QString, QString>>& functions)
{
    if (s.isEmpty())
        return {};
    for (const char* bad : {" ", "//", "/*", "*/", "\"", "\t", "\n", "\f"})
        if (s.contains(QLatin1String(bad)))
            return {};
    const QString up = TextCodec::upper(s);
    for (const auto& f : functions)
        if (f.first.size() == s.size() && TextCodec::upper(f.first) == up)
            return f.second;
    return {};
}

// Drops empty words and any later word equal to an earlier one ignoring case; the first spelling
// wins.
QStringList caretListWords(const QStringList& suggestions)
{
    QStringList out;
    QSet<QString> seen;
    for (const QString& w : suggestions) {
        if (w.isEmpty())
            continue;
        const QString key = TextCodec::upper(w);
        if (seen.contains(key))
            continue;
        seen.insert(key);
        out << w;
    }
    return out;
}

// Example: "FUNC VOID X(\nVAR INT a,\nVAR INT b)" gives the text "FUNC VOID X (VAR INT a, VAR INT
// b)" with the parameter ranges [13,22) and [24,33).
CallTip callTipOf(const QString& signature)
{
    CallTip tip;
    QStringList lines = signature.split(u'\n');
    if (lines.isEmpty())
        return tip;
    QString head = lines.takeFirst().trimmed();
    if (head.endsWith(u'('))
        head.chop(1);
    tip.text = head.trimmed() + QStringLiteral(" (");
    bool first = true;
    for (QString p : std::as_const(lines)) {
        p = p.trimmed();
        while (!p.isEmpty() && (p.endsWith(u',') || p.endsWith(u')')))
            p.chop(1);
        p = p.trimmed();
        if (p.isEmpty())
            continue;
        if (!first)
            tip.text += QStringLiteral(", ");
        first = false;
        const int start = int(tip.text.size());
        tip.text += p;
        tip.parameters << qMakePair(start, int(tip.text.size()));
    }
    tip.text += u')';
    return tip;
}

// Among the functions with this name, ignoring case, the first whose call tip has parameters wins.
// Otherwise the first match is returned, or an empty string.
QString signatureOf(const QString& name, const QList<QPair<QString, QString>>& functions)
{
    if (name.isEmpty())
        return {};
    const QString up = TextCodec::upper(name);
    QString found;
    for (const auto& f : functions) {
        if (f.first.size() != name.size() || TextCodec::upper(f.first) != up)
            continue;
        if (!callTipOf(f.second).parameters.isEmpty())
            return f.second;
        if (found.isEmpty())
            found = f.second;
    }
    return found;
}

// Skips trailing spaces and tabs, then walks back to the previous separator. Example: "x = Foo  "
// gives "Foo".
QString calledName(const QString& before)
{
    qsizetype end = before.size();
    while (end > 0 && (before[end - 1] == u' ' || before[end - 1] == u'\t'))
        --end;
    qsizetype start = end;
    while (start > 0 && !isSeparator(before[start - 1]))
        --start;
    return before.mid(start, end - start);
}

// Counts the commas outside nested parentheses and outside quoted text. The result is -1 once an
// unmatched ')' closes the call. Example: "a, (b, c), \"d,e\", f" gives 3.
int callArgument(const QString& typed)
{
    int arg = 0;
    int depth = 0;
    bool inString = false;
    for (QChar c : typed) {
        if (inString) {
            if (c == u'"')
                inString = false;
            continue;
        }
        if (c == u'"') {
            inString = true;
        } else if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            if (depth == 0)
                return -1;
            --depth;
        } else if (c == u',' && depth == 0) {
            ++arg;
        }
    }
    return arg;
}

} // namespace Completion

// A list that is empty, or holds exactly kMaxSuggestions items, is refilled from words. Any other
// list is narrowed in place, removing from the end so that the indices still to be visited stay
// valid.
void completionFilter(const QString& typed, CompletionList& list, const QStringList& words)
{
    const int n = list.count();
    if (n != 0 && n != Completion::kMaxSuggestions) {
        // Narrow: the list may only lose words.
        const QString up = TextCodec::upper(typed);
        for (int i = n - 1; i >= 0; --i)
            if (!Completion::beginsWith(list.itemText(i), up))
                list.removeItem(i);
    } else {
        list.clear();
        for (const QString& w : Completion::matching(typed, words))
            list.addItem(w);
    }
    if (list.count() > 0)
        list.selectFirst();
}

WordCompletion::WordCompletion(CompletionEditor& editor, CompletionList& list)
    : m_editor(editor)
    , m_list(list)
{
}

// A static empty list, so that callers still get a reference when no word list is attached.
const QStringList& WordCompletion::words() const
{
    static const QStringList none;
    return m_words ? *m_words : none;
}

// The busy flag is raised while the key acts, so that keyUp returns early meanwhile. Code 27
// clears the list; code 123 accepts the selected word.
void WordCompletion::keyDown(int key)
{
    *m_keyBusy = true;
    if (key == 27)
        m_list.clear();
    else if (key == 123)
        accept();
    *m_keyBusy = false;
}

void WordCompletion::keyUp(int key)
{
    // Ignored while keyDown or acceptWord is at work, or while completion is suppressed.
    if (*m_keyBusy || m_suppressed)
        return;
    switch (Completion::classifyKey(key)) {
    case Completion::KeyKind::Other:
        return;
    case Completion::KeyKind::EndsWord:
        m_list.clear();
        return;
    case Completion::KeyKind::Word:
        break;
    }
    // The caret at the very start has nothing before it: no prefix. (Moving the
    // selection start to 1 here, to get a one-character window, would change the
    // user's selection, e.g. after Ctrl+A.)
    const int p = m_editor.selStart();
    if (p <= 0) {
        m_list.clear();
        return;
    }
    // Reads up to kWindow characters before the caret; a caret at 5, with a larger window, reads
    // offsets 0..4.
    const int from = p > Completion::kWindow - 1 ? p - Completion::kWindow : 0;
    const QString window = m_editor.textRange(from, p - from);
    const QString prefix = Completion::prefixOf(window);
    if (prefix.isEmpty()) {
        m_list.clear();
        return;
    }
    // Other word keys open the list on a first character, and otherwise only narrow a list already
    // shown. Key 8 always rebuilds from all words, whereas completionFilter could only narrow the
    // list shown.
    if (key != 8) {
        if (prefix.size() == 1 || m_list.count() > 0)
            completionFilter(prefix, m_list, words());
        return;
    }
    m_list.clear();
    for (const QString& w : Completion::matching(prefix, words()))
        m_list.addItem(w);
    if (m_list.count() > 0)
        m_list.selectFirst();
}

void WordCompletion::accept()
{
    acceptWord(m_list.selectedText());
}

// Selects the word that ends at the caret and replaces it with choice; an empty choice keeps the
// word. The caret ends up just after the inserted word.
void WordCompletion::acceptWord(const QString& choice)
{
    *m_keyBusy = true;
    const int a = m_editor.selStart();
    if (a == 0)
        return;
    // Walk back from the caret to the first separator; the character just before the
    // caret always belongs to the word.
    int b = a;
    QString chunk;
    int chunkFrom = a;
    // b is 1-based, and the word starts at offset b - 1. Text is fetched in chunks that start up
    // to 256 characters back and reach the caret, and only when idx leaves the chunk already held.
    while (b > 1) {
        const int idx = b - 2; // 0-based offset of the character before b - 1
        if (idx < chunkFrom) {
            chunkFrom = std::max(0, idx - 255);
            chunk = m_editor.textRange(chunkFrom, a - chunkFrom);
        }
        if (Completion::isSeparator(chunk.at(idx - chunkFrom)))
            break;
        // The word runs to the very start of the text.
        if (b == 2) {
            b = 1;
            break;
        }
        --b;
    }
    // Example: in "x Fo" with a = 4, the walk stops at the space with b = 3, so offsets 2..4 are
    // selected. The choice "Foo" then leaves the caret at 5.
    m_editor.setSelection(b - 1, a);
    if (!choice.isEmpty())
        m_editor.replaceSelection(choice);
    const int caret = b + int(choice.size()) - 1;
    m_editor.setSelection(caret, caret);
    *m_keyBusy = false;
}

// Indices out of range are ignored. When the selection falls past the end, it moves to the last
// item, or to -1 once the list is empty.
void StringCompletionList::removeItem(int i)
{
    if (i < 0 || i >= items.size())
        return;
    items.removeAt(i);
    if (selected >= items.size())
        selected = int(items.size()) - 1;
}

void StringCompletionList::clear()
{
    items.clear();
    selected = -1;
}

void StringCompletionList::addItem(const QString& word)
{
    // An unsorted list keeps words in their order of arrival.
    if (!m_sorted) {
        items << word;
        return;
    }
    // After the last item that does not sort behind the word: equal words keep
    // their order of arrival.
    const auto it = std::upper_bound(items.begin(), items.end(), word, [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    items.insert(it, word);
}
