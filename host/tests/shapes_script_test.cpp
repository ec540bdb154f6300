// Image > Add Particles, Shape Mask and Crop to Shape through the whole
// workbench on a picture Pillow wrote: a polygon drawn by clicks and a disc
// picked with the magic wand, the wand's particle undone, OK; the particles
// then checked on the pixels of their mask; Cancel taking back what the
// dialog added; the shape commands greyed without particles.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "orvtest/orvtest.h"
#include "script_test.h"

namespace {

constexpr char kShapesScriptPictures[] = "host/tests/shapes_pictures.py";

class ShapesScript : public hosttest::PicturesScriptTest<kShapesScriptPictures> {
protected:
    // The pixels of the saved mask that differ from the shapes.
    int maskDifference(const std::string& picture, const std::vector<std::string>& shapes) {
        std::vector<std::string> args{"mask", (dir / picture).string()};
        args.insert(args.end(), shapes.begin(), shapes.end());
        const auto counted = pictures(args);
        EXPECT_EQ(counted.exitCode, 0) << counted.err;
        return counted.exitCode == 0 ? std::atoi(counted.out.c_str()) : -1;
    }

    // Draws the polygon (4, 4) - (20, 4) - (20, 16) - (4, 16) with the
    // polygon tool of the open dialog, then ends the tool.
    static std::string polygon() {
        return "viewmouse click 4 4\n"
               "viewmouse click 20 4\n"
               "viewmouse click 20 16\n"
               "viewmouse click 4 16\n"
               "viewmouse click 4 16 right\n"
               "viewmouse click 0 0 middle\n"
               "press 4001\n";
    }
};

TEST_F(ShapesScript, PolygonAndWandAddedTheWandUndoneAndOkKeepsThePolygon) {
    const auto r = run("open blobs.png\n"
                       "choose \"Image > Shapes > Add Particles...\"\n" +
                       polygon() +
                       "viewmouse click 46 30\n"
                       "viewmouse click 46 30 right\n"
                       "viewmouse click 0 0 middle\n"
                       "press 4009\n"
                       "render both.png \"Append Particles\"\n"
                       "render view.png\n"
                       "press 4011\n"
                       "press 1\n"
                       "choose \"Image > Shapes > Shape Mask\"\n"
                       "save mask.png\n"
                       "quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_EQ(maskDifference("mask.png", {"rect:4,4,20,16"}), 0) << r.out;
}

TEST_F(ShapesScript, CancelTakesBackTheDialogsParticles) {
    const auto r = run("open blobs.png\n"
                       "command 32857\n" +
                       polygon() +
                       "press 2\n"
                       "choose \"Image > Shapes > Shape Mask\"\n");
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.err.find("greyed"), std::string::npos) << "no particles, no shape\n" << r.out << r.err;
}

TEST_F(ShapesScript, CropToShapeCopiesTheParticlesRectangleWithAColourRoundThem) {
    // A triangle: its rectangle is 17 x 13, half of it round the shape,
    // where the colour picked (OK on the palette's first entry, black) goes.
    const auto r = run("open blobs.png\n"
                       "command 32857\n"
                       "viewmouse click 4 4\n"
                       "viewmouse click 20 4\n"
                       "viewmouse click 4 16\n"
                       "viewmouse click 4 16 right\n"
                       "viewmouse click 0 0 middle\n"
                       "press 4001\n"
                       "press 1\n"
                       "choose \"Image > Shapes > Crop to Shape...\"\n"
                       "render fill.png \"Select Fill Color\"\n"
                       "press 1\n"
                       "save crop.png\n"
                       "quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    const auto counted = pictures({"values", (dir / "crop.png").string()});
    std::istringstream values(counted.out);
    int width = 0, height = 0, grey = 0, black = 0, other = -1;
    ASSERT_TRUE(values >> width >> height >> grey >> black >> other) << counted.out << counted.err;
    EXPECT_EQ(width, 17);
    EXPECT_EQ(height, 13);
    EXPECT_EQ(other, 0);
    EXPECT_GT(grey, 100) << "the triangle's pixels from the image";
    EXPECT_GT(black, 90) << "round the triangle, the colour picked";
}

TEST_F(ShapesScript, ShapeCommandsAreGreyedWithoutAnImage) {
    const auto r = run("choose \"Image > Shapes > Add Particles...\"\n");
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.err.find("greyed"), std::string::npos) << r.out << r.err;
}

}  // namespace
