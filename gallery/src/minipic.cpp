/*
 * Makes a small picture of an image buffer in a new CBitmap that fits a given box. Width and
 * height come in as the largest size allowed and go back as the size of the picture. The bitmap is
 * selected into a memory DC and either filled by hatchEmpty or, for a buffer with content, handed
 * to kpxUpdateDDB inside a record.
 */
#include "zylgal/minipic.h"

#include <cstdlib>

#include <afx/gdi.h>
#include <afx/wnd.h>

#include "kpx/buffers.h"
#include "kpx/display.h"
#include "kpx/monitors.h"
#include "kpx/viewport_record.h"
#include "zylpal/palette.h"

namespace zylgal {

namespace {

// An empty buffer: the box hatched forward-diagonally, light grey on white
// unless the engine's first monitor gives its own colours.
void hatchEmpty(HDC memory, int width, int height) {
    COLORREF pattern = RGB(0xC0, 0xC0, 0xC0), background = RGB(255, 255, 255);
    if (monGetProp(1, 9, 0)) {
        pattern = static_cast<COLORREF>(monGetProp(1, 10, 0));
        background = static_cast<COLORREF>(monGetProp(1, 11, 0));
    }
    RECT box{0, 0, width, height};
    ::FillRect(memory, &box, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    HBRUSH hatch = ::CreateHatchBrush(HS_FDIAGONAL, pattern);
    const COLORREF oldBack = ::SetBkColor(memory, background);
    const int oldMode = ::SetBkMode(memory, OPAQUE);
    ::FillRect(memory, &box, hatch);
    ::SetBkMode(memory, oldMode);
    ::SetBkColor(memory, oldBack);
    ::DeleteObject(hatch);
}

}  // namespace

}  // namespace zylgal

extern "C" CBitmap* utlCreateMiniPic(CWnd* window, WORD buffer, int* width, int* height) {
    if (!width || !height || *width <= 0 || *height <= 0) return nullptr;
    HWND hwnd = window ? window->GetSafeHwnd() : nullptr;
    HDC windowDC = ::GetDC(hwnd);
    HDC memory = ::CreateCompatibleDC(windowDC);
    WORD w = 0, h = 0;
    const bool empty = bmpGetType(buffer) == 0;
    if (!empty) bmpGetDimension(buffer, &w, &h);
    if (!empty && w > 0 && h > 0) {
        // The smaller ratio keeps the whole buffer inside the box, and adding 0.5 rounds to the
        // nearest pixel: 640 x 480 in a 100 x 100 box has scale 0.15625 and becomes 100 x 75.
        const double scale = std::min(static_cast<double>(*width) / w, static_cast<double>(*height) / h);
        *width = static_cast<int>(static_cast<long>(w * scale + 0.5));
        *height = static_cast<int>(static_cast<long>(h * scale + 0.5));
        if (*width < 1) *width = 1;
        if (*height < 1) *height = 1;
    }
    // The caller owns the returned object. On failure it gets null, though width and height may
    // already have changed.
    auto* picture = new CBitmap;
    if (!picture->Attach(::CreateCompatibleBitmap(windowDC, *width, *height))) {
        delete picture;
        picture = nullptr;
    } else {
        // The bitmap must be deselected again before it is returned, since GDI allows a bitmap in
        // only one DC at a time.
        HGDIOBJ previous = ::SelectObject(memory, static_cast<HBITMAP>(*picture));
        if (empty || w == 0 || h == 0) {
            zylgal::hatchEmpty(memory, *width, *height);
        } else {
            tagMDIIMG record{};
            record.buffer = buffer;
            record.window = hwnd;
            record.windowDC = windowDC;
            record.memoryDC = memory;
            record.bitmap = *picture;
            record.value158 = static_cast<DWORD>(palGetProperty(PAL_TYPE_CURRENT, PAL_PROP_CUBE_ENTRIES));
            record.kind = KPX_RECORD_PICTURE;
            kpxUpdateDDB(&record, 0);
            std::free(record.heapBlock);
            std::free(record.sourceLut);
        }
        ::SelectObject(memory, previous);
    }
    ::DeleteDC(memory);
    ::ReleaseDC(hwnd, windowDC);
    return picture;
}
