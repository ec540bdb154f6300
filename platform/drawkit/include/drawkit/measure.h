#pragma once
// Lengths with a unit, and the converter between them and the page's
// logical units (one logical unit is 0.1 mm).
#include <windows.h>

enum ODUnit : WORD {
    OD_INCH = 0,
    OD_FOOT = 1,
    OD_YARD = 2,
    OD_CENTIMETER = 3,
    OD_MILLIMETER = 4,
    OD_METER = 5,
    OD_TWIP = 6,
    OD_PICA = 7,
    OD_POINT = 8,
};

class CODMeasure {
public:
    CODMeasure() = default;
    CODMeasure(float value, WORD unit) : m_value(value), m_unit(unit) {}
    float GetValue() const { return m_value; }
    WORD GetUnit() const { return m_unit; }
    // The same length in another unit; throws CODException for an unknown unit.
    CODMeasure ConvertTo(WORD unit) const;
    float GetMillimetres() const;

private:
    float m_value = 0;
    WORD m_unit = OD_MILLIMETER;
};

// Millimetres in one unit; 0 for an unknown code.
double ODMillimetresPerUnit(WORD unit);

class CODUnitConverter {
public:
    static constexpr double kMillimetresPerLogical = 0.1;
    LONG ToLogicalX(const CODMeasure& measure) const;
    LONG ToLogicalY(const CODMeasure& measure) const { return ToLogicalX(measure); }
    CODMeasure FromLogical(LONG logical, WORD unit) const;
    // The logical height of a font of that many points.
    LONG LogicalHeightForPoints(double points) const;
};
