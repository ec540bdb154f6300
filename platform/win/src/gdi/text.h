#pragma once
// Text output shared by TextOut/ExtTextOut and DrawText.
#include "fonts.h"

#include <vector>

namespace gdi {

QString fromText(LPCSTR text, int count);  // count -1: terminated

// Draws one line with its cell's top-left at (x, top) in device units, the
// background of the cell filled when the DC's background mode is opaque.
// `advances` (optional) place each character.
void drawLine(DC& dc, QPainter* p, const RealFont& f, double x, double top, const QString& text,
              const std::vector<double>* advances = nullptr);

}  // namespace gdi
