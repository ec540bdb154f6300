// Colour classification against a numpy reference of the classification
// rules: binary, grey with soft edges, numbered, wrapped hue ranges and
// greys inside every hue range. The reference gets the engine's H, S, I of
// each pixel (the conversion is the engine's, not under test here).
#include "imgproc/colour.h"
#include "imgproc_fixture.h"

#include <kpx/colour.h>
#include <orvtest/orvtest.h>

#include <array>
#include <sstream>
#include <string>
#include <vector>

namespace {

using imgproctest::ScopedImage;
using imgproctest::ScopedThreshold;

// stdin: "attribute value phaseArg nPhases", then per phase six bounds
// (low, high per channel), then per pixel R G B H S I. Prints one value a
// pixel.
const char* kColourReference = R"(
import sys, numpy as np
d = sys.stdin.read().split()
attribute, value, phase_arg, n = int(d[0]), int(d[1]), int(d[2]), int(d[3])
pos = 4
phases = []
for p in range(n):
    phases.append([float(x) for x in d[pos:pos + 6]]); pos += 6
px = np.array([int(x) for x in d[pos:]], dtype=np.int64).reshape(-1, 6)
hsi = attribute & 4 != 0
chan = [px[:, 3], px[:, 4], px[:, 5]] if hsi else [px[:, 0], px[:, 1], px[:, 2]]
def rnd(x):
    return int(x + 0.5)  # add one half, truncate toward zero
if 0 <= phase_arg < n:
    phases = [phases[phase_arg]]
numbering = phase_arg == -2
result = None
for k, b in enumerate(phases):
    fill = k + 1 if numbering else (value if value else 255)
    per = []
    for c in range(3):
        lo_b, hi_b = b[2 * c], b[2 * c + 1]
        if hsi and c == 0:
            size = 768
            lo = min(max(rnd(lo_b * 768.0 * (1.0 / 360.0)), 0), size - 1)
            hi = min(max(rnd(hi_b * 768.0 * (1.0 / 360.0)), 0), size - 1)
            v = np.where(px[:, 4] == 0, lo, chan[0])
            inside = (v >= lo) | (v <= hi) if lo > hi else (v >= lo) & (v <= hi)
            d = np.minimum((lo - v) % 768, (v - hi) % 768)
            soft = value + 2 - 3 * d
        else:
            lo = min(max(rnd(lo_b), 0), 255)
            hi = min(max(rnd(hi_b), 0), 255)
            lo = min(lo, hi)
            v = chan[c]
            inside = (v >= lo) & (v <= hi)
            soft = value - np.where(v < lo, lo - v, v - hi)
        out = np.where(inside, fill, np.maximum(soft, 0) if value else 0)
        per.append(out)
    m = np.minimum(np.minimum(per[0], per[1]), per[2])
    result = m if result is None else np.maximum(result, m)
print(' '.join(str(int(x) & 255) for x in result))
)";

struct Case {
    const char* what;
    UINT attribute;
    int value;
    int phase;
    std::vector<std::array<double, 6>> phases;
};

// Engine and reference classify the same pixels with the same phases, and the two results must
// agree exactly, with no tolerance. The order of the six numbers per pixel and of the bounds on
// stdin has to stay in step with the indexing in the script.
TEST(ColourNumpy, ClassificationMatchesTheRules)
{
    // Every 17th step of each channel, plus greys.
    std::vector<uint32_t> pixels;
    // Sixteen steps per channel (0, 17, ... 255) give 4096 colours, with both ends of the range
    // included.
    for (int r = 0; r < 256; r += 17)
        for (int g = 0; g < 256; g += 17)
            for (int b = 0; b < 256; b += 17)
                pixels.push_back(uint32_t(r << 16 | g << 8 | b));
    // Another 52 greys. With equal channels the saturation is 0, and the reference then puts the
    // lower hue bound in place of the pixel's hue, so a grey passes the hue test for whatever
    // range the phase has.
    for (int v = 0; v < 256; v += 5)
        pixels.push_back(uint32_t(v << 16 | v << 8 | v));
    const int width = int(pixels.size());
    WORD b = imgAlloc(width, 1, 3);
    ScopedImage source(b);
    std::vector<uint8_t> row;
    std::vector<int> r, g, bl;
    // The packed value has red in bits 16 to 23, but the image row is filled blue first. The three
    // int vectors keep the channels apart for the conversion and for the reference's input.
    for (uint32_t p : pixels) {
        row.push_back(uint8_t(p));
        row.push_back(uint8_t(p >> 8));
        row.push_back(uint8_t(p >> 16));
        r.push_back(int(p >> 16 & 255));
        g.push_back(int(p >> 8 & 255));
        bl.push_back(int(p & 255));
    }
    bmpWriteRow(source, 0, 0, width, row.data(), 0);
    // s and i are built as copies of h, which gives them the same length.
    std::vector<int> h(static_cast<size_t>(width)), s(h), i(h);
    ASSERT_TRUE(bufCvtRGBtoHSI(r.data(), g.data(), bl.data(), 4, h.data(), s.data(), i.data(), 4, 4, 4, width));

    // Hue bounds are in degrees and scaled to 768 steps: 300 to 60 becomes 640 to 128, and as low
    // exceeds high the range wraps through 0. In the soft hue case 90.5 to 150.2 becomes 193 to
    // 320, and one step outside gives 250 + 2 - 3 = 249. In the RGB grey case a red of 90 lies 10
    // below its bound and gives 190. The overlapping phases give RGB (102, 51, 119) the number 3,
    // since the largest phase result wins.
    const Case cases[] = {
        {"RGB binary", 3, 0, -1, {{100, 220, 0, 120, 30, 255}, {0, 40, 200, 255, 0, 255}}},
        {"RGB grey with soft edges", 3, 200, -1, {{100, 180, 40, 120, 60, 200}}},
        {"RGB numbered, overlapping", 3, 0, -2, {{0, 255, 0, 255, 0, 128}, {50, 255, 50, 255, 0, 255}, {100, 200, 0, 255, 100, 255}}},
        {"RGB one phase of two", 3, 0, 1, {{0, 100, 0, 100, 0, 100}, {150, 255, 0, 255, 0, 255}}},
        {"HSI wrapped hue, binary", 5, 0, -1, {{300, 60, 0, 255, 20, 230}}},
        {"HSI grey with soft hue edges", 5, 250, -1, {{90.5, 150.2, 30, 255, 0, 255}}},
        {"HSI numbered", 5, 0, -2, {{0, 359, 0, 255, 0, 255}, {200, 20, 10, 255, 0, 255}}},
    };
    for (const Case& c : cases) {
        ScopedThreshold object(cthrCreate(UINT(c.phases.size()), 3));
        cthrSetAttrib(object, c.attribute, nullptr);
        std::ostringstream in;
        in << c.attribute << ' ' << c.value << ' ' << c.phase << ' ' << c.phases.size();
        for (UINT p = 0; p < c.phases.size(); ++p) {
            const auto& x = c.phases[p];
            // The case stores low and high alternately, while cthrSetPhase takes them as two
            // arrays by channel.
            double low[3] = {x[0], x[2], x[4]}, high[3] = {x[1], x[3], x[5]};
            ASSERT_TRUE(cthrSetPhase(object, p, low, high, 3, -1, nullptr));
            for (double v : x)
                in << ' ' << v;
        }
        // These six numbers make one row of the script's reshape(-1, 6), where columns 0 to 2 are
        // the RGB channels and 3 to 5 the HSI ones.
        for (int k = 0; k < width; ++k)
            in << ' ' << r[size_t(k)] << ' ' << g[size_t(k)] << ' ' << bl[size_t(k)] << ' ' << h[size_t(k)] << ' '
               << s[size_t(k)] << ' ' << i[size_t(k)];
        ScopedImage out(imgAlloc(width, 1, 1));
        ASSERT_TRUE(bmpRGBToGray(source, out, object, c.phase, c.value, 0xFFFF)) << c.what;
        std::vector<uint32_t> ours = imgproctest::greyValues(out, width, 1, 1);
        orvtest::ToolResult ref = orvtest::runTool(orvtest::kPython, {"-c", kColourReference}, in.str());
        ASSERT_EQ(ref.exitCode, 0) << ref.err;
        std::istringstream values(ref.out);
        int mismatches = 0;
        for (int k = 0; k < width; ++k) {
            // If the reference prints too few values the extraction fails and leaves 0 here, so
            // the rest of the pixels are compared with 0.
            uint32_t want = 0;
            values >> want;
            // The counter goes up for a differing pixel alone, because && skips it otherwise. The
            // first five are described, and the total is checked after the loop.
            if (ours[size_t(k)] != want && ++mismatches <= 5)
                ADD_FAILURE() << c.what << ": pixel " << k << " (" << r[size_t(k)] << "," << g[size_t(k)] << ","
                              << bl[size_t(k)] << " / " << h[size_t(k)] << "," << s[size_t(k)] << "," << i[size_t(k)]
                              << ") ours " << ours[size_t(k)] << ", numpy " << want;
        }
        EXPECT_EQ(mismatches, 0) << c.what;
    }
}

}  // namespace
