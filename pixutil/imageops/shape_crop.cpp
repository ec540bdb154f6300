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

// A crop under way: its buffers and the shape's rectangle of the source.
struct Crop {
    WORD source;
    WORD destination;
    WORD previous;  // the image displayed before
    WORD buffer;    // the crop; kNoBuffer when it could not be made
    RECT rect;
};

// The shape's rectangle of the source duplicated into a new buffer with the
// source's properties, and displayed.
Crop startCrop(HBMPXSHAPE shape, DWORD source, DWORD destination)
{
    Crop crop{kpxBufferOf(WORD(source)), kpxBufferOf(WORD(destination)), opGetDisplay(), kNoBuffer, {}};
    if (!bmpxShapeExists(shape) || imgIsBusy(crop.destination) || bmpGetType(crop.source) == 0)
        return crop;
    bmpxGetShapeRect(shape, &crop.rect, crop.source);
    const WORD region = imroiAlloc(crop.source, 0);
    if (region == 0)
        return crop;
    const WORD reference = WORD(region | crop.source);
    bmpSetROIPos(reference, crop.rect.left, crop.rect.top);
    bmpSetROISize(reference, crop.rect.right - crop.rect.left + 1, crop.rect.bottom - crop.rect.top + 1);
    crop.buffer = imgDuplicate(reference, 0, 0, 0, 0);
    if (crop.buffer != kNoBuffer) {
        imgCopyProps(crop.source, crop.buffer);
        opSetDisplay(crop.buffer);
    }
    imroiFree(region);
    return crop;
}

// The crop's end: on success the crop becomes the destination.
int finishCrop(const Crop& crop, int result)
{
    if (result == 1) {
        imgCopy(crop.buffer, crop.destination);
        imgSetInstance(crop.destination, imgGetInstance(crop.source) + 1);
    } else {
        opSetDisplay(crop.previous);
    }
    imgFree(crop.buffer);
    return result;
}

// Fills the crop from the source with the shape moved onto the crop's
// origin.
int fillCrop(HBMPXSHAPE shape, const Crop& crop, int mode)
{
    shape->m_translationX = -crop.rect.left;
    shape->m_translationY = -crop.rect.top;
    const int result = bmpxFillShapeDlg(shape, crop.buffer, crop.source, mode, FALSE);
    shape->m_translationX = shape->m_translationY = 0;
    return result;
}

extern "C" int bmpxCropPixels(HBMPXSHAPE shape, DWORD source, DWORD destination)
{
    const Crop crop = startCrop(shape, source, destination);
    if (crop.buffer == kNoBuffer)
        return 0;
    return finishCrop(crop, fillCrop(shape, crop, kFillAround));
}

extern "C" int bmpxCropShape(HBMPXSHAPE shape, DWORD source, DWORD destination)
{
    const Crop crop = startCrop(shape, source, destination);
    if (crop.buffer == kNoBuffer)
        return 0;
    statusSetText(bmpxLoadString(IDS_PIX_SELECT_BACKGROUND_STATUS));
    if (shape->m_flags & CBmpxShape::kColourDialogs) {
        const std::string title = bmpxLoadString(IDS_PIX_SELECT_BACKGROUND_COLOR);
        const int picked = dlgFillImage(crop.buffer, &shape->m_backgroundColour, title.c_str());
        if (picked != 1) {
            statusSetText("");
            return finishCrop(crop, picked);
        }
    } else {
        clearWithColour(crop.buffer, shape->m_backgroundColour);
    }
    statusSetText(bmpxLoadString(IDS_PIX_SELECT_SHAPE_COLOR));
    const int result = fillCrop(shape, crop, kFillShape);
    statusSetText("");
    return finishCrop(crop, result);
}

}  // namespace shape_crop_local
}  // namespace pixutil
