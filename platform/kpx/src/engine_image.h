#pragma once
// Engine images (kpx/images.h): the record behind a handle, the table of
// live handles, and the memory a handle sees.
#include "buffer.h"
#include "channel_grid.h"
#include "kpx/images.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace kpx {

struct EngineImage {
    // Bound to a buffer: its number, frame and what it held at binding
    // (checked at every use); else the pixels are `owned`.
    WORD buffer = KPX_NO_BUFFER;
    size_t frame = 0;
    int bufferWidth = 0;
    int bufferHeight = 0;
    int bufferBytes = 0;
    std::shared_ptr<std::vector<uint8_t>> owned;
    int ownedBytes = 0;
    int ownedWidth = 0;

    RECT bound{};       // the area bound (left, top, right, bottom inclusive) in the image or owned memory
    RECT area{};        // the part in use (ib_SetRegion), within `bound`
    int channel = -1;   // -1: whole pixels; 0 to 2: one colour channel
    bool colour = false;  // whole pixels of a colour image

    // Descriptor.
    double scaleX = 1.0;
    double scaleY = 1.0;
    uint32_t low = 0;
    uint32_t high = 255;

    HKPXIMG regionMask = nullptr;  // not owned

    int width() const { return int(area.right - area.left + 1); }
    int height() const { return int(area.bottom - area.top + 1); }
};

// Registers a record and returns its handle (null when out of memory).
HKPXIMG registerImage(std::unique_ptr<EngineImage> image);
// The record of a live handle, else null.
EngineImage* liveImage(HKPXIMG handle);
// Drops a handle (nothing for one that is not live).
void releaseImage(HKPXIMG handle);

// The memory of a handle's area; false when it no longer works (its buffer
// was freed or re-created with another size).
bool imageGrid(const EngineImage& image, ChannelGrid* grid);
// Channels a handle shows: 3 for whole colour pixels, else 1.
inline int channelCount(const EngineImage& image) { return image.colour && image.channel < 0 ? 3 : 1; }
// The largest value of one channel of the handle.
uint32_t channelLargest(const EngineImage& image);
// Where a destination may be written: everywhere without a region mask (or
// with one that is gone), else where the mask's value at the same position
// of its area is not 0.
struct RegionMask {
    bool active = false;
    ChannelGrid grid;
    bool letsThrough(int x, int y) const
    {
        return !active || (x < grid.width && y < grid.height && grid.get(x, y) != 0);
    }
};
RegionMask regionMaskOf(const EngineImage& destination);

// A handle bound to a reference's area (whole pixels, current frame); null
// when it holds no image.
std::unique_ptr<EngineImage> bindArea(WORD reference);
// A handle on zero-filled values of its own.
std::unique_ptr<EngineImage> ownedImage(int width, int height, int bytes);
// A handle on the same pixels as another (its area and descriptor; no
// region mask).
std::unique_ptr<EngineImage> viewOf(const EngineImage& image);

}  // namespace kpx
