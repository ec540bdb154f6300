// Image > Geometry > Resize and Zoom Image through the whole workbench on a
// picture Pillow wrote: the "Resize" dialog rendered, a width typed (the
// height following), Bicubic picked and "&Resize" pressed, the result as
// the reference's Keys kernel resizes the picture and the settings in the
// profile (read back with crudini); the "Zoom image" dialog likewise with
// the kit's nearest pixels; copies fitted to the view, shown and through
// the clipboard, as the reference resizes the picture to the view's size;
// all greyed without an image.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "orvtest/orvtest.h"
#include "script_test.h"

namespace {

constexpr char kResizeScriptPictures[] = "host/tests/resize_pictures.py";

class ResizeScript : public hosttest::PicturesScriptTest<kResizeScriptPictures> {
protected:
    std::string sizeOf(const std::string& picture) const {
        const auto size = pictures({"size", (dir / picture).string()});
        EXPECT_EQ(size.exitCode, 0) << size.err;
        return size.out;
    }

    int differenceFrom(const std::string& picture, int interpolation) const {
        const auto compared = pictures(
            {"compare", (dir / "cells.png").string(), (dir / picture).string(), std::to_string(interpolation)});
        EXPECT_EQ(compared.exitCode, 0) << compared.err;
        return compared.exitCode == 0 ? std::atoi(compared.out.c_str()) : 999;
    }
};

}  // namespace

TEST_F(ResizeScript, ResizeDialogTypedWidthAndBicubic) {
    const auto r =
        run("open cells.png\n"
            "choose \"Image > Geometry > Resize...\"\n"
            "type 1706 135\n"
            "pick 1158 Bicubic\n"
            "render resize.png Resize\n"
            "press 1\n"
            "save resized.png\n"
            "quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_EQ(sizeOf("resized.png"), "135 90\n") << "the height follows the width";
    EXPECT_LE(differenceFrom("resized.png", 2), 1);
    EXPECT_TRUE(std::filesystem::exists(dir / "resize.png"));
    const std::string profile = (orvtest::homeDir() / "orvantix.ini").string();
    const auto stored = orvtest::runTool("crudini", {"--get", profile, "System", "ZoomAffin"});
    EXPECT_EQ(stored.out, "2,135,90,1.500000,1.500000,1,1706\n") << stored.err;
}

TEST_F(ResizeScript, ZoomImageDialogThroughTheKit) {
    const auto r =
        run("open cells.png\n"
            "command 32851\n"
            "type 1706 45\n"
            "render zoom.png \"Zoom image\"\n"
            "press 1\n"
            "save zoomed.png\n"
            "quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_EQ(sizeOf("zoomed.png"), "45 30\n");
    EXPECT_EQ(differenceFrom("zoomed.png", 0), 0) << "nearest pixels without interpolation";
}

TEST_F(ResizeScript, CopiesFittedToTheViewShownAndOnTheClipboard) {
    const auto r =
        run("open cells.png\n"
            "choose \"Image > Geometry > Copy Fitted to View\"\n"
            "save fitted.png\n"
            "choose \"Image > Geometry > Copy Fitted to Clipboard\"\n"
            "choose \"Image > Paste from Clipboard\"\n"
            "save pasted.png\n"
            "quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    // The image view is some 400 pixels wide: the 90 x 60 picture grows to
    // fill its width, keeping its shape.
    int width = 0, height = 0;
    ASSERT_EQ(std::sscanf(sizeOf("fitted.png").c_str(), "%d %d", &width, &height), 2);
    EXPECT_GT(width, 300);
    EXPECT_LE(width, 400);
    EXPECT_LE(std::abs(height - width * 2 / 3), 1) << width << " x " << height;
    EXPECT_EQ(sizeOf("pasted.png"), sizeOf("fitted.png"));
    EXPECT_LE(differenceFrom("fitted.png", 1), 1);
    EXPECT_LE(differenceFrom("pasted.png", 1), 1);
}

TEST_F(ResizeScript, GreyedWithoutAnImage) {
    for (const char* item : {"Image > Geometry > Resize...", "Image > Geometry > Zoom Image...",
                             "Image > Geometry > Copy Fitted to View", "Image > Geometry > Copy Fitted to Clipboard"}) {
        const auto r = run(std::string("choose \"") + item + "\"\n");
        EXPECT_NE(r.exitCode, 0) << item;
        EXPECT_NE(r.err.find("greyed"), std::string::npos) << item << "\n" << r.out << r.err;
    }
}
