// Region registers, the area a reference names, and the mask.
#include "buffer.h"
#include "kpx/buffers.h"
#include "kpx/regions.h"

#include <algorithm>
#include <array>

namespace kpx {

namespace {

// Numbers from here to 255 are handed out by imroiAlloc and taken back by imroiFree, which refuses
// the lower ones.
constexpr int kFixedRegisters = 16;   // 1 to 15 always exist
// Corners are inclusive, and area() clips them to the buffer, so a fresh register selects all of
// an image without knowing its size.
constexpr LONG kWholeImage = 0xFFFF;  // the far corner of a fresh register

struct RegionRegister {
    bool allocated = false;
    RECT rect{0, 0, kWholeImage, kWholeImage};
};

std::array<RegionRegister, 256>& regionTable()
{
    // Built on first use. Entry 0 stays unallocated because a high byte of 0 in a reference means
    // that no register is named.
    static std::array<RegionRegister, 256> registers = [] {
        std::array<RegionRegister, 256> made{};
        for (int r = 1; r < kFixedRegisters; ++r)
            made[size_t(r)].allocated = true;
        return made;
    }();
    return registers;
}

// The register of a reference's high byte, or null for 0 or one not handed
// out.
RegionRegister* regionOf(WORD reference)
{
    int r = reference >> 8;
    if (r == 0 || reference == KPX_NO_BUFFER)
        return nullptr;
    RegionRegister& reg = regionTable()[size_t(r)];
    return reg.allocated ? &reg : nullptr;
}

// Equal edges are valid, since an inclusive rectangle from 5 to 5 is one pixel wide. An empty or
// reversed rectangle is not.
bool validRect(const RECT& rect)
{
    return rect.left >= 0 && rect.top >= 0 && rect.left <= rect.right && rect.top <= rect.bottom &&
           rect.right <= kWholeImage && rect.bottom <= kWholeImage;
}

// The table is 0 or 1, which the setters enforce; 1 makes zero mask pixels the ones that pass. The
// buffer is kept by number and looked up at each use, so it may have been freed in the meantime.
struct MaskState {
    WORD buffer = KPX_NO_BUFFER;
    DWORD table = 0;
    bool enabled = false;
};

MaskState& maskState()
{
    static MaskState state;
    return state;
}

}  // namespace

bool registerRect(int selector, RECT* rect)
{
    RegionRegister* reg = regionOf(WORD(selector & 0xFF00));
    if (reg == nullptr)
        return false;
    *rect = reg->rect;
    return true;
}

// Starts from the whole buffer and narrows it to the register, if the reference names one. For a
// 100 × 50 buffer and a register of (10, 10) to (65535, 65535), the clipped corners are (10, 10)
// and (99, 49), which gives an area of 90 × 40.
bool area(WORD reference, Area* result)
{
    Buffer* buffer = find(reference);
    if (buffer == nullptr)
        return false;
    RECT rect{0, 0, buffer->width - 1, buffer->height - 1};
    if ((reference & 0xFF00) != 0) {
        RECT reg{};
        if (!registerRect(reference, &reg))
            return false;
        rect.left = std::max(rect.left, reg.left);
        rect.top = std::max(rect.top, reg.top);
        rect.right = std::min(rect.right, reg.right);
        rect.bottom = std::min(rect.bottom, reg.bottom);
        // A register lying wholly outside the image is a failure, not an empty area, so callers
        // that succeed have at least one pixel.
        if (rect.left > rect.right || rect.top > rect.bottom)
            return false;
    }
    *result = Area{buffer, int(rect.left), int(rect.top), int(rect.right - rect.left + 1),
                   int(rect.bottom - rect.top + 1)};
    return true;
}

}  // namespace kpx

// Hands out the lowest free register, reset to the whole image, as a reference with a zero low
// byte: register 16 comes back as 0x1000. The result 0 means that all are taken and cannot be
// confused with a register.
extern "C" WORD imroiAlloc(WORD /*image*/, int /*flags*/)
{
    auto& registers = kpx::regionTable();
    for (int r = kpx::kFixedRegisters; r < 256; ++r) {
        if (!registers[size_t(r)].allocated) {
            registers[size_t(r)] = kpx::RegionRegister{};
            registers[size_t(r)].allocated = true;
            return WORD(r << 8);
        }
    }
    return 0;
}

extern "C" BOOL imroiFree(WORD region)
{
    int r = region >> 8;
    if (r < kpx::kFixedRegisters || region == KPX_NO_BUFFER || !kpx::regionTable()[size_t(r)].allocated)
        return FALSE;
    kpx::regionTable()[size_t(r)] = kpx::RegionRegister{};
    return TRUE;
}

extern "C" BOOL bmpGetROI(WORD reference, RECT* rect)
{
    if (rect == nullptr || reference == KPX_NO_BUFFER)
        return FALSE;
    // With no buffer behind the reference there is nothing to clip to, so the register's rectangle
    // is returned as stored. With a buffer, the caller gets the part inside the image.
    if ((reference & 0xFF00) != 0 && kpx::find(reference) == nullptr)
        return kpx::registerRect(reference, rect) ? TRUE : FALSE;
    kpx::Area a;
    if (!kpx::area(reference, &a))
        return FALSE;
    *rect = RECT{a.left, a.top, a.left + a.width - 1, a.top + a.height - 1};
    return TRUE;
}

// Only the register in the high byte matters here. The rectangle is not compared with any image,
// so it may reach past one; area() clips it at each use.
extern "C" BOOL bmpSetROI(WORD reference, const RECT* rect)
{
    kpx::RegionRegister* reg = kpx::regionOf(reference);
    if (reg == nullptr || rect == nullptr || !kpx::validRect(*rect))
        return FALSE;
    reg->rect = *rect;
    return TRUE;
}

extern "C" BOOL bmpGetROIPos(WORD reference, POINT* position)
{
    RECT rect{};
    if (position == nullptr || !bmpGetROI(reference, &rect))
        return FALSE;
    *position = POINT{rect.left, rect.top};
    return TRUE;
}

extern "C" BOOL bmpGetROISize(WORD reference, SIZE* size)
{
    RECT rect{};
    if (size == nullptr || !bmpGetROI(reference, &rect))
        return FALSE;
    *size = SIZE{rect.right - rect.left + 1, rect.bottom - rect.top + 1};
    return TRUE;
}

extern "C" BOOL bmpSetROIPos(WORD reference, int left, int top)
{
    kpx::RegionRegister* reg = kpx::regionOf(reference);
    if (reg == nullptr)
        return FALSE;
    // These are corner distances, one less than the pixel counts. Moving a fresh register to (100,
    // 50) would put its right edge at 65635, which is held at 65535. A negative position is
    // refused by bmpSetROI.
    LONG width = reg->rect.right - reg->rect.left;
    LONG height = reg->rect.bottom - reg->rect.top;
    // A register as large as every image keeps reaching the far side.
    RECT moved{left, top, std::min(LONG(left) + width, kpx::kWholeImage), std::min(LONG(top) + height, kpx::kWholeImage)};
    return bmpSetROI(reference, &moved);
}

extern "C" BOOL bmpSetROISize(WORD reference, int width, int height)
{
    kpx::RegionRegister* reg = kpx::regionOf(reference);
    if (reg == nullptr || width < 1 || height < 1)
        return FALSE;
    // Nothing is clamped here: a left edge of 65530 with a width of 10 gives a right edge of
    // 65539, which bmpSetROI refuses, leaving the register as it was.
    RECT sized{reg->rect.left, reg->rect.top, reg->rect.left + LONG(width) - 1, reg->rect.top + LONG(height) - 1};
    return bmpSetROI(reference, &sized);
}

extern "C" WORD bmpGetMask(DWORD* table)
{
    const kpx::MaskState& mask = kpx::maskState();
    if (table != nullptr)
        *table = mask.table;
    if (mask.buffer == KPX_NO_BUFFER)
        return KPX_NO_BUFFER;
    // Bit 0x1000 marks a mask that is set but switched off. The table is reported even when there
    // is no mask.
    return WORD(mask.buffer | (mask.enabled ? 0 : 0x1000));
}

extern "C" BOOL bmpSetMask(WORD mask, DWORD table, BOOL enable)
{
    if (table > 1)
        return FALSE;
    kpx::MaskState& state = kpx::maskState();
    state.buffer = mask == KPX_NO_BUFFER ? KPX_NO_BUFFER : kpxBufferOf(mask);
    state.table = table;
    state.enabled = enable != FALSE;
    return TRUE;
}

// Any value other than 0 or 1 changes nothing, so such a call just asks for the current table.
extern "C" int bmpSetMaskLUT(int table)
{
    kpx::MaskState& state = kpx::maskState();
    int previous = int(state.table);
    if (table == 0 || table == 1)
        state.table = DWORD(table);
    return previous;
}

extern "C" WORD bmpGetBinaryMask(void)
{
    const kpx::MaskState& state = kpx::maskState();
    kpx::Buffer* mask = state.enabled ? kpx::find(state.buffer) : nullptr;
    if (mask == nullptr)
        return KPX_NO_BUFFER;
    WORD binary = imgAlloc(mask->width, mask->height, 1);
    kpx::Buffer* out = kpx::find(binary);
    if (out == nullptr)
        return KPX_NO_BUFFER;
    out->type = KPX_TYPE_BINARY;
    // With table 0, pixels holding any nonzero byte become 255; with table 1 the sense is reversed
    // and all-zero pixels become 255.
    bool passZero = state.table == 1;
    for (int y = 0; y < mask->height; ++y) {
        for (int x = 0; x < mask->width; ++x) {
            const uint8_t* p = mask->pixel(x, y);
            bool set = std::any_of(p, p + mask->bytesPerPixel, [](uint8_t b) { return b != 0; });
            *out->pixel(x, y) = set != passZero ? 255 : 0;
        }
    }
    // The result is a new image that belongs to the caller, to be given back through
    // bmpReleaseBinaryMask. That function accepts KPX_NO_BUFFER as well, so the result can be
    // passed on without a test.
    return binary;
}

extern "C" BOOL bmpReleaseBinaryMask(WORD mask)
{
    return mask == KPX_NO_BUFFER ? TRUE : imgFree(mask);
}
