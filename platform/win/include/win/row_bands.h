#pragma once
// Worker threads inside one call: a pixel loop split into bands of rows.
// Shared by the drawing layer and the imaging engine, so that one set of
// workers serves both.
#include <functional>

namespace winbands {

// Runs work(begin, end) over consecutive bands of rows that together cover
// 0 to rows - 1, on up to eight threads (fewer after setMostThreads) when
// the job is large enough to be worth it (about `costPerRow` × rows
// elementary steps), else on the calling thread. Returns false when a band
// failed (work returned false or ran out of memory); every band has
// finished by then.
bool forEachRowBand(int rows, long long costPerRow, const std::function<bool(int begin, int end)>& work);

// The most threads a call uses from now on: 1 to 8, 0 for as many as the
// cores the process may run on (at most 8). Returns the setting it replaces.
unsigned setMostThreads(unsigned most);

}  // namespace winbands
