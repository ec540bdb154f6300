// Chunks of rows on worker threads started for the call.
#include "row_chunks.h"

#include <algorithm>
#include <atomic>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

namespace zylvtk {
namespace {

constexpr unsigned kMostThreads = 8;

bool runChunk(const std::function<bool(int, int)>& work, int first, int end)
{
    try {
        return work(first, end);
    } catch (const std::bad_alloc&) {
        return false;
    }
}

}  // namespace

bool forEachRowChunk(int rows, int leastRows, long long costPerRow, long long leastSteps,
                     const std::function<bool(int, int)>& work)
{
    if (rows <= 0)
        return true;
    unsigned threads = 1;
    if (costPerRow * rows >= leastSteps)
        threads = std::min({std::max(1u, std::thread::hardware_concurrency()), kMostThreads,
                            unsigned(std::max(1, rows / std::max(1, leastRows)))});
    const int chunk = int((rows + threads - 1) / threads);
    std::atomic<bool> ok{true};
    std::vector<std::thread> workers;
    for (int first = chunk; first < rows; first += chunk) {
        const int end = std::min(rows, first + chunk);
        try {
            workers.emplace_back([&, first, end] {
                if (!runChunk(work, first, end))
                    ok = false;
            });
        } catch (const std::system_error&) {
            // No thread to be had: the caller's thread takes the chunk.
            if (!runChunk(work, first, end))
                ok = false;
        }
    }
    if (!runChunk(work, 0, std::min(rows, chunk)))
        ok = false;
    for (std::thread& worker : workers)
        worker.join();
    return ok;
}

}  // namespace zylvtk
