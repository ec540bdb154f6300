#pragma once
// What the spike removal learns of a source image for its band and its
// fields: the value range and the histogram's percentiles and used span.
#include <windows.h>

namespace pixutil {

// The least and greatest value of the whole image (over the three bytes of
// RGB pixels). False for a pixel size other than 1, 2 or 3 or no rows.
bool GetValueRange(WORD buffer, double* minimum, double* maximum);

// From the histogram (256 bins, 65536 for 16-bit pixels; each byte of RGB
// pixels counted): `low` the first bin from below at which the running
// count exceeds `percent` of the pixels (the bin count when none does),
// `high` the same from the top (stopping at 0). False (after the
// out-of-memory message) when the histogram could not be made.
bool FindPercentileValues(WORD buffer, double percent, unsigned* low, unsigned* high);

// The lowest and highest non-empty bins of the same histogram (the bin
// count and 0 for an empty one). False as above.
bool FindUsedValueSpan(WORD buffer, unsigned* first, unsigned* last);

}  // namespace pixutil
