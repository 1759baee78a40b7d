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

} // namespace Lint
