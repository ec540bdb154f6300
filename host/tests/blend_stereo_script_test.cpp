// Image > Stack > Blend, Blend Series, Stereo Image and Shake Stereo through
// the whole workbench on pictures Pillow wrote: Src, Src 2 and Dest set by
// script, the results saved as TIFF and compared with NumPy by
// tifffile; the dialogs rendered; greyed without images.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "script_test.h"

namespace {

// A named array with static storage, because a string literal cannot be a template argument; the
// fixture passes this one to its base class.
constexpr char kBlendStereoPictures[] = "host/tests/blend_stereo_pictures.py";

class BlendStereoScript : public hosttest::PicturesScriptTest<kBlendStereoPictures> {
protected:
    // The two pictures opened into buffers 1 and 2 as Src and Src 2, Dest 5.
    std::string operands() const {
        // Each test puts these lines before its menu choice, so the command finds both sources and
        // the destination already set. A series fills upwards from Dest, so its results start at
        // buffer 5.
        return "open left.png\n"
               "open right.png\n"
               "call zylbase opSetSource 1\n"
               "call zylbase opSetSource2 2\n"
               "call zylbase opSetDest 5\n";
    }
    std::string saved(int buffer, const std::string& name) const {
        // The path is quoted to stay one argument even with spaces in it, and the closing newline
        // lets calls be joined directly.
        return "call zylbase imgSave " + std::to_string(buffer) + " \"" + (dir / name).string() + "\" 0\n";
    }
};

}  // namespace

TEST_F(BlendStereoScript, BlendAtAWeightTypedInTheDialog) {
    const auto r = run(operands() +
                       "choose \"Image > Stack > Blend...\"\n"
                       "type 1161 30\n"
                       "render blend.png \"Blend images\"\n"
                       "press 1\n" +
                       saved(5, "blend.tif") + "quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    // If the comparison prints no number, std::stoi throws, so a failed helper fails the test
    // instead of counting as no difference.
    EXPECT_LE(std::stoi(pictures({"blend", (dir / "blend.tif").string(), "30"}).out), 1) << "within one level";
    EXPECT_TRUE(std::filesystem::exists(dir / "blend.png"));
}

TEST_F(BlendStereoScript, SeriesFillsConsecutiveBuffers) {
    // Control 1162 takes the start weight, 1163 the step and 1164 the end. From 0 in steps of 30
    // up to 100 the weights are 0, 30, 60 and 90, in buffers 5 to 8; the next, 120, lies past the
    // end, so buffer 9 must stay empty.
    const auto r = run(operands() +
                       "choose \"Image > Stack > Blend Series...\"\n"
                       "type 1162 0\n"
                       "type 1163 30\n"
                       "type 1164 100\n"
                       "render series.png \"Blend Image Series\"\n"
                       "press 1\n" +
                       saved(5, "w0.tif") + saved(6, "w30.tif") + saved(7, "w60.tif") + saved(8, "w90.tif") +
                       "call zylbase imgIsEmpty 9\nquit\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    for (const int weight : {0, 30, 60, 90}) {
        const auto difference =
            pictures({"blend", (dir / ("w" + std::to_string(weight) + ".tif")).string(), std::to_string(weight)});
        // Checked before the number is parsed, so a helper failure is reported with its own error
        // text.
        ASSERT_EQ(difference.exitCode, 0) << weight << difference.err;
        EXPECT_LE(std::stoi(difference.out), 1) << "within one level at weight " << weight;
    }
    EXPECT_NE(r.out.find("imgIsEmpty = 1"), std::string::npos) << "no weight above the end: " << r.out;
    EXPECT_TRUE(std::filesystem::exists(dir / "series.png"));
}

TEST_F(BlendStereoScript, AnEndTypedBelowTheStartDragsTheStartDown) {
    // The end is typed last: 20 is below the start of 60, which drops to 20. The next step would
    // give 30, past the end, so only buffer 5 is filled.
    const auto r = run(operands() + "choose \"Image > Stack > Blend Series...\"\n"
                                    "type 1162 60\n"
                                    "type 1163 10\n"
                                    "type 1164 20\n"
                                    "press 1\n" +
                       saved(5, "w20.tif") + "call zylbase imgIsEmpty 6\nquit\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_LE(std::stoi(pictures({"blend", (dir / "w20.tif").string(), "20"}).out), 1) << "one blend at 20";
    EXPECT_NE(r.out.find("imgIsEmpty = 1"), std::string::npos) << "and no other: " << r.out;
}

TEST_F(BlendStereoScript, StereoImageRedAndGreen) {
    const auto r = run(operands() + "choose \"Image > Stack > Stereo Image\"\n" + saved(5, "stereo.tif") + "quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    // Compared exactly, without the one level of tolerance the blends get.
    EXPECT_EQ(pictures({"stereo", (dir / "stereo.tif").string()}).out, "0 0 0\n");
}

TEST_F(BlendStereoScript, GreyedWithoutImages) {
    for (const char* item : {"Blend...", "Blend Series...", "Stereo Image", "Shake Stereo"}) {
        // One run per item, so each refusal shows its own exit code and message. No picture is
        // opened first, which is what greys the items.
        const auto greyed = run(std::string("choose \"Image > Stack > ") + item + "\"\n");
        EXPECT_NE(greyed.exitCode, 0) << item;
        EXPECT_NE(greyed.err.find("greyed"), std::string::npos) << item << greyed.out << greyed.err;
    }
}
