// Where an image frame's scale bars and their texts go around the picture,
// by the frame's rotation, and how a part is resized along one axis.
#include "frame_scale.h"

#include <zylmath/zylmath.h>

#include <algorithm>
#include <cstdlib>

namespace {

// A bar of zero width or height is one unit wide or high.
void keepVisible(RECT* r) {
    if (r->right == r->left) r->right = r->left + 1;
    if (r->bottom == r->top) r->bottom = r->top + 1;
}

void normalise(RECT* r) {
    if (r->left > r->right) std::swap(r->left, r->right);
    if (r->top > r->bottom) std::swap(r->top, r->bottom);
}

// The absolute value keeps the length positive for a picture turned inside out: 300 and -300 both
// give 100.
LONG thirdOf(LONG extent) { return matRoundD(std::abs(extent) / 3.0); }

void moveHorizontally(RECT* r, LONG left) {
    const LONG width = r->right - r->left;
    r->left = left;
    r->right = left + width;
}

void moveVertically(RECT* r, LONG top) {
    const LONG height = r->bottom - r->top;
    r->top = top;
    r->bottom = top + height;
}

// A bar laid out along the page's x axis (`horizontal`) or its y axis: a
// picture narrower than half the thickness moves right by the thickness
// first, and the bar is laid out beside it where it then lies.
void shiftSmallPicture(RECT* picture, BOOL horizontal, LONG thickness) {
    // The extent is taken along the bar, so a bar along the y axis tests the picture's height,
    // while the move is along x in both cases. With a thickness of 20 an extent of 9 moves the
    // picture by 20 and an extent of 10 leaves it.
    const LONG extent = horizontal ? picture->right - picture->left : picture->bottom - picture->top;
    if (extent < thickness / 2) {
        picture->left += thickness;
        picture->right += thickness;
    }
}

}  // namespace

// Keeps one vertical edge in place and moves the other. A part from x = 10 to 60 set to width 20
// becomes 10 to 30 with `keepLeft`, otherwise 40 to 60. The width is raised to at least 1 first,
// so the two calls at the end matter for the height, which may come in reversed or zero.
RECT CZylFrameScale::SetPartWidth(const RECT& part, LONG width, BOOL keepLeft) {
    width = std::max<LONG>(width, 1);
    RECT r = part;
    if (keepLeft) r.right = r.left + width;
    else r.left = r.right - width;
    normalise(&r);
    keepVisible(&r);
    return r;
}

// Here the top edge is the one that stays by default: a part from y = 10 to 60 set to height 20
// becomes 10 to 30, or 40 to 60 with `keepBottom`.
RECT CZylFrameScale::SetPartHeight(const RECT& part, LONG height, BOOL keepBottom) {
    height = std::max<LONG>(height, 1);
    RECT r = part;
    if (keepBottom) r.top = r.bottom - height;
    else r.bottom = r.top + height;
    normalise(&r);
    keepVisible(&r);
    return r;
}

// The bar follows one corner of the picture as the rotation changes: below at the right end by
// default, then left at the bottom, above at the left, and right at the top. With `initial` its
// whole rectangle is computed; without it the bar only slides along its edge and keeps its size
// and its distance from the picture.
void CZylFrameScale::PlaceXScaleBar(RECT* bar, RECT* picture, BOOL initial, LONG thickness, LONG inset, LONG gap,
                                    int rotation) {
    if (initial) shiftSmallPicture(picture, rotation != 900 && rotation != 2700, thickness);
    // Copied after the shift, so the bar is laid out beside the moved picture. The caller's
    // picture rectangle keeps the move.
    const RECT R = *picture;
    RECT& b = *bar;
    switch (rotation) {
        case 900:
            if (initial) {
                b.bottom = R.bottom - inset;
                b.top = b.bottom - thirdOf(R.bottom - R.top);
                b.right = R.left - gap;
                b.left = b.right - thickness;
            } else {
                // moveVertically takes the new top, so the bar's height is subtracted to bring its
                // bottom edge to `inset` above the picture's.
                moveVertically(bar, R.bottom - inset - (b.bottom - b.top));
            }
            break;
        case 1800:
            if (initial) {
                b.bottom = R.top - gap;
                b.top = b.bottom - thickness;
                b.left = R.left + inset;
                b.right = b.left + thirdOf(R.right - R.left);
            } else {
                moveHorizontally(bar, R.left + inset);
            }
            break;
        case 2700:
            if (initial) {
                b.top = R.top + inset;
                b.bottom = b.top + thirdOf(R.bottom - R.top);
                b.left = R.right + gap;
                b.right = b.left + thickness;
            } else {
                moveVertically(bar, R.top + inset);
            }
            break;
        default:
            // For a picture (0, 0, 300, 150) with thickness 10, inset 5 and gap 4 the bar becomes
            // (195, 154, 295, 164).
            if (initial) {
                b.top = R.bottom + gap;
                b.bottom = b.top + thickness;
                b.right = R.right - inset;
                b.left = b.right - thirdOf(R.right - R.left);
            } else {
                moveHorizontally(bar, R.right - inset - (b.right - b.left));
            }
            break;
    }
    // A thickness of 0 or a picture without extent would otherwise leave a bar with no area.
    keepVisible(bar);
}

// Uses the same picture corner as PlaceXScaleBar for each rotation, but the other edge that meets
// there, so the two bars stand at right angles around one corner.
void CZylFrameScale::PlaceYScaleBar(RECT* bar, RECT* picture, BOOL initial, LONG thickness, LONG inset, LONG gap,
                                    int rotation) {
    // The test is the reverse of the one for the X bar, because this bar lies along the x axis
    // only at 900 and 2700.
    if (initial) shiftSmallPicture(picture, rotation == 900 || rotation == 2700, thickness);
    const RECT R = *picture;
    RECT& b = *bar;
    switch (rotation) {
        case 900:
            if (initial) {
                b.top = R.bottom + gap;
                b.bottom = b.top + thickness;
                b.left = R.left + inset;
                b.right = b.left + thirdOf(R.right - R.left);
            } else {
                moveHorizontally(bar, R.left + inset);
            }
            break;
        case 1800:
            if (initial) {
                b.top = R.top + inset;
                b.bottom = b.top + thirdOf(R.bottom - R.top);
                b.right = R.left - gap;
                b.left = b.right - thickness;
            } else {
                moveVertically(bar, R.top + inset);
            }
            break;
        case 2700:
            if (initial) {
                b.bottom = R.top - gap;
                b.top = b.bottom - thickness;
                b.right = R.right - inset;
                b.left = b.right - thirdOf(R.right - R.left);
            } else {
                moveHorizontally(bar, R.right - inset - (b.right - b.left));
            }
            break;
        default:
            // The picture (0, 0, 300, 150) with thickness 10, inset 5 and gap 4 gives (304, 95,
            // 314, 145).
            if (initial) {
                b.bottom = R.bottom - inset;
                b.top = b.bottom - thirdOf(R.bottom - R.top);
                b.left = R.right + gap;
                b.right = b.left + thickness;
            } else {
                moveVertically(bar, R.bottom - inset - (b.bottom - b.top));
            }
            break;
    }
    keepVisible(bar);
}

// Only moves the text: its width and height are used as they come, so the rectangle must already
// have the shape it has at this rotation. The offset turns with the rotation; dx = 2 and dy = 3
// become (2, 3) by default, (-3, 2) at 900, (-2, -3) at 1800 and (3, -2) at 2700.
void CZylFrameScale::PlaceTextAtBar(RECT* text, const RECT& bar, LONG dx, LONG dy, int rotation) {
    RECT& t = *text;
    switch (rotation) {
        case 900:
            moveHorizontally(text, bar.left - (t.right - t.left));
            moveVertically(text, bar.top);
            OffsetRect(text, -dy, dx);
            break;
        case 1800:
            // The default case turned by half: the right edges line up and the text sits above the
            // bar, instead of left edges with the text below.
            moveHorizontally(text, bar.right - (t.right - t.left));
            moveVertically(text, bar.top - (t.bottom - t.top));
            OffsetRect(text, -dx, -dy);
            break;
        case 2700:
            moveHorizontally(text, bar.right);
            moveVertically(text, bar.bottom - (t.bottom - t.top));
            OffsetRect(text, dy, -dx);
            break;
        default:
            moveHorizontally(text, bar.left);
            moveVertically(text, bar.bottom);
            OffsetRect(text, dx, dy);
            break;
    }
}
