// Grey dilation of image buffers with a structuring element.
#include "channel_grid.h"
#include "channels.h"
#include "filter_target.h"
#include "kpx/morphology.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <vector>

// Dilates grey values with a structuring element held as a list of offsets and added values.
// morCreateStruct turns a rectangular table into that list, dropping the cells marked
// KPX_MOR_OUTSIDE; morDilate takes, for each pixel and channel, the largest sum of a neighbour and
// its point's value. The caller owns the element from creation until morDestroyStruct. An element
// has at least one point, since creation fails otherwise.
struct KPXSTRUCT__ {
    struct Point {
        int dx, dy;
        int64_t value;
    };
    std::vector<Point> points;
};

extern "C" HKPXSTRUCT morCreateStruct(int kind, int width, int height, int valueKind, const LONG* values)
{
    if (kind != 1 || valueKind != 1 || values == nullptr || width < 1 || height < 1 || width > 255 || height > 255)
        return nullptr;
    auto element = new (std::nothrow) KPXSTRUCT__;
    if (element == nullptr)
        return nullptr;
    try {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                LONG v = values[y * width + x];
                // Offsets count from the cell at width / 2, height / 2: a width of 3 gives dx -1
                // to 1, a width of 4 gives -2 to 1.
                if (v != KPX_MOR_OUTSIDE)
                    element->points.push_back({x - width / 2, y - height / 2, int64_t(v)});
            }
    } catch (const std::bad_alloc&) {
        // Emptying the list sends a failed allocation through the same exit as a table without
        // inside cells, so a partial element is not returned.
        element->points.clear();
    }
    if (element->points.empty()) {
        delete element;
        return nullptr;
    }
    return element;
}

extern "C" BOOL morDestroyStruct(HKPXSTRUCT element)
{
    if (element == nullptr)
        return FALSE;
    delete element;
    return TRUE;
}

extern "C" BOOL morDilate(WORD source, WORD destination, HKPXSTRUCT element)
{
    kpx::Area from;
    if (element == nullptr || !kpx::area(source, &from))
        return FALSE;
    kpx::ChannelLayout layout = kpx::channelLayoutOf(from.buffer->type, from.buffer->bytesPerPixel);
    kpx::FilterTarget target;
    if (layout.count == 0 || !kpx::prepareFilterTarget(source, destination, 0xFFFF, &target))
        return FALSE;
    const kpx::Buffer& b = *target.source.buffer;
    layout = kpx::channelLayoutOf(b.type, b.bytesPerPixel);
    // The top value of a channel: one byte gives 2^8 - 1 = 255. The shift is done in 64 bits so
    // that a four-byte channel does not overflow.
    int64_t largest = int64_t((uint64_t(1) << (8 * layout.bytes)) - 1);
    try {
        // Every channel is read before anything is written: the
        // destination may be the source.
        std::vector<std::vector<uint32_t>> results(size_t(layout.count));
        for (int c = 0; c < layout.count; ++c) {
            kpx::ChannelGrid in = kpx::gridOf(target.source, layout.offsets[c], layout.bytes);
            std::vector<uint32_t>& out = results[size_t(c)];
            out.resize(size_t(in.width) * size_t(in.height));
            for (int y = 0; y < in.height; ++y)
                for (int x = 0; x < in.width; ++x) {
                    // Starting at 0 also sets the lower bound: negative sums, possible with
                    // negative point values, end as 0.
                    int64_t best = 0;
                    for (const auto& p : element->points) {
                        // The offset is subtracted, so a point with dx 1 reads the left neighbour.
                        // Positions beyond the edge repeat the nearest edge pixel.
                        int sx = std::clamp(x - p.dx, 0, in.width - 1), sy = std::clamp(y - p.dy, 0, in.height - 1);
                        best = std::max(best, int64_t(in.get(sx, sy)) + p.value);
                    }
                    // Sums saturate instead of wrapping: in a one-byte channel 250 + 10 gives 255,
                    // not 4.
                    out[size_t(y) * size_t(in.width) + size_t(x)] = uint32_t(std::min(best, largest));
                }
        }
        for (int c = 0; c < layout.count; ++c) {
            kpx::ChannelGrid out = kpx::gridOf(target.destination, layout.offsets[c], layout.bytes);
            for (int y = 0; y < out.height; ++y)
                for (int x = 0; x < out.width; ++x)
                    out.set(x, y, results[size_t(c)][size_t(y) * size_t(out.width) + size_t(x)]);
        }
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    return TRUE;
}
