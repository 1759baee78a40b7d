/*
 * Spreads work over threads. threadCount picks how many threads to use, and onThreads runs one
 * function once per thread index and then joins the threads. ScriptQueue hands out script paths in
 * the order they were added, under one mutex, while producers may still add more; close() wakes
 * every waiting taker once the list is complete.
 */
#include "grammar/workers.h"

#include <QThread>
#include <algorithm>
#include <thread>
#include <vector>

int threadCount(int threads, qsizetype items, int per)
{
    if (threads <= 0)
        threads = std::max(1, QThread::idealThreadCount());
    if (items >= 0)
        threads = int(std::clamp<qsizetype>((items + per - 1) / per, 1, threads));
    return threads;
}

void onThreads(int threads, const std::function<void(int)>& work)
{
    std::vector<std::thread> pool;
    for (int t = 1; t < threads; ++t)
        pool.emplace_back(work, t);
    work(0);
    for (std::thread& t : pool)
        t.join();
}

void ScriptQueue::add(const QString& path)
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_paths << path;
    }
    m_more.notify_one();
}

void ScriptQueue::close()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_closed = true;
    }
    m_more.notify_all();
}

qsizetype ScriptQueue::take(QString& path)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_more.wait(lock, [&] { return m_next < m_paths.size() || m_closed; });
    if (m_next >= m_paths.size())
        return -1;
    path = m_paths.at(m_next);
    return m_next++;
}

QStringList ScriptQueue::paths() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_paths;
}
