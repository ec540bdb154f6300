/*
 * Converts lengths for the RTF export by having the drawing kit measure them in points or inches,
 * then scaling points to the units the document needs.
 */
#include "rtf_export_units.h"

#include "report_accessors.h"

#include <zylmath/zylmath.h>

namespace {

constexpr double kTwipsPerPoint = 20;
constexpr double kEmuPerPoint = 12700;

const CODUnitConverter& converter() {
    static const CODUnitConverter kKitConverter;
    const CODUnitConverter* current = repGetUnitConverter(TRUE);
    return current ? *current : kKitConverter;
}

double logicalIn(int logical, WORD unit) { return converter().FromLogical(logical, unit).GetValue(); }

}  // namespace

double rtfMillimetresToTwips(double millimetres) {
    // The kit's measure takes a float, so the precision is a float's: 25.4 mm gives 72 points and
    // so about 1440 twips.
    return CODMeasure(float(millimetres), OD_MILLIMETER).ConvertTo(OD_POINT).GetValue() * kTwipsPerPoint;
}

int rtfLogicalToTwips(int logical) { return matRoundD(logicalIn(logical, OD_POINT) * kTwipsPerPoint); }

int rtfLogicalToEmu(int logical) { return matRoundD(logicalIn(logical, OD_POINT) * kEmuPerPoint); }

double rtfLogicalToInches(int logical) { return logicalIn(logical, OD_INCH); }
