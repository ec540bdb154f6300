// Resizing against independent references (reference_images.py "zoom"):
// nearest pixels exactly as NumPy indexes them, bilinear within 1 of
// scipy.ndimage.map_coordinates, bicubic within 1 of Keys' kernel written
// out; 8-bit, 16-bit and RGB buffers and DIBs, enlarged and shrunk to odd
// sizes, and palette images never interpolated with flag 8.
#include <kpx/dib.h>
#include <pixutil/zoom.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "image_fixtures.h"

// A namespace of its own: the tests are compiled together in one unit.
namespace zoom_resampling_test {

// The bytes (or little-endian words) of an image as values.
std::vector<int64_t> valuesOf(const std::string& bytes, int pixelSize)
{
    std::vector<int64_t> values;
    if (pixelSize == 2) {
        // The low byte comes first: 0x34 0x12 is 0x1234. The bound needs a whole pair, so an odd
        // last byte is ignored.
        for (size_t i = 0; i + 1 < bytes.size(); i += 2)
            values.push_back(uint8_t(bytes[i]) | int64_t(uint8_t(bytes[i + 1])) << 8);
    } else {
        // RGB takes this path too, so each channel is a value of its own and is compared on its
        // own. The cast keeps bytes above 127 from turning negative where char is signed.
        for (char c : bytes)
            values.push_back(uint8_t(c));
    }
    return values;
}

// The reference's values of the source bytes resized to width × height.
std::vector<int64_t> referenceZoom(const std::string& source, int sourceWidth, int sourceHeight, int pixelSize,
    int width, int height, DWORD interpolation)
{
    // The sizes and the method go as arguments, the pixels as input; the answer is expected as a
    // single line holding all values.
    const auto lines = pixtest::reference(
        {"zoom", std::to_string(sourceWidth), std::to_string(sourceHeight), std::to_string(pixelSize),
            std::to_string(width), std::to_string(height), std::to_string(interpolation)},
        source);
    EXPECT_EQ(lines.size(), 1u);
    // An empty result instead of an access to a missing line: the size check in expectClose then
    // reports the failure.
    return lines.empty() ? std::vector<int64_t> {} : lines[0];
}

// Keep ratio is 0 so that both sizes are taken as given. With the ratio kept and the width
// leading, 17 × 11 resized to 40 × 29 would come out 26 rows high. The source size is left to the
// call.
tagBMPX_ZOOMINFO recordOf(int width, int height, DWORD interpolation, DWORD flags = 0)
{
    return tagBMPX_ZOOMINFO {
        0, 0, DWORD(width), DWORD(height), BMPX_ZOOM_NOT_GIVEN, BMPX_ZOOM_NOT_GIVEN, 0, interpolation, flags};
}

// Nearest exactly, the others within one grey level.
void expectClose(const std::vector<int64_t>& ours, const std::vector<int64_t>& expected, DWORD interpolation,
    const std::string& what)
{
    // Has to come before the loop, which uses the index of one list for both.
    ASSERT_EQ(ours.size(), expected.size()) << what;
    // Nearest copies source values, so there is nothing to round; the interpolated methods may
    // round differently from the reference.
    const int64_t tolerance = interpolation == 0 ? 0 : 1;
    for (size_t i = 0; i < ours.size(); ++i)
        ASSERT_LE(std::llabs(ours[i] - expected[i]), tolerance) << what << ", value " << i;
}

// A pattern with edges, ramps and noise in every channel.
DWORD patternAt(int x, int y, int pixelSize)
{
    // The product wraps at 32 bits and the shift keeps the top 12, so the noise lies in 0 to 4095.
    // It depends on x and y alone, which makes every run see the same image.
    const DWORD noise = DWORD((x * 7919 + y * 104729) * 2654435761u >> 20);
    // The ramp wraps at 65536 and so brings its own edges: in row 0, column 16 reaches 16 × 4111 =
    // 65776 and falls back to 240 before the noise is added.
    if (pixelSize == 2)
        return (DWORD(x * 4111 + y * 977) + noise % 9000) % 65536;
    // Blocks of 3 × 2 pixels alternate between 20 to 59 and 200 to 239. The noise cannot overflow
    // the byte, yet the steps between blocks are steep enough to show a misplaced sample.
    if (pixelSize == 1)
        return ((x / 3 + y / 2) % 2 ? 200u : 20u) + noise % 40;
    // One channel per byte from the lowest up: a ramp along x, a noisy ramp along y, and 250
    // broken by a 5 wherever x + y is a multiple of 5.
    return DWORD(x * 23 % 256) | DWORD((y * 37 + noise) % 256) << 8 | DWORD(((x + y) % 5 ? 250 : 5)) << 16;
}

class ZoomResampling : public pixtest::Buffers { };

TEST_F(ZoomResampling, BuffersMatchTheReferences)
{
    // Each row runs with all three methods, and each result is checked against a reference
    // computed from the same source bytes.
    struct Case {
        int pixelSize, kind, width, height, toWidth, toHeight;
    } cases[] = {
        {1, KPX_TYPE_MONO, 17, 11, 40, 29},  // enlarged, odd sizes
        {1, KPX_TYPE_MONO, 31, 23, 9, 7},  // shrunk
        {2, KPX_TYPE_MONO, 13, 19, 29, 8},  // wider and lower
        {3, KPX_TYPE_RGB, 15, 9, 37, 21},  // RGB enlarged
        {3, KPX_TYPE_RGB, 29, 27, 11, 13},  // RGB shrunk
        {1, KPX_TYPE_MONO, 64, 48, 32, 24},  // halved exactly
        {3, KPX_TYPE_RGB, 301, 203, 402, 255},  // large enough for the rows to be shared among threads
    };
    for (const Case& c : cases) {
        const int pixelSize = c.pixelSize;
        const WORD source = pixtest::makeImage(
            c.width, c.height, pixelSize, c.kind, [&](int x, int y) { return patternAt(x, y, pixelSize); });
        const std::string bytes = pixtest::bytesOf(source);
        for (DWORD interpolation : {0u, 1u, 2u}) {
            // Starts with another size and, for the deeper images, another depth, so the call has
            // to give the destination its new form itself.
            const WORD destination = imgAlloc(4, 4, 1);
            // A fresh record for each method, because the call writes into the one it gets.
            tagBMPX_ZOOMINFO info = recordOf(c.toWidth, c.toHeight, interpolation);
            const std::string what = std::to_string(pixelSize) + " bytes " + std::to_string(c.width) + "x" +
                std::to_string(c.height) + " to " + std::to_string(c.toWidth) + "x" + std::to_string(c.toHeight) +
                ", interpolation " + std::to_string(interpolation);
            ASSERT_EQ(bmpxZoomImage(source, destination, &info), 1u) << what;
            expectClose(valuesOf(pixtest::bytesOf(destination), pixelSize),
                referenceZoom(bytes, c.width, c.height, pixelSize, c.toWidth, c.toHeight, interpolation), interpolation,
                what);
            imgFree(destination);
        }
        imgFree(source);
    }
}

// Palette pixels are indexes, and a mean of two indexes names an unrelated colour. Both images
// have the same 8-bit pixels and ask for method 2, so the buffer's type alone makes the
// difference.
TEST_F(ZoomResampling, PaletteImagesWithFlagEightAreNeverInterpolated)
{
    struct Case {
        int kind;
        DWORD expectedInterpolation;
    } cases[] = {{KPX_TYPE_PALETTE, 0}, {KPX_TYPE_MONO, 2}};
    for (const Case& c : cases) {
        const WORD source = pixtest::makeImage(21, 13, 1, c.kind, [](int x, int y) { return patternAt(x, y, 1); });
        const WORD destination = imgAlloc(4, 4, 1);
        tagBMPX_ZOOMINFO info = recordOf(34, 17, 2, BMPX_ZOOM_NO_PALETTE_INTERPOLATION);
        ASSERT_EQ(bmpxZoomImage(source, destination, &info), 1u) << c.kind;
        EXPECT_EQ(info.interpolation, c.expectedInterpolation) << c.kind;
        EXPECT_EQ(bmpGetType(destination), c.kind);
        // The reference uses the method expected to have been applied, so the palette case has to
        // match exactly and the grey one within 1.
        expectClose(valuesOf(pixtest::bytesOf(destination), 1),
            referenceZoom(pixtest::bytesOf(source), 21, 13, 1, 34, 17, c.expectedInterpolation),
            c.expectedInterpolation, "kind " + std::to_string(c.kind));
    }
}

// A DIB of the depth with the pattern, and its rows top-down as the
// reference reads them.
struct Dib {
    // Owned by this object and locked for its whole life, which keeps the header pointer valid. A
    // copy would free the same handle again, so a Dib stays where it was made.
    HGLOBAL handle = nullptr;
    BITMAPINFOHEADER* header = nullptr;
    Dib(int width, int height, int bits, bool greyTable)
    {
        std::vector<RGBQUAD> colours(256);
        // RGBQUAD starts with blue. In the coloured table entry 10 is blue 70, green 245, red 30,
        // so it cannot pass for a grey scale.
        for (int i = 0; i < 256; ++i)
            colours[size_t(i)] = greyTable ? RGBQUAD {BYTE(i), BYTE(i), BYTE(i), 0}
                                           : RGBQUAD {BYTE(i * 7), BYTE(255 - i), BYTE(i * 3), 0};
        // Above 8 bits no colour table is passed.
        handle = dibAlloc(width, height, bits, bits <= 8 ? colours.data() : nullptr, bits <= 8 ? 256 : 0);
        header = static_cast<BITMAPINFOHEADER*>(GlobalLock(handle));
    }
    ~Dib()
    {
        // The lock taken in the constructor is given back before the memory goes.
        GlobalUnlock(handle);
        GlobalFree(handle);
    }
    std::string rows() const
    {
        LPBYTE* table = dibAllocRowPointers(header);
        // Only the pixels, without the padding that brings DIB rows to a multiple of 4 bytes: 19
        // pixels of 24 bits are 57 bytes in a row of 60.
        const size_t rowBytes = size_t(header->biWidth) * header->biBitCount / 8;
        std::string bytes;
        // The height of a DIB is negative when its rows are stored top-down, hence the absolute
        // value.
        for (LONG y = 0; y < std::labs(header->biHeight); ++y)
            bytes.append(reinterpret_cast<const char*>(table[y]), rowBytes);
        dibFreeRowPointers(table);
        return bytes;
    }
    void fill()
    {
        LPBYTE* table = dibAllocRowPointers(header);
        const int pixelSize = header->biBitCount / 8;
        for (LONG y = 0; y < std::labs(header->biHeight); ++y)
            for (LONG x = 0; x < header->biWidth; ++x) {
                const DWORD v = patternAt(int(x), int(y), pixelSize);
                // Copies the low bytes of the value, which on a little-endian machine puts the
                // lowest channel first. It needs depths of whole bytes; the tests use 8 and 24.
                std::memcpy(table[y] + x * pixelSize, &v, size_t(pixelSize));
            }
        dibFreeRowPointers(table);
    }
};

TEST_F(ZoomResampling, DibsMatchTheReferencesAndPaletteDibsStayUninterpolated)
{
    struct Case {
        int bits;
        bool greyTable;
        // Of the two 8-bit rows the one with a grey table keeps method 2 and the coloured one
        // drops to 0, so the contents of the source's table decide, not the depth.
        DWORD interpolation, expectedInterpolation;
    } cases[] = {{24, false, 1, 1}, {24, false, 2, 2}, {8, true, 2, 2}, {8, false, 2, 0}};
    for (const Case& c : cases) {
        Dib source(19, 14, c.bits, c.greyTable);
        source.fill();
        // Begins with a grey table whatever the source has, so in the coloured case an equal table
        // afterwards can only come from the copy.
        Dib destination(31, 9, c.bits, true);
        tagBMPX_ZOOMINFO info = recordOf(5, 5, c.interpolation, BMPX_ZOOM_NO_PALETTE_INTERPOLATION);
        const std::string what = std::to_string(c.bits) + " bits, grey " + std::to_string(c.greyTable);
        ASSERT_EQ(bmpxZoomDIB(source.header, nullptr, destination.header, nullptr, &info), 1u) << what;
        EXPECT_EQ(info.interpolation, c.expectedInterpolation) << what;
        // The destination is filled whole, whatever size the record says.
        expectClose(valuesOf(destination.rows(), 1),
            referenceZoom(source.rows(), 19, 14, c.bits / 8, 31, 9, c.expectedInterpolation), c.expectedInterpolation,
            what);
        if (c.bits == 8) {
            // The table starts right after the header, at biSize, and has 256 entries of 4 bytes,
            // 1024 in all.
            EXPECT_EQ(std::memcmp(reinterpret_cast<BYTE*>(source.header) + source.header->biSize,
                          reinterpret_cast<BYTE*>(destination.header) + destination.header->biSize, 1024),
                0)
                << "the colour table is copied: " << what;
        }
    }
}

TEST_F(ZoomResampling, DibRectanglesAndRefusals)
{
    Dib source(20, 10, 24, true);
    source.fill();
    Dib destination(20, 10, 24, true);
    Dib grey(20, 10, 8, true);
    // Right and bottom belong to the area: columns 4 to 9 are 6 and 0 to 11 are 12, rows 2 to 6
    // are 5 and 0 to 9 are 10. Both factors are therefore 2, and the record, passed in with keep
    // ratio 0, comes back with 1.
    const RECT from {4, 2, 9, 6}, to {0, 0, 11, 9};
    tagBMPX_ZOOMINFO info = recordOf(1, 1, 0);
    ASSERT_EQ(bmpxZoomDIB(source.header, &from, destination.header, &to, &info), 1u);
    EXPECT_EQ(info.sourceWidth, 6u);
    EXPECT_EQ(info.destinationWidth, 12u);
    EXPECT_DOUBLE_EQ(info.zoomX, 2.0);
    EXPECT_EQ(info.keepRatio, 1u);
    tagBMPX_ZOOMINFO asking = recordOf(1, 1, 0, BMPX_ZOOM_ASK);
    EXPECT_EQ(bmpxZoomDIB(source.header, &from, destination.header, &to, &asking), 0u) << "no dialog for areas";
    tagBMPX_ZOOMINFO mixed = recordOf(20, 10, 0);
    EXPECT_EQ(bmpxZoomDIB(source.header, nullptr, grey.header, nullptr, &mixed), 0u) << "depths differ";
    // Reaches column 25 of an image whose last is 19. Both DIBs have 24 bits here, so the depths
    // cannot be the cause of the refusal.
    const RECT outside {15, 0, 25, 5};
    EXPECT_EQ(bmpxZoomDIB(source.header, &outside, destination.header, nullptr, &mixed), 0u);
}

// The longer side becomes the viewport's 320 and the other follows, for smaller images too: 101 ×
// 37 grows to 320 columns and 37 × 320 / 101 = 117 rows.
TEST_F(ZoomResampling, ViewportCopiesKeepTheProportions)
{
    struct Case {
        int width, height;
        WORD expectedWidth, expectedHeight;
    } cases[] = {{640, 480, 320, 240}, {480, 640, 240, 320}, {101, 37, 320, 117}};
    for (const Case& c : cases) {
        const WORD source =
            pixtest::makeImage(c.width, c.height, 1, KPX_TYPE_PALETTE, [](int x, int y) { return (x ^ y) & 255; });
        const WORD copy = bmpxAdjustFBtoViewport(source, 320, 2);
        ASSERT_NE(copy, KPX_NO_BUFFER) << c.width;
        WORD w = 0, h = 0;
        bmpGetDimension(copy, &w, &h);
        EXPECT_EQ(w, c.expectedWidth);
        EXPECT_EQ(h, c.expectedHeight);
        EXPECT_EQ(bmpGetType(copy), KPX_TYPE_PALETTE);
        // The result is a buffer of its own and the source remains, so the caller frees both.
        EXPECT_NE(copy, source);
        imgFree(copy);
        imgFree(source);
    }
    const WORD empty = imgAlloc(4, 4, 1);
    // Takes the image away while the buffer number is still passed on, which gives the call a
    // buffer with nothing to resize.
    bmpFree(empty);
    EXPECT_EQ(bmpxAdjustFBtoViewport(empty, 320, 0), KPX_NO_BUFFER) << "a buffer without an image";

    Dib dib(64, 48, 8, false);
    dib.fill();
    // The DIB form hands back a new global handle, which the caller has to free. 64 × 48 fitted to
    // 32 gives 48 × 32 / 64 = 24 rows.
    HGLOBAL copy = bmpxAdjustDIBtoViewport(dib.handle, 32, 1);
    ASSERT_NE(copy, nullptr);
    const auto* header = static_cast<const BITMAPINFOHEADER*>(GlobalLock(copy));
    EXPECT_EQ(header->biWidth, 32);
    // Accepts either row order, as the sign of the height tells only that.
    EXPECT_EQ(std::labs(header->biHeight), 24);
    EXPECT_EQ(header->biBitCount, 8);
    GlobalUnlock(copy);
    GlobalFree(copy);
    EXPECT_EQ(bmpxAdjustDIBtoViewport(nullptr, 32, 1), nullptr);
}

}  // namespace zoom_resampling_test
