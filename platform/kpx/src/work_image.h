#pragma once
// Work images (kpx/morphology.h): one-channel engine images as grids, with
// the masks that say where a destination may be written.
#include "engine_image.h"

#include <cstdint>
#include <vector>

namespace kpx {

// The record and grid of a working one-channel handle; false otherwise.
bool workGrid(HKPXIMG handle, EngineImage** image, ChannelGrid* grid);

// Where a work-image destination may be written: its region mask and an
// optional mask image (null: none; not 0 lets through).
struct WorkTarget {
    ChannelGrid grid;
    RegionMask region;
    bool hasMask = false;
    ChannelGrid mask;
    uint32_t largest = 0;
    bool letsThrough(int x, int y) const
    {
        return region.letsThrough(x, y) && (!hasMask || (x < mask.width && y < mask.height && mask.get(x, y) != 0));
    }
};
bool workTarget(HKPXIMG destination, HKPXIMG mask, WorkTarget* target);

// The values of a grid's first `width` × `height` pixels, row by row.
std::vector<uint32_t> valuesOf(const ChannelGrid& grid, int width, int height);
// Writes values (`width` per row) into the target where it lets through,
// limited to its range.
void writeThrough(const WorkTarget& target, const std::vector<uint32_t>& values, int width, int height);

}  // namespace kpx
