// The object tracer's search: edge distances along 36 rays per candidate.
#include "object_tracer_search.h"

#include <kpx/averages.h>
#include <kpx/buffers.h>
#include <kpx/overlays.h>
#include <pfw/pfw.h>
#include <zylmath/moments.h>
#include <zylmath/zylmath.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>

namespace pixutil {
namespace tracer_search_local {

constexpr int kRays = 36;
constexpr double kRayStepDegrees = 10.0;
// A candidate needs edges on at least this share of its rays ...
constexpr double kLeastEdgeShare = 0.6;
// ... at this mean distance.
constexpr double kLeastMeanDistance = 10.0;
// Samples next to the centre are not taken as edges.
constexpr int kFirstEdgeSample = 5;
constexpr uint16_t kSmoothingHalfWidth = 3;
constexpr uint8_t kMinimumMark = 0;
constexpr double kRising = 0.0000001;
constexpr int kOutlinePlane = 15;
constexpr DWORD kOutlineColour = 0x8000000A;

struct Edge {
    int distance;  // in samples
    POINT point;
};

bool inside(WORD buffer, int x, int y) {
    WORD width = 0, height = 0;
    bmpGetDimension(buffer, &width, &height);
    return x >= 0 && y >= 0 && x < width && y < height;
}

// The first local minimum (from sample 5 on) below the samples before it
// by more than `drop`: the edge of a bright object seen from inside.
std::optional<int> firstDrop(const std::vector<double>& values, const std::vector<uint8_t>& marks, double drop) {
    for (size_t i = kFirstEdgeSample; i < values.size(); ++i) {
        if (marks[i] != kMinimumMark) continue;
        size_t top = i;
        while (top > 0 && values[top - 1] + kRising > values[top]) --top;
        if (values[top] - values[i] > drop) return int(i);
    }
    return std::nullopt;
}

// The edge along the ray from (x, y) at `degrees`, pointing to the left of
// the image for 0 degrees and upwards for 90.
std::optional<Edge> edgeAlongRay(WORD buffer, int x, int y, double degrees, const TracerSearch& search) {
    const double radians = degrees * (1.0 / 360.0) * 6.28318530717958;
    const int endX = matRoundD(x - std::cos(radians) * search.rayLength);
    const int endY = matRoundD(y - std::sin(radians) * search.rayLength);
    if (!inside(buffer, x, y) || !inside(buffer, endX, endY)) return std::nullopt;
    try {
        const size_t capacity = size_t(std::max(std::abs(endX - x), std::abs(endY - y))) + 2;
        std::vector<double> values(capacity), smoothed(capacity);
        std::vector<POINT> positions(capacity);
        const int count = bmpGetLinesAverage(buffer, x, y, endX, endY, 1, 3, values.data(), positions.data());
        if (count <= 0) return std::nullopt;
        values.resize(size_t(count));
        smoothed.resize(size_t(count));
        matSavitzkyGolay(values.data(), uint32_t(count), smoothed.data(), kSmoothingHalfWidth, 0, 0);
        std::vector<uint8_t> marks(static_cast<size_t>(count));
        pfwFindMinMaxValues(smoothed.data(), marks.data(), uint32_t(count));
        const std::optional<int> edge = firstDrop(smoothed, marks, search.edgeDrop);
        if (!edge) return std::nullopt;
        return Edge{*edge, positions[size_t(*edge)]};
    } catch (const std::bad_alloc&) {
        return std::nullopt;  // a ray that cannot be measured has no edge
    }
}

struct Score {
    double spread;  // the standard deviation of the edge distances
    std::vector<POINT> outline;
};

std::optional<Score> scoreOf(WORD buffer, int x, int y, const TracerSearch& search) {
    CMatMomentEvaluator distances;
    std::vector<POINT> outline;
    for (int ray = 0; ray < kRays; ++ray) {
        const std::optional<Edge> edge = edgeAlongRay(buffer, x, y, ray * kRayStepDegrees, search);
        if (!edge) continue;
        distances.AddValue(edge->distance);
        outline.push_back(edge->point);
    }
    if (distances.GetCount() < kLeastEdgeShare * kRays || distances.GetMean() < kLeastMeanDistance) return std::nullopt;
    return Score{distances.GetStdDev(), std::move(outline)};
}

}  // namespace tracer_search_local

using namespace tracer_search_local;

std::optional<TracedObject> findRoundObject(WORD buffer, POINT centre, const TracerSearch& search) {
    std::optional<TracedObject> best;
    double bestSpread = 0.0;
    const int halfWidth = search.windowWidth / 2, halfHeight = search.windowHeight / 2;
    for (int y = centre.y - halfHeight; y < centre.y + halfHeight; ++y) {
        for (int x = centre.x - halfWidth; x < centre.x + halfWidth; ++x) {
            std::optional<Score> score = scoreOf(buffer, x, y, search);
            // On equal spreads the candidate scanned first stays.
            if (!score || (best && score->spread >= bestSpread)) continue;
            bestSpread = score->spread;
            best = TracedObject{POINT{x, y}, std::move(score->outline)};
        }
    }
    return best;
}

void drawOutline(WORD buffer, const std::vector<POINT>& outline) {
    HOVRDC context = ovrGetDC(buffer, kOutlinePlane, KPX_OVERLAY_ERASE);
    if (context == nullptr) return;
    ovrSetColor(context, kOutlineColour);
    // Each edge point joined to the next; the outline stays open.
    if (!outline.empty()) ovrMoveTo(context, outline.front().x, outline.front().y);
    for (size_t i = 1; i < outline.size(); ++i) ovrLineTo(context, outline[i].x, outline[i].y);
    ovrDrawView(context, 0, 1);
    ovrReleaseDC(context);
}

}  // namespace pixutil
