#pragma once
// Whether a turn keeps the selection on the page.
#include <drawkit/drawkit.h>

// The rectangle turned by the angle (tenths of a degree) about its middle
// lies on the page: its left and top are not negative and its right and
// bottom lie within the paper's width and height (0.01 mm, divided by 10
// into logical units). Middles and half sizes are whole units, rounded
// towards zero; a quarter turn swaps the half width and height exactly.
bool repTurnStaysOnPage(const CRect& bounds, int angle, const CODPageSettings& page);
