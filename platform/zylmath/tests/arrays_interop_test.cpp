// Affine resampling, resizing of stacks, projections and value ranges
// against SciPy's ndimage and NumPy (tests/reference_geometry.py).
#include "zylmath/image_arrays.h"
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

namespace arrays_interop_test {

using namespace zylmathtest;

// Each test in this file takes its expected values from this script, so they are computed apart
// from the library under test.
const std::string kScript = "reference_geometry.py";

// Our rounded pixels lie within one grey level of SciPy's bilinear values
// wherever the target pixel's centre maps into the source.
TEST(MatAffinTransformArray2vInterop, BilinearAgreesWithNdimage)
{
    const int width = 37, height = 29;
    // A fixed seed repeats the same image from run to run, so a failing pixel can be looked at
    // again.
    std::mt19937 random(3);
    std::uniform_int_distribution<int> value(0, 255);
    RowImage source(width, height, 1);
    for (uint8_t& v : source.data)
        v = uint8_t(value(random));

    // One transform to try, with the size of the target it is drawn into. The matrix takes source
    // positions to target positions.
    struct Map {
        std::array<double, 16> m;
        int targetWidth, targetHeight;
    };
    std::vector<Map> maps;
    // Each builder receives a matrix already set to the identity, because the matrix calls add to
    // what is there instead of replacing it.
    auto add = [&](auto build, int tw, int th) {
        Map map{{}, tw, th};
        matLoadIdentityMatrix4(map.m.data());
        build(map.m.data());
        maps.push_back(map);
    };
    add([](double* m) { matTranslateMatrix4(m, 0.3, -0.7, 0); }, width, height);
    // Turns about the source centre, (37 / 2, 29 / 2) = (18.5, 14.5), and then moves that centre
    // to (25, 25), the middle of the 50 x 50 target.
    add([](double* m) {
        matTranslateMatrix4(m, -18.5, -14.5, 0);
        matRotateMatrix4(m, 30, 1, 2);
        matTranslateMatrix4(m, 25, 25, 0);
    }, 50, 50);
    // Unequal scales catch swapped axes: without the shear, 37 x 29 would become 62.9 x 17.4.
    add([](double* m) {
        matShearMatrix4(m, 20, 0, 1);
        matSizeMatrix4(m, 1.7, 0.6, 1);
    }, 80, 20);
    add([](double* m) { matDecompressMatrix4(m, 60, 1, 0.4); }, 40, 40);

    std::vector<Job> jobs;
    for (const Map& map : maps) {
        // The x and y rows of the 4 x 4 matrix without their z entries, since an image has no
        // depth; 3 and 7 are the shifts. The script expects these six numbers ahead of the pixels
        // and takes the sizes from the parameter string.
        Series input{map.m[0], map.m[1], map.m[3], map.m[4], map.m[5], map.m[7]};
        input.insert(input.end(), source.data.begin(), source.data.end());
        jobs.push_back({"affine2d", input,
                        {joined({double(width), double(height), double(map.targetWidth), double(map.targetHeight)})}});
    }
    // All maps go to the script in one call, and expected[k] answers jobs[k], so jobs must be
    // filled in the order of maps.
    auto expected = references(jobs, kScript);
    for (size_t k = 0; k < maps.size(); ++k) {
        SCOPED_TRACE(k);
        const Map& map = maps[k];
        // Starts at 1 while the fill is 0, so outside pixels pass only if the transform really
        // wrote the fill.
        RowImage target(map.targetWidth, map.targetHeight, 1, 1);
        ASSERT_NE(0, matAffinTransformArray2v(width, height, source.table(), uint32_t(map.targetWidth),
                                              uint32_t(map.targetHeight), target.table(), 2, map.m.data(), 2, 0.0));
        const Series& values = expected[k][0];
        // The second series marks the pixels whose centre maps into the source. Inside, a
        // difference of one level is allowed; outside, the fill must match exactly.
        const Series& inside = expected[k][1];
        ASSERT_EQ(target.data.size(), values.size());
        int compared = 0;
        for (size_t i = 0; i < values.size(); ++i) {
            if (inside[i] != 0.0) {
                ASSERT_NEAR(values[i], target.data[i], 1.0) << "pixel " << i;
                ++compared;
            } else {
                ASSERT_EQ(0, target.data[i]) << "pixel " << i;
            }
        }
        // Guards against a mask that is nearly empty, with which the loop would pass while
        // comparing almost nothing.
        EXPECT_GT(compared, 100);
    }
}

TEST(MatAffinTransformArray3vInterop, ResizeAgreesWithNdimage)
{
    const int width = 13, height = 11, frames = 6;
    std::mt19937 random(9);
    std::uniform_int_distribution<int> value(0, 65535);
    RowStack source(width, height, frames, 2);
    Series volume;
    // The volume is flattened with x running fastest, then y, then the frame. The comparison loop
    // below walks its voxels in the same order.
    for (int f = 0; f < frames; ++f)
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                source[f].setWord(x, y, uint16_t(value(random)));
                volume.push_back(source[f].word(x, y));
            }
    // Doubles every axis, shrinks every axis, and then mixes ratios: 20 from 13 columns, 11 rows
    // unchanged and 9 from 6 frames.
    const std::array<std::array<int, 3>, 3> sizes{{{26, 22, 12}, {7, 5, 3}, {20, 11, 9}}};
    std::vector<Job> jobs;
    for (const auto& s : sizes)
        jobs.push_back({"resize3d", volume,
                        {joined({double(width), double(height), double(frames), double(s[0]), double(s[1]), double(s[2])})}});
    auto expected = references(jobs, kScript);
    // With the stretch bit set below, the scale comes from the two sizes alone and the matrix adds
    // nothing to it.
    std::array<double, 16> identity{};
    matLoadIdentityMatrix4(identity.data());
    for (size_t k = 0; k < sizes.size(); ++k) {
        const auto& s = sizes[k];
        SCOPED_TRACE(k);
        RowStack target(s[0], s[1], s[2], 2);
        ASSERT_NE(0, matAffinTransformArray3v(width, height, frames, source.table(), uint32_t(s[0]), uint32_t(s[1]),
                                              uint32_t(s[2]), target.table(), 4, identity.data(), 0x80000002u, 0.0));
        const Series& values = expected[k][0];
        // Runs on through all three loops. The tolerance of 0.5 covers the rounding to a whole
        // word, and the extra 1e-6 absorbs floating-point noise at exact halves, so the resampling
        // itself gets no slack.
        size_t i = 0;
        for (int f = 0; f < s[2]; ++f)
            for (int y = 0; y < s[1]; ++y)
                for (int x = 0; x < s[0]; ++x, ++i)
                    ASSERT_NEAR(values[i], target[f].word(x, y), 0.5 + 1e-6) << f << "," << y << "," << x;
    }
}

// The views a stack projection asks for, built as it builds them: the
// volume pushed back by half its longest extent and turned about y; seen
// along the frames (0 degrees) and along the columns (90 degrees), with
// voxels deeper than wide.
TEST(MatGeneralProjectionInterop, SumMinimumMaximumAgreeWithNumpy)
{
    const int width = 31, height = 23, frames = 7;
    const double voxel[3] = {0.5, 0.5, 2.0};
    // The extents are 31 * 0.5 = 15.5, 23 * 0.5 = 11.5 and 7 * 2 = 14, so the radius is 7.75.
    const double radius = 0.5 * std::max({width * voxel[0], height * voxel[1], frames * voxel[2]});
    for (int bytes : {1, 2}) {
        const Series volume = randomPixels(size_t(width) * height * frames, bytes, 21 + bytes);
        RowStack stack(width, height, frames, bytes);
        stack.fill(volume);
        const double full = bytes == 1 ? 255.0 : 65535.0;
        std::vector<std::string> parameters;
        std::vector<std::pair<uint32_t, int>> views;
        // Three kinds by two turns make six views. views and parameters grow together, so index k
        // means the same view in both and in the script's answers.
        for (uint32_t kind : {MAT_PROJECT_SUM, MAT_PROJECT_MINIMUM, MAT_PROJECT_MAXIMUM})
            for (int turn : {0, 90}) {
                views.emplace_back(kind, turn);
                parameters.push_back(joined({double(frames), double(height), double(width), double(kind),
                                             double(turn), full}));
            }
        // One volume is sent once with a list of parameter strings, unlike the jobs above, which
        // each carry their own input.
        auto expected = reference(volume, "project", parameters, kScript);
        ASSERT_EQ(views.size(), expected.size());
        for (size_t k = 0; k < views.size(); ++k) {
            const auto [kind, turn] = views[k];
            SCOPED_TRACE(testing::Message() << bytes << " bytes, kind " << kind << ", turn " << turn);
            std::array<double, 16> m{};
            matLoadIdentityMatrix4(m.data());
            matTranslateMatrix4(m.data(), 0.0, 0.0, radius);
            matRotateMatrix4(m.data(), turn, 1, 1);
            // The canvas shows the volume's face across the rays, a pixel a voxel.
            const int canvasWidth = turn == 0 ? width : frames;
            // After the quarter turn the frames run across the canvas: 7 pixels of 2.0 each
            // instead of 31 of 0.5. The rows keep their height of 0.5 in both views.
            const double pixel[2] = {turn == 0 ? voxel[0] : voxel[2], voxel[1]};
            RowImage canvas(canvasWidth, height, bytes);
            ASSERT_NE(0, matGeneralProjection(width, height, frames, stack.table(), bytes == 1 ? 2 : 4, voxel, 0, 0,
                                              uint32_t(canvasWidth), height, canvas.table(), pixel, m.data(), kind,
                                              nullptr));
            const Series& e = expected[k];
            ASSERT_EQ(size_t(canvasWidth * height), e.size());
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < canvasWidth; ++x) {
                    // Pixels of 8 and 16 bits convert to double without loss, so they can be
                    // compared for equality. The expected image is stored row by row.
                    const double ours = bytes == 1 ? canvas.byte(x, y) : canvas.word(x, y);
                    ASSERT_EQ(e[size_t(y * canvasWidth + x)], ours) << x << "," << y;
                }
        }
    }
}

TEST(MatGetRangeOfArray2vInterop, ChannelRangesAgreeWithNumpy)
{
    std::mt19937 random(4);
    std::uniform_int_distribution<int> value(0, 255);
    RowImage rgb(17, 9, 3);
    for (uint8_t& v : rgb.data)
        v = uint8_t(value(random));
    const Series image(rgb.data.begin(), rgb.data.end());
    // The shape is given as height, width and channels, the order in which the interleaved bytes
    // lie in memory, whereas the library call below takes width before height.
    auto expected = reference(image, "range", {"9:17:3"}, kScript);
    double low[3], high[3];
    ASSERT_EQ(MAT_OK, matGetRangeOfArray2v(rgb.table(), 9, 1, 0, 0, 17, 9, low, high));
    // A minimum or maximum is one of the input bytes, so the tolerance is 0.
    expectClose(expected[0], {low[0], low[1], low[2]}, 0.0);
    expectClose(expected[1], {high[0], high[1], high[2]}, 0.0);
}

}  // namespace arrays_interop_test
