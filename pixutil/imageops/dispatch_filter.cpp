// One kit operation by number from one image buffer into another.
#include <pixutil/channels.h>

#include <imgkit/colour.h>
#include <imgkit/filters.h>
#include <imgkit/geometry.h>
#include <pixutil/bridge.h>
#include <pixutil/colour_depth.h>
#include <zylbase/image_properties.h>

#include "kit_filters.h"
#include "turn_calibration.h"

// Helpers named after the file: the library is compiled in unity batches.
namespace dispatch_filter {

// Codes that run a filter of the filter records, with (p0, p1) as the
// kit's arguments.
DWORD filterOfCode(DWORD code)
{
    switch (code) {
    case BMPX_DISPATCH_SHARPEN: return BMPX_FILTER_SHARPEN;
    case BMPX_DISPATCH_EMBOSS: return BMPX_FILTER_EMBOSS;
    case BMPX_DISPATCH_MOSAIC: return BMPX_FILTER_MOSAIC;
    case BMPX_DISPATCH_NOISE: return BMPX_FILTER_NOISIFY;
    case BMPX_DISPATCH_GAMMA: return BMPX_FILTER_GAMMA;
    case BMPX_DISPATCH_STRETCH: return BMPX_FILTER_STRETCH_INTENSITY;
    case BMPX_DISPATCH_INVERT: return BMPX_FILTER_INVERT;
    case BMPX_DISPATCH_EQUALIZE: return BMPX_FILTER_HISTO_EQUALIZE;
    case BMPX_DISPATCH_HISTO_CONTRAST: return BMPX_FILTER_HISTO_CONTRAST;
    case BMPX_DISPATCH_HUE: return BMPX_FILTER_HUE;
    case BMPX_DISPATCH_INTENSITY: return BMPX_FILTER_INTENSITY;
    case BMPX_DISPATCH_SATURATION: return BMPX_FILTER_SATURATION;
    case BMPX_DISPATCH_CONTRAST: return BMPX_FILTER_CONTRAST;
    case BMPX_DISPATCH_POSTERIZE: return BMPX_FILTER_POSTERIZE;
    case BMPX_DISPATCH_MEDIAN: return BMPX_FILTER_REMOVE_NOISE;
    case BMPX_DISPATCH_AVERAGE: return BMPX_FILTER_AVERAGE;
    default: return 0;
    }
}

// The colours of a palette of p0 bits; none above 8 bits.
int coloursOfBits(LONG bits)
{
    return bits >= 0 && bits <= 8 ? 1 << bits : 0;
}

// Whether the operation ran; the kit's colour resolution of codes 1 and 2
// takes no palette: a 32-bit parameter cannot carry its address.
bool runOperation(KITBITMAP* bitmap, DWORD code, const LONG* p)
{
    const DWORD filter = filterOfCode(code);
    if (filter != 0) return kit_filters::run(bitmap, filter, p[0], p[1]) == KIT_SUCCESS;
    switch (code) {
    case BMPX_DISPATCH_COLOR_RES:
        return bmpxColorResBitmap(bitmap, bitmap, p[0], DWORD(p[1]), nullptr, coloursOfBits(p[0])) == 1;
    case BMPX_DISPATCH_COLOR_RES_COUNT:
        return bmpxColorResBitmap(bitmap, bitmap, p[0], DWORD(p[1]), nullptr, p[3]) == 1;
    case BMPX_DISPATCH_GRAY: return kitGrayScaleBitmap(bitmap, 8) == KIT_SUCCESS;
    case BMPX_DISPATCH_MINIMUM: return kitMinFilterBitmap(bitmap, p[0]) == KIT_SUCCESS;
    case BMPX_DISPATCH_HALFTONE: return kitHalftoneBitmap(bitmap, p[0] != 0 ? 1 : 0) == KIT_SUCCESS;
    case BMPX_DISPATCH_ROTATE: return kitRotateBitmap(bitmap, p[0], DWORD(p[1]), COLORREF(p[2])) == KIT_SUCCESS;
    case BMPX_DISPATCH_SHEAR_RESIZE:
        return kitShearBitmap(bitmap, p[0], (p[1] != 0 ? KIT_SHEAR_HORIZONTAL : 0) | KIT_SHEAR_RESIZE,
                              COLORREF(p[2])) == KIT_SUCCESS;
    case BMPX_DISPATCH_SHEAR:
        return kitShearBitmap(bitmap, p[0], p[1] != 0 ? KIT_SHEAR_HORIZONTAL : 0, 0) == KIT_SUCCESS;
    case BMPX_DISPATCH_FLIP: return kitFlipBitmap(bitmap) == KIT_SUCCESS;
    case BMPX_DISPATCH_REVERSE: return kitReverseBitmap(bitmap) == KIT_SUCCESS;
    case BMPX_DISPATCH_RESIZE: return kitSizeBitmap(bitmap, p[0], p[1], DWORD(p[2])) == KIT_SUCCESS;
    case BMPX_DISPATCH_RESIZE_BILINEAR: return kitSizeBitmap(bitmap, p[0], p[1], KIT_SIZE_BILINEAR) == KIT_SUCCESS;
    case BMPX_DISPATCH_COLOR_DEPTH:
        return ConvertColorDepth(bitmap, bitmap, unsigned(p[0]), unsigned(p[1]), unsigned(p[2]), 0xFFFFFFFF) != FALSE;
    default: return false;
    }
}

}  // namespace dispatch_filter

extern "C" BOOL bmpxDispatchFilter(DWORD source, DWORD destination, DWORD code, const LONG* parameters)
{
    using namespace dispatch_filter;
    if (source == 0xFFFF || destination == 0xFFFF || parameters == nullptr) return FALSE;
    KITBITMAP bitmap{};
    if (!bmpxConvertToBitmapHandle(source, &bitmap)) return FALSE;
    const WORD from = WORD(source & 0xFF);
    const WORD to = WORD(destination & 0xFF);
    // The source's calibration, read before anything is written (the
    // destination may be the source).
    const double scaleX = imgGetScaleX(from);
    const double scaleY = imgGetScaleY(from);
    const int width = bitmap.width;
    const int height = bitmap.height;

    bool written = false;
    if (runOperation(&bitmap, code, parameters)) {
        // Resized pixels cover more or less of the specimen; taken before
        // writing into a region resizes the bitmap again.
        const double resizedX = double(width) / bitmap.width * scaleX;
        const double resizedY = double(height) / bitmap.height * scaleY;
        written = bmpxConvertFromBitmapHandle(destination, &bitmap, source) == 1;
        if (written) {
            switch (code) {
            case BMPX_DISPATCH_RESIZE:
            case BMPX_DISPATCH_RESIZE_BILINEAR:
                imgSetScaleX(to, resizedX);
                imgSetScaleY(to, resizedY);
                break;
            case BMPX_DISPATCH_ROTATE: pixutil::calibrateTurned(to, scaleX, scaleY, false); break;
            case BMPX_DISPATCH_SHEAR_RESIZE:
            case BMPX_DISPATCH_SHEAR: pixutil::calibrateTurned(to, scaleX, scaleY, true); break;
            default: break;
            }
        }
    }
    kitFreeBitmap(&bitmap);
    return written;
}
