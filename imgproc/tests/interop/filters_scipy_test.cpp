// The filters against independent references: the rank filter through its
// execute entry against scipy.ndimage and cv2.medianBlur, the sigma filter
// against numpy, the separator's lines counted by scipy.ndimage.label, and
// gamma files read and written by Python's configparser.
#include "filter_framework.h"
#include "imgproc_fixture.h"

#include <imgproc/filters.h>
#include <kpx/buffers.h>
#include <kpx/stacks.h>
#include <orvtest/orvtest.h>
#include <zylutil/keys.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using imgproctest::greyImage;
using imgproctest::greyValues;
using imgproctest::ScopedImage;

// argv: width height kind size order; stdin: the pixels. kind "rank" uses
// scipy's rank filters over the disc of radius size / 2 with edges
// repeated; "cv2" cv2.medianBlur (size 3 only); "sigma" a numpy reference
// of the sigma filter (mean of the disc's values within ±order of the
// centre, rounded half up). Prints the filtered pixels.
const char* kFilterReference = R"(
import sys, numpy as np
from scipy import ndimage
w, h, kind, size, order = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3], float(sys.argv[4]), float(sys.argv[5])
a = np.array(sys.stdin.read().split(), dtype=np.int64).reshape(h, w)
r = size * 0.5
k = int(np.floor(r))
yy, xx = np.mgrid[-k:k + 1, -k:k + 1]
disc = (xx * xx + yy * yy) <= r * r
n = int(disc.sum())
dtype = np.uint16 if a.max() > 255 else np.uint8
img = a.astype(dtype)
if kind == 'rank':
    f = order * 0.01
    rank = int(np.floor(f * (n - 1) + 0.5))
    if f == 0.5 and rank == (n - 1) // 2 and n % 2 == 1:
        out = ndimage.median_filter(img, footprint=disc, mode='nearest')
    elif rank == 0:
        out = ndimage.minimum_filter(img, footprint=disc, mode='nearest')
    elif rank == n - 1:
        out = ndimage.maximum_filter(img, footprint=disc, mode='nearest')
    else:
        out = ndimage.rank_filter(img, rank, footprint=disc, mode='nearest')
elif kind == 'cv2':
    import cv2
    out = cv2.medianBlur(img, 3)
else:
    p = np.pad(a, k, mode='edge')
    total = np.zeros_like(a); count = np.zeros_like(a)
    for dy in range(-k, k + 1):
        for dx in range(-k, k + 1):
            if not disc[dy + k, dx + k]:
                continue
            v = p[k + dy:k + dy + h, k + dx:k + dx + w]
            inside = np.abs(v - a) <= order
            total += np.where(inside, v, 0); count += inside
    out = np.floor(total / count + 0.5).astype(np.int64)
print(' '.join(str(int(v)) for v in np.asarray(out).ravel()))
)";

// Runs the script for one image and returns the printed pixels in row order. Size and order travel
// as text with six decimals, which is exact for the values the tests use. Width times height must
// equal the number of pixels, or the script's reshape fails.
std::vector<uint32_t> reference(const std::string& kind, int w, int h, double size, double order,
                                const std::vector<uint32_t>& pixels)
{
    std::ostringstream in;
    for (uint32_t v : pixels)
        in << v << ' ';
    orvtest::ToolResult r = orvtest::runTool(
        orvtest::kPython,
        {"-c", kFilterReference, std::to_string(w), std::to_string(h), kind, std::to_string(size),
         std::to_string(order)},
        in.str());
    // A fatal assertion needs a void function, so a failed run is recorded here and the function
    // carries on. The caller then usually compares against an empty vector and fails as well.
    EXPECT_EQ(r.exitCode, 0) << r.err;
    std::vector<uint32_t> out;
    std::istringstream values(r.out);
    for (uint32_t v; values >> v;)
        out.push_back(v);
    return out;
}

// Uniform values from 0 to largest, both included. The fixed seed repeats the same pixels from run
// to run, so a mismatch can be reproduced.
std::vector<uint32_t> noise(int count, uint32_t largest, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<uint32_t> value(0, largest);
    std::vector<uint32_t> v(static_cast<size_t>(count), 0u);
    for (auto& x : v)
        x = value(random);
    return v;
}

// Runs the rank filter through the descriptor's execute entry on seeded noise and compares all
// pixels, borders included, so the edge handling has to match as well as the rank.
TEST(RankFilterScipy, EntryMatchesScipyAndOpenCv)
{
    // Size is the diameter of the disc in pixels, order the rank in percent: 0 is the minimum, 50
    // the median, 100 the maximum. Bytes is the pixel depth, 1 or 2.
    struct Case {
        int bytes;
        double size;
        double order;
    };
    // The disc for size 7 holds 37 pixels, so order 25 picks rank floor(0.25 * 36 + 0.5) = 9 and
    // order 80 rank 29. Size 4 has radius 2 and 13 pixels, which covers an even diameter. Between
    // them the cases reach the script's minimum, maximum, median and general rank branches.
    const Case cases[] = {{1, 3, 50}, {1, 7, 50}, {1, 3, 0}, {1, 5, 100}, {1, 7, 25}, {2, 3, 50},
                          {2, 7, 80}, {2, 4, 50}};
    // The descriptor is left uninitialised here, so millfnSetRank has to run before any of its
    // entries are called.
    MILLFN_DESC desc;
    millfnSetRank(&desc);
    const int w = 23, h = 17;
    for (const Case& c : cases) {
        // Seeding from size and order (3 and 50 give 350) ties the pixels to the case, so adding
        // or moving cases does not change the data of the others.
        const auto pixels = noise(w * h, c.bytes == 2 ? 65535 : 255, unsigned(c.size * 100 + c.order));
        ScopedImage image(greyImage(w, h, c.bytes, pixels));
        ScopedImage out(imgAlloc(w, h, c.bytes));
        RANK_PARAM record{FLT_MAGIC_RANK, 24, c.size, c.order};
        ASSERT_EQ(desc.execute(image, out, &record, 0), 1);
        EXPECT_EQ(greyValues(out, w, h, c.bytes), reference("rank", w, h, c.size, c.order, pixels))
            << c.bytes << " bytes, size " << c.size << ", order " << c.order;
    }

    // The default record is a 3 × 3 median, as OpenCV's medianBlur (8-bit).
    void* defaults = desc.load(nullptr);
    const auto pixels = noise(w * h, 255, 7);
    ScopedImage image(greyImage(w, h, 1, pixels));
    ScopedImage out(imgAlloc(w, h, 1));
    ASSERT_EQ(desc.execute(image, out, defaults, 0), 1);
    desc.free(&defaults);
    // OpenCV repeats the edge for ksize 3 as well (BORDER_REPLICATE).
    EXPECT_EQ(greyValues(out, w, h, 1), reference("cv2", w, h, 3, 50, pixels));
}

// Checks the sigma filter against a direct sum over the disc. The centre pixel lies within its own
// band, so the reference's count is at least 1 and its division is defined.
TEST(SigmaFilterNumpy, EntryMatchesTheDefinition)
{
    MILLFN_DESC desc;
    millfnSetSigma(&desc);
    const int w = 19, h = 13;
    // Pairs of disc size and sigma. The bands run from narrow, ±1 on a size 7 disc, to wide, ±20
    // on a size 5 disc.
    const double cases[][2] = {{3, 3}, {5, 20}, {7, 1}};
    for (const auto& c : cases) {
        // Grey values stop at 80 so that the bands catch some neighbours and leave out others:
        // around a centre of 40, ±20 admits 41 of the 81 possible values. A mean of 10.5 must come
        // out as 11.
        const auto pixels = noise(w * h, 80, unsigned(c[0] * 10 + c[1]));
        ScopedImage image(greyImage(w, h, 1, pixels));
        ScopedImage out(imgAlloc(w, h, 1));
        SIGMA_PARAM record{FLT_MAGIC_SIGMA, 24, c[0], c[1]};
        ASSERT_EQ(desc.execute(image, out, &record, 0), 1);
        EXPECT_EQ(greyValues(out, w, h, 1), reference("sigma", w, h, c[0], c[1], pixels))
            << "size " << c[0] << ", sigma " << c[1];
    }
}

// Touching bright discs with rounded profiles on a dark ground.
struct Discs {
    // Pixels are stored row by row, width * height of them. Count is the number of discs drawn,
    // and so the number of particles expected after separation.
    int width = 96, height = 64;
    std::vector<uint32_t> pixels;
    int count = 0;
};

// Draws six dome-shaped discs whose centres lie closer to a neighbour than two radii, so that they
// run into each other. The first two are about 23.1 apart with a radius of 13.
Discs touchingDiscs()
{
    Discs d;
    const double centres[][2] = {{22, 22}, {45, 24}, {68, 20}, {33, 44}, {58, 44}, {80, 42}};
    const double radius = 13.0;
    d.count = 6;
    d.pixels.assign(size_t(d.width * d.height), 20);
    for (int y = 0; y < d.height; ++y)
        for (int x = 0; x < d.width; ++x) {
            // Starting from the ground value and taking the largest dome, not the sum, leaves a
            // valley where discs overlap. A centre reaches 220, while the point midway between the
            // first two discs is only about 112. That valley is what gives the separator a place
            // for its line.
            double best = 20;
            for (const auto& c : centres) {
                const double r = std::hypot(x - c[0], y - c[1]) / radius;
                if (r < 1.0)
                    best = std::max(best, 20.0 + 200.0 * std::sqrt(1.0 - r * r));
            }
            d.pixels[size_t(y * d.width + x)] = uint32_t(best);
        }
    return d;
}

// argv: width height; stdin: particle mask (0/1) then line mask (0/1).
// Prints the number of components of the particles less the lines and how
// many pixels of the particles the lines cover.
const char* kLabelReference = R"(
import sys, numpy as np
from scipy import ndimage
w, h = int(sys.argv[1]), int(sys.argv[2])
v = np.array(sys.stdin.read().split(), dtype=np.int64)
particles = v[:w * h].reshape(h, w) != 0
lines = v[w * h:].reshape(h, w) != 0
labels, n = ndimage.label(particles & ~lines)
sizes = ndimage.sum(np.ones_like(labels), labels, range(1, n + 1))
print(int((np.asarray(sizes) >= 20).sum()), int((particles & lines).sum()))
)";

// Separates the discs in two output modes, turns both outputs into the same kind of line mask, and
// lets scipy count what remains. Finding six particles shows that the lines cut through the necks
// without dividing a disc into further large pieces.
TEST(SeparatorScipy, LinesSplitTouchingDiscs)
{
    const Discs d = touchingDiscs();
    ScopedImage image(greyImage(d.width, d.height, 1, d.pixels));
    MILLFN_DESC desc;
    millfnSetSeparator(&desc);
    for (uint32_t mode : {SEP_OUT_PARTICLES, SEP_OUT_LINES}) {
        ScopedImage out(imgAlloc(d.width, d.height, 1));
        SEP_PARAM record;
        imgproc::separatorDefaults(&record);
        // The field uBright carries the output mode. It is set after the defaults have been filled
        // in, so that the chosen mode is the one execute sees.
        record.uBright = mode;
        ASSERT_EQ(desc.execute(image, out, &record, 0), 1);
        const auto result = greyValues(out, d.width, d.height, 1);
        std::ostringstream in;
        // At more than 60 neighbouring discs are still joined in the particle mask, because the
        // valleys lie higher. The expected count can therefore be reached only if the lines do the
        // cutting.
        for (uint32_t v : d.pixels)
            in << (v > 60 ? 1 : 0) << ' ';
        for (uint32_t v : result) {
            // In the lines output a set pixel is a line; in the particles output a zero pixel is
            // taken as one. That also marks the dark ground, which does no harm because the script
            // looks at lines inside the particle mask only.
            EXPECT_TRUE(v == 0 || v == 255);
            in << ((mode == SEP_OUT_LINES ? v != 0 : v == 0) ? 1 : 0) << ' ';
        }
        orvtest::ToolResult r =
            orvtest::runTool(orvtest::kPython,
                             {"-c", kLabelReference, std::to_string(d.width), std::to_string(d.height)}, in.str());
        ASSERT_EQ(r.exitCode, 0) << r.err;
        int components = 0, covered = 0;
        std::istringstream(r.out) >> components >> covered;
        // The script labels with scipy's default structure, which joins pixels along their sides
        // but not across corners, so a diagonal line one pixel wide still separates. Pieces of
        // fewer than 20 pixels are not counted.
        EXPECT_EQ(components, d.count) << "mode " << mode;
        EXPECT_GT(covered, 0);
    }
    EXPECT_EQ(greyValues(image, d.width, d.height, 1), d.pixels) << "the source is not touched";
}

// Takes the line positions from a run with the default record, then checks that the marked outputs
// put their lines at those same pixels and keep the line value free everywhere else.
TEST(SeparatorScipy, MarkedOutputsOnGreyAndColour)
{
    const Discs d = touchingDiscs();
    ScopedImage image(greyImage(d.width, d.height, 1, d.pixels));
    MILLFN_DESC desc;
    millfnSetSeparator(&desc);
    SEP_PARAM record;
    imgproc::separatorDefaults(&record);
    ScopedImage lines(imgAlloc(d.width, d.height, 1));
    ASSERT_EQ(desc.execute(image, lines, &record, 0), 1);
    const auto line = greyValues(lines, d.width, d.height, 1);

    record.uBright = SEP_OUT_BLACK_LINES;
    ScopedImage black(imgAlloc(d.width, d.height, 1));
    ASSERT_EQ(desc.execute(image, black, &record, 0), 1);
    record.uBright = SEP_OUT_WHITE_LINES;
    ScopedImage white(imgAlloc(d.width, d.height, 1));
    ASSERT_EQ(desc.execute(image, white, &record, 0), 1);
    const auto b = greyValues(black, d.width, d.height, 1);
    const auto w = greyValues(white, d.width, d.height, 1);
    for (size_t i = 0; i < line.size(); ++i) {
        // Value 0 is reserved for the lines, so a source pixel of 0 would become 1. In the white
        // output 255 is reserved in the same way and such a pixel becomes 254. The discs' greys
        // run from 20 to 220, so here the pixels off the lines must come through unchanged.
        ASSERT_EQ(b[i], line[i] ? 0u : std::max(d.pixels[i], 1u)) << i;
        ASSERT_EQ(w[i], line[i] ? 255u : std::min(d.pixels[i], 254u)) << i;
    }

    // A colour destination: black lines over the colour image.
    ScopedImage colour(imgAlloc(d.width, d.height, 3));
    for (int y = 0; y < d.height; ++y) {
        std::vector<BYTE> row;
        for (int x = 0; x < d.width; ++x) {
            const BYTE v = BYTE(d.pixels[size_t(y * d.width + x)]);
            // The third channel is 0 throughout, the very value of a black line. The colour run in
            // that mode passes only if this channel is raised off the lines.
            row.insert(row.end(), {v, BYTE(v / 2), 0});
        }
        bmpWriteRow(colour, 0, y, d.width, row.data(), 1);
    }
    for (uint32_t mode : {SEP_OUT_BLACK_LINES, SEP_OUT_WHITE_LINES}) {
        record.uBright = mode;
        ScopedImage colourOut(imgAlloc(d.width, d.height, 3));
        ASSERT_EQ(desc.execute(colour, colourOut, &record, 0), 1);
        const BYTE lineValue = mode == SEP_OUT_BLACK_LINES ? 0 : 255;
        int lineCount = 0;
        for (int y = 0; y < d.height; ++y) {
            std::vector<BYTE> row(size_t(d.width) * 3);
            bmpReadRow(colourOut, 0, y, d.width, row.data(), 1);
            for (int x = 0; x < d.width; ++x) {
                const BYTE* p = &row[size_t(x) * 3];
                // A line pixel has the line value in all three channels. A pixel with it in just
                // one or two counts as not being a line and fails the check below.
                const bool isLine = p[0] == lineValue && p[1] == lineValue && p[2] == lineValue;
                lineCount += isLine;
                if (!isLine)  // elsewhere every channel keeps clear of the line value
                    for (int c = 0; c < 3; ++c)
                        EXPECT_NE(p[c], lineValue) << "mode " << mode << " at " << x << "," << y;
            }
        }
        EXPECT_GT(lineCount, 20) << "mode " << mode;
    }
}

// Calls sepSeparateFrame directly to check that the source image survives a normal run and a run
// that is broken off.
TEST(SeparatorScipy, SourceStaysAfterProfileOneAlsoOnEscape)
{
    const Discs d = touchingDiscs();
    ScopedImage image(greyImage(d.width, d.height, 1, d.pixels));
    SEP_PARAM record;
    imgproc::separatorDefaults(&record);
    record.uBright = SEP_OUT_LINES;
    // Source and destination the same buffer: the source is worked on a copy.
    ScopedImage same(greyImage(d.width, d.height, 1, d.pixels));
    ASSERT_EQ(imgproc::sepSeparateFrame(same, same, &record), 1);
    // Another destination: the source's pixels are never inverted in place.
    ScopedImage out(imgAlloc(d.width, d.height, 1));
    ASSERT_EQ(imgproc::sepSeparateFrame(image, out, &record), 1);
    EXPECT_EQ(greyValues(image, d.width, d.height, 1), d.pixels);
    // Escape held: the run stops with 0 and the source is as it was.
    winSetKeyDown(VK_ESCAPE, true);
    const int stopped = imgproc::sepSeparateFrame(image, out, &record);
    winSetKeyDown(VK_ESCAPE, false);
    EXPECT_EQ(stopped, 0);
    EXPECT_EQ(greyValues(image, d.width, d.height, 1), d.pixels);
}

// Gamma files are checked in both directions: Python lists a three-channel file saved by us, then
// we load a one-channel file that Python wrote.
TEST(GammaFilesPython, WrittenAndReadByConfigparser)
{
    // Setting optionxform to str keeps the case of the keys, which configparser would otherwise
    // turn to lower case. Strict mode raises an error if a section or key occurs twice.
    const char* kRead = R"(
import configparser, sys
c = configparser.ConfigParser(interpolation=None, strict=True)
c.optionxform = str
c.read(sys.argv[1], encoding='utf-8')
for s in c.sections():
    for k, v in c.items(s):
        print(s + '|' + k + '|' + v)
)";
    // The second gamma is left at its default, and the expected text shows it as 1. The other two
    // differ from it, so exchanged channels would show up.
    GAMMA_PARAM three;
    imgproc::gammaDefaults(&three, 3);
    three.gamma[0] = 2.5;
    three.gamma[2] = 0.25;
    three.mode = 1;
    ASSERT_TRUE(imgproc::fltSaveRecord(&three, "colour", imgproc::fltBuildGamma3Desc));
    const auto file = orvtest::homeDir() / "Process" / "colour.Ga3";
    orvtest::ToolResult r = orvtest::runTool(orvtest::kPython, {"-c", kRead, file.string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // One exact comparison covers the section name, the order of the keys and the number format:
    // 2.5 and 0.25 have no trailing zeros, and 1 has no decimal point.
    EXPECT_EQ(r.out,
              "Gamma-Correction 3|Version|980100\nGamma-Correction 3|Mode|1\nGamma-Correction 3|Gamma1|2.5\n"
              "Gamma-Correction 3|Gamma2|1\nGamma-Correction 3|Gamma3|0.25\n");

    // configparser writes "key = value", so the loader has to accept blanks around the equals
    // sign.
    const char* kWrite = R"(
import configparser, sys
c = configparser.ConfigParser(interpolation=None)
c.optionxform = str
c['Gamma-Correction 1'] = {'Version': '980100', 'Mode': '2', 'Gamma1': '0.5'}
with open(sys.argv[1], 'w') as f:
    c.write(f)
)";
    // Python's open does not create folders. This relies on the save above having put colour.Ga3
    // into Process, so the two halves cannot simply be swapped.
    const auto grey = orvtest::homeDir() / "Process" / "python.Ga1";
    r = orvtest::runTool(orvtest::kPython, {"-c", kWrite, grey.string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    GAMMA_PARAM* loaded = imgproc::gammaLoadRecord("python", 1);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->channels, 1u);
    EXPECT_EQ(loaded->mode, 2u);
    EXPECT_EQ(loaded->gamma[0], 0.5);
    // The loaded record belongs to the caller and is released with std::free, not delete.
    std::free(loaded);
}

}  // namespace
