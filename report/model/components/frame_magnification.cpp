// An image frame's calibration along the page axes and the magnification
// of its picture: computed, snapped to the series, written as a ratio, and
// turned back into the picture rectangle it needs.
#include "frame_scale.h"

#include "rep_util.h"
#include "report_errors.h"

#include <zylutil/numbers.h>
#include <zylutil/text.h>
#include <zylutil/units.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// The factor that turns a value in `unit` into millimetres; 0 for a unit
// that is no length (the image is then not calibrated in real units).
double millimetresPer(const KPXUNIT& unit) {
    KPXUNIT millimetre{};
    untSet(&millimetre, KPX_UNIT_METRE, -3, 1);
    // Callers rely on the 0: ComputeMagnification returns 0 for it, and
    // GetImageRectForMagnification ends at its minimum of 1 by 1.
    double factor = 0;
    untCompare(&unit, &millimetre, &factor);
    return factor;
}

}  // namespace

void RepFrameCalibration::GetCalibration(WORD* pixelWidth, WORD* pixelHeight, double* sizeX, double* sizeY,
                                          KPXUNIT* unitXOut, KPXUNIT* unitYOut, double* recorded) const {
    if (!pixelWidth || !pixelHeight || !sizeX || !sizeY || !unitXOut || !unitYOut || !recorded)
        repThrowError(1001, 5060361);
    *pixelWidth = width;
    *pixelHeight = height;
    *sizeX = pixelSizeX;
    *sizeY = pixelSizeY;
    *unitXOut = unitX;
    *unitYOut = unitY;
    *recorded = recordedMagnification;
}

// fixedMagnification is not touched, so a frame keeps it when it gets a new calibration.
void RepFrameCalibration::SetCalibration(WORD pixelWidth, WORD pixelHeight, double sizeX, double sizeY,
                                          const KPXUNIT& unitXIn, const KPXUNIT& unitYIn, double recorded) {
    width = pixelWidth;
    height = pixelHeight;
    pixelSizeX = sizeX;
    pixelSizeY = sizeY;
    unitX = unitXIn;
    unitY = unitYIn;
    recordedMagnification = recorded;
    valid = 1;
}

// Calibration and converter are kept by reference and must outlive this object; the picture
// rectangle is copied, so a moved picture needs a new object.
CZylFrameScale::CZylFrameScale(const RepFrameCalibration& calibration, int rotation, const RECT& pictureRect,
                               const CODUnitConverter& converter)
    : m_calibration(calibration), m_rotation(rotation), m_picture(pictureRect), m_converter(converter) {}

// Compares exact values, so the rotation must be normalised: -900 would count as not turned.
int CZylFrameScale::IsNotQuarterTurned() const { return m_rotation == 900 || m_rotation == 2700 ? 0 : 1; }

// The GetShown methods swap the image's axes for a quarter turn: 1024 by 768 pixels at 900 show as
// 768 wide and 1024 high.
WORD CZylFrameScale::GetShownWidth() const {
    return IsNotQuarterTurned() ? m_calibration.width : m_calibration.height;
}

WORD CZylFrameScale::GetShownHeight() const {
    return IsNotQuarterTurned() ? m_calibration.height : m_calibration.width;
}

double CZylFrameScale::GetShownPixelSizeX() const {
    return IsNotQuarterTurned() ? m_calibration.pixelSizeX : m_calibration.pixelSizeY;
}

double CZylFrameScale::GetShownPixelSizeY() const {
    return IsNotQuarterTurned() ? m_calibration.pixelSizeY : m_calibration.pixelSizeX;
}

const KPXUNIT& CZylFrameScale::GetShownUnitX() const {
    return IsNotQuarterTurned() ? m_calibration.unitX : m_calibration.unitY;
}

const KPXUNIT& CZylFrameScale::GetShownUnitY() const {
    return IsNotQuarterTurned() ? m_calibration.unitY : m_calibration.unitX;
}

CString CZylFrameScale::numberText(double value, int decimals, int maxLength) {
    std::string text(size_t(maxLength) + 1, '\0');
    cvtDouble(value, text.data(), utlGetDecimalSeparator(), 1, decimals, 1, maxLength, 0);
    return CString(text.c_str());
}

// Returns 1 even when ComputeMagnification returns 0 and writes nothing, so a caller has to preset
// its outputs, as FormatMagnification does.
int CZylFrameScale::GetMagnification(double* magnification, int* exponent, double* logarithm) const {
    if (!m_calibration.valid) repThrowError(1001, 5060161);
    ComputeMagnification(m_picture, magnification, exponent, logarithm);
    return 1;
}

int CZylFrameScale::ComputeMagnification(const RECT& rect, double* magnification, int* exponent,
                                         double* logarithm) const {
    if (!m_calibration.valid) repThrowError(1001, 5060162);
    // The page extent along the image's x axis, in millimetres.
    const LONG extent = IsNotQuarterTurned() ? rect.right - rect.left : rect.bottom - rect.top;
    const double paper = m_converter.FromLogical(extent, OD_MILLIMETER).GetValue();
    // Both extents are in millimetres: 1000 pixels of 0.1 µm are 0.1 mm, and shown 50 mm long they
    // give 500, with logarithm 2.699 and exponent 2.
    const double real = m_calibration.width * m_calibration.pixelSizeX * millimetresPer(m_calibration.unitX);
    if (real == 0) return 0;
    const double value = paper / real;
    // A rectangle turned inside out has no magnification either.
    if (!(value > 0) || !std::isfinite(value)) repThrowError(1001, 5060163);
    const double lg = std::log10(value);
    if (magnification) *magnification = value;
    // Truncation goes toward zero, so 0.25 with logarithm -0.602 gets exponent 0, the same as 2.5;
    // FormatMagnification tells them apart by the logarithm.
    if (exponent) *exponent = int(std::trunc(lg));
    if (logarithm) *logarithm = lg;
    return 1;
}

int CZylFrameScale::UpdateScaleTexts(int seriesMode, double magnification, POINT frameTopLeft, double* snapped,
                                     CString* text, RECT* rect) const {
    if (!m_calibration.valid) repThrowError(1001, 5060201);
    // Text and rectangle both come from the snapped value, so they agree with each other; outputs
    // passed as null are skipped.
    const double value = utlGetNextLog(magnification, seriesMode);
    if (snapped) *snapped = value;
    if (text) FormatMagnification(*text, value, TRUE, TRUE);
    if (rect) GetImageRectForMagnification(value, frameTopLeft, rect);
    return 1;
}

int CZylFrameScale::FormatMagnification(CString& text, double magnification, BOOL check, BOOL round) const {
    if (magnification == 0 && !m_calibration.valid) repThrowError(1001, 5060181);
    double value = magnification, logarithm = 0;
    int exponent = 0;
    // Written as a negated comparison so that NaN, too, gets the placeholder.
    if (magnification != 0 && (!(magnification > 0) || !std::isfinite(magnification))) {
        text = kRepNoMagnificationText;
        return 1;
    }
    if (magnification != 0) {
        logarithm = std::log10(magnification);
        exponent = int(std::trunc(logarithm));
        if (check) {
            // The result is dropped; the call is there for the errors it raises, such as for a
            // missing calibration or an inside-out picture.
            double computed = 0;
            GetMagnification(&computed, nullptr, nullptr);
        }
    } else {
        // value is 0 at this point and stays so when the picture has no real extent, which leads
        // to the placeholder below.
        GetMagnification(&value, &exponent, &logarithm);
    }
    // No magnification (a picture without real extent, or none laid out):
    // the placeholder rather than a ratio with infinity.
    if (!(value > 0) || !std::isfinite(value)) {
        text = kRepNoMagnificationText;
        return 1;
    }
    // The given magnification is compared: one computed here (0) is shown
    // unrounded while no magnification is fixed.
    const double shown =
        round && magnification != m_calibration.fixedMagnification ? CRepUtil::RoundSignificant(value, 3) : value;
    // The form follows the unrounded value; reciprocals are written unrounded.
    constexpr int kLength = 9999;
    if (exponent >= 6) {
        // 2500000 has exponent 6, is divided by 10 to that power and becomes 2.50E6 : 1, with the
        // user's decimal separator.
        text = numberText((value + 0.5) / std::pow(10.0, exponent), 2, kLength) + "E" + std::to_string(exponent).c_str() +
               " : 1";
    } else if (exponent >= 2 || value - std::trunc(value) == 0) {
        // Whole numbers below a million come here whatever their size, so 4 reads 4 : 1, while
        // 523.7 rounded to three digits reads 524 : 1.
        text = numberText(shown, 0, kLength) + " : 1";
    } else if (exponent == 1) {
        text = numberText(shown, 1, kLength) + " : 1";
    } else if (logarithm >= 0) {
        text = numberText(shown, 2, kLength) + " : 1";
    } else {
        // 0.25 gives 1 : 4 without decimals. 0.3 gives 3.33 with two, 0.03 gives 33.3 with one,
        // and from 0.01 down none are written.
        const double r = 1 / value;
        int decimals = 0;
        if (std::trunc(r) != std::trunc(r * 100) * 0.01) decimals = exponent == 0 ? 2 : exponent == -1 ? 1 : 0;
        text = "1 : " + numberText(r, decimals, kLength);
    }
    return 1;
}

int CZylFrameScale::GetImageRectForMagnification(double magnification, POINT frameTopLeft, RECT* rect) const {
    if (!rect) repThrowError(1001, 5060221);
    if (!m_calibration.valid) repThrowError(1001, 5060222);
    // Each axis with its own pixel size, so that pictures of pixels that
    // are not square keep their aspect.
    const double realWidth = m_calibration.width * m_calibration.pixelSizeX;
    const double realHeight = m_calibration.height * m_calibration.pixelSizeY;
    // The reverse of ComputeMagnification: 1000 pixels of 0.1 µm at 500 need 50 mm of paper.
    const double paperWidth = millimetresPer(m_calibration.unitX) * realWidth * magnification;
    const double paperHeight = millimetresPer(m_calibration.unitY) * realHeight * magnification;
    // At least 1, so that a tiny magnification or a unit that is no length still gives a rectangle
    // that is not empty.
    LONG width = std::max<LONG>(1, m_converter.ToLogicalX(CODMeasure(float(paperWidth), OD_MILLIMETER)));
    LONG height = std::max<LONG>(1, m_converter.ToLogicalY(CODMeasure(float(paperHeight), OD_MILLIMETER)));
    // The sizes were computed along the image's own axes; turned by a quarter, the image's width
    // runs along the page's height.
    if (!IsNotQuarterTurned()) std::swap(width, height);
    *rect = RECT{frameTopLeft.x, frameTopLeft.y, frameTopLeft.x + width, frameTopLeft.y + height};
    return 1;
}
