// Two-point x calibration: two channels get new x values; the axis becomes
// the straight line through them.
#include "commands.h"
#include "graph_tools.h"
#include "helpers.h"
#include "module.h"
#include "position_dialog.h"
#include "processing.h"
#include "slots.h"
#include "spc_dialog.h"
#include "zylutil/numeric_fields.h"

#include <initializer_list>

namespace spectra_two_point {

// Recalibrates the x axis from two reference channels and the values the user assigns to them.
// vurCalibrateTwoPoints adjusts the kept channels to the displayed range, runs CCalib2Dlg and, on
// OK, writes a copy with a new start and step. The dialog edits these variables directly, so they
// carry the choices through each round in which it closes for a pick on the graph and opens again.
// Inside the dialog a change to one field recomputes the limits of its partner.
LONG g_c1 = 0, g_c2 = -1;  // the reference channels, kept between runs
double g_e1 = 0, g_e2 = 0;  // their new x values

// The numeric fields keep pointers to some of these members as their values and limits, so the
// struct must live as long as the dialog's windows.
struct Limits {
    double x1, x2;           // present x of c1 and c2 (the fields' values)
    double xFirst, xLast;    // x(0), x(channels - 1)
    double below2, above1;   // x(c2 - 2), x(c1 + 2)
    double e2Less, e1More;   // e2 - 2s', e1 + 2s'
};

// Slope of the line through both points: channels 100 and 300 with new values 50 and 150 give 100
// / 200 = 0.5 per channel. Equal channels give 0 instead of a division by zero.
double newStep() { return g_c2 != g_c1 ? (g_e2 - g_e1) / double(g_c2 - g_c1) : 0.0; }

class CCalib2Dlg : public CSpcDialog {
public:
    explicit CCalib2Dlg(tagSPCSLOT& s) : CSpcDialog(10022, 7005, 31024, {1604, 1605}), s_(s) {}

    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        channelLimits();
        for (int id : {1602, 1603, 1608, 1609}) SetDlgItemText(id, s_.header.xUnit);
        bindFields();
        vurSetDlgItemNumber(m_hWnd, 1610, s_.header.xStep, 4);
        showStep();
        RestoreData();
        vurSetRangeMarker(1, g_c1, g_c2, 1);
        return TRUE;
    }

private:
    double x(LONG c) const { return vurChannelToX(s_.header, c); }
    // The margins keep the reference channels at least two apart: c1 may go up to c2 - 2, and c2
    // down to c1 + 2.
    void channelLimits() {
        l_.x1 = x(g_c1);
        l_.x2 = x(g_c2);
        l_.xFirst = x(0);
        l_.xLast = x(static_cast<LONG>(s_.header.channels) - 1);
        l_.below2 = x(g_c2 - 2);
        l_.above1 = x(g_c1 + 2);
    }
    // Keeps two steps between the new values. With 50, 150 and a step of 0.5, e1 may rise to 149
    // and e2 may fall to 51.
    void valueLimits() {
        l_.e2Less = g_e2 - 2 * newStep();
        l_.e1More = g_e1 + 2 * newStep();
    }
    // The limits that depend on the other field follow their variables.
    void bindFields() {
        valueLimits();
        // While guard_ is set, OnFieldChanged ignores notifications, so filling the fields is not
        // taken for user input.
        guard_ = true;
        HWND f1 = ::GetDlgItem(m_hWnd, 1600), f2 = ::GetDlgItem(m_hWnd, 1601);
        nedInit(f1, &l_.x1, l_.xFirst, l_.below2);
        nedInit(f2, &l_.x2, l_.above1, l_.xLast);
        nedSetPropPtr(f1, NED_PROP_MAXIMUM_FROM, &l_.below2);
        nedSetPropPtr(f2, NED_PROP_MINIMUM_FROM, &l_.above1);
        nedSetPropDouble(f1, NED_PROP_INCREMENT, s_.header.xStep);
        nedSetPropDouble(f2, NED_PROP_INCREMENT, s_.header.xStep);
        HWND e1 = ::GetDlgItem(m_hWnd, 1606), e2 = ::GetDlgItem(m_hWnd, 1607);
        nedInit(e1, &g_e1, -1e10, l_.e2Less);
        nedInit(e2, &g_e2, l_.e1More, 1e10);
        nedSetPropPtr(e1, NED_PROP_MAXIMUM_FROM, &l_.e2Less);
        nedSetPropPtr(e2, NED_PROP_MINIMUM_FROM, &l_.e1More);
        for (HWND e : {e1, e2}) {
            nedSetPropDouble(e, NED_PROP_INCREMENT, 1.0);
            nedSetPropWord(e, NED_PROP_DIGITS, 10);
        }
        guard_ = false;
    }
    // Shows the variables again (their limits follow by themselves).
    void showFields(std::initializer_list<int> ids) {
        guard_ = true;
        for (int id : ids) nedUpdate(::GetDlgItem(m_hWnd, id));
        guard_ = false;
    }
    void showStep() { vurSetDlgItemNumber(m_hWnd, 1611, newStep(), 4); }
    // Recomputing the limits also rewrites x1 and x2 from whole channels, so a typed x snaps to
    // its channel's value when the fields are shown again. The new values e1 and e2 stay, so the
    // step changes.
    void channelsChanged() {
        channelLimits();
        valueLimits();
        showFields({1600, 1601});
        showStep();
        vurSetRangeMarker(1, g_c1, g_c2, 1);
    }
    void OnFieldChanged(int id, bool taken) override {
        if (guard_ || !taken) return;
        if (id == 1600) {
            // Button 1604 leads to the pick of c1 on the graph, so it is enabled only while c1 is
            // not left of the displayed range. Button 1605 does the same for c2 and the right
            // edge.
            g_c1 = vurXToChannel(s_.header, l_.x1);
            ::EnableWindow(::GetDlgItem(m_hWnd, 1604), g_c1 >= s_.first);
            channelsChanged();
        } else if (id == 1601) {
            g_c2 = vurXToChannel(s_.header, l_.x2);
            ::EnableWindow(::GetDlgItem(m_hWnd, 1605), g_c2 <= s_.last);
            channelsChanged();
        } else if (id == 1606 || id == 1607) {
            showStep();
            valueLimits();
            // Only the partner field is shown again, because its limit has just moved.
            showFields({id == 1606 ? 1607 : 1606});
        }
    }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        const int id = LOWORD(wParam);
        // 1612 takes the whole spectrum as reference channels, 1613 the displayed range.
        if (id == 1612 || id == 1613) {
            g_c1 = id == 1612 ? 0 : s_.first;
            g_c2 = id == 1612 ? static_cast<LONG>(s_.header.channels) - 1 : s_.last;
            ::EnableWindow(::GetDlgItem(m_hWnd, 1604), g_c1 >= s_.first);
            ::EnableWindow(::GetDlgItem(m_hWnd, 1605), g_c2 <= s_.last);
            channelsChanged();
            return TRUE;
        }
        return CSpcDialog::OnCommand(wParam, lParam);
    }

    tagSPCSLOT& s_;
    Limits l_{};
    bool guard_ = false;
};

}  // namespace spectra_two_point

LRESULT vurCalibrateTwoPoints(tagHOSACMD* command) {
    namespace tp = spectra_two_point;
    if (vurIsStateQuery(command)) return vurSourceStateAnswer(true);
    WORD s = 0, d = 0;
    if (!vurStartGraphCommand(s, d)) return 0;
    tagSPCSLOT& src = *vurSlot(s - 1);
    const LONG first = src.first, last = src.last;
    // Kept channels may not fit this spectrum. With 200 to 800 displayed and 100 and 150 kept, c1
    // becomes 200 and c2, now not above c1, becomes 800. The initial c2 of -1 is replaced the same
    // way.
    if (tp::g_c1 < first || tp::g_c1 >= last) tp::g_c1 = first;
    if (tp::g_c2 <= tp::g_c1 || tp::g_c2 > last) tp::g_c2 = last;
    // The new values start as the present x of both channels.
    tp::g_e1 = vurChannelToX(src.header, tp::g_c1);
    tp::g_e2 = vurChannelToX(src.header, tp::g_c2);
    INT_PTR answer = 0;
    {
        spectra::ResourceScope resources;
        tp::CCalib2Dlg dialog(src);
        // An answer of 1604 or 1605 closes the dialog for a pick that moves one channel within the
        // limit set by the other. Any other answer ends the loop.
        for (;;) {
            answer = dialog.DoModal();
            if (answer == 1604)
                vurPickRangeEdge(src, 0, &tp::g_c1, tp::g_c2, 1);
            else if (answer == 1605)
                vurPickRangeEdge(src, 1, &tp::g_c2, tp::g_c1, 1);
            else
                break;
        }
        // Reached on OK and cancel alike, so the marker set by the dialog does not outlast the
        // command.
        vurSetRangeMarker(0, 0, -1, 1);
    }
    if (answer != IDOK) return answer;
    const SpcRange range = vurOperandRange(src);
    const double step = tp::newStep();
    SpcResult r;
    r.xStep = step;
    // Follows the line back from c1 to the first copied channel. With c1 = 100, e1 = 50, step 0.5
    // and a range of 401 channels from 0, xStart is 50 - 100 * 0.5 = 0 and xEnd is 400 * 0.5 =
    // 200. The cast keeps the difference signed when c1 lies before the range.
    r.xStart = tp::g_e1 - double(tp::g_c1 - static_cast<LONG>(range.first)) * step;
    r.xEnd = r.xStart + (range.count - 1.0) * step;
    r.channels = range.count;
    r.extras = 3;
    r.refresh = true;
    return vurWriteRangeCopy(s, d, range, r);
}
