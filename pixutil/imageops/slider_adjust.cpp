// The slider adjustments' engine base and dialog.
#include "slider_adjust.h"

#include <kpx/buffers.h>
#include <kpx/types.h>
#include <pixutil/frame.h>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace pixutil {
namespace {

// Gives an adjustment of three integer parameters its neutral values and its dialog. The engine
// passes itself to the dialog, which reads and writes the engine's parameter array directly. When
// the layout puts gamma first, slot 0 passes through the logarithmic pair and a factor of 100,
// while the other slots stay plain integers.
constexpr double kGammaMinimum = 0.1;
constexpr double kGammaMaximum = 10.0;
constexpr double kGammaStep = 0.02;
// The parameter is gamma × 100: shown as parameter × 0.01, taken back
// rounded, since truncating would turn a typed 0.29 (0.28999…) into 28.
constexpr double kGammaScale = 100.0;
constexpr double kGammaUnit = 0.01;

}  // namespace

// Layout and neutral values are held by reference, so the caller's objects must outlive the
// engine.
CBmpxSliderAdjust::CBmpxSliderAdjust(const char* extension, BOOL useKitRegion, const SliderDialogLayout& layout,
                                     const int (&neutral)[3])
    : CBmpxAdjustBase(extension, 3, useKitRegion), m_layout(layout), m_neutral(neutral)
{
}

void CBmpxSliderAdjust::ResetParameters()
{
    std::copy(std::begin(m_neutral), std::end(m_neutral), m_parameters);
}

INT_PTR CBmpxSliderAdjust::RunDialog()
{
    CBmpxSliderAdjustDlg dialog(m_layout, this);
    return dialog.DoModal();
}

CBmpxSliderAdjustDlg::CBmpxSliderAdjustDlg(const SliderDialogLayout& layout, CBmpxAdjustBase* engine)
    : CBmpxAdjustDlg(bmpxGetLangResId(layout.templateId), engine), m_layout(layout)
{
    m_helpContext = layout.helpContext;
}

BOOL CBmpxSliderAdjustDlg::OnInitDialog()
{
    const BOOL result = CBmpxAdjustDlg::OnInitDialog();
    // Only the controls are disabled: the gamma parameter keeps its value and ControlsToParameters
    // still reads it back.
    if (m_layout.gammaFirst && bmpGetType(WORD(m_engine->m_source & 0xFFFF)) == KPX_TYPE_BINARY) {
        ::EnableWindow(::GetDlgItem(m_hWnd, m_layout.sliders[0].editId), FALSE);
        ::EnableWindow(::GetDlgItem(m_hWnd, m_layout.sliders[0].trackBarId), FALSE);
    }
    return result;
}

void CBmpxSliderAdjustDlg::ParametersToControls()
{
    for (int i = 0; i < 3; ++i) {
        const SliderLayout& s = m_layout.sliders[i];
        // With gamma first, m_pairs[0] is not initialised here, so ControlsToParameters has to
        // choose the pair by the same test.
        if (i == 0 && m_layout.gammaFirst) {
            m_gamma.Init(this, s.editId, s.trackBarId, kGammaMinimum, kGammaMaximum, kGammaStep);
            m_gamma.SetValue(m_engine->m_parameters[0] * kGammaUnit);
        } else {
            m_pairs[i].Init(this, s.editId, s.trackBarId, s.minimum, s.maximum, s.step);
            m_pairs[i].SetValue(m_engine->m_parameters[i]);
        }
    }
}

BOOL CBmpxSliderAdjustDlg::ControlsToParameters()
{
    // A gamma of 1.137 gives 113.7 + 0.5 = 114.2 and is stored as 114, which is shown as 1.14 the
    // next time.
    for (int i = 0; i < 3; ++i)
        m_engine->m_parameters[i] =
            i == 0 && m_layout.gammaFirst ? int(std::floor(m_gamma.m_value * kGammaScale + 0.5)) : m_pairs[i].m_value;
    return TRUE;
}

}  // namespace pixutil
