// Colour reduction onto a palette maps every colour to its nearest entry,
// as numpy finds it: the least squared distance in red, green and blue,
// the lowest index among equally near entries (numpy's argmin).
#include "kit_images.h"

#include <orvtest/orvtest.h>
#include <win/gdi.h>

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

// Every grey level, then 10,000 random colours, in one row of R, G, B.
std::vector<uint8_t> sampleColours()
{
    // The result holds 10,256 colours in 30,768 bytes. The grey levels come first, so indexes 0 to
    // 255 in a failure message are the greys themselves.
    std::vector<uint8_t> rgb;
    for (int level = 0; level < 256; ++level)
        rgb.insert(rgb.end(), 3, uint8_t(level));
    // The constant seed keeps the sample the same from run to run, so a reported colour index can
    // be looked up again.
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> channel(0, 255);
    for (int i = 0; i < 3 * 10000; ++i)
        rgb.push_back(uint8_t(channel(random)));
    return rgb;
}

KITBITMAP bitmapOf(const std::vector<uint8_t>& rgb)
{
    // The bitmap is a single row, so no row padding falls between pixels and the colours can be
    // copied in one block. KIT_ORDER_RGB matches the byte order of the sample, and the caller owns
    // the result.
    KITBITMAP b{};
    int width = int(rgb.size() / 3);
    EXPECT_EQ(KIT_SUCCESS, kitCreateBitmap(&b, KIT_MEMORY_CONVENTIONAL, width, 1, 24, KIT_ORDER_RGB, nullptr,
                                           KIT_TOP_LEFT));
    std::copy(rgb.begin(), rgb.end(), b.data);
    return b;
}

// numpy's nearest entry of each colour.
std::vector<uint8_t> nearestByNumpy(const std::vector<uint8_t>& rgb, const KITBITMAP& reduced)
{
    // Only the entries in use are passed on. Unused ones would take part in the search and could
    // win with an index that the reduced bitmap does not offer.
    std::string palette;
    for (int i = 0; i < reduced.colors; ++i)
        palette += {char(reduced.palette[i].rgbRed), char(reduced.palette[i].rgbGreen),
                    char(reduced.palette[i].rgbBlue)};
    auto colours = orvtest::tempDir() / "colours.rgb";
    auto entries = orvtest::tempDir() / "palette.rgb";
    orvtest::writeFile(colours, std::string(rgb.begin(), rgb.end()));
    orvtest::writeFile(entries, palette);
    // The script subtracts every palette entry from every colour at once by broadcasting. The
    // int64 conversion matters, as uint8 differences would wrap: 10 - 20 would become 246. Indexes
    // go out as one byte per colour, which is enough for palettes of up to 256 entries.
    orvtest::ToolResult r = orvtest::runTool(
        orvtest::kPython,
        {"-c",
         "import sys\nimport numpy as np\n"
         "colours = np.fromfile(sys.argv[1], np.uint8).reshape(-1, 3).astype(np.int64)\n"
         "palette = np.fromfile(sys.argv[2], np.uint8).reshape(-1, 3).astype(np.int64)\n"
         "distance = ((colours[:, None, :] - palette[None, :, :]) ** 2).sum(axis=2)\n"
         "sys.stdout.buffer.write(distance.argmin(axis=1).astype(np.uint8).tobytes())\n",
         colours.string(), entries.string()});
    // ASSERT_EQ cannot be used in a function that returns a value, so a failed script is recorded
    // here and the caller's size comparison stops the test if the answer is short.
    EXPECT_EQ(0, r.exitCode) << r.err;
    return std::vector<uint8_t>(r.out.begin(), r.out.end());
}

std::vector<RGBQUAD> systemPalette()
{
    HDC screen = CreateCompatibleDC(nullptr);
    PALETTEENTRY entries[256] = {};
    EXPECT_EQ(256u, GetSystemPaletteEntries(screen, 0, 256, entries));
    DeleteDC(screen);
    // PALETTEENTRY starts with red and RGBQUAD with blue, so the fields are reordered one by one
    // rather than copied as a block.
    std::vector<RGBQUAD> palette;
    for (const PALETTEENTRY& e : entries)
        palette.push_back(RGBQUAD{e.peBlue, e.peGreen, e.peRed, 0});
    return palette;
}

TEST(KitInterop, ColourReductionMapsEachColourToTheNearestEntryAsNumpyDoes)
{
    const std::vector<uint8_t> rgb = sampleColours();
    const std::vector<RGBQUAD> system = systemPalette();
    struct Case {
        const char* palette;
        DWORD flags;
        const RGBQUAD* given;
        int colors;
        int entries;  // of the reduced bitmap's palette
    };
    // Only the user palette case supplies its own entries. Its repeated colours produce exact
    // ties, which test that the lowest index wins.
    const Case cases[] = {
        {"web (the fixed cube)", KIT_CRF_FIXEDPALETTE, nullptr, 0, 216},
        {"the 20 static system colours", KIT_CRF_SYSTEMPALETTE, nullptr, 0, 20},
        {"user's: the system palette, with repeated entries", KIT_CRF_USERPALETTE, system.data(),
         int(system.size()), 256},
        {"optimised from the colours", KIT_CRF_OPTIMIZEDPALETTE, nullptr, 0, 256},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.palette);
        // Declared inside the loop so that both bitmaps are freed before the next case begins.
        kittest::BitmapOwner source, reduced;
        source.bitmap = bitmapOf(rgb);
        ASSERT_EQ(KIT_SUCCESS, kitColorResBitmap(&source.bitmap, &reduced.bitmap, 8, c.flags, c.given, c.colors));
        ASSERT_EQ(c.entries, reduced.bitmap.colors);
        // At 8 bits a pixel is one byte, so the first width bytes of the single row are the
        // palette indexes, without any padding that follows.
        std::vector<uint8_t> ours(reduced.bitmap.data, reduced.bitmap.data + rgb.size() / 3);
        // numpy searches the palette the kit produced, so this judges the mapping of colours and
        // not the choice of palette.
        std::vector<uint8_t> theirs = nearestByNumpy(rgb, reduced.bitmap);
        ASSERT_EQ(ours.size(), theirs.size());
        int differing = 0;
        // The count goes up for each mismatch, but only the first five are described, which keeps
        // a wholly wrong result readable.
        for (size_t i = 0; i < ours.size(); ++i)
            if (ours[i] != theirs[i] && ++differing <= 5)
                ADD_FAILURE() << "colour " << i << " (" << int(rgb[3 * i]) << ", " << int(rgb[3 * i + 1]) << ", "
                              << int(rgb[3 * i + 2]) << "): entry " << int(ours[i]) << ", numpy " << int(theirs[i]);
        EXPECT_EQ(0, differing);
    }
}

TEST(KitInterop, WebPaletteIsTheCubeOfLevels0To255BySteps51)
{
    kittest::BitmapOwner source, reduced;
    source.bitmap = bitmapOf(sampleColours());
    ASSERT_EQ(KIT_SUCCESS, kitColorResBitmap(&source.bitmap, &reduced.bitmap, 8, KIT_CRF_FIXEDPALETTE, nullptr, 0));
    ASSERT_EQ(216, reduced.bitmap.colors);
    // The remainders add up to 0 only if all three are 0, so each channel is one of the six
    // multiples of 51. Six levels in three channels allow 6 × 6 × 6 = 216 colours, so 216 distinct
    // entries mean that the whole cube is present.
    std::set<int> colours;
    for (int i = 0; i < 216; ++i) {
        const RGBQUAD& e = reduced.bitmap.palette[i];
        EXPECT_EQ(0, e.rgbRed % 51 + e.rgbGreen % 51 + e.rgbBlue % 51) << "entry " << i;
        colours.insert(e.rgbRed << 16 | e.rgbGreen << 8 | e.rgbBlue);
    }
    EXPECT_EQ(216u, colours.size());
    // A user palette with a count but no entries must be refused.
    EXPECT_EQ(KIT_ERR_BAD_PARAMETER,
              kitColorResBitmap(&source.bitmap, &reduced.bitmap, 8, KIT_CRF_USERPALETTE, nullptr, 16));
}

}  // namespace
