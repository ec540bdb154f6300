#pragma once
// Worker threads inside one call: consecutive chunks of rows.
#include <functional>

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

}  // namespace zylvtk
