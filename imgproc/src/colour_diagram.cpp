// The colour threshold diagram: three channel histograms, the selected
// channel's cursors and a colour bar a channel with every phase's ranges.
#include "colour_internal.h"
#include "colour_sheet.h"
#include "display_maximum.h"
#include "threshold_internal.h"

#include <afx/dialog.h>
#include <kpx/colour.h>

#include <algorithm>
#include <cmath>

namespace imgproc {

namespace colour_diagram_local {

// Draws the histograms, two range cursors and three colour bars of a threshold page, and turns
// mouse drags into new ranges. Fields 1 to 3 are the histograms, 4 and 5 the cursors of the
// selected channel, and from 6 on each phase has three bars. The current phase is bound to the
// page's own bounds, the other phases to copies held here. A drag changes the page's bounds
// directly, and they reach the threshold object and the undo list when the field is released.
constexpr int kLowCursor = 4;
constexpr int kHighCursor = 5;
constexpr int kFirstBar = 6;

int barId(int phase, int channel)
{
    // Phase 2, channel 1 gives 6 + 6 + 1 = 13. fieldBeforeSelect reverses this, with (13 - 6) / 3
    // = 2 and (13 - 6) % 3 = 1, so both must change together.
    return kFirstBar + 3 * phase + channel;
}

}  // namespace colour_diagram_local

CCol3ThrDiagram::~CCol3ThrDiagram()
{
    for (HPEN pen : {m_curvePens[0], m_curvePens[1], m_curvePens[2], m_lowPen, m_highPen})
        if (pen != nullptr)
            ::DeleteObject(pen);
    // Both users of the memory DC select the earlier bitmap back, so the bar bitmap is free to be
    // deleted here.
    m_barDC.DeleteDC();
    m_barBitmap.DeleteObject();
}

CRect CCol3ThrDiagram::hitUnits(int left, int right) const
{
    CRect units(0, 0, 8, 0);
    ::MapDialogRect(m_page->m_hWnd, &units);
    // Eight units are mapped instead of one, so the fraction survives until the final rounding. If
    // they take 12 pixels, a unit is 1.5 pixels and -4..2 becomes -6..3.
    const double perUnit = units.right / 8.0;
    return CRect(int(std::lround(left * perUnit)), 0, int(std::lround(right * perUnit)), 0);
}

int CCol3ThrDiagram::Create(CCol3Thr* page, const CRect& window, const CRect& drawing, const CRect bars[3], UINT id)
{
    if (!CDiagBase::Create(page, window, id))
        return 0;
    // Must be set before the fields below are made, because hitUnits and SelectChannelCursors go
    // through the page.
    m_page = page;
    // A COLORREF has red in its low byte, so these are red, green and blue, and the dashed pens
    // below are blue for the low bound and red for the high one.
    const COLORREF rgbPens[3] = {0x0000FF, 0x00FF00, 0xFF0000};
    const COLORREF hsiPens[3] = {0xFF00FF, 0xFFFF00, 0x000000};
    for (int c = 0; c < 3; ++c)
        m_curvePens[c] = ::CreatePen(PS_SOLID, 1, page->hsi() ? hsiPens[c] : rgbPens[c]);
    m_lowPen = ::CreatePen(PS_DASH, 1, 0xFF0000);
    m_highPen = ::CreatePen(PS_DASH, 1, 0x0000FF);
    if (m_curvePens[0] == nullptr || m_curvePens[1] == nullptr || m_curvePens[2] == nullptr || m_lowPen == nullptr ||
        m_highPen == nullptr)
        return 0;
    CRect rect = drawing;
    for (int c = 0; c < 3; ++c) {
        fieldAdd(rect, c + 1);
        // The vertical range 0 to 100 is provisional; SetVerticalScale replaces it once the page
        // knows its zoom. The three curves share one rectangle.
        fieldSet(c + 1, page->bins(c), page->binCount(c), 37, LONG(0), LONG(100));
    }
    fieldAdd(rect, colour_diagram_local::kLowCursor);
    fieldAdd(rect, colour_diagram_local::kHighCursor);
    SelectChannelCursors();
    for (int c = 0; c < 3; ++c)
        m_bars[c] = bars[c];
    MakeBarBitmap();
    return 1;
}

// Renders the bars once into a bitmap three pixels high, one row a channel; DrawDiagram repeats a
// row down the height of its bar. A width of 0 tells DrawDiagram to leave the bars out, which is
// also the outcome when the bitmap cannot be made.
void CCol3ThrDiagram::MakeBarBitmap()
{
    m_barWidth = m_bars[0].Width();
    if (m_barWidth <= 1) {
        m_barWidth = 0;
        return;
    }
    CClientDC window(this);
    if (!m_barDC.CreateCompatibleDC(&window) || !m_barBitmap.CreateCompatibleBitmap(&window, m_barWidth, 3)) {
        m_barWidth = 0;
        return;
    }
    CBitmap* previous = m_barDC.SelectObject(&m_barBitmap);
    int barIntensity = 255;
    if (m_page->hsi()) {
        const BYTE red[3] = {255, 0, 0};
        LONG h = 0, s = 0, i = 0;
        // Pure red is converted to see how the model scales intensity. If it stays below 255, the
        // hue and saturation rows are drawn at intensity 128 instead of 255.
        bufCvtRGBtoHSI(&red[0], &red[1], &red[2], 1, &h, &s, &i, 4, 4, 4, 1);
        if (i < 255)
            barIntensity = 128;
    }
    for (int c = 0; c < 3; ++c) {
        const UINT count = m_page->binCount(c);
        for (int x = 0; x < m_barWidth; ++x) {
            // Spreads the bins over the width. With 768 bins on 384 pixels, column 100 shows bin
            // 200. A bar wider than the bin count can round up past the end: column 1023 of 1024
            // gives 255.75 for 256 bins, hence the limit to the last bin.
            const LONG k = std::min(LONG(count) - 1, LONG(roundValue(double(x) * count / m_barWidth)));
            COLORREF pixel = 0;
            if (!m_page->hsi()) {
                // Channel 0 lands in the red byte, 1 in green and 2 in blue, so green at 200 is
                // 0x00C800.
                pixel = COLORREF(k) << (8 * c);
            } else {
                const LONG hue = c == 0 ? k : 0;
                // The hue row is fully saturated, the saturation row runs at hue 0, and the
                // intensity row has no saturation and is therefore grey.
                const LONG saturation = c == 0 ? 255 : c == 1 ? k : 0;
                const LONG intensity = c == 2 ? k : barIntensity;
                BYTE rgb[3] = {};
                bufCvtHSItoRGB(&hue, &saturation, &intensity, 0, 0, 0, &rgb[0], &rgb[1], &rgb[2], 1, 1);
                pixel = RGB(rgb[0], rgb[1], rgb[2]);
            }
            ::SetPixel(m_barDC.m_hDC, x, c, pixel);
        }
    }
    m_barDC.SelectObject(previous);
}

// Binds the two cursors to the bounds of the selected channel, so it has to run again whenever the
// selection changes, as SelectChannel does.
void CCol3ThrDiagram::SelectChannelCursors()
{
    const int c = m_page->selectedChannel();
    CRect low = hitUnits(-4, 2);
    // Mirrors the low cursor's hit area. A half-open -6..3 becomes -2..7, so the low cursor is
    // caught mostly from the left and the high one from the right, even when they are close
    // together.
    CRect high(1 - low.right, 0, 1 - low.left, 0);
    // Centred cells reach half a cell beyond the first and last value, so the visible range grows
    // by 0.5 at both ends while the limits stay.
    const double widen = m_centredCells ? 0.5 : 0.0;
    const tagRECT_DBL limits{0.0, 0.0, m_page->highest(c), -1.0};
    const tagRECT_DBL range{-widen, 0.0, m_page->highest(c) + widen, -1.0};
    fieldSet(colour_diagram_local::kLowCursor, &m_page->low(c), nullptr, limits, range, low, nullptr, nullptr, 0);
    fieldSet(colour_diagram_local::kHighCursor, &m_page->high(c), nullptr, limits, range, high, nullptr, nullptr, 0);
    InvalidateRect(nullptr, FALSE);
}

void CCol3ThrDiagram::ResetBar(int c)
{
    const int p = m_page->currentPhase();
    // The page may refresh its fields while the bars of the current phase do not exist;
    // RemovePhaseBars sets the highest phase to -1 for this.
    if (p > m_highestPhase)
        return;
    CRect hit = hitUnits(-2, 3);
    const double highest = m_page->highest(c);
    const double widen = m_centredCells ? 0.5 : 0.0;
    tagRECT_DBL limits{0.0, 0.0, highest, -1.0};
    const tagRECT_DBL range{-widen, 0.0, highest + widen, -1.0};
    if (m_page->hsi() && c == 0) {
        // A hue bar may be dragged past either end of the circle; fieldOnCursorMove brings the
        // value back. With a highest hue of 359.53125 the limits are about -358.5 and 718.1.
        limits.left = -(highest - 1.0);
        limits.right = 2.0 * highest - 1.0;
    }
    // The extent is negative for a hue arc through 0: 350..10 gives -340.
    const tagVEC2 extent{m_page->high(c) - m_page->low(c), 0.0};
    fieldSet(colour_diagram_local::barId(p, c), &m_page->low(c), nullptr, limits, range, hit, &extent, nullptr, 0);
    InvalidateRect(nullptr, FALSE);
}

BOOL CCol3ThrDiagram::AddPhaseBars(int phase)
{
    for (int c = 0; c < 3; ++c) {
        CRect rect = m_bars[c];
        if (!fieldAdd(rect, colour_diagram_local::barId(phase, c)))
            return FALSE;
    }
    m_highestPhase = std::max(m_highestPhase, phase);
    return TRUE;
}

void CCol3ThrDiagram::RemovePhaseBars()
{
    for (int p = m_highestPhase; p >= 0; --p)
        for (int c = 0; c < 3; ++c)
            fieldRemove(colour_diagram_local::barId(p, c));
    m_highestPhase = -1;
}

void CCol3ThrDiagram::RereadOtherPhases()
{
    // fieldSet receives addresses of these elements, so the vector gets its full size before the
    // loop; growing it in between could move them.
    m_otherLows.assign(size_t(3 * (m_highestPhase + 1)), 0.0);
    CRect hit = hitUnits(-2, 3);
    for (int p = m_highestPhase; p >= 0; --p) {
        // The current phase is left to ResetBar, which binds its bars to the bounds being edited
        // on the page.
        if (p == m_page->currentPhase())
            continue;
        double low[3] = {}, high[3] = {};
        if (!cthrGetPhase(m_page->context()->working, UINT(p), low, high, 3, nullptr, nullptr, 0))
            continue;
        for (int c = 0; c < 3; ++c) {
            m_otherLows[size_t(3 * p + c)] = low[c];
            const double widen = m_centredCells ? 0.5 : 0.0;
            const tagRECT_DBL limits{0.0, 0.0, m_page->highest(c), -1.0};
            const tagRECT_DBL range{-widen, 0.0, m_page->highest(c) + widen, -1.0};
            const tagVEC2 extent{high[c] - low[c], 0.0};
            fieldSet(colour_diagram_local::barId(p, c), &m_otherLows[size_t(3 * p + c)], nullptr, limits, range, hit,
                     &extent, nullptr, 0);
        }
    }
}

void CCol3ThrDiagram::SetVerticalScale(double fraction)
{
    std::vector<double> values;
    // The bins of the three channels go into one maximum, so the curves keep a common scale and
    // their heights can be compared.
    for (int c = 0; c < 3; ++c)
        for (UINT i = 0; i < m_page->binCount(c); ++i)
            values.push_back(double(m_page->bins(c)[i]));
    const long top = displayMaximum(values.data(), int(values.size()), fraction);
    for (int c = 0; c < 3; ++c)
        fieldSetVerticalRange(c + 1, LONG(0), LONG(top));
}

int CCol3ThrDiagram::DrawDiagram()
{
    LONG width = 0, height = 0;
    HDC dc = GetDiagramHDC(&width, &height);
    ::PatBlt(dc, 0, 0, int(width), int(height), WHITENESS);
    HGDIOBJ previousPen = ::SelectObject(dc, m_curvePens[0]);
    const int selected = m_page->selectedChannel();
    for (int k = 0; k < 3; ++k) {
        // The selected channel comes last and so lies on top: with channel 1 selected the order is
        // 2, 0, 1. On an HSI page it is the only curve drawn.
        const int c = k < 2 ? (selected + 1 + k) % 3 : selected;
        if (m_page->hsi() && c != selected)
            continue;
        LONG* rows = nullptr;
        LONG count = 0;
        RECT rect{};
        if (!fieldGetLine(c + 1, &rows, &count, &rect) || count == 0)
            continue;
        ::SelectObject(dc, m_curvePens[c]);
        ::MoveToEx(dc, int(rect.left), int(rows[0]), nullptr);
        for (LONG i = 1; i < count; ++i)
            ::LineTo(dc, int(rect.left + i), int(rows[i]));
    }
    // A cursor is a vertical line through the height of its field; one that the base class cannot
    // locate is skipped.
    const auto cursor = [&](int id, HPEN pen) {
        POINT pos{};
        RECT rect{};
        if (fieldGetCursor(id, &rect, &pos, nullptr)) {
            ::SelectObject(dc, pen);
            ::MoveToEx(dc, pos.x, int(rect.top), nullptr);
            ::LineTo(dc, pos.x, int(rect.bottom));
        }
    };
    cursor(colour_diagram_local::kLowCursor, m_lowPen);
    cursor(colour_diagram_local::kHighCursor, m_highPen);
    ::SelectObject(dc, previousPen);

    // Bars of different phases share the same rectangles, so those of phase 0 serve for all of
    // them. Without them only curves and cursors are drawn.
    RECT barRects[3];
    for (int c = 0; c < 3; ++c)
        if (!fieldGetCursor(colour_diagram_local::barId(0, c), &barRects[c], nullptr, nullptr))
            return 0;
    if (m_barWidth > 0) {
        CBitmap* previous = m_barDC.SelectObject(&m_barBitmap);
        for (int c = 0; c < 3; ++c)
            for (long y = barRects[c].top; y < barRects[c].bottom; ++y)
                ::BitBlt(dc, int(barRects[c].left), int(y), m_barWidth, 1, m_barDC.m_hDC, 0, c, SRCCOPY);
        m_barDC.SelectObject(previous);
    }
    // Marks: the other phases first, then the current one with the page's
    // own values.
    const auto marks = [&](const double* low, const double* high, COLORREF colour) {
        // The high byte 2 makes this a palette-relative RGB value, as PALETTERGB does.
        HBRUSH brush = ::CreateSolidBrush(colour | 0x02000000);
        const int current = m_page->currentPhase();
        for (int c = 0; c < 3; ++c) {
            const RECT& r = barRects[c];
            const int xl = fieldRealToWin(colour_diagram_local::barId(current, c), low[c], 0);
            const int xh = fieldRealToWin(colour_diagram_local::barId(current, c), high[c], 0);
            const int s = int(r.bottom - r.top) / 3;
            const RECT whiteLow{xl, int(r.top), xl + 1, int(r.top) + s};
            const RECT whiteHigh{xh, int(r.top), xh + 1, int(r.top) + s};
            const RECT blackLow{xl, int(r.bottom) - s - 1, xl + 1, int(r.bottom) - 1};
            const RECT blackHigh{xh, int(r.bottom) - s - 1, xh + 1, int(r.bottom) - 1};
            HBRUSH white = HBRUSH(::GetStockObject(WHITE_BRUSH));
            HBRUSH black = HBRUSH(::GetStockObject(BLACK_BRUSH));
            ::FillRect(dc, &whiteLow, white);
            ::FillRect(dc, &whiteHigh, white);
            ::FillRect(dc, &blackLow, black);
            ::FillRect(dc, &blackHigh, black);
            const int bandTop = int(r.top) + s;
            if (high[c] > low[c]) {
                const RECT left{int(r.left), bandTop, xl + 1, bandTop + s};
                const RECT right{xh, bandTop, int(r.right), bandTop + s};
                ::FillRect(dc, &left, brush);
                ::FillRect(dc, &right, brush);
            } else {
                // A hue arc through 0 excludes the piece between its bounds: for 350..10 the band
                // runs from 10 to 350.
                const RECT middle{xh, bandTop, xl + 1, bandTop + s};
                ::FillRect(dc, &middle, brush);
            }
        }
        ::DeleteObject(brush);
    };
    UINT n = 0;
    cthrGetInfo(m_page->context()->working, &n, nullptr, nullptr, 0, nullptr, nullptr);
    for (UINT p = 0; p < n; ++p) {
        if (int(p) == m_page->currentPhase())
            continue;
        double low[3] = {}, high[3] = {};
        COLORREF colour = 0;
        if (!cthrGetPhase(m_page->context()->working, p, low, high, 3, &colour, nullptr, 0))
            return 0;
        marks(low, high, colour);
    }
    // The page's values are used because during a drag they are newer than those in the threshold
    // object. Drawn last, these marks cover those of other phases.
    const double low[3] = {m_page->low(0), m_page->low(1), m_page->low(2)};
    const double high[3] = {m_page->high(0), m_page->high(1), m_page->high(2)};
    marks(low, high, m_page->colour());
    return 0;
}

// Keeps the low and high cursors from crossing. Hue is exempt, since low above high is a valid arc
// there. For other fields the limits passed in stay untouched.
void CCol3ThrDiagram::fieldGetCursorLimits(int id, double* xmin, double* xmax, double*, double*)
{
    const int c = m_page->selectedChannel();
    const bool hue = m_page->hsi() && c == 0;
    if (id == colour_diagram_local::kLowCursor && !hue) {
        *xmin = 0.0;
        *xmax = m_page->high(c);
    } else if (id == colour_diagram_local::kHighCursor && !hue) {
        *xmin = m_page->low(c);
        *xmax = m_page->highest(c);
    } else if (m_page->hsi() && id == colour_diagram_local::barId(m_page->currentPhase(), 0)) {
        const double highest = m_page->highest(0);
        if (m_page->low(0) > m_page->high(0)) {
            *xmin = -0.25 * highest;
            *xmax = 1.25 * highest;
        } else {
            *xmin = -m_page->high(0) - 2.0;
            *xmax = highest + 1.0;
        }
    }
}

void CCol3ThrDiagram::fieldOnCursorMove(int id, double x, double, CPoint*)
{
    const int c = m_page->selectedChannel();
    if (id == colour_diagram_local::kLowCursor) {
        if (x != m_page->low(c))
            m_page->low(c) = x;
    } else if (id == colour_diagram_local::kHighCursor) {
        if (x != m_page->high(c))
            m_page->high(c) = x;
    } else if (id == colour_diagram_local::barId(m_page->currentPhase(), c)) {
        if (x == m_page->low(c))
            return;
        // The width has to be taken before low changes, because both bounds are rewritten from it.
        const double extent = m_page->high(c) - m_page->low(c);
        if (m_page->hsi() && c == 0) {
            // With an extent of 20, a bar moved to 355 gives a high bound of 375, which hueSnap
            // wraps to 15.
            m_page->low(0) = hueSnap(x);
            m_page->high(0) = hueSnap(x + extent);
        } else {
            const double highest = m_page->highest(c);
            // Other channels stop at their ends: 200..240 moved to 230 becomes 230..255.
            m_page->low(c) = std::clamp(x, 0.0, highest);
            m_page->high(c) = std::max(m_page->low(c), std::min(m_page->low(c) + extent, highest));
        }
    } else {
        return;
    }
    // Nothing is stored during the move. fieldOnDeselect does that once, so a whole drag makes a
    // single undo step.
    m_page->MarkRangeChanged();
    m_page->RefreshFields();
    ForcePainting();
}

void CCol3ThrDiagram::fieldBeforeSelect(int id, CPoint&)
{
    if (id < colour_diagram_local::kFirstBar)
        return;
    const int phase = (id - colour_diagram_local::kFirstBar) / 3;
    const int channel = (id - colour_diagram_local::kFirstBar) % 3;
    if (phase != m_page->currentPhase()) {
        // SelectPhase stores the phase being left and loads the new one, so the channel is chosen
        // afterwards and the cursors get the new phase's bounds.
        m_page->SelectPhase(phase);
        m_page->SelectChannel(channel, false);
        m_page->MarkRangeChanged();
        m_page->UpdatePreview();
    } else {
        m_page->SelectChannel(channel, false);
    }
    UpdateWindow();
}

void CCol3ThrDiagram::fieldOnDeselect(int id, CPoint&, CPoint&, int moved)
{
    // A plain click changes no range, so it must not add an undo step.
    if (!moved)
        return;
    const int c = m_page->selectedChannel();
    // Places the bar anew from the page's bounds, which may have wrapped during the drag.
    if (id == colour_diagram_local::barId(m_page->currentPhase(), c))
        ResetBar(c);
    m_page->Store();
    m_page->MarkRangeChanged();
    m_page->UpdatePreview();
}

}  // namespace imgproc
