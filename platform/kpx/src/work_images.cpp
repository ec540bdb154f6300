// Work images: making, copying, comparing and combining them.
#include "alu_values.h"
#include "kpx/morphology.h"
#include "work_image.h"

#include <algorithm>

namespace kpx {

// The checks run in order, so the grid is filled only for a live one-channel image. Callers must
// test the result before using either output, since *image may be set even when the result is
// false.
bool workGrid(HKPXIMG handle, EngineImage** image, ChannelGrid* grid)
{
    *image = liveImage(handle);
    return *image != nullptr && channelCount(**image) == 1 && imageGrid(**image, grid);
}

bool workTarget(HKPXIMG destination, HKPXIMG mask, WorkTarget* target)
{
    EngineImage* image = nullptr;
    if (!workGrid(destination, &image, &target->grid))
        return false;
    // Region and range come from the destination alone. The mask only adds a second condition in
    // letsThrough, which also closes pixels beyond the mask's edges.
    target->region = regionMaskOf(*image);
    target->largest = channelLargest(*image);
    target->hasMask = mask != nullptr;
    EngineImage* m = nullptr;
    // hasMask is already set if this lookup fails, so a target must be dropped after a false
    // result.
    return mask == nullptr || workGrid(mask, &m, &target->mask);
}

std::vector<uint32_t> valuesOf(const ChannelGrid& grid, int width, int height)
{
    // width and height must lie within the grid; callers pass its own size or the overlap of two
    // grids. Widening before multiplying keeps 50000 × 50000 pixels from overflowing int.
    std::vector<uint32_t> values(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            values[size_t(y) * size_t(width) + size_t(x)] = grid.get(x, y);
    return values;
}

void writeThrough(const WorkTarget& target, const std::vector<uint32_t>& values, int width, int height)
{
    // Blocked pixels keep their old value. With a largest of 255, a computed 300 is stored as 255.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (target.letsThrough(x, y))
                target.grid.set(x, y, std::min(values[size_t(y) * size_t(width) + size_t(x)], target.largest));
}

}  // namespace kpx

using kpx::ChannelGrid;
using kpx::EngineImage;

extern "C" HKPXIMG wi_CreateFromBMP(WORD buffer)
{
    auto image = kpx::bindArea(buffer);
    // The null test must come first, because the other two tests rely on the buffer having been
    // bound.
    if (!image || image->colour || kpx::find(buffer)->type == KPX_TYPE_HSI)
        return nullptr;
    return kpx::registerImage(std::move(image));
}

extern "C" HKPXIMG wi_CreateFromImg(HKPXIMG handle)
{
    EngineImage* image = nullptr;
    ChannelGrid grid;
    if (!kpx::workGrid(handle, &image, &grid))
        return nullptr;
    return kpx::registerImage(kpx::viewOf(*image));
}

extern "C" HKPXIMG wi_Duplicate(HKPXIMG handle)
{
    EngineImage* image = nullptr;
    ChannelGrid grid;
    if (!kpx::workGrid(handle, &image, &grid))
        return nullptr;
    auto copy = kpx::ownedImage(grid.width, grid.height, grid.bytes);
    if (!copy)
        return nullptr;
    ChannelGrid to;
    kpx::imageGrid(*copy, &to);
    for (int y = 0; y < grid.height; ++y)
        for (int x = 0; x < grid.width; ++x)
            to.set(x, y, grid.get(x, y));
    // Besides the pixels, only these four fields are carried over from the source's record here.
    copy->scaleX = image->scaleX;
    copy->scaleY = image->scaleY;
    copy->low = image->low;
    copy->high = image->high;
    return kpx::registerImage(std::move(copy));
}

extern "C" BOOL wi_Free(HKPXIMG handle)
{
    if (kpx::liveImage(handle) == nullptr)
        return FALSE;
    kpx::releaseImage(handle);
    return TRUE;
}

extern "C" BOOL wiShareImage(HKPXIMG first, HKPXIMG second)
{
    EngineImage *a = nullptr, *b = nullptr;
    ChannelGrid ga, gb;
    if (!kpx::workGrid(first, &a, &ga) || !kpx::workGrid(second, &b, &gb))
        return FALSE;
    // One past the last byte of the last pixel, so the spans are half open: one ending where the
    // other starts does not count as shared. Whole address spans are compared, gaps between rows
    // included.
    const uint8_t* aEnd = ga.at(ga.width - 1, ga.height - 1) + ga.bytes;
    const uint8_t* bEnd = gb.at(gb.width - 1, gb.height - 1) + gb.bytes;
    return ga.origin < bEnd && gb.origin < aEnd ? TRUE : FALSE;
}

extern "C" BOOL wi_Calc(HKPXIMG destination, HKPXIMG source, int operation)
{
    kpx::WorkTarget to;
    EngineImage* from = nullptr;
    ChannelGrid in;
    int64_t probe = 0;
    // The probe with dummy values finds an unknown operation before any pixel is written, even if
    // the region would let none through.
    if (!kpx::imageOperation(operation, 0, 0, 1, &probe) || !kpx::workTarget(destination, nullptr, &to) ||
        !kpx::workGrid(source, &from, &in))
        return FALSE;
    int w = std::min(in.width, to.grid.width);
    int h = std::min(in.height, to.grid.height);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (to.letsThrough(x, y)) {
                int64_t r = 0;
                // The destination's old value is the first operand and the source's the second,
                // which matters for operations that are not symmetric.
                kpx::imageOperation(operation, to.grid.get(x, y), in.get(x, y), to.largest, &r);
                to.grid.set(x, y, uint32_t(r));
            }
    return TRUE;
}

// Mirrors each writable value within the range: with a largest of 255, 200 becomes 55, and a
// second call brings back 200.
extern "C" BOOL wi_NOT(HKPXIMG handle)
{
    kpx::WorkTarget to;
    if (!kpx::workTarget(handle, nullptr, &to))
        return FALSE;
    for (int y = 0; y < to.grid.height; ++y)
        for (int x = 0; x < to.grid.width; ++x)
            if (to.letsThrough(x, y))
                to.grid.set(x, y, to.largest - to.grid.get(x, y));
    return TRUE;
}

extern "C" int wi_ReadPtLong(HKPXIMG handle, const POINT* points, int count, LONG* values)
{
    EngineImage* image = nullptr;
    ChannelGrid grid;
    if (points == nullptr || values == nullptr || count < 0 || !kpx::workGrid(handle, &image, &grid))
        return 0;
    int inside = 0;
    for (int i = 0; i < count; ++i) {
        const POINT& p = points[i];
        bool in = p.x >= 0 && p.y >= 0 && p.x < grid.width && p.y < grid.height;
        // A point outside reads as 0 and is not counted, so a stored 0 looks the same in values.
        // Reading does not consult the region.
        values[i] = in ? LONG(grid.get(p.x, p.y)) : 0;
        inside += in ? 1 : 0;
    }
    return inside;
}

extern "C" int wi_WritePtLong(HKPXIMG handle, const POINT* points, int count, const LONG* values)
{
    kpx::WorkTarget to;
    if (points == nullptr || values == nullptr || count < 0 || !kpx::workTarget(handle, nullptr, &to))
        return 0;
    int written = 0;
    for (int i = 0; i < count; ++i) {
        const POINT& p = points[i];
        if (p.x < 0 || p.y < 0 || p.x >= to.grid.width || p.y >= to.grid.height || !to.letsThrough(p.x, p.y))
            continue;
        // The sign is tested before the cast, since -1 as unsigned would end up as the largest
        // value instead of 0. If a point is listed twice, the later value stays and both writes
        // count.
        uint32_t v = values[i] < 0 ? 0 : std::min<uint32_t>(uint32_t(values[i]), to.largest);
        to.grid.set(p.x, p.y, v);
        ++written;
    }
    return written;
}
