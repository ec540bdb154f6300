// Image > Alignment > Search Pattern through the whole workbench on
// pictures Pillow wrote: the pattern of Src (a picture of its own) found in
// Src 2 with its verification image in Dest, compared with OpenCV's
// matchTemplate; regions drawn by mouse in one picture and a trial search
// before OK; the match's frame drawn where OpenCV finds it (the overlay
// played into the picture and saved); the dialog rendered; greyed without
// images.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <utility>

#include "script_test.h"

namespace {

constexpr char kSearchPatternPictures[] = "host/tests/search_pattern_pictures.py";

class SearchPatternScript : public hosttest::PicturesScriptTest<kSearchPatternPictures> {
protected:
    // The scene (buffer 1) saved with its overlay played into it.
    std::string savedWithOverlay() const {
        return "call kpx ovlPlayToBmp 1 0\n"
               "call zylbase imgSave 1 \"" +
               (dir / "found.tif").string() + "\" 0\n";
    }
    static std::pair<int, int> numbers(const std::string& text) {
        std::istringstream words(text);
        int first = -1, second = -1;
        words >> first >> second;
        return {first, second};
    }
    // Whether a frame of the pattern's size is drawn at OpenCV's best match.
    ::testing::AssertionResult frameAtBestMatch() const {
        const auto best = numbers(pictures({"best", dir.string()}).out);
        const auto frame = pictures({"frame", dir.string(), (dir / "found.tif").string(), std::to_string(best.first),
                                     std::to_string(best.second)});
        if (frame.exitCode != 0) return ::testing::AssertionFailure() << frame.err;
        const auto counts = numbers(frame.out);
        if (counts.first != 0 || counts.second > 20)
            return ::testing::AssertionFailure()
                   << "frame at " << best.first << ", " << best.second << ": " << frame.out;
        return ::testing::AssertionSuccess();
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
            "call zylbase imgSave 5 \"" +
            (dir / "verify.tif").string() + "\" 0\n" + savedWithOverlay() + "quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    const auto verified = pictures({"verify", dir.string(), (dir / "verify.tif").string()});
    ASSERT_EQ(verified.exitCode, 0) << verified.err;
    EXPECT_LE(numbers(verified.out).first, 1)
        << "within one level of round(127.5 (r + 1)) everywhere: " << verified.out;
    EXPECT_TRUE(frameAtBestMatch());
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
            "render trial.png \"Search Pattern Options\"\n"
            "press 1\n" +
            savedWithOverlay() + "quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_EQ(numbers(pictures({"best", dir.string()}).out), std::make_pair(50, 30));
    EXPECT_TRUE(frameAtBestMatch());
    EXPECT_TRUE(std::filesystem::exists(dir / "trial.png"));
}

TEST_F(SearchPatternScript, GreyedWithoutImages) {
    const auto greyed = run("choose \"Image > Alignment > Search Pattern...\"\n");
    EXPECT_NE(greyed.exitCode, 0);
    EXPECT_NE(greyed.err.find("greyed"), std::string::npos) << greyed.out << greyed.err;
}
