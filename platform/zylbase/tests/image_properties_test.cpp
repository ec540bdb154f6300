// Image properties kept in the engine's buffer record.
#include "zylbase/image_properties.h"

#include <kpx/kpx.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {

// Holds an 8 by 4 image of one byte a pixel for the length of a test. The destructor gives the
// number back, so an ASSERT that leaves the test early frees it as well.
struct Buffer {
    WORD number = imgAlloc(8, 4, 1);
    ~Buffer() { imgFree(number); }
};

TEST(ZylbaseImageProperties, NumberedPropertiesWithTheirDefaults)
{
    Buffer b;
    struct Default {
        UINT property;
        double value;
    };
    // Each pair is a property number and what it reads before anything is set. Properties 4 and 8
    // are the offset and the factor of the grey values, so their defaults leave a value as it is:
    // (v + 0) × 1.
    for (Default d : {Default{4, 0}, Default{5, 1}, Default{6, 1}, Default{7, 1}, Default{8, 1}, Default{17, 0},
                      Default{22, KPX_UNIT_PIXEL}, Default{10, 0}})
        EXPECT_EQ(d.value, imgGetPropDouble(b.number, d.property)) << d.property;
    // The text starts as "x", so reading "" shows that the getter writes a terminator even when
    // there is nothing to copy.
    char text[8] = "x";
    EXPECT_EQ(0, imgGetPropStr(b.number, 1, text, sizeof text));
    EXPECT_STREQ("", text);

    ASSERT_TRUE(imgSetPropStr(b.number, 1, "Grains of sand"));
    // The result is the full length, not the number of characters copied: 14, while the 8 bytes
    // take 7 characters and the terminator. A caller sees from it that the text was cut.
    EXPECT_EQ(14, imgGetPropStr(b.number, 1, text, sizeof text));
    EXPECT_STREQ("Grains ", text);  // cut to the buffer
    EXPECT_EQ(14, imgGetPropLong(b.number, 1));  // a text read as a number: its length
    EXPECT_STREQ("Grains of sand", imgGetName(b.number));
    // Property 17 is the changed flag. The word getter, the general getter and imgGetChanged must
    // all read the one stored value.
    ASSERT_TRUE(imgSetPropWord(b.number, 17, 1));
    EXPECT_EQ(1, imgGetPropWord(b.number, 17));
    EXPECT_EQ(1, imgGetProp(b.number, 17));
    EXPECT_TRUE(imgGetChanged(b.number));
    ASSERT_TRUE(imgSetPropDouble(b.number, 5, 40.0));
    EXPECT_EQ(40.0, imgGetMagnification(b.number));
    ASSERT_TRUE(imgSetPropStr(b.number, 18, std::string(100000, 'm').c_str()));
    // A null buffer of size 0 asks for the length alone, so a caller can size its buffer first.
    // 100000 is more than 16 bits hold, so neither the text nor its length may be cut to a WORD.
    EXPECT_EQ(100000, imgGetPropStr(b.number, 18, nullptr, 0));

    // Wrong kinds, unknown numbers and bad buffers.
    EXPECT_FALSE(imgSetPropStr(b.number, 5, "text"));
    // Reading converts but writing does not: property 1 gives its length as a number, yet refuses
    // to be set to one.
    EXPECT_FALSE(imgSetPropLong(b.number, 1, 3));
    EXPECT_FALSE(imgSetPropLong(b.number, 3, 3));
    // A property of the right kind still refuses a value that is not a number.
    EXPECT_FALSE(imgSetPropDouble(b.number, 6, std::nan("")));
    // The getters have no error result. An unknown property and a missing buffer both read as 0,
    // which a caller cannot tell from a stored 0.
    EXPECT_EQ(0, imgGetPropLong(b.number, 99));
    EXPECT_EQ(0, imgGetPropLong(KPX_NO_BUFFER, 17));
    EXPECT_FALSE(imgSetPropLong(255, 17, 1));
}

TEST(ZylbaseImageProperties, CalibrationAndUnits)
{
    Buffer b;
    // Three different factors, so that an axis taken for another one shows.
    ASSERT_TRUE(imgSetScale(b.number, 0.5, 0.25, 2.0));
    EXPECT_EQ(0.5, imgGetScaleX(b.number));
    EXPECT_EQ(0.25, imgGetPropDouble(b.number, 7));
    EXPECT_EQ(2.0, imgGetScaleZ(b.number));
    // The engine reads the same X calibration.
    double x = 0;
    // The result is the size of the value in bytes, 8 for a double.
    EXPECT_EQ(8, kpxGetProperty(b.number, KPX_PROPERTY_SCALE_X, nullptr, &x, sizeof x));
    EXPECT_EQ(0.5, x);

    EXPECT_EQ(KPX_UNIT_PIXEL, imgGetUnitX(b.number));
    EXPECT_STREQ("Pixel", imgGetUnitXString(b.number));
    // A unit is a kind, a power of ten and a dimension: metre, -6 and 1 make µm. The strings are
    // UTF-8, hence the two bytes for the micro sign.
    ASSERT_TRUE(imgSetUnitX(b.number, KPX_UNIT_METRE, -6, 1));
    EXPECT_STREQ("\xC2\xB5m", imgGetUnitXString(b.number));
    EXPECT_EQ(-6, imgGetPropLong(b.number, 10));
    KPXUNIT unit{};
    // 0x16 is 22, the property that read KPX_UNIT_PIXEL by default in the first test; 0x17 is the
    // Y unit.
    ASSERT_TRUE(imgGetUnit(b.number, 0x16, &unit));
    EXPECT_EQ(KPX_UNIT_METRE, unit.kind);
    // Property 10 makes both axes metres with that exponent.
    ASSERT_TRUE(imgSetPropLong(b.number, 10, -3));
    EXPECT_STREQ("mm", imgGetUnitYString(b.number));
    // Dimension 2 adds the sign for squared after the prefix and the metre.
    KPXUNIT area{KPX_UNIT_METRE, -9, 2};
    ASSERT_TRUE(imgSetUnit(b.number, 0x17, &area));
    EXPECT_STREQ("nm\xC2\xB2", imgGetUnitYString(b.number));
    // No prefix stands for 10^-4, so the string spells the power out.
    KPXUNIT odd{KPX_UNIT_METRE, -4, 1};
    imgSetUnit(b.number, 0x17, &odd);
    EXPECT_STREQ("10^-4 m", imgGetUnitYString(b.number));
    EXPECT_FALSE(imgGetUnit(b.number, 24, &unit));
    EXPECT_FALSE(imgSetUnit(b.number, 22, nullptr));
    ASSERT_TRUE(imgSetUnitZString(b.number, "nm"));
    EXPECT_STREQ("nm", imgGetUnitZString(b.number));

    // The calibration alone goes to another image.
    Buffer c;
    // The name is set only to show that it stays behind: c must have the scales and units of b but
    // an empty name.
    imgSetName(b.number, "Source");
    ASSERT_TRUE(imgCopyCalibration(b.number, c.number));
    EXPECT_EQ(0.5, imgGetScaleX(c.number));
    EXPECT_EQ(2.0, imgGetScaleZ(c.number));
    EXPECT_STREQ("mm", imgGetUnitXString(c.number));
    EXPECT_STREQ("nm", imgGetUnitZString(c.number));
    EXPECT_STREQ("", imgGetName(c.number));
}

TEST(ZylbaseImageProperties, CopiesKeepTheStatesOfTheNumber)
{
    Buffer a;
    Buffer b;
    imgSetName(a.number, "A");
    imgSetInstance(a.number, 4);
    imgSetFileName(a.number, "/data/a.tif");
    imgSetProtection(a.number, TRUE);
    imgSetName(b.number, "B");
    // Property 16 exists in the target alone. If the copy merged the two sets, it would still be
    // there afterwards.
    imgSetPropStr(b.number, 16, "only in B");
    ASSERT_TRUE(imgCopyProps(a.number, b.number));
    EXPECT_STREQ("A", imgGetName(b.number));
    EXPECT_EQ(4, imgGetInstance(b.number));
    EXPECT_EQ(0, imgGetPropStr(b.number, 16, nullptr, 0));  // replaced, not merged
    char path[32] = {};
    EXPECT_EQ(11, imgGetFileName(b.number, path, sizeof path));
    EXPECT_STREQ("/data/a.tif", path);
    // The source is protected and the copy is not: protection belongs to the buffer number and
    // does not travel with the properties.
    EXPECT_FALSE(imgGetProtection(b.number));
    // Resetting keeps the protection too.
    ASSERT_TRUE(imgInitProps(a.number));
    EXPECT_STREQ("", imgGetName(a.number));
    EXPECT_TRUE(imgGetProtection(a.number));
    EXPECT_FALSE(imgCopyProps(KPX_NO_BUFFER, b.number));
}

TEST(ZylbaseImageProperties, TimeAndBookkeeping)
{
    Buffer b;
    ASSERT_TRUE(imgSetTime(b.number, 1700000000));
    EXPECT_EQ(1700000000, imgGetPropLong(b.number, 15));
    ASSERT_TRUE(imgSetCurrentTime(b.number));
    // The clock runs on between setting and comparing, hence the tolerance of five seconds.
    EXPECT_NEAR(double(std::time(nullptr)), double(imgGetPropLong(b.number, 15)), 5.0);
    EXPECT_FALSE(imgHasInvalidPath(b.number));
    imgSetInvalidPath(b.number, TRUE);
    EXPECT_TRUE(imgHasInvalidPath(b.number));
    imgSetChannelName(b.number, "DAPI");
    char channel[8] = {};
    EXPECT_EQ(4, imgGetChannelName(b.number, channel, sizeof channel));
    EXPECT_EQ(8, imgGetWidth(b.number));
    EXPECT_EQ(4, imgGetHeight(b.number));
    EXPECT_EQ(0, imgGetWidth(200));
    EXPECT_TRUE(imgShowProps(b.number, 1));
    // imgFree forgets everything.
    WORD n = b.number;
    imgFree(n);
    EXPECT_STREQ("", imgGetName(n));
    // A number can be given out again, so a name or mark that outlived imgFree would turn up on
    // the next image.
    EXPECT_FALSE(imgHasInvalidPath(n));
}

TEST(ZylbaseImageProperties, GreyValuesAndTheirCalibration)
{
    Buffer b;
    bmpWritePixel(b.number, 1, 1, 7, 1);
    bmpWritePixel(b.number, 2, 3, 200, 1);
    double lo = -1, hi = -1;
    ASSERT_TRUE(imgGetMinMax(b.number, &lo, &hi));
    // The minimum comes from the pixels nobody wrote: a new image starts at 0.
    EXPECT_EQ(0.0, lo);
    EXPECT_EQ(200.0, hi);
    // Both pixels of this image are written, so no untouched 0 hides the minimum. 60000 would be
    // negative if samples were read as signed.
    WORD wide = imgAlloc(2, 1, 2);
    bmpWritePixel(wide, 0, 0, 1000, 1);
    bmpWritePixel(wide, 1, 0, 60000, 1);
    ASSERT_TRUE(imgGetMinMax(wide, &lo, &hi));
    EXPECT_EQ(1000.0, lo);
    EXPECT_EQ(60000.0, hi);
    imgFree(wide);
    EXPECT_FALSE(imgGetMinMax(200, &lo, &hi));

    // (value + offset) × factor.
    imgSetPropDouble(b.number, 4, 10.0);
    imgSetPropDouble(b.number, 8, 0.5);
    const uint8_t raw[3] = {0, 10, 250};
    double values[3] = {};
    // Three values of one byte each: (0 + 10) × 0.5 = 5, (10 + 10) × 0.5 = 10 and (250 + 10) × 0.5
    // = 130.
    ASSERT_TRUE(imgScaleGrayValues(b.number, 3, 1, raw, values));
    EXPECT_EQ((std::vector<double>{5, 10, 130}), std::vector<double>(values, values + 3));
    // A table takes over where it has an entry.
    const double table[11] = {100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110};
    ASSERT_TRUE(imgSetGrayScaleTable(b.number, table, 11));
    EXPECT_EQ(11, imgGrayScaleTableCounts(b.number));
    // The eleven entries cover raw values 0 to 10, so 0 gives 100 and 10 gives 110, while 250 lies
    // past the table and still gets 130 from offset and factor.
    ASSERT_TRUE(imgScaleGrayValues(b.number, 3, 1, raw, values));
    EXPECT_EQ((std::vector<double>{100, 110, 130}), std::vector<double>(values, values + 3));
    double back[11] = {};
    ASSERT_TRUE(imgGetGrayScaleTable(b.number, back, 11));
    EXPECT_EQ(105, back[5]);
    const double doubles[1] = {2.0};
    // Size 8 means doubles, which pass the table by: 2.0 gives (2 + 10) × 0.5 = 6, not entry 2,
    // which is 102.
    ASSERT_TRUE(imgScaleGrayValues(b.number, 1, 8, doubles, values));
    EXPECT_EQ(6.0, values[0]);
    // A null table with count 0 removes the table.
    ASSERT_TRUE(imgSetGrayScaleTable(b.number, nullptr, 0));
    EXPECT_EQ(0, imgGrayScaleTableCounts(b.number));
    EXPECT_FALSE(imgScaleGrayValues(b.number, 1, 4, raw, values));
    EXPECT_FALSE(imgSetGrayScaleTable(b.number, table, -1));
}

TEST(ZylbaseImageProperties, SixteenBitDisplayRangeFromTheHistogram)
{
    WORD b = imgAlloc(10, 10, 2);
    // Values 1000 + 100·k for the 100 pixels.
    for (int k = 0; k < 100; ++k)
        bmpWritePixel(b, k % 10, k / 10, DWORD(1000 + 100 * k), 1);
    WORD low = 0, high = 0;
    // Negative cuts take the full range of the values, 1000 to 1000 + 99 × 100 = 10900.
    ASSERT_TRUE(imgAdjust16BitDispl(b, -1.0, -1.0));
    bmpGetDisplayMap(b, &low, &high);
    EXPECT_EQ(1000, low);
    EXPECT_EQ(10900, high);
    // Five per cent cut at each end.
    ASSERT_TRUE(imgAdjust16BitDispl(b, 0.05, 0.05));
    bmpGetDisplayMap(b, &low, &high);
    EXPECT_EQ(1500, low);
    EXPECT_EQ(10400, high);
    // A flat image gets a map one wide.
    bmpClear(b, 65535, KPX_NO_BUFFER);
    ASSERT_TRUE(imgAdjust16BitDispl(b, -1.0, -1.0));
    bmpGetDisplayMap(b, &low, &high);
    // The upper end cannot pass 65535, so the lower one gives way to keep the map from being
    // empty.
    EXPECT_EQ(65534, low);
    EXPECT_EQ(65535, high);
    // A cut is a fraction of the pixels, so 2.0 is refused.
    EXPECT_FALSE(imgAdjust16BitDispl(b, 2.0, 0.0));
    imgFree(b);
    WORD eight = imgAlloc(2, 2, 1);
    EXPECT_FALSE(imgAdjust16BitDispl(eight, -1.0, -1.0));
    imgFree(eight);
}

TEST(ZylbaseImageProperties, NamedInformationBlocks)
{
    Buffer b;
    const char link[] = "archive 7, record 12";
    EXPECT_EQ(0, imgGetInfoSize(b.number, "DATABASE_LINK"));
    ASSERT_TRUE(imgSetInfo(b.number, "DATABASE_LINK", link, sizeof link));
    // The size counts the terminator, 20 characters and 1. It is stored with the block, which lets
    // the bytes read back compare as a string.
    EXPECT_EQ(int(sizeof link), imgGetInfoSize(b.number, "DATABASE_LINK"));
    char got[64] = {};
    EXPECT_EQ(int(sizeof link), imgGetInfo(b.number, "DATABASE_LINK", got, sizeof got));
    EXPECT_STREQ(link, got);
    // A block is not a property of the same name.
    EXPECT_EQ(-1, kpxGetProperty(b.number, "DATABASE_LINK", nullptr, nullptr, 0));
    ASSERT_TRUE(imgDeleteInfo(b.number, "DATABASE_LINK"));
    // Deleting reports whether there was a block, so the second call fails.
    EXPECT_FALSE(imgDeleteInfo(b.number, "DATABASE_LINK"));
    EXPECT_FALSE(imgSetInfo(b.number, "bad name", link, 1));
    EXPECT_FALSE(imgSetInfo(b.number, nullptr, link, 1));
}

}  // namespace
