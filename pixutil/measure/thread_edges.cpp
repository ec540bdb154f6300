// The fibre's edges: in each row the first column from either side that is
// brighter than 80 % of the fibre's brightness, the two edge curves repaired
// and smoothed by the line-width library's curve model, and the band that
// lies inside the fibre in every row.
#include "thread_measurement.h"

#include <kpx/averages.h>
#include <kpx/overlays.h>
#include <pfw/pfw.h>
#include <zylmath/image_arrays.h>
#include <zylmath/row_pointers.h>
#include <zylmath/zylmath.h>
#include <zylutil/messages.h>

#include <algorithm>
#include <numeric>

namespace {

constexpr DWORD kEdgeColour = 0x80000009;
constexpr int kAveragedRows = 10;
constexpr double kBrightShare = 0.8;

}  // namespace

// The brightest value of the middle half of the columns; 255 when the
// range cannot be had, -1 when its rows cannot be mapped.
double CBmpxThreadMeasurement::ReferenceMaximum() const
{
    const MAT_AREA middle{int32_t(m_width / 4), 0, int32_t(std::min(3 * m_width / 4, m_width - 1)),
                          int32_t(m_height - 1)};
    void** mapped = bmpMapRowPointersToROI(reinterpret_cast<void**>(m_rows), m_width, m_height, 1, &middle);
    if (mapped == nullptr)
        return -1.0;
    double minimum = 0.0, maximum = 0.0;
    const bool found = matGetRangeOfArray2v(mapped, kByteElements, 0, 0, 0, uint32_t(middle.right - middle.left + 1),
                                            m_height, &minimum, &maximum) == MAT_OK;
    bmpFreeMappedRowPointers(mapped);
    return found ? maximum : 255.0;
}

BOOL CBmpxThreadMeasurement::FindEdges()
{
    const double maximum = ReferenceMaximum();
    if (maximum < 0.0) {
        OutOfMemoryError();
        return FALSE;
    }
    const double limit = kBrightShare * maximum;
    std::vector<double> values(m_width);
    for (uint32_t y = 0; y < m_height; ++y) {
        if (bmpGetRowAverage(m_buffer, int(y), kAveragedRows, values.data()) < 0)
            continue;  // a gap, which the curve model fills
        for (uint32_t x = 0; x < m_width; ++x)
            if (values[x] > limit) {
                m_edges[y] = x;
                break;
            }
        for (uint32_t x = m_width - 1; x >= 1; --x)
            if (values[x] > limit) {
                m_edges[m_height + y] = x;
                break;
            }
    }
    std::vector<double> rows(m_height);
    std::iota(rows.begin(), rows.end(), 0.0);
    for (double* curve : {&m_edges[0], &m_edges[m_height]})
        pfwModelVerticalCurve(curve, rows.data(), m_height, 24, 32.0, 32.0, 0.0, 1, 1, 2);
    DrawEdges();

    m_innerLeft = 0;
    m_innerRight = m_width - 1;
    for (uint32_t y = 0; y < m_height; ++y) {
        m_innerLeft = uint32_t(std::max(int32_t(m_innerLeft), matRoundD(LeftEdge(y))));
        m_innerRight = uint32_t(std::max(0, std::min(int32_t(m_innerRight), matRoundD(RightEdge(y)))));
    }
    return TRUE;
}

void CBmpxThreadMeasurement::DrawEdges() const
{
    HOVRDC dc = ovrGetDC(m_buffer, kResultPlane, KPX_OVERLAY_ERASE);
    if (dc == nullptr)
        return;
    ovrSetColor(dc, kEdgeColour);
    for (uint32_t y = 1; y < m_height; ++y) {
        ovrLine(dc, matRoundD(LeftEdge(y - 1)), int(y - 1), matRoundD(LeftEdge(y)), int(y));
        ovrLine(dc, matRoundD(RightEdge(y - 1)), int(y - 1), matRoundD(RightEdge(y)), int(y));
    }
    ovrReleaseDC(dc);
}
