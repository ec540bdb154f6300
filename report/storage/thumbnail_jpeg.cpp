#include "thumbnail_jpeg.h"

#include <imgkit/geometry.h>
#include <imgkit/imgkit.h>
#include <kpx/dib.h>

#include <algorithm>
#include <cmath>

namespace {

// The imaging kit counts JPEG quality as a factor from 2 (best) to 255.
int kitQualityFactor(int quality) { return int((100 - quality) * 0.01 * 253 + 2); }

struct ThumbnailKitBitmap {
    KITBITMAP bitmap{};
    ~ThumbnailKitBitmap() { kitFreeBitmap(&bitmap); }
};

}  // namespace

SIZE repThumbnailSize(int width, int height) {
    if (width <= kThumbnailWidth && height <= kThumbnailHeight) return SIZE{width, height};
    const double scale = std::min(double(kThumbnailWidth) / width, double(kThumbnailHeight) / height);
    return SIZE{std::max(1L, std::lround(width * scale)), std::max(1L, std::lround(height * scale))};
}

HGLOBAL repMakeThumbnailJpeg(HGLOBAL picture) {
    if (!picture) return nullptr;
    // The kit takes over the copy and frees it, whatever the outcome.
    HGLOBAL copy = dibCopyHandle(picture);
    if (!copy) return nullptr;
    ThumbnailKitBitmap kit;
    if (kitChangeFromDIB(&kit.bitmap, copy) != KIT_SUCCESS) return nullptr;
    const SIZE size = repThumbnailSize(kit.bitmap.width, kit.bitmap.height);
    // Halving with bilinear sampling at pixel centres averages each 2 x 2
    // block: large pictures shrink without aliasing before the last step.
    while (kit.bitmap.width >= 2 * size.cx && kit.bitmap.height >= 2 * size.cy)
        if (kitSizeBitmap(&kit.bitmap, kit.bitmap.width / 2, kit.bitmap.height / 2, KIT_SIZE_BILINEAR) != KIT_SUCCESS)
            return nullptr;
    if ((size.cx != kit.bitmap.width || size.cy != kit.bitmap.height) &&
        kitSizeBitmap(&kit.bitmap, int(size.cx), int(size.cy), KIT_SIZE_BILINEAR) != KIT_SUCCESS)
        return nullptr;
    HGLOBAL block = nullptr;
    SIZE_T length = 0;
    if (kitSaveMemory(&block, &kit.bitmap, KIT_FMT_JPEG, 24, kitQualityFactor(kThumbnailQuality), &length, nullptr) !=
        KIT_SUCCESS)
        return nullptr;
    return block;
}
