// Spike and overflow removal: silent runs compared with a model of the
// marking and replacement walks written in Python with numpy
// (spike_model.py), the direction table, values that would never end, the
// settings in the profile, and the "Remove Spikes" dialog driven as a user
// drives it.
#include <kpx/buffers.h>
#include <kpx/regions.h>
#include <pixutil/spikes.h>
#include <win/modal_answers.h>
#include <windows.h>
#include <zylbase/image_properties.h>
#include <zylutil/profile.h>

#include "image_fixtures.h"
#include "spike_core.h"
#include "spike_dialog.h"
#include "spike_settings.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using pixtest::makeImage;
using pixtest::pixelsOf;

// Stands in region.left for "no region", so a case that leaves region out runs on the bare buffer
// number. The other three members of the rectangle are then ignored.
constexpr int kWholeImage = -1;

// The order of the members matters, because the cases fill them by position: lower, upper and
// angle come first here, while bmpxRemoveSpikes takes width, depth and step before them.
struct SpikeRun {
    int lower, upper, angle, width, depth, step, flags;
};

// One case feeds two runs: makeImage calls pixel to build the buffer, and model() calls it again
// to write the JSON. The function must therefore give the same value each time for the same x and
// y. The region's corners are inclusive.
struct SpikeCase {
    const char* name;
    int width, height, pixelSize;
    std::function<DWORD(int, int)> pixel;
    SpikeRun run;
    RECT region{kWholeImage, 0, 0, 0};
    bool escape = false;
};

// The first matching speck wins, so a point listed twice keeps its earlier value. The background
// is passed in already computed, which lets a caller put specks on a slope as well as on a flat
// image.
DWORD flatWith(int x, int y, DWORD background, std::vector<std::pair<POINT, DWORD>> specks) {
    for (const auto& [at, value] : specks)
        if (at.x == x && at.y == y) return value;
    return background;
}

// Blue is the low byte and red the third: rgb(255, 100, 90) gives 0xFF645A. The pixels read back
// and the model's numbers are compared in this packing.
DWORD rgb(DWORD red, DWORD green, DWORD blue) { return blue | green << 8 | red << 16; }

// Pixels run row by row, so the pixel at x, y has the index y * width + x. Results of the library
// and of the model share this form and can be compared directly.
struct Outcome {
    int result = -1;
    std::vector<DWORD> pixels;
};

class Spikes : public pixtest::Buffers {
protected:
    WORD source(const SpikeCase& c) {
        const int kind = c.pixelSize == 3 ? KPX_TYPE_RGB : KPX_TYPE_MONO;
        return makeImage(c.width, c.height, c.pixelSize, kind, c.pixel);
    }

    // Performs one silent run and hands back its result and the destination's pixels. Both buffers
    // are freed here, so the many cases do not pile up buffers; the pixels have to be copied out
    // before that.
    Outcome removeSpikes(const SpikeCase& c) {
        const WORD image = source(c);
        // Differs from every case's source in size, so a run that leaves the destination alone
        // also shows up in the compared pixels.
        const WORD destination = imgAlloc(4, 4, 1);
        WORD reference = image;
        // A region travels in the same WORD as the buffer number, joined by OR. The plain number
        // stays in image, which is what imgFree gets.
        if (c.region.left != kWholeImage)
            reference |= pixtest::region(c.region.left, c.region.top, c.region.right, c.region.bottom);
        // The function takes the addresses of its settings, and the case is const, so it works on
        // a copy.
        SpikeRun r = c.run;
        // The key counts as held for the whole run and is released straight after it; left down,
        // it would also stop the cases that follow.
        if (c.escape) winSetKeyDown(VK_ESCAPE, true);
        Outcome outcome;
        outcome.result = bmpxRemoveSpikes(reference, destination, &r.width, &r.depth, &r.step, &r.lower, &r.upper,
                                          &r.angle, &r.flags);
        if (c.escape) winSetKeyDown(VK_ESCAPE, false);
        outcome.pixels = pixelsOf(destination);
        imgFree(destination);
        imgFree(image);
        return outcome;
    }

    // The model's results of every case, in one run of Python.
    static std::vector<Outcome> model(const std::vector<SpikeCase>& cases) {
        std::ostringstream json;
        json << "[";
        for (size_t i = 0; i < cases.size(); ++i) {
            const SpikeCase& c = cases[i];
            // A case without a region is sent as the full rectangle with inclusive corners: a 20
            // by 16 image becomes 0, 0, 19, 15. The model thus needs no rule of its own for a
            // missing region.
            const RECT r = c.region.left == kWholeImage ? RECT{0, 0, c.width - 1, c.height - 1} : c.region;
            json << (i ? "," : "") << "{\"pixelSize\":" << c.pixelSize << ",\"region\":[" << r.left << ","
                 << r.top << "," << r.right << "," << r.bottom << "],\"lower\":" << c.run.lower
                 << ",\"upper\":" << c.run.upper << ",\"angle\":" << c.run.angle << ",\"width\":" << c.run.width
                 << ",\"depth\":" << c.run.depth << ",\"step\":" << c.run.step << ",\"flags\":" << c.run.flags
                 << ",\"escape\":" << (c.escape ? "true" : "false") << ",\"pixels\":[";
            // Pixels go out as an array of rows, with an RGB pixel as one packed number. The
            // model's answer comes back flat, the rows joined on one line.
            for (int y = 0; y < c.height; ++y) {
                json << (y ? ",[" : "[");
                for (int x = 0; x < c.width; ++x) json << (x ? "," : "") << c.pixel(x, y);
                json << "]";
            }
            json << "]}";
        }
        json << "]";
        const orvtest::ToolResult run = orvtest::runTool(
            orvtest::kPython, {(orvtest::sourceDir() / "pixutil/tests/spike_model.py").string()}, json.str());
        // Does not stop the function, so a failed script can yield too few lines. The caller
        // compares the number of outcomes with the number of cases before it indexes them.
        EXPECT_EQ(run.exitCode, 0) << run.err;
        std::vector<Outcome> outcomes;
        std::istringstream text(run.out);
        // Each line answers one case: the result first, then the pixels up to the line's end.
        // Nothing names the case, so the lines must keep the order of the input.
        for (std::string line; std::getline(text, line);) {
            std::istringstream items(line);
            Outcome o;
            items >> o.result;
            for (DWORD v = 0; items >> v;) o.pixels.push_back(v);
            outcomes.push_back(o);
        }
        return outcomes;
    }
};

// A gradient that no spike test marks at depth 32.
DWORD gentle(int x, int y) { return DWORD(40 + 3 * x + 2 * y); }

}  // namespace

TEST_F(Spikes, SilentRunsFollowTheModelOfTheMarkingAndReplacementWalks) {
    // The flags choose the test: with the detection flag, width, depth and step describe the
    // search for spikes; with the overflow flag, pixels outside lower to upper are marked. The
    // angle belongs to the replacement walks.
    const SpikeRun spikes{0, 255, 15, 2, 32, 45, BMPX_SPIKES_DETECT};
    const SpikeRun overflows{20, 230, 15, 2, 32, 45, BMPX_SPIKES_OVERFLOWS};
    // The checks after the loop pick cases by position (0, 1, 4, 12, 13 and 14), so a new case
    // should go at the end. Several bounds are fitted to the image: gentle on 12 by 10 runs from
    // 40 to 40 + 33 + 18 = 91, exactly the band 40 to 91 that marks nothing.
    const std::vector<SpikeCase> cases = {
        {"bright speck", 20, 16, 1, [](int x, int y) { return flatWith(x, y, 50, {{{9, 7}, 200}}); }, spikes},
        {"dark speck and a bright scratch", 20, 16, 1,
         [](int x, int y) { return y == 4 && x > 3 && x < 12 ? 255 : flatWith(x, y, 180, {{{9, 10}, 20}}); },
         {0, 255, 30, 2, 40, 30, BMPX_SPIKES_DETECT}},
        {"16-bit specks on a slope", 18, 14, 2,
         [](int x, int y) { return flatWith(x, y, DWORD(1000 + 37 * x + 11 * y), {{{5, 5}, 30000}, {{12, 8}, 10}}); },
         {0, 65535, 10, 3, 2000, 30, BMPX_SPIKES_DETECT}},
        {"overflows on a slope", 16, 12, 1,
         [](int x, int y) { return flatWith(x, y, gentle(x, y), {{{3, 3}, 0}, {{10, 6}, 255}, {{11, 6}, 250}}); },
         overflows},
        {"an RGB pixel with one channel out", 12, 10, 3,
         [](int x, int y) {
             // Red alone leaves the band 10 to 240 at this pixel. Elsewhere red stays at 115 or
             // below and blue at 108 or below, so no other pixel is marked.
             return x == 6 && y == 4 ? rgb(255, 100, 90) : rgb(DWORD(60 + 5 * x), 100, DWORD(90 + 2 * y));
         },
         {10, 240, 15, 2, 32, 45, BMPX_SPIKES_OVERFLOWS}},
        {"RGB specks in one channel each", 14, 12, 3,
         [](int x, int y) {
             // The first speck differs from its surroundings in red alone, the second in blue
             // alone, so a spike test that looked at a single channel would miss one of them.
             if (x == 4 && y == 5) return rgb(250, 80, 80);
             if (x == 9 && y == 7) return rgb(80, 80, 5);
             return rgb(80, 80, 80);
         },
         {0, 255, 20, 2, 32, 45, BMPX_SPIKES_DETECT | BMPX_SPIKES_OVERFLOWS}},
        {"a region: specks outside it stay", 20, 16, 1,
         [](int x, int y) { return flatWith(x, y, 60, {{{5, 5}, 220}, {{17, 2}, 220}, {{1, 14}, 0}}); },
         {0, 255, 15, 2, 32, 45, BMPX_SPIKES_DETECT}, RECT{3, 2, 14, 11}},
        {"width 0 finds no spike", 12, 10, 1, [](int x, int y) { return flatWith(x, y, 50, {{{5, 5}, 250}}); },
         {0, 255, 15, 0, 32, 45, BMPX_SPIKES_DETECT}},
        {"width 1 looks along four directions however fine the step", 12, 10, 1,
         [](int x, int y) { return flatWith(x, y, 50, {{{5, 5}, 250}, {{6, 6}, 250}}); },
         {0, 255, 15, 1, 32, 10, BMPX_SPIKES_DETECT}},
        {"a step of 180 looks along rows only", 12, 10, 1,
         [](int x, int y) { return x == 5 || (x == 8 && y == 3) ? 250 : 50; }, {0, 255, 15, 2, 32, 180, 2}},
        {"a plateau with a brighter neighbour", 14, 12, 1,
         [](int x, int y) {
             // The bright pixel is the centre of a 3 by 3 plateau, so with width 1 its neighbours
             // all have 200. It stands 55 above them, while the plateau itself stands 160 above
             // the background.
             if (x == 6 && y == 6) return DWORD(255);
             return x >= 5 && x <= 7 && y >= 5 && y <= 7 ? DWORD(200) : DWORD(40);
         },
         {0, 255, 45, 1, 32, 45, BMPX_SPIKES_DETECT}},
        {"the band of the whole range marks nothing", 12, 10, 1, gentle, {40, 91, 15, 2, 32, 45, 4}},
        {"marked up to the region's border: the fallback", 12, 10, 1,
         [](int x, int y) { return x < 3 ? DWORD(70) : DWORD(200 + y); }, {0, 100, 15, 2, 32, 45, 4},
         RECT{0, 2, 11, 7}},
        {"everything marked: 0", 8, 6, 1, gentle, {200, 210, 45, 2, 32, 45, 4}, RECT{1, 1, 6, 4}},
        {"Escape during the spike test", 12, 10, 1, [](int x, int y) { return flatWith(x, y, 50, {{{5, 5}, 250}}); },
         spikes, {kWholeImage, 0, 0, 0}, true},
        {"Escape during the replacement", 12, 10, 1, [](int x, int y) { return flatWith(x, y, 50, {{{5, 5}, 0}}); },
         overflows, {kWholeImage, 0, 0, 0}, true},
        {"no detection flag", 12, 10, 1, [](int x, int y) { return flatWith(x, y, 50, {{{5, 5}, 250}}); },
         {0, 255, 15, 2, 32, 45, 0}},
    };
    const std::vector<Outcome> expected = model(cases);
    // Has to be fatal: the loop below reads expected[i] for every case and would run past the end
    // of a shorter list.
    ASSERT_EQ(expected.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        const Outcome got = removeSpikes(cases[i]);
        EXPECT_EQ(got.result, expected[i].result) << cases[i].name;
        EXPECT_EQ(got.pixels, expected[i].pixels) << cases[i].name;
    }
    // The model is no copy of the source: the specks are gone.
    EXPECT_EQ(expected[0].pixels[7 * 20 + 9], 50u);
    // The dark speck lies at x 9, y 10 of an image 20 wide, hence 10 * 20 + 9. Its surroundings
    // are flat, so the exact background value can be demanded.
    EXPECT_EQ(expected[1].pixels[10 * 20 + 9], 180u);
    // The scratch covers x 4 to 11 of row 4, and x 6 lies within it. The check asks for a changed
    // value and leaves the new one to the comparison with the model.
    EXPECT_NE(expected[1].pixels[4 * 20 + 6], 255u) << "the scratch";
    // The slope at x 6, y 4 gives red 60 + 30 = 90, green 100 and blue 90 + 8 = 98. Blue was 90 in
    // the speck and not out of range, yet it is replaced too, because a marked pixel is replaced
    // as a whole.
    EXPECT_EQ(expected[4].pixels[4 * 12 + 6], rgb(90, 100, 98)) << "all three channels interpolated";
    // Columns 3 and up hold at least 200 and lie above the upper bound 100, so they are marked as
    // far as the region's right border. From x 5 the nearest unmarked pixel in the row is at x 2,
    // with the value 70.
    EXPECT_EQ(expected[12].pixels[3 * 12 + 5], 70u) << "the unmarked column met by the walks to the left";
    // The image holds 40 to 71 and the band is 200 to 210, so no unmarked pixel exists to take a
    // value from. The point x 3, y 2 lies inside the region and becomes 0.
    EXPECT_EQ(expected[13].pixels[2 * 8 + 3], 0u);
    EXPECT_EQ(expected[14].result, 0);
}

// The directions start at 0 degrees and stop before 180, so their number is 180 / step rounded up,
// and at least one: 179.5 gives two, 400 gives one. Width sets the length of each direction's
// list, and width 0 leaves four empty lists at a step of 45.
TEST(SpikeDirections, CountsAndStepsOfTheTable) {
    struct Case {
        int width;
        double step;
        size_t directions;
    } cases[] = {{2, 30, 6}, {2, 45, 4}, {2, 180, 1}, {2, 400, 1}, {2, 1, 180}, {0, 45, 4}, {3, 179.5, 2}};
    for (const Case& c : cases) {
        pixutil::SpikeDirections table;
        ASSERT_TRUE(pixutil::BuildDirectionTable(&table, c.width, c.step)) << c.step;
        EXPECT_EQ(table.size(), c.directions) << c.step;
        for (const auto& steps : table) EXPECT_EQ(steps.size(), size_t(c.width)) << c.step;
    }
    pixutil::SpikeDirections table;
    ASSERT_TRUE(pixutil::BuildDirectionTable(&table, 3, 45));
    // Turns the offsets into plain pairs so that a direction can be compared as one list, order
    // included: the nearest step comes first.
    const auto pairs = [](const std::vector<pixutil::SpikeOffset>& steps) {
        std::vector<std::pair<int, int>> out;
        for (const auto& s : steps) out.emplace_back(s.dx, s.dy);
        return out;
    };
    using P = std::vector<std::pair<int, int>>;
    EXPECT_EQ(pairs(table[0]), (P{{1, 0}, {2, 0}, {3, 0}}));
    // Steps count along the axes and not by distance: the third diagonal step is (3, 3), while a
    // point at distance 3 would round to (2, 2).
    EXPECT_EQ(pairs(table[1]), (P{{1, 1}, {2, 2}, {3, 3}}));
    EXPECT_EQ(pairs(table[2]), (P{{0, 1}, {0, 2}, {0, 3}}));
    EXPECT_EQ(pairs(table[3]), (P{{-1, 1}, {-2, 2}, {-3, 3}}));
    // Adding 0 or a negative step never reaches 180, so the table would grow without end. The
    // builder has to report failure instead.
    for (double endless : {0.0, -15.0}) EXPECT_FALSE(pixutil::BuildDirectionTable(&table, 2, endless)) << endless;
}

// A step of 0 matters just when the spike test runs, and an increment of 0 when pixels are
// replaced. The last case proves the first half: step 0 with the overflow flag alone is accepted
// and returns 1.
TEST_F(Spikes, EndlessValuesAreRefusedAtOnceWithTheDestinationUntouched) {
    struct Case {
        const char* name;
        int step, angle, flags, result;
    } cases[] = {
        {"detection step 0", 0, 15, BMPX_SPIKES_DETECT, 0},
        {"detection step below 0", -30, 15, BMPX_SPIKES_DETECT | BMPX_SPIKES_OVERFLOWS, 0},
        {"angle increment 0", 45, 0, BMPX_SPIKES_OVERFLOWS, 0},
        {"a step of 0 without the spike test is not used", 0, 15, BMPX_SPIKES_OVERFLOWS, 1},
    };
    const WORD image = makeImage(12, 10, 1, KPX_TYPE_MONO, gentle);
    for (const Case& c : cases) {
        // A new buffer for each case, since the width check below tells a refused run (still 4)
        // from a finished one (12, the source's width). A buffer used twice would carry the
        // earlier size over.
        const WORD destination = imgAlloc(4, 4, 1);
        int width = 2, depth = 32, step = c.step, lower = 0, upper = 255, angle = c.angle, flags = c.flags;
        EXPECT_EQ(bmpxRemoveSpikes(image, destination, &width, &depth, &step, &lower, &upper, &angle, &flags),
                  c.result)
            << c.name;
        WORD w = 0;
        bmpGetDimension(destination, &w, nullptr);
        EXPECT_EQ(w, c.result ? 12 : 4) << c.name;
        imgFree(destination);
    }
    // The same values from the profile, where no caller gives them.
    const WORD destination = imgAlloc(4, 4, 1);
    // The fields are flags, width, depth, step, lower, upper, angle increment and preview. The
    // fourth is the 0 under test, and the null pointers below let the profile supply it.
    appWriteProfileString("System", "DustAndScratches", "2,2,32,0,0,255,15,0", 1);
    int flags = BMPX_SPIKES_DETECT;
    EXPECT_EQ(bmpxRemoveSpikes(image, destination, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &flags), 0);
    // Now the step is a valid 45 and the increment is 0, so the refusal can come from the
    // increment alone. The -1 passed to bmpxAntiSpike means "keep the profile's value".
    appWriteProfileString("System", "DustAndScratches", "4,2,32,45,0,255,0,0", 1);
    EXPECT_EQ(bmpxAntiSpike(image, destination, 0, 255, -1), 0) << "the angle increment kept from the profile";
    WORD w = 0;
    bmpGetDimension(destination, &w, nullptr);
    EXPECT_EQ(w, 4);
}

// A result of 0 does not imply an untouched destination: without a detection flag the source is
// still copied into it, unlike in the refusals for endless values.
TEST_F(Spikes, TheSilentRunReturnsWhatTheProcessingReturned) {
    const WORD image = makeImage(12, 10, 1, KPX_TYPE_MONO, [](int x, int y) { return flatWith(x, y, 50, {{{5, 5}, 250}}); });
    const WORD destination = imgAlloc(4, 4, 1);
    int width = 2, depth = 32, step = 45, lower = 0, upper = 255, angle = 15, none = 0;
    EXPECT_EQ(bmpxRemoveSpikes(image, destination, &width, &depth, &step, &lower, &upper, &angle, &none), 0)
        << "no detection flag";
    EXPECT_EQ(pixelsOf(destination), pixelsOf(image)) << "the copy of the source";
    int spikes = BMPX_SPIKES_DETECT;
    winSetKeyDown(VK_ESCAPE, true);
    EXPECT_EQ(bmpxRemoveSpikes(image, destination, &width, &depth, &step, &lower, &upper, &angle, &spikes), 0)
        << "Escape";
    winSetKeyDown(VK_ESCAPE, false);
    // The same call with the key up gives 1, which shows that the 0 before it came from Escape and
    // not from the settings.
    EXPECT_EQ(bmpxRemoveSpikes(image, destination, &width, &depth, &step, &lower, &upper, &angle, &spikes), 1);
    // The destination has been written several times by now, and its instance is still the
    // source's plus one: it is set from the source and not counted up on each run.
    EXPECT_EQ(imgGetInstance(destination), imgGetInstance(image) + 1);
}

TEST_F(Spikes, NothingIsDoneForAProtectedDestinationOrAnUnhandledSource) {
    // Valid as a source, so that in the last call the protection is the sole reason to refuse.
    const WORD image = makeImage(8, 6, 1, KPX_TYPE_MONO, gentle);
    const WORD destination = imgAlloc(4, 4, 1);
    int flags = BMPX_SPIKES_OVERFLOWS;
    EXPECT_EQ(bmpxRemoveSpikes(200, destination, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &flags), 0)
        << "an empty source";
    const WORD fft = imgAlloc(8, 6, 4);
    EXPECT_EQ(bmpxRemoveSpikes(fft, destination, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &flags), 0)
        << "four bytes a pixel";
    imgSetProtection(destination, TRUE);
    EXPECT_EQ(bmpxRemoveSpikes(image, destination, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &flags), 0)
        << "a protected destination";
    // Lifted before the buffer is read, so the protection does not outlast the call it was set
    // for.
    imgSetProtection(destination, FALSE);
    WORD w = 0;
    bmpGetDimension(destination, &w, nullptr);
    // One look covers the three refusals: a copy of the fft buffer or of the image would have made
    // the destination 8 wide.
    EXPECT_EQ(w, 4);
}

TEST_F(Spikes, SourceAndDestinationMayBeOneBuffer) {
    const auto pixel = [](int x, int y) { return flatWith(x, y, 50, {{{5, 5}, 250}}); };
    const WORD image = makeImage(12, 10, 1, KPX_TYPE_MONO, pixel);
    const WORD elsewhere = imgAlloc(4, 4, 1);
    int width = 2, depth = 32, step = 45, lower = 0, upper = 255, angle = 15, flags = BMPX_SPIKES_DETECT;
    // Has to come first, because the next call overwrites the source that both runs need. Its
    // result in a separate buffer is the yardstick for the run in place.
    ASSERT_EQ(bmpxRemoveSpikes(image, elsewhere, &width, &depth, &step, &lower, &upper, &angle, &flags), 1);
    ASSERT_EQ(bmpxRemoveSpikes(image, image, &width, &depth, &step, &lower, &upper, &angle, &flags), 1);
    EXPECT_EQ(pixelsOf(image), pixelsOf(elsewhere));
    // Comparing the two runs alone would also pass if neither changed anything, so the speck
    // itself is checked.
    EXPECT_EQ(bmpReadPixel(image, 5, 5, 1), 50u);
}

TEST_F(Spikes, AntiSpikeRemovesOverflowsAloneWithoutTheDialog) {
    // The gradient spans 40 to 97 here, well inside the band 10 to 240. The specks 250 and 3 miss
    // it on either side, so exactly two pixels are overflows.
    const auto pixel = [](int x, int y) { return flatWith(x, y, gentle(x, y), {{{4, 4}, 250}, {{8, 2}, 3}}); };
    const WORD image = makeImage(14, 10, 1, KPX_TYPE_MONO, pixel);
    const WORD anti = imgAlloc(4, 4, 1), removed = imgAlloc(4, 4, 1);
    // Were a dialog opened, this handler would answer it with Cancel, and the expected 1 would not
    // come back.
    winSetModalDialogHandler([](HWND, void*) { return IDCANCEL; }, nullptr);
    EXPECT_EQ(bmpxAntiSpike(image, anti, 10, 240, 15), 1);
    winSetModalDialogHandler(nullptr, nullptr);
    // The silent equivalent: the same band and angle with the overflow flag alone. Since no spike
    // test runs, width, depth and step are just valid fillers.
    int width = 2, depth = 32, step = 45, lower = 10, upper = 240, angle = 15, flags = BMPX_SPIKES_OVERFLOWS;
    EXPECT_EQ(bmpxRemoveSpikes(image, removed, &width, &depth, &step, &lower, &upper, &angle, &flags), 1);
    EXPECT_EQ(pixelsOf(anti), pixelsOf(removed));
    EXPECT_NE(bmpReadPixel(anti, 4, 4, 1), 250u);
    EXPECT_NE(bmpReadPixel(anti, 8, 2, 1), 3u);
}

TEST(SpikeSettings, TheProfileTextAndItsDefaults) {
    pixutil::SpikeParameters values;
    values.flags = 6;
    values.width = 3;
    values.depth = 40;
    values.detectionStep = 30;
    values.lower = 5;
    values.upper = 250;
    values.angleIncrement = 10;
    values.preview = 1;
    EXPECT_EQ(pixutil::FormatSpikeSettings(values), "6,3,40,30,5,250,10,1");
    // Blanks around the commas are accepted, while seven fields, an empty text or a field that is
    // no number are refused.
    struct Case {
        const char* text;
        bool taken;
    } cases[] = {{"7 , 2 , 16 , 45 , 0 , 65535 , 5 , 0", true}, {"7,2,16,45,0,65535,5", false}, {"", false},
                 {"x,2,16,45,0,65535,5,0", false}};
    for (const Case& c : cases) {
        // Starts from known values, so a refused text can be seen to leave them whole: the
        // seven-field text begins with a valid 7, and flags still reads 6 afterwards.
        pixutil::SpikeParameters read = values;
        EXPECT_EQ(pixutil::ParseSpikeSettings(c.text, &read), c.taken) << c.text;
        EXPECT_EQ(pixutil::FormatSpikeSettings(read), c.taken ? "7,2,16,45,0,65535,5,0" : "6,3,40,30,5,250,10,1")
            << c.text;
    }
    pixutil::SpikeParameters defaults = values;
    // The bits add up to 1 + 4 + 8 = 13 and come back as 11 = 8 + 2 + 1: spike detection takes the
    // place of overflow removal, and the other two bits stay.
    defaults.flags = BMPX_SPIKES_DIALOG | BMPX_SPIKES_OVERFLOWS | 8;
    // Relies on an empty profile entry, so it must run before SaveSpikeSettings below.
    EXPECT_FALSE(pixutil::LoadSpikeSettings(&defaults)) << "nothing in the profile";
    EXPECT_EQ(pixutil::FormatSpikeSettings(defaults), "11,1,32,30,0,65535,15,1");
    pixutil::SaveSpikeSettings(values);
    char text[64] = "";
    appGetProfileString("System", "DustAndScratches", "", text, sizeof text, 1);
    EXPECT_STREQ(text, "6,3,40,30,5,250,10,1");
}

TEST(SpikeDialog, ClosingWaitsASecondAfterAPreview) {
    // A last time of 0 means there was no preview yet. The wait ends at exactly 1000 ms: 1999
    // still waits after 1000, 2000 does not. The last two rows cross the wrap of the tick counter:
    // from 0xFFFFFF00 to 200 is 256 + 200 = 456 ms, to 1000 it is 1256 ms.
    struct Case {
        DWORD last, now;
        bool waits;
    } cases[] = {{0, 5, false}, {1000, 1500, true}, {1000, 1999, true}, {1000, 2000, false}, {0xFFFFFF00, 200, true},
                 {0xFFFFFF00, 1000, false}};
    for (const Case& c : cases) EXPECT_EQ(pixutil::WithinPreviewSettling(c.last, c.now), c.waits) << c.last << " " << c.now;
}

namespace {

constexpr int kWidthField = 1391, kAngleCombo = 1426, kOverflowCheck = 1429, kSpikeCheck = 1430,
              kPreviewCheck = 1431, kExecute = 1389;

// What the user does in the dialog before pressing the button. A button
// pressed within a second of a preview is ignored, so it is pressed until
// the dialog ends.
struct DialogScript {
    std::function<void(HWND)> steps;
    int button;
    // Filled by driveDialog with the rows of the angle list, so a test can look at them after the
    // dialog has closed.
    std::vector<std::string> angles{};
};

// Sends just the notification and does not change the state of a check box; callers have to set
// that first.
void click(HWND dialog, int id) {
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

void check(HWND dialog, int id) {
    // The state goes in before the click, so that the dialog's handler finds the box checked when
    // it reads it.
    CheckDlgButton(dialog, id, BST_CHECKED);
    click(dialog, id);
}

void pickAngle(HWND dialog, int row) {
    SendDlgItemMessage(dialog, kAngleCombo, CB_SETCURSEL, WPARAM(row), 0);
    // CB_SETCURSEL by itself does not raise CBN_SELCHANGE, so the notification a real choice would
    // cause is sent by hand.
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(kAngleCombo, CBN_SELCHANGE),
                reinterpret_cast<LPARAM>(GetDlgItem(dialog, kAngleCombo)));
}

// Called in place of the modal loop, with the script as context. It notes the angle list, lets the
// script change the controls, then presses the button until the window is hidden.
int driveDialog(HWND dialog, void* context) {
    auto* script = static_cast<DialogScript*>(context);
    const LRESULT rows = SendDlgItemMessage(dialog, kAngleCombo, CB_GETCOUNT, 0, 0);
    for (LRESULT row = 0; row < rows; ++row) {
        char text[32] = "";
        SendDlgItemMessage(dialog, kAngleCombo, CB_GETLBTEXT, WPARAM(row), reinterpret_cast<LPARAM>(text));
        script->angles.emplace_back(text);
    }
    script->steps(dialog);
    while (IsWindowVisible(dialog)) {
        click(dialog, script->button);
        // SendMessage returns after the dialog has handled the click, so the window's state is
        // already settled here. The pause keeps the wait after a preview from spinning.
        if (IsWindowVisible(dialog)) Sleep(20);
    }
    // Not the dialog's answer: the tests see the pressed button's id come back from
    // bmpxRemoveSpikes.
    return 0;
}

class SpikesDialog : public pixtest::Buffers {
protected:
    void SetUp() override {
        // The background runs from 30 to 56, so the specks set the image's value range, 0 to 250,
        // which the dialog later offers as its band.
        image = makeImage(16, 12, 1, KPX_TYPE_MONO, [](int x, int y) {
            return flatWith(x, y, DWORD(30 + x + y), {{{7, 5}, 240}, {{2, 9}, 250}, {{9, 6}, 0}});
        });
        destination = imgAlloc(4, 4, 1);
    }
    void TearDown() override {
        // The handler holds a pointer to a script that lives in the test body, so it must not stay
        // installed after the test, even one that ended early.
        winSetModalDialogHandler(nullptr, nullptr);
        pixtest::Buffers::TearDown();
    }
    int run(DialogScript& script, WORD source) {
        winSetModalDialogHandler(&driveDialog, &script);
        return bmpxRemoveSpikes(source, destination, &width, &depth, &step, &lower, &upper, &angle, &flags);
    }
    // The silent run of the values the dialog gave back, into a buffer of
    // its own.
    std::vector<DWORD> silently(WORD source) {
        const WORD out = imgAlloc(4, 4, 1);
        int silentFlags = flags & ~BMPX_SPIKES_DIALOG;
        // Copies again, so that this second run cannot alter the values the dialog gave back,
        // which the tests go on to check.
        int w = width, d = depth, s = step, lo = lower, up = upper, a = angle;
        EXPECT_EQ(bmpxRemoveSpikes(source, out, &w, &d, &s, &lo, &up, &a, &silentFlags), 1);
        std::vector<DWORD> pixels = pixelsOf(out);
        imgFree(out);
        return pixels;
    }
    static std::string profile() {
        char text[64] = "";
        appGetProfileString("System", "DustAndScratches", "", text, sizeof text, 1);
        return text;
    }

    WORD image = 0, destination = 0;
    // Width and depth are the caller's own values; -1 leaves a setting to the dialog, which takes
    // it from the profile, the defaults or the source. The dialog writes its final values back
    // into these members.
    int width = 2, depth = 32, step = -1, lower = -1, upper = -1, angle = -1, flags = BMPX_SPIKES_DIALOG;
};

}  // namespace

TEST_F(SpikesDialog, CancelChangesNothing) {
    // Edits a field before cancelling, so the unchanged width of 2 shows that the edit was dropped
    // and not that nothing had been entered.
    DialogScript script{[](HWND dialog) { SetDlgItemText(dialog, kWidthField, "5"); }, IDCANCEL};
    EXPECT_EQ(run(script, image), IDCANCEL);
    EXPECT_EQ(width, 2);
    EXPECT_EQ(angle, -1);
    EXPECT_EQ(profile(), "");
    WORD w = 0;
    bmpGetDimension(destination, &w, nullptr);
    EXPECT_EQ(w, 4);
    // The bytes C2 B0 are the degree sign in UTF-8. The row numbers given to pickAngle count in
    // this list from 0: row 3 is 20 degrees, row 6 is 5 degrees.
    const std::vector<std::string> angles = {"90 \xC2\xB0", "45 \xC2\xB0", "30 \xC2\xB0", "20 \xC2\xB0", "15 \xC2\xB0",
                                             "10 \xC2\xB0", "5 \xC2\xB0",  "3 \xC2\xB0",  "2 \xC2\xB0",  "1 \xC2\xB0"};
    EXPECT_EQ(script.angles, angles);
}

TEST_F(SpikesDialog, OkSavesAndReturnsTheParametersWithoutProcessing) {
    DialogScript script{[](HWND dialog) {
                            SetDlgItemText(dialog, kWidthField, "3");
                            pickAngle(dialog, 6);
                            check(dialog, kOverflowCheck);
                        },
                        IDOK};
    EXPECT_EQ(run(script, image), IDOK);
    EXPECT_EQ(width, 3);
    EXPECT_EQ(depth, 32);
    EXPECT_EQ(step, 30) << "the defaults' step: the profile held nothing";
    EXPECT_EQ(lower, 0) << "the source's value range";
    EXPECT_EQ(upper, 250);
    EXPECT_EQ(angle, 5);
    EXPECT_EQ(flags, BMPX_SPIKES_DIALOG | BMPX_SPIKES_OVERFLOWS) << "the caller's flags and the box checked";
    // The flags field is 5, the dialog bit 1 plus the overflow bit 4. The source's range 0 to 250
    // is saved along with the rest, as the fifth and sixth fields.
    EXPECT_EQ(profile(), "5,3,32,30,0,250,5,0");
    WORD w = 0;
    bmpGetDimension(destination, &w, nullptr);
    EXPECT_EQ(w, 4) << "OK processes nothing";
}

TEST_F(SpikesDialog, ExecuteProcessesTheRegionIntoTheDestination) {
    DialogScript script{[](HWND dialog) {
                            pickAngle(dialog, 3);
                            check(dialog, kSpikeCheck);
                        },
                        kExecute};
    EXPECT_EQ(run(script, image), kExecute);
    EXPECT_EQ(angle, 20);
    // The members now hold what the dialog returned, so running them silently must reproduce its
    // output pixel for pixel.
    EXPECT_EQ(pixelsOf(destination), silently(image));
    EXPECT_EQ(bmpReadPixel(destination, 7, 5, 1), 42u) << "the speck's place takes its surroundings' value";
}

TEST_F(SpikesDialog, ExecuteAfterAPreviewOfTheSourcesRegion) {
    const WORD region = image | pixtest::region(4, 3, 11, 8);
    DialogScript script{[](HWND dialog) {
                            // The preview is switched on first, so the later changes are made with
                            // it active. The button may then be ignored for up to a second, which
                            // the loop in driveDialog waits out.
                            check(dialog, kPreviewCheck);
                            CheckDlgButton(dialog, kSpikeCheck, BST_UNCHECKED);
                            click(dialog, kSpikeCheck);
                            check(dialog, kOverflowCheck);
                        },
                        kExecute};
    // Given by the caller, so the band is not replaced by the source's range. The specks 240 and 0
    // fall outside 20 to 200 and lie in the region; 250 is outside the band too, but at x 2, left
    // of the region.
    lower = 20;
    upper = 200;
    EXPECT_EQ(run(script, region), kExecute);
    EXPECT_EQ(flags, BMPX_SPIKES_DIALOG | BMPX_SPIKES_OVERFLOWS);
    const std::vector<DWORD> expected = silently(region);
    EXPECT_EQ(pixelsOf(destination), expected);
    EXPECT_NE(bmpReadPixel(destination, 7, 5, 1), 240u) << "inside the region";
    EXPECT_EQ(bmpReadPixel(destination, 2, 9, 1), 250u) << "outside it";
    EXPECT_EQ(profile(), "5,2,32,30,20,200,15,1") << "the preview is saved too";
}
