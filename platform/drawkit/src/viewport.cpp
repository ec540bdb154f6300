/*
 * Shows a model in a window or on a printer, mapping logical units to pixels through extents,
 * scale factors, ruler insets and the scroll position. Changes to the model or the view set a
 * dirty flag; Paint redraws the memory bitmap only when that flag is set and otherwise just copies
 * from it, or draws straight to the window when there is no buffer. Draw works in two passes,
 * first the page under the logical mapping, then handles and rulers in plain pixels. PrepareDC and
 * the conversion methods must describe the same mapping, or handles and rulers drift away from the
 * page contents.
 */
#include "drawkit/viewport.h"

#include "drawkit/controller.h"
#include "drawkit/model.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

// The mapping keeps this many parts of a logical unit in the context's
// window extent, so that magnifications other than whole percents keep
// their precision.
static constexpr double kExtentParts = 1000.0;

void CODRuler::SetSetting(int setting, long value) {
    // The colour is also kept in its own member, which the ruler painting reads through GetColour.
    if (setting == 21) m_colour = COLORREF(value);
    m_settings[setting] = value;
}

long CODRuler::GetSetting(int setting, long defaultValue) const {
    const auto found = m_settings.find(setting);
    return found == m_settings.end() ? defaultValue : found->second;
}

CODViewport::CODViewport() = default;

CODViewport::~CODViewport() {
    // Takes this view off the model's list, so the model does not go on notifying a destroyed
    // object.
    SetModel(nullptr);
    releaseBuffer();
}

void CODViewport::SetModel(CODModel* model) {
    // Setting the same model again must not register the view twice.
    if (model == m_model) return;
    if (m_model) m_model->RemoveView(this);
    m_model = model;
    if (m_model) m_model->AddView(this);
    m_dirty = true;
}

// Whatever part of the model changed, the whole view is drawn again.
void CODViewport::OnModelUpdate(CODModel*, int, CODComponent*) { Redraw(); }

void CODViewport::Attach(HWND window) {
    // The bitmap was made to suit the previous window, so it goes before the handle changes.
    releaseBuffer();
    m_window = window;
    if (!window) return;
    RECT client{};
    ::GetClientRect(window, &client);
    m_client = {client.right - client.left, client.bottom - client.top};
}

// ---- mapping ----

void CODViewport::SetExtentX(LONG logical, LONG device) {
    // Both extents serve as divisors in the conversions, so they are held at 1 or more.
    m_logExtent.cx = std::max<LONG>(logical, 1);
    m_devExtent.cx = std::max<LONG>(device, 1);
}

void CODViewport::SetExtentY(LONG logical, LONG device) {
    m_logExtent.cy = std::max<LONG>(logical, 1);
    m_devExtent.cy = std::max<LONG>(device, 1);
}

// Scale factors run opposite to magnification: 200 percent gives 0.5, fewer logical units to each
// pixel. Values below 1 percent count as 1.
void CODViewport::SetMagnification(int x, int y) { SetScaleFactors(100.0f / float(std::max(x, 1)), 100.0f / float(std::max(y, 1))); }

void CODViewport::SetScaleFactors(float x, float y) {
    // Zero or negative factors are ignored and the old one stays, since the conversions divide by
    // it.
    if (x > 0) m_scaleX = x;
    if (y > 0) m_scaleY = y;
    m_dirty = true;
}

void CODViewport::GetMagnification(POINT* magnification) const {
    magnification->x = LONG(std::lround(100.0 / m_scaleX));
    magnification->y = LONG(std::lround(100.0 / m_scaleY));
}

SIZE CODViewport::GetVirtualPixels() const {
    const SIZE size = LogicalToDeviceSize(m_virtualSize);
    return {std::abs(size.cx), std::abs(size.cy)};
}

SIZE CODViewport::LogicalToDeviceSize(SIZE logical) const {
    // With a logical extent of 254, a device extent of 96 and a factor of 0.5, a length of 254
    // becomes 192 pixels.
    return {LONG(std::lround(double(logical.cx) * m_devExtent.cx / (m_logExtent.cx * double(m_scaleX)))),
            LONG(std::lround(double(logical.cy) * m_devExtent.cy / (m_logExtent.cy * double(m_scaleY))))};
}

POINT CODViewport::LogicalToDevice(POINT logical) const {
    // The virtual origin lands at the inner corner of the rulers when nothing is scrolled;
    // scrolling then moves the contents left and up.
    const SIZE offset = LogicalToDeviceSize({logical.x - m_virtualOrigin.x, logical.y - m_virtualOrigin.y});
    return {offset.cx + m_insets.left - m_scroll.x, offset.cy + m_insets.top - m_scroll.y};
}

// Undoes LogicalToDevice step by step in reverse. Both round to whole units, so when several
// logical units share a pixel a round trip may not return the starting point.
POINT CODViewport::DeviceToLogical(POINT device) const {
    const double dx = device.x - m_insets.left + m_scroll.x;
    const double dy = device.y - m_insets.top + m_scroll.y;
    return {LONG(std::lround(dx * m_logExtent.cx * double(m_scaleX) / m_devExtent.cx)) + m_virtualOrigin.x,
            LONG(std::lround(dy * m_logExtent.cy * double(m_scaleY) / m_devExtent.cy)) + m_virtualOrigin.y};
}

// Gives GDI the mapping that LogicalToDevice computes by hand, so a change to one needs the same
// change in the other. The mode comes first because GDI ignores extents in the fixed modes, and an
// isotropic mode needs the window extent before the viewport extent. At 300 percent a logical
// extent of 100 is passed as 33333 against the device extent times 1000, where a bare 33 would be
// one percent off.
void CODViewport::PrepareDC(HDC dc) {
    ::SetMapMode(dc, m_mapMode);
    ::SetWindowOrgEx(dc, m_virtualOrigin.x, m_virtualOrigin.y, nullptr);
    ::SetWindowExtEx(dc, int(std::lround(m_logExtent.cx * double(m_scaleX) * kExtentParts)),
                     int(std::lround(m_logExtent.cy * double(m_scaleY) * kExtentParts)), nullptr);
    ::SetViewportExtEx(dc, int(m_devExtent.cx * kExtentParts), int(m_devExtent.cy * kExtentParts), nullptr);
    ::SetViewportOrgEx(dc, m_insets.left - m_scroll.x, m_insets.top - m_scroll.y, nullptr);
}

// ---- page ----

void CODViewport::UpdatePageExtent() {
    // Without a model the last known page size stays.
    if (m_model) m_pageSize = m_model->GetPageExtent();
}

void CODViewport::UpdateLayout() {
    UpdatePageExtent();
    // Passing the present visibility back in recomputes the insets from the current ruler
    // thickness.
    ShowRulers(m_hRuler.IsVisible(), m_vRuler.IsVisible());
}

POINT CODViewport::SnapToGrid(POINT logical) const {
    if (!m_snap) return logical;
    const double gx = m_converter.ToLogicalX(m_gridX), gy = m_converter.ToLogicalY(m_gridY);
    auto snap = [](LONG value, LONG origin, double spacing) {
        return spacing <= 0 ? value : LONG(std::lround(std::round((value - origin) / spacing) * spacing)) + origin;
    };
    return {snap(logical.x, m_virtualOrigin.x, gx), snap(logical.y, m_virtualOrigin.y, gy)};
}

// ---- rulers ----

int CODViewport::GetRulerPixels() const {
    HDC screen = ::GetDC(nullptr);
    const int dpi = ::GetDeviceCaps(screen, LOGPIXELSY);
    ::ReleaseDC(nullptr, screen);
    // Millimetres become inches and then pixels, cut to a whole number: 5 mm at 96 dpi gives 18.
    // Both rulers use the vertical resolution, so they are equally thick.
    return int(m_rulerThickness.GetMillimetres() / 25.4 * dpi);
}

void CODViewport::ShowRulers(BOOL horizontal, BOOL vertical) {
    m_hRuler.SetVisible(horizontal);
    m_vRuler.SetVisible(vertical);
    const int n = GetRulerPixels();
    // The insets are part of the mapping, so showing or hiding a ruler shifts the page as well.
    m_insets.left = vertical ? n : 0;
    m_insets.top = horizontal ? n : 0;
    m_dirty = true;
}

// ---- painting ----

BOOL CODViewport::IsPrinterDC(HDC dc) { return ::GetDeviceCaps(dc, TECHNOLOGY) == DT_RASPRINTER; }

void CODViewport::SetBuffered(BOOL on) {
    m_buffered = on != 0;
    if (!m_buffered) releaseBuffer();
    m_dirty = true;
}

void CODViewport::Redraw() {
    m_dirty = true;
    // The background is not erased, because Draw fills the client area itself and erasing first
    // would flicker.
    if (m_window) ::InvalidateRect(m_window, nullptr, FALSE);
}

void CODViewport::Invalidate(const RECT& logical) {
    m_dirty = true;
    if (!m_window) return;
    const POINT a = LogicalToDevice({logical.left, logical.top});
    // The logical edges count as inside the area, so the far corner is taken one unit further; one
    // more pixel below makes up for the exclusive edge of a RECT.
    const POINT b = LogicalToDevice({logical.right + 1, logical.bottom + 1});
    const RECT device{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) + 1, std::max(a.y, b.y) + 1};
    ::InvalidateRect(m_window, &device, FALSE);
}

RECT CODViewport::drawingArea() const {
    // In a window smaller than its rulers the area becomes empty rather than inside out.
    return {m_insets.left, m_insets.top, std::max(m_client.cx - m_insets.right, m_insets.left),
            std::max(m_client.cy - m_insets.bottom, m_insets.top)};
}

bool CODViewport::ensureBuffer() {
    if (!m_window || !m_buffered) return false;
    // A buffer that is large enough is kept, also when the window shrinks. The slack added below
    // lets the window grow a little before a new bitmap is needed.
    if (m_memory && m_bufferSize.cx >= m_client.cx && m_bufferSize.cy >= m_client.cy) return true;
    releaseBuffer();
    HDC windowDC = ::GetDC(m_window);
    m_memory = ::CreateCompatibleDC(windowDC);
    const SIZE size{m_client.cx + kBufferSlack, m_client.cy + kBufferSlack};
    m_bitmap = m_memory ? ::CreateCompatibleBitmap(windowDC, size.cx, size.cy) : nullptr;
    ::ReleaseDC(m_window, windowDC);
    if (!m_bitmap) {
        // Frees the memory context if the bitmap could not be made; Paint then draws directly.
        releaseBuffer();
        return false;
    }
    m_oldBitmap = ::SelectObject(m_memory, m_bitmap);
    m_bufferSize = size;
    // The new bitmap holds no picture yet, so the next Paint has to draw one.
    m_dirty = true;
    return true;
}

void CODViewport::releaseBuffer() {
    // A bitmap cannot be deleted while it is selected into a context, so the original one goes
    // back in first. Clearing the handles afterwards makes a second call harmless.
    if (m_memory && m_oldBitmap) ::SelectObject(m_memory, m_oldBitmap);
    if (m_bitmap) ::DeleteObject(m_bitmap);
    if (m_memory) ::DeleteDC(m_memory);
    m_memory = nullptr;
    m_bitmap = nullptr;
    m_oldBitmap = nullptr;
    m_bufferSize = {0, 0};
}

void CODViewport::Paint(HDC windowDC, const RECT& area) {
    if (!ensureBuffer()) {
        Draw(windowDC);
        return;
    }
    // Uncovering part of the window costs just a copy while nothing has changed.
    if (m_dirty) {
        Draw(m_memory);
        m_dirty = false;
    }
    RECT copy = area;
    // An empty area stands for the whole client area.
    if (::IsRectEmpty(&copy)) copy = {0, 0, m_client.cx, m_client.cy};
    const int saved = ::SaveDC(windowDC);
    // The copy uses the same pixel coordinates on both sides. Draw restores the memory context
    // when it finishes, so only the window's context needs resetting here.
    resetMapping(windowDC);
    ::BitBlt(windowDC, copy.left, copy.top, copy.right - copy.left, copy.bottom - copy.top, m_memory, copy.left,
             copy.top, SRCCOPY);
    ::RestoreDC(windowDC, saved);
}

// Pixels from the window's corner, whatever mapping the context had.
void CODViewport::resetMapping(HDC dc) {
    ::SetMapMode(dc, MM_TEXT);
    ::SetWindowOrgEx(dc, 0, 0, nullptr);
    ::SetViewportOrgEx(dc, 0, 0, nullptr);
}

void CODViewport::Draw(HDC dc) {
    const bool printer = IsPrinterDC(dc);
    const int saved = ::SaveDC(dc);
    if (!printer) {
        resetMapping(dc);
        const RECT client{0, 0, m_client.cx, m_client.cy};
        HBRUSH window = ::CreateSolidBrush(::GetSysColor(COLOR_WINDOW));
        ::FillRect(dc, &client, window);
        ::DeleteObject(window);
        // A window's size that is not known yet clips nothing.
        const RECT area = drawingArea();
        // Clipping is set before PrepareDC, while coordinates are still pixels. GDI keeps the clip
        // region in device units, so it holds after the mapping changes and keeps the page off the
        // rulers.
        if (m_client.cx > 0 && m_client.cy > 0) ::IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
    }
    PrepareDC(dc);
    const RECT area = drawingArea();
    // The visible pixels are turned back into logical units, and the corners are sorted in case an
    // axis is reversed.
    const POINT a = DeviceToLogical({area.left, area.top});
    const POINT b = DeviceToLogical({area.right, area.bottom});
    DrawPageContents(dc, {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)});
    ::RestoreDC(dc, saved);
    // Handles and rulers belong to the screen view and are not printed.
    if (printer) return;
    // These parts keep their pixel size at any magnification, so they are drawn without the page
    // mapping. The rulers come last.
    const int unmapped = ::SaveDC(dc);
    resetMapping(dc);
    DrawSelectionHandles(dc);
    DrawRulers(dc);
    ::RestoreDC(dc, unmapped);
}

void CODViewport::DrawPageContents(HDC dc, const RECT& logical) {
    // Painting runs from back to front: desk, white page, model, grid, border. A printer gets
    // neither desk nor page fill, as the paper takes their place.
    if (m_pageVisible && !IsPrinterDC(dc)) {
        HBRUSH desk = ::CreateSolidBrush(::GetSysColor(COLOR_APPWORKSPACE));
        ::FillRect(dc, &logical, desk);
        ::DeleteObject(desk);
        const RECT page{m_virtualOrigin.x, m_virtualOrigin.y, m_virtualOrigin.x + m_pageSize.cx,
                        m_virtualOrigin.y + m_pageSize.cy};
        ::FillRect(dc, &page, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    }
    if (m_model) m_model->DrawPage(dc);
    // The grid covers the page only, where there is one to show.
    RECT gridArea = logical;
    if (m_pageVisible && m_pageSize.cx > 0 && m_pageSize.cy > 0) {
        const RECT page{m_virtualOrigin.x, m_virtualOrigin.y, m_virtualOrigin.x + m_pageSize.cx,
                        m_virtualOrigin.y + m_pageSize.cy};
        // With the page scrolled out of sight the grid gets an empty area.
        if (!::IntersectRect(&gridArea, &logical, &page)) gridArea = {0, 0, 0, 0};
    }
    DrawGrid(dc, gridArea);
    DrawPageBorder(dc, logical);
}

void CODViewport::DrawGrid(HDC, const RECT&) {}

void CODViewport::DrawPageBorder(HDC dc, const RECT&) {
    if (!m_pageVisible || IsPrinterDC(dc)) return;
    // A pen of width 0 stays one pixel wide under any mapping, and the null brush keeps the
    // rectangle from painting over the page.
    HPEN pen = ::CreatePen(PS_SOLID, 0, RGB(64, 64, 64));
    HGDIOBJ oldPen = ::SelectObject(dc, pen);
    HGDIOBJ oldBrush = ::SelectObject(dc, ::GetStockObject(NULL_BRUSH));
    ::Rectangle(dc, m_virtualOrigin.x, m_virtualOrigin.y, m_virtualOrigin.x + m_pageSize.cx,
                m_virtualOrigin.y + m_pageSize.cy);
    ::SelectObject(dc, oldBrush);
    ::SelectObject(dc, oldPen);
    ::DeleteObject(pen);
}

void CODViewport::DrawSelectionHandles(HDC dc) {
    if (!m_selection || m_selection->GetSize() == 0) return;
    const int saved = ::SaveDC(dc);
    const RECT area = drawingArea();
    // Handles near the edge are cut off at the rulers.
    if (m_client.cx > 0 && m_client.cy > 0) ::IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
    const int n = CODController::kHandlePixels;
    for (const POINT& point : CODController::GetHandlePoints(*m_selection)) {
        const POINT at = LogicalToDevice(point);
        // The right and bottom edges of a filled rectangle are exclusive, so the extra 1 centres a
        // square of 2n + 1 pixels on the point.
        const RECT square{at.x - n, at.y - n, at.x + n + 1, at.y + n + 1};
        ::FillRect(dc, &square, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    }
    ::RestoreDC(dc, saved);
}

// Ticks every millimetre, longer every 5 and 10 mm, where they stay at
// least setting 301 pixels apart at the ten-millimetre step (else only
// those), and the centimetres written beside the long ticks.
void CODViewport::DrawRulers(HDC dc) {
    const int n = GetRulerPixels();
    const RECT area = drawingArea();
    HPEN pen = ::CreatePen(PS_SOLID, 0, RGB(0, 0, 0));
    HGDIOBJ oldPen = ::SelectObject(dc, pen);
    HGDIOBJ oldFont = ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));
    const int oldMode = ::SetBkMode(dc, TRANSPARENT);
    const LONG step = 10;  // a millimetre in logical units
    // Ten steps of 10 units make one centimetre. If that comes to 38 pixels, the default limit of
    // 25 allows millimetre ticks; at half the magnification it is 19 and only centimetre ticks
    // remain. The horizontal ruler's measure and setting decide for both rulers.
    const double pixelsPerCm = LogicalToDeviceSize({10 * step, 10 * step}).cx;
    const bool fine = pixelsPerCm >= m_hRuler.GetSetting(301, 25);
    // For a ruler 18 pixels thick the ticks are 9, 6 and 3 pixels long.
    auto tickLength = [&](LONG index) { return index % 10 == 0 ? n / 2 : index % 5 == 0 ? n / 3 : n / 5; };
    if (m_hRuler.IsVisible() && n > 0) {
        HBRUSH face = ::CreateSolidBrush(m_hRuler.GetColour());
        // The strip starts beyond the vertical ruler, leaving the corner free.
        const RECT strip{area.left, 0, std::max(area.right, LONG(m_client.cx)), n};
        ::FillRect(dc, &strip, face);
        ::DeleteObject(face);
        const LONG first = DeviceToLogical({area.left, 0}).x / step;
        const LONG last = DeviceToLogical({strip.right, 0}).x / step;
        // Ticks count from logical 0, and nothing is marked before it. Each position is converted
        // from its own index, so rounding does not build up along the ruler.
        for (LONG i = std::max<LONG>(first, 0); i <= last; ++i) {
            if (!fine && i % 10) continue;
            const int x = LogicalToDevice({i * step, 0}).x;
            ::MoveToEx(dc, x, n - 1, nullptr);
            ::LineTo(dc, x, n - 1 - tickLength(i));
            if (i % 10 == 0) {
                char text[16];
                const int length = std::snprintf(text, sizeof text, "%ld", long(i / 10));
                ::TextOut(dc, x + 2, 0, text, length);
            }
        }
    }
    if (m_vRuler.IsVisible() && n > 0) {
        HBRUSH face = ::CreateSolidBrush(m_vRuler.GetColour());
        const RECT strip{0, area.top, n, std::max(area.bottom, LONG(m_client.cy))};
        ::FillRect(dc, &strip, face);
        ::DeleteObject(face);
        // As for the horizontal strip, the visible pixel range is turned into millimetre indices.
        const LONG first = DeviceToLogical({0, area.top}).y / step;
        const LONG last = DeviceToLogical({0, strip.bottom}).y / step;
        for (LONG i = std::max<LONG>(first, 0); i <= last; ++i) {
            if (!fine && i % 10) continue;
            const int y = LogicalToDevice({0, i * step}).y;
            ::MoveToEx(dc, n - 1, y, nullptr);
            ::LineTo(dc, n - 1 - tickLength(i), y);
        }
    }
    if (m_hRuler.IsVisible() && m_vRuler.IsVisible() && n > 0) {
        const RECT corner{0, 0, n, n};
        HBRUSH grey = ::CreateSolidBrush(RGB(192, 192, 192));
        ::FillRect(dc, &corner, grey);
        ::DeleteObject(grey);
        // White lines on the left and top edges make the corner look raised. The black pen is
        // selected again before the white one is deleted, as GDI cannot delete a pen in use.
        HPEN white = ::CreatePen(PS_SOLID, 0, RGB(255, 255, 255));
        ::SelectObject(dc, white);
        ::MoveToEx(dc, 0, n - 1, nullptr);
        ::LineTo(dc, 0, 0);
        ::LineTo(dc, n - 1, 0);
        ::SelectObject(dc, pen);
        ::DeleteObject(white);
    }
    ::SetBkMode(dc, oldMode);
    ::SelectObject(dc, oldFont);
    ::SelectObject(dc, oldPen);
    ::DeleteObject(pen);
}

// ---- scrolling into view ----

namespace {

// The least move of a span [low, high) that brings it inside [from, to),
// its low end first when it does not fit.
LONG shiftIntoView(LONG low, LONG high, LONG from, LONG to) {
    // For the range 0 to 100, a span of 80 to 130 moves by 30. A span of 50 to 200 does not fit,
    // so it moves by 50, which puts its low end at the edge, and not by 100.
    if (low < from) return low - from;
    if (high > to) return std::min(high - to, low - from);
    return 0;
}

}  // namespace

BOOL CODViewport::ScrollToComponents(const CODComponentSet& set) {
    if (!m_window || set.GetSize() == 0) return FALSE;
    const CRect bounds = CODController::GetSetBounds(set);
    const POINT a = LogicalToDevice(bounds.TopLeft()), b = LogicalToDevice(bounds.BottomRight());
    const RECT area = drawingArea();
    // Both distances are measured before any scrolling, so the first message cannot upset the
    // second.
    const LONG dx = shiftIntoView(std::min(a.x, b.x), std::max(a.x, b.x), area.left, area.right);
    const LONG dy = shiftIntoView(std::min(a.y, b.y), std::max(a.y, b.y), area.top, area.bottom);
    // The scrolling is left to the window's handling of the messages, which SendMessage waits for.
    // Comparing positions afterwards tells whether the view really moved, for example when the
    // target was held at 0.
    const POINT before = m_scroll;
    if (dx != 0)
        ::SendMessage(m_window, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, std::max<LONG>(before.x + dx, 0)), 0);
    if (dy != 0)
        ::SendMessage(m_window, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, std::max<LONG>(before.y + dy, 0)), 0);
    return m_scroll.x != before.x || m_scroll.y != before.y;
}
