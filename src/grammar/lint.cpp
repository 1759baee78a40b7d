/*
 * Checks one script file against the symbol index of the whole tree and reports unknown names,
 * wrong argument counts and types, assignments to constants, dialog condition and information
 * values that are no function, duplicate global declarations and voice-line identifiers used in
 * more than one AI_OUTPUT call. A FileChecker walks the file's occurrences and reads tokens behind
 * a name only as far as one check needs them; checkFile runs it and sorts what it found by offset.
 * Syntax problems come separately from a GOLD parse engine in syntaxProblems, and mergeProblems
 * joins both lists, dropping warnings in stretches the parser skipped. VoiceTable keeps the voice
 * lines of every file slot and a map from identifier hash to file ids, brought up to date by
 * comparing each file's serial.
 */
#include "grammar/lint.h"

#include "base/textcodec.h"
#include "knowledge/daedalustokenizer.h"

#include <QFileInfo>
#include <algorithm>
#include <cstdlib>
#include <functional>

using namespace Symbols;

namespace Lint {

namespace {

using NT = NameTable;

// Wraps a name or text in the pair of quotation marks that every message of this file uses.
QString quoted(const QString& s)
{
    return QStringLiteral("\u201E") + s + QStringLiteral("\u201C");
}

// Built once, on the first call, by asking TextCodec::decodeByte for each of the 256 byte values;
// syntaxProblems hands the table to the parse engine so it reads bytes the same way the rest of
// the program decodes them.
const Gold::ParseEngine::ByteCharacters& windows1252()
{
    static const Gold::ParseEngine::ByteCharacters chars = [] {
        Gold::ParseEngine::ByteCharacters c {};
        for (int b = 0; b < 256; ++b)
            c[size_t(b)] = TextCodec::decodeByte(uchar(b)).unicode();
        return c;
    }();
    return chars;
}

// ---------------------------------------------------------------- tokens of a file

// The significant tokens (no comments) behind a name, read as far as a check needs
// them: to the end of the statement, or to the ")" that closes a call. Files are not
// tokenized whole: the index knows where the names stand.
struct Tokens {
    // The tokens of the last read() only; each read replaces them.
    std::vector<Token> list;
    // The whole file's bytes, into which every token's start and length point; the view owns
    // nothing, so the FileSymbols it came from must outlive it.
    std::string_view data;

    Tokens() = default;
    explicit Tokens(std::string_view bytes)
        : data(bytes)
    {
    }
    // Reads from `from` on. With `call`, up to the ")" that closes the "(" found first;
    // otherwise up to the statement's end (';', '{' or '}', which is included) or
    // `limit` tokens.
    void read(quint32 from, bool call, int limit = 4096)
    {
        // Cleared first, so list never mixes tokens of two reads.
        list.clear();
        Tokenizer tz(data, from);
        // Counts the open "(" of a call; for "f(a, g(b));" read after "f" it goes 1, 2, 1, 0 and
        // stops at the second ")", before the ";".
        int depth = 0;
        while (int(list.size()) < limit) {
            const Token t = tz.nextSignificant();
            if (t.type == TokenType::End)
                break;
            list.push_back(t);
            if (t.type != TokenType::Punct)
                continue;
            const char c = data[t.start];
            // The terminator stays in the list, so callArguments can see it and answer false for a
            // call left open; it ends a call read too, whatever the depth.
            if (c == ';' || c == '{' || c == '}')
                break;
            if (!call)
                continue;
            if (c == '(')
                ++depth;
            else if (c == ')' && --depth <= 0)
                break;
        }
    }
    // Out-of-range indexes, -1 included, answer false, so callers can probe the token before or
    // after another without checking bounds.
    bool isPunct(int i, char c) const
    {
        return i >= 0 && size_t(i) < list.size() && list[size_t(i)].type == TokenType::Punct
            && data[list[size_t(i)].start] == c;
    }
    int size() const { return int(list.size()); }
};

// The arguments of a call whose name is token `nameToken`: each as a range of tokens
// [first, last). False when the call is not closed before its statement ends.
bool callArguments(const Tokens& t, int nameToken, std::vector<std::pair<int, int>>* args, int* close = nullptr)
{
    // Tokens read by readAfter start right behind the name, so callers pass -1 and the "(" is
    // expected at token 0.
    args->clear();
    int i = nameToken + 1;
    if (!t.isPunct(i, '('))
        return false;
    ++i;
    // Counts "(" and "[" together, so commas inside a nested call or subscript split nothing:
    // "f(a, g(b, c), d[1])" gives three ranges.
    int depth = 0;
    int start = i;
    for (; i < t.size(); ++i) {
        const Token& k = t.list[size_t(i)];
        if (k.type != TokenType::Punct)
            continue;
        const char c = t.data[k.start];
        if (c == '(' || c == '[') {
            ++depth;
        } else if (c == ')' || c == ']') {
            if (depth == 0) {
                // A "]" with nothing open inside the call is a mismatch.
                if (c != ')')
                    return false;
                // "f()" gives no arguments at all, but "f(a,)" gives two, the second an empty
                // range that typeOf answers with Unknown.
                if (i > start || !args->empty())
                    args->push_back({start, i});
                if (close)
                    *close = i;
                return true;
            }
            --depth;
        } else if (c == ';' || c == '{' || c == '}') {
            return false;
        } else if (c == ',' && depth == 0) {
            args->push_back({start, i});
            start = i + 1;
        }
    }
    // The read tokens ran out (limit or end of file) before the closing ")".
    return false;
}

// Only the three script types that a literal can show are told apart; instances, functions and
// everything else are Unknown and never reported.
enum class ValueType { Unknown, Int, String, Float };

// Maps the type atom of a declaration to a ValueType; any atom but the three type keywords gives
// Unknown.
ValueType typeOfAtom(quint32 typeAtom)
{
    switch (typeAtom) {
    case NT::KwInt:
        return ValueType::Int;
    case NT::KwString:
        return ValueType::String;
    case NT::KwFloat:
        return ValueType::Float;
    default:
        return ValueType::Unknown;
    }
}

// The German wording of a type in argument-type messages; checkCall only passes Int or String
// here.
QString typeWord(ValueType t)
{
    switch (t) {
    case ValueType::Int:
        return QStringLiteral("eine Zahl (int)");
    case ValueType::String:
        return QStringLiteral("eine Zeichenkette (string)");
    case ValueType::Float:
        return QStringLiteral("eine Kommazahl (float)");
    default:
        return QString();
    }
}

// Kinds whose declared type is the type of the value their name stands for; a function is left
// out, as its type is what a call of it gives.
bool isValueKind(Kind k)
{
    switch (k) {
    case Kind::Variable:
    case Kind::Constant:
    case Kind::Parameter:
    case Kind::LocalVariable:
    case Kind::LocalConstant:
    case Kind::Member:
        return true;
    default:
        return false;
    }
}

// ---------------------------------------------------------------- the checks of one file

class FileChecker {
public:
    // The index, file, options and output vector are held by reference and must outlive the
    // checker. The atoms are looked up once here; a name no file uses stays kNone, which no
    // occurrence matches, and only the built-in names that occur at all go into m_builtins.
    FileChecker(const SymbolIndex& index, const FileSymbols& f, const FileCheck& what, std::vector<Problem>& out)
        : m_index(index)
        , m_f(f)
        , m_what(what)
        , m_out(out)
        , m_tokens(std::string_view(f.bytes.constData(), size_t(f.bytes.size())))
    {
        const NameTable& n = index.names();
        m_aiOutput = n.find("AI_OUTPUT");
        m_cInfo = n.find("C_INFO");
        m_condition = n.find("CONDITION");
        m_information = n.find("INFORMATION");
        // Names the compiler knows without a declaration in any script.
        for (const char* builtin : {"NOFUNC", "NULL", "INSTANCE_HELP"})
            if (const quint32 a = n.find(builtin); a != NT::kNone)
                m_builtins.push_back(a);
        // A negative fragment setting means "ask the index"; otherwise 1 forces fragment mode on
        // and any other value forces it off.
        m_fragment = what.fragment < 0 ? isFragment(index) : what.fragment == 1;
    }

    // names() must run before the others only for its own bookkeeping (m_infoValues); the voice
    // check also needs a voice table to be given.
    void run()
    {
        if (m_what.names)
            names();
        if (m_what.duplicates)
            duplicates();
        if (m_what.voice && m_what.voices)
            voices();
    }

private:
    // Line and column are turned 1-based from the file's 0-based counts; `other` and `otherOffset`
    // name the related place, such as the first declaration, and stay null and 0 when there is
    // none.
    void add(Code code, quint32 offset, quint32 length, const QString& message, const FileSymbols* other = nullptr,
             quint32 otherOffset = 0)
    {
        Problem p;
        p.code = code;
        p.offset = offset;
        p.length = length;
        p.line = m_f.lineOf(offset) + 1;
        p.column = m_f.columnOf(offset) + 1;
        p.message = message;
        p.other = other;
        p.otherOffset = otherOffset;
        m_out.push_back(std::move(p));
    }

    // The name as written in this file, for messages.
    QString nameAt(quint32 offset, quint32 length) const { return m_f.text({offset, length}); }

    // The occurrence that starts at `offset`, or -1.
    int occurrenceStarting(quint32 offset) const
    {
        // The offset comparison keeps only an occurrence that begins exactly at the given token.
        const int i = m_f.occurrenceAt(offset);
        return i >= 0 && m_f.occurrences[size_t(i)].offset == offset ? i : -1;
    }

    bool isDeclaredClass(quint32 atom) const
    {
        // kNone is never the name of a declared class.
        if (atom == NT::kNone)
            return false;
        // One class declaration among all global declarations of the atom is enough.
        for (const DeclRef& d : m_index.globalList(atom))
            if (d.sym().kind == Kind::Class)
                return true;
        return false;
    }

    // Inside an instance or prototype whose class is not declared, a name may be one of
    // its members: nothing is said about names there.
    bool inUnknownClass(qint32 scope)
    {
        // Code outside any declaration has scope -1.
        if (scope < 0)
            return false;
        const Symbol& s = m_f.symbols[size_t(scope)];
        if (s.kind != Kind::Instance && s.kind != Kind::Prototype)
            return false;
        // The answer is cached per scope in m_unknownClass, so every name in one body costs only
        // one class lookup.
        auto it = m_unknownClass.find(scope);
        if (it != m_unknownClass.end())
            return it.value();
        const bool unknown = !isDeclaredClass(m_index.classOf(m_f, scope));
        m_unknownClass.insert(scope, unknown);
        return unknown;
    }

    static bool startsStatement(const Occurrence& o) { return o.flags & Occurrence::StatementStart; }

    // The tokens behind an occurrence's name, up to the end of its statement or call.
    void readAfter(const Occurrence& o, bool call) { m_tokens.read(o.offset + o.length, call); }

    // For a name at the start of a statement, with the tokens behind it read: the token
    // of the "=" (or of "+=" and the like) that makes the statement an assignment to
    // it, or -1.
    int assignmentAfter() const
    {
        // m_tokens start right after the name. A subscript is skipped first, so "arr[i] = 1"
        // counts: for "[ i ] = 1 ;" the "]" is token 2, i becomes 3 and token 3 is the "=". A ";"
        // inside the brackets makes it no assignment.
        int i = 0;
        if (m_tokens.isPunct(i, '[')) {
            int depth = 0;
            for (; i < m_tokens.size(); ++i) {
                if (m_tokens.isPunct(i, '['))
                    ++depth;
                else if (m_tokens.isPunct(i, ']') && --depth == 0)
                    break;
                else if (m_tokens.isPunct(i, ';'))
                    return -1;
            }
            ++i;
        }
        // "==" is a comparison, not an assignment.
        if (m_tokens.isPunct(i, '=') && !m_tokens.isPunct(i + 1, '='))
            return i;
        // A compound assignment is checked as its sign followed by a separate "=" token.
        if ((m_tokens.isPunct(i, '+') || m_tokens.isPunct(i, '-') || m_tokens.isPunct(i, '*')
             || m_tokens.isPunct(i, '/'))
            && m_tokens.isPunct(i + 1, '='))
            return i;
        return -1;
    }

    // The type of the value that occurrence `occ` stands for (the result of a call with
    // `called`): the same in every declaration of it, or Unknown.
    ValueType typeOfOccurrence(int occ, bool called) const
    {
        // A global name collects its declarations over all files by atom; a local name or member
        // takes the declarations the index resolved it to.
        const Target t = m_index.resolve(m_f, occ);
        if (t.kind == Target::Kind::Global)
            return typeOfDecls(m_index.globalList(t.atom), called);
        return typeOfDecls(m_index.declarations(t), called);
    }

    template <class Decls> static ValueType typeOfDecls(const Decls& decls, bool called)
    {
        // All declarations must agree: int and int give Int, int and string give Unknown, and any
        // declaration of the wrong kind makes the whole answer Unknown; an empty list also gives
        // Unknown.
        ValueType type = ValueType::Unknown;
        for (size_t i = 0; i < decls.size(); ++i) {
            const Symbol& s = decls[i].sym();
            ValueType t = ValueType::Unknown;
            if (called ? s.kind == Kind::Function : isValueKind(s.kind))
                t = typeOfAtom(s.typeAtom);
            if (t == ValueType::Unknown || (i > 0 && t != type))
                return ValueType::Unknown;
            type = t;
        }
        return type;
    }

    // The type of an argument, tokens [first, last): known only where it is plain (a
    // literal, a name, an element, a member, a call, in parentheses or with a sign).
    ValueType typeOf(int first, int last) const
    {
        // Parentheses around the whole argument and signs in front of it are taken off
        // one after the other (however deep they nest: one pass finds the pairs).
        std::vector<int>& closing = m_closing;
        std::vector<int>& open = m_open;
        // closing[k] holds the index of the ")" that matches the "(" at token first+k, or -1: for
        // "( ( 1 ) )" at 0..4, closing[0] is 4 and closing[1] is 3; a ")" without a "(" is
        // ignored.
        closing.assign(size_t(std::max(0, last - first)), -1);
        open.clear();
        for (int i = first; i < last; ++i) {
            if (m_tokens.isPunct(i, '(')) {
                open.push_back(i);
            } else if (m_tokens.isPunct(i, ')') && !open.empty()) {
                closing[size_t(open.back() - first)] = i;
                open.pop_back();
            }
        }
        // origin keeps the first token's index, so closing can still be indexed after `first`
        // moves on.
        const int origin = first;
        bool sign = false;
        for (;;) {
            if (first >= last)
                return ValueType::Unknown;
            // "-(3)" loses its sign, then its parentheses, leaving "3"; "(a)+(b)" is not
            // unwrapped, as its first "(" closes at token 2, not at the last token.
            if (m_tokens.isPunct(first, '-') || m_tokens.isPunct(first, '+')) {
                sign = true;
                ++first;
            } else if (m_tokens.isPunct(first, '(') && closing[size_t(first - origin)] == last - 1) {
                ++first;
                --last;
            } else {
                break;
            }
        }
        const ValueType t = plainTypeOf(first, last);
        // A sign makes sense only in front of a number: before a string or an unknown value the
        // answer is Unknown.
        if (sign)
            return t == ValueType::Int || t == ValueType::Float ? t : ValueType::Unknown;
        return t;
    }

    // The type of a value without parentheses or signs around it.
    ValueType plainTypeOf(int first, int last) const
    {
        // typeOf's loop leaves at least one token, so list[first] exists.
        const Token& a = m_tokens.list[size_t(first)];
        if (a.type == TokenType::Punct)
            return ValueType::Unknown;
        // A string counts only when it is the whole argument and its last byte is a closing '"';
        // an unterminated string token gives Unknown.
        if (a.type == TokenType::String)
            return last == first + 1 && a.length >= 2 && m_tokens.data[a.end() - 1] == '"' ? ValueType::String
                                                                                           : ValueType::Unknown;
        if (a.type == TokenType::Number) {
            if (last != first + 1)
                return ValueType::Unknown;
            const std::string_view v = m_tokens.data.substr(a.start, a.length);
            // All digits give Int, as in "12"; at the first other character the answer is Float if
            // the token holds a "." anywhere, as in "1.5", else Unknown.
            for (char ch : v)
                if (ch < '0' || ch > '9')
                    return v.find('.') != std::string_view::npos ? ValueType::Float : ValueType::Unknown;
            return ValueType::Int;
        }
        if (a.type != TokenType::Identifier)
            return ValueType::Unknown;
        // For "a.b" the member name b decides the type; only one dot is looked through.
        int name = first;
        int next = first + 1;
        if (m_tokens.isPunct(next, '.')) {
            name = first + 2;
            next = first + 3;
            if (name >= last || m_tokens.list[size_t(name)].type != TokenType::Identifier)
                return ValueType::Unknown;
        }
        const int occ = occurrenceStarting(m_tokens.list[size_t(name)].start);
        if (occ < 0)
            return ValueType::Unknown;
        bool called = false;
        // A call is stepped over to its matching ")"; m_innerArgs is a buffer of its own because
        // checkCall is still looping over m_args while it calls typeOf.
        if (m_tokens.isPunct(next, '(')) {
            std::vector<std::pair<int, int>>& args = m_innerArgs;
            int close = -1;
            if (!callArguments(m_tokens, name, &args, &close))
                return ValueType::Unknown;
            next = close + 1;
            called = true;
        } else if (m_tokens.isPunct(next, '[')) {
            // A subscript is stepped over to its matching "]"; without one, i reaches last and
            // next ends up past last, which gives Unknown below.
            int depth = 0;
            int i = next;
            for (; i < last; ++i) {
                if (m_tokens.isPunct(i, '['))
                    ++depth;
                else if (m_tokens.isPunct(i, ']') && --depth == 0)
                    break;
            }
            next = i + 1;
        }
        // Anything left behind the name, call or element, as in "a + 1" or "f() * 2", makes the
        // type Unknown.
        if (next != last)
            return ValueType::Unknown;
        return typeOfOccurrence(occ, called);
    }

    // A call of what occurrence `occ` stands for (`t`).
    void checkCall(int occ, const Target& t)
    {
        // Only global names are checked, and only when every declaration of the name is a
        // function.
        const Occurrence& o = m_f.occurrences[size_t(occ)];
        if (t.kind != Target::Kind::Global)
            return;
        const SymbolIndex::DeclList decls = m_index.globalList(o.atom);
        if (decls.empty())
            return;
        for (const DeclRef& d : decls)
            if (d.sym().kind != Kind::Function)
                return;
        std::vector<std::pair<int, int>>& args = m_args;
        // callArguments gets -1 because the tokens start right behind the name, so the "(" is
        // token 0.
        readAfter(o, true);
        if (!callArguments(m_tokens, -1, &args))
            return; // a syntax error says more
        const int given = int(args.size());
        auto name = [&] { return nameAt(o.offset, o.length); };
        // A function declared more than once (the engine's with two forms) is called
        // rightly when one of its declarations fits.
        std::vector<DeclRef>& fitting = m_fitting;
        fitting.clear();
        // nearest is the declared parameter count closest to the number given, the first
        // declaration winning a tie: with declarations of 2 and 4 parameters and 3 arguments it
        // stays 2, and the message says 3 instead of 2.
        int nearest = decls.front().sym().paramCount;
        for (const DeclRef& d : decls) {
            if (d.sym().paramCount == given)
                fitting.push_back(d);
            if (std::abs(d.sym().paramCount - given) < std::abs(nearest - given))
                nearest = d.sym().paramCount;
        }
        if (fitting.empty()) {
            add(Code::ArgumentCount, o.offset, o.length,
                given > nearest ? QStringLiteral("Zu viele Argumente für %1: %2 statt %3").arg(quoted(name())).arg(given).arg(nearest)
                                : QStringLiteral("Zu wenige Argumente für %1: %2 statt %3").arg(quoted(name())).arg(given).arg(nearest));
            return;
        }
        for (int a = 0; a < given; ++a) {
            // Only where every fitting declaration takes an int or a string here can the
            // argument be of the wrong one.
            bool plain = true;
            for (const DeclRef& d : fitting) {
                // The a-th parameter is read as the symbol a+1 places after the function's own
                // symbol in its file's symbol list.
                const ValueType w = typeOfAtom(d.file->symbols[size_t(d.symbol + 1 + a)].typeAtom);
                plain = plain && (w == ValueType::Int || w == ValueType::String);
            }
            if (!plain)
                continue;
            // Only an argument whose type is plainly Int or String is compared; floats and
            // anything unknown are never reported.
            const ValueType have = typeOf(args[size_t(a)].first, args[size_t(a)].second);
            if (have != ValueType::Int && have != ValueType::String)
                continue;
            // Reported only when no fitting declaration takes the argument.
            ValueType want = ValueType::Unknown;
            bool takes = false;
            for (const DeclRef& d : fitting) {
                const ValueType w = typeOfAtom(d.file->symbols[size_t(d.symbol + 1 + a)].typeAtom);
                // Example: with one fitting declaration taking int and another taking string at
                // this place, a string argument finds a taker and nothing is reported; with only
                // the int one, want becomes String's opposite, Int, and the argument is reported.
                if ((w == ValueType::Int && have == ValueType::String) || (w == ValueType::String && have == ValueType::Int))
                    want = w;
                else
                    takes = true;
            }
            if (takes)
                continue;
            // The reported range runs from the start of the argument's first token to the end of
            // its last.
            const Token& first = m_tokens.list[size_t(args[size_t(a)].first)];
            const Token& last = m_tokens.list[size_t(args[size_t(a)].second - 1)];
            add(Code::ArgumentType, first.start, last.end() - first.start,
                QStringLiteral("Argument %1 von %2 ist %3, erwartet wird %4")
                    .arg(a + 1)
                    .arg(quoted(name()), typeWord(have), typeWord(want)));
        }
    }

    // condition = X; information = Y; in an instance of C_INFO: X and Y are functions.
    bool checkInfoFunction(int occ)
    {
        // Answers true whenever the occurrence is the member of such an assignment, reported or
        // not, so names() checks it no further. It needs an instance whose class is C_INFO, a name
        // resolving to a member at the start of a statement, and the statement "member = Name ;"
        // with exactly one token as value.
        const Occurrence& o = m_f.occurrences[size_t(occ)];
        if (o.scope < 0 || m_cInfo == NT::kNone || (o.atom != m_condition && o.atom != m_information))
            return false;
        const Symbol& owner = m_f.symbols[size_t(o.scope)];
        if (owner.kind != Kind::Instance || m_index.classOf(m_f, o.scope) != m_cInfo)
            return false;
        if (m_index.resolve(m_f, occ).kind != Target::Kind::Member || !startsStatement(o))
            return false;
        readAfter(o, false);
        const int eq = assignmentAfter();
        // The token two after the "=" must be the ";", so a value of more than one token is left
        // alone.
        if (eq < 0 || !m_tokens.isPunct(eq, '=') || eq + 2 >= m_tokens.size() || !m_tokens.isPunct(eq + 2, ';'))
            return false;
        const Token& v = m_tokens.list[size_t(eq + 1)];
        if (v.type != TokenType::Identifier)
            return false;
        const int vocc = occurrenceStarting(v.start);
        if (vocc < 0)
            return false;
        const Occurrence& vo = m_f.occurrences[size_t(vocc)];
        if (m_index.resolve(m_f, vocc).kind != Target::Kind::Global)
            return false;
        // names() skips the value's own occurrence by matching its offset against the last one
        // recorded here.
        m_infoValues.push_back(vo.offset);
        const SymbolIndex::DeclList decls = m_index.globalList(vo.atom);
        auto member = [&] { return nameAt(o.offset, o.length); };
        auto value = [&] { return nameAt(vo.offset, vo.length); };
        if (decls.empty()) {
            // In a fragment a missing function goes unreported.
            if (m_fragment)
                return true; // the function may stand in the game's scripts
            add(Code::InfoFunction, vo.offset, vo.length,
                QStringLiteral("%1 nennt die Funktion %2, die es nicht gibt").arg(member(), quoted(value())));
            return true;
        }
        // One function among the declarations is enough.
        for (const DeclRef& d : decls)
            if (d.sym().kind == Kind::Function)
                return true;
        add(Code::InfoFunction, vo.offset, vo.length,
            QStringLiteral("%1 nennt %2, das keine Funktion ist").arg(member(), quoted(value())));
        return true;
    }

    void names()
    {
        // Engine files are not checked for names.
        if (m_f.engine)
            return;
        const size_t n = m_f.occurrences.size();
        for (size_t i = 0; i < n; ++i) {
            const Occurrence& o = m_f.occurrences[i];
            // Declarations and keywords are no uses of a name.
            if ((o.flags & Occurrence::Declaration) || NT::isKeyword(o.atom))
                continue;
            if (!m_infoValues.empty() && m_infoValues.back() == o.offset)
                continue; // said by the dialog check
            // After a dot only some class of the tree must have a member of that name; the class
            // of the left side is not looked at.
            if (o.flags & Occurrence::AfterDot) {
                if (!m_fragment && m_index.membersNamed(o.atom).empty())
                    add(Code::UnknownName, o.offset, o.length,
                        QStringLiteral("Unbekannte Klassenvariable %1").arg(quoted(nameAt(o.offset, o.length))));
                continue;
            }
            if (checkInfoFunction(int(i)))
                continue;
            const Target t = m_index.resolve(m_f, int(i));
            // The name resolved to a global that no file declares.
            if (t.kind == Target::Kind::Global && !m_index.hasGlobal(o.atom)) {
                // In an instance or prototype body the compiler takes "x.member" for a
                // member of the instance, whatever x is.
                const bool qualifier = nextIsDot(o) && o.scope >= 0
                    && (m_f.symbols[size_t(o.scope)].kind == Kind::Instance
                        || m_f.symbols[size_t(o.scope)].kind == Kind::Prototype);
                const bool builtin = std::find(m_builtins.begin(), m_builtins.end(), o.atom) != m_builtins.end();
                if (!qualifier && !builtin && !m_fragment && !inUnknownClass(o.scope))
                    add(Code::UnknownName, o.offset, o.length,
                        QStringLiteral("Unbekannter Name %1").arg(quoted(nameAt(o.offset, o.length))));
                continue;
            }
            // Of known names, calls have their arguments checked and a constant at the start of a
            // statement is checked for being assigned.
            if (o.flags & Occurrence::Call) {
                checkCall(int(i), t);
            } else if (startsStatement(o) && isConstant(t)) {
                readAfter(o, false);
                if (assignmentAfter() >= 0)
                    add(Code::ConstantAssigned, o.offset, o.length,
                        QStringLiteral("Zuweisung an die Konstante %1").arg(quoted(nameAt(o.offset, o.length))));
            }
        }
    }

    bool nextIsDot(const Occurrence& o) const
    {
        // A fresh tokenizer looks at the next token, so the last read of m_tokens stays as it was.
        Tokenizer tz(m_tokens.data, o.offset + o.length);
        const Token t = tz.nextSignificant();
        return t.type == TokenType::Punct && m_tokens.data[t.start] == '.';
    }

    // Whether every declaration of a global or local name makes it a constant.
    bool isConstant(const Target& t) const
    {
        // An empty list is no constant, and neither is a name declared as a constant in one place
        // and as a variable in another.
        auto constant = [](const auto& decls) {
            if (decls.empty())
                return false;
            for (const DeclRef& d : decls)
                if (d.sym().kind != Kind::Constant && d.sym().kind != Kind::LocalConstant)
                    return false;
            return true;
        };
        // Members and all other targets never count as constants.
        if (t.kind == Target::Kind::Global)
            return constant(m_index.globalList(t.atom));
        if (t.kind == Target::Kind::Local)
            return constant(m_index.declarations(t));
        return false;
    }

    // Only a declaration with a body (or a variable, a constant, a class) counts: an
    // instance or function written ahead without one is no second declaration.
    static bool countsAsDeclaration(const DeclRef& d)
    {
        const Symbol& s = d.sym();
        // Engine declarations never count, so a script declaration that repeats only an engine one
        // is not reported.
        if (d.file->engine)
            return false;
        if (s.kind == Kind::Function || s.kind == Kind::Prototype)
            return !s.body.isEmpty();
        if (s.kind == Kind::Instance) {
            // "instance A, B (P) {...}": the body belongs to the first name.
            if (!s.body.isEmpty())
                return true;
            return false;
        }
        return true;
    }

    void duplicates()
    {
        if (m_f.engine)
            return;
        // Every top-level symbol of a global kind is compared with the declarations of its name in
        // all files.
        for (size_t j = 0; j < m_f.symbols.size(); ++j) {
            const Symbol& s = m_f.symbols[j];
            if (s.scope >= 0 || !isGlobalKind(s.kind))
                continue;
            const SymbolIndex::DeclList all = m_index.globalList(s.atom);
            // A cheap size test before the declarations are filtered.
            if (all.size() < 2)
                continue;
            // Declarations in an engine file or without a body are passed over.
            if (!countsAsDeclaration(DeclRef {&m_f, int(j)}))
                continue;
            std::vector<DeclRef> decls;
            for (const DeclRef& d : all)
                if (countsAsDeclaration(d))
                    decls.push_back(d);
            if (decls.size() < 2)
                continue;
            const QString name = m_f.nameOf(int(j));
            // The first counted declaration in the index's order is the original: every other one
            // reports it, and it reports the second only with bothSides. With A in files f1 and
            // f2, the check of f2 says "schon deklariert: f1:line".
            const bool first = decls.front().file == &m_f && decls.front().symbol == int(j);
            if (!first) {
                const DeclRef& d = decls.front();
                add(Code::Duplicate, s.name.start, s.name.length,
                    QStringLiteral("%1 ist schon deklariert: %2").arg(quoted(name), placeText(d.file, d.sym().name.start)),
                    d.file, d.sym().name.start);
            } else if (m_what.bothSides) {
                const DeclRef& d = decls[1];
                add(Code::Duplicate, s.name.start, s.name.length,
                    QStringLiteral("%1 wird noch einmal deklariert: %2").arg(quoted(name), placeText(d.file, d.sym().name.start)),
                    d.file, d.sym().name.start);
            }
        }
    }

    void voices()
    {
        if (m_f.engine)
            return;
        // linesOf answers null when the table's entry for this file is missing or older than the
        // file.
        const std::vector<VoiceLine>* own = m_what.voices->linesOf(m_index, &m_f);
        std::vector<VoiceLine> local;
        if (!own) {
            // A file the table does not hold (a document never saved, or one read
            // again since the table was brought up to date).
            local = voiceLines(m_index, m_f);
            own = &local;
        }
        for (const VoiceLine& v : *own) {
            std::vector<VoiceTable::Place> places = m_what.voices->placesOf(v);
            // Example: the table holds the id in another file g and in an older copy of this file;
            // the older copy is dropped and this text's lines appended, leaving g first, so this
            // line reports g.
            if (own == &local) {
                // The table's places of this file's path stand for an older text; the
                // lines of this text count as coming after the tree's.
                places.erase(std::remove_if(places.begin(), places.end(),
                                            [&](const VoiceTable::Place& p) {
                                                return p.file == &m_f || (!m_f.path.isEmpty() && p.file->path == m_f.path);
                                            }),
                             places.end());
                for (const VoiceLine& w : local)
                    if (w.id == v.id)
                        places.push_back({&m_f, w.offset});
            }
            if (places.size() < 2)
                continue;
            // The identifier without its quotes, as written in this file.
            const QString id = m_f.text({v.offset + 1, v.length - 2});
            const VoiceTable::Place& first = places.front();
            // As with duplicates: every later place reports the first, and the first reports the
            // second only with bothSides.
            if (first.file != &m_f || first.offset != v.offset) {
                add(Code::VoiceLine, v.offset, v.length,
                    QStringLiteral("Sprachausgabe %1 steht schon in %2: zwei Zeilen teilten sich eine Sounddatei")
                        .arg(quoted(id), placeText(first.file, first.offset)),
                    first.file, first.offset);
            } else if (m_what.bothSides) {
                const VoiceTable::Place& second = places[1];
                add(Code::VoiceLine, v.offset, v.length,
                    QStringLiteral("Sprachausgabe %1 steht noch einmal in %2: zwei Zeilen teilten sich eine Sounddatei")
                        .arg(quoted(id), placeText(second.file, second.offset)),
                    second.file, second.offset);
            }
        }
    }

    const SymbolIndex& m_index;
    const FileSymbols& m_f;
    const FileCheck& m_what;
    std::vector<Problem>& m_out;
    Tokens m_tokens;
    quint32 m_aiOutput = NT::kNone;
    quint32 m_cInfo = NT::kNone;
    quint32 m_condition = NT::kNone;
    quint32 m_information = NT::kNone;
    // Per scope of an instance or prototype: whether its class is undeclared.
    QHash<qint32, bool> m_unknownClass;
    bool m_fragment = false; // the tree relies on scripts it does not hold
    // Buffers of the checks, kept from call to call.
    std::vector<std::pair<int, int>> m_args;
    // mutable because typeOf and plainTypeOf are const; separate from m_args so a call inside an
    // argument does not overwrite the outer argument list.
    mutable std::vector<std::pair<int, int>> m_innerArgs;
    std::vector<DeclRef> m_fitting;
    // Scratch vectors of typeOf's parenthesis pairing, kept to avoid a new allocation per
    // argument.
    mutable std::vector<int> m_closing;
    mutable std::vector<int> m_open;
    // names() compares only the last entry with each occurrence's offset.
    std::vector<quint32> m_infoValues; // the values of condition and information already checked
    std::vector<quint32> m_builtins;
};

} // namespace

bool isFragment(const SymbolIndex& index)
{
    // A class C_NPC declared anywhere settles it: the tree is complete.
    const quint32 npc = index.names().find("C_NPC");
    if (npc != NT::kNone)
        for (const DeclRef& d : index.globalList(npc))
            if (d.sym().kind == Kind::Class)
                return false;
    // Not the game's scripts: a tree of its own (the menu, the camera, the music
    // scripts) declares every class it uses; a part declares none, or uses one it lacks.
    // The engine's file is passed over: its functions name the game's classes.
    bool anyClass = false;
    for (int id = 0; id < index.fileSlots(); ++id) {
        const FileSymbols* f = index.file(id);
        // Empty slots and the engine's file are skipped.
        if (!f || f->engine)
            continue;
        for (const Symbol& s : f->symbols) {
            if (s.kind == Kind::Class)
                anyClass = true;
            // A symbol typed with a name that is no built-in type and that no file declares, as a
            // variable of class C_NPC when no file declares C_NPC, marks a fragment at once.
            if (s.typeAtom != NT::kNone && !NT::isBuiltinType(s.typeAtom) && !index.hasGlobal(s.typeAtom))
                return true;
        }
    }
    // Without such a symbol, a tree counts as a fragment only when it declares no class at all.
    return !anyClass;
}

// Explains in German why unknown names go unreported; meant to go with isFragment answering true.
QString fragmentNote()
{
    return QStringLiteral("Hinweis: Die Skripte deklarieren die Klasse C_NPC nicht; sie bauen auf Skripten auf, die "
                          "nicht dabei sind (etwa denen des Spiels). Unbekannte Namen werden darum nicht gemeldet.");
}

// ---------------------------------------------------------------- codes

QString codeName(Code c)
{
    const int n = int(c);
    // Codes up to Comment are errors, numbered from E001 for the code of value 0; the code right
    // after Comment becomes W001, the next W002, and so on.
    return n <= int(Code::Comment) ? QStringLiteral("E%1").arg(n + 1, 3, 10, QLatin1Char('0'))
                                   : QStringLiteral("W%1").arg(n - int(Code::Comment), 3, 10, QLatin1Char('0'));
}

QString codeTitle(Code c)
{
    // A value not listed gives an empty title.
    switch (c) {
    case Code::Syntax:
        return QStringLiteral("Syntaxfehler");
    case Code::Character:
        return QStringLiteral("Unbekanntes Zeichen");
    case Code::Comment:
        return QStringLiteral("Kommentar ohne Ende");
    case Code::UnknownName:
        return QStringLiteral("Unbekannter Name");
    case Code::ArgumentCount:
        return QStringLiteral("Anzahl der Argumente");
    case Code::ArgumentType:
        return QStringLiteral("Typ eines Arguments");
    case Code::ConstantAssigned:
        return QStringLiteral("Zuweisung an eine Konstante");
    case Code::InfoFunction:
        return QStringLiteral("Dialogfunktion fehlt");
    case Code::Duplicate:
        return QStringLiteral("Doppelt deklariert");
    case Code::VoiceLine:
        return QStringLiteral("Sprachausgabe doppelt");
    }
    return QString();
}

bool isError(Code c)
{
    // Only problems of the lexer and the parser count as errors.
    return c == Code::Syntax || c == Code::Character || c == Code::Comment;
}

void sortProblems(std::vector<Problem>& problems)
{
    // Stable, so problems at the same offset keep their order of insertion.
    std::stable_sort(problems.begin(), problems.end(),
                     [](const Problem& a, const Problem& b) { return a.offset < b.offset; });
}

std::vector<Problem> mergeProblems(std::vector<Problem> syntax, std::vector<Problem> others)
{
    // Each syntax problem removes the other problems that start in [offset, skippedTo): an error
    // at 100 that resumed at 140 drops a warning at 120 but keeps one at 140. One with skippedTo
    // at the end of the file drops every later warning.
    for (const Problem& e : syntax)
        others.erase(std::remove_if(others.begin(), others.end(),
                                    [&](const Problem& w) { return w.offset >= e.offset && w.offset < e.skippedTo; }),
                     others.end());
    // The others go behind the syntax problems, so at an equal offset the stable sort keeps the
    // syntax problem first.
    syntax.insert(syntax.end(), std::make_move_iterator(others.begin()), std::make_move_iterator(others.end()));
    sortProblems(syntax);
    return syntax;
}

QString placeText(const FileSymbols* file, quint32 offset)
{
    // A null file gives an empty text.
    if (!file)
        return QString();
    // "name:line" with a 1-based line; a file without a path is shown as "(ohne Namen)".
    const QString name = file->path.isEmpty() ? QStringLiteral("(ohne Namen)") : QFileInfo(file->path).fileName();
    return QStringLiteral("%1:%2").arg(name).arg(file->lineOf(offset) + 1);
}

QString formatProblem(const QString& shownPath, const Problem& p)
{
    // "path:line:column: code message", with the line and column already 1-based in the Problem.
    return QStringLiteral("%1:%2:%3: %4 %5").arg(shownPath).arg(p.line).arg(p.column).arg(codeName(p.code), p.message);
}

// ---------------------------------------------------------------- syntax

std::vector<Problem> syntaxProblems(Gold::ParseEngine& engine, const QByteArray& bytes, int limit)
{
    std::vector<Problem> out;
    // Without a loaded grammar there is nothing to report.
    if (!engine.isLoaded())
        return out;
    engine.openBytes(bytes, windows1252());
    engine.setTrimReductions(true);
    // Lines are counted here, once: the engine counts only forward.
    std::vector<quint32> lineStarts {0};
    auto place = [&](Problem& p) {
        const qsizetype end = std::min<qsizetype>(p.offset, bytes.size());
        for (qsizetype i = lineStarts.back(); i < end; ++i) {
            const char c = bytes[i];
            if (c == '\n' || (c == '\r' && (i + 1 >= bytes.size() || bytes[i + 1] != '\n')))
                lineStarts.push_back(quint32(i + 1));
        }
        // Offsets only grow (the parse moves forward), so the search starts at the back.
        auto it = std::upper_bound(lineStarts.begin(), lineStarts.end(), p.offset);
        // upper_bound finds the first line start beyond the offset; the line is the one before it.
        const size_t line = size_t(it - lineStarts.begin()) - 1;
        p.line = int(line) + 1;
        p.column = int(p.offset - lineStarts[line]) + 1;
    };
    for (;;) {
        const Gold::ParseEngine::Message m = engine.parseAll();
        // Accept or a failure of the engine ends the loop; every other message is a problem of the
        // text.
        if (m == Gold::ParseEngine::Accept || m == Gold::ParseEngine::NotLoadedError || m == Gold::ParseEngine::InternalError)
            break;
        Problem p;
        p.offset = quint32(engine.currentTokenStart());
        // A negative token length is taken as 0.
        p.length = quint32(std::max<qsizetype>(engine.currentTokenLength(), 0));
        const QString tok = engine.currentTokenText();
        if (m == Gold::ParseEngine::LexicalError) {
            p.code = Code::Character;
            // A lexical error marks one character.
            p.length = 1;
            p.message = QStringLiteral("Unbekanntes Zeichen %1").arg(quoted(tok.left(1)));
        } else if (m == Gold::ParseEngine::CommentError) {
            p.code = Code::Comment;
            // Two bytes, the width of the comment's opening mark.
            p.length = 2;
            p.message = QStringLiteral("Der Kommentar wird nie geschlossen (*/ fehlt)");
        } else {
            p.code = Code::Syntax;
            // What most likely is missing first: the closing marks, then names and
            // literals, then the rest in the table's order.
            static const QStringList first {QStringLiteral(";"), QStringLiteral(")"), QStringLiteral("}"),
                                            QStringLiteral("]"), QStringLiteral(","), QStringLiteral("="),
                                            QStringLiteral("("), QStringLiteral("{"), QStringLiteral("Identifier"),
                                            QStringLiteral("IntegerLiteral"), QStringLiteral("StringLiteral")};
            // Reordered: the names in `first` come in its order, the rest in the engine's; an
            // engine expecting "Identifier ; )" gives "; ) Identifier", then translated to "; )
            // Name".
            const QStringList names = engine.expectedTokenNames();
            QStringList expected;
            for (const QString& f : first)
                if (names.contains(f))
                    expected << f;
            for (const QString& e : names)
                if (!first.contains(e))
                    expected << e;
            // The token classes in German words.
            static const QHash<QString, QString> words {
                {QStringLiteral("EOF"), QStringLiteral("Dateiende")},
                {QStringLiteral("Identifier"), QStringLiteral("Name")},
                {QStringLiteral("IntegerLiteral"), QStringLiteral("Zahl")},
                {QStringLiteral("FloatLiteral"), QStringLiteral("Kommazahl")},
                {QStringLiteral("StringLiteral"), QStringLiteral("Zeichenkette")},
            };
            for (QString& e : expected)
                e = words.value(e, e);
            // More than eight names are cut to the first eight and an ellipsis.
            if (expected.size() > 8) {
                expected = expected.mid(0, 8);
                expected << QStringLiteral("…");
            }
            // An empty token text is taken as the end of the file; a long token is cut to 40
            // characters.
            const QString where = tok.isEmpty() ? QStringLiteral("Syntaxfehler am Dateiende")
                                                : QStringLiteral("Syntaxfehler vor %1").arg(quoted(tok.left(40)));
            p.message = expected.isEmpty() ? where : where + QStringLiteral("; erwartet: ") + expected.join(u' ');
        }
        place(p);
        // Without recovery the problem covers the rest of the file, so mergeProblems drops every
        // warning behind it; after recovery it is narrowed to where the parse goes on.
        p.skippedTo = quint32(bytes.size());
        out.push_back(std::move(p));
        // An unclosed comment ends the check, as it takes in the rest of the file; `limit` caps
        // the number of syntax problems.
        if (m == Gold::ParseEngine::CommentError || int(out.size()) >= limit || !engine.recover())
            break;
        out.back().skippedTo = quint32(engine.currentTokenStart());
    }
    return out;
}

// ---------------------------------------------------------------- voice lines

namespace {
// FNV-1a over the upper-cased identifier.
quint64 voiceKey(const QByteArray& id)
{
    // Keys only narrow the search: placesOf also compares the identifiers, so two identifiers with
    // the same key are still told apart.
    quint64 h = 14695981039346656037ULL;
    for (char c : id) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ULL;
    }
    return h;
}
} // namespace

std::vector<VoiceLine> voiceLines(const SymbolIndex& index, const FileSymbols& f)
{
    // kNone when no file names AI_OUTPUT, and then the list is empty.
    return voiceLines(f, index.names().find("AI_OUTPUT"));
}

std::vector<VoiceLine> voiceLines(const FileSymbols& f, quint32 ai)
{
    std::vector<VoiceLine> out;
    // A file that never names the function is passed over without being tokenized.
    if (ai == NT::kNone || !f.containsAtom(ai))
        return out;
    Tokens tokens(std::string_view(f.bytes.constData(), size_t(f.bytes.size())));
    std::vector<std::pair<int, int>> args;
    for (const Occurrence& o : f.occurrences) {
        // Only calls of AI_OUTPUT itself count, not a member after a dot or a declaration.
        if (o.atom != ai || !(o.flags & Occurrence::Call) || (o.flags & (Occurrence::AfterDot | Occurrence::Declaration)))
            continue;
        tokens.read(o.offset + o.length, true);
        // The call needs exactly three arguments, the third a single token.
        if (!callArguments(tokens, -1, &args) || args.size() != 3 || args[2].second != args[2].first + 1)
            continue;
        const Token& s = tokens.list[size_t(args[2].first)];
        // A string of at least three bytes, both quotes and one character between them, with its
        // closing quote.
        if (s.type != TokenType::String || s.length < 3 || tokens.data[s.end() - 1] != '"')
            continue;
        VoiceLine v;
        // Offset and length cover the quotes; voices() strips them again for its message.
        v.offset = s.start;
        v.length = s.length;
        v.id.resize(s.length - 2);
        // The id is the bytes between the quotes, each passed through foldByte, so ids of
        // different lines are compared in that folded form.
        for (quint32 i = 0; i + 2 < s.length; ++i)
            v.id[i] = char(foldByte(static_cast<unsigned char>(tokens.data[s.start + 1 + i])));
        v.key = voiceKey(v.id);
        out.push_back(std::move(v));
    }
    return out;
}

void parallelFor(size_t count, int threads, const std::function<void(size_t)>& fn)
{
    // Each worker takes the next index from the shared counter until it reaches count, so each
    // index is handed out once; fn is called from several threads at once, for different indexes.
    std::atomic<size_t> next {0};
    onThreads(threadCount(threads, qsizetype(count)), [&](int) {
        for (size_t i; (i = next++) < count;)
            fn(i);
    });
}

void VoiceTable::update(const SymbolIndex& index, int threads)
{
    // Grows to the index's slot count; slots are never shrunk.
    if (m_files.size() < size_t(index.fileSlots()))
        m_files.resize(size_t(index.fileSlots()));
    std::vector<int> stale;
    for (int id = 0; id < int(m_files.size()); ++id) {
        const FileSymbols* f = index.file(id);
        const Entry& e = m_files[size_t(id)];
        // Stale are slots whose file object changed, whose file was read again (new serial) or
        // whose file is gone (f null, entry still set).
        if (e.file != f || (f && e.serial != f->serial))
            stale.push_back(id);
    }
    // Read on the threads, put in place here.
    std::vector<std::vector<VoiceLine>> fresh(stale.size());
    if (m_byId.isEmpty())
        m_byId.reserve(qsizetype(stale.size()) * 8);
    parallelFor(stale.size(), threads, [&](size_t k) {
        if (const FileSymbols* f = index.file(stale[k]))
            fresh[k] = voiceLines(index, *f);
    });
    for (size_t k = 0; k < stale.size(); ++k)
        place(stale[k], index.file(stale[k]), std::move(fresh[k]));
}

// Puts lines the caller has already read for one file into the table; an empty slot is ignored.
void VoiceTable::take(const SymbolIndex& index, int id, std::vector<VoiceLine> lines)
{
    if (m_files.size() < size_t(index.fileSlots()))
        m_files.resize(size_t(index.fileSlots()));
    if (const FileSymbols* f = index.file(id))
        place(id, f, std::move(lines));
}

void VoiceTable::place(int id, const FileSymbols* f, std::vector<VoiceLine> lines)
{
    // The file id is first taken off the lists of its old lines' keys, empty lists are dropped,
    // and then it is added under its new keys. A null file leaves the slot with serial 0 and
    // whatever lines were given.
    Entry& e = m_files[size_t(id)];
    // Only the identifiers of a file read again change their lists of files.
    for (const VoiceLine& v : e.lines) {
        auto it = m_byId.find(v.key);
        if (it == m_byId.end())
            continue;
        it->erase(std::remove(it->begin(), it->end(), id), it->end());
        if (it->empty())
            m_byId.erase(it);
    }
    e.file = f;
    e.serial = f ? f->serial : 0;
    e.lines = std::move(lines);
    for (const VoiceLine& v : e.lines) {
        std::vector<int>& files = m_byId[v.key];
        // Lists stay sorted and hold each file once, however many lines of one id it has.
        const auto at = std::lower_bound(files.begin(), files.end(), id);
        if (at == files.end() || *at != id)
            files.insert(at, id);
    }
}

// The id must be given in the folded form voiceLines produces, since it is compared byte by byte.
std::vector<VoiceTable::Place> VoiceTable::placesOf(const QByteArray& id) const
{
    VoiceLine line;
    line.id = id;
    line.key = voiceKey(id);
    return placesOf(line);
}

// The places come in ascending file id and, within a file, in the order of its lines, so voices()
// takes the file with the lowest id as the first.
std::vector<VoiceTable::Place> VoiceTable::placesOf(const VoiceLine& line) const
{
    const QByteArray& id = line.id;
    std::vector<Place> out;
    const auto it = m_byId.constFind(line.key);
    if (it == m_byId.constEnd())
        return out;
    for (int fid : it.value()) {
        const Entry& e = m_files[size_t(fid)];
        for (const VoiceLine& v : e.lines)
            if (v.key == line.key && v.id == id)
                out.push_back({e.file, v.offset});
    }
    return out;
}

const std::vector<VoiceLine>* VoiceTable::linesOf(const SymbolIndex& index, const FileSymbols* file) const
{
    // Null when the index does not know the file, the table has no slot for it yet, or the slot
    // holds another object or an older serial; voices() then reads the lines itself.
    const int id = index.idOf(file);
    if (id < 0 || size_t(id) >= m_files.size())
        return nullptr;
    const Entry& e = m_files[size_t(id)];
    return e.file == file && e.serial == file->serial ? &e.lines : nullptr;
}

// ---------------------------------------------------------------- one file

std::vector<Problem> checkFile(const SymbolIndex& index, const FileSymbols& file, const FileCheck& what)
{
    // The checks add problems check by check, names first, so the list is sorted by offset before
    // it is returned.
    std::vector<Problem> out;
    FileChecker(index, file, what, out).run();
    sortProblems(out);
    return out;
}

} // namespace Lint
