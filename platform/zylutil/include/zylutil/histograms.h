#pragma once
// Histograms of 32-bit counts. A circular histogram (flag 1) treats its
// bins as a circle (hue): its searches walk around, and its centre of
// gravity is the direction of the counts' mean vector.
#include <windows.h>

typedef struct tagZYLHISTOGRAM* HHISTOGRAM;

#define HIS_CIRCULAR 1

extern "C" {

// A zeroed histogram of 1 to 16M bins; 0 otherwise or without memory.
HHISTOGRAM hisAlloc(UINT bins, UINT flags);
void hisFree(HHISTOGRAM* histogram);
// The counts (hisGetCount entries), to fill before hisUpdate.
DWORD* hisGetPtr(HHISTOGRAM histogram);
UINT hisGetCount(HHISTOGRAM histogram);
// Recomputes the sum and centre of gravity from the counts.
BOOL hisUpdate(HHISTOGRAM histogram);
// Sum of the counts at the last hisUpdate.
double hisGetSum(HHISTOGRAM histogram);
// Walking upward from `start` (hisGetMin) or downward (hisGetMax), the first
// bin where the counts walked so far exceed `cut`; a circular histogram
// walks once around, another stops at its last (first) bin. With nothing
// found, or a bad start: the start itself (clamped into the bins).
UINT hisGetMin(HHISTOGRAM histogram, UINT start, double cut);
UINT hisGetMax(HHISTOGRAM histogram, UINT start, double cut);
// Mean bin (circular: mean direction, 0 .. bins); 0 for an empty histogram.
double hisGetCenterOfGravity(HHISTOGRAM histogram);

}  // extern "C"
