// The manual page's histogram diagram: the curve, the two cursors of the
// current phase and a strip with one bar a phase.
#include "display_maximum.h"
#include "manual_page.h"
#include "phase_bar.h"
#include "threshold_internal.h"

#include <afx/dialog.h>

#include <algorithm>
#include <cmath>

namespace imgproc {

namespace manual_diagram_local {

// Draws the manual page's histogram with its cursors and phase bars, and turns drags on them into
// changes of the page's range. The current phase's bounds are read and written through the page,
// while the other phases come from its working set. Create comes first, then AddBar makes a field
// for a phase, Reposition places the fields, and DrawDiagram paints from the positions they
// report. A drag goes through fieldOnCursorMove to the page's RangeChanged, which calls Reposition
// again.
constexpr int kCurve = 1;
constexpr int kLowCursor = 2;
constexpr int kHighCursor = 3;
// The bar of phase p is field 4 + p, so ids from 4 up belong to bars; fieldBeforeSelect subtracts
// this value to get the phase back.
constexpr int kFirstBar = 4;

}  // namespace manual_diagram_local

CThrDlgDiagram::~CThrDlgDiagram()
{
    for (HBRUSH brush : {m_lowBrush, m_highBrush, m_hatch})
        if (brush != nullptr)
            ::DeleteObject(brush);
}

// Returns 0 when the window or a brush cannot be made; brushes made before the failure are
// released by the destructor. The page must have been bound first, because its curve and bin count
// are read here.
int CThrDlgDiagram::Create(CThrDlg* page, const CRect& window, const CRect& histogram, const CRect& strip, UINT id)
{
    if (!CDiagBase::Create(page, window, id))
        return 0;
    m_page = page;
    m_strip = strip;
    m_histogram = histogram;
    m_lowBrush = ::CreateSolidBrush(PALETTERGB(0, 0, 255));
    m_highBrush = ::CreateSolidBrush(PALETTERGB(255, 0, 0));
    m_hatch = ::CreateHatchBrush(HS_BDIAGONAL, 0x808080);
    if (m_lowBrush == nullptr || m_highBrush == nullptr || m_hatch == nullptr)
        return 0;
    CRect rect = histogram;
    fieldAdd(rect, manual_diagram_local::kCurve);
    fieldSet(manual_diagram_local::kCurve, page->curve(), UINT(page->bins()), 10, 0.0, 0.0);
    fieldAdd(rect, manual_diagram_local::kLowCursor);
    fieldAdd(rect, manual_diagram_local::kHighCursor);
    Reposition();
    return 1;
}

// Turns two distances in dialog units into pixel offsets around a point, the left one negative.
// MapDialogRect converts the larger, and both are scaled by that ratio and rounded: with 2 and 3,
// if 3 units map to 6 pixels, the result runs from -4 to 6.
CRect CThrDlgDiagram::dialogUnits(int left, int right) const
{
    CRect units(0, 0, std::max(left, right), 0);
    ::MapDialogRect(m_page->m_hWnd, &units);
    const double perUnit = double(units.right) / std::max(1, std::max(left, right));
    return CRect(-int(left * perUnit + 0.5), 0, int(right * perUnit + 0.5), 0);
}

void CThrDlgDiagram::AddBar(int phase)
{
    CRect rect = m_strip;
    fieldAdd(rect, manual_diagram_local::kFirstBar + phase);
    m_highestBar = std::max(m_highestBar, phase);
}

void CThrDlgDiagram::RemoveBars()
{
    for (int i = m_highestBar; i >= 0; --i)
        fieldRemove(manual_diagram_local::kFirstBar + i);
    m_highestBar = -1;
}

// The low bound goes to the field by address, so Reposition passes the page's own bound or an
// element of m_barLows, not a local variable. A negative width counts as 0.
void CThrDlgDiagram::placeBar(int phase, double* low, double width, bool current)
{
    const int last = m_page->bins() - 1;
    const tagRECT_DBL limits{0.0, 0.0, double(last), -1.0};
    tagRECT_DBL range{double(m_page->visibleFirst()), 0.0, double(m_page->visibleLast()), -1.0};
    if (range.right <= range.left)
        range.right = range.left + 1.0;
    CRect hit = dialogUnits(2, 3);
    const tagVEC2 extent{std::max(0.0, width), 0.0};
    fieldSet(manual_diagram_local::kFirstBar + phase, low, nullptr, limits, range, hit, &extent, nullptr, 0);
    if (current)
        fieldToTop(manual_diagram_local::kFirstBar + phase);
}

void CThrDlgDiagram::Reposition()
{
    if (m_page == nullptr)
        return;
    const int last = m_page->bins() - 1;
    const tagRECT_DBL limits{0.0, 0.0, double(last), -1.0};
    tagRECT_DBL range{double(m_page->visibleFirst()), 0.0, double(m_page->visibleLast()), -1.0};
    if (range.right <= range.left)
        range.right = range.left + 1.0;
    // The hit areas reach further on the outer sides, 5 units left of the low cursor and 6 right
    // of the high one, so each has a side of its own when both stand on the same value.
    CRect lowHit = dialogUnits(5, 3);
    CRect highHit = dialogUnits(2, 6);
    const double middle = (m_page->low() + m_page->high()) / 2.0;
    // The high cursor is set last when the range lies in the left half of the view, else the low
    // one. With bounds 20 and 60 in a view of 0 to 255 the middle is 40, below 127.5, so low is
    // set first.
    const bool lowFirst = middle <= (range.left + range.right) / 2.0;
    auto placeLow = [&] {
        fieldSet(manual_diagram_local::kLowCursor, &m_page->low(), nullptr, limits, range, lowHit, nullptr, nullptr, 0);
    };
    auto placeHigh = [&] {
        fieldSet(manual_diagram_local::kHighCursor, &m_page->high(), nullptr, limits, range, highHit, nullptr, nullptr,
                 0);
    };
    if (lowFirst) {
        placeLow();
        placeHigh();
    } else {
        placeHigh();
        placeLow();
    }
    // Bars of the other phases first, the current one on top.
    m_barLows.assign(size_t(m_highestBar + 1), 0.0);
    // m_barLows has its full size before this loop, since growing it inside could move elements
    // whose addresses placeBar has already passed on.
    for (int p = 0; p <= m_highestBar; ++p) {
        if (p == m_page->currentPhase())
            continue;
        double low = 0.0, high = 0.0;
        thrGetPhase(m_page->working(), UINT(p), &low, &high, nullptr, nullptr, 0);
        m_barLows[size_t(p)] = low;
        placeBar(p, &m_barLows[size_t(p)], high - low, false);
    }
    // The current phase takes its bounds from the page, whose edits may not be in the working set
    // yet.
    if (m_page->currentPhase() <= m_highestBar)
        placeBar(m_page->currentPhase(), &m_page->low(), m_page->high() - m_page->low(), true);
    InvalidateRect(nullptr, FALSE);
}

void CThrDlgDiagram::ApplyVisibleRange()
{
    fieldSetHorizontalRange(manual_diagram_local::kCurve, LONG(m_page->visibleFirst()), LONG(m_page->visibleLast()));
    Reposition();
}

void CThrDlgDiagram::SetVerticalScale(double fraction)
{
    const int n = m_page->bins();
    std::vector<double> values(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        values[size_t(i)] = std::fabs(std::floor(m_page->curve()[i] + 0.5));
    long top = displayMaximum(values.data(), n, fraction);
    if (top < 0)
        top = 1;
    // Goes up to the next multiple of 4 above the maximum, so the scale is at least 4: 10 gives
    // 12, 12 gives 16 and 0 gives 4.
    top = (top + 4) / 4 * 4;
    if (m_page->histogramMode() <= 1)
        fieldSet(manual_diagram_local::kCurve, m_page->curve(), UINT(n), 10, 0.0, double(top));
    else
        fieldSet(manual_diagram_local::kCurve, m_page->curve(), UINT(n), 37, -double(top), double(top));
    fieldSetHorizontalRange(manual_diagram_local::kCurve, LONG(m_page->visibleFirst()), LONG(m_page->visibleLast()));
}

int CThrDlgDiagram::DrawDiagram()
{
    LONG width = 0, height = 0;
    HDC dc = GetDiagramHDC(&width, &height);
    ::PatBlt(dc, 0, 0, int(width), int(height), WHITENESS);
    LONG* rows = nullptr;
    LONG count = 0;
    RECT rect{};
    HGDIOBJ oldPen = ::SelectObject(dc, ::GetStockObject(BLACK_PEN));
    if (fieldGetLine(manual_diagram_local::kCurve, &rows, &count, &rect)) {
        if (m_page->histogramMode() <= 1) {
            for (LONG i = 0; i < count; ++i) {
                ::MoveToEx(dc, int(rect.left + i), int(rows[i]), nullptr);
                ::LineTo(dc, int(rect.left + i), int(rect.bottom));
            }
        } else {
            const int zero = fieldRealToWin(manual_diagram_local::kCurve, 0.0, 1);
            ::MoveToEx(dc, int(rect.left), zero, nullptr);
            ::LineTo(dc, int(rect.right), zero);
            // COLORREF holds blue in its third byte, so 0xFF0000 is blue. The pen is deselected
            // before it is deleted, since GDI does not free a pen that is still selected.
            HPEN blue = ::CreatePen(PS_SOLID, 1, 0xFF0000);
            ::SelectObject(dc, blue);
            for (LONG i = 0; i < count; ++i) {
                if (i == 0)
                    ::MoveToEx(dc, int(rect.left), int(rows[0]), nullptr);
                else
                    ::LineTo(dc, int(rect.left + i), int(rows[i]));
            }
            ::SelectObject(dc, ::GetStockObject(BLACK_PEN));
            ::DeleteObject(blue);
        }
    }
    ::SelectObject(dc, oldPen);
    // The cursors: one-pixel lines over the histogram.
    const auto cursorLine = [&](int id, HBRUSH brush) {
        POINT pos{};
        RECT field{};
        if (fieldGetCursor(id, &field, &pos, nullptr)) {
            RECT line{pos.x, field.top, pos.x + 1, field.bottom};
            ::FillRect(dc, &line, brush);
        }
    };
    cursorLine(manual_diagram_local::kLowCursor, m_lowBrush);
    cursorLine(manual_diagram_local::kHighCursor, m_highBrush);
    // The bars: the other phases first, the current one on top.
    const auto drawBar = [&](int phase, double low, double high, COLORREF colour, DWORD type) {
        const int id = manual_diagram_local::kFirstBar + phase;
        int left = fieldRealToWin(id, low, 0);
        // The right edge of a GDI rectangle is exclusive; the added 1 takes in the pixel column of
        // the high bound.
        int right = fieldRealToWin(id, high, 0) + 1;
        if (left < 0 && right < 0)
            return;
        left = std::clamp(left, int(m_strip.left), int(m_strip.right));
        right = std::clamp(right, int(m_strip.left), int(m_strip.right));
        if (right <= left)
            right = std::min(left + 1, int(m_strip.right));
        RECT bar{left, m_strip.top, right, m_strip.bottom};
        drawPhaseBar(dc, bar, colour, type, m_hatch);
    };
    for (int p = 0; p <= m_highestBar; ++p) {
        if (p == m_page->currentPhase())
            continue;
        double low = 0.0, high = 0.0;
        COLORREF colour = 0;
        UINT type = 0;
        if (!thrGetPhase(m_page->working(), UINT(p), &low, &high, &colour, nullptr, 0))
            continue;
        cthrGetPhaseType(m_page->working(), UINT(p), &type);
        drawBar(p, low, high, colour, type);
    }
    if (m_page->currentPhase() <= m_highestBar)
        drawBar(m_page->currentPhase(), m_page->low(), m_page->high(), m_page->colour(), m_page->typeWord());
    return 1;
}

// Each cursor is limited by the other, which keeps them from crossing; for other ids the limits
// are left as they came.
void CThrDlgDiagram::fieldGetCursorLimits(int id, double* xmin, double* xmax, double*, double*)
{
    if (id == manual_diagram_local::kLowCursor) {
        *xmin = 0.0;
        *xmax = m_page->high();
    } else if (id == manual_diagram_local::kHighCursor) {
        *xmin = m_page->low();
        *xmax = double(m_page->bins() - 1);
    }
}

void CThrDlgDiagram::fieldOnCursorMove(int id, double x, double, CPoint*)
{
    const double last = double(m_page->bins() - 1);
    if (id == manual_diagram_local::kLowCursor) {
        m_page->low() = x;
    } else if (id == manual_diagram_local::kHighCursor) {
        m_page->high() = x;
    } else if (id == manual_diagram_local::kFirstBar + m_page->currentPhase()) {
        // Moving the bar keeps its width: with 100 to 150, a drag to 130 gives 130 to 180. The
        // high bound stops at the last bin.
        const double width = m_page->high() - m_page->low();
        m_page->low() = std::clamp(x, 0.0, last);
        m_page->high() = std::min(m_page->low() + width, last);
    } else {
        return;
    }
    // Mode 4 is passed while a drag is still under way; fieldOnDeselect passes another mode when
    // it ends.
    m_page->RangeChanged(4);
}

// Makes the phase of a clicked bar current before the field is selected, so that fieldOnCursorMove
// accepts the drag that follows. The cursors give a negative number here and change nothing.
void CThrDlgDiagram::fieldBeforeSelect(int id, CPoint&)
{
    const int phase = id - manual_diagram_local::kFirstBar;
    if (phase >= 0 && phase != m_page->currentPhase())
        m_page->SelectPhase(phase);
}

void CThrDlgDiagram::fieldOnDeselect(int id, CPoint&, CPoint&, int)
{
    if (id == manual_diagram_local::kLowCursor)
        m_page->RangeChanged(2);
    else if (id == manual_diagram_local::kHighCursor)
        m_page->RangeChanged(1);
    else if (id >= manual_diagram_local::kFirstBar)
        m_page->RangeChanged(3);
}

}  // namespace imgproc
