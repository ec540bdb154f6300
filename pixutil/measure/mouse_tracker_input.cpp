// The tracker's point input and its line primitives: points, segments,
// circles, intersections, angles and polar pairs, each by one drag tool or
// point by point.
#include "mouse_tracker.h"
#include "mouse_tracker_tools.h"

#include <kpx/mouse.h>
#include <pixutil/geometry.h>
#include <win/user.h>

#include <cfloat>
#include <cmath>

namespace {

// The tools' result for a button message (a double click counts as its
// press); 0 for other messages.
int pressResult(int message)
{
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: return BMPX_INPUT_COMPLETE;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK: return BMPX_INPUT_ENDED;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK: return BMPX_INPUT_CANCELLED;
    default: return 0;
    }
}

// The line tools' flags: a plain line, and one whose positions the engine
// shows in calibrated units.
constexpr DWORD kLineFlags = 0xA00000;
constexpr DWORD kCalibratedLineFlags = 0xE00000;
constexpr DWORD kIntersectionLineFlags = 0x600000;
constexpr DWORD kCircleFlags = 0x482;
constexpr DWORD kAngleCounterClockwise = 0x1A0004;
constexpr DWORD kAngleClockwise = 0x1A0002;

// Process-wide factors the engine's circle tool writes: its centre and
// radius divided by them are pixels.
double g_circleFactorX = 1.0;
double g_circleFactorY = 1.0;

const double* asDoubles(const VEC4* point) { return &point->x; }

}  // namespace

int CMouseTrackerFB::ClickPoint(POINT* pixel)
{
    POINT at{0, 0};
    const int message = mouGetCursorPos(&at, 1);
    mouSetLastCursorPos(&at);
    // The wait for the cursor may already have taken the press itself (a
    // click without a move before it): that press is the point.
    if (const int pressed = pressResult(message); pressed != 0) {
        *pixel = at;
        return pressed;
    }
    if (message == 0) return BMPX_INPUT_CANCELLED;
    const int result = mouGetPoint(pixel);
    return result == 0 ? BMPX_INPUT_CANCELLED : result;
}

int CMouseTrackerFB::FollowLine(const VEC4* from, POINT* pixel)
{
    POINT start{0, 0};
    UserToPixel(&start, from);
    const int result = mouGetLine(start.x, start.y, pixel);
    return result == 0 ? BMPX_INPUT_CANCELLED : result;
}

void CMouseTrackerFB::TellListener(const VEC4* point)
{
    if (m_listener != nullptr) m_listener->ShowPositionStatus(asDoubles(point));
}

int CMouseTrackerFB::CollectPoints(
    VEC4* points, int count, const std::function<int(int, POINT*)>& tool, const std::function<void(int)>& entered)
{
    int result = 0;
    while (m_inputState < count) {
        POINT pixel{0, 0};
        result = tool ? tool(m_inputState, &pixel) : ClickPoint(&pixel);
        if (result != BMPX_INPUT_COMPLETE) return result;
        PixelToUser(&points[m_inputState], pixel.x, pixel.y);
        ++m_inputState;
        entered(m_inputState);
        TellListener(&points[m_inputState - 1]);
    }
    return result;
}

int CMouseTrackerFB::GetPoint(VEC4* point)
{
    POINT pixel{0, 0};
    const int result = ClickPoint(&pixel);
    PixelToUser(point, pixel.x, pixel.y);
    if (result == BMPX_INPUT_COMPLETE) {
        ClearLayers(BMPX_LAYER_INPUT);
        DrawPoint(point, BMPX_LAYER_INPUT);
        m_inputState = 0;
    }
    return result;
}

// A primitive whose points give no geometry (collinear circle points,
// parallel lines, ...) is dropped with a beep rather than handed on with
// undefined results.
int CMouseTrackerFB::DropDegenerate()
{
    MessageBeep(0);
    ClearLayers(BMPX_LAYER_INPUT);
    m_inputState = 0;
    return BMPX_INPUT_CANCELLED;
}

int CMouseTrackerFB::Completed()
{
    m_inputState = 0;
    return BMPX_INPUT_COMPLETE;
}

int CMouseTrackerFB::GetSegment(VEC4* p0, VEC4* p1, VEC4* centre, int drag)
{
    if (drag) {
        m_inputState = 0;
        POINT a{0, 0}, b{0, 0};
        const int result = mouGetFullLine(&a, &b, -1, -1, IsCalibrated() ? kCalibratedLineFlags : kLineFlags);
        if (result != BMPX_INPUT_COMPLETE) return tracker_tools::incomplete(result);
        PixelToUser(p0, a.x, a.y);
        PixelToUser(p1, b.x, b.y);
        m_inputState = 2;
    } else {
        VEC4 points[2] = {*p0, *p1};
        const int result = CollectPoints(points, 2, nullptr, [&](int entered) {
            if (entered == 1) MarkPoints(points, 1);
        });
        *p0 = points[0];
        *p1 = points[1];
        if (m_inputState < 2) return tracker_tools::incomplete(result);
    }
    geoxCalcCenterOfSegment(centre, p0, p1);
    ClearLayers(BMPX_LAYER_INPUT);
    DrawSegment(p0, p1, centre, BMPX_LAYER_INPUT);
    return Completed();
}

void CMouseTrackerFB::MarkPoints(const VEC4* points, int count)
{
    ClearLayers(BMPX_LAYER_INPUT);
    for (int i = 0; i < count; ++i)
        DrawPoint(&points[i], BMPX_LAYER_INPUT);
}

void CMouseTrackerFB::MarkLines(const VEC4* points, int entered, BOOL wholeImage)
{
    ClearLayers(BMPX_LAYER_INPUT);
    if (entered == 1) DrawPoint(&points[0], BMPX_LAYER_INPUT);
    if (entered >= 2) DrawLine(&points[0], &points[1], BMPX_LAYER_INPUT, wholeImage);
    if (entered == 3) DrawPoint(&points[2], BMPX_LAYER_INPUT);
}

int CMouseTrackerFB::CollectLines(VEC4 a[2], VEC4 b[2], const std::function<int(int, POINT*)>& tool, BOOL wholeImage)
{
    VEC4 points[4] = {a[0], a[1], b[0], b[1]};
    const int result = CollectPoints(points, 4, tool, [&](int entered) {
        // The first line is shown as soon as it is in, the second line's
        // start as a marker; both lines end in the caller's points as they
        // come, so that a later call goes on with them.
        MarkLines(points, entered, wholeImage);
        a[0] = points[0];
        a[1] = points[1];
        b[0] = points[2];
        b[1] = points[3];
    });
    return result;
}

int CMouseTrackerFB::GetCircle(VEC4 points[3], VEC4* centre, double* radius, int drag)
{
    double found = 0.0;
    if (drag) {
        double middle[2] = {0.0, 0.0}, a = 0.0, b = 0.0, angle = 0.0;
        const int result = mouGetArbitraryEllipse(middle, &a, &b, &angle, &g_circleFactorX, &g_circleFactorY,
            kCircleFlags | (IsCalibrated() ? tracker_tools::kCalibrated : 0));
        if (result != BMPX_INPUT_ENDED) return BMPX_INPUT_CANCELLED;
        found = a;
        // Three points on the circle, a third of a turn apart.
        const double angles[3] = {0.0, 2.0943951023931935, 4.188790204786387};
        for (int i = 0; i < 3; ++i) {
            const VEC4 pixel = tracker_tools::toPixel(std::cos(angles[i]) * a + middle[0],
                std::sin(angles[i]) * a + middle[1], g_circleFactorX, g_circleFactorY);
            ImageToUser(&points[i], &pixel);
        }
        const VEC4 pixel = tracker_tools::toPixel(middle[0], middle[1], g_circleFactorX, g_circleFactorY);
        ImageToUser(centre, &pixel);
        m_inputState = 3;
    } else {
        const int result = CollectPoints(points, 3, nullptr, [&](int entered) { MarkPoints(points, entered); });
        if (m_inputState < 3) return tracker_tools::incomplete(result);
        if (!geoxCalcCenterOfCircle(centre, &found, points)) return DropDegenerate();
    }
    if (radius != nullptr) *radius = found;
    ClearLayers(BMPX_LAYER_INPUT);
    DrawCircle(points, centre, found, BMPX_LAYER_INPUT);
    return Completed();
}

int CMouseTrackerFB::GetIntersection(VEC4 a[2], VEC4 b[2], VEC4* intersection, double t[2], int drag)
{
    if (drag) {
        m_inputState = 0;
        ClearLayers(BMPX_LAYER_INPUT);
        for (VEC4* line : {a, b}) {
            POINT from{0, 0}, to{0, 0};
            const int result = mouGetFullLine(&from, &to, -1, -1, kIntersectionLineFlags);
            if (result != BMPX_INPUT_COMPLETE) return tracker_tools::incomplete(result);
            PixelToUser(&line[0], from.x, from.y);
            PixelToUser(&line[1], to.x, to.y);
            DrawLine(&line[0], &line[1], BMPX_LAYER_INPUT, TRUE);
        }
        m_inputState = 4;
    } else {
        const int result = CollectLines(a, b, nullptr, TRUE);
        if (m_inputState < 4) return tracker_tools::incomplete(result);
    }
    if (!geoxCalcIntersectionOfLines(a, b, intersection, t, nullptr)) return DropDegenerate();
    ClearLayers(BMPX_LAYER_INPUT);
    DrawIntersection(a, b, intersection, t, BMPX_LAYER_INPUT);
    return Completed();
}

void CALLBACK CMouseTrackerFB::MapPointToUser(double* point, ULONG_PTR user, LONG)
{
    const VEC4 pixel{point[0], point[1], 0.0, 1.0};
    VEC4 mapped{};
    reinterpret_cast<const CMouseTrackerFB*>(user)->ImageToUser(&mapped, &pixel);
    point[0] = mapped.x;
    point[1] = mapped.y;
}

int CMouseTrackerFB::GetAngle(VEC4 a[2], VEC4 b[2], VEC4* vertex, double t[2], int drag)
{
    if (drag) {
        POINT tip{0, 0}, end1{0, 0}, end2{0, 0};
        double measured = DBL_MAX;
        {
            // The tool shows the angle in user coordinates while it runs.
            CKpxSetPointMapper mapper(&MapPointToUser, reinterpret_cast<ULONG_PTR>(this), 0);
            measured = mouGetAngle(&tip, &end1, &end2, 30, GetDrawColour(BMPX_LAYER_INPUT) & 0xFFFF, -1, 15,
                IsCounterClockwise() ? kAngleCounterClockwise : kAngleClockwise);
        }
        if (measured == DBL_MAX) return BMPX_INPUT_CANCELLED;
        PixelToUser(vertex, tip.x, tip.y);
        a[0] = b[0] = *vertex;
        PixelToUser(&a[1], end1.x, end1.y);
        PixelToUser(&b[1], end2.x, end2.y);
        t[0] = t[1] = 0.0;
        m_inputState = 4;
    } else {
        // The second point of each arm follows the mouse from the first.
        const auto tool = [&](int index, POINT* pixel) {
            return index == 0 || index == 2 ? ClickPoint(pixel) : FollowLine(index == 1 ? &a[0] : &b[0], pixel);
        };
        const int result = CollectLines(a, b, tool, FALSE);
        if (m_inputState < 4) return tracker_tools::incomplete(result);
        if (!geoxCalcIntersectionOfLines(a, b, vertex, t, nullptr)) return DropDegenerate();
    }
    ClearLayers(BMPX_LAYER_INPUT);
    DrawAngle(a, b, vertex, t, BMPX_LAYER_INPUT);
    return Completed();
}

int CMouseTrackerFB::GetPolar(VEC4* origin, VEC4* point, VEC4* reference, int drag)
{
    if (drag) {
        m_inputState = 0;
        POINT from{0, 0}, to{0, 0};
        const int result = mouGetFullLine(&from, &to, -1, -1, kCalibratedLineFlags);
        if (result != BMPX_INPUT_COMPLETE) return tracker_tools::incomplete(result);
        PixelToUser(origin, from.x, from.y);
        PixelToUser(point, to.x, to.y);
        m_inputState = 2;
    } else {
        VEC4 points[2] = {*origin, *point};
        const auto tool
            = [&](int index, POINT* pixel) { return index == 0 ? ClickPoint(pixel) : FollowLine(&points[0], pixel); };
        const int result = CollectPoints(points, 2, tool, [&](int entered) {
            if (entered == 1) MarkPoints(points, 1);
        });
        *origin = points[0];
        *point = points[1];
        if (m_inputState < 2) return tracker_tools::incomplete(result);
    }
    // The point on the x axis through the origin at the point's distance,
    // from which the angle is drawn.
    const double radius = std::sqrt((point->x - origin->x) * (point->x - origin->x)
        + (point->y - origin->y) * (point->y - origin->y) + (point->z - origin->z) * (point->z - origin->z));
    *reference = VEC4{origin->x + radius, origin->y, origin->z, 1.0};
    ClearLayers(BMPX_LAYER_INPUT);
    DrawPolar(origin, point, reference, BMPX_LAYER_INPUT);
    return Completed();
}
