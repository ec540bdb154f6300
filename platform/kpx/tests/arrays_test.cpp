// Histograms and array operations.
#include "kpx_fixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

namespace {

using kpxtest::Scoped;

// Checks the histograms and the array functions through their public calls, on inputs small enough
// to work out by hand. The tests cover counting, integer and double arithmetic, strided conversion
// and copying, binomial smoothing, resampling, and turning a float array into an image. Arrays are
// often reused from one call to the next, so many expected values depend on the calls before them.
// Refused calls are checked beside the accepted ones, by a return of 0 or FALSE.
TEST(KpxHisto, CountsEachKindAndRegion)
{
    Scoped g{imgAlloc(3, 2, 1)};
    const uint8_t values[6] = {0, 5, 5, 255, 5, 0};
    for (int k = 0; k < 6; ++k)
        bmpWritePixel(g, k % 3, k / 3, values[k], 1);
    // Filled with 99 so that a bin the call failed to clear would show.
    std::vector<DWORD> bins(256, 99);
    EXPECT_EQ(6u, bmpHisto(g, 8, bins.data()));
    EXPECT_EQ(2u, bins[0]);
    EXPECT_EQ(3u, bins[5]);
    EXPECT_EQ(1u, bins[255]);
    EXPECT_EQ(0u, bins[1]);  // cleared first
    EXPECT_EQ(0u, bmpHisto(g, 16, bins.data()));
    // A region.
    WORD reg = imroiAlloc(0, 0);
    // Right and bottom edges belong to the region: columns 1 to 2 of row 0 are two pixels, both of
    // value 5.
    RECT r{1, 0, 2, 0};
    bmpSetROI(reg, &r);
    EXPECT_EQ(2u, bmpHisto(WORD(g | reg), 8, bins.data()));
    EXPECT_EQ(2u, bins[5]);
    imroiFree(reg);
    // Sixteen bits.
    Scoped w{imgAlloc(2, 1, 2)};
    bmpWritePixel(w, 0, 0, 65535, 1);
    std::vector<DWORD> wide(65536);
    EXPECT_EQ(2u, bmpHisto(w, 16, wide.data()));
    EXPECT_EQ(1u, wide[65535]);
    // The second pixel is never written and is expected to count as 0.
    EXPECT_EQ(1u, wide[0]);
    EXPECT_EQ(0u, bmpHisto(w, 8, bins.data()));
    // Colour: the channel mean.
    Scoped c{imgAlloc(1, 1, 3)};
    bmpWritePixel(c, 0, 0, 0x0000FF, 1);  // (255 + 0 + 0) / 3
    EXPECT_EQ(1u, bmpHisto(c, 8, bins.data()));
    // A colour pixel adds one count in all, not one per channel: 255 / 3 = 85.
    EXPECT_EQ(1u, bins[85]);
    EXPECT_EQ(0u, bmpHisto(c, 8, nullptr));
    EXPECT_EQ(0u, bmpHisto(200, 8, bins.data()));
    Scoped hsi{imgAlloc(1, 1, 4)};
    bmpSetType(hsi, KPX_TYPE_HSI);
    EXPECT_EQ(0u, bmpHisto(hsi, 8, bins.data()));
}

TEST(KpxHisto, MemHistoAddsSamples)
{
    std::vector<DWORD> table(256, 0);
    const uint8_t bytes[] = {1, 1, 200};
    ASSERT_TRUE(memHisto(bytes, 1, 3, table.data(), 0));
    // Unlike bmpHisto, memHisto adds to what the table holds: two ones from the first call and two
    // from this one make 4, while 200 lies beyond the two samples read here.
    ASSERT_TRUE(memHisto(bytes, 1, 2, table.data(), 0));
    EXPECT_EQ(4u, table[1]);
    EXPECT_EQ(1u, table[200]);
    const LONG words[] = {7, 7, 255};
    ASSERT_TRUE(memHisto(words, 4, 3, table.data(), 0));
    EXPECT_EQ(2u, table[7]);
    EXPECT_EQ(1u, table[255]);
    const uint16_t shorts[] = {300};
    std::vector<DWORD> wide(65536);
    ASSERT_TRUE(memHisto(shorts, 2, 1, wide.data(), 0));
    EXPECT_EQ(1u, wide[300]);
    EXPECT_FALSE(memHisto(bytes, 3, 1, table.data(), 0));
    EXPECT_FALSE(memHisto(nullptr, 1, 1, table.data(), 0));
    EXPECT_FALSE(memHisto(bytes, 1, -1, table.data(), 0));
}

TEST(KpxArrays, IntegerOperations)
{
    struct Case {
        int op;
        LONG a;
        LONG b;
        LONG result;
    };
    // Pins the edge cases as well: -17 / 5 is cut towards zero to -3, division by 0 leaves 17 as
    // it was, INT_MAX + 1 wraps to INT_MIN, and INT_MIN / -1 stays INT_MIN. Operation 18 ignores
    // the first operand and takes the magnitude of the second, so 4 and -7 give 7.
    const Case cases[] = {
        {0, 5, 9, 9},          {1, 5, 9, 14},           {2, 5, 9, -4},           {4, -3, 9, -27},
        {6, 17, 5, 3},         {6, -17, 5, -3},         {6, 17, 0, 17},          {10, 3, -9, 3},
        {11, 3, -9, -9},       {12, 0xF0, 0x3C, 0x30},  {13, 0xF0, 0x0F, 0xFF}, {14, 0xFF, 0x0F, 0xF0},
        {18, 4, -7, 7},        {1, INT_MAX, 1, INT_MIN}, {6, INT_MIN, -1, INT_MIN}, {18, 0, INT_MIN, INT_MIN},
    };
    for (const Case& c : cases) {
        LONG v = c.a;
        ASSERT_TRUE(int4NumbOper(&v, c.b, c.op, 1)) << c.op;
        EXPECT_EQ(c.result, v) << c.op << " " << c.a << " " << c.b;
        // A fresh copy, because the call above has overwritten v; the number and array forms must
        // agree on each case.
        LONG w = c.a;
        ASSERT_TRUE(int4Oper(&w, &c.b, c.op, 1)) << c.op;
        EXPECT_EQ(c.result, w) << c.op;
    }
    LONG v[3] = {1, -2, 3};
    // Without a second array the magnitude is taken of the values themselves.
    ASSERT_TRUE(int4Oper(v, nullptr, KPX_OP_ABSOLUTE, 3));
    EXPECT_EQ(2, v[1]);
    // Unknown operations change nothing.
    EXPECT_FALSE(int4NumbOper(v, 1, 3, 3));
    EXPECT_FALSE(int4Oper(v, v, 32, 3));
    EXPECT_EQ(1, v[0]);
    EXPECT_FALSE(int4NumbOper(nullptr, 1, 0, 1));
    EXPECT_FALSE(int4NumbOper(v, 1, 0, -1));
    ASSERT_TRUE(int4Set(v, 42, 3, 0));
    EXPECT_EQ(42, v[2]);
    EXPECT_FALSE(int4Set(v, 1, -1, 0));
}

TEST(KpxArrays, LineUpConversionsAndMemory)
{
    const LONG runs[] = {1, 9, 3, 4, 2, 8, 0, 5, 7};
    LONG result[3] = {};
    ASSERT_TRUE(int4LineUpOperations(result, runs, 3, 3, KPX_OP_LINE_MAXIMUM));
    // Values are combined across the runs, position by position: 1, 4, 0 give 4; 9, 2, 5 give 9;
    // 3, 8, 7 give 8.
    EXPECT_EQ((std::vector<LONG>{4, 9, 8}), std::vector<LONG>(result, result + 3));
    EXPECT_FALSE(int4LineUpOperations(result, runs, 3, 0, 32));
    EXPECT_FALSE(int4LineUpOperations(result, runs, 3, 3, 10));

    // 8-bit samples four bytes apart into integers and back.
    const BYTE rgba[8] = {1, 2, 3, 4, 250, 6, 7, 8};
    LONG values[2] = {};
    ASSERT_TRUE(int4CvtToFmt(rgba, values, 1, 4, 2, 0));
    EXPECT_EQ(1, values[0]);
    EXPECT_EQ(250, values[1]);
    // A step of 0 means packed samples: the second 16-bit value starts at byte 2 and reads 3, 4 as
    // 0x0403.
    ASSERT_TRUE(int4CvtToFmt(rgba, values, 2, 0, 2, 0));
    EXPECT_EQ(0x0201, values[0]);
    EXPECT_EQ(0x0403, values[1]);
    ASSERT_TRUE(int4CvtToFmt(rgba, values, 4, 4, 2, 0));
    EXPECT_EQ(0x08070600 | 250, values[1]);
    BYTE palette[6] = {};
    const LONG grey[2] = {0x1FF, 7};
    ASSERT_TRUE(int4CvtFromFmt(grey, palette, 1, 3, 2, 0));
    EXPECT_EQ(0xFF, palette[0]);
    EXPECT_EQ(7, palette[3]);
    EXPECT_FALSE(int4CvtToFmt(rgba, values, 3, 3, 2, 0));

    BYTE bits[2] = {0x0F, 0xFF};
    ASSERT_TRUE(memNOT(bits, 2));
    EXPECT_EQ(0xF0, bits[0]);
    EXPECT_EQ(0x00, bits[1]);
    EXPECT_FALSE(memNOT(nullptr, 2));
    // A column copied into a row (a strided copy), and backwards.
    const BYTE image[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    BYTE row[3] = {};
    ASSERT_TRUE(memCopyEx(row, 1, image + 1, 3, 1, 3));
    EXPECT_EQ((std::vector<BYTE>{2, 5, 8}), std::vector<BYTE>(row, row + 3));
    // With a step of -3 the source pointer names the first element to read, so offsets 6, 3, 0
    // give 7, 4, 1.
    ASSERT_TRUE(memCopyEx(row, 1, image + 6, -3, 1, 3));
    EXPECT_EQ((std::vector<BYTE>{7, 4, 1}), std::vector<BYTE>(row, row + 3));
    EXPECT_FALSE(memCopyEx(row, 1, nullptr, 1, 1, 1));
}

TEST(KpxArrays, DoubleOperationsAndConversions)
{
    std::vector<double> v = {1.0, 4.0, 9.0, 16.0};
    // First differences the way the threshold diagram takes them.
    ASSERT_TRUE(floatOper(v.data(), v.data() + 1, KPX_OP_SUBTRACT, 3));
    // The operands overlap by all but one element, so this holds only if each value is read before
    // it is overwritten. Going from the end, the second entry would become 4 - (-7) = 11 instead
    // of -5. The 16 lies outside the three elements worked on.
    EXPECT_EQ((std::vector<double>{-3.0, -5.0, -7.0, 16.0}), v);
    ASSERT_TRUE(floatNumbOper(v.data(), -1.0, KPX_OP_MULTIPLY, 4));
    ASSERT_TRUE(floatNumbOper(v.data(), 2.0, KPX_OP_DIVIDE, 4));
    ASSERT_TRUE(floatNumbOper(v.data(), 3.0, KPX_OP_MINIMUM, 4));
    // The third value shows the limit: -7 becomes 7, then 3.5, then 3.
    EXPECT_EQ((std::vector<double>{1.5, 2.5, 3.0, -8.0}), v);
    // Division by zero leaves the values alone, as it does for integers.
    ASSERT_TRUE(floatNumbOper(v.data(), 0.0, KPX_OP_DIVIDE, 4));
    EXPECT_EQ(1.5, v[0]);
    ASSERT_TRUE(floatOper(v.data(), nullptr, KPX_OP_ABSOLUTE, 4));
    EXPECT_EQ(8.0, v[3]);
    EXPECT_FALSE(floatNumbOper(v.data(), 1.0, KPX_OP_AND, 4));

    const uint16_t raw[3] = {0, 1000, 65535};
    double d[3] = {};
    ASSERT_TRUE(floatFromInt(raw, d, 2, 3, 0, 0));
    EXPECT_EQ(65535.0, d[2]);
    const LONG signedInts[2] = {-5, 7};
    ASSERT_TRUE(floatFromInt(signedInts, d, 4, 2, 0, 0));
    EXPECT_EQ(-5.0, d[0]);
    const double in[5] = {-0.5, 2.5, 300.0, std::nan(""), 254.49};
    BYTE out[5] = {};
    ASSERT_TRUE(floatToInt(in, out, 1, 5, 0, 0));
    // Halves round away from zero, results are limited to the target's range, and NaN becomes 0.
    EXPECT_EQ((std::vector<BYTE>{0, 3, 255, 0, 254}), std::vector<BYTE>(out, out + 5));
    LONG ints[2] = {};
    const double halves[2] = {-2.5, 1e20};
    ASSERT_TRUE(floatToInt(halves, ints, 4, 2, 0, 0));
    EXPECT_EQ(-3, ints[0]);
    EXPECT_EQ(INT_MAX, ints[1]);
    EXPECT_FALSE(floatFromInt(raw, d, 3, 1, 0, 0));
}

TEST(KpxArrays, BinomialSmoothing)
{
    std::vector<double> spike = {0, 0, 0, 16, 0, 0, 0};
    ASSERT_TRUE(floatBinomial(spike.data(), int(spike.size()), 2));
    // Order 2 weighs neighbours 1, 2, 1 over 4, so 16 spreads to 4, 8, 4; order 4 below uses 1, 4,
    // 6, 4, 1 over 16.
    EXPECT_EQ((std::vector<double>{0, 0, 4, 8, 4, 0, 0}), spike);
    std::vector<double> again = {0, 0, 0, 16, 0, 0, 0};
    ASSERT_TRUE(floatBinomial(again.data(), int(again.size()), 4));
    EXPECT_EQ((std::vector<double>{0, 1, 4, 6, 4, 1, 0}), again);
    // Edges repeat outward: a constant stays.
    std::vector<double> flat(5, 3.0);
    // Order 7 has eight weights, more than the array has values, so the repeated edges matter at
    // every position.
    ASSERT_TRUE(floatBinomial(flat.data(), 5, 7));
    for (double x : flat)
        EXPECT_DOUBLE_EQ(3.0, x);
    LONG ints[5] = {0, 0, 10, 0, 0};
    ASSERT_TRUE(int4Binomial(ints, 5, 2));
    EXPECT_EQ((std::vector<LONG>{0, 3, 5, 3, 0}), std::vector<LONG>(ints, ints + 5));  // 2.5 rounds up
    EXPECT_TRUE(floatBinomial(spike.data(), 7, 0));
    EXPECT_FALSE(floatBinomial(spike.data(), 7, -1));
    EXPECT_FALSE(floatBinomial(spike.data(), 7, 100000));
    EXPECT_TRUE(floatBinomial(spike.data(), 1, 5));
}

TEST(KpxArrays, ZoomOfBarsAndLines)
{
    const double bins[6] = {1, 7, 2, 2, 9, 3};
    double bars[3] = {};
    ASSERT_TRUE(floatZoom(bins, 6, bars, 3, 10));
    // Operation 10 keeps the largest value of each pair, so that peaks survive shrinking; 37 takes
    // the mean, giving 4, 2, 6.
    EXPECT_EQ((std::vector<double>{7, 2, 9}), std::vector<double>(bars, bars + 3));
    double lines[3] = {};
    ASSERT_TRUE(floatZoom(bins, 6, lines, 3, 37));
    EXPECT_EQ((std::vector<double>{4, 2, 6}), std::vector<double>(lines, lines + 3));
    const double two[2] = {0, 10};
    double wide[4] = {};
    ASSERT_TRUE(floatZoom(two, 2, wide, 4, 10));
    EXPECT_EQ((std::vector<double>{0, 0, 10, 10}), std::vector<double>(wide, wide + 4));
    ASSERT_TRUE(floatZoom(two, 2, wide, 4, 37));
    // Enlarging with 37 interpolates between sample centres: the second of four positions falls at
    // 1.5 * 2 / 4 - 0.5 = 0.25, which gives 2.5. Positions beyond the outer centres take the end
    // values.
    EXPECT_EQ((std::vector<double>{0, 2.5, 7.5, 10}), std::vector<double>(wide, wide + 4));
    EXPECT_FALSE(floatZoom(two, 2, wide, 4, 11));
    EXPECT_FALSE(floatZoom(two, 0, wide, 4, 10));
    EXPECT_FALSE(floatZoom(two, 2, wide, 0, 10));
}

TEST(KpxArrays, FloatArrayIntoABuffer)
{
    const float map[6] = {-1.0f, 0.4f, 0.6f, 300.0f, 70000.0f, 65535.4f};
    Scoped b{99};
    ASSERT_TRUE(bmpfConvertFromArray2f(99, KPX_NO_BUFFER, map, 3, 2, 2, 0));
    EXPECT_EQ(KPX_TYPE_MONO, bmpGetType(99));
    EXPECT_EQ(2, bmpGetDimension(99, nullptr, nullptr));
    std::vector<DWORD> got;
    for (int k = 0; k < 6; ++k)
        got.push_back(bmpReadPixel(99, k % 3, k / 3, 1));
    // Values are rounded and limited to 16 bits: 0.6 becomes 1, 70000 becomes 65535.
    EXPECT_EQ((std::vector<DWORD>{0, 0, 1, 300, 65535, 65535}), got);
    Scoped m{imgAlloc(3, 2, 1)};
    bmpWritePixel(m, 0, 0, 1, 1);
    ASSERT_TRUE(bmpfConvertFromArray2f(99, m, map, 3, 2, 1, 0));
    // Only pixel (0, 0) is set in the mask, and its -1 is limited to 0. The others read 0 although
    // the array holds 0.6 and 300 there, so pixels outside the mask are cleared.
    EXPECT_EQ((std::vector<uint8_t>{0, 0, 0, 0, 0, 0}), kpxtest::readImage(99));
    EXPECT_FALSE(bmpfConvertFromArray2f(99, KPX_NO_BUFFER, map, 3, 2, 3, 0));
    // A 2 × 2 array doesn't match the 3 × 2 mask.
    EXPECT_FALSE(bmpfConvertFromArray2f(99, m, map, 2, 2, 1, 0));
    EXPECT_FALSE(bmpfConvertFromArray2f(99, KPX_NO_BUFFER, nullptr, 3, 2, 1, 0));
}

}  // namespace
