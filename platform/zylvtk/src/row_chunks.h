#pragma once
// Worker threads for one call: consecutive chunks of rows.
#include <functional>
#include <optional>
#include <vector>

namespace zylvtk {

// The most threads a job runs on (the calling thread among them).
inline constexpr int kMostRowThreads = 8;

// Runs work(first, end, thread) over consecutive chunks of rows that
// together cover 0 to rows - 1, on up to kMostRowThreads threads numbered
// from 0 (the calling thread), a few chunks a thread taken in turn, so
// that a thread the system holds back leaves its share to the others. `leastRows` is the smallest
// chunk worth its own start; a job of fewer than `leastSteps` elementary
// steps (costPerRow × rows) runs on the calling thread alone. False when a
// chunk failed (work returned false or ran out of memory); every chunk has
// finished by then.
bool forEachRowChunk(int rows, int leastRows, long long costPerRow, long long leastSteps,
                     const std::function<bool(int first, int end, int thread)>& work);

// forEachRowChunk with a Worker(job) a thread, made for its first chunk and
// kept for the next ones (with the rows it holds), running
// worker.run(first, end) on each.
template <typename Worker, typename Job>
bool forEachRowChunkOn(const Job& job, int rows, int leastRows, long long costPerRow, long long leastSteps)
{
    std::vector<std::optional<Worker>> workers(kMostRowThreads);
    return forEachRowChunk(rows, leastRows, costPerRow, leastSteps, [&](int first, int end, int thread) {
        std::optional<Worker>& worker = workers[size_t(thread)];
        if (!worker)
            worker.emplace(job);
        worker->run(first, end);
        return true;
    });
}

}  // namespace zylvtk
