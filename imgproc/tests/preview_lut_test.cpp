// The threshold preview on the display table and the 16-bit display map.
#include "imgproc_fixture.h"
#include "preview_lut.h"

#include <kpx/display.h>
#include <kpx/kpx.h>
#include <kpx/lut.h>

#include <array>
#include <cmath>
#include <vector>

namespace {

using imgproctest::ScopedImage;
using imgproctest::ScopedThreshold;

using Rgb = std::array<BYTE, 3>;

// Previews threshold phases on the display table and reads the table back to compare colours entry
// by entry. Each display test first switches table animation on through a guard object, then calls
// thrShowPhasesInLut with a mode and fetches the result here as 256 triples. The last test skips
// the display and checks the list of ranges alone. Colours are given with red in the low byte, so
// 0x0000FF reads back as 255, 0, 0.
std::vector<Rgb> displayTable()
{
    std::vector<BYTE> raw(768);
    EXPECT_EQ(dspGetDisplayLUT(0, 256, raw.data()), 256);
    std::vector<Rgb> out;
    for (int e = 0; e < 256; ++e)
        out.push_back({raw[size_t(3 * e)], raw[size_t(3 * e + 1)], raw[size_t(3 * e + 2)]});
    return out;
}

Rgb grey(int v)
{
    return {BYTE(v), BYTE(v), BYTE(v)};
}

// Restores the earlier animation setting on leaving the test, even after a failed ASSERT. Declared
// first in each test, it is destroyed last.
struct Animation {
    Animation() { previous = dspSetAnimateLUTEx(TRUE, 256); }
    ~Animation() { dspSetAnimateLUT(previous); }
    BOOL previous;
};

TEST(PreviewLut, EightBitModes)
{
    Animation animation;
    ScopedImage image(imgAlloc(4, 4, 1));
    ScopedThreshold h(cthrCreate(3, 1));
    thrSetPhase(h, 0, 10, 20, 0x0000FF, nullptr);
    thrSetPhase(h, 1, 15, 30, 0xFF0000, nullptr);
    thrSetPhase(h, 2, 100, 110, 0x00FF00, nullptr);
    cthrSetPhaseType(h, 2, 0);
    THR_EDITPHASE edited{1, 0xFF0000, 15, 30};

    ASSERT_TRUE(imgproc::thrShowPhasesInLut(image, h, &edited, 1, nullptr, nullptr, imgproc::kPreviewAll));
    std::vector<Rgb> t = displayTable();
    for (int e = 0; e < 256; ++e) {
        // Phases 0 and 1 overlap from 15 to 20 and the edited one wins there, leaving 10 to 14 for
        // phase 0. The inactive phase at 100 to 110 stays grey.
        Rgb want = e >= 15 && e <= 30 ? Rgb{0, 0, 255} : e >= 10 && e < 15 ? Rgb{255, 0, 0} : grey(e);
        EXPECT_EQ(t[size_t(e)], want) << "entry " << e;
    }

    ASSERT_TRUE(imgproc::thrShowPhasesInLut(image, h, &edited, 1, nullptr, nullptr, imgproc::kPreviewInverse));
    t = displayTable();
    // Inverse mode paints what lies outside the active phases. Entry 105 lies only in the inactive
    // phase, so it counts as outside.
    EXPECT_EQ(t[5], (Rgb{255, 0, 0}));
    EXPECT_EQ(t[12], grey(12));
    EXPECT_EQ(t[30], grey(30));
    EXPECT_EQ(t[105], (Rgb{255, 0, 0})) << "an inactive phase is never shown";

    ASSERT_TRUE(imgproc::thrShowPhasesInLut(image, h, &edited, 1, nullptr, nullptr, imgproc::kPreviewEdited));
    t = displayTable();
    EXPECT_EQ(t[12], grey(12)) << "only the edited phase";
    EXPECT_EQ(t[20], (Rgb{0, 0, 255}));

    std::vector<BYTE> own(768);
    // A pattern unlike any grey ramp, with entry 1 holding 21, 28, 35, so a table rebuilt as grey
    // would not match.
    for (size_t i = 0; i < own.size(); ++i)
        own[i] = BYTE(i * 7);
    ASSERT_TRUE(imgproc::thrShowPhasesInLut(image, h, &edited, 1, own.data(), nullptr, imgproc::kPreviewNone));
    std::vector<BYTE> raw(768);
    dspGetDisplayLUT(0, 256, raw.data());
    EXPECT_EQ(raw, own) << "mode 0 keeps the image's own table";
}

TEST(PreviewLut, PseudoColourRamp)
{
    Animation animation;
    ScopedImage image(imgAlloc(4, 4, 1));
    ScopedThreshold h(thrCreate(0, 255));
    THR_EDITPHASE edited{1, 255, 0, 255};
    ASSERT_TRUE(imgproc::thrShowPhasesInLut(image, h, &edited, 0, nullptr, nullptr,
                                            imgproc::kPreviewEdited | imgproc::kPreviewPseudo));
    std::vector<Rgb> t = displayTable();
    // The expected values fit a ramp in two halves: up to entry 127 green is 128 + e and blue 128
    // - e, then green stays 255 and red is 2 * (e - 128), reaching 254 at the end.
    EXPECT_EQ(t[0], (Rgb{0, 128, 128}));
    EXPECT_EQ(t[127], (Rgb{0, 255, 1}));
    EXPECT_EQ(t[128], (Rgb{0, 255, 0}));
    EXPECT_EQ(t[255], (Rgb{254, 255, 0}));
}

TEST(PreviewLut, SixteenBitReservedEntries)
{
    Animation animation;
    ScopedImage image(imgAlloc(4, 4, 2));
    // One display entry for each 16-bit value, here its high byte: 1000 maps to 3 and 40000 to
    // 156.
    std::vector<BYTE> saved(65536);
    for (size_t v = 0; v < saved.size(); ++v)
        saved[v] = BYTE(v >> 8);
    ScopedThreshold h(cthrCreate(2, 1));
    thrSetPhase(h, 0, 1000, 2000, 0x0000FF, nullptr);
    thrSetPhase(h, 1, 40000, 50000, 0x00FF00, nullptr);
    ASSERT_TRUE(imgproc::thrShowPhasesInLut(image, h, nullptr, -1, nullptr, saved.data(), imgproc::kPreviewAll));
    std::vector<Rgb> t = displayTable();
    // Two phases reserve entries 0 and 1, filled from the back, and the grey ramp is squeezed into
    // 2 to 255.
    EXPECT_EQ(t[1], (Rgb{255, 0, 0})) << "the first record takes the last reserved entry";
    EXPECT_EQ(t[0], (Rgb{0, 255, 0}));
    EXPECT_EQ(t[2], grey(0)) << "the grey image from entry 2";
    EXPECT_EQ(t[255], grey(255));
    const BYTE* map = dspSetMapLut16(nullptr, 0);
    ASSERT_NE(map, nullptr);
}

TEST(PreviewLut, RangesSkipInactivePhasesAndNaN)
{
    ScopedThreshold h(cthrCreate(3, 1));
    thrSetPhase(h, 0, 5, 6, -1, nullptr);
    cthrSetPhaseType(h, 1, 0);
    // The upper bound of 1e9 must be cut to 65535. Phase 1 is inactive, so only the edited phase 2
    // and phase 0 remain.
    THR_EDITPHASE edited{1, 7, NAN, 1e9};
    std::vector<THR_LUTRANGE> r = imgproc::previewRanges(h, &edited, 2, imgproc::kPreviewAll);
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].first, 0) << "the edited phase first, its NaN bound as 0";
    EXPECT_EQ(r[0].last, 65535);
    EXPECT_EQ(r[1].first, 5);
    EXPECT_TRUE(imgproc::previewRanges(h, &edited, 2, imgproc::kPreviewNone).empty());
}

}  // namespace
