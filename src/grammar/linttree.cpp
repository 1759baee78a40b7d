// Checking many files of an index at once, on several threads.
#include "grammar/lint.h"

#include "grammar/workers.h"

#include <algorithm>
#include <atomic>

using namespace Symbols;

namespace Lint {

std::vector<FileProblems> checkFiles(const SymbolIndex& index, const std::vector<int>& ids,
                                     const std::shared_ptr<const Gold::PreparedTable>& table, VoiceTable& voices,
                                     int threads, const std::atomic_bool* cancel)
{
    std::vector<FileProblems> out(ids.size());
    voices.update(index, threads);
    // What the threads share is only read from here on (a file knows where its lines
    // start from the moment it was read).
    FileCheck what;
    what.voices = &voices;
    what.fragment = isFragment(index) ? 1 : 0; // once for all the files
    std::atomic<size_t> next {0};
    onThreads(threadCount(threads, qsizetype(ids.size())), [&](int) {
        Gold::ParseEngine engine;
        if (table)
            engine.setTable(table);
        for (size_t i; (i = next++) < ids.size();) {
            if (cancel && cancel->load())
                return;
            const FileSymbols* f = index.file(ids[i]);
            if (!f)
                continue;
            FileProblems& r = out[i];
            r.file = f;
            r.problems = mergeProblems(table && !f->engine ? syntaxProblems(engine, f->bytes) : std::vector<Problem>(),
                                       checkFile(index, *f, what));
        }
    });
    return out;
}

std::unique_ptr<SymbolIndex> readTree(const QStringList& paths, const QString& engine,
                                      const std::shared_ptr<const Gold::PreparedTable>& table,
                                      std::vector<std::vector<Problem>>* syntax, int threads, QStringList* unreadable,
                                      VoiceTable* voices)
{
    ScriptQueue queue;
    for (const QString& p : paths)
        queue.add(p);
    queue.close();
    return readTree(queue, engine, table, syntax, threadCount(threads, paths.size()), unreadable, voices);
}

std::unique_ptr<SymbolIndex> readTree(ScriptQueue& queue, const QString& engine,
                                      const std::shared_ptr<const Gold::PreparedTable>& table,
                                      std::vector<std::vector<Problem>>* syntax, int threads, QStringList* unreadable,
                                      VoiceTable* voices)
{
    threads = threadCount(threads);
    std::vector<NameTable> tables(static_cast<size_t>(threads));

    // First every script is read and its names taken, each thread with a name table of
    // its own, as soon as the queue hands it over.
    struct Read {
        qsizetype i = 0;
        std::unique_ptr<FileSymbols> file;
        std::vector<VoiceLine> spoken;
    };
    std::vector<std::vector<Read>> readBy(static_cast<size_t>(threads));
    onThreads(threads, [&](int t) {
        QByteArray bytes;
        QString path;
        for (qsizetype i; (i = queue.take(path)) >= 0;) {
            qint64 size = -1;
            qint64 time = -1;
            if (!readScript(path, &bytes, &size, &time))
                continue;
            Read r;
            r.i = i;
            r.file = parseFile(tables[size_t(t)], path, bytes);
            FileSymbols& f = *r.file;
            f.diskSize = size;
            f.diskTime = time;
            f.inTree = true;
            f.engine = !engine.isEmpty() && f.path == engine;
            // The voice lines while the text is at hand; their places are offsets and
            // stay as they are when the names are numbered anew.
            if (voices)
                r.spoken = voiceLines(f, tables[size_t(t)].find("AI_OUTPUT"));
            readBy[size_t(t)].push_back(std::move(r));
        }
    });

    const QStringList paths = queue.paths();
    const size_t n = size_t(paths.size());
    std::vector<std::unique_ptr<FileSymbols>> files(n);
    std::vector<const FileSymbols*> read(n, nullptr);
    std::vector<std::vector<Problem>> errors(n);
    std::vector<int> owner(n, -1);
    std::vector<std::vector<VoiceLine>> spoken(voices ? n : 0);
    for (size_t t = 0; t < readBy.size(); ++t)
        for (Read& r : readBy[t]) {
            const size_t i = size_t(r.i);
            read[i] = r.file.get();
            files[i] = std::move(r.file);
            owner[i] = int(t);
            if (voices)
                spoken[i] = std::move(r.spoken);
        }
    readBy.clear();

    // The names of every thread in the index's table; each file's numbers follow them.
    auto index = std::make_unique<SymbolIndex>();
    std::vector<int> ids(n, -1);
    auto fill = [&] {
        NameTable& names = index->names();
        std::vector<std::vector<quint32>> remap(static_cast<size_t>(threads));
        for (size_t t = 0; t < tables.size(); ++t) {
            remap[t].resize(tables[t].size());
            for (quint32 a = 0; a < tables[t].size(); ++a)
                remap[t][a] = names.intern(tables[t].folded(a));
        }
        for (size_t i = 0; i < n; ++i) {
            if (!files[i]) {
                if (unreadable)
                    *unreadable << paths.at(qsizetype(i));
                continue;
            }
            FileSymbols& f = *files[i];
            const std::vector<quint32>& m = remap[size_t(owner[i])];
            for (Symbol& s : f.symbols) {
                s.atom = m[s.atom];
                if (s.typeAtom != NameTable::kNone)
                    s.typeAtom = m[s.typeAtom];
            }
            for (Occurrence& o : f.occurrences)
                o.atom = m[o.atom];
            for (quint32& a : f.atoms)
                a = m[a];
            std::sort(f.atoms.begin(), f.atoms.end());
            ids[i] = index->setFile(std::move(files[i]));
            if (voices)
                voices->take(*index, ids[i], std::move(spoken[i]));
        }
    };
    // The syntax of every script is checked on the other threads while this one fills
    // the index (they read only the files' bytes, which nobody changes); this one joins
    // them when it is done.
    std::atomic<size_t> nextSyntax {0};
    onThreads(table ? threads : 1, [&](int t) {
        if (t == 0)
            fill();
        if (!table)
            return;
        Gold::ParseEngine engineOfThread;
        engineOfThread.setTable(table);
        for (size_t i; (i = nextSyntax++) < n;)
            if (read[i] && !read[i]->engine)
                errors[i] = syntaxProblems(engineOfThread, read[i]->bytes);
    });
    if (syntax) {
        syntax->clear();
        for (size_t i = 0; i < n; ++i) {
            if (ids[i] < 0)
                continue;
            if (syntax->size() <= size_t(ids[i]))
                syntax->resize(size_t(ids[i]) + 1);
            (*syntax)[size_t(ids[i])] = std::move(errors[i]);
        }
    }
    return index;
}

} // namespace Lint
