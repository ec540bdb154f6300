// Image > Geometry > Rotate by Angle, Shear and Mirror/Rotate through the whole
// workbench on a picture Pillow wrote: the dialogs rendered, the turned
// image saved and checked against NumPy's turns, and the commands greyed
// without an image.
#include <gtest/gtest.h>

#include <string>

#include "orvtest/orvtest.h"
#include "script_test.h"

namespace {

constexpr char kTurnScriptPictures[] = "host/tests/turn_pictures.py";

class TurnScript : public hosttest::PicturesScriptTest<kTurnScriptPictures> {
protected:
    // "same" when `after` is turn.png turned by `turn`.
    std::string turned(const std::string& after, const std::string& turn) {
        const auto compared = pictures({"turned", (dir / "turn.png").string(), (dir / after).string(), turn});
        EXPECT_EQ(compared.exitCode, 0) << compared.err;
        return compared.out;
    }

    std::string sizeOf(const std::string& png) {
        const auto measured = pictures({"size", (dir / png).string()});
        EXPECT_EQ(measured.exitCode, 0) << measured.err;
        return measured.out;
    }
};

}  // namespace

TEST_F(TurnScript, MirrorRotateWithTheQuarterTurnButton) {
    const auto r =
        run("open turn.png\n"
            "choose \"Image > Geometry > Mirror/Rotate...\"\n"
            "press 4002\n"  // mirrors about the horizontal axis first
            "press 4005\n"  // then a quarter turn to the right instead
            "render orientate.png \"Mirror/Rotate Image\"\n"
            "press 1\n"
            "save turned.png\n"
            "quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("pressed tool button 4005"), std::string::npos) << r.out;
    EXPECT_EQ(turned("turned.png", "right"), "same\n");
}

TEST_F(TurnScript, RotateByAQuarterWithAdjustSizeAndShear) {
    const auto r =
        run("open turn.png\n"
            "choose \"Image > Geometry > Rotate by Angle...\"\n"
            "type 1096 -90\n"
            "render rotate.png \"Rotate Image\"\n"
            "render preview.png\n"
            "press 1\n"
            "save rotated.png\n"
            "command 32855\n"
            "type 1096 45\n"
            "render shear.png \"Shear Image\"\n"
            "press 1\n"
            "save sheared.png\n"
            "quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_EQ(turned("rotated.png", "left"), "same\n");
    // Horizontal: the rows of the 20 x 30 image slide by up to 30 pixels.
    EXPECT_EQ(sizeOf("sheared.png"), "50 30\n");
}

TEST_F(TurnScript, CancelLeavesTheImage) {
    const auto r =
        run("open turn.png\n"
            "command 32854\n"
            "type 1096 30\n"
            "press 2\n"
            "command 32856\n"
            "press 4006\n"
            "press 2\n"
            "save kept.png\n"
            "quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_EQ(turned("kept.png", "none"), "same\n");
}

TEST_F(TurnScript, AreGreyedWithoutAnImage) {
    for (const char* item :
         {"Image > Geometry > Rotate by Angle...", "Image > Geometry > Shear...", "Image > Geometry > Mirror/Rotate..."}) {
        const auto r = run(std::string("choose \"") + item + "\"\n");
        EXPECT_NE(r.exitCode, 0) << item;
        EXPECT_NE(r.err.find("greyed"), std::string::npos) << item << r.out << r.err;
    }
}
