// Measures and the unit converter: one logical unit is 0.1 mm.
#include <gtest/gtest.h>

#include "kit_fixtures.h"

namespace {

struct MeasureCase {
    float value;
    WORD unit;
    LONG logical;
};

TEST(KitMeasure, LengthsInLogicalUnits) {
    // Each row pairs a measure with its whole count of logical units. 12 points are 12 * 25.4 / 72
    // = 4.233 mm, or 42.33 units, so 42 is expected; 0.001 m is 1 mm and gives 10.
    const MeasureCase cases[] = {
        {1, OD_INCH, 254},        {10, OD_MILLIMETER, 100}, {72, OD_POINT, 254},   {0.5f, OD_CENTIMETER, 50},
        {1, OD_FOOT, 3048},       {12, OD_POINT, 42},       {-3, OD_MILLIMETER, -30}, {1440, OD_TWIP, 254},
        {6, OD_PICA, 254},        {0.001f, OD_METER, 10},
    };
    CODUnitConverter converter;
    for (const MeasureCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " in unit " << c.unit);
        EXPECT_EQ(converter.ToLogicalX(CODMeasure(c.value, c.unit)), c.logical);
        EXPECT_EQ(converter.ToLogicalY(CODMeasure(c.value, c.unit)), c.logical);
        const CODMeasure back = converter.FromLogical(c.logical, c.unit);
        EXPECT_EQ(back.GetUnit(), c.unit);
        // The way back starts from the rounded count, so it is checked against that count and not
        // against the first value: 12 points return as 4.2 mm, not 4.233.
        EXPECT_NEAR(back.GetMillimetres(), c.logical / 10.0, 1e-3);
    }
    EXPECT_EQ(converter.LogicalHeightForPoints(10), 35);
}

TEST(KitMeasure, ConversionsCopiesAndUnknownUnits) {
    const CODMeasure inch(2, OD_INCH);
    const CODMeasure mm = inch.ConvertTo(OD_MILLIMETER);
    EXPECT_FLOAT_EQ(mm.GetValue(), 50.8f);
    EXPECT_FLOAT_EQ(mm.ConvertTo(OD_POINT).GetValue(), 144);
    CODMeasure copy = mm;
    copy = inch;
    EXPECT_EQ(copy.GetUnit(), OD_INCH);
    bool thrown = false;
    try {
        // Unit 9 is not a known unit, so converting from it throws. The exception comes as a
        // pointer, and the handler has to delete it.
        CODMeasure(1, 9).ConvertTo(OD_INCH);
    } catch (CODException* e) {
        thrown = true;
        e->Delete();
    }
    EXPECT_TRUE(thrown);
    EXPECT_EQ(ODMillimetresPerUnit(42), 0.0);
}

}  // namespace
