// Completing the resize record: the wishes of the caller against the
// settings saved in the profile (written there by crudini), as a table of
// cases, and wishes no completion can serve, which leave the record as it
// was.
#include <orvtest/orvtest.h>
#include <pixutil/zoom.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

// A namespace of its own: the tests are compiled together in one unit.
namespace zoom_params_test {

// Stands for "not given" in the sizes and also in keep ratio and interpolation, where 0 is a real
// wish.
constexpr DWORD kNo = BMPX_ZOOM_NOT_GIVEN_SIZE;
constexpr double kNoFactor = BMPX_ZOOM_NOT_GIVEN;

// Writes the saved settings as another program would; null removes them.
void saveSettings(const char* text)
{
    const std::string profile = (orvtest::homeDir() / "orvantix.ini").string();
    // The entry is set even when it is to be removed, so that the deletion below finds one whether
    // or not something was saved before.
    ASSERT_EQ(orvtest::runTool("crudini", {"--set", profile, "System", "ZoomAffin", text ? text : ""}).exitCode, 0);
    if (text == nullptr) {
        ASSERT_EQ(orvtest::runTool("crudini", {"--del", profile, "System", "ZoomAffin"}).exitCode, 0);
    }
}

// The rows below fill this by position, so a new field has to go into every row at the same place.
// A refused case has zeros in the last four columns, and these are not compared.
struct Case {
    const char* what;
    const char* saved;  // null: none saved
    // The caller's wishes, in the order in which the resize record holds them.
    DWORD width, height;
    double zoomX, zoomY;
    DWORD keepRatio, interpolation, flags;
    // Expected: the result, then (when 1) the completed sizes, keep ratio
    // and interpolation.
    DWORD result, expectedWidth, expectedHeight, expectedKeep, expectedInterpolation;
};

// The source is 200 × 150 throughout. With the ratio kept, the axis edited last leads: width 100
// gives 100 × 150 / 200 = 75 rows, height 100 gives 100 × 200 / 150 = 133 columns. A lone factor
// follows the saved ratio when the ratio is not kept: zoom Y 3 with 2.0 to 4.0 saved gives zoom X
// 1.5, so 300 × 450. With nothing given, the field edited last picks saved size or saved factors;
// 150 × 0.25 = 37.5 becomes 38.
const Case kCases[] = {
    {"kept ratio, zoom X edited last", "0,200,150,1.0,1.0,1,1703", 100, 100, kNoFactor, kNoFactor, 1, 0, 0, 1, 100, 75,
        1, 0},
    {"kept ratio, width edited last", "0,200,150,1.0,1.0,1,1706", 100, 100, kNoFactor, kNoFactor, 1, 0, 0, 1, 100, 75,
        1, 0},
    {"kept ratio, zoom Y edited last", "0,200,150,1.0,1.0,1,1702", 100, 100, kNoFactor, kNoFactor, 1, 0, 0, 1, 133, 100,
        1, 0},
    {"kept ratio, height edited last", "0,200,150,1.0,1.0,1,1707", 100, 100, kNoFactor, kNoFactor, 1, 0, 0, 1, 133, 100,
        1, 0},
    {"factors first: two factors beat two sizes", nullptr, 10, 10, 2.0, 0.5, kNo, 1, BMPX_ZOOM_FACTORS_FIRST, 1, 400,
        75, 0, 1},
    {"factors first: two sizes beat one factor", "0,9,9,1.0,2.0,0,1706", 50, 60, 2.0, kNoFactor, kNo, 0,
        BMPX_ZOOM_FACTORS_FIRST, 1, 50, 60, 0, 0},
    {"factors first: the other factor by the saved ratio", "0,9,9,2.0,4.0,1,1703", kNo, kNo, kNoFactor, 3.0, 0, 0,
        BMPX_ZOOM_FACTORS_FIRST, 1, 300, 450, 0, 0},
    {"factors first: one factor, ratio kept", "0,9,9,2.0,4.0,1,1703", kNo, kNo, 0.5, kNoFactor, kNo, 0,
        BMPX_ZOOM_FACTORS_FIRST, 1, 100, 75, 1, 0},
    {"factors first: none given, the saved size", "2,80,60,3.0,3.0,0,1707", kNo, kNo, kNoFactor, kNoFactor, kNo, kNo,
        BMPX_ZOOM_FACTORS_FIRST, 1, 80, 60, 0, 2},
    {"one size alone", nullptr, 100, kNo, kNoFactor, kNoFactor, 0, 0, 0, 0, 0, 0, 0, 0},
    {"nothing given, nothing saved", nullptr, kNo, kNo, kNoFactor, kNoFactor, kNo, kNo, 0, 1, 200, 150, 1, 0},
    {"nothing given, a saved size", "2,80,60,1.0,1.0,0,1706", kNo, kNo, kNoFactor, kNoFactor, kNo, kNo, 0, 1, 80, 60, 0,
        2},
    {"nothing given, saved factors", "1,300,300,0.5,0.25,0,1702", kNo, kNo, kNoFactor, kNoFactor, kNo, kNo, 0, 1, 100,
        38, 0, 1},
    {"a saved text of two numbers counts as none", "1,2", kNo, kNo, kNoFactor, kNoFactor, kNo, kNo, 0, 1, 200, 150, 1,
        0},
    {"saved factors that are no numbers count as none", "1,300,300,nan,inf,0,1702", kNo, kNo, kNoFactor, kNoFactor, kNo,
        kNo, 0, 1, 200, 150, 1, 0},
    {"a saved unknown interpolation counts as none", "9,300,300,1.0,1.0,0,1706", kNo, kNo, kNoFactor, kNoFactor, kNo,
        kNo, 0, 1, 200, 150, 1, 0},
    {"flag 8 turns interpolation off", nullptr, 40, 30, kNoFactor, kNoFactor, 0, 2, BMPX_ZOOM_NO_PALETTE_INTERPOLATION,
        1, 40, 30, 0, 0},
    {"an unknown interpolation", nullptr, 40, 30, kNoFactor, kNoFactor, 0, 3, 0, 0, 0, 0, 0, 0},
    {"a factor that is no number", nullptr, kNo, kNo, std::nan(""), 1.0, 0, 0, 0, 0, 0, 0, 0, 0},
    {"an infinite factor", nullptr, kNo, kNo, std::numeric_limits<double>::infinity(), 1.0, 0, 0, 0, 0, 0, 0, 0, 0},
    {"a negative factor", nullptr, kNo, kNo, -2.0, 1.0, 0, 0, 0, 0, 0, 0, 0, 0},
    {"a result too large for an image", nullptr, kNo, kNo, 1000.0, 1000.0, 0, 0, 0, 0, 0, 0, 0, 0},
};

TEST(ZoomParams, CasesAgainstTheSavedSettings)
{
    for (const Case& c : kCases) {
        // Done for each case, null included, so that no case sees the settings of the one before
        // it.
        saveSettings(c.saved);
        // Built anew each time because a successful call writes its results into the record.
        tagBMPX_ZOOMINFO info {200, 150, c.width, c.height, c.zoomX, c.zoomY, c.keepRatio, c.interpolation, c.flags};
        const tagBMPX_ZOOMINFO before = info;
        // A wrong result ends the whole test, since the checks below depend on it; the other
        // mismatches are collected.
        ASSERT_EQ(bmpxGetZoomParams(&info), c.result) << c.what;
        if (c.result != 1) {
            // Compared as bytes because one refused case holds a NaN, which is unequal even to
            // itself.
            EXPECT_EQ(std::memcmp(&info, &before, sizeof info), 0) << "the record stays as it was: " << c.what;
            continue;
        }
        EXPECT_EQ(info.destinationWidth, c.expectedWidth) << c.what;
        EXPECT_EQ(info.destinationHeight, c.expectedHeight) << c.what;
        EXPECT_EQ(info.keepRatio, c.expectedKeep) << c.what;
        EXPECT_EQ(info.interpolation, c.expectedInterpolation) << c.what;
    }
    // Leaves no entry behind, whichever settings the last row of the table had saved.
    saveSettings(nullptr);
}

}  // namespace zoom_params_test
