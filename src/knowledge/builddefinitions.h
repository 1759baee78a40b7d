#pragma once
// The highlighting build: turns the word file and the names of the keyword store
// into the two language definitions of the editor ("Deadalus" for scripts, "INI
// Syntax" for INI files), the completion words, the keywords file and the items of
// the snippet bar's Npc and Topic boxes. This is the logic; Highlighting (a window
// piece) hands the results to the main window.
#include "editor/languagedefinition.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <array>

// Completion words kept at most.
constexpr int kMaxCompletionWords = 100001;

// The names the build takes from the keyword store, each list in store order.
struct StoreNames {
    QStringList instances, functions, variables, constants, classes;
    QList<QPair<QString, QString>> npcs; // display name, instance name
    QStringList topics;
};

class KeywordStore;
// The names of a keyword store, as the build takes them.
StoreNames storeNamesOf(const KeywordStore& store);

// The six sections /C1 .. /C6 of the word file, each its words in file order.
using WordFileSections = std::array<QStringList, 6>;
WordFileSections parseWordFile(const QString& text);

struct ComboItem {
    QString text;
    int data = 0; // position in its list, counted from 1
};

struct HighlightBuild {
    // False when the word file was empty: the build stopped after emptying the
    // completion words, and nothing below was made.
    bool complete = false;
    LanguageDefinition daedalus;
    LanguageDefinition ini;
    QStringList completionWords;
    // Keywords.vek, Windows-1252 with CR LF.
    QByteArray keywordsFile;
    QList<ComboItem> npcItems;
    QList<ComboItem> topicItems;
};

HighlightBuild buildHighlighting(const QString& wordFileText, const ColourTable& colours, const StoreNames& store);

// The INI definition alone (it takes nothing from the store).
LanguageDefinition iniDefinition(const ColourTable& colours);
// The Daedalus definition without any words: what a document shows before the first
// build.
LanguageDefinition emptyDaedalusDefinition(const ColourTable& colours);

// Writes Keywords.vek anew (the old file is replaced only once the new one is
// complete). False when it could not be written.
bool writeKeywordsFile(const QString& path, const QByteArray& content);

// True when a document of this name is an INI file (name ends in .INI, any case).
bool isIniDocument(const QString& name);
