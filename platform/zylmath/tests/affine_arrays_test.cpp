// Affine resampling of images and stacks, value ranges, blending of whole
// images and row tables of regions.
#include "zylmath/image_arrays.h"
#include "zylmath/matrix4.h"
#include "zylmath/row_pointers.h"

#include "matrices.h"
#include "row_images.h"

#include <gtest/gtest.h>

#include <cfloat>

namespace affine_arrays_test {

using zylmathtest::RowImage;
using zylmathtest::RowStack;
using zylmathtest::identityMatrix;
using zylmathtest::Matrix;

// Writes 10x + 3y + 50b into byte b of pixel (x, y), so neighbours and channels differ. The cast
// would wrap above 255, but the images filled here stay below it: 7 x 5 x 3 peaks at 60 + 12 + 100
// = 172, and RangesOfAreasAndChannels relies on the unwrapped values.
void ramp(RowImage& image)
{
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            for (int b = 0; b < image.bytes; ++b)
                image.byte(x, y, b) = uint8_t(x * 10 + y * 3 + b * 50);
}

TEST(MatAffinTransformArray2v, IdentityCopiesInEveryInterpolation)
{
    // These are the three interpolation codes the 2D call accepts; BadArgumentsChangeNothing shows
    // 3 refused. Under the identity each target centre falls on a source centre, so even a code
    // that blends neighbours has to return the exact bytes.
    for (uint32_t interpolation : {1u, 2u, 4u}) {
        // Both images are built anew for each code, so a pass that wrote nothing could not succeed
        // on the pixels left by the one before.
        RowImage source(7, 5, 3), target(7, 5, 3);
        ramp(source);
        Matrix m = identityMatrix();
        ASSERT_NE(0, matAffinTransformArray2v(7, 5, source.table(), 7, 5, target.table(), 9, m.data(), interpolation,
                                              0.0));
        EXPECT_EQ(source.data, target.data) << interpolation;
    }
}

// A quarter turn about the image's centre, kept in a target of swapped
// size: pixel (x, y) lands on (height - 1 - y, x).
TEST(MatAffinTransformArray2v, QuarterTurnMovesPixelsExactly)
{
    RowImage source(4, 3, 2), target(3, 4, 2);
    // Values run up to 2003, beyond one byte, so a transform that moved just the low byte of a
    // 16-bit pixel would be noticed.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            source.setWord(x, y, uint16_t(1000 * y + x));
    // Order matters: the source centre (2, 1.5) goes to the origin, then the turn, then the shift
    // to the target centre (1.5, 2). Pixel (0, 0) has its centre at (0.5, 0.5), which goes to
    // (-1.5, -1), turns to (1, -1.5) and ends at (2.5, 0.5), the centre of pixel (2, 0).
    Matrix m = identityMatrix();
    matTranslateMatrix4(m.data(), -2.0, -1.5, 0.0);
    matRotateMatrix4(m.data(), 90.0, 1, 2);
    matTranslateMatrix4(m.data(), 1.5, 2.0, 0.0);
    for (uint32_t interpolation : {1u, 2u}) {
        ASSERT_NE(0, matAffinTransformArray2v(4, 3, source.table(), 3, 4, target.table(), 4, m.data(), interpolation,
                                              0.0));
        // Walks the source rather than the target. The mapping is one to one, so the 12 source
        // pixels account for all 12 target pixels.
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x)
                EXPECT_EQ(source.word(x, y), target.word(2 - y, x)) << x << "," << y;
    }
}

// Target pixels beyond the source get the fill value, its colour bytes in
// the pixel's byte order, or keep their value with the largest double.
TEST(MatAffinTransformArray2v, OutsideTheSourceFillsOrKeeps)
{
    RowImage source(4, 4, 3, 9);
    Matrix m = identityMatrix();
    // The matrix maps source to target: a shift by 2 puts source columns 0..3 on target columns
    // 2..5 and leaves target columns 0 and 1 with no source.
    matTranslateMatrix4(m.data(), 2.0, 0.0, 0.0);
    RowImage filled(6, 4, 3, 77);
    // The lowest byte of the fill goes to byte 0 of the pixel, so 0x00332211 is stored as 0x11,
    // 0x22, 0x33. The initial 77 equals none of these, which makes an unwritten pixel visible.
    ASSERT_NE(0, matAffinTransformArray2v(4, 4, source.table(), 6, 4, filled.table(), 9, m.data(), 2, 0x00332211));
    EXPECT_EQ(0x11, filled.byte(0, 0, 0));
    EXPECT_EQ(0x22, filled.byte(1, 3, 1));
    EXPECT_EQ(0x33, filled.byte(1, 2, 2));
    EXPECT_EQ(9, filled.byte(2, 0, 0));
    EXPECT_EQ(9, filled.byte(5, 3, 2));

    RowImage kept(6, 4, 3, 77);
    // DBL_MAX is a marker here and not a colour: the uncovered columns 0 and 1 keep their 77,
    // while column 2 still receives the source's 9.
    ASSERT_NE(0, matAffinTransformArray2v(4, 4, source.table(), 6, 4, kept.table(), 9, m.data(), 1, DBL_MAX));
    EXPECT_EQ(77, kept.byte(0, 0, 0));
    EXPECT_EQ(77, kept.byte(1, 3, 2));
    EXPECT_EQ(9, kept.byte(2, 0, 0));

    // The same shift by 2 leaves pixel 0 of this single row outside the source. A fill of 300 does
    // not fit one byte and has to end at 255 instead of wrapping to 44.
    RowImage grey(6, 1, 1, 5), greySource(4, 1, 1, 9);
    ASSERT_NE(0, matAffinTransformArray2v(4, 1, greySource.table(), 6, 1, grey.table(), 2, m.data(), 4, 300.0));
    EXPECT_EQ(255, grey.byte(0, 0));  // clamped to the pixel's range
}

// Each call spoils one argument of an otherwise valid one: the array type, the interpolation, the
// matrix, the source width, the source table. The target starts at 1 and the source at 9, so a
// partial write before the refusal would show in the final loop.
TEST(MatAffinTransformArray2v, BadArgumentsChangeNothing)
{
    RowImage source(4, 4, 1, 9), target(4, 4, 1, 1);
    Matrix m = identityMatrix();
    Matrix flat = identityMatrix();
    // A y scale of 0 squashes the image onto a line. Such a matrix has no inverse, so target
    // pixels cannot be traced back to the source.
    matSizeMatrix4(flat.data(), 1.0, 0.0, 1.0);
    EXPECT_EQ(0, matAffinTransformArray2v(4, 4, source.table(), 4, 4, target.table(), 3, m.data(), 1, 0.0));
    EXPECT_EQ(0, matAffinTransformArray2v(4, 4, source.table(), 4, 4, target.table(), 2, m.data(), 3, 0.0));
    EXPECT_EQ(0, matAffinTransformArray2v(4, 4, source.table(), 4, 4, target.table(), 2, flat.data(), 1, 0.0));
    EXPECT_EQ(0, matAffinTransformArray2v(0, 4, source.table(), 4, 4, target.table(), 2, m.data(), 1, 0.0));
    EXPECT_EQ(0, matAffinTransformArray2v(4, 4, nullptr, 4, 4, target.table(), 2, m.data(), 1, 0.0));
    for (uint8_t v : target.data)
        EXPECT_EQ(1, v);
}

// With the stretch bit and the identity, a stack is resized: doubling every
// axis with the nearest voxel repeats each voxel twice along each axis.
TEST(MatAffinTransformArray3v, StretchWithIdentityResizes)
{
    RowStack source(3, 2, 2, 1), target(6, 4, 4, 1);
    // Hundreds hold the frame, tens the row and units the column, so a wrong voxel reveals which
    // axis was mixed up.
    for (int f = 0; f < 2; ++f)
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                source[f].byte(x, y) = uint8_t(100 * f + 10 * y + x);
    Matrix m = identityMatrix();
    // The top bit of the last integer asks for the stretch and the low bits carry the
    // interpolation, so 0x80000001 is a stretch with code 1.
    ASSERT_NE(0, matAffinTransformArray3v(3, 2, 2, source.table(), 6, 4, 4, target.table(), 2, m.data(), 0x80000001u,
                                          0.0));
    // Integer halving finds the source voxel: target (5, 2) of frame 3 comes from (2, 1) of frame
    // 1, whose value is 112.
    for (int f = 0; f < 4; ++f)
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 6; ++x)
                EXPECT_EQ(source[f / 2].byte(x / 2, y / 2), target[f].byte(x, y));
    // Linear in depth: halving two frames into one averages them.
    RowStack flat(3, 2, 1, 1);
    // Width and height stay the same, so only depth is blended: (0 + 100) / 2 = 50 at (0, 0) and
    // (12 + 112) / 2 = 62 at (2, 1).
    ASSERT_NE(0, matAffinTransformArray3v(3, 2, 2, source.table(), 3, 2, 1, flat.table(), 2, m.data(), 0x80000002u,
                                          0.0));
    EXPECT_EQ(50, flat[0].byte(0, 0));
    EXPECT_EQ(62, flat[0].byte(2, 1));
    // Without the stretch the identity keeps positions: the second half is fill.
    RowStack same(3, 2, 4, 1, 7);
    ASSERT_NE(0, matAffinTransformArray3v(3, 2, 2, source.table(), 3, 2, 4, same.table(), 2, m.data(), 1, 200.0));
    EXPECT_EQ(source[1].byte(1, 1), same[1].byte(1, 1));
    EXPECT_EQ(200, same[3].byte(1, 1));
    // Code 4, which the 2D call takes, is refused here for a stack.
    EXPECT_EQ(0, matAffinTransformArray3v(3, 2, 2, source.table(), 3, 2, 4, same.table(), 2, m.data(), 0x80000004u,
                                          0.0));
}

// The result is the type code the array calls in these tests pass along with their tables: 2, 4
// and 9 for pixels of 1, 2 and 3 bytes. 0 means there is no type for that size.
TEST(MatCvtSizeToArrayType2v, KindsOfPixelSizes)
{
    EXPECT_EQ(2, matCvtSizeToArrayType2v(1));
    EXPECT_EQ(4, matCvtSizeToArrayType2v(2));
    EXPECT_EQ(9, matCvtSizeToArrayType2v(3));
    EXPECT_EQ(0, matCvtSizeToArrayType2v(0));
    EXPECT_EQ(0, matCvtSizeToArrayType2v(4));
}

TEST(MatGetRangeOfArray2v, RangesOfAreasAndChannels)
{
    RowImage rgb(4, 3, 3);
    ramp(rgb);  // byte b of (x, y) = 10x + 3y + 50b
    // Starts at -1, which no pixel can yield, so an element left unwritten fails its check.
    double low[3] = {-1, -1, -1}, high[3] = {-1, -1, -1};
    // The argument after the type asks for one range per channel; then follow x, y, width and
    // height. The area covers x and y from 1 to 2, so channel 0 runs from 10 + 3 = 13 to 20 + 6 =
    // 26, and channel 2 lies 100 higher.
    ASSERT_EQ(MAT_OK, matGetRangeOfArray2v(rgb.table(), 9, 1, 1, 1, 2, 2, low, high));
    EXPECT_EQ(13.0, low[0]);
    EXPECT_EQ(63.0, low[1]);
    EXPECT_EQ(113.0, low[2]);
    EXPECT_EQ(26.0, high[0]);
    EXPECT_EQ(126.0, high[2]);
    // With 0 in that place all channels share one range, reported in element 0: from 0 to 30 + 6 +
    // 100 = 136.
    ASSERT_EQ(MAT_OK, matGetRangeOfArray2v(rgb.table(), 9, 0, 0, 0, 4, 3, low, high));
    EXPECT_EQ(0.0, low[0]);
    EXPECT_EQ(136.0, high[0]);

    RowImage wide(3, 2, 2);
    // 60000 lies above the signed 16-bit maximum of 32767, so reading the words as signed would
    // spoil the range. The pixels not set stay 0 and give the low end.
    wide.setWord(2, 1, 60000);
    wide.setWord(0, 0, 5);
    wide.setWord(1, 0, 4);
    ASSERT_EQ(MAT_OK, matGetRangeOfArray2v(wide.table(), 4, 1, 0, 0, 3, 2, low, high));
    EXPECT_EQ(0.0, low[0]);
    EXPECT_EQ(60000.0, high[0]);
    // An area of 2 x 1 leaves out both the 60000 and the zeros, which shows that pixels outside
    // the area do not count.
    ASSERT_EQ(MAT_OK, matGetRangeOfArray2v(wide.table(), 4, 1, 0, 0, 2, 1, low, high));
    EXPECT_EQ(4.0, low[0]);
    EXPECT_EQ(5.0, high[0]);

    EXPECT_EQ(MAT_BAD_ARGUMENT, matGetRangeOfArray2v(wide.table(), 5, 1, 0, 0, 3, 2, low, high));
    EXPECT_EQ(MAT_BAD_ARGUMENT, matGetRangeOfArray2v(wide.table(), 4, 1, 0, 0, 0, 2, low, high));
    EXPECT_EQ(MAT_BAD_ARGUMENT, matGetRangeOfArray2v(wide.table(), 4, 1, -1, 0, 3, 2, low, high));
}

TEST(MatBlendArrays2v, WeightedMeanOfWholeImages)
{
    RowImage first(3, 2, 1, 200), second(3, 2, 1, 100), blend(3, 2, 1);
    // The weight belongs to the first image: 0.25 * 200 + 0.75 * 100 = 125. Applied to the second
    // one it would give 175.
    ASSERT_NE(0, matBlendArrays2v(first.table(), second.table(), blend.table(), 2, 3, 2, 0.25));
    for (uint8_t v : blend.data)
        EXPECT_EQ(125, v);
    EXPECT_EQ(0, matBlendArrays2v(first.table(), second.table(), blend.table(), 2, 0, 2, 0.25));
    EXPECT_EQ(0, matBlendArrays2v(first.table(), second.table(), blend.table(), 2, 3, 2, 1.5));
}

TEST(BmpMapRowPointersToROI, RowsOfTheRegionAndEmptyRegions)
{
    RowImage image(10, 8, 3);
    // Left, top, right and bottom, with the last two included: rows 3 to 6 make four pointers,
    // each 2 * 3 = 6 bytes into its row.
    const MAT_AREA region{2, 3, 5, 6};
    // The returned table points into the image's own pixels, so the image must outlive it. The
    // caller releases the table with bmpFreeMappedRowPointers, which returns 1, or 0 for null.
    void** mapped = bmpMapRowPointersToROI(image.table(), 10, 8, 3, &region);
    ASSERT_NE(nullptr, mapped);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(static_cast<void*>(&image.byte(2, 3 + i)), mapped[i]);
    EXPECT_EQ(1, bmpFreeMappedRowPointers(mapped));

    void** whole = bmpMapRowPointersToROI(image.table(), 10, 8, 3, nullptr);
    ASSERT_NE(nullptr, whole);
    EXPECT_EQ(image.table()[7], whole[7]);
    EXPECT_EQ(1, bmpFreeMappedRowPointers(whole));

    // In order: right before left, bottom before top, right at the width 10, bottom at the height
    // 8, and a negative left. As the edges are inclusive, 9 and 7 are the largest allowed. Regions
    // are refused, not cut to fit.
    const MAT_AREA refused[] = {{5, 3, 4, 6}, {2, 6, 5, 5}, {2, 3, 10, 6}, {2, 3, 5, 8}, {-1, 0, 3, 3}};
    for (const MAT_AREA& r : refused)
        EXPECT_EQ(nullptr, bmpMapRowPointersToROI(image.table(), 10, 8, 3, &r));
    EXPECT_EQ(nullptr, bmpMapRowPointersToROI(image.table(), 10, 8, 0, &region));
    EXPECT_EQ(nullptr, bmpMapRowPointersToROI(nullptr, 10, 8, 3, &region));
    EXPECT_EQ(0, bmpFreeMappedRowPointers(nullptr));
}

}  // namespace affine_arrays_test
