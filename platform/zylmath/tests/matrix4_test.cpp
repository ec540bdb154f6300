// 4 × 4 matrices: the order in which steps apply, the inverse and outlines.
#include "zylmath/matrix4.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>

namespace matrix4_test {

using Matrix = std::array<double, 16>;

Matrix identity()
{
    Matrix m{};
    EXPECT_EQ(MAT_OK, matLoadIdentityMatrix4(m.data()));
    return m;
}

VEC4 transformed(const Matrix& m, double x, double y, double z = 0.0)
{
    VEC4 p{x, y, z, 1.0};
    EXPECT_EQ(MAT_OK, matTransformVector4(&p, m.data(), &p));
    return p;
}

void expectPoint(double x, double y, double z, const VEC4& p)
{
    EXPECT_NEAR(x, p.x, 1e-12);
    EXPECT_NEAR(y, p.y, 1e-12);
    EXPECT_NEAR(z, p.z, 1e-12);
    EXPECT_DOUBLE_EQ(1.0, p.w);
}

// A point is turned first and moved afterwards when the rotation is applied
// before the translation: the user x axis of a segment from (2, 3) to (2, 7)
// with its origin at the centre (2, 5).
TEST(MatMatrix4, StepsApplyInTheOrderGiven)
{
    Matrix m = identity();
    ASSERT_EQ(MAT_OK, matRotateMatrix4(m.data(), std::numbers::pi / 2, 0, 2));
    ASSERT_EQ(MAT_OK, matTranslateMatrix4(m.data(), 2.0, 5.0, 0.0));
    expectPoint(2.0, 6.0, 0.0, transformed(m, 1.0, 0.0));
    expectPoint(2.0, 5.0, 0.0, transformed(m, 0.0, 0.0));
}

struct RotationCase {
    int axis;
    double x, y, z;  // where the unit vector along the next axis ends after +90 degrees
};

TEST(MatMatrix4, RotationsFollowTheRightHandRule)
{
    // x→y about z, y→z about x, z→x about y.
    const RotationCase cases[] = {{2, 0, 1, 0}, {0, 0, 0, 1}, {1, 1, 0, 0}};
    const double start[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.axis);
        Matrix m = identity();
        ASSERT_EQ(MAT_OK, matRotateMatrix4(m.data(), 90.0, 1, c.axis));
        const double* from = start[(c.axis + 1) % 3];
        expectPoint(c.x, c.y, c.z, transformed(m, from[0], from[1], from[2]));
    }
    Matrix m = identity();
    EXPECT_EQ(MAT_BAD_ARGUMENT, matRotateMatrix4(m.data(), 1.0, 1, 3));
    EXPECT_EQ(MAT_BAD_ARGUMENT, matRotateMatrix4(nullptr, 1.0, 1, 2));
}

TEST(MatMatrix4, SizeShearAndDecompression)
{
    Matrix m = identity();
    matSizeMatrix4(m.data(), 2.0, 3.0, 4.0);
    expectPoint(2.0, 3.0, 4.0, transformed(m, 1.0, 1.0, 1.0));

    m = identity();
    matShearMatrix4(m.data(), 45.0, 0.0, 1);
    expectPoint(3.0, 2.0, 0.0, transformed(m, 1.0, 2.0));
    m = identity();
    matShearMatrix4(m.data(), 0.0, std::atan(0.5), 0);
    expectPoint(4.0, 4.0, 0.0, transformed(m, 4.0, 2.0));

    // Stretched by 3 along the diagonal; the other diagonal stays.
    m = identity();
    matDecompressMatrix4(m.data(), 45.0, 1, 3.0);
    expectPoint(3.0, 3.0, 0.0, transformed(m, 1.0, 1.0));
    expectPoint(1.0, -1.0, 0.0, transformed(m, 1.0, -1.0));
}

TEST(MatInvertMatrix4, InverseUndoesTheMatrix)
{
    Matrix m = identity();
    matTranslateMatrix4(m.data(), -50.0, -40.0, 0.0);
    matShearMatrix4(m.data(), 10.0, -5.0, 1);
    matRotateMatrix4(m.data(), 33.0, 1, 2);
    matSizeMatrix4(m.data(), 1.5, 0.5, 2.0);
    matTranslateMatrix4(m.data(), 7.0, 8.0, 9.0);
    Matrix inverse{};
    ASSERT_EQ(MAT_OK, matInvertMatrix4(inverse.data(), m.data()));
    const VEC4 there = transformed(m, 3.0, -4.0, 5.0);
    expectPoint(3.0, -4.0, 5.0, transformed(inverse, there.x, there.y, there.z));
    // In place as well.
    Matrix same = m;
    ASSERT_EQ(MAT_OK, matInvertMatrix4(same.data(), same.data()));
    for (int i = 0; i < 16; ++i)
        EXPECT_DOUBLE_EQ(inverse[size_t(i)], same[size_t(i)]);
}

TEST(MatInvertMatrix4, SingularMatrixLeavesTheDestination)
{
    const Matrix singular[] = {
        Matrix{},                                                  // all zero
        Matrix{1, 2, 3, 4, 2, 4, 6, 8, 0, 0, 1, 0, 0, 0, 0, 1},    // two rows in proportion
        Matrix{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 5, 0, 0, 0, 1},    // flattened along z
    };
    for (const Matrix& m : singular) {
        Matrix destination;
        destination.fill(7.0);
        EXPECT_EQ(MAT_SINGULAR, matInvertMatrix4(destination.data(), m.data()));
        for (double v : destination)
            EXPECT_EQ(7.0, v);
    }
}

// The outline of an image after the matrix: the identity keeps it, a
// quarter turn about the centre swaps width and height.
TEST(MatCalcAffinImageSize, OutlineOfTheTransformedImage)
{
    double low[2], high[2];
    Matrix m = identity();
    ASSERT_EQ(MAT_OK, matCalcAffinImageSize(100, 60, m.data(), &low[0], &low[1], &high[0], &high[1]));
    EXPECT_EQ(0.0, low[0]);
    EXPECT_EQ(0.0, low[1]);
    EXPECT_EQ(100.0, high[0]);
    EXPECT_EQ(60.0, high[1]);

    matTranslateMatrix4(m.data(), -50.0, -30.0, 0.0);
    matRotateMatrix4(m.data(), 90.0, 1, 2);
    ASSERT_EQ(MAT_OK, matCalcAffinImageSize(100, 60, m.data(), &low[0], &low[1], &high[0], &high[1]));
    EXPECT_NEAR(-30.0, low[0], 1e-12);
    EXPECT_NEAR(-50.0, low[1], 1e-12);
    EXPECT_NEAR(30.0, high[0], 1e-12);
    EXPECT_NEAR(50.0, high[1], 1e-12);
    EXPECT_EQ(MAT_OK, matCalcAffinImageSize(100, 60, m.data(), nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(MAT_BAD_ARGUMENT, matCalcAffinImageSize(100, 60, nullptr, nullptr, nullptr, nullptr, nullptr));
}

// The pixel size after the matrix: what one target pixel spans in the
// source, in calibrated units.
TEST(MatCalcAffinImageScale, PixelSizesAfterTheMatrix)
{
    struct Case {
        const char* name;
        void (*steps)(double*);
        double x, y;
    };
    const Case cases[] = {
        {"identity", [](double*) {}, 0.5, 2.0},
        {"moved", [](double* m) { matTranslateMatrix4(m, 30.0, -7.0, 5.0); }, 0.5, 2.0},
        {"enlarged", [](double* m) { matSizeMatrix4(m, 2.0, 4.0, 1.0); }, 0.25, 0.5},
        {"quarter turn", [](double* m) { matRotateMatrix4(m, 90.0, 1, 2); }, 2.0, 0.5},
        {"half turn", [](double* m) { matRotateMatrix4(m, 180.0, 1, 2); }, 0.5, 2.0},
        {"mirrored", [](double* m) { matSizeMatrix4(m, -1.0, 1.0, 1.0); }, 0.5, 2.0},
        {"stretched along y", [](double* m) { matDecompressMatrix4(m, 90.0, 1, 0.5); }, 0.5, 4.0},
        // 30 degrees: a target step along x goes back by (cos 30, -sin 30).
        {"turned", [](double* m) { matRotateMatrix4(m, 30.0, 1, 2); }, std::hypot(0.5 * std::sqrt(0.75), 2.0 * 0.5),
         std::hypot(0.5 * 0.5, 2.0 * std::sqrt(0.75))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Matrix m = identity();
        c.steps(m.data());
        double x = 0, y = 0;
        ASSERT_EQ(MAT_OK, matCalcAffinImageScale(0.5, 2.0, m.data(), &x, &y));
        EXPECT_NEAR(c.x, x, 1e-12);
        EXPECT_NEAR(c.y, y, 1e-12);
    }
    // Equal scales survive any turn.
    Matrix m = identity();
    matRotateMatrix4(m.data(), 33.0, 1, 2);
    double x = 0, y = 0;
    ASSERT_EQ(MAT_OK, matCalcAffinImageScale(3.0, 3.0, m.data(), &x, &y));
    EXPECT_NEAR(3.0, x, 1e-12);
    EXPECT_NEAR(3.0, y, 1e-12);

    EXPECT_EQ(MAT_OK, matCalcAffinImageScale(3.0, 3.0, m.data(), nullptr, nullptr));
    x = y = -1;
    matSizeMatrix4(m.data(), 1.0, 0.0, 1.0);
    EXPECT_EQ(MAT_SINGULAR, matCalcAffinImageScale(3.0, 3.0, m.data(), &x, &y));
    EXPECT_EQ(-1.0, x);
    EXPECT_EQ(-1.0, y);
    EXPECT_EQ(MAT_BAD_ARGUMENT, matCalcAffinImageScale(3.0, 3.0, nullptr, &x, &y));
}

}  // namespace matrix4_test
