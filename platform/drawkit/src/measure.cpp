/*
 * Converts lengths between units by way of millimetres, and between measures and logical units by
 * the constant kMillimetresPerLogical. An unknown unit has the factor 0, which the conversions
 * report by an exception before they would divide by it.
 */
#include "drawkit/measure.h"

#include "drawkit/exception.h"

#include <cmath>

double ODMillimetresPerUnit(WORD unit) {
    switch (unit) {
        case OD_INCH: return 25.4;
        case OD_FOOT: return 304.8;
        case OD_YARD: return 914.4;
        case OD_CENTIMETER: return 10.0;
        case OD_MILLIMETER: return 1.0;
        case OD_METER: return 1000.0;
        case OD_TWIP: return 25.4 / 1440.0;
        case OD_PICA: return 25.4 / 6.0;
        case OD_POINT: return 25.4 / 72.0;
        default: return 0.0;
    }
}

float CODMeasure::GetMillimetres() const {
    const double factor = ODMillimetresPerUnit(m_unit);
    if (factor == 0) ODThrowException("Unknown unit of measure.");
    return float(m_value * factor);
}

CODMeasure CODMeasure::ConvertTo(WORD unit) const {
    const double factor = ODMillimetresPerUnit(unit);
    if (factor == 0) ODThrowException("Unknown unit of measure.");
    // One inch in points is 25.4 / (25.4 / 72) = 72.
    return CODMeasure(float(GetMillimetres() / factor), unit);
}

LONG CODUnitConverter::ToLogicalX(const CODMeasure& measure) const {
    // Rounds to the nearest unit, halves away from zero, so positions on either side of the origin
    // are treated alike.
    return LONG(std::lround(measure.GetMillimetres() / kMillimetresPerLogical));
}

CODMeasure CODUnitConverter::FromLogical(LONG logical, WORD unit) const {
    return CODMeasure(float(logical * kMillimetresPerLogical), OD_MILLIMETER).ConvertTo(unit);
}

LONG CODUnitConverter::LogicalHeightForPoints(double points) const {
    return ToLogicalY(CODMeasure(float(points), OD_POINT));
}
