// Values of images at points that a matrix maps into them.
#include "zylmath/matrix4.h"
#include "zylmath/transform_point.h"

#include "matrices.h"
#include "row_images.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace transform_point_test {

using zylmathtest::RowImage;
using zylmathtest::identityMatrix;
using zylmathtest::Matrix;

// 4 × 3 images whose pixel (x, y) holds a + b·x + c·y, in each element kind.
struct Images {
    RowImage bytes{4, 3, 1};
    RowImage words{4, 3, 2};
    std::vector<float> floats = std::vector<float>(12);
    // The row pointers point into floats, so that vector must keep its size once they are taken. A
    // copied Images would still point to the rows of the original.
    std::vector<void*> floatRows;
    Images()
    {
        for (int y = 0; y < 3; ++y) {
            floatRows.push_back(floats.data() + 4 * y);
            for (int x = 0; x < 4; ++x) {
                // The largest values, at pixel (3, 2), are 130 for bytes and 43000 for words, so
                // both fit their element and no sum wraps around.
                bytes.byte(x, y) = uint8_t(10 * x + 50 * y);
                words.setWord(x, y, uint16_t(1000 * x + 20000 * y));
                floats[size_t(4 * y + x)] = 0.25f * float(x) - float(y);
            }
        }
    }
    // Kinds 2 and 4 select bytes and words; any other kind gets the float rows.
    void** rows(int32_t kind) { return kind == 2 ? bytes.table() : kind == 4 ? words.table() : floatRows.data(); }
};

struct Linear {
    int32_t kind;
    double a, b, c;
    double at(double x, double y) const { return a + b * x + c * y; }
};
// The coefficients repeat the formulas in the constructor of Images, and the two must change
// together.
const Linear kLinear[] = {{2, 0, 10, 50}, {4, 0, 1000, 20000}, {CMatAffineTransformPoint::kFloatKind, 0, 0.25, -1}};

// Bilinear values of a linear image are the linear function itself, up to
// and including the last row and column.
TEST(CMatAffineTransformPoint, BilinearInsideTheImage)
{
    Images images;
    const Matrix m = identityMatrix();
    // The points include pixel centres, fractions and the far corner (3, 2), which has no
    // neighbour to its right or below. At (2.25, 1.75) the byte image gives 22.5 + 87.5 = 110.
    const std::array<std::array<double, 2>, 6> points{{{0, 0}, {1.5, 0.5}, {2.25, 1.75}, {3, 2}, {0, 2}, {3, 0.1}}};
    for (const Linear& image : kLinear) {
        SCOPED_TRACE(image.kind);
        CMatAffineTransformPoint lookup;
        ASSERT_EQ(1, lookup.InitTransformation(images.rows(image.kind), 4, 3, image.kind, m.data(), 2));
        for (const auto& [x, y] : points) {
            double value = -1;
            VEC4 position{};
            ASSERT_EQ(1, lookup.Transform(x, y, &value, &position));
            EXPECT_NEAR(image.at(x, y), value, 1e-9) << x << "," << y;
            EXPECT_EQ(x, position.x);
            EXPECT_EQ(y, position.y);
            EXPECT_EQ(1.0, position.w);
        }
    }
}

// The matrix takes the given point to the image position that is looked up.
TEST(CMatAffineTransformPoint, PointsMappedByTheMatrix)
{
    Images images;
    Matrix m = identityMatrix();
    matRotateMatrix4(m.data(), 90.0, 1, 2);   // (x, y) -> (-y, x)
    // The translation takes effect after the rotation: (1, 0.5) turns to (-0.5, 1) and moves by
    // (2, 0.5) to (1.5, 1.5). In the opposite order the point would end elsewhere.
    matTranslateMatrix4(m.data(), 2.0, 0.5, 0.0);
    CMatAffineTransformPoint lookup;
    ASSERT_EQ(1, lookup.InitTransformation(images.bytes.table(), 4, 3, 2, m.data(), 2));
    double value = -1;
    VEC4 position{};
    ASSERT_EQ(1, lookup.Transform(1.0, 0.5, &value, &position));  // to (1.5, 1.5)
    EXPECT_NEAR(1.5, position.x, 1e-12);
    EXPECT_NEAR(1.5, position.y, 1e-12);
    EXPECT_NEAR(15.0 + 75.0, value, 1e-9);
    // Both outputs may be null; the return value alone then tells whether the point lies in the
    // image.
    EXPECT_EQ(1, lookup.Transform(1.0, 0.5, nullptr, nullptr));
}

TEST(CMatAffineTransformPoint, NearestPixel)
{
    Images images;
    const Matrix m = identityMatrix();
    CMatAffineTransformPoint lookup;
    ASSERT_EQ(1, lookup.InitTransformation(images.bytes.table(), 4, 3, 2, m.data(), 1));
    struct Case {
        double x, y, expected;
    };
    // Halves round up: (1.5, 0.5) takes pixel (2, 1), which holds 20 + 50 = 70. (2.9, 1.49) takes
    // pixel (3, 1) with 30 + 50 = 80.
    const Case cases[] = {{1.4, 0.6, 60}, {1.5, 0.5, 70}, {2.9, 1.49, 80}, {3.0, 2.0, 130}};
    for (const Case& c : cases) {
        double value = -1;
        ASSERT_EQ(1, lookup.Transform(c.x, c.y, &value, nullptr));
        EXPECT_EQ(c.expected, value) << c.x << "," << c.y;
    }
}

// Outside the pixel centres' range the result is 0, the value stays and the
// position is still given.
TEST(CMatAffineTransformPoint, OutsideTheImage)
{
    Images images;
    const Matrix m = identityMatrix();
    CMatAffineTransformPoint lookup;
    ASSERT_EQ(1, lookup.InitTransformation(images.bytes.table(), 4, 3, 2, m.data(), 2));
    // The valid range is 0 to 3 in x and 0 to 2 in y with no tolerance, so even -1e-9 is outside.
    // 1e300 does not fit an integer, so the range has to be checked before any conversion to a
    // pixel index.
    const std::array<std::array<double, 2>, 5> points{{{-1e-9, 0}, {3.000001, 1}, {1, 2.01}, {1, -0.5}, {1e300, 1}}};
    for (const auto& [x, y] : points) {
        double value = -1;
        VEC4 position{};
        EXPECT_EQ(0, lookup.Transform(x, y, &value, &position)) << x << "," << y;
        EXPECT_EQ(-1.0, value);
        EXPECT_EQ(y, position.y);
    }
    double value = -1;
    // NaN compares false with both bounds, so a check that only looks for values below or above
    // the range would let it through.
    EXPECT_EQ(0, lookup.Transform(1, NAN, &value, nullptr));
    EXPECT_EQ(-1.0, value);
}

TEST(CMatAffineTransformPoint, RefusedSetUps)
{
    Images images;
    const Matrix m = identityMatrix();
    struct Case {
        const char* name;
        void** rows;
        uint32_t width, height;
        int32_t kind;
        const double* matrix;
        uint32_t interpolation;
    };
    // Each case changes one argument of a set-up that works, so the refusal can be traced to that
    // argument.
    const Case cases[] = {
        {"no rows", nullptr, 4, 3, 2, m.data(), 2},
        {"no width", images.bytes.table(), 0, 3, 2, m.data(), 2},
        {"no height", images.bytes.table(), 4, 0, 2, m.data(), 2},
        {"colour", images.bytes.table(), 4, 3, 9, m.data(), 2},
        {"no matrix", images.bytes.table(), 4, 3, 2, nullptr, 2},
        {"bicubic", images.bytes.table(), 4, 3, 2, m.data(), 4},
        {"no interpolation", images.bytes.table(), 4, 3, 2, m.data(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMatAffineTransformPoint lookup;
        // The set-up must succeed first; only then does the failing Transform below show that a
        // refused call also discards the previous state.
        ASSERT_EQ(1, lookup.InitTransformation(images.bytes.table(), 4, 3, 2, m.data(), 2));
        EXPECT_EQ(0, lookup.InitTransformation(c.rows, c.width, c.height, c.kind, c.matrix, c.interpolation));
        double value = -1;
        EXPECT_EQ(0, lookup.Transform(1, 1, &value, nullptr));  // the earlier set-up is gone
        EXPECT_EQ(-1.0, value);
    }
    CMatAffineTransformPoint unset;
    // An object that was never set up behaves like one whose set-up was refused: it returns 0 and
    // reads no image.
    EXPECT_EQ(0, unset.Transform(0, 0, nullptr, nullptr));
}

}  // namespace transform_point_test
