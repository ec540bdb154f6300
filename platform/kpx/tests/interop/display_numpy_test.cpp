// Images rendered into a display bitmap at several zooms, against the same
// pixels shown by numpy.
#include "kpx_fixture.h"
#include "numpy_fixture.h"

#include <kpx/colour.h>
#include <kpx/display.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using kpxtest::Scoped;

// numpy's display of in.bin: argv after the image's shape: kind, the
// display map's ends, then display width and height pairs. lut.bin holds
// the lookup table (R, G, B triples). Writes R, G, B bytes per display
// pixel, one display size after the other.
constexpr const char* kShow = R"(
kind, lo, hi = int(sys.argv[5]), int(sys.argv[6]), int(sys.argv[7])
sizes = [(int(sys.argv[k]), int(sys.argv[k + 1])) for k in range(8, len(sys.argv), 2)]
lut = np.fromfile('lut.bin', dtype=np.uint8).reshape((256, 3))
image = a
def to_index(v, lo, hi):
    v = np.clip(v.astype(np.float64), lo, hi)
    return ((v - lo) * 255.0 / (hi - lo) + 0.5).astype(np.int64)
def show(a):
    if kind == 512:
        rgb = a[..., ::-1]
    elif kind == 1024:
        p = a.astype(np.int64)
        hue = (p[..., 0] | (p[..., 1] << 8)) % 768
        s = p[..., 2] / 255.0
        i = p[..., 3].astype(np.float64)
        sector = hue // 128
        f = (hue % 128) / 128.0
        t = np.where(sector % 2 == 0, f, 1.0 - f)
        mx = i
        c = s * mx
        mn = mx - c
        byte = lambda v: np.clip(np.floor(v + 0.5), 0, 255).astype(np.uint8)
        hi_, mid, lo_ = byte(mx), byte(mn + c * t), byte(mn)
        order = {0: (hi_, mid, lo_), 1: (mid, hi_, lo_), 2: (lo_, hi_, mid),
                 3: (lo_, mid, hi_), 4: (mid, lo_, hi_), 5: (hi_, lo_, mid)}
        rgb = np.zeros(hue.shape + (3,), np.uint8)
        for k, (r, g, b) in order.items():
            m = sector == k
            rgb[m] = np.stack([r[m], g[m], b[m]], axis=-1)
    else:
        if dtype == 'u1':
            index = a.astype(np.int64)
        elif dtype == 'u2':
            index = to_index(a, lo, hi)
        else:
            full = np.fromfile('in.bin', dtype='<u4')
            index = to_index(a, int(full.min()), int(full.max()))
        rgb = lut[index]
    return np.ascontiguousarray(rgb, dtype=np.uint8)
out = []
for W, H in sizes:
    cols = ((2 * np.arange(W) + 1) * w) // (2 * W)
    rows = ((2 * np.arange(H) + 1) * h) // (2 * H)
    out.append(show(image[rows][:, cols]).ravel())
np.concatenate(out).tofile('out.bin')
)";

// The record's display bitmap as R, G, B bytes, top-down.
std::vector<uint8_t> shownPixels(HDC dc, int width, int height)
{
    // Pixels are appended row by row without padding, the order in which the script flattens its
    // result. GetPixel gives CLR_INVALID outside the bitmap, which would turn into three bytes of
    // 255, so the caller checks the size first.
    std::vector<uint8_t> out;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            COLORREF c = GetPixel(dc, x, y);
            out.push_back(GetRValue(c));
            out.push_back(GetGValue(c));
            out.push_back(GetBValue(c));
        }
    return out;
}

// For each kind the engine renders all zooms first, while the sizes are collected as script
// arguments. One Python run then returns every expected picture in one block, which is compared
// piece by piece.
TEST(KpxDisplayNumpyInterop, EveryKindAtEveryZoom)
{
    // The type goes to the script as a number and selects its colour branch. The bytes per pixel
    // must equal the width of dtype times the channels, or the script cannot reshape the pixels:
    // four bytes are 4 x u1 for HSI but 1 x u4 for the 32-bit kind.
    struct Case {
        const char* name;
        int type;
        int bytes;
        const char* dtype;
        int channels;
    };
    const Case cases[] = {
        {"8-bit grey", KPX_TYPE_MONO, 1, "u1", 1},     {"16-bit grey", KPX_TYPE_MONO, 2, "u2", 1},
        {"RGB", KPX_TYPE_RGB, 3, "u1", 3},             {"HSI", KPX_TYPE_HSI, 4, "u1", 4},
        {"binary", KPX_TYPE_BINARY, 1, "u1", 1},       {"palette", KPX_TYPE_PALETTE, 1, "u1", 1},
        {"32-bit", KPX_TYPE_FFT, 4, "u4", 1},
    };
    const double zooms[] = {0.25, 0.5, 1.0, 2.0, 3.0};
    const int w = 37, h = 23;
    // Only the 16-bit image uses these ends. Values at or below 9000 show as table entry 0, values
    // from 51000 up as 255, and 30000 gives 127.5 + 0.5 = 128. The 32-bit kind is scaled between
    // its own least and greatest value instead.
    const WORD low = 9000, high = 51000;
    // The script has a single HSI conversion, with hue taken modulo 768 in six sectors of 128, so
    // the engine's model is chosen before anything is rendered.
    hsiSetModel(1);
    HDC memory = CreateCompatibleDC(nullptr);
    // The bitmap the context starts with is kept so that it can be selected back before the
    // clean-up.
    HGDIOBJ original = GetCurrentObject(memory, OBJ_BITMAP);
    // One record: each rendering makes the bitmap anew when its size changes.
    tagMDIIMG record{};
    record.memoryDC = memory;
    record.kind = KPX_RECORD_VIEWPORT;
    for (const Case& c : cases) {
        // This only obtains a buffer number; makeImage gives it the real size and type.
        Scoped b{imgAlloc(1, 1, 1)};
        auto pixels = kpxtest::makeImage(b, w, h, c.type, c.bytes, uint32_t(c.type + c.bytes));
        // A table that is not the grey ramp, so that using it shows.
        std::vector<uint8_t> lut = kpxtest::patternBytes(768, uint32_t(c.type));
        // 256 entries of three bytes use up the 768 bytes of the table.
        ASSERT_EQ(256, bmpWriteLUT(b, 0, 256, lut.data()));
        if (c.bytes == 2) {
            ASSERT_TRUE(bmpSetDisplayMap(b, low, high, 0));
        }
        // The numpy helper writes only in.bin, so the table goes into the same folder by hand. It
        // is replaced for each kind and must be there before the script runs.
        orvtest::writeFile(orvtest::tempDir() / "lut.bin", std::string(lut.begin(), lut.end()));
        // The first four arguments are read by kLoad, the next three by kShow. The size pairs
        // follow from the eighth on.
        std::vector<std::string> args{std::to_string(w), std::to_string(h), c.dtype, std::to_string(c.channels),
                                      std::to_string(c.type), std::to_string(low), std::to_string(high)};
        std::vector<std::vector<uint8_t>> shown;
        for (double zoom : zooms) {
            record.buffer = b;
            record.scaleX = record.scaleY = zoom;
            ASSERT_TRUE(kpxUpdateDDB(&record, 0)) << c.name << " at " << zoom;
            // Sizes are rounded with halves up: 37 x 23 at 0.5 gives 18.5 and 11.5, so 19 x 12,
            // and at 0.25 gives 9.25 and 5.75, so 9 x 6.
            int W = int(std::floor(w * zoom + 0.5));
            int H = int(std::floor(h * zoom + 0.5));
            ASSERT_EQ(W, record.imageWidth);
            ASSERT_EQ(H, record.imageHeight);
            // The sizes must be added in the order in which the pictures are stored, because the
            // script's output carries no separators.
            args.push_back(std::to_string(W));
            args.push_back(std::to_string(H));
            shown.push_back(shownPixels(memory, W, H));
        }
        auto expected = kpxtest::numpy(pixels, std::string(kpxtest::kLoad) + kShow, args);
        size_t at = 0;
        for (size_t z = 0; z < shown.size(); ++z) {
            // std::equal takes its length from the first range only, so a short script output
            // would be read past its end without this check.
            ASSERT_LE(at + shown[z].size(), expected.size()) << c.name;
            EXPECT_TRUE(std::equal(shown[z].begin(), shown[z].end(), expected.begin() + long(at)))
                << c.name << " at zoom " << zooms[z];
            at += shown[z].size();
        }
        // Catches output left over after the last picture, which the piecewise comparison would
        // not notice.
        EXPECT_EQ(at, expected.size()) << c.name;
    }
    // GDI does not delete a bitmap that is still selected into a context, so the first one is put
    // back before the rendered one is deleted.
    SelectObject(memory, original);
    DeleteObject(record.bitmap);
    DeleteDC(memory);
}

}  // namespace
