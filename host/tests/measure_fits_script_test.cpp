// Measure > Ellipse Fit and Fibre Thread Lengths through the whole
// workbench on pictures Pillow and tifffile wrote: twenty clicks queued on
// a known ellipse, the fitted ellipse drawn into the picture's pixels and
// measured by scikit-image within half a pixel; five clicks giving no
// ellipse; the thread measurement's edges, paths and labels over a fibre;
// a 16-bit picture refused; both greyed without an image.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "orvtest/orvtest.h"
#include "script_test.h"

namespace {

constexpr char kMeasureFitsPictures[] = "host/tests/measure_fits_pictures.py";

class MeasureFitsScript : public hosttest::PicturesScriptTest<kMeasureFitsPictures> {
protected:
    // The script lines that queue the clicks on the known ellipse.
    static std::string ellipseClicks() {
        const auto listed = pictures({"clicks"});
        EXPECT_EQ(listed.exitCode, 0) << listed.err;
        std::istringstream in(listed.out);
        std::string script;
        int x = 0, y = 0;
        while (in >> x >> y) script += "viewmouse click " + std::to_string(x) + " " + std::to_string(y) + "\n";
        return script;
    }

    // The numbers a question of the helper answers.
    std::vector<double> numbers(const std::vector<std::string>& question) const {
        const auto answered = pictures(question);
        EXPECT_EQ(answered.exitCode, 0) << answered.err;
        std::istringstream in(answered.out);
        std::vector<double> values;
        for (double v = 0; in >> v;) values.push_back(v);
        return values;
    }
};

}  // namespace

TEST_F(MeasureFitsScript, TwentyClicksOnAKnownEllipseFitItWithinHalfAPixel) {
    const auto r = run("open field.png\n" + ellipseClicks() +
                       "viewmouse click 1 1 right\n"
                       "choose \"Measure > Ellipse Fit\"\n"
                       "render fitted.png\n"
                       "call kpx ovlPlayToBmp 1\n"
                       "save burned.png\n"
                       "quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    const std::vector<double> off = numbers({"ellipse", (dir / "burned.png").string()});
    ASSERT_EQ(off.size(), 5u) << "no yellow ellipse in the picture";
    for (size_t i = 0; i < 4; ++i) EXPECT_LT(std::abs(off[i]), 0.5) << "centre x, y, semi-axes a, b: " << i;
    EXPECT_LT(std::abs(off[4]), 0.02) << "the angle in radians";
}

TEST_F(MeasureFitsScript, FiveClicksGiveNoEllipse) {
    const auto r = run("open field.png\n"
                       "viewmouse click 40 30\n"
                       "viewmouse click 80 20\n"
                       "viewmouse click 120 40\n"
                       "viewmouse click 110 90\n"
                       "viewmouse click 50 100\n"
                       "viewmouse click 1 1 right\n"
                       "command 32880\n");
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.err.find("command 32880 was not carried out"), std::string::npos) << r.out << r.err;
}

TEST_F(MeasureFitsScript, ThreadsOfAFibreTracedAndLabelled) {
    const auto r = run("open fibre.png\n"
                       "render before.png\n"
                       "command 32881\n"
                       "render after.png\n"
                       "quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("command 32881: carried out (result 1)"), std::string::npos) << r.out;
    const std::vector<double> before = numbers({"colours", (dir / "before.png").string()});
    const std::vector<double> after = numbers({"colours", (dir / "after.png").string()});
    ASSERT_EQ(before.size(), 3u);
    ASSERT_EQ(after.size(), 3u);
    EXPECT_GE(after[0] - before[0], 2 * 150) << "red edges down both sides of the fibre";
    EXPECT_GE(after[1] - before[1], 2 * 160) << "blue paths along both threads";
    EXPECT_GE(after[2] - before[2], 300) << "white label texts";
}

TEST_F(MeasureFitsScript, ASixteenBitPictureIsRefused) {
    const auto r = run("open fibre16.tif\n"
                       "command 32881\n");
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.out.find("loaded into image buffer"), std::string::npos) << r.out << r.err;
    EXPECT_NE(r.err.find("command 32881 was not carried out"), std::string::npos) << r.out << r.err;
}

TEST_F(MeasureFitsScript, GreyedWithoutAnImage) {
    for (const char* item : {"Measure > Ellipse Fit", "Measure > Fibre Thread Lengths"}) {
        const auto r = run(std::string("choose \"") + item + "\"\n");
        EXPECT_NE(r.exitCode, 0) << item;
        EXPECT_NE(r.err.find("greyed"), std::string::npos) << item << "\n" << r.out << r.err;
    }
}
