// Cropping the shape's rectangle out of an image: round the shape the
// background colour, inside it the source's pixels or the shape colour.
#include <kpx/buffers.h>
#include <kpx/regions.h>
#include <pixutil/frame.h>
#include <zylbase/image_buffers.h>
#include <zylbase/image_properties.h>
#include <zylbase/status.h>

#include <string>

#include "resource.h"
#include "shape_fill.h"
#include "shape_internal.h"

namespace pixutil {
namespace shape_crop_local {

constexpr int kFillShape = 0, kFillAround = 1;

// The shape's rectangle of the source in a new buffer with the source's
// properties, and that rectangle; kNoBuffer when the crop cannot be made.
WORD duplicateShapeRect(HBMPXSHAPE shape, WORD source, WORD destination, RECT* rect)
{
    if (!bmpxShapeExists(shape) || imgIsBusy(destination) || bmpGetType(source) == 0)
        return kNoBuffer;
    bmpxGetShapeRect(shape, rect, source);
    const WORD region = imroiAlloc(source, 0);
    if (region == 0)
        return kNoBuffer;
    const WORD reference = WORD(region | source);
    bmpSetROIPos(reference, rect->left, rect->top);
    bmpSetROISize(reference, rect->right - rect->left + 1, rect->bottom - rect->top + 1);
    const WORD crop = imgDuplicate(reference, 0, 0, 0, 0);
    if (crop != kNoBuffer)
        imgCopyProps(source, crop);
    imroiFree(region);
    return crop;
}

// The crop's end: on success the crop becomes the destination.
int finishCrop(int result, WORD crop, WORD source, WORD destination, WORD previous)
{
    if (result == 1) {
        imgCopy(crop, destination);
        imgSetInstance(destination, imgGetInstance(source) + 1);
    } else {
        opSetDisplay(previous);
    }
    imgFree(crop);
    return result;
}

// Fills the crop from the source with the shape moved onto the crop's
// origin.
int fillCrop(HBMPXSHAPE shape, WORD crop, WORD source, const RECT& rect, int mode)
{
    shape->m_translationX = -rect.left;
    shape->m_translationY = -rect.top;
    const int result = bmpxFillShapeDlg(shape, crop, source, mode, FALSE);
    shape->m_translationX = shape->m_translationY = 0;
    return result;
}

extern "C" int bmpxCropPixels(HBMPXSHAPE shape, DWORD source, DWORD destination)
{
    const WORD from = kpxBufferOf(WORD(source)), to = kpxBufferOf(WORD(destination));
    const WORD previous = opGetDisplay();
    RECT rect{};
    const WORD crop = duplicateShapeRect(shape, from, to, &rect);
    if (crop == kNoBuffer)
        return 0;
    opSetDisplay(crop);
    return finishCrop(fillCrop(shape, crop, from, rect, kFillAround), crop, from, to, previous);
}

extern "C" int bmpxCropShape(HBMPXSHAPE shape, DWORD source, DWORD destination)
{
    const WORD from = kpxBufferOf(WORD(source)), to = kpxBufferOf(WORD(destination));
    const WORD previous = opGetDisplay();
    RECT rect{};
    const WORD crop = duplicateShapeRect(shape, from, to, &rect);
    if (crop == kNoBuffer)
        return 0;
    opSetDisplay(crop);
    statusSetText(bmpxLoadString(IDS_PIX_SELECT_BACKGROUND_STATUS));
    if (shape->m_flags & CBmpxShape::kColourDialogs) {
        const std::string title = bmpxLoadString(IDS_PIX_SELECT_BACKGROUND_COLOR);
        const int picked = dlgFillImage(crop, &shape->m_backgroundColour, title.c_str());
        if (picked != 1) {
            statusSetText("");
            return finishCrop(picked, crop, from, to, previous);
        }
    } else {
        clearWithColour(crop, shape->m_backgroundColour);
    }
    statusSetText(bmpxLoadString(IDS_PIX_SELECT_SHAPE_COLOR));
    const int result = fillCrop(shape, crop, from, rect, kFillShape);
    statusSetText("");
    return finishCrop(result, crop, from, to, previous);
}

}  // namespace shape_crop_local
}  // namespace pixutil
