// Engine image records, their table and their memory.
#include "engine_image.h"

#include "kpx/properties.h"

#include "handle_table.h"

namespace kpx {

namespace engine_image_local {

// Gives out handles to image records and works out, at each use, the memory behind them. A record
// from bindArea names a buffer and frame and holds no pixels; one from ownedImage has its own. New
// records are unregistered until registerImage puts them in the one table kept here, which is made
// at its first use. Callers go from handle to record with liveImage, and from record to pixels
// with imageGrid, which fails if the buffer has changed size since binding.
HandleTable<EngineImage, HKPXIMG>& liveImages()
{
    static HandleTable<EngineImage, HKPXIMG> images;
    return images;
}

double scaleProperty(WORD buffer, LPCSTR name)
{
    int kind = 0;
    double value = 0.0;
    // The property must be exactly one double; testing !(value > 0.0) turns down NaN along with
    // zero and negative scales.
    if (kpxGetProperty(buffer, name, &kind, &value, sizeof value) != int(sizeof value) || kind != KPX_PROP_DOUBLE ||
        !(value > 0.0))
        return 1.0;
    return value;
}

}  // namespace engine_image_local

HKPXIMG registerImage(std::unique_ptr<EngineImage> image)
{
    return engine_image_local::liveImages().add(std::move(image));
}

EngineImage* liveImage(HKPXIMG handle)
{
    return engine_image_local::liveImages().find(handle);
}

void releaseImage(HKPXIMG handle)
{
    auto& images = engine_image_local::liveImages();
    if (!images.remove(handle))
        return;
    // A mask that is released stops masking.
    images.forEach([handle](HKPXIMG, EngineImage& image) {
        // Clearing the link keeps a stale handle from naming a different image, should its value
        // ever be given out again.
        if (image.regionMask == handle)
            image.regionMask = nullptr;
    });
}

bool imageGrid(const EngineImage& image, ChannelGrid* grid)
{
    if (image.owned) {
        // With 100 columns of 2 bytes a row is 200 bytes, so an area at left 10, top 2 starts at
        // byte 420.
        size_t row = size_t(image.ownedWidth) * size_t(image.ownedBytes);
        *grid = ChannelGrid{image.owned->data() + size_t(image.area.top) * row +
                                size_t(image.area.left) * size_t(image.ownedBytes),
                            image.width(), image.height(), row, image.ownedBytes, image.ownedBytes};
        return true;
    }
    Buffer* b = find(image.buffer);
    if (b == nullptr || b->width != image.bufferWidth || b->height != image.bufferHeight ||
        b->bytesPerPixel != image.bufferBytes || image.frame >= b->frames.size())
        return false;
    uint8_t* origin = b->frames[image.frame].pixels.data() + size_t(image.area.top) * b->rowBytes() +
                      size_t(image.area.left) * size_t(b->bytesPerPixel);
    int bytes = b->bytesPerPixel;
    // For a single channel the start moves to that byte and values are one byte wide, while the
    // step between pixels stays the full pixel size.
    if (image.channel >= 0) {
        origin += image.channel;
        bytes = 1;
    }
    *grid = ChannelGrid{origin, image.width(), image.height(), b->rowBytes(), b->bytesPerPixel, bytes};
    return true;
}

uint32_t channelLargest(const EngineImage& image)
{
    int bytes = image.owned ? image.ownedBytes : image.bufferBytes;
    if (image.channel >= 0 || image.colour)
        bytes = 1;
    // Four bytes are handled apart because shifting a 32-bit value by 32 is undefined; two bytes
    // give 65535.
    return bytes >= 4 ? 0xFFFFFFFFu : uint32_t((1u << (8 * bytes)) - 1);
}

RegionMask regionMaskOf(const EngineImage& destination)
{
    RegionMask result;
    EngineImage* mask = destination.regionMask ? liveImage(destination.regionMask) : nullptr;
    // A mask whose own buffer no longer matches counts as no mask, which leaves the whole
    // destination writable.
    result.active = mask != nullptr && imageGrid(*mask, &result.grid);
    return result;
}

std::unique_ptr<EngineImage> bindArea(WORD reference)
{
    Area a;
    if (!area(reference, &a))
        return nullptr;
    const Buffer& b = *a.buffer;
    auto image = std::make_unique<EngineImage>();
    image->buffer = kpxBufferOf(reference);
    image->frame = b.currentFrame;
    image->bufferWidth = b.width;
    image->bufferHeight = b.height;
    image->bufferBytes = b.bytesPerPixel;
    image->bound = RECT{a.left, a.top, a.left + a.width - 1, a.top + a.height - 1};
    image->area = image->bound;
    image->colour = b.type == KPX_TYPE_RGB;
    image->scaleX = engine_image_local::scaleProperty(image->buffer, KPX_PROPERTY_SCALE_X);
    image->scaleY = engine_image_local::scaleProperty(image->buffer, KPX_PROPERTY_SCALE_Y);
    image->low = 0;
    // Must come after bufferBytes and colour are set, since channelLargest reads both.
    image->high = channelLargest(*image);
    // A two-byte image takes its range from the display map; an empty or reversed map leaves the
    // full range in place.
    if (b.bytesPerPixel == 2 && b.displayMap.high > b.displayMap.low) {
        image->low = b.displayMap.low;
        image->high = b.displayMap.high;
    }
    return image;
}

std::unique_ptr<EngineImage> ownedImage(int width, int height, int bytes)
{
    if (width < 1 || height < 1 || (bytes != 1 && bytes != 2 && bytes != 4) || !withinLimit(width, height, bytes, 1))
        return nullptr;
    auto image = std::make_unique<EngineImage>();
    try {
        image->owned = std::make_shared<std::vector<uint8_t>>(size_t(width) * size_t(height) * size_t(bytes), 0);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    image->ownedBytes = bytes;
    image->ownedWidth = width;
    image->bound = RECT{0, 0, width - 1, height - 1};
    image->area = image->bound;
    image->high = channelLargest(*image);
    return image;
}

std::unique_ptr<EngineImage> viewOf(const EngineImage& image)
{
    // Copying the record copies the shared pointer, so owned pixels are common to both, while area
    // and channel can then change separately.
    auto view = std::make_unique<EngineImage>(image);
    view->regionMask = nullptr;
    return view;
}

}  // namespace kpx
