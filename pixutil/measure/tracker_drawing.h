#pragma once
// Figures the tracker's drawing operations share: markers, lines and lines
// across the whole image, on an overlay drawing context.
#include <kpx/overlays.h>
#include <windows.h>
#include <zylmath/zylmath.h>

class CMouseTrackerFB;

namespace pixutil::tracker {

// A context on the layer GetLayer gives for a mask that may name several
// layers; null when it names none of the tracker's (plane 0 is left alone).
HOVRDC MixedLayerContext(const CMouseTrackerFB& tracker, int mask, int flags);

// The marker every measured point gets.
void Marker(HOVRDC dc, POINT at);
void Line(HOVRDC dc, POINT from, POINT to);
// Shows what the context drew in the image's views and releases it.
void Finish(HOVRDC dc);
// The ends of the line through the pixel positions a and b where it
// crosses an image of the size; false when a and b coincide or the line
// misses the image.
bool LineAcross(const VEC4& a, const VEC4& b, int width, int height, MAT_POINT* start, MAT_POINT* end);
// That line drawn.
void WholeImageLine(HOVRDC dc, const VEC4& a, const VEC4& b, int width, int height);
// The nearest pixel of a pixel position.
POINT Rounded(const VEC4& position);

}  // namespace pixutil::tracker
