// Image > Save Sequence through the whole workbench on pictures Pillow
// wrote: three opened images selected and written as an animated GIF with
// three blended frames between two images (alpha 25) through the save
// dialog and its panel, driven by script; the GIF read back by Pillow (nine
// frames, the pictures and their blends); the pages of a multi-page TIFF
// (tifffile), opened as a stack, written frame by frame; the frame size set
// in "Define Zoom" from the panel; the dialogs rendered; greyed without an
// image.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "orvtest/orvtest.h"
#include "script_test.h"

namespace {

constexpr char kSaveSequencePictures[] = "host/tests/save_sequence_pictures.py";

class SaveSequenceScript : public hosttest::PicturesScriptTest<kSaveSequencePictures> {
protected:
    // The three pictures opened, selected and the save dialog shown, the
    // GIF type and a name chosen in it; `panel` then drives the panel.
    std::string savingGif(const std::string& name, const std::string& panel) const {
        return "open one.png\n"
               "open two.png\n"
               "open three.png\n"
               "choose \"Image > Select All Images\"\n"
               "choose \"Image > Save Sequence...\"\n"
               "pick 1136 \"Animated GIF-file (*.gif)\"\n"
               "type 1152 \"" +
               (dir / name).string() + "\"\n" + panel;
    }
};

}  // namespace

TEST_F(SaveSequenceScript, ThreeSelectedImagesAsGifWithBlendedFrames) {
    const auto r = run(savingGif("sequence",
                                 "pick 1235 \"8-Bit gray scale\"\n"
                                 "pick 1240 3\n"
                                 "type 1203 20\n"
                                 "render panel.png \"Save Sequence\"\n"
                                 "press 1\n"
                                 "quit\n"));
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    ASSERT_TRUE(std::filesystem::exists(dir / "sequence.gif")) << "the chosen type's extension is added";
    const auto frames = pictures({"gif", (dir / "sequence.gif").string(), "25"});
    EXPECT_EQ(frames.exitCode, 0) << frames.err;
    // 1 + 4 + 4 frames; a blend within one grey level of the weights.
    EXPECT_EQ(frames.out.substr(0, 2), "9 ") << frames.out;
    EXPECT_LE(std::stoi(frames.out.substr(2)), 1) << frames.out;
    EXPECT_TRUE(std::filesystem::exists(dir / "panel.png"));
    const std::string profile = (orvtest::homeDir() / "orvantix.ini").string();
    const auto stored = orvtest::runTool("crudini", {"--get", profile, "MultiFileHandler", "Options"});
    EXPECT_EQ(stored.out.substr(0, 2), "8,") << "the GIF type is kept: " << stored.out << stored.err;
    EXPECT_NE(stored.out.find(", 25, 20"), std::string::npos) << "alpha and delay: " << stored.out;
}

TEST_F(SaveSequenceScript, FramesOfTheStackInSrc) {
    const auto r =
        run("open stack.tif\n"
            "choose \"Image > Save Sequence...\"\n"
            "pick 1136 \"Animated GIF-file (*.gif)\"\n"
            "type 1152 \"" +
            (dir / "pages").string() +
            "\"\n"
            "press 1\n"
            "quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    const auto frames = pictures({"gif", (dir / "pages.gif").string(), "100"});
    EXPECT_EQ(frames.out, "3 0\n") << "the three pages as they are" << frames.err;
}

TEST_F(SaveSequenceScript, FrameSizeFromDefineZoom) {
    const auto r = run(savingGif("small.gif",
                                 "press 1243\n"
                                 "press 1248\n"
                                 "type 1249 32\n"
                                 "pick 1247 None\n"
                                 "render zoom.png \"Define Zoom\"\n"
                                 "press 1\n"
                                 "render zoomed_panel.png \"Save Sequence\"\n"
                                 "press 1\n"
                                 "quit\n"));
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    const auto size = pictures({"size", (dir / "small.gif").string()});
    EXPECT_EQ(size.out, "32 21\n") << "the longer side 32 pixels, the shape kept" << size.err;
    EXPECT_TRUE(std::filesystem::exists(dir / "zoom.png"));
    EXPECT_TRUE(std::filesystem::exists(dir / "zoomed_panel.png"));
}

TEST_F(SaveSequenceScript, CancelWritesNothingAndNoImageGreysTheCommand) {
    const auto cancelled = run(savingGif("never.gif", "press 2\nquit\n"));
    EXPECT_EQ(cancelled.exitCode, 0) << cancelled.out << cancelled.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "never.gif"));
    const auto greyed = run("choose \"Image > Save Sequence...\"\n");
    EXPECT_NE(greyed.exitCode, 0);
    EXPECT_NE(greyed.err.find("greyed"), std::string::npos) << greyed.out << greyed.err;
}
