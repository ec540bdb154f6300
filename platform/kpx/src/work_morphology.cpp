// Erosion and dilation of work images over neighbourhood tables, the
// morphological gradient, and conditional erosion.
#include "kpx/morphology.h"
#include "work_image.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <new>

namespace kpx {

namespace work_morphology_local {

// Shared by all hexagonal operations: 0 shifts the odd rows, 1 the even ones. shiftedRow loads it
// on each call, so a change also reaches rows not yet computed by a running operation.
std::atomic<int> hexConversion{0};

constexpr LONG kMostTablePoints = 10000;
constexpr LONG kMostTableReach = 1000;

// The value is 64 bits wide so that adding it to or subtracting it from any 32-bit pixel value
// cannot overflow.
struct TablePoint {
    int dx, dy;
    int64_t value;
};

struct Neighbourhood {
    bool hexagonal = false;
    std::vector<TablePoint> points;
};

// The table holds the point count, the hexagonal flag, two entries that are not read, then a dx,
// dy, value triple per point. The caller must supply 4 + 3 × count entries, so 9 points need 31.
// An empty table is refused, which guarantees erodeOrDilate at least one candidate per pixel.
bool readTable(const LONG* table, Neighbourhood* out)
{
    if (table == nullptr || table[0] < 1 || table[0] > kMostTablePoints || (table[1] != 0 && table[1] != 1))
        return false;
    out->hexagonal = table[1] == 1;
    for (LONG i = 0; i < table[0]; ++i) {
        const LONG* p = table + 4 + 3 * i;
        if (p[0] < -kMostTableReach || p[0] > kMostTableReach || p[1] < -kMostTableReach || p[1] > kMostTableReach)
            return false;
        out->points.push_back({int(p[0]), int(p[1]), int64_t(p[2])});
    }
    return true;
}

// Whether row y is one of the rows shifted half a pixel to the right.
bool shiftedRow(int y) { return ((y + hexConversion.load()) & 1) != 0; }

// One erosion (smallest of v(p + d) - value) or dilation (largest of
// v(p + d) + value) of `in`, edges repeated, limited to 0 .. largest.
std::vector<uint32_t> erodeOrDilate(const std::vector<uint32_t>& in, int w, int h, const Neighbourhood& n, bool erode,
                                    uint32_t largest)
{
    // Results go to a separate vector because later pixels still need the unchanged input of their
    // neighbours.
    std::vector<uint32_t> out(in.size());
    for (int y = 0; y < h; ++y) {
        // Hexagonal tables are written as seen from a shifted row. From an unshifted row, the same
        // neighbour in a row an odd distance away lies one column further left: dx 0, dy 1 becomes
        // dx -1, while a shifted row keeps dx 0.
        bool moveLeft = n.hexagonal && !shiftedRow(y);
        for (int x = 0; x < w; ++x) {
            int64_t best = erode ? INT64_MAX : INT64_MIN;
            for (const TablePoint& p : n.points) {
                int dx = p.dx - (moveLeft && (p.dy & 1) != 0 ? 1 : 0);
                int sx = std::clamp(x + dx, 0, w - 1), sy = std::clamp(y + p.dy, 0, h - 1);
                int64_t v = in[size_t(sy) * size_t(w) + size_t(sx)];
                best = erode ? std::min(best, v - p.value) : std::max(best, v + p.value);
            }
            // Limiting happens once, after the best candidate is known. With a largest of 255,
            // dilating 250 by a table value of 10 gives 260 and stores 255; eroding 3 by 5 gives
            // -2 and stores 0.
            out[size_t(y) * size_t(w) + size_t(x)] = uint32_t(std::clamp<int64_t>(best, 0, largest));
        }
    }
    return out;
}

// The offsets of a pixel's neighbours in row y (KPX_NEIGHBOURS_*).
struct Offset {
    int dx, dy;
};
// A fixed array with a count, usable in a range-for, so the per-pixel loops need no allocation.
struct Offsets {
    Offset at[8];
    int count;
    const Offset* begin() const { return at; }
    const Offset* end() const { return at + count; }
};
Offsets neighbourOffsets(int neighbours, int y)
{
    switch (neighbours) {
    case KPX_NEIGHBOURS_FOUR: return {{{0, -1}, {-1, 0}, {1, 0}, {0, 1}}, 4};
    case KPX_NEIGHBOURS_EIGHT: return {{{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}}, 8};
    default: {
        // On a shifted row the two neighbours above and below are at dx 0 and 1, otherwise at -1
        // and 0. This keeps the relation mutual: if one pixel is a neighbour of another, the
        // reverse holds too.
        int left = shiftedRow(y) ? 0 : -1;
        return {{{left, -1}, {left + 1, -1}, {-1, 0}, {1, 0}, {left, 1}, {left + 1, 1}}, 6};
    }
    }
}

// Conditional erosion until nothing changes: every value becomes the largest
// of its condition and the smallest value of its neighbourhood, repeated to
// stability. A forward and a backward scan carry most changes, a queue the
// rest.
void erodeToStability(std::vector<uint32_t>* values, const std::vector<uint32_t>& condition, int w, int h,
                      int neighbours)
{
    // Works in place and expects every value to be at least its condition on entry, as
    // wi_CondErode ensures. For one row 9 9 2 9 with conditions 0 4 0 0, the forward scan gives 9
    // 9 2 2 and the backward scan 4 4 2 2: the 4 stops the 2 from reaching the first pixel.
    std::vector<uint32_t>& v = *values;
    auto index = [w](int x, int y) { return size_t(y) * size_t(w) + size_t(x); };
    // With onlyEarlier set, it looks just at neighbours the forward scan has already finished, so
    // a low value travels far in a single scan.
    auto lower = [&](int x, int y, bool onlyEarlier) {
        uint32_t m = v[index(x, y)];
        for (const Offset& o : neighbourOffsets(neighbours, y)) {
            bool earlier = o.dy < 0 || (o.dy == 0 && o.dx < 0);
            if (onlyEarlier && !earlier)
                continue;
            int nx = x + o.dx, ny = y + o.dy;
            if (nx >= 0 && ny >= 0 && nx < w && ny < h)
                m = std::min(m, v[index(nx, ny)]);
        }
        return std::max(m, condition[index(x, y)]);
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            v[index(x, y)] = std::min(v[index(x, y)], lower(x, y, true));
    std::deque<std::pair<int, int>> queue;
    for (int y = h - 1; y >= 0; --y)
        for (int x = w - 1; x >= 0; --x) {
            uint32_t m = v[index(x, y)];
            for (const Offset& o : neighbourOffsets(neighbours, y)) {
                bool later = o.dy > 0 || (o.dy == 0 && o.dx > 0);
                int nx = x + o.dx, ny = y + o.dy;
                if (later && nx >= 0 && ny >= 0 && nx < w && ny < h)
                    m = std::min(m, v[index(nx, ny)]);
            }
            v[index(x, y)] = std::max(std::min(v[index(x, y)], m), condition[index(x, y)]);
        }
    // Any pixel that can still be lowered goes to the queue.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (lower(x, y, false) < v[index(x, y)])
                queue.emplace_back(x, y);
    while (!queue.empty()) {
        auto [x, y] = queue.front();
        queue.pop_front();
        uint32_t m = lower(x, y, false);
        // A pixel may be queued several times; a later entry finds nothing left to lower and is
        // dropped. Each entry that goes on strictly lowers a value that cannot pass below its
        // condition, so the loop ends.
        if (m >= v[index(x, y)])
            continue;
        v[index(x, y)] = m;
        for (const Offset& o : neighbourOffsets(neighbours, y)) {
            int nx = x + o.dx, ny = y + o.dy;
            // Only neighbours that the new value can still lower are queued. Neighbourhood being
            // mutual, these are the only pixels the change can affect.
            if (nx >= 0 && ny >= 0 && nx < w && ny < h && v[index(nx, ny)] > std::max(m, condition[index(nx, ny)]))
                queue.emplace_back(nx, ny);
        }
    }
}

// One step of conditional erosion of every pixel at once; whether anything
// changed.
bool erodeStep(std::vector<uint32_t>* values, const std::vector<uint32_t>& condition, int w, int h, int neighbours)
{
    // All reads use the old values, so a low value moves one pixel per step: 9 9 0 becomes 9 0 0,
    // then 0 0 0, with conditions of 0. Working in place would let it run along the scan.
    std::vector<uint32_t> next = *values;
    bool changed = false;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            size_t i = size_t(y) * size_t(w) + size_t(x);
            uint32_t m = (*values)[i];
            for (const Offset& o : neighbourOffsets(neighbours, y)) {
                int nx = x + o.dx, ny = y + o.dy;
                if (nx >= 0 && ny >= 0 && nx < w && ny < h)
                    m = std::min(m, (*values)[size_t(ny) * size_t(w) + size_t(nx)]);
            }
            m = std::max(m, condition[i]);
            // next[i] still holds the old value here, so the comparison must come before the
            // assignment.
            changed |= m != next[i];
            next[i] = std::min(next[i], m);
        }
    *values = std::move(next);
    return changed;
}

// What an operation over a neighbourhood table works on: the table, the
// destination, and the source's values over the part both cover.
struct TableRun {
    Neighbourhood table;
    WorkTarget to;
    int width = 0, height = 0;
    std::vector<uint32_t> values;
    uint32_t sourceLargest = 0;
};

// Resolves the arguments and runs `work`; FALSE for a bad table or image, or
// no memory.
template <class Work>
BOOL overTable(HKPXIMG destination, HKPXIMG source, HKPXIMG mask, const LONG* neighbourhood, Work work)
{
    EngineImage* from = nullptr;
    ChannelGrid in;
    try {
        TableRun run;
        if (!readTable(neighbourhood, &run.table) || !workGrid(source, &from, &in) ||
            !workTarget(destination, mask, &run.to))
            return FALSE;
        run.width = std::min(in.width, run.to.grid.width);
        run.height = std::min(in.height, run.to.grid.height);
        // The values are a copy, so the destination may be the source itself. Source pixels beyond
        // the overlap take no part; edges repeat at the overlap's border.
        run.values = valuesOf(in, run.width, run.height);
        run.sourceLargest = channelLargest(*from);
        work(run);
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    return TRUE;
}

}  // namespace work_morphology_local

}  // namespace kpx

extern "C" int morSetHexConversion(int setting)
{
    if (setting != 0 && setting != 1)
        return -1;
    // The exchange swaps and returns the previous setting in one step, so a caller can put it back
    // later. Other arguments return -1 and change nothing.
    return kpx::work_morphology_local::hexConversion.exchange(setting);
}

extern "C" BOOL wiErodeDilate(HKPXIMG destination, HKPXIMG source, HKPXIMG mask, const LONG* neighbourhood, int erode,
                              int repeat, int flags)
{
    namespace local = kpx::work_morphology_local;
    if (flags != 0 || repeat < 0 || repeat > 1000)
        return FALSE;
    return local::overTable(destination, source, mask, neighbourhood, [&](local::TableRun& run) {
        // repeat counts the extra passes: 0 runs once, 2 runs three times.
        for (int pass = 0; pass <= repeat; ++pass) {
            run.values = local::erodeOrDilate(run.values, run.width, run.height, run.table, erode != 0, run.to.largest);
            kpx::writeThrough(run.to, run.values, run.width, run.height);
            // The next pass starts from what the destination now holds, so pixels closed by region
            // or mask feed their own old values into their neighbours.
            run.values = kpx::valuesOf(run.to.grid, run.width, run.height);
        }
    });
}

extern "C" BOOL wiGradient(HKPXIMG destination, HKPXIMG source, HKPXIMG mask, const LONG* neighbourhood, int mode,
                           int flags)
{
    namespace local = kpx::work_morphology_local;
    if (mode != 1 || flags != 0)
        return FALSE;
    return local::overTable(destination, source, mask, neighbourhood, [&](local::TableRun& run) {
        // Both results come from the same untouched values and are limited to the source's range;
        // the destination's range applies only to the difference on writing.
        auto dilated = local::erodeOrDilate(run.values, run.width, run.height, run.table, false, run.sourceLargest);
        auto eroded = local::erodeOrDilate(run.values, run.width, run.height, run.table, true, run.sourceLargest);
        // Where a table of zeros covers 10, 25 and 40, the result is 40 - 10 = 30. Negative table
        // values can put the erosion above the dilation: a single point of -5 on 20 gives 15 and
        // 25. The test then yields 0 instead of an unsigned wrap.
        for (size_t i = 0; i < run.values.size(); ++i)
            run.values[i] = dilated[i] > eroded[i] ? dilated[i] - eroded[i] : 0;
        kpx::writeThrough(run.to, run.values, run.width, run.height);
    });
}

extern "C" BOOL wi_CondErode(HKPXIMG image, HKPXIMG condition, LONG offset, int neighbours, int reserved,
                             int iterations, int flags)
{
    namespace local = kpx::work_morphology_local;
    kpx::WorkTarget to;
    kpx::EngineImage* c = nullptr;
    kpx::ChannelGrid cond;
    if (reserved != 0 || flags != 0 || iterations < 0 || neighbours < KPX_NEIGHBOURS_FOUR ||
        neighbours > KPX_NEIGHBOURS_SIX || !kpx::workTarget(image, nullptr, &to) || !kpx::workGrid(condition, &c, &cond))
        return FALSE;
    try {
        int w = std::min(cond.width, to.grid.width), h = std::min(cond.height, to.grid.height);
        std::vector<uint32_t> values = kpx::valuesOf(to.grid, w, h);
        std::vector<uint32_t> floor = kpx::valuesOf(cond, w, h);
        for (size_t i = 0; i < values.size(); ++i) {
            // The 64-bit difference holds for any offset, negative ones included. Value 200 with
            // offset 30 gives 170, which a condition of 180 raises to 180. This also sets up the
            // value-at-least-condition rule that both erosion functions build on.
            int64_t v = std::clamp<int64_t>(int64_t(values[i]) - offset, 0, to.largest);
            values[i] = std::max(uint32_t(v), floor[i]);
        }
        // This one count selects the run to stability. Any other count is an upper bound, since
        // the loop stops at the first step that changes nothing; 0 still applies the offset and
        // the condition.
        if (iterations == 0x7FFFFFFF)
            local::erodeToStability(&values, floor, w, h, neighbours);
        else
            for (int i = 0; i < iterations && local::erodeStep(&values, floor, w, h, neighbours); ++i) {
            }
        // The region limits only the writing. Closed pixels take part in the erosion and can pass
        // low values on to open ones.
        kpx::writeThrough(to, values, w, h);
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    return TRUE;
}
