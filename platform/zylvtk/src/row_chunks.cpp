// Chunks of rows on worker threads started for the call.
#include "row_chunks.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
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
    const int chunk = (rows + chunks - 1) / chunks;
    std::atomic<int> next{0};
    std::atomic<bool> ok{true};
    const auto takeChunks = [&](int thread) {
        for (int first; (first = next.fetch_add(chunk)) < rows;) {
            try {
                if (!work(first, std::min(rows, first + chunk), thread))
                    ok = false;
            } catch (const std::bad_alloc&) {
                ok = false;
            }
        }
    };
    std::vector<std::thread> workers;
    for (unsigned i = 1; i < threads; ++i) {
        try {
            workers.emplace_back(takeChunks, int(i));
        } catch (const std::system_error&) {
            break;  // the threads there are take every chunk
        }
    }
    takeChunks(0);
    for (std::thread& worker : workers)
        worker.join();
    return ok;
}

}  // namespace zylvtk
