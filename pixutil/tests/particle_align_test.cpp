// Particle alignment on particles detected in TIFF files written by
// tifffile: an ellipse and a turned, shifted copy recovered under each
// scoring; a particle aligned with itself; the cut-outs of a 20 x 10
// particle, the XOR of the moved and the fixed one and the nearness map
// against SciPy's distance transform; the image of A moved onto B; and the
// calls that write nothing.
#include <kpx/buffers.h>
#include <kpx/particles.h>
#include <orvtest/orvtest.h>
#include <pixutil/particle_align.h>
#include <zylbase/image_buffers.h>
#include <zylbase/image_files.h>
#include <zylbase/image_properties.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "image_fixtures.h"

namespace particle_align_test {

constexpr WORD kNone = 0xFFFF;
constexpr int kWidth = 160, kHeight = 130;

struct Ellipse {
    double cx, cy, a, b, angle;
};

// Loads the ellipse that particle_images.py writes into a new buffer; the
// form "" (8-bit grey), "rgb" or "u16" (16-bit grey).
WORD ellipseImage(const Ellipse& e, const std::string& name, const std::string& form = "")
{
    const std::string path = (orvtest::tempDir() / (name + ".tif")).string();
    std::vector<std::string> args{(orvtest::sourceDir() / "pixutil/tests/particle_images.py").string(),
                                  "ellipse",
                                  path,
                                  std::to_string(kWidth),
                                  std::to_string(kHeight)};
    for (const double v : {e.cx, e.cy, e.a, e.b, e.angle})
        args.push_back(std::to_string(v));
    if (!form.empty())
        args.push_back(form);
    const orvtest::ToolResult run = orvtest::runTool(orvtest::kPython, args, "");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const WORD image = imgAlloc(1, 1, 1);
    EXPECT_TRUE(imgLoad(image, path.c_str()));
    return image;
}

// Detects the image's one particle (every pixel that is not 0).
PARTICLEKEY onlyParticle(WORD image)
{
    HKPXDTC parameters = dtcCreate(KPX_DTC_DETECT | KPX_DTC_EIGHT, 1, 0x7FFFFFFF, 0);
    EXPECT_EQ(orvDetect(image, nullptr, parameters, 0), 1);
    dtcDestroy(parameters);
    PARTICLEKEY key{};
    orvEnumParticlesEx(
        image,
        [](const KPXPARTICLEINFO* info, LPVOID user) {
            *static_cast<PARTICLEKEY*>(user) = info->key;
            return FALSE;
        },
        &key, 0, 0, 0);
    return key;
}

BMPX_PARTICLEALIGN record(WORD imageA, const PARTICLEKEY& keyA, WORD imageB, const PARTICLEKEY& keyB, DWORD flags)
{
    BMPX_PARTICLEALIGN info{};
    info.flags = flags;
    info.imageA = imageA;
    std::memcpy(&info.keyA, &keyA, sizeof keyA);  // a packed field
    info.imageB = imageB;
    std::memcpy(&info.keyB, &keyB, sizeof keyB);
    info.outMovedA = info.outCanvasB = info.outCombined = info.outAligned = info.outDistanceMap = kNone;
    return info;
}

// The record's numbers (its fields are packed, so the test macros, which
// take references, get copies).
struct Result {
    double standardDeviation, mean, minimum, maximum, shiftX, shiftY, angle;
};

Result resultOf(const BMPX_PARTICLEALIGN& info)
{
    return {info.standardDeviation, info.mean, info.minimum, info.maximum, info.shiftX, info.shiftY, info.angle};
}

// How far apart two turns of a figure that looks the same after half a
// turn are, in degrees.
double turnApart(double first, double second)
{
    const double apart = std::fmod(std::fabs(first - second), 180.0);
    return std::fmin(apart, 180.0 - apart);
}

std::vector<int64_t> pixels(WORD buffer)
{
    WORD width = 0, height = 0;
    const int size = bmpGetDimension(buffer, &width, &height);
    std::vector<int64_t> values;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            values.push_back(size == 0 ? -1 : int64_t(bmpReadPixel(buffer, x, y, 1)));
    return values;
}

class ParticleAlign : public pixtest::Buffers {};

TEST_F(ParticleAlign, RecoversTheTurnAndShiftOfAnEllipse)
{
    const Ellipse a{72.3, 64.6, 40.0, 14.0, 15.0};
    struct Case {
        double turn, shiftX, shiftY;
        DWORD flags;
        const char* form;
    };
    const Case cases[] = {
        {25.0, 12.4, -7.7, BMPX_PALIGN_SCORE_MEAN, ""},
        {-40.0, 9.6, 11.2, 0, ""},
        {25.0, 12.4, -7.7, BMPX_PALIGN_REJECT_OUTLIERS, ""},
        {70.0, -8.5, 6.25, BMPX_PALIGN_SCORE_MEAN | BMPX_PALIGN_REJECT_OUTLIERS, "rgb"},
        {-12.0, -6.3, -9.1, BMPX_PALIGN_SCORE_MEAN, "u16"},
    };
    for (const Case& c : cases) {
        const WORD imageA = ellipseImage(a, "ellipse_a", c.form);
        const WORD imageB =
            ellipseImage({a.cx + c.shiftX, a.cy + c.shiftY, a.a, a.b, a.angle + c.turn}, "ellipse_b", c.form);
        BMPX_PARTICLEALIGN info = record(imageA, onlyParticle(imageA), imageB, onlyParticle(imageB), c.flags);
        info.outAligned = imgAlloc(1, 1, 1);
        ASSERT_EQ(orvAlignParticles(&info), 1) << c.turn;
        // The aligned image is of A's kind and pixel size.
        EXPECT_EQ(bmpGetDimension(info.outAligned, nullptr, nullptr), bmpGetDimension(imageA, nullptr, nullptr));
        EXPECT_EQ(bmpGetType(info.outAligned), bmpGetType(imageA));
        const Result r = resultOf(info);
        EXPECT_LT(turnApart(r.angle, c.turn), 0.5) << r.angle << " for " << c.turn;
        EXPECT_NEAR(r.shiftX, c.shiftX, 0.5) << c.turn;
        EXPECT_NEAR(r.shiftY, c.shiftY, 0.5) << c.turn;
        // The outline lies on B's: the values are near the map's 64.
        EXPECT_GT(r.mean, 63.0) << c.turn;
        EXPECT_LE(r.maximum, 64.0);
        EXPECT_LE(r.minimum, r.mean);
        EXPECT_LT(r.standardDeviation, 1.0);
        imgFree(imageA);
        imgFree(imageB);
        imgFree(info.outAligned);
    }
}

TEST_F(ParticleAlign, AParticleWithItselfStaysPut)
{
    const WORD image = ellipseImage({50.0, 40.0, 20.0, 12.0, 33.0}, "self");
    const PARTICLEKEY key = onlyParticle(image);
    for (const DWORD flags : {0u, 1u, 4u, 5u}) {
        BMPX_PARTICLEALIGN info = record(image, key, image, key, flags);
        ASSERT_EQ(orvAlignParticles(&info), 1);
        const Result r = resultOf(info);
        EXPECT_EQ(r.shiftX, 0.0) << flags;
        EXPECT_EQ(r.shiftY, 0.0) << flags;
        EXPECT_EQ(r.angle, 0.0) << flags;
        EXPECT_EQ(r.mean, 64.0) << flags;
        EXPECT_EQ(r.standardDeviation, 0.0) << flags;
    }
}

// A 20 x 10 particle: radius √(10² + 5²), largest side distance 10, so a
// margin of 2 and cut-outs of 24 x 14.
TEST_F(ParticleAlign, CutOutsOfTwentyByTenParticle)
{
    const WORD image = pixtest::makeImage(60, 40, 1, 0x100, [](int x, int y) {
        return x >= 30 && x < 50 && y >= 17 && y < 27 ? 100 + x : 0;
    });
    const PARTICLEKEY key = onlyParticle(image);
    BMPX_PARTICLEALIGN info = record(image, key, image, key, BMPX_PALIGN_SCORE_MEAN);
    // Buffers that hold nothing yet, whose numbers imgAlloc would hand out.
    ASSERT_EQ(image, 1);
    info.outMovedA = 2;
    info.outCanvasB = 3;
    info.outCombined = 4;
    info.outDistanceMap = 5;
    ASSERT_EQ(orvAlignParticles(&info), 1);

    const std::vector<int64_t> canvas = pixels(info.outCanvasB);
    std::vector<int64_t> expected;
    for (int y = 0; y < 14; ++y)
        for (int x = 0; x < 24; ++x)
            expected.push_back(x >= 2 && x < 22 && y >= 2 && y < 12 ? 100 + x + 28 : 0);
    EXPECT_EQ(canvas, expected);
    for (const WORD output : {info.outMovedA, info.outCanvasB, info.outCombined, info.outDistanceMap}) {
        WORD width = 0, height = 0;
        bmpGetDimension(output, &width, &height);
        EXPECT_EQ(width, 24);
        EXPECT_EQ(height, 14);
    }
    EXPECT_EQ(pixels(info.outMovedA), canvas);
    EXPECT_EQ(pixels(info.outCombined), std::vector<int64_t>(24 * 14, 0));

    EXPECT_EQ(bmpGetDimension(info.outDistanceMap, nullptr, nullptr), 2);
    std::string mask;
    for (const int64_t v : canvas)
        mask.push_back(char(v != 0));
    const auto rows = pixtest::referenceOf("particle_images.py", {"nearness", "24", "14"}, mask);
    std::vector<int64_t> reference;
    for (const auto& row : rows)
        reference.insert(reference.end(), row.begin(), row.end());
    EXPECT_EQ(pixels(info.outDistanceMap), reference);
}

// A's outline runs out along a bar that B lacks: its points find low values
// in B's map, which the outlier rejection leaves out of the statistics.
TEST_F(ParticleAlign, OutliersAreLeftOutWhenAsked)
{
    const Ellipse e{70.0, 65.0, 30.0, 18.0, 0.0};
    const WORD imageA = ellipseImage(e, "bar_a");
    const WORD imageB = ellipseImage(e, "bar_b");
    for (int y = 63; y <= 66; ++y)
        for (int x = 99; x < 118; ++x)
            bmpWritePixel(imageA, x, y, 150, 1);
    const PARTICLEKEY keyA = onlyParticle(imageA), keyB = onlyParticle(imageB);
    struct Case {
        DWORD flags;
        bool barCounts;
    };
    for (const Case c : {Case{BMPX_PALIGN_SCORE_MEAN, true}, Case{BMPX_PALIGN_SCORE_MEAN | 1, false},
                         Case{0, true}, Case{1, false}}) {
        BMPX_PARTICLEALIGN info = record(imageA, keyA, imageB, keyB, c.flags);
        ASSERT_EQ(orvAlignParticles(&info), 1);
        const Result r = resultOf(info);
        if (c.barCounts)
            EXPECT_LT(r.minimum, 55.0) << c.flags;
        else
            EXPECT_GT(r.minimum, 57.0) << c.flags;
    }
}

// The margin is common to both: the larger particle's radius (√125 for
// 20 x 10) less the smaller one's largest side distance (5 for 10 x 6),
// truncated, plus 1: 7, so B's cut-out is 24 x 20.
TEST_F(ParticleAlign, TheMarginComesFromTheLargerParticle)
{
    const auto rectangle = [](int left, int top, int width, int height) {
        return pixtest::makeImage(60, 40, 1, 0x100, [=](int x, int y) {
            return x >= left && x < left + width && y >= top && y < top + height ? 200 : 0;
        });
    };
    const WORD imageA = rectangle(30, 17, 20, 10), imageB = rectangle(12, 8, 10, 6);
    BMPX_PARTICLEALIGN info = record(imageA, onlyParticle(imageA), imageB, onlyParticle(imageB), 0);
    info.outCanvasB = imgAlloc(1, 1, 1);
    ASSERT_EQ(orvAlignParticles(&info), 1);
    WORD width = 0, height = 0;
    bmpGetDimension(info.outCanvasB, &width, &height);
    EXPECT_EQ(width, 24);
    EXPECT_EQ(height, 20);
    EXPECT_EQ(bmpReadPixel(info.outCanvasB, 7, 7, 1), 200u);
    EXPECT_EQ(bmpReadPixel(info.outCanvasB, 6, 7, 1), 0u);
}

// The whole of A moved by the motion found lies on B, as SciPy moves it.
TEST_F(ParticleAlign, AlignedImageLiesOnB)
{
    const WORD imageA = ellipseImage({65.0, 70.0, 40.0, 16.0, 100.0}, "moved_a");
    const WORD imageB = ellipseImage({82.5, 61.0, 40.0, 16.0, 130.0}, "moved_b");
    imgSetName(imageA, "particle A");
    const PARTICLEKEY keyA = onlyParticle(imageA);
    BMPX_PARTICLEALIGN info = record(imageA, keyA, imageB, onlyParticle(imageB), BMPX_PALIGN_SCORE_MEAN);
    info.outAligned = imgAlloc(1, 1, 1);
    ASSERT_EQ(orvAlignParticles(&info), 1);
    const Result r = resultOf(info);
    EXPECT_STREQ(imgGetName(info.outAligned), "particle A");

    const std::vector<int64_t> aligned = pixels(info.outAligned), b = pixels(imageB);
    ASSERT_EQ(aligned.size(), b.size());
    int inB = 0, apart = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        inB += b[i] != 0;
        apart += (aligned[i] > 45) != (b[i] != 0);
    }
    EXPECT_LT(apart, inB / 25) << apart << " of " << inB;

    std::vector<std::string> motion{"moved", std::to_string(kWidth), std::to_string(kHeight)};
    for (const double v : {orvComputeParticleParamEx(&keyA, KPX_PARAM_CENTRE_X, kNone),
                           orvComputeParticleParamEx(&keyA, KPX_PARAM_CENTRE_Y, kNone), r.angle, r.shiftX, r.shiftY})
        motion.push_back(std::to_string(v));
    const auto rows = pixtest::referenceOf("particle_images.py", motion, pixtest::bytesOf(imageA));
    ASSERT_EQ(rows.size(), size_t(kHeight));
    int unlike = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            unlike += std::abs(aligned[size_t(y) * kWidth + x] - rows[size_t(y)][size_t(x)]) > 1;
    EXPECT_EQ(unlike, 0);
}

TEST_F(ParticleAlign, FailuresWriteNothing)
{
    EXPECT_EQ(orvAlignParticles(nullptr), 0);

    const WORD image = ellipseImage({50.0, 40.0, 20.0, 12.0, 0.0}, "failures");
    const PARTICLEKEY key = onlyParticle(image);
    PARTICLEKEY unknown = key;
    unknown.particle += 1000;
    const WORD output = pixtest::makeImage(3, 2, 1, 0x100, [](int x, int y) { return 7 + x + y; });
    const std::vector<int64_t> before = pixels(output);

    BMPX_PARTICLEALIGN info = record(image, unknown, image, key, 0);
    info.outCanvasB = output;
    info.angle = 99.0;
    EXPECT_EQ(orvAlignParticles(&info), 0);
    EXPECT_EQ(resultOf(info).angle, 99.0);
    EXPECT_EQ(pixels(output), before);

    // A protected output: none of the outputs is written.
    const WORD other = pixtest::makeImage(3, 2, 1, 0x100, [](int, int) { return 5; });
    info = record(image, key, image, key, 0);
    info.outCanvasB = output;
    info.outMovedA = other;
    imgSetProtection(other, TRUE);
    EXPECT_EQ(orvAlignParticles(&info), 0);
    EXPECT_EQ(pixels(output), before);
    imgSetProtection(other, FALSE);
}

}  // namespace particle_align_test
