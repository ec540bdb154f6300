// The tracing: from its start each thread is followed in both directions by
// steps along arcs ahead of it, each step going to the deepest-enough
// valley nearest straight ahead, until the arc leaves the fibre or finds no
// valley. The calibrated length of the steps well inside the fibre is the
// thread's length.
#include "thread_measurement.h"
#include "thread_valleys.h"

#include <kpx/overlays.h>
#include <kpx/views.h>
#include <zylbase/image_properties.h>
#include <zylmath/matrix4.h>
#include <zylmath/moments.h>
#include <zylmath/transform_point.h>
#include <zylmath/zylmath.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace {

constexpr double kHalfArc = 5.0 * std::numbers::pi / 6.0;
constexpr double kFirstRadius = 8.0;
constexpr double kRadiusLimit = 30.0;
constexpr double kDepthShares[] = {1.0, 0.95, 0.90, 0.85, 0.80};
constexpr int kLookAheadPlane = 15;
constexpr DWORD kPathColour = 0x8000000C;
constexpr DWORD kLookAheadColour = 0x80000009;
constexpr uint32_t kBilinear = 2;
constexpr UINT kRepaintEverything = 0x2f;

}  // namespace

bool CBmpxThreadMeasurement::InsideFibre(const Point& point) const
{
    // The row is checked before the edges of that row are read.
    if (!(point.y >= 0.0 && point.y <= double(m_height) - 1.0))
        return false;
    const auto row = uint32_t(matRoundD(point.y));
    return LeftEdge(row) <= point.x && point.x <= RightEdge(row) && point.x >= 0.0 && point.x <= double(m_width) - 1.0;
}

double CBmpxThreadMeasurement::ColumnDeviation(int column) const
{
    CMatMomentEvaluator moments;
    for (uint32_t y = 0; y < m_height; ++y)
        moments.AddValue(m_rows[y][column]);
    return moments.GetStdDev();
}

CBmpxThreadMeasurement::Step CBmpxThreadMeasurement::TraceStep(Point* point, double* direction, double radius)
{
    const int half = matRoundD(radius * kHalfArc);
    const double step = kHalfArc / half;
    double identity[16];
    matLoadIdentityMatrix4(identity);
    CMatAffineTransformPoint image;
    image.InitTransformation(reinterpret_cast<void**>(m_rows), m_width, m_height, kByteElements, identity, kBilinear);
    std::vector<double> arc(size_t(2 * half + 1));
    for (int j = 0; j <= 2 * half; ++j) {
        const double angle = *direction + (j - half) * step;
        const Point sample{point->x + radius * std::cos(angle), point->y + radius * std::sin(angle)};
        if (!InsideFibre(sample) || image.Transform(sample.x, sample.y, &arc[size_t(j)], nullptr) == 0)
            return Step::Outside;
    }
    const pixutil::SmoothedProfile profile = pixutil::smoothProfile(arc);
    const double deviation = ColumnDeviation(std::clamp(matRoundD(point->x), 0, int(m_width) - 1));
    for (double share : kDepthShares)
        for (int i = 0; i <= half; ++i)
            for (int j : {half + i, half - i}) {
                if (profile.map[size_t(j)] != pixutil::kProfileMinimum ||
                    !(pixutil::valleyDepth(profile, j, -1) > deviation * m_sensitivity * share))
                    continue;
                const double angle = *direction + (j - half) * step;
                const Point to{point->x + radius * std::cos(angle), point->y + radius * std::sin(angle)};
                const double heading = std::atan2(to.y - point->y, to.x - point->x);
                DrawStep(*point, to, heading, radius);
                *point = to;
                *direction = heading;
                return Step::Found;
            }
    return Step::NoValley;
}

void CBmpxThreadMeasurement::DrawStep(const Point& from, const Point& to, double direction, double radius) const
{
    if (HOVRDC dc = ovrGetDC(m_buffer, kResultPlane, 0)) {
        ovrSetColor(dc, kPathColour);
        ovrMoveTo(dc, matRoundD(from.x), matRoundD(from.y));
        ovrLineTo(dc, matRoundD(to.x), matRoundD(to.y));
        if (m_redraw)
            ovrDrawView(dc, 0, 1);
        ovrReleaseDC(dc);
    }
    if (HOVRDC dc = ovrGetDC(m_buffer, kLookAheadPlane, KPX_OVERLAY_ERASE)) {
        ovrSetColor(dc, kLookAheadColour);
        ovrMoveTo(dc, matRoundD(to.x), matRoundD(to.y));
        ovrLineTo(dc, matRoundD(to.x + 3.0 * radius * std::cos(direction)),
                  matRoundD(to.y + 3.0 * radius * std::sin(direction)));
        if (m_redraw)
            ovrDrawView(dc, 0, 1);
        ovrReleaseDC(dc);
    }
    if (m_redraw) {
        viewInvalidate(0, kRepaintEverything, 0);
        viewUpdate(0);
    }
}

// Follows one thread from its start, forward along its angle or backward
// against it; the calibrated length counted, the last point reached and
// the topmost row passed in the left quarter of the image.
double CBmpxThreadMeasurement::Trace(int thread, bool forward, Point* end, int* topRow)
{
    const double scaleX = imgGetScaleX(m_buffer), scaleY = imgGetScaleY(m_buffer);
    Point point{double(m_starts[size_t(thread)].x), double(m_starts[size_t(thread)].y)};
    double direction = m_angles[size_t(thread)] + (forward ? 0.0 : std::numbers::pi);
    double length = 0.0;
    // Each step covers 8 pixels or more, so width + height steps cross the
    // image several times over: a trace that long goes round in circles
    // (a thread that closes on itself) and ends there.
    const uint32_t mostSteps = m_width + m_height;
    for (uint32_t steps = 0; steps < mostSteps; ++steps) {
        const Point from = point;
        Step step = Step::NoValley;
        for (double radius = kFirstRadius; radius < kRadiusLimit && step == Step::NoValley; radius += 1.0)
            step = TraceStep(&point, &direction, radius);
        if (step != Step::Found)
            break;
        const bool counted =
            forward ? point.x < double(m_innerRight) - kBandMargin : point.x > double(m_innerLeft) + kBandMargin;
        if (counted)
            length += std::hypot((point.x - from.x) * scaleX, (point.y - from.y) * scaleY);
        if (point.x < m_width / 4.0)
            *topRow = std::min(*topRow, matRoundD(point.y));
    }
    *end = point;
    return length;
}

BOOL CBmpxThreadMeasurement::TraceThreads()
{
    for (int t = 0; t < m_threadCount; ++t) {
        int topRow = int(m_height);
        Point end{};
        m_lengths[size_t(t)] = Trace(t, true, &end, &topRow);
        m_lengths[size_t(t)] += Trace(t, false, &end, &topRow);
        DrawLength(t, end, topRow);
    }
    return TRUE;
}

void CBmpxThreadMeasurement::DrawLength(int thread, const Point& at, int topRow) const
{
    char text[160];
    std::snprintf(text, sizeof text, "Length of thread %d: %lf %s", thread + 1, m_lengths[size_t(thread)],
                  imgGetUnitXString(m_buffer));
    DrawLabel(text, matRoundD(at.x), topRow - 10, 0.0, 1);
}
