#pragma once
// What the slider adjustments share: an engine of three parameters with
// neutral values, and its dialog of three track bars, each with its numeric
// field (the first may be a gamma × 100 on a logarithmic pair). Everything
// else (run, settings, preview, region window, buttons) is the adjustment
// framework's; each adjustment gives its pixel operation (Execute).
#include <pixutil/adjust.h>

namespace pixutil {

// One integer parameter's controls and range.
struct SliderLayout {
    int editId;
    int trackBarId;
    int minimum;
    int maximum;
    int step;
};

struct SliderDialogLayout {
    UINT templateId;  // language-relative
    DWORD helpContext;
    // The first parameter is gamma × 100 on a logarithmic pair from 0.1 to
    // 10.0 (its minimum, maximum and step below are ignored), disabled for
    // a binary source.
    bool gammaFirst;
    SliderLayout sliders[3];
};

// The engine of a slider adjustment.
class CBmpxSliderAdjust : public CBmpxAdjustBase {
public:
    CBmpxSliderAdjust(const char* extension, BOOL useKitRegion, const SliderDialogLayout& layout,
                      const int (&neutral)[3]);
    void ResetParameters() override;
    INT_PTR RunDialog() override;

private:
    const SliderDialogLayout& m_layout;
    const int (&m_neutral)[3];
};

class CBmpxSliderAdjustDlg : public CBmpxAdjustDlg {
public:
    CBmpxSliderAdjustDlg(const SliderDialogLayout& layout, CBmpxAdjustBase* engine);

    BOOL OnInitDialog() override;
    void ParametersToControls() override;
    BOOL ControlsToParameters() override;

private:
    const SliderDialogLayout& m_layout;
    CBmpxLogSliderPair m_gamma;
    CBmpxSliderPair m_pairs[3];
};

}  // namespace pixutil
