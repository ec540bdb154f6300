// The thread search: in each column inside the fibre the valleys of the
// smoothed column profile that are deep against the column's spread; a
// thread is a chain of such valleys that persists, without jumps, over 32
// neighbouring columns. Each thread starts at the chain's first point in
// the direction of the line fitted through its points.
#include "thread_measurement.h"
#include "thread_valleys.h"
#include "wait_cursor.h"

#include <zylmath/moments.h>
#include <zylmath/pair_statistics.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int kChainColumns = 32;
constexpr int kLargestJump = 5;
constexpr double kDepthFactor = 3.0;

using Tracks = std::array<std::array<POINT, kChainColumns>, CBmpxThreadMeasurement::kMaxThreads>;

bool complete(const std::array<POINT, kChainColumns>& track)
{
    for (const POINT& point : track)
        if (point.x == 0)
            return false;
    return true;
}

}  // namespace

std::vector<double> CBmpxThreadMeasurement::Column(int column) const
{
    std::vector<double> values(m_height);
    for (uint32_t y = 0; y < m_height; ++y)
        values[y] = m_rows[y][column];
    return values;
}

BOOL CBmpxThreadMeasurement::FindThreads()
{
    pixutil::WaitCursor wait;
    Tracks tracks{};
    int chained = 0;  // columns in the current chain
    const int halfValley = int(m_valleyWidth / 2);
    const int lastColumn = std::min(int(m_innerRight), int(m_width) - 1);
    for (int column = int(m_innerLeft) + kBandMargin; column <= lastColumn && chained < kChainColumns; ++column) {
        const pixutil::SmoothedProfile profile = pixutil::smoothProfile(Column(column));
        CMatMomentEvaluator moments;
        for (double value : profile.values)
            moments.AddValue(value);
        const double needed = moments.GetStdDev() * m_sensitivity * kDepthFactor;
        int found = 0;
        bool broken = false;
        for (int row = 0; row < int(m_height) && found < kMaxThreads && !broken; ++row) {
            if (profile.map[size_t(row)] != pixutil::kProfileMinimum || row < halfValley ||
                row >= int(m_height) - halfValley)
                continue;
            if (!(needed < pixutil::valleyDepth(profile, row, int(m_valleyWidth))))
                continue;
            if (chained >= 1 && std::abs(tracks[size_t(found)][size_t(chained - 1)].y - row) >= kLargestJump) {
                broken = true;
                continue;
            }
            tracks[size_t(found)][size_t(chained)] = POINT{column, row};
            ++found;
        }
        if (broken || found == 0) {
            tracks = {};
            chained = 0;
            continue;
        }
        ++chained;
    }
    if (chained < kChainColumns)
        return FALSE;

    m_threadCount = 0;
    while (m_threadCount < kMaxThreads && complete(tracks[size_t(m_threadCount)]))
        ++m_threadCount;
    for (int t = 0; t < m_threadCount; ++t) {
        CMatRegressionLine line(DBL_MAX);
        for (const POINT& point : tracks[size_t(t)])
            line.AddValue(point.x, point.y);
        double slope = 0.0;
        line.CalcRegressionLine(&slope, nullptr);
        m_starts[size_t(t)] = tracks[size_t(t)][0];
        m_angles[size_t(t)] = std::atan(slope / 1.0);
    }
    return TRUE;
}
