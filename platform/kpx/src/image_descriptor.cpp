/*
 * Reads the value range and scale kept in a live image's record; either output pointer may be
 * null, and a handle that is not live gives FALSE with the outputs unwritten.
 */
#include "kpx/image_descriptor.h"

#include "engine_image.h"

extern "C" BOOL ib_GetRange(HKPXIMG image, DWORD* low, DWORD* high)
{
    const kpx::EngineImage* record = kpx::liveImage(image);
    if (record == nullptr)
        return FALSE;
    if (low != nullptr)
        *low = record->low;
    if (high != nullptr)
        *high = record->high;
    return TRUE;
}

extern "C" BOOL ib_GetScale(HKPXIMG image, double* scaleX, double* scaleY)
{
    const kpx::EngineImage* record = kpx::liveImage(image);
    if (record == nullptr)
        return FALSE;
    if (scaleX != nullptr)
        *scaleX = record->scaleX;
    if (scaleY != nullptr)
        *scaleY = record->scaleY;
    return TRUE;
}
