#pragma once
// What the parts of the library share about threshold objects.
#include "imgproc/thresholds.h"

// The range record of thrFitPhaseRange.
struct THR_RANGE {
    DWORD ok;
    DWORD reserved;
    double low;
    double high;
};

namespace imgproc {

// Rounds by adding 0.5 and truncating toward zero; NaN gives 0, values
// beyond the 32-bit range the nearest end.
LONG roundValue(double value);

// Sets the phase count to n: allocates max(1, n) records for an object
// without array; otherwise reallocates when forced or when n exceeds the
// records (names of dropped records released). Added records get colour
// entry (p + 9) mod 16, the attribute word as type word and the upper bound
// 127. The count field is n even when the allocation failed (FALSE).
BOOL cthrResize(HTHRESHOLD threshold, UINT n, BOOL force);
// Exchanges two phase records completely.
BOOL cthrSwapPhases(HTHRESHOLD threshold, UINT i, UINT j);
// Removes the inactive phases, keeping the order; *selected follows its
// phase (at or beyond the new count when its phase went).
BOOL cthrRemoveInactive(HTHRESHOLD threshold, UINT* selected);
// The number of phase records.
UINT cthrRecordCount(HTHRESHOLD threshold);
// Fits a phase's range into minimum .. maximum and beside the other active
// phases (modes 2, 3, 4 as the manual page uses them); 1 without overlap.
int thrFitPhaseRange(HTHRESHOLD threshold, THR_RANGE* range, int phase, double minimum, double maximum, int mode);

// The library's own instance, its language library (the utility library's
// locGetInst of it) and a string of the language library ("" when missing).
HINSTANCE moduleInstance();
HINSTANCE languageInstance();
int loadLanguageString(UINT id, char* buffer, int size);

}  // namespace imgproc
