// Painting a viewport: the display bitmap (stretched where the zoom asks)
// is composed with the engine's overlays in an offscreen bitmap and copied
// to the window in one go; only the strips outside the image are filled.
// The offscreen bitmap is kept from one paint to the next while the image
// area keeps its size: every paint covers what it shows anew.
#include "mvp_internal.h"

#include <kpx/buffers.h>
#include <kpx/camera.h>
#include <kpx/display.h>
#include <kpx/monitors.h>
#include <kpx/views.h>

// Answers a paint request by turning the record's scroll position and stretch into a source
// rectangle of its memory DC. OnPaint settles the cases without an image first, then trims the
// client area to the image, has fillBackground cover the strips this cuts off, and blits the rest.
// OffscreenBitmap lends it a cached bitmap that the viewport goes on owning. The engine is
// notified around the final copy, and the memory DC's mapping is put back at the end.
void CMvpViewport::fillBackground(HDC dc, const RECT& rect) {
    bool hatched = monGetProp(1, 3, 0) != 0;
    COLORREF hatch = 0xC0C0C0, background = 0xFFFFFF;
    if (monGetProp(1, 9, 0) != 0) {
        hatch = COLORREF(monGetProp(1, 10, 0));
        background = COLORREF(monGetProp(1, 11, 0));
    }
    HBRUSH brush = ::CreateHatchBrush(HS_FDIAGONAL, hatch);
    HGDIOBJ oldBrush = ::SelectObject(dc, brush);
    // With an opaque background mode, GDI paints the gaps between the hatch lines in this colour.
    COLORREF oldBk = ::SetBkColor(dc, background);
    ::SetBrushOrgEx(dc, 0, 0, nullptr);
    int width = rect.right - rect.left, height = rect.bottom - rect.top;
    // Both branches end with the same pixels, hatch or plain white; the workaround only lays white
    // under the hatch first.
    if (mvp::state().drawWorkAround) {
        ::PatBlt(dc, rect.left, rect.top, width, height, WHITENESS);
        if (hatched) ::PatBlt(dc, rect.left, rect.top, width, height, PATCOPY);
    } else {
        ::PatBlt(dc, rect.left, rect.top, width, height, hatched ? PATCOPY : WHITENESS);
    }
    ::SetBkColor(dc, oldBk);
    ::SelectObject(dc, oldBrush);
    ::DeleteObject(brush);
}

// Returns null if no bitmap can be created; OnPaint then draws straight to the window. The caller
// must not delete the result.
HBITMAP CMvpViewport::OffscreenBitmap(HDC paintDC, int width, int height) {
    BITMAP kept{};
    if (m_offscreenBitmap != nullptr && ::GetObject(m_offscreenBitmap, sizeof kept, &kept) != 0 &&
        kept.bmWidth == width && kept.bmHeight == height)
        return m_offscreenBitmap;
    ReleaseOffscreenBitmap();
    m_offscreenBitmap = ::CreateCompatibleBitmap(paintDC, width, height);
    return m_offscreenBitmap;
}

// Must not run while the bitmap is selected into a DC, since GDI does not delete a selected
// bitmap.
void CMvpViewport::ReleaseOffscreenBitmap() {
    if (m_offscreenBitmap != nullptr) ::DeleteObject(m_offscreenBitmap);
    m_offscreenBitmap = nullptr;
}

void CMvpViewport::OnPaint() {
    RECT client;
    GetClientRect(&client);
    tagMDIIMG* r = m_pRecord;
    if (r == nullptr) {
        // Without validation Windows would keep sending WM_PAINT for the same area.
        ValidateRect(nullptr);
        return;
    }
    PAINTSTRUCT ps;
    HDC paintDC = ::BeginPaint(m_hWnd, &ps);
    // Each return after BeginPaint goes through this, so that EndPaint is not missed.
    auto done = [&] { ::EndPaint(m_hWnd, &ps); };
    if (bmpGetType(r->buffer) == 0 || m_clearOnPaint) {
        m_clearOnPaint = 0;
        fillBackground(paintDC, RECT{0, 0, client.right + 1, client.bottom + 1});
        return done();
    }
    if ((::IsRectEmpty(&ps.rcPaint) && !mvp::liveAcquisitionInFocus()) || r->bitmap == nullptr) return done();
    // Scroll positions count displayed pixels, the blit source bitmap pixels: scrollX 100 at
    // stretch 4 gives sx 25.
    int sx = int(r->scrollX / m_stretchX), sy = int(r->scrollY / m_stretchY);
    LONG w = LONG(r->bitmapWidth * m_stretchX), h = LONG(r->bitmapHeight * m_stretchY);
    RECT area = client;
    // An unscrolled image 400 wide in a client 500 wide leaves an excess of 100: columns 400 to
    // 499 are filled and area.right becomes 400.
    if (client.right + sx > w) {
        LONG excess = client.right + sx - w;
        fillBackground(paintDC, RECT{client.right - excess, 0, client.right, client.bottom + 1});
        area.right -= excess;
    }
    if (client.bottom + sy > h) {
        LONG excess = client.bottom + sy - h;
        // Stops near area.right because the strip on the right already covers the corner.
        fillBackground(paintDC, RECT{0, client.bottom - excess, area.right + 1, client.bottom});
        area.bottom -= excess;
    }
    if (mvp::liveAcquisitionInFocus() && camGetProp(7, -1) == 0 &&
        mvpGetWindowIndex(-1) == m_hWnd)
        return done();
    // The source offsets are plain pixels, so the memory DC is put into MM_TEXT for the blit. No
    // return may come between here and the restoring at the end.
    int mapMode = ::GetMapMode(r->memoryDC);
    POINT windowOrg{}, viewportOrg{};
    if (mapMode != MM_TEXT) {
        ::SetMapMode(r->memoryDC, MM_TEXT);
        ::SetWindowOrgEx(r->memoryDC, 0, 0, &windowOrg);
        ::SetViewportOrgEx(r->memoryDC, 0, 0, &viewportOrg);
    }
    int areaWidth = area.right - area.left, areaHeight = area.bottom - area.top;
    HDC offscreen = ::CreateCompatibleDC(paintDC);
    HBITMAP offscreenBitmap = offscreen ? OffscreenBitmap(paintDC, areaWidth, areaHeight) : nullptr;
    HGDIOBJ oldBitmap = nullptr;
    if (offscreenBitmap == nullptr && offscreen != nullptr) {
        ::DeleteDC(offscreen);
        offscreen = nullptr;
    }
    if (offscreen != nullptr) {
        // The old bitmap goes back in before the DC is deleted, which frees the kept bitmap for
        // the next paint's DC.
        oldBitmap = ::SelectObject(offscreen, offscreenBitmap);
        if (r->palette) {
            ::SelectPalette(offscreen, r->palette, FALSE);
            ::RealizePalette(offscreen);
        }
        // Only what the window shows again is composed: the copy to the
        // window is clipped to the paint rectangle anyway.
        if (!::IsRectEmpty(&ps.rcPaint))
            ::IntersectClipRect(offscreen, ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right, ps.rcPaint.bottom);
    }
    HDC target = offscreen ? offscreen : paintDC;
    BOOL copied;
    if (m_stretchX > 1.0 || m_stretchY > 1.0) {
        int sourceWidth = int(areaWidth / m_stretchX + 0.5), sourceHeight = int(areaHeight / m_stretchY + 0.5);
        // Rounding can carry the source past the edge: in a bitmap 800 wide, sx 600 with 201
        // columns is moved back to 599.
        if (sx + sourceWidth > r->bitmapWidth) sx = std::max<LONG>(r->bitmapWidth - sourceWidth, 0);
        if (sy + sourceHeight > r->bitmapHeight) sy = std::max<LONG>(r->bitmapHeight - sourceHeight, 0);
        ::SetStretchBltMode(target, COLORONCOLOR);
        copied = ::StretchBlt(target, 0, 0, areaWidth, areaHeight, r->memoryDC, sx, sy, sourceWidth, sourceHeight,
                              SRCCOPY);
    } else {
        copied = ::BitBlt(target, 0, 0, areaWidth, areaHeight, r->memoryDC, sx, sy, SRCCOPY);
    }
    KPXPAINTRECORD record{};
    record.size = 68;
    record.phase = 3;
    record.dc = target;
    // These rectangles name the last pixel inside, hence the minus one.
    record.client = RECT{client.left, client.top, client.right - 1, client.bottom - 1};
    record.image = RECT{area.left, area.top, area.right - 1, area.bottom - 1};
    record.view = DWORD(EngineView());
    record.buffer = viewGetImage(int(record.view));
    record.zoom = viewGetZoom(int(record.view));
    if (offscreen != nullptr) {
        // Sent before the copy, so that what is drawn into record.dc meanwhile reaches the window
        // together with the image.
        dspNotifyMVP(5, 0, reinterpret_cast<LPARAM>(&record));
        // After a failed blit the window keeps its old pixels rather than getting stale ones from
        // the kept bitmap.
        if (copied) ::BitBlt(paintDC, 0, 0, areaWidth, areaHeight, offscreen, 0, 0, SRCCOPY);
        ::SelectObject(offscreen, oldBitmap);
        ::DeleteDC(offscreen);
    }
    // The phase that follows names the window's own context: the offscreen
    // one is gone by now.
    record.phase = 4;
    record.dc = paintDC;
    dspNotifyMVP(5, 0, reinterpret_cast<LPARAM>(&record));
    if (mapMode != MM_TEXT) {
        ::SetMapMode(r->memoryDC, mapMode);
        ::SetWindowOrgEx(r->memoryDC, windowOrg.x, windowOrg.y, nullptr);
        ::SetViewportOrgEx(r->memoryDC, viewportOrg.x, viewportOrg.y, nullptr);
    }
    done();
}
