// Fitting one rectangle into another with its aspect ratio kept.
#include "picture_blocks.h"

#include <zylmath/zylmath.h>

RECT repFitRect(const RECT* source, const RECT* target)
{
    if (source == nullptr || target == nullptr)
        return RECT{0, 0, 0, 0};
    RECT result = *source;
    const RECT& s = *source;
    const RECT& t = *target;
    if (s.left < 0 || s.top < 0 || s.right < 1 || s.bottom < 1 || t.left < 0 || t.top < 0 || t.right < 1 ||
        t.bottom < 1)
        return result;
    // Widths and heights count both edges.
    const int sw = s.right - s.left + 1, sh = s.bottom - s.top + 1;
    const int tw = t.right - t.left + 1, th = t.bottom - t.top + 1;
    // Equal sizes need no work, and the result then keeps the source's position, without centring.
    if (sw <= 0 || sh <= 0 || tw <= 0 || th <= 0 || (sh == th && sw == tw))
        return result;
    // A source relatively wider than the target is limited by the width, any other by the height.
    if (double(sw) / sh >= double(tw) / th) {
        const int h = matRoundD(double(tw) / sw * sh);
        result.right += tw - sw;
        result.bottom += h - sh;
        const int down = (th - h) / 2;
        result.top += down;
        result.bottom += down;
    } else {
        // A source of 300 x 400 in 256 x 192 gets w = 192 / 400 * 300 = 144, then moves right by
        // (256 - 144) / 2 = 56 and covers columns 56 to 199.
        const int w = matRoundD(double(th) / sh * sw);
        result.right += w - sw;
        result.bottom += th - sh;
        const int right = (tw - w) / 2;
        result.left += right;
        result.right += right;
    }
    return result;
}
