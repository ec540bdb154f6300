// aluOperate: a programme of 16-byte records run row by row over images.
#include "alu_values.h"
#include "buffer.h"
#include "byte_map.h"
#include "channels.h"
#include "kpx/programmes.h"
#include "little_endian.h"
#include "parallel.h"

#include <array>
#include <new>
#include <optional>
#include <vector>

namespace kpx {

namespace alu_programme_local {

// Checks a programme of records, works out the images and the common area it covers, then computes
// that area row by row in doubles. aluOperate calls prepare first, because the later steps rely on
// the images, size and table length it fills in. A programme that fits the load, look up, store
// pattern goes to runTableMap, and the others go to runRows, where each row passes through the
// records in order. Rows are split into bands only when rowsIndependent finds no two images of one
// buffer at different heights; otherwise one band runs from top to bottom.
constexpr int kRegisters = 3;

// The low four bits hold the register number, 1 to 3, and the next four say whether it is a plain
// or a colour register. Bits above the low byte must be clear, so that a longer code which merely
// ends like a register is refused.
bool isRegister(WORD code)
{
    int r = code & 0x0F;
    return ((code & 0xF0) == KPX_ALU_REGISTER || (code & 0xF0) == KPX_ALU_COLOUR_REGISTER) && (code & 0xFF00) == 0 &&
           r >= 1 && r <= kRegisters;
}

bool isPacked(WORD code)
{
    return (code & 0xF0) == KPX_ALU_COLOUR_REGISTER;
}

// Apart from the lookup, which runRows handles itself, these codes must stay in step with the
// cases of aluApply. runRows ignores the result of aluApply, so an unknown code has to be stopped
// here.
bool knownOperation(WORD operation)
{
    switch (operation) {
    case 0: case 1: case 2: case 4: case 6: case 8: case 10: case 11: case 12: case 13: case 14: case 18:
    case KPX_OP_SHIFT: case KPX_OP_LOOKUP:
        return true;
    default:
        return false;
    }
}

// Run on each record before prepare makes any destination, so a malformed record fails the
// programme while the images are still as they were.
bool validRecord(const ALUOPERAND& r)
{
    if (!knownOperation(r.operation))
        return false;
    bool sourceOk = isRegister(r.source) || r.source == KPX_ALU_IMAGE || r.source == KPX_ALU_CONSTANT ||
                    r.source == KPX_ALU_TABLE;
    bool destinationOk = isRegister(r.destination) || r.destination == KPX_ALU_IMAGE;
    bool lookup = r.operation == KPX_OP_LOOKUP;
    // A lookup and a table source must come together: either one without the other is refused.
    if (lookup != (r.source == KPX_ALU_TABLE))
        return false;
    // The lookup replaces register values in place and never stores to an image, hence the
    // register destination. Its table is dereferenced later without another check.
    if (lookup && (!isRegister(r.destination) || r.operand.table == nullptr))
        return false;
    return sourceOk && destinationOk;
}

// An image of the programme: its area and how its pixels read and write.
struct ImageOperand {
    Area area;
    bool colour = false;
    double largest = 255.0;
};

// Values of a row of an image: numbers (colour: the mean of the channels)
// or packed colours.
void loadRow(const ImageOperand& image, int y, int width, bool packed, double* out)
{
    // Here packed means the three channel bytes become one 24-bit number with the first byte
    // lowest. Unpacked, the bytes 30, 60, 90 load as their mean, 60.
    const Buffer& b = *image.area.buffer;
    const uint8_t* p = image.area.row(y);
    for (int x = 0; x < width; ++x, p += b.bytesPerPixel) {
        if (!image.colour)
            out[x] = readLittle(p, b.bytesPerPixel);
        else if (packed)
            out[x] = double(p[0] | p[1] << 8 | p[2] << 16);
        else
            out[x] = (double(p[0]) + p[1] + p[2]) / 3.0;
    }
}

void storeRow(const ImageOperand& image, int y, int width, bool packed, const double* values)
{
    const Buffer& b = *image.area.buffer;
    uint8_t* p = image.area.row(y);
    for (int x = 0; x < width; ++x, p += b.bytesPerPixel) {
        // Grey values are rounded and limited to the pixel's range: with one byte, 254.5 stores
        // 255 and 300 also stores 255.
        if (!image.colour) {
            writeLittle(p, b.bytesPerPixel, aluStored(values[x], image.largest));
        } else if (packed) {
            // A packed value is truncated, not rounded, and just its low 24 bits reach the pixel.
            // Limiting it as a whole to 255 would destroy the two upper channels.
            int64_t v = aluInteger(values[x]);
            p[0] = uint8_t(v);
            p[1] = uint8_t(v >> 8);
            p[2] = uint8_t(v >> 16);
        } else {
            // A plain number has no separate channels, so a colour pixel receives it three times
            // and turns grey.
            uint8_t v = uint8_t(aluStored(values[x], 255.0));
            p[0] = p[1] = p[2] = v;
        }
    }
}

struct Programme {
    const ALUOPERAND* records = nullptr;
    int count = 0;
    // Records that use no image keep an entry with a null buffer, so the index always matches the
    // record.
    std::vector<ImageOperand> images;  // per record: its image operand (area of source or destination)
    int width = 0;
    int height = 0;
    // Length of a lookup table whose record gives no entry count; prepare raises it for wide grey
    // pixels.
    size_t tableEntries = 256;
};

// Whether two image operands of one buffer could let one band of rows read
// what another band writes.
bool rowsIndependent(const Programme& p)
{
    for (int i = 0; i < p.count; ++i)
        for (int j = 0; j < p.count; ++j) {
            // With equal tops, row y of both areas is the same buffer row and stays inside one
            // band. With tops 0 and 5, row 5 of the first area is row 0 of the second, which
            // another band may be handling. Pairs that only read are counted too, which costs
            // speed but not correctness.
            const Area& a = p.images[size_t(i)].area;
            const Area& b = p.images[size_t(j)].area;
            if (a.buffer != nullptr && a.buffer == b.buffer && a.top != b.top)
                return false;
        }
    return true;
}

bool runRows(const Programme& p, int begin, int end)
{
    // Registers and row buffers belong to the call, so bands running at the same time share no
    // working values.
    std::array<std::vector<double>, kRegisters> registers;
    std::vector<double> source(size_t(p.width));
    std::vector<double> target(size_t(p.width));
    for (auto& r : registers)
        r.assign(size_t(p.width), 0.0);
    for (int y = begin; y < end; ++y) {
        for (int i = 0; i < p.count; ++i) {
            const ALUOPERAND& r = p.records[i];
            const ImageOperand& image = p.images[size_t(i)];
            bool packed = isPacked(r.source) || isPacked(r.destination);
            // Register codes count from 1 and the array from 0. Image destinations are worked on
            // in the target row and written back after the operation.
            double* d = r.destination == KPX_ALU_IMAGE ? target.data()
                                                       : registers[size_t((r.destination & 0x0F) - 1)].data();
            // Operation 0 overwrites the destination without reading it, so loading the old pixels
            // would be wasted work.
            if (r.destination == KPX_ALU_IMAGE && r.operation != 0)
                loadRow(image, y, p.width, packed, d);
            if (r.operation == KPX_OP_LOOKUP) {
                const DWORD* table = static_cast<const DWORD*>(r.operand.table);
                // The record counts entries in blocks of 256, so 2 means 512 entries. The caller's
                // table must really be that long, since the clamp below trusts n.
                size_t n = r.entries != 0 ? size_t(r.entries) * 256 : p.tableEntries;
                // The register value is the index and is replaced by the entry. It is truncated
                // and clamped first: 300 in a table of 256 entries reads entry 255, and a negative
                // value reads entry 0.
                for (int x = 0; x < p.width; ++x)
                    d[x] = table[size_t(std::clamp<int64_t>(aluInteger(d[x]), 0, int64_t(n) - 1))];
                continue;
            }
            const double* s = source.data();
            // When source and destination are both images they are the same image, because a
            // record has a single operand to name it.
            if (r.source == KPX_ALU_CONSTANT)
                std::fill(source.begin(), source.end(), r.operand.value);
            else if (r.source == KPX_ALU_IMAGE)
                loadRow(image, y, p.width, packed, source.data());
            else
                s = registers[size_t((r.source & 0x0F) - 1)].data();
            // Both values are passed by copy before the result is written, so a register may be
            // combined with itself.
            for (int x = 0; x < p.width; ++x)
                aluApply(r.operation, d[x], s[x], &d[x]);
            if (r.destination == KPX_ALU_IMAGE)
                storeRow(image, y, p.width, packed, d);
        }
    }
    return true;
}

// A programme that only maps grey pixels through a table (load an image
// into a register, look the register up, store it into an image) runs as a
// direct table map: the same values, without the per-pixel arithmetic.
bool isTableMap(const Programme& p)
{
    if (p.count != 3)
        return false;
    const ALUOPERAND* r = p.records;
    const ImageOperand& in = p.images[0];
    const ImageOperand& out = p.images[2];
    // The order of the tests matters: the buffer of the first image is dereferenced last, after
    // the record is known to read an image. The limit of two bytes keeps the expanded table to at
    // most 65536 entries.
    return r[0].source == KPX_ALU_IMAGE && r[0].operation == 0 && isRegister(r[0].destination) &&
           !isPacked(r[0].destination) && r[1].operation == KPX_OP_LOOKUP && r[1].destination == r[0].destination &&
           r[2].source == r[0].destination && r[2].destination == KPX_ALU_IMAGE && r[2].operation == 0 &&
           !in.colour && !out.colour && in.area.buffer->bytesPerPixel <= 2;
}

bool runTableMap(const Programme& p)
{
    const ALUOPERAND* r = p.records;
    const ImageOperand& in = p.images[0];
    const ImageOperand& out = p.images[2];
    const DWORD* table = static_cast<const DWORD*>(r[1].operand.table);
    const size_t n = r[1].entries != 0 ? size_t(r[1].entries) * 256 : p.tableEntries;
    // What each table entry stores into the destination.
    const size_t reach = size_t(1) << (8 * in.area.buffer->bytesPerPixel);
    // One result for every possible input pixel, 256 or 65536 of them. Clamping the index and
    // limiting the result happen here once, as runRows would do them per pixel: an entry of 300
    // becomes 255 for a one-byte destination.
    std::vector<uint32_t> stored(reach);
    for (size_t v = 0; v < reach; ++v)
        stored[v] = aluStored(double(table[std::min(v, n - 1)]), out.largest);
    const int inBytes = in.area.buffer->bytesPerPixel;
    const int outBytes = out.area.buffer->bytesPerPixel;
    // Narrow copies of the table for the common cases keep it in the cache.
    std::vector<uint8_t> bytes(outBytes == 1 ? reach : 0);
    std::vector<uint16_t> words(outBytes == 2 ? reach : 0);
    for (size_t v = 0; v < bytes.size(); ++v)
        bytes[v] = uint8_t(stored[v]);
    for (size_t v = 0; v < words.size(); ++v)
        words[v] = uint16_t(stored[v]);
    std::optional<ByteMap> byteMap;
    if (inBytes == 1 && outBytes == 1)
        byteMap.emplace(bytes.data());
    // The bands only read the prepared tables, and each writes its own rows of the destination.
    auto rows = [&](int begin, int end) {
        for (int y = begin; y < end; ++y) {
            const uint8_t* s = in.area.row(y);
            uint8_t* d = out.area.row(y);
            if (byteMap) {
                byteMap->apply(s, d, size_t(p.width));
            } else if (inBytes == 2 && outBytes == 2) {
                for (int x = 0; x < p.width; ++x) {
                    uint16_t v = words[size_t(s[2 * x] | s[2 * x + 1] << 8)];
                    d[2 * x] = uint8_t(v);
                    d[2 * x + 1] = uint8_t(v >> 8);
                }
            } else {
                // Remaining width combinations, such as one byte in and two bytes out, use the
                // full table.
                for (int x = 0; x < p.width; ++x)
                    writeLittle(d + size_t(x) * size_t(outBytes), outBytes,
                                stored[size_t(readLittle(s + size_t(x) * size_t(inBytes), inBytes))]);
            }
        }
        return true;
    };
    if (!rowsIndependent(p))
        return rows(0, p.height);
    return forEachRowBand(p.height, (long long)p.width, rows);
}

// Resolves the images of the records (making destinations that hold no
// image) and the area the programme covers.
bool prepare(const ALUOPERAND* records, int count, Programme* p)
{
    p->records = records;
    p->count = count;
    p->images.assign(size_t(count), ImageOperand{});
    const Area* model = nullptr;
    // The cast is needed: written as size_t(count), the line would declare a function instead of a
    // vector. The vector is never resized afterwards, because model points into it.
    std::vector<Area> sourceAreas(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const ALUOPERAND& r = records[i];
        if (!validRecord(r))
            return false;
        // Sources are resolved before any destination is made, so a record cannot read an image
        // that only an earlier record of the same programme would create.
        if (r.source == KPX_ALU_IMAGE) {
            if (!area(WORD(r.operand.buffer), &sourceAreas[size_t(i)]) ||
                sourceAreas[size_t(i)].buffer->type == KPX_TYPE_HSI)
                return false;
            if (model == nullptr)
                model = &sourceAreas[size_t(i)];
        }
    }
    bool anyImage = false;
    for (int i = 0; i < count; ++i) {
        const ALUOPERAND& r = records[i];
        Area a;
        if (r.destination == KPX_ALU_IMAGE) {
            WORD ref = WORD(r.operand.buffer);
            // A missing destination is made like the first source image. If the reference already
            // holds a buffer but yields no area, the programme fails rather than replacing that
            // buffer.
            if (!area(ref, &a) && (model == nullptr || find(ref) != nullptr ||
                                   !fitLike(ref, model->width, model->height, *model->buffer) || !area(ref, &a)))
                return false;
            if (a.buffer->type == KPX_TYPE_HSI)
                return false;
        } else if (r.source == KPX_ALU_IMAGE) {
            a = sourceAreas[size_t(i)];
        } else {
            continue;
        }
        ImageOperand& image = p->images[size_t(i)];
        image.area = a;
        image.colour = a.buffer->type == KPX_TYPE_RGB;
        image.largest = image.colour ? 255.0 : double(channelMaximum(a.buffer->bytesPerPixel));
        // The programme covers the smallest width and height of its images: 640 x 480 with 320 x
        // 600 gives 320 x 480.
        p->width = anyImage ? std::min(p->width, a.width) : a.width;
        p->height = anyImage ? std::min(p->height, a.height) : a.height;
        // One wide grey image is enough to lengthen the default table for all lookups of the
        // programme.
        if (!image.colour && a.buffer->bytesPerPixel > 1)
            p->tableEntries = 65536;
        anyImage = true;
    }
    // Without an image there is no width or height to run over, so a programme of registers and
    // constants alone fails.
    return anyImage;
}

}  // namespace alu_programme_local

}  // namespace kpx

// Returns FALSE for a null or empty programme, a record or image that prepare refuses, or a failed
// allocation. The catch keeps the vectors' bad_alloc from leaving a function with C linkage.
extern "C" BOOL aluOperate(const ALUOPERAND* records, int count)
{
    namespace local = kpx::alu_programme_local;
    if (records == nullptr || count < 1)
        return FALSE;
    local::Programme p;
    try {
        if (!local::prepare(records, count, &p))
            return FALSE;
        if (local::isTableMap(p))
            return local::runTableMap(p) ? TRUE : FALSE;
        if (!local::rowsIndependent(p))
            return local::runRows(p, 0, p.height) ? TRUE : FALSE;
        return kpx::forEachRowBand(p.height, (long long)p.width * count * 4,
                                   [&p](int begin, int end) { return local::runRows(p, begin, end); })
                   ? TRUE
                   : FALSE;
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
}
