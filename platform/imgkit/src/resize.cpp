// Resizing a bitmap in place.
#include "color_res.h"
#include "imgkit/geometry.h"
#include "resample.h"

extern "C" int kitSizeBitmap(KITBITMAP* bitmap, int width, int height, DWORD flags)
{
    if (bitmap == nullptr || !(bitmap->flags & KIT_ALLOCATED) || width <= 0 || height <= 0 || width > 65535 ||
        height > 65535 || (flags != KIT_SIZE_NORMAL && flags != KIT_SIZE_BILINEAR))
        return KIT_ERR_BAD_PARAMETER;
    return imgkit::guarded([&] {
        imgkit::Raster page = imgkit::rasterOf(*bitmap);
        const double scaleX = double(page.width) / width, scaleY = double(page.height) / height;
        const imgkit::AffineMap map{scaleX, 0, 0, 0, scaleY, 0};
        return imgkit::replacePage(imgkit::resample(page, width, height, map, flags == KIT_SIZE_BILINEAR, std::nullopt),
                                   bitmap, bitmap->bitsPerPixel, bitmap->order);
    });
}
