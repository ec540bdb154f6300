// fltRank and fltSigma: the neighbourhood filters channel by channel.
#include "channels.h"
#include "filter_target.h"
#include "kpx/filters.h"
#include "neighbourhood.h"

#include <functional>
#include <new>

namespace kpx {

namespace rank_filter_local {

using ChannelFilter = std::function<bool(const ChannelGrid& source, const ChannelGrid& result)>;

// The radius test is written as two comparisons that must both hold, so a NaN radius is refused.
// Only mode 1 with flags 0 gets through.
bool validFilterCall(double radius, int mode, int flags)
{
    return mode == 1 && flags == 0 && radius >= 0.0 && radius <= kMostFilterRadius;
}

// Filters every channel of the source's area. Without a mask, into another
// image than the source, the results go straight into the destination;
// else (the destination may be the source) all channels are filtered into
// values of their own first and written where the mask lets through.
BOOL filterChannels(WORD source, WORD destination, WORD mask, const ChannelFilter& filter)
{
    Area from;
    if (!area(source, &from) || channelLayoutOf(from.buffer->type, from.buffer->bytesPerPixel).count == 0)
        return FALSE;
    FilterTarget target;
    if (!prepareFilterTarget(source, destination, mask, &target))
        return FALSE;
    const Buffer& b = *target.source.buffer;
    ChannelLayout layout = channelLayoutOf(b.type, b.bytesPerPixel);
    // A filter reads neighbours of the pixel it writes, so the direct path needs two different
    // buffers; with one buffer, later neighbourhoods would take in values already filtered. The
    // buffers are compared, not the areas, so two separate regions of one image still go through
    // the values held aside. On the direct path a channel that fails leaves the earlier channels
    // already written.
    if (target.mask == nullptr && target.source.buffer != target.destination.buffer) {
        for (int c = 0; c < layout.count; ++c)
            if (!filter(gridOf(target.source, layout.offsets[c], layout.bytes),
                        gridOf(target.destination, layout.offsets[c], layout.bytes)))
                return FALSE;
        return TRUE;
    }
    std::vector<std::vector<uint8_t>> results;
    std::vector<ChannelGrid> grids;
    try {
        // Sized once before the loop, because each grid is made from the address of its element;
        // growing the outer vector afterwards would move the elements.
        results.resize(size_t(layout.count));
        for (int c = 0; c < layout.count; ++c)
            grids.push_back(valueGrid(&results[size_t(c)], target.source.width, target.source.height, layout.bytes));
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    // Every channel is filtered before the first one is written, so a failure here returns without
    // having put any filtered value into the destination.
    for (int c = 0; c < layout.count; ++c)
        if (!filter(gridOf(target.source, layout.offsets[c], layout.bytes), grids[size_t(c)]))
            return FALSE;
    for (int c = 0; c < layout.count; ++c) {
        ChannelGrid out = gridOf(target.destination, layout.offsets[c], layout.bytes);
        for (int y = 0; y < out.height; ++y)
            for (int x = 0; x < out.width; ++x)
                if (target.maskLetsThrough(x, y))
                    out.set(x, y, grids[size_t(c)].get(x, y));
    }
    return TRUE;
}

}  // namespace rank_filter_local

}  // namespace kpx

extern "C" BOOL fltRank(WORD source, WORD destination, double radius, double fraction, int mode, int flags, WORD mask)
{
    // The range test is negated as a whole so that a NaN fraction, which fails both comparisons,
    // is refused too. Both ends are allowed: 0.0 and 1.0 are valid ranks.
    if (!kpx::rank_filter_local::validFilterCall(radius, mode, flags) || !(fraction >= 0.0 && fraction <= 1.0))
        return FALSE;
    kpx::Footprint footprint = kpx::ellipseFootprint(radius, 1.0);
    return kpx::rank_filter_local::filterChannels(source, destination, mask, [&](const kpx::ChannelGrid& grid, const kpx::ChannelGrid& out) {
        return kpx::rankFilter(grid, footprint, fraction, out);
    });
}

extern "C" BOOL fltSigma(WORD source, WORD destination, double radius, double sigma, int mode, int flags, WORD mask)
{
    // The upper bound keeps out infinity, and the negated form keeps out NaN.
    if (!kpx::rank_filter_local::validFilterCall(radius, mode, flags) || !(sigma >= 0.0 && sigma < 1e300))
        return FALSE;
    kpx::Footprint footprint = kpx::ellipseFootprint(radius, 1.0);
    return kpx::rank_filter_local::filterChannels(source, destination, mask, [&](const kpx::ChannelGrid& grid, const kpx::ChannelGrid& out) {
        // One sigma from the caller serves as both of the filter's sigma arguments.
        return kpx::sigmaFilter(grid, footprint, sigma, sigma, out);
    });
}
