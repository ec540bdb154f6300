// imgMap: every value through a table.
#include "channels.h"
#include "filter_target.h"
#include "kpx/programmes.h"

// Passes each channel value of an image's area through one lookup table shared by all channels.
// The channel layout is checked before the destination is prepared, so an unsuitable source leaves
// the destination alone.
extern "C" BOOL imgMap(WORD source, WORD destination, const void* table)
{
    kpx::Area from;
    if (table == nullptr || !kpx::area(source, &from))
        return FALSE;
    kpx::ChannelLayout layout = kpx::channelLayoutOf(from.buffer->type, from.buffer->bytesPerPixel);
    if (layout.count == 0 || layout.bytes > 2)
        return FALSE;
    kpx::FilterTarget target;
    if (!kpx::prepareFilterTarget(source, destination, KPX_NO_BUFFER, &target))
        return FALSE;
    // Channel size decides how the table is read: 256 bytes for one-byte channels, 65536 words for
    // two-byte ones.
    const auto* bytes = static_cast<const BYTE*>(table);
    const auto* words = static_cast<const WORD*>(table);
    for (int c = 0; c < layout.count; ++c) {
        kpx::ChannelGrid in = kpx::gridOf(target.source, layout.offsets[c], layout.bytes);
        kpx::ChannelGrid out = kpx::gridOf(target.destination, layout.offsets[c], layout.bytes);
        for (int y = 0; y < in.height; ++y)
            for (int x = 0; x < in.width; ++x) {
                uint32_t v = in.get(x, y);
                out.set(x, y, layout.bytes == 1 ? bytes[v] : words[v]);
            }
    }
    return TRUE;
}
