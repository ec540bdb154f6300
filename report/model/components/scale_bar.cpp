// Scale bars of an image frame: the real length a bar shows, fitting it to
// a length of the series, its text with a suitable unit prefix.
#include "frame_scale.h"

#include "rep_util.h"
#include "report_errors.h"
#include "report_module.h"

#include <zylmath/zylmath.h>
#include <zylutil/numbers.h>
#include <zylutil/units.h>

#include <algorithm>
#include <cmath>

int CZylFrameScale::MeasureScaleBar(const RECT& bar, BOOL vertical, double* length, int* exponent,
                                    double* logarithm) const {
    if (!m_calibration.valid) repThrowError(1001, 5060241);
    const LONG picture = vertical ? m_picture.bottom - m_picture.top : m_picture.right - m_picture.left;
    if (picture == 0) repThrowError(1001, 5060242);
    const double value = vertical ? double(bar.bottom - bar.top) * GetShownHeight() * GetShownPixelSizeY() / picture
                                  : double(bar.right - bar.left) * GetShownWidth() * GetShownPixelSizeX() / picture;
    // A bar turned inside out measures nothing either.
    if (!(value > 0) || !std::isfinite(value)) repThrowError(1001, 5060243);
    const double lg = std::log10(value);
    if (length) *length = value;
    if (exponent) *exponent = int(std::trunc(lg));
    if (logarithm) *logarithm = lg;
    return 1;
}

int CZylFrameScale::fitBar(RECT* bar, BOOL vertical, int storedRotation, double* length) const {
    double measured = 0;
    if (!vertical) {
        const BOOL keepLeft = storedRotation == 1800 || storedRotation == -1800;
        *bar = SetPartWidth(*bar, bar->right - bar->left, keepLeft);
        MeasureScaleBar(*bar, FALSE, &measured, nullptr, nullptr);
        const double nice = utlGetNextLog(measured, 0);
        const double real = GetShownWidth() * GetShownPixelSizeX();
        if (real == 0) repThrowError(1001, 5060141);
        const LONG width = std::max<LONG>(1, matRoundD((m_picture.right - m_picture.left) * nice / real));
        *bar = SetPartWidth(*bar, width, keepLeft);
        if (length) *length = nice;
        return 1;
    }
    const BOOL keepBottom = storedRotation == 2700 || storedRotation == -2700;
    *bar = SetPartHeight(*bar, bar->bottom - bar->top, keepBottom);
    MeasureScaleBar(*bar, TRUE, &measured, nullptr, nullptr);
    const double nice = utlGetNextLog(measured, 0);
    const double real = GetShownHeight() * GetShownPixelSizeY();
    if (real == 0) repThrowError(1001, 5060141);
    const LONG height = std::max<LONG>(1, matRoundD((m_picture.bottom - m_picture.top) * nice / real));
    *bar = SetPartHeight(*bar, height, keepBottom);
    if (length) *length = nice;
    return 1;
}

int CZylFrameScale::FitXScaleBar(RECT* bar, int storedRotation, double* length) const {
    return fitBar(bar, !IsNotQuarterTurned(), storedRotation, length);
}

int CZylFrameScale::FitYScaleBar(RECT* bar, int storedRotation, double* length) const {
    return fitBar(bar, IsNotQuarterTurned(), storedRotation, length);
}

// Each text is given in the unit of the pixel size its bar is measured
// with: the image's x unit for the X bar, its y unit for the Y bar, however
// the frame is turned.
int CZylFrameScale::FormatXScaleText(CString& text, const RECT& xBar, double length) const {
    return formatScaleText(text, xBar, !IsNotQuarterTurned(), m_calibration.unitX, length, 5060262);
}

int CZylFrameScale::FormatYScaleText(CString& text, const RECT& yBar, double length) const {
    return formatScaleText(text, yBar, IsNotQuarterTurned(), m_calibration.unitY, length, 5060462);
}

int CZylFrameScale::formatScaleText(CString& text, const RECT& bar, BOOL vertical, const KPXUNIT& shownUnit,
                                    double length, LONG location) const {
    if (!m_calibration.valid) repThrowError(1001, location);
    KPXUNIT unit = shownUnit;
    double measured = 0;
    MeasureScaleBar(bar, vertical, &measured, nullptr, nullptr);
    double value = CRepUtil::RoundSignificant(length != 0 ? length : measured, 2);
    NormaliseUnitPrefix(&unit, &value, kRepAutomaticUnitPrefix);
    int decimals = repGetModule().m_options.ScaleDecimals;
    if (decimals < 0) {
        const double lg = value > 0 ? std::log10(value) : 0;
        decimals = value < 1 ? std::max(0, int(std::ceil(-lg))) : 0;
    }
    char unitText[10] = "";
    untCvtToString(&unit, unitText, sizeof unitText);
    // The unit texts carry no blank of their own: one goes between, as in
    // the placeholder "# mm".
    text = numberText(value, decimals, 999) + " " + unitText;
    return 1;
}

int CZylFrameScale::NormaliseUnitPrefix(KPXUNIT* unit, double* value, LONG target) {
    LONG exponent = 0, form = 0;
    const LONG kind = untGet(unit, &exponent, &form);
    if ((kind != 1 && kind != 16) || form != 1 || !value) return 0;
    if (target != kRepAutomaticUnitPrefix) {
        if (exponent == target) return 0;
        *value *= std::pow(10.0, exponent - target);
        untSet(unit, kind, target, 1);
        return 1;
    }
    if (exponent == -2 || exponent == -10) return 0;
    const double lg = *value > 0 ? std::log10(*value) : 0;
    if (lg > -2 && lg < 3) return 0;
    const int n = int(std::trunc(lg >= 3 ? lg : lg - 2.99999));
    const LONG newExponent = std::clamp<LONG>(exponent + 3 * (n / 3), -12, 3);
    const int step = int(newExponent - exponent);
    // Powers of ten are exact: multiply or divide by them, never by their
    // inverses.
    if (step > 0) *value /= std::pow(10.0, step);
    else *value *= std::pow(10.0, -step);
    untSet(unit, kind, newExponent, 1);
    return 1;
}
