// Region registers, areas of references, clearing and copying areas, and the
// mask.
#include "kpx_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using kpxtest::Scoped;

// Right and bottom are the last column and row inside the area, not one past it: a 640 x 480 image
// gives 0, 0, 639, 479.
bool sameRect(const RECT& r, LONG left, LONG top, LONG right, LONG bottom)
{
    return r.left == left && r.top == top && r.right == right && r.bottom == bottom;
}

// Resets the fixed registers a test used.
struct ResetRegisters {
    // Registers outlive a test, so the destructor restores them even when a failed ASSERT leaves
    // the test early. The loop covers 0x0100 to 0x0F00; high byte 0 is left out because it stands
    // for the whole image and cannot be set.
    ~ResetRegisters()
    {
        RECT whole{0, 0, 0xFFFF, 0xFFFF};
        for (WORD r = 1; r < 16; ++r)
            bmpSetROI(WORD(r << 8), &whole);
    }
};

// A reference carries the buffer number in its low byte and the register in its high byte, so b |
// 0x0C00 is register 12 applied to image b.
TEST(KpxRegions, PlainReferencesNameTheWholeImageAndRegistersAreCut)
{
    ResetRegisters reset;
    Scoped b{imgAlloc(640, 480, 1)};
    RECT r{};
    ASSERT_TRUE(bmpGetROI(b, &r));
    EXPECT_TRUE(sameRect(r, 0, 0, 639, 479));
    // A fresh fixed register is the whole image too.
    ASSERT_TRUE(bmpGetROI(WORD(b | 0x0C00), &r));
    EXPECT_TRUE(sameRect(r, 0, 0, 639, 479));
    // Without an image the register's own rectangle.
    ASSERT_TRUE(bmpGetROI(0x0C00, &r));
    EXPECT_TRUE(sameRect(r, 0, 0, 0xFFFF, 0xFFFF));

    ASSERT_TRUE(bmpSetROIPos(0x0C00, 600, 470));
    ASSERT_TRUE(bmpSetROISize(0x0C00, 100, 50));
    ASSERT_TRUE(bmpGetROI(0x0C00, &r));
    // Both edges are inclusive: 600 + 100 - 1 = 699 and 470 + 50 - 1 = 519. The register alone is
    // not cut, since no image is named.
    EXPECT_TRUE(sameRect(r, 600, 470, 699, 519));
    ASSERT_TRUE(bmpGetROI(WORD(b | 0x0C00), &r));
    EXPECT_TRUE(sameRect(r, 600, 470, 639, 479));
    POINT p{};
    SIZE s{};
    ASSERT_TRUE(bmpGetROIPos(WORD(b | 0x0C00), &p));
    ASSERT_TRUE(bmpGetROISize(WORD(b | 0x0C00), &s));
    EXPECT_EQ(600, p.x);
    EXPECT_EQ(470, p.y);
    // The cut area runs from 600 to 639 and from 470 to 479, so it measures 40 x 10 instead of the
    // 100 x 50 that was set.
    EXPECT_EQ(40, s.cx);
    EXPECT_EQ(10, s.cy);
    // A rectangle beside the image leaves nothing.
    RECT outside{700, 0, 710, 10};
    // Setting succeeds because the register knows no image yet. Only combining it with the 640
    // wide image leaves an empty area, and then the reading call fails.
    ASSERT_TRUE(bmpSetROI(0x0D00, &outside));
    EXPECT_FALSE(bmpGetROI(WORD(b | 0x0D00), &r));
    EXPECT_EQ(0u, bmpHisto(WORD(b | 0x0D00), 8, std::vector<DWORD>(256).data()));
}

TEST(KpxRegions, BadRectanglesAndRegistersAreRefused)
{
    ResetRegisters reset;
    RECT r{};
    RECT inverted{10, 10, 5, 20};
    RECT negative{-1, 0, 5, 5};
    RECT huge{0, 0, 70000, 5};
    EXPECT_FALSE(bmpSetROI(0x0C00, &inverted));
    EXPECT_FALSE(bmpSetROI(0x0C00, &negative));
    EXPECT_FALSE(bmpSetROI(0x0C00, &huge));
    EXPECT_FALSE(bmpSetROI(0x0C00, nullptr));
    // The zeroed rectangle is a valid single pixel, so it is the register number that gets refused
    // here.
    EXPECT_FALSE(bmpSetROI(0x0005, &r));  // high byte 0: the whole image
    EXPECT_FALSE(bmpSetROISize(0x0C00, 0, 5));
    EXPECT_FALSE(bmpSetROIPos(0x0C00, -5, 0));
    EXPECT_FALSE(bmpGetROI(0x4000, &r));  // not handed out
    EXPECT_FALSE(bmpGetROI(KPX_NO_BUFFER, &r));
    EXPECT_FALSE(bmpGetROI(200, &r));  // no image
    EXPECT_FALSE(bmpGetROI(0x0C00, nullptr));
    EXPECT_FALSE(imroiFree(0x0C00));  // fixed
    EXPECT_FALSE(imroiFree(0x4000));
}

// Of the 256 high bytes, 0 and the 15 fixed registers are never handed out, which leaves 240. The
// count holds only while no other test keeps a register, so whoever allocates one must free it.
TEST(KpxRegions, HandedOutRegistersAreReusedAndRunOut)
{
    std::vector<WORD> handed;
    for (;;) {
        WORD r = imroiAlloc(0, 0);
        if (r == 0)
            break;
        // An empty low byte lets the register be combined with a buffer number by a plain OR.
        EXPECT_EQ(0, r & 0xFF);
        handed.push_back(r);
    }
    EXPECT_EQ(240u, handed.size());
    ASSERT_TRUE(imroiFree(handed[3]));
    EXPECT_FALSE(imroiFree(handed[3]));
    // With 239 registers still held, the one just freed is the only one left to hand out.
    WORD again = imroiAlloc(0, 0);
    EXPECT_EQ(handed[3], again);
    for (WORD r : handed)
        imroiFree(r);
}

TEST(KpxRegions, ClearCopyAndDuplicateWorkOnAreas)
{
    WORD reg = imroiAlloc(0, 0);
    ASSERT_NE(0, reg);
    Scoped a{imgAlloc(8, 6, 1)};
    // Inclusive edges make this area 3 x 3: columns 2 to 4, rows 1 to 3.
    RECT r{2, 1, 4, 3};
    ASSERT_TRUE(bmpSetROI(reg, &r));
    ASSERT_TRUE(bmpClear(WORD(a | reg), 9, KPX_NO_BUFFER));
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x)
            ASSERT_EQ(x >= 2 && x <= 4 && y >= 1 && y <= 3 ? 9u : 0u, bmpReadPixel(a, x, y, 1)) << x << "," << y;
    // The area into the corner of another image.
    Scoped b{imgAlloc(2, 2, 1)};
    // The 3 x 3 area does not fit into 2 x 2, so only its upper left four pixels are copied; the
    // call still succeeds.
    ASSERT_TRUE(bmpCopy(WORD(a | reg), b));
    EXPECT_EQ((std::vector<uint8_t>{9, 9, 9, 9}), kpxtest::readImage(b));
    // Within one image, overlapping.
    bmpWritePixel(a, 2, 1, 5, 1);
    // The target lies one row below the source and shares rows 2 and 3 with it. The 5 from row 1
    // must arrive in row 2 only; copying top row first in place would carry it on into rows 3 and
    // 4.
    RECT down{2, 2, 4, 5};
    WORD reg2 = imroiAlloc(0, 0);
    ASSERT_TRUE(bmpSetROI(reg2, &down));
    ASSERT_TRUE(bmpCopy(WORD(a | reg), WORD(a | reg2)));
    EXPECT_EQ(5u, bmpReadPixel(a, 2, 2, 1));
    EXPECT_EQ(9u, bmpReadPixel(a, 2, 3, 1));
    EXPECT_EQ(9u, bmpReadPixel(a, 2, 4, 1));
    // Pixel sizes must agree.
    Scoped wide{imgAlloc(2, 2, 2)};
    EXPECT_FALSE(bmpCopy(a, wide));
    // A duplicate of an area.
    Scoped d{imgDuplicate(WORD(a | reg), 0, 0, 0, 0)};
    WORD w = 0, h = 0;
    ASSERT_EQ(1, bmpGetDimension(d, &w, &h));
    EXPECT_EQ(3, w);
    EXPECT_EQ(3, h);
    // The first pixel of the area is (2, 1), which still holds 5 because the overlapping copy
    // wrote from row 2 downwards.
    EXPECT_EQ(5u, bmpReadPixel(d, 0, 0, 1));
    imroiFree(reg);
    imroiFree(reg2);
    // A freed register no longer names an area.
    EXPECT_FALSE(bmpClear(WORD(a | reg), 1, KPX_NO_BUFFER));
}

TEST(KpxRegions, ClearUnderAMaskAndWithEveryBit)
{
    Scoped a{imgAlloc(3, 1, 2)};
    Scoped m{imgAlloc(3, 1, 1)};
    bmpWritePixel(m, 1, 0, 1, 1);
    // Only pixel 1 has a nonzero mask value, and the colour is cut to the pixel's two bytes, so
    // just bytes 2 and 3 become 255.
    ASSERT_TRUE(bmpClear(a, 0xFFFFFFFF, m));
    EXPECT_EQ((std::vector<uint8_t>{0, 0, 255, 255, 0, 0}), kpxtest::readImage(a));
    Scoped small{imgAlloc(2, 1, 1)};
    EXPECT_FALSE(bmpClear(a, 1, small));  // a mask of another size
    EXPECT_FALSE(bmpClear(a, 1, 200));    // an empty mask
    Scoped rgb{imgAlloc(1, 1, 3)};
    ASSERT_TRUE(bmpClear(rgb, 0x00102030, KPX_NO_BUFFER));
    EXPECT_EQ(0x102030u, bmpReadPixel(rgb, 0, 0, 1));
}

// The mask and its table are shared state, so the steps depend on their order. The table goes back
// to 0 and the mask to no buffer at the end, before m is freed.
TEST(KpxMask, StateAndBinaryMask)
{
    Scoped m{imgAlloc(3, 2, 1)};
    bmpWritePixel(m, 0, 0, 7, 1);
    bmpWritePixel(m, 2, 1, 255, 1);
    ASSERT_TRUE(bmpSetMask(m, 0, TRUE));
    DWORD table = 9;
    EXPECT_EQ(m.number, bmpGetMask(&table));
    EXPECT_EQ(0u, table);
    WORD binary = bmpGetBinaryMask();
    ASSERT_NE(KPX_NO_BUFFER, binary);
    EXPECT_EQ(KPX_TYPE_BINARY, bmpGetType(binary));
    // Any nonzero mask value counts in full: both 7 and 255 come out as 255.
    EXPECT_EQ((std::vector<uint8_t>{255, 0, 0, 0, 0, 255}), kpxtest::readImage(binary));
    EXPECT_TRUE(bmpReleaseBinaryMask(binary));
    // Table 1 lets the zero pixels through.
    EXPECT_EQ(0, bmpSetMaskLUT(1));
    binary = bmpGetBinaryMask();
    EXPECT_EQ((std::vector<uint8_t>{0, 255, 255, 255, 255, 0}), kpxtest::readImage(binary));
    bmpReleaseBinaryMask(binary);
    // The call returns the table in force before it, so the next call returning 1 again proves
    // that 7 was not taken over.
    EXPECT_EQ(1, bmpSetMaskLUT(7));  // refused: stays 1
    EXPECT_EQ(1, bmpSetMaskLUT(0));
    // Switched off: bit 12 of the number, and no binary mask.
    ASSERT_TRUE(bmpSetMask(m, 0, FALSE));
    EXPECT_EQ(WORD(m.number | 0x1000), bmpGetMask(nullptr));
    EXPECT_EQ(KPX_NO_BUFFER, bmpGetBinaryMask());
    // Restoring from the saved number (flag bits ignored).
    ASSERT_TRUE(bmpSetMask(WORD(m.number | 0x1000), 0, TRUE));
    EXPECT_EQ(m.number, bmpGetMask(nullptr));
    EXPECT_FALSE(bmpSetMask(m, 2, TRUE));
    ASSERT_TRUE(bmpSetMask(KPX_NO_BUFFER, 0, FALSE));
    EXPECT_EQ(KPX_NO_BUFFER, bmpGetMask(nullptr));
    EXPECT_EQ(KPX_NO_BUFFER, bmpGetBinaryMask());
    EXPECT_TRUE(bmpReleaseBinaryMask(KPX_NO_BUFFER));
}

}  // namespace
