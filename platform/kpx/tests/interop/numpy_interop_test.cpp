// Histograms and flips of the engine against numpy on the same pixels.
#include "kpx_fixture.h"
#include "numpy_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using kpxtest::Scoped;
using kpxtest::numpy;
using kpxtest::kLoad;

// Compares the engine's histograms and flips with numpy byte for byte, without a tolerance. Each
// test fills a buffer with makeImage, runs the engine on it and hands the returned pixel bytes to
// a script that starts with kLoad. The script therefore works on the source pixels and never on
// the engine's result. Arguments after the first four belong to the test's own part of the script.
TEST(KpxNumpyInterop, HistogramsOfEveryCountedKind)
{
    // The bit count and dtype must agree: 16 bits with u2 means 65536 counters on both sides,
    // anything else 256.
    struct Case {
        int type;
        int bytes;
        int bits;
        const char* dtype;
        int channels;
    };
    const Case cases[] = {
        {KPX_TYPE_MONO, 1, 8, "u1", 1},
        {KPX_TYPE_PALETTE, 1, 8, "u1", 1},
        {KPX_TYPE_BINARY, 1, 8, "u1", 1},
        {KPX_TYPE_MONO, 2, 16, "u2", 1},
        {KPX_TYPE_RGB, 3, 8, "u1", 3},
    };
    // Colour pixels are counted by the mean of their channels rounded down, so 10, 20, 32 falls
    // into bin 62 // 3 = 20. minlength keeps empty bins at the top, and the counters are written
    // as 32 bits to match DWORD.
    const std::string script = std::string(kLoad) + R"(
bins = 65536 if dtype == 'u2' else 256
v = (a.astype(np.int64).sum(axis=2) // 3) if ch > 1 else a
np.bincount(v.ravel(), minlength=bins).astype('<u4').tofile('out.bin')
)";
    const int w = 61, h = 47;
    for (const Case& c : cases) {
        Scoped b{imgAlloc(1, 1, 1)};
        auto pixels = kpxtest::makeImage(b, w, h, c.type, c.bytes, uint32_t(c.type * 7 + c.bytes));
        std::vector<DWORD> bins(c.bits == 16 ? 65536 : 256);
        ASSERT_EQ(DWORD(w * h), bmpHisto(b, c.bits, bins.data())) << c.type;
        auto expected = numpy(pixels, script, {std::to_string(w), std::to_string(h), c.dtype,
                                               std::to_string(c.channels)});
        // Stops before memcmp could read past the shorter of the two arrays.
        ASSERT_EQ(bins.size() * 4, expected.size()) << c.type;
        EXPECT_EQ(0, std::memcmp(bins.data(), expected.data(), expected.size())) << c.type << "/" << c.bytes;
    }
}

TEST(KpxNumpyInterop, HistogramOfARegion)
{
    Scoped b{imgAlloc(1, 1, 1)};
    auto pixels = kpxtest::makeImage(b, 40, 30, KPX_TYPE_MONO, 2, 3);
    WORD reg = imroiAlloc(0, 0);
    // Right and bottom belong to the area: columns 5 to 33 are 29 and rows 7 to 21 are 15, so 435
    // pixels. The numpy slices exclude their end and therefore run to 34 and 22.
    RECT r{5, 7, 33, 21};
    ASSERT_TRUE(bmpSetROI(reg, &r));
    std::vector<DWORD> bins(65536);
    // A region is applied by combining its register with the buffer number, so it must stay
    // allocated until the count is done.
    ASSERT_EQ(DWORD(29 * 15), bmpHisto(WORD(b | reg), 16, bins.data()));
    imroiFree(reg);
    auto expected = numpy(pixels, std::string(kLoad) + R"(
np.bincount(a[7:22, 5:34].ravel(), minlength=65536).astype('<u4').tofile('out.bin')
)",
                          {"40", "30", "u2", "1"});
    ASSERT_EQ(bins.size() * 4, expected.size());
    EXPECT_EQ(0, std::memcmp(bins.data(), expected.data(), expected.size()));
}

TEST(KpxNumpyInterop, FlipsOfEveryPixelSize)
{
    // The engine's flip codes and the same transform in numpy.
    const std::string script = std::string(kLoad) + R"(
code = int(sys.argv[5])
t = {1: lambda m: m, 2: np.fliplr, 3: np.flipud, 4: lambda m: np.rot90(m, 2),
     5: lambda m: m.swapaxes(0, 1), 6: lambda m: np.rot90(m, 1), 7: lambda m: np.rot90(m, -1),
     8: lambda m: np.rot90(m, 2).swapaxes(0, 1)}[code]
np.ascontiguousarray(t(a)).tofile('out.bin')
)";
    struct Case {
        int type;
        int bytes;
        const char* dtype;
        int channels;
    };
    const Case cases[] = {
        {KPX_TYPE_MONO, 1, "u1", 1},
        {KPX_TYPE_MONO, 2, "u2", 1},
        {KPX_TYPE_RGB, 3, "u1", 3},
        {KPX_TYPE_FFT, 4, "u4", 1},
    };
    // Unequal sides make a lost transposition visible, since codes 5 to 8 turn 13 x 7 into 7 x 13.
    const int w = 13, h = 7;
    for (const Case& c : cases) {
        Scoped src{imgAlloc(1, 1, 1)};
        auto pixels = kpxtest::makeImage(src, w, h, c.type, c.bytes, uint32_t(c.bytes));
        for (int code = 1; code <= 8; ++code) {
            // A new destination for each code keeps the result of one flip from standing in for
            // the next.
            Scoped dst{imgAlloc(1, 1, 1)};
            ASSERT_TRUE(bmpFlip(src, dst, 1, code, KPX_NO_BUFFER));
            auto expected = numpy(pixels, script, {std::to_string(w), std::to_string(h), c.dtype,
                                                   std::to_string(c.channels), std::to_string(code)});
            EXPECT_EQ(expected, kpxtest::readImage(dst)) << "code " << code << " bytes " << c.bytes;
        }
    }
}

}  // namespace
