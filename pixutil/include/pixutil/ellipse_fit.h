#pragma once
// The ellipse fit: points clicked on an image become a least-squares
// ellipse, both drawn into the image's overlay.
#include <win/types.h>

extern "C" {

// Deletes the image's overlay, then takes points from the focused view:
// each left click is marked (a star in lime) in overlay plane 8 until
// another button or Escape ends the input or the fiftieth point is taken.
// The ellipse that fits the points best (in pixels) is drawn in yellow into
// the same plane. 1 when it was drawn; 0 for fewer than six points or
// points that no ellipse fits (the markers stay). `buffer`: the low 8 bits
// are the image buffer number. The second argument is not used.
int bmpxDoElliFit(DWORD buffer, DWORD reserved);

}  // extern "C"
