// Bands of rows on worker threads.
#include "parallel.h"

#include <algorithm>
#include <atomic>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

namespace kpx {

namespace parallel_local {

constexpr long long kWorthAThread = 1LL << 18;  // steps below which a thread costs more than it saves
constexpr unsigned kMostThreads = 8;

bool runBand(const std::function<bool(int, int)>& work, int begin, int end)
{
    try {
        return work(begin, end);
    } catch (const std::bad_alloc&) {
        return false;
    }
}

}  // namespace parallel_local

bool forEachRowBand(int rows, long long costPerRow, const std::function<bool(int, int)>& work)
{
    if (rows <= 0)
        return true;
    long long total = std::max(1LL, costPerRow) * rows;
    unsigned threads = std::min({std::max(1u, std::thread::hardware_concurrency()), parallel_local::kMostThreads,
                                 unsigned(std::min<long long>(rows, total / parallel_local::kWorthAThread + 1))});
    if (threads <= 1)
        return parallel_local::runBand(work, 0, rows);
    std::atomic<bool> ok{true};
    std::vector<std::thread> workers;
    int band = (rows + int(threads) - 1) / int(threads);
    int next = band;  // first row of the first band no thread took
    try {
        for (; next < rows; next += band) {
            int begin = next;
            int end = std::min(rows, begin + band);
            workers.emplace_back([&work, &ok, begin, end] {
                if (!parallel_local::runBand(work, begin, end))
                    ok = false;
            });
        }
    } catch (const std::system_error&) {
        // No more threads: the calling thread takes what is left.
    }
    if (!parallel_local::runBand(work, 0, std::min(rows, band)))
        ok = false;
    if (next < rows && !parallel_local::runBand(work, next, rows))
        ok = false;
    for (std::thread& t : workers)
        t.join();
    return ok;
}

}  // namespace kpx
