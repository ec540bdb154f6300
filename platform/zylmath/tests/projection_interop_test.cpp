// Oblique views of stacks against SciPy (tests/reference_geometry.py, mode
// "oblique"): every ray sampled by scipy.ndimage.map_coordinates (order 1)
// half a voxel step inside where it enters and then a step apart, reduced
// by NumPy, for parallel and pinhole views, both pixel sizes and voxels
// deeper than wide.
#include "zylmath/matrix4.h"
#include "zylmath/projection.h"

#include "python_reference.h"
#include "row_images.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace projection_interop_test {

using namespace zylmathtest;

const std::string kScript = "reference_geometry.py";
constexpr int kWidth = 21, kHeight = 17, kFrames = 13;
constexpr int kCanvasWidth = 29, kCanvasHeight = 25;

struct View {
    const char* name;
    int bytes;
    std::array<double, 3> voxel;
    double turnY, tiltX, tiltZ;
    uint32_t mode;
    double pixel;
    uint32_t threshold;
};

// Smooth waves with noise, over most of the pixel range: the samples
// between voxels differ from the voxels around them.
Series volumeOf(int bytes)
{
    const double full = bytes == 1 ? 255.0 : 65535.0;
    std::mt19937 random(7 + bytes);
    std::uniform_real_distribution<double> noise(-0.1, 0.1);
    Series volume;
    for (int f = 0; f < kFrames; ++f)
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const double wave = std::sin(0.5 * x) * std::cos(0.4 * y) * std::sin(0.35 * f + 0.3);
                volume.push_back(std::round(std::clamp(0.5 + 0.4 * wave + noise(random), 0.0, 1.0) * full));
            }
    return volume;
}

// The stack view's matrix: pushed back by half the longest extent, turned
// about y, then tilted about x and z.
std::array<double, 16> matrixOf(const View& view)
{
    const double radius = 0.5 * std::max({kWidth * view.voxel[0], kHeight * view.voxel[1], kFrames * view.voxel[2]});
    std::array<double, 16> m{};
    matLoadIdentityMatrix4(m.data());
    matTranslateMatrix4(m.data(), 0.0, 0.0, radius);
    matRotateMatrix4(m.data(), view.turnY, 1, 1);
    matRotateMatrix4(m.data(), view.tiltX, 1, 0);
    matRotateMatrix4(m.data(), view.tiltZ, 1, 2);
    return m;
}

TEST(MatGeneralProjectionInterop, ObliqueRaysSampleTrilinearlyAtVoxelSteps)
{
    const std::array<double, 3> cube{1.0, 1.0, 1.0}, deep{0.8, 0.8, 2.0};
    const View views[] = {
        {"turned 30, maximum", 1, cube, 30.0, 0.0, 0.0, MAT_PROJECT_MAXIMUM, 1.0, 0},
        {"turned 30, minimum", 1, cube, 30.0, 0.0, 0.0, MAT_PROJECT_MINIMUM, 1.0, 0},
        {"turned 30, sum", 1, cube, 30.0, 0.0, 0.0, MAT_PROJECT_SUM, 1.0, 0},
        {"turned and tilted, iso-surface", 1, cube, 30.0, 10.0, 0.0, MAT_PROJECT_ISOSURFACE, 1.0, 150},
        {"deep voxels, 16 bits, maximum", 2, deep, 35.0, 20.0, 10.0, MAT_PROJECT_MAXIMUM, 0.9, 0},
        {"deep voxels, 16 bits, sum", 2, deep, 35.0, 20.0, 10.0, MAT_PROJECT_SUM, 0.9, 0},
        {"deep voxels, 16 bits, iso-surface", 2, deep, -50.0, 0.0, 25.0, MAT_PROJECT_ISOSURFACE, 0.9, 40000},
        {"pinhole eye, maximum", 1, cube, 25.0, 15.0, 0.0, MAT_PROJECT_MAXIMUM | MAT_PROJECT_PERSPECTIVE, 0.7, 0},
        {"pinhole eye, sum", 1, cube, -40.0, 0.0, 0.0, MAT_PROJECT_SUM | MAT_PROJECT_PERSPECTIVE, 1.0, 0},
    };
    std::vector<Job> jobs;
    for (const View& view : views) {
        const std::array<double, 16> m = matrixOf(view);
        Series input(m.begin(), m.end());
        const Series volume = volumeOf(view.bytes);
        input.insert(input.end(), volume.begin(), volume.end());
        const uint32_t kind = view.mode & ~uint32_t(MAT_PROJECT_PERSPECTIVE);
        jobs.push_back(
            {"oblique",
             input,
             {joined({kFrames, kHeight, kWidth, double(kind), kCanvasWidth, kCanvasHeight, view.pixel, view.pixel,
                      view.voxel[0], view.voxel[1], view.voxel[2], double((view.mode & MAT_PROJECT_PERSPECTIVE) != 0),
                      double(view.threshold), view.bytes == 1 ? 255.0 : 65535.0})}});
    }
    const auto expected = references(jobs, kScript);
    for (size_t v = 0; v < std::size(views); ++v) {
        const View& view = views[v];
        SCOPED_TRACE(view.name);
        const Series volume = volumeOf(view.bytes);
        RowStack stack(kWidth, kHeight, kFrames, view.bytes);
        stack.fill(volume);
        RowImage canvas(kCanvasWidth, kCanvasHeight, view.bytes, 99);
        const double pixel[2] = {view.pixel, view.pixel};
        uint32_t threshold = view.threshold;
        const std::array<double, 16> m = matrixOf(view);
        ASSERT_NE(0, matGeneralProjection(kWidth, kHeight, kFrames, stack.table(), view.bytes == 1 ? 2 : 4,
                                          view.voxel.data(), 0, 0, kCanvasWidth, kCanvasHeight, canvas.table(), pixel,
                                          m.data(), view.mode, &threshold));
        ASSERT_EQ(1u, expected[v].size());
        const Series& e = expected[v][0];
        ASSERT_EQ(size_t(kCanvasWidth * kCanvasHeight), e.size());
        int shown = 0;
        for (int y = 0; y < kCanvasHeight; ++y)
            for (int x = 0; x < kCanvasWidth; ++x) {
                const double want = e[size_t(y * kCanvasWidth + x)];
                const double ours = view.bytes == 1 ? canvas.byte(x, y) : canvas.word(x, y);
                // Ours is SciPy's value rounded.
                ASSERT_LE(std::fabs(ours - want), 0.5 + 1e-3) << x << "," << y << ": " << want << " vs " << ours;
                shown += want > 0.0;
            }
        // The volume fills much of the canvas, and some rays miss it.
        EXPECT_GT(shown, kCanvasWidth * kCanvasHeight / 3);
        EXPECT_LT(shown, kCanvasWidth * kCanvasHeight);
    }
}

// Views along the frames of stacks wide enough to be read in several bands
// of rows, by more than one thread: NumPy's sum (as a rounded mean),
// minimum and maximum along the frames, exactly.
TEST(MatGeneralProjectionInterop, WideStacksAlongTheFramesAgreeWithNumpy)
{
    const int width = 1501, height = 97, frames = 6;
    const double voxel[3] = {1.0, 1.0, 1.0}, pixel[2] = {1.0, 1.0};
    const uint32_t kinds[] = {MAT_PROJECT_SUM, MAT_PROJECT_MINIMUM, MAT_PROJECT_MAXIMUM};
    for (int bytes : {1, 2}) {
        SCOPED_TRACE(bytes);
        const Series volume = randomPixels(size_t(width) * height * frames, bytes, 5 + bytes);
        RowStack stack(width, height, frames, bytes);
        stack.fill(volume);
        std::vector<std::string> parameters;
        for (uint32_t kind : kinds)
            parameters.push_back(joined({frames, height, width, double(kind), 0, bytes == 1 ? 255.0 : 65535.0}));
        const auto expected = reference(volume, "project", parameters, kScript);
        ASSERT_EQ(std::size(kinds), expected.size());
        std::array<double, 16> m{};
        matLoadIdentityMatrix4(m.data());
        matTranslateMatrix4(m.data(), 0.0, 0.0, 0.5 * width);
        for (size_t k = 0; k < std::size(kinds); ++k) {
            SCOPED_TRACE(kinds[k]);
            RowImage canvas(width, height, bytes, 99);
            ASSERT_NE(0, matGeneralProjection(width, height, frames, stack.table(), bytes == 1 ? 2 : 4, voxel, 0, 0,
                                              width, height, canvas.table(), pixel, m.data(), kinds[k], nullptr));
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    ASSERT_EQ(expected[k][size_t(y * width + x)], bytes == 1 ? canvas.byte(x, y) : canvas.word(x, y))
                        << x << "," << y;
        }
    }
}

}  // namespace projection_interop_test
