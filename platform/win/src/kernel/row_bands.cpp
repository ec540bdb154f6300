// Bands of rows on worker threads. The workers are started once and wait
// for the next job, so that a call pays neither for starting threads nor
// for the page faults of fresh thread stacks.
#include "win/row_bands.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

namespace winbands {

namespace {

constexpr long long kWorthAThread = 1LL << 18;  // steps below which a thread costs more than it saves
constexpr unsigned kMostThreads = 8;
constexpr int kBandsPerThread = 4;

bool runBand(const std::function<bool(int, int)>& work, int begin, int end)
{
    try {
        return work(begin, end);
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// One job: bands handed out in order to whoever asks next.
struct Job {
    const std::function<bool(int, int)>* work = nullptr;
    int rows = 0;
    int band = 0;
    std::atomic<int> next{0};    // first row of the next band to take
    std::atomic<bool> ok{true};
    std::atomic<int> joined{0};  // workers that took the job and may still run a band of it
    std::atomic<int> wakes{0};   // workers still to be woken, each by the one before it

    // Runs bands until none is left to take.
    void runBands()
    {
        for (;;) {
            const int begin = next.fetch_add(band);
            if (begin >= rows)
                return;
            if (!runBand(*work, begin, std::min(rows, begin + band)))
                ok = false;
        }
    }
};

// Workers that take part in one job at a time until the process exits. A
// band that itself asks for bands (a worker, or a second caller while a job
// runs) runs them on its own thread.
class Pool {
public:
    static Pool& instance()
    {
        // Never destroyed, so that a call made while the process ends still
        // finds it; its workers end at exit, before the leak checker stops
        // every thread (a worker still starting or ending then could make
        // that check fail).
        static Pool* pool = [] {
            auto* made = new Pool;
            std::atexit([] { instance().stop(); });
            return made;
        }();
        return *pool;
    }

    bool run(const std::function<bool(int, int)>& work, int rows, unsigned threads)
    {
        if (inBand_)
            return runBand(work, 0, rows);
        std::unique_lock<std::mutex> busy(busy_, std::try_to_lock);
        if (!busy.owns_lock() || !ensureWorkers(threads - 1))
            return runBand(work, 0, rows);
        struct InBand {
            InBand() { inBand_ = true; }
            ~InBand() { inBand_ = false; }
        } inBand;
        Job job;
        job.work = &work;
        job.rows = rows;
        // Several bands a thread, taken in turn: a thread the system holds
        // back leaves its share to the others.
        const int bands = int(threads) * kBandsPerThread;
        job.band = (rows + bands - 1) / bands;
        job.wakes = int(threads) - 2;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            job_ = &job;
            ++generation_;
        }
        // The caller wakes one worker and each worker the next one: a wake
        // is a system call, and the caller's time goes to the bands.
        wake_.notify_one();
        job.runBands();
        {
            // Every band is taken by now: workers that have not joined in
            // do not get the job any more.
            std::lock_guard<std::mutex> lock(mutex_);
            job_ = nullptr;
        }
        // Those that did run one band each at most from here: the caller
        // waits for them without going to sleep, which would cost a wake.
        while (job.joined.load(std::memory_order_acquire) != 0)
            std::this_thread::yield();
        return job.ok;
    }

private:
    // Ends and joins the workers once the job in progress is done; later
    // jobs run on their caller's thread.
    void stop()
    {
        std::lock_guard<std::mutex> idle(busy_);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        for (std::thread& worker : workers_)
            worker.join();
        workers_.clear();
    }

    // At least `count` workers (fewer when the system gives no more, none
    // once stopped).
    bool ensureWorkers(unsigned count)
    {
        while (!stopping_ && workers_.size() < count) {
            try {
                workers_.emplace_back(&Pool::serve, this);
            } catch (const std::system_error&) {
                break;
            }
        }
        return !workers_.empty();
    }

    void serve()
    {
        inBand_ = true;
        unsigned long long seen = 0;
        for (;;) {
            Job* job = nullptr;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                wake_.wait(lock, [&] { return stopping_ || (generation_ != seen && job_ != nullptr); });
                if (stopping_)
                    return;
                seen = generation_;
                job = job_;
                job->joined.fetch_add(1, std::memory_order_relaxed);
            }
            if (job->wakes.fetch_sub(1, std::memory_order_relaxed) > 0)
                wake_.notify_one();
            job->runBands();
            // The job is the caller's and ends once no worker has it.
            job->joined.fetch_sub(1, std::memory_order_release);
        }
    }

    std::mutex busy_;  // one job at a time
    std::mutex mutex_;
    std::condition_variable wake_;
    Job* job_ = nullptr;
    unsigned long long generation_ = 0;
    std::vector<std::thread> workers_;
    bool stopping_ = false;  // the process ends: no job for the workers any more
    static thread_local bool inBand_;  // this thread runs bands of a job
};

thread_local bool Pool::inBand_ = false;

std::atomic<unsigned> mostThreads{0};  // 0: as many as the process may run on

// The cores the process may run on (taskset and cgroups narrow them), at
// least 1.
unsigned usableCores()
{
    cpu_set_t cores;
    if (sched_getaffinity(0, sizeof cores, &cores) == 0)
        return std::max(1, CPU_COUNT(&cores));
    return std::max(1u, std::thread::hardware_concurrency());
}

}  // namespace

unsigned setMostThreads(unsigned most)
{
    return mostThreads.exchange(std::min(most, kMostThreads));
}

bool forEachRowBand(int rows, long long costPerRow, const std::function<bool(int, int)>& work)
{
    if (rows <= 0)
        return true;
    long long total = std::max(1LL, costPerRow) * rows;
    const unsigned worth = unsigned(std::min<long long>({rows, total / kWorthAThread + 1, kMostThreads}));
    if (worth <= 1)
        return runBand(work, 0, rows);
    const unsigned most = mostThreads.load();
    const unsigned threads = std::min(worth, most != 0 ? most : usableCores());
    if (threads <= 1)
        return runBand(work, 0, rows);
    return Pool::instance().run(work, rows, threads);
}

}  // namespace winbands
