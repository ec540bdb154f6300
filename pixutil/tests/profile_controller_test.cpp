// The profile measurement's controller: the line cases (samples, offset,
// maximize, clipping), lines drawn with posted mouse input, the sampled
// values against SciPy's interpolation, envelope and smoothing, flat
// profiles, the profile image (strip rows, scales, diagram columns), the
// switches and the settings in the profile (read and written with crudini).
#include <kpx/overlays.h>
#include <orvtest/orvtest.h>

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "profile_fixture.h"

// A namespace of its own: the tests are compiled together in one unit.
namespace profile_controller_test {

// A grey image with structure in both directions, never flat along a line.
int textured(int x, int y) { return (3 * x + 2 * y + (x * y) % 7) & 0xFF; }

// The reference samples of profile_reference.py for the image's pixels.
std::vector<double> referenceProfile(WORD image, const BMPX_PROFILE_ENDS& line, uint32_t count, uint32_t lines,
                                     uint32_t envelope, bool smooth) {
    // The script gets everything through its standard input: the size, then the pixels, then one
    // line with the ends, the sample count, the number of parallel lines, the envelope width and
    // the smoothing flag. The order must stay in step with what the script reads.
    const int width = imgGetWidth(image), height = imgGetHeight(image);
    std::ostringstream input;
    input << width << ' ' << height << '\n';
    // Rows run in the outer loop, so the pixels go out row by row from y = 0, matching the width
    // and height written first.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) input << bmpReadPixel(image, x, y, 1) << ' ';
    input << '\n'
          << line.x1 << ' ' << line.y1 << ' ' << line.x2 << ' ' << line.y2 << ' ' << count << ' ' << lines << ' '
          << envelope << ' ' << (smooth ? 1 : 0) << '\n';
    std::vector<double> values;
    // The first entry of each row is a sample in millionths, so 1500000 becomes 1.5. Empty rows
    // are skipped, since an extra value would break the size comparison with the sample count.
    for (const auto& row : pixtest::referenceOf("profile_reference.py", {}, input.str()))
        if (!row.empty()) values.push_back(double(row[0]) * 1e-6);
    return values;
}

// Compares the ends one by one with EXPECT, so a wrong line reports all its differing coordinates
// and the caller's case loop goes on.
void expectEnds(const BMPX_PROFILE_ENDS& actual, const BMPX_PROFILE_ENDS& expected) {
    EXPECT_EQ(actual.x1, expected.x1);
    EXPECT_EQ(actual.y1, expected.y1);
    EXPECT_EQ(actual.x2, expected.x2);
    EXPECT_EQ(actual.y2, expected.y2);
}

class ProfileController : public ProfileFixture {};

TEST_F(ProfileController, LineCasesGiveTheirSamplesAndProfileLines) {
    measure(128, 96, textured);
    struct Case {
        const char* what;
        // The line as handed to the controller, before offset, maximize and clipping act on it;
        // expected below is the line after them.
        BMPX_PROFILE_ENDS user;
        BOOL maximize;
        int32_t offset;
        BMPX_PROFILE_ENDS expected;
        // One sample per pixel step along the longer direction, both ends included: x from 10 to
        // 109 gives 100, y from 10 to 60 gives 51, and the clipped row from 100 to 127 gives 28.
        uint32_t count;
    } cases[] = {
        {"a row of 100 samples", {10, 20, 109, 20}, FALSE, 0, {10, 20, 109, 20}, 100},
        {"offset 5 moves the row down", {10, 20, 109, 20}, FALSE, 5, {10, 25, 109, 25}, 100},
        {"offset -5 moves it up", {10, 20, 109, 20}, FALSE, -5, {10, 15, 109, 15}, 100},
        {"a column moves left with a positive offset", {40, 10, 40, 60}, FALSE, 5, {35, 10, 35, 60}, 51},
        {"maximize extends a short row to both borders", {50, 40, 70, 40}, TRUE, 0, {0, 40, 127, 40}, 128},
        {"maximize extends a column", {30, 30, 30, 50}, TRUE, 0, {30, 0, 30, 95}, 96},
        {"a line leaving the image is clipped", {100, 10, 140, 10}, FALSE, 0, {100, 10, 127, 10}, 28},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases share one controller, so each sets every input again. If maximize stayed on
        // after the column case, the last row would run from border to border instead of being
        // clipped at 127.
        controller->SetMaximize(c.maximize);
        controller->SetUserLine(c.user);
        controller->SetOffset(c.offset);
        ASSERT_EQ(controller->ComputeProfile(), 1);
        expectEnds(controller->GetProfileLine(), c.expected);
        EXPECT_EQ(controller->GetSampleCount(), c.count);
        // Positions count from 0 in steps of one here, so the last of 28 samples lies at 27.
        EXPECT_EQ(controller->GetPositions()[c.count - 1], double(c.count - 1));
        // The last sample point must lie at the end of the line after offset and clipping, not at
        // the end the user gave: 127 for the line drawn to 140.
        EXPECT_EQ(controller->GetSamplePoints()[c.count - 1].x, c.expected.x2);
    }
}

TEST_F(ProfileController, MaximizedDiagonalRunsFromBorderToBorder) {
    measure(128, 96, textured);
    controller->SetMaximize(TRUE);
    controller->SetUserLine({60, 40, 70, 45});
    ASSERT_EQ(controller->ComputeProfile(), 1);
    const BMPX_PROFILE_ENDS& line = controller->GetProfileLine();
    // The last column and row of a 128 x 96 image are 127 and 95. With slope 1/2 through (60, 40),
    // the line meets the left border at y = 10 and the right one at about y = 73.5.
    const auto onBorder = [](int x, int y) { return x == 0 || y == 0 || x == 127 || y == 95; };
    EXPECT_TRUE(onBorder(line.x1, line.y1)) << line.x1 << "," << line.y1;
    // The loop below measures each end's distance from the drawn line, whose direction is (10, 5)
    // with length sqrt(125). For (127, 73) that is |67 * 5 - 33 * 10| / 11.18, about 0.45; up to
    // one pixel is allowed because ends are whole pixels.
    EXPECT_TRUE(onBorder(line.x2, line.y2)) << line.x2 << "," << line.y2;
    // Both ends stay on the drawn line (slope 1/2 through (60, 40)).
    for (auto [x, y] : {std::pair{line.x1, line.y1}, {line.x2, line.y2}})
        EXPECT_LE(std::fabs((x - 60) * 5.0 - (y - 40) * 10.0) / std::sqrt(125.0), 1.0) << x << "," << y;
}

TEST_F(ProfileController, LinesOutsideOrFlatLeaveNoNewProfile) {
    measure(128, 96, textured);
    controller->SetMaximize(FALSE);
    controller->SetUserLine({10, 20, 109, 20});
    ASSERT_EQ(controller->ComputeProfile(), 1);
    // Moved out of the image: the earlier profile stays.
    controller->SetOffset(-30);
    // Offset -30 would put row 20 at row -10. The failed call keeps the previous 100 samples and
    // the line on row 20, so a return of 0 alone does not mean that the controller is empty.
    EXPECT_EQ(controller->ComputeProfile(), 0);
    EXPECT_EQ(controller->GetSampleCount(), 100u);
    EXPECT_EQ(controller->GetProfileLine().y1, 20);
    // A line of zero length clears everything.
    controller->SetUserLine({30, 30, 30, 30});
    // Recomputing and computing must both refuse the zero-length line.
    EXPECT_EQ(controller->RecomputeProfile(FALSE), 0);
    EXPECT_EQ(controller->ComputeProfile(), 0);
    EXPECT_EQ(controller->GetSampleCount(), 0u);
    // The offset of -30 set above is cleared together with the samples.
    EXPECT_EQ(controller->GetOffset(), 0);

    // A flat image: no profile, no line, no flanks.
    imgFree(image);
    // The fixture's handle is replaced after the old image is freed, so SetImage has to follow
    // before the next computation.
    image = pixtest::makeImage(128, 96, 1, KPX_TYPE_MONO, [](int, int) { return 77; });
    controller->SetImage(image);
    controller->SetUserLine({10, 20, 109, 20});
    EXPECT_EQ(controller->ComputeProfile(), 0);
    EXPECT_EQ(controller->GetSampleCount(), 0u);
    // A flat image also drops the line set just before; -1 marks both the missing line and a flank
    // that has not been clicked.
    EXPECT_EQ(controller->GetUserLine().x1, -1);
    EXPECT_EQ(controller->GetFlank(0).clickIndex, -1);
}

TEST_F(ProfileController, SampledValuesMatchSciPyInterpolation) {
    measure(64, 48, textured);
    controller->SetMaximize(FALSE);
    struct Case {
        BMPX_PROFILE_ENDS line;
        // The number of parallel lines averaged into each sample; 1 takes the line alone.
        uint32_t rowAverage;
        // One more than the envelope width handed to the reference: 5 means width 4, and 1 means
        // width 0, no averaging along the line.
        uint32_t columnAverage;
        uint32_t smoothing;
    } cases[] = {
        {{5, 5, 50, 30}, 1, 1, BMPX_PROFILE_SMOOTHING_OFF},   // unchanged samples
        {{5, 40, 58, 8}, 1, 1, BMPX_PROFILE_SMOOTHING_OFF},   // rising
        {{5, 20, 55, 25}, 3, 1, BMPX_PROFILE_SMOOTHING_OFF},  // three parallel lines
        {{8, 10, 50, 40}, 1, 5, BMPX_PROFILE_SMOOTHING_OFF},  // mean envelope of width 4, three passes
        {{3, 30, 60, 12}, 1, 1, BMPX_PROFILE_SMOOTHING_ON},
        {{3, 12, 60, 30}, 2, 3, BMPX_PROFILE_SMOOTHING_ON},  // all three in order
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.line.x1 << "," << c.line.y1 << " rows " << c.rowAverage << " columns "
                                        << c.columnAverage << " smoothing " << c.smoothing);
        controller->SetSmoothing(c.smoothing);
        controller->SetRowAverage(c.rowAverage);
        controller->SetColumnAverage(c.columnAverage);
        controller->SetUserLine(c.line);
        ASSERT_EQ(controller->ComputeProfile(), 1);
        const uint32_t n = controller->GetSampleCount();
        // The longer of the two extents sets the count: the first line spans 45 columns and 25
        // rows and so has 46 samples.
        EXPECT_EQ(n, uint32_t(std::max(std::abs(c.line.x2 - c.line.x1), std::abs(c.line.y2 - c.line.y1)) + 1));
        const std::vector<double> expected = referenceProfile(image, c.line, n, c.rowAverage, c.columnAverage - 1,
                                                              c.smoothing == BMPX_PROFILE_SMOOTHING_ON);
        // This must stop the test on a mismatch, as the loop below indexes expected up to n.
        ASSERT_EQ(expected.size(), n);
        // The reference carries six decimals, so its rounding is far below the tolerance of 1e-3.
        for (uint32_t i = 0; i < n; ++i) EXPECT_NEAR(controller->GetValues()[i], expected[i], 1e-3) << i;
    }
}

TEST_F(ProfileController, LinesDrawnWithTheMouseAreStoredStartLeft) {
    measure(64, 48, textured);
    struct Case {
        const char* what;
        uint32_t direction;
        BOOL maximize;
        // A drag from (0, 1) to (2, 3); a click at (0, 1) when 2 is negative.
        int input[4];
        // The stored line starts at its left end, so (50, 30) to (10, 12) comes back swapped; a
        // vertical line starts at its upper end. For the picked row and column, maximize stretches
        // one click over the whole 64 x 48 image, to 63 and 47.
        BMPX_PROFILE_ENDS expected;
    } cases[] = {
        {"drawn right to left", BMPX_PROFILE_FREE, FALSE, {50, 30, 10, 12}, {10, 12, 50, 30}},
        {"a vertical line upwards", BMPX_PROFILE_FREE, FALSE, {20, 40, 20, 5}, {20, 5, 20, 40}},
        {"a whole row picked", BMPX_PROFILE_LINE, TRUE, {33, 17, -1, -1}, {0, 17, 63, 17}},
        {"a whole column picked", BMPX_PROFILE_COLUMN, TRUE, {33, 17, -1, -1}, {33, 0, 33, 47}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Direction and maximize are set before any input, because they decide how the clicks are
        // turned into a line.
        controller->SetLineDirection(c.direction);
        controller->SetMaximize(c.maximize);
        if (c.input[2] < 0)
            click(c.input[0], c.input[1]);
        else
            drag(c.input[0], c.input[1], c.input[2], c.input[3]);
        // The right click ends the input. It is posted, like the drag or click before it, ahead of
        // DefineProfileLine, which then works through the waiting messages.
        rightClick();
        EXPECT_EQ(controller->DefineProfileLine(), 1);
        expectEnds(controller->GetUserLine(), c.expected);
        EXPECT_GT(controller->GetSampleCount(), 1u);
        EXPECT_EQ(imgGetHeight(profileImage), 512);
        // Shows the measured image again before the next case posts its mouse input.
        view = orvtest::showInEngineView(image);
    }
}

TEST_F(ProfileController, MeasuredImageShowsTheLineAndItsCurve) {
    // Values rise by one per column, from 20 at x = 0 to 147 at x = 127, so the height of the
    // curve in a column follows directly from x.
    measure(128, 96, [](int x, int) { return 20 + x; });
    controller->SetLineDirection(BMPX_PROFILE_LINE);
    click(10, 70);
    rightClick();
    ASSERT_EQ(controller->DefineProfileLine(), 1);
    view = orvtest::showInEngineView(image);
    const std::string png = (orvtest::tempDir() / "measured_image.png").string();
    ASSERT_TRUE(winRenderWindowToImage(view, png.c_str()));
    // The picked row is a whole line (the curve's base line, green over the
    // red line); the values rise as a blue curve up to 200 pixels above it,
    // in column 20 about 31 rows up.
    const orvtest::ToolResult run =
        orvtest::runTool(orvtest::kPython, {(orvtest::sourceDir() / "pixutil/tests/png_pixels.py").string(), png, "0",
                                            "70", "127", "70", "20", "38", "20", "39", "20", "40", "20", "55"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::istringstream lines(run.out);
    std::vector<std::string> rgb;
    for (std::string line; std::getline(lines, line);) rgb.push_back(line);
    // The tool prints one line for each of the six coordinate pairs: the two ends of row 70, then
    // column 20 at rows 38, 39, 40 and 55.
    ASSERT_EQ(rgb.size(), 6u);
    // Only the right end is checked for green; at x = 0 the value is lowest, so the curve itself
    // starts on the base line there.
    EXPECT_EQ(rgb[1], "0 255 0");
    // Column 20 holds 20 of the 127 steps, and 20 / 127 * 200 is about 31.5, which puts the curve
    // near row 38.5. A hit in one of three neighbouring rows is enough, so rounding does not
    // matter.
    EXPECT_TRUE(rgb[2] == "0 0 255" || rgb[3] == "0 0 255" || rgb[4] == "0 0 255") << run.out;
    // Row 55 lies between the curve and its base line and must not be blue: the curve is a line,
    // not a filled area.
    EXPECT_NE(rgb[5], "0 0 255");
}

TEST_F(ProfileController, MiddleButtonKeepsTheEarlierLine) {
    measure(64, 48, textured);
    controller->SetLineDirection(BMPX_PROFILE_FREE);
    controller->SetMaximize(FALSE);
    drag(5, 5, 40, 30);
    rightClick();
    ASSERT_EQ(controller->DefineProfileLine(), 1);
    // The first measurement is finished, so the image is shown again to receive the second drag.
    view = orvtest::showInEngineView(image);
    drag(10, 40, 60, 40);
    middleClick();
    // The middle click gives up the new line, and DefineProfileLine answers 0 instead of 1.
    EXPECT_EQ(controller->DefineProfileLine(), 0);
    EXPECT_EQ(controller->GetUserLine().x1, 5);
    EXPECT_EQ(controller->GetUserLine().y2, 30);
    // The first line spans 35 columns and 25 rows, hence 36 samples; the abandoned one from x = 10
    // to 60 would have given 51.
    EXPECT_EQ(controller->GetSampleCount(), 36u);
}

TEST_F(ProfileController, ProfileImageHoldsTheStraightenedStripAndDiagram) {
    // Rows of the measured image differ; columns alternate by one.
    measure(
        128, 96, [](int x, int y) { return 2 * y + (x & 1); }, 0.5);
    controller->SetMaximize(FALSE);
    profileAlong(10, 20, 109, 20);
    // The image has one column per sample, 109 - 10 + 1.
    ASSERT_EQ(imgGetWidth(profileImage), 100);
    // The strip takes the upper 128 rows and the diagram lies below it, its values between rows
    // 207 and 463. Strip row r shows image row r - 44 and column c shows image column 10 + c, so
    // at r = 60 the strip holds image row 16 with values of 32 or 33. Row 44 is image row 0, the
    // first one checked below.
    ASSERT_EQ(imgGetHeight(profileImage), 512);
    EXPECT_TRUE(imgGetProtection(profileImage));
    EXPECT_EQ(imgGetInstance(profileImage), imgGetInstance(image) + 1);
    // The strip shows rows 20 - 64 to 20 + 63 unrotated, the line on row 64.
    for (int r : {44, 60, 64, 100, 127})
        for (int c : {0, 1, 50, 98, 99})
            EXPECT_NEAR(double(bmpReadPixel(profileImage, c, r, 1)), 2.0 * (r - 44) + ((10 + c) & 1), 1.0)
                << c << "," << r;
    // 100 samples 0.5 µm apart over 99 steps.
    EXPECT_NEAR(controller->GetLength(), 49.5, 1e-12);
    EXPECT_NEAR(controller->GetSpacing(), 0.5, 1e-12);
    EXPECT_NEAR(imgGetScaleX(profileImage), 0.5, 1e-12);
    EXPECT_STREQ(controller->GetUnitX(), "µm");
    // The lowest diagram row is 463; the 49 rows from there to the end of the image are outside
    // the value range.
    EXPECT_EQ(controller->GetDiagramBottom(), 512 - 49);
    // Sample i at its calibrated position lies in column i of the diagram;
    // the value range spans the 256 rows above the bottom.
    for (uint32_t i : {0u, 1u, 37u, 99u}) {
        // Starting at -1 makes a call that leaves the outputs untouched fail the checks.
        int x = -1, y = -1;
        controller->GetDiagram().MapValueToDiagram(i * controller->GetSpacing(), controller->GetValues()[i], &x, &y);
        // Sample 37 lies at 37 * 0.5 = 18.5 µm and must come back to column 37, so strip and
        // diagram line up column by column.
        EXPECT_EQ(x, int(i));
        EXPECT_GE(y, 463 - 256);
        EXPECT_LE(y, 463);
    }
    // Image rows count downwards, so the minimum maps to the larger row 463 and the maximum to
    // 207.
    EXPECT_EQ(controller->ValueToDiagramY(controller->GetMinimum()), 463);
    EXPECT_EQ(controller->ValueToDiagramY(controller->GetMaximum()), 463 - 256);
}

TEST_F(ProfileController, SwitchesAnswerTheirPreviousStates) {
    measure(16, 16, textured);
    EXPECT_EQ(controller->GetSwitches(), 36992u);
    // Each setter returns the state from before the call; the getter after it confirms that the
    // new one was taken over.
    EXPECT_EQ(controller->SetLineDirection(BMPX_PROFILE_COLUMN), uint32_t(BMPX_PROFILE_LINE));
    EXPECT_EQ(controller->GetLineDirection(), uint32_t(BMPX_PROFILE_COLUMN));
    EXPECT_EQ(controller->SetMaximize(FALSE), TRUE);
    EXPECT_EQ(controller->SetOrthogonal(TRUE), FALSE);
    EXPECT_EQ(controller->SetShowXAxis(FALSE), TRUE);
    EXPECT_EQ(controller->SetShowYAxis(TRUE), FALSE);
    EXPECT_EQ(controller->GetThresholdMode(), uint32_t(BMPX_PROFILE_EDGE));
    EXPECT_EQ(controller->SetThresholdMode(BMPX_PROFILE_REGRESSION), uint32_t(BMPX_PROFILE_EDGE));
    // Returning the regression mode here proves that the call before it took effect.
    EXPECT_EQ(controller->SetThresholdMode(BMPX_PROFILE_CRACKS), uint32_t(BMPX_PROFILE_REGRESSION));
    // Four bits for the four choices that are on: column direction, orthogonal, y axis and cracks.
    // A new direction or mode replaces the old one, so neither the line direction's 4096 nor the
    // regression mode set in between leaves a bit behind.
    EXPECT_EQ(controller->GetSwitches(), 8192u + 64u + 65536u + 2048u);
    EXPECT_EQ(controller->GetSmoothing(), uint32_t(BMPX_PROFILE_SMOOTHING_OFF));
}

// Works on the settings file in the test's home directory. Tests put a text there with store, and
// a controller created afterwards picks it up, so the text has to be stored before the controller
// exists.
class ProfileSettings : public ::testing::Test {
protected:
    std::string profile() const { return (orvtest::homeDir() / "orvantix.ini").string(); }
    void store(const char* text) const {
        // ASSERT in a helper returns from the helper only; the failure is recorded, but the
        // calling test runs on.
        ASSERT_EQ(orvtest::runTool("crudini", {"--set", profile(), "ProfileMeasurements", "Settings", text}).exitCode,
                  0);
    }
};

TEST_F(ProfileSettings, WrittenAndReadInTheProfile) {
    // Asks crudini anew at each call, so it sees what the controller left in the file. The tool's
    // output ends with a newline, which the expected texts therefore include.
    const auto stored = [this] {
        return orvtest::runTool("crudini", {"--get", profile(), "ProfileMeasurements", "Settings"}).out;
    };
    store("");
    { CProfileMeasController defaults; }
    // The order of the numbers is display flags, kind, switches, row average, column average and
    // the two thresholds, the same as in the comparisons below.
    EXPECT_EQ(stored(), "1,2048,36992,1,1,50,50\n");

    struct Case {
        const char* text;
        // What the controller must answer after reading text. In the case with seven out-of-range
        // or odd numbers, 7 becomes 3, kind 5 becomes 2048, the averages 0 and 99 become 1 and 32,
        // and the thresholds -5 and 300 become 0 and 100; 4096 stays.
        BMPX_PROFILE_SETTINGS read;
        // The text found in the file afterwards: always seven numbers without blanks, even when
        // fewer or none could be read.
        const char* written;
    } cases[] = {
        {"3, 1024, 16, 7, 4, 20, 80", {3, 1024, 16, 7, 4, 20, 80}, "3,1024,16,7,4,20,80\n"},
        // Five numbers keep the default thresholds.
        {"2,1024,8320,3,2", {2, 1024, 8320, 3, 2, 50, 50}, "2,1024,8320,3,2,50,50\n"},
        // Values the pages could not have set come back into their ranges.
        {"7,5,4096,0,99,-5,300", {3, 2048, 4096, 1, 32, 0, 100}, "3,2048,4096,1,32,0,100\n"},
        {"many", {1, 2048, 36992, 1, 1, 50, 50}, "1,2048,36992,1,1,50,50\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        store(c.text);
        {
            // The inner block ends the controller's life before the file is read again, so that
            // the settings it writes back are there to compare.
            CProfileMeasController controller;
            EXPECT_EQ(controller.DisplayFlags(), c.read.displayFlags);
            EXPECT_EQ(controller.Kind(), c.read.kind);
            EXPECT_EQ(controller.GetSwitches(), c.read.switches);
            EXPECT_EQ(controller.GetRowAverage(), c.read.rowAverage);
            EXPECT_EQ(controller.GetColumnAverage(), c.read.columnAverage);
            EXPECT_EQ(controller.GetThreshold1(), c.read.threshold1);
            EXPECT_EQ(controller.GetThreshold2(), c.read.threshold2);
        }
        EXPECT_EQ(stored(), c.written);
    }
}

TEST_F(ProfileSettings, SwitchWordsReadAsThePagesShowThem) {
    struct Case {
        uint32_t switches;
        // The values the getters must give. A group without a bit in the word falls back to a
        // default: 36992 is 32768 + 4096 + 128 and contains neither 8 nor 512, yet smoothing reads
        // as 8 and the mode as 512.
        uint32_t smoothing, direction, mode;
    } cases[] = {
        {36992, 8, 4096, 512},
        {16, 16, 16384, 512},  // no direction bit: an arbitrary line
        {8192 | 1024 | 8, 8, 8192, 1024},
        {2048 | 16384, 8, 16384, 2048},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.switches);
        // Only three numbers are stored, with the word under test as the third; the averages and
        // thresholds play no part here.
        store(("1,2048," + std::to_string(c.switches)).c_str());
        CProfileMeasController controller;
        EXPECT_EQ(controller.GetSmoothing(), c.smoothing);
        EXPECT_EQ(controller.GetLineDirection(), c.direction);
        EXPECT_EQ(controller.GetThresholdMode(), c.mode);
    }
}

}  // namespace profile_controller_test
