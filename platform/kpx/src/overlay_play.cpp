// Overlays drawn over the views and into the pixels of their images.
#include "buffer.h"
#include "display_state.h"
#include "kpx/overlays.h"
#include "mouse_figures.h"
#include "overlay_draw.h"
#include "view_table.h"

#include <cstring>

namespace kpx {

namespace {

// Planes are drawn in ascending order, so figures of a higher plane land over those of a lower
// one. Bit p of the mask turns plane p on: a mask of 5 draws planes 0 and 2. Screen painting and
// playing into the pixels both come through here, which keeps them agreed on the planes.
void drawShownPlanes(HDC dc, const Overlay& overlay, const DisplayTransform& t)
{
    for (int p = 0; p < kOverlayPlanes; ++p)
        if (shownPlanes() & (1 << p))
            drawOverlayItems(dc, overlay.planes[size_t(p)], t);
}

// The table entry of `lut` nearest to a colour.
uint8_t nearestEntry(const Lut& lut, uint32_t rgb)
{
    int red = int(rgb >> 16 & 0xFF);
    int green = int(rgb >> 8 & 0xFF);
    int blue = int(rgb & 0xFF);
    int best = 0;
    int bestDistance = 1 << 30;
    for (int i = 0; i < 256; ++i) {
        const Rgb& c = lut[size_t(i)];
        int d = (red - c.red) * (red - c.red) + (green - c.green) * (green - c.green) + (blue - c.blue) * (blue - c.blue);
        // The strict comparison lets the lowest index win when the table holds a colour twice. The
        // largest possible distance is 3 * 255 * 255 = 195075, far below the starting value, so
        // entry 0 is taken at first.
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return uint8_t(best);
}

// Writes a drawn colour into a pixel of the image's kind.
void writeDrawn(Buffer& b, uint8_t* pixel, uint32_t rgb)
{
    if (b.type == KPX_TYPE_RGB) {
        // The drawn value is 0xRRGGBB and the pixel holds blue first: 0x112233 is stored as 33,
        // 22, 11 in hex.
        pixel[0] = uint8_t(rgb);
        pixel[1] = uint8_t(rgb >> 8);
        pixel[2] = uint8_t(rgb >> 16);
    } else if (b.type == KPX_TYPE_BINARY) {
        // The plain mean of the channels decides between the two values: yellow gives 510 / 3 =
        // 170 and becomes 255, pure red gives 85 and becomes 0.
        unsigned mean = ((rgb >> 16 & 0xFF) + (rgb >> 8 & 0xFF) + (rgb & 0xFF)) / 3;
        pixel[0] = mean >= 128 ? 255 : 0;
    } else {
        pixel[0] = nearestEntry(b.lut, rgb);
    }
}

}  // namespace

void drawOverView(HDC dc, int index, const RECT& area)
{
    Monitor& m = theMonitor();
    const ViewState* v = viewState(index);
    tagMDIIMG* record = m.host != nullptr ? m.host->record(index) : nullptr;
    const Buffer* b = record != nullptr ? find(record->buffer) : nullptr;
    // A buffer was found only through a record, and a record only through a host, so past this
    // test all three pointers can be used.
    if (v == nullptr || b == nullptr)
        return;
    DisplayTransform t{m.host->zoom(index), record->scrollX, record->scrollY};
    // The clip to the image area lasts until RestoreDC, so the caller gets its device context back
    // as it was.
    int saved = SaveDC(dc);
    IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
    // Bit 2 of the mode switches the overlay planes; the tool figures below depend on the focus
    // instead.
    if (v->mode & 2)
        drawShownPlanes(dc, b->overlay, t);
    if (index == m.focus)
        drawToolFigures(dc, t);
    RestoreDC(dc, saved);
}

}  // namespace kpx

extern "C" BOOL ovlPlayToBmp(WORD buffer, int /*reserved*/)
{
    kpx::Buffer* b = kpx::find(buffer);
    bool colour = b != nullptr && b->type == KPX_TYPE_RGB && b->bytesPerPixel == 3;
    // writeDrawn stores three bytes or one, so just these pixel layouts may reach it.
    bool indexed = b != nullptr && b->bytesPerPixel == 1 &&
                   (b->type == KPX_TYPE_MONO || b->type == KPX_TYPE_PALETTE || b->type == KPX_TYPE_BINARY);
    if (!colour && !indexed)
        return FALSE;
    if (b->overlay.empty())
        return TRUE;
    // The image's colours on a 32-bit surface; whatever the overlay changes
    // goes back into the pixels.
    std::vector<uint32_t> before = kpx::renderImage(*b, b->width, b->height);
    BITMAPINFO info = kpx::topDownInfo(b->width, b->height);
    void* bits = nullptr;
    HBITMAP surface = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC dc = CreateCompatibleDC(nullptr);
    if (before.empty() || surface == nullptr || dc == nullptr) {
        if (surface != nullptr)
            DeleteObject(surface);
        if (dc != nullptr)
            DeleteDC(dc);
        return FALSE;
    }
    std::memcpy(bits, before.data(), before.size() * sizeof(uint32_t));
    HGDIOBJ old = SelectObject(dc, surface);
    kpx::drawShownPlanes(dc, b->overlay, kpx::DisplayTransform{});
    // GDI may batch drawing calls; without the flush the bits could be read before the figures are
    // in them.
    GdiFlush();
    // A bitmap cannot be deleted while it is selected into a device context.
    SelectObject(dc, old);
    const auto* after = static_cast<const uint32_t*>(bits);
    for (int y = 0; y < b->height; ++y)
        for (int x = 0; x < b->width; ++x) {
            size_t i = size_t(y) * size_t(b->width) + size_t(x);
            // The top byte carries no colour and GDI may alter it, so both sides are compared
            // without it. Unchanged pixels are skipped and keep their exact value instead of
            // passing through the nearest-entry search.
            uint32_t drawn = after[i] & 0xFFFFFFu;
            if (drawn != (before[i] & 0xFFFFFFu))
                kpx::writeDrawn(*b, b->pixel(x, y), drawn);
        }
    DeleteDC(dc);
    DeleteObject(surface);
    return TRUE;
}
