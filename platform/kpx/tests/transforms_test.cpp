// Flips, swaps, moves, duplicates and resampling.
#include "kpx_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using kpxtest::Scoped;

// Source position of result pixel (x, y) of each flip code, written out by
// hand from the turns' meaning for a w × h source.
struct FlipCase {
    int code;
    // When set, a w × h source gives a result h wide and w high.
    bool swapsAxes;
    // Here w and h are always the source's size, while x and y count in the result, which may be
    // turned.
    POINT (*from)(int x, int y, int w, int h);
};
// For code 6 and a 5 × 3 source, result pixel (0, 0) comes from (4, 0) and (2, 0) from (4, 2): the
// right column, read downwards, is the top row.
const FlipCase kFlips[] = {
    {1, false, [](int x, int y, int, int) { return POINT{x, y}; }},
    {2, false, [](int x, int y, int w, int) { return POINT{w - 1 - x, y}; }},          // left-right
    {3, false, [](int x, int y, int, int h) { return POINT{x, h - 1 - y}; }},          // top-bottom
    {4, false, [](int x, int y, int w, int h) { return POINT{w - 1 - x, h - 1 - y}; }},  // half turn
    {5, true, [](int x, int y, int, int) { return POINT{y, x}; }},                     // main diagonal
    // Left turn: the source's right column becomes the top row.
    {6, true, [](int x, int y, int w, int) { return POINT{w - 1 - y, x}; }},
    // Right turn: the source's left column, bottom first, becomes the top row.
    {7, true, [](int x, int y, int, int h) { return POINT{y, h - 1 - x}; }},
    {8, true, [](int x, int y, int w, int h) { return POINT{w - 1 - y, h - 1 - x}; }},
};

TEST(KpxFlip, EveryCodeOfEveryPixelSize)
{
    // Unequal sides make a missing or needless exchange of width and height show in the result's
    // size.
    const int w = 5, h = 3;
    for (int bytes : {1, 2, 3, 4}) {
        Scoped src{imgAlloc(w, h, bytes)};
        // The factor 1 + x + 10 · y differs for each pixel and is at most 25. The largest byte
        // product is 4 · 25 = 100, so nothing carries and each byte of the value alone tells the
        // pixels apart.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                bmpWritePixel(src, x, y, DWORD(0x01020304u * (1 + x + 10 * y)), 1);
        for (const FlipCase& f : kFlips) {
            // The destination starts as a single one-byte pixel, so the flip has to give it the
            // source's size, pixel width and type.
            Scoped dst{imgAlloc(1, 1, 1)};
            ASSERT_TRUE(bmpFlip(src, dst, 1, f.code, KPX_NO_BUFFER)) << f.code;
            WORD rw = 0, rh = 0;
            ASSERT_EQ(bytes, bmpGetDimension(dst, &rw, &rh));
            EXPECT_EQ(bmpGetType(src), bmpGetType(dst));
            // The size checks are assertions because the loops below take their bounds from rw and
            // rh.
            ASSERT_EQ(f.swapsAxes ? h : w, rw) << f.code;
            ASSERT_EQ(f.swapsAxes ? w : h, rh) << f.code;
            for (int y = 0; y < rh; ++y)
                for (int x = 0; x < rw; ++x) {
                    POINT p = f.from(x, y, w, h);
                    ASSERT_EQ(bmpReadPixel(src, p.x, p.y, 1), bmpReadPixel(dst, x, y, 1))
                        << "code " << f.code << " bytes " << bytes << " at " << x << "," << y;
                }
        }
    }
}

TEST(KpxFlip, InPlaceUnderAMaskAndRefusals)
{
    Scoped a{imgAlloc(3, 2, 1)};
    for (int k = 0; k < 6; ++k)
        bmpWritePixel(a, k % 3, k / 3, DWORD(k + 1), 1);
    // In place, turning changes the size.
    ASSERT_TRUE(bmpFlip(a, a, 1, 7, KPX_NO_BUFFER));
    WORD w = 0, h = 0;
    bmpGetDimension(a, &w, &h);
    EXPECT_EQ(2, w);
    EXPECT_EQ(3, h);
    // The source rows were 1 2 3 and 4 5 6. Its left column read from the bottom gives 4 1 as the
    // first row, then 5 2 and 6 3.
    EXPECT_EQ((std::vector<uint8_t>{4, 1, 5, 2, 6, 3}), kpxtest::readImage(a));
    // Under a mask: only the marked pixels are written.
    Scoped b{imgAlloc(2, 3, 1)};
    Scoped m{imgAlloc(2, 3, 1)};
    // The mask has the size image a has after its turn, 2 × 3, and marks only (1, 0). Code 1 moves
    // nothing, so just the value 1 arrives there and the rest of b stays zero.
    bmpWritePixel(m, 1, 0, 1, 1);
    ASSERT_TRUE(bmpFlip(a, b, 1, 1, m));
    EXPECT_EQ((std::vector<uint8_t>{0, 1, 0, 0, 0, 0}), kpxtest::readImage(b));
    EXPECT_FALSE(bmpFlip(a, b, 1, 1, 200));  // an empty mask
    // The codes run from 1 to 8; these are the neighbours on both sides and a negative one.
    for (int code : {0, 9, -1})
        EXPECT_FALSE(bmpFlip(a, b, 1, code, KPX_NO_BUFFER)) << code;
    EXPECT_FALSE(bmpFlip(200, b, 1, 2, KPX_NO_BUFFER));
    EXPECT_FALSE(bmpFlip(a, KPX_NO_BUFFER, 1, 2, KPX_NO_BUFFER));
}

TEST(KpxFlip, APaletteImageMadeAnewTakesTheTable)
{
    Scoped a{imgAlloc(2, 2, 1)};
    bmpSetType(a, KPX_TYPE_PALETTE);
    BYTE green[3] = {0, 255, 0};
    bmpWriteLUT(a, 1, 1, green);
    Scoped b{90};
    // No image was allocated for number 90, so type and colour table can only have come from the
    // source.
    ASSERT_TRUE(bmpFlip(a, 90, 1, 2, KPX_NO_BUFFER));
    EXPECT_EQ(KPX_TYPE_PALETTE, bmpGetType(90));
    BYTE got[3] = {};
    bmpReadLUT(90, 1, 1, got);
    EXPECT_EQ(255, got[1]);
}

TEST(KpxBuffers, SwapExchangesImagesButNotProperties)
{
    Scoped a{imgAlloc(2, 1, 1)};
    Scoped b{imgAlloc(3, 3, 2)};
    bmpWritePixel(a, 1, 0, 42, 1);
    bmpSetDisplayMap(b, 5, 6, 0);
    LONG one = 1;
    kpxSetProperty(a, "Marker", KPX_PROP_BINARY, &one, sizeof one);
    ASSERT_TRUE(bmpSwap(a, b));
    WORD w = 0, h = 0;
    // Size, pixel width and display map have changed places with the image; only the named
    // properties stay with the buffer number.
    EXPECT_EQ(2, bmpGetDimension(a, &w, &h));
    EXPECT_EQ(3, w);
    WORD low = 0;
    bmpGetDisplayMap(a, &low, nullptr);
    EXPECT_EQ(5, low);
    EXPECT_EQ(42u, bmpReadPixel(b, 1, 0, 1));
    // With no target given, the call returns the size of the stored value, or -1 when the buffer
    // has no such property.
    EXPECT_EQ(int(sizeof one), kpxGetProperty(a, "Marker", nullptr, nullptr, 0));
    EXPECT_EQ(-1, kpxGetProperty(b, "Marker", nullptr, nullptr, 0));
    // Swapping a buffer with itself succeeds, but both sides must hold an image.
    EXPECT_TRUE(bmpSwap(a, a));
    EXPECT_FALSE(bmpSwap(a, 200));
}

TEST(KpxBuffers, MoveEmptiesTheSource)
{
    Scoped a{imgAlloc(2, 1, 3)};
    Scoped b{91};
    bmpWritePixel(a, 0, 0, 0x123456, 1);
    const char name[] = "A";
    kpxSetProperty(a, "Title", KPX_PROP_TEXT, name, sizeof name);
    ASSERT_TRUE(imgMove(a, 91, 1));
    EXPECT_EQ(0, bmpGetType(a));
    // Unlike a swap, a move takes the named properties along: the title is gone here and is found
    // under 91.
    EXPECT_EQ(-1, kpxGetProperty(a, "Title", nullptr, nullptr, 0));
    EXPECT_EQ(KPX_TYPE_RGB, bmpGetType(91));
    EXPECT_EQ(0x123456u, bmpReadPixel(91, 0, 0, 1));
    EXPECT_EQ(int(sizeof name), kpxGetProperty(91, "Title", nullptr, nullptr, 0));
    EXPECT_FALSE(imgMove(a, 91, 1));   // nothing left to move
    EXPECT_FALSE(imgMove(91, 91, 1));  // onto itself
    // The number of the emptied source stays taken.
    Scoped next{imgAlloc(1, 1, 1)};
    // An allocation after the move must not hand out the emptied number, or two owners would share
    // it.
    EXPECT_NE(a.number, next.number);
}

TEST(KpxBuffers, CopyImageTakesEveryFrameButNotTheProperties)
{
    Scoped a{120};
    Scoped b{121};
    ASSERT_TRUE(bmpCreateStack(120, 2, 2, 3, 16, KPX_TYPE_MONO));
    bmpSetDisplayMap(120, 10, 20, 0);
    // The marked pixel is in the last frame, which stays current. Reading it from the copy without
    // selecting a frame therefore checks the pixels and the copied selection together.
    bmpSetFrame(120, 2);
    bmpWritePixel(120, 1, 1, 999, 1);
    LONG kind = 5;
    bmpSetStackProp(120, 3, &kind);
    const char name[] = "B";
    kpxSetProperty(121, "Title", KPX_PROP_TEXT, name, sizeof name);
    ASSERT_TRUE(kpxCopyImage(120, 121));
    EXPECT_EQ(3, bmpGetFrameCount(121));
    EXPECT_EQ(2, bmpGetFrame(121));
    EXPECT_EQ(999u, bmpReadPixel(121, 1, 1, 1));
    // Stack properties and the display map belong to the image and are copied. The destination's
    // own title, a named property, survives.
    EXPECT_EQ(5, bmpGetStackProp(121, 3, nullptr));
    WORD low = 0;
    bmpGetDisplayMap(121, &low, nullptr);
    EXPECT_EQ(10, low);
    EXPECT_EQ(int(sizeof name), kpxGetProperty(121, "Title", nullptr, nullptr, 0));
    // The copy is apart from the original.
    bmpWritePixel(121, 1, 1, 1, 1);
    EXPECT_EQ(999u, bmpReadPixel(120, 1, 1, 1));
    // Copying onto itself succeeds with nothing to do, whereas imgMove refuses the same call.
    EXPECT_TRUE(kpxCopyImage(120, 120));
    EXPECT_FALSE(kpxCopyImage(200, 121));
    EXPECT_FALSE(kpxCopyImage(120, KPX_NO_BUFFER));
}

// A copy into a buffer whose frames have room takes over their storage
// (no fresh pages for an image copied again and again); whatever the
// destination held, the copy is the same: every frame, its pixels and
// page, the current frame.
TEST(KpxBuffers, CopyImageReusesTheDestinationsRoomAndCopiesTheSame)
{
    Scoped source{122};
    Scoped target{123};
    ASSERT_TRUE(bmpCreateStack(122, 7, 5, 2, 24, KPX_TYPE_RGB));
    std::vector<std::vector<uint8_t>> frames;
    // Pages 40 and 41 and a separate pattern for each frame reveal exchanged frames. The loop
    // leaves frame 1 current, which is the selection the copies must show.
    for (int f = 0; f < 2; ++f) {
        ASSERT_TRUE(bmpSetFrame(122, f));
        const LONG page = 40 + f;
        ASSERT_TRUE(bmpSetFrameProp(122, f, 1, &page));
        frames.push_back(kpxtest::patternBytes(7 * 5 * 3, uint32_t(f + 1)));
        for (int y = 0; y < 5; ++y) bmpWriteRow(122, 0, y, 7, frames.back().data() + y * 7 * 3, 0);
    }
    // The incoming frame needs 7 · 5 · 3 = 105 bytes. The 20 × 9 image has room with at least 180
    // although its pixels are narrower; the 2 × 2 one needs just 12 for its pixels and must get
    // new storage.
    const struct {
        const char* held;
        int width, height, frames, bits;
        bool reused;
    } cases[] = {
        {"nothing", 0, 0, 0, 0, false},
        {"the same size", 7, 5, 1, 24, true},
        {"a larger image", 20, 9, 1, 8, true},
        {"a smaller image", 2, 2, 1, 24, false},
        {"more frames", 7, 5, 4, 24, true},
    };
    for (const auto& c : cases) {
        // Each case starts from an emptied target, so room left by the case before can't affect
        // the outcome.
        imgFree(123);
        if (c.frames > 0) ASSERT_TRUE(bmpCreateStack(123, c.width, c.height, c.frames, c.bits, c.bits == 24 ? KPX_TYPE_RGB : KPX_TYPE_MONO));
        LPBYTE* before = c.frames > 0 ? bmpAllocRowPointers(123) : nullptr;
        // The address of the first row is kept only for comparison later; the pixels are not read
        // through it.
        const LPBYTE storage = before != nullptr ? before[0] : nullptr;
        bmpFreeRowPointers(before);
        ASSERT_TRUE(kpxCopyImage(122, 123)) << c.held;
        EXPECT_EQ(KPX_TYPE_RGB, bmpGetType(123)) << c.held;
        EXPECT_EQ(2, bmpGetFrameCount(123)) << c.held;
        EXPECT_EQ(1, bmpGetFrame(123)) << c.held;
        for (int f = 0; f < 2; ++f) {
            ASSERT_TRUE(bmpSetFrame(123, f));
            EXPECT_EQ(frames[size_t(f)], kpxtest::readImage(123)) << c.held << ", frame " << f;
            LONG page = 0;
            ASSERT_TRUE(bmpGetFrameProp(123, f, 1, &page));
            EXPECT_EQ(40 + f, page) << c.held;
        }
        // The address noted before the copy belongs to frame 0 of a new stack, so that frame must
        // be current again for the comparison to mean anything.
        bmpSetFrame(123, 0);
        LPBYTE* after = bmpAllocRowPointers(123);
        EXPECT_EQ(c.reused, after[0] == storage) << c.held;
        bmpFreeRowPointers(after);
    }
}

TEST(KpxBuffers, DuplicateWithAnotherPixelSizeOrKind)
{
    Scoped a{imgAlloc(3, 2, 3)};
    bmpWritePixel(a, 2, 1, 0xABCDEF, 1);
    // Zeros for pixel size and kind keep those of the source, and the pixels come along.
    Scoped same{imgDuplicate(a, 0, 0, 0, 0)};
    EXPECT_EQ(KPX_TYPE_RGB, bmpGetType(same));
    EXPECT_EQ(0xABCDEFu, bmpReadPixel(same, 2, 1, 1));
    Scoped grey{imgDuplicate(a, 0, 0, 1, 0x100)};
    EXPECT_EQ(KPX_TYPE_MONO, bmpGetType(grey));
    EXPECT_EQ(1, bmpGetDimension(grey, nullptr, nullptr));
    // The source has 0xABCDEF here. The zero shows that a duplicate of another kind starts blank
    // instead of being converted to grey.
    EXPECT_EQ(0u, bmpReadPixel(grey, 2, 1, 1));
    Scoped wide{imgDuplicate(a, 0, 0, 4, 0x200)};
    EXPECT_EQ(KPX_TYPE_RGB, bmpGetType(wide));
    EXPECT_EQ(4, bmpGetDimension(wide, nullptr, nullptr));
    // A pixel size that doesn't suit the kind is refused, here three bytes for a grey image.
    EXPECT_EQ(KPX_NO_BUFFER, imgDuplicate(a, 0, 0, 3, KPX_TYPE_MONO));
    EXPECT_EQ(KPX_NO_BUFFER, imgDuplicate(200, 0, 0, 0, 0));
}

TEST(KpxZoom, ReducesByTheMeanAndEnlargesByRepeating)
{
    Scoped src{imgAlloc(4, 2, 1)};
    const uint8_t values[8] = {0, 10, 20, 31, 100, 110, 120, 130};
    for (int k = 0; k < 8; ++k)
        bmpWritePixel(src, k % 4, k / 4, values[k], 1);
    Scoped half{imgAlloc(2, 1, 1)};
    ASSERT_TRUE(bmpZoom(src, half));
    EXPECT_EQ(55u, bmpReadPixel(half, 0, 0, 1));  // (0 + 10 + 100 + 110) / 4
    EXPECT_EQ(75u, bmpReadPixel(half, 1, 0, 1));  // (20 + 31 + 120 + 130) / 4 = 75.25
    Scoped twice{imgAlloc(8, 4, 1)};
    ASSERT_TRUE(bmpZoom(src, twice));
    // Each pixel is repeated 2 × 2 times, so (7, 1) comes from (3, 0), which is 31, and (6, 2)
    // from (3, 1), which is 130.
    EXPECT_EQ(31u, bmpReadPixel(twice, 7, 1, 1));
    EXPECT_EQ(130u, bmpReadPixel(twice, 6, 2, 1));
    // Colour channels apart; palette images by the nearest pixel.
    Scoped rgb{imgAlloc(2, 1, 3)};
    bmpWritePixel(rgb, 0, 0, 0x0000FF, 1);
    bmpWritePixel(rgb, 1, 0, 0xFF0000, 1);
    Scoped one{imgAlloc(1, 1, 3)};
    ASSERT_TRUE(bmpZoom(rgb, one));
    // Red and blue each average 0 and 255 to 127.5, which rounds up to 0x80. Averaging the whole
    // number at once would mix the channels.
    EXPECT_EQ(0x800080u, bmpReadPixel(one, 0, 0, 1));
    // Palette pixels are indexes, and the mean of two indexes would name an unrelated colour, so
    // one existing pixel is taken instead.
    bmpSetType(src, KPX_TYPE_PALETTE);
    ASSERT_TRUE(bmpZoom(src, half));
    EXPECT_EQ(KPX_TYPE_PALETTE, bmpGetType(half));
    EXPECT_EQ(110u, bmpReadPixel(half, 0, 0, 1));  // the pixel at the centre (1, 1)
    Scoped wrongSize{imgAlloc(2, 1, 2)};
    // The destination sets the size of the result and isn't made anew: it must already hold an
    // image with the source's pixel width.
    EXPECT_FALSE(bmpZoom(src, wrongSize));
    EXPECT_FALSE(bmpZoom(src, 200));
}

}  // namespace
