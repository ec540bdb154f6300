// The mouse tools: points, lines, rows and columns, cross-hairs,
// rectangles, rotated rectangles and ellipses, angles.
#include "buffer.h"
#include "kpx/mouse.h"
#include "mouse_figures.h"
#include "mouse_loop.h"
#include "mouse_shapes.h"
#include "view_table.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numbers>

namespace kpx {

namespace {

// The code a press ends a point tool with (0 for other messages).
int pressEnd(const ToolEvent& e)
{
    return leftDown(e) ? KPX_MOUSE_LEFT : otherButton(e);
}

void showFigure(OverlayShape shape, std::vector<double> points)
{
    // assign replaces the whole figure list, so a tool that calls this on each event shows just
    // its latest shape and leaves no trail of earlier ones.
    toolFigures().assign(1, toolFigure(shape, std::move(points)));
}

void showLine(POINT a, POINT b)
{
    showFigure(OverlayShape::Polyline, {double(a.x), double(a.y), double(b.x), double(b.y)});
}

const Buffer* focusedImage()
{
    return find(bufferOfView(viewIndex(0)));
}

// A rectangle within the limits of mouSetRectLimits, from its anchor.
RECT limitedRect(POINT anchor, POINT to)
{
    // Both edges belong to the rectangle, so a length counts pixels, and a limit of 0 or less is
    // not applied. The largest size is applied last and wins over a larger smallest size. The
    // anchor stays a corner: from 10 to 14 is 5 pixels, which a largest size of 3 cuts to 10..12,
    // and from 10 to 6 becomes 8..10.
    const MouseState& m = mouseState();
    auto side = [](LONG from, LONG at, LONG smallest, LONG largest) {
        LONG length = std::abs(at - from) + 1;
        if (smallest > 0)
            length = std::max(length, smallest);
        if (largest > 0)
            length = std::min(length, largest);
        return at >= from ? std::pair<LONG, LONG>{from, from + length - 1} : std::pair<LONG, LONG>{from - length + 1, from};
    };
    auto [left, right] = side(anchor.x, to.x, m.smallestRect.cx, m.largestRect.cx);
    auto [top, bottom] = side(anchor.y, to.y, m.smallestRect.cy, m.largestRect.cy);
    return RECT{left, top, right, bottom};
}

void showRect(const RECT& r)
{
    // RECT edges are inclusive here, so 1 is added to reach the far side of the last pixel. A
    // one-pixel rectangle at 5 is drawn from 5 to 6 instead of collapsing to nothing.
    showFigure(OverlayShape::Rectangle, {double(r.left), double(r.top), double(r.right + 1), double(r.bottom + 1)});
}

}  // namespace

int rotatedRectTool(RotatedRect* out, RotatedKind kind, bool confirmWithRight)
{
    // The states run from Waiting through Side and Width to Fixed, and a circle skips Width. A
    // left press in Fixed starts a new rectangle, which can only happen when the right button has
    // to confirm, as the tool has otherwise ended by then.
    enum { Waiting, Side, Width, Fixed } state = Waiting;
    RotatedRect r;
    auto report = [&] {
        r.show();
        // The callback gets the same corners twice, rounded and exact. It runs only once a width
        // is being set, not while the first side is dragged, and not for squares or circles.
        if (kind == RotatedKind::Rectangle && mouseState().rectCallback != nullptr) {
            POINT corners[4];
            r.pixels(corners);
            mouseState().rectCallback(corners, r.corner);
        }
    };
    int end = runTool([&](const ToolEvent& e) {
        // The right button counts as a confirmation only once the shape is fixed. Before that it
        // ends the tool with the middle button's code, so callers see a cancel and take no
        // half-finished shape.
        if (int other = otherButton(e); other != 0)
            return other == KPX_MOUSE_RIGHT && state == Fixed ? KPX_MOUSE_RIGHT : KPX_MOUSE_MIDDLE;
        if (leftDown(e) && (state == Waiting || state == Fixed)) {
            r.start(e.x, e.y);
            state = Side;
            r.show();
        } else if (state == Side && e.message == WM_MOUSEMOVE) {
            r.setSide(e.x, e.y);
            r.show();
        } else if (state == Side && e.message == WM_LBUTTONUP) {
            r.setSide(e.x, e.y);
            // A click without a drag gives a side too short to set a width against, so the tool
            // goes back to waiting for a first side.
            if (r.sideLength() < 1.0) {
                state = Waiting;
                return 0;
            }
            if (kind == RotatedKind::Circle) {
                // The circle's bounding box has equal sides, so the shape is complete as soon as
                // the diameter is released.
                r.setWidth(r.sideLength());
                state = Fixed;
                r.show();
                return confirmWithRight ? 0 : KPX_MOUSE_LEFT;
            }
            state = Width;
            r.widthTowards(e.x, e.y, kind == RotatedKind::Square);
            report();
        } else if (state == Width && e.message == WM_MOUSEMOVE) {
            r.widthTowards(e.x, e.y, kind == RotatedKind::Square);
            report();
        } else if (state == Width && leftDown(e)) {
            // The width is taken again from the press itself, so the result matches the point
            // clicked even if no move came just before it.
            r.widthTowards(e.x, e.y, kind == RotatedKind::Square);
            state = Fixed;
            report();
            return confirmWithRight ? 0 : KPX_MOUSE_LEFT;
        }
        return 0;
    });
    // The caller's rectangle is written only on the code that means success in this mode, and a
    // cancelled tool leaves it as it was.
    if (end == (confirmWithRight ? KPX_MOUSE_RIGHT : KPX_MOUSE_LEFT))
        *out = r;
    return end;
}

}  // namespace kpx

using kpx::ToolEvent;

extern "C" int mouGetPoint(POINT* pixel)
{
    if (pixel == nullptr)
        return 0;
    // The position is stored for whichever button ends the tool, so the returned code tells the
    // caller which press it belongs to.
    return kpx::runTool([&](const ToolEvent& e) {
        int end = kpx::pressEnd(e);
        if (end != 0)
            *pixel = e.pixel;
        return end;
    });
}

extern "C" int mouGetLine(int x0, int y0, POINT* end)
{
    if (end == nullptr)
        return 0;
    POINT start{x0, y0};
    return kpx::runTool([&](const ToolEvent& e) {
        *end = e.pixel;
        // The caller's end point follows the mouse on each event, not just on the final press, so
        // it has changed even if another button ends the tool.
        kpx::showLine(start, e.pixel);
        return kpx::pressEnd(e);
    });
}

extern "C" int mouGetFullLine(POINT* start, POINT* end, int /*reserved1*/, int /*reserved2*/, DWORD flags)
{
    if (start == nullptr || end == nullptr)
        return 0;
    bool dragging = false;
    POINT a{0, 0};
    auto constrained = [&](POINT b) {
        bool horizontal = (flags & 0x8000000) != 0;
        bool vertical = (flags & 0x10000000) != 0;
        // The flag for either direction picks the axis with the larger movement, and a tie goes to
        // horizontal. From (10, 10) to (30, 15) the distances are 20 and 5, so the end becomes
        // (30, 10). The conditional yields a reference, so the assignment sets one of the two
        // variables.
        if (!horizontal && !vertical && (flags & 0x4000000) != 0)
            (std::abs(b.x - a.x) >= std::abs(b.y - a.y) ? horizontal : vertical) = true;
        if (horizontal)
            b.y = a.y;
        else if (vertical)
            b.x = a.x;
        return b;
    };
    return kpx::runTool([&](const ToolEvent& e) {
        // Another button ends the tool before start and end are written, so they keep the caller's
        // values.
        if (int other = kpx::otherButton(e); other != 0)
            return other;
        if (e.message == WM_LBUTTONDOWN) {
            dragging = true;
            a = e.pixel;
            kpx::showLine(a, a);
        } else if (dragging && (e.message == WM_MOUSEMOVE || e.message == WM_LBUTTONUP)) {
            POINT b = constrained(e.pixel);
            kpx::showLine(a, b);
            // The release ends the tool even without any movement, and start and end are then
            // equal.
            if (e.message == WM_LBUTTONUP) {
                *start = a;
                *end = b;
                return KPX_MOUSE_LEFT;
            }
        }
        return 0;
    });
}

namespace kpx {
namespace {

// A row (or column) that follows the mouse until a press.
int lineAcross(int* value, bool row)
{
    const Buffer* b = focusedImage();
    if (value == nullptr || b == nullptr)
        return 0;
    // The size is read once, before the tool runs, and the line keeps this length for the whole
    // interaction.
    int width = b->width;
    int height = b->height;
    return runTool([&](const ToolEvent& e) {
        if (row)
            showLine(POINT{0, e.pixel.y}, POINT{width - 1, e.pixel.y});
        else
            showLine(POINT{e.pixel.x, 0}, POINT{e.pixel.x, height - 1});
        int end = pressEnd(e);
        if (end != 0)
            *value = row ? e.pixel.y : e.pixel.x;
        return end;
    });
}

}  // namespace
}  // namespace kpx

extern "C" int mouGetRow(int* row)
{
    return kpx::lineAcross(row, true);
}

extern "C" int mouGetCol(int* column)
{
    return kpx::lineAcross(column, false);
}

extern "C" int mouGetCrossLW(POINT* pixel, int /*reserved1*/, int /*reserved2*/, DWORD* flags)
{
    const kpx::Buffer* b = kpx::focusedImage();
    if (pixel == nullptr || flags == nullptr || b == nullptr)
        return 0;
    int width = b->width;
    int height = b->height;
    return kpx::runTool([&](const ToolEvent& e) {
        // Two figures are shown at once, so the list is emptied and refilled on each event.
        // showFigure would keep only the second line.
        kpx::toolFigures().clear();
        for (auto [from, to] : {std::pair<POINT, POINT>{{0, e.pixel.y}, {width - 1, e.pixel.y}},
                                std::pair<POINT, POINT>{{e.pixel.x, 0}, {e.pixel.x, height - 1}}})
            kpx::toolFigures().push_back(kpx::toolFigure(
                kpx::OverlayShape::Polyline, {double(from.x), double(from.y), double(to.x), double(to.y)}));
        int end = kpx::pressEnd(e);
        // Bits 24 and 27 are cleared and then set from Shift and Control as held at the press,
        // while the other bits survive. An input of 3 with Shift down gives 0x1000003.
        if (end != 0) {
            *pixel = e.pixel;
            *flags = (*flags & ~DWORD(1u << 24 | 1u << 27)) | ((e.keys & MK_SHIFT) ? 1u << 24 : 0u) |
                     ((e.keys & MK_CONTROL) ? 1u << 27 : 0u);
        }
        return end;
    });
}

extern "C" int mouGetRect(RECT* rect)
{
    if (rect == nullptr)
        return 0;
    // An ordered rectangle with no negative edge is shown at once and can be moved or confirmed as
    // it is. With other input the user has to draw one first, and until then the right button acts
    // as a cancel.
    bool have = rect->left <= rect->right && rect->top <= rect->bottom && rect->left >= 0 && rect->top >= 0;
    RECT r = *rect;
    enum { Idle, Drawing, Moving } drag = Idle;
    POINT anchor{0, 0};
    if (have)
        kpx::showRect(r);
    int end = kpx::runTool([&](const ToolEvent& e) {
        if (int other = kpx::otherButton(e); other != 0)
            return other == KPX_MOUSE_RIGHT && have ? KPX_MOUSE_RIGHT : KPX_MOUSE_MIDDLE;
        if (e.message == WM_LBUTTONDOWN) {
            POINT p = e.pixel;
            // A press inside the rectangle, edges included, moves it, and a press elsewhere starts
            // a new one. For a move, anchor holds the offset of the press from the top left
            // corner, which keeps the rectangle from jumping to the mouse. For drawing it holds
            // the fixed corner.
            if (have && p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom) {
                drag = Moving;
                anchor = POINT{p.x - r.left, p.y - r.top};
            } else {
                drag = Drawing;
                anchor = p;
                // The press alone already makes a rectangle, of one pixel or of the smallest
                // allowed size.
                r = kpx::limitedRect(anchor, p);
                have = true;
            }
        } else if (drag != Idle && (e.message == WM_MOUSEMOVE || e.message == WM_LBUTTONUP)) {
            if (drag == Drawing) {
                r = kpx::limitedRect(anchor, e.pixel);
            } else {
                // Moved as a whole, and kept whole inside the image.
                const kpx::Buffer* image = kpx::focusedImage();
                // These are differences of inclusive edges, one less than the pixel counts. In an
                // image 100 wide, edges 10 and 19 give w = 9, so left may go up to 90 and right
                // then ends on 99.
                LONG w = r.right - r.left;
                LONG h = r.bottom - r.top;
                // The inner maximum keeps the upper bound from falling below 0, as std::clamp
                // needs ordered bounds. A rectangle wider than the image therefore stays at left =
                // 0.
                r.left = std::clamp<LONG>(e.pixel.x - anchor.x, 0, std::max<LONG>(image->width - 1 - w, 0));
                r.top = std::clamp<LONG>(e.pixel.y - anchor.y, 0, std::max<LONG>(image->height - 1 - h, 0));
                r.right = r.left + w;
                r.bottom = r.top + h;
            }
            // The release ends the drag but not the tool, so the rectangle can be moved or redrawn
            // until another button is pressed.
            if (e.message == WM_LBUTTONUP)
                drag = Idle;
        }
        if (have)
            kpx::showRect(r);
        return 0;
    });
    if (end == KPX_MOUSE_RIGHT)
        *rect = r;
    return end;
}

extern "C" int mouGetSearchRect(RECT* rect, int /*reserved1*/, int /*reserved2*/)
{
    return mouGetRect(rect);
}

extern "C" int mouGetArbitraryRect(POINT* corners, double* exact, DWORD flags, int, int, int, int, int)
{
    // The buffer is looked up before the interaction, so the scales below belong to the image
    // shown when the tool started.
    WORD buffer = viewGetImage(0);
    kpx::RotatedRect r;
    int end = kpx::rotatedRectTool(&r, kpx::RotatedKind::Rectangle, true);
    if (end == KPX_MOUSE_RIGHT) {
        if (corners != nullptr)
            r.pixels(corners);
        if (exact != nullptr) {
            // Flag 0x20 asks for calibrated positions, and a factor of 1 leaves pixels. Only the
            // exact positions are scaled, while the rounded corners stay in pixels.
            double sx = (flags & 0x20) ? kpx::pixelScale(buffer, "ScaleX") : 1.0;
            double sy = (flags & 0x20) ? kpx::pixelScale(buffer, "ScaleY") : 1.0;
            for (int i = 0; i < 4; ++i) {
                exact[2 * i] = r.corner[2 * i] * sx;
                exact[2 * i + 1] = r.corner[2 * i + 1] * sy;
            }
        }
    }
    return end;
}

extern "C" int mouGetArbitraryEllipse(double* centre, double* a, double* b, double* angle, double* scaleX,
                                      double* scaleY, DWORD flags)
{
    WORD buffer = viewGetImage(0);
    kpx::RotatedRect r;
    int end = kpx::rotatedRectTool(&r, (flags & 0x400) ? kpx::RotatedKind::Circle : kpx::RotatedKind::Rectangle,
                                   true);
    if (end != KPX_MOUSE_RIGHT)
        return end;
    double sx = (flags & 0x20) ? kpx::pixelScale(buffer, "ScaleX") : 1.0;
    double sy = (flags & 0x20) ? kpx::pixelScale(buffer, "ScaleY") : 1.0;
    // The rectangle in calibrated units: its sides give the semi-axes.
    double c[8];
    for (int i = 0; i < 4; ++i) {
        c[2 * i] = r.corner[2 * i] * sx;
        c[2 * i + 1] = r.corner[2 * i + 1] * sy;
    }
    // Corners 0 and 2 are opposite, so their midpoint is the centre. For corners (0, 0), (8, 0),
    // (8, 4) and (0, 4) it is (4, 2), and the semi-axes below come out as 4 from corners 0 to 1
    // and 2 from corners 0 to 3.
    if (centre != nullptr) {
        centre[0] = (c[0] + c[4]) / 2;
        centre[1] = (c[1] + c[5]) / 2;
    }
    if (a != nullptr)
        *a = std::hypot(c[2] - c[0], c[3] - c[1]) / 2;
    if (b != nullptr)
        *b = std::hypot(c[6] - c[0], c[7] - c[1]) / 2;
    // The direction of the first side in radians, with y taken as stored, unlike mouGetAngle,
    // which flips y and returns degrees.
    if (angle != nullptr)
        *angle = std::atan2(c[3] - c[1], c[2] - c[0]);
    if (scaleX != nullptr)
        *scaleX = sx;
    if (scaleY != nullptr)
        *scaleY = sy;
    return end;
}

extern "C" double mouGetAngle(POINT* vertex, POINT* end1, POINT* end2, int /*radius*/, DWORD /*colour*/, int, int,
                              DWORD flags)
{
    enum { Waiting, FirstArm, SecondArm } state = Waiting;
    POINT v{0, 0};
    POINT p1{0, 0};
    POINT p2{0, 0};
    // The vertex goes between the two ends, so a single polyline draws both arms. The second end
    // is added only once the first arm is done.
    auto show = [&] {
        kpx::toolFigures().clear();
        kpx::toolFigures().push_back(kpx::toolFigure(kpx::OverlayShape::Polyline,
                                                     {double(p1.x), double(p1.y), double(v.x), double(v.y)}));
        if (state == SecondArm)
            kpx::toolFigures().back().points.insert(kpx::toolFigures().back().points.end(),
                                                    {double(p2.x), double(p2.y)});
    };
    int end = kpx::runTool([&](const ToolEvent& e) {
        if (int other = kpx::otherButton(e); other != 0)
            return other;
        if (state == Waiting && kpx::leftDown(e)) {
            v = p1 = e.pixel;
            state = FirstArm;
        } else if (state == FirstArm && (e.message == WM_MOUSEMOVE || e.message == WM_LBUTTONUP)) {
            p1 = e.pixel;
            if (e.message == WM_LBUTTONUP) {
                // A release on the vertex leaves an arm without a direction, so the tool waits for
                // a new vertex.
                if (p1.x == v.x && p1.y == v.y) {
                    state = Waiting;
                    return 0;
                }
                // The second arm starts on top of the first and opens as the mouse moves.
                state = SecondArm;
                p2 = p1;
            }
        } else if (state == SecondArm) {
            p2 = e.pixel;
            // A press on the vertex itself is ignored, for the same reason as with the first arm.
            if (kpx::leftDown(e) && (p2.x != v.x || p2.y != v.y)) {
                // The return skips the common call below, so the final position has to be shown
                // here.
                show();
                return KPX_MOUSE_LEFT;
            }
        }
        show();
        return 0;
    });
    // 0 is a valid angle, so DBL_MAX stands for no result, and the three output points are left
    // alone.
    if (end != KPX_MOUSE_LEFT)
        return DBL_MAX;
    if (vertex != nullptr)
        *vertex = v;
    if (end1 != nullptr)
        *end1 = p1;
    if (end2 != nullptr)
        *end2 = p2;
    // The mapper changes this copy in place, so the angle is measured in mapped positions while
    // the points handed back remain pixels.
    double points[3][2] = {{double(v.x), double(v.y)}, {double(p1.x), double(p1.y)}, {double(p2.x), double(p2.y)}};
    const kpx::MouseState& mouse = kpx::mouseState();
    if (mouse.mapper != nullptr)
        for (auto& p : points)
            mouse.mapper(p, mouse.mapperUser, 0);
    // Angles on the screen: y grows downwards.
    double a1 = std::atan2(points[0][1] - points[1][1], points[1][0] - points[0][0]);
    double a2 = std::atan2(points[0][1] - points[2][1], points[2][0] - points[0][0]);
    // Counted from the first arm to the second, counter-clockwise on the screen. Flag 2 reverses
    // the direction.
    double degrees = (a2 - a1) * 180.0 / std::numbers::pi;
    if (flags & 2)
        degrees = -degrees;
    // The difference of two atan2 results can be negative, and fmod keeps the sign, so a full turn
    // is added below. Arms at 170 and -170 degrees give -340 and thus 20, or 340 with flag 2.
    degrees = std::fmod(degrees, 360.0);
    return degrees < 0.0 ? degrees + 360.0 : degrees;
}
