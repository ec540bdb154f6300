// The eight lossless re-orientations of an image buffer: mirrors and
// quarter turns through the engine's flip.
#include <kpx/buffers.h>
#include <kpx/lut.h>
#include <kpx/views.h>
#include <pixutil/rotate.h>
#include <zylbase/image_buffers.h>
#include <zylbase/image_properties.h>

namespace pixutil::orientate_image {

constexpr WORD kNoBuffer = 0xFF;
constexpr WORD kNoMask = 0xFFFF;
constexpr int kFlipMode = 1;
constexpr int kPaletteType = 0x600;
constexpr UINT kUnitX = 0x16;
constexpr UINT kUnitY = 0x17;

// The engine's flip code of each orientation code 1 to 7 (index 0 unused).
constexpr int kFlipCodes[] = {0, 2, 3, 5, 8, 7, 4, 6};

bool swapsAxes(unsigned long code)
{
    return code == BMPX_ORIENT_MIRROR_DIAGONAL || code == BMPX_ORIENT_MIRROR_ANTIDIAGONAL ||
           code == BMPX_ORIENT_ROTATE_RIGHT || code == BMPX_ORIENT_ROTATE_LEFT;
}

// The destination's pixel sizes and units along X become the source's
// along Y and the other way round.
void swapCalibration(WORD source, WORD destination)
{
    KPXUNIT unitX{}, unitY{};
    imgGetUnit(source, kUnitX, &unitX);
    imgGetUnit(source, kUnitY, &unitY);
    imgSetScaleX(destination, imgGetScaleY(source));
    imgSetScaleY(destination, imgGetScaleX(source));
    imgSetUnit(destination, kUnitX, &unitY);
    imgSetUnit(destination, kUnitY, &unitX);
}

// Re-orients into a buffer other than the source.
int orientateInto(WORD source, WORD destination, unsigned long code)
{
    if (code == BMPX_ORIENT_ORIGINAL)
        return imgCopy(source, destination);
    WORD width = 0, height = 0;
    const int bytes = bmpGetDimension(source, &width, &height);
    const bool swapped = swapsAxes(code);
    if (!bmpCreate(destination, swapped ? height : width, swapped ? width : height, bytes * 8, bmpGetType(source)))
        return 0;
    imgCopyProps(source, destination);
    if (swapped)
        swapCalibration(source, destination);
    imgDeleteOverlay(destination);
    if (bmpGetType(source) == kPaletteType)
        bmpCopyLUT(source, destination);
    imgShowProps(destination, FALSE);
    bmpClear(destination, 0, kNoMask);
    bmpInvalidateView(destination, 1, 0);
    return bmpFlip(source, destination, kFlipMode, kFlipCodes[code], kNoMask);
}

// Re-orients a buffer onto itself through a temporary buffer.
int orientateInPlace(WORD buffer, unsigned long code)
{
    const WORD temporary = imgAlloc(16, 16, bmpGetDimension(buffer, nullptr, nullptr));
    if (temporary == 0xFFFF)
        return 0;
    int result = 0;
    if (orientateInto(buffer, temporary, code)) {
        const LONG instance = imgGetInstance(buffer);
        result = imgCopy(temporary, buffer);
        imgSetInstance(buffer, instance + 1);
        imgShowProps(buffer, FALSE);
    }
    imgFree(temporary);
    return result;
}

}  // namespace pixutil::orientate_image

extern "C" int bmpxOrientateImage(unsigned source, unsigned destination, unsigned long code)
{
    namespace local = pixutil::orientate_image;
    const WORD from = WORD(source & 0xFF);
    const WORD to = WORD(destination & 0xFF);
    if (code > BMPX_ORIENT_ROTATE_LEFT || from == local::kNoBuffer || to == local::kNoBuffer || imgIsEmpty(from) || imgIsBusy(to))
        return 0;
    if (from == to)
        return local::orientateInPlace(from, code);
    return local::orientateInto(from, to, code);
}
