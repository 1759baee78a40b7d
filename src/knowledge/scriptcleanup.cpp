/*
 * Builds and writes the filter list beside a source list, counts and reports scripts, decides
 * which scripts the occurrence scan passes by, and saves and restores keyword store lists around
 * the filter scan. SkipRule brings both chosen folders into one comparable form once, with
 * folderKey, and compares each script's folder in the same form. Declarations copies the five
 * declaration lists out and back. SetAside moves the three scan-filled lists out and later merges
 * them back, kept entries first, with duplicates found through a key built per entry type.
 */
#include "knowledge/scriptcleanup.h"

#include "base/textcodec.h"
#include "base/textfile.h"
#include "knowledge/sourcelist.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace ScriptCleanup {

namespace {

// A folder in one form for comparisons: absolute, '/' separated, without "." and "..",
// upper-cased one character at a time, ending in '/'.
QString folderKey(const QString& folder)
{
    QString f = folder;
    f.replace(u'\\', u'/');
    // cleanPath drops a trailing separator, so the '/' is added afterwards; "C:\Tree\Story\Npc\"
    // becomes "C:/TREE/STORY/NPC/", as does "c:/tree/./story/npc".
    f = QDir::cleanPath(QDir(f).absolutePath());
    if (!f.endsWith(u'/'))
        f += u'/';
    return TextCodec::upper(f);
}

QString listFolder(const QString& sourceList)
{
    const QString folder = SourceList::OnlyPath(sourceList);
    // A bare list name such as "Gothic.src" has no folder part; "." lets absolutePath in folderKey
    // resolve against the working folder.
    return folder.isEmpty() ? QStringLiteral(".") : folder;
}

} // namespace

QString dialogueFolderText()
{
    return QStringLiteral("Story\\Dialoge\\");
}

QString npcFolderText()
{
    return QStringLiteral("Story\\Npc\\");
}

QString filterListText(const QString& dialogueText, const QString& npcText)
{
    // With the default texts this gives "Story\Dialoge\DIA_*.d" and "Story\Npc\*.d", each followed
    // by CR LF.
    return dialogueText + QStringLiteral("DIA_*.d\r\n") + npcText + QStringLiteral("*.d\r\n");
}

QString filterListPath(const QString& sourceList)
{
    // OnlyPath keeps the trailing separator, so plain concatenation suffices; for a bare list name
    // the result is "VEK.src" in the working folder.
    return SourceList::OnlyPath(sourceList) + QStringLiteral("VEK.src");
}

bool writeFilterList(const QString& sourceList, const QString& dialogueText, const QString& npcText, QString* message)
{
    const QString path = filterListPath(sourceList);
    QString error;
    const TextFile::Result r = TextFile::write(path, filterListText(dialogueText, npcText), false, &error);
    if (r == TextFile::Result::Ok)
        return true;
    if (message) {
        *message = QStringLiteral("Die Filterliste kann nicht geschrieben werden:\n") + path;
        if (!error.isEmpty())
            *message += u'\n' + error;
    }
    return false;
}

int scriptCount(const QString& sourceList)
{
    return int(SourceList::expandToList(sourceList).size());
}

QString noScriptsMessage(const QString& sourceList, const QString& dialogueText, const QString& npcText)
{
    const QString base = SourceList::OnlyPath(sourceList);
    return QStringLiteral("In den angegebenen Ordnern liegen keine Scripte:\n") + base + dialogueText + u'\n' + base
        + npcText;
}

// The joining '/' keeps an empty folder text pointing at the list's folder itself; doubled or
// mixed separators such as "Scripts\Content\/Story\Npc\" are collapsed by folderKey.
SkipRule::SkipRule(const QString& sourceList, const QString& dialogueText, const QString& npcText)
    : m_dialogue(folderKey(listFolder(sourceList) + u'/' + dialogueText))
    , m_npc(folderKey(listFolder(sourceList) + u'/' + npcText))
{
}

bool SkipRule::operator()(const QString& scriptPath) const
{
    // QFileInfo::path is the script's own folder, so only scripts directly inside a chosen folder
    // compare equal; subfolders give a longer key.
    const QString folder = folderKey(QFileInfo(scriptPath).path());
    return folder == m_dialogue || folder == m_npc;
}

Declarations Declarations::of(const KeywordStore& store)
{
    return { store.VarList, store.ConstList, store.ClassList, store.InstanceList, store.FuncList };
}

void Declarations::restoreInto(KeywordStore& store) const
{
    store.VarList = vars;
    store.ConstList = consts;
    store.ClassList = classes;
    store.InstanceList = instances;
    store.FuncList = funcs;
}

SetAside SetAside::takeFrom(KeywordStore& store)
{
    SetAside s { std::move(store.OutputList), std::move(store.NpcList), std::move(store.TopicList) };
    // The clear calls leave the store's lists empty without depending on the moved-from state.
    store.OutputList.clear();
    store.NpcList.clear();
    store.TopicList.clear();
    return s;
}

namespace {

QString keyOf(const OutputEntry& e)
{
    // Fields are joined with NUL so neighbouring fields cannot run together: "ab"+"c" and "a"+"bc"
    // give different keys.
    return QStringList { e.identifier, e.text, QString::number(e.line), e.speaker, e.listener, e.file }.join(QChar(0));
}
QString keyOf(const NpcEntry& e)
{
    return e.displayName + QChar(0) + e.instanceName;
}
QString keyOf(const TopicEntry& e)
{
    // Topics count as equal by name alone, NPCs by display name and instance name.
    return e.name;
}

// `kept`, then the entries of `scanned` that `kept` does not hold, up to `limit`.
template <typename Entry> QList<Entry> merged(const QList<Entry>& kept, const QList<Entry>& scanned, qsizetype limit)
{
    // Only the keys of `kept` are recorded, so entries of `scanned` are tested against `kept` and
    // not against one another.
    QSet<QString> known;
    known.reserve(kept.size());
    for (const Entry& e : kept)
        known.insert(keyOf(e));
    QList<Entry> out = kept;
    for (const Entry& e : scanned) {
        // The limit is tested before each appended entry; `kept` itself is copied whole even when
        // it is longer than the limit.
        if (out.size() >= limit)
            break;
        if (!known.contains(keyOf(e)))
            out.append(e);
    }
    return out;
}

} // namespace

void SetAside::mergeInto(KeywordStore& store, bool withScanned) const
{
    // A scan given up leaves its entries out: the store gets exactly the lists taken by takeFrom.
    if (!withScanned) {
        store.OutputList = outputs;
        store.NpcList = npcs;
        store.TopicList = topics;
        return;
    }
    store.OutputList = merged(outputs, store.OutputList, KeywordStore::kMaxEntries);
    store.NpcList = merged(npcs, store.NpcList, KeywordStore::kMaxNpcTopic);
    store.TopicList = merged(topics, store.TopicList, KeywordStore::kMaxNpcTopic);
}

} // namespace ScriptCleanup
