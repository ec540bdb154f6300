/*
 * Builds a row-pointer table for an area of an image without copying pixels: the entries point
 * into the caller's rows, so those must outlive the table, which the caller releases with the free
 * function here.
 */
#include "zylmath/row_pointers.h"

#include "image_planes.h"

#include <new>

extern "C" void** bmpMapRowPointersToROI(void** rows, uint32_t width, uint32_t height, uint32_t pixelSize,
                                         const MAT_AREA* region)
{
    image_arrays::Area area;
    if (rows == nullptr || pixelSize == 0 || !image_arrays::areaOf(region, width, height, area))
        return nullptr;
    auto* mapped = new (std::nothrow) void*[size_t(area.height)];
    if (mapped == nullptr)
        return nullptr;
    // With left 10 and 3 bytes per pixel, each entry starts 30 bytes into its row.
    for (int i = 0; i < area.height; ++i)
        mapped[i] = static_cast<uint8_t*>(rows[area.top + i]) + size_t(area.left) * pixelSize;
    return mapped;
}

extern "C" int32_t bmpFreeMappedRowPointers(void** mapped)
{
    if (mapped == nullptr)
        return 0;
    delete[] mapped;
    return 1;
}
