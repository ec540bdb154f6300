// The curves adjustment's silent runs on image buffers, with settings files
// and expected images from NumPy (curves_reference.py): the worked pixel
// cases, a short table, all four curves with a mask, an inverted mask and a
// region; refused settings leave the destination alone.
#include <kpx/buffers.h>
#include <kpx/types.h>
#include <pixutil/curves.h>

#include "image_fixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace curves_run {

constexpr int kWidth = 24, kHeight = 16;
constexpr int kMaskWidth = 20, kMaskHeight = 13;  // smaller than the image
constexpr RECT kRegion{5, 3, 18, 12};
constexpr unsigned kNoMask = 0xFFFF;

// Black at (0, 0), (200, 100, 0) as red, green, blue at (1, 0), the rest
// spread over the colour cube.
DWORD pixelAt(int x, int y) {
    // The two worked pixels sit at the start of the first row, where the test can find their bytes
    // without the reference images.
    if (x == 0 && y == 0) return 0;
    if (x == 1 && y == 0) return DWORD(200) << 16 | DWORD(100) << 8;
    // Red is in bits 16 to 23, green in 8 to 15 and blue in 0 to 7, and the remainders keep each
    // within its byte. At (2, 3) they are 107, 97 and 45.
    return DWORD((x * 37 + y * 11) % 256) << 16 | DWORD((x * 5 + y * 29) % 256) << 8 | DWORD((x * y * 7 + 3) % 256);
}

class CurvesRun : public pixtest::Buffers {
protected:
    void SetUp() override {
        source = pixtest::makeImage(kWidth, kHeight, 3, KPX_TYPE_RGB, pixelAt);
        // Blocks three pixels wide and two high alternate between 0 and 255, so (0, 0) is 0 and
        // (3, 0) is 255.
        mask = pixtest::makeImage(kMaskWidth, kMaskHeight, 1, KPX_TYPE_BINARY,
                                  [](int x, int y) { return (x / 3 + y / 2) % 2 ? 255 : 0; });
        folder = orvtest::tempDir() / "curves";
        std::filesystem::create_directories(folder);
        // The source's bytes are followed directly by the mask's, with no separator, so the sizes
        // have to travel as arguments. They must be given in the order the script expects.
        const std::string input = pixtest::bytesOf(source) + pixtest::bytesOf(mask);
        const orvtest::ToolResult run = orvtest::runTool(
            orvtest::kPython,
            {(orvtest::sourceDir() / "pixutil/tests/curves_reference.py").string(), folder.string(),
             std::to_string(kWidth), std::to_string(kHeight), std::to_string(kMaskWidth),
             std::to_string(kMaskHeight), std::to_string(kRegion.left), std::to_string(kRegion.top),
             std::to_string(kRegion.right), std::to_string(kRegion.bottom)},
            input);
        // A fatal failure in SetUp keeps the test body from running, so a script that failed is
        // reported with its error output and not as wrong pixels.
        ASSERT_EQ(run.exitCode, 0) << run.err;
    }

    // A silent run of the settings file `name` into a new destination; its
    // bytes, or "" when the run failed.
    std::string silentRun(const std::string& name, unsigned sourceReference, unsigned maskBuffer, BOOL inverted,
                          int* result) {
        const WORD destination = imgAlloc(kWidth, kHeight, 3);
        std::string settings = (folder / (name + ".flc")).string();
        // Pads the path with zero bytes to MAX_PATH, so the call gets a writable buffer of that
        // size whose text still ends at the first zero.
        settings.resize(MAX_PATH);
        // Starts as TRUE so that the check below proves the call itself sets it to FALSE, which a
        // silent run does even when it succeeds.
        BOOL executed = TRUE;
        *result = bmpxAdjustCurves(sourceReference, destination, settings.data(), FALSE, maskBuffer, inverted,
                                   &executed);
        EXPECT_FALSE(executed) << name;
        // The bytes are copied out before the destination is freed. A failed run gives an empty
        // string, which the caller's size check then catches.
        const std::string bytes = *result == 1 ? pixtest::bytesOf(destination) : "";
        imgFree(destination);
        return bytes;
    }

    std::string expected(const std::string& name) { return orvtest::readFile(folder / name); }

    WORD source = KPX_NO_BUFFER, mask = KPX_NO_BUFFER;
    std::filesystem::path folder;
};

TEST_F(CurvesRun, SilentRunsGiveNumpysPixels) {
    // Taken before the runs and compared after all of them, so a run that wrote into its source
    // would show.
    const std::string before = pixtest::bytesOf(source);
    const WORD region = pixtest::region(kRegion.left, kRegion.top, kRegion.right, kRegion.bottom);
    // The same four curves run plain, with the mask, with the mask inverted and on a region, so
    // these results differ just by where the curves apply. The region's number is combined with
    // the source's in one reference.
    const struct {
        const char* settings;
        unsigned reference;
        unsigned mask;
        BOOL inverted;
        const char* expected;
    } cases[] = {
        {"double", source, kNoMask, FALSE, "double.whole"},
        {"lift", source, kNoMask, FALSE, "lift.whole"},
        {"short", source, kNoMask, FALSE, "short.whole"},
        {"all", source, kNoMask, FALSE, "all.whole"},
        {"all", source, mask, FALSE, "all.mask"},
        {"all", source, mask, TRUE, "all.inverted"},
        {"all", unsigned(region) | source, kNoMask, FALSE, "all.region"},
    };
    for (const auto& c : cases) {
        int result = 0;
        const std::string got = silentRun(c.settings, c.reference, c.mask, c.inverted, &result);
        EXPECT_EQ(result, 1) << c.expected;
        const std::string want = expected(c.expected);
        // The loop below indexes both strings by the size of the first, so unequal sizes must end
        // the test here.
        ASSERT_EQ(got.size(), want.size()) << c.expected;
        // Counting the bytes that differ keeps a failure message to one number instead of two
        // whole images.
        int differing = 0;
        for (size_t i = 0; i < got.size(); ++i) differing += got[i] != want[i];
        EXPECT_EQ(differing, 0) << c.expected;
    }
    EXPECT_EQ(pixtest::bytesOf(source), before) << "the source stays as it was";

    // The worked cases, read back directly: (200, 100, 0) under the doubled
    // intensity, black under the curve that lifts 0 to 40.
    int result = 0;
    const std::string doubled = silentRun("double", source, kNoMask, FALSE, &result);
    ASSERT_EQ(doubled.size(), size_t(kWidth * kHeight * 3));
    // Pixel (1, 0) starts at byte 3. The expected string needs its explicit length, since its
    // first byte is zero and would otherwise end it.
    EXPECT_EQ(std::string(doubled, 3, 3), std::string("\x00\xC8\xFF", 3)) << "blue 0, green 200, red 255";
    const std::string lifted = silentRun("lift", source, kNoMask, FALSE, &result);
    // Hex 28 is 40, so black at (0, 0) became an even grey.
    EXPECT_EQ(std::string(lifted, 0, 3), std::string("\x28\x28\x28", 3));
}

TEST_F(CurvesRun, RefusedSettingsLeaveTheDestinationAlone) {
    for (const char* name : {"missing", "foreign", "huge", "truncated"}) {
        // The destination differs from the source in size and type and is filled with 9, so both a
        // new allocation and a stray write would show in the checks below.
        const WORD destination = pixtest::makeImage(4, 4, 1, KPX_TYPE_MONO, [](int, int) { return 9; });
        std::string settings = (folder / (std::string(name) + ".flc")).string();
        settings.resize(MAX_PATH);
        // The last argument is null here, so the call must also cope with a caller that does not
        // ask whether the settings were executed.
        EXPECT_EQ(bmpxAdjustCurves(source, destination, settings.data(), FALSE, kNoMask, FALSE, nullptr), 0) << name;
        WORD width = 0, height = 0;
        EXPECT_EQ(bmpGetDimension(destination, &width, &height), 1) << name;
        EXPECT_EQ(width, 4) << name;
        EXPECT_EQ(bmpReadPixel(destination, 3, 3, 1), 9u) << name;
        imgFree(destination);
    }
}

}  // namespace curves_run
