// Stereo images against NumPy: the channels of the RGB image, the packed
// bytes and colour table, the name, refusals, the first free buffer as the
// destination, and the wiggle display giving the image back as it was.
#include "image_fixtures.h"

#include <kpx/lut.h>
#include <pixutil/stereo.h>
#include <zylbase/image_buffers.h>
#include <zylbase/image_properties.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Holds two grey inputs with different patterns, so swapped inputs or channels change the result,
// and a small destination that each successful call has to resize.
class Stereo : public pixtest::Buffers {
protected:
    static constexpr int kWidth = 13, kHeight = 7;
    void SetUp() override {
        first = pixtest::makeImage(kWidth, kHeight, 1, 0x100, [](int x, int y) { return (x * 37 + y * 11) % 256; });
        second = pixtest::makeImage(kWidth, kHeight, 1, 0x100, [](int x, int y) { return (x * 5 + y * 71 + 9) % 256; });
        destination = imgAlloc(2, 2, 1);
    }
    // Asks the NumPy script for the right bytes, handing it both inputs joined, the first one in
    // front. Anything but a single line of output gives an empty list, so a broken script fails
    // the comparison. The channels go in the order first, second, the reverse of
    // bmpxCreateStereoImage.
    std::vector<int64_t> expected(const std::string& mode, DWORD firstChannel, DWORD secondChannel) const {
        const auto lines = pixtest::referenceOf("stereo_reference.py",
                                                {mode, std::to_string(kWidth), std::to_string(kHeight),
                                                 std::to_string(firstChannel), std::to_string(secondChannel)},
                                                pixtest::bytesOf(first) + pixtest::bytesOf(second));
        return lines.size() == 1 ? lines[0] : std::vector<int64_t>{};
    }
    static std::vector<int64_t> bytes(WORD buffer) {
        std::vector<int64_t> values;
        // The cast keeps a byte such as 200 from turning into -56 where char is signed.
        for (char b : pixtest::bytesOf(buffer)) values.push_back(uint8_t(b));
        return values;
    }
    // Reads all 256 entries at three bytes each, so two tables can be compared as one list of 768
    // numbers.
    static std::vector<int64_t> table(WORD buffer) {
        std::vector<BYTE> rgb(3 * 256);
        EXPECT_EQ(bmpReadLUT(buffer, 0, 256, rgb.data()), 256);
        return {rgb.begin(), rgb.end()};
    }
    WORD first = 0, second = 0, destination = 0;
};

TEST_F(Stereo, RgbPutsEachInputInItsChannel) {
    struct Case {
        DWORD firstChannel, secondChannel;
    };
    // The alignment's red-green output (second red, first green), and others.
    for (const Case c : {Case{2, 1}, Case{1, 3}, Case{3, 2}, Case{1, 1}}) {
        // The second input's channel is passed before the first's. A call ending in 1, 2 therefore
        // puts the second input in channel 1 and the first in channel 2, which is why the other
        // tests expect 2, 1.
        ASSERT_TRUE(bmpxCreateStereoImage(first, second, destination, c.secondChannel, c.firstChannel, 0));
        EXPECT_EQ(bmpGetType(destination), 0x200);
        EXPECT_EQ(bytes(destination), expected("rgb", c.firstChannel, c.secondChannel))
            << c.firstChannel << c.secondChannel;
    }
}

TEST_F(Stereo, PackedHoldsBothHalvesAndItsTable) {
    ASSERT_TRUE(bmpxCreateStereoImage(first, second, destination, 1, 2, BMPX_STEREO_PACKED));
    EXPECT_EQ(bmpGetType(destination), 0x600);
    EXPECT_EQ(bytes(destination), expected("packed", 2, 1));
    EXPECT_EQ(table(destination), expected("table", 2, 1));
}

TEST_F(Stereo, NameAndInstance) {
    // The bracketed part is dropped from the name before "Stereo" is added, and the instance
    // starts at 0 in spite of the input's 4.
    imgSetName(first, "cells [aligned]");
    imgSetInstance(first, 4);
    ASSERT_TRUE(bmpxCreateStereoImage(first, second, destination, 1, 2, 0));
    EXPECT_STREQ(imgGetName(destination), "cells Stereo");
    EXPECT_EQ(imgGetInstance(destination), 0);
}

// A two-byte grey image is of the same kind as a one-byte one, but of
// another pixel size.
TEST_F(Stereo, UnequalOrMissingInputsLeaveTheDestination) {
    const WORD wider = pixtest::makeImage(kWidth + 1, kHeight, 1, 0x100, [](int, int) { return 1; });
    const WORD taller = pixtest::makeImage(kWidth, kHeight + 1, 1, 0x100, [](int, int) { return 1; });
    const WORD wide16 = pixtest::makeImage(kWidth, kHeight, 2, 0x100, [](int, int) { return 1; });
    // Allocated to get a buffer number, then stripped of its pixels, to play the missing input.
    const WORD empty = imgAlloc(1, 1, 1);
    bmpFree(empty);
    // A mark that any write would destroy. Together with the type checked at the end it covers the
    // calls of both loops at once.
    bmpWritePixel(destination, 0, 0, 77, 1);
    for (const WORD other : {wider, taller, wide16, empty}) {
        for (const DWORD flags : {0u, 1u}) {
            EXPECT_FALSE(bmpxCreateStereoImage(first, other, destination, 1, 2, flags)) << other;
            // Each odd input is tried on both sides, since a check of just one of them would let
            // the swapped call through.
            EXPECT_FALSE(bmpxCreateStereoImage(other, first, destination, 1, 2, flags)) << other;
        }
    }
    EXPECT_EQ(bmpGetType(destination), 0x100);
    EXPECT_EQ(bmpReadPixel(destination, 0, 0, 1), 77u);
}

TEST_F(Stereo, WideInputsAreTakenAsGrey) {
    // Equal channels make the grey value plain: x for the first image and 16 * y for the second.
    // In row 3 the second is 48, so at x 5 the result is 5 << 8 | 48 << 16 = 0x300500.
    const WORD a = pixtest::makeImage(kWidth, kHeight, 3, 0x200, [](int x, int) { return x * 0x010101; });
    const WORD b = pixtest::makeImage(kWidth, kHeight, 3, 0x200, [](int, int y) { return y * 0x101010; });
    ASSERT_TRUE(bmpxCreateStereoImage(a, b, destination, 1, 2, 0));
    for (int x = 0; x < kWidth; ++x)
        EXPECT_EQ(bmpReadPixel(destination, x, 3, 1), DWORD(x) << 8 | DWORD(3 * 16) << 16) << x;
}

// The host's Stereo Image writes into the first free buffer when Dest is
// unset: no work image may take that number and free it with the result.
TEST_F(Stereo, IntoTheFirstFreeBuffer) {
    imgFree(destination);
    for (const DWORD flags : {0u, DWORD(BMPX_STEREO_PACKED)}) {
        const WORD target = imgGetFirstFree();
        // A precondition of the test: the number just freed must be the one handed out next, or
        // the result would not be going into the first free buffer.
        ASSERT_EQ(target, destination);
        ASSERT_TRUE(bmpxCreateStereoImage(first, second, target, 1, 2, flags));
        EXPECT_EQ(bytes(target), expected(flags ? "packed" : "rgb", 2, 1)) << flags;
        // Frees the number again, so the packed round meets the same situation as the RGB round.
        imgFree(target);
    }
    // Inputs of more than one byte are made grey in work images first.
    const WORD a = pixtest::makeImage(kWidth, kHeight, 3, 0x200, [](int x, int) { return x * 0x010101; });
    const WORD b = pixtest::makeImage(kWidth, kHeight, 3, 0x200, [](int, int y) { return y * 0x101010; });
    // Asked for after a and b exist, because they take free numbers themselves.
    const WORD target = imgGetFirstFree();
    ASSERT_TRUE(bmpxCreateStereoImage(a, b, target, 1, 2, 0));
    for (int x = 0; x < kWidth; ++x)
        EXPECT_EQ(bmpReadPixel(target, x, 3, 1), DWORD(x) << 8 | DWORD(3 * 16) << 16) << x;
}

TEST_F(Stereo, ShakingGivesThePackedImageItsTableBack) {
    ASSERT_TRUE(bmpxCreateStereoImage(first, second, destination, 1, 2, BMPX_STEREO_PACKED));
    // Both copies are taken before the display starts, as the image is shown from this very buffer
    // and could be left with a changed table or changed pixels.
    const std::vector<int64_t> own = table(destination);
    const std::vector<int64_t> pixels = bytes(destination);
    EXPECT_TRUE(bmpxShakeStereoImage(destination, 1, 50));
    EXPECT_EQ(table(destination), own);
    EXPECT_EQ(bytes(destination), pixels);
}

TEST_F(Stereo, ShakingRgbAndOtherKindsKeepsThePixels) {
    ASSERT_TRUE(bmpxCreateStereoImage(first, second, destination, 1, 2, 0));
    const std::vector<int64_t> pixels = bytes(destination);
    EXPECT_TRUE(bmpxShakeStereoImage(destination, 1, -1));
    EXPECT_EQ(bytes(destination), pixels);
    EXPECT_TRUE(bmpxShakeStereoImage(first, -1, -1));  // a grey image: returns at once
}

}  // namespace
