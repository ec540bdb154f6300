// The scale dialog of the spectrum window: the displayed x range and the y
// display range typed into four fields, whose limits follow each other, or
// drawn as a rectangle on the graph with the mouse.
#include <algorithm>
#include <cmath>

#include "graph_tools.h"
#include "helpers.h"
#include "hosa/commands.h"
#include "module.h"
#include "slots.h"
#include "spc_dialog.h"
#include "zylutil/numeric_fields.h"

namespace spectra_scale_dialog {

// Lets the user choose the displayed x and y range and writes it to the slot on OK. The dialog
// works on member copies: initialValues fills them with the middle of the present view, the four
// fields edit them, and rangeWithMouse replaces them with a rectangle drawn on the graph. Each
// accepted field value moves a limit of its partner field, with guard_ holding this back while the
// code itself changes fields. Only apply puts the values into the slot, so vurScaleDialog can be
// cancelled without changing the displayed range.
constexpr int kXFrom = 2200, kXTo = 2201, kYMaximum = 2202, kYMinimum = 2203, kMouse = 2208;

// A value rounded outwards to a tick step, as the y ticks round the range.
double roundedUp(double v, double t) {
    // Steps up even from an exact multiple: with t = 5, 23 and 20 both give 25. Negative values
    // may overshoot by a step, which the next line takes back: -12 gives -5, then -10.
    double up = v - std::fmod(v, t) + t;
    if (up < 0) up -= t;
    return up;
}

// fmod keeps the sign of v, so negative values need the extra step: with t = 5, 23 gives 20 and -7
// gives -10.
double roundedDown(double v, double t) { return v >= 0 ? v - std::fmod(v, t) : v - t - std::fmod(v, t); }

class CScaleDlg : public CSpcDialog {
public:
    explicit CScaleDlg(tagSPCSLOT& s) : CSpcDialog(10035, 7020, 31080), s_(s) {}

    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        SetWindowText(vurLoadString(7020));
        // Must come before the nedInit calls, which take both the values and their limits from the
        // members.
        initialValues();
        for (int id : {2204, 2205}) SetDlgItemText(id, s_.header.xUnit);
        for (int id : {2206, 2207}) SetDlgItemText(id, s_.header.yUnit);
        // Keeps OnFieldChanged from moving limits while the fields are only partly set up.
        guard_ = true;
        nedInit(field(kXFrom), &xFrom_, lowestX_, xTo_ - d_);
        nedInit(field(kXTo), &xTo_, xFrom_ + d_, highestX_);
        nedInit(field(kYMaximum), &yMaximum_, yMinimum_, highestY_);
        nedInit(field(kYMinimum), &yMinimum_, lowestY_, yMaximum_);
        for (int id : {kXFrom, kXTo}) nedSetPropDouble(field(id), NED_PROP_INCREMENT, s_.header.xStep);
        guard_ = false;
        RestoreData();
        return TRUE;
    }

protected:
    void OnFieldChanged(int id, bool taken) override {
        if (guard_ || !taken) return;
        switch (id) {
        // The x fields stay d_ apart: with d_ = 20, a start of 300 raises the lowest end to 320.
        case kXFrom: nedSetPropDouble(field(kXTo), NED_PROP_MINIMUM, xFrom_ + d_); break;
        case kXTo: nedSetPropDouble(field(kXFrom), NED_PROP_MAXIMUM, xTo_ - d_); break;
        case kYMinimum: nedSetPropDouble(field(kYMaximum), NED_PROP_MINIMUM, yMinimum_); break;
        case kYMaximum: nedSetPropDouble(field(kYMinimum), NED_PROP_MAXIMUM, yMaximum_); break;
        default: break;
        }
    }

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        if (LOWORD(wParam) == kMouse && HIWORD(wParam) == BN_CLICKED) {
            rangeWithMouse();
            return TRUE;
        }
        return CSpcDialog::OnCommand(wParam, lParam);
    }

    void OnOK() override {
        // A field whose text is no value in its range keeps the dialog open.
        for (int id : {kXFrom, kXTo, kYMaximum, kYMinimum}) {
            if (nedUpdate(field(id), TRUE)) continue;
            MessageBeep(MB_ICONEXCLAMATION);
            ::SetFocus(field(id));
            return;
        }
        // The y limits are the partner's value itself, without a gap like d_, so an equal pair has
        // to be caught here.
        if (!(yMinimum_ < yMaximum_)) {
            vurWarning(m_hWnd, 3028, MB_OK | MB_ICONSTOP);
            return;
        }
        CSpcDialog::OnOK();
        apply();
    }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_ACTIVATEAPP) vurAbortPicksOnDeactivate(wParam);
        return CSpcDialog::WindowProc(message, wParam, lParam);
    }

private:
    HWND field(int id) const { return ::GetDlgItem(m_hWnd, id); }
    double x(LONG channel) const { return vurChannelToX(s_.header, channel); }
    LONG channels() const { return static_cast<LONG>(s_.header.channels); }

    void initialValues() {
        // A quarter is cut off at either side: 1000 channels of step 0.5 give q = 125, and a y
        // range of 0 to 800 starts as 200 to 600.
        const double q = static_cast<double>(s_.count / 4) * s_.header.xStep;
        xFrom_ = x(s_.first) + q;
        xTo_ = x(s_.last) - q;
        yMaximum_ = s_.yMaximum - (s_.yMaximum - s_.yMinimum) / 4;
        yMinimum_ = s_.yMinimum + (s_.yMaximum - s_.yMinimum) / 4;
        LONG lowest = 0;
        // A logarithmic axis cannot show x = 0, so channels up to half a step are passed over,
        // stopping at the last channel.
        if (s_.logMode & SPCLOG_X)
            while (lowest < channels() - 1 && x(lowest) <= s_.header.xStep / 2) ++lowest;
        lowestX_ = x(lowest);
        highestX_ = x(channels() - 1);
        // The smallest x width the fields allow: 20 steps, or the starting width if that is less,
        // so the starting values satisfy their own limits.
        d_ = std::min(20 * s_.header.xStep, xTo_ - xFrom_);
        const double t = s_.yTick > 0 ? s_.yTick : vurTickDistance(s_.yMaximum - s_.yMinimum);
        highestY_ = roundedUp(s_.header.dataMaximum, t);
        lowestY_ = roundedDown(s_.header.dataMinimum, t);
        if ((s_.logMode & SPCLOG_Y) && lowestY_ < 0) lowestY_ = 0;
    }

    void showFields() {
        guard_ = true;
        // The limits are renewed before the values are shown again, since the old ones belong to
        // the range before the drawing.
        nedSetPropDouble(field(kXTo), NED_PROP_MINIMUM, xFrom_ + d_);
        nedSetPropDouble(field(kXFrom), NED_PROP_MAXIMUM, xTo_ - d_);
        nedSetPropDouble(field(kYMaximum), NED_PROP_MINIMUM, yMinimum_);
        nedSetPropDouble(field(kYMinimum), NED_PROP_MAXIMUM, yMaximum_);
        for (int id : {kXFrom, kXTo, kYMaximum, kYMinimum}) Redisplay(id);
        guard_ = false;
    }

    // The four values drawn as a rectangle on the graph (only values that
    // lie inside what the graph shows can be drawn).
    void rangeWithMouse() {
        const LONG from = vurXToChannel(s_.header, xFrom_), to = vurXToChannel(s_.header, xTo_);
        if (from < s_.first || to > s_.last || yMinimum_ < s_.yMinimum || yMaximum_ > s_.yMaximum) {
            MessageBeep(MB_ICONEXCLAMATION);
            return;
        }
        const double u = vurYUnitsPerValue(s_), perChannel = vurXUnitsPerChannel(s_);
        // Logical y grows upwards, so the top edge carries the maximum; both y edges are held
        // inside the plot's 0 to 10000.
        RECT r{vurChannelToLogX(s_, from, perChannel), std::clamp<LONG>(vurValueToLogY(yMaximum_, s_, u), 0, 10000),
               vurChannelToLogX(s_, to, perChannel), std::clamp<LONG>(vurValueToLogY(yMinimum_, s_, u), 0, 10000)};
        // The dialog is out of the way only during the drawing and comes back even when that is
        // cancelled, which leaves the values alone.
        vurParkWindow(m_hWnd, SW_HIDE);
        vurInvalidateGraph(0);
        const BOOL edited = vurEditRect(&r);
        vurParkWindow(m_hWnd, SW_SHOW);
        if (!edited) return;
        // The drawn edges may have been swapped, hence min and max. Offsets count from the first
        // displayed channel: offset 50 with first = 200 is channel 250.
        xFrom_ = x(std::clamp(vurLogXToOffset(std::min(r.left, r.right), s_) + s_.first, s_.first, s_.last));
        xTo_ = x(std::clamp(vurLogXToOffset(std::max(r.left, r.right), s_) + s_.first, s_.first, s_.last));
        yMinimum_ = vurLogYToDisplayValue(std::min(r.top, r.bottom), s_);
        yMaximum_ = vurLogYToDisplayValue(std::max(r.top, r.bottom), s_);
        showFields();
    }

    void apply() {
        s_.yMinimum = yMinimum_;
        s_.yMaximum = yMaximum_;
        // Leaves room for a second channel: of 1024 channels, first is at most 1022 and last at
        // least first + 1.
        const LONG first = std::clamp<LONG>(vurXToChannel(s_.header, xFrom_), 0, std::max<LONG>(0, channels() - 2));
        const LONG last = std::clamp<LONG>(vurXToChannel(s_.header, xTo_), std::min(first + 1, channels() - 1),
                                           channels() - 1);
        s_.first = first;
        s_.last = last;
        s_.count = static_cast<DWORD>(last - first + 1);
        vurCalcTicks(s_, 11);
        // Reads the y range and therefore has to follow its assignment above.
        vurUpdateYScroll(s_);
        vurEnableViewCommands(true);
        vurInvalidateGraph(16);
        vurRefreshItem(static_cast<WORD>(vurActiveIndex() + 1));
    }

    tagSPCSLOT& s_;
    double xFrom_ = 0, xTo_ = 0, yMaximum_ = 0, yMinimum_ = 0;
    double lowestX_ = 0, highestX_ = 0, lowestY_ = 0, highestY_ = 0, d_ = 0;
    bool guard_ = false;
};

}  // namespace spectra_scale_dialog

INT_PTR vurScaleDialog() {
    tagSPCSLOT* s = vurTableExists() ? vurActiveSlot() : nullptr;
    if (!s || !s->inUse || s->last <= s->first || s->values.size() < s->header.channels) return IDCANCEL;
    // The cursors go off before the dialog opens and are not switched on again here, even after a
    // cancel.
    s->xCursorsOn = s->yCursorsOn = 0;
    HOSACheckCommand(7502, FALSE);
    HOSACheckCommand(7503, FALSE);
    vurInvalidateGraph(0);
    spectra::ResourceScope resources;
    spectra_scale_dialog::CScaleDlg dialog(*s);
    return dialog.DoModal();
}
