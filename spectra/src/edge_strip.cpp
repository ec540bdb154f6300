// Edge stripping: a background model fitted over a window of x positions
// is taken away from the spectrum; the dialog shows the fitted curve live.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>
#include <vector>

#include "commands.h"
#include "graph_tools.h"
#include "helpers.h"
#include "module.h"
#include "position_dialog.h"
#include "processing.h"
#include "slots.h"
#include "spc_dialog.h"
#include "spectra/spectra.h"
#include "zylgal/requests.h"
#include "zylmath/zylmath.h"
#include "zylutil/numeric_fields.h"

namespace spectra_edge_strip {

WORD g_model = 1;        // 0 linear, 1 power law, 2 exponential
// Both borders are x values, not channels, and persist between runs. The dialog edits them in
// place, so a cancelled run has to be undone with restorePositions.
double g_upper = 0.0;
double g_lower = 0.0;

// The library counts the models the other way round: 0, 1, 2 become modes 3, 2, 1. Anything larger
// gives 0.
DWORD modeOf(WORD model) { return model <= 2 ? 3u - model : 0u; }
// The inverse of modeOf; a mode other than 1, 2 or 3 falls back to the power law.
WORD modelOf(DWORD mode) { return mode == 1 ? 2 : mode == 3 ? 0 : 1; }

// prepareAndRun fills the public fields before DoModal. Each change of model or border then passes
// through liveUpdate, which fits again, shows the coefficients and redraws the curve.
class CEdgeStripDlg : public CSpcDialog {
public:
    CEdgeStripDlg() : CSpcDialog(10017, 7009, 31019) {}
    // A working copy; g_model takes it over only on OK.
    WORD model = 1;
    double xLow = 0, xHigh = 0, xStep = 1;
    double a = 1.0, b = 0.0;
    DWORD points = 0;
    // Belongs to Run and must hold at least points values. After each fit it contains the stripped
    // spectrum of the displayed channels.
    double* scratch = nullptr;
    const double* firstValue = nullptr;
    const tagSPCSLOT* slot = nullptr;
    // Nonzero only while vurPickPosition runs, so that WindowProc knows whether there is a pick to
    // abort.
    DWORD picking = 0;
    // The code of the latest fit, 0 for success. prepareAndRun reads it after the dialog closes.
    WORD lastCode = 0;

    // The fit over the displayed channels into the scratch block.
    WORD compute() {
        const LONG first = slot->first;
        // The library counts from the first value passed, so the borders are made relative: with
        // first 100, a border at channel 130 becomes 30.
        const LONG lower = vurXToChannel(slot->header, g_lower) - first;
        const LONG upper = vurXToChannel(slot->header, g_upper) - first;
        lastCode = matEdgeStripping(firstValue, scratch, nullptr, points, lower, upper, xLow, xStep, &a, &b,
                                    modeOf(model));
        return lastCode;
    }
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        for (UINT id : {3600u, 3601u, 3602u})
            ::SendDlgItemMessage(m_hWnd, 1412, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(vurLoadString(id)));
        ::SendDlgItemMessage(m_hWnd, 1412, CB_SETCURSEL, model, 0);
        modelTexts();
        showCoefficients();
        // Five percent of the range in whole channels, but at least one: a range of 200 with step
        // 0.5 gives 10, a range of 4 gives 0.2 and is raised to 0.5.
        const double page = std::max(xStep, matRoundD((xHigh - xLow) * 0.05 / xStep) * xStep);
        for (auto [id, value] : {std::pair{1404, &g_upper}, std::pair{1401, &g_lower}}) {
            HWND field = ::GetDlgItem(m_hWnd, id);
            // The field works directly on the global border, within the displayed range.
            nedInit(field, value, xLow, xHigh);
            nedSetPropDouble(field, NED_PROP_INCREMENT, xStep);
            nedSetPropDouble(field, NED_PROP_PAGE, page);
        }
        SetDlgItemText(1403, slot->header.xUnit);
        SetDlgItemText(1406, slot->header.xUnit);
        RestoreData();
        return TRUE;
    }

private:
    void modelTexts() {
        ::ShowWindow(::GetDlgItem(m_hWnd, 1409), model == 0 ? SW_SHOW : SW_HIDE);
        ::ShowWindow(::GetDlgItem(m_hWnd, 1410), model != 0 ? SW_SHOW : SW_HIDE);
        ::ShowWindow(::GetDlgItem(m_hWnd, 1411), model == 2 ? SW_SHOW : SW_HIDE);
        // These texts follow the field of a, so the choice of field for b in showCoefficients must
        // match the model.
        SetDlgItemText(1408, model == 0 ? "* X +" : model == 1 ? "* X" : "* e");
    }
    void showCoefficients() {
        char text[40];
        std::snprintf(text, sizeof text, "%.4g", a);
        SetDlgItemText(1400, text);
        std::snprintf(text, sizeof text, "%.4g", b);
        SetDlgItemText(model == 0 ? 1409 : 1410, text);
    }
    void liveUpdate() {
        const WORD code = compute();
        HWND error = ::GetDlgItem(m_hWnd, 1407);
        // The error texts follow the codes: code 2 shows string 3502.
        if (code) ::SetWindowText(error, vurLoadString(3500 + code));
        ::ShowWindow(error, code ? SW_SHOW : SW_HIDE);
        showCoefficients();
        vurSetWorkBand(model, a, b, g_lower, 1, g_upper, 1);
        vurInvalidateGraph(0);
    }
    void pick(bool upper) {
        vurParkWindow(m_hWnd, 0);
        vurSetWorkBand(model, a, b, g_lower, upper ? 1 : 0, g_upper, upper ? 0 : 1);
        vurInvalidateGraph(0);
        // Keeps the picked border two steps from the other one: with the lower border at 100 and
        // step 0.5, the upper one is limited at 101.
        const LONG limit = vurXToLogX(*slot, upper ? g_lower + 2 * xStep : g_upper - 2 * xStep);
        vurXToLogX(*slot, upper ? g_upper : g_lower);
        picking = 1;
        vurPickPosition(1, limit, upper ? &g_upper : &g_lower);
        picking = 0;
        vurParkWindow(m_hWnd, 5);
        // The pick changed the variable behind the field's back, so the field has to be shown anew
        // before the fit.
        Redisplay(upper ? 1404 : 1401);
        liveUpdate();
    }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        const int id = LOWORD(wParam);
        const int code = HIWORD(wParam);
        if (id == 1405 || id == 1402) {
            pick(id == 1405);
            return TRUE;
        }
        if (id == 1412 && code == CBN_SELCHANGE) {
            // The list position is the model number, because the strings were added in model
            // order.
            model = static_cast<WORD>(::SendDlgItemMessage(m_hWnd, 1412, CB_GETCURSEL, 0, 0));
            modelTexts();
            liveUpdate();
            return TRUE;
        }
        return CSpcDialog::OnCommand(wParam, lParam);
    }
    void OnFieldChanged(int id, bool taken) override {
        if ((id != 1401 && id != 1404) || !taken) return;
        // The borders must stay more than one step apart. The edited one gives way, to a distance
        // of two: with upper 50 and step 1, a lower border of 49.5 becomes 48.
        if (id == 1401 && !(g_lower < g_upper - xStep)) {
            g_lower = g_upper - 2 * xStep;
            Redisplay(1401);
        }
        if (id == 1404 && !(g_upper > g_lower + xStep)) {
            g_upper = g_lower + 2 * xStep;
            Redisplay(1404);
        }
        liveUpdate();
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // The application losing activation aborts a running pick.
        if (message == WM_ACTIVATEAPP && !wParam && picking) spectra::module().pickAbort = 1;
        return CSpcDialog::WindowProc(message, wParam, lParam);
    }
    void OnOK() override {
        g_model = model;
        CSpcDialog::OnOK();
    }
};

// What the command and the export share: the source prepared, the dialog
// run. The dialog's result, 0 after a refusal; the scratch block and the
// dialog stay with the caller.
struct Run {
    WORD source = 0;
    DWORD offset = 0;     // the first channel worked on without the displayed-range flag
    DWORD count = 0;      // the channels worked on
    // The dialog holds a pointer into this vector, so it must not be resized while the dialog is
    // in use.
    std::vector<double> scratch;
    CEdgeStripDlg dialog;
    WORD failed = 0;      // the live computation's code when it failed
    double keptLower = 0, keptUpper = 0;
};

// The command passes a destination to be checked; the export passes none and supplies its own
// starting borders. Nothing is written to the destination here.
INT_PTR prepareAndRun(Run& run, bool command, WORD* dest, const double* lower, const double* upper) {
    const WORD s = vurRoleSlot(TBROLE_SRC);
    if (s == 0) return 0;
    tagSPCSLOT& src = *vurSlot(s - 1);
    if (src.logMode != 0) {
        vurWarning(nullptr, 3014, MB_OK | MB_ICONSTOP);
        return 0;
    }
    if (command) {
        *dest = vurRoleSlot(TBROLE_DEST);
        if (*dest == 0) return 0;
        if (vurIsProtected(*dest)) {
            vurProtectedWarning(nullptr, *dest);
            return 0;
        }
        if (s == *dest) {
            vurWarning(nullptr, 3008, MB_OK | MB_ICONSTOP);
            return 0;
        }
    }
    if (!src.inUse || src.values.empty()) {
        OutOfMemoryError();
        return 0;
    }
    vurShowSourceForPicking(s);
    const double step = src.header.xStep;
    // Channels below one step are taken out of the display, because a power law with a negative
    // exponent has no finite value at x = 0.
    if (vurChannelToX(src.header, src.first) < step) {
        // Stopping at last - 1 keeps at least two channels on display.
        src.first = std::min(vurXToChannel(src.header, step), src.last - 1);
        src.count = static_cast<DWORD>(src.last - src.first + 1);
        vurInvalidateGraph(16);
    }
    run.source = s;
    // The same limit for the whole spectrum: with xStart -10 and step 0.5, x = 0.5 is channel 21,
    // so 21 channels are skipped.
    run.offset = src.header.xStart < step ? static_cast<DWORD>(std::max<LONG>(0, vurXToChannel(src.header, step))) : 0;
    run.count = src.useDisplayed && command ? src.count : src.header.channels - run.offset;
    try {
        // The live fit writes src.count values whatever the final result covers, so the block
        // takes the larger of the two counts.
        run.scratch.assign(std::max(run.count, src.count), 0.0);
    } catch (const std::bad_alloc&) {
        OutOfMemoryError();
        return 0;
    }
    CEdgeStripDlg& d = run.dialog;
    d.xLow = vurChannelToX(src.header, src.first);
    d.xHigh = vurChannelToX(src.header, src.last);
    run.keptLower = g_lower;
    run.keptUpper = g_upper;
    if (lower) g_lower = *lower;
    if (upper) g_upper = *upper;
    // Checked before the lower border, which is then compared with it. An upper border outside the
    // displayed range moves to its middle; the negated comparisons also catch a NaN.
    if (!(g_upper > d.xLow) || !(g_upper < d.xHigh)) g_upper = d.xLow + (d.xHigh - d.xLow) * 0.5;
    if (g_lower < d.xLow || !(g_lower < g_upper)) g_lower = d.xLow;
    d.model = g_model;
    d.xStep = step;
    d.points = src.count;
    d.scratch = run.scratch.data();
    d.firstValue = src.values.data() + src.first;
    d.slot = &src;
    vurPickModeFlag() = 1;
    INT_PTR answer = 0;
    // A first fit that fails ends the run before the dialog appears.
    if (const WORD code = d.compute()) {
        run.failed = code;
    } else {
        vurSetWorkBand(d.model, d.a, d.b, g_lower, 1, g_upper, 1);
        vurInvalidateGraph(0);
        answer = d.DoModal();
        if (d.lastCode) run.failed = d.lastCode;
    }
    vurPickModeFlag() = 0;
    vurSetWorkBand(-1, 0, 0, 0, 0, 0, 0);
    vurInvalidateGraph(0);
    // Once the dialog was open it showed the error itself, so only a run without a dialog needs
    // the warning.
    if (run.failed && answer == 0) vurMathErrorWarning(nullptr, run.failed);
    return answer;
}

void restorePositions(const Run& run) {
    g_lower = run.keptLower;
    g_upper = run.keptUpper;
}

}  // namespace spectra_edge_strip

LRESULT vurCmdEdgeStripping(tagHOSACMD* command) {
    namespace es = spectra_edge_strip;
    if (vurIsStateQuery(command)) return vurSourceStateAnswer(true);
    spectra::ResourceScope resources;
    vurActivateFrame();
    es::Run run;
    WORD d = 0;
    const INT_PTR answer = es::prepareAndRun(run, true, &d, nullptr, nullptr);
    if (answer != IDOK || run.failed) {
        // An early refusal answers 0 before the kept borders are filled; restoring then would
        // overwrite the globals with zeros.
        if (answer != 0) es::restorePositions(run);
        // IDOK has the value 1, which this command uses for success, so a failed fit confirmed
        // with OK must become 0. A cancel passes through as it is.
        return answer == IDOK ? 0 : answer;
    }
    const WORD s = run.source;
    const tagSPCSLOT& src = *vurSlot(s - 1);
    tagSPCSLOT& dest = *vurSlot(d - 1);
    if (!vurPrepareDest(dest, run.count)) {
        es::restorePositions(run);
        return 0;
    }
    if (src.useDisplayed) {
        // The last live fit covered exactly these channels with the confirmed settings, so its
        // result is copied instead of computed again.
        std::copy_n(run.scratch.data(), run.count, dest.values.data());
    } else {
        double a = 0, b = 0;
        // The live fit saw only the displayed channels; here it is repeated from run.offset on,
        // with the borders counted from that channel.
        const WORD code = matEdgeStripping(src.values.data() + run.offset, dest.values.data(), nullptr, run.count,
                                           vurXToChannel(src.header, es::g_lower) - static_cast<LONG>(run.offset),
                                           vurXToChannel(src.header, es::g_upper) - static_cast<LONG>(run.offset),
                                           vurChannelToX(src.header, static_cast<LONG>(run.offset)), src.header.xStep,
                                           &a, &b, es::modeOf(es::g_model));
        if (vurMathFailed(code, dest)) {
            es::restorePositions(run);
            return 0;
        }
    }
    SpcResult r;
    r.channels = run.count;
    if (src.useDisplayed) {
        r.xStart = run.dialog.xLow;
        r.xEnd = run.dialog.xHigh;
        r.ticksOnly = true;
    } else {
        r.xStart = vurChannelToX(src.header, static_cast<LONG>(run.offset));
        r.xEnd = src.header.xEnd;
    }
    vurBuildResult(d, s, r);
    if (!src.useDisplayed) {
        // The result shows what the source showed.
        const LONG first = vurXToChannel(dest.header, vurChannelToX(src.header, std::max<LONG>(src.first, run.offset)));
        // The result starts run.offset channels later than the source, so the range is carried
        // over by x, not by channel number.
        const LONG last = vurXToChannel(dest.header, vurChannelToX(src.header, src.last));
        dest.first = std::max<LONG>(0, first);
        dest.last = std::min<LONG>(static_cast<LONG>(run.count) - 1, last);
        dest.count = static_cast<DWORD>(std::max<LONG>(1, dest.last - dest.first + 1));
        dest.logMode = src.logMode;
        vurAutoScaleY(&dest);
    }
    return 1;
}

// Takes starting values through the pointers and returns the confirmed ones the same way, with
// mode in the library's numbering. The coefficients come from the fit over the displayed channels.
// On 0 the caller's variables are unchanged.
DWORD vurDefineEdgeStripPara(double* lower, double* upper, DWORD* mode, double* a, double* b) {
    namespace es = spectra_edge_strip;
    if (!lower || !upper || !mode || !a || !b) return 0;
    spectra::ResourceScope resources;
    vurActivateFrame();
    es::g_model = es::modelOf(*mode);
    es::Run run;
    const INT_PTR answer = es::prepareAndRun(run, false, nullptr, lower, upper);
    if (answer != IDOK || run.failed) {
        es::restorePositions(run);
        return 0;
    }
    *mode = es::modeOf(es::g_model);
    *lower = es::g_lower;
    *upper = es::g_upper;
    *a = run.dialog.a;
    *b = run.dialog.b;
    return 1;
}
