// The symbol index on whole script trees (every tree under the corpora folder, and the
// script libraries beside it): every
// name the scan stores is declared where go to definition leads, every place is a name
// standing in code (checked against a plain reading of the bytes), references match
// that reading where no local or member hides a name, and a rename on a copy of the
// tree changes only the files that use the name and keeps the tree valid.
#include "base/textcodec.h"
#include "knowledge/daedalustokenizer.h"
#include "knowledge/keywordstore.h"
#include "knowledge/scandriver.h"
#include "knowledge/symbolindex.h"
#include "knowledge/symbolrename.h"
#include "testutil.h"

#include <QDirIterator>
#include <QProcess>
#include <QSet>
#include <QtTest>

using namespace Symbols;

namespace {

// A plain reading: every identifier outside comments and string literals, as
// (offset, length), with no knowledge of declarations or scopes.
struct Name {
    quint32 offset;
    quint32 length;
};

bool head(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == '@' || c == '^'
        || (c >= 0xC0 && c != 0xD7 && c != 0xF7) || c == 0x8A || c == 0x8C || c == 0x8E || c == 0x9A || c == 0x9C
        || c == 0x9E || c == 0x9F || c == 0xAA || c == 0xB5 || c == 0xBA;
}

std::vector<Name> plainNames(const QByteArray& b)
{
    std::vector<Name> out;
    const qsizetype n = b.size();
    qsizetype i = 0;
    auto at = [&](qsizetype k) { return k < n ? static_cast<unsigned char>(b[k]) : 0; };
    while (i < n) {
        const unsigned char c = at(i);
        if (c == '/' && at(i + 1) == '/') {
            while (i < n && b[i] != '\r' && b[i] != '\n')
                ++i;
        } else if (c == '/' && at(i + 1) == '*') {
            const qsizetype e = b.indexOf("*/", i + 2);
            i = e < 0 ? n : e + 2;
        } else if (c == '"') {
            ++i;
            while (i < n && b[i] != '"' && b[i] != '\r' && b[i] != '\n')
                ++i;
            if (i < n && b[i] == '"')
                ++i;
        } else if (head(c)) {
            const qsizetype s = i;
            while (i < n && (head(at(i)) || (at(i) >= '0' && at(i) <= '9')))
                ++i;
            out.push_back(Name {quint32(s), quint32(i - s)});
        } else if (c >= '0' && c <= '9') {
            while (i < n && (head(at(i)) || (at(i) >= '0' && at(i) <= '9') || at(i) == '.'))
                ++i;
        } else {
            ++i;
        }
    }
    return out;
}

bool isKeyword(const QByteArray& upper)
{
    static const QSet<QByteArray> k {"VAR", "CONST", "FUNC", "CLASS", "PROTOTYPE", "INSTANCE", "IF",
                                     "ELSE", "RETURN", "INT", "FLOAT", "STRING", "VOID"};
    return k.contains(upper);
}

QByteArray folded(const QByteArray& b)
{
    QByteArray u = b;
    for (qsizetype i = 0; i < u.size(); ++i)
        u[i] = char(foldByte(static_cast<unsigned char>(u[i])));
    return u;
}

std::unique_ptr<SymbolIndex> indexOf(const QString& src, QStringList* scripts = nullptr)
{
    const QStringList s = scriptsOf(src);
    if (scripts)
        *scripts = s;
    return buildIndex(s);
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool copyTree(const QString& from, const QString& to)
{
    QDirIterator it(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        const QString target = to + u'/' + QDir(from).relativeFilePath(f);
        QDir().mkpath(QFileInfo(target).absolutePath());
        if (!QFile::copy(f, target))
            return false;
    }
    return true;
}

// The trees: every tree of the corpora folder, and the script libraries Ikarus and
// LeGo (kept beside it), whose scripts use what the game's tree never does.
QStringList trees()
{
    QStringList out = TestUtil::corpusSourceLists();
    QString lib = qEnvironmentVariable("VELMORA_LIBRARIES");
    if (lib.isEmpty())
        lib = QStringLiteral(VELMORA_DEFAULT_CORPORA "/../libraries");
    const QString src = lib + QStringLiteral("/ikarus-lego/Content/Gothic.src");
    if (QFileInfo(src).isFile())
        out << QDir::cleanPath(src);
    return out;
}

QString cli()
{
    return QStringLiteral(VELMORA_BUILD_DIR "/bin/velmora-cli");
}

// velmora-cli check on a list: exit code and the error lines, with the tree's folder
// taken off the paths so that two copies compare.
QString check(const QString& src)
{
    QProcess p;
    p.start(cli(), {QStringLiteral("check"), QStringLiteral("--table"), TestUtil::shippedData(QStringLiteral("Daedalus.cgt")), src});
    if (!p.waitForFinished(600000))
        return QStringLiteral("<timeout>");
    QString out = QString::fromUtf8(p.readAllStandardOutput());
    out.replace(QDir::toNativeSeparators(QFileInfo(src).absolutePath()), QStringLiteral("TREE"));
    out.replace(QFileInfo(src).absolutePath(), QStringLiteral("TREE"));
    return QString::number(p.exitCode()) + u'\n' + out;
}

} // namespace

class TestSymbolTree : public QObject {
    Q_OBJECT
private slots:
    void init();
    void storeNamesAreDeclared();
    void placesAreNamesInCode();
    void referencesMatchThePlainReading();
    void renameOnACopy();
};

void TestSymbolTree::init()
{
    if (trees().isEmpty())
        QSKIP("no script trees under the corpora folder (set VELMORA_CORPORA) and no script libraries beside it");
}

void TestSymbolTree::storeNamesAreDeclared()
{
    for (const QString& src : trees()) {
        KeywordStore store;
        ScanDriver driver(store);
        driver.withExternals = false;
        driver.run(src);
        auto index = indexOf(src);

        // Declarations per name, of every kind.
        QHash<quint32, QList<QPair<const FileSymbols*, int>>> declared;
        for (int id = 0; id < index->fileSlots(); ++id)
            if (const FileSymbols* f = index->file(id))
                for (size_t i = 0; i < f->symbols.size(); ++i)
                    declared[f->symbols[i].atom].append({f, int(i)});

        QStringList names;
        for (const VarEntry& e : store.VarList)
            names << e.name;
        for (const ConstEntry& e : store.ConstList)
            names << e.name;
        for (const ClassEntry& e : store.ClassList)
            names << e.name;
        for (const InstanceEntry& e : store.InstanceList)
            names << e.name;
        for (const FuncEntry& e : store.FuncList)
            names << e.name;
        QVERIFY(names.size() > 1000);
        QStringList missing;
        int checked = 0;
        for (const QString& name : std::as_const(names)) {
            const QByteArray bytes = TextCodec::encode(name);
            // The scan takes whatever token stands where it expects a name (in script
            // libraries also "=" or ")"); those are no names to look for.
            if (!isValidName(bytes))
                continue;
            const quint32 atom = index->names().find(std::string_view(bytes.constData(), size_t(bytes.size())));
            bool found = false;
            for (const auto& [f, sym] : declared.value(atom)) {
                // Go to definition from the declaration's own name leads to a place that
                // declares it, and that place holds the name.
                const int occ = f->occurrenceAt(f->symbols[size_t(sym)].name.start);
                for (const DeclRef& d : index->declarations(index->resolve(*f, occ)))
                    if (folded(QByteArray(d.file->view(d.sym().name).data(), qsizetype(d.sym().name.length)))
                        == folded(bytes))
                        found = true;
            }
            if (!found && missing.size() < 20)
                missing << name;
            ++checked;
        }
        QVERIFY2(missing.isEmpty(), qPrintable(src + QStringLiteral(": ") + missing.join(u' ')));
        QVERIFY(checked > 1000);
    }
}

void TestSymbolTree::placesAreNamesInCode()
{
    for (const QString& src : trees()) {
        auto index = indexOf(src);
        QStringList wrong;
        qint64 places = 0;
        for (int id = 0; id < index->fileSlots() && wrong.size() < 20; ++id) {
            const FileSymbols* f = index->file(id);
            if (!f)
                continue;
            const std::vector<Name> plain = plainNames(f->bytes);
            QHash<quint32, quint32> byOffset;
            for (const Name& n : plain)
                byOffset.insert(n.offset, n.length);
            QSet<quint32> seen;
            for (const Occurrence& o : f->occurrences) {
                ++places;
                seen.insert(o.offset);
                if (byOffset.value(o.offset, 0) != o.length)
                    wrong << QStringLiteral("%1:%2: no name here").arg(f->path).arg(f->lineOf(o.offset) + 1);
            }
            // ... and every name that is no keyword is a place.
            for (const Name& n : plain) {
                const QByteArray word(f->bytes.constData() + n.offset, n.length);
                if (!seen.contains(n.offset) && !isKeyword(folded(word)))
                    wrong << QStringLiteral("%1:%2: %3 missing").arg(f->path).arg(f->lineOf(n.offset) + 1).arg(TextCodec::decode(word));
            }
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.mid(0, 20).join(u'\n')));
        QVERIFY(places > 10000);
    }
}

void TestSymbolTree::referencesMatchThePlainReading()
{
    for (const QString& src : trees()) {
        auto index = indexOf(src);
        // Names that are also locals or members somewhere can be hidden; the others are
        // referenced exactly where the plain reading finds them.
        QSet<quint32> hideable;
        QHash<quint32, int> plainCount;
        for (int id = 0; id < index->fileSlots(); ++id) {
            const FileSymbols* f = index->file(id);
            if (!f)
                continue;
            for (const Symbol& s : f->symbols)
                if (!isGlobalKind(s.kind) || s.scope >= 0)
                    hideable.insert(s.atom);
            for (const Name& n : plainNames(f->bytes)) {
                const quint32 a = index->names().find(std::string_view(f->bytes.constData() + n.offset, n.length));
                ++plainCount[a];
            }
        }
        int names = 0;
        QStringList wrong;
        for (int id = 0; id < index->fileSlots(); ++id) {
            const FileSymbols* f = index->file(id);
            if (!f)
                continue;
            for (const Symbol& s : f->symbols) {
                if (s.scope >= 0 || !isGlobalKind(s.kind) || hideable.contains(s.atom))
                    continue;
                Target t;
                t.kind = Target::Kind::Global;
                t.atom = s.atom;
                const int refs = int(index->references(t).size());
                if (refs != plainCount.value(s.atom) && wrong.size() < 20)
                    wrong << QStringLiteral("%1: %2 places, plain reading %3")
                                 .arg(f->text(s.name))
                                 .arg(refs)
                                 .arg(plainCount.value(s.atom));
                ++names;
            }
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
        QVERIFY(names > 1000);
    }
}

void TestSymbolTree::renameOnACopy()
{
    for (const QString& src : trees()) {
        QTemporaryDir dir;
        const QString root = QFileInfo(src).absolutePath();
        QVERIFY(copyTree(root, dir.path()));
        const QString copy = dir.path() + u'/' + QFileInfo(src).fileName();
        QStringList scripts;
        auto index = indexOf(copy, &scripts);

        // The function the most files call.
        Target target;
        size_t most = 0;
        for (int id = 0; id < index->fileSlots(); ++id)
            if (const FileSymbols* f = index->file(id))
                for (const Symbol& s : f->symbols)
                    if (s.kind == Kind::Function && index->filesWith(s.atom).size() > most
                        && index->globals(s.atom).size() == 1) {
                        most = index->filesWith(s.atom).size();
                        target.kind = Target::Kind::Global;
                        target.atom = s.atom;
                    }
        QVERIFY(target.isValid());
        const QString newName = QStringLiteral("Umbenannt_Durch_Velmora");
        const RenamePlan plan = planRename(*index, target, newName);
        QVERIFY2(plan.ok(), qPrintable(plan.error));
        const int places = plan.editCount();
        QHash<QString, QByteArray> expected;
        for (const RenameFile& f : plan.files)
            expected.insert(f.file->path, applyEdits(f.file->bytes, f.edits, plan.newBytes));

        const RenameResult r = applyToDisk(plan);
        QVERIFY2(r.failed.isEmpty(), qPrintable(r.failed.join(u'\n')));
        QCOMPARE(r.written.size(), qsizetype(plan.files.size()));

        // Every file of the copy: the renamed ones exactly as planned, all others as
        // they were.
        QDirIterator it(dir.path(), QDir::Files, QDirIterator::Subdirectories);
        int same = 0;
        while (it.hasNext()) {
            const QString f = it.next();
            const QString path = indexPath(f);
            const QByteArray now = readAll(f);
            if (expected.contains(path)) {
                QVERIFY2(now == expected.value(path), qPrintable(path));
            } else {
                QVERIFY2(now == readAll(root + u'/' + QDir(dir.path()).relativeFilePath(f)), qPrintable(path));
                ++same;
            }
        }
        QVERIFY(same > 0);

        // The renamed tree: the new name has the old one's places, the old name none.
        auto after = indexOf(copy);
        QCOMPARE(int(after->references(after->targetForName(newName)).size()), places);
        QVERIFY(!after->targetForName(plan.oldName).isValid());

        // And it passes the grammar check as the original does.
        if (!QFileInfo::exists(TestUtil::shippedData(QStringLiteral("Daedalus.cgt"))))
            QSKIP("no grammar table in the build");
        QCOMPARE(check(copy), check(src));
    }
}

QTEST_GUILESS_MAIN(TestSymbolTree)
#include "tst_symboltree.moc"
