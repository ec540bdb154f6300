// The affine transformation against NumPy and SciPy (affine_reference.py):
// the record's matrices, quarter turns, margins, fill values, the
// calibration rule, resampling of every pixel kind, and the transformation
// files as Python's struct reads and writes them.
#include <kpx/buffers.h>
#include <orvtest/orvtest.h>
#include <pixutil/affine.h>
#include <zylbase/image_buffers.h>
#include <zylbase/image_properties.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "affine_record.h"
#include "image_fixtures.h"

// A namespace of its own: the tests are compiled together in one unit.
namespace affine_test {

using pixtest::bytesOf;
using Lines = std::vector<std::vector<double>>;

// The first argument picks the command of the reference script: "matrix", "rot90" or "resample".
// Input carries the text rows of the matrix cases or the raw pixel bytes of an image. Callers
// assert the number of lines returned before they index into them.
Lines python(const std::vector<std::string>& arguments, const std::string& input = {})
{
    return pixtest::referenceOf<double>("affine_reference.py", arguments, input);
}

// Extraction with >> skips whitespace of any length, so a newline at the end of a tool's output
// adds no empty word, and an empty line gives an empty list.
std::vector<std::string> words(const std::string& line)
{
    std::istringstream items(line);
    std::vector<std::string> out;
    for (std::string w; items >> w;) out.push_back(w);
    return out;
}

// EXPECT is used because gtest's ASSERT macros return without a value and so can't stand in a
// function that returns a record.
tagBMPX_AFFINTRAFO reset()
{
    tagBMPX_AFFINTRAFO t;
    EXPECT_EQ(bmpxInitAffinTrafo(&t), 1u);
    return t;
}

int width(WORD b)
{
    WORD w = 0;
    bmpGetDimension(b, &w, nullptr);
    return w;
}

int height(WORD b)
{
    WORD h = 0;
    bmpGetDimension(b, nullptr, &h);
    return h;
}

// gtest builds a new fixture object for each test, so the destination starts again as a 4 x 4
// one-byte buffer. Successful transformations must therefore give it a new size and, for colour
// sources, a new pixel kind.
class Affine : public pixtest::Buffers {
protected:
    // The unequal factors tell the axes apart: pixel (1, 2) is 37 + 182 + 2 = 221, while (2, 1) is
    // 74 + 91 + 2 = 167. A swapped or mirrored result can't pass for the right one.
    WORD grey(int w, int h)
    {
        return pixtest::makeImage(w, h, 1, KPX_TYPE_MONO, [](int x, int y) { return (x * 37 + y * 91 + x * y) % 256; });
    }
    // Blue lies in the low byte and changes with x alone, green with y alone, red with their sum.
    // Pixel (1, 2) has blue 29, green 106 and red 51, which makes 0x336A1D, so mixed-up channels
    // show as well as mixed-up axes.
    WORD colour(int w, int h)
    {
        return pixtest::makeImage(w, h, 3, KPX_TYPE_RGB,
                                  [](int x, int y) {
                                      return (x * 29 % 256) | (y * 53 % 256) << 8 | ((x + y) * 17 % 256) << 16;
                                  });
    }
    WORD destination = imgAlloc(4, 4, 1);
};

// The record's matrix, size and pixel sizes as NumPy composes them.
TEST_F(Affine, MatricesMatchNumpyCompositions)
{
    // The members stand in the order in which the loop below writes them for the script, so a new
    // member needs a place in the rows, in that output and in the script's reading.
    struct Case {
        const char* name;
        double shearX, shearY, rotation;
        bool left;
        double direction, factor, sizeX, sizeY, translationX, translationY;
        int marginX, marginY;
        bool keep;
    };
    const Case cases[] = {
        {"reset", 0, 0, 0, false, 0, 1, 1, 1, 0, 0, 0, 0, false},
        {"rotation 30", 0, 0, 30, false, 0, 1, 1, 1, 0, 0, 0, 0, false},
        {"left 30", 0, 0, 30, true, 0, 1, 1, 1, 0, 0, 0, 0, false},
        {"shear", 20, -10, 0, false, 0, 1, 1, 1, 0, 0, 0, 0, false},
        {"decompression", 0, 0, 0, false, 60, 0.4, 1, 1, 0, 0, 0, 0, false},
        {"size", 0, 0, 0, false, 0, 1, 1.7, 0.6, 0, 0, 0, 0, false},
        {"everything", 12, 5, -47, false, 33, 1.8, 0.9, 1.3, 7.5, -3.25, 4, 9, false},
        {"kept size", 3, 0, 75, true, 10, 0.7, 1.2, 0.8, -2, 6, 10, 5, true},
    };
    // The sides and the two scales differ, so an exchange of x and y shows in the size and in the
    // pixel sizes. The same four numbers are written out again in each input row and must change
    // together with these lines.
    const WORD source = grey(37, 22);
    imgSetScaleX(source, 0.5);
    imgSetScaleY(source, 0.75);
    std::ostringstream input;
    // Seventeen significant digits carry a double through text without loss, so the script
    // computes with the same values as the code under test.
    input.precision(17);
    // All cases go to Python in one run, one row of 17 numbers each: the size, the 13 settings
    // with both flags as 0 or 1, and the two scales. Answer k then belongs to case k.
    for (const Case& c : cases)
        input << "37 22 " << c.shearX << ' ' << c.shearY << ' ' << c.rotation << ' ' << c.left << ' ' << c.direction
              << ' ' << c.factor << ' ' << c.sizeX << ' ' << c.sizeY << ' ' << c.translationX << ' ' << c.translationY
              << ' ' << c.marginX << ' ' << c.marginY << ' ' << c.keep << " 0.5 0.75\n";
    const Lines expected = python({"matrix"}, input.str());
    ASSERT_EQ(expected.size(), std::size(cases));
    for (size_t k = 0; k < std::size(cases); ++k) {
        const Case& c = cases[k];
        SCOPED_TRACE(c.name);
        tagBMPX_AFFINTRAFO t = reset();
        t.shearX = c.shearX, t.shearY = c.shearY, t.rotation = c.rotation, t.decompressDirection = c.direction;
        t.decompressFactor = c.factor, t.sizeX = c.sizeX, t.sizeY = c.sizeY;
        t.translationX = c.translationX, t.translationY = c.translationY, t.marginX = c.marginX, t.marginY = c.marginY;
        // The left turn and the kept size are bits of the flags word, unlike the other settings,
        // which have fields of their own.
        t.flags = (c.left ? BMPX_AFFIN_LEFT : 0) | (c.keep ? BMPX_AFFIN_KEEP_SIZE : 0);
        int w = 0, h = 0;
        double sx = 0, sy = 0, m[16];
        ASSERT_EQ(bmpxComputeAffineMatrix(source, &t, &w, &h, &sx, &sy, m), 1u);
        // An answer holds the width and height at 0 and 1, the 16 matrix entries from 2 to 17, and
        // the pixel sizes at 18 and 19. The check comes before the indexing, because a short line
        // would be read past its end.
        ASSERT_EQ(expected[k].size(), 20u);
        EXPECT_EQ(w, expected[k][0]);
        EXPECT_EQ(h, expected[k][1]);
        for (int i = 0; i < 16; ++i) EXPECT_NEAR(m[i], expected[k][2 + i], 1e-9) << "entry " << i;
        EXPECT_NEAR(sx, expected[k][18], 1e-12);
        EXPECT_NEAR(sy, expected[k][19], 1e-12);
    }
}

// Both entry points must refuse the same records: the matrix computation, and the transformation,
// which may not have touched the destination by the time it refuses.
TEST_F(Affine, UnusableRecordsAndSourcesAreRefused)
{
    const WORD source = grey(8, 6);
    const tagBMPX_AFFINTRAFO good = reset();
    double m[16];
    EXPECT_EQ(bmpxComputeAffineMatrix(source, nullptr, nullptr, nullptr, nullptr, nullptr, m), 0u);
    EXPECT_EQ(bmpxComputeAffineMatrix(200, &good, nullptr, nullptr, nullptr, nullptr, m), 0u);
    EXPECT_EQ(bmpxInitAffinTrafo(nullptr), 0u);
    // The lambdas capture nothing and so convert to plain function pointers. Each one spoils a
    // fresh copy of the good record, so a refusal can be put down to that change alone.
    struct Bad {
        const char* name;
        void (*spoil)(tagBMPX_AFFINTRAFO&);
    };
    // Two shears of 45 degrees have tangents of 1, and the determinant 1 - 1 * 1 vanishes up to
    // rounding. Margins count on both sides: 40000 asks for 8 + 80000 = 80008 columns, more than a
    // WORD size can express, and -10 leaves 8 - 20 = -12.
    const Bad bad[] = {
        {"interpolation 3", [](tagBMPX_AFFINTRAFO& t) { t.interpolation = 3; }},
        {"rotation NaN", [](tagBMPX_AFFINTRAFO& t) { t.rotation = NAN; }},
        {"size infinite", [](tagBMPX_AFFINTRAFO& t) { t.sizeX = INFINITY; }},
        {"no inverse", [](tagBMPX_AFFINTRAFO& t) { t.shearX = t.shearY = 45; }},
        {"size 0", [](tagBMPX_AFFINTRAFO& t) { t.sizeY = 0; }},
        {"too large", [](tagBMPX_AFFINTRAFO& t) { t.marginX = 40000; }},
        {"nothing left", [](tagBMPX_AFFINTRAFO& t) { t.marginX = -10; }},
    };
    // Taken once before the loop, since no row may change the destination; a write by one row
    // would also show in the rows after it.
    const std::string before = bytesOf(destination);
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.name);
        tagBMPX_AFFINTRAFO t = good;
        b.spoil(t);
        EXPECT_EQ(bmpxComputeAffineMatrix(source, &t, nullptr, nullptr, nullptr, nullptr, m), 0u);
        EXPECT_EQ(bmpxAffinTransformImage(source, destination, KPX_NO_BUFFER, &t), 0u);
        EXPECT_EQ(bytesOf(destination), before);
    }
}

TEST_F(Affine, ResetRecordGivesAnIdenticalCalibratedCopy)
{
    const WORD source = colour(13, 9);
    imgSetScaleX(source, 0.25);
    imgSetScaleY(source, 0.25);
    // The scale alone would not be carried over: the end of CalibrationRule shows that with pixels
    // as the unit the result goes back to a scale of 1.
    imgSetUnitX(source, KPX_UNIT_METRE, -6, 1);
    imgSetUnitY(source, KPX_UNIT_METRE, -6, 1);
    // The values are single bits for nearest pixel, bilinear and bicubic. With the reset record
    // the target centres fall on source centres, where all three must return the source pixel
    // itself.
    for (DWORD interpolation : {1u, 2u, 4u}) {
        tagBMPX_AFFINTRAFO t = reset();
        t.interpolation = interpolation;
        ASSERT_EQ(bmpxAffinTransformImage(source, destination, KPX_NO_BUFFER, &t), 1u);
        EXPECT_EQ(bytesOf(destination), bytesOf(source)) << interpolation;
        EXPECT_EQ(imgGetScaleX(destination), 0.25);
        EXPECT_EQ(imgGetUnitX(destination), KPX_UNIT_METRE);
        // The loop writes the same destination three times, yet the count stays one above the
        // source's. It is taken from the source and does not add up with each write.
        EXPECT_EQ(imgGetInstance(destination), imgGetInstance(source) + 1);
    }
}

// A quarter turn is numpy.rot90 exactly in every interpolation; with the
// size kept the parts outside are cut off and the rest filled.
TEST_F(Affine, QuarterTurnsAreNumpyRot90AndKeptSizesFill)
{
    const WORD source = colour(11, 6);
    const Lines turned = python({"rot90", "11", "6", "3"}, bytesOf(source));
    ASSERT_EQ(turned.size(), 1u);
    std::string expected;
    // The detour over int matters: converting a double above 127 straight to a signed char is
    // undefined, while going through int keeps the byte pattern.
    for (double v : turned[0]) expected.push_back(char(int(v)));
    for (DWORD interpolation : {1u, 2u, 4u}) {
        tagBMPX_AFFINTRAFO t = reset();
        t.rotation = 90;
        t.interpolation = interpolation;
        ASSERT_EQ(bmpxAffinTransformImage(source, destination, KPX_NO_BUFFER, &t), 1u);
        EXPECT_EQ(width(destination), 6);
        EXPECT_EQ(height(destination), 11);
        EXPECT_EQ(bytesOf(destination), expected) << interpolation;
    }
    // With the size kept, the turned 7 x 11 image lies centred on the
    // 11 x 7 one: columns 2 to 8 hold its rows 2 to 8, the rest is filled.
    const WORD wide = colour(11, 7);
    // An 11 x 7 source is needed here because 11 - 7 = 4 is even: the turned image is then offset
    // by 2 whole pixels each way. The 11 x 6 one would lie half a pixel off, and its values would
    // no longer be plain copies.
    const Lines turnedWide = python({"rot90", "11", "7", "3"}, bytesOf(wide));
    ASSERT_EQ(turnedWide.size(), 1u);
    tagBMPX_AFFINTRAFO kept = reset();
    kept.rotation = 90;
    kept.flags = BMPX_AFFIN_KEEP_SIZE;
    kept.fillValue = 0x123456;  // blue 0x56, green 0x34, red 0x12
    ASSERT_EQ(bmpxAffinTransformImage(wide, destination, KPX_NO_BUFFER, &kept), 1u);
    ASSERT_EQ(width(destination), 11);
    ASSERT_EQ(height(destination), 7);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 11; ++x) {
            DWORD want = 0x123456;
            if (x >= 2 && x < 9) {
                // The turned image has 7 pixels to a row, 3 bytes each. Target (2, 0) is its
                // column 0 in row 2, so at = (2 * 7 + 0) * 3 = 42; rows 0, 1, 9 and 10 of the
                // turned image are cut off.
                const size_t at = (size_t(y + 2) * 7 + size_t(x - 2)) * 3;
                const std::vector<double>& bytes = turnedWide[0];
                // The script returns the bytes in stored order, blue first, so they are put
                // together from the low byte up to match what bmpReadPixel returns.
                want = DWORD(bytes[at]) | DWORD(bytes[at + 1]) << 8 | DWORD(bytes[at + 2]) << 16;
            }
            EXPECT_EQ(bmpReadPixel(destination, x, y, 1), want) << x << "," << y;
        }
}

TEST_F(Affine, MarginsEnlargeAndMoveTheImage)
{
    const WORD source = grey(9, 7);
    tagBMPX_AFFINTRAFO t = reset();
    // A margin is added on both sides: 9 + 2 * 10 = 29 columns and 7 + 2 * 5 = 17 rows, with
    // source pixel (0, 0) moved to (10, 5).
    t.marginX = 10;
    t.marginY = 5;
    t.fillValue = 200;
    ASSERT_EQ(bmpxAffinTransformImage(source, destination, KPX_NO_BUFFER, &t), 1u);
    ASSERT_EQ(width(destination), 29);
    ASSERT_EQ(height(destination), 17);
    for (int y = 0; y < 17; ++y)
        for (int x = 0; x < 29; ++x) {
            const bool inside = x >= 10 && x < 19 && y >= 5 && y < 12;
            EXPECT_EQ(bmpReadPixel(destination, x, y, 1), inside ? bmpReadPixel(source, x - 10, y - 5, 1) : 200u)
                << x << "," << y;
        }
    t.fillValue = BMPX_AFFIN_NO_FILL;
    ASSERT_EQ(bmpxAffinTransformImage(source, destination, KPX_NO_BUFFER, &t), 1u);
    // The call before left 200 in this pixel, so the 0 shows that without a fill value the border
    // is cleared and doesn't keep old contents.
    EXPECT_EQ(bmpReadPixel(destination, 0, 0, 1), 0u);
}

// Scales survive a rotation with square pixels or by quarter turns, a
// stretch along an axis; anything else leaves the result uncalibrated.
TEST_F(Affine, CalibrationRule)
{
    struct Case {
        const char* name;
        double scaleY, rotation, shearX, direction, factor;
        bool kept;
        double scaleX, scaleYAfter;  // when kept
    };
    // The source has 0.5 across and scaleY down. A quarter turn exchanges them, 0.5 and 0.75
    // becoming 0.75 and 0.5. A stretch by 2 halves the scale of its axis: 0.5 to 0.25 along x,
    // 0.75 to 0.375 along y.
    const Case cases[] = {
        {"30, square pixels", 0.5, 30, 0, 0, 1, true, 0.5, 0.5},
        {"30, other pixels", 0.75, 30, 0, 0, 1, false, 1, 1},
        {"90, square pixels", 0.5, 90, 0, 0, 1, true, 0.5, 0.5},
        {"90, other pixels", 0.75, 90, 0, 0, 1, true, 0.75, 0.5},
        {"-270, other pixels", 0.75, -270, 0, 0, 1, true, 0.75, 0.5},
        {"shear", 0.5, 0, 5, 0, 1, false, 1, 1},
        {"stretch along x", 0.75, 0, 0, 0, 2, true, 0.25, 0.75},
        {"stretch along y", 0.75, 0, 0, 90, 2, true, 0.5, 0.375},
        {"stretch at 45", 0.5, 0, 0, 45, 2, false, 1, 1},
    };
    const WORD source = grey(10, 10);
    imgSetScaleX(source, 0.5);
    imgSetUnitX(source, KPX_UNIT_METRE, -6, 1);
    imgSetUnitY(source, KPX_UNIT_METRE, -6, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the vertical scale changes from case to case. The horizontal scale and the units
        // stay as set above the loop, because the source is never the destination here.
        imgSetScaleY(source, c.scaleY);
        tagBMPX_AFFINTRAFO t = reset();
        t.rotation = c.rotation, t.shearX = c.shearX;
        t.decompressDirection = c.direction, t.decompressFactor = c.factor;
        ASSERT_EQ(bmpxAffinTransformImage(source, destination, KPX_NO_BUFFER, &t), 1u);
        EXPECT_NEAR(imgGetScaleX(destination), c.scaleX, 1e-12);
        EXPECT_NEAR(imgGetScaleY(destination), c.scaleYAfter, 1e-12);
        EXPECT_EQ(imgGetUnitX(destination), c.kept ? KPX_UNIT_METRE : KPX_UNIT_PIXEL);
        EXPECT_EQ(imgGetUnitY(destination), c.kept ? KPX_UNIT_METRE : KPX_UNIT_PIXEL);
    }
    // The reset record changes nothing in the geometry, so the loss of the source's 0.5 comes from
    // the unit alone.
    imgSetUnitX(source, KPX_UNIT_PIXEL, 0, 1);
    tagBMPX_AFFINTRAFO t = reset();
    ASSERT_EQ(bmpxAffinTransformImage(source, destination, KPX_NO_BUFFER, &t), 1u);
    EXPECT_EQ(imgGetScaleX(destination), 1.0);
}

// Every target pixel within one grey level of SciPy's bilinear values and
// of Keys' cubic written out, at the centres that map into the source; the
// nearest pixel exactly. 8-bit, 16-bit and RGB, enlarging and shrinking.
TEST_F(Affine, ResamplingAgreesWithScipyAndKeys)
{
    struct Case {
        const char* name;
        int bytes, kind;
        double rotation, sizeX, sizeY;
    };
    const Case cases[] = {
        {"grey, 30 degrees", 1, KPX_TYPE_MONO, 30, 1, 1},
        {"16-bit, enlarged", 2, KPX_TYPE_MONO, -20, 1.7, 2.3},
        {"RGB, shrunk", 3, KPX_TYPE_RGB, 65, 0.6, 0.45},
    };
    for (const Case& c : cases) {
        // For 16 bits, v * 257 repeats the byte in both halves, and the x * 7 makes them differ: v
        // = 90 at x = 1 gives 23130 - 7 = 23123, or 0x5A53. Swapped bytes would show. The RGB
        // channels are v, 255 - v and 3 * v modulo 256, so no two run alike.
        const WORD source = pixtest::makeImage(23, 17, c.bytes, c.kind, [&](int x, int y) {
            const DWORD v = DWORD((x * 131 + y * 71 + x * y * 13) % 256);
            return c.bytes == 2 ? v * 257 - x * 7 : c.bytes == 3 ? (v | (255 - v) << 8 | ((v * 3) & 255) << 16) : v;
        });
        for (DWORD interpolation : {1u, 2u, 4u}) {
            SCOPED_TRACE(std::string(c.name) + ", interpolation " + std::to_string(interpolation));
            tagBMPX_AFFINTRAFO t = reset();
            t.rotation = c.rotation, t.sizeX = c.sizeX, t.sizeY = c.sizeY, t.interpolation = interpolation;
            int w = 0, h = 0;
            double m[16];
            // The script is given the matrix and size computed here, so this test judges the
            // resampling alone. The matrix itself is checked in MatricesMatchNumpyCompositions.
            ASSERT_EQ(bmpxComputeAffineMatrix(source, &t, &w, &h, nullptr, nullptr, m), 1u);
            ASSERT_EQ(bmpxAffinTransformImage(source, destination, KPX_NO_BUFFER, &t), 1u);
            std::ostringstream number;
            number.precision(17);
            std::vector<std::string> args{"resample", "23", "17", c.bytes == 3 ? "3" : "1", std::to_string(w),
                                          std::to_string(h), c.bytes == 2 ? "u16" : "u8",
                                          std::to_string(interpolation)};
            // These are the x and y rows of the 4 x 4 matrix, stored row by row: two factors and
            // the shift at 3 and 7. Entries 2 and 6 belong to z, which a flat image doesn't use.
            for (int i : {0, 1, 3, 4, 5, 7}) {
                // Emptying the text keeps the precision set above, so one stream serves all six
                // numbers.
                number.str("");
                number << m[i];
                args.push_back(number.str());
            }
            const Lines expected = python(args, bytesOf(source));
            // The first line holds the expected channel values, the second one number per pixel, 0
            // where the pixel is not to be compared.
            ASSERT_EQ(expected.size(), 2u);
            const std::string result = bytesOf(destination);
            const int channels = c.bytes == 3 ? 3 : 1;
            int compared = 0;
            for (size_t p = 0; p < expected[1].size(); ++p) {
                if (expected[1][p] == 0) continue;
                for (int ch = 0; ch < channels; ++ch) {
                    const size_t i = p * size_t(channels) + size_t(ch);
                    // Sixteen-bit values lie low byte first at 2 * i and 2 * i + 1. Without the
                    // BYTE casts a signed char from 128 up would be extended as a negative number
                    // and spoil the sum.
                    const double ours = c.bytes == 2 ? double(BYTE(result[2 * i]) | BYTE(result[2 * i + 1]) << 8)
                                                     : double(BYTE(result[i]));
                    ASSERT_NEAR(ours, expected[0][i], interpolation == 1 ? 0 : 1) << "pixel " << p;
                    ++compared;
                }
            }
            // Guards against an empty success: if the script marked nearly all pixels as not
            // comparable, the loop above would pass without testing anything. The count is of
            // channel values, three to an RGB pixel.
            EXPECT_GT(compared, w * h / 3);
        }
    }
}

// Working in place is only right if no source pixel is overwritten before it has been read for the
// last time. The 17 degree turn, the margin and bicubic's wide neighbourhood make such a mix-up
// visible.
TEST_F(Affine, OntoItselfEqualsIntoAnotherBuffer)
{
    tagBMPX_AFFINTRAFO t = reset();
    t.rotation = 17, t.interpolation = BMPX_AFFIN_BICUBIC, t.marginX = 3, t.fillValue = 77;
    const WORD source = grey(21, 14);
    // The separate buffer has to be filled first, since the second call replaces the source; the
    // instance is likewise read between the two calls.
    ASSERT_EQ(bmpxAffinTransformImage(source, destination, KPX_NO_BUFFER, &t), 1u);
    const LONG instance = imgGetInstance(source);
    ASSERT_EQ(bmpxAffinTransformImage(source, source, KPX_NO_BUFFER, &t), 1u);
    EXPECT_EQ(bytesOf(source), bytesOf(destination));
    EXPECT_EQ(width(source), width(destination));
    EXPECT_EQ(imgGetInstance(source), instance + 1);
}

TEST_F(Affine, BlendingMixesTheReferenceHalfAndHalf)
{
    const WORD source = grey(12, 12);
    const WORD reference = pixtest::makeImage(12, 12, 1, KPX_TYPE_MONO, [](int x, int y) { return 100 + x + y; });
    tagBMPX_AFFINTRAFO t = reset();
    t.rotation = 90;
    t.flags = BMPX_AFFIN_BLEND;
    ASSERT_EQ(bmpxAffinTransformImage(source, destination, reference, &t), 1u);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) {
            // At 90 degrees target (x, y) shows source (y, 11 - x); target (0, 0) takes source (0,
            // 11).
            const double turned = bmpReadPixel(source, y, 11 - x, 1);
            // The mean may end in a half: 100 and 101 give 100.5, and the tolerance lets both 100
            // and 101 pass. The extra 1e-9 only covers rounding in the comparison.
            EXPECT_NEAR(bmpReadPixel(destination, x, y, 1), (turned + 100 + x + y) / 2, 0.5 + 1e-9);
        }
    // The size matches, so the refusal must come from the pixel kind, three bytes against one.
    const WORD other = colour(12, 12);
    EXPECT_EQ(bmpxAffinTransformImage(source, destination, other, &t), 0u);
}

// Taking the nearest pixel yields nothing but the source's 0 and 255, so the type can stay binary.
// Bilinear weights produce values in between at the edge, which need a grey image.
TEST_F(Affine, BinaryImagesBecomeGreyWhenInterpolated)
{
    const WORD source = pixtest::makeImage(8, 8, 1, KPX_TYPE_BINARY, [](int x, int) { return x < 4 ? 0 : 255; });
    tagBMPX_AFFINTRAFO t = reset();
    t.rotation = 10;
    ASSERT_EQ(bmpxAffinTransformImage(source, destination, KPX_NO_BUFFER, &t), 1u);
    EXPECT_EQ(bmpGetType(destination), KPX_TYPE_BINARY);
    t.interpolation = BMPX_AFFIN_BILINEAR;
    ASSERT_EQ(bmpxAffinTransformImage(source, destination, KPX_NO_BUFFER, &t), 1u);
    EXPECT_EQ(bmpGetType(destination), KPX_TYPE_MONO);
}

// Transformation files: what Python's struct writes we read, what we write
// it reads; files of another version or length, or with unusable values,
// leave the record as it was.
class AffineFiles : public Affine {
protected:
    std::string path(const char* name) { return (orvtest::tempDir() / name).string(); }
};

TEST_F(AffineFiles, WrittenFilesAreReadByPythonStruct)
{
    tagBMPX_AFFINTRAFO t = reset();
    // The fields get different values, so two exchanged in the file would show. The fractions are
    // sums of powers of two and print exactly, which lets the output be compared as text.
    t.flags = 0xA0, t.shearX = 1.5, t.shearY = -2.25, t.rotation = 30, t.decompressDirection = 45;
    t.decompressFactor = 0.5, t.sizeX = 1.25, t.sizeY = 0.75, t.translationX = -8, t.translationY = 16;
    t.marginX = -3, t.marginY = 7, t.fillValue = 0xFFFFFFFF, t.interpolation = 4;
    std::snprintf(t.fileName, sizeof t.fileName, "earlier.afn");  // the file holds the name the record had
    char name[260];
    std::snprintf(name, sizeof name, "%s", path("turn.afn").c_str());
    ASSERT_EQ(bmpxSaveAffinTrafo(name, &t), 1u);
    // The record takes the new name only after its contents have been encoded, which is why the
    // file read back below still says "earlier.afn".
    EXPECT_STREQ(t.fileName, name);
    const orvtest::ToolResult run = orvtest::runTool(
        orvtest::kPython, {(orvtest::sourceDir() / "pixutil/tests/affine_reference.py").string(), "afnread", name});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(words(run.out),
              words("356 1 160 1.5 -2.25 30.0 45.0 0.5 1.25 0.75 -8.0 16.0 -3 7 4294967295 4 earlier.afn"));
}

TEST_F(AffineFiles, FilesOfPythonAreReadAndBadOnesRefused)
{
    // The order is that of the file: flags, shears, rotation, stretch direction and factor, sizes,
    // translations, margins, fill value, interpolation. The bad rows below alter one or two of
    // these and keep the rest.
    const std::string good = "32 0.0 0.0 -12.5 0.0 1.0 2.0 2.0 3.0 4.0 5 6 255 2";
    struct Case {
        const char* name;
        const char* version;
        const char* extra;
        std::string fields;
        bool read;
    };
    const Case cases[] = {
        {"good", "1", "0", good, true},
        {"version 2", "2", "0", good, false},
        {"one byte more", "1", "1", good, false},
        {"one byte less", "1", "-1", good, false},
        {"interpolation 3", "1", "0", "32 0 0 -12.5 0 1 2 2 3 4 5 6 255 3", false},
        {"not a number", "1", "0", "32 0 0 nan 0 1 2 2 3 4 5 6 255 2", false},
        {"infinite", "1", "0", "32 0 0 0 0 1 inf 2 3 4 5 6 255 2", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = path("case.afn");
        std::vector<std::string> args{(orvtest::sourceDir() / "pixutil/tests/affine_reference.py").string(),
                                      "afnwrite", file, c.version, c.extra};
        for (const std::string& w : words(c.fields)) args.push_back(w);
        args.push_back("unterminated");
        ASSERT_EQ(orvtest::runTool(orvtest::kPython, args).exitCode, 0);
        tagBMPX_AFFINTRAFO t = reset();
        // A value found neither in the reset record nor in the files: a refused load that reset
        // the record or copied part of the file would lose the 99.
        t.rotation = 99;
        const tagBMPX_AFFINTRAFO before = t;
        char name[260];
        std::snprintf(name, sizeof name, "%s", file.c_str());
        EXPECT_EQ(bmpxLoadAffinTrafo(name, &t), c.read ? 1u : 0u);
        if (!c.read) {
            uint8_t a[BMPX_TRAFO_FILE_BYTES], b[BMPX_TRAFO_FILE_BYTES];
            // The records are compared in encoded form because a struct may have padding bytes,
            // which needn't agree even when all its fields do.
            pixutil::encodeAffinTrafoFile(before, a);
            pixutil::encodeAffinTrafoFile(t, b);
            EXPECT_EQ(std::memcmp(a, b, sizeof a), 0);
            continue;
        }
        EXPECT_EQ(t.flags, 32u);
        EXPECT_EQ(t.rotation, -12.5);
        EXPECT_EQ(t.sizeX, 2.0);
        EXPECT_EQ(t.translationY, 4.0);
        EXPECT_EQ(t.marginX, 5);
        EXPECT_EQ(t.fillValue, 255u);
        EXPECT_EQ(t.interpolation, 2u);
        // The name stored in the file was "unterminated"; after loading, the record carries the
        // path it was read from.
        EXPECT_STREQ(t.fileName, file.c_str());
    }
    // The decoder alone terminates the name field that filled it whole.
    uint8_t bytes[BMPX_TRAFO_FILE_BYTES];
    tagBMPX_AFFINTRAFO t = reset();
    // The name is filled to its last byte with no terminating zero, so strlen on a plain copy
    // would run past the field. The decoder must give up the last character for the terminator.
    std::memset(t.fileName, 'x', sizeof t.fileName);
    pixutil::encodeAffinTrafoFile(t, bytes);
    tagBMPX_AFFINTRAFO read{};
    // The decoder reports success as 0, the reverse of the bmpx functions, which return 1.
    ASSERT_EQ(pixutil::decodeAffinTrafoFile(bytes, sizeof bytes, &read), 0);
    EXPECT_EQ(std::strlen(read.fileName), sizeof read.fileName - 1);
}

}  // namespace affine_test
