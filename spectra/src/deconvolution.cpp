// Deconvolution of a spectrum from its zero-loss peak on: the two anchor
// positions (the peak and the first minimum behind it) and the automatic
// run with the parameters last used.
#include "deconvolution.h"

#include <algorithm>

#include "commands.h"
#include "graph_tools.h"
#include "helpers.h"
#include "module.h"
#include "position_dialog.h"
#include "processing.h"
#include "slots.h"
#include "spc_dialog.h"
#include "zylgal/requests.h"
#include "spectra/spectra.h"
#include "zylmath/zylmath.h"
#include "zylutil/numeric_fields.h"

namespace spectra_deconvolution {

// Shared by the dialog, the picking in the graph and the automatic run, and kept between calls.
// This is how the automatic run comes to use the width last set in the dialog.
SpcDeconvolution g_values;

}  // namespace spectra_deconvolution

SpcDeconvolution& vurDeconvolutionValues() { return spectra_deconvolution::g_values; }

// Writes the axis limits, the unit and both anchor positions into the shared values, and returns
// the two channels as found. The corrections at the end change only the shared x positions, not
// the returned channels.
SpcPeakSearch vurFindDeconvolutionPositions(const tagSPCSLOT& s) {
    SpcDeconvolution& w = vurDeconvolutionValues();
    const DWORD n = s.header.channels;
    w.xStep = s.header.xStep;
    w.xFirst = vurChannelToX(s.header, 0);
    w.xLast = vurChannelToX(s.header, static_cast<LONG>(n) - 1);
    vurCopyText(w.xUnit, s.header.xUnit);
    SpcPeakSearch found{};
    vurArrayMax(s.values.data(), n, &found.peak);
    DWORD behind = 0;
    vurLeadingMin(s.values.data() + found.peak, n - found.peak, &behind);
    // The second search starts at the peak and counts from there: a peak at channel 50 and a
    // result of 12 put the minimum at channel 62.
    found.minimum = found.peak + behind;
    w.peak = vurChannelToX(s.header, static_cast<LONG>(found.peak));
    w.minimum = vurChannelToX(s.header, static_cast<LONG>(found.minimum));
    // A peak on the last channel would leave nothing behind it to work on, so the start of the
    // axis is taken instead.
    if (w.peak < w.xFirst || !(w.peak < w.xLast)) w.peak = w.xFirst;
    if (w.minimum < w.peak || w.minimum > w.xLast) w.minimum = w.peak + 0.5;
    return found;
}

// Runs the calculation for positions already in the shared values. The graph numbers are one-based
// and must have been checked by the caller. The mode goes to the math routine unchanged; mode 2
// also shows the wait cursor.
BOOL vurDeconvolveInto(WORD s, WORD d, WORD mode) {
    SpcDeconvolution& w = vurDeconvolutionValues();
    const tagSPCSLOT& src = *vurSlot(s - 1);
    tagSPCSLOT& dest = *vurSlot(d - 1);
    const DWORD n = src.header.channels;
    // Taken from the x positions and not from the search result, since the dialog may have moved
    // them.
    const LONG c1 = vurXToChannel(src.header, w.peak), c2 = vurXToChannel(src.header, w.minimum);
    // Also protects the subtraction n - c1 below, which is unsigned and needs c1 to be smaller
    // than n.
    if (c1 < 0 || static_cast<DWORD>(c1) >= n) return FALSE;
    // The routine is given room for all channels; the destination is cut to its final size
    // afterwards.
    if (!vurPrepareDest(dest, n)) return FALSE;
    HCURSOR previous = mode == 2 ? SetCursor(LoadCursor(nullptr, IDC_WAIT)) : nullptr;
    const WORD code = matDeconvolution(src.values.data(), n, dest.values.data(), c1, c2, w.width, w.iterations, mode);
    if (mode == 2) SetCursor(previous);
    if (vurMathFailed(code, dest)) return FALSE;
    // The result begins at the peak: 1024 channels with the peak at 100 leave 924.
    const DWORD channels = n - static_cast<DWORD>(c1);
    dest.values.resize(channels);
    SpcResult r;
    // The new axis has its zero at the peak. With 924 channels it ends at 923 steps.
    r.xStart = 0;
    r.xEnd = (channels - 1.0) * src.header.xStep;
    r.channels = channels;
    r.ticksOnly = true;
    vurBuildResult(d, s, r);
    return TRUE;
}

// Runs without a dialog: positions are searched afresh, then checked, then used. The source is
// brought into view first if another spectrum is showing.
BOOL vurAutoDeconvolution() {
    WORD s = 0, d = 0;
    vurActivateFrame();
    if (!vurCheckOneSource(true, s, d)) return FALSE;
    if (vurActiveIndex() != s - 1) {
        tbSetItem(TBTYPE_GRAPH, TBROLE_CURRENT, s);
        vurShowSlot(s - 1);
    }
    const tagSPCSLOT& src = *vurSlot(s - 1);
    const SpcPeakSearch found = vurFindDeconvolutionPositions(src);
    // Both positions must lie in the first half. For 1024 channels the limit is 512; channel 512
    // still passes and 513 is refused with a warning.
    const DWORD half = src.header.channels / 2;
    if (found.peak > half) {
        vurWarning(nullptr, 3031, MB_OK | MB_ICONSTOP);
        return FALSE;
    }
    if (found.minimum > half) {
        vurWarning(nullptr, 3032, MB_OK | MB_ICONSTOP);
        return FALSE;
    }
    return vurDeconvolveInto(s, d, 1);
}

LRESULT vurCmdAutoDeconvolution(tagHOSACMD* command) {
    if (vurIsStateQuery(command)) return vurSourceStateAnswer(true);
    return vurAutoDeconvolution();
}

namespace spectra_deconvolution {

// Writes straight into the shared values, so undoing a cancelled dialog is left to
// vurDeconvolution. One position field serves both anchors: "edited" tells which one, and
// "current" holds its value while it is worked on.
class CDeconvDlg : public CSpcDialog {
public:
    explicit CDeconvDlg(const tagSPCSLOT& s) : CSpcDialog(10016, 7008, 31041, {1308}), s_(s) {}

    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        SpcDeconvolution& w = g_values;
        // Method and edited are 0 or 1 and are added to the id of the first button in each pair,
        // so the ids must stay adjacent.
        CheckRadioButton(1300, 1301, 1300 + w.method);
        CheckRadioButton(1304, 1305, 1304 + w.edited);
        showPositions();
        SetDlgItemText(1306, vurLoadString(1500 + w.edited));
        HWND whole = ::GetDlgItem(m_hWnd, 1302);
        nedInit(whole, &w.iterations, 2, 20);
        nedSetPropDouble(whole, NED_PROP_INCREMENT, 1.0);
        ::EnableWindow(whole, w.method == 1);
        nedInit(::GetDlgItem(m_hWnd, 1303), &w.width, 0.1, 100.0);
        field_.bind(m_hWnd, 1307, s_, &w.current, w.xFirst, w.xLast);
        for (int id : {1311, 1312, 1313}) SetDlgItemText(id, w.xUnit);
        RestoreData();
        return TRUE;
    }

private:
    void showPositions() {
        vurSetDlgItemNumber(m_hWnd, 1309, g_values.peak, 1);
        vurSetDlgItemNumber(m_hWnd, 1310, g_values.minimum, 1);
    }
    void readRadios() {
        g_values.method = IsDlgButtonChecked(1301) ? 1 : 0;
        g_values.edited = IsDlgButtonChecked(1305) ? 1 : 0;
    }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        SpcDeconvolution& w = g_values;
        const int id = LOWORD(wParam);
        if (id == 1300 || id == 1301) {
            readRadios();
            ::EnableWindow(::GetDlgItem(m_hWnd, 1302), w.method == 1);
            return TRUE;
        }
        if (id == 1304 || id == 1305) {
            readRadios();
            // The field is bound to "current", so the newly chosen anchor has to be loaded there
            // before the band is moved and the field redrawn.
            w.current = w.edited ? w.minimum : w.peak;
            vurSetWorkBand(-1, 0, 0, w.current, 1, 0, 0);
            vurInvalidateGraph(0);
            field_.redisplay();
            SetDlgItemText(1306, vurLoadString(1500 + w.edited));
            return TRUE;
        }
        return CSpcDialog::OnCommand(wParam, lParam);
    }
    void OnFieldChanged(int id, bool taken) override {
        SpcDeconvolution& w = g_values;
        // Only an accepted and really changed entry is written back to the anchor being edited.
        if (id == 1307 && taken && field_.changed()) {
            (w.edited ? w.minimum : w.peak) = w.current;
            showPositions();
        }
    }
    void OnOK() override {
        readRadios();
        // Equal positions are refused as well, since the minimum must lie behind the peak. The
        // return keeps the dialog open for a correction.
        if (!(g_values.minimum > g_values.peak)) {
            vurWarning(m_hWnd, 3013, MB_OK | MB_ICONSTOP);
            return;
        }
        CSpcDialog::OnOK();
    }

    const tagSPCSLOT& s_;
    CSpcPositionField field_;
};

}  // namespace spectra_deconvolution

// Returns 1 when a result was built and 0 otherwise. A graph number of 0 stands for the one with
// the source or destination role.
DWORD vurDeconvolution(WORD source, WORD target) {
    namespace sd = spectra_deconvolution;
    vurActivateFrame();
    const WORD s = source ? source : tbGetItem(TBTYPE_GRAPH, TBROLE_SRC);
    const WORD d = target ? target : tbGetItem(TBTYPE_GRAPH, TBROLE_DEST);
    if (!vurCheckOperands(s, d, true)) return 0;
    vurShowSourceForPicking(s);
    tagSPCSLOT& src = *vurSlot(s - 1);
    spectra::ResourceScope resources;
    SpcDeconvolution& w = sd::g_values;
    // Copied before the search below overwrites both positions, so that a cancel can bring back
    // those of the previous run.
    const SpcDeconvolution kept = w;
    w.edited = 0;
    const SpcPeakSearch found = vurFindDeconvolutionPositions(src);
    // Editing starts with the peak, matching the 0 just put into "edited".
    w.current = w.peak;
    // The zoom width is 20 x units expressed in channels, but not below 20 channels: a step of
    // 0.05 gives 400, while a step of 2 gives 10 and is raised to 20.
    LONG width = matRoundD(20.0 / src.header.xStep);
    if (width < 20) width = 20;
    INT_PTR answer = 0;
    {
        // The zoom lasts as long as this block, so it has ended before the result is calculated.
        CSpcPeakZoom zoom(s, static_cast<LONG>(found.peak), static_cast<LONG>(found.minimum), width);
        sd::CDeconvDlg dialog(src);
        // The position being edited follows the field; the loop stores it first.
        answer = vurRunPositionDialog(src, w.current, 1308, [&] {
            (w.edited ? w.minimum : w.peak) = w.current;
            return dialog.DoModal();
        });
        if (answer == IDCANCEL) {
            w.peak = kept.peak;
            w.minimum = kept.minimum;
            w.width = kept.width;
            w.method = kept.method;
        }
    }
    if (answer != IDOK) return 0;
    // The dialog's method 1, the one with the iterations field enabled, becomes mode 2; method 0
    // becomes mode 1.
    return vurDeconvolveInto(s, d, w.method == 1 ? 2 : 1);
}

LRESULT vurCmdDeconvolution(tagHOSACMD* command) {
    if (vurIsStateQuery(command)) return vurSourceStateAnswer(true);
    return vurDeconvolution(0, 0) ? 1 : 0;
}
