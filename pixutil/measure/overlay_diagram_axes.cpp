// The overlay diagram's axes: where they cross, their ticks and labels.
#include <pixutil/overlay_diagram.h>

#include <kpx/overlays.h>
#include <zylmath/zylmath.h>

#include <algorithm>
#include <cmath>

#include "overlay_diagram_labels.h"

namespace {

using pixutil::diagram::FirstTickIndex;
using pixutil::diagram::FormatLabel;
using pixutil::diagram::kLabelSize;
using pixutil::diagram::LabelDecimals;

// Labels get up to this many decimals beyond the step's leading zeros.
constexpr int kExtraDigits = 3;

HOVRDC Context(void* overlayContext)
{
    return static_cast<HOVRDC>(overlayContext);
}

SIZE TextExtent(void* overlayContext, const char* text)
{
    SIZE size{};
    // A text that cannot be measured counts as 0 by 0, so it adds nothing to a largest extent.
    if (!ovrGetTextExtent(Context(overlayContext), text, &size))
        size = SIZE{};
    return size;
}

// The offset in pixels of tick `index` from the start of the axis.
int TickOffset(const tagBMPX_DIAGRAM_AXIS& axis, long long index)
{
    // Ticks before the minimum give negative offsets, which the walks skip. With minimum 0.5, step
    // 0.5 and scale 100, index 3 lies at 100 pixels.
    return matRoundD((double(index) * axis.labelStep - axis.minimum) * axis.scale);
}

// The largest extent of the labels from the first tick index up to and
// including the first tick beyond the maximum, written with the decimals
// of their own step.
SIZE LargestLabel(void* overlayContext, const tagBMPX_DIAGRAM_AXIS& axis)
{
    const int decimals = LabelDecimals(axis.labelStep, kExtraDigits);
    SIZE largest{};
    char text[kLabelSize];
    // The walk starts before the minimum and tests for the end after measuring, so the result
    // covers a little more than the visible labels. For 0 to 10 in steps of 5 it measures -10 to
    // 15.
    for (long long i = FirstTickIndex(axis.minimum, axis.labelStep);; ++i) {
        const double value = double(i) * axis.labelStep;
        FormatLabel(text, value, decimals);
        const SIZE size = TextExtent(overlayContext, text);
        largest.cx = std::max(largest.cx, size.cx);
        largest.cy = std::max(largest.cy, size.cy);
        if (value > axis.maximum)
            return largest;
    }
}

// Every how many ticks a label goes so that labels lie at least `spacing`
// pixels apart: an even number when more than one.
long long LabelInterval(const tagBMPX_DIAGRAM_AXIS& axis, double spacing)
{
    // Must be above zero, or the last loop below would not end.
    const double tickPixels = axis.labelStep * axis.scale;
    if (!(spacing > 0.0))
        return 1;
    // With ticks 20 pixels apart and a spacing of 50, the quotient 2.5 becomes 3, and the odd 3
    // becomes 4. The two loops that follow correct a quotient that rounding has put one too high
    // or too low.
    long long k = std::max(1LL, static_cast<long long>(std::ceil(spacing / tickPixels)));
    while (k > 1 && double(k - 1) * tickPixels >= spacing)
        --k;
    while (double(k) * tickPixels < spacing)
        ++k;
    return k > 1 && k % 2 != 0 ? k + 1 : k;
}

}  // namespace

// Finds the largest label among the ticks whose rounded offset lies from 0 to lengthPixels. Both
// extents stay 0 if there is no such tick. Step and scale must be positive, since the walk ends
// only when an offset passes the length.
BOOL CBmpxOverlayDiagram::MeasureLabels(void* overlayContext, double minimum, double step, double scale,
                                        int lengthPixels, LONG* width, LONG* height)
{
    const int decimals = LabelDecimals(step, kExtraDigits);
    *width = 0;
    *height = 0;
    char text[kLabelSize];
    for (long long i = FirstTickIndex(minimum, step);; ++i) {
        const int offset = matRoundD((double(i) * step - minimum) * scale);
        if (offset < 0)
            continue;
        if (offset > lengthPixels)
            return TRUE;
        FormatLabel(text, double(i) * step, decimals);
        const SIZE size = TextExtent(overlayContext, text);
        *width = std::max(*width, size.cx);
        *height = std::max(*height, size.cy);
    }
}

// Takes the leftmost tick in the frame that leaves room for the y axis' tick marks and labels on
// its left, so m_y.labelWidth must be measured first. Fails when no tick qualifies.
BOOL CBmpxOverlayDiagram::CalcOriginX()
{
    if (m_flags & BMPX_DIAGRAM_NO_Y_AXIS) {
        m_originX = m_frame.left;
        return TRUE;
    }
    for (long long i = FirstTickIndex(m_x.minimum, m_x.labelStep);; ++i) {
        const LONG x = TickOffset(m_x, i) + m_frame.left;
        if (x < m_frame.left)
            continue;
        if (x > m_frame.right)
            return FALSE;
        // With tick length 5 and label width 30, a tick at x = 20 is passed over (-15) and one at
        // x = 60 is taken (25).
        if (x - m_tickLength - m_y.labelWidth > 0) {
            m_originX = x;
            return TRUE;
        }
    }
}

BOOL CBmpxOverlayDiagram::CalcOriginY()
{
    if (m_flags & BMPX_DIAGRAM_NO_Y_AXIS) {
        m_originY = m_frame.bottom;
        return TRUE;
    }
    // Pixel rows count downwards, so the walk climbs from the frame's bottom to its top and takes
    // the lowest tick with room below it for the x axis' marks and labels.
    for (long long i = FirstTickIndex(m_y.minimum, m_y.labelStep);; ++i) {
        const LONG y = m_frame.bottom - TickOffset(m_y, i);
        if (y > m_frame.bottom)
            continue;
        if (y < m_frame.top)
            return FALSE;
        // In an image 480 high, with tick length 5 and label height 16, y = 470 reaches 491 and is
        // rejected, while y = 440 reaches 461 and fits.
        if (y + m_tickLength + m_x.labelHeight < m_imageHeight) {
            m_originY = y;
            return TRUE;
        }
    }
}

// Measures the labels, places the crossing, then draws each axis that is not switched off.
// InitDiagram has to come first for ranges, steps and scales, and the titles come afterwards, as
// they are placed by the label edges set here.
BOOL CBmpxOverlayDiagram::DrawAxis(void* overlayContext)
{
    HOVRDC dc = Context(overlayContext);
    MeasureLabels(overlayContext, m_x.minimum, m_x.labelStep, m_x.scale, m_frame.right - m_frame.left, &m_x.labelWidth,
                  &m_x.labelHeight);
    MeasureLabels(overlayContext, m_y.minimum, m_y.labelStep, m_y.scale, m_frame.bottom - m_frame.top, &m_y.labelWidth,
                  &m_y.labelHeight);
    // Each origin depends on the label extent of the other axis, hence the measuring above.
    // Nothing has been drawn yet when this fails.
    if (!CalcOriginX() || !CalcOriginY())
        return FALSE;
    char text[kLabelSize];

    if (!(m_flags & BMPX_DIAGRAM_NO_X_AXIS)) {
        ovrMoveTo(dc, m_frame.left, m_originY);
        ovrLineTo(dc, m_frame.right, m_originY);
        const double spacing = 3.0 * TextExtent(overlayContext, "-").cx + LargestLabel(overlayContext, m_x).cx;
        const long long interval = LabelInterval(m_x, spacing);
        // The decimals follow the distance between labels, not between ticks: step 0.25 with a
        // label at every second tick needs one decimal (0.5), not two.
        const int decimals = LabelDecimals(double(interval) * m_x.labelStep, kExtraDigits);
        for (long long i = FirstTickIndex(m_x.minimum, m_x.labelStep);; ++i) {
            const LONG x = TickOffset(m_x, i) + m_frame.left;
            if (x < m_frame.left)
                continue;
            if (x > m_frame.right)
                break;
            ovrMoveTo(dc, x, m_originY);
            ovrLineTo(dc, x, m_originY + m_tickLength);
            // Counting from index zero keeps the labels on round multiples wherever the range
            // starts; step 5 and interval 2 label 0, 10, 20.
            if (i % interval != 0)
                continue;
            FormatLabel(text, double(i) * m_x.labelStep, decimals);
            // This is the class's own TextOutA, which leaves out a label that would collide; the
            // tick mark stays.
            TextOutA(overlayContext, x - TextExtent(overlayContext, text).cx / 2, m_originY + m_tickLength, text);
            // SetTitleX puts its text at this height, just below the labels.
            m_x.labelEdge = m_originY + m_tickLength + m_x.labelHeight;
        }
    }

    if (!(m_flags & BMPX_DIAGRAM_NO_Y_AXIS)) {
        ovrMoveTo(dc, m_originX, m_frame.top);
        ovrLineTo(dc, m_originX, m_frame.bottom);
        // Labels stand above one another here, so the height counts, with half a text height as
        // the gap.
        const double spacing = TextExtent(overlayContext, "E").cy / 2 + LargestLabel(overlayContext, m_y).cy;
        const long long interval = LabelInterval(m_y, spacing);
        const int decimals = LabelDecimals(double(interval) * m_y.labelStep, kExtraDigits);
        for (long long i = FirstTickIndex(m_y.minimum, m_y.labelStep);; ++i) {
            const LONG y = m_frame.bottom - TickOffset(m_y, i);
            if (y > m_frame.bottom)
                continue;
            if (y < m_frame.top)
                break;
            ovrMoveTo(dc, m_originX, y);
            ovrLineTo(dc, m_originX - m_tickLength, y);
            if (i % interval != 0)
                continue;
            FormatLabel(text, double(i) * m_y.labelStep, decimals);
            const SIZE size = TextExtent(overlayContext, text);
            // The label ends where the tick mark ends and is centred on it vertically.
            TextOutA(overlayContext, m_originX - m_tickLength - size.cx, y - size.cy / 2, text);
            // Based on the widest label, so that the stacked titles start at the left edge of the
            // whole label column.
            m_y.labelEdge = m_originX - m_tickLength - m_y.labelWidth;
        }
    }
    return TRUE;
}
