// The monitor's layout kept in a block of global memory and put back
// (monGetConfig, monSetConfig).
#include "buffer.h"
#include "kpx/monitors.h"
#include "view_table.h"

#include <win/kernel.h>

#include <cstring>
#include <vector>

namespace kpx {

namespace {

// Saves the monitor's grid, view states, focus and properties in one global memory block and
// restores chosen parts of it. The block is a head followed by one record for each view, row count
// times column count in all. Saving writes every part and notes which ones were asked for;
// restoring checks the head against the block's size before changing anything, then applies the
// grid first, since the number of views depends on it, and redraws at the end.
constexpr DWORD kConfigMagic = 0x4D58504B;  // "KPXM"
constexpr int kPartGrid = 1;
constexpr int kPartZoom = 2;
constexpr int kPartFocus = 4;
constexpr int kPartViewProperties = 8;
constexpr int kPartMonitorProperties = 16;
constexpr int kMonitorPropertyCount = 16;  // properties 0 to 15 are kept

// Copied into the block byte for byte, so a change to this struct or to ConfigView makes blocks of
// the former layout unreadable.
struct ConfigHead {
    DWORD magic;
    DWORD bytes;  // of the whole block
    int parts;
    int columns;
    int rows;
    int focus;
    LONG monitorProperties[kMonitorPropertyCount];
};

struct ConfigView {
    WORD buffer;
    double fixedZoom;
    POINT scroll;
    int mode;
    LONG properties[8];  // 0 to 7
};

// A locked block, unlocked when done.
class LockedConfig {
public:
    // A block that is null or cannot be locked leaves data() null, which callers must test.
    explicit LockedConfig(HGLOBAL block) : block_(block), data_(block != nullptr ? GlobalLock(block) : nullptr) {}
    ~LockedConfig()
    {
        if (data_ != nullptr)
            GlobalUnlock(block_);
    }
    // A copy would unlock the same block a second time.
    LockedConfig(const LockedConfig&) = delete;
    LockedConfig& operator=(const LockedConfig&) = delete;
    uint8_t* data() const { return static_cast<uint8_t*>(data_); }

private:
    HGLOBAL block_;
    void* data_;
};

}  // namespace

}  // namespace kpx

extern "C" HGLOBAL monGetConfig(int monitor, int parts)
{
    kpx::Monitor& m = kpx::theMonitor();
    if ((monitor != 0 && monitor != 1) || m.host == nullptr)
        return nullptr;
    size_t bytes = sizeof(kpx::ConfigHead) + size_t(m.count()) * sizeof(kpx::ConfigView);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
    kpx::LockedConfig locked(block);
    if (locked.data() == nullptr) {
        // Freeing here is fine for the guard: with no data its destructor does not unlock the
        // block.
        if (block != nullptr)
            GlobalFree(block);
        return nullptr;
    }
    kpx::ConfigHead head{};
    head.magic = kpx::kConfigMagic;
    head.bytes = DWORD(bytes);
    head.parts = parts;
    head.columns = m.columns;
    head.rows = m.rows;
    head.focus = m.focus;
    for (int p = 0; p < kpx::kMonitorPropertyCount; ++p)
        head.monitorProperties[p] = monGetProp(1, p, 0);
    std::memcpy(locked.data(), &head, sizeof head);
    for (int i = 1; i <= m.count(); ++i) {
        // Views are numbered from 1 but stored from 0.
        const kpx::ViewState& v = m.views[size_t(i - 1)];
        kpx::ConfigView view{};
        view.buffer = kpx::bufferOfView(i);
        view.fixedZoom = v.fixedZoom;
        view.scroll = v.scroll;
        view.mode = v.mode;
        for (int p = 0; p < 8; ++p)
            view.properties[p] = v.property(p);
        std::memcpy(locked.data() + sizeof head + size_t(i - 1) * sizeof view, &view, sizeof view);
    }
    // The block now belongs to the caller; the guard unlocks it on the way out.
    return block;
}

extern "C" BOOL monSetConfig(int monitor, HGLOBAL config, int parts)
{
    if (monitor != 0 && monitor != 1)
        return FALSE;
    kpx::LockedConfig locked(config);
    kpx::ConfigHead head{};
    SIZE_T size = config != nullptr ? GlobalSize(config) : 0;
    if (locked.data() == nullptr || size < sizeof head)
        return FALSE;
    std::memcpy(&head, locked.data(), sizeof head);
    // A grid the monitor can have (1 to 5 columns, 1 to 9 rows), else none.
    bool grid = head.columns >= 1 && head.columns <= 5 && head.rows >= 1 && head.rows <= 9;
    // A grid of 3 by 2 means 6 view records; an impossible grid gives 0, refused below.
    size_t views = grid ? size_t(head.columns) * size_t(head.rows) : 0;
    // The recorded length must match the grid exactly but may be less than the memory size,
    // because GlobalSize can report more than was requested.
    if (head.magic != kpx::kConfigMagic || head.bytes != sizeof head + views * sizeof(kpx::ConfigView) ||
        head.bytes > size || views == 0)
        return FALSE;
    // A part is restored only if it was asked for both when saving and now.
    parts &= head.parts;
    std::vector<kpx::ConfigView> stored(views);
    std::memcpy(stored.data(), locked.data() + sizeof head, views * sizeof(kpx::ConfigView));
    if ((parts & kpx::kPartGrid) && !monSetGrid(1, head.columns, head.rows))
        return FALSE;
    kpx::Monitor* m = kpx::openMonitor();
    if (m == nullptr)
        return FALSE;
    // Without the grid part the monitor may show fewer or more views than were saved; only those
    // present in both are restored.
    for (size_t i = 0; i < views && int(i) < m->count(); ++i) {
        kpx::ViewState& v = m->views[i];
        const kpx::ConfigView& s = stored[i];
        if ((parts & kpx::kPartGrid) && s.buffer < kpx::kBufferCount)
            m->host->setLink(int(i) + 1, s.buffer);
        if (parts & kpx::kPartZoom) {
            v.fixedZoom = s.fixedZoom;
            v.scroll = s.scroll;
            v.properties[KPX_VIEW_AUTOMATIC_ZOOM] = s.properties[KPX_VIEW_AUTOMATIC_ZOOM];
        }
        if (parts & kpx::kPartViewProperties) {
            for (int p = 0; p < 8; ++p)
                if (p != KPX_VIEW_AUTOMATIC_ZOOM || !(parts & kpx::kPartZoom))
                    v.properties[p] = s.properties[p];
            v.mode = s.mode;
        }
        // Marks the whole view for redrawing by the updateViews call at the end.
        v.pending |= KPX_INVALIDATE_ALL;
    }
    if (parts & kpx::kPartMonitorProperties)
        for (int p = 0; p < kpx::kMonitorPropertyCount; ++p)
            m->properties[p] = head.monitorProperties[p];
    // The saved focus may lie outside the present grid when the grid was not restored; it is then
    // ignored.
    if ((parts & kpx::kPartFocus) && head.focus >= 1 && head.focus <= m->count())
        viewSetFocus(head.focus);
    kpx::updateViews(KPX_NO_BUFFER);
    return TRUE;
}
