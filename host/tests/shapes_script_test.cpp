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

    // What the "values" question answers of a saved grey picture.
    struct Values {
        int width = 0, height = 0, grey = 0, black = 0, other = -1;
        bool read = false;
    };
    Values values(const std::string& picture) {
        const auto counted = pictures({"values", (dir / picture).string()});
        std::istringstream in(counted.out);
        Values v;
        v.read = bool(in >> v.width >> v.height >> v.grey >> v.black >> v.other);
        EXPECT_TRUE(v.read) << counted.out << counted.err;
        return v;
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
    const Values crop = values("crop.png");
    ASSERT_TRUE(crop.read) << r.out;
    EXPECT_EQ(crop.width, 17);
    EXPECT_EQ(crop.height, 13);
    EXPECT_EQ(crop.other, 0);
    EXPECT_GT(crop.grey, 100) << "the triangle's pixels from the image";
    EXPECT_GT(crop.black, 90) << "round the triangle, the colour picked";
}

// The rest of the Shapes menu on a rectangle drawn as the image's particle:
// Invert Shape makes the mask the rectangle's complement; Copy Shape Pixels
// takes a black Source 2's pixels under the shape (the border dialog
// confirmed); Define Border opens its dialog; Delete Shape leaves no
// particles, so the mask is greyed.
TEST_F(ShapesScript, InvertCopyBorderAndDeleteOnTheImagesShape) {
    const auto r = run("open blobs.png\n"
                       "call kpx bmpCreate 2 64 48 8 256\n"
                       "call zylbase opSetSource2 2\n"
                       "command 32857\n" +
                       polygon() +
                       "press 1\n"
                       "choose \"Image > Shapes > Copy Shape Pixels from Source 2...\"\n"
                       "render border.png \"Define Border\"\n"
                       "press 1\n"
                       "save copied.png\n"
                       "choose \"Image > Shapes > Invert Shape\"\n"
                       "choose \"Image > Shapes > Shape Mask\"\n"
                       "save inverted.png\n"
                       "activate blobs.png\n"
                       "choose \"Image > Shapes > Define Border...\"\n"
                       "press 2\n"
                       "choose \"Image > Shapes > Delete Shape\"\n"
                       "choose \"Image > Shapes > Shape Mask\"\n");
    EXPECT_NE(r.err.find("greyed"), std::string::npos) << "no particles after Delete Shape\n" << r.out << r.err;
    const Values copied = values("copied.png");
    ASSERT_TRUE(copied.read) << r.out;
    EXPECT_EQ(copied.black, 17 * 13) << "the rectangle's pixels from Source 2";
    EXPECT_EQ(maskDifference("inverted.png", {"rect:4,4,20,16"}), 64 * 48) << r.out;
}

// Select Shape draws the image's shape anew in the "Add Shape" dialog; Crop
// Shape on Background copies its rectangle with the shape in the shape
// colour and black round it (OK on each colour dialog's first entry, the
// last the fill colour's).
TEST_F(ShapesScript, SelectShapeThenCropItOnABackground) {
    const auto r = run("open blobs.png\n"
                       "choose \"Image > Shapes > Select Shape...\"\n" +
                       polygon() +
                       "render select.png\n"
                       "press 1\n"
                       "choose \"Image > Shapes > Shape Mask\"\n"
                       "save mask.png\n"
                       "activate blobs.png\n"
                       "choose \"Image > Shapes > Crop Shape on Background...\"\n"
                       "press 1\n"
                       "press 1\n"
                       "render fill.png \"Select Fill Color\"\n"
                       "press 1\n"
                       "save crop.png\n"
                       "quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_EQ(maskDifference("mask.png", {"rect:4,4,20,16"}), 0) << r.out;
    const Values crop = values("crop.png");
    ASSERT_TRUE(crop.read) << r.out;
    EXPECT_EQ(crop.width, 17) << r.out;
    EXPECT_EQ(crop.height, 13);
    EXPECT_EQ(crop.grey, 0) << "the shape in its colour, not the image's pixels";
}

TEST_F(ShapesScript, ShapeCommandsAreGreyedWithoutAnImage) {
    const auto r = run("choose \"Image > Shapes > Add Particles...\"\n");
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.err.find("greyed"), std::string::npos) << r.out << r.err;
}

}  // namespace
