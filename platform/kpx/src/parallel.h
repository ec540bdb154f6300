#pragma once
// Worker threads inside one call: a pixel loop split into bands of rows.
#include <functional>

namespace kpx {

// Runs work(begin, end) over consecutive bands of rows that together cover
// 0 to rows - 1, on up to eight threads when the job is large enough to be
// worth it (about `costPerRow` × rows elementary steps), else on the
// calling thread. Returns false when a band failed (work returned false or
// ran out of memory); every band has finished by then.
bool forEachRowBand(int rows, long long costPerRow, const std::function<bool(int begin, int end)>& work);

// At most `threads` threads a job from now on (0: as many as the machine
// has, at most eight); the previous limit.
unsigned setThreadLimit(unsigned threads);

}  // namespace kpx
