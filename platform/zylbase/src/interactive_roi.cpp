// Interactive rectangles on images, and the operation check.
#include "zylbase/interactive_roi.h"

#include "zylbase/image_buffers.h"

#include <kpx/mouse.h>

BOOL imgGetInteractiveROI(WORD image, RECT* rect)
{
    if (rect == nullptr || imgIsEmpty(image))
        return FALSE;
    // The choice is made on a copy, so the caller's rectangle stays as it was unless the right
    // button ended it.
    RECT chosen = *rect;
    if (mouGetRect(&chosen) != WM_RBUTTONDOWN)
        return FALSE;
    *rect = chosen;
    return TRUE;
}

BOOL imgIsOperationEnabled(DWORD operation, WORD image, int, WORD)
{
    if (imgIsEmpty(image))
        return FALSE;
    // Operations without bit 0x100 are allowed even while the image is busy.
    return (operation & 0x100) == 0 || !imgIsBusy(image);
}
