// The workbench's image buffers: copies, deletion, protection tests and the
// image manager's selection.
#include "zylbase/image_buffers.h"
#include "zylbase/image_events.h"

#include "image_store.h"
#include "zylbase/image_properties.h"

#include <kpx/buffers.h>
#include <kpx/overlays.h>

namespace zylbase {

namespace {

// The buffers 1 to the image count, in order.
template <class Visit>
WORD firstBuffer(WORD from, Visit accept)
{
    int count = opGetImageCount();
    // Starting past the count runs no turn and gives KPX_NO_BUFFER; this is how the walks over the
    // selection end.
    for (int b = from; b <= count; ++b)
        if (accept(WORD(b)))
            return WORD(b);
    return KPX_NO_BUFFER;
}

bool isSelected(WORD b)
{
    return imgGetSelection(b) != FALSE;
}

}  // namespace

}  // namespace zylbase

extern "C" BOOL imgIsEmpty(WORD buffer)
{
    return bmpGetType(buffer) == 0 ? TRUE : FALSE;
}

extern "C" BOOL imgIsBusy(WORD buffer)
{
    return imgGetProtection(buffer);
}

extern "C" BOOL imgIsSame(WORD first, WORD second)
{
    // Compared by what kpxBufferOf gives, so two different values that map to one buffer count as
    // the same.
    return kpxBufferOf(first) == kpxBufferOf(second) ? TRUE : FALSE;
}

extern "C" BOOL imgCopy(WORD source, WORD destination)
{
    if (imgIsEmpty(source) || destination == KPX_NO_BUFFER || kpxBufferOf(destination) == 0xFF)
        return FALSE;
    // Tested before the protection, so copying a protected buffer onto itself still succeeds.
    if (imgIsSame(source, destination))
        return TRUE;
    if (imgIsBusy(destination))
        return FALSE;
    if (!kpxCopyImage(kpxBufferOf(source), kpxBufferOf(destination)))
        return FALSE;
    // The pixels are already in place here; FALSE from this step does not mean the destination is
    // unchanged.
    return imgCopyProps(kpxBufferOf(source), kpxBufferOf(destination));
}

extern "C" BOOL imgDelete(WORD buffer)
{
    // An empty buffer gives FALSE too, so no change is raised when there was nothing to delete.
    if (imgIsEmpty(buffer) || imgIsBusy(buffer))
        return FALSE;
    if (!imgFree(kpxBufferOf(buffer)))
        return FALSE;
    // The selection went with the properties.
    imgRaiseChanged(buffer, IMGCHANGE_TITLE | IMGCHANGE_SIZE | IMGCHANGE_TYPE | IMGCHANGE_SELECTION);
    return TRUE;
}

extern "C" BOOL imgDeleteOverlay(WORD buffer)
{
    return ovlFree(buffer);
}

extern "C" WORD imgGetNextUnprotected(WORD after, int /*flags*/)
{
    int count = opGetImageCount();
    int b = kpxBufferOf(after);
    for (int k = 0; k < count; ++k) {
        // Wraps from the last buffer to 1: with four buffers and after = 3 the order is 4, 1, 2,
        // 3. The starting buffer is tried last and is the answer when no other is unprotected.
        b = b >= count ? 1 : b + 1;
        if (!imgGetProtection(WORD(b)))
            return WORD(b);
    }
    return KPX_NO_BUFFER;
}

extern "C" WORD imgGetFirstFree(void)
{
    // Starts from 1 each time and asks for both empty and unprotected; imgGetNextUnprotected does
    // not look at whether the buffer is empty.
    for (int b = 1; b <= opGetImageCount(); ++b)
        if (imgIsEmpty(WORD(b)) && !imgGetProtection(WORD(b)))
            return WORD(b);
    return KPX_NO_BUFFER;
}

extern "C" BOOL imgGetSelection(WORD buffer)
{
    return zylbase::storedInteger(buffer, zylbase::kSelectedState, 0) != 0 ? TRUE : FALSE;
}

extern "C" BOOL imgSetSelection(WORD buffer, BOOL selected)
{
    int b = kpxBufferOf(buffer);
    if (b < 1 || b > opGetImageCount())
        return FALSE;
    // Both sides are reduced to true or false, so 2 over a stored 1 is no change. It must be read
    // before the store below overwrites the old state.
    const bool changed = (imgGetSelection(buffer) != FALSE) != (selected != FALSE);
    if (!zylbase::storeInteger(buffer, zylbase::kSelectedState, selected ? 1 : 0))
        return FALSE;
    if (changed)
        imgRaiseChanged(buffer, IMGCHANGE_SELECTION);
    return TRUE;
}

extern "C" BOOL imgAreMultiSelected(void)
{
    // Looks no further than the second selected buffer.
    WORD first = imgGetFirstSelectedFB();
    return first != KPX_NO_BUFFER && imgGetNextSelectedFB(first) != KPX_NO_BUFFER ? TRUE : FALSE;
}

extern "C" WORD imgGetFirstSelectedFB(void)
{
    return zylbase::firstBuffer(1, zylbase::isSelected);
}

extern "C" WORD imgGetNextSelectedFB(WORD after)
{
    // Searches upwards from the next number without wrapping: after 3 of 5 it tries 4 and 5.
    return zylbase::firstBuffer(WORD(kpxBufferOf(after) + 1), zylbase::isSelected);
}

extern "C" WORD imgGetLastSelectedFB(void)
{
    WORD last = KPX_NO_BUFFER;
    for (WORD b = imgGetFirstSelectedFB(); b != KPX_NO_BUFFER; b = imgGetNextSelectedFB(b))
        last = b;
    return last;
}

extern "C" BOOL imgDeleteMultiSel(void)
{
    // With one buffer or none selected nothing changes, so a single selection stays.
    if (!imgAreMultiSelected())
        return TRUE;
    // Clears the selection marks and leaves the images alone. Clearing the current buffer does not
    // upset the walk, which goes on from its number.
    for (WORD b = imgGetFirstSelectedFB(); b != KPX_NO_BUFFER; b = imgGetNextSelectedFB(b))
        imgSetSelection(b, FALSE);
    return TRUE;
}

extern "C" WORD imgGetUserROI(void)
{
    return 0x0100;
}
