// A curve of the curves adjustment, drawn over its channel's histogram.
#include "curves_curve.h"

#include <pixutil/curve_control.h>

#include <algorithm>

namespace pixutil {
namespace {

// Extends the general curve with fixed point colours and a histogram drawn behind it. SetHistogram
// copies the counts and finds their maximum, so the caller's array may go away afterwards. Drawing
// runs from background to histogram to curve, which keeps the curve visible on top.
constexpr COLORREF kEndPoints = 0xFF8888;
constexpr COLORREF kSelectedPoint = 0x88FF88;
constexpr COLORREF kInnerPoints = 0x8888FF;
constexpr COLORREF kHistogramGrey = 0xA0A0A0;
constexpr int kHistogramTop = 196;  // curve units the largest count reaches

}  // namespace

CBmpxAdjustCurve::CBmpxAdjustCurve() : m_histogramPen(::CreatePen(PS_SOLID, 1, kHistogramGrey))
{
    ResetToIdentity();
}

CBmpxAdjustCurve::~CBmpxAdjustCurve() { ::DeleteObject(m_histogramPen); }

void CBmpxAdjustCurve::ResetToIdentity()
{
    Reset(CRVCTL_IDENTITY);
    // TableView hands out the stored table, so it is rebuilt to match the new points.
    ComputeTable();
}

void CBmpxAdjustCurve::SetLook(COLORREF curve, const RECT& drawing)
{
    SetColours(curve, kEndPoints, kSelectedPoint, kInnerPoints);
    SetDrawRect(drawing);
}

void CBmpxAdjustCurve::SetHistogram(const DWORD counts[256])
{
    std::copy(counts, counts + 256, m_histogram);
    m_histogramMaximum = *std::max_element(m_histogram, m_histogram + 256);
}

void CBmpxAdjustCurve::DrawWithHistogram(HDC dc) const
{
    DrawBackground(dc);
    // A histogram without counts shows nothing.
    if (m_histogramMaximum > 0) {
        // The saved state brings back the old clip region and pen before the curve is drawn, and
        // leaves the histogram pen unselected, as its deletion requires.
        const int saved = ::SaveDC(dc);
        const RECT& clip = DrawRect();
        ::IntersectClipRect(dc, clip.left, clip.top, clip.right, clip.bottom);
        ::SelectObject(dc, m_histogramPen);
        // Dividing as double keeps the fraction: 2500 of at most 5000 counts gives 0.5 * 196 = 98.
        const auto height = [this](int i) { return int(double(m_histogram[i]) / m_histogramMaximum * kHistogramTop); };
        for (int i = 1; i < 256; ++i) {
            const POINT from = ToClient({i - 1, height(i - 1)});
            const POINT to = ToClient({i, height(i)});
            ::MoveToEx(dc, from.x, from.y, nullptr);
            ::LineTo(dc, to.x, to.y);
        }
        ::RestoreDC(dc, saved);
    }
    DrawCurve(dc);
}

}  // namespace pixutil
