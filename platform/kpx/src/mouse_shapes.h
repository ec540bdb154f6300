#pragma once
// Rotated rectangles and polylines as the mouse tools draw them.
#include "mouse_loop.h"

#include <vector>

namespace kpx {

enum class RotatedKind {
    Rectangle,
    Square,  // the width follows the first side's length
    Circle,  // the first side is the diameter; there is no width step
};

// A rectangle from its first side (corner 0 to corner 1) and a width at
// right angles to it (corners 2 and 3), in exact pixel positions.
struct RotatedRect {
    double corner[8] = {};  // x, y of corners 0 to 3

    void start(double x, double y);
    void setSide(double x, double y);
    double sideLength() const;
    // The signed width; corners 2 and 3 move with it.
    void setWidth(double width);
    // The width that reaches the point (the side's length, signed, for a
    // square).
    void widthTowards(double x, double y, bool square);
    // The corners rounded to pixels.
    void pixels(POINT* out) const;
    // Shows the rectangle as the running tool's figure.
    void show() const;
};

// Runs the rotated-rectangle interaction (mouGetArbitraryRect): the left
// button drags the first side, the mouse sets the width and a left press
// fixes it. With `confirmWithRight` the right button then confirms (516);
// without, the fixing press ends the tool (513). The rectangle goes to
// `out` when the tool ends with a result.
int rotatedRectTool(RotatedRect* out, RotatedKind kind, bool confirmWithRight);

}  // namespace kpx
