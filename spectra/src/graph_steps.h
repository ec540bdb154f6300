#pragma once
// The drawing steps of one rendering, in the order the renderer takes
// them; each draws into a device context whose graph mapping is set.
#include <windows.h>

#include <vector>

#include "slot_types.h"

namespace spectra_renderer {

// The displayed channels as the curve is drawn (a logarithmic x axis skips
// the channels whose x value is not above half the x step).
struct CurveSpan {
    LONG first = 0;
    LONG last = -1;
};

CurveSpan displayedSpan(const tagSPCSLOT& slot);

// The main curve's points into the slot's curve-point array (one per
// displayed channel from span.first), the factor markers' step points, the
// y drawing base; the count of points.
size_t computeCurve(tagSPCSLOT& slot, CurveSpan& span);

// The x and y cursor lines.
void drawCursors(HDC dc, const tagSPCSLOT& slot);

// The overlaid spectra, each in its colour.
void drawOverlays(HDC dc, tagSPCSLOT& slot);

// The main curve with its factor steps, then the zero line.
void drawMainCurve(HDC dc, tagSPCSLOT& slot, const CurveSpan& span, size_t count);

// Work curve, background curves, work lines, range lines, guide lines and
// marker lines.
void drawWorkItems(HDC dc, tagSPCSLOT& slot);

// The slot's labels with their lines and arrows.
void drawLabels(HDC dc, tagSPCSLOT& slot);

// The 8-point arrow from the text point to the curve point.
void drawArrow(HDC dc, POINT text, POINT curve);

// The highlighted range, inverted over the plot height.
void invertRange(HDC dc, const tagSPCSLOT& slot, const CurveSpan& span);

}  // namespace spectra_renderer
