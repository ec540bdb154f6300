// Image buffers to and from DIBs, and the DIB helpers.
#include "buffer.h"
#include "dib_format.h"
#include "kpx/buffers.h"
#include "kpx/dib.h"
#include "shown.h"

#include <win/kernel.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace kpx {

namespace {

// A DIB block locked for reading, unlocked when done.
class LockedDib {
public:
    explicit LockedDib(HGLOBAL block) : block_(block)
    {
        // A null handle leaves data_ null, so valid() is false and the destructor has nothing to
        // unlock.
        if (block_ == nullptr)
            return;
        data_ = GlobalLock(block_);
        // The block's size bounds the parsing. On failure the view's pixels are cleared while
        // data_ stays set: valid() then reports false, yet the destructor still releases the lock.
        if (data_ != nullptr && !parseDib(data_, GlobalSize(block_), &view_))
            view_.pixels = nullptr;
    }
    ~LockedDib()
    {
        if (data_ != nullptr)
            GlobalUnlock(block_);
    }
    // A copy would unlock the block a second time in its destructor.
    LockedDib(const LockedDib&) = delete;
    LockedDib& operator=(const LockedDib&) = delete;
    bool valid() const { return data_ != nullptr && view_.pixels != nullptr; }
    // The view points into the locked block, so it must not be used after this object is gone.
    const DibView& view() const { return view_; }

private:
    HGLOBAL block_;
    void* data_ = nullptr;
    DibView view_;
};

std::vector<RGBQUAD> quadsOf(const Lut& lut)
{
    // The table has 256 entries, as an 8-bit DIB can hold. RGBQUAD is ordered blue, green, red,
    // with the reserved byte zero.
    std::vector<RGBQUAD> quads(256);
    for (size_t i = 0; i < 256; ++i)
        quads[i] = RGBQUAD{lut[i].blue, lut[i].green, lut[i].red, 0};
    return quads;
}

std::vector<RGBQUAD> greyQuads()
{
    return quadsOf(greyRamp());
}

HGLOBAL dibOfArea(const Area& a)
{
    Shown shown = shownOf(a);
    // Pixels shown through an index keep their table in an 8-bit DIB; others become 24-bit
    // colours, for which a table size of 0 is passed.
    int bits = shown.indexed ? 8 : 24;
    std::vector<RGBQUAD> table = quadsOf(a.buffer->lut);
    DibView view;
    HGLOBAL dib = newDib(a.width, a.height, bits, table.data(), shown.indexed ? 256 : 0, &view);
    if (dib == nullptr)
        return nullptr;
    int bytes = a.buffer->bytesPerPixel;
    for (int y = 0; y < a.height; ++y) {
        const uint8_t* from = a.row(y);
        // Rows are found through the view because DIB rows are padded to four bytes: five 24-bit
        // pixels fill 15 bytes of a 16-byte row.
        uint8_t* to = view.row(y);
        for (int x = 0; x < a.width; ++x) {
            const uint8_t* p = from + size_t(x) * size_t(bytes);
            if (shown.indexed)
                to[x] = shownIndex(shown, p);
            else
                shownColour(shown, p, to + 3 * size_t(x));
        }
    }
    // newDib hands the block back locked, so it is unlocked once the last pixel is written; view
    // must not be used after this.
    GlobalUnlock(dib);
    return dib;
}

// A new DIB of a view's pixels: 24-bit colours, or 8-bit channel means.
HGLOBAL convertedDib(const DibView& from, bool grey)
{
    std::vector<RGBQUAD> table = greyQuads();
    DibView to;
    HGLOBAL dib = newDib(from.width, from.height, grey ? 8 : 24, table.data(), grey ? 256 : 0, &to);
    if (dib == nullptr)
        return nullptr;
    for (int y = 0; y < from.height; ++y) {
        const uint8_t* in = from.row(y);
        uint8_t* out = to.row(y);
        for (int x = 0; x < from.width; ++x) {
            uint8_t bgr[3];
            // The view turns any supported depth into blue, green, red, so both outputs share this
            // step. The grey mean adds 1 before dividing by 3 to round to nearest: 10, 20 and 32
            // sum to 62 and give 21.
            from.colour(in, x, bgr, nullptr);
            if (grey)
                out[x] = uint8_t((unsigned(bgr[0]) + bgr[1] + bgr[2] + 1) / 3);
            else
                std::memcpy(out + 3 * size_t(x), bgr, 3);
        }
    }
    GlobalUnlock(dib);
    return dib;
}

bool isGreyQuad(const RGBQUAD& q)
{
    return q.rgbRed == q.rgbGreen && q.rgbGreen == q.rgbBlue;
}

bool isBlackOrWhite(const RGBQUAD& q)
{
    return isGreyQuad(q) && (q.rgbRed == 0 || q.rgbRed == 255);
}

// Reads the pixels of a checked DIB into a buffer record.
bool imageFromDib(Buffer& buffer, const DibView& v)
{
    int type = KPX_TYPE_RGB;
    int bytes = 3;
    // Up to 8 bits the colour table decides the kind. A 1-bit DIB with black and white becomes
    // binary, one with two middle greys mono, and one with black and red palette; each is stored
    // in one byte per pixel.
    if (v.bits <= 8) {
        const RGBQUAD* c = v.colours;
        bool allGrey = std::all_of(c, c + v.colourCount, isGreyQuad);
        bool blackWhite = v.bits == 1 && std::all_of(c, c + v.colourCount, isBlackOrWhite);
        type = blackWhite ? KPX_TYPE_BINARY : allGrey ? KPX_TYPE_MONO : KPX_TYPE_PALETTE;
        bytes = 1;
    }
    // The image is built in a separate record, so a failed create leaves the caller's buffer as it
    // was.
    Buffer made;
    if (!create(made, v.width, v.height, type, bytes, 1))
        return false;
    // Entries beyond the DIB's own colours are set to Rgb{}, so all 256 are defined even for a
    // 16-colour table.
    if (type == KPX_TYPE_PALETTE)
        for (int i = 0; i < 256; ++i)
            made.lut[size_t(i)] = i < v.colourCount ? Rgb{v.colours[i].rgbRed, v.colours[i].rgbGreen, v.colours[i].rgbBlue}
                                                    : Rgb{};
    for (int y = 0; y < v.height; ++y) {
        const uint8_t* in = v.row(y);
        uint8_t* out = made.row(y);
        for (int x = 0; x < v.width; ++x) {
            uint8_t bgr[3];
            int index = 0;
            v.colour(in, x, bgr, &index);
            // Palette images store the index, while mono and binary ones store the grey level
            // looked up from the table: index 3 with colour 200, 200, 200 is stored as 200. One
            // channel is enough there, since the three are equal.
            if (type == KPX_TYPE_PALETTE)
                out[x] = uint8_t(index);
            else if (bytes == 1)
                out[x] = bgr[0];
            else
                std::memcpy(out + 3 * size_t(x), bgr, 3);
        }
    }
    // The caller's record changes only now, when the pixels are complete.
    swapImages(buffer, made);
    buffer.allocated = true;
    return true;
}

}  // namespace

}  // namespace kpx

extern "C" HGLOBAL bmpToDIB(WORD buffer)
{
    // The returned block is unlocked and belongs to the caller.
    kpx::Area a;
    if (!kpx::area(buffer, &a))
        return nullptr;
    return kpx::dibOfArea(a);
}

extern "C" HGLOBAL bmpToDIBHandleRaw(WORD buffer, int /*flags*/)
{
    return bmpToDIB(kpxBufferOf(buffer));
}

extern "C" BOOL bmpFromDIB(WORD buffer, HGLOBAL dib, int /*flags*/)
{
    kpx::Buffer* b = kpx::slot(buffer);
    // The lock is taken before the checks and released on every return by the destructor; the DIB
    // remains the caller's.
    kpx::LockedDib locked(dib);
    if (b == nullptr || !locked.valid())
        return FALSE;
    return kpx::imageFromDib(*b, locked.view()) ? TRUE : FALSE;
}

extern "C" BOOL dibIsValid(const BITMAPINFOHEADER* header)
{
    kpx::DibView view;
    // A bare header pointer carries no block size, so SIZE_MAX sets no real limit: the caller must
    // make sure the memory behind it is as large as the header implies.
    return kpx::parseDib(header, SIZE_MAX, &view) ? TRUE : FALSE;
}

extern "C" BOOL dibIsGray256(const BITMAPINFOHEADER* header)
{
    kpx::DibView v;
    if (!kpx::parseDib(header, SIZE_MAX, &v) || v.bits != 8 || v.colourCount != 256)
        return FALSE;
    // Entry i must be exactly grey level i, so a reversed ramp or one with repeated levels does
    // not count.
    for (int i = 0; i < 256; ++i) {
        const RGBQUAD& q = v.colours[i];
        if (q.rgbRed != i || q.rgbGreen != i || q.rgbBlue != i)
            return FALSE;
    }
    return TRUE;
}

extern "C" BOOL dibCopyPalette(BITMAPINFOHEADER* destination, const BITMAPINFOHEADER* source)
{
    kpx::DibView to;
    kpx::DibView from;
    // Depths must match and the destination must have room for the source's colours. A shorter
    // source table is accepted: 16 colours copied into 256 leave entries 16 to 255 unchanged.
    if (!kpx::parseDib(destination, SIZE_MAX, &to) || !kpx::parseDib(source, SIZE_MAX, &from) ||
        from.bits > 8 || to.bits != from.bits || to.colourCount < from.colourCount)
        return FALSE;
    // memmove allows both headers to be the same DIB. The cast is needed because the view exposes
    // its colours as const, though they lie in the destination's own memory.
    std::memmove(const_cast<RGBQUAD*>(to.colours), from.colours, size_t(from.colourCount) * sizeof(RGBQUAD));
    return TRUE;
}

extern "C" LPBYTE* dibAllocRowPointers(BITMAPINFOHEADER* header)
{
    kpx::DibView v;
    if (!kpx::parseDib(header, SIZE_MAX, &v))
        return nullptr;
    // The array is the caller's, to be released with dibFreeRowPointers. Its entries point into
    // the DIB, so they hold only while that memory stays in place; a movable block must remain
    // locked.
    auto* rows = new (std::nothrow) LPBYTE[size_t(v.height)];
    if (rows == nullptr)
        return nullptr;
    for (int y = 0; y < v.height; ++y)
        rows[y] = v.row(y);
    return rows;
}

extern "C" BOOL dibFreeRowPointers(LPBYTE* rows)
{
    return bmpFreeRowPointers(rows);
}

extern "C" HGLOBAL dibAlloc(int width, int height, int bits, const RGBQUAD* colours, int count)
{
    kpx::DibView view;
    HGLOBAL dib = kpx::newDib(width, height, bits, colours, count, &view);
    // newDib returns the block locked for filling in; callers of this function expect to lock it
    // themselves.
    if (dib != nullptr)
        GlobalUnlock(dib);
    return dib;
}

extern "C" DWORD dibGetLUT(HGLOBAL dib, BYTE* rgb)
{
    kpx::LockedDib locked(dib);
    if (!locked.valid() || rgb == nullptr || locked.view().bits > 8)
        return 0;
    const kpx::DibView& v = locked.view();
    // The caller must supply 768 bytes whatever the depth, as all are cleared first. A two-colour
    // DIB then fills 6 bytes in red, green, blue order, leaves 762 zero and returns 2.
    std::memset(rgb, 0, 768);
    for (int i = 0; i < v.colourCount; ++i) {
        rgb[3 * i] = v.colours[i].rgbRed;
        rgb[3 * i + 1] = v.colours[i].rgbGreen;
        rgb[3 * i + 2] = v.colours[i].rgbBlue;
    }
    return DWORD(v.colourCount);
}

extern "C" HPALETTE dibCreatePalette(const BITMAPINFOHEADER* header)
{
    kpx::DibView v;
    if (!kpx::parseDib(header, SIZE_MAX, &v) || v.colourCount == 0)
        return nullptr;
    // LOGPALETTE already includes one entry, so the block is one entry larger than needed.
    // CreatePalette makes its own object from it, and the caller must delete that palette.
    std::vector<uint8_t> block(sizeof(LOGPALETTE) + size_t(v.colourCount) * sizeof(PALETTEENTRY));
    auto* palette = reinterpret_cast<LOGPALETTE*>(block.data());
    // 0x300 is the version number Windows requires in a LOGPALETTE.
    palette->palVersion = 0x300;
    palette->palNumEntries = WORD(v.colourCount);
    for (int i = 0; i < v.colourCount; ++i)
        palette->palPalEntry[i] = PALETTEENTRY{v.colours[i].rgbRed, v.colours[i].rgbGreen, v.colours[i].rgbBlue, 0};
    return CreatePalette(palette);
}

extern "C" HGLOBAL dibCopyHandle(HGLOBAL dib)
{
    kpx::LockedDib locked(dib);
    if (!locked.valid())
        return nullptr;
    SIZE_T bytes = GlobalSize(dib);
    HGLOBAL copy = GlobalAlloc(GMEM_MOVEABLE, bytes);
    void* to = GlobalLock(copy);
    // The source is already locked by LockedDib. Locks are counted, so this second one needs its
    // own unlock, and the destructor drops the first. A failed allocation shows up as a null
    // pointer from locking the copy.
    void* from = GlobalLock(dib);
    if (to == nullptr || from == nullptr) {
        if (from != nullptr)
            GlobalUnlock(dib);
        GlobalFree(copy);
        return nullptr;
    }
    std::memcpy(to, from, bytes);
    GlobalUnlock(dib);
    GlobalUnlock(copy);
    return copy;
}

extern "C" HGLOBAL dibConvertColorSpace(HGLOBAL dib, int bits, int /*flags*/, int /*reserved1*/, int /*reserved2*/)
{
    kpx::LockedDib locked(dib);
    // 24 bits is the one target supported; a DIB that already has that depth still yields a new
    // block.
    if (!locked.valid() || bits != 24)
        return nullptr;
    return kpx::convertedDib(locked.view(), false);
}

extern "C" HGLOBAL dibConvertToGrayScale(HGLOBAL dib)
{
    kpx::LockedDib locked(dib);
    if (!locked.valid())
        return nullptr;
    // The result is a new 8-bit DIB even when the source is already grey; the source stays locked
    // until the conversion is done.
    return kpx::convertedDib(locked.view(), true);
}

BOOL leadIsGrayLUT(const RGBQUAD* colours, int count) {
    // At least two entries are needed, since the ramp below divides by count - 1.
    if (!colours || count < 2 || count > 256)
        return FALSE;
    for (int i = 0; i < count; ++i) {
        // The expected level spreads 0 to 255 evenly over the table, rounded to nearest. Four
        // entries must be 0, 85, 170 and 255; with three, the middle one is (255 + 1) / 2 = 128.
        const int grey = (i * 255 + (count - 1) / 2) / (count - 1);
        const RGBQUAD& c = colours[i];
        if (c.rgbRed != grey || c.rgbGreen != grey || c.rgbBlue != grey)
            return FALSE;
    }
    return TRUE;
}
