// The overlay dialogs: 10015 puts spectra into the seven overlay positions
// of the active spectrum and takes them out again; 10024 puts one given
// spectrum into a chosen position. Changes go into the slot at once and
// Cancel puts the former entries back.
#include <algorithm>
#include <cstdio>
#include <string>

#include "helpers.h"
#include "hosa/commands.h"
#include "labels.h"
#include "overlays.h"
#include "slots.h"
#include "spc_dialog.h"

namespace {

constexpr int kPositions = 1200, kCandidates = 1201, kAdd = 1202, kRemove = 1203, kRemoveAll = 1204,
              kCopyLabels = 1205;

// The line for one position: its name, cut to 20 characters, and if it is taken the spectrum's
// number and title. Numbers shown start at 1, so slot index 4 appears as 5. A position whose slot
// can't be found is shown as free.
std::string positionText(const tagSPCSLOT& slot, int position) {
    std::string name = vurString(1020 + position).substr(0, 20);
    char text[160];
    const LONG index = slot.overlays[position].slotIndex;
    const tagSPCSLOT* overlaid = index >= 0 ? vurSlot(static_cast<WORD>(index)) : nullptr;
    if (overlaid)
        std::snprintf(text, sizeof text, "[%s: %d] %s", name.c_str(), static_cast<int>(index + 1),
                      overlaid->header.title);
    else
        std::snprintf(text, sizeof text, "[%s]", name.c_str());
    return text;
}

// A negative slotIndex marks a free position. Returns -1 when all are taken, and callers test for
// that.
int firstFree(const tagSPCSLOT& slot) {
    for (int p = 0; p < SPC_OVERLAYS; ++p)
        if (slot.overlays[p].slotIndex < 0) return p;
    return -1;
}

// Copies the labels of every overlaid spectrum that may give them.
void copyOverlaidLabels(tagSPCSLOT& active) {
    bool copied = false;
    for (const tagSPCOVERLAY& o : active.overlays) {
        const tagSPCSLOT* source = o.slotIndex >= 0 ? vurSlot(static_cast<WORD>(o.slotIndex)) : nullptr;
        // Skips free positions, slots that can't be found and sources that vurCanCopyLabels
        // refuses.
        if (!source || !vurCanCopyLabels(active, *source)) continue;
        vurCopyLabels(active, *source);
        copied = true;
    }
    // One refresh after the loop, however many spectra gave labels, and none if nothing was
    // copied.
    if (copied) vurRefreshItem(static_cast<WORD>(vurActiveIndex() + 1));
}

// One class serves both dialogs, told apart by the sign of given_. The slot's overlays are the
// only record of what is placed; the list boxes just show them and are brought up to date after
// each change.
class CVurOverlayDlg : public CSpcDialog {
public:
    // `given` -1: the overlay dialog; else the slot index that dialog 10024 places.
    CVurOverlayDlg(tagSPCSLOT& slot, LONG given)
        : CSpcDialog(given < 0 ? 10015 : 10024, given < 0 ? 7040 : 7041, given < 0 ? 31026 : 31054), slot_(slot), given_(given) {}

protected:
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        // The row number in this list box is used as the overlay position everywhere in the class,
        // so the list must keep the order in which the rows are added.
        for (int p = 0; p < SPC_OVERLAYS; ++p) sendPositions(LB_ADDSTRING, 0, positionText(slot_, p).c_str());
        const int free = firstFree(slot_);
        ::SendDlgItemMessage(m_hWnd, kPositions, LB_SETCURSEL, free < 0 ? 0 : free, 0);
        // Dialog 10024 has its spectrum already and needs no list of candidates.
        if (given_ < 0) {
            for (WORD i = 0; i < vurSlotCount(); ++i)
                if (candidate(i)) addCandidate(i, "[%u] %s");
            ::SendDlgItemMessage(m_hWnd, kCandidates, LB_SETCURSEL, 0, 0);
        }
        RestoreData();
        // Comes after both lists are filled and selected, since the button states are worked out
        // from them.
        enable();
        return TRUE;
    }

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        const int id = LOWORD(wParam);
        if (id == kAdd) add();
        else if (id == kRemove) remove(selectedPosition(), true);
        else if (id == kRemoveAll)
            for (int p = 0; p < SPC_OVERLAYS; ++p) remove(p, p == SPC_OVERLAYS - 1);
        else if (id == kPositions || id == kCandidates) enable();
        else return CSpcDialog::OnCommand(wParam, lParam);
        return TRUE;
    }

    void OnOK() override {
        const bool copyLabels = IsDlgButtonChecked(kCopyLabels) == BST_CHECKED;
        if (given_ >= 0) {
            // In this dialog nothing is placed until OK; with no position selected the overlays
            // stay as they are.
            const int p = selectedPosition();
            if (p >= 0) vurPlaceOverlay(slot_, static_cast<DWORD>(p), given_);
            const tagSPCSLOT* source = vurSlot(static_cast<WORD>(given_));
            if (copyLabels && source && vurCanCopyLabels(slot_, *source)) {
                vurCopyLabels(slot_, *source);
                vurRefreshItem(static_cast<WORD>(vurActiveIndex() + 1));
            }
        } else {
            // In the overlay dialog add() and remove() have already changed the slot, so OK has
            // only this and the labels left to do. As labels are copied only on OK, Cancel has
            // none to take back.
            slot_.currentOverlay = -1;
            if (copyLabels) copyOverlaidLabels(slot_);
        }
        vurFillOverlayCombo(true);
        CSpcDialog::OnOK();
    }

private:
    LRESULT sendPositions(UINT message, WPARAM w, const char* text) {
        return ::SendDlgItemMessage(m_hWnd, kPositions, message, w, reinterpret_cast<LPARAM>(text));
    }
    int selectedPosition() { return static_cast<int>(::SendDlgItemMessage(m_hWnd, kPositions, LB_GETCURSEL, 0, 0)); }
    // Accepts the -1 that selectedPosition returns when no row is selected.
    bool occupied(int p) const { return p >= 0 && p < SPC_OVERLAYS && slot_.overlays[p].slotIndex >= 0; }

    // A spectrum can be overlaid if it is in use, isn't the active one, has the same xDomain and
    // doesn't hold a position yet. The last test keeps a spectrum from being offered twice.
    bool candidate(WORD index) const {
        const tagSPCSLOT* s = vurSlot(index);
        if (!s || !s->inUse || s == &slot_ || s->xDomain != slot_.xDomain) return false;
        for (const tagSPCOVERLAY& o : slot_.overlays)
            if (o.slotIndex == index) return false;
        return true;
    }

    // The format must take an integer and then a string. The slot for index must exist, as its
    // title is read without a test.
    void addCandidate(WORD index, const char* format) {
        char text[160];
        std::snprintf(text, sizeof text, format, static_cast<unsigned>(index + 1), vurSlot(index)->header.title);
        HWND list = ::GetDlgItem(m_hWnd, kCandidates);
        // The row can land anywhere if the list sorts, so the index returned is used to attach the
        // slot index. add() relies on that item data and not on the row number.
        const LRESULT at = ::SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
        ::SendMessage(list, LB_SETITEMDATA, at, index);
    }

    // A list box can't change a row's text, so the row is deleted and put back at the same place.
    // LB_INSERTSTRING keeps that place even in a sorted list. The selection is set again because
    // deleting the row loses it.
    void showPosition(int p) {
        sendPositions(LB_DELETESTRING, p, nullptr);
        sendPositions(LB_INSERTSTRING, p, positionText(slot_, p).c_str());
        sendPositions(LB_SETCURSEL, p, nullptr);
    }

    void add() {
        HWND list = ::GetDlgItem(m_hWnd, kCandidates);
        const LRESULT c = ::SendMessage(list, LB_GETCURSEL, 0, 0);
        const int p = selectedPosition();
        if (c < 0 || p < 0) return;
        // The slot index must be fetched before the row is deleted, as the item data goes with the
        // row.
        const LONG index = static_cast<LONG>(::SendMessage(list, LB_GETITEMDATA, c, 0));
        ::SendMessage(list, LB_DELETESTRING, c, 0);
        // A spectrum that is pushed out goes back to the candidates before its entry is
        // overwritten. If position 2 holds slot 4 and slot 7 is put there, slot 4 returns to the
        // list as number 5.
        if (occupied(p)) addCandidate(static_cast<WORD>(slot_.overlays[p].slotIndex), "(%d) %s");
        vurPlaceOverlay(slot_, static_cast<DWORD>(p), index);
        showPosition(p);
        ::SendMessage(list, LB_SETCURSEL, 0, 0);
        const int free = firstFree(slot_);
        // Moves on to the next free position, so that several spectra can be added one after
        // another. If none is left, the selection stays on the position just filled.
        if (free >= 0) sendPositions(LB_SETCURSEL, free, nullptr);
        enable();
        vurInvalidateGraph(16);
    }

    void remove(int p, bool redraw) {
        if (!occupied(p)) return;
        // Done before the entry is reset, because the slot index comes from it.
        addCandidate(static_cast<WORD>(slot_.overlays[p].slotIndex), "[%d] %s");
        slot_.overlays[p] = tagSPCOVERLAY{};
        showPosition(p);
        enable();
        if (redraw) vurInvalidateGraph(16);
    }

    // Works out the three buttons afresh from the lists and the slot. It has to run after each
    // change of either, and after a new selection, since Remove depends on the selected position.
    // In dialog 10024 the candidates aren't filled by this class.
    void enable() {
        const bool candidates = ::SendDlgItemMessage(m_hWnd, kCandidates, LB_GETCOUNT, 0, 0) > 0;
        bool any = false;
        for (int p = 0; p < SPC_OVERLAYS; ++p) any = any || occupied(p);
        ::EnableWindow(::GetDlgItem(m_hWnd, kAdd), candidates && firstFree(slot_) >= 0);
        ::EnableWindow(::GetDlgItem(m_hWnd, kRemove), occupied(selectedPosition()));
        ::EnableWindow(::GetDlgItem(m_hWnd, kRemoveAll), any);
    }

    // A reference to the live slot, not a copy, so the slot must stay in place until the dialog
    // has closed.
    tagSPCSLOT& slot_;
    LONG given_;
};

INT_PTR runOverlayDialog(LONG given) {
    tagSPCSLOT* s = vurActiveSlot();
    if (!s || !s->inUse) return IDCANCEL;
    s->overlayEdit = 0;
    HOSACheckCommand(7513, FALSE);
    vurCheckViewCommands(s);
    // The former entries are saved before the dialog exists, because add() and remove() write to
    // the slot at once.
    tagSPCOVERLAY before[SPC_OVERLAYS];
    std::copy(std::begin(s->overlays), std::end(s->overlays), before);
    CVurOverlayDlg dialog(*s, given);
    const INT_PTR answer = dialog.DoModal();
    // Restores for any answer but OK, which includes a dialog that failed to open.
    if (answer != IDOK) std::copy(std::begin(before), std::end(before), s->overlays);
    // Needed after Cancel as well, as the graph may still show overlays that have just been taken
    // back.
    vurInvalidateGraph(16);
    return answer;
}

}  // namespace

INT_PTR vurRunOverlayDialog() { return runOverlayDialog(-1); }

// A WORD widened to LONG is never negative, so no index can be mistaken for the -1 that selects
// the other dialog.
INT_PTR vurOverlayAt(WORD index) { return runOverlayDialog(index); }
