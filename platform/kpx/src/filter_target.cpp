// Source, destination and mask of a filter.
#include "filter_target.h"

#include <cstring>
#include <new>
#include <vector>

namespace kpx {

namespace filter_target_local {

bool sameShape(const Area& a, const Area& b)
{
    return a.width == b.width && a.height == b.height && a.buffer->type == b.buffer->type &&
           a.buffer->bytesPerPixel == b.buffer->bytesPerPixel;
}

// Makes the destination a copy of the source's area. The pixels are taken
// first: the destination may be the source's own buffer.
bool makeCopyOfArea(WORD destination, const Area& source)
{
    Buffer* to = slot(destination);
    if (to == nullptr)
        return false;
    const Buffer& from = *source.buffer;
    size_t rowBytes = size_t(source.width) * size_t(from.bytesPerPixel);
    std::vector<uint8_t> pixels;
    try {
        pixels.resize(rowBytes * size_t(source.height));
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (int y = 0; y < source.height; ++y)
        std::memcpy(pixels.data() + size_t(y) * rowBytes, source.row(y), rowBytes);
    Lut lut = from.lut;
    DisplayMap map = from.displayMap;
    if (!create(*to, source.width, source.height, from.type, from.bytesPerPixel, 1))
        return false;
    to->allocated = true;
    to->lut = lut;
    to->displayMap = map;
    to->frame().pixels = std::move(pixels);
    return true;
}

}  // namespace filter_target_local

bool prepareFilterTarget(WORD source, WORD destination, WORD mask, FilterTarget* target)
{
    Area from;
    if (!area(source, &from) || slot(destination) == nullptr)
        return false;
    Area to;
    bool fits = area(destination, &to) && filter_target_local::sameShape(from, to);
    // The mask is checked before anything is made.
    int maskWidth = fits ? to.buffer->width : from.width;
    int maskHeight = fits ? to.buffer->height : from.height;
    bool ok = true;
    const Buffer* m = maskOf(mask, maskWidth, maskHeight, &ok);
    if (!ok || (!fits && m == slot(destination)))
        return false;  // a mask that does not fit, or the image about to be replaced
    if (!fits) {
        bool sourceIsDestination = slot(source) == slot(destination);
        if (!filter_target_local::makeCopyOfArea(destination, from))
            return false;
        to = Area{slot(destination), 0, 0, from.width, from.height};
        if (sourceIsDestination)
            from = to;  // the old image is gone; its copy is the source now
    }
    target->source = from;
    target->destination = to;
    target->mask = m;
    return true;
}

}  // namespace kpx
