// Energy positions: command 7575 adds a factor marker where the user sets
// it in dialog 10037 or picks it on the graph; command 7576 edits, moves
// and deletes the markers in dialog 10038.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "graph_tools.h"
#include "helpers.h"
#include "hosa/commands.h"
#include "hosa/records.h"
#include "label_commands.h"
#include "markers.h"
#include "processing.h"
#include "slots.h"
#include "spc_dialog.h"
#include "zylgal/requests.h"
#include "zylutil/numeric_fields.h"

namespace {

// Control ids of the two dialogs. kPick is also the result with which the dialog closes to let the
// user pick on the graph.
constexpr int kList = 2400, kFactor = 2402, kFactorSpin = 2403, kX = 2408, kDelete = 2405, kDeleteAll = 2406,
              kPick = 2407, kXLabel = 2409, kUnit = 2410, kXSpin = 2411, kListLabel = 2401;

// The editing state; the channel survives between uses and is where the
// next new marker goes (none before the first use: the middle of the view).
LONG g_channel = -1;
// The number fields are bound to g_x and g_factor by address, so they already hold the new input
// when OnFieldChanged runs. Being global, they also carry the values over when the dialog is
// closed for a pick and opened again.
double g_x = 0;
double g_factor = 2;
// Index of the current marker in the slot's list, -1 for none. Sorting and deleting shift the
// list, so it has to be set again after either.
LONG g_index = -1;

// The line is placed at g_x, so g_x must be up to date before the call.
void showWorkLine(bool shown) {
    vurSetWorkBand(-1, 0, 0, g_x, shown ? 1 : 0, 0, 0);
    vurInvalidateGraph(0);
}

// The factors are compared exactly, which works because callers pass values copied from a marker.
// Of identical markers the first is found.
LONG indexOf(const tagSPCSLOT& s, LONG channel, double factor) {
    for (size_t i = 0; i < s.markers.size(); ++i)
        if (s.markers[i].channel == channel && s.markers[i].factor == factor) return static_cast<LONG>(i);
    return -1;
}

// Moves the current marker to the free channel nearest the x value, on the
// side it moves to.
void moveCurrentTo(tagSPCSLOT& s, double x) {
    // Needs a valid g_index; both callers check for a negative one first.
    tagSPCMARKER& m = s.markers[static_cast<size_t>(g_index)];
    const LONG wanted = vurXToChannel(s.header, x);
    LONG channel = x > m.x ? vurFreeChannelRight(s, wanted, g_index, m.channel)
                           : vurFreeChannelLeft(s, wanted, g_index, m.channel);
    // No free channel on that side: the marker stays where it is.
    if (channel < 0) channel = m.channel;
    m.channel = channel;
    // x is taken back from the channel, so the marker sits exactly on a channel's x and not on the
    // value typed or picked.
    m.x = vurChannelToX(s.header, channel);
    g_channel = channel;
    g_x = m.x;
    g_factor = m.factor;
}

// One class serves both dialogs, and changes go straight into the slot's markers. Undoing them on
// cancel is left to the commands, which keep a copy from before.
class CVurEnergyDlg : public CSpcDialog {
public:
    CVurEnergyDlg(tagSPCSLOT& slot, WORD id)
        : CSpcDialog(id, id == 10037 ? 7021 : 7022, id == 10037 ? 31082 : 31083, {kPick}), slot_(slot),
          editing_(id == 10038) {}

protected:
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        vurSortMarkers(slot_);
        fillList();
        showWorkLine(true);
        double low = vurChannelToX(slot_.header, slot_.first), high = vurChannelToX(slot_.header, slot_.last);
        // The x field is normally limited to the visible range. When editing a marker outside it,
        // the limits widen to the whole spectrum so that they include its x.
        if (editing_ && (g_x < low || g_x > high)) {
            low = slot_.header.xStart;
            high = vurChannelToX(slot_.header, static_cast<LONG>(slot_.header.channels) - 1);
        }
        HWND x = ::GetDlgItem(m_hWnd, kX), factor = ::GetDlgItem(m_hWnd, kFactor);
        initialising_ = true;  // the fields' first texts change nothing
        nedInit(x, &g_x, low, high);
        nedSetPropDouble(x, NED_PROP_INCREMENT, slot_.header.xStep);
        nedSetPropDouble(x, NED_PROP_PAGE, 0.05 * (high - low));
        nedInit(factor, &g_factor, 2, 1000000000);
        nedSetPropDouble(factor, NED_PROP_INCREMENT, 1);
        nedSetPropDouble(factor, NED_PROP_PAGE, 20);
        AttachSpin(kFactorSpin, kFactor);
        AttachSpin(kXSpin, kX);
        initialising_ = false;
        SetDlgItemText(kUnit, slot_.header.xUnit);
        shownFactor_ = g_factor;
        RestoreData();
        enable();
        return TRUE;
    }

    void OnFieldChanged(int id, bool taken) override {
        // Ignores input the field did not accept, the first texts set during initialisation, and
        // changes while no marker is current.
        if (!taken || initialising_ || g_index < 0) return;
        if (id == kFactor) {
            // The snap needs both the new factor and the one shown before it, so shownFactor_ has
            // to follow every change.
            g_factor = vurSnapFactor(g_factor, shownFactor_);
            shownFactor_ = g_factor;
            Redisplay(kFactor);
            slot_.markers[static_cast<size_t>(g_index)].factor = g_factor;
            if (editing_) fillList();
        } else if (id == kX) {
            moveCurrentTo(slot_, g_x);
            Redisplay(kX);
            if (editing_) {
                // A copy, not a reference: sorting rearranges the list, and the marker is then
                // found again by its channel and factor.
                const tagSPCMARKER current = slot_.markers[static_cast<size_t>(g_index)];
                vurSortMarkers(slot_);
                g_index = indexOf(slot_, current.channel, current.factor);
                fillList();
            }
            showWorkLine(true);
        }
    }

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        const int id = LOWORD(wParam);
        if (id == kList && HIWORD(wParam) == CBN_SELCHANGE) {
            // The list is filled in marker order, so its selection is the marker's index; no
            // selection gives CB_ERR, which is -1 as in g_index.
            g_index = static_cast<LONG>(::SendDlgItemMessage(m_hWnd, kList, CB_GETCURSEL, 0, 0));
            takeCurrent();
        } else if (id == kDelete && g_index >= 0) {
            slot_.markers.erase(slot_.markers.begin() + g_index);
            // The next marker moves up into the place. After deleting the last of three, index 2
            // becomes 1; after deleting the only one it becomes -1.
            g_index = std::min<LONG>(g_index, static_cast<LONG>(slot_.markers.size()) - 1);
            // The header's count is kept apart from the list and has to be set after each change
            // of its size.
            slot_.header.markerCount = static_cast<WORD>(slot_.markers.size());
            fillList();
            takeCurrent();
        } else if (id == kDeleteAll) {
            slot_.markers.clear();
            slot_.header.markerCount = 0;
            g_index = -1;
            fillList();
            takeCurrent();
        } else {
            return CSpcDialog::OnCommand(wParam, lParam);
        }
        return TRUE;
    }

    void OnOK() override {
        if (slot_.markers.size() > 1) {
            // The index may be -1, so it is raised to 0, which exists because there are at least
            // two markers.
            const tagSPCMARKER current = slot_.markers[static_cast<size_t>(std::max<LONG>(g_index, 0))];
            vurSortMarkers(slot_);
            g_index = indexOf(slot_, current.channel, current.factor);
            const auto same = std::count_if(slot_.markers.begin(), slot_.markers.end(),
                                            [&](const tagSPCMARKER& m) { return m.channel == current.channel; });
            // Two markers must not share a channel. The return skips the base OnOK, so the dialog
            // stays open for a correction.
            if (same > 1) {
                char place[80];
                std::snprintf(place, sizeof place, "%.1lf %s", current.x, slot_.header.xUnit);
                vurWarningText(m_hWnd, 3029, place, MB_OK | MB_ICONSTOP);
                return;
            }
        }
        CSpcDialog::OnOK();
    }

private:
    // Rebuilds the list after a change of markers. Setting the selection by message sends no
    // CBN_SELCHANGE, so this does not lead back into OnCommand; an index of -1 clears the
    // selection.
    void fillList() {
        HWND list = ::GetDlgItem(m_hWnd, kList);
        ::SendMessage(list, CB_RESETCONTENT, 0, 0);
        for (const tagSPCMARKER& m : slot_.markers) {
            char text[120];
            std::snprintf(text, sizeof text, vurLoadString(1514), m.factor, m.x, slot_.header.xUnit);
            ::SendMessage(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
        }
        ::SendMessage(list, CB_SETCURSEL, g_index, 0);
    }

    // The current marker into the fields and the work line, or none.
    void takeCurrent() {
        // With no current marker the fields keep their texts; the work line is hidden and the
        // controls are disabled below.
        if (g_index >= 0) {
            const tagSPCMARKER& m = slot_.markers[static_cast<size_t>(g_index)];
            g_channel = m.channel;
            g_x = m.x;
            g_factor = shownFactor_ = m.factor;
            Redisplay(kX);
            Redisplay(kFactor);
            ::SendDlgItemMessage(m_hWnd, kList, CB_SETCURSEL, g_index, 0);
        }
        showWorkLine(g_index >= 0);
        enable();
    }

    void enable() {
        // The fields work only for a current marker within the visible range, while the list and
        // the delete buttons need just a current marker, so one outside the view can still be
        // selected or deleted.
        const bool any = !slot_.markers.empty() && g_index >= 0;
        const bool inView = any && g_x >= vurChannelToX(slot_.header, slot_.first) &&
                            g_x <= vurChannelToX(slot_.header, slot_.last);
        for (int id : {kFactor, kFactorSpin, kX, kXSpin, kXLabel, kPick})
            ::EnableWindow(::GetDlgItem(m_hWnd, id), inView);
        for (int id : {kList, kListLabel, kDelete, kDeleteAll}) ::EnableWindow(::GetDlgItem(m_hWnd, id), any);
        // The control that had the focus may just have been disabled, which would leave the
        // keyboard without a target.
        if (!any) ::SetFocus(::GetDlgItem(m_hWnd, IDOK));
    }

    tagSPCSLOT& slot_;
    bool editing_;
    double shownFactor_ = 2;
    bool initialising_ = false;
};

// The dialog in its loop: after each pick the current marker moves to the
// picked place and the dialog opens again.
INT_PTR runEnergyDialog(tagSPCSLOT& s, WORD id) {
    s.xCursorsOn = s.yCursorsOn = 0;
    HOSACheckCommand(7502, FALSE);
    HOSACheckCommand(7503, FALSE);
    // Stays set across all rounds of the loop, picks included, and is cleared once after it.
    vurPickModeFlag() = 1;
    INT_PTR result = IDCANCEL;
    for (;;) {
        // Each round builds a new dialog; the current marker and its values survive in the
        // globals.
        CVurEnergyDlg dialog(s, id);
        result = dialog.DoModal();
        if (result != kPick || g_index < 0) break;
        showWorkLine(false);
        double picked = g_x;  // kept when the pick is aborted
        vurPickPosition(0, 0, &picked);
        moveCurrentTo(s, picked);
        vurSortMarkers(s);
        // moveCurrentTo has put the marker's new channel and factor into the globals, which
        // identify it after the sort.
        g_index = indexOf(s, g_channel, g_factor);
    }
    vurPickModeFlag() = 0;
    showWorkLine(false);
    vurInvalidateGraph(16);
    return result;
}

// Null if there is no active slot, it is not in use, or it is protected. The protection test
// counts slots from 1, hence the + 1.
tagSPCSLOT* writableActive() {
    tagSPCSLOT* s = vurActiveSlot();
    return s && s->inUse && !vurIsProtected(vurActiveIndex() + 1) ? s : nullptr;
}

}  // namespace

// Returns a reference, so a caller can also set where the next new marker goes.
LONG& vurEnergyChannel() { return g_channel; }

LRESULT CALLBACK vurCmdAddEnergyPosition(tagHOSACMD* command) {
    tagSPCSLOT* s = writableActive();
    // A state query is answered before anything is changed.
    if (vurIsStateQuery(command)) return vurStateAnswer(s != nullptr);
    if (!s) return 0;
    // A channel left over from another view is replaced by the middle: with first 100 and last 300
    // it becomes 200. The initial -1 is caught here as well.
    if (g_channel < s->first || g_channel >= s->last) g_channel = s->first + (s->last - s->first) / 2;
    LONG channel = vurFreeChannelRight(*s, g_channel, -1, -1);
    // The right side is tried first, then the left; if both are full the command ends without
    // adding a marker.
    if (channel < 0) channel = vurFreeChannelLeft(*s, g_channel, -1, g_channel);
    if (channel < 0) return 0;
    // Copied before the new marker is added, so that a cancel removes it again.
    const std::vector<tagSPCMARKER> before = s->markers;
    g_channel = channel;
    g_factor = 2;
    g_x = vurChannelToX(s->header, channel);
    s->markers.push_back({channel, g_x, g_factor, 0, 0});
    s->header.markerCount = static_cast<WORD>(s->markers.size());
    vurSortMarkers(*s);
    g_index = indexOf(*s, channel, g_factor);
    const INT_PTR result = runEnergyDialog(*s, 10037);
    if (result != IDOK) {
        s->markers = before;
        s->header.markerCount = static_cast<WORD>(before.size());
        vurInvalidateGraph(16);
        return result;
    }
    tbSetList(TBTYPE_GRAPH, static_cast<BYTE>(vurActiveIndex() + 1), TBPROP_REFRESH, 0, 1);
    return 1;
}

LRESULT CALLBACK vurCmdEditEnergyPositions(tagHOSACMD* command) {
    tagSPCSLOT* s = writableActive();
    const bool possible = s && !s->markers.empty();
    if (vurIsStateQuery(command)) return vurStateAnswer(possible);
    if (!possible) return 0;
    // Taken before the sort, so a cancel brings back the former order as well as markers that were
    // moved or deleted.
    const std::vector<tagSPCMARKER> before = s->markers;
    const WORD count = s->header.markerCount;
    vurSortMarkers(*s);
    // Editing starts at the first marker of the sorted list, and the globals must describe it
    // before the dialog reads them.
    g_index = 0;
    g_channel = s->markers[0].channel;
    g_x = s->markers[0].x;
    g_factor = s->markers[0].factor;
    const INT_PTR result = runEnergyDialog(*s, 10038);
    if (result != IDOK) {
        s->markers = before;
        s->header.markerCount = count;
        vurInvalidateGraph(16);
        return result;
    }
    tbSetList(TBTYPE_GRAPH, static_cast<BYTE>(vurActiveIndex() + 1), TBPROP_REFRESH, 0, 1);
    return 1;
}
