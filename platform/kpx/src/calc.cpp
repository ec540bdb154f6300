// The pixel calculator: records of registers, images, constants, tables,
// histograms and functions run row by row: on the calling thread, or, for
// programmes whose rows stand on their own, in bands of rows on worker
// threads.
#include "engine_image.h"
#include "kpx/arrays.h"
#include "kpx/programmes.h"
#include "parallel.h"

#include <algorithm>
#include <array>
#include <new>
#include <vector>

namespace kpx {

namespace calc_local {

constexpr DWORD kRegisters = 8;

bool isRegister(DWORD code)
{
    return code < kRegisters;
}

bool plainOperation(DWORD operation)
{
    switch (operation) {
    case KPX_OP_SET: case KPX_OP_ADD: case KPX_OP_SUBTRACT: case KPX_OP_MULTIPLY: case KPX_OP_DIVIDE:
    case KPX_OP_MAXIMUM: case KPX_OP_MINIMUM: case KPX_OP_AND: case KPX_OP_OR: case KPX_OP_XOR:
    case KPX_OP_ABSOLUTE: case KPX_CALC_EQUALS:
        return true;
    default:
        return false;
    }
}

// The register a "where" operation tests, or -1 for another operation.
int whereRegister(DWORD operation)
{
    return (operation & 0xFFFF) == KPX_CALC_WHERE && (operation >> 16) < kRegisters ? int(operation >> 16) : -1;
}

bool validRecord(const CALCARG& r)
{
    if (r.source == KPX_CALC_FUNCTION || r.destination == KPX_CALC_CALL)
        return r.source == KPX_CALC_FUNCTION && r.destination == KPX_CALC_CALL && r.operation == 0 && r.operand != 0;
    bool lookup = r.operation == KPX_CALC_LOOKUP;
    if (lookup != (r.source == KPX_CALC_TABLE))
        return false;
    if (lookup)
        return isRegister(r.destination) && r.operand != 0;
    if (r.destination == KPX_CALC_HISTOGRAM)
        return r.operation == 0 && r.operand != 0 &&
               (isRegister(r.source) || r.source == KPX_CALC_IMAGE || r.source == KPX_CALC_CONSTANT);
    bool sourceOk = isRegister(r.source) || r.source == KPX_CALC_IMAGE || r.source == KPX_CALC_CONSTANT;
    bool destinationOk = isRegister(r.destination) || r.destination == KPX_CALC_IMAGE;
    return sourceOk && destinationOk && (plainOperation(r.operation) || whereRegister(r.operation) >= 0);
}

size_t entriesOf(const CALCARG& r)
{
    return r.second != 0 ? size_t(r.second) : 256;
}

struct Run {
    int width = 0;
    int height = 0;
    std::vector<ChannelGrid> grids;  // per record: the grid of its image operand
    std::vector<RegionMask> masks;   // per record with an image destination
};

bool prepare(const CALCARG* programme, int count, Run* run)
{
    run->grids.assign(size_t(count), ChannelGrid{});
    run->masks.assign(size_t(count), RegionMask{});
    bool anyImage = false;
    for (int i = 0; i < count; ++i) {
        const CALCARG& r = programme[i];
        if (!validRecord(r))
            return false;
        if (r.source != KPX_CALC_IMAGE && r.destination != KPX_CALC_IMAGE)
            continue;
        EngineImage* image = liveImage(reinterpret_cast<HKPXIMG>(r.operand));
        ChannelGrid& grid = run->grids[size_t(i)];
        if (image == nullptr || !imageGrid(*image, &grid))
            return false;
        if (r.destination == KPX_CALC_IMAGE)
            run->masks[size_t(i)] = regionMaskOf(*image);
        run->width = anyImage ? std::min(run->width, grid.width) : grid.width;
        run->height = anyImage ? std::min(run->height, grid.height) : grid.height;
        anyImage = true;
    }
    return anyImage;
}

// destination[x] op= source[x] for one row.
void combine(DWORD operation, LONG* d, const LONG* s, const std::array<LONG*, kRegisters>& registers, int width)
{
    int where = whereRegister(operation);
    if (where >= 0) {
        const LONG* test = registers[size_t(where)];
        for (int x = 0; x < width; ++x)
            if (test[x] != 0)
                d[x] = s[x];
    } else if (operation == KPX_CALC_EQUALS) {
        for (int x = 0; x < width; ++x)
            d[x] = d[x] == s[x] ? 1 : 0;
    } else {
        int4Oper(d, s, int(operation), width);
    }
}

// The values of row y, the value's width a constant so that the loop runs
// without a test per byte.
template <int Bytes>
void loadValues(const ChannelGrid& grid, int y, int width, LONG* out)
{
    const uint8_t* p = grid.at(0, y);
    const size_t step = size_t(grid.pixelStride);
    for (int x = 0; x < width; ++x, p += step)
        out[x] = LONG(readLittle(p, Bytes));
}

// Three-byte values read four bytes at a time, the fourth dropped; the
// last of the row on its own, so that nothing past the row's pixels is
// read.
template <>
void loadValues<3>(const ChannelGrid& grid, int y, int width, LONG* out)
{
    const uint8_t* p = grid.at(0, y);
    const size_t step = size_t(grid.pixelStride);
    for (int x = 0; x + 1 < width; ++x, p += step)
        out[x] = LONG(readLittle(p, 4) & 0xFFFFFFu);
    if (width > 0)
        out[width - 1] = LONG(readLittle(p, 3));
}

void loadRow(const ChannelGrid& grid, int y, int width, LONG* out)
{
    switch (grid.bytes) {
    case 1: loadValues<1>(grid, y, width, out); break;
    case 2: loadValues<2>(grid, y, width, out); break;
    case 3: loadValues<3>(grid, y, width, out); break;
    default: loadValues<4>(grid, y, width, out); break;
    }
}

template <int Bytes>
void storeValues(const ChannelGrid& grid, int y, int width, const LONG* values)
{
    uint8_t* p = grid.at(0, y);
    const size_t step = size_t(grid.pixelStride);
    for (int x = 0; x < width; ++x, p += step)
        writeLittle(p, Bytes, uint32_t(values[x]));
}

// Writes row y where the region mask lets through.
void storeRow(const ChannelGrid& grid, const RegionMask& mask, int y, int width, const LONG* values)
{
    if (mask.active) {
        for (int x = 0; x < width; ++x)
            if (mask.letsThrough(x, y))
                grid.set(x, y, uint32_t(values[x]));
        return;
    }
    switch (grid.bytes) {
    case 1: storeValues<1>(grid, y, width, values); break;
    case 2: storeValues<2>(grid, y, width, values); break;
    case 3: storeValues<3>(grid, y, width, values); break;
    default: storeValues<4>(grid, y, width, values); break;
    }
}

// The eight registers and two scratch rows of one thread.
struct Rows {
    std::vector<LONG> storage;
    std::array<LONG*, kRegisters> registers{};
    LONG* source = nullptr;
    LONG* target = nullptr;

    explicit Rows(int width) : storage(size_t(kRegisters + 2) * size_t(width), 0)
    {
        for (size_t r = 0; r < kRegisters; ++r)
            registers[r] = storage.data() + r * size_t(width);
        source = storage.data() + kRegisters * size_t(width);
        target = source + width;
    }
};

int runRow(const CALCARG* programme, int count, const Run& run, int y, Rows& rows)
{
    int width = run.width;
    std::array<LONG*, kRegisters>& registers = rows.registers;
    for (int i = 0; i < count; ++i) {
        const CALCARG& r = programme[i];
        const ChannelGrid& grid = run.grids[size_t(i)];
        if (r.source == KPX_CALC_FUNCTION) {
            auto proc = reinterpret_cast<KPXCALCPROC>(r.operand);
            if (proc(registers.data(), 0, 0, width, r.second) == 0)
                return 0;
            continue;
        }
        if (r.operation == KPX_CALC_LOOKUP) {
            const LONG* table = reinterpret_cast<const LONG*>(r.operand);
            size_t n = entriesOf(r);
            LONG* d = registers[r.destination];
            for (int x = 0; x < width; ++x)
                d[x] = d[x] >= 0 && size_t(d[x]) < n ? table[d[x]] : 0;
            continue;
        }
        const LONG* s = rows.source;
        if (isRegister(r.source))
            s = registers[r.source];
        else if (r.source == KPX_CALC_CONSTANT)
            std::fill(rows.source, rows.source + width, LONG(r.operand));
        else if (isRegister(r.destination) && r.operation == KPX_OP_SET)
            s = nullptr;  // loaded straight into the register below
        else
            loadRow(grid, y, width, rows.source);
        if (r.destination == KPX_CALC_HISTOGRAM) {
            DWORD* counts = reinterpret_cast<DWORD*>(r.operand);
            size_t n = entriesOf(r);
            for (int x = 0; x < width; ++x)
                if (s[x] >= 0 && size_t(s[x]) < n)
                    ++counts[s[x]];
            continue;
        }
        if (isRegister(r.destination)) {
            if (s == nullptr)
                loadRow(grid, y, width, registers[r.destination]);
            else
                combine(r.operation, registers[r.destination], s, registers, width);
            continue;
        }
        // An image destination: its row, combined, written where allowed.
        const LONG* values = s;
        if (r.operation != KPX_OP_SET) {
            loadRow(grid, y, width, rows.target);
            combine(r.operation, rows.target, s, registers, width);
            values = rows.target;
        }
        storeRow(grid, run.masks[size_t(i)], y, width, values);
    }
    return 1;
}

bool runRows(const CALCARG* programme, int count, const Run& run, int begin, int end)
{
    Rows rows(run.width);
    for (int y = begin; y < end; ++y)
        if (runRow(programme, count, run, y, rows) == 0)
            return false;
    return true;
}

// The bytes a grid spans in memory.
std::pair<const uint8_t*, const uint8_t*> span(const ChannelGrid& grid)
{
    if (grid.width < 1 || grid.height < 1)
        return {grid.origin, grid.origin};
    return {grid.origin, grid.at(grid.width - 1, grid.height - 1) + grid.bytes};
}

bool sameRows(const ChannelGrid& a, const ChannelGrid& b)
{
    return a.origin == b.origin && a.rowStride == b.rowStride && a.pixelStride == b.pixelStride;
}

// Whether every row of the programme may run on its own: no histogram, and
// no image written that shares memory with another image of the programme
// (or a region mask) other than at the same rows.
bool rowsIndependent(const CALCARG* programme, int count, const Run& run)
{
    std::vector<const ChannelGrid*> read;
    for (int i = 0; i < count; ++i) {
        if (programme[i].destination == KPX_CALC_HISTOGRAM)
            return false;
        if (programme[i].source == KPX_CALC_IMAGE || programme[i].destination == KPX_CALC_IMAGE)
            read.push_back(&run.grids[size_t(i)]);
        if (run.masks[size_t(i)].active)
            read.push_back(&run.masks[size_t(i)].grid);
    }
    for (int i = 0; i < count; ++i) {
        if (programme[i].destination != KPX_CALC_IMAGE)
            continue;
        const ChannelGrid& written = run.grids[size_t(i)];
        const auto [first, last] = span(written);
        for (const ChannelGrid* other : read) {
            const auto [otherFirst, otherLast] = span(*other);
            if (first < otherLast && otherFirst < last && !sameRows(written, *other))
                return false;
        }
    }
    return true;
}

// Runs a programme row after row, or in bands of rows on worker threads
// when `bands` and its rows stand on their own.
int operate(const CALCARG* programme, int count, bool bands)
{
    if (programme == nullptr || count < 1)
        return 0;
    try {
        Run run;
        if (!prepare(programme, count, &run))
            return 0;
        if (!bands || !rowsIndependent(programme, count, run))
            return runRows(programme, count, run, 0, run.height) ? 1 : 0;
        const long long costPerRow = (long long)run.width * count * 2;
        const bool done = forEachRowBand(run.height, costPerRow, [&](int begin, int end) {
            return runRows(programme, count, run, begin, end);
        });
        return done ? 1 : 0;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

}  // namespace calc_local

}  // namespace kpx

extern "C" int calc_SetArgs(CALCARG* programme, int index, DWORD source, DWORD destination, DWORD operation,
                            UINT_PTR operand, UINT_PTR second)
{
    if (programme == nullptr || index < 0)
        return -1;
    programme[index] = CALCARG{operand, second, source, destination, operation};
    return index + 1;
}

extern "C" int calc_Operate(const CALCARG* programme, int count)
{
    return kpx::calc_local::operate(programme, count, false);
}

extern "C" int calc_OperateRows(const CALCARG* programme, int count)
{
    return kpx::calc_local::operate(programme, count, true);
}
