// What the bridge's files share: areas of buffers, display ranges, row
// buffers; and rows of two-byte pixels to bytes and back through a display
// range.
#include "pixutil/bridge.h"

#include "bridge_internal.h"

#include <kpx/buffers.h>
#include <kpx/lut.h>
#include <kpx/regions.h>
#include <zylutil/messages.h>

#include <algorithm>
#include <new>

namespace bridge {

// Supplies areas, display ranges and row buffers to the bridge's conversions, and scales rows
// between two-byte pixels and bytes. Both scalings take the same range, low mapping to 0 and high
// to 255, and fall back to the full range when high is not above low.
DisplayRange displayRange(WORD buffer) {
    WORD low = 0, high = 0;
    if (!bmpGetDisplayMap(buffer, &low, &high) || high <= low) return {0, 65535};
    return {low, high};
}

bool areaOf(WORD reference, Area& area) {
    area.plain = kpxBufferOf(reference);
    area.kind = bmpGetType(area.plain);
    area.pixelSize = bmpGetDimension(area.plain, &area.imageWidth, nullptr);
    // The pixel size and kind are tested before the region is asked for. After a false return the
    // area may be partly filled and must not be used.
    return area.kind != KPX_TYPE_EMPTY && area.pixelSize >= 1 && area.pixelSize <= 3 &&
           bmpGetROIPos(reference, &area.position) && bmpGetROISize(reference, &area.size);
}

std::unique_ptr<BYTE[]> rowBuffer(size_t bytes) {
    std::unique_ptr<BYTE[]> block(new (std::nothrow) BYTE[bytes]());
    if (!block) OutOfMemoryError();
    return block;
}

}  // namespace bridge

extern "C" DWORD bmpxScaleRow16To8(BYTE* destination, const WORD* source, int count, WORD low, WORD high) {
    if (destination == nullptr || source == nullptr) return 0;
    // Without this an empty range would divide by zero below.
    if (high <= low) low = 0, high = 65535;
    const double factor = 255.0 / (high - low);
    for (int i = 0; i < count; ++i) {
        // With a range of 1000 to 5000 the value 2000 becomes 63.75, rounded to 64, and values
        // below 1000 become 0. The way back turns 64 into 2004, so fine steps are lost.
        const WORD v = std::clamp(source[i], low, high);
        destination[i] = BYTE((v - low) * factor + 0.5);
    }
    return 1;
}

extern "C" DWORD bmpxScaleRow8To16(WORD* destination, const BYTE* source, int count, WORD low, WORD high) {
    if (destination == nullptr || source == nullptr) return 0;
    if (high <= low) low = 0, high = 65535;
    constexpr double kOneIn255 = 0.00392156862745098;
    for (int i = 0; i < count; ++i) destination[i] = WORD(source[i] * kOneIn255 * (high - low) + low + 0.5);
    return 1;
}
