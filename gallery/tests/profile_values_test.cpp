// Settings read from profile text: thumbnail sizes, the background colour,
// and the sizes kept unless both keys read.
#include <gtest/gtest.h>

#include <windows.h>

#include "thumb_list.h"
#include "zylgal/profile_values.h"

// Checks the readers of profile text, first on plain strings and then through a real profile file.
// The number parser reports success and fills its array, while the colour parser has no failure
// result and gives 0 for text it cannot read. The thumbnail sizes live in one shared structure,
// which the last test empties before and after use.
TEST(ProfileValues, ThreeNumbers) {
    // Spaces or commas may separate the numbers, but there must be exactly three, above 0 and
    // within the range of int.
    const struct {
        const char* text;
        bool read;
        int first;
    } cases[] = {{"104 152 200", true, 104}, {"90,140,190", true, 90}, {" 1 2 3 ", true, 1},
                 {"104 152", false, 0},      {"104 152 200 9", false, 0}, {"104 x 200", false, 0},
                 {"0 10 20", false, 0},      {"", false, 0},             {"99999999999 1 2", false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        int out[3] = {-1, -1, -1};
        EXPECT_EQ(zylgal::parseThreeNumbers(c.text, out), c.read);
        EXPECT_EQ(out[0], c.read ? c.first : -1) << "unchanged when not read";
    }
}

TEST(ProfileValues, Colours) {
    EXPECT_EQ(zylgal::parseColour("FF0000"), 0xFF0000u) << "blue: the value is BGR";
    EXPECT_EQ(zylgal::parseColour("0"), 0u);
    EXPECT_EQ(zylgal::parseColour(""), 0u);
    EXPECT_EQ(zylgal::parseColour("zz"), 0u);
}

TEST(ProfileValues, ThumbnailSizesNeedBothKeys) {
    zylgal::thumbSizes() = {};
    WritePrivateProfileString("ImageManager", "MiniXL", "90 140 190", "orvantix.ini");
    zylgal::readThumbSizes();
    EXPECT_EQ(zylgal::thumbSizes().widths[0], 104) << "MiniYL missing: the built-in sizes stay";
    WritePrivateProfileString("ImageManager", "MiniYL", "60 100 140", "orvantix.ini");
    // With both keys present, a second read replaces the built-in sizes.
    zylgal::readThumbSizes();
    EXPECT_EQ(zylgal::thumbSizes().widths[0], 90);
    EXPECT_EQ(zylgal::thumbSizes().heights[2], 140);
    zylgal::thumbSizes() = {};
}
