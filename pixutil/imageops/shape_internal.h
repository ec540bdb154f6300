#pragma once
// What the shape functions share: the engine's form of a border, the
// shape's mask, and moving the shape with the mouse.
#include <kpx/particles.h>
#include <pixutil/shapes.h>

namespace pixutil {

constexpr WORD kNoBuffer = 0xFFFF;
constexpr LONG kCopySourcePixels = -1;  // the copy's value: the source's own pixels

inline KPXBORDER kpxBorder(const tagBMPX_BORDER& border)
{
    return KPXBORDER{border.width, border.profile, border.third};
}

// The handle's shape buffer when the handle names one holding an image,
// else kNoBuffer.
WORD existingShapeBuffer(const CBmpxShape* shape);

// A new binary buffer of the reference's size, 0 (255 with `invert`) with
// the shape's particles drawn at (dx, dy) in 255 (0), carrying the shape
// buffer's properties; kNoBuffer when it cannot be had. The caller frees it.
WORD makeShapeMask(WORD shapeBuffer, WORD reference, int dx, int dy, bool invert);

// Lets the user drag the shape's outline over the focused view: the
// handle's translation becomes the drag, or (0, 0) unless the drag ended
// with the left button.
void dragShape(CBmpxShape* shape);

// Shows `buffer` when a view shows it, else `previous`.
void displayIfVisible(WORD buffer, WORD previous);

}  // namespace pixutil
