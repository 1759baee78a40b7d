#pragma once
// The highlighting build on the main window (BuildDefinitions) and the language
// definitions it made: keeps the current "Deadalus" and "INI Syntax" definitions and
// the completion words for the whole run, gives editors their lexer and updates
// every lexer it gave out when a later build replaces the definitions.
#include "knowledge/builddefinitions.h"

#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;
class QsciScintilla;
class DefinitionLexer;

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
    // The word file's text; default: the main window's hidden control Wordfile, else
    // the file in the program folder.
    void setWordFileSource(std::function<QString()> f) { m_wordFile = std::move(f); }
    // Fills the Npc and Topic boxes from the store's lists; returns false to leave it
    // to the build, which then fills the boxes named Npc and Topic itself.
    void setComboFiller(std::function<bool(const StoreNames&)> f) { m_comboFiller = std::move(f); }
    // Runs at the start of every build (the main window resets its marked line).
    void setBeforeBuild(std::function<void()> f) { m_beforeBuild = std::move(f); }
    StoreNames storeNames() const;
    // The functions of the store as (name, signature), for the parameter hint.
    QList<QPair<QString, QString>> functions() const;
    void setFunctionSource(std::function<QList<QPair<QString, QString>>()> f) { m_functions = std::move(f); }

    // BuildDefinitions on `mainWindow` (its editor Ausgabe, its hidden word file
    // control Wordfile, its Npc and Topic boxes). Returns false when a build was
    // already running.
    bool buildDefinitions(QWidget* mainWindow);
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
    QString wordFileText(QWidget* mainWindow) const;
    void refreshLexers();

    LanguageDefinition m_daedalus, m_ini;
    QStringList m_completionWords;
    bool m_building = false;
    std::function<StoreNames()> m_store;
    std::function<ColourTable()> m_colours;
    std::function<QString()> m_wordFile;
    std::function<void()> m_beforeBuild;
    std::function<bool(const StoreNames&)> m_comboFiller;
    std::function<QList<QPair<QString, QString>>()> m_functions;
    QList<QPointer<DefinitionLexer>> m_lexers;
};
