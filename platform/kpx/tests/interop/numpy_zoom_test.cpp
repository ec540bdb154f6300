// Resampling to the destination's size (bmpZoom) against numpy: box means
// from an integral image, and the nearest pixels of palette images.
#include "kpx_fixture.h"
#include "numpy_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using kpxtest::Scoped;
using kpxtest::numpy;
using kpxtest::kLoad;

// argv after the image's shape: the result's width and height, then 1 for
// the nearest pixel or 0 for the rounded mean of the covered pixels.
constexpr const char* kZoom = R"(
W, H, nearest = int(sys.argv[5]), int(sys.argv[6]), int(sys.argv[7]) == 1
if nearest:
    cols = ((2 * np.arange(W) + 1) * w) // (2 * W)
    rows = ((2 * np.arange(H) + 1) * h) // (2 * H)
    out = a[rows][:, cols]
else:
    def spans(n, size):
        first = (np.arange(n) * size) // n
        return first, np.maximum(first + 1, (np.arange(1, n + 1) * size) // n)
    x0, x1 = spans(W, w)
    y0, y1 = spans(H, h)
    v = a.astype(np.int64).reshape((h, w, -1))
    s = np.zeros((h + 1, w + 1, v.shape[2]), np.int64)
    s[1:, 1:] = v.cumsum(axis=0).cumsum(axis=1)
    Y0, Y1, X0, X1 = y0[:, None], y1[:, None], x0[None, :], x1[None, :]
    box = s[Y1, X1] - s[Y0, X1] - s[Y1, X0] + s[Y0, X0]
    count = ((Y1 - Y0) * (X1 - X0))[..., None]
    out = ((box + count // 2) // count).astype(a.dtype)
np.ascontiguousarray(out).tofile('out.bin')
)";

// Runs each kind at each size, with one Python run per pair. The size of the destination alone
// sets the scale, separately for width and height.
TEST(KpxNumpyInterop, ZoomedAsBoxMeansAndNearestPixels)
{
    // Four bytes are averaged in two ways: as four separate channels for the colour kind, and as
    // one 32-bit number for the u4 kind.
    struct Kind {
        int type;
        int bytes;
        const char* dtype;
        int channels;
    };
    const Kind kinds[] = {
        {KPX_TYPE_MONO, 1, "u1", 1}, {KPX_TYPE_MONO, 2, "u2", 1},    {KPX_TYPE_RGB, 3, "u1", 3},
        {KPX_TYPE_RGB, 4, "u1", 4},  {KPX_TYPE_FFT, 4, "u4", 1}, {KPX_TYPE_PALETTE, 1, "u1", 1},
    };
    struct Sizes {
        int width, height, dw, dh;
    };
    // From 4097 to 5 columns the boxes start at 0, 819, 1638, 2458 and 3277, so their widths
    // differ by one; 3 rows to 2 gives boxes of one and two rows. Enlarging 13 to 40 would leave
    // many boxes empty, so the script widens each to at least one pixel.
    const Sizes sizes[] = {{4097, 3, 5, 2}, {37, 23, 5, 7}, {13, 11, 40, 29}, {640, 480, 97, 61}};
    const std::string script = std::string(kLoad) + kZoom;
    for (const Kind& k : kinds)
        for (const Sizes& s : sizes) {
            Scoped src{imgAlloc(1, 1, 1)};
            const auto pixels = kpxtest::makeImage(src, s.width, s.height, k.type, k.bytes, uint32_t(k.bytes + s.dw));
            // The destination gets the source's bytes per pixel, since the engine refuses to zoom
            // between different pixel sizes.
            Scoped dst{imgAlloc(s.dw, s.dh, k.bytes)};
            ASSERT_TRUE(bmpZoom(src, dst));
            // Palette pixels are indices, and a mean of 10 and 20 would name the unrelated entry
            // 15. The nearest pixel is the one under the centre: 37 columns to 5 takes 3, 11, 18,
            // 25 and 33.
            const bool nearest = k.type == KPX_TYPE_PALETTE;
            const auto expected =
                numpy(pixels, script,
                      {std::to_string(s.width), std::to_string(s.height), k.dtype, std::to_string(k.channels),
                       std::to_string(s.dw), std::to_string(s.dh), nearest ? "1" : "0"});
            // Equality is exact, so halves must round up as in the script: a sum of 7 over 2
            // pixels gives (7 + 1) // 2 = 4.
            EXPECT_EQ(expected, kpxtest::readImage(dst))
                << k.type << "/" << k.bytes << " " << s.width << "x" << s.height << " to " << s.dw << "x" << s.dh;
        }
}

}  // namespace
