/*
 * Keeps one process-wide Highlighting whose Daedalus and INI definitions start from defaults and
 * are replaced by buildDefinitions. A build takes the word text, colour table and store names from
 * optional injected sources or their fallbacks. Only a complete build writes Keywords.vek, swaps
 * the definitions, pushes them into every lexer handed out, gives the target editor its language
 * again and passes the combo items to the lists sink. setLanguage creates at most one lexer per
 * language per editor, finds it again by object name, and records it in m_lexers so later builds
 * reach it.
 */
#include "knowledge/highlighting.h"

#include "base/programfolder.h"
#include "base/textcodec.h"
#include "editor/lexer.h"
#include "knowledge/keywordstore.h"

#include <QComboBox>
#include <QFile>
#include <Qsci/qsciscintilla.h>

Highlighting& Highlighting::instance()
{
    // A function-local static is constructed on the first call and shared by every later caller.
    static Highlighting h;
    return h;
}

Highlighting::Highlighting()
{
    // Seeds both definitions with the default colours, so editors given a language before the
    // first build already have a lexer definition.
    m_daedalus = emptyDaedalusDefinition(defaultColourTable());
    m_ini = iniDefinition(defaultColourTable());
}

StoreNames Highlighting::storeNames() const
{
    // A source set through setStoreSource wins; otherwise the names come from the shared keyword
    // store.
    return m_store ? m_store() : storeNamesOf(KeywordStore::instance());
}

QList<QPair<QString, QString>> Highlighting::functions() const
{
    if (m_functions)
        return m_functions();
    QList<QPair<QString, QString>> out;
    for (const FuncEntry& f : KeywordStore::instance().FuncList)
        out << qMakePair(f.name, f.signature);
    return out;
}

QString Highlighting::wordFileText(const HighlightTargets& targets)
{
    if (targets.wordFile)
        return targets.wordFile();
    // If the file cannot be opened, the build gets an empty text instead of failing.
    QFile f(ProgramFolder::file(QStringLiteral("Wordfile.txt")));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return TextCodec::decode(f.readAll());
}

namespace {

void fillCombo(QComboBox* box, const QList<ComboItem>& items)
{
    if (!box)
        return;
    // A rebuild replaces the items of the last build; what the user typed stays.
    const QString typed = box->currentText();
    const bool editable = box->isEditable();
    // Keeps clear and addItem from emitting the box's change signals; the blocker is released when
    // the function returns.
    const QSignalBlocker block(box);
    box->clear();
    for (const ComboItem& it : items)
        box->addItem(it.text, it.data);
    // A non-editable box has no typed text to put back.
    if (editable)
        box->setEditText(typed);
}

} // namespace

HighlightTargets::ListsSink HighlightTargets::intoComboBoxes(QComboBox* npc, QComboBox* topic)
{
    // QPointer captures become null if a box is destroyed before the sink runs, and fillCombo then
    // returns early.
    return [npc = QPointer<QComboBox>(npc), topic = QPointer<QComboBox>(topic)](
               const QList<ComboItem>& npcs, const QList<ComboItem>& topics, const StoreNames&) {
        fillCombo(npc, npcs);
        fillCombo(topic, topics);
    };
}

bool Highlighting::buildDefinitions(const HighlightTargets& targets)
{
    // A build started while another runs, for example from a slot the build triggers, returns
    // false and changes no state.
    if (m_building)
        return false;
    m_building = true;

    if (m_beforeBuild)
        m_beforeBuild();
    const ColourTable colours = m_colours ? m_colours() : defaultColourTable();
    const StoreNames names = storeNames();
    HighlightBuild b = buildHighlighting(wordFileText(targets), colours, names);
    // The completion words are taken even from an incomplete build; the file, definitions, lexers,
    // editor and lists change only when the build is complete.
    m_completionWords = std::move(b.completionWords);
    if (b.complete) {
        writeKeywordsFile(ProgramFolder::file(QStringLiteral("Keywords.vek")), b.keywordsFile);
        m_daedalus = std::move(b.daedalus);
        m_ini = std::move(b.ini);
        // Lexers are refreshed first, so setLanguage finds the editor's existing lexer already
        // holding the new definition and switches only if another language's lexer is current.
        refreshLexers();
        if (targets.editor)
            setLanguage(targets.editor, languageOf(targets.editor));
        if (targets.lists)
            targets.lists(b.npcItems, b.topicItems, names);
    }
    // The flag is cleared and the signal emitted after complete and incomplete builds alike, so
    // slots of definitionsBuilt may start a new build.
    m_building = false;
    emit definitionsBuilt();
    return true;
}

void Highlighting::refreshLexers()
{
    // Walks backwards so removeAt does not shift entries not yet visited; an entry is null once
    // its lexer was destroyed together with its editor.
    for (qsizetype i = m_lexers.size() - 1; i >= 0; --i) {
        DefinitionLexer* lex = m_lexers[i];
        if (!lex) {
            m_lexers.removeAt(i);
            continue;
        }
        // The language is told apart only by the object name setLanguage gave the lexer.
        const bool ini = lex->objectName() == QLatin1String("lexer_ini");
        lex->setDefinition(ini ? m_ini : m_daedalus);
    }
}

void Highlighting::setLanguage(QsciScintilla* editor, Language language)
{
    if (!editor)
        return;
    const QString name = language == Language::Ini ? QStringLiteral("lexer_ini") : QStringLiteral("lexer_daedalus");
    // The lexer is parented to the editor, so it is found as a direct child and dies with the
    // editor.
    auto* lex = editor->findChild<DefinitionLexer*>(name, Qt::FindDirectChildrenOnly);
    if (!lex) {
        lex = new DefinitionLexer(language == Language::Ini ? m_ini : m_daedalus, editor);
        lex->setObjectName(name);
        m_lexers << lex;
    }
    // Skipping an unchanged lexer avoids restyling the whole text again.
    if (editor->lexer() != lex) {
        // setLexer restyles the whole text with the new lexer.
        editor->setLexer(lex);
    }
}

void Highlighting::setLanguageForDocument(QsciScintilla* editor, const QString& documentName)
{
    setLanguage(editor, isIniDocument(documentName) ? Language::Ini : Language::Daedalus);
}

Highlighting::Language Highlighting::languageOf(QsciScintilla* editor) const
{
    // No lexer, or any lexer not named lexer_ini, counts as Daedalus.
    if (editor && editor->lexer() && editor->lexer()->objectName() == QLatin1String("lexer_ini"))
        return Language::Ini;
    return Language::Daedalus;
}
