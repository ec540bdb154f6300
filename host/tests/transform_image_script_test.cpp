// Image > Geometry > Transform Image through the whole workbench on a picture that
// Pillow wrote: Rotation, 30 degrees typed, Bicubic picked, the dialog and
// the preview rendered, OK; the saved result against Keys' cubic of the
// picture turned by NumPy; and the command greyed without an image.
#include <gtest/gtest.h>

#include <string>

#include "orvtest/orvtest.h"
#include "script_test.h"

namespace {

constexpr char kTransformImageScriptPictures[] = "host/tests/transform_image_pictures.py";

class TransformImageScript : public hosttest::PicturesScriptTest<kTransformImageScriptPictures> {
};

}  // namespace

TEST_F(TransformImageScript, RotationTypedBicubicPickedAndOkTurnTheImage) {
    const auto r = run(
        "open ramp.png\n"
        "command 32852\n"
        "pick 1199 Rotation\n"
        "type 1201 30\n"
        "pick 1210 Bicubic\n"
        "render dialog.png \"Transform Image\"\n"
        "render preview.png\n"
        "press 1\n"
        "save turned.png\n"
        "quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("carried out (result 1)"), std::string::npos) << r.out;
    // 48 x 30 turned by 30 degrees: 48 cos 30 + 30 sin 30 = 56.6 wide,
    // 48 sin 30 + 30 cos 30 = 50.0 high; every pixel as Keys' cubic says.
    const auto checked = pictures({"check", (dir / "ramp.png").string(), (dir / "turned.png").string(), "30", "4"});
    ASSERT_EQ(checked.exitCode, 0) << checked.err;
    EXPECT_EQ(checked.out, "57 50 0\n");
    // The dialog and the preview were drawn: the dialog a window of many
    // colours (controls, texts), the main window showing the turned image.
    for (const char* png : {"dialog.png", "preview.png"}) {
        const auto shown = pictures({"picture", (dir / png).string()});
        ASSERT_EQ(shown.exitCode, 0) << shown.err;
        int width = 0, height = 0, colours = 0;
        std::sscanf(shown.out.c_str(), "%d %d %d", &width, &height, &colours);
        EXPECT_GT(width, 100) << png;
        EXPECT_GT(colours, 2) << png;
    }
}

TEST_F(TransformImageScript, CancelKeepsTheImage) {
    const auto r = run(
        "open ramp.png\n"
        "command 32852\n"
        "type 1201 45\n"
        "press 2\n"
        "save kept.png\n"
        "quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    const auto checked = pictures({"check", (dir / "ramp.png").string(), (dir / "kept.png").string(), "0", "2"});
    EXPECT_EQ(checked.out, "48 30 0\n") << checked.err;
}

TEST_F(TransformImageScript, IsGreyedWithoutAnImage) {
    const auto r = run("choose \"Image > Geometry > Transform Image...\"\n");
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.err.find("greyed"), std::string::npos) << r.out << r.err;
}
