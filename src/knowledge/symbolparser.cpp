// Reads the declarations and name occurrences of one Daedalus script (see symbolfile.h).
//
// A forgiving reader, not a checker: it follows the language's declaration forms
// (func, var, const, class, prototype, instance), tracks the bodies by their braces and
// takes every other identifier as a use of a name. Broken text never stops it: each
// step consumes at least one token, and a declaration keyword at the start of a
// statement inside a body that is still open (a "}" forgotten while typing) ends that
// body, so the declarations after it are still found.
#include "knowledge/daedalustokenizer.h"
#include "knowledge/symbolfile.h"

#include <algorithm>

namespace Symbols {

namespace {

using NT = NameTable;

// Reads one script in a single forward pass: m_cur is the current significant token, the comments
// passed over since the previous one wait in m_comments, and every record is appended to the
// FileSymbols it was built for, so symbol indices are positions in that vector and a scope refers
// to an earlier index.
class Parser {
public:
    Parser(NameTable& names, FileSymbols& out)
        : m_names(names)
        , m_out(out)
        , m_data(out.bytes.constData(), size_t(out.bytes.size()))
        , m_tz(m_data)
    {
        // Loads the first significant token. advance() sets m_hasPrev, so it is cleared again:
        // otherwise docAbove would treat offset 0 as the end of code on the first line and reject
        // a comment there.
        advance();
        m_hasPrev = false;
    }

    void run()
    {
        // Each iteration and each parse function consumes at least one token, so the loop ends on
        // any input.
        while (!atEnd()) {
            if (!isIdent()) {
                advance();
                continue;
            }
            // A name after a dot is a member access and is recorded as a use, even when it reads
            // like a keyword.
            if (m_prevDot) {
                use(-1);
                continue;
            }
            switch (atom()) {
            case NT::KwFunc:
                parseFunc();
                break;
            case NT::KwVar:
                parseVar(-1, Kind::Variable);
                break;
            case NT::KwConst:
                parseConst(-1, Kind::Constant);
                break;
            case NT::KwClass:
                parseClass();
                break;
            case NT::KwPrototype:
                parsePrototype();
                break;
            case NT::KwInstance:
                parseInstance();
                break;
            default:
                // Keywords outside the declaration forms carry no name and are skipped.
                if (NT::isKeyword(atom()))
                    advance();
                else
                    use(-1);
                break;
            }
        }
    }

private:
    // ---------------------------------------------------------------- tokens

    bool atEnd() const { return m_cur.type == TokenType::End; }
    bool isIdent() const { return m_cur.type == TokenType::Identifier; }
    // Compares only the first byte of the token text.
    bool isPunct(char c) const { return m_cur.type == TokenType::Punct && m_data[m_cur.start] == c; }

    std::string_view view(const Token& t) const { return m_data.substr(t.start, t.length); }

    // Interned once per token and cached; advance() resets the cache to kNone.
    quint32 atom()
    {
        if (m_atom == NT::kNone)
            m_atom = m_names.intern(view(m_cur));
        return m_atom;
    }

    void advance()
    {
        // The flags describe the token being left, so they are taken before m_cur is replaced.
        m_prevDot = isPunct('.');
        m_prevPrev = m_prev;
        m_prev = m_cur;
        m_prevEnd = m_cur.end();
        m_hasPrev = true;
        // Only the comments between the token left and the new m_cur are kept, which is what
        // docAbove and the trailing-comment check below read.
        m_comments.clear();
        for (;;) {
            const Token t = m_tz.next();
            if (t.isComment()) {
                m_comments.push_back(t);
                continue;
            }
            m_cur = t;
            break;
        }
        m_atom = NT::kNone;
        // Runs on the new m_cur, so the token right after a used name decides whether it is a call
        // or an assignment.
        markFollower();
        // A comment behind a declaration on its own line describes it when nothing above does.
        if (m_trailEnd > m_trailBegin) {
            // parseVar, parseConst and parseInstance set the range just before stepping over their
            // ";", so this runs in the advance past it: a comment starting on the same line as the
            // ";" becomes the doc of every symbol of that statement that has none.
            if (!m_comments.empty() && lineBreaks(m_prevEnd, m_comments.front().start) == 0)
                for (quint32 i = m_trailBegin; i < m_trailEnd && i < m_out.symbols.size(); ++i)
                    if (m_out.symbols[i].doc.isEmpty())
                        m_out.symbols[i].doc = {m_comments.front().start, m_comments.front().length};
            // The range is cleared at once, so only the comments right after that ";" can take
            // part.
            m_trailBegin = m_trailEnd = 0;
        }
    }

    // The significant token `n` places after the current one.
    Token peek(int n = 1) const
    {
        // A copy of the tokenizer reads ahead, leaving the parser's own position and comments
        // untouched; peek(1) is the token after m_cur.
        Tokenizer t = m_tz;
        Token x;
        for (int i = 0; i < n; ++i)
            x = t.nextSignificant();
        return x;
    }
    bool isPunct(const Token& t, char c) const { return t.type == TokenType::Punct && m_data[t.start] == c; }

    // Line ends between two offsets (CR LF counts once).
    int lineBreaks(quint32 from, quint32 to) const
    {
        int n = 0;
        // A CR is counted only when no LF follows, so "a\r\nb" counts 1 and "a\rb" counts 1 as
        // well.
        for (quint32 i = from; i < to && i < m_data.size(); ++i) {
            if (m_data[i] == '\n')
                ++n;
            else if (m_data[i] == '\r' && !(i + 1 < m_data.size() && m_data[i + 1] == '\n'))
                ++n;
        }
        return n;
    }

    // The comments right above the current token: those on the lines just before it,
    // without an empty line between, and not standing behind code.
    Span docAbove() const
    {
        // Walks backwards from the comment nearest the token; more than one line break between a
        // comment's end and what follows means an empty line and stops the walk, as does a comment
        // starting on the line of the previous code token.
        quint32 next = m_cur.start;
        quint32 first = 0;
        quint32 last = 0;
        bool any = false;
        for (auto it = m_comments.rbegin(); it != m_comments.rend(); ++it) {
            if (lineBreaks(it->end(), next) > 1)
                break;
            if (m_hasPrev && lineBreaks(m_prevEnd, it->start) == 0)
                break;
            if (!any)
                last = it->end();
            first = it->start;
            any = true;
            next = it->start;
        }
        // The span runs from the start of the topmost comment kept to the end of the comment
        // nearest the token.
        return any ? Span {first, last - first} : Span {};
    }

    // ---------------------------------------------------------------- records

    bool addOccurrence(const Token& t, quint32 a, int scope, int symbol, quint8 flags)
    {
        // Occurrence::length is 16 bits wide; on false the name is simply not recorded.
        if (t.length > 0xFFFF)
            return false; // a "name" of more than 65,535 characters is no place to go to or rename
        Occurrence o;
        o.offset = t.start;
        o.length = quint16(t.length);
        o.atom = a;
        o.scope = scope;
        o.symbol = symbol;
        o.flags = flags;
        m_out.occurrences.push_back(o);
        // firstInPass is reset by beginPass in parseFile, so each atom is listed once per file;
        // the list is sorted afterwards.
        if (m_names.firstInPass(a))
            m_out.atoms.push_back(a);
        return true;
    }

    // Declares the name at m_cur and steps past it. childEnd starts at index + 1 (no children) and
    // is widened by callers that read a body.
    int addSymbol(Kind kind, int scope, Span doc)
    {
        Symbol s;
        s.kind = kind;
        s.atom = atom();
        s.name = {m_cur.start, m_cur.length};
        s.scope = scope;
        s.doc = doc;
        const int index = int(m_out.symbols.size());
        s.childEnd = quint32(index + 1);
        m_out.symbols.push_back(s);
        addOccurrence(m_cur, s.atom, scope, index, Occurrence::Declaration);
        advance();
        return index;
    }

    // The current identifier as a use of a name.
    void use(int scope)
    {
        // In "a.b", b gets AfterDot, and Qualified too because a was the last occurrence recorded;
        // in "f().b" the token before the dot is ")" and b is only AfterDot.
        quint8 flags = 0;
        if (m_prevDot) {
            flags |= Occurrence::AfterDot;
            // Qualified: the name before the dot is the occurrence recorded last.
            if (m_prevPrev.type == TokenType::Identifier && !m_out.occurrences.empty()
                && m_out.occurrences.back().offset == m_prevPrev.start)
                flags |= Occurrence::Qualified;
        }
        // The follow state is armed only when the occurrence was stored, so markFollower never
        // marks a record other than this one.
        if (addOccurrence(m_cur, atom(), scope, -1, flags)) {
            m_follow = Follow::Name;
            m_followOcc = m_out.occurrences.size() - 1;
        }
        advance();
    }

    // What follows a used name: "(" makes it a call, "=" (not "==") or "+=" and the like
    // an assignment. Looked at as the tokens come, without reading ahead.
    void markFollower()
    {
        // A small state machine over the tokens after a use: "x(" marks Call; "x = 1" goes Name,
        // Equals, then a non-"=" token marks Assigned; "x == 1" leaves it unmarked; "x += 1" goes
        // Name, Operator, then "=" marks Assigned.
        const bool punct = m_cur.type == TokenType::Punct;
        const char c = punct ? m_data[m_cur.start] : 0;
        Follow next = Follow::None;
        switch (m_follow) {
        case Follow::None:
            return;
        case Follow::Name:
            if (c == '(')
                m_out.occurrences[m_followOcc].flags |= Occurrence::Call;
            else if (c == '=')
                next = Follow::Equals;
            else if (c == '+' || c == '-' || c == '*' || c == '/')
                next = Follow::Operator;
            break;
        case Follow::Equals:
            if (c != '=')
                m_out.occurrences[m_followOcc].flags |= Occurrence::Assigned;
            break;
        case Follow::Operator:
            if (c == '=')
                m_out.occurrences[m_followOcc].flags |= Occurrence::Assigned;
            break;
        }
        m_follow = next;
    }

    // A type name: a use of a class (or prototype) unless it is one of the built-in types.
    bool readType(quint32* typeAtom, Span* type)
    {
        // Returns false without consuming anything when m_cur is not an identifier; callers rely
        // on that to stop.
        if (!isIdent())
            return false;
        *typeAtom = atom();
        *type = {m_cur.start, m_cur.length};
        // Built-in types are keywords and are skipped; any other type name is recorded as a use at
        // file level, whatever scope the declaration has.
        if (NT::isKeyword(*typeAtom))
            advance();
        else
            use(-1);
        return true;
    }

    // Looks for a local of `owner` with this atom among the symbols after it, so that a local
    // whose name is also a keyword atom is still recorded as a use in bodies and constant values.
    bool localNamed(int owner, quint32 a) const
    {
        if (owner < 0)
            return false;
        for (size_t i = size_t(owner) + 1; i < m_out.symbols.size(); ++i) {
            const Symbol& s = m_out.symbols[i];
            if (s.scope == owner && s.atom == a && isLocalKind(s.kind))
                return true;
        }
        return false;
    }

    // At a statement start inside a body or a class: does a file-level declaration begin
    // here (the body before it was left open)?
    bool declarationStarts()
    {
        // Recognised forms: "func Name", "class Name {", "prototype Name (", "instance Name (" and
        // "instance Name ,". var and const are handled by the callers themselves.
        if (!isIdent())
            return false;
        const quint32 a = atom();
        if (a == NT::KwFunc)
            return peek().type == TokenType::Identifier;
        const Token n1 = peek(1);
        if (n1.type != TokenType::Identifier)
            return false;
        const Token n2 = peek(2);
        if (a == NT::KwClass)
            return isPunct(n2, '{');
        if (a == NT::KwPrototype)
            return isPunct(n2, '(');
        if (a == NT::KwInstance)
            return isPunct(n2, '(') || isPunct(n2, ',');
        return false;
    }

    // ---------------------------------------------------------------- declarations

    void parseArraySize(int owner, int symbol)
    {
        // Called with m_cur on "["; the span starts after it, so "a[MAX+1]" stores "MAX+1".
        const quint32 start = m_cur.end();
        advance(); // [
        quint32 end = start;
        // Stops also at ";", "{" and "}", so a missing "]" does not swallow the rest of the file.
        while (!atEnd() && !isPunct(']') && !isPunct(';') && !isPunct('{') && !isPunct('}')) {
            end = m_cur.end();
            if (isIdent() && (m_prevDot || !NT::isKeyword(atom())))
                use(owner);
            else
                advance();
        }
        // Stays empty when the brackets hold nothing.
        m_out.symbols[size_t(symbol)].arraySize = {start, end - start};
        if (isPunct(']'))
            advance();
    }

    void parseFunc()
    {
        // Taken before "func" is consumed, while m_comments still holds the comments above the
        // keyword.
        const Span doc = docAbove();
        advance(); // func
        if (!isIdent())
            return;
        quint32 typeAtom = NT::kNone;
        Span type;
        const Token second = peek();
        // With "(" right after, m_cur is the name; otherwise m_cur is the return type and the name
        // follows it.
        if (isPunct(second, '(')) {
            // "func Name(": no return type written.
        } else {
            readType(&typeAtom, &type);
            if (!isIdent())
                return;
        }
        // Functions are always file-level; parameters and locals use this index as their scope.
        const int f = addSymbol(Kind::Function, -1, doc);
        m_out.symbols[size_t(f)].type = type;
        m_out.symbols[size_t(f)].typeAtom = typeAtom;
        if (isPunct('(')) {
            advance();
            while (!atEnd()) {
                if (isPunct(')')) {
                    advance();
                    break;
                }
                // A header without ")" ends at the body, a ";" or a "}".
                if (isPunct('{') || isPunct(';') || isPunct('}'))
                    break;
                // Each parameter is written "var type name"; a failed readType leaves m_cur in
                // place and the loop's last branch consumes it.
                if (isIdent() && !m_prevDot && atom() == NT::KwVar) {
                    advance();
                    quint32 pAtom = NT::kNone;
                    Span pType;
                    if (!readType(&pAtom, &pType))
                        continue;
                    // Keeps "func void F(var int" followed by a new declaration from taking that
                    // declaration's keyword as the parameter name.
                    if (isIdent() && !declarationStarts()) {
                        const int p = addSymbol(Kind::Parameter, f, {});
                        m_out.symbols[size_t(p)].type = pType;
                        m_out.symbols[size_t(p)].typeAtom = pAtom;
                        if (isPunct('['))
                            parseArraySize(f, p);
                    }
                    continue;
                }
                if (isIdent() && declarationStarts())
                    break; // a header left unfinished
                if (isIdent() && (m_prevDot || !NT::isKeyword(atom())))
                    use(f);
                else
                    advance();
            }
        }
        // Only parameters have been added since the function, since array sizes add no symbols;
        // the count is capped to fit 16 bits.
        m_out.symbols[size_t(f)].paramCount = quint16(std::min<size_t>(m_out.symbols.size() - size_t(f) - 1, 0xFFFF));
        if (isPunct('{'))
            parseBody(f);
        // Widened after the body so the range covers the parameters and every local.
        m_out.symbols[size_t(f)].childEnd = quint32(m_out.symbols.size());
    }

    // Used for globals (owner -1), class members and locals; every name of one statement shares
    // its doc comment and type.
    void parseVar(int owner, Kind kind)
    {
        const Span doc = docAbove();
        advance(); // var
        const quint32 firstSymbol = quint32(m_out.symbols.size());
        quint32 typeAtom = NT::kNone;
        Span type;
        if (!readType(&typeAtom, &type))
            return;
        for (;;) {
            if (!isIdent() || m_prevDot)
                break;
            const quint32 a = atom();
            // Stops a statement whose ";" was forgotten before the next declaration starts.
            if (a == NT::KwVar || a == NT::KwConst || declarationStarts())
                break;
            const int s = addSymbol(kind, owner, doc);
            m_out.symbols[size_t(s)].type = type;
            m_out.symbols[size_t(s)].typeAtom = typeAtom;
            if (isPunct('['))
                parseArraySize(owner, s);
            if (!isPunct(','))
                break;
            advance();
            // "var int a, var int b;": a new type after the comma.
            if (isIdent() && atom() == NT::KwVar) {
                advance();
                if (!readType(&typeAtom, &type))
                    break;
            }
        }
        // The trailing-comment range is armed only when the statement really ends with ";".
        if (isPunct(';')) {
            m_trailBegin = firstSymbol;
            m_trailEnd = quint32(m_out.symbols.size());
            advance();
        }
    }

    // Like parseVar, but each name may take a value after "=", stored as a span of the source
    // text.
    void parseConst(int owner, Kind kind)
    {
        const Span doc = docAbove();
        advance(); // const
        const quint32 firstSymbol = quint32(m_out.symbols.size());
        quint32 typeAtom = NT::kNone;
        Span type;
        if (!readType(&typeAtom, &type))
            return;
        for (;;) {
            if (!isIdent() || m_prevDot)
                break;
            const quint32 a = atom();
            if (a == NT::KwVar || a == NT::KwConst || declarationStarts())
                break;
            const int s = addSymbol(kind, owner, doc);
            m_out.symbols[size_t(s)].type = type;
            m_out.symbols[size_t(s)].typeAtom = typeAtom;
            if (isPunct('['))
                parseArraySize(owner, s);
            if (!isPunct('='))
                break;
            advance();
            const quint32 valueStart = m_cur.start;
            quint32 valueEnd = valueStart;
            int depth = 0;
            // Brackets are counted so that "const int A = f(1, 2);" keeps the comma inside the
            // call and stores "f(1, 2)".
            while (!atEnd()) {
                if (m_cur.type == TokenType::Punct) {
                    const char c = m_data[m_cur.start];
                    if (depth == 0 && (c == ';' || c == ','))
                        break;
                    if (c == '(' || c == '{' || c == '[') {
                        ++depth;
                    } else if (c == ')' || c == '}' || c == ']') {
                        if (depth == 0)
                            break; // the end of the body around a local constant
                        --depth;
                    }
                    valueEnd = m_cur.end();
                    advance();
                    continue;
                }
                if (isIdent() && !m_prevDot) {
                    const quint32 w = atom();
                    // A declaration keyword inside a value means the ";" was missing; the value
                    // ends before it.
                    if (w == NT::KwVar || w == NT::KwConst || w == NT::KwFunc || declarationStarts())
                        break; // the ";" was forgotten
                    valueEnd = m_cur.end();
                    // Keywords are skipped unless a local of the owner bears that name.
                    if (!NT::isKeyword(w) || localNamed(owner, w))
                        use(owner);
                    else
                        advance();
                    continue;
                }
                valueEnd = m_cur.end();
                if (isIdent())
                    use(owner);
                else
                    advance();
            }
            // Ends at the last token consumed, so it is empty when nothing follows "=".
            m_out.symbols[size_t(s)].value = {valueStart, valueEnd - valueStart};
            if (!isPunct(','))
                break;
            advance();
            // "const int A = 1, const int B = 2" switches the type for the names after the comma.
            if (isIdent() && atom() == NT::KwConst) {
                advance();
                if (!readType(&typeAtom, &type))
                    break;
            }
        }
        if (isPunct(';')) {
            m_trailBegin = firstSymbol;
            m_trailEnd = quint32(m_out.symbols.size());
            advance();
        }
    }

    // A class body holds only var statements; any other name in it is recorded as a use in the
    // class scope.
    void parseClass()
    {
        const Span doc = docAbove();
        advance(); // class
        if (!isIdent())
            return;
        const int c = addSymbol(Kind::Class, -1, doc);
        if (isPunct('{')) {
            const quint32 open = m_cur.start;
            advance();
            // Without a closing "}" the body runs to the end of the text.
            quint32 close = quint32(m_data.size());
            bool statement = true;
            while (!atEnd()) {
                // Braces are not counted here: the first "}" ends the class.
                if (isPunct('}')) {
                    close = m_cur.end();
                    advance();
                    break;
                }
                if (isIdent()) {
                    if (m_prevDot) {
                        use(c);
                    } else if (statement && atom() == NT::KwVar) {
                        parseVar(c, Kind::Member);
                        continue;
                    } else if (statement && declarationStarts()) {
                        // The class was left open; its body ends where the next declaration
                        // starts.
                        close = m_cur.start;
                        break;
                    } else if (NT::isKeyword(atom())) {
                        advance();
                    } else {
                        use(c);
                    }
                    statement = false;
                    continue;
                }
                statement = isPunct(';');
                advance();
            }
            m_out.symbols[size_t(c)].body = {open, close - open};
        }
        m_out.symbols[size_t(c)].childEnd = quint32(m_out.symbols.size());
    }

    // Sets the parent named in "(...)" as the type of every file-level symbol from `first` on: the
    // prototype alone, or each name of an instance list.
    void readParent(quint32 first)
    {
        if (!isPunct('('))
            return;
        advance();
        if (isIdent()) {
            const quint32 parent = atom();
            const Span span {m_cur.start, m_cur.length};
            for (size_t i = first; i < m_out.symbols.size(); ++i) {
                if (m_out.symbols[i].scope >= 0)
                    continue;
                m_out.symbols[i].type = span;
                m_out.symbols[i].typeAtom = parent;
            }
            // The parent name itself is recorded as a use unless it is a keyword.
            if (NT::isKeyword(parent))
                advance();
            else
                use(-1);
        }
        if (isPunct(')'))
            advance();
    }

    // Declares the prototype, takes its parent and reads its body; childEnd then covers the
    // locals.
    void parsePrototype()
    {
        const Span doc = docAbove();
        advance(); // prototype
        if (!isIdent())
            return;
        const int p = addSymbol(Kind::Prototype, -1, doc);
        readParent(quint32(p));
        if (isPunct('{'))
            parseBody(p);
        m_out.symbols[size_t(p)].childEnd = quint32(m_out.symbols.size());
    }

    // "instance A, B (C)" declares A and B with the same doc and parent.
    void parseInstance()
    {
        const Span doc = docAbove();
        advance(); // instance
        const quint32 first = quint32(m_out.symbols.size());
        while (isIdent() && !m_prevDot) {
            addSymbol(Kind::Instance, -1, doc);
            if (!isPunct(','))
                break;
            advance();
        }
        // No name after the keyword: nothing was declared, so there is no parent or body to
        // attach.
        if (m_out.symbols.size() == first)
            return;
        readParent(first);
        // The body belongs to the first name.
        if (isPunct('{'))
            parseBody(int(first));
        // Only the first instance's range is widened; the others keep index + 1.
        m_out.symbols[first].childEnd = quint32(m_out.symbols.size());
        if (isPunct(';')) {
            m_trailBegin = first;
            m_trailEnd = quint32(m_out.symbols.size());
            advance();
        }
    }

    // The body of a function, instance or prototype, from its "{" to the matching "}".
    void parseBody(int owner)
    {
        // Called with m_cur on the body's "{", which raises depth to 1 on the first iteration; the
        // body ends when depth falls back to zero.
        const quint32 open = m_cur.start;
        quint32 close = quint32(m_data.size());
        int depth = 0;
        bool statement = true;
        while (!atEnd()) {
            if (isIdent()) {
                if (m_prevDot) {
                    use(owner);
                    statement = false;
                    continue;
                }
                const quint32 a = atom();
                // A var or const counts as a local declaration only at a statement start, that is
                // after "{", "}", ";" or another declaration.
                if (statement && a == NT::KwVar) {
                    parseVar(owner, Kind::LocalVariable);
                    statement = true;
                    continue;
                }
                if (statement && a == NT::KwConst) {
                    parseConst(owner, Kind::LocalConstant);
                    statement = true;
                    continue;
                }
                // A file-level declaration at a statement start closes the body before it, and
                // run() then reads that declaration.
                if (statement && declarationStarts()) {
                    close = m_cur.start; // the body was left open
                    break;
                }
                if (NT::isKeyword(a) && !localNamed(owner, a))
                    advance();
                else
                    use(owner);
                statement = false;
                continue;
            }
            if (m_cur.type == TokenType::Punct) {
                const char c = m_data[m_cur.start];
                if (c == '{') {
                    ++depth;
                    advance();
                    statement = true;
                    continue;
                }
                if (c == '}') {
                    --depth;
                    const quint32 end = m_cur.end();
                    advance();
                    // `<= 0` also ends the body on an unmatched "}".
                    if (depth <= 0) {
                        close = end;
                        break;
                    }
                    statement = true;
                    continue;
                }
                if (c == ';') {
                    advance();
                    statement = true;
                    continue;
                }
            }
            advance();
            statement = false;
        }
        // From "{" to just past the matching "}", to the next declaration, or to the end of the
        // text.
        m_out.symbols[size_t(owner)].body = {open, close - open};
    }

    NameTable& m_names;
    FileSymbols& m_out;
    std::string_view m_data;
    Tokenizer m_tz;
    Token m_cur;
    Token m_prev;
    Token m_prevPrev;
    // kNone means not yet interned for m_cur.
    quint32 m_atom = NT::kNone; // of m_cur, once asked for
    bool m_prevDot = false;
    // End of the previous significant token; docAbove and the trailing-comment check compare
    // comment positions with it.
    quint32 m_prevEnd = 0;
    bool m_hasPrev = false;
    std::vector<Token> m_comments; // between the previous significant token and m_cur
    // A half-open range of symbol indices whose trailing comment is still open to taking; empty
    // when both are equal.
    quint32 m_trailBegin = 0;
    quint32 m_trailEnd = 0;
    enum class Follow { None, Name, Equals, Operator };
    Follow m_follow = Follow::None;
    // Index of the occurrence the follow state refers to.
    size_t m_followOcc = 0;
};

} // namespace

// m_data is a view into f->bytes, so the bytes are set before the parser is built and must not
// change while it runs.
std::unique_ptr<FileSymbols> parseFile(NameTable& names, const QString& path, const QByteArray& bytes)
{
    auto f = std::make_unique<FileSymbols>();
    f->path = path;
    f->bytes = bytes;
    // Offsets are 32 bits wide; the editor opens nothing near that size anyway.
    if (f->bytes.size() >= qsizetype(0x7FFFFFFF))
        f->bytes.clear();
    // Must come before parsing so that firstInPass starts fresh for this file.
    names.beginPass();
    Parser p(names, *f);
    p.run();
    // Sorted so the atoms of a file can be searched.
    std::sort(f->atoms.begin(), f->atoms.end());
    // Spare room is given back where it is worth a copy.
    auto trim = [](auto& v) {
        // With 100 elements, a capacity above 141 is shrunk; smaller slack stays to avoid a copy.
        if (v.capacity() > v.size() + v.size() / 4 + 16)
            v.shrink_to_fit();
    };
    trim(f->atoms);
    trim(f->occurrences);
    trim(f->symbols);
    return f;
}

} // namespace Symbols
