#pragma once
// The candidates of a search for multiple structures: the local maxima of
// the correlation map above a cut, one per connected plateau.
#include <pixutil/pattern_search.h>

#include <vector>

namespace pixutil {

// Dilates the map (8-bit grey) in place with the element of
// `dilationSize` (3, 5 or 7; other sizes: none), keeps the pixels of at
// least `cut` that no pixel of their halfWidth x halfHeight neighbourhood
// exceeds, and lists each connected group of them: the top-left corner
// at its first pixel in raster order, its value there, its bounding
// rectangle. FALSE when the map, the element, the threshold or the
// detection fails, or memory runs out.
BOOL extractCorrelationPeaks(WORD map, BYTE cut, int dilationSize, int halfWidth, int halfHeight,
                             std::vector<tagBMPX_CORRELATIONPEAK>* peaks);

}  // namespace pixutil
