// Masks made from a shape: the binary mask of bmpxCreateShapeMask and the
// complement of bmpxInvertShape.
#include <kpx/buffers.h>
#include <kpx/particles.h>
#include <kpx/regions.h>
#include <pixutil/frame.h>
#include <pixutil/guards.h>
#include <zylbase/image_buffers.h>
#include <zylbase/image_properties.h>

#include <algorithm>
#include <vector>

#include "shape_internal.h"

namespace pixutil {
namespace shape_masks_local {

// Paints a shape's particles into a temporary one-byte mask and builds two exported operations on
// it. Both turn the handle into its shape buffer and refuse a busy destination; both then get the
// mask from makeShapeMask and free it themselves. One limits the mask to the source's region and
// copies it out. The other runs particle detection on the inverted mask and appends what it finds
// to a copy of the shape, or to the shape itself.
constexpr int kBinary = 0x500;
constexpr BYTE kInside = 255, kOutside = 0;
constexpr DWORD kDetectAll = 0x501;  // eight-connected, holes left out of the particles

// Every pixel of the mask outside `keep` becomes `value`.
void clearOutside(WORD mask, const RECT& keep, BYTE value)
{
    // All four edges of `keep` belong to it: left 10 and right 19 leave ten columns untouched.
    WORD width = 0, height = 0;
    bmpGetDimension(mask, &width, &height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (x < keep.left || x > keep.right || y < keep.top || y > keep.bottom)
                bmpWritePixel(mask, x, y, value, 1);
}

}  // namespace shape_masks_local

WORD makeShapeMask(WORD shapeBuffer, WORD reference, int dx, int dy, bool invert)
{
    WORD width = 0, height = 0;
    bmpGetDimension(reference, &width, &height);
    const WORD mask = imgAlloc(width, height, 1);
    if (mask == kNoBuffer)
        return kNoBuffer;
    bmpSetType(mask, shape_masks_local::kBinary);
    // The background comes first, as the next call draws the particles over it in the opposite
    // value.
    bmpClear(mask, invert ? shape_masks_local::kInside : shape_masks_local::kOutside, kNoBuffer);
    orvCopyDetectionPixels(shapeBuffer, mask, mask, dx, dy,
                           invert ? shape_masks_local::kOutside : shape_masks_local::kInside);
    imgCopyProps(shapeBuffer, mask);
    return mask;
}

namespace shape_masks_local {

extern "C" int bmpxCreateShapeMask(HBMPXSHAPE shape, DWORD source, DWORD destination, BOOL invert)
{
    const WORD shapeBuffer = existingShapeBuffer(shape);
    const WORD from = kpxBufferOf(WORD(source)), to = kpxBufferOf(WORD(destination));
    if (shapeBuffer == kNoBuffer || imgIsBusy(to))
        return 0;
    WORD width = 0, height = 0;
    if (bmpGetDimension(from, &width, &height) == 0 || !bmpCreate(to, width, height, 8, kBinary))
        return 0;
    const WORD mask = makeShapeMask(shapeBuffer, from, 0, 0, invert != FALSE);
    // The destination has been recreated by now, so a 0 from here on does not mean that it kept
    // its old image.
    if (mask == kNoBuffer)
        return 0;
    RECT region{};
    // Pixels beyond the region get the background's value, 255 with `invert`, just like those
    // outside the shape.
    if ((source & 0xFF00) != 0 && bmpGetROI(WORD(source), &region))
        clearOutside(mask, region, invert ? kInside : kOutside);
    const BOOL copied = imgCopy(mask, to);
    imgSetInstance(to, imgGetInstance(from) + 1);
    imgShowProps(to, TRUE);
    imgFree(mask);
    return copied;
}

extern "C" int bmpxInvertShape(HBMPXSHAPE shape, DWORD destination)
{
    const WORD previous = opGetDisplay();
    const WORD shapeBuffer = existingShapeBuffer(shape);
    const WORD to = kpxBufferOf(WORD(destination));
    if (shapeBuffer == kNoBuffer || imgIsBusy(to))
        return 0;
    if (to != shapeBuffer && !imgCopy(shapeBuffer, to))
        return 0;
    // The mask must be drawn before orvReleaseLink touches the destination: when inverting in
    // place, `to` is the shape buffer the particles come from.
    const WORD mask = makeShapeMask(shapeBuffer, shapeBuffer, 0, 0, true);
    if (mask == kNoBuffer)
        return 0;
    BOOL appended = FALSE;
    if (HKPXDTC context = dtcCreate(kDetectAll, 0, 0x7FFFFFFF, 0)) {
        CBmpxSilentMessageBox quiet;
        orvReleaseLink(to);
        // Only a negative result counts as failure; 0 still goes on to the append.
        if (orvDetect(mask, nullptr, context, 0) >= 0)
            appended = orvAppendParticles(mask, to, 1);
        dtcDestroy(context);
    }
    imgFree(mask);
    if (appended) {
        orvDrawParticles(to, 0);
        displayIfVisible(to, previous);
    } else {
        opSetDisplay(previous);
    }
    return appended;
}

}  // namespace shape_masks_local
}  // namespace pixutil
