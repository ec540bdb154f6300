// The shape handle: its creation, its settings, its existence and its
// rectangle.
#include <kpx/buffers.h>
#include <kpx/mouse.h>
#include <kpx/particles.h>
#include <pixutil/frame.h>
#include <zylbase/image_buffers.h>
#include <zylutil/messages.h>

#include <algorithm>
#include <new>

#include "shape_internal.h"

// Manages the shape handle, which holds the number of a buffer with detected particles plus the
// border, translation and colours that the copy, crop and fill calls work with. A new handle has
// no shape: bmpxInitShape attaches a buffer, and bmpxDeleteShape detaches it but keeps the handle
// and its settings. Since the handle stores only a number, existingShapeBuffer asks again whether
// the image is still there. The accessors check for a null handle before they touch a setting.
CBmpxShape::CBmpxShape()
    : m_shapeBuffer(kNoShape),
      m_flags(0),
      m_border{0, BMPX_BORDER_LINEAR, 0.0},
      m_translationX(0),
      m_translationY(0),
      m_shapeColour(kNoColour),
      m_backgroundColour(kNoColour)
{
}

namespace pixutil {

WORD existingShapeBuffer(const CBmpxShape* shape)
{
    // The image may have been closed since the shape was attached, so a stored number alone proves
    // nothing; type 0 means that no image is behind it.
    if (shape == nullptr || shape->m_shapeBuffer == CBmpxShape::kNoShape || bmpGetType(shape->m_shapeBuffer) == 0)
        return kNoBuffer;
    return shape->m_shapeBuffer;
}

void dragShape(CBmpxShape* shape)
{
    int dx = 0, dy = 0;
    // Ending the drag with anything but the left button gives no move at all: both offsets become
    // 0, and the translation held before is not kept.
    if (mouMoveDetection(shape->m_shapeBuffer, &dx, &dy) != KPX_MOUSE_LEFT)
        dx = dy = 0;
    shape->m_translationX = dx;
    shape->m_translationY = dy;
}

void displayIfVisible(WORD buffer, WORD previous)
{
    // A buffer without a visible window cannot serve as the displayed image, so the display goes
    // back to the one before.
    opSetDisplay(imgIsVisible(buffer) ? buffer : previous);
}

extern "C" HBMPXSHAPE bmpxAllocShapeHandle(void)
{
    // The nothrow form yields null instead of an exception, which must not leave a function called
    // from C.
    HBMPXSHAPE shape = new (std::nothrow) CBmpxShape;
    if (shape == nullptr)
        OutOfMemoryError();
    return shape;
}

extern "C" int bmpxFreeShapeHandle(HBMPXSHAPE shape)
{
    if (shape == nullptr)
        return 0;
    delete shape;
    return 1;
}

extern "C" int bmpxShapeExists(HBMPXSHAPE shape)
{
    return existingShapeBuffer(shape) != kNoBuffer ? 1 : 0;
}

extern "C" int bmpxInitShape(HBMPXSHAPE shape, DWORD buffer)
{
    if (shape == nullptr)
        return 0;
    shape->m_shapeBuffer = kpxBufferOf(WORD(buffer));
    // Particles already detected in the buffer are kept. Only an empty result is dropped and
    // prepared anew, and the old link has to go first.
    if (orvGetParticleCount(shape->m_shapeBuffer) == 0) {
        orvReleaseLink(shape->m_shapeBuffer);
        orvPrepareDetect(shape->m_shapeBuffer, 0);
    }
    return 1;
}

extern "C" int bmpxDeleteShape(HBMPXSHAPE shape)
{
    if (shape == nullptr || shape->m_shapeBuffer == CBmpxShape::kNoShape)
        return 0;
    orvReleaseLink(shape->m_shapeBuffer);
    // Particles are redrawn only for a number within the image count.
    if (shape->m_shapeBuffer <= opGetImageCount())
        orvDrawParticles(shape->m_shapeBuffer, 0);
    // Comes last because the calls above still need the buffer number.
    shape->m_shapeBuffer = CBmpxShape::kNoShape;
    return 0;
}

extern "C" int bmpxGetEnableShapeColorDlg(HBMPXSHAPE shape)
{
    // Gives the flag bit as it is stored, so callers should test for nonzero and not for 1; -1
    // marks a null handle.
    return shape == nullptr ? -1 : int(shape->m_flags & CBmpxShape::kColourDialogs);
}

extern "C" int bmpxSetEnableShapeColorDlg(HBMPXSHAPE shape, BOOL enable)
{
    if (shape == nullptr)
        return -1;
    // Read before the change, because the caller gets the old setting back and can restore it
    // later.
    const int previous = int(shape->m_flags & CBmpxShape::kColourDialogs);
    shape->m_flags = enable ? shape->m_flags | CBmpxShape::kColourDialogs
                            : shape->m_flags & ~CBmpxShape::kColourDialogs;
    return previous;
}

extern "C" int bmpxSetShapeBorder(HBMPXSHAPE shape, const tagBMPX_BORDER* border)
{
    if (shape == nullptr)
        return 0;
    // A null border resets the shape to the default one.
    if (border == nullptr)
        return bmpxInitBorder(&shape->m_border);
    const KPXBORDER candidate = kpxBorder(*border);
    // The border is checked in the engine's own form before it is stored. One that is refused
    // leaves the present border in force, and the engine's answer goes back to the caller.
    const BOOL accepted = orvCheckBorderInfo(&candidate);
    if (accepted == 1)
        shape->m_border = *border;
    return accepted;
}

extern "C" int bmpxGetShapeBorder(HBMPXSHAPE shape, tagBMPX_BORDER* border)
{
    if (shape == nullptr)
        return 0;
    if (border != nullptr)
        *border = shape->m_border;
    return 1;
}

extern "C" int bmpxEditShapeBorder(HBMPXSHAPE shape, HWND reference, BOOL save)
{
    return shape == nullptr ? 0 : bmpxEditBorder(reference, &shape->m_border, save, TRUE, nullptr);
}

extern "C" int bmpxLoadShapeBorder(HBMPXSHAPE shape)
{
    return shape == nullptr ? 0 : bmpxLoadBorder(&shape->m_border);
}

extern "C" int bmpxSaveShapeBorder(HBMPXSHAPE shape)
{
    return shape == nullptr ? 0 : bmpxSaveBorder(&shape->m_border);
}

// The two settings' pair accessors: 0 for a null handle, else 1 with the
// values handed out (to the outputs that are not null) or taken.
template <class T, class Field>
int getPair(HBMPXSHAPE shape, Field first, Field second, T* firstOut, T* secondOut)
{
    if (shape == nullptr)
        return 0;
    // The fields are named by member pointers, so one template serves the translation and the
    // colours. T is the caller's output type, and the cast converts the field to it. Either output
    // may be null when only the other is wanted.
    if (firstOut != nullptr)
        *firstOut = T(shape->*first);
    if (secondOut != nullptr)
        *secondOut = T(shape->*second);
    return 1;
}

template <class T, class Field>
int setPair(HBMPXSHAPE shape, Field first, Field second, T firstValue, T secondValue)
{
    if (shape == nullptr)
        return 0;
    shape->*first = firstValue;
    shape->*second = secondValue;
    return 1;
}

extern "C" int bmpxGetShapeTranslation(HBMPXSHAPE shape, int* x, int* y)
{
    return getPair(shape, &CBmpxShape::m_translationX, &CBmpxShape::m_translationY, x, y);
}

extern "C" int bmpxSetShapeTranslation(HBMPXSHAPE shape, int x, int y)
{
    // Both values must have the same type for T to be deduced, so x and y are each converted to
    // LONG.
    return setPair(shape, &CBmpxShape::m_translationX, &CBmpxShape::m_translationY, LONG(x), LONG(y));
}

extern "C" int bmpxGetShapeColors(HBMPXSHAPE shape, DWORD* shapeColour, DWORD* backgroundColour)
{
    return getPair(shape, &CBmpxShape::m_shapeColour, &CBmpxShape::m_backgroundColour, shapeColour, backgroundColour);
}

extern "C" int bmpxSetShapeColors(HBMPXSHAPE shape, DWORD shapeColour, DWORD backgroundColour)
{
    return setPair(shape, &CBmpxShape::m_shapeColour, &CBmpxShape::m_backgroundColour, shapeColour, backgroundColour);
}

extern "C" int bmpxGetShapeRect(HBMPXSHAPE shape, RECT* rect, WORD clipBuffer)
{
    const WORD shapeBuffer = existingShapeBuffer(shape);
    // A missing shape leaves the caller's rectangle unchanged.
    if (shapeBuffer == kNoBuffer)
        return 0;
    RECT bounds{};
    orvGetDetectionBoundingRect(shapeBuffer, &bounds);
    // Passing kNoBuffer gives the bounds unclipped, which may reach beyond an image.
    if (clipBuffer != kNoBuffer) {
        WORD width = 0, height = 0;
        bmpGetDimension(clipBuffer, &width, &height);
        bounds.left = std::max(bounds.left, LONG(0));
        bounds.top = std::max(bounds.top, LONG(0));
        // Right and bottom belong to the rectangle, so the limit is the last pixel: a shape from
        // 90 to 120 in an image 100 wide ends at 99, and its width is right - left + 1 = 10.
        bounds.right = std::min(bounds.right, LONG(width) - 1);
        bounds.bottom = std::min(bounds.bottom, LONG(height) - 1);
    }
    if (rect != nullptr)
        *rect = bounds;
    return 1;
}

extern "C" int bmpxCheckParamsForCopyShapePixels(WORD shapeBuffer, DWORD source, DWORD destination)
{
    const WORD from = kpxBufferOf(WORD(source)), to = kpxBufferOf(WORD(destination));
    const int pixelSize = bmpGetDimension(from, nullptr, nullptr);
    // Size 0 is ruled out first, since two buffers without an image would otherwise pass as equal.
    // The sizes must match because pixels are copied without conversion, and a shape without
    // particles has nothing to copy.
    return pixelSize != 0 && pixelSize == bmpGetDimension(to, nullptr, nullptr) && !imgIsBusy(to) &&
                   orvGetParticleCount(shapeBuffer) > 0
               ? 1
               : 0;
}

}  // namespace pixutil
