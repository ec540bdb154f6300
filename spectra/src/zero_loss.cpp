// Moving the x axis of a spectrum: the zero-loss calibration puts the
// strongest peak at x = 0, the x shift gives a chosen position a chosen x.
#include "commands.h"
#include "helpers.h"
#include "module.h"
#include "position_dialog.h"
#include "processing.h"
#include "slots.h"
#include "spc_dialog.h"
#include "zylgal/requests.h"
#include "zylmath/zylmath.h"
#include "zylutil/numeric_fields.h"

namespace spectra_zero_loss {

// Starts at -1, which fails the range check in vurShiftX and so makes the first call choose the
// middle of the view.
LONG g_referenceChannel = -1;  // the x shift's last confirmed reference
// The dialog's number field is bound to this variable by address, so it has to outlive the dialog.
double g_target = 0;           // the x value the reference shall take

// The position field works directly on vurMarkerPosition(), and the caller reads the result from
// there after IDOK. The slot is held by reference and must stay valid while the dialog runs.
class CZeroLossDlg : public CSpcDialog {
public:
    CZeroLossDlg(const tagSPCSLOT& s, double x0, double x1) : CSpcDialog(10021, 7003, 31023, {1501}), s_(s), x0_(x0), x1_(x1) {}
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        field_.bind(m_hWnd, 1500, s_, &vurMarkerPosition(), x0_, x1_);
        SetDlgItemText(1502, s_.header.xUnit);
        SetDlgItemText(1504, s_.header.xUnit);
        showWidth();
        RestoreData();
        return TRUE;
    }
    void showWidth() {
        vurSetDlgItemNumber(m_hWnd, 1503, vurHalfMaximumWidth(s_, vurXToChannel(s_.header, vurMarkerPosition())), 3);
    }
    void OnFieldChanged(int id, bool taken) override {
        // The width is worked out again when an entry was accepted and really moved the position.
        if (id == 1500 && taken && field_.changed()) showWidth();
    }

private:
    const tagSPCSLOT& s_;
    double x0_, x1_;
    CSpcPositionField field_;
};

// Has two inputs: field 1615 picks the reference position through the marker, field 1616 takes the
// x value it shall get. Both write to variables outside the dialog, from which vurShiftX computes
// the shift.
class CShiftDlg : public CSpcDialog {
public:
    CShiftDlg(const tagSPCSLOT& s, double x0, double x1) : CSpcDialog(10028, 7006, 31059, {1614}), s_(s), x0_(x0), x1_(x1) {}

    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        field_.bind(m_hWnd, 1615, s_, &vurMarkerPosition(), x0_, x1_);
        HWND target = ::GetDlgItem(m_hWnd, 1616);
        nedInit(target, &g_target, -1e10, 1e10);
        // One step of the field is one channel of the axis.
        nedSetPropDouble(target, NED_PROP_INCREMENT, s_.header.xStep);
        SetDlgItemText(1602, s_.header.xUnit);
        SetDlgItemText(1603, s_.header.xUnit);
        RestoreData();
        return TRUE;
    }
    void OnFieldChanged(int id, bool taken) override {
        LONG channel = 0;
        // Stored while the dialog is still open; after a successful write vurShiftX sets the
        // channel again from the marker.
        if (id == 1615 && taken && field_.changed(&channel)) g_referenceChannel = channel;
    }

private:
    const tagSPCSLOT& s_;
    double x0_, x1_;
    CSpcPositionField field_;
};

// A copy of the source's range on an axis moved to start at xStart.
BOOL writeShifted(WORD s, WORD d, const SpcRange& range, double xStart, double xEnd) {
    SpcResult r;
    r.xStart = xStart;
    r.xEnd = xEnd;
    r.channels = range.count;
    r.extras = 3;
    r.refresh = true;
    return vurWriteRangeCopy(s, d, range, r);
}

}  // namespace spectra_zero_loss

// Slot numbers count from 1, and 0 means the slot with the source or destination role. A number
// above the slot count becomes 0 and is left to vurCheckOperands, which has to run before the slot
// is dereferenced. Returns 0 when the operands are refused or the dialog is cancelled, otherwise
// the result of the write.
DWORD vurZeroLossCalibration(WORD source, WORD target) {
    namespace zl = spectra_zero_loss;
    vurActivateFrame();
    const WORD s = source ? (source <= vurSlotCount() ? source : 0) : vurRoleSlot(TBROLE_SRC);
    const WORD d = target ? (target <= vurSlotCount() ? target : 0) : vurRoleSlot(TBROLE_DEST);
    if (!vurCheckOperands(s, d, true)) return 0;
    tagSPCSLOT& src = *vurSlot(s - 1);
    vurShowSourceForPicking(s);
    const SpcRange range = vurOperandRange(src);
    // Ten x units expressed in channels, but at least 10 channels: a step of 0.5 gives 20, a step
    // of 2 gives 5 and is raised to 10.
    LONG w = matRoundD(10.0 / src.header.xStep);
    if (w < 10) w = 10;
    DWORD index = 0;
    vurArrayMax(src.values.data() + range.first, range.count, &index);
    // The index found counts from the start of the range: first 100 and index 37 make channel 137.
    const LONG p = static_cast<LONG>(range.first + index);
    INT_PTR answer = 0;
    {
        CSpcPeakZoom zoom(s, p, p, w);
        // Set before the dialog is built, because its position field starts from this value: the
        // strongest peak is the proposal.
        vurMarkerPosition() = vurChannelToX(src.header, p);
        spectra::ResourceScope resources;
        zl::CZeroLossDlg dialog(src, range.x0, range.x1);
        answer = vurRunPositionDialog(src, vurMarkerPosition(), 1501, [&] { return dialog.DoModal(); });
    }
    if (answer != IDOK) {
        vurInvalidateGraph(16);
        return 0;
    }
    const double z = vurMarkerPosition();
    // Taking the chosen position off both ends puts it at 0: a range of 100 to 300 with z = 120
    // becomes -20 to 180.
    return zl::writeShifted(s, d, range, range.x0 - z, range.x1 - z);
}

// The state query is answered first, so asking for the state opens no dialog. A cancelled and a
// failed calibration both give 2.
LRESULT vurCmdZeroLoss(tagHOSACMD* command) {
    if (vurIsStateQuery(command)) return vurSourceStateAnswer(false);
    return vurZeroLossCalibration(0, 0) ? 1 : 2;
}

LRESULT vurShiftX(tagHOSACMD* command) {
    namespace zl = spectra_zero_loss;
    if (vurIsStateQuery(command)) return vurSourceStateAnswer(true);
    WORD s = 0, d = 0;
    if (!vurStartGraphCommand(s, d)) return 0;
    tagSPCSLOT& src = *vurSlot(s - 1);
    // A remembered channel is reused only while it is in view. Otherwise the middle is taken: 100
    // to 299 gives 100 + 99 = 199.
    if (zl::g_referenceChannel < src.first || zl::g_referenceChannel >= src.last)
        zl::g_referenceChannel = src.first + (src.last - src.first) / 2;
    // Marker and target start at the same x, so confirming without a change shifts by 0.
    vurMarkerPosition() = zl::g_target = vurChannelToX(src.header, zl::g_referenceChannel);
    const double x0 = vurChannelToX(src.header, src.first), x1 = vurChannelToX(src.header, src.last);
    INT_PTR answer = 0;
    {
        spectra::ResourceScope resources;
        zl::CShiftDlg dialog(src, x0, x1);
        answer = vurRunPositionDialog(src, vurMarkerPosition(), 1614, [&] { return dialog.DoModal(); });
    }
    // Passes on the dialog's own code; IDCANCEL is 2, the value vurCmdZeroLoss gives for a
    // cancelled dialog.
    if (answer != IDOK) return answer;
    const SpcRange range = vurOperandRange(src);
    // A marker at 105 with target 100 gives a shift of 5, so an axis of 0 to 200 becomes -5 to 195
    // and the marked point lies at 100.
    const double shift = vurMarkerPosition() - zl::g_target;
    const double xStart = (src.useDisplayed ? x0 : src.header.xStart) - shift;
    const double xEnd = (src.useDisplayed ? x1 : src.header.xEnd) - shift;
    if (!zl::writeShifted(s, d, range, xStart, xEnd)) return 0;
    zl::g_referenceChannel = vurXToChannel(src.header, vurMarkerPosition());
    return 1;
}
