// The tracker's drawing of the measured shapes: circles, intersections,
// angles, rectangles (finished and under construction), ellipses, frames
// and polar pairs.
#include <pixutil/geometry.h>
#include <zylmath/geometry2d.h>

#include <algorithm>
#include <cmath>

#include "mouse_tracker.h"
#include "tracker_drawing.h"

using pixutil::tracker::Finish;
using pixutil::tracker::Line;
using pixutil::tracker::Marker;
using pixutil::tracker::MixedLayerContext;
using pixutil::tracker::Rounded;
using pixutil::tracker::WholeImageLine;

namespace {

// A line parameter strictly inside its segment, with a little slack.
constexpr double kSlack = 1e-7;
// The engine draws angles with arms and an arc of this radius.
constexpr int kArcRadius = 30;
constexpr int kAngleValue = 15;
constexpr DWORD kAngleCounterClockwise = 0x1A0004;
constexpr DWORD kAngleClockwise = 0x1A0002;
constexpr DWORD kPolarCounterClockwise = 0x1C0004;
constexpr int kRectanglePoints = 5;
constexpr int kEllipsePoints = 6;

// The ends of a segment count as outside: 0.5 is inside, but 0, 1 and values within 1e-7 of them
// are not. An angle whose vertex is a shared end point is therefore still drawn.
bool StrictlyInside(double t)
{
    return t > kSlack && t < 1.0 - kSlack;
}

// The pixels of the ends of lines a and b.
void LinePixels(const CMouseTrackerFB& tracker, const VEC4 a[2], const VEC4 b[2], POINT ends[2][2])
{
    for (int i = 0; i < 2; ++i) {
        tracker.UserToPixel(&ends[0][i], &a[i]);
        tracker.UserToPixel(&ends[1][i], &b[i]);
    }
}

// Uses x and y only, in whatever units the points carry, so both must be scaled alike beforehand.
double Distance(const VEC4& a, const VEC4& b)
{
    return std::hypot(b.x - a.x, b.y - a.y);
}

}  // namespace

int CMouseTrackerFB::DrawCircle(const VEC4 points[3], const VEC4* centre, double radius, int mask)
{
    HOVRDC dc = GetLayerDC(mask);
    if (dc == nullptr)
        return 0;
    POINT p[3]{}, c{};
    for (int i = 0; i < 3; ++i)
        UserToPixel(&p[i], &points[i]);
    UserToPixel(&c, centre);
    ovrSetColor(dc, GetDrawColour(mask));
    for (const POINT& q : p)
        Marker(dc, q);
    double rx = radius, ry = radius;
    // With a calibration the radius is in user units, and dividing by the units per pixel gives
    // pixels for each axis. A radius of 10 with scales 0.5 and 0.25 becomes 20 across and 40 down,
    // so pixels that are not square turn the circle into an ellipse.
    if (IsCalibrated()) {
        rx /= m_scaleX;
        ry /= m_scaleY;
    }
    // Passes the top-left corner of the enclosing box and its size: centre (100, 80) with both
    // radii 20 gives 80, 60, 40, 40.
    ovrEllipse(dc, matRoundD(c.x - rx), matRoundD(c.y - ry), matRoundD(2 * rx), matRoundD(2 * ry));
    Marker(dc, c);
    Finish(dc);
    return 1;
}

int CMouseTrackerFB::DrawIntersection(const VEC4 a[2], const VEC4 b[2], const VEC4* intersection, const double t[2],
                                      int mask)
{
    HOVRDC dc = GetLayerDC(mask);
    if (dc == nullptr)
        return 0;
    POINT ends[2][2]{}, s{};
    LinePixels(*this, a, b, ends);
    UserToPixel(&s, intersection);
    ovrSetColor(dc, GetDrawColour(mask));
    for (const auto& line : ends) {
        Marker(dc, line[0]);
        Marker(dc, line[1]);
    }
    // t[k] places the intersection along line k, 0 at its first end and 1 at its second. With 0.4
    // the segment alone is drawn, with -0.5 the line runs from s to the second end, and with 1.5
    // from the first end to s.
    for (int k = 0; k < 2; ++k) {
        // A segment that reaches the intersection is drawn whole; one that
        // stops short of it from its far end up to the intersection.
        if (t[k] > -kSlack && t[k] < 1.0 + kSlack)
            Line(dc, ends[k][0], ends[k][1]);
        else if (t[k] < 0.0)
            Line(dc, s, ends[k][1]);
        else
            Line(dc, ends[k][0], s);
    }
    Marker(dc, s);
    Finish(dc);
    return 1;
}

int CMouseTrackerFB::DrawAngle(const VEC4 a[2], const VEC4 b[2], const VEC4* vertex, const double t[2], int mask)
{
    HOVRDC dc = GetLayerDC(mask);
    if (dc == nullptr)
        return 0;
    POINT ends[2][2]{}, v{};
    LinePixels(*this, a, b, ends);
    UserToPixel(&v, vertex);
    const DWORD colour = GetDrawColour(mask);
    ovrSetColor(dc, colour);
    // With the vertex inside a segment there is no angle between arms.
    if (!StrictlyInside(t[0]) && !StrictlyInside(t[1])) {
        // Each arm ends at the segment end farther from the vertex. Since t is not strictly inside
        // here, a value of 0 or below takes the second end, and one of 1 or above the first.
        const POINT e1 = t[0] > kSlack ? ends[0][0] : ends[0][1];
        const POINT e2 = t[1] > kSlack ? ends[1][0] : ends[1][1];
        const DWORD direction = IsCounterClockwise() == 1 ? kAngleCounterClockwise : kAngleClockwise;
        ovrDrawAngle(m_image, dc, v.x, v.y, e1.x, e1.y, e2.x, e2.y, kArcRadius, colour, colour, kAngleValue, direction);
    }
    for (const auto& line : ends) {
        Marker(dc, line[0]);
        Marker(dc, line[1]);
    }
    Marker(dc, v);
    Finish(dc);
    return 1;
}

// Returns 1 with or without a layer to draw on, whereas DrawCircle and DrawEllipse give 0 when the
// mask yields no context.
int CMouseTrackerFB::DrawRectangle(const VEC4 corners[4], const VEC4 points[5], const VEC4* centre, int mask)
{
    if (HOVRDC dc = GetLayerDC(mask)) {
        POINT c[4]{}, p[kRectanglePoints]{}, m{};
        for (int i = 0; i < 4; ++i)
            UserToPixel(&c[i], &corners[i]);
        for (int i = 0; i < kRectanglePoints; ++i)
            UserToPixel(&p[i], &points[i]);
        UserToPixel(&m, centre);
        ovrSetColor(dc, GetDrawColour(mask));
        for (const POINT& q : p)
            Marker(dc, q);
        // The remainder closes the outline: k = 3 joins corner 3 to corner 0.
        for (int k = 0; k < 4; ++k)
            Line(dc, c[k], c[(k + 1) % 4]);
        Marker(dc, m);
        Finish(dc);
    }
    return 1;
}

int CMouseTrackerFB::DrawRectanglePreview(const VEC4* points, unsigned count, BOOL userCoords, int mask)
{
    // Points after the fifth are ignored, and n also decides below how many sides are drawn.
    const unsigned n = std::min<unsigned>(count, kRectanglePoints);
    VEC4 p[kRectanglePoints]{};
    // The construction works in image positions, so user coordinates are converted first; points
    // already in pixels are only copied, with the fourth component set to 1.
    for (unsigned i = 0; i < n; ++i) {
        if (userCoords)
            UserToImage(&p[i], &points[i]);
        else
            p[i] = VEC4{points[i].x, points[i].y, 0.0, 1.0};
    }
    VEC4 corners[4]{}, centre{};
    // Comes before the erasing context is taken, so points that give no rectangle leave the
    // previous preview on its layer.
    if (!geoxCalcFivePointRect(p, n, corners, &centre, nullptr, nullptr, nullptr, nullptr, nullptr))
        return 0;
    // The erase flag removes the previous preview; what follows must therefore draw all markers
    // and sides again, not just the newest.
    HOVRDC dc = MixedLayerContext(*this, mask, KPX_OVERLAY_ERASE);
    if (dc == nullptr)
        return 1;
    ovrSetColor(dc, GetDrawColour(mask));
    for (unsigned i = 0; i < n; ++i)
        Marker(dc, Rounded(p[i]));
    // The sides known so far: the first through p0 and p1, the second
    // through corner 0 and p2, the third through corner 1 and p3, the
    // fourth through corners 2 and 3.
    if (n >= 2)
        WholeImageLine(dc, p[0], p[1], m_width, m_height);
    if (n >= 3)
        WholeImageLine(dc, corners[0], p[2], m_width, m_height);
    if (n >= 4)
        WholeImageLine(dc, corners[1], p[3], m_width, m_height);
    if (n >= 5) {
        WholeImageLine(dc, corners[2], corners[3], m_width, m_height);
        Marker(dc, Rounded(centre));
    }
    Finish(dc);
    return 1;
}

int CMouseTrackerFB::DrawEllipse(const VEC4 points[6], const VEC4* centre, double a, double b, double angle, int mask)
{
    HOVRDC dc = GetLayerDC(mask);
    if (dc == nullptr)
        return 0;
    ovrSetColor(dc, GetDrawColour(mask));
    for (int i = 0; i < kEllipsePoints; ++i) {
        VEC4 p{};
        UserToImage(&p, &points[i]);
        Marker(dc, Rounded(p));
    }
    VEC4 c{};
    UserToImage(&c, centre);
    Marker(dc, Rounded(c));
    // Centre, semi-axes and angle in base units, with the factors that lead
    // back to pixels.
    const double sx = IsCalibrated() ? m_scaleX : 1.0;
    const double sy = IsCalibrated() ? m_scaleY : 1.0;
    // The pixel centre is multiplied by the units per pixel to match a and b, which are passed on
    // unchanged: c.x = 200 with sx = 0.5 gives 100.
    const double scaled[2] = {c.x * sx, c.y * sy};
    ovrDrawArbitraryEllipse(dc, scaled, a, b, angle, sx, sy);
    Finish(dc);
    return 1;
}

int CMouseTrackerFB::DrawFrame(const VEC4* centre, const VEC4 corners[4], BOOL asEllipse, int mask)
{
    HOVRDC dc = GetLayerDC(mask);
    if (dc == nullptr)
        return 0;
    const double sx = IsCalibrated() ? m_scaleX : 1.0;
    const double sy = IsCalibrated() ? m_scaleY : 1.0;
    // The corners are kept twice: as whole pixels for the polygon, and as scaled positions for the
    // lengths and the angle of the ellipse.
    POINT outline[5]{};
    VEC4 d[4]{};
    for (int i = 0; i < 4; ++i) {
        UserToPixel(&outline[i], &corners[i]);
        UserToImage(&d[i], &corners[i]);
        // Scaling must precede the measuring. With sx and sy different, distances and angles taken
        // in pixels would not be those of the frame in base units.
        d[i].x *= sx;
        d[i].y *= sy;
    }
    // Repeats the first corner so that the five points describe a closed outline.
    outline[4] = outline[0];
    VEC4 c{};
    UserToImage(&c, centre);
    ovrSetColor(dc, GetDrawColour(mask));
    if (asEllipse) {
        // The ellipse is turned by the direction of the side from corner 0 to corner 1, and that
        // side also supplies its first semi-axis.
        const double angle = matNormalizeAngle(std::atan2(d[1].y - d[0].y, d[1].x - d[0].x), 0);
        const double scaled[2] = {c.x * sx, c.y * sy};
        // The semi-axes are half the adjacent sides: sides of 40 and 20 give 20 and 10, an ellipse
        // that touches the frame.
        ovrDrawArbitraryEllipse(dc, scaled, Distance(d[0], d[1]) / 2, Distance(d[1], d[2]) / 2, angle, sx, sy);
    } else {
        ovrPolygon(dc, outline, 5);
    }
    Marker(dc, Rounded(c));
    Finish(dc);
    return 1;
}

int CMouseTrackerFB::DrawPolar(const VEC4* origin, const VEC4* point, const VEC4* reference, int mask)
{
    if (HOVRDC dc = GetLayerDC(mask)) {
        POINT o{}, p{}, r{};
        UserToPixel(&o, origin);
        UserToPixel(&p, point);
        UserToPixel(&r, reference);
        const DWORD colour = GetDrawColour(mask);
        ovrSetColor(dc, colour);
        // The arc runs from the x axis to the point.
        const DWORD direction = IsCounterClockwise() == 1 ? kPolarCounterClockwise : kAngleClockwise;
        // The order of the end points matters: the reference comes first and the point second, so
        // the arc is measured from the former to the latter.
        ovrDrawAngle(m_image, dc, o.x, o.y, r.x, r.y, p.x, p.y, kArcRadius, colour, colour, kAngleValue, direction);
        // Only the origin and the point are marked; the reference merely fixes where the angle
        // starts.
        Marker(dc, o);
        Marker(dc, p);
        Line(dc, o, p);
        Finish(dc);
    }
    return 1;
}
