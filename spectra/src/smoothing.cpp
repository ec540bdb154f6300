// Smoothing, derivatives and the rank filter: one worker over the
// mathematics library's filters, the parameter dialogs, and the kept
// parameters (the window widths of the mean filters in x units, so that
// they mean the same extent on spectra of another x step).
#include <algorithm>
#include <cmath>

#include "commands.h"
#include "helpers.h"
#include "module.h"
#include "processing.h"
#include "slots.h"
#include "spc_dialog.h"
#include "zylgal/requests.h"
#include "zylmath/zylmath.h"
#include "zylutil/numeric_fields.h"

namespace spectra_smoothing {

// The single instance g_kept is what runFilter reads. vurSmoothDialog writes it back after OK,
// while the rank dialog edits rankWidth and rank in place.
struct Kept {
    WORD sgK = 1;          // method 1
    WORD splineK = 3;      // method 2
    double envelopeX = 15.0;  // method 3, x units
    WORD envelopeJ = 1;
    double meanX = 15.0;   // method 4, x units
    WORD derivK = 3;       // methods 5 and 6
    DWORD derivC = 0;
    WORD rankWidth = 9;    // method 11
    WORD rank = 5;
    DWORD median = 0;
};
Kept g_kept;

// Dialog template, caption string, help id and the limits of field 800. channelWidth clamps to the
// same limits, so a converted width is one the field accepts.
struct MethodInfo {
    UINT dialog;
    UINT caption;
    DWORD help;
    WORD minimum;
    WORD maximum;
};

MethodInfo methodInfo(WORD method) {
    switch (method) {
    case 1: return {10008, 1400, 31030, 1, 5};
    case 2: return {10011, 1401, 31027, 2, 6};
    case 3: return {10009, 1402, 31028, 2, 500};
    case 4: return {10008, 1403, 31029, 2, 99};
    case 5: return {10010, 1404, 31017, 1, 5};
    default: return {10010, 1405, 31018, 1, 5};
    }
}

// The checks before the dialog and before the filter, and the state query in vurCmdSmooth, all use
// this answer, so they agree on which sources a method takes.
bool needsOrdinary(WORD method) { return method == 4 || (method >= 7 && method <= 10); }

// A width in channels from a kept x width, kept within the dialog's limits
// and the series (a step far from the one the width was chosen on would
// otherwise give 0, more than the series or more than a word holds).
WORD channelWidth(double xWidth, double step, WORD method, DWORD n) {
    const MethodInfo info = methodInfo(method);
    // A kept 15.0 at step 0.5 gives 30 channels; at step 0.1 it gives 150, which method 4 cuts to
    // 99 below. A step of 0 or less takes the minimum.
    const double raw = step > 0 ? std::round(xWidth / step) : info.minimum;
    // The finite test has to come before the clamp: NaN would pass through std::clamp, and
    // converting it to WORD is undefined.
    double w = std::clamp(std::isfinite(raw) ? raw : info.minimum, double(info.minimum), double(info.maximum));
    // A series of 20 channels cuts a width of 30 to 20. The cut is skipped when n is below the
    // minimum, so the result does not fall under the dialog's lower limit.
    if (n >= info.minimum) w = std::min(w, double(n));
    return static_cast<WORD>(w);
}

// Working values of the parameter dialogs.
struct Working {
    WORD parameter = 0;
    WORD second = 0;
    WORD method = 1;
    double step = 1;
    std::string unit;
    DWORD check = 0;
};
// The numeric fields are bound to addresses inside this object, so it has to outlive the dialog.
// Changes reach g_kept when vurSmoothDialog copies them after OK; any other answer drops them.
Working g_work;

class CSmoothDlg : public CSpcDialog {
public:
    explicit CSmoothDlg(const MethodInfo& info) : CSpcDialog(info.dialog, 7012, info.help) {}

    // The fields are bound and given their limits first, and RestoreData comes last, as the base
    // class asks.
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        const MethodInfo info = methodInfo(g_work.method);
        if (g_work.method == 5 || g_work.method == 6) CheckDlgButton(802, g_work.check ? BST_CHECKED : BST_UNCHECKED);
        SetWindowText(vurLoadString(info.caption));
        HWND field = ::GetDlgItem(m_hWnd, 800);
        nedInit(field, &g_work.parameter, info.minimum, info.maximum);
        nedSetPropDouble(field, NED_PROP_INCREMENT, 1.0);
        // Method 2 has no width in x units to show; OnFieldChanged makes the same exception.
        if (g_work.method != 2) {
            showWidth();
            SetDlgItemText(804, g_work.unit.c_str());
        }
        if (g_work.method == 3) {
            HWND second = ::GetDlgItem(m_hWnd, 801);
            nedInit(second, &g_work.second, 1, 11);
            nedSetPropDouble(second, NED_PROP_INCREMENT, 1.0);
        }
        RestoreData();
        return TRUE;
    }
    void showWidth() { vurSetDlgItemNumber(m_hWnd, 803, vurFilterWidthX(g_work.method, g_work.parameter), 2); }
    // The base class calls this after nedUpdate has put the typed text into g_work.parameter, so
    // the width shown belongs to the new value.
    void OnFieldChanged(int id, bool taken) override {
        if (id == 800 && taken && g_work.method != 2) showWidth();
    }
    // The check box has no bound variable, so its state is fetched here before the base class
    // closes the dialog.
    void OnOK() override {
        if (g_work.method == 5 || g_work.method == 6) g_work.check = IsDlgButtonChecked(802) ? 1 : 0;
        CSpcDialog::OnOK();
    }
};

// Width and rank are bound straight to g_kept, so vurRankFilter saves both beforehand and puts
// them back unless the answer is OK. The median flag is a working copy that OnOK hands over.
class CRankDlg : public CSpcDialog {
public:
    CRankDlg() : CSpcDialog(10025, 7013, 31055) {}
    DWORD median = 0;

    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        median = g_kept.median;
        CheckDlgButton(805, median ? BST_CHECKED : BST_UNCHECKED);
        HWND width = ::GetDlgItem(m_hWnd, 800);
        nedInit(width, &g_kept.rankWidth, 3, 21);
        // Steps of 2 from an odd width such as 9 stay on odd widths, which have a middle rank.
        nedSetPropDouble(width, NED_PROP_INCREMENT, 2.0);
        HWND rank = ::GetDlgItem(m_hWnd, 806);
        nedInit(rank, &g_kept.rank, 1, 21);
        nedSetPropPtr(rank, NED_PROP_MAXIMUM_FROM, &g_kept.rankWidth);  // the rank's upper limit follows the width
        nedSetPropDouble(rank, NED_PROP_INCREMENT, 1.0);
        showWidth();
        SetDlgItemText(804, g_work.unit.c_str());
        RestoreData();
        return TRUE;
    }
    void showRank() { nedUpdate(::GetDlgItem(m_hWnd, 806)); }
    void showWidth() { vurSetDlgItemNumber(m_hWnd, 803, g_kept.rankWidth * g_work.step, 2); }
    // With the median box on, the rank moves to the middle: width 11 gives (11 + 1) / 2 = 6.
    // Otherwise the rank is just cut to the width, so rank 9 becomes 7 at width 7. The new rank is
    // set before showRank displays it.
    void widthChanged() {
        showWidth();
        if (median)
            g_kept.rank = static_cast<WORD>((g_kept.rankWidth + 1) / 2);
        else if (g_kept.rank > g_kept.rankWidth)
            g_kept.rank = g_kept.rankWidth;
        showRank();
    }
    void OnFieldChanged(int id, bool taken) override {
        if (id == 800 && taken) widthChanged();
        // At width 9 a typed rank of 4 clears the median box, while 5 keeps it. The comparison
        // also keeps the box checked when showRank's own update comes back as a change.
        if (id == 806 && taken && median && g_kept.rank != (g_kept.rankWidth + 1) / 2) {
            median = 0;
            CheckDlgButton(805, BST_UNCHECKED);
        }
    }
    // Checking the box moves the rank to the middle at once; unchecking it leaves the rank where
    // it is.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        const int id = LOWORD(wParam);
        if (id == 805 && HIWORD(wParam) == BN_CLICKED) {
            median = IsDlgButtonChecked(805) ? 1 : 0;
            if (median) {
                g_kept.rank = static_cast<WORD>((g_kept.rankWidth + 1) / 2);
                showRank();
            }
            return TRUE;
        }
        return CSpcDialog::OnCommand(wParam, lParam);
    }
    void OnOK() override {
        g_kept.median = median;
        CSpcDialog::OnOK();
    }
};

// Src's step and unit for the width shown in the dialogs.
void takeSource(const tagSPCSLOT& s) {
    // This has to run before a dialog opens, because the widths shown are computed from
    // g_work.step.
    g_work.step = s.header.xStep;
    g_work.unit = s.header.xUnit;
}

// Returns the library's code, 0 for success. The x widths are converted here for the step of the
// spectrum being filtered, so they suit it even if no dialog was shown for it.
WORD runFilter(WORD method, const double* p, DWORD n, double* q, double step) {
    const Kept& k = g_kept;
    switch (method) {
    case 1: return matSavitzkyGolay(p, n, q, k.sgK, 0, 0);
    case 2: return matBSpline(p, n, q, n, k.splineK);
    case 3: return matMeanEnvelope(p, n, q, k.envelopeJ, channelWidth(k.envelopeX, step, 3, n));
    case 4: return matMeanValue(p, n, q, channelWidth(k.meanX, step, 4, n));
    case 5:
    case 6: {
        const WORD code = matSavitzkyGolay(p, n, q, k.derivK, method == 5 ? 1 : 2, k.derivC);
        if (code == 0) {
            // The library's derivative is per channel; dividing turns it into one per x unit. At
            // step 0.5 a first derivative is divided by 0.5 and a second one by 0.25. A failed
            // call leaves q unscaled.
            const double divisor = method == 5 ? step : step * step;
            for (DWORD i = 0; i < n; ++i) q[i] /= divisor;
        }
        return code;
    }
    case 11: return matRank(p, n, q, n, 0, k.rankWidth, k.rank);
    // Methods 7 to 10 become the FFT filter's variants 1 to 4.
    default: return matFFTSmooth(p, n, q, static_cast<WORD>(method - 6));
    }
}

}  // namespace spectra_smoothing

double vurFilterWidthX(WORD method, WORD k) {
    const double step = spectra_smoothing::g_work.step;
    if (method == 1 || method == 5 || method == 6) return (2.0 * k + 3.0) * step;
    return k * step;
}

// Asks for the parameters and keeps them, but filters nothing; vurSmooth does that afterwards.
// Returns 0 when the method or source is refused, otherwise the dialog's answer.
INT_PTR vurSmoothDialog(WORD method) {
    namespace ss = spectra_smoothing;
    if (method < 1 || method > 6) return 0;
    WORD s = 0, d = 0;
    if (!vurCheckOneSource(ss::needsOrdinary(method), s, d, true)) return 0;
    const tagSPCSLOT& src = *vurSlot(s - 1);
    ss::takeSource(src);
    ss::g_work.method = method;
    ss::Kept& k = ss::g_kept;
    const DWORD n = vurOperandRange(src).count;
    switch (method) {
    case 1: ss::g_work.parameter = k.sgK; break;
    case 2: ss::g_work.parameter = k.splineK; break;
    case 3:
        ss::g_work.parameter = ss::channelWidth(k.envelopeX, src.header.xStep, 3, n);
        ss::g_work.second = k.envelopeJ;
        break;
    case 4: ss::g_work.parameter = ss::channelWidth(k.meanX, src.header.xStep, 4, n); break;
    default:
        ss::g_work.parameter = k.derivK;
        ss::g_work.check = k.derivC;
        break;
    }
    spectra::ResourceScope resources;
    ss::CSmoothDlg dialog(ss::methodInfo(method));
    const INT_PTR answer = dialog.DoModal();
    if (answer != IDOK) return answer;
    switch (method) {
    case 1: k.sgK = ss::g_work.parameter; break;
    case 2: k.splineK = ss::g_work.parameter; break;
    case 3:
        // Back to x units: 30 channels at step 0.5 are kept as 15.0, which becomes 15 channels on
        // a spectrum with step 1.
        k.envelopeX = ss::g_work.parameter * src.header.xStep;
        k.envelopeJ = ss::g_work.second;
        break;
    case 4: k.meanX = ss::g_work.parameter * src.header.xStep; break;
    default:
        k.derivK = ss::g_work.parameter;
        k.derivC = ss::g_work.check;
        break;
    }
    return answer;
}

// Runs a filter with the kept parameters and without asking. Source, range and destination are
// settled before the filter, and the result is built after it succeeds.
BOOL vurSmooth(WORD method) {
    namespace ss = spectra_smoothing;
    if (method < 1 || method > 11) return FALSE;
    WORD s = 0, d = 0;
    if (!vurCheckOneSource(ss::needsOrdinary(method), s, d)) return FALSE;
    const tagSPCSLOT& src = *vurSlot(s - 1);
    tagSPCSLOT& dest = *vurSlot(d - 1);
    const SpcRange range = vurOperandRange(src);
    if (!vurPrepareDest(dest, range.count)) return FALSE;
    HCURSOR previous = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    // Input starts at the first channel of the operand range, while output starts at channel 0 of
    // the destination, which was prepared for range.count values.
    const WORD code = ss::runFilter(method, src.values.data() + range.first, range.count, dest.values.data(),
                                    src.header.xStep);
    SetCursor(previous);
    if (vurMathFailed(code, dest)) return FALSE;
    SpcResult r = vurRangeResult(src, range);
    vurBuildResult(d, s, r);
    return TRUE;
}

LRESULT vurRankFilter(tagHOSACMD* command) {
    namespace ss = spectra_smoothing;
    if (vurIsStateQuery(command)) return vurSourceStateAnswer(false);
    WORD s = 0, d = 0;
    if (!vurCheckOneSource(false, s, d, true)) return 0;
    ss::takeSource(*vurSlot(s - 1));
    // The dialog writes into g_kept while the user types, so these copies are what Cancel returns
    // to.
    const WORD width = ss::g_kept.rankWidth, rank = ss::g_kept.rank;
    spectra::ResourceScope resources;
    ss::CRankDlg dialog;
    const INT_PTR answer = dialog.DoModal();
    if (answer != IDOK) {
        ss::g_kept.rankWidth = width;
        ss::g_kept.rank = rank;
        return answer;
    }
    return vurSmooth(11);
}

// Methods 1 to 6 ask for parameters first, and any answer but OK ends the command there. Higher
// methods run at once.
LRESULT vurCmdSmooth(tagHOSACMD* command, WORD method) {
    if (vurIsStateQuery(command))
        return vurSourceStateAnswer(spectra_smoothing::needsOrdinary(method));
    if (method <= 6) {
        const INT_PTR answer = vurSmoothDialog(method);
        if (answer != IDOK) return answer;
    }
    return vurSmooth(method);
}
