/*
 * Adapts the kit's viewport to the report page. The full-page flag, read once from the profile on
 * construction, decides whether the page size and border are worked out here or left to the kit.
 * Every layout update prepares a window context through PrepareDC, so a layout may be what fixes
 * the saved mapping. The grid and margin lines are drawn in logical units and rely on a context
 * already prepared. The current controller is either owned by the viewport or merely borrowed from
 * a caller.
 */
#include "report_viewport.h"

#include "report_controller.h"
#include "report_model.h"
#include "report_module.h"

#include <zylmath/zylmath.h>
#include <zylutil/profile.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

// From 0 to 100 with origin 5 and spacing 30 this gives 5, 35, 65 and 95; 125 ends the loop.
std::vector<LONG> repGridPositions(double from, double to, double origin, double spacing) {
    std::vector<LONG> positions;
    // Zero or a negative spacing would never reach the end; written this way the test refuses NaN
    // too.
    if (!(spacing > 0)) return positions;
    for (double at = std::ceil((from - origin) / spacing) * spacing + origin;; at += spacing) {
        const LONG rounded = matRoundD(at);
        // The rounded value is compared, so 9.6 with an end of 10 is left out.
        if (rounded >= to) break;
        positions.push_back(rounded);
    }
    return positions;
}

CZylReportViewport::CZylReportViewport() {
    m_fullPageMode = appGetProfileInt("Report", "FullPageMode", 1, 0) != 0;
    SetGridSpacing(CODMeasure(GetGridSpacingX().GetValue(), OD_MILLIMETER),
                   CODMeasure(GetGridSpacingY().GetValue(), OD_MILLIMETER));
}

// Defined here, where the controller's type is complete, as the owning pointer needs it for
// deletion.
CZylReportViewport::~CZylReportViewport() = default;

// The page read while drawing was off is drawn in full.
void CZylReportViewport::EnableDrawing(BOOL on) {
    m_drawing = on;
    if (on) Redraw();
}

void CZylReportViewport::SetController(CZylReportController* controller) {
    // Passing the owned controller again keeps it; any other argument, null included, destroys it.
    // The caller keeps ownership of what it passes.
    if (m_ownController.get() != controller) m_ownController.reset();
    m_controller = controller;
}

void CZylReportViewport::CreateController() {
    m_ownController = std::make_unique<CZylReportController>(this);
    m_controller = m_ownController.get();
}

void CZylReportViewport::GetMagnification(POINT* magnification) const {
    // The scale is the inverse of the magnification: 0.5 gives 200 %, 2.0 gives 50 %.
    magnification->x = matRoundD(100.0 / GetScaleX());
    magnification->y = matRoundD(100.0 / GetScaleY());
}

// The values are read before the kit sets its own mapping, so they are those the context arrived
// with. Later contexts do not replace them.
void CZylReportViewport::PrepareDC(HDC dc) {
    if (!m_mappingSaved) {
        ::GetViewportOrgEx(dc, &m_savedViewportOrigin);
        ::GetWindowOrgEx(dc, &m_savedWindowOrigin);
        ::GetViewportExtEx(dc, &m_savedViewportExtent);
        ::GetWindowExtEx(dc, &m_savedWindowExtent);
        m_mappingSaved = TRUE;
    }
    CODViewport::PrepareDC(dc);
}

void CZylReportViewport::DrawGrid(HDC dc, const RECT& logical) {
    if (!IsGridVisible() || IsPrinterDC(dc)) return;
    const CODUnitConverter& converter = GetUnitConverter();
    const double gx = converter.ToLogicalX(GetGridSpacingX());
    const double gy = converter.ToLogicalY(GetGridSpacingY());
    // Whole units serve for this size test only; the positions below use the unrounded spacing.
    const SIZE pixels = LogicalToDeviceSize({LONG(gx), LONG(gy)});
    auto within = [](LONG p) { return p >= kMinGridPixels && p <= kMaxGridPixels; };
    if (!within(std::abs(pixels.cx)) || !within(std::abs(pixels.cy))) return;
    const POINT origin = GetVirtualOrigin();
    // Counting from the page's origin keeps the dots in place whichever rectangle is redrawn.
    const std::vector<LONG> columns = repGridPositions(logical.left, logical.right, origin.x, gx);
    const std::vector<LONG> rows = repGridPositions(logical.top, logical.bottom, origin.y, gy);
    const COLORREF colour = GetGridColour();
    for (const LONG x : columns)
        for (const LONG y : rows) ::SetPixel(dc, x, y, colour);
}

void CZylReportViewport::DrawPageBorder(HDC dc, const RECT& logical) {
    if (!m_fullPageMode) {
        CODViewport::DrawPageBorder(dc, logical);
        return;
    }
    if (!m_showBorder || !IsPageVisible() || IsPrinterDC(dc) || !GetModel()) return;
    const SIZE page = GetModel()->GetPageExtent();
    double left = 0, right = 0, top = 0, bottom = 0;
    repGetModule().m_options.GetPrintMargins(&left, &right, &top, &bottom);
    // Margins in millimetres become tenths, cut to whole units: 12.34 gives 123.
    const LONG L = LONG(left * 10), R = LONG(right * 10), T = LONG(top * 10), B = LONG(bottom * 10);
    // Width 0 draws one pixel wide at any zoom.
    HPEN pen = ::CreatePen(PS_SOLID, 0, RGB(128, 128, 128));
    HGDIOBJ oldPen = ::SelectObject(dc, pen);
    const int oldMode = ::SetBkMode(dc, TRANSPARENT);
    const LONG W = page.cx, H = page.cy;
    const POINT lines[4][2] = {{{L, 0}, {L, H}}, {{W - R, 0}, {W - R, H}}, {{0, T}, {W, T}}, {{0, H - B}, {W, H - B}}};
    for (const auto& line : lines) {
        ::MoveToEx(dc, line[0].x, line[0].y, nullptr);
        ::LineTo(dc, line[1].x, line[1].y);
    }
    ::SetBkMode(dc, oldMode);
    ::SelectObject(dc, oldPen);
    ::DeleteObject(pen);
}

void CZylReportViewport::UpdatePageExtent() {
    if (!m_fullPageMode) {
        CODViewport::UpdatePageExtent();
        return;
    }
    if (!GetModel()) return;
    const CODPageSettings& settings = GetModel()->GetPageSettings();
    // Integer division drops the last digit: 21005 becomes 2100.
    SetPageSize({settings.m_paperWidth / 10, settings.m_paperHeight / 10});
}

void CZylReportViewport::UpdateLayout() {
    CODViewport::UpdateLayout();
    HDC dc = ::GetDC(GetWindow());
    const int saved = ::SaveDC(dc);
    PrepareDC(dc);
    POINT points[2] = {{10, 10}, {0, 0}};
    ::DPtoLP(dc, points, 2);
    // The difference cancels the origin and the absolute value the axis direction; only the
    // vertical axis is measured.
    m_tenPixels = std::abs(points[0].y - points[1].y);
    ::RestoreDC(dc, saved);
    ::ReleaseDC(GetWindow(), dc);
    for (CODRuler* ruler : {&GetHorizontalRuler(), &GetVerticalRuler()}) {
        ruler->SetSetting(301, 25);
        ruler->SetSetting(300, 2000);
    }
    GetVerticalRuler().SetSetting(21, long(::GetSysColor(COLOR_BTNFACE)));
    GetHorizontalRuler().SetSetting(21, long(::GetSysColor(COLOR_BTNFACE)));
}

// Marks the buffer only; the change shows at the next drawing.
UINT CZylReportViewport::SetShowBorder(UINT show) {
    const UINT old = m_showBorder;
    m_showBorder = show;
    SetBufferDirty();
    return old;
}
