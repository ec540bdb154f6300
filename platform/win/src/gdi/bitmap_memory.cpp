#include "win/bitmap_memory.h"

#include "gdi_objects.h"

extern "C" uint32_t* winBitmapPixels(HBITMAP bitmap, size_t* stride) {
    gdi::Bitmap* b = gdi::bitmapOf(bitmap);
    if (b == nullptr || !b->lendsMemory()) return nullptr;
    b->pixels();  // pixels still to be made are made before they are lent
    if (stride != nullptr) *stride = static_cast<size_t>(b->image.bytesPerLine());
    return reinterpret_cast<uint32_t*>(b->image.bits());
}
