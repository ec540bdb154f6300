// The overlay diagram's set-up: frame, ranges, label steps and scales, and
// the mapping between values and overlay pixels.
#include <pixutil/overlay_diagram.h>

#include <kpx/buffers.h>
#include <zylbase/image_properties.h>
#include <zylmath/geometry2d.h>
#include <zylmath/zylmath.h>
#include <zylutil/messages.h>

#include <cmath>

#include "overlay_diagram_labels.h"

namespace {

// Below this a range counts as empty: one pixel per unit, ticks a unit apart.
constexpr double kEmptyRange = 1e-30;
// The most label steps a range is divided into, and the fewest.
constexpr uint32_t kMostSteps = 20;
constexpr uint32_t kFewestSteps = 2;
// Tick indices from zero beyond this cannot be told apart in a double.
constexpr double kMostTickIndex = 1e15;

bool IsEmptyRange(double minimum, double maximum)
{
    return std::fabs(maximum - minimum) < kEmptyRange;
}

// The label step of an axis, widening its stored range to whole steps
// when `widen` is set.
double SetLabelStep(tagBMPX_DIAGRAM_AXIS& axis, bool widen)
{
    if (IsEmptyRange(axis.minimum, axis.maximum))
        return 1.0;
    double* low = widen ? &axis.minimum : nullptr;
    double* high = widen ? &axis.maximum : nullptr;
    return matCalcLabsLinear(axis.minimum, axis.maximum, kMostSteps, kFewestSteps, low, high);
}

double AxisScale(const tagBMPX_DIAGRAM_AXIS& axis, LONG pixels)
{
    if (IsEmptyRange(axis.minimum, axis.maximum))
        return 1.0;
    return double(pixels) / (axis.maximum - axis.minimum);
}

// Whether the ticks of the axis can be walked: a finite, ordered range and
// tick indices that a double still counts one by one.
bool IsCountable(const tagBMPX_DIAGRAM_AXIS& axis)
{
    return axis.labelStep > 0.0 && std::isfinite(axis.labelStep) &&
           std::fabs(axis.minimum / axis.labelStep) < kMostTickIndex &&
           std::fabs(axis.maximum / axis.labelStep) < kMostTickIndex;
}

bool IsOrderedRange(double minimum, double maximum)
{
    return std::isfinite(minimum) && std::isfinite(maximum) && minimum <= maximum;
}

// Shrinks the frame around its middle so that both axes get one scale; a
// frame without width or height, or an empty range, has no aspect to keep.
void KeepAspect(RECT& frame, double xRange, double yRange)
{
    const LONG w = frame.right - frame.left;
    const LONG h = frame.bottom - frame.top;
    if (w <= 0 || h <= 0 || xRange < kEmptyRange || yRange < kEmptyRange)
        return;
    const double ratio = yRange / xRange;
    if (ratio < double(h) / double(w)) {
        const LONG middle = (frame.top + frame.bottom) / 2;
        const LONG half = (matRoundD(w * ratio) + 1) / 2;
        frame.top = middle - half;
        frame.bottom = middle + half;
    } else {
        const LONG middle = (frame.left + frame.right) / 2;
        const LONG half = (matRoundD(h / ratio) + 1) / 2;
        frame.left = middle - half;
        frame.right = middle + half;
    }
}

}  // namespace

CBmpxOverlayDiagram::CBmpxOverlayDiagram()
{
    m_x.labelEdge = -1;
    m_y.labelEdge = -1;
}

CBmpxOverlayDiagram::~CBmpxOverlayDiagram()
{
    WEM_FreeStorage(&m_labels);
}

BOOL CBmpxOverlayDiagram::ComputeFrameRect(WORD imageBuffer, RECT* frame, int marginXPercent, int marginYPercent)
{
    if (bmpGetType(imageBuffer) == 0 || frame == nullptr)
        return FALSE;
    const int width = imgGetWidth(imageBuffer);
    const int height = imgGetHeight(imageBuffer);
    frame->left = matRoundD(width * marginXPercent * 0.01);
    frame->top = matRoundD(height * marginYPercent * 0.01);
    frame->right = width - frame->left - 1;
    frame->bottom = height - frame->top - 1;
    return TRUE;
}

BOOL CBmpxOverlayDiagram::InitDiagram(WORD imageBuffer, double xMin, double xMax, double yMin, double yMax, RECT* frame,
                                      ULONG flags)
{
    // The tick walks only end on ordered, finite ranges and frames that
    // have at least one pixel.
    if (frame == nullptr || frame->right < frame->left || frame->bottom < frame->top || !IsOrderedRange(xMin, xMax) ||
        !IsOrderedRange(yMin, yMax))
        return FALSE;
    tagBMPX_DIAGRAM_AXIS x = m_x, y = m_y;
    x.minimum = xMin;
    x.maximum = xMax;
    y.minimum = yMin;
    y.maximum = yMax;
    x.labelStep = SetLabelStep(x, (flags & BMPX_DIAGRAM_ROUND_X) != 0);
    y.labelStep = SetLabelStep(y, (flags & BMPX_DIAGRAM_ROUND_Y) != 0);
    if (!IsCountable(x) || !IsCountable(y))
        return FALSE;

    m_imageWidth = imgGetWidth(imageBuffer);
    m_imageHeight = imgGetHeight(imageBuffer);
    m_flags = flags;
    if (flags & BMPX_DIAGRAM_SAME_SCALE)
        KeepAspect(*frame, xMax - xMin, yMax - yMin);
    m_frame = *frame;
    x.scale = AxisScale(x, m_frame.right - m_frame.left + 1);
    y.scale = AxisScale(y, m_frame.bottom - m_frame.top + 1);
    m_x = x;
    m_y = y;

    if (WEM_GetStorage(&m_labels, 64, 1, 0xFFFF0000) != WEM_OK) {
        OutOfMemoryError();
        return FALSE;
    }
    return TRUE;
}

BOOL CBmpxOverlayDiagram::MapValueToDiagram(double x, double y, int* px, int* py)
{
    if (px != nullptr)
        *px = matRoundD((x - m_x.minimum) * m_x.scale) + m_frame.left;
    if (py != nullptr)
        *py = m_frame.bottom - matRoundD((y - m_y.minimum) * m_y.scale);
    return TRUE;
}

BOOL CBmpxOverlayDiagram::MapValueToDiagram(double x, double y, double* px, double* py)
{
    if (px != nullptr)
        *px = (x - m_x.minimum) * m_x.scale + m_frame.left;
    if (py != nullptr)
        *py = m_frame.bottom - (y - m_y.minimum) * m_y.scale;
    return TRUE;
}

BOOL CBmpxOverlayDiagram::MapValueFromDiagram(int px, int py, double* x, double* y)
{
    return MapValueFromDiagram(double(px), double(py), x, y);
}

BOOL CBmpxOverlayDiagram::MapValueFromDiagram(double px, double py, double* x, double* y)
{
    if (x != nullptr)
        *x = (px - m_frame.left) / m_x.scale + m_x.minimum;
    if (y != nullptr)
        *y = (m_frame.bottom - py) / m_y.scale + m_y.minimum;
    return TRUE;
}
