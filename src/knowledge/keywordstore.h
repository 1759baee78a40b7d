#pragma once
// The keyword store: the names declared in the scanned scripts, in eight ordered lists
// that live as long as the program. Entries keep their case and their duplicates; an
// entry whose name is empty is skipped by every reader. Each list holds at most
// 32,768 entries (the NPC list and TopicList 32,767); an append beyond fails.
//
// The store also owns the three files a scan writes in the program folder: the scan
// log VEKLogfile and the line log VEKTakeWordLog (diagnostic mode only) and the
// occurrence file Entries.vek2 (clean-up mode).
#include <QList>
#include <QString>
#include <memory>
#include <string_view>

struct VarEntry {
    QString type;
    QString name;
};
struct ConstEntry {
    QString type;
    QString name;
};
struct ClassEntry {
    QString name;
};
struct InstanceEntry {
    QString name;
    QString parent;
};
struct FuncEntry {
    QString name;
    QString returnType;
    QString signature;
};
struct OutputEntry {
    QString identifier;
    QString text;
    qint16 line = 0;
    QString speaker;
    QString listener;
    QString file;
};
struct NpcEntry {
    QString displayName;
    QString instanceName;
};
struct TopicEntry {
    QString name;
};

class QFile;
namespace TextFile {
class Writer;
}

class KeywordStore {
public:
    static constexpr qsizetype kMaxEntries = 32768;
    static constexpr qsizetype kMaxNpcTopic = 32767;

    KeywordStore();
    ~KeywordStore();
    KeywordStore(const KeywordStore&) = delete;
    KeywordStore& operator=(const KeywordStore&) = delete;

    // The program's one store.
    static KeywordStore& instance();

    QList<VarEntry> VarList;
    QList<ConstEntry> ConstList;
    QList<ClassEntry> ClassList;
    QList<InstanceEntry> InstanceList;
    QList<FuncEntry> FuncList;
    QList<OutputEntry> OutputList;
    QList<NpcEntry> NpcList;
    QList<TopicEntry> TopicList;

    // Appends; false when the list is full (nothing is appended then).
    bool addVar(const QString& type, const QString& name);
    bool addConst(const QString& type, const QString& name);
    bool addClass(const QString& name);
    bool addInstance(const QString& name, const QString& parent);
    bool addFunc(const QString& name, const QString& returnType, const QString& signature);
    bool addOutput(const OutputEntry& e);
    bool addNpc(const QString& displayName, const QString& instanceName);
    bool addTopic(const QString& name);

    // Empties the six lists start-up empties (VarList .. OutputList).
    void clearAtStart();
    // Empties the five declaration lists (the clean-up helper's reset).
    void clearDeclarations();
    // Empties all eight lists (tests, the command line).
    void clearAll();

    // True when `token` equals, without regard to case, a name in VarList, FuncList,
    // ConstList, InstanceList or ClassList.
    bool IsKnownKeyword(const QString& token);

    // Process-wide modes.
    bool diagnosticMode = false; // "+DEVMODE"
    bool cleanupMode = false;    // GothicParser.clear

    // The scan log and line log: opened (replacing their content) by a scan start in
    // the diagnostic mode, closed at its end. Writing to a closed log does nothing.
    void openLogs();
    void closeLogs();
    // Appends one line to the scan log (diagnostic mode only).
    void WriteLog(const QString& text);
    // Appends one line read from a script, in double quotes, to the line log
    // (diagnostic mode only). The bytes are written as read.
    void WriteLineLog(std::string_view rawLine);
    bool lineLogOpen() const;

    // The occurrence file: opened anew by a clean-up scan start, closed by its end. It is
    // written beside and put in place when it is closed with `keep`, so that a scan that
    // is given up leaves the file of the last whole scan. False with the reason in
    // `error` when it cannot be opened or put in place.
    bool openOccurrenceFile(QString* error = nullptr);
    bool closeOccurrenceFile(bool keep = true, QString* error = nullptr);
    bool occurrenceFileOpen() const { return bool(m_occurrences); }
    // Appends "file line token" when the token is a known name and the file is open.
    void RecordOccurrence(const QString& token, const QString& fileName, int line);

    // Closes every file the store holds open.
    void closeAllFiles();

    // Paths of the three files in the program folder.
    static QString scanLogPath();
    static QString lineLogPath();
    static QString occurrencePath();

private:
    void rebuildKnown();
    std::unique_ptr<QFile> m_scanLog;
    std::unique_ptr<QFile> m_lineLog;
    std::unique_ptr<TextFile::Writer> m_occurrences;
    // Upper-cased names of the five declaration lists, rebuilt when the lists changed.
    struct KnownCache;
    std::unique_ptr<KnownCache> m_known;
};
