// Intensity corrections: a linear correction a x v + b, and the
// normalisation of a reference value to a target value.
#include <cmath>

#include "commands.h"
#include "helpers.h"
#include "module.h"
#include "position_dialog.h"
#include "processing.h"
#include "slots.h"
#include "spc_dialog.h"
#include "zylmath/zylmath.h"
#include "zylutil/numeric_fields.h"

namespace spectra_correction {

// These values outlive the dialogs, so the next call opens with the settings last used.
double g_a = 1.0, g_b = 0.0;          // the linear correction's parameters
DWORD g_mode = 0;                     // 0 larger absolute extreme, 1 value at a position
double g_target = 1.0;
// The initial -1 lies below any valid channel, which makes vurNormalize choose the middle of the
// range on first use.
LONG g_channel = -1;                  // the normalisation's position channel

// Edits its own copies of the two parameters. The shared values change only when
// vurLinearCorrection takes the copies over after IDOK, so a cancelled dialog leaves no trace.
class CLinCorrDlg : public CSpcDialog {
public:
    CLinCorrDlg() : CSpcDialog(10023, 7004, 31025) {}
    double a = g_a, b = g_b;

    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        nedInit(::GetDlgItem(m_hWnd, 1700), &a, -1e10, 1e10);
        nedInit(::GetDlgItem(m_hWnd, 1701), &b, -1e10, 1e10);
        RestoreData();
        return TRUE;
    }
};

// Can be run several times for one command: button 2303 closes it for picking a position in the
// graph, and the callback given to vurRunPositionDialog runs DoModal on the same object again.
// State that has to survive this is kept in the shared variables or in members set by the
// constructor.
class CNormDlg : public CSpcDialog {
public:
    CNormDlg(const tagSPCSLOT& s, DWORD openingMode) : CSpcDialog(10036, 7007, 31062), s_(s), openingMode_(openingMode) {}

    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        // Read from the shared mode at each opening, so the choice made before a pick is shown
        // again afterwards.
        radio_ = static_cast<int>(g_mode);
        CheckRadioButton(2300, 2301, 2300 + radio_);
        SetDlgItemText(2305, s_.header.xUnit);
        SetDlgItemText(2306, s_.header.yUnit);
        field_.bind(m_hWnd, 2302, s_, &vurMarkerPosition(), vurChannelToX(s_.header, s_.first),
                    vurChannelToX(s_.header, s_.last));
        HWND target = ::GetDlgItem(m_hWnd, 2304);
        nedInit(target, &g_target, -1e10, 1e10);
        nedSetPropDouble(target, NED_PROP_INCREMENT, 1.0);
        enablePosition();
        RestoreData();
        return TRUE;
    }

private:
    void enablePosition() {
        // The position controls matter only in mode 1; mode 0 takes its reference from the
        // extremes.
        for (int id : {2302, 2303, 2305}) ::EnableWindow(::GetDlgItem(m_hWnd, id), radio_ != 0);
    }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        const int id = LOWORD(wParam);
        if (id == 2300 || id == 2301) {
            radio_ = IsDlgButtonChecked(2301) ? 1 : 0;
            enablePosition();
            return TRUE;
        }
        if (id == 2303) {
            // Fields and mode are saved before closing, because the dialog is reopened after the
            // pick and starts from the saved state.
            StoreData();
            g_mode = static_cast<DWORD>(radio_);
            EndDialog(2303);
            return TRUE;
        }
        return CSpcDialog::OnCommand(wParam, lParam);
    }
    void OnFieldChanged(int id, bool taken) override {
        LONG channel = 0;
        if (id == 2302 && taken && field_.changed(&channel)) g_channel = channel;
    }
    void OnOK() override {
        g_mode = static_cast<DWORD>(radio_);
        CSpcDialog::OnOK();
    }
    void OnCancel() override {
        // An earlier pick in the same command may already have written the new mode, so the one
        // from the start has to be put back.
        g_mode = openingMode_;
        CSpcDialog::OnCancel();
    }

    const tagSPCSLOT& s_;
    DWORD openingMode_;
    int radio_ = 0;
    CSpcPositionField field_;
};

}  // namespace spectra_correction

// Answers state queries first, without activating the frame or opening the dialog. Otherwise it
// runs the dialog, computes into the destination and returns 1; a dialog that is not accepted
// gives its own answer code, and a failed step gives 0.
LRESULT vurLinearCorrection(tagHOSACMD* command) {
    namespace sc = spectra_correction;
    if (vurIsStateQuery(command)) return vurSourceStateAnswer(false);
    vurActivateFrame();
    WORD s = 0, d = 0;
    if (!vurCheckOneSource(false, s, d)) return 0;
    INT_PTR answer = 0;
    // Kept outside the block because the dialog and the resource scope end before the parameters
    // are used.
    double a = sc::g_a, b = sc::g_b;
    {
        spectra::ResourceScope resources;
        sc::CLinCorrDlg dialog;
        answer = dialog.DoModal();
        a = dialog.a;
        b = dialog.b;
    }
    if (answer != IDOK) return answer;
    sc::g_a = a;
    sc::g_b = b;
    const tagSPCSLOT& src = *vurSlot(s - 1);
    tagSPCSLOT& dest = *vurSlot(d - 1);
    const SpcRange range = vurOperandRange(src);
    if (!vurPrepareDest(dest, range.count)) return 0;
    // The source is read from the start of its operand range, while the destination holds just
    // that range and is written from index 0.
    const WORD code = matLinearCorrection(src.values.data() + range.first, dest.values.data(), range.count, a, b);
    if (vurMathFailed(code, dest)) return 0;
    SpcResult r = vurRangeResult(src, range);
    r.extras = 3;
    r.refresh = true;
    vurBuildResult(d, s, r);
    return 1;
}

// Scales the source range by target / reference. The reference is either the value at a chosen
// channel or the larger absolute extreme of the range.
LRESULT vurNormalize(tagHOSACMD* command) {
    namespace sc = spectra_correction;
    if (vurIsStateQuery(command)) return vurSourceStateAnswer(false);
    WORD s = 0, d = 0;
    if (!vurCheckOneSource(false, s, d)) return 0;
    vurShowSourceForPicking(s);
    const tagSPCSLOT& src = *vurSlot(s - 1);
    // The last position is reused while it still falls within this spectrum's range, otherwise the
    // middle is taken: first = 100 and last = 300 give channel 200.
    if (sc::g_channel < src.first || sc::g_channel >= src.last) sc::g_channel = src.first + (src.last - src.first) / 2;
    // The dialog field and the picking work on this shared x position, so it has to be set before
    // the dialog opens.
    vurMarkerPosition() = vurChannelToX(src.header, sc::g_channel);
    INT_PTR answer = 0;
    {
        spectra::ResourceScope resources;
        sc::CNormDlg dialog(src, sc::g_mode);
        answer = vurRunPositionDialog(src, vurMarkerPosition(), 2303, [&] { return dialog.DoModal(); });
    }
    if (answer != IDOK) return answer;
    // Converted once more after the dialog, since picking can move the marker without a change in
    // the field.
    if (sc::g_mode == 1) sc::g_channel = vurXToChannel(src.header, vurMarkerPosition());
    const SpcRange range = vurOperandRange(src);
    const double* in = src.values.data() + range.first;
    double v = 0;
    if (sc::g_mode == 1) {
        // The channel counts from the start of the whole value array, not from the operand range.
        // One outside the array reads as 0 and is then refused by the test below.
        v = sc::g_channel >= 0 && static_cast<size_t>(sc::g_channel) < src.values.size() ? src.values[sc::g_channel] : 0;
        // A reference of 0 would turn every value into an infinity.
        if (!(std::fabs(v) > 1e-300)) {
            vurWarning(nullptr, 3035, MB_OK | MB_ICONSTOP);
            return 0;
        }
    } else {
        const double largest = vurArrayMax(in, range.count, nullptr), smallest = vurArrayMin(in, range.count, nullptr);
        // With extremes 3 and -8 the reference is 8; a target of 1 gives k = 0.125, and -8 becomes
        // -1. The sign of the data is kept because the reference is never negative here.
        v = std::fabs(largest) > std::fabs(smallest) ? std::fabs(largest) : std::fabs(smallest);
        // A range of nothing but zeros has no extreme to scale by; dividing by 1 instead leaves it
        // all zeros.
        if (v == 0) v = 1.0;
    }
    tagSPCSLOT& dest = *vurSlot(d - 1);
    if (!vurPrepareDest(dest, range.count)) return 0;
    HCURSOR previous = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    const double k = sc::g_target / v;
    for (DWORD i = 0; i < range.count; ++i) dest.values[i] = k * in[i];
    SetCursor(previous);
    SpcResult r = vurRangeResult(src, range);
    r.extras = 3;
    r.refresh = true;
    vurBuildResult(d, s, r);
    return 1;
}
