// A bitmap's region: made from a 1-bit mask, copied with the bitmap, freed
// with it, dropped by geometry and colour resolution.
#include "kit_images.h"

#include <imgkit/region.h>

#include <gtest/gtest.h>

namespace {

using kittest::Kind;

// A 1-bit mask whose displayed pixel (x, y) is set where x < y.
KITBITMAP triangleMask(int width, int height, int viewPerspective)
{
    // The loops below only set bits, so the mask relies on kitCreateBitmap handing back cleared
    // pixels when it is given no data.
    KITBITMAP mask{};
    // EXPECT rather than ASSERT, because a fatal gtest assertion needs a function that returns
    // void.
    EXPECT_EQ(KIT_SUCCESS, kitCreateBitmap(&mask, KIT_MEMORY_CONVENTIONAL, width, height, 1, KIT_ORDER_BGR,
                                           nullptr, viewPerspective));
    for (int y = 0; y < height; ++y) {
        // A bottom-up bitmap stores its last displayed row first: at height 9, displayed row 0
        // goes to stored row 8.
        int stored = viewPerspective == KIT_BOTTOM_LEFT ? height - 1 - y : y;
        // Row 0 stays empty, and x < width keeps masks taller than they are wide from writing past
        // the row. The leftmost pixel is the highest bit: x = 10 lands in byte 1 as 0x20.
        for (int x = 0; x < y && x < width; ++x)
            mask.data[size_t(stored) * size_t(mask.bytesPerLine) + size_t(x / 8)] |= BYTE(0x80 >> (x % 8));
    }
    return mask;
}

TEST(KitRegion, MaskSetsTheRegionInEitherModeAndViewPerspective)
{
    struct Case {
        const char* name;
        int bitmapView, maskView, mode;
        bool insideWhereSet;
    };
    const Case cases[] = {
        {"set, both top-down", KIT_TOP_LEFT, KIT_TOP_LEFT, KIT_RGN_SET, true},
        {"set, mask bottom-up", KIT_TOP_LEFT, KIT_BOTTOM_LEFT, KIT_RGN_SET, true},
        {"set, bitmap bottom-up", KIT_BOTTOM_LEFT, KIT_TOP_LEFT, KIT_RGN_SET, true},
        {"set-not", KIT_TOP_LEFT, KIT_TOP_LEFT, KIT_RGN_SETNOT, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kittest::BitmapOwner bitmap, mask;
        // A width of 11 makes each mask row cross a byte boundary, and differing sides would
        // expose swapped axes.
        ASSERT_EQ(KIT_SUCCESS, kitCreateBitmap(&bitmap.bitmap, KIT_MEMORY_CONVENTIONAL, 11, 9, 24, KIT_ORDER_BGR,
                                               nullptr, c.bitmapView));
        mask.bitmap = triangleMask(11, 9, c.maskView);
        ASSERT_EQ(KIT_SUCCESS, kitSetBitmapRgnBitmap(&bitmap.bitmap, nullptr, &mask.bitmap, c.mode));
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 11; ++x) {
                // The loops walk displayed rows while kitRegionContains is asked about stored
                // ones, so bottom-up bitmaps need the row turned over.
                int stored = c.bitmapView == KIT_BOTTOM_LEFT ? 8 - y : y;
                // The set-not case inverts the expectation: (0, 5) has x < y, so it must lie
                // outside.
                ASSERT_EQ((x < y) == c.insideWhereSet, kitRegionContains(&bitmap.bitmap, x, stored)) << x << ", " << y;
            }
        EXPECT_EQ(KIT_SUCCESS, kitFreeBitmapRgn(&bitmap.bitmap));
        EXPECT_EQ(nullptr, bitmap.bitmap.region);
        // Without a region every pixel counts as inside. (0, 0) shows the change in the
        // KIT_RGN_SET cases, where the mask had left it out.
        EXPECT_TRUE(kitRegionContains(&bitmap.bitmap, 0, 0));
    }
}

TEST(KitRegion, BadMasksAndModesAreRefusedAndLeaveNoRegion)
{
    kittest::BitmapOwner bitmap, mask, wrongSize, grey;
    bitmap.bitmap = kittest::makeBitmap(Kind::Color, 8, 8);
    mask.bitmap = triangleMask(8, 8, KIT_TOP_LEFT);
    wrongSize.bitmap = triangleMask(8, 7, KIT_TOP_LEFT);
    grey.bitmap = kittest::makeBitmap(Kind::Gray, 8, 8);
    // Stands in for any non-null second argument, which must be refused even when mask and mode
    // are good.
    int anything = 0;
    EXPECT_EQ(KIT_ERR_BAD_PARAMETER, kitSetBitmapRgnBitmap(&bitmap.bitmap, nullptr, &mask.bitmap, 2));
    EXPECT_EQ(KIT_ERR_BAD_PARAMETER, kitSetBitmapRgnBitmap(&bitmap.bitmap, nullptr, &wrongSize.bitmap, KIT_RGN_SET));
    EXPECT_EQ(KIT_ERR_BAD_PARAMETER, kitSetBitmapRgnBitmap(&bitmap.bitmap, nullptr, &grey.bitmap, KIT_RGN_SET));
    EXPECT_EQ(KIT_ERR_BAD_PARAMETER, kitSetBitmapRgnBitmap(&bitmap.bitmap, &anything, &mask.bitmap, KIT_RGN_SET));
    EXPECT_EQ(KIT_ERR_BAD_PARAMETER, kitSetBitmapRgnBitmap(&bitmap.bitmap, nullptr, nullptr, KIT_RGN_SET));
    // One check after all five calls is enough, since none of them may attach a region.
    EXPECT_EQ(nullptr, bitmap.bitmap.region);
}

TEST(KitRegion, CopiesCarryTheRegionAndFreeingReleasesIt)
{
    kittest::BitmapOwner bitmap, mask, copy;
    bitmap.bitmap = kittest::makeBitmap(Kind::Palette, 10, 6);
    mask.bitmap = triangleMask(10, 6, KIT_TOP_LEFT);
    ASSERT_EQ(KIT_SUCCESS, kitSetBitmapRgnBitmap(&bitmap.bitmap, nullptr, &mask.bitmap, KIT_RGN_SET));
    ASSERT_EQ(KIT_SUCCESS, kitCopyBitmap(&copy.bitmap, &bitmap.bitmap));
    ASSERT_NE(nullptr, copy.bitmap.region);
    // Separate pointers with equal contents: the copy owns its region, so either bitmap can be
    // freed without touching the other's.
    EXPECT_NE(bitmap.bitmap.region, copy.bitmap.region);
    EXPECT_EQ(0, std::memcmp(bitmap.bitmap.region, copy.bitmap.region, 60));
    // A copy onto itself keeps the region too.
    ASSERT_EQ(KIT_SUCCESS, kitCopyBitmap(&copy.bitmap, &copy.bitmap));
    ASSERT_NE(nullptr, copy.bitmap.region);
    // This pair mirrors across the diagonal (2 < 5 is inside, 5 < 2 is not), so swapped
    // coordinates would fail.
    EXPECT_TRUE(kitRegionContains(&copy.bitmap, 2, 5));
    EXPECT_FALSE(kitRegionContains(&copy.bitmap, 5, 2));
    kitFreeBitmap(&copy.bitmap);  // the leak check sees the region freed
    EXPECT_EQ(nullptr, copy.bitmap.region);
}

}  // namespace
