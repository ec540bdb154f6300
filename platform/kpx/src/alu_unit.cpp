// aluExecute on whole images, and aluDo through the unit's shifters, map
// registers and plane masks.
#include "alu_values.h"
#include "buffer.h"
#include "channels.h"
#include "kpx/programmes.h"
#include "little_endian.h"

#include <algorithm>
#include <array>
#include <new>
#include <vector>

namespace kpx {

namespace alu_unit_local {

// Combines whole images channel by channel, and copies 8-bit images through a chain of shifts, a
// table and bit masks. aluExecute takes everything it needs as arguments. aluDo also depends on
// the one shared Unit, which the setters change, so those must be called before the copy they are
// meant for, and their values last until they are set again. The setters of map registers, masks
// and shifters return the previous value, or -1 when they refuse, so a caller can restore the
// state afterwards.
constexpr int kMapRegisters = 4;
constexpr int kTables = 256;
constexpr int kPlanes = 3;

// The initial state makes aluDo a plain copy: no shifts, map register 1 at 0, masks with every bit
// set. Each table starts as the identity, so choosing one that was never loaded changes nothing.
struct Unit {
    std::array<int, kMapRegisters> mapRegisters{};
    std::vector<std::array<uint8_t, 256>> tables;
    std::array<WORD, kPlanes> planeMasks{0xFFFF, 0xFFFF, 0xFFFF};
    std::array<int, 2> shifters{};
    int format = 0;
    int subSampling = 0;
    Unit() : tables(kTables)
    {
        for (auto& t : tables)
            for (int i = 0; i < 256; ++i)
                t[size_t(i)] = uint8_t(i);
    }
};

Unit& unit()
{
    // Built on first use and kept until the program ends, so settings carry over from call to
    // call.
    static Unit u;
    return u;
}

// The area of a reference; a destination that holds no image is made one
// like the model.
bool destinationArea(WORD reference, const Area& model, Area* result)
{
    if (area(reference, result))
        return true;
    // Only a reference without a buffer is given a new one; an existing buffer whose area is
    // invalid is left alone. The area must be asked for again once the buffer exists.
    return find(reference) == nullptr && fitLike(reference, model.width, model.height, *model.buffer) &&
           area(reference, result);
}

}  // namespace alu_unit_local

}  // namespace kpx

using kpx::Area;

// Stores a op b in the destination over the area common to the images. A single-channel operand is
// spread over the channels of a colour destination, but a colour operand is refused for a grey
// one.
extern "C" BOOL aluExecute(WORD a, WORD b, WORD destination, int operation, DWORD constant, DWORD flags)
{
    namespace local = kpx::alu_unit_local;
    // The trial call with zeros only tests the operation code, so an unknown one fails before a
    // destination is made.
    int64_t probe = 0;
    Area first, second, to;
    bool useConstant = b == KPX_ALU_USE_CONSTANT;
    if (flags != 0 || !kpx::imageOperation(operation, 0, 0, 255, &probe) || !kpx::area(a, &first) ||
        (!useConstant && !kpx::area(b, &second)))
        return FALSE;
    kpx::ChannelLayout la = kpx::channelLayoutOf(first.buffer->type, first.buffer->bytesPerPixel);
    // The constant poses as an image with one channel, which lets it pass the channel checks and
    // apply to every channel.
    kpx::ChannelLayout lb = useConstant ? kpx::ChannelLayout{1, 4, {0, 0, 0}}
                                        : kpx::channelLayoutOf(second.buffer->type, second.buffer->bytesPerPixel);
    if (la.count == 0 || lb.count == 0 || !local::destinationArea(destination, first, &to))
        return FALSE;
    kpx::ChannelLayout ld = kpx::channelLayoutOf(to.buffer->type, to.buffer->bytesPerPixel);
    if (ld.count == 0 || la.count > ld.count || lb.count > ld.count)
        return FALSE;
    int w = std::min(first.width, to.width);
    int h = std::min(first.height, to.height);
    if (!useConstant) {
        w = std::min(w, second.width);
        h = std::min(h, second.height);
    }
    // The limit comes from the destination: 200 + 100 gives 255 in one-byte channels but 300 in
    // two-byte ones. Results below zero become 0.
    int64_t largest = int64_t(kpx::channelMaximum(ld.bytes));
    std::vector<uint32_t> row;
    try {
        // Allocated once before the loop, so running out of memory leaves the pixels unwritten.
        row.resize(size_t(w) * size_t(ld.count));
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    for (int y = 0; y < h; ++y) {
        // The whole row is computed before it is written: the operands may be
        // the destination.
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < ld.count; ++c) {
                const uint8_t* pa = first.row(y) + size_t(x) * size_t(first.buffer->bytesPerPixel);
                int64_t va = kpx::readLittle(pa + la.offsets[la.count == 1 ? 0 : c], la.bytes);
                int64_t vb = constant;
                if (!useConstant) {
                    const uint8_t* pb = second.row(y) + size_t(x) * size_t(second.buffer->bytesPerPixel);
                    vb = kpx::readLittle(pb + lb.offsets[lb.count == 1 ? 0 : c], lb.bytes);
                }
                int64_t r = 0;
                kpx::imageOperation(operation, va, vb, largest, &r);
                row[size_t(x) * size_t(ld.count) + size_t(c)] = uint32_t(r);
            }
        for (int x = 0; x < w; ++x) {
            uint8_t* pd = to.row(y) + size_t(x) * size_t(to.buffer->bytesPerPixel);
            for (int c = 0; c < ld.count; ++c)
                kpx::writeLittle(pd + ld.offsets[c], ld.bytes, row[size_t(x) * size_t(ld.count) + size_t(c)]);
        }
    }
    return TRUE;
}

// Copies the source to position x, y of the destination; parts that fall outside are cut off.
// Unlike aluExecute, it never creates the destination.
extern "C" BOOL aluDo(WORD source, int mode, WORD destination, int x, int y)
{
    namespace local = kpx::alu_unit_local;
    Area from, to;
    if ((mode != 0 && mode != KPX_ALU_MAP) || !kpx::area(source, &from) || !kpx::area(destination, &to))
        return FALSE;
    kpx::ChannelLayout ls = kpx::channelLayoutOf(from.buffer->type, from.buffer->bytesPerPixel);
    kpx::ChannelLayout ld = kpx::channelLayoutOf(to.buffer->type, to.buffer->bytesPerPixel);
    // The shifts, tables and masks work on bytes, so wider channels are refused. A grey source may
    // feed each channel of a colour image.
    if (ls.bytes != 1 || ld.bytes != 1 || (ls.count != ld.count && ls.count != 1))
        return FALSE;
    const local::Unit& u = local::unit();
    // Map register 1 selects the table, and 0 in it means no mapping.
    const std::array<uint8_t, 256>* map =
        mode == KPX_ALU_MAP && u.mapRegisters[1] != 0 ? &u.tables[size_t(u.mapRegisters[1])] : nullptr;
    // Negative offsets skip the start of the source: with y = -5, source row 5 lands on
    // destination row 0.
    for (int sy = std::max(0, -y); sy < from.height && sy + y < to.height; ++sy)
        for (int sx = std::max(0, -x); sx < from.width && sx + x < to.width; ++sx) {
            const uint8_t* ps = from.row(sy) + size_t(sx) * size_t(from.buffer->bytesPerPixel);
            uint8_t* pd = to.row(sy + y) + size_t(sx + x) * size_t(to.buffer->bytesPerPixel);
            for (int c = 0; c < ld.count; ++c) {
                // The order is right shift, table, left shift, mask. With both shifters at 4 and
                // no table, 0xB7 becomes 0x0B and then 0xB0.
                uint8_t v = uint8_t(ps[ls.offsets[ls.count == 1 ? 0 : c]] >> u.shifters[0]);
                if (map != nullptr)
                    v = (*map)[v];
                v = uint8_t(v << u.shifters[1]);
                uint8_t mask = uint8_t(u.planeMasks[size_t(c)]);
                uint8_t& d = pd[ld.offsets[c]];
                // Bits outside the mask keep their old value: mask 0xF0, old 0x3C and new 0xA5
                // give 0xAC. Only the low byte of the stored mask counts here.
                d = uint8_t((d & ~mask) | (v & mask));
            }
        }
    return TRUE;
}

extern "C" int aluSetMapReg(int mapRegister, int table)
{
    namespace local = kpx::alu_unit_local;
    if (mapRegister < 0 || mapRegister >= local::kMapRegisters || table < 0 || table >= local::kTables)
        return -1;
    int previous = local::unit().mapRegisters[size_t(mapRegister)];
    local::unit().mapRegisters[size_t(mapRegister)] = table;
    return previous;
}

// Table 0 is refused and so stays the identity, in line with 0 meaning no mapping in aluDo. The
// 256 entries are copied, so the caller's array is not needed afterwards.
extern "C" BOOL aluSetMapLUT(int table, const BYTE* entries)
{
    namespace local = kpx::alu_unit_local;
    if (table < 1 || table >= local::kTables || entries == nullptr)
        return FALSE;
    std::copy(entries, entries + 256, local::unit().tables[size_t(table)].begin());
    return TRUE;
}

extern "C" int aluSetMask(int planes, WORD mask)
{
    namespace local = kpx::alu_unit_local;
    if (planes <= 0 || (planes & ~7) != 0)
        return -1;
    int previous = -1;
    // Going from the highest plane down leaves the mask of the lowest chosen plane as the result:
    // planes = 6 sets planes 1 and 2 and returns the old mask of plane 1.
    for (int p = local::kPlanes - 1; p >= 0; --p)
        if (planes & (1 << p)) {
            previous = local::unit().planeMasks[size_t(p)];
            local::unit().planeMasks[size_t(p)] = mask;
        }
    return previous;
}

extern "C" int aluSetShifter(int shifter, int bits)
{
    // Shifter 0 moves right and shifter 1 left; seven is the longest shift that leaves a bit of a
    // byte.
    if (shifter < 0 || shifter > 1 || bits < 0 || bits > 7)
        return -1;
    int previous = kpx::alu_unit_local::unit().shifters[size_t(shifter)];
    kpx::alu_unit_local::unit().shifters[size_t(shifter)] = bits;
    return previous;
}

// Format 0 is the sole value accepted; others return -1 and change nothing.
extern "C" int aluSetFormat(int format)
{
    if (format != 0)
        return -1;
    int previous = kpx::alu_unit_local::unit().format;
    kpx::alu_unit_local::unit().format = format;
    return previous;
}

// No factor is refused, so the result is the previous factor and not an error code.
extern "C" int bmpSetSubSampling(int factor)
{
    int previous = kpx::alu_unit_local::unit().subSampling;
    kpx::alu_unit_local::unit().subSampling = factor;
    return previous;
}
