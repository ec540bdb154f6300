#pragma once
// The conversions between pixel positions and user coordinates, on the
// state that a tracker holds: pixel -> base (y turned upwards unless the
// y-down flag is set, scaled to calibrated units when the calibrated flag
// is set) -> user (through the inverse matrix), and back.

#include <windows.h>
#include <zylmath/zylmath.h>

namespace coordinates {

struct Frame {
    const double* toBase;  // user -> base, 16 doubles row by row
    const double* toUser;  // base -> user
    DWORD flags;           // BMPX_TRACKER_Y_DOWN, BMPX_TRACKER_CALIBRATED
    int height;            // of the image in pixels
    double scaleX;         // calibrated units a pixel
    double scaleY;
};

// The user coordinates of a pixel position (z 0, w 1.0).
VEC4 imageToUser(const Frame& frame, const VEC4& pixel);

// The pixel position of a point in user coordinates (its w taken as 1.0);
// z as the matrix gives it, w 1.0.
VEC4 userToImage(const Frame& frame, const VEC4& user);

// 1 when, on the screen (y growing downwards), the user y axis lies
// counter-clockwise from the user x axis; 0 otherwise.
int isCounterClockwise(const Frame& frame);

}  // namespace coordinates
