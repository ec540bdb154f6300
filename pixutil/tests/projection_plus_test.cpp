// The "Projection Plus" page in a sheet on a small stack: rotation movies
// read back by Pillow (GIF), tifffile (multi-page TIFF) and ffprobe (AVI)
// with the frame counts of range and increment, the private temporary file
// gone afterwards, a zero increment refused, tilt angles normalised as
// typed, a stereo movie in colour, and the profile line read by
// configparser with malformed lines falling back.
#include <gtest/gtest.h>
#include <kpx/stacks.h>
#include <orvtest/message_boxes.h>
#include <orvtest/orvtest.h>
#include <pixutil/projection.h>
#include <windows.h>
#include <zylutil/profile.h>
#include <zylutil/property_sheets.h>

#include <filesystem>
#include <string>
#include <vector>

#include "image_fixtures.h"
#include "projection_plus_page.h"
#include "projection_plus_settings.h"

namespace projection_plus_test {

namespace fs = std::filesystem;
using pixutil::CBmpxPgAnm3D;

// Drives the page in a real property sheet on a stack of five small frames and judges it from
// outside: reference scripts count the movie frames, and typed values are compared with the page's
// record, its fields and its destination buffer. The fixture hands the page its stack before the
// sheet is created. Tests of successful movies go through make(), which also checks the clean-up
// of temporary files. The settings test needs no window and passes one line through
// formatSettings, a profile file and parseSettings.
constexpr int kTiltXField = 8353, kTiltZField = 8354;

// A 9 x 7 x 5 8-bit stack: a bright bar that moves from frame to frame.
WORD makeStack() {
    // The buffer starts with one frame, so four more give the five that the loop fills.
    const WORD stack = imgAlloc(9, 7, 1);
    EXPECT_TRUE(bmpAppendFrame(stack, 4));
    for (int frame = 0; frame < 5; ++frame) {
        bmpSetFrame(stack, frame);
        // The bar is column frame + 2, so it runs from x = 2 to x = 6 and stays inside the nine
        // columns. Its 250 stands clear of the background, which goes from 20 in the top row to 80
        // in row 6.
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 9; ++x) bmpWritePixel(stack, x, y, DWORD(x == frame + 2 ? 250 : 20 + 10 * y), 1);
    }
    // Writing left the last frame selected; the page gets the stack with frame 0 current.
    bmpSetFrame(stack, 0);
    return stack;
}

class ProjectionPlus : public pixtest::Buffers, public orvtest::MessageBoxScript {
protected:
    void SetUp() override {
        page.SetSource(makeStack());
        sheet.AddPage(&page);
        ASSERT_TRUE(sheet.Create());
    }
    void TearDown() override {
        // The window goes while the page object is still alive and before the base class clears up
        // the buffers.
        sheet.DestroyWindow();
        pixtest::Buffers::TearDown();
    }
    fs::path movie(const std::string& name) {
        const fs::path path = orvtest::tempDir() / "movies" / name;
        // The folder is made here, so a movie that does not appear cannot be put down to a missing
        // folder.
        fs::create_directories(path.parent_path());
        return path;
    }
    // Makes the movie and checks that its buffer file is gone.
    void make(const fs::path& path, double range, double step, DWORD options) {
        // These ASSERTs end make() but not the calling test, which goes on to read the file and
        // fails there as well.
        page.Record().animationRange = range;
        page.Record().animationStep = step;
        page.SetOptions(options);
        ASSERT_EQ(page.MakeMovie(path.string().c_str()), 1);
        ASSERT_TRUE(fs::exists(path));
        EXPECT_FALSE(page.LastTemporaryPath().empty());
        EXPECT_FALSE(fs::exists(page.LastTemporaryPath()));
        // Cutting the path at its last slash gives the folder of the temporary file, which has to
        // be gone too.
        EXPECT_FALSE(fs::exists(page.LastTemporaryPath().substr(0, page.LastTemporaryPath().rfind('/'))));
        fs::path besideMovie = path;
        // Without its extension turn.gif becomes turn, so the name looked for beside the movie is
        // turn_tmp.tif.
        besideMovie.replace_extension();
        EXPECT_FALSE(fs::exists(besideMovie.string() + "_tmp.tif"));
    }
    std::vector<int64_t> gifFacts(const fs::path& path) {
        const auto lines = pixtest::referenceOf("projection_plus_files.py", {"gif", path.string()}, "");
        // No output gives an empty vector, so the callers' size check fails before a fact is
        // indexed. The four facts are frame count, width, height and a colour flag.
        return lines.empty() ? std::vector<int64_t>{} : lines[0];
    }
    void typeAngle(int field, const char* text) {
        HWND pageWindow = page.m_hWnd;
        ::SetDlgItemText(pageWindow, field, text);
    }
    double angleShown(int field) {
        char text[64] = "";
        ::GetDlgItemText(page.m_hWnd, field, text, sizeof text);
        // stod throws on text without a leading number, so an emptied field ends the test with an
        // exception.
        return std::stod(text);
    }

    CZylPropertySheet sheet{"Visualize 3D"};
    CBmpxPgAnm3D page;
};

TEST_F(ProjectionPlus, RangeAndIncrementGiveTheFramesOfEachMovieType) {
    struct Case {
        const char* name;
        double range, step;
        DWORD options;
        int frames;
    };
    // Both ends of the range count: 90 / 5 + 1 = 19 frames, and 360 / 45 + 1 = 9. Rewinding gives
    // 36, which is 19 out and 17 back with neither end shown twice. A range of 0 leaves a single
    // frame, and rewinding adds none.
    const Case cases[] = {
        {"turn.gif", 90, 5, 0, 19},
        {"rewind.gif", 90, 5, CBmpxPgAnm3D::kRewind, 36},
        {"still.gif", 0, 5, CBmpxPgAnm3D::kRewind, 1},
        {"wide.gif", 360, 45, CBmpxPgAnm3D::kParallel, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = movie(c.name);
        make(path, c.range, c.step, c.options);
        const std::vector<int64_t> facts = gifFacts(path);
        ASSERT_EQ(facts.size(), 4u);
        EXPECT_EQ(facts[0], c.frames);
        // Border 20 on a 9 x 7 stack: an 11 x 8 canvas.
        EXPECT_EQ(facts[1], 11);
        // The sides are rounded to the nearest pixel: 9 x 1.2 = 10.8 becomes 11, while 7 x 1.2 =
        // 8.4 becomes 8.
        EXPECT_EQ(facts[2], 8);
        EXPECT_EQ(facts[3], 0) << "a plain movie is grey";
    }
    const fs::path tiff = movie("turn.tif");
    make(tiff, 90, 5, CBmpxPgAnm3D::kRewind);
    // For a TIFF the script's lines are counted, one a page; for the AVI below the count is the
    // first number of the first line.
    EXPECT_EQ(pixtest::referenceOf("multi_file_pages.py", {"tiff", tiff.string()}, "").size(), 36u);
    const fs::path avi = movie("turn.avi");
    make(avi, 90, 5, 0);
    const auto counted = pixtest::referenceOf("multi_file_pages.py", {"avi", avi.string()}, "");
    ASSERT_FALSE(counted.empty());
    ASSERT_FALSE(counted[0].empty());
    EXPECT_EQ(counted[0][0], 19);
    // EXPECT_EQ takes its arguments by reference, and a reference cannot bind to a packed field.
    // The movie just made ran to 90 without rewinding, so a turn left at its end would show here.
    const double turn = page.Record().turnY;  // a copy: the record is packed
    EXPECT_EQ(turn, 0.0) << "the view is back at the front";
}

TEST_F(ProjectionPlus, StereoMovieIsInColour) {
    const fs::path path = movie("stereo.gif");
    // 30 / 15 + 1 = 3 frames.
    make(path, 30, 15, CBmpxPgAnm3D::kStereo);
    const std::vector<int64_t> facts = gifFacts(path);
    ASSERT_EQ(facts.size(), 4u);
    EXPECT_EQ(facts[0], 3);
    EXPECT_EQ(facts[3], 1);
}

TEST_F(ProjectionPlus, ZeroIncrementIsRefusedWithAMessageAndNoFile) {
    answers = {IDOK};
    const fs::path path = movie("zero.gif");
    // make() expects success, so this test sets the step itself and calls MakeMovie directly.
    page.Record().animationStep = 0;
    EXPECT_EQ(page.MakeMovie(path.string().c_str()), 0);
    // Exactly one box may appear: a second message for the same refusal would fail here.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("larger than 0"), std::string::npos) << boxes[0];
    EXPECT_FALSE(fs::exists(path));
}

TEST_F(ProjectionPlus, TiltsAboveOneTurnAreNormalisedAsTyped) {
    struct Case {
        int field;
        const char* typed;
        double kept;
    };
    // 725 loses two whole turns and leaves 5, 400.5 loses one and leaves 40.5. Exactly 360 is
    // kept, as is a negative angle. The cases share one page, so each starts from the angle the
    // last one left.
    const Case cases[] = {
        {kTiltXField, "725", 5},   {kTiltZField, "725", 5},      {kTiltXField, "360", 360},
        {kTiltXField, "-30", -30}, {kTiltZField, "400.5", 40.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        typeAngle(c.field, c.typed);
        // The record is read straight after the text is set, with no messages pumped between, so
        // the page has to take the angle within that call.
        const double held = c.field == kTiltXField ? page.Record().tiltX : page.Record().tiltZ;
        EXPECT_DOUBLE_EQ(held, c.kept);
        // The field has to show the reduced angle as well, not the text that was typed.
        EXPECT_DOUBLE_EQ(angleShown(c.field), c.kept);
    }
}

TEST_F(ProjectionPlus, ExecuteComputesTheViewAndOnlyAutomaticRefreshFollowsTheFields) {
    HWND bar = ::GetDlgItem(page.m_hWnd, 6000);
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(::SendMessage(bar, TB_ISBUTTONCHECKED, 6003, 0)) << "maximum is the kind by default";
    const fs::path picture = orvtest::tempDir() / "projection_plus.png";
    EXPECT_TRUE(winRenderWindowToImage(sheet.m_hWnd, picture.string().c_str()));

    ::SetDlgItemText(page.m_hWnd, 8351, "200");
    EXPECT_EQ(page.Destination(), 0xFFFF) << "no view without automatic refresh";
    ::SendMessage(page.m_hWnd, WM_COMMAND, MAKEWPARAM(8356, BN_CLICKED), 0);
    // The button's command arrives with a null control handle, so the page has to act on the
    // identifier and notification code alone.
    ASSERT_NE(page.Destination(), 0xFFFF);
    WORD width = 0, height = 0;
    bmpGetDimension(page.Destination(), &width, &height);
    // Border 20 on 9 x 7 gives an 11 x 8 canvas, zoomed to 200 %.
    EXPECT_EQ(width, 22);
    // Zoom works on the rounded canvas: 11 x 8 doubled is 22 x 16. Doubling the unrounded 8.4
    // would give 17 rows.
    EXPECT_EQ(height, 16);

    ::SendDlgItemMessage(page.m_hWnd, 1432, BM_CLICK, 0, 0);
    // Equality, not a bit test: the click sets automatic refresh and the other options are still
    // off.
    EXPECT_EQ(page.Options(), CBmpxPgAnm3D::kAutoRefresh);
    ::SetDlgItemText(page.m_hWnd, 8351, "100");
    // No command is sent this time, so the smaller view can come only from the changed field.
    bmpGetDimension(page.Destination(), &width, &height);
    EXPECT_EQ(width, 11);
    EXPECT_EQ(height, 8);
}

using pixutil::projection_plus::formatSettings;
using pixutil::projection_plus::parseSettings;
using pixutil::projection_plus::Settings;

TEST(ProjectionPlusSettings, LineReadByConfigparserAndMalformedLinesFallBack) {
    // Fractions and negative numbers are mixed in so that a lost sign or a cut decimal shows in
    // the comparison.
    const Settings chosen{1, 27, 7.5, -10, 120, 2.5, 30, -45, 150};
    const fs::path profile = orvtest::tempDir() / "projection_plus.ini";
    fs::create_directories(profile.parent_path());
    ASSERT_TRUE(appWriteProfileString("System", "Visualize3DPlus", formatSettings(chosen).c_str(),
                                      profile.string().c_str(), nullptr));
    const auto read = pixtest::referenceOf("projection_plus_files.py", {"setting", profile.string()}, "");
    ASSERT_EQ(read.size(), 1u);
    // The script reports thousandths as whole numbers, so 2.5 arrives as 2500 and -45 as -45000.
    EXPECT_EQ(read[0], (std::vector<int64_t>{1000, 27000, 7500, -10000, 120000, 2500, 30000, -45000, 150000}));

    const Settings back = parseSettings(formatSettings(chosen).c_str());
    EXPECT_EQ(back.kinds, 1u);
    EXPECT_EQ(back.options, 27u);
    EXPECT_DOUBLE_EQ(back.step, 2.5);
    EXPECT_DOUBLE_EQ(back.tiltZ, -45);
    // Blanks around the commas are accepted.
    EXPECT_DOUBLE_EQ(parseSettings(" 4 , 0 , 6 , 20 , 90 , 5 , 0 , 0 , 100").kinds, 4);
    Settings huge = chosen;
    huge.size = 1e300;  // written with all its 301 digits, not cut off
    EXPECT_DOUBLE_EQ(parseSettings(formatSettings(huge).c_str()).size, 1e300);
    // The last line holds eight good numbers and lacks only the ninth.
    for (const char* malformed : {"", "1,2,3", "a,b,c,d,e,f,g,h,i", "1,27,7.5,-10,120,2.5,30,-45"}) {
        SCOPED_TRACE(malformed);
        const Settings fallback = parseSettings(malformed);
        // A malformed line is dropped whole: the 1 and 27 that begin the eight-number line do not
        // survive, and kinds and options go back to 2 and 0.
        EXPECT_EQ(fallback.kinds, 2u);
        EXPECT_EQ(fallback.options, 0u);
        EXPECT_DOUBLE_EQ(fallback.stereoAngle, 6);
        EXPECT_DOUBLE_EQ(fallback.border, 20);
        EXPECT_DOUBLE_EQ(fallback.range, 90);
        EXPECT_DOUBLE_EQ(fallback.step, 5);
        EXPECT_DOUBLE_EQ(fallback.size, 100);
    }
}

}  // namespace projection_plus_test
