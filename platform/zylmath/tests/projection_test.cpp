// Ray casting of frame stacks: what each kind of projection shows, the
// threshold word, perspective and the refusals that leave the canvas alone.
#include "zylmath/matrix4.h"
#include "zylmath/projection.h"

#include "row_images.h"

#include <gtest/gtest.h>

#include <array>

namespace projection_test {

using zylmathtest::RowImage;
using zylmathtest::RowStack;
using Matrix = std::array<double, 16>;

const double kVoxel[3] = {1.0, 1.0, 1.0};
const double kPixel[2] = {1.0, 1.0};

// The viewing matrix of a stack view: pushed back by r, turned about y.
Matrix view(double r, double turnY = 0.0)
{
    Matrix m{};
    matLoadIdentityMatrix4(m.data());
    matTranslateMatrix4(m.data(), 0.0, 0.0, r);
    matRotateMatrix4(m.data(), turnY, 1, 1);
    return m;
}

// A 6 × 6 × 6 stack, 0 but for a bright block of 3 × 3 × 2 voxels off its
// centre and one dim voxel.
struct CubeStack {
    RowStack stack{6, 6, 6, 1};
    CubeStack()
    {
        for (int f = 3; f < 5; ++f)
            for (int y = 1; y < 4; ++y)
                for (int x = 1; x < 4; ++x)
                    stack[f].byte(x, y) = 200;
        stack[0].byte(5, 5) = 50;
    }
};

int project(RowStack& stack, RowImage& canvas, uint32_t mode, const Matrix& m, uint32_t* parameter = nullptr)
{
    return matGeneralProjection(6, 6, 6, stack.table(), 2, kVoxel, 0, 0, uint32_t(canvas.width),
                                uint32_t(canvas.height), canvas.table(), kPixel, m.data(), mode, parameter);
}

TEST(MatGeneralProjection, KindsSeenAlongTheFrames)
{
    CubeStack cube;
    RowImage canvas(6, 6, 1, 99);
    ASSERT_NE(0, project(cube.stack, canvas, MAT_PROJECT_MAXIMUM, view(3.0)));
    EXPECT_EQ(200, canvas.byte(2, 1));
    EXPECT_EQ(200, canvas.byte(3, 2));
    EXPECT_EQ(50, canvas.byte(5, 5));
    EXPECT_EQ(0, canvas.byte(0, 0));

    ASSERT_NE(0, project(cube.stack, canvas, MAT_PROJECT_SUM, view(3.0)));
    EXPECT_EQ(67, canvas.byte(2, 1));  // 400 over 6 frames, 66.67
    EXPECT_EQ(8, canvas.byte(5, 5));   // 50 over 6 frames, 8.33
    ASSERT_NE(0, project(cube.stack, canvas, MAT_PROJECT_MINIMUM, view(3.0)));
    EXPECT_EQ(0, canvas.byte(2, 1));

    // The viewer looks from beyond the last frame: the block's face in frame
    // 4 is one slice deep, 255 · 5 / 6; the dim voxel stays below 100.
    uint32_t threshold = 100;
    ASSERT_NE(0, project(cube.stack, canvas, MAT_PROJECT_ISOSURFACE, view(3.0), &threshold));
    EXPECT_EQ(213, canvas.byte(2, 2));
    EXPECT_EQ(213, canvas.byte(1, 3));
    EXPECT_EQ(0, canvas.byte(5, 5));
    EXPECT_EQ(0, canvas.byte(0, 0));
    EXPECT_EQ(100u, threshold);
    // Turned half round, the viewer meets the block's face in frame 3, three
    // slices deep: 255 · 3 / 6 (mirrored left to right).
    ASSERT_NE(0, project(cube.stack, canvas, MAT_PROJECT_ISOSURFACE, view(3.0, 180.0), &threshold));
    EXPECT_EQ(128, canvas.byte(5 - 2, 2));
    EXPECT_EQ(100u, threshold);
    // Threshold 0 takes the middle of the volume's range and reports it.
    threshold = 0;
    ASSERT_NE(0, project(cube.stack, canvas, MAT_PROJECT_ISOSURFACE, view(3.0), &threshold));
    EXPECT_EQ(100u, threshold);
}

// A canvas larger than the volume: the rays beside it get 0, the volume
// stays centred.
TEST(MatGeneralProjection, BorderAroundTheVolume)
{
    CubeStack cube;
    RowImage canvas(10, 8, 1, 99);
    ASSERT_NE(0, project(cube.stack, canvas, MAT_PROJECT_MAXIMUM, view(3.0)));
    EXPECT_EQ(0, canvas.byte(0, 0));
    EXPECT_EQ(0, canvas.byte(9, 7));
    EXPECT_EQ(200, canvas.byte(4, 2));
    EXPECT_EQ(50, canvas.byte(7, 6));
}

// In perspective, nearer parts look larger: the block, nearer to the eye
// than the volume's centre, covers more canvas than in the parallel view, and a
// turn by 180 degrees about y mirrors the parallel view left to right.
TEST(MatGeneralProjection, PerspectiveAndTurns)
{
    CubeStack cube;
    RowImage parallel(60, 60, 1), central(60, 60, 1);
    const double fine[2] = {0.1, 0.1};
    auto lit = [](RowImage& image) {
        int count = 0;
        for (uint8_t v : image.data)
            count += v >= 100;
        return count;
    };
    const Matrix m = view(3.0);
    ASSERT_NE(0, matGeneralProjection(6, 6, 6, cube.stack.table(), 2, kVoxel, 0, 0, 60, 60, parallel.table(), fine,
                                      m.data(), MAT_PROJECT_MAXIMUM, nullptr));
    ASSERT_NE(0, matGeneralProjection(6, 6, 6, cube.stack.table(), 2, kVoxel, 0, 0, 60, 60, central.table(), fine,
                                      m.data(), MAT_PROJECT_MAXIMUM | MAT_PROJECT_PERSPECTIVE, nullptr));
    EXPECT_GT(lit(parallel), 0);
    EXPECT_GT(lit(central), lit(parallel));

    RowImage turned(6, 6, 1);
    ASSERT_NE(0, project(cube.stack, turned, MAT_PROJECT_MAXIMUM, view(3.0, 180.0)));
    RowImage straight(6, 6, 1);
    ASSERT_NE(0, project(cube.stack, straight, MAT_PROJECT_MAXIMUM, view(3.0)));
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(straight.byte(x, y), turned.byte(5 - x, y));
}

// The pinhole eye stands four half extents in front of the volume's centre:
// an 8-voxel cube's nearest frame, 3.5 voxels before the centre, looks
// 16 / 12.5 times as wide as it is on the plane through the centre, 10.24
// voxels, 102 pixels of a tenth.
TEST(MatGeneralProjection, PinholeEyeAtFourHalfExtents)
{
    RowStack stack(8, 8, 8, 1);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            stack[7].byte(x, y) = 200;
    RowImage canvas(160, 160, 1);
    const double fine[2] = {0.1, 0.1};
    ASSERT_NE(0, matGeneralProjection(8, 8, 8, stack.table(), 2, kVoxel, 0, 0, 160, 160, canvas.table(), fine,
                                      view(4.0).data(), MAT_PROJECT_MAXIMUM | MAT_PROJECT_PERSPECTIVE, nullptr));
    int lit = 0;
    for (int x = 0; x < 160; ++x)
        lit += canvas.byte(x, 80) == 200;
    EXPECT_EQ(102, lit);
}

// Colour stacks are projected one colour byte at a time.
TEST(MatGeneralProjection, ColourBytesOnTheirOwn)
{
    RowStack stack(2, 1, 3, 3);
    const uint8_t bytes[3][2][3] = {{{10, 200, 0}, {1, 2, 3}}, {{90, 20, 5}, {4, 5, 6}}, {{30, 40, 250}, {7, 8, 9}}};
    for (int f = 0; f < 3; ++f)
        for (int x = 0; x < 2; ++x)
            for (int b = 0; b < 3; ++b)
                stack[f].byte(x, 0, b) = bytes[f][x][b];
    RowImage canvas(2, 1, 3);
    const Matrix m = view(1.5);
    ASSERT_NE(0, matGeneralProjection(2, 1, 3, stack.table(), 9, kVoxel, 0, 0, 2, 1, canvas.table(), kPixel, m.data(),
                                      MAT_PROJECT_MAXIMUM, nullptr));
    EXPECT_EQ(90, canvas.byte(0, 0, 0));
    EXPECT_EQ(200, canvas.byte(0, 0, 1));
    EXPECT_EQ(250, canvas.byte(0, 0, 2));
    EXPECT_EQ(7, canvas.byte(1, 0, 0));
    EXPECT_EQ(9, canvas.byte(1, 0, 2));
    ASSERT_NE(0, matGeneralProjection(2, 1, 3, stack.table(), 9, kVoxel, 0, 0, 2, 1, canvas.table(), kPixel, m.data(),
                                      MAT_PROJECT_MINIMUM, nullptr));
    EXPECT_EQ(10, canvas.byte(0, 0, 0));
    EXPECT_EQ(20, canvas.byte(0, 0, 1));
    EXPECT_EQ(0, canvas.byte(0, 0, 2));
}

TEST(MatGeneralProjection, RefusalsLeaveTheCanvas)
{
    CubeStack cube;
    RowImage canvas(6, 6, 1, 99);
    Matrix flat = view(3.0);
    matSizeMatrix4(flat.data(), 1.0, 1.0, 0.0);
    const double zeroVoxel[3] = {1.0, 0.0, 1.0};
    EXPECT_EQ(0, project(cube.stack, canvas, 3, view(3.0)));
    EXPECT_EQ(0, project(cube.stack, canvas, 8 | MAT_PROJECT_PERSPECTIVE, view(3.0)));
    EXPECT_EQ(0, project(cube.stack, canvas, MAT_PROJECT_SUM, flat));
    EXPECT_EQ(0, matGeneralProjection(6, 6, 6, cube.stack.table(), 2, zeroVoxel, 0, 0, 6, 6, canvas.table(), kPixel,
                                      view(3.0).data(), MAT_PROJECT_SUM, nullptr));
    EXPECT_EQ(0, matGeneralProjection(6, 6, 6, cube.stack.table(), 5, kVoxel, 0, 0, 6, 6, canvas.table(), kPixel,
                                      view(3.0).data(), MAT_PROJECT_SUM, nullptr));
    EXPECT_EQ(0, matGeneralProjection(6, 6, 0, cube.stack.table(), 2, kVoxel, 0, 0, 6, 6, canvas.table(), kPixel,
                                      view(3.0).data(), MAT_PROJECT_SUM, nullptr));
    for (uint8_t v : canvas.data)
        EXPECT_EQ(99, v);
}

}  // namespace projection_test
