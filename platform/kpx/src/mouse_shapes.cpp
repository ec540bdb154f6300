// Polylines, polygons and figures drawn with the mouse, returned as
// polygon blocks.
#include "buffer.h"
#include "kpx/mouse.h"
#include "mouse_figures.h"
#include "mouse_shapes.h"
#include "view_table.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <cstring>

namespace kpx {

namespace {

// Lets the user draw a shape with the mouse and returns it as a movable global memory block, a
// LONG count followed by the points, which the caller then owns. mouGetShape chooses by kind
// between clicked or dragged vertices, an upright box and a rotated rectangle, each run as a tool
// whose end code tells whether the result counts. The input becomes an outline in unrounded
// coordinates, by way of a spline or an ellipse where the kind asks for it. That outline is
// rounded and packed by polygonBlock. RotatedRect holds four corners built up from a first side
// and a signed width.
constexpr int kCurveSteps = 8;  // points of a smooth curve between two vertices

// Curves are worked out in these coordinates and rounded once at the end, so rounding errors do
// not add up.
struct Exact {
    double x;
    double y;
};

HGLOBAL polygonBlock(const std::vector<POINT>& points)
{
    // polyAlloc has already written the count, so only the points are copied, behind that LONG.
    HGLOBAL block = polyAlloc(int(points.size()));
    void* data = block != nullptr ? GlobalLock(block) : nullptr;
    if (data == nullptr) {
        // A block that cannot be locked is freed here, since the caller gets only null.
        if (block != nullptr)
            GlobalFree(block);
        return nullptr;
    }
    std::memcpy(static_cast<uint8_t*>(data) + sizeof(LONG), points.data(), points.size() * sizeof(POINT));
    GlobalUnlock(block);
    return block;
}

// Rounded points, without a point that repeats the one before.
std::vector<POINT> rounded(const std::vector<Exact>& points)
{
    std::vector<POINT> out;
    for (const Exact& p : points) {
        POINT q{LONG(std::lround(p.x)), LONG(std::lround(p.y))};
        // Only neighbours are compared, so a last point equal to the first one stays.
        if (out.empty() || out.back().x != q.x || out.back().y != q.y)
            out.push_back(q);
    }
    return out;
}

std::vector<Exact> exactOf(const std::vector<POINT>& points)
{
    std::vector<Exact> out;
    for (const POINT& p : points)
        out.push_back(Exact{double(p.x), double(p.y)});
    return out;
}

// Alternating x and y, the form toolFigure takes.
std::vector<double> flat(const std::vector<POINT>& points)
{
    std::vector<double> out;
    for (const POINT& p : points) {
        out.push_back(p.x);
        out.push_back(p.y);
    }
    return out;
}

// The vertex of a (closed or open) polygon at index i, the ends repeated
// for an open one.
Exact vertexAt(const std::vector<POINT>& v, int i, bool closed)
{
    int n = int(v.size());
    // Adding n before the second remainder makes negative indices wrap as well: with four
    // vertices, closed, -1 gives 3 and 5 gives 1; open, they give 0 and 3. The list must not be
    // empty.
    i = closed ? ((i % n) + n) % n : std::clamp(i, 0, n - 1);
    return Exact{double(v[size_t(i)].x), double(v[size_t(i)].y)};
}

// A cardinal spline through the vertices: each tangent is (1 - tension /
// 100) times half the chord of the vertex's neighbours.
std::vector<Exact> curveThrough(const std::vector<POINT>& v, double tension, bool closed)
{
    // Tension 0 gives a factor of 0.5, 50 gives 0.25, and 100 gives 0, which leaves straight
    // sides. Values outside 0 to 100 are clamped.
    double s = (1.0 - std::clamp(tension, 0.0, 100.0) / 100.0) / 2.0;
    // A closed curve has one more segment, from the last vertex back to the first.
    int segments = closed ? int(v.size()) : int(v.size()) - 1;
    std::vector<Exact> out;
    for (int i = 0; i < segments; ++i) {
        Exact p0 = vertexAt(v, i - 1, closed), p1 = vertexAt(v, i, closed);
        Exact p2 = vertexAt(v, i + 1, closed), p3 = vertexAt(v, i + 2, closed);
        Exact m1{s * (p2.x - p0.x), s * (p2.y - p0.y)};
        Exact m2{s * (p3.x - p1.x), s * (p3.y - p1.y)};
        // t stops short of 1, because the end of a segment is the start of the next; reaching it
        // would give that point twice.
        for (int k = 0; k < kCurveSteps; ++k) {
            double t = double(k) / kCurveSteps;
            // The cubic Hermite weights: at t = 0 only h00 is 1 and the others 0, so each segment
            // starts exactly on its vertex.
            double h00 = 2 * t * t * t - 3 * t * t + 1, h10 = t * t * t - 2 * t * t + t;
            double h01 = -2 * t * t * t + 3 * t * t, h11 = t * t * t - t * t;
            out.push_back(Exact{h00 * p1.x + h10 * m1.x + h01 * p2.x + h11 * m2.x,
                                h00 * p1.y + h10 * m1.y + h01 * p2.y + h11 * m2.y});
        }
    }
    // No segment starts at the last vertex of an open curve, so it is added here. Three vertices
    // give 2 * 8 + 1 = 17 points.
    if (!closed)
        out.push_back(vertexAt(v, int(v.size()) - 1, false));
    return out;
}

// A uniform cubic B-spline with the vertices as control points (it passes
// near them, not through them).
std::vector<Exact> curveNear(const std::vector<POINT>& v, bool closed)
{
    // An open curve starts two indices early and gets two more segments than it has sides.
    // vertexAt repeats the ends, so the first segment uses the first vertex three times and the
    // curve begins exactly there; the last one does the same at the other end.
    int segments = closed ? int(v.size()) : int(v.size()) + 1;
    int first = closed ? 0 : -2;
    std::vector<Exact> out;
    for (int i = first; i < first + segments; ++i) {
        Exact p0 = vertexAt(v, i, closed), p1 = vertexAt(v, i + 1, closed);
        Exact p2 = vertexAt(v, i + 2, closed), p3 = vertexAt(v, i + 3, closed);
        for (int k = 0; k < kCurveSteps; ++k) {
            double t = double(k) / kCurveSteps;
            // The four weights add up to 1 for each t. At t = 0 they are 1/6, 4/6, 1/6 and 0,
            // which pulls the curve towards a vertex without reaching it.
            double b0 = (1 - t) * (1 - t) * (1 - t) / 6, b1 = (3 * t * t * t - 6 * t * t + 4) / 6;
            double b2 = (-3 * t * t * t + 3 * t * t + 3 * t + 1) / 6, b3 = t * t * t / 6;
            out.push_back(Exact{b0 * p0.x + b1 * p1.x + b2 * p2.x + b3 * p3.x, b0 * p0.y + b1 * p1.y + b2 * p2.y + b3 * p3.y});
        }
    }
    if (!closed)
        out.push_back(vertexAt(v, int(v.size()) - 1, false));
    return out;
}

// The outline of the ellipse with the given centre, semi-axes and angle.
std::vector<Exact> ellipseOutline(Exact centre, double a, double b, double angle)
{
    // Two points per unit of the semi-axes' sum: 10 and 5 give 30. At least 16 keep a tiny ellipse
    // round, and 720 limit a large one.
    int steps = std::clamp(int((std::fabs(a) + std::fabs(b)) * 2), 16, 720);
    std::vector<Exact> out;
    for (int s = 0; s < steps; ++s) {
        double t = 2 * std::numbers::pi * s / steps;
        double px = a * std::cos(t);
        double py = b * std::sin(t);
        // The point is turned by the angle about the origin first and then moved to the centre.
        out.push_back(Exact{centre.x + px * std::cos(angle) - py * std::sin(angle),
                            centre.y + px * std::sin(angle) + py * std::cos(angle)});
    }
    return out;
}

// Vertices clicked one by one (a double click or the right button ends
// them) or, `freehand`, dragged (releasing the button ends them).
int polylineTool(std::vector<POINT>* vertices, bool freehand)
{
    std::vector<POINT>& v = *vertices;
    bool started = false;
    // Repeats are dropped because a double click arrives as a press followed by the double click,
    // often on the same pixel.
    auto add = [&](POINT p) {
        if (v.empty() || v.back().x != p.x || v.back().y != p.y)
            v.push_back(p);
    };
    return runTool([&](const ToolEvent& e) {
        if (e.message == WM_MBUTTONDOWN || e.message == WM_MBUTTONDBLCLK)
            return int(KPX_MOUSE_MIDDLE);
        if (e.message == WM_RBUTTONDOWN || e.message == WM_RBUTTONDBLCLK)
            return int(KPX_MOUSE_RIGHT);
        if (e.message == WM_LBUTTONDBLCLK && !freehand) {
            add(e.pixel);
            toolFigures().assign(1, toolFigure(OverlayShape::Polyline, flat(v)));
            return int(KPX_MOUSE_LEFT);
        }
        if (e.message == WM_LBUTTONDOWN) {
            started = true;
            // A move with the button held adds vertices in the clicked mode too, so a polyline can
            // contain dragged stretches.
            add(e.pixel);
        } else if (started && e.message == WM_MOUSEMOVE && e.leftHeld()) {
            add(e.pixel);
        } else if (started && freehand && e.message == WM_LBUTTONUP) {
            add(e.pixel);
            return int(KPX_MOUSE_LEFT);
        }
        // The line to the mouse goes into a copy, since the pixel under it is not a vertex until
        // clicked.
        std::vector<POINT> shown = v;
        if (!freehand && started && e.message == WM_MOUSEMOVE && !e.leftHeld())
            shown.push_back(e.pixel);
        toolFigures().assign(1, toolFigure(OverlayShape::Polyline, flat(shown)));
        return 0;
    });
}

// A box dragged with the left button (a square one for `square`), as
// inclusive pixel edges.
int boxTool(RECT* box, bool square)
{
    bool dragging = false;
    POINT a{0, 0};
    RECT r{};
    return runTool([&](const ToolEvent& e) {
        if (e.message == WM_RBUTTONDOWN || e.message == WM_MBUTTONDOWN)
            return e.message == WM_RBUTTONDOWN ? int(KPX_MOUSE_RIGHT) : int(KPX_MOUSE_MIDDLE);
        if (e.message == WM_LBUTTONDOWN) {
            dragging = true;
            a = e.pixel;
        }
        // Moves before the first press, or a release left over from an earlier click, must not
        // make a box.
        if (!dragging)
            return 0;
        LONG dx = e.pixel.x - a.x;
        LONG dy = e.pixel.y - a.y;
        if (square) {
            // The longer side wins and each direction keeps its sign: a drag by (-3, 5) becomes
            // (-5, 5).
            LONG side = std::max(std::abs(dx), std::abs(dy));
            dx = dx < 0 ? -side : side;
            dy = dy < 0 ? -side : side;
        }
        // Sorting the edges lets the drag run in any direction; a click without a move gives a box
        // of one pixel.
        r = RECT{std::min(a.x, a.x + dx), std::min(a.y, a.y + dy), std::max(a.x, a.x + dx), std::max(a.y, a.y + dy)};
        // The figure is drawn to the outer edge of the last pixel, hence the + 1, while the box
        // keeps inclusive edges.
        toolFigures().assign(1, toolFigure(OverlayShape::Rectangle, {double(r.left), double(r.top),
                                                                      double(r.right + 1), double(r.bottom + 1)}));
        // The caller's box is written only on release, so a cancelled drag leaves it alone.
        if (e.message == WM_LBUTTONUP) {
            *box = r;
            return int(KPX_MOUSE_LEFT);
        }
        return 0;
    });
}

}  // namespace

// With all corners on one point the side length is 0, which the width methods below allow for.
void RotatedRect::start(double x, double y)
{
    for (int i = 0; i < 4; ++i) {
        corner[2 * i] = x;
        corner[2 * i + 1] = y;
    }
}

void RotatedRect::setSide(double x, double y)
{
    corner[2] = x;
    corner[3] = y;
    // The width belonged to the old side, so the other two corners fall back onto the new one.
    setWidth(0.0);
}

double RotatedRect::sideLength() const
{
    return std::hypot(corner[2] - corner[0], corner[3] - corner[1]);
}

void RotatedRect::setWidth(double width)
{
    double length = sideLength();
    // Unit normal of the first side. A side of length 0 gets a zero normal instead of a division
    // by zero, and its corners stay together.
    double nx = length > 0.0 ? -(corner[3] - corner[1]) / length : 0.0;
    double ny = length > 0.0 ? (corner[2] - corner[0]) / length : 0.0;
    // The third corner lies next to the second and the fourth next to the first, so the order runs
    // round the outline. A side from (0, 0) to (10, 0) with width 4 gives (10, 4) and (0, 4); a
    // negative width goes to the other side.
    corner[4] = corner[2] + nx * width;
    corner[5] = corner[3] + ny * width;
    corner[6] = corner[0] + nx * width;
    corner[7] = corner[1] + ny * width;
}

void RotatedRect::widthTowards(double x, double y, bool square)
{
    double length = sideLength();
    // Without a direction there is no normal to measure along, so the rectangle stays as it is.
    if (length <= 0.0)
        return;
    double nx = -(corner[3] - corner[1]) / length;
    double ny = (corner[2] - corner[0]) / length;
    // The signed distance of the point from the line through the first side: for a side from (0,
    // 0) to (10, 0), the point (3, -6) gives -6. A square keeps only the sign and takes -10.
    double width = (x - corner[0]) * nx + (y - corner[1]) * ny;
    if (square)
        width = width < 0.0 ? -length : length;
    setWidth(width);
}

// out must have room for four points.
void RotatedRect::pixels(POINT* out) const
{
    for (int i = 0; i < 4; ++i)
        out[i] = POINT{LONG(std::lround(corner[2 * i])), LONG(std::lround(corner[2 * i + 1]))};
}

void RotatedRect::show() const
{
    toolFigures().assign(1, toolFigure(OverlayShape::Polygon, std::vector<double>(corner, corner + 8)));
}

}  // namespace kpx

extern "C" HGLOBAL polyAlloc(int count)
{
    // The limit of 2^26 points keeps the size near 512 MB, so the sum below cannot overflow even a
    // 32-bit size_t. A count of 0 is allowed and gives a block with only the count.
    if (count < 0 || size_t(count) > (size_t(1) << 26))
        return nullptr;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(LONG) + size_t(count) * sizeof(POINT));
    void* data = block != nullptr ? GlobalLock(block) : nullptr;
    if (data == nullptr) {
        if (block != nullptr)
            GlobalFree(block);
        return nullptr;
    }
    LONG n = count;
    std::memcpy(data, &n, sizeof n);
    GlobalUnlock(block);
    return block;
}

extern "C" HGLOBAL mouGetPolyLine(int, int, int, int, int, int)
{
    std::vector<POINT> vertices;
    int end = kpx::polylineTool(&vertices, false);
    // The right button finishes the line with the vertices set so far; the middle button, Escape
    // or a tool that did not run gives null. A single vertex is not a line.
    if ((end != KPX_MOUSE_LEFT && end != KPX_MOUSE_RIGHT) || vertices.size() < 2)
        return nullptr;
    return kpx::polygonBlock(vertices);
}

extern "C" HGLOBAL mouGetPolygon(int /*flags*/)
{
    return mouGetPolyLine(0, 0, 0, 0, 0, 0);
}

extern "C" HGLOBAL mouGetShape(DWORD kind, int, int, int variant, double tension, int closure, DWORD /*flags*/)
{
    using kpx::Exact;
    std::vector<Exact> outline;
    if (kind == 0x4000000 || kind == 0x8000000 || kind == 0x10000000) {
        std::vector<POINT> vertices;
        // Only this kind can be dragged freehand, and variant 2 turns it back to single clicks.
        bool freehand = kind == 0x4000000 && variant != 2;
        int end = kpx::polylineTool(&vertices, freehand);
        if ((end != KPX_MOUSE_LEFT && end != KPX_MOUSE_RIGHT) || vertices.size() < 2)
            return nullptr;
        if (kind == 0x8000000)
            outline = kpx::curveThrough(vertices, tension, closure != 0);
        else if (kind == 0x10000000)
            outline = kpx::curveNear(vertices, closure != 0);
        else
            outline = kpx::exactOf(vertices);
    } else if (kind == 0x2000000 || kind == 0x1000000 || kind == 0x400000) {
        RECT box{};
        // This kind forces a square box, so the ellipse made from it below is a circle.
        if (kpx::boxTool(&box, kind == 0x1000000) != KPX_MOUSE_LEFT)
            return nullptr;
        // One kind returns the box's corners; the other two return the ellipse that fits into it.
        // Edges 10 and 20 give centre 15 and semi-axis 5.
        if (kind == 0x400000)
            outline = {{double(box.left), double(box.top)}, {double(box.right), double(box.top)},
                       {double(box.right), double(box.bottom)}, {double(box.left), double(box.bottom)}};
        else
            outline = kpx::ellipseOutline({(box.left + box.right) / 2.0, (box.top + box.bottom) / 2.0},
                                          (box.right - box.left) / 2.0, (box.bottom - box.top) / 2.0, 0.0);
    } else if (kind == 0x80000 || kind == 0x800000 || kind == 0x100000) {
        kpx::RotatedRect r;
        kpx::RotatedKind rotated = kind == 0x100000 ? kpx::RotatedKind::Square : kpx::RotatedKind::Rectangle;
        if (kpx::rotatedRectTool(&r, rotated, false) != KPX_MOUSE_LEFT)
            return nullptr;
        const double* c = r.corner;
        // Corners 0 and 2 are opposite, so their midpoint is the centre. The semi-axes are half
        // the first side and half the side from corner 0 to corner 3, and the angle is that of the
        // first side.
        if (kind == 0x80000)
            outline = kpx::ellipseOutline({(c[0] + c[4]) / 2, (c[1] + c[5]) / 2}, r.sideLength() / 2,
                                          std::hypot(c[6] - c[0], c[7] - c[1]) / 2,
                                          std::atan2(c[3] - c[1], c[2] - c[0]));
        else
            outline = {{c[0], c[1]}, {c[2], c[3]}, {c[4], c[5]}, {c[6], c[7]}};
    } else {
        return nullptr;
    }
    // Rounding merges neighbouring outline points that fall on one pixel, so a small curve returns
    // fewer points than were computed.
    return kpx::polygonBlock(kpx::rounded(outline));
}
