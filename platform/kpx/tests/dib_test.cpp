// Image buffers to DIBs (every kind, pixel by pixel), DIBs to buffers, and
// the DIB helpers.
#include "kpx_fixture.h"

#include "kpx/dib.h"

#include <win/kernel.h>

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

namespace {

using kpxtest::Scoped;

// A locked view of a packed DIB for the checks.
struct Dib {
    // The view owns this block: its destructor unlocks and frees it, so a handle passed in must
    // not be freed again, and the three pointers below are valid only while the view lives.
    HGLOBAL handle;
    const BITMAPINFOHEADER* header;
    const RGBQUAD* colours;
    const BYTE* bits;
    explicit Dib(HGLOBAL h) : handle(h)
    {
        auto* base = static_cast<const BYTE*>(GlobalLock(h));
        header = reinterpret_cast<const BITMAPINFOHEADER*>(base);
        colours = reinterpret_cast<const RGBQUAD*>(base + header->biSize);
        // The table size is taken literally from biClrUsed, so the pixels begin at 40 + 256 × 4 =
        // 1064 in an 8-bit DIB with a full table and at 40 in a 24-bit one without colours.
        bits = base + header->biSize + header->biClrUsed * 4;
    }
    ~Dib()
    {
        GlobalUnlock(handle);
        GlobalFree(handle);
    }
    // Rows are rounded up to whole 32-bit words. Five 24-bit pixels are 120 bits, (120 + 31) / 32
    // = 4 words, so 16 bytes; five 8-bit pixels take 8 bytes.
    size_t stride() const { return ((size_t(header->biWidth) * header->biBitCount + 31) / 32) * 4; }
    // Row y counted from the top of the picture.
    const BYTE* row(int y) const { return bits + size_t(header->biHeight - 1 - y) * stride(); }
};

// What a pixel of each kind looks like in the DIB, from the buffer's own
// table and map, as B, G, R.
void expectedColour(WORD b, int x, int y, BYTE* bgr)
{
    int type = bmpGetType(b);
    int bytes = bmpGetDimension(b, nullptr, nullptr);
    DWORD v = bmpReadPixel(b, x, y, 1);
    if (type == KPX_TYPE_RGB) {
        // The value holds blue in its lowest byte, so it unpacks straight into the DIB's order
        // without going through the table.
        bgr[0] = BYTE(v), bgr[1] = BYTE(v >> 8), bgr[2] = BYTE(v >> 16);
        return;
    }
    BYTE index = BYTE(v);
    // Two-byte pixels are too wide to index 256 colours, so they first go through the buffer's
    // display map. One-byte pixels are the index themselves.
    if (bytes == 2) {
        WORD low = 0, high = 0;
        bmpGetDisplayMap(b, &low, &high);
        index = kpxMapValue(WORD(v), low, high);
    }
    BYTE rgb[3];
    bmpReadLUT(b, index, 1, rgb);
    // The table is read as R, G, B, while DIB pixels are compared as B, G, R, hence the swap of
    // the outer two.
    bgr[0] = rgb[2], bgr[1] = rgb[1], bgr[2] = rgb[0];
}

// Converts one image of each listed kind and compares every DIB pixel with expectedColour, which
// works from the buffer alone. Indexed kinds must give 8 bits with 256 colours, RGB kinds 24 bits
// without a table.
TEST(KpxDib, EveryKindPixelByPixel)
{
    struct Case {
        int type;
        int bytes;
        int bits;  // of the DIB
    };
    const Case cases[] = {
        {KPX_TYPE_MONO, 1, 8},    {KPX_TYPE_MONO, 2, 8},    {KPX_TYPE_BINARY, 1, 8},
        {KPX_TYPE_PALETTE, 1, 8}, {KPX_TYPE_PALETTE, 2, 8}, {KPX_TYPE_FFT, 1, 8},
        {KPX_TYPE_FFT, 2, 8},     {KPX_TYPE_RGB, 3, 24},    {KPX_TYPE_RGB, 4, 24},
    };
    const int w = 5, h = 3;  // rows padded: 5 and 15 bytes
    for (const Case& c : cases) {
        Scoped b{imgAlloc(1, 1, 1)};
        kpxtest::makeImage(b, w, h, c.type, c.bytes, uint32_t(c.type + c.bytes));
        // 256 entries of three bytes, R, G, B. A patterned table rather than a grey one shows up
        // swapped channels and skipped lookups.
        std::vector<BYTE> table = kpxtest::patternBytes(768, 5);
        bmpWriteLUT(b, 0, 256, table.data());
        // Only the two-byte kinds depend on this range in expectedColour; it must be set before
        // the conversion so that both sides use the same map.
        bmpSetDisplayMap(b, 3000, 50000, 0);
        Dib dib(bmpToDIB(b));
        ASSERT_NE(nullptr, dib.handle) << c.type;
        EXPECT_EQ(40u, dib.header->biSize);
        EXPECT_EQ(w, dib.header->biWidth);
        EXPECT_EQ(h, dib.header->biHeight);  // bottom-up
        EXPECT_EQ(c.bits, dib.header->biBitCount);
        EXPECT_EQ(DWORD(BI_RGB), dib.header->biCompression);
        EXPECT_EQ(c.bits == 8 ? 256u : 0u, dib.header->biClrUsed);
        // The padding counts towards the size: 8 × 3 = 24 bytes for the 8-bit cases and 16 × 3 =
        // 48 for the 24-bit ones.
        EXPECT_EQ(dib.stride() * h, dib.header->biSizeImage);
        if (c.bits == 8)
            for (int i = 0; i < 256; ++i) {
                ASSERT_EQ(table[3 * size_t(i)], dib.colours[i].rgbRed);
                ASSERT_EQ(table[3 * size_t(i) + 2], dib.colours[i].rgbBlue);
            }
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                BYTE want[3];
                expectedColour(b, x, y, want);
                const BYTE* p = dib.row(y);
                BYTE got[3];
                if (c.bits == 8) {
                    // The index is resolved through the DIB's own table, so the comparison is
                    // between final colours and covers table and pixels together.
                    const RGBQUAD& q = dib.colours[p[x]];
                    got[0] = q.rgbBlue, got[1] = q.rgbGreen, got[2] = q.rgbRed;
                } else {
                    std::memcpy(got, p + 3 * size_t(x), 3);
                }
                ASSERT_EQ(0, std::memcmp(want, got, 3)) << c.type << "/" << c.bytes << " at " << x << "," << y;
            }
    }
}

TEST(KpxDib, HsiAndFourByteImagesAndRegions)
{
    Scoped rgb{imgAlloc(3, 2, 3)};
    auto colours = kpxtest::makeImage(rgb, 3, 2, KPX_TYPE_RGB, 3, 11);
    Scoped hsi{imgAlloc(1, 1, 1)};
    ASSERT_TRUE(bmpRGBtoHSI(rgb, hsi));
    {
        Dib dib(bmpToDIB(hsi));
        EXPECT_EQ(24, dib.header->biBitCount);
        // A channel may be off by one because the colours have been through HSI and back, which
        // rounds. Both sides count rows from the top.
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                for (int c = 0; c < 3; ++c)
                    EXPECT_LE(std::abs(int(dib.row(y)[3 * x + c]) - int(colours[size_t(3 * (3 * y + x) + c)])), 1);
    }
    Scoped fft{imgAlloc(3, 1, 4)};
    bmpWritePixel(fft, 0, 0, 10, 1);
    bmpWritePixel(fft, 1, 0, 20, 1);
    bmpWritePixel(fft, 2, 0, 30, 1);
    {
        Dib dib(bmpToDIB(fft));
        EXPECT_EQ(8, dib.header->biBitCount);
        // The values 10, 20, 30 are stretched from their minimum to their maximum: 20 lies
        // halfway, 127.5, and becomes 128.
        EXPECT_EQ((std::vector<BYTE>{0, 128, 255}), std::vector<BYTE>(dib.row(0), dib.row(0) + 3));
    }
    // The area of a region; the raw form takes the whole image.
    WORD reg = imroiAlloc(0, 0);
    // Right and bottom are inclusive here, unlike the usual Win32 rectangle: columns 1 to 2 and
    // row 1 give the 2 × 1 picture checked below.
    RECT r{1, 1, 2, 1};
    bmpSetROI(reg, &r);
    {
        Dib dib(bmpToDIB(WORD(rgb | reg)));
        EXPECT_EQ(2, dib.header->biWidth);
        EXPECT_EQ(1, dib.header->biHeight);
        // The region starts at pixel (1, 1) of an image three pixels wide, so its blue byte is at
        // 3 × (3 × 1 + 1) = 12.
        EXPECT_EQ(colours[12], dib.row(0)[0]);
        Dib raw(bmpToDIBHandleRaw(WORD(rgb | reg), 0));
        EXPECT_EQ(3, raw.header->biWidth);
    }
    imroiFree(reg);
    EXPECT_EQ(nullptr, bmpToDIB(200));
    EXPECT_EQ(nullptr, bmpToDIB(KPX_NO_BUFFER));
}

// A packed DIB built field by field.
std::vector<BYTE> packedDib(int width, int height, int bits, DWORD compression, const std::vector<RGBQUAD>& colours,
                            const std::vector<DWORD>& masks, const std::vector<BYTE>& rows)
{
    BITMAPINFOHEADER h{};
    h.biSize = 40;
    h.biWidth = width;
    h.biHeight = height;
    h.biPlanes = 1;
    h.biBitCount = WORD(bits);
    h.biCompression = compression;
    h.biClrUsed = DWORD(colours.size());
    std::vector<BYTE> out(sizeof h);
    std::memcpy(out.data(), &h, sizeof h);
    // Colour masks are stored low byte first, directly after the 40-byte header and ahead of any
    // colours.
    for (DWORD m : masks)
        for (int i = 0; i < 4; ++i)
            out.push_back(BYTE(m >> (8 * i)));
    for (const RGBQUAD& q : colours)
        out.insert(out.end(), {q.rgbBlue, q.rgbGreen, q.rgbRed, 0});
    // The rows are appended as given, so the caller must supply them already padded to four bytes
    // and in stored order.
    out.insert(out.end(), rows.begin(), rows.end());
    return out;
}

// Puts the bytes into a movable global block, which has to be locked to get an address. It is
// returned unlocked, and the caller frees it.
HGLOBAL globalCopy(const std::vector<BYTE>& bytes)
{
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    std::memcpy(GlobalLock(h), bytes.data(), bytes.size());
    GlobalUnlock(h);
    return h;
}

TEST(KpxDib, FromDibsOfEveryDepth)
{
    // RGBQUAD starts with blue, so the 255 in third place is red.
    const RGBQUAD black{0, 0, 0, 0}, white{255, 255, 255, 0}, red{0, 0, 255, 0}, grey{9, 9, 9, 0};
    struct Case {
        const char* name;
        std::vector<BYTE> dib;
        int type;
        // Palette pictures keep their indexes, while grey and two-colour ones hold the grey
        // itself: indexes 2, 1 over black, grey, white become 255, 9. In the 1-bit case the second
        // stored row, 0x40, is bits 0 1 0 and comes out first as 0, 255, 0.
        std::vector<BYTE> pixels;  // engine layout, top row first
    };
    // Rows are stored bottom-up unless the height is negative.
    const Case cases[] = {
        {"1-bit black and white", packedDib(3, 2, 1, BI_RGB, {black, white}, {}, {0xA0, 0, 0, 0, 0x40, 0, 0, 0}),
         KPX_TYPE_BINARY, {0, 255, 0, 255, 0, 255}},
        {"4-bit colours", packedDib(3, 1, 4, BI_RGB, {black, red, grey}, {}, {0x12, 0x00, 0, 0}),
         KPX_TYPE_PALETTE, {1, 2, 0}},
        {"8-bit greys", packedDib(2, 1, 8, BI_RGB, {black, grey, white}, {}, {2, 1, 0, 0}), KPX_TYPE_MONO,
         {255, 9}},
        {"16-bit 5-5-5", packedDib(1, 1, 16, BI_RGB, {}, {}, {0x00, 0x7C, 0, 0}), KPX_TYPE_RGB, {0, 0, 255}},
        {"16-bit 5-6-5 fields", packedDib(1, 1, 16, BI_BITFIELDS, {}, {0xF800, 0x07E0, 0x001F}, {0xE0, 0x07, 0, 0}),
         KPX_TYPE_RGB, {0, 255, 0}},
        {"24-bit top-down", packedDib(1, -2, 24, BI_RGB, {}, {}, {1, 2, 3, 0, 4, 5, 6, 0}), KPX_TYPE_RGB,
         {1, 2, 3, 4, 5, 6}},
        {"32-bit", packedDib(1, 1, 32, BI_RGB, {}, {}, {7, 8, 9, 99}), KPX_TYPE_RGB, {7, 8, 9}},
    };
    Scoped b{113};
    for (const Case& c : cases) {
        HGLOBAL h = globalCopy(c.dib);
        // The same buffer is loaded again for each case, so its type and size must come from the
        // new DIB and not from the picture before.
        ASSERT_TRUE(bmpFromDIB(113, h, 2)) << c.name;
        EXPECT_EQ(c.type, bmpGetType(113)) << c.name;
        EXPECT_EQ(c.pixels, kpxtest::readImage(113)) << c.name;
        GlobalFree(h);
    }
}

TEST(KpxDib, RoundTripsThroughBufferAndDib)
{
    Scoped a{imgAlloc(1, 1, 1)};
    Scoped b{imgAlloc(1, 1, 1)};
    // Only the palette case gets a coloured table. The type on the way back is chosen from the
    // DIB's colours, so a mono image returns as mono only with a grey table.
    for (int type : {KPX_TYPE_MONO, KPX_TYPE_PALETTE, KPX_TYPE_RGB}) {
        int bytes = type == KPX_TYPE_RGB ? 3 : 1;
        auto pixels = kpxtest::makeImage(a, 7, 3, type, bytes, 21);
        std::vector<BYTE> table = kpxtest::patternBytes(768, 1);
        if (type == KPX_TYPE_PALETTE)
            bmpWriteLUT(a, 0, 256, table.data());
        HGLOBAL dib = bmpToDIB(a);
        ASSERT_TRUE(bmpFromDIB(b, dib, 2));
        EXPECT_EQ(type, bmpGetType(b));
        EXPECT_EQ(pixels, kpxtest::readImage(b)) << type;
        GlobalFree(dib);
    }
}

TEST(KpxDib, HostileDibsAreRefused)
{
    const RGBQUAD black{0, 0, 0, 0};
    // The smallest useful block: 40 bytes of header, 4 of colour and two padded rows of 4, 52 in
    // all. Each case below spoils it in one respect.
    auto good = packedDib(2, 2, 8, BI_RGB, {black}, {}, {0, 0, 0, 0, 0, 0, 0, 0});
    // Overwrites a field of `width` bytes, low byte first, in a copy of the good block. The
    // offsets are those of BITMAPINFOHEADER, such as 4 for the width, 14 for the bit count and 32
    // for the number of colours.
    auto with = [&](size_t offset, DWORD value, size_t width) {
        auto d = good;
        for (size_t i = 0; i < width; ++i)
            d[offset + i] = BYTE(value >> (8 * i));
        return d;
    };
    struct Case {
        const char* name;
        std::vector<BYTE> dib;
    };
    // With 51 bytes the last row is one byte short, although every header field is still valid.
    std::vector<BYTE> truncated(good.begin(), good.end() - 1);
    const Case cases[] = {
        {"header size 12", with(0, 12, 4)},
        {"header size 4000", with(0, 4000, 4)},
        {"width 0", with(4, 0, 4)},
        {"width negative", with(4, DWORD(-3), 4)},
        {"width 70000", with(4, 70000, 4)},
        {"height 0", with(8, 0, 4)},
        {"height most negative", with(8, 0x80000000u, 4)},
        {"planes 2", with(12, 2, 2)},
        {"bits 7", with(14, 7, 2)},
        {"run-length", with(16, 1, 4)},
        {"fields with 8 bits", with(16, BI_BITFIELDS, 4)},
        {"colours 300", with(32, 300, 4)},
        {"colours over the rows", with(32, 200, 4)},
        {"rows beyond the block", truncated},
        {"header only", std::vector<BYTE>(good.begin(), good.begin() + 40)},
        {"garbage", std::vector<BYTE>(10, 0xFF)},
        {"huge picture", with(8, 60000, 4)},
    };
    Scoped b{114};
    ASSERT_TRUE(bmpCreate(114, 1, 1, 8, KPX_TYPE_MONO));
    // A known pixel in the buffer lets the check after the loop show that no refused call has
    // touched it.
    bmpWritePixel(114, 0, 0, 77, 1);
    for (const Case& c : cases) {
        HGLOBAL h = globalCopy(c.dib);
        EXPECT_FALSE(bmpFromDIB(114, h, 2)) << c.name;
        GlobalFree(h);
    }
    // The buffer is as it was.
    EXPECT_EQ(77u, bmpReadPixel(114, 0, 0, 1));
    EXPECT_FALSE(bmpFromDIB(114, nullptr, 2));
    HGLOBAL ok = globalCopy(good);
    EXPECT_FALSE(bmpFromDIB(KPX_NO_BUFFER, ok, 2));
    // The unspoilt block is accepted, which shows that the refusals above come from the changed
    // field and not from the base.
    EXPECT_TRUE(bmpFromDIB(114, ok, 2));
    GlobalFree(ok);
}

TEST(KpxDib, Helpers)
{
    std::vector<RGBQUAD> greys(256);
    for (int i = 0; i < 256; ++i)
        greys[size_t(i)] = RGBQUAD{BYTE(i), BYTE(i), BYTE(i), 0};
    HGLOBAL dib = dibAlloc(3, 2, 8, greys.data(), 256);
    ASSERT_NE(nullptr, dib);
    auto* header = static_cast<BITMAPINFOHEADER*>(GlobalLock(dib));
    EXPECT_TRUE(dibIsValid(header));
    EXPECT_TRUE(dibIsGray256(header));
    LPBYTE* rows = dibAllocRowPointers(header);
    ASSERT_NE(nullptr, rows);
    // Row pointers count from the top although the DIB is stored bottom-up; this pixel is read
    // back later as (1, 0) of the buffer.
    rows[0][1] = 200;  // top row
    // The row pointers lead into the locked block, so they are given up before it is unlocked.
    EXPECT_TRUE(dibFreeRowPointers(rows));
    HPALETTE palette = dibCreatePalette(header);
    EXPECT_NE(nullptr, palette);
    DeleteObject(palette);
    GlobalUnlock(dib);
    Scoped b{imgAlloc(1, 1, 1)};
    ASSERT_TRUE(bmpFromDIB(b, dib, 2));
    EXPECT_EQ(200u, bmpReadPixel(b, 1, 0, 1));
    std::vector<BYTE> lut(768);
    EXPECT_EQ(256u, dibGetLUT(dib, lut.data()));
    // Entries take three bytes, so entry 5 of the grey ramp starts at 15.
    EXPECT_EQ(5, lut[15]);

    HGLOBAL copy = dibCopyHandle(dib);
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ(GlobalSize(dib), GlobalSize(copy));
    HGLOBAL colour = dibConvertColorSpace(dib, 24, 4, 0, 0);
    ASSERT_NE(nullptr, colour);
    EXPECT_EQ(0u, dibGetLUT(colour, lut.data()));
    ASSERT_TRUE(bmpFromDIB(b, colour, 2));
    // Grey 200 is 0xC8, now repeated in all three channels; converting back to grey below must
    // return the same 200.
    EXPECT_EQ(0xC8C8C8u, bmpReadPixel(b, 1, 0, 1));
    HGLOBAL grey = dibConvertToGrayScale(colour);
    ASSERT_TRUE(bmpFromDIB(b, grey, 2));
    EXPECT_EQ(KPX_TYPE_MONO, bmpGetType(b));
    EXPECT_EQ(200u, bmpReadPixel(b, 1, 0, 1));
    EXPECT_EQ(nullptr, dibConvertColorSpace(dib, 8, 0, 0, 0));

    // A colour palette copied between two 8-bit DIBs.
    std::vector<RGBQUAD> reds(256, RGBQUAD{0, 0, 255, 0});
    HGLOBAL other = dibAlloc(1, 1, 8, reds.data(), 256);
    auto* to = static_cast<BITMAPINFOHEADER*>(GlobalLock(other));
    // Both blocks stay locked during the copy because dibCopyPalette works on header pointers. The
    // destination comes first, and its reds turn into the grey ramp.
    auto* from = static_cast<BITMAPINFOHEADER*>(GlobalLock(dib));
    EXPECT_FALSE(dibIsGray256(to));
    EXPECT_TRUE(dibCopyPalette(to, from));
    EXPECT_TRUE(dibIsGray256(to));
    GlobalUnlock(dib);
    GlobalUnlock(other);
    EXPECT_EQ(nullptr, dibAlloc(0, 1, 8, nullptr, 0));
    EXPECT_EQ(nullptr, dibAlloc(1, 1, 12, nullptr, 0));
    // A 1-bit pixel can select only two colours, so a table of three is refused.
    EXPECT_EQ(nullptr, dibAlloc(1, 1, 1, greys.data(), 3));
    EXPECT_FALSE(dibIsValid(nullptr));
    // The copy and the conversions are blocks of their own and leave their source alive, so each
    // handle is freed.
    for (HGLOBAL h : {dib, copy, colour, grey, other})
        GlobalFree(h);
}

}  // namespace

namespace {

// Builds an even ramp from 0 to 255, rounded to the nearest grey: 16 entries rise in steps of 17,
// two are 0 and 255. The count must be at least 2, since the step divides by count - 1.
std::vector<RGBQUAD> greyRamp(int count) {
    std::vector<RGBQUAD> colours(count);
    for (int i = 0; i < count; ++i) {
        const BYTE grey = BYTE((i * 255 + (count - 1) / 2) / (count - 1));
        colours[i] = {grey, grey, grey, 0};
    }
    return colours;
}

}  // namespace

TEST(KpxDib, GreyRampPalettes) {
    for (int count : {2, 16, 256})
        EXPECT_TRUE(leadIsGrayLUT(greyRamp(count).data(), count)) << count;
    std::vector<RGBQUAD> tinted = greyRamp(256);
    // Changes blue from 100 to 101: a difference of one in a single channel is enough to fail.
    tinted[100].rgbBlue ^= 1;
    EXPECT_FALSE(leadIsGrayLUT(tinted.data(), 256));
    std::vector<RGBQUAD> reversed = greyRamp(16);
    // Every entry is still a pure grey, so this fails only because the order matters too.
    std::swap(reversed.front(), reversed.back());
    EXPECT_FALSE(leadIsGrayLUT(reversed.data(), 16));
    EXPECT_FALSE(leadIsGrayLUT(greyRamp(16).data(), 1));
    // The vector has just 16 entries, so the count has to be refused before the colours are read
    // that far.
    EXPECT_FALSE(leadIsGrayLUT(greyRamp(16).data(), 257));
    EXPECT_FALSE(leadIsGrayLUT(nullptr, 16));
}
