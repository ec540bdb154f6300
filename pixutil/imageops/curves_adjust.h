#pragma once
// The curves adjustment's engine: four curves (intensity, red, green,
// blue) in the adjustment framework, their settings file and their pixel
// operation.
#include <pixutil/adjust.h>

#include <array>

#include "curves_curve.h"

namespace pixutil {

enum CurveChannel { kIntensityCurve = 0, kRedCurve = 1, kGreenCurve = 2, kBlueCurve = 3, kCurveCount = 4 };

class CBmpxCurvesAdjust : public CBmpxAdjustBase {
public:
    // All four curves at the identity.
    CBmpxCurvesAdjust();

    // The preview-allowed flag: while it is set every refresh recomputes
    // the preview; a drag clears it until the curve comes to rest.
    BOOL ParametersChanged() override { return m_previewAllowed; }
    int ReadSettings(int file) override;
    int WriteSettings(int file) override;
    void ResetParameters() override;
    BOOL Execute() override;
    INT_PTR RunDialog() override;

    // Makes curve `index` current (anything but red, green or blue: the
    // intensity curve); the index used.
    int SelectCurve(int index);

    std::array<CBmpxAdjustCurve, kCurveCount> m_curves;
    CBmpxAdjustCurve* m_current = nullptr;
    int m_currentIndex = -1;
    BOOL m_previewAllowed = TRUE;
};

}  // namespace pixutil
