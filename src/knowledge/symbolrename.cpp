/*
 * Builds and applies renames of Daedalus names over a symbol index. planRename first asks
 * renameRefusal whether the target may be renamed at all. It then checks the new name's encoding,
 * spelling and keyword status, uses the index's resolveAs to simulate the rename and catch
 * clashes, and finally groups every reference into per-file edit lists. applyToDisk runs checkDisk
 * over the unskipped files and writes only when none of them has changed, splicing the new bytes
 * in with applyEdits.
 */
#include "knowledge/symbolrename.h"

#include "base/textcodec.h"
#include "knowledge/daedalustokenizer.h"

#include <QFileInfo>
#include "base/textfile.h"


namespace Symbols {

namespace {

// A number no name has: the new name when the tree does not know it yet.
constexpr quint32 kFreshAtom = NameTable::kNone - 1;

// Wraps a name in the German low and high quotation marks used by every message below.
QString quoted(const QString& s)
{
    return QStringLiteral("\u201E") + s + QStringLiteral("\u201C");
}

// Gives the file name without its directory and a one-based line: lineOf counts from zero, so an
// offset on line index 4 reads as "Zeile 5".
QString place(const FileSymbols& f, quint32 offset)
{
    return QFileInfo(f.path).fileName() + QStringLiteral(", Zeile ") + QString::number(f.lineOf(offset) + 1);
}

// Names what a target would mean by its first declaration. It is used when a place of the old name
// would switch to some other declaration, or to no declaration at all.
QString describe(const SymbolIndex& index, const Target& t)
{
    const std::vector<DeclRef> d = index.declarations(t);
    if (d.empty())
        return QStringLiteral("einen nirgends deklarierten Namen");
    const DeclRef& r = d.front();
    return QStringLiteral("die ") + kindCaption(r.sym().kind) + QStringLiteral(" in ") + place(*r.file, r.sym().name.start);
}

} // namespace

// Sums the edits of all files. A refused plan returns before any file is added, so its count is
// zero.
int RenamePlan::editCount() const
{
    int n = 0;
    for (const RenameFile& f : files)
        n += int(f.edits.size());
    return n;
}

// The first byte must pass the head rule, and then every byte, the first included, must pass the
// tail rule. An empty name is refused before name[0] is read. The casts to unsigned char keep
// Windows-1252 bytes above 127 from becoming negative.
bool isValidName(const QByteArray& name)
{
    if (name.isEmpty() || !Tokenizer::isIdentHead(static_cast<unsigned char>(name[0])))
        return false;
    for (char c : name)
        if (!Tokenizer::isIdentTail(static_cast<unsigned char>(c)))
            return false;
    return true;
}

QByteArray applyEdits(const QByteArray& bytes, const std::vector<RenameEdit>& edits, const QByteArray& newName)
{
    QByteArray out;
    // Reserves for growth assuming each replaced range is at least one byte long: for example, 3
    // edits with a 6-byte name reserve 15 extra bytes.
    out.reserve(bytes.size() + qsizetype(edits.size()) * std::max<qsizetype>(0, newName.size() - 1));
    // at marks the end of the input already copied, so the edits must come in ascending offset
    // order.
    qsizetype at = 0;
    for (const RenameEdit& e : edits) {
        if (qsizetype(e.offset) < at || qsizetype(e.offset + e.length) > bytes.size())
            continue; // overlapping or outside: never happens for a plan of this file
        // Copies the untouched bytes between the previous edit and this one, then puts the new
        // name in place of the old range.
        out.append(bytes.constData() + at, qsizetype(e.offset) - at);
        out.append(newName);
        at = qsizetype(e.offset + e.length);
    }
    // Copies the tail after the last edit; with no edits, the output equals the input.
    out.append(bytes.constData() + at, bytes.size() - at);
    return out;
}

// Reads each unskipped file again and reports it when it cannot be read, when its bytes differ
// from those the plan was parsed from, or when an edited range no longer holds the old name. The
// old name is encoded once for all files.
QStringList checkDisk(const RenamePlan& plan, const std::function<bool(const QString&)>& skip)
{
    QStringList failed;
    const QByteArray oldBytes = TextCodec::encode(plan.oldName);
    for (const RenameFile& rf : plan.files) {
        const QString& path = rf.file->path;
        if (skip && skip(path))
            continue;
        QByteArray bytes;
        if (!readScript(path, &bytes))
            failed << path + QStringLiteral(" (nicht lesbar)");
        else if (bytes != rf.file->bytes || !editsMatch(bytes, rf.edits, oldBytes))
            failed << path + QStringLiteral(" (seit dem Einlesen verändert)");
    }
    return failed;
}

RenameResult applyToDisk(const RenamePlan& plan, const std::function<bool(const QString&)>& skip)
{
    RenameResult result;
    // A refused plan returns an empty result, with nothing written and nothing failed.
    if (!plan.ok())
        return result;
    // All or none: a file changed since it was read stops the whole rename.
    result.failed = checkDisk(plan, skip);
    if (!result.failed.isEmpty())
        return result;
    for (const RenameFile& rf : plan.files) {
        const QString& path = rf.file->path;
        if (skip && skip(path))
            continue;
        // The edits go into the bytes held in the index, which checkDisk has just found equal to
        // the disk.
        const QByteArray out = applyEdits(rf.file->bytes, rf.edits, plan.newBytes);
        QString error;
        // A failed write is recorded and the loop goes on, so files written earlier stay written
        // and both lists are filled.
        if (TextFile::writeBytes(path, out, &error) != TextFile::Result::Ok) {
            result.failed << path + QStringLiteral(" (") + error + u')';
            continue;
        }
        result.written << path;
    }
    return result;
}

// Each range must be exactly as long as the old name and lie inside bytes. Each byte is then
// compared after foldByte on both sides. An empty edit list matches.
bool editsMatch(const QByteArray& bytes, const std::vector<RenameEdit>& edits, const QByteArray& oldName)
{
    for (const RenameEdit& e : edits) {
        if (e.length != oldName.size() || qsizetype(e.offset + e.length) > bytes.size())
            return false;
        for (int i = 0; i < e.length; ++i)
            if (foldByte(static_cast<unsigned char>(bytes[qsizetype(e.offset) + i]))
                != foldByte(static_cast<unsigned char>(oldName[i])))
                return false;
    }
    return true;
}

// Finds the old name before any refusal, so callers get it even when the rename is refused. It
// takes the spelling at the first declaration, else the spelling at the first reference, else the
// folded form from the name table. It then refuses undeclared names and any name that has a
// declaration in an engine file.
QString renameRefusal(const SymbolIndex& index, const Target& target, QString* oldNameOut)
{
    if (!target.isValid())
        return QStringLiteral("Hier steht kein Name, der umbenannt werden kann.");
    const std::vector<DeclRef> decls = index.declarations(target);
    QString oldName;
    if (!decls.empty()) {
        oldName = decls.front().file->nameOf(decls.front().symbol);
    } else {
        // As it is written where it is used.
        const std::vector<Reference> refs = index.references(target);
        oldName = refs.empty() ? TextCodec::decode(index.names().folded(target.atom))
                               : refs.front().file->text({refs.front().offset, refs.front().length});
    }
    if (oldNameOut)
        *oldNameOut = oldName;
    if (decls.empty())
        return quoted(oldName) + QStringLiteral(" ist nirgends im Scriptbaum deklariert und kann nicht umbenannt werden.");
    for (const DeclRef& d : decls)
        if (d.file->engine)
            return quoted(oldName)
                + QStringLiteral(" ist eine Funktion oder Klasse der Engine (Externals.d); die Engine sucht sie unter "
                                 "diesem Namen, daher kann sie nicht umbenannt werden.");
    return QString();
}

RenamePlan planRename(const SymbolIndex& index, const Target& target, const QString& newNameIn)
{
    RenamePlan plan;
    plan.target = target;
    // Surrounding whitespace is dropped, so " Foo " plans a rename to "Foo", and the trimmed text
    // is what is stored and compared.
    const QString newName = newNameIn.trimmed();
    plan.newName = newName;
    plan.error = renameRefusal(index, target, &plan.oldName);
    if (!plan.error.isEmpty())
        return plan;
    if (newName.isEmpty()) {
        plan.error = QStringLiteral("Bitte einen neuen Namen eingeben.");
        return plan;
    }
    // Encodability is checked before encoding, so the error can list the characters Windows-1252
    // lacks.
    if (!TextCodec::canEncode(newName)) {
        plan.error = QStringLiteral("Der Name ") + quoted(newName)
            + QStringLiteral(" enthält Zeichen, die in einer Scriptdatei (Windows-1252) nicht gespeichert werden "
                             "können: ")
            + TextCodec::unencodableChars(newName);
        return plan;
    }
    plan.newBytes = TextCodec::encode(newName);
    if (!isValidName(plan.newBytes)) {
        plan.error = quoted(newName)
            + QStringLiteral(" ist kein gültiger Name: Ein Name beginnt mit einem Buchstaben oder _ und besteht nur "
                             "aus Buchstaben, Ziffern und _.");
        return plan;
    }
    const std::string_view newView(plan.newBytes.constData(), size_t(plan.newBytes.size()));
    // find gives kNone for a name the table does not hold yet. Only a known atom can be a keyword.
    quint32 newAtom = index.names().find(newView);
    if (newAtom != NameTable::kNone && NameTable::isKeyword(newAtom)) {
        plan.error = quoted(newName) + QStringLiteral(" ist ein Schlüsselwort von Daedalus und kann kein Name sein.");
        return plan;
    }
    // Compares the exact text, so a new spelling of the same atom passes here and reaches the
    // spelling-only case below.
    if (newName == plan.oldName) {
        plan.error = QStringLiteral("Der neue Name ist der alte.");
        return plan;
    }
    // An unknown name gets kFreshAtom, which no occurrence or declaration carries, so the two
    // lookups for it below are skipped.
    if (newAtom == NameTable::kNone)
        newAtom = kFreshAtom;

    const std::vector<Reference> refs = index.references(target);

    // Only the spelling changes: the same name to Daedalus, nothing can clash.
    if (newAtom != target.atom) {
        // ren lets resolveAs look places up as if the target already bore newAtom, without
        // changing the index. renamed is what each place must resolve to afterwards.
        SymbolIndex::Renaming ren;
        ren.target = target;
        ren.newAtom = newAtom;
        Target renamed = target;
        renamed.atom = newAtom;

        // Declared already where the renamed one lives.
        Target sameSpace = target;
        // Keeps every field of the target except the atom, so the lookup asks for the new name in
        // the same space.
        sameSpace.atom = newAtom;
        if (newAtom != kFreshAtom) {
            const std::vector<DeclRef> other = index.declarations(sameSpace);
            if (!other.empty()) {
                const DeclRef& o = other.front();
                plan.error = quoted(newName) + QStringLiteral(" ist bereits deklariert: ") + kindCaption(o.sym().kind)
                    + QStringLiteral(" in ") + place(*o.file, o.sym().name.start) + u'.';
                return plan;
            }
        }
        // Each place of the old name must still mean the renamed declaration.
        for (const Reference& r : refs) {
            // Declaration places are skipped; they are renamed together with the target itself.
            if (r.declaration)
                continue;
            const int occ = r.file->occurrenceAt(r.offset);
            // Resolves this place as if it read the new name with the rename in effect. For
            // example, a nearer local already called by the new name would give a different target
            // and refuse the plan.
            const Target after = index.resolveAs(*r.file, occ, newAtom, ren);
            if (after != renamed) {
                plan.error = QStringLiteral("Umbenennen nicht möglich: In ") + place(*r.file, r.offset)
                    + QStringLiteral(" meinte ") + quoted(newName) + QStringLiteral(" danach ")
                    + describe(index, after) + u'.';
                return plan;
            }
        }
        // No place of the new name may come to mean the renamed declaration.
        if (newAtom != kFreshAtom) {
            auto check = [&](const FileSymbols& f) {
                for (size_t i = 0; i < f.occurrences.size(); ++i) {
                    const Occurrence& o = f.occurrences[i];
                    // Only uses of the new name are checked; its declarations were handled by the
                    // lookup above.
                    if (o.atom != newAtom || (o.flags & Occurrence::Declaration))
                        continue;
                    const Target after = index.resolveAs(f, int(i), newAtom, ren);
                    // A place that already meant the target is fine. One that meant something
                    // else, or nothing, and would then mean the target is refused.
                    if (after == renamed && index.resolve(f, int(i)) != target) {
                        plan.error = QStringLiteral("Umbenennen nicht möglich: ") + quoted(newName)
                            + QStringLiteral(" wird in ") + place(f, o.offset)
                            + QStringLiteral(" schon verwendet und meinte danach die umbenannte Deklaration.");
                        return false;
                    }
                }
                return true;
            };
            // For a local target only its own file is searched; otherwise every file the index
            // lists for the new atom.
            if (target.kind == Target::Kind::Local) {
                if (!check(*target.file))
                    return plan;
            } else {
                for (int id : index.filesWith(newAtom))
                    if (const FileSymbols* f = index.file(id); f && !check(*f))
                        return plan;
            }
        }
    }

    // A new RenameFile starts whenever a reference's file differs from the previous one's. The
    // references are therefore expected grouped by file and, within a file, in the ascending order
    // applyEdits needs.
    for (const Reference& r : refs) {
        if (plan.files.empty() || plan.files.back().file != r.file)
            plan.files.push_back(RenameFile {r.file, {}});
        plan.files.back().edits.push_back(RenameEdit {r.offset, r.length});
    }
    return plan;
}

} // namespace Symbols
