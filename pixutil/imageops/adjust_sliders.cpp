// The adjustment dialogs' slider pairs: a numeric edit field and a track
// bar showing one value, linear or logarithmic.
#include <pixutil/adjust.h>

#include <zylutil/numeric_fields.h>

#include <algorithm>
#include <cmath>

namespace adjust_sliders {

constexpr int kLogRange = 1000;  // track-bar positions -1000..1000 span 0.1..10

HWND itemOf(const CBmpxSlider& slider, int id) { return ::GetDlgItem(slider.m_dialog->m_hWnd, id); }

void setTrackBar(const CBmpxSlider& slider, int position)
{
    ::SendMessage(itemOf(slider, slider.m_trackBarId), TBM_SETPOS, TRUE, position);
}

// Binds the pair's controls: the field to its value with the step of the
// arrow and page keys, the track bar to its range.
template <class Value>
void bindControls(CBmpxAdjustDlg* dialog, CBmpxSlider& slider, int editId, int trackBarId, Value* value,
                  Value minimum, Value maximum, double step, int lowest, int highest)
{
    slider.m_dialog = dialog;
    slider.m_editId = editId;
    slider.m_trackBarId = trackBarId;
    const HWND edit = itemOf(slider, editId);
    nedInit(edit, value, minimum, maximum);
    nedSetPropDouble(edit, NED_PROP_INCREMENT, step);
    nedSetPropDouble(edit, NED_PROP_PAGE, step);
    nedUpdate(edit);
    const HWND bar = itemOf(slider, trackBarId);
    ::SendMessage(bar, TBM_SETRANGEMIN, FALSE, lowest);
    ::SendMessage(bar, TBM_SETRANGEMAX, FALSE, highest);
    dialog->AddSlider(&slider);
}

// Shows a new value in both controls; the old value.
template <class Pair, class Value>
Value setValue(Pair& pair, Value value)
{
    const Value old = pair.m_value;
    pair.m_value = value;
    nedUpdate(itemOf(pair, pair.m_editId));
    pair.UpdateTrackBar();
    return old;
}

}  // namespace adjust_sliders

void CBmpxSliderPair::Init(CBmpxAdjustDlg* dialog, int editId, int trackBarId, int minimum, int maximum, int step)
{
    m_minimum = minimum;
    m_maximum = maximum;
    m_step = step;
    m_value = (minimum + maximum) / 2;
    adjust_sliders::bindControls(dialog, *this, editId, trackBarId, &m_value, minimum, maximum, step, minimum, maximum);
    UpdateTrackBar();
}

int CBmpxSliderPair::SetValue(int value) { return adjust_sliders::setValue(*this, value); }

void CBmpxSliderPair::SetFromTrackBar(int position)
{
    m_value = position;
    nedUpdate(adjust_sliders::itemOf(*this, m_editId));
}

void CBmpxSliderPair::UpdateTrackBar() { adjust_sliders::setTrackBar(*this, m_value); }

void CBmpxLogSliderPair::Init(CBmpxAdjustDlg* dialog, int editId, int trackBarId, double minimum, double maximum,
                              double step)
{
    m_minimum = minimum;
    m_maximum = maximum;
    m_step = step;
    m_value = (minimum + maximum) / 2;
    adjust_sliders::bindControls(dialog, *this, editId, trackBarId, &m_value, minimum, maximum, step, -adjust_sliders::kLogRange, adjust_sliders::kLogRange);
    adjust_sliders::setTrackBar(*this, 0);
}

double CBmpxLogSliderPair::SetValue(double value) { return adjust_sliders::setValue(*this, value); }

void CBmpxLogSliderPair::SetFromTrackBar(int position)
{
    m_value = ValueOfPosition(position);
    nedUpdate(adjust_sliders::itemOf(*this, m_editId));
}

void CBmpxLogSliderPair::UpdateTrackBar() { adjust_sliders::setTrackBar(*this, PositionOfValue(m_value)); }

double CBmpxLogSliderPair::ValueOfPosition(int position)
{
    if (position == -adjust_sliders::kLogRange) return 0.1;
    if (position == adjust_sliders::kLogRange) return 10.0;
    if (position == 0) return 1.0;
    return std::trunc(std::pow(10.0, position / double(adjust_sliders::kLogRange)) * 1000.0) * 0.001;
}

int CBmpxLogSliderPair::PositionOfValue(double value)
{
    if (value == 1.0) return 0;
    if (value == 0.1) return -adjust_sliders::kLogRange;
    if (value == 10.0) return adjust_sliders::kLogRange;
    // Values outside the field's range (from a settings file) sit at the ends.
    return int(std::trunc(adjust_sliders::kLogRange * std::log10(std::clamp(value, 0.1, 10.0)) + 0.5));
}
