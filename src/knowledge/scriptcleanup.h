#pragma once
// The logic of the clean-up helper ClearScripts: a modder who wants to empty the
// dialogue and NPC folders of a tree first restricts the keyword store to the names
// declared there, then lists where the rest of the tree uses them (Entries.vek2).
//
// The folders are given as texts relative to the folder of the tree's source list;
// an empty text stands for that folder itself. The filter list VEK.src, written beside
// the source list, names the scripts of the chosen folders; the occurrence scan passes
// by every script that lies directly in one of them.
#include "knowledge/keywordstore.h"

#include <QString>

namespace ScriptCleanup {

// The folder texts of the two check boxes, in the source lists' form.
// "Story\Dialoge\" and "Story\Npc\".
QString dialogueFolderText();
QString npcFolderText();

// The filter list's text: the dialogue folder text and "DIA_*.d", the NPC folder text
// and "*.d", each line ended by CR LF.
QString filterListText(const QString& dialogueText, const QString& npcText);
// VEK.src in the folder of `sourceList`.
QString filterListPath(const QString& sourceList);
// Writes VEK.src beside `sourceList`, replacing an existing one. False with a German
// message in `message` when it cannot be written.
bool writeFilterList(
    const QString& sourceList, const QString& dialogueText, const QString& npcText, QString* message = nullptr);
// How many scripts a source list names (nested lists included).
int scriptCount(const QString& sourceList);
// The German message for chosen folders that hold no script.
QString noScriptsMessage(const QString& sourceList, const QString& dialogueText, const QString& npcText);

// The occurrence scan's rule: true for a script whose folder, compared without regard to
// case, is the source list's folder followed by one of the two folder texts. Scripts in
// folders below them are not passed by.
class SkipRule {
public:
    SkipRule(const QString& sourceList, const QString& dialogueText, const QString& npcText);
    bool operator()(const QString& scriptPath) const;

private:
    QString m_dialogue; // upper-cased, '/' separated, ending in '/'
    QString m_npc;
};

// The five declaration lists the filter step empties, kept so that a filter step that
// does not end can give them back.
struct Declarations {
    QList<VarEntry> vars;
    QList<ConstEntry> consts;
    QList<ClassEntry> classes;
    QList<InstanceEntry> instances;
    QList<FuncEntry> funcs;

    static Declarations of(const KeywordStore& store);
    void restoreInto(KeywordStore& store) const;
};

// The three lists the filter scan adds to (spoken lines, NPCs, topics). They are set
// aside while it runs: after a scan of the whole tree they hold the chosen folders'
// entries already, and the scan's copies would fill them up (the spoken lines of a whole
// tree and of its dialogues together pass the limit of a list), so that every further
// script failed. Afterwards the kept entries come first, followed by those of the scan
// that they do not hold yet.
struct SetAside {
    QList<OutputEntry> outputs;
    QList<NpcEntry> npcs;
    QList<TopicEntry> topics;

    // Takes the three lists out of the store, leaving them empty.
    static SetAside takeFrom(KeywordStore& store);
    // Puts the kept entries back; with `withScanned` followed by the new ones the store
    // holds now, else alone (a scan given up).
    void mergeInto(KeywordStore& store, bool withScanned = true) const;
};

} // namespace ScriptCleanup
