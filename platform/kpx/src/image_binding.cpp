// Binding buffers as engine images, the channel runner, regions and tools.
#include "engine_image.h"
#include "handle_table.h"
#include "kpx/images.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace kpx {

namespace image_binding_local {

// Turns buffers into image handles for processing code, and copies, narrows and splits those
// images. A caller binds a table of entries, may set a region on a handle or gather handles in a
// tool that adds work images, and releases the bindings at the end. Regions and tools live in two
// program-wide tables where their handles are looked up on each use. Failures come back as FALSE,
// 0 or null.
constexpr int kMostBindings = 16;
constexpr int kToolSlots = 16;
constexpr int kFirstWorkSlot = 3;

// The position counts from the corner of the image's bound area, not from the buffer's. The mask
// is only a handle noted here; freeing the region does not release it.
struct Region {
    RECT rect{};  // left, top, right, bottom (inclusive)
    HKPXIMG mask = nullptr;
};

// A tool releases only the slots marked as owned, the work images ibtool_Alloc made. Slots 0 to 2
// hold the caller's source, destination and mask, which outlive the tool.
struct Tool {
    std::array<HKPXIMG, kToolSlots> slots{};
    std::array<bool, kToolSlots> owned{};
    ~Tool()
    {
        for (int s = 0; s < kToolSlots; ++s)
            if (owned[size_t(s)])
                releaseImage(slots[size_t(s)]);
    }
};

HandleTable<Region, HKPXROI>& regions()
{
    static HandleTable<Region, HKPXROI> table;
    return table;
}

HandleTable<Tool, HKPXTOOL>& tools()
{
    static HandleTable<Tool, HKPXTOOL> table;
    return table;
}

void releaseAll(KPXIMGBIND* table, int count)
{
    for (int i = 0; i < count; ++i) {
        releaseImage(table[i].image);
        // Cleared so that releasing the same table again does not pass on a handle already given
        // back.
        table[i].image = nullptr;
    }
}

// Both handles work; the grids of their areas.
bool gridsOf(HKPXIMG a, HKPXIMG b, EngineImage** ia, EngineImage** ib, ChannelGrid* ga, ChannelGrid* gb)
{
    *ia = liveImage(a);
    *ib = liveImage(b);
    return *ia != nullptr && *ib != nullptr && imageGrid(**ia, ga) && imageGrid(**ib, gb);
}

}  // namespace image_binding_local

}  // namespace kpx

using kpx::EngineImage;

extern "C" BOOL bmp_GetNewImgBuff(KPXIMGBIND* table, int count)
{
    namespace local = kpx::image_binding_local;
    if (table == nullptr || count < 1 || count > local::kMostBindings)
        return FALSE;
    // Handles are cleared before the roles are checked, so a refused table holds no leftovers from
    // an earlier use and releaseAll later meets only handles made by this call.
    for (int i = 0; i < count; ++i)
        table[i].image = nullptr;
    for (int i = 0; i < count; ++i)
        if (table[i].role != KPX_ROLE_SOURCE && table[i].role != KPX_ROLE_DESTINATION && table[i].role != KPX_ROLE_MASK)
            return FALSE;
    // Sources and masks first: a destination may be made after a source.
    const EngineImage* model = nullptr;
    HKPXIMG firstMask = nullptr;
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < count; ++i) {
            KPXIMGBIND& entry = table[i];
            bool destination = entry.role == KPX_ROLE_DESTINATION;
            // Pass 0 takes sources and masks, pass 1 destinations. An entry without a buffer keeps
            // a null handle and does not make the call fail.
            if (destination != (pass == 1) || entry.buffer == KPX_NO_BUFFER)
                continue;
            // A destination number with no buffer behind it is fitted to the first bound source.
            // With no such source, or when fitting fails, all handles made so far are released: a
            // table is bound as a whole or not at all.
            if (destination && kpx::find(entry.buffer) == nullptr &&
                (model == nullptr || kpx::find(model->buffer) == nullptr ||
                 !kpx::fitLike(entry.buffer, model->width(), model->height(), *kpx::find(model->buffer)))) {
                local::releaseAll(table, count);
                return FALSE;
            }
            entry.image = kpx::registerImage(kpx::bindArea(entry.buffer));
            if (entry.image == nullptr) {
                local::releaseAll(table, count);
                return FALSE;
            }
            if (entry.role == KPX_ROLE_SOURCE && model == nullptr)
                model = kpx::liveImage(entry.image);
            if (entry.role == KPX_ROLE_MASK && firstMask == nullptr)
                firstMask = entry.image;
            // All destinations share the first mask in table order. It is known by now even if its
            // entry comes after theirs, because masks were bound in pass 0.
            if (destination)
                kpx::liveImage(entry.image)->regionMask = firstMask;
        }
    }
    return TRUE;
}

// Counterpart of bmp_GetNewImgBuff, to be called with the same table and count; a smaller count
// leaves the remaining handles bound.
extern "C" BOOL bmp_GetOldImgBuff(KPXIMGBIND* table, int count)
{
    if (table == nullptr || count < 1 || count > kpx::image_binding_local::kMostBindings)
        return FALSE;
    kpx::image_binding_local::releaseAll(table, count);
    return TRUE;
}

// The result is the grid's byte size and doubles as the success flag. On failure it is 0 and the
// width and height are set to 0 too, so a caller never reads old values.
extern "C" int ib_GetDimension(HKPXIMG handle, int* width, int* height)
{
    EngineImage* image = kpx::liveImage(handle);
    kpx::ChannelGrid grid;
    bool ok = image != nullptr && kpx::imageGrid(*image, &grid);
    if (width != nullptr)
        *width = ok ? grid.width : 0;
    if (height != nullptr)
        *height = ok ? grid.height : 0;
    return ok ? grid.bytes : 0;
}

extern "C" BOOL ib_CheckChannels(HKPXIMG first, HKPXIMG second, int channels)
{
    for (HKPXIMG handle : {first, second}) {
        // A null handle counts as matching, so an optional image can be passed without a test
        // beforehand.
        if (handle == nullptr)
            continue;
        EngineImage* image = kpx::liveImage(handle);
        kpx::ChannelGrid grid;
        if (image == nullptr || !kpx::imageGrid(*image, &grid) || kpx::channelCount(*image) != channels)
            return FALSE;
    }
    return TRUE;
}

extern "C" BOOL ib_Copy(HKPXIMG source, HKPXIMG destination)
{
    EngineImage* from = nullptr;
    EngineImage* to = nullptr;
    kpx::ChannelGrid a, b;
    if (!kpx::image_binding_local::gridsOf(source, destination, &from, &to, &a, &b) || a.bytes != b.bytes ||
        kpx::channelCount(*from) != kpx::channelCount(*to))
        return FALSE;
    kpx::RegionMask mask = kpx::regionMaskOf(*to);
    // Images of different sizes share their top left part: 100 by 50 copied to 80 by 60 writes 80
    // by 50.
    int w = std::min(a.width, b.width);
    int h = std::min(a.height, b.height);
    // Rows in the order that never reads a row already written when both
    // lie in the same memory.
    bool upward = a.origin < b.origin;
    for (int i = 0; i < h; ++i) {
        int y = upward ? h - 1 - i : i;
        for (int x = 0; x < w; ++x) {
            // Columns turn round together with the rows. For a shift of one pixel to the right
            // within a row, pixel 4 must be read before pixel 3 is written over it.
            int xx = upward ? w - 1 - x : x;
            // The mask is the destination's, asked at destination positions; blocked pixels keep
            // their value.
            if (mask.letsThrough(xx, y))
                std::memmove(b.at(xx, y), a.at(xx, y), size_t(a.bytes));
        }
    }
    return TRUE;
}

// Runs a single-channel procedure over an image. Grey images are passed on with their own handles
// in one call, and channel is ignored. Colour images get one call per channel with temporary
// views. An image already narrowed to one channel is refused, as is a mix of colour and grey.
extern "C" int ib_MultiByteFunc(HKPXIMG source, HKPXIMG destination, int channel, int scale, KPXCHANNELPROC proc,
                                LPVOID user)
{
    EngineImage* from = nullptr;
    EngineImage* to = nullptr;
    kpx::ChannelGrid a, b;
    if (proc == nullptr || !kpx::image_binding_local::gridsOf(source, destination, &from, &to, &a, &b) ||
        from->channel >= 0 || to->channel >= 0 || from->colour != to->colour)
        return 0;
    if (!from->colour)
        return proc(source, destination, 0, scale, kpx::channelLargest(*from), user);
    if (channel < -1 || channel > 2)
        return 0;
    int result = 0;
    // -1 runs channels 0, 1 and 2; 0 to 2 runs just that one.
    for (int c = channel < 0 ? 0 : channel; c <= (channel < 0 ? 2 : channel); ++c) {
        auto s = kpx::viewOf(*from);
        auto d = kpx::viewOf(*to);
        s->channel = c;
        d->channel = c;
        // The mask is set on the view explicitly so that the procedure respects the same mask as
        // the whole image.
        d->regionMask = to->regionMask;
        HKPXIMG hs = kpx::registerImage(std::move(s));
        HKPXIMG hd = kpx::registerImage(std::move(d));
        // If either registration fails the procedure is skipped, but both handles still go through
        // the release below.
        result = hs != nullptr && hd != nullptr ? proc(hs, hd, c, scale, 255, user) : 0;
        // The views end with each round, so the procedure must not keep their handles. A result of
        // 0 stops the remaining channels, while those already processed stay changed.
        kpx::releaseImage(hs);
        kpx::releaseImage(hd);
        if (result == 0)
            return 0;
    }
    return result;
}

extern "C" HKPXROI roi_Alloc(int left, int top, int width, int height, HKPXIMG mask)
{
    if (left < 0 || top < 0 || width < 1 || height < 1 || left > 0xFFFF || top > 0xFFFF || width > 0x10000 ||
        height > 0x10000)
        return nullptr;
    auto region = std::make_unique<kpx::image_binding_local::Region>();
    // The far edges are inclusive: left 10 and width 5 give right 14.
    region->rect = RECT{left, top, left + width - 1, top + height - 1};
    region->mask = mask;
    return kpx::image_binding_local::regions().add(std::move(region));
}

extern "C" BOOL roi_Get(HKPXROI handle, RECT* rect)
{
    auto* region = kpx::image_binding_local::regions().find(handle);
    if (region == nullptr || rect == nullptr)
        return FALSE;
    *rect = region->rect;
    return TRUE;
}

extern "C" BOOL roi_SetPos(HKPXROI handle, int left, int top)
{
    auto* region = kpx::image_binding_local::regions().find(handle);
    if (region == nullptr || left < 0 || top < 0 || left > 0xFFFF || top > 0xFFFF)
        return FALSE;
    RECT& r = region->rect;
    // Carrying over right minus left keeps the size: 10 to 14 moved to 100 becomes 100 to 104.
    r = RECT{left, top, left + (r.right - r.left), top + (r.bottom - r.top)};
    return TRUE;
}

extern "C" BOOL roi_SetSize(HKPXROI handle, int width, int height)
{
    auto* region = kpx::image_binding_local::regions().find(handle);
    if (region == nullptr || width < 1 || height < 1 || width > 0x10000 || height > 0x10000)
        return FALSE;
    region->rect.right = region->rect.left + width - 1;
    region->rect.bottom = region->rect.top + height - 1;
    return TRUE;
}

// Images the region was set on keep their area, because ib_SetRegion copies the rectangle and the
// mask handle.
extern "C" BOOL roi_FreeReset(HKPXROI handle)
{
    return kpx::image_binding_local::regions().remove(handle) ? TRUE : FALSE;
}

// A mask handle that is no longer live is reported as null, and the call still succeeds; FALSE
// means a bad image handle or no place for the result.
extern "C" BOOL roi_GetMask(HKPXIMG handle, HKPXIMG* mask)
{
    EngineImage* image = kpx::liveImage(handle);
    if (image == nullptr || mask == nullptr)
        return FALSE;
    *mask = image->regionMask != nullptr && kpx::liveImage(image->regionMask) != nullptr ? image->regionMask : nullptr;
    return TRUE;
}

extern "C" BOOL ib_SetRegion(HKPXIMG handle, HKPXROI regionHandle)
{
    EngineImage* image = kpx::liveImage(handle);
    if (image == nullptr)
        return FALSE;
    if (regionHandle == nullptr) {
        // No region means the whole bound area again; the region mask is not touched here.
        image->area = image->bound;
        return TRUE;
    }
    auto* region = kpx::image_binding_local::regions().find(regionHandle);
    if (region == nullptr)
        return FALSE;
    const RECT& b = image->bound;
    // Offsets start from the bound area, so setting a region twice does not add up. With bounds
    // 100 to 199, a region of 50 to 149 gives 150 to 199, cut at the bound edge.
    RECT r{b.left + region->rect.left, b.top + region->rect.top, std::min<LONG>(b.right, b.left + region->rect.right),
           std::min<LONG>(b.bottom, b.top + region->rect.bottom)};
    // A region wholly outside is refused before anything is assigned, so the image keeps its
    // former area.
    if (r.left > r.right || r.top > r.bottom)
        return FALSE;
    image->area = r;
    if (region->mask != nullptr)
        image->regionMask = region->mask;
    return TRUE;
}

extern "C" HKPXTOOL ibtool_Init_C(HKPXIMG source, HKPXIMG destination, HKPXIMG mask)
{
    // Null is accepted for any of the three; a handle that is given must be live.
    for (HKPXIMG h : {source, destination, mask})
        if (h != nullptr && kpx::liveImage(h) == nullptr)
            return nullptr;
    auto tool = std::make_unique<kpx::image_binding_local::Tool>();
    tool->slots[0] = source;
    tool->slots[1] = destination;
    tool->slots[2] = mask;
    return kpx::image_binding_local::tools().add(std::move(tool));
}

extern "C" BOOL ibtool_Alloc(HKPXTOOL handle, int slot, int count, int bytes)
{
    namespace local = kpx::image_binding_local;
    auto* tool = local::tools().find(handle);
    // Work slots are 3 to 15: slot 14 with count 2 fits, with count 3 it is refused.
    if (tool == nullptr || slot < local::kFirstWorkSlot || count < 1 || slot + count > local::kToolSlots)
        return FALSE;
    // Work images take the size of the destination, or of the source when there is no destination.
    HKPXIMG model = tool->slots[1] != nullptr ? tool->slots[1] : tool->slots[0];
    int w = 0, h = 0;
    if (ib_GetDimension(model, &w, &h) == 0)
        return FALSE;
    for (int s = slot; s < slot + count; ++s) {
        HKPXIMG made = kpx::registerImage(kpx::ownedImage(w, h, bytes));
        if (made == nullptr)
            return FALSE;
        // The old image goes only after its replacement exists, so a failure leaves this slot as
        // it was. Slots filled earlier in the same call keep their new images.
        if (tool->owned[size_t(s)])
            kpx::releaseImage(tool->slots[size_t(s)]);
        tool->slots[size_t(s)] = made;
        tool->owned[size_t(s)] = true;
    }
    return TRUE;
}

// The tool still owns a work image returned here; its handle lasts until the slot is allocated
// again or the tool exits.
extern "C" HKPXIMG ibtool_Get(HKPXTOOL handle, int slot)
{
    auto* tool = kpx::image_binding_local::tools().find(handle);
    if (tool == nullptr || slot < 0 || slot >= kpx::image_binding_local::kToolSlots)
        return nullptr;
    return tool->slots[size_t(slot)];
}

extern "C" BOOL ibtool_Exit(HKPXTOOL handle)
{
    // Removing the record destroys the Tool, which releases its work images.
    return kpx::image_binding_local::tools().remove(handle) ? TRUE : FALSE;
}
