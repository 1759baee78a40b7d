#include "knowledge/scriptcleanup.h"

#include "base/textcodec.h"
#include "base/textfile.h"
#include "knowledge/sourcelist.h"

#include <QDir>
#include <QFileInfo>

namespace ScriptCleanup {

namespace {

// A folder in one form for comparisons: absolute, '/' separated, without "." and "..",
// upper-cased one character at a time, ending in '/'.
QString folderKey(const QString& folder)
{
    QString f = folder;
    f.replace(u'\\', u'/');
    f = QDir::cleanPath(QDir(f).absolutePath());
    if (!f.endsWith(u'/'))
        f += u'/';
    return TextCodec::upper(f);
}

QString listFolder(const QString& sourceList)
{
    const QString folder = SourceList::OnlyPath(sourceList);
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
    return dialogueText + QStringLiteral("DIA_*.d\r\n") + npcText + QStringLiteral("*.d\r\n");
}

QString filterListPath(const QString& sourceList)
{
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

SkipRule::SkipRule(const QString& sourceList, const QString& dialogueText, const QString& npcText)
    : m_dialogue(folderKey(listFolder(sourceList) + u'/' + dialogueText))
    , m_npc(folderKey(listFolder(sourceList) + u'/' + npcText))
{
}

bool SkipRule::operator()(const QString& scriptPath) const
{
    const QString folder = folderKey(QFileInfo(scriptPath).path());
    return folder == m_dialogue || folder == m_npc;
}

Declarations Declarations::of(const KeywordStore& store)
{
    return {store.VarList, store.ConstList, store.ClassList, store.InstanceList, store.FuncList};
}

void Declarations::restoreInto(KeywordStore& store) const
{
    store.VarList = vars;
    store.ConstList = consts;
    store.ClassList = classes;
    store.InstanceList = instances;
    store.FuncList = funcs;
}

} // namespace ScriptCleanup
