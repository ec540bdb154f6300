// Colour counts and grey conversion of every kind of bitmap, against numpy.
#include "interop_support.h"
#include "kit_images.h"

#include <imgkit/colour.h>

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

using kittest::Kind;

// A bitmap of `bits` per pixel whose pixels and palette come from a seeded
// random source: `levels` values a channel for 24 bits; for palette
// bitmaps a palette with repeated colours, of which only some indices are
// used.
KITBITMAP randomBitmap(int bits, int levels, int viewPerspective)
{
    KITBITMAP b{};
    // The seed depends on the depth and the levels, so a case gets the same pixels on each run and
    // a failure can be repeated.
    std::mt19937 random(uint32_t(bits * 1000 + levels));
    RGBQUAD palette[256] = {};
    for (RGBQUAD& entry : palette)
        entry = RGBQUAD{BYTE(random() % 4 * 80), BYTE(random() % 3 * 120), BYTE(random() % 2 * 255), 0};
    // EXPECT is used because ASSERT needs a function that returns void.
    EXPECT_EQ(KIT_SUCCESS, kitCreateBitmap(&b, KIT_MEMORY_CONVENTIONAL, 37, 23, bits, KIT_ORDER_BGR, palette,
                                           viewPerspective));
    for (int y = 0; y < b.height; ++y) {
        BYTE* row = b.data + size_t(y) * size_t(b.bytesPerLine);
        if (bits == 24) {
            for (int i = 0; i < 3 * b.width; ++i)
                row[i] = BYTE(random() % uint32_t(levels) * (255 / (levels - 1)));
        } else {
            // Indices below `levels` only: the rest of the palette is unused.
            for (int x = 0; x < b.width; ++x) {
                int index = int(random() % uint32_t(std::min(levels, 1 << bits)));
                // The leftmost pixel sits in the highest bits: at 4 bits, x = 0 shifts by 4 and x
                // = 1 by 0, while at 8 bits the shift is always 0.
                int shift = 8 - bits * (x % (8 / bits) + 1);
                // Pixels sharing a byte are combined with OR, which needs the rows to be zero
                // after creation.
                row[x * bits / 8] = BYTE(row[x * bits / 8] | index << shift);
            }
        }
    }
    return b;
}

struct BitmapCase {
    const char* name;
    int bits;
    int levels;
    int viewPerspective;
};

const BitmapCase kBitmaps[] = {
    {"24-bit, 5 levels a channel", 24, 5, KIT_TOP_LEFT},
    {"24-bit, 256 levels, bottom-up", 24, 256, KIT_BOTTOM_LEFT},
    {"8-bit palette, 40 of 256 indices", 8, 40, KIT_TOP_LEFT},
    {"4-bit palette, bottom-up", 4, 16, KIT_BOTTOM_LEFT},
    {"4-bit palette, 3 indices", 4, 3, KIT_TOP_LEFT},
    {"1-bit", 1, 2, KIT_TOP_LEFT},
};

TEST(KitColourInterop, ColourCountIsNumpysNumberOfUniqueColours)
{
    for (const BitmapCase& c : kBitmaps) {
        SCOPED_TRACE(c.name);
        kittest::BitmapOwner owner;
        owner.bitmap = randomBitmap(c.bits, c.levels, c.viewPerspective);
        DWORD count = 0;
        ASSERT_EQ(KIT_SUCCESS, kitColorCount(&owner.bitmap, &count));
        // numpy gets the colours as shown and not the indices, so unused palette entries do not
        // count and repeated ones count once.
        std::string numpy = kittest::numpyOn(
            "print(len(np.unique(image.reshape(-1, 3), axis=0)))\n", kittest::pixelsOf(owner.bitmap));
        EXPECT_EQ(std::stoul(numpy), count);
    }
    DWORD count = 0;
    // A record without pixels must give an error and not a count of 0.
    KITBITMAP empty{};
    EXPECT_EQ(KIT_ERR_BAD_PARAMETER, kitColorCount(&empty, &count));
}

TEST(KitColourInterop, GreyIsTheRoundedWeightedSumAsNumpyComputesIt)
{
    for (const BitmapCase& c : kBitmaps) {
        SCOPED_TRACE(c.name);
        kittest::BitmapOwner owner;
        owner.bitmap = randomBitmap(c.bits, c.levels, c.viewPerspective);
        // The colours are taken before the conversion, which works in place and would leave numpy
        // only the greys.
        kittest::Pixels before = kittest::pixelsOf(owner.bitmap);
        ASSERT_EQ(KIT_SUCCESS, kitGrayScaleBitmap(&owner.bitmap, 8));
        EXPECT_EQ(8, owner.bitmap.bitsPerPixel);
        EXPECT_EQ(KIT_ORDER_GRAY, owner.bitmap.order);
        EXPECT_EQ(c.viewPerspective, owner.bitmap.viewPerspective);
        // The weights have three decimals, so an exact half can come out a hair below it in
        // floating point. Rounding to 6 places restores it, and floor(x + 0.5) then rounds halves
        // up, where np.round would go to the even number.
        std::string numpy = kittest::numpyOn(
            "v = image.astype(np.int64)\n"
            "grey = (v[..., 0] * 0.299 + v[..., 1] * 0.587 + v[..., 2] * 0.114)\n"
            "sys.stdout.buffer.write(np.floor(np.round(grey, 6) + 0.5).astype(np.uint8).tobytes())\n",
            before);
        std::vector<uint8_t> shown = kittest::rgbOf(owner.bitmap), ours;
        // Red, green and blue are equal in a grey picture, so one byte of three is compared.
        for (size_t i = 0; i < shown.size(); i += 3)
            ours.push_back(shown[i]);
        EXPECT_EQ(std::vector<uint8_t>(numpy.begin(), numpy.end()), ours);
    }
    kittest::BitmapOwner owner;
    owner.bitmap = kittest::makeBitmap(Kind::Color, 4, 4);
    EXPECT_EQ(KIT_ERR_BAD_PARAMETER, kitGrayScaleBitmap(&owner.bitmap, 4));
    // After the refusal of 4 bits the bitmap must still have its 24 bits, as the conversion works
    // in place.
    EXPECT_EQ(24, owner.bitmap.bitsPerPixel);
}

}  // namespace
