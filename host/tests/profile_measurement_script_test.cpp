// Measure > Profile Measurement through the whole workbench on a calibrated
// picture tifffile wrote (a bright bar with ramped edges): a line dragged
// over the image after the Profile page's "Arbitrary" button, the profile
// image built into a free buffer and rendered with its diagram, a flank
// distance clicked on it (the bar's width as NumPy interpolates it), and a
// new threshold that evaluates the distance again in place of its row.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "orvtest/orvtest.h"
#include "script_test.h"

namespace {

constexpr char kProfileMeasurementPictures[] = "host/tests/profile_measurement_pictures.py";

class ProfileMeasurementScript : public hosttest::PicturesScriptTest<kProfileMeasurementPictures> {
protected:
    double reference(const std::vector<std::string>& args) const {
        const auto computed = pictures(args);
        EXPECT_EQ(computed.exitCode, 0) << computed.err;
        return std::atof(computed.out.c_str());
    }
    int coloured(const char* picture, const char* x0, const char* y0, const char* x1, const char* y1) const {
        return std::atoi(pictures({"coloured", (dir / picture).string(), x0, y0, x1, y1}).out.c_str());
    }
    // The number the script printed for a `cell` line (the first of them).
    static double printed(const std::string& out, const std::string& line, size_t from = 0) {
        const size_t at = out.find(line + ": ", from);
        EXPECT_NE(at, std::string::npos) << line << " in\n" << out;
        return at == std::string::npos ? -1.0 : std::atof(out.c_str() + at + line.size() + 2);
    }
};

// The profile page's "Arbitrary" button takes a line dragged over the
// image (ended with the right button); the Measure page's "Flank
// Distance" tool two clicks at half the diagram's height (row 335 of the
// profile image), left of the bar searching forward and right of it
// backward, both on a maximum (Shift; Ctrl searches forward).
constexpr char kLineAndFlankDistance[] =
    "open band.tif\n"
    "command 32883\n"
    "render start.png \"Profile Measurement\"\n"
    "viewmouse drag 10 30 110 30\n"
    "viewmouse click 5 5 right\n"
    "press 4003\n"
    "render profile.png\n"
    "items\n"
    "render pages.png \"Profile Measurement\"\n"
    "pick 12320 Measure\n"
    "press 4002\n"
    "viewmouse click 30 335 shift ctrl\n"
    "viewmouse click 95 335 shift\n"
    "viewmouse click 5 5 right\n"
    "press 1224\n"
    "render flank.png\n"
    "activate \"Profile Measurement\"\n"
    "cell 0 2\n"
    "cell 1 1\n"
    "cell 1 2\n"
    "cell 1 3\n"
    "render sheet.png \"Profile Measurement\"\n"
    "type 1360 30\n"
    "activate \"Profile Measurement\"\n"
    "cell 1 2\n"
    "cell 1 3\n"
    "cell 2 1\n";

TEST_F(ProfileMeasurementScript, ALineDraggedAndAFlankDistanceMeasuredOnItsProfileImage) {
    const auto r = run(std::string(kLineAndFlankDistance) + "quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("2 \"band.tif\" \"120 x 512 x 8\""), std::string::npos)
        << "the profile image in the first free buffer\n"
        << r.out;
    EXPECT_NE(r.out.find("cell 0 2: µm"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("cell 1 1: band.tif"), std::string::npos) << r.out;
    // Within half a sample (2.5 µm apart) of the bar's width.
    EXPECT_NEAR(printed(r.out, "cell 1 2"), reference({"width", "50", "50"}), 1.25);
    EXPECT_NEAR(printed(r.out, "cell 1 3"), 0.0, 1.0) << "both edges at the same height";
    const size_t rethreshold = r.out.find("type 1360 30");
    ASSERT_NE(rethreshold, std::string::npos);
    EXPECT_NEAR(printed(r.out, "cell 1 2", rethreshold), reference({"width", "30", "50"}), 1.25)
        << "the rising edge 30 % below the top";
    EXPECT_GT(printed(r.out, "cell 1 3", rethreshold), 10.0) << "the edges now at different heights";
    EXPECT_EQ(r.out.find("cell 2 1: band.tif", rethreshold), std::string::npos) << "the row replaced, none added";
    for (const char* picture : {"profile.png", "flank.png", "sheet.png"})
        EXPECT_TRUE(std::filesystem::exists(dir / picture)) << picture;
    // The profile image fills the view at the top left of the workspace:
    // its diagram's axis (green) below, its curve (white) above; the flank
    // marks and the row's label add colour above the axis.
    EXPECT_GT(coloured("profile.png", "240", "430", "322", "466"), 100) << "the diagram's axis";
    EXPECT_EQ(coloured("profile.png", "240", "250", "322", "430"), 0);
    EXPECT_GT(coloured("flank.png", "240", "250", "322", "430"), 20) << "the flank marks";
}

TEST_F(ProfileMeasurementScript, TheDestImageReceivesTheProfileImage) {
    const auto r =
        run("open band.tif\n"
            "call zylbase opSetDest 5\n"
            "command 32883\n"
            "viewmouse drag 10 30 110 30\n"
            "viewmouse click 5 5 right\n"
            "press 4003\n"
            "items\n"
            "quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("5 \"band.tif\" \"120 x 512 x 8\""), std::string::npos) << r.out;
}

TEST_F(ProfileMeasurementScript, GreyedWithoutAnImage) {
    const auto r = run("command 32883\nquit\n");
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.err.find("command 32883"), std::string::npos) << r.out << r.err;
}

}  // namespace
