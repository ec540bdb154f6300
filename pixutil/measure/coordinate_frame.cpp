// Conversions between pixel positions and user coordinates.
#include "coordinate_frame.h"

#include <zylmath/matrix4.h>

#include <cmath>

#include "mouse_tracker.h"

namespace coordinates {
namespace {

// A scale that cannot convert (zero, negative or not finite) counts as an
// uncalibrated pixel, so that no conversion divides by it.
double usable(double scale) { return std::isfinite(scale) && scale > 0.0 ? scale : 1.0; }

double flipped(const Frame& frame, double y) { return (frame.height - 1) - y; }

}  // namespace

VEC4 imageToUser(const Frame& frame, const VEC4& pixel) {
    VEC4 base{pixel.x, pixel.y, 0.0, 1.0};
    if ((frame.flags & BMPX_TRACKER_Y_DOWN) == 0) base.y = flipped(frame, base.y);
    if ((frame.flags & BMPX_TRACKER_CALIBRATED) != 0) {
        base.x *= usable(frame.scaleX);
        base.y *= usable(frame.scaleY);
    }
    VEC4 user{};
    matTransformVector4(&user, frame.toUser, &base);
    return user;
}

VEC4 userToImage(const Frame& frame, const VEC4& user) {
    const VEC4 point{user.x, user.y, user.z, 1.0};
    VEC4 pixel{};
    matTransformVector4(&pixel, frame.toBase, &point);
    if ((frame.flags & BMPX_TRACKER_CALIBRATED) != 0) {
        pixel.x /= usable(frame.scaleX);
        pixel.y /= usable(frame.scaleY);
    }
    if ((frame.flags & BMPX_TRACKER_Y_DOWN) == 0) pixel.y = flipped(frame, pixel.y);
    pixel.w = 1.0;
    return pixel;
}

int isCounterClockwise(const Frame& frame) {
    const VEC4 o = userToImage(frame, VEC4{0.0, 0.0, 0.0, 1.0});
    const VEC4 x = userToImage(frame, VEC4{1.0, 0.0, 0.0, 1.0});
    const VEC4 y = userToImage(frame, VEC4{0.0, 1.0, 0.0, 1.0});
    const double c = (y.y - o.y) * (x.x - o.x) - (x.y - o.y) * (y.x - o.x);
    return c <= 0.0 ? 1 : 0;
}

}  // namespace coordinates
