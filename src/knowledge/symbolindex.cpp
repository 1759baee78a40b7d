/*
 * Keeps every indexed file's FileSymbols plus cross-file tables, and works out which declaration a
 * name occurrence means and where a target is used. Files sit in m_files at ids found through
 * m_byPath, and a removed file leaves a null slot, so other ids do not shift. Three tables indexed
 * by atom follow the files through registerFile and unregisterFile: global declarations, class
 * members, and the sorted ids of files containing each atom. resolveWith decides each occurrence,
 * and references reruns it over candidate files. A Renaming asks the same rules as if one target
 * already bore its new name.
 */
#include "knowledge/symbolindex.h"

#include "base/textcodec.h"

#include <algorithm>

namespace Symbols {

namespace {

// Returned by reference for atoms past the postings table, so filesWith never builds a vector.
const std::vector<int> kNoFiles;

// Keeps v sorted and free of duplicates. An element greater than the last is appended, which holds
// for a newly added file's id. An element already present is not inserted again.
template <typename T> void insertSorted(std::vector<T>& v, const T& e)
{
    if (v.empty() || v.back() < e) {
        v.push_back(e);
        return;
    }
    const auto it = std::lower_bound(v.begin(), v.end(), e);
    if (it == v.end() || e < *it)
        v.insert(it, e);
}

} // namespace

SymbolIndex::SymbolIndex() = default;
SymbolIndex::~SymbolIndex() = default;

// ---------------------------------------------------------------- files

int SymbolIndex::addFile(const QString& path, const QByteArray& bytes)
{
    return setFile(parseFile(m_names, path, bytes));
}

int SymbolIndex::setFile(std::unique_ptr<FileSymbols> f)
{
    if (!f)
        return -1;
    // A path already indexed keeps its id. The old object's entries are removed while it is still
    // in place, because unregisterFile reads its symbols and atoms. Only then is the object
    // replaced and the new one registered.
    const int existing = fileId(f->path);
    if (existing >= 0) {
        unregisterFile(existing);
        m_files[size_t(existing)] = std::move(f);
        registerFile(existing);
        return existing;
    }
    // A new id is the next slot, and slots of removed files are never reused.
    const int id = int(m_files.size());
    m_byPath.insert(f->path, id);
    m_files.push_back(std::move(f));
    registerFile(id);
    return id;
}

void SymbolIndex::removeFile(int id)
{
    if (!file(id))
        return;
    unregisterFile(id);
    m_byPath.remove(m_files[size_t(id)]->path);
    // The slot stays, now null, so later ids remain valid and file() returns null for this one.
    m_files[size_t(id)].reset();
}

void SymbolIndex::setFromEditor(int id, bool on)
{
    if (file(id))
        m_files[size_t(id)]->fromEditor = on;
}

int SymbolIndex::fileId(const QString& path) const
{
    return m_byPath.value(path, -1);
}

const FileSymbols* SymbolIndex::file(int id) const
{
    return id >= 0 && size_t(id) < m_files.size() ? m_files[size_t(id)].get() : nullptr;
}

int SymbolIndex::idOf(const FileSymbols* f) const
{
    if (!f)
        return -1;
    const int id = fileId(f->path);
    // Confirms that f is the object stored now, so a pointer to a replaced file gives -1.
    return file(id) == f ? id : -1;
}

size_t SymbolIndex::symbolCount() const
{
    size_t n = 0;
    for (const auto& f : m_files)
        if (f)
            n += f->symbols.size();
    return n;
}

size_t SymbolIndex::occurrenceCount() const
{
    size_t n = 0;
    for (const auto& f : m_files)
        if (f)
            n += f->occurrences.size();
    return n;
}

void SymbolIndex::growTables()
{
    const size_t n = m_names.size();
    if (m_globals.size() < n) {
        // The tables grow to at least the name count and by at least a quarter, so 100 slots with
        // 101 names become 125. All three tables keep one size.
        const size_t cap = std::max(n, m_globals.size() * 5 / 4);
        m_globals.resize(cap);
        m_members.resize(cap);
        m_postings.resize(cap);
    }
}

void SymbolIndex::registerFile(int id)
{
    // Must come first, because parseFile may have added atoms past the tables' ends.
    growTables();
    const FileSymbols& f = *m_files[size_t(id)];
    for (size_t j = 0; j < f.symbols.size(); ++j) {
        const Symbol& s = f.symbols[j];
        // Only file-level symbols of global kinds enter m_globals, members enter m_members, and
        // locals are not tabled at all.
        if (s.scope < 0 && isGlobalKind(s.kind))
            insertSorted(m_globals[s.atom], Entry {id, int(j)});
        else if (s.kind == Kind::Member)
            insertSorted(m_members[s.atom], Entry {id, int(j)});
    }
    for (quint32 a : f.atoms)
        insertSorted(m_postings[a], id);
}

void SymbolIndex::unregisterFile(int id)
{
    const FileSymbols& f = *m_files[size_t(id)];
    // Removes every entry of this file under the atom. A name declared twice in one file shares
    // one vector, so the second drop finds nothing.
    auto drop = [id](std::vector<Entry>& v) {
        v.erase(std::remove_if(v.begin(), v.end(), [id](const Entry& e) { return e.file == id; }), v.end());
    };
    for (const Symbol& s : f.symbols) {
        if (s.scope < 0 && isGlobalKind(s.kind))
            drop(m_globals[s.atom]);
        else if (s.kind == Kind::Member)
            drop(m_members[s.atom]);
    }
    for (quint32 a : f.atoms) {
        std::vector<int>& v = m_postings[a];
        // Postings are sorted, so the id is found by binary search.
        const auto it = std::lower_bound(v.begin(), v.end(), id);
        if (it != v.end() && *it == id)
            v.erase(it);
    }
}

// ---------------------------------------------------------------- lookups

std::vector<DeclRef> SymbolIndex::globals(quint32 atom) const
{
    std::vector<DeclRef> out;
    if (atom < m_globals.size())
        for (const Entry& e : m_globals[atom])
            out.push_back(ref(e));
    return out;
}

bool SymbolIndex::hasGlobal(quint32 atom) const
{
    return atom < m_globals.size() && !m_globals[atom].empty();
}

std::vector<DeclRef> SymbolIndex::membersNamed(quint32 atom) const
{
    std::vector<DeclRef> out;
    if (atom < m_members.size())
        for (const Entry& e : m_members[atom])
            out.push_back(ref(e));
    return out;
}

const std::vector<int>& SymbolIndex::filesWith(quint32 atom) const
{
    return atom < m_postings.size() ? m_postings[atom] : kNoFiles;
}

std::vector<DeclRef> SymbolIndex::declarations(const Target& t) const
{
    std::vector<DeclRef> out;
    switch (t.kind) {
    case Target::Kind::None:
        break;
    case Target::Kind::Global:
        out = globals(t.atom);
        break;
    case Target::Kind::Member:
        // Members are found through their class. Each declaration of classAtom that is a class is
        // scanned over its child range for members of that name declared directly inside it.
        if (t.classAtom == NameTable::kNone || t.classAtom >= m_globals.size())
            break;
        for (const Entry& c : m_globals[t.classAtom]) {
            const FileSymbols& f = *m_files[size_t(c.file)];
            if (f.symbols[size_t(c.symbol)].kind != Kind::Class)
                continue;
            for (quint32 j = quint32(c.symbol) + 1; j < f.symbols[size_t(c.symbol)].childEnd; ++j) {
                const Symbol& s = f.symbols[j];
                if (s.kind == Kind::Member && s.scope == c.symbol && s.atom == t.atom)
                    out.push_back(DeclRef {&f, int(j)});
            }
        }
        break;
    case Target::Kind::Local:
        if (!t.file || t.scope < 0 || size_t(t.scope) >= t.file->symbols.size())
            break;
        // Locals are searched only among the children of the given scope in the given file.
        for (quint32 j = quint32(t.scope) + 1; j < t.file->symbols[size_t(t.scope)].childEnd; ++j) {
            const Symbol& s = t.file->symbols[j];
            if (s.scope == t.scope && isLocalKind(s.kind) && s.atom == t.atom)
                out.push_back(DeclRef {t.file, int(j)});
        }
        break;
    }
    return out;
}

// ---------------------------------------------------------------- classes

quint32 SymbolIndex::chaseClass(quint32 typeAtom) const
{
    quint32 t = typeAtom;
    // Follows instance and prototype parents for up to 16 steps to the class they derive from.
    // Built-in types and dead ends give kNone.
    for (int depth = 0; depth < 16; ++depth) {
        if (t == NameTable::kNone || NameTable::isBuiltinType(t))
            return NameTable::kNone;
        if (t >= m_globals.size() || m_globals[t].empty())
            return t; // declared nowhere in the index: taken for a class
        quint32 next = NameTable::kNone;
        for (const Entry& e : m_globals[t]) {
            const Symbol& s = m_files[size_t(e.file)]->symbols[size_t(e.symbol)];
            if (s.kind == Kind::Class)
                return t;
            // When a name has several declarations, any class among them wins, else the first
            // instance or prototype decides the next step.
            if (next == NameTable::kNone && (s.kind == Kind::Prototype || s.kind == Kind::Instance))
                next = s.typeAtom;
        }
        // A symbol naming itself as parent stops here, and longer cycles end at the depth limit.
        if (next == NameTable::kNone || next == t)
            return NameTable::kNone;
        t = next;
    }
    return NameTable::kNone;
}

quint32 SymbolIndex::classOf(const FileSymbols& f, int symbol) const
{
    if (symbol < 0 || size_t(symbol) >= f.symbols.size())
        return NameTable::kNone;
    const Symbol& s = f.symbols[size_t(symbol)];
    if (s.kind == Kind::Class)
        return s.atom;
    return chaseClass(s.typeAtom);
}

quint32 SymbolIndex::classOfTarget(const Target& t) const
{
    const std::vector<DeclRef> d = declarations(t);
    if (d.empty())
        return NameTable::kNone;
    return classOf(*d.front().file, d.front().symbol);
}

quint32 SymbolIndex::effectiveAtom(const FileSymbols& f, int symbol, quint32 classAtom, const Renaming* r) const
{
    const Symbol& s = f.symbols[size_t(symbol)];
    // Gives the atom a symbol would have under renaming r. That is the new atom when the symbol is
    // the renamed target, else its own. classAtom tells which class a member belongs to.
    if (!r || s.atom != r->target.atom)
        return s.atom;
    switch (r->target.kind) {
    case Target::Kind::Global:
        if (s.scope < 0 && isGlobalKind(s.kind))
            return r->newAtom;
        break;
    case Target::Kind::Member:
        if (s.kind == Kind::Member && classAtom == r->target.classAtom)
            return r->newAtom;
        break;
    case Target::Kind::Local:
        if (&f == r->target.file && s.scope == r->target.scope && isLocalKind(s.kind))
            return r->newAtom;
        break;
    case Target::Kind::None:
        break;
    }
    return s.atom;
}

bool SymbolIndex::classHasMember(quint32 classAtom, quint32 atom, const Renaming* r) const
{
    if (classAtom >= m_globals.size())
        return false;
    // Without a renaming the m_members table answers. With one, a member's name may differ from
    // the table, so the class's own members are walked and compared through effectiveAtom.
    if (!r) {
        // The few members of that name, each asked for its class (a class is a global
        // declaration, so its name is the class's).
        if (atom >= m_members.size())
            return false;
        for (const Entry& e : m_members[atom]) {
            const FileSymbols& f = *m_files[size_t(e.file)];
            const qint32 scope = f.symbols[size_t(e.symbol)].scope;
            if (scope >= 0 && f.symbols[size_t(scope)].atom == classAtom && f.symbols[size_t(scope)].kind == Kind::Class)
                return true;
        }
        return false;
    }
    // Every class declaration of classAtom is checked, so a class declared in several files counts
    // members from each of them.
    for (const Entry& c : m_globals[classAtom]) {
        const FileSymbols& f = *m_files[size_t(c.file)];
        const Symbol& cls = f.symbols[size_t(c.symbol)];
        if (cls.kind != Kind::Class)
            continue;
        for (quint32 j = quint32(c.symbol) + 1; j < cls.childEnd; ++j) {
            const Symbol& s = f.symbols[j];
            if (s.kind == Kind::Member && s.scope == c.symbol && effectiveAtom(f, int(j), classAtom, r) == atom)
                return true;
        }
    }
    return false;
}

quint32 SymbolIndex::firstClassWithMember(quint32 atom, const Renaming* r) const
{
    auto classOfMember = [this](const Entry& e) {
        const FileSymbols& f = *m_files[size_t(e.file)];
        const qint32 scope = f.symbols[size_t(e.symbol)].scope;
        return scope >= 0 ? f.symbols[size_t(scope)].atom : NameTable::kNone;
    };
    // The first member whose name under r equals atom decides. The order is that of m_members: by
    // file id, then by symbol index.
    if (atom < m_members.size())
        for (const Entry& e : m_members[atom]) {
            const quint32 cls = classOfMember(e);
            if (effectiveAtom(*m_files[size_t(e.file)], e.symbol, cls, r) == atom)
                return cls;
        }
    // The renamed member answers to its new name.
    if (r && r->target.kind == Target::Kind::Member && atom == r->newAtom
        && classHasMember(r->target.classAtom, atom, r))
        return r->target.classAtom;
    return NameTable::kNone;
}

// ---------------------------------------------------------------- resolution

Target SymbolIndex::targetOf(const FileSymbols& f, int symbol) const
{
    Target t;
    if (symbol < 0 || size_t(symbol) >= f.symbols.size())
        return t;
    const Symbol& s = f.symbols[size_t(symbol)];
    t.atom = s.atom;
    // A member needs a scope to name its class. A local without a scope, and every other kind,
    // becomes a global target.
    if (s.kind == Kind::Member && s.scope >= 0) {
        t.kind = Target::Kind::Member;
        t.classAtom = f.symbols[size_t(s.scope)].atom;
    } else if (isLocalKind(s.kind) && s.scope >= 0) {
        t.kind = Target::Kind::Local;
        t.file = &f;
        t.scope = s.scope;
    } else {
        t.kind = Target::Kind::Global;
    }
    return t;
}

Target SymbolIndex::resolve(const FileSymbols& f, int occurrence) const
{
    if (occurrence < 0 || size_t(occurrence) >= f.occurrences.size())
        return {};
    return resolveWith(f, occurrence, f.occurrences[size_t(occurrence)].atom, nullptr);
}

Target SymbolIndex::resolveAs(const FileSymbols& f, int occurrence, quint32 atom, const Renaming& r) const
{
    if (occurrence < 0 || size_t(occurrence) >= f.occurrences.size())
        return {};
    return resolveWith(f, occurrence, atom, &r);
}

Target SymbolIndex::resolveWith(const FileSymbols& f, int i, quint32 atom, const Renaming* r) const
{
    const Occurrence& o = f.occurrences[size_t(i)];
    Target t;
    t.atom = atom;
    // A declaration's name resolves to its own symbol, and under a renaming the renamed target
    // reports its new atom.
    if ((o.flags & Occurrence::Declaration) && o.symbol >= 0) {
        t = targetOf(f, o.symbol);
        if (r && t == r->target)
            t.atom = r->newAtom;
        return t;
    }
    if (o.flags & Occurrence::AfterDot) {
        t.kind = Target::Kind::Member;
        quint32 cls = NameTable::kNone;
        // For a.b the qualifier a is the occurrence just before. It is resolved without the
        // renaming and its declaration's type is chased to a class.
        if ((o.flags & Occurrence::Qualified) && i > 0)
            cls = classOfTarget(resolveWith(f, i - 1, f.occurrences[size_t(i - 1)].atom, nullptr));
        if (cls != NameTable::kNone && classHasMember(cls, atom, r)) {
            t.classAtom = cls;
            return t;
        }
        // The qualifier's class is not known (or lacks the member): the class that has it.
        t.classAtom = firstClassWithMember(atom, r);
        // When no class has the member, the qualifier's class is kept, which may itself be kNone.
        if (t.classAtom == NameTable::kNone)
            t.classAtom = cls;
        return t;
    }
    if (o.scope >= 0 && size_t(o.scope) < f.symbols.size()) {
        const Symbol& owner = f.symbols[size_t(o.scope)];
        // Locals are looked for in every scope but a class.
        if (owner.kind != Kind::Class) {
            for (quint32 j = quint32(o.scope) + 1; j < owner.childEnd && j < f.symbols.size(); ++j) {
                const Symbol& s = f.symbols[j];
                if (s.scope == o.scope && isLocalKind(s.kind) && effectiveAtom(f, int(j), NameTable::kNone, r) == atom) {
                    t.kind = Target::Kind::Local;
                    t.file = &f;
                    t.scope = o.scope;
                    return t;
                }
            }
        }
        // Inside an instance or prototype, a bare name may be a member of the class it derives
        // from.
        if (owner.kind == Kind::Instance || owner.kind == Kind::Prototype) {
            const quint32 cls = classOf(f, o.scope);
            if (cls != NameTable::kNone && classHasMember(cls, atom, r)) {
                t.kind = Target::Kind::Member;
                t.classAtom = cls;
                return t;
            }
        }
    }
    // Any name that is neither local nor member is taken as global, whether declared or not.
    t.kind = Target::Kind::Global;
    return t;
}

Target SymbolIndex::targetForName(const QString& name) const
{
    Target t;
    // Names are encoded to the file bytes that atoms are keyed by. A dot splits an owner from the
    // name inside it.
    const QByteArray bytes = TextCodec::encode(name.trimmed());
    const qsizetype dot = bytes.indexOf('.');
    if (dot < 0) {
        const quint32 a = m_names.find(std::string_view(bytes.constData(), size_t(bytes.size())));
        if (a == NameTable::kNone)
            return t;
        t.atom = a;
        // A bare name prefers a global declaration, then the first member of that name, whose
        // class is the member's enclosing symbol.
        if (hasGlobal(a)) {
            t.kind = Target::Kind::Global;
        } else if (a < m_members.size() && !m_members[a].empty()) {
            const Entry& e = m_members[a].front();
            const FileSymbols& f = *m_files[size_t(e.file)];
            t.kind = Target::Kind::Member;
            t.classAtom = f.symbols[size_t(f.symbols[size_t(e.symbol)].scope)].atom;
        } else {
            // Used, declared nowhere (an engine function, a typo): a global name, unless
            // every place of it is a local somewhere.
            t.kind = Target::Kind::Global;
            // If any occurrence resolves to a global, the name stays global. Otherwise it appears
            // only as locals and gets kind None.
            for (int id : filesWith(a)) {
                const FileSymbols& f = *m_files[size_t(id)];
                for (size_t i = 0; i < f.occurrences.size(); ++i)
                    if (f.occurrences[i].atom == a && resolveWith(f, int(i), a, nullptr) == t)
                        return t;
            }
            t.kind = Target::Kind::None;
        }
        return t;
    }
    // Text before the first dot names the owner: a class for a member, or a scope for a local. The
    // first declaration of the owner that holds the name decides.
    const std::string_view left(bytes.constData(), size_t(dot));
    const std::string_view right(bytes.constData() + dot + 1, size_t(bytes.size() - dot - 1));
    const quint32 owner = m_names.find(left);
    const quint32 a = m_names.find(right);
    if (owner == NameTable::kNone || a == NameTable::kNone)
        return t;
    for (const DeclRef& d : globals(owner)) {
        const Symbol& s = d.sym();
        if (s.kind == Kind::Class) {
            if (classHasMember(owner, a, nullptr)) {
                t.kind = Target::Kind::Member;
                t.atom = a;
                t.classAtom = owner;
                return t;
            }
            continue;
        }
        if (!isScopeKind(s.kind))
            continue;
        for (quint32 j = quint32(d.symbol) + 1; j < s.childEnd; ++j) {
            const Symbol& l = d.file->symbols[j];
            if (l.scope == d.symbol && isLocalKind(l.kind) && l.atom == a) {
                t.kind = Target::Kind::Local;
                t.atom = a;
                t.file = d.file;
                t.scope = d.symbol;
                return t;
            }
        }
    }
    return t;
}

std::vector<Reference> SymbolIndex::references(const Target& t) const
{
    std::vector<Reference> out;
    if (!t.isValid())
        return out;
    auto scan = [&](const FileSymbols& f) {
        for (size_t i = 0; i < f.occurrences.size(); ++i) {
            const Occurrence& o = f.occurrences[i];
            if (o.atom != t.atom)
                continue;
            // Each occurrence with the target's atom is resolved again and kept only when it gives
            // t. This excludes same-named locals of other scopes and members of other classes.
            if (resolveWith(f, int(i), o.atom, nullptr) == t)
                out.push_back(Reference {&f, o.offset, o.length, (o.flags & Occurrence::Declaration) != 0});
        }
    };
    // A local can occur only in its own file.
    if (t.kind == Target::Kind::Local) {
        if (t.file)
            scan(*t.file);
        return out;
    }
    // Other targets are searched only in files whose postings list the atom.
    for (int id : filesWith(t.atom))
        if (const FileSymbols* f = file(id))
            scan(*f);
    return out;
}

} // namespace Symbols
