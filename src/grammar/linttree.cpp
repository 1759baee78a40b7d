// Checking many files of an index at once, on several threads.
#include "grammar/lint.h"

#include <QThread>
#include <algorithm>
#include <thread>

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
    auto work = [&] {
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
    };
    if (threads <= 0)
        threads = std::max(1, QThread::idealThreadCount());
    threads = int(std::clamp<size_t>((ids.size() + 15) / 16, 1, size_t(threads)));
    std::vector<std::thread> pool;
    for (int t = 1; t < threads; ++t)
        pool.emplace_back(work);
    work();
    for (std::thread& t : pool)
        t.join();
    return out;
}

void PathFeed::add(const QString& path)
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_paths << path;
    }
    m_more.notify_all();
}

void PathFeed::finish()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_done = true;
    }
    m_more.notify_all();
}

bool PathFeed::wait(size_t i, QString* path)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_more.wait(lock, [&] { return size_t(m_paths.size()) > i || m_done; });
    if (size_t(m_paths.size()) <= i)
        return false;
    *path = m_paths.at(qsizetype(i));
    return true;
}

QStringList PathFeed::all() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_paths;
}

std::unique_ptr<SymbolIndex> readTree(const QStringList& paths, const QString& engine,
                                      const std::shared_ptr<const Gold::PreparedTable>& table,
                                      std::vector<std::vector<Problem>>* syntax, int threads, QStringList* unreadable,
                                      VoiceTable* voices)
{
    PathFeed feed;
    for (const QString& p : paths)
        feed.add(p);
    feed.finish();
    if (threads <= 0)
        threads = std::max(1, QThread::idealThreadCount());
    threads = int(std::clamp<qsizetype>((paths.size() + 15) / 16, 1, threads));
    return readTree(feed, engine, table, syntax, threads, unreadable, voices);
}

std::unique_ptr<SymbolIndex> readTree(PathFeed& feed, const QString& engine,
                                      const std::shared_ptr<const Gold::PreparedTable>& table,
                                      std::vector<std::vector<Problem>>* syntax, int threads, QStringList* unreadable,
                                      VoiceTable* voices)
{
    if (threads <= 0)
        threads = std::max(1, QThread::idealThreadCount());
    std::vector<NameTable> tables(static_cast<size_t>(threads));

    // First every script is read and its names taken, each thread with a name table of
    // its own, as soon as the feed hands it over.
    struct Read {
        size_t i = 0;
        std::unique_ptr<FileSymbols> file;
        std::vector<VoiceLine> spoken;
    };
    std::vector<std::vector<Read>> readBy(static_cast<size_t>(threads));
    std::atomic<size_t> next {0};
    auto readWork = [&](int t) {
        QByteArray bytes;
        QString path;
        for (size_t i; feed.wait(i = next++, &path);) {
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
    };
    std::vector<std::thread> pool;
    for (int t = 1; t < threads; ++t)
        pool.emplace_back(readWork, t);
    readWork(0);
    for (std::thread& t : pool)
        t.join();
    pool.clear();

    const QStringList paths = feed.all();
    const size_t n = size_t(paths.size());
    std::vector<std::unique_ptr<FileSymbols>> files(n);
    std::vector<const FileSymbols*> read(n, nullptr);
    std::vector<std::vector<Problem>> errors(n);
    std::vector<int> owner(n, -1);
    std::vector<std::vector<VoiceLine>> spoken(voices ? n : 0);
    for (size_t t = 0; t < readBy.size(); ++t)
        for (Read& r : readBy[t]) {
            read[r.i] = r.file.get();
            files[r.i] = std::move(r.file);
            owner[r.i] = int(t);
            if (voices)
                spoken[r.i] = std::move(r.spoken);
        }
    readBy.clear();

    // Then the syntax of every script is checked on the other threads while this one
    // puts the names together and fills the index (it reads only the files' bytes,
    // which nobody changes); this one joins them when it is done.
    std::atomic<size_t> nextSyntax {0};
    auto syntaxWork = [&] {
        Gold::ParseEngine engineOfThread;
        engineOfThread.setTable(table);
        for (size_t i; (i = nextSyntax++) < n;)
            if (read[i] && !read[i]->engine)
                errors[i] = syntaxProblems(engineOfThread, read[i]->bytes);
    };
    if (table)
        for (int t = 1; t < threads; ++t)
            pool.emplace_back(syntaxWork);

    // The names of every thread in the index's table; each file's numbers follow them.
    auto index = std::make_unique<SymbolIndex>();
    NameTable& names = index->names();
    std::vector<std::vector<quint32>> remap(static_cast<size_t>(threads));
    for (size_t t = 0; t < tables.size(); ++t) {
        remap[t].resize(tables[t].size());
        for (quint32 a = 0; a < tables[t].size(); ++a)
            remap[t][a] = names.intern(tables[t].folded(a));
    }
    std::vector<int> ids(n, -1);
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
    if (table)
        syntaxWork();
    for (std::thread& t : pool)
        t.join();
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
