#pragma once
// What the symbol index knows of one script: its bytes, its declarations (functions,
// instances, prototypes, classes and their members, global and local variables and
// constants, parameters) and every place where a name stands in code, outside strings
// and comments. One file's results are one object, so that a file read again after a
// save replaces its object and nothing else.
//
// Positions are byte offsets into the file; a Windows-1252 byte is one character, so
// they are also the character offsets of the decoded text (a CR LF counts 2). Lines and
// columns count from 0 here; the command line and the windows show them from 1.
#include "knowledge/nametable.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>

namespace Symbols {

enum class Kind : quint8 {
    Function,
    Instance,
    Prototype,
    Class,
    Member,   // a variable of a class
    Variable, // a global variable
    Constant, // a global constant
    Parameter,
    LocalVariable,
    LocalConstant,
};

// The German name of a kind ("Funktion", "Instanz", ...).
QString kindCaption(Kind k);
// The word the command line prints ("func", "instance", ...).
const char* kindWord(Kind k);
// Global kinds are found by name from anywhere; members through their class; the
// others only inside the function, instance or prototype that declares them.
bool isGlobalKind(Kind k);
bool isLocalKind(Kind k);
// Kinds whose body holds declarations and uses of their own.
bool isScopeKind(Kind k);

struct Span {
    quint32 start = 0;
    quint32 length = 0;
    quint32 end() const { return start + length; }
    bool isEmpty() const { return length == 0; }
};

struct Symbol {
    quint32 atom = NameTable::kNone;     // the name
    quint32 typeAtom = NameTable::kNone; // declared type, return type, or the parent of an instance or prototype
    Span name;
    Span type;      // empty for a class
    Span arraySize; // the text between [ and ] of an array
    Span value;     // a constant's value (the text after =)
    Span doc;       // the comment block right above (or, failing that, behind it on its line)
    Span body;      // { to } of a function, instance, prototype or class; empty when it has none
    qint32 scope = -1;     // the enclosing function, instance, prototype or class; -1 at file level
    quint32 childEnd = 0;  // scopes: one past the last symbol declared inside (they follow it)
    quint16 paramCount = 0; // functions: the parameters are the symbols right after it
    Kind kind = Kind::Variable;
};

struct Occurrence {
    enum Flag : quint8 {
        Declaration = 1, // the name of a declaration (`symbol` says which)
        AfterDot = 2,    // a member: the name stands behind a dot
        Qualified = 4,   // ... and the name before the dot is the occurrence before this one
        Call = 8,        // a "(" follows: a call
        Assigned = 16,   // a "=" (not "==") follows: assigned to
    };
    quint32 offset = 0;
    quint32 atom = NameTable::kNone;
    qint32 scope = -1;  // the enclosing function, instance, prototype or class
    qint32 symbol = -1; // for a declaration's name: its symbol
    quint16 length = 0;
    quint8 flags = 0;
};

class FileSymbols {
public:
    QString path; // absolute, cleaned
    QByteArray bytes;
    std::vector<Symbol> symbols;         // in the order they stand
    std::vector<Occurrence> occurrences; // by offset
    std::vector<quint32> atoms;          // every name that occurs, sorted, each once
    // How the bytes were obtained: read from disk (with the file's size and time), or
    // taken from an open document's text.
    bool fromEditor = false;
    bool inTree = false; // named by a scanned source list (or the program's Externals.d)
    bool engine = false; // the program's Externals.d: the engine's own functions
    qint64 diskSize = -1;
    qint64 diskTime = -1;

    int lineOf(quint32 offset) const;
    int columnOf(quint32 offset) const;
    int lineCount() const { return int(lines().size()); }
    // Where a line starts (0 for a line that does not exist).
    quint32 lineStart(int line) const;
    // A line's text without its line end.
    QString lineText(int line) const;
    QString text(Span s) const;
    std::string_view view(Span s) const;
    QString nameOf(int symbol) const { return text(symbols[size_t(symbol)].name); }
    bool containsAtom(quint32 atom) const;

    // The occurrence on or right behind `offset` (a caret just behind a name still
    // names it); -1 when none.
    int occurrenceAt(quint32 offset) const;
    // The symbol a declaration's name occurrence stands for, else -1.
    int symbolAtOffset(quint32 nameOffset) const;

    // The declaration as one line of Daedalus: "func int B_Foo(var C_NPC slf, var int n)",
    // "var string name[5]", "const int X = 5", "instance Hinrik(Npc_Default)", "class C_NPC".
    QString signature(int symbol) const;
    // The comment block without its comment marks and decoration lines.
    QString docText(int symbol) const;

private:
    // The offsets at which lines start, worked out when first asked for.
    const std::vector<quint32>& lines() const;
    mutable std::vector<quint32> m_lineStarts;
    mutable bool m_haveLines = false;
};

// Reads one script. `names` gets every name of the file.
std::unique_ptr<FileSymbols> parseFile(NameTable& names, const QString& path, const QByteArray& bytes);

} // namespace Symbols
