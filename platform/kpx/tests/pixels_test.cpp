// Pixels, rows, columns, lines and row pointers.
#include "kpx_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using kpxtest::Scoped;

TEST(KpxPixels, RowsRoundTripAndClip)
{
    Scoped b{imgAlloc(5, 3, 2)};
    // 60000 needs all 16 bits, so a copy that handled single bytes or signed values would show.
    std::vector<uint16_t> row{1, 2, 3, 60000, 5};
    EXPECT_EQ(5, bmpWriteRow(b, 0, 1, 5, row.data(), 1));
    std::vector<uint16_t> back(5, 0);
    EXPECT_EQ(5, bmpReadRow(b, 0, 1, 5, back.data(), 1));
    EXPECT_EQ(row, back);
    EXPECT_EQ(60000u, bmpReadPixel(b, 3, 1, 1));
    EXPECT_EQ(0u, bmpReadPixel(b, 3, 0, 1));
    // Cut at the row's end; nothing outside the image or into null.
    std::vector<uint16_t> part(5, 0);
    // Columns 3 and 4 are all that is left of the row, so two values are returned of the five
    // asked for.
    EXPECT_EQ(2, bmpReadRow(b, 3, 1, 5, part.data(), 1));
    EXPECT_EQ(60000, part[0]);
    EXPECT_EQ(5, part[1]);
    EXPECT_EQ(0, bmpReadRow(b, 0, 3, 5, part.data(), 1));
    // A start left of the image is not cut but refused: nothing is read, even though columns 0 to
    // 3 would lie inside.
    EXPECT_EQ(0, bmpReadRow(b, -1, 0, 5, part.data(), 1));
    EXPECT_EQ(0, bmpReadRow(b, 0, 0, 0, part.data(), 1));
    EXPECT_EQ(0, bmpReadRow(b, 0, 0, -4, part.data(), 1));
    EXPECT_EQ(0, bmpReadRow(b, 0, 0, 5, nullptr, 1));
    EXPECT_EQ(0, bmpWriteRow(b, 0, 0, 5, nullptr, 1));
    EXPECT_EQ(0, bmpReadRow(KPX_NO_BUFFER, 0, 0, 5, part.data(), 1));
    EXPECT_EQ(0u, bmpReadPixel(b, 5, 0, 1));
    EXPECT_FALSE(bmpWritePixel(b, 0, -1, 1, 1));
}

TEST(KpxPixels, ColourPixelsAreBlueGreenRedAndFlagOneSwapsThem)
{
    Scoped b{imgAlloc(2, 1, 3)};
    uint8_t bgr[6] = {10, 20, 30, 40, 50, 60};
    ASSERT_EQ(2, bmpWriteRow(b, 0, 0, 2, bgr, 0));
    EXPECT_EQ(0x1E140Au, bmpReadPixel(b, 0, 0, 1));  // R 30, G 20, B 10
    EXPECT_EQ(0x3C3228u, bmpReadPixel(b, 1, 0, 1));
    uint8_t rgb[6] = {};
    // Written with flag 0, read with flag 1: red and blue change places within each pixel, while
    // the pixels keep their order.
    ASSERT_EQ(2, bmpReadRow(b, 0, 0, 2, rgb, 1));
    EXPECT_EQ((std::vector<uint8_t>{30, 20, 10, 60, 50, 40}), std::vector<uint8_t>(rgb, rgb + 6));
    uint8_t in[3] = {1, 2, 3};  // R, G, B
    ASSERT_EQ(1, bmpWriteRow(b, 1, 0, 1, in, 1));
    EXPECT_EQ(0x010203u, bmpReadPixel(b, 1, 0, 1));
    // Grey pixels ignore the flag.
    Scoped g{imgAlloc(3, 1, 1)};
    uint8_t grey[3] = {1, 2, 3};
    bmpWriteRow(g, 0, 0, 3, grey, 1);
    EXPECT_EQ(3u, bmpReadPixel(g, 2, 0, 1));
}

TEST(KpxPixels, WritePixelOfEveryPixelSize)
{
    struct Case {
        int type;
        int bytes;
        DWORD value;
        DWORD stored;
    };
    // A value is cut to the pixel's size from the top and not limited to its maximum: 0x12345
    // becomes 0x2345 in two bytes, and three bytes drop the 0xAA.
    const Case cases[] = {
        {KPX_TYPE_MONO, 1, 0x1FF, 0xFF},           {KPX_TYPE_MONO, 2, 0x12345, 0x2345},
        {KPX_TYPE_RGB, 3, 0xAABBCCDD, 0xBBCCDD},   {KPX_TYPE_RGB, 4, 0x00ABCDEF, 0x00ABCDEF},
        {KPX_TYPE_HSI, 4, 0xFF80017F, 0xFF80017F}, {KPX_TYPE_FFT, 4, 0xFFFFFFFF, 0xFFFFFFFF},
    };
    Scoped b{60};
    for (const Case& c : cases) {
        // The same buffer number is created anew for each case, and its pixels start at zero.
        ASSERT_TRUE(bmpCreate(60, 4, 4, 8 * c.bytes, c.type));
        ASSERT_TRUE(bmpWritePixel(60, 3, 2, c.value, 1));
        EXPECT_EQ(c.stored, bmpReadPixel(60, 3, 2, 1)) << c.type;
        // The written position with x and y exchanged. It must still be 0, which catches mixed-up
        // coordinates.
        EXPECT_EQ(0u, bmpReadPixel(60, 2, 3, 1));
    }
}

TEST(KpxPixels, ColumnsAndLines)
{
    Scoped b{imgAlloc(6, 5, 1)};
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x)
            bmpWritePixel(b, x, y, DWORD(10 * y + x), 1);
    // The tens give the row and the units the column, so a wrong pixel can be recognised by its
    // value.
    uint8_t col[8] = {};
    // From row 2 downwards only rows 2, 3 and 4 exist, so three of the eight values are read.
    EXPECT_EQ(3, bmpReadCol(b, 2, 2, 8, col, 1));
    EXPECT_EQ((std::vector<uint8_t>{22, 32, 42}), std::vector<uint8_t>(col, col + 3));
    uint8_t line[8] = {};
    // x steps by one, y by a half rounded away from the start.
    EXPECT_EQ(5, bmpReadLine(b, 0, 0, 4, 2, line, 1));
    // The points are (0, 0), (1, 1), (2, 1), (3, 2) and (4, 2): the heights 0.5 and 1.5 go up to 1
    // and 2.
    EXPECT_EQ((std::vector<uint8_t>{0, 11, 12, 23, 24}), std::vector<uint8_t>(line, line + 5));
    EXPECT_EQ(1, bmpReadLine(b, 3, 3, 3, 3, line, 1));
    EXPECT_EQ(33, line[0]);
    // Unlike a row, a line with an end outside the image is refused and not cut; x = 6 is one past
    // the last column.
    EXPECT_EQ(0, bmpReadLine(b, 0, 0, 6, 0, line, 1));
    EXPECT_EQ(0, bmpReadLine(b, 0, 0, 1, 1, nullptr, 1));
}

TEST(KpxPixels, RowPointersFollowTheCurrentFrame)
{
    Scoped b{70};
    ASSERT_TRUE(bmpCreateStack(70, 4, 3, 2, 8, KPX_TYPE_MONO));
    // Must come before the write and before the row pointers are taken, since both go to the frame
    // that is current.
    ASSERT_TRUE(bmpSetFrame(70, 1));
    bmpWritePixel(70, 2, 1, 77, 1);
    LPBYTE* rows = bmpAllocRowPointers(70);
    ASSERT_NE(nullptr, rows);
    EXPECT_EQ(77, rows[1][2]);
    // The pointers lead into the image itself, so a write through them shows in the next read.
    rows[2][3] = 5;
    EXPECT_EQ(5u, bmpReadPixel(70, 3, 2, 1));
    EXPECT_TRUE(bmpFreeRowPointers(rows));
    EXPECT_FALSE(bmpFreeRowPointers(nullptr));
    EXPECT_EQ(nullptr, bmpAllocRowPointers(KPX_NO_BUFFER));

    LPBYTE** frames = bmpAllocFramePointers(70);
    ASSERT_NE(nullptr, frames);
    // Frame 0 was never written. The 77 belongs to frame 1 alone, whichever frame is current.
    EXPECT_EQ(0, frames[0][1][2]);
    EXPECT_EQ(77, frames[1][1][2]);
    // The list of frames ends with a null pointer, so it can be walked without knowing the count.
    EXPECT_EQ(nullptr, frames[2]);
    EXPECT_TRUE(bmpFreeFramePointers(frames));
    EXPECT_EQ(nullptr, bmpAllocFramePointers(200));
}

}  // namespace
