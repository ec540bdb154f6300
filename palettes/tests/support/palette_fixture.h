#pragma once
// A palette manager set up for one test, on a true-colour screen or on the
// 256-colour palette device, and the palettes' expected tables written out
// level by level.
#include <windows.h>
#include <win/palette_display.h>
#include <zylpal/palette.h>

#include <afx/gdi.h>
#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace paltest {

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};

// Greys, then the cube by the listed levels (green outermost, blue
// innermost), then black up to entry 235.
inline std::vector<Rgb> expectedColours(const std::vector<int>& greys, const std::vector<int>& red,
                                        const std::vector<int>& green, const std::vector<int>& blue) {
    std::vector<Rgb> out;
    for (int v : greys) out.push_back({v, v, v});
    for (int g : green)
        for (int r : red)
            for (int b : blue) out.push_back({r, g, b});
    while (out.size() < 236) out.push_back({0, 0, 0});
    return out;
}

inline std::vector<int> evenGreys(int count, int step) {
    std::vector<int> out;
    for (int i = 0; i < count; ++i) out.push_back(i * step);
    return out;
}

inline std::vector<Rgb> expectedFULL() {
    return expectedColours(evenGreys(128, 2), {0, 63, 127, 191, 255}, {0, 63, 127, 191, 255}, {0, 85, 170, 255});
}
inline std::vector<Rgb> expectedTILE() {
    return expectedColours(evenGreys(32, 8), {0, 51, 102, 153, 204, 255}, {0, 51, 102, 153, 204, 255},
                           {0, 63, 127, 191, 255});
}
inline std::vector<Rgb> expectedLIVE() {
    std::vector<int> greys;
    const std::vector<int> skipped{23, 46, 69, 93, 116, 139, 162, 186, 209, 232};
    for (int v = 0; v <= 254; ++v)
        if (std::find(skipped.begin(), skipped.end(), v) == skipped.end()) greys.push_back(v);
    return expectedColours(greys, {}, {}, {});
}

inline std::vector<PALETTEENTRY> entriesOf(HPALETTE palette) {
    std::vector<PALETTEENTRY> out(GetPaletteEntries(palette, 0, 0, nullptr));
    GetPaletteEntries(palette, 0, UINT(out.size()), out.data());
    return out;
}

class PaletteManagerTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(palInitPalette()); }
    void TearDown() override {
        palExitPalette();
        winSetPaletteDisplay(FALSE);
    }
    // Makes the screen a palette device and lets the manager see it.
    void usePaletteDisplay() {
        winSetPaletteDisplay(TRUE);
        EXPECT_FALSE(palCheckDisplayBitsPerPixel());
    }
};

}  // namespace paltest
