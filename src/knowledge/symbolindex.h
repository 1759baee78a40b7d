#pragma once
// The symbol index: the declarations and name occurrences of every script of a tree,
// for go to definition, references, hover, the outline, the symbol box and renaming,
// and for checks that look at a script while it is typed (unknown names, calls with
// the wrong arguments, duplicates).
//
// Each file's results stand apart (FileSymbols) and are replaced whole when the file
// is read again; the index keeps, per name, the global declarations, the class members
// and the files that mention it. Names compare without regard to case. Where a name
// stands, it is resolved as Daedalus does: a parameter or local of the enclosing
// function first, then (in an instance or prototype body) a member of its class, then
// the global name; a name behind "self." or "other." is a member of the qualifier's
// class.
#include "knowledge/symbolfile.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace Symbols {

struct DeclRef {
    const FileSymbols* file = nullptr;
    int symbol = -1;
    const Symbol& sym() const { return file->symbols[size_t(symbol)]; }
};

// What a name at some place stands for.
struct Target {
    enum class Kind : quint8 { None, Global, Member, Local };
    Kind kind = Kind::None;
    quint32 atom = NameTable::kNone;      // the name
    quint32 classAtom = NameTable::kNone; // Member: its class, kNone where that is not known
    const FileSymbols* file = nullptr;    // Local: the file ...
    qint32 scope = -1;                    // ... and the function, instance or prototype declaring it

    bool isValid() const { return kind != Kind::None; }
    bool operator==(const Target& o) const
    {
        return kind == o.kind && atom == o.atom && classAtom == o.classAtom && file == o.file && scope == o.scope;
    }
    bool operator!=(const Target& o) const { return !(*this == o); }
};

struct Reference {
    const FileSymbols* file = nullptr;
    quint32 offset = 0;
    quint16 length = 0;
    bool declaration = false;
};

class SymbolIndex {
public:
    SymbolIndex();
    ~SymbolIndex();
    SymbolIndex(const SymbolIndex&) = delete;
    SymbolIndex& operator=(const SymbolIndex&) = delete;

    NameTable& names() { return m_names; }
    const NameTable& names() const { return m_names; }

    // ---- files
    // Adds a file's results, or replaces those of the file with the same path (it keeps
    // its number). Returns the file's number.
    int setFile(std::unique_ptr<FileSymbols> file);
    // Reads `bytes` as the script at `path` and adds or replaces it.
    int addFile(const QString& path, const QByteArray& bytes);
    void removeFile(int id);
    // Marks a file's results as taken from an open document (or from disk again).
    void setFromEditor(int id, bool on);
    int fileId(const QString& path) const;
    // Files are numbered 0..fileSlots()-1 in the order they were added; a removed one
    // leaves a gap (file() answers nullptr).
    int fileSlots() const { return int(m_files.size()); }
    const FileSymbols* file(int id) const;
    int idOf(const FileSymbols* f) const;
    int fileCount() const { return int(m_byPath.size()); }
    size_t symbolCount() const;
    size_t occurrenceCount() const;

    // ---- lookups
    // The global declarations (functions, instances, prototypes, classes, global
    // variables and constants) of a name, in file order.
    std::vector<DeclRef> globals(quint32 atom) const;
    // The same without a copy: valid until the index changes.
    class DeclList;
    DeclList globalList(quint32 atom) const;
    bool hasGlobal(quint32 atom) const;
    // Every member of any class with this name.
    std::vector<DeclRef> membersNamed(quint32 atom) const;
    // The numbers of the files in which a name stands, ascending.
    const std::vector<int>& filesWith(quint32 atom) const;
    // The declarations a target stands for (empty for a name declared nowhere).
    std::vector<DeclRef> declarations(const Target& t) const;

    // ---- resolution
    // What occurrence `occurrence` of `file` (which need not belong to the index: a
    // document never saved) stands for.
    Target resolve(const FileSymbols& file, int occurrence) const;
    // What a declaration stands for.
    Target targetOf(const FileSymbols& file, int symbol) const;
    // The class an instance, prototype, variable, parameter or member belongs to
    // (through the prototypes); kNone for int, string and the like.
    quint32 classOf(const FileSymbols& file, int symbol) const;
    // A name as the command line gives it: NAME (a global, else a class member),
    // CLASS.MEMBER, or FUNCTION.LOCAL (also INSTANCE.LOCAL). Invalid when unknown.
    Target targetForName(const QString& name) const;

    // Every place that stands for the target, declarations included, in file order and
    // then by offset. Names in strings and comments are never places.
    std::vector<Reference> references(const Target& t) const;

    // ---- what renaming needs: resolution as if the target were called `newAtom`.
    struct Renaming {
        Target target;
        quint32 newAtom = NameTable::kNone;
    };
    // Resolves as if every declaration of `r.target` had the new name and the text at
    // the occurrence read `atom`.
    Target resolveAs(const FileSymbols& file, int occurrence, quint32 atom, const Renaming& r) const;

private:
    struct Entry {
        int file;
        int symbol;
        bool operator<(const Entry& o) const { return file != o.file ? file < o.file : symbol < o.symbol; }
    };
    void registerFile(int id);
    void unregisterFile(int id);
    void growTables();
    Target resolveWith(const FileSymbols& f, int occ, quint32 atom, const Renaming* r) const;
    quint32 chaseClass(quint32 typeAtom) const;
    quint32 classOfTarget(const Target& t) const;
    bool classHasMember(quint32 classAtom, quint32 atom, const Renaming* r) const;
    quint32 firstClassWithMember(quint32 atom, const Renaming* r) const;
    quint32 effectiveAtom(const FileSymbols& f, int symbol, quint32 classAtom, const Renaming* r) const;
    DeclRef ref(const Entry& e) const;

    NameTable m_names;
    std::vector<std::unique_ptr<FileSymbols>> m_files;
    QHash<QString, int> m_byPath;
    std::vector<std::vector<Entry>> m_globals; // per name
    std::vector<std::vector<Entry>> m_members; // per name
    std::vector<std::vector<int>> m_postings;  // per name: files mentioning it
};

class SymbolIndex::DeclList {
public:
    class iterator {
    public:
        iterator(const SymbolIndex* index, const Entry* at)
            : m_index(index)
            , m_at(at)
        {
        }
        DeclRef operator*() const { return m_index->ref(*m_at); }
        iterator& operator++()
        {
            ++m_at;
            return *this;
        }
        bool operator!=(const iterator& o) const { return m_at != o.m_at; }

    private:
        const SymbolIndex* m_index;
        const Entry* m_at;
    };
    DeclList(const SymbolIndex* index, const Entry* first, size_t count)
        : m_index(index)
        , m_first(first)
        , m_count(count)
    {
    }
    size_t size() const { return m_count; }
    bool empty() const { return m_count == 0; }
    DeclRef operator[](size_t i) const { return m_index->ref(m_first[i]); }
    DeclRef front() const { return (*this)[0]; }
    iterator begin() const { return {m_index, m_first}; }
    iterator end() const { return {m_index, m_first + m_count}; }

private:
    const SymbolIndex* m_index;
    const Entry* m_first;
    size_t m_count;
};

inline SymbolIndex::DeclList SymbolIndex::globalList(quint32 atom) const
{
    if (atom >= m_globals.size())
        return {this, nullptr, 0};
    const std::vector<Entry>& v = m_globals[atom];
    return {this, v.data(), v.size()};
}

inline DeclRef SymbolIndex::ref(const Entry& e) const
{
    return DeclRef {m_files[size_t(e.file)].get(), e.symbol};
}

// ---- building from a tree

// The program folder's Externals.d (the engine's functions) when it exists, else an
// empty text. Asks the program folder: call it on the main thread.
QString engineFile();

// The scripts a scan of `path` reads, each once, as absolute cleaned paths: `engine`
// first (when given), then the scripts of a source list with its nested lists, or the
// one script.
QStringList scriptsOf(const QString& path, const QString& engine = QString());
// The same, each script handed over as soon as it is found (a script may come twice).
void forEachScriptOf(const QString& path, const QString& engine, const std::function<void(const QString&)>& each);

// A path as the index keeps it: absolute and cleaned.
QString indexPath(const QString& path);

// Reads a script's bytes with its size and modification time. False (and nothing
// read) when it is missing, not a regular file, unreadable or larger than 64 MB.
bool readScript(const QString& path, QByteArray* bytes, qint64* size = nullptr, qint64* time = nullptr);

// A file's size and modification time; false when it is missing or no regular file.
bool statScript(const QString& path, qint64* size, qint64* time);

// An index of the given scripts. Files that cannot be read are passed over (and
// listed in `unreadable`). Stops early, with the files read so far, when `cancel`
// becomes true.
// `engine` names the file to mark as the engine's.
std::unique_ptr<SymbolIndex> buildIndex(const QStringList& paths, const QString& engine = QString(),
                                        const std::atomic_bool* cancel = nullptr, QStringList* unreadable = nullptr);

} // namespace Symbols
