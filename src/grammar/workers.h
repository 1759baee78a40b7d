#pragma once
// Work on the scripts of a tree spread over threads: the scripts handed out in list
// order while the list may still grow, and one function run on several threads.
#include <QString>
#include <QStringList>
#include <condition_variable>
#include <functional>
#include <mutex>

// `threads` as asked (0: one per core), but no more than one for every `per` of
// `items` (when given), and at least one.
int threadCount(int threads, qsizetype items = -1, int per = 16);

// Runs work(1) ... work(threads - 1) on threads of their own and work(0) on the
// calling thread; returns when every one has ended.
void onThreads(int threads, const std::function<void(int)>& work);

// The scripts to work on, handed to the threads in list order. The list may still grow
// while the threads work; close() says it is complete.
class ScriptQueue {
public:
    void add(const QString& path);
    void close();
    // The number of the next script and its path, waiting for it; -1 once the list is
    // closed and every script taken.
    qsizetype take(QString& path);
    // Every script added (once the list is closed).
    QStringList paths() const;

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_more;
    QStringList m_paths;
    qsizetype m_next = 0;
    bool m_closed = false;
};
