#pragma once
// Problems of scripts, found while they are typed and on the command line: syntax
// errors (every one of a file, the parse resuming after each), and warnings about
// names, calls, constants, dialogs, declarations made twice and voice lines spoken
// twice. The grammar engine finds the syntax errors; the symbol index says what the
// names of the tree stand for.
//
// Positions are character offsets of the file's Windows-1252 text (a byte is one
// character, a CR LF counts 2); lines and columns count from 1.
#include "grammar/parseengine.h"
#include "grammar/workers.h"
#include "knowledge/symbolindex.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace Lint {

enum class Code : quint8 {
    Syntax,           // E001
    Character,        // E002
    Comment,          // E003
    UnknownName,      // W001
    ArgumentCount,    // W002
    ArgumentType,     // W003
    ConstantAssigned, // W004
    InfoFunction,     // W005
    Duplicate,        // W006
    VoiceLine,        // W007
};
constexpr int kCodeCount = 10;

// "E001", "W003", ...
QString codeName(Code c);
// What the code stands for, in a few German words ("Unbekannter Name").
QString codeTitle(Code c);
bool isError(Code c);

struct Problem {
    Code code = Code::Syntax;
    quint32 offset = 0;
    quint32 length = 0;
    int line = 0;   // from 1
    int column = 0; // from 1, in characters
    QString message;
    // The other place of a declaration made twice or a voice line spoken twice.
    const Symbols::FileSymbols* other = nullptr;
    quint32 otherOffset = 0;
    // A syntax error: the parse passed over the text up to here.
    quint32 skippedTo = 0;
};

// Sorted by place; two problems at one place keep their order.
void sortProblems(std::vector<Problem>& problems);

// The syntax errors and the other problems of one file, sorted. A warning in text that
// the parse passed over after an error is left out: that text is no statement the
// compiler would read, and the error says what is wrong there.
std::vector<Problem> mergeProblems(std::vector<Problem> syntax, std::vector<Problem> others);

// The syntax errors of a script's bytes (Windows-1252), every one: after an error the
// parse resumes at the next ';' or '}' of the same level. At most `limit` are reported.
std::vector<Problem> syntaxProblems(Gold::ParseEngine& engine, const QByteArray& bytes, int limit = 200);

// The AI_Output calls of a file whose third argument is a string literal.
struct VoiceLine {
    quint32 offset = 0; // of the literal, quotes included
    quint32 length = 0;
    QByteArray id;      // the identifier, upper-cased (voice files are named without regard to case)
    quint64 key = 0;    // a hash of `id`, as the table files it
};
std::vector<VoiceLine> voiceLines(const Symbols::SymbolIndex& index, const Symbols::FileSymbols& file);
// The same with the number that AI_Output has in the file's own name table (kNone: the
// file speaks no line).
std::vector<VoiceLine> voiceLines(const Symbols::FileSymbols& file, quint32 aiOutput);

// The voice lines of every file of an index, kept per file and read again only for a
// file whose results were replaced.
class VoiceTable {
public:
    // Brings the table up to the index, reading changed files on `threads` threads (0:
    // one per core). One caller at a time.
    void update(const Symbols::SymbolIndex& index, int threads = 1);
    // Takes the lines of file `id` of the index as read elsewhere (while the file was
    // read).
    void take(const Symbols::SymbolIndex& index, int id, std::vector<VoiceLine> lines);
    struct Place {
        const Symbols::FileSymbols* file = nullptr;
        quint32 offset = 0;
    };
    // Every place of an identifier, in file order.
    std::vector<Place> placesOf(const QByteArray& id) const;
    std::vector<Place> placesOf(const VoiceLine& line) const;
    // A file's lines as the table holds them; nullptr when the table does not hold
    // this reading of the file.
    const std::vector<VoiceLine>* linesOf(const Symbols::SymbolIndex& index, const Symbols::FileSymbols* file) const;

private:
    void place(int id, const Symbols::FileSymbols* file, std::vector<VoiceLine> lines);
    struct Entry {
        const Symbols::FileSymbols* file = nullptr;
        quint64 serial = 0;
        std::vector<VoiceLine> lines;
    };
    std::vector<Entry> m_files; // by file number
    // The files that speak an identifier, ascending, by the identifier's hash (two
    // identifiers with one hash share a list; the lines themselves tell them apart).
    QHash<quint64, std::vector<int>> m_byId;
};

// Whether the scripts of an index are a part of a mod, a library or a script that
// builds on scripts it does not hold (the game's): they declare no class C_NPC, and
// they declare no class at all or name a class or prototype as a type that they do not
// declare. Names they do not declare may be declared there, so no name is reported as
// unknown (W001, and a dialog's function that no script declares, W005). A tree of its
// own (the menu scripts) declares its classes and is checked in full.
bool isFragment(const Symbols::SymbolIndex& index);
// The German note that says so.
QString fragmentNote();

// The checks of one file against the index (which the file need not belong to).
struct FileCheck {
    bool names = true;      // W001 to W005
    bool duplicates = true; // W006
    bool voice = true;      // W007 (needs `voices`)
    // Declarations made twice and voice lines: a problem at the later place names the
    // earlier one; with `bothSides` the earlier place also gets one naming the later.
    bool bothSides = false;
    const VoiceTable* voices = nullptr;
    // Whether the index is a part of a tree (isFragment): -1 asks the index.
    int fragment = -1;
};
std::vector<Problem> checkFile(const Symbols::SymbolIndex& index, const Symbols::FileSymbols& file,
                               const FileCheck& what = {});

// "file:line:column: CODE message", the form editors and build pipelines read.
QString formatProblem(const QString& shownPath, const Problem& p);

// "Datei.d:12" for the other place of a problem (the file's bare name and line).
QString placeText(const Symbols::FileSymbols* file, quint32 offset);

// ---- a whole tree

// Reads the scripts into a new index on `threads` threads (0: one per core), each
// thread with names of its own that are merged afterwards, and checks their syntax with
// `table` (when given) while the bytes are at hand: `syntax` gets the errors by file
// number. Scripts that cannot be read are listed in `unreadable`. With `voices`, the
// files' voice lines are read too and put into that table. The same index as
// Symbols::buildIndex builds (files in the order given).
std::unique_ptr<Symbols::SymbolIndex> readTree(const QStringList& paths, const QString& engine,
                                               const std::shared_ptr<const Gold::PreparedTable>& table,
                                               std::vector<std::vector<Problem>>* syntax, int threads = 0,
                                               QStringList* unreadable = nullptr, VoiceTable* voices = nullptr);

// The same for scripts handed over while they are still being found (a source list
// expanded on another thread): the reading starts with the first one.
std::unique_ptr<Symbols::SymbolIndex> readTree(ScriptQueue& scripts, const QString& engine,
                                               const std::shared_ptr<const Gold::PreparedTable>& table,
                                               std::vector<std::vector<Problem>>* syntax, int threads = 0,
                                               QStringList* unreadable = nullptr, VoiceTable* voices = nullptr);

// Runs fn(0) ... fn(count - 1) on up to `threads` threads (0: one per core).
void parallelFor(size_t count, int threads, const std::function<void(size_t)>& fn);

struct FileProblems {
    const Symbols::FileSymbols* file = nullptr;
    std::vector<Problem> problems; // sorted by place
};

// Checks the files `ids` of the index (syntax with `table` when given, and every check
// of checkFile) on `threads` threads (0: one per core); results in the order of `ids`.
// `voices` is brought up to the index first. The index must not change meanwhile.
// Stops early (the rest left empty) when `cancel` becomes true.
std::vector<FileProblems> checkFiles(const Symbols::SymbolIndex& index, const std::vector<int>& ids,
                                     const std::shared_ptr<const Gold::PreparedTable>& table, VoiceTable& voices,
                                     int threads = 0, const std::atomic_bool* cancel = nullptr);

} // namespace Lint
