/*
 * Implements the keyword store: capped appends, clears of different list groups, a
 * case-insensitive lookup of declared names through a cached set, and three output files.
 * IsKnownKeyword rebuilds the cached set only when a fingerprint of the five declaration lists has
 * changed. The two logs are written only in diagnostic mode and between openLogs and closeLogs.
 * The occurrence file goes through a TextFile::Writer from openOccurrenceFile until
 * closeOccurrenceFile commits or cancels it, and RecordOccurrence checks each token against
 * IsKnownKeyword first.
 */
#include "knowledge/keywordstore.h"

#include "base/programfolder.h"
#include "base/textcodec.h"
#include "base/textfile.h"

#include <QFile>
#include <QSet>

struct KeywordStore::KnownCache {
    // Counts of -1 mark the cache as never built, so the first lookup rebuilds even when every
    // list is empty (count 0 differs from -1).
    qsizetype counts[5] = {-1, -1, -1, -1, -1};
    // Fingerprint of the lists' first entries, so that a clear followed by new
    // appends of the same count still rebuilds.
    const void* heads[5] = {};
    // The address of each list's last name characters, compared together with the count and the
    // buffer address as the fingerprint.
    const void* tails[5] = {};
    QSet<QString> names;
};

KeywordStore::KeywordStore()
    : m_known(std::make_unique<KnownCache>())
{
}

KeywordStore::~KeywordStore() = default;

KeywordStore& KeywordStore::instance()
{
    static KeywordStore store;
    return store;
}

bool KeywordStore::addVar(const QString& type, const QString& name)
{
    // The capacity is checked before appending, so at 32768 entries addVar returns false and
    // leaves the list unchanged.
    if (VarList.size() >= kMaxEntries)
        return false;
    VarList.append({type, name});
    return true;
}

bool KeywordStore::addConst(const QString& type, const QString& name)
{
    if (ConstList.size() >= kMaxEntries)
        return false;
    ConstList.append({type, name});
    return true;
}

bool KeywordStore::addClass(const QString& name)
{
    if (ClassList.size() >= kMaxEntries)
        return false;
    ClassList.append({name});
    return true;
}

bool KeywordStore::addInstance(const QString& name, const QString& parent)
{
    if (InstanceList.size() >= kMaxEntries)
        return false;
    InstanceList.append({name, parent});
    return true;
}

bool KeywordStore::addFunc(const QString& name, const QString& returnType, const QString& signature)
{
    if (FuncList.size() >= kMaxEntries)
        return false;
    FuncList.append({name, returnType, signature});
    return true;
}

bool KeywordStore::addOutput(const OutputEntry& e)
{
    if (OutputList.size() >= kMaxEntries)
        return false;
    OutputList.append(e);
    return true;
}

bool KeywordStore::addNpc(const QString& displayName, const QString& instanceName)
{
    // NpcList and TopicList use the lower limit of 32767.
    if (NpcList.size() >= kMaxNpcTopic)
        return false;
    NpcList.append({displayName, instanceName});
    return true;
}

bool KeywordStore::addTopic(const QString& name)
{
    if (TopicList.size() >= kMaxNpcTopic)
        return false;
    TopicList.append({name});
    return true;
}

// NpcList and TopicList keep their entries here; only clearAll empties them.
void KeywordStore::clearAtStart()
{
    VarList.clear();
    ConstList.clear();
    ClassList.clear();
    InstanceList.clear();
    FuncList.clear();
    OutputList.clear();
}

void KeywordStore::clearDeclarations()
{
    VarList.clear();
    ConstList.clear();
    ClassList.clear();
    InstanceList.clear();
    FuncList.clear();
}

void KeywordStore::clearAll()
{
    clearAtStart();
    NpcList.clear();
    TopicList.clear();
}

void KeywordStore::rebuildKnown()
{
    // The index order Var, Func, Const, Instance, Class must be the same in all three arrays and
    // in KnownCache, because index i is compared across them.
    const qsizetype counts[5] = {VarList.size(), FuncList.size(), ConstList.size(), InstanceList.size(), ClassList.size()};
    const void* heads[5] = {VarList.constData(), FuncList.constData(), ConstList.constData(), InstanceList.constData(),
                            ClassList.constData()};
    const void* tails[5] = {VarList.isEmpty() ? nullptr : VarList.constLast().name.constData(),
                            FuncList.isEmpty() ? nullptr : FuncList.constLast().name.constData(),
                            ConstList.isEmpty() ? nullptr : ConstList.constLast().name.constData(),
                            InstanceList.isEmpty() ? nullptr : InstanceList.constLast().name.constData(),
                            ClassList.isEmpty() ? nullptr : ClassList.constLast().name.constData()};
    // A difference in any one list rebuilds the whole set from all five lists.
    bool same = true;
    for (int i = 0; i < 5; ++i)
        same = same && counts[i] == m_known->counts[i] && heads[i] == m_known->heads[i] && tails[i] == m_known->tails[i];
    if (same)
        return;
    QSet<QString>& n = m_known->names;
    n.clear();
    // Upper-casing with TextCodec makes the lookup case-insensitive, and duplicate names collapse
    // into one set entry.
    for (const auto& e : VarList)
        n.insert(TextCodec::upper(e.name));
    for (const auto& e : FuncList)
        n.insert(TextCodec::upper(e.name));
    for (const auto& e : ConstList)
        n.insert(TextCodec::upper(e.name));
    for (const auto& e : InstanceList)
        n.insert(TextCodec::upper(e.name));
    for (const auto& e : ClassList)
        n.insert(TextCodec::upper(e.name));
    // Keeps the empty name out of the set.
    n.remove(QString());
    // The fingerprint is stored only after the rebuild, so the next call with unchanged lists
    // returns early.
    for (int i = 0; i < 5; ++i) {
        m_known->counts[i] = counts[i];
        m_known->heads[i] = heads[i];
        m_known->tails[i] = tails[i];
    }
}

bool KeywordStore::IsKnownKeyword(const QString& token)
{
    // An empty token returns false without touching the cache.
    if (token.isEmpty())
        return false;
    rebuildKnown();
    return m_known->names.contains(TextCodec::upper(token));
}

QString KeywordStore::scanLogPath()
{
    return ProgramFolder::file(QStringLiteral("VEKLogfile"));
}

QString KeywordStore::lineLogPath()
{
    return ProgramFolder::file(QStringLiteral("VEKTakeWordLog"));
}

QString KeywordStore::occurrencePath()
{
    return ProgramFolder::file(QStringLiteral("Entries.vek2"));
}

static std::unique_ptr<QFile> openForWriting(const QString& path)
{
    auto f = std::make_unique<QFile>(path);
    // Truncate replaces the earlier content; on failure the pointer is null and the log writers
    // then do nothing.
    if (!f->open(QIODevice::WriteOnly | QIODevice::Truncate))
        return nullptr;
    return f;
}

void KeywordStore::openLogs()
{
    // Closing first lets a repeated start reopen both logs; outside diagnostic mode both stay
    // closed.
    closeLogs();
    if (!diagnosticMode)
        return;
    m_scanLog = openForWriting(scanLogPath());
    m_lineLog = openForWriting(lineLogPath());
}

void KeywordStore::closeLogs()
{
    m_scanLog.reset();
    m_lineLog.reset();
}

void KeywordStore::WriteLog(const QString& text)
{
    if (!diagnosticMode || !m_scanLog)
        return;
    m_scanLog->write(TextCodec::encode(text));
    // Each scan-log entry ends with CRLF.
    m_scanLog->write("\r\n", 2);
}

bool KeywordStore::lineLogOpen() const
{
    return diagnosticMode && m_lineLog;
}

void KeywordStore::WriteLineLog(std::string_view rawLine)
{
    if (!diagnosticMode || !m_lineLog)
        return;
    m_lineLog->write("\"", 1);
    // The raw bytes are written without re-encoding, between quotes.
    m_lineLog->write(rawLine.data(), qint64(rawLine.size()));
    m_lineLog->write("\"\r\n", 3);
}

bool KeywordStore::openOccurrenceFile(QString* error)
{
    // Any earlier writer is released first; if the new one fails to open, m_occurrences stays null
    // and RecordOccurrence writes nothing.
    m_occurrences.reset();
    auto w = std::make_unique<TextFile::Writer>(occurrencePath());
    if (!w->open(error))
        return false;
    m_occurrences = std::move(w);
    return true;
}

bool KeywordStore::closeOccurrenceFile(bool keep, QString* error)
{
    // Closing when no file is open counts as success.
    if (!m_occurrences)
        return true;
    // Moved out first, so the store counts as closed whatever commit or cancel does.
    std::unique_ptr<TextFile::Writer> w = std::move(m_occurrences);
    if (!keep) {
        w->cancel();
        return true;
    }
    return w->commit(error);
}

void KeywordStore::RecordOccurrence(const QString& token, const QString& fileName, int line)
{
    // The cheap null check comes first; IsKnownKeyword may rebuild the name cache.
    if (!m_occurrences || !IsKnownKeyword(token))
        return;
    // Example line: "Foo.d 12 Hero" followed by CRLF, with the token as given rather than
    // upper-cased.
    m_occurrences->write(TextCodec::encode(fileName + u' ' + QString::number(line) + u' ' + token) + "\r\n");
}

void KeywordStore::closeAllFiles()
{
    closeLogs();
    // The default keep = true means closeAllFiles commits an open occurrence file.
    closeOccurrenceFile();
}
