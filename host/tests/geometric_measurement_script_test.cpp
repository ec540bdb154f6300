// Measure > Geometric Measurement through the whole workbench on a
// calibrated picture tifffile wrote: the Measure page's kind buttons, the
// clicks on the image queued for the measurement's mouse tools, "&Measure..."
// pressed; the result sheets' rows as NumPy computes the clicked pixels'
// calibrated distance and circle radius, the overlay marks and sheets
// rendered, and an undo that takes the circle back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "orvtest/orvtest.h"
#include "script_test.h"

namespace {

constexpr char kGeometricMeasurementPictures[] = "host/tests/geometric_measurement_pictures.py";

class GeometricMeasurementScript : public hosttest::PicturesScriptTest<kGeometricMeasurementPictures> {
protected:
    double reference(const std::vector<std::string>& args) const {
        const auto computed = pictures(args);
        EXPECT_EQ(computed.exitCode, 0) << computed.err;
        return std::atof(computed.out.c_str());
    }
    // The number the script printed for a `cell` line.
    static double printed(const std::string& out, const std::string& line) {
        const size_t at = out.find(line + ": ");
        EXPECT_NE(at, std::string::npos) << line << " in\n" << out;
        return at == std::string::npos ? -1.0 : std::atof(out.c_str() + at + line.size() + 2);
    }
};

TEST_F(GeometricMeasurementScript, DistanceAndCircleMeasuredAndTheCircleUndone) {
    const auto r =
        run("open cells.tif\n"
            "command 32882\n"
            "pick 12320 Measure\n"
            "render start.png \"Geometric Measurement\"\n"
            "press 5008\n"
            "viewmouse click 20 30\n"
            "viewmouse click 80 62\n"
            "viewmouse click 50 50 right\n"
            "press 1224\n"
            "press 5003\n"
            "viewmouse click 60 20\n"
            "viewmouse click 90 45\n"
            "viewmouse click 60 70\n"
            "viewmouse click 10 10 right\n"
            "press 1224\n"
            "render measured.png\n"
            "render sheet.png \"Geometric Measurement\"\n"
            "activate \"Circle Measurement\"\n"
            "cell 1 4\n"
            "render back.png \"Geometric Measurement\"\n"
            "press 1281\n"
            "activate \"Circle Measurement\"\n"
            "cell 2 2\n"
            "activate \"Distance Measurement\"\n"
            "cell 0 2\n"
            "cell 1 2\n"
            "render distance.png\n"
            "quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NEAR(printed(r.out, "cell 1 2"), reference({"distance", "20", "30", "80", "62"}), 1e-9);
    EXPECT_NE(r.out.find("cell 0 2: µm"), std::string::npos) << r.out;
    EXPECT_NEAR(printed(r.out, "cell 1 4"), reference({"radius", "60", "20", "90", "45", "60", "70"}), 1e-9);
    EXPECT_EQ(printed(r.out, "cell 2 2"), 0.0) << "after the undo the circle sheet counts no row";
    for (const char* picture : {"measured.png", "sheet.png", "distance.png"})
        EXPECT_TRUE(std::filesystem::exists(dir / picture)) << picture;
    // The circle and its label in the image view (at 100 % in the top left
    // of the workspace), away from the axes along the picture's edges.
    EXPECT_GT(std::atoi(pictures({"marks", (dir / "measured.png").string(), "285", "150", "330", "195"}).out.c_str()),
              40);
    EXPECT_LT(std::atoi(pictures({"marks", (dir / "distance.png").string(), "285", "150", "330", "195"}).out.c_str()),
              5)
        << "the undo takes the circle's drawing back";
}

TEST_F(GeometricMeasurementScript, GreyedWithoutAnImage) {
    const auto r = run("command 32882\nquit\n");
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.err.find("command 32882"), std::string::npos) << r.out << r.err;
}

}  // namespace
