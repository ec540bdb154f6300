// fltRank and fltSigma: the neighbourhood filters channel by channel.
#include "channels.h"
#include "filter_target.h"
#include "kpx/filters.h"
#include "neighbourhood.h"

#include <functional>
#include <new>

namespace kpx {

namespace rank_filter_local {

using ChannelFilter = std::function<bool(const ChannelGrid&, std::vector<uint32_t>*)>;

bool validFilterCall(double radius, int mode, int flags)
{
    return mode == 1 && flags == 0 && radius >= 0.0 && radius <= kMostFilterRadius;
}

// Filters every channel of the source's area (all channels first: the
// destination may be the source) and writes the destination where the mask
// lets through.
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
    std::vector<std::vector<uint32_t>> results;
    try {
        results.resize(size_t(layout.count));
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    for (int c = 0; c < layout.count; ++c)
        if (!filter(gridOf(target.source, layout.offsets[c], layout.bytes), &results[size_t(c)]))
            return FALSE;
    for (int c = 0; c < layout.count; ++c) {
        ChannelGrid out = gridOf(target.destination, layout.offsets[c], layout.bytes);
        const std::vector<uint32_t>& values = results[size_t(c)];
        for (int y = 0; y < out.height; ++y)
            for (int x = 0; x < out.width; ++x)
                if (target.maskLetsThrough(x, y))
                    out.set(x, y, values[size_t(y) * size_t(out.width) + size_t(x)]);
    }
    return TRUE;
}

}  // namespace rank_filter_local

}  // namespace kpx

extern "C" BOOL fltRank(WORD source, WORD destination, double radius, double fraction, int mode, int flags, WORD mask)
{
    if (!kpx::rank_filter_local::validFilterCall(radius, mode, flags) || !(fraction >= 0.0 && fraction <= 1.0))
        return FALSE;
    kpx::Footprint footprint = kpx::ellipseFootprint(radius, 1.0);
    return kpx::rank_filter_local::filterChannels(source, destination, mask, [&](const kpx::ChannelGrid& grid, std::vector<uint32_t>* out) {
        return kpx::rankFilter(grid, footprint, fraction, out);
    });
}

extern "C" BOOL fltSigma(WORD source, WORD destination, double radius, double sigma, int mode, int flags, WORD mask)
{
    if (!kpx::rank_filter_local::validFilterCall(radius, mode, flags) || !(sigma >= 0.0 && sigma < 1e300))
        return FALSE;
    kpx::Footprint footprint = kpx::ellipseFootprint(radius, 1.0);
    return kpx::rank_filter_local::filterChannels(source, destination, mask, [&](const kpx::ChannelGrid& grid, std::vector<uint32_t>* out) {
        return kpx::sigmaFilter(grid, footprint, sigma, sigma, out);
    });
}
