// The pixel calculator: records of registers, images, constants, tables,
// histograms and functions run row by row (on the calling thread: the
// functions are the caller's).
#include "engine_image.h"
#include "kpx/arrays.h"
#include "kpx/programmes.h"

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

int runRow(const CALCARG* programme, int count, const Run& run, int y, std::array<LONG*, kRegisters>& registers,
           std::vector<LONG>& source, std::vector<LONG>& target)
{
    int width = run.width;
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
        const LONG* s = source.data();
        if (isRegister(r.source))
            s = registers[r.source];
        else if (r.source == KPX_CALC_CONSTANT)
            std::fill(source.begin(), source.begin() + width, LONG(r.operand));
        else
            for (int x = 0; x < width; ++x)
                source[size_t(x)] = LONG(grid.get(x, y));
        if (r.destination == KPX_CALC_HISTOGRAM) {
            DWORD* counts = reinterpret_cast<DWORD*>(r.operand);
            size_t n = entriesOf(r);
            for (int x = 0; x < width; ++x)
                if (s[x] >= 0 && size_t(s[x]) < n)
                    ++counts[s[x]];
            continue;
        }
        if (isRegister(r.destination)) {
            combine(r.operation, registers[r.destination], s, registers, width);
            continue;
        }
        // An image destination: its row, combined, written where allowed.
        for (int x = 0; x < width; ++x)
            target[size_t(x)] = LONG(grid.get(x, y));
        combine(r.operation, target.data(), s, registers, width);
        const RegionMask& mask = run.masks[size_t(i)];
        for (int x = 0; x < width; ++x)
            if (mask.letsThrough(x, y))
                grid.set(x, y, uint32_t(target[size_t(x)]));
    }
    return 1;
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
    namespace local = kpx::calc_local;
    if (programme == nullptr || count < 1)
        return 0;
    try {
        local::Run run;
        if (!local::prepare(programme, count, &run))
            return 0;
        std::vector<std::vector<LONG>> storage(local::kRegisters, std::vector<LONG>(size_t(run.width), 0));
        std::array<LONG*, local::kRegisters> registers{};
        for (size_t r = 0; r < local::kRegisters; ++r)
            registers[r] = storage[r].data();
        std::vector<LONG> source(size_t(run.width));
        std::vector<LONG> target(size_t(run.width));
        for (int y = 0; y < run.height; ++y)
            if (local::runRow(programme, count, run, y, registers, source, target) == 0)
                return 0;
        return 1;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}
