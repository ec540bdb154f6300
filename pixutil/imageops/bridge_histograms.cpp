// Histograms of kit bitmaps, for the adjustment dialogs.
#include "pixutil/bridge.h"

#include "bridge_internal.h"

namespace bridge_histograms {

// Adds a bitmap's pixel values to the caller's histograms of 256 counters, one row at a time. Each
// of the two entry points takes a single pixel depth and returns 0 before counting for another
// depth, a bitmap without an image or a failed row buffer. Counters are raised but not cleared, so
// the caller zeroes them first or adds up several bitmaps. A null histogram is skipped.
void count(DWORD* histogram, int value) {
    if (histogram != nullptr) ++histogram[value];
}

}  // namespace bridge_histograms

extern "C" DWORD bmpxCalcHisto24(const KITBITMAP* bitmap, DWORD* red, DWORD* green, DWORD* blue,
                                 DWORD* intensity) {
    using bridge_histograms::count;
    if (bitmap == nullptr || !(bitmap->flags & KIT_ALLOCATED) || bitmap->bitsPerPixel != 24) return 0;
    auto row = bridge::rowBuffer(size_t(bitmap->bytesPerLine));
    if (!row) return 0;
    for (int y = 0; y < bitmap->height; ++y) {
        kitGetBitmapRow(bitmap, row.get(), y, bitmap->bytesPerLine);
        for (int x = 0; x < bitmap->width; ++x) {
            const BYTE* p = row.get() + 3 * x;
            count(red, p[2]);
            count(green, p[1]);
            count(blue, p[0]);
            // Integer division rounds down: bytes 10, 20 and 32 add up to 62 and count as
            // intensity 20.
            count(intensity, (p[0] + p[1] + p[2]) / 3);
        }
    }
    return 1;
}

extern "C" DWORD bmpxCalcHisto8(const KITBITMAP* bitmap, DWORD* red, DWORD* green, DWORD* blue, DWORD* index) {
    using bridge_histograms::count;
    if (bitmap == nullptr || !(bitmap->flags & KIT_ALLOCATED) || bitmap->bitsPerPixel != 8) return 0;
    // Zero-filled, so an index the kit supplies no colour for counts as black.
    RGBQUAD palette[256] = {};
    kitGetBitmapColors(bitmap, 0, 256, palette);
    auto row = bridge::rowBuffer(size_t(bitmap->bytesPerLine));
    if (!row) return 0;
    for (int y = 0; y < bitmap->height; ++y) {
        kitGetBitmapRow(bitmap, row.get(), y, bitmap->bytesPerLine);
        for (int x = 0; x < bitmap->width; ++x) {
            const BYTE v = row[size_t(x)];
            count(index, v);
            count(red, palette[v].rgbRed);
            count(green, palette[v].rgbGreen);
            count(blue, palette[v].rgbBlue);
        }
    }
    return 1;
}
