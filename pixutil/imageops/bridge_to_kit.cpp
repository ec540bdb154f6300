// Image buffers to kit bitmaps.
#include "pixutil/bridge.h"

#include "bridge_internal.h"

#include <kpx/buffers.h>
#include <kpx/lut.h>
#include <kpx/regions.h>
#include <zylbase/interactive_roi.h>
#include <zylutil/messages.h>

namespace bridge_to_kit {

// Creates the bitmap in the form the buffer's kind and pixel size call for.
int createFor(KITBITMAP* bitmap, WORD buffer, int kind, int pixelSize, int width, int height) {
    if (pixelSize == 3) {
        return kitCreateBitmap(bitmap, KIT_MEMORY_CONVENTIONAL, width, height, 24, KIT_ORDER_BGR, nullptr,
                               KIT_TOP_LEFT);
    }
    // Two-byte buffers share this form with one-byte ones, because bitmapOfArea scales their rows
    // to bytes before it stores them.
    if (kind != KPX_TYPE_PALETTE) {
        return kitCreateBitmap(bitmap, KIT_MEMORY_CONVENTIONAL, width, height, 0, KIT_ORDER_GRAY, nullptr,
                               KIT_TOP_LEFT);
    }
    BYTE table[256 * 3] = {};
    bmpReadLUT(buffer, 0, 256, table);
    RGBQUAD palette[256];
    // The table holds red, green, blue, while RGBQUAD starts with blue: the triple 10, 20, 30
    // becomes {30, 20, 10, 0}.
    for (int i = 0; i < 256; ++i) palette[i] = RGBQUAD{table[3 * i + 2], table[3 * i + 1], table[3 * i], 0};
    return kitCreateBitmap(bitmap, KIT_MEMORY_CONVENTIONAL, width, height, 8, KIT_ORDER_BGR, palette,
                           KIT_TOP_LEFT);
}

}  // namespace bridge_to_kit

namespace bridge {

bool bitmapOfArea(WORD reference, KITBITMAP* bitmap) {
    Area area{};
    if (!areaOf(reference, area)) return false;
    const SIZE size = area.size;
    if (bridge_to_kit::createFor(bitmap, area.plain, area.kind, area.pixelSize, size.cx, size.cy) != KIT_SUCCESS) {
        OutOfMemoryError();
        return false;
    }
    // One block serves both rows. For an image 100 pixels wide it has 832 bytes, and the two-byte
    // row starts at byte 104, behind the byte row.
    auto row = rowBuffer(size_t(area.imageWidth) * 8 + 32);
    if (!row) {
        // The bitmap exists by now, so it is released here and a false return leaves the caller
        // nothing to free.
        kitFreeBitmap(bitmap);
        return false;
    }
    WORD* wide = wideRowBehind(row.get(), area.imageWidth);
    const DisplayRange range = displayRange(area.plain);
    // Follows the bitmap's depth, not the buffer's, as the rows are already converted when stored:
    // 100 pixels at 24 bits make 300 bytes.
    const int rowBytes = bitmap->bitsPerPixel / 8 * size.cx;
    for (int y = 0; y < size.cy; ++y) {
        const int imageRow = area.position.y + y;
        if (area.pixelSize == 2) {
            bmpReadRow(area.plain, area.position.x, imageRow, size.cx, wide, 1);
            bmpxScaleRow16To8(row.get(), wide, size.cx, range.low, range.high);
        } else {
            bmpReadRow(area.plain, area.position.x, imageRow, size.cx, row.get(), area.pixelSize == 3 ? 0 : 1);
        }
        kitPutBitmapRow(bitmap, row.get(), y, rowBytes);
    }
    return true;
}

}  // namespace bridge

extern "C" DWORD bmpxConvertToBitmapHandle(DWORD buffer, KITBITMAP* bitmap) {
    if (bitmap == nullptr) return 0;
    // Releases the old image before the checks, since bitmapOfArea needs an empty record. The
    // caller must therefore pass an initialised record, and its previous image is gone even when 0
    // is returned.
    kitFreeBitmap(bitmap);
    const WORD reference = WORD(buffer & 0xFFFF);
    bridge::Area area{};
    if (!bridge::areaOf(reference, area) || imgROIWarning(area.plain, KPX_NO_BUFFER, 1) == 0) return 0;
    return bridge::bitmapOfArea(reference, bitmap) ? 1 : 0;
}
