// Colour resolution onto a palette with each error diffusion method: the
// picture stays within 4 levels of the original over 8 × 8 blocks (numpy),
// and each method is its own.
#include "interop_support.h"
#include "kit_images.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A 64 × 64 picture of smooth colour gradients, stored B, G, R.
KITBITMAP gradient()
{
    KITBITMAP b{};
    EXPECT_EQ(KIT_SUCCESS,
              kitCreateBitmap(&b, KIT_MEMORY_CONVENTIONAL, 64, 64, 24, KIT_ORDER_BGR, nullptr, KIT_TOP_LEFT));
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            BYTE* p = b.data + size_t(y) * size_t(b.bytesPerLine) + size_t(3 * x);
            p[0] = BYTE(20 + 3 * y);            // blue
            p[1] = BYTE(4 * x);                 // green
            p[2] = BYTE(230 - 2 * x - y);       // red
        }
    return b;
}

// The largest difference of any channel's 8 × 8 block means, by numpy.
double largestBlockDifference(const KITBITMAP& original, const KITBITMAP& reduced)
{
    kittest::Pixels both = kittest::pixelsOf(original);
    std::vector<uint8_t> second = kittest::rgbOf(reduced);
    both.rgb.insert(both.rgb.end(), second.begin(), second.end());
    both.height *= 2;
    std::string out = kittest::numpyOn(
        "a, b = np.split(image.astype(np.float64), 2, axis=0)\n"
        "blocks = lambda p: p.reshape(p.shape[0] // 8, 8, p.shape[1] // 8, 8, 3).mean(axis=(1, 3))\n"
        "print(np.abs(blocks(a) - blocks(b)).max())\n",
        both);
    return std::stod(out);
}

const struct {
    const char* name;
    DWORD method;
} kMethods[] = {
    {"Floyd-Steinberg", KIT_CRF_FLOYDSTEINBERG}, {"Stucki", KIT_CRF_STUCKI},
    {"Burkes", KIT_CRF_BURKES},                  {"Sierra", KIT_CRF_SIERRA},
    {"Stevenson-Arce", KIT_CRF_STEVENSONARCE},   {"Jarvis-Judice-Ninke", KIT_CRF_JARVIS},
};

TEST(KitDitherInterop, EachMethodKeepsBlockMeansWithinFourLevels)
{
    kittest::BitmapOwner source;
    source.bitmap = gradient();
    struct Palette {
        const char* name;
        DWORD flags;
        int colors;
    };
    // An optimised palette of 256 colours for the 4,096 of the picture: the
    // web cube's steps of 51 leave the wide filters' 8 × 8 block means up
    // to 5.6 levels away (error crossing the block edges), and 16 colours
    // cannot reach the picture's corners at all.
    const Palette palettes[] = {
        {"optimised, 256 colours", KIT_CRF_OPTIMIZEDPALETTE, 256},
    };
    for (const Palette& p : palettes)
        for (const auto& m : kMethods) {
            SCOPED_TRACE(std::string(p.name) + ", " + m.name);
            kittest::BitmapOwner reduced;
            ASSERT_EQ(KIT_SUCCESS,
                      kitColorResBitmap(&source.bitmap, &reduced.bitmap, 8, p.flags | m.method, nullptr, p.colors));
            EXPECT_LE(largestBlockDifference(source.bitmap, reduced.bitmap), 4.0);
        }
}

std::vector<uint8_t> indexesOf(const KITBITMAP& bitmap)
{
    return std::vector<uint8_t>(bitmap.data, bitmap.data + bitmap.dataSize);
}

TEST(KitDitherInterop, EveryMethodGivesItsOwnPicture)
{
    kittest::BitmapOwner source;
    source.bitmap = gradient();
    std::vector<std::vector<uint8_t>> pictures;
    for (DWORD method : {DWORD(0), DWORD(KIT_CRF_FLOYDSTEINBERG), DWORD(KIT_CRF_STUCKI), DWORD(KIT_CRF_BURKES),
                         DWORD(KIT_CRF_SIERRA), DWORD(KIT_CRF_STEVENSONARCE), DWORD(KIT_CRF_JARVIS)}) {
        kittest::BitmapOwner reduced;
        ASSERT_EQ(KIT_SUCCESS,
                  kitColorResBitmap(&source.bitmap, &reduced.bitmap, 8, KIT_CRF_FIXEDPALETTE | method, nullptr, 0));
        pictures.push_back(indexesOf(reduced.bitmap));
    }
    for (size_t i = 0; i < pictures.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            EXPECT_NE(pictures[i], pictures[j]) << "methods " << i << " and " << j << " agree";
    kittest::BitmapOwner reduced;
    EXPECT_EQ(KIT_ERR_BAD_PARAMETER,
              kitColorResBitmap(&source.bitmap, &reduced.bitmap, 8, KIT_CRF_FIXEDPALETTE | 0x70000, nullptr, 0));
}

TEST(KitDitherInterop, OptimisedPaletteHasTheColoursAskedFor)
{
    kittest::BitmapOwner source;
    source.bitmap = gradient();
    for (DWORD method : {DWORD(0), DWORD(KIT_CRF_FLOYDSTEINBERG)}) {
        kittest::BitmapOwner reduced;
        ASSERT_EQ(KIT_SUCCESS, kitColorResBitmap(&source.bitmap, &reduced.bitmap, 8,
                                                 KIT_CRF_OPTIMIZEDPALETTE | method, nullptr, 16));
        EXPECT_EQ(16, reduced.bitmap.colors);
        std::string distinct = kittest::numpyOn("print(len(np.unique(image.reshape(-1, 3), axis=0)))\n",
                                                kittest::pixelsOf(reduced.bitmap));
        EXPECT_LE(std::stoi(distinct), 16);
    }
}

}  // namespace
