// The profile line: its interactive input and the profile sampled along it.
#include "profile_controller.h"

#include <kpx/averages.h>
#include <kpx/buffers.h>
#include <kpx/mouse.h>
#include <win/global_ptr.h>
#include <zylbase/image_properties.h>
#include <zylmath/geometry2d.h>
#include <zylmath/zylmath.h>
#include <zylutil/messages.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// Mouse tool flags of the free line: a full-width line tool, restricted
// to one direction, or to the direction the drag runs more.
constexpr DWORD kFullLineTool = 0x600000;
constexpr DWORD kFullLineHorizontal = 0x8000000;
constexpr DWORD kFullLineVertical = 0x10000000;
constexpr DWORD kFullLineOrthogonal = 0x4000000;

bool sameEnds(const BMPX_PROFILE_ENDS& line) { return line.x1 == line.x2 && line.y1 == line.y2; }

// The end with the smaller x first; for equal x the one with the smaller y.
BMPX_PROFILE_ENDS orderedLine(POINT a, POINT b) {
    if (b.x < a.x || (b.x == a.x && b.y < a.y)) std::swap(a, b);
    return BMPX_PROFILE_ENDS{int32_t(a.x), int32_t(a.y), int32_t(b.x), int32_t(b.y)};
}

}  // namespace

int32_t CProfileMeasController::DefineProfileLine() {
    const BMPX_PROFILE_ENDS keptLine = m_userLine;
    const int32_t keptOffset = m_offset;
    EraseOverlayLayer(m_image, 7);
    ResetProfileLine();
    ResetFlanks();
    FreeProfile();
    ShowImage(m_image);
    WORD width = 0, height = 0;
    bmpGetDimension(m_image, &width, &height);

    const uint32_t direction = GetLineDirection();
    const bool wholeRow = direction == BMPX_PROFILE_LINE && GetMaximize() && !GetOrthogonal();
    const bool wholeColumn = direction == BMPX_PROFILE_COLUMN && GetMaximize() && !GetOrthogonal();
    int result = 0;
    for (;;) {
        POINT start{}, end{};
        if (wholeRow) {
            int row = 0;
            result = mouGetRow(&row);
            start = POINT{0, row};
            end = POINT{LONG(width) - 1, row};
        } else if (wholeColumn) {
            int column = 0;
            result = mouGetCol(&column);
            start = POINT{column, 0};
            end = POINT{column, LONG(height) - 1};
        } else {
            DWORD mode = kFullLineTool;
            if (direction == BMPX_PROFILE_LINE) mode += kFullLineHorizontal;
            if (direction == BMPX_PROFILE_COLUMN) mode += kFullLineVertical;
            if (GetOrthogonal()) mode += kFullLineOrthogonal;
            result = mouGetFullLine(&start, &end, -1, -1, mode);
        }
        if (result != KPX_MOUSE_LEFT) break;
        const BMPX_PROFILE_ENDS line = orderedLine(start, end);
        if (sameEnds(line)) continue;
        ResetProfileLine();
        m_userLine = line;
        if (ComputeProfile() == 0) MessageBeep(0);
        DrawProfileLine();
    }
    if (result == KPX_MOUSE_MIDDLE || m_userLine.x1 < 0 || m_count == 0) {
        m_userLine = keptLine;
        m_offset = keptOffset;
        if (ComputeProfile() == 0) MessageBeep(0);
        DrawProfileLine();
    }
    BuildProfileImage();
    DrawProfileDiagram();
    return result == KPX_MOUSE_RIGHT ? 1 : 0;
}

int32_t CProfileMeasController::ComputeProfile() {
    const int W = imgGetWidth(m_image);
    const int H = imgGetHeight(m_image);
    const double D = std::sqrt(double(W) * W + double(H) * H);
    if (sameEnds(m_userLine)) {
        FreeProfile();
        ResetProfileLine();
        ResetFlanks();
        return 0;
    }
    const double dx = m_userLine.x2 - m_userLine.x1;
    const double dy = m_userLine.y2 - m_userLine.y1;
    const double L = std::sqrt(dx * dx + dy * dy);
    const double ux = dx / L, uy = dy / L;
    // The offset moves the line at right angles: (-uy, ux) turns the
    // line's direction towards +y (downwards on the screen).
    const double ox = m_offset * -uy, oy = m_offset * ux;
    double x1 = m_userLine.x1 + ox, y1 = m_userLine.y1 + oy;
    double x2 = m_userLine.x2 + ox, y2 = m_userLine.y2 + oy;
    if (GetMaximize()) {
        x1 -= D * ux;
        y1 -= D * uy;
        x2 += D * ux;
        y2 += D * uy;
    }
    MAT_POINT start{matRoundD(x1), matRoundD(y1)};
    MAT_POINT end{matRoundD(x2), matRoundD(y2)};
    const MAT_AREA image{0, 0, W - 1, H - 1};
    // Outside the image or down to one pixel: the earlier profile stays.
    if (matClipLine(&image, &start, &end) == 0) return 0;
    if (start.x == end.x && start.y == end.y) return 0;
    m_profileLine = BMPX_PROFILE_ENDS{start.x, start.y, end.x, end.y};

    FreeProfile();
    const uint32_t n = uint32_t(std::max(std::abs(end.x - start.x), std::abs(end.y - start.y))) + 1;
    const size_t bytes = n * (sizeof(POINT) + 3 * sizeof(double));
    m_block = GlobalAllocPtr(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
    if (m_block == nullptr) {
        OutOfMemoryError();
        return 0;
    }
    // Doubles first: every array stays aligned whatever the size of a POINT.
    m_values = static_cast<double*>(m_block);
    m_scratch = m_values + n;
    m_positions = m_scratch + n;
    m_points = reinterpret_cast<POINT*>(m_positions + n);
    m_count = n;
    matGetLine(start.x, start.y, end.x, end.y, m_points, int(n));
    for (uint32_t i = 0; i < n; ++i) m_positions[i] = double(i);

    const POINT first{start.x, start.y}, last{end.x, end.y};
    double minimum = 0.0, maximum = 0.0;
    if (bmpGetInterpolatedLinesAverage(m_image, &first, &last, int(m_rowAverage), 1, m_values, int(n)) == 0 ||
        matGetRange(m_values, n, &minimum, &maximum, nullptr) != MAT_OK || std::fabs(maximum - minimum) < 1e-20) {
        // No values or a flat profile: nothing to measure along this line.
        FreeProfile();
        ResetProfileLine();
        ResetFlanks();
        return 0;
    }
    // A filter that refuses its arguments leaves the values as they are.
    if (m_columnAverage > 1 && matMeanEnvelope(m_values, n, m_scratch, 3, int32_t(m_columnAverage - 1)) == MAT_OK)
        std::memcpy(m_values, m_scratch, n * sizeof(double));
    std::fill_n(m_scratch, n, 0.0);
    if (GetSmoothing() == BMPX_PROFILE_SMOOTHING_ON && matSavitzkyGolay(m_values, n, m_scratch, 3, 0, 0) == MAT_OK)
        std::memcpy(m_values, m_scratch, n * sizeof(double));
    std::fill_n(m_scratch, n, 0.0);
    return 1;
}

int32_t CProfileMeasController::RecomputeProfile(BOOL rebuildImage) {
    if (sameEnds(m_userLine) || ComputeProfile() == 0) return 0;
    // The measured image shows the line where the profile now lies (an
    // offset or maximize moves it).
    DrawProfileLine();
    if (rebuildImage) BuildProfileImage();
    DrawProfileDiagram();
    return 1;
}
