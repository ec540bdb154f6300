// Process > Gaussian Blur through the whole workbench on a picture of
// black and white squares that Pillow wrote: the dialog with "&Preview" on
// and the previewed centre rendered, OK keeping the image and storing the
// parameters (read back with crudini), "E&xecute" blurring the image as
// scipy.ndimage does, and the command greyed without an image.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "orvtest/orvtest.h"
#include "script_test.h"

namespace {

namespace fs = std::filesystem;

constexpr char kGaussianBlurScriptPictures[] = "host/tests/gaussian_blur_pictures.py";

class GaussianBlurScript : public hosttest::PicturesScriptTest<kGaussianBlurScriptPictures> {
protected:
    // The grey levels the viewport window shows of the picture's centre in
    // the render after the line `after`; -1 when it does not show it.
    int centreGreys(const std::string& out, const std::string& after, const std::string& picture) {
        static const std::regex line(R"(viewport window, part \d+\)[^\n]* at (\d+),(\d+) size (\d+)x(\d+))");
        std::smatch found;
        const size_t from = out.find(after);
        const std::string rest = from == std::string::npos ? std::string() : out.substr(from);
        if (!std::regex_search(rest, found, line)) return -1;
        const auto counted = pictures({"centre", (dir / picture).string(), found[1], found[2], found[3], found[4]});
        EXPECT_EQ(counted.exitCode, 0) << counted.err;
        return std::atoi(counted.out.c_str());
    }

    static std::string storedParameters() {
        const std::string profile = (orvtest::homeDir() / "orvantix.ini").string();
        const auto read = orvtest::runTool("crudini", {"--get", profile, "System", "GaussianBlur"});
        EXPECT_EQ(read.exitCode, 0) << read.err;
        return read.out;
    }
};

}  // namespace

TEST_F(GaussianBlurScript, PreviewShowsTheBlurredCentreAndOkKeepsTheImage) {
    const auto r = run(
        "open checks.png\n"
        "render before.png\n"
        "choose \"Process > Gaussian Blur...\"\n"
        "type 1437 2\n"
        "type 1439 6\n"
        "press 8361\n"  // "&Preview"
        "render dialog.png \"Gaussian Blur\"\n"
        "render preview.png\n"
        "press 1\n"
        "render after.png\n"
        "save kept.png\n"
        "quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    // The squares' two greys, then the blurred centre's many (in a red
    // frame), then the squares again.
    EXPECT_EQ(centreGreys(r.out, "render before.png", "before.png"), 2) << r.out;
    EXPECT_GT(centreGreys(r.out, "render preview.png", "preview.png"), 20) << "the centre is blurred\n" << r.out;
    EXPECT_EQ(centreGreys(r.out, "render after.png", "after.png"), 2) << "OK changes no image\n" << r.out;
    const auto kept = pictures({"compare", (dir / "checks.png").string(), (dir / "kept.png").string(), "0.01", "1"});
    EXPECT_EQ(kept.out, "0\n") << "a blur of σ 0.01 changes nothing\n" << kept.err;
    EXPECT_EQ(storedParameters(), "0, 6.000000, 2.000000\n");
}

TEST_F(GaussianBlurScript, ExecuteBlursTheImageAsScipyDoes) {
    const auto r = run(
        "open checks.png\n"
        "command 32847\n"
        "type 1437 1.5\n"
        "type 1439 4\n"
        "press 1605\n"  // "E&xecute"
        "save blurred.png\n"
        "quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("carried out (result 1605)"), std::string::npos) << r.out;
    const auto compared =
        pictures({"compare", (dir / "checks.png").string(), (dir / "blurred.png").string(), "1.5", "4"});
    ASSERT_EQ(compared.exitCode, 0) << compared.err;
    EXPECT_LE(std::atoi(compared.out.c_str()), 1) << compared.out;
    EXPECT_EQ(storedParameters(), "0, 4.000000, 1.500000\n");
}

TEST_F(GaussianBlurScript, IsGreyedWithoutAnImage) {
    const auto r = run("choose \"Process > Gaussian Blur...\"\n");
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.err.find("greyed"), std::string::npos) << r.out << r.err;
}
