// Image > Alignment > Search Pattern through the whole workbench on
// pictures Pillow wrote: the pattern of Src (a picture of its own) found in
// Src 2 with its verification image in Dest, compared with OpenCV's
// matchTemplate; regions drawn by mouse in one picture and a trial search
// before OK; the dialog rendered; greyed without images.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "script_test.h"

namespace {

constexpr char kSearchPatternPictures[] = "host/tests/search_pattern_pictures.py";
constexpr const char* kStatusBar = "59393";

class SearchPatternScript : public hosttest::PicturesScriptTest<kSearchPatternPictures> {
protected:
    std::string best() const {
        const auto found = pictures({"best", dir.string()});
        EXPECT_EQ(found.exitCode, 0) << found.err;
        std::istringstream words(found.out);
        int x = -1, y = -1;
        words >> x >> y;
        return "Best match at " + std::to_string(x) + ", " + std::to_string(y) + " (r = 1.0000)";
    }
};

}  // namespace

TEST_F(SearchPatternScript, SrcFoundInSrc2WithTheVerificationImageInDest) {
    const auto r =
        run("open scene.png\n"
            "open pattern.png\n"
            "call zylbase opSetSource 2\n"
            "call zylbase opSetSource2 1\n"
            "call zylbase opSetDest 5\n"
            "choose \"Image > Alignment > Search Pattern...\"\n"
            "press 1168\n"
            "render options.png \"Search Pattern Options\"\n"
            "press 1\n"
            "text " +
            std::string(kStatusBar) +
            "\n"
            "call zylbase imgSave 5 \"" +
            (dir / "verify.tif").string() +
            "\" 0\n"
            "quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find(best() + "; 1 match drawn"), std::string::npos) << r.out;
    const auto verified = pictures({"verify", dir.string(), (dir / "verify.tif").string()});
    ASSERT_EQ(verified.exitCode, 0) << verified.err;
    std::istringstream words(verified.out);
    int difference = 99;
    words >> difference;
    EXPECT_LE(difference, 1) << "within one level of round(127.5 (r + 1)) everywhere: " << verified.out;
    EXPECT_TRUE(std::filesystem::exists(dir / "options.png"));
}

TEST_F(SearchPatternScript, RegionsDrawnInOnePictureAndATrialBeforeOk) {
    // The pattern's region from column 50, row 30 (28 x 24), searched in the
    // whole picture; the rectangles are confirmed with the right button.
    const auto r =
        run("open scene.png\n"
            "call zylbase opSetSource 1\n"
            "choose \"Image > Alignment > Search Pattern...\"\n"
            "viewmouse drag 50 30 77 53\n"
            "viewmouse click 60 40 right\n"
            "press 1182\n"
            "viewmouse drag 0 0 119 89\n"
            "viewmouse click 5 5 right\n"
            "press 1181\n"
            "press 1173\n"
            "text " +
            std::string(kStatusBar) +
            "\n"
            "render trial.png \"Search Pattern Options\"\n"
            "press 1\n"
            "text " +
            std::string(kStatusBar) +
            "\n"
            "quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("text 59393 \"Computation time:"), std::string::npos) << "the trial's time: " << r.out;
    EXPECT_NE(r.out.find("Best match at 50, 30 (r = 1.0000); 1 match drawn"), std::string::npos) << r.out;
    EXPECT_TRUE(std::filesystem::exists(dir / "trial.png"));
}

TEST_F(SearchPatternScript, GreyedWithoutImages) {
    const auto greyed = run("choose \"Image > Alignment > Search Pattern...\"\n");
    EXPECT_NE(greyed.exitCode, 0);
    EXPECT_NE(greyed.err.find("greyed"), std::string::npos) << greyed.out << greyed.err;
}
