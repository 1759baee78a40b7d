#pragma once
// The highlighting build on the main window (BuildDefinitions) and the language
// definitions it made: keeps the current "Deadalus" and "INI Syntax" definitions and
// the completion words for the whole run, gives editors their lexer and updates
// every lexer it gave out when a later build replaces the definitions.
#include "knowledge/builddefinitions.h"

#include <QObject>
#include <QPointer>
#include <functional>

class QComboBox;
class QsciScintilla;
class DefinitionLexer;

// What a highlighting build reads and fills outside itself, handed over by the main
// window, so that the build looks nothing up by name.
struct HighlightTargets {
    // The word file's text as the main window loaded it; when unset, Wordfile.txt of
    // the program folder is read.
    std::function<QString()> wordFile;
    // The editor that is given its language anew once the definitions are replaced.
    QsciScintilla* editor = nullptr;
    // Takes the items of the Npc and Topic boxes the build made (text and entry number)
    // together with the store's lists they came from.
    using ListsSink = std::function<void(const QList<ComboItem>& npcs, const QList<ComboItem>& topics, const StoreNames&)>;
    ListsSink lists;
    // A sink that fills two combo boxes; a rebuild replaces the items, a typed text stays.
    static ListsSink intoComboBoxes(QComboBox* npc, QComboBox* topic);
};

class Highlighting : public QObject {
    Q_OBJECT
public:
    static Highlighting& instance();

    enum class Language { Daedalus, Ini };

    const LanguageDefinition& daedalus() const { return m_daedalus; }
    const LanguageDefinition& ini() const { return m_ini; }
    const QStringList& completionWords() const { return m_completionWords; }

    // Where the build takes the keyword store's names and the colour table from.
    // Defaults: the keyword store, the default colours.
    void setStoreSource(std::function<StoreNames()> f) { m_store = std::move(f); }
    void setColourSource(std::function<ColourTable()> f) { m_colours = std::move(f); }
    // Runs at the start of every build (the main window resets its marked line).
    void setBeforeBuild(std::function<void()> f) { m_beforeBuild = std::move(f); }
    StoreNames storeNames() const;
    // The functions of the store as (name, signature), for the parameter hint.
    QList<QPair<QString, QString>> functions() const;
    void setFunctionSource(std::function<QList<QPair<QString, QString>>()> f) { m_functions = std::move(f); }

    // BuildDefinitions: the definitions, the completion words and Keywords.vek from the
    // word file and the store, then what `targets` names is filled. Returns false when
    // a build was already running.
    bool buildDefinitions(const HighlightTargets& targets = {});
    bool building() const { return m_building; }

    // Gives `editor` the definition of the language; the lexer follows later builds.
    void setLanguage(QsciScintilla* editor, Language language);
    // The language a document of this name gets: INI for *.ini, else Daedalus.
    void setLanguageForDocument(QsciScintilla* editor, const QString& documentName);
    // The language the editor shows (Daedalus when it has none of ours).
    Language languageOf(QsciScintilla* editor) const;

signals:
    void definitionsBuilt();

private:
    Highlighting();
    static QString wordFileText(const HighlightTargets& targets);
    void refreshLexers();

    LanguageDefinition m_daedalus, m_ini;
    QStringList m_completionWords;
    bool m_building = false;
    std::function<StoreNames()> m_store;
    std::function<ColourTable()> m_colours;
    std::function<void()> m_beforeBuild;
    std::function<QList<QPair<QString, QString>>()> m_functions;
    QList<QPointer<DefinitionLexer>> m_lexers;
};
