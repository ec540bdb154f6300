#pragma once
// The zero point of a function given by its values at 0, 1, ... count - 1
// (joined by straight lines).

extern "C" {

// Searches from `start` outward (downward first) for the crossing of zero
// nearest to it and puts its position into *zero: a value that is 0, or the
// point between two neighbours of opposite signs where the line between
// them is 0. 1 when found, 0 when the values never reach zero (or for bad
// arguments).
int fnrFindZeroPoint(const double* values, int count, double start, double* zero);

}  // extern "C"
