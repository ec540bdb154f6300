#pragma once
// Worker threads inside one call: consecutive chunks of rows, one a thread.
#include <functional>

namespace zylvtk {

// Runs work(first, end) over consecutive chunks of rows that together
// cover 0 to rows - 1, one chunk on each of up to eight threads (the
// calling thread takes the first). `leastRows` is the smallest chunk worth
// a thread of its own; a job of fewer than `leastSteps` elementary steps
// (costPerRow × rows) runs on the calling thread alone. False when a chunk
// failed (work returned false or ran out of memory); every chunk has
// finished by then.
bool forEachRowChunk(int rows, int leastRows, long long costPerRow, long long leastSteps,
                     const std::function<bool(int first, int end)>& work);

}  // namespace zylvtk
