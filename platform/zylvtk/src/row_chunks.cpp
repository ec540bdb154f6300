// Chunks of rows on the calling thread and on threads kept for the next
// call. A call waits for the chunks its threads took, never for a thread
// the system has not woken yet: the others take that one's share.
#include "row_chunks.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

namespace zylvtk {
namespace {

constexpr int kChunksPerThread = 4;

// The processors the process may run on (all of the machine's when the
// system does not say): more threads than these only take turns.
unsigned usableProcessors()
{
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0 && CPU_COUNT(&allowed) > 0)
        return unsigned(CPU_COUNT(&allowed));
    return std::max(1u, std::thread::hardware_concurrency());
}

// The chunks of one call, taken in turn by the threads numbered below
// `threads`.
struct ChunkJob {
    const std::function<bool(int, int, int)>* work = nullptr;
    int rows = 0;
    int chunk = 0;
    unsigned threads = 1;
    std::atomic<int> next{0};
    std::atomic<bool> ok{true};

    void takeChunks(unsigned thread)
    {
        for (int first; (first = next.fetch_add(chunk)) < rows;) {
            try {
                if (!(*work)(first, std::min(rows, first + chunk), int(thread)))
                    ok = false;
            } catch (const std::bad_alloc&) {
                ok = false;
            }
        }
    }
};

// Threads numbered from 1, started when a call first needs them and
// stopped when the library is unloaded. One call at a time has them.
class KeptThreads {
public:
    static KeptThreads& instance()
    {
        static KeptThreads threads;
        return threads;
    }

    KeptThreads() = default;
    KeptThreads(const KeptThreads&) = delete;
    KeptThreads& operator=(const KeptThreads&) = delete;

    ~KeptThreads()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_all();
        for (std::thread& thread : m_threads)
            thread.join();
    }

    // Runs the job on the calling thread (number 0) and on those of the
    // kept threads that wake while chunks are left. False, with nothing
    // run, when another call has the threads.
    bool run(ChunkJob& job)
    {
        const std::unique_lock calls(m_calls, std::try_to_lock);
        if (!calls.owns_lock())
            return false;
        std::unique_lock lock(m_mutex);
        while (m_threads.size() + 1 < job.threads) {
            try {
                m_threads.emplace_back(&KeptThreads::serve, this, unsigned(m_threads.size() + 1));
            } catch (const std::system_error&) {
                break;  // the threads there are take every chunk
            }
        }
        m_job = &job;
        ++m_generation;
        lock.unlock();
        m_wake.notify_all();
        job.takeChunks(0);
        lock.lock();
        m_finished.wait(lock, [&] { return m_working == 0; });
        m_job = nullptr;
        return true;
    }

private:
    void serve(unsigned thread)
    {
        unsigned long long seen = 0;
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [&] { return m_stopping || (m_job != nullptr && m_generation != seen); });
            if (m_stopping)
                return;
            seen = m_generation;
            if (thread >= m_job->threads)
                continue;
            ChunkJob& job = *m_job;
            ++m_working;
            lock.unlock();
            job.takeChunks(thread);
            lock.lock();
            if (--m_working == 0)
                m_finished.notify_all();
        }
    }

    std::mutex m_calls;  // held by the call that has the threads
    std::mutex m_mutex;  // guards everything below
    std::condition_variable m_wake, m_finished;
    std::vector<std::thread> m_threads;
    ChunkJob* m_job = nullptr;  // the running call's, while it runs
    unsigned long long m_generation = 0;
    int m_working = 0;  // kept threads inside the job's chunks
    bool m_stopping = false;
};

}  // namespace

bool forEachRowChunk(int rows, int leastRows, long long costPerRow, long long leastSteps,
                     const std::function<bool(int, int, int)>& work)
{
    if (rows <= 0)
        return true;
    const int most = std::max(1, rows / std::max(1, leastRows));  // chunks worth their start
    unsigned threads = 1;
    if (costPerRow * rows >= leastSteps)
        threads = std::min({usableProcessors(), unsigned(kMostRowThreads), unsigned(most)});
    const int chunks = std::min(most, int(threads) * kChunksPerThread);
    ChunkJob job;
    job.work = &work;
    job.rows = rows;
    job.chunk = (rows + chunks - 1) / chunks;
    job.threads = threads;
    if (threads <= 1 || !KeptThreads::instance().run(job))
        job.takeChunks(0);
    return job.ok;
}

}  // namespace zylvtk
