// Averages across rotated rectangles against scipy's bilinear sampling of
// the same pixels.
#include "kpx_fixture.h"
#include "numpy_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// argv after the image's: the four corners (x y each) and the lines.
// Points outside [0, size - 1] are left out; a position without any is 0.
constexpr const char* kRectAverageReference = R"(
from scipy import ndimage
c = np.array([float(v) for v in sys.argv[5:13]]).reshape(4, 2)
lines = int(sys.argv[13])
p0, p1 = (c[0] + c[3]) / 2, (c[1] + c[2]) / 2
length = np.hypot(*(p1 - p0))
n = int(np.floor(length + 0.5)) + 1
u = (p1 - p0) / length if length > 0 else np.array([1.0, 0.0])
normal = np.array([-u[1], u[0]])
if lines == -1:
    lines = int(np.floor(np.hypot(*(c[3] - c[0])) + 0.5)) + 1
k = np.arange(n)[:, None]
off = (np.arange(lines) - (lines - 1) / 2.0)[None, :]
X = p0[0] + k * u[0] + off * normal[0]
Y = p0[1] + k * u[1] + off * normal[1]
inside = (X >= 0) & (Y >= 0) & (X <= w - 1) & (Y <= h - 1)
v = ndimage.map_coordinates(a.astype(np.float64), [Y.ravel(), X.ravel()], order=1, mode='nearest').reshape(X.shape)
used = inside.sum(axis=1)
mean = np.where(used > 0, (v * inside).sum(axis=1) / np.maximum(used, 1), 0.0)
mean.astype('<f8').tofile('out.bin')
)";

// The script rebuilds the geometry from the corners: the centre line runs from the midpoint of
// corners 0 and 3 to that of corners 1 and 2, with one position per pixel of length. Each value is
// the mean over the parallel lines at that position.
TEST(KpxNumpyInterop, RectangleAveragesAlongTheCentreLine)
{
    // The order of the corners matters: 0 to 1 is the direction of the positions, 0 to 3 the
    // direction across. With -1 the number of lines is the rounded length of side 0 to 3 plus one.
    struct Case {
        POINT corners[4];
        int lines;
    };
    // In the first case the centre line is 30 long, which gives 31 positions. The rectangle partly
    // outside has its centre line at y = -2 and nine lines from -6 to 2, of which only 0, 1 and 2
    // count; its positions from x = 64 on have no point and give 0. The last case has one
    // position, with the direction taken as (1, 0).
    const Case cases[] = {
        {{{10, 10}, {40, 10}, {40, 20}, {10, 20}}, -1},  // along a row, 11 lines
        {{{10, 30}, {10, 5}, {16, 5}, {16, 30}}, -1},    // upwards along a column
        {{{5, 5}, {31, 20}, {26, 29}, {0, 14}}, -1},     // rotated by about 30 degrees
        {{{5, 5}, {31, 20}, {26, 29}, {0, 14}}, 3},      // three lines only
        {{{50, 2}, {70, 2}, {70, -6}, {50, -6}}, -1},    // partly outside the image
        {{{8, 8}, {8, 8}, {8, 12}, {8, 12}}, -1},        // a first side of no length
    };
    const int w = 64, h = 40;
    for (int bytes : {1, 2}) {
        kpxtest::Scoped b{imgAlloc(1, 1, 1)};
        auto pixels = kpxtest::makeImage(b, w, h, KPX_TYPE_MONO, bytes, uint32_t(11 + bytes));
        for (const Case& c : cases) {
            // The size is asked for with the corners alone, so the case with three lines has as
            // many positions as the same rectangle with -1.
            const int size = bmpGetRectAverageSize(c.corners);
            // Four spare entries hold -1, which no mean of unsigned pixels can be, so a write past
            // the last position shows.
            std::vector<double> values(size_t(size) + 4, -1.0);
            std::vector<POINT> positions(values.size());
            int count = -1;
            ASSERT_EQ(size, bmpGetRectAverage(b, 0x100000, c.lines, c.corners, positions.data(), values.data(),
                                              int(values.size()), &count));
            ASSERT_EQ(size, count);
            std::vector<std::string> args{std::to_string(w), std::to_string(h), bytes == 1 ? "u1" : "u2", "1"};
            // Eight numbers, x before y for each corner, fill the script's arguments 5 to 12; the
            // lines must follow as the thirteenth.
            for (const POINT& p : c.corners) {
                args.push_back(std::to_string(p.x));
                args.push_back(std::to_string(p.y));
            }
            args.push_back(std::to_string(c.lines));
            auto expected = kpxtest::numpy(pixels, std::string(kpxtest::kLoad) + kRectAverageReference, args);
            ASSERT_EQ(size_t(size) * sizeof(double), expected.size()) << c.corners[0].x << "," << c.lines;
            for (int k = 0; k < size; ++k) {
                double want = 0;
                // The script's output is a plain byte vector, so each double is copied out rather
                // than read through a cast pointer.
                std::memcpy(&want, expected.data() + sizeof want * size_t(k), sizeof want);
                // The two sides may add and interpolate in a different order, so the last bits of
                // the doubles can differ.
                EXPECT_NEAR(want, values[size_t(k)], 1e-9) << "case " << c.corners[0].x << "," << c.corners[1].y
                                                          << " lines " << c.lines << " position " << k;
            }
            EXPECT_EQ(-1.0, values[size_t(size)]) << "nothing written past the positions";
        }
    }
}

}  // namespace
