// Rotation, shear and mirroring for every bit depth: quarter turns and
// mirrors as numpy's exact permutations, other angles within 1 of OpenCV's
// warpAffine away from the edges.
#include "interop_support.h"
#include "kit_images.h"

#include <imgkit/geometry.h>
#include <imgkit/region.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using kittest::Kind;

// A new bitmap on every call, which the caller must free. Any depth other than 1, 4 or 8 gives the
// colour bitmap.
KITBITMAP bitmapOfDepth(int depth, int width, int height)
{
    switch (depth) {
    case 1: return kittest::makeBitmap(Kind::Binary, width, height);
    case 4: return kittest::makeFourBitBitmap(width, height);
    case 8: return kittest::makeBitmap(Kind::Palette, width, height);
    default: return kittest::makeBitmap(Kind::Color, width, height);
    }
}

std::vector<uint8_t> bytesOf(const std::string& s)
{
    return std::vector<uint8_t>(s.begin(), s.end());
}

// Kit angles are hundredths of a degree, positive clockwise, while rot90 counts quarter turns
// anticlockwise: 9000 is rot90 by -1. -9000 must equal 27000, and 45000, a full turn more than
// 9000, must equal 9000.
TEST(KitGeometryInterop, QuarterTurnsAndMirrorsAreNumpysPermutations)
{
    struct Operation {
        const char* name;
        const char* numpy;  // of `image`
        int (*run)(KITBITMAP*);
    };
    const Operation operations[] = {
        {"90° clockwise", "np.rot90(image, -1)", [](KITBITMAP* b) { return kitRotateBitmap(b, 9000, KIT_ROTATE_RESIZE, 0); }},
        {"180°", "np.rot90(image, 2)", [](KITBITMAP* b) { return kitRotateBitmap(b, 18000, KIT_ROTATE_RESIZE, 0); }},
        {"270°", "np.rot90(image, 1)", [](KITBITMAP* b) { return kitRotateBitmap(b, 27000, KIT_ROTATE_RESIZE, 0); }},
        {"-90°", "np.rot90(image, 1)", [](KITBITMAP* b) { return kitRotateBitmap(b, -9000, KIT_ROTATE_RESIZE, 0); }},
        {"450°", "np.rot90(image, -1)", [](KITBITMAP* b) { return kitRotateBitmap(b, 45000, KIT_ROTATE_RESIZE, 0); }},
        {"0°", "image", [](KITBITMAP* b) { return kitRotateBitmap(b, 0, 0, 0); }},
        {"flip", "np.flipud(image)", kitFlipBitmap},
        {"reverse", "np.fliplr(image)", kitReverseBitmap},
    };
    // At 13 × 7 neither side fills whole bytes at 1 or 4 bits, before or after a quarter turn, so
    // the packed depths have to handle partly used bytes.
    for (int depth : {1, 4, 8, 24}) {
        // numpy's answers for all operations in one run, one after the other.
        KITBITMAP original = bitmapOfDepth(depth, 13, 7);
        std::string script = "for result in [";
        for (const Operation& o : operations)
            script += std::string(o.numpy) + ", ";
        // The turned and flipped arrays are views with changed strides; the contiguous copy lays
        // each one out row by row as shown, the order rgbOf is compared in.
        script += "]:\n    sys.stdout.buffer.write(np.ascontiguousarray(result).tobytes())\n";
        std::vector<uint8_t> numpy = bytesOf(kittest::numpyOn(script, kittest::pixelsOf(original)));
        kitFreeBitmap(&original);
        size_t offset = 0;
        for (const Operation& o : operations) {
            SCOPED_TRACE(std::to_string(depth) + " bits, " + o.name);
            kittest::BitmapOwner owner;
            // Each operation works in place, so each gets a fresh bitmap. Python's answers come
            // from an earlier one, so bitmapOfDepth has to give the same pixels on every call.
            owner.bitmap = bitmapOfDepth(depth, 13, 7);
            const int view = owner.bitmap.viewPerspective;
            ASSERT_EQ(KIT_SUCCESS, o.run(&owner.bitmap));
            EXPECT_EQ(depth, owner.bitmap.bitsPerPixel);
            EXPECT_EQ(view, owner.bitmap.viewPerspective);
            std::vector<uint8_t> ours = kittest::rgbOf(owner.bitmap);
            // Checked before the iterators are formed, since they would otherwise run past numpy's
            // output.
            ASSERT_LE(offset + ours.size(), numpy.size());
            EXPECT_EQ(std::vector<uint8_t>(numpy.begin() + long(offset), numpy.begin() + long(offset + ours.size())),
                      ours);
            // Every result is 13 * 7 * 3 = 273 bytes, turned or not, so the answer to operation n
            // starts at 273 * n. The script and this loop must go through the operations in the
            // same order.
            offset += ours.size();
        }
    }
}

// A smooth 24-bit picture (no steps that a rounding difference could
// turn into a large one).
KITBITMAP smoothBitmap(int width, int height)
{
    KITBITMAP b{};
    EXPECT_EQ(KIT_SUCCESS,
              kitCreateBitmap(&b, KIT_MEMORY_CONVENTIONAL, width, height, 24, KIT_ORDER_BGR, nullptr, KIT_TOP_LEFT));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            BYTE* p = b.data + size_t(y) * size_t(b.bytesPerLine) + size_t(3 * x);
            // At the 40 × 30 used here all three channels stay within a byte: this one within
            // 28..228, the next up to 175, the last down to 134. A larger picture would wrap, as
            // 250 - 4 * y does from y = 63, and the wrap would be a step.
            p[0] = BYTE(128 + 100 * std::sin(x / 7.0) * std::cos(y / 5.0));
            p[1] = BYTE(3 * x + 2 * y);
            p[2] = BYTE(250 - 4 * y);
        }
    return b;
}

// OpenCV's bilinear warp of the shown pixels with the forward matrix
// `matrix` (Python expression of w, h, W, H) onto W × H, fill (9, 99, 199),
// followed by the largest difference from `ours` among pixels whose source
// point lies at least 2 pixels inside the source, and the number of them.
struct Comparison {
    double largest;
    int pixels;
};
Comparison compareWithWarpAffine(const kittest::Pixels& source, const KITBITMAP& ours, const std::string& matrix)
{
    kittest::Pixels both = source;
    std::vector<uint8_t> result = kittest::rgbOf(ours);
    // Our result travels behind the source, as rows of the source's width.
    both.rgb.insert(both.rgb.end(), result.begin(), result.end());
    // Rounds up to whole rows, filling with zeros, because numpyOn reshapes to the source's width.
    // For 40 × 30 enlarged to 50 × 46 there are 3600 + 6900 = 10500 bytes, 87.5 rows of 120, so 88
    // rows are sent; the script cuts our part out by its exact length.
    both.rgb.resize(size_t(both.width) * 3 * ((both.rgb.size() + size_t(both.width) * 3 - 1) / (size_t(both.width) * 3)));
    both.height = int(both.rgb.size() / (size_t(both.width) * 3));
    // The script inverts the forward matrix to find the source point of each output pixel, and
    // compares only where that point is 2 or more pixels from the border. Bilinear neighbours
    // there are all picture and no fill, so differing edge treatment does not count. In a 40-pixel
    // row that is x from 2 to 37.
    std::string script = "import cv2\nh, w = " + std::to_string(source.height) + ", " + std::to_string(source.width) +
                         "\nH, W = " + std::to_string(ours.height) + ", " + std::to_string(ours.width) +
                         "\nsource = image[:h]\nours = image.reshape(-1)[h * w * 3:h * w * 3 + H * W * 3].reshape(H, W, 3)\n"
                         "M = np.array(" + matrix + R"(, np.float64)
theirs = cv2.warpAffine(source, M, (W, H), flags=cv2.INTER_LINEAR, borderMode=cv2.BORDER_CONSTANT, borderValue=(9, 99, 199))
inverse = cv2.invertAffineTransform(M)
v, u = np.mgrid[0:H, 0:W]
x = inverse[0, 0] * u + inverse[0, 1] * v + inverse[0, 2]
y = inverse[1, 0] * u + inverse[1, 1] * v + inverse[1, 2]
inside = (x >= 2) & (y >= 2) & (x <= w - 3) & (y <= h - 3)
difference = np.abs(ours.astype(np.int64) - theirs.astype(np.int64)).max(axis=2)
print(difference[inside].max(), inside.sum())
)";
    std::string out = kittest::numpyOn(script, both);
    Comparison c{};
    // The script prints the largest difference and the pixel count with a space between. If it
    // fails and prints nothing, stod throws and the test ends there.
    c.largest = std::stod(out.substr(0, out.find(' ')));
    c.pixels = std::stoi(out.substr(out.find(' ') + 1));
    return c;
}

TEST(KitGeometryInterop, RotationAndShearWithinOneOfWarpAffine)
{
    // The same colour as borderValue in the comparison script; both are in RGB order.
    const COLORREF fill = RGB(9, 99, 199);
    struct Case {
        const char* name;
        int (*run)(KITBITMAP*, COLORREF);
        // OpenCV's forward matrix in pixel-centre coordinates.
        const char* matrix;
    };
    // OpenCV's angles are positive anticlockwise, so the signs are the reverse of the kit's. An
    // enlarged result adds half the growth to keep the centres together: from 40 to 50 pixels the
    // centre 19.5 moves by 5 to 24.5, the middle of 0..49. The shears hold the middle row or
    // column in place: at 20° the top row of 30 moves right by tan 20° * 14.5, about 5.3 pixels,
    // before the growth is added.
    const Case cases[] = {
        {"rotation 30°, same size", [](KITBITMAP* b, COLORREF f) { return kitRotateBitmap(b, 3000, 0, f); },
         "cv2.getRotationMatrix2D(((w - 1) / 2, (h - 1) / 2), -30, 1.0)"},
        {"rotation 30°, enlarged",
         [](KITBITMAP* b, COLORREF f) { return kitRotateBitmap(b, 3000, KIT_ROTATE_RESIZE, f); },
         "cv2.getRotationMatrix2D(((w - 1) / 2, (h - 1) / 2), -30, 1.0) + [[0, 0, (W - w) / 2], [0, 0, (H - h) / 2]]"},
        {"rotation -135°, enlarged",
         [](KITBITMAP* b, COLORREF f) { return kitRotateBitmap(b, -13500, KIT_ROTATE_RESIZE, f); },
         "cv2.getRotationMatrix2D(((w - 1) / 2, (h - 1) / 2), 135, 1.0) + [[0, 0, (W - w) / 2], [0, 0, (H - h) / 2]]"},
        {"shear along x, 20°",
         [](KITBITMAP* b, COLORREF f) { return kitShearBitmap(b, 2000, KIT_SHEAR_HORIZONTAL, f); },
         "[[1, -np.tan(np.radians(20)), -np.tan(np.radians(20)) * (0.5 - h / 2) + (W - w) / 2], [0, 1, 0]]"},
        {"shear along y, -35°", [](KITBITMAP* b, COLORREF f) { return kitShearBitmap(b, -3500, KIT_SHEAR_RESIZE, f); },
         "[[1, 0, 0], [np.tan(np.radians(-35)), 1, np.tan(np.radians(-35)) * (0.5 - w / 2) + (H - h) / 2]]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kittest::BitmapOwner owner;
        owner.bitmap = smoothBitmap(40, 30);
        // Kept before the run, which replaces the bitmap's pixels.
        kittest::Pixels source = kittest::pixelsOf(owner.bitmap);
        ASSERT_EQ(KIT_SUCCESS, c.run(&owner.bitmap, fill));
        Comparison result = compareWithWarpAffine(source, owner.bitmap, c.matrix);
        EXPECT_LE(result.largest, 1.0);
        // Guards against a comparison that covers almost nothing. The source has 36 * 26 = 936
        // points that far inside, so most of them have to be found.
        EXPECT_GT(result.pixels, 500);
    }
}

TEST(KitGeometryInterop, SizesCornersAndFill)
{
    const COLORREF fill = RGB(9, 99, 199);
    kittest::BitmapOwner owner;
    owner.bitmap = smoothBitmap(40, 30);
    ASSERT_EQ(KIT_SUCCESS, kitRotateBitmap(&owner.bitmap, 3000, KIT_ROTATE_RESIZE, fill));
    // The box round a turned rectangle is w cos + h sin wide and w sin + h cos high, rounded up:
    // 34.64 + 15 gives 50 and 20 + 25.98 gives 46.
    EXPECT_EQ(int(std::ceil(40 * std::cos(M_PI / 6) + 30 * 0.5)), owner.bitmap.width);
    EXPECT_EQ(int(std::ceil(40 * 0.5 + 30 * std::cos(M_PI / 6))), owner.bitmap.height);
    std::vector<uint8_t> rgb = kittest::rgbOf(owner.bitmap);
    EXPECT_EQ((std::vector<uint8_t>{9, 99, 199}), std::vector<uint8_t>(rgb.begin(), rgb.begin() + 3));

    // Along x with a positive angle the top row moves right: its left end
    // is uncovered, the bottom row's is not.
    kitFreeBitmap(&owner.bitmap);
    owner.bitmap = smoothBitmap(40, 30);
    ASSERT_EQ(KIT_SUCCESS, kitShearBitmap(&owner.bitmap, 4500, KIT_SHEAR_HORIZONTAL, fill));
    // At 45° the tangent is 1, so the width grows by the full height: 40 + 30 = 70.
    EXPECT_EQ(70, owner.bitmap.width);
    EXPECT_EQ(30, owner.bitmap.height);
    rgb = kittest::rgbOf(owner.bitmap);
    // Blue tells fill from picture: the fill has 199, while column 0 of smoothBitmap has 128 in
    // every row because sin 0 is 0.
    EXPECT_EQ(199, rgb[2]);
    EXPECT_NE(199, rgb[size_t(29 * 70) * 3 + 2]);
    // Along y with a positive angle the right column moves down.
    kitFreeBitmap(&owner.bitmap);
    owner.bitmap = smoothBitmap(40, 30);
    ASSERT_EQ(KIT_SUCCESS, kitShearBitmap(&owner.bitmap, 4500, 0, fill));
    EXPECT_EQ(40, owner.bitmap.width);
    EXPECT_EQ(70, owner.bitmap.height);
    rgb = kittest::rgbOf(owner.bitmap);
    // Pixel 39 is the right end of the top row, uncovered by the downward move; the left end still
    // shows the picture.
    EXPECT_EQ(199, rgb[size_t(39) * 3 + 2]);
    EXPECT_NE(199, rgb[2]);

    // 45.00° is accepted above and 45.01° must be refused, as must the rotate flag 4. The height
    // checked afterwards shows that the refused calls left the bitmap's size alone.
    EXPECT_EQ(KIT_ERR_BAD_PARAMETER, kitShearBitmap(&owner.bitmap, 4501, 0, fill));
    EXPECT_EQ(KIT_ERR_BAD_PARAMETER, kitRotateBitmap(&owner.bitmap, 100, 4, fill));
    EXPECT_EQ(70, owner.bitmap.height);
}

TEST(KitGeometryInterop, GeometryAndColourResolutionDropTheRegion)
{
    auto withRegion = [] {
        KITBITMAP b = kittest::makeBitmap(Kind::Gray, 8, 8);
        KITBITMAP mask{};
        kitCreateBitmap(&mask, KIT_MEMORY_CONVENTIONAL, 8, 8, 1, KIT_ORDER_BGR, nullptr, KIT_TOP_LEFT);
        // Sets four bits of the mask's first row, so the region is not empty.
        mask.data[0] = 0xF0;
        EXPECT_EQ(KIT_SUCCESS, kitSetBitmapRgnBitmap(&b, nullptr, &mask, KIT_RGN_SET));
        // The mask is gone before the bitmap is used, so the region must not depend on the mask's
        // memory.
        kitFreeBitmap(&mask);
        return b;
    };
    // Flip and reverse keep the size and colour resolution runs with the same bitmap as source and
    // target, yet the region must go there too.
    const struct {
        const char* name;
        int (*run)(KITBITMAP*);
    } operations[] = {
        {"resize", [](KITBITMAP* b) { return kitSizeBitmap(b, 5, 5, KIT_SIZE_BILINEAR); }},
        {"rotate", [](KITBITMAP* b) { return kitRotateBitmap(b, 1000, 0, 0); }},
        {"shear", [](KITBITMAP* b) { return kitShearBitmap(b, 1000, 0, 0); }},
        {"flip", kitFlipBitmap},
        {"reverse", kitReverseBitmap},
        {"colour resolution", [](KITBITMAP* b) { return kitColorResBitmap(b, b, 24, 0, nullptr, 0); }},
    };
    for (const auto& o : operations) {
        SCOPED_TRACE(o.name);
        kittest::BitmapOwner owner;
        owner.bitmap = withRegion();
        // Without this the check after the operation would pass for a bitmap that never had a
        // region.
        ASSERT_NE(nullptr, owner.bitmap.region);
        ASSERT_EQ(KIT_SUCCESS, o.run(&owner.bitmap));
        EXPECT_EQ(nullptr, owner.bitmap.region);
    }
}

}  // namespace
