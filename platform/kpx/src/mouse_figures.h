#pragma once
// The figures the mouse tools show over the focused view: their rubber
// bands and what mouDrawLine, mouDrawFullCross and mouDrawEllipse draw.
#include "overlay_draw.h"

#include <vector>

namespace kpx {

// The running tool's rubber band (cleared when the tool ends).
std::vector<OverlayItem>& toolFigures();
// What mouDrawLine, mouDrawFullCross and mouDrawEllipse drew (until
// mouClearObjects).
std::vector<OverlayItem>& drawnFigures();
// Draws both.
void drawToolFigures(HDC dc, const DisplayTransform& transform);
// Paints the focused view anew with the figures.
void showToolFigures();
// A figure in the tools' first cursor colour.
OverlayItem toolFigure(OverlayShape shape, std::vector<double> points);

}  // namespace kpx
