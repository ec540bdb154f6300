// The history's settings dialog (command 7561) and its page in the
// spectrum information sheet.
#include <afx/module_state.h>
#include <afx/dialog.h>
#include <afx/propsheet.h>
#include <afx/winapp.h>

#include <map>
#include <string>

#include "helpers.h"
#include "history.h"
#include "hosa/hooks.h"
#include "hosa/records.h"
#include "hosa/option_events.h"
#include "module.h"
#include "slots.h"
#include "spectra/spectra.h"
#include "zylutil/dialog_store.h"
#include "zylutil/help.h"
#include "zylutil/property_sheets.h"

namespace spectra_history_dialogs {

// Lets the user choose which commands are assigned to the history, and shows one spectrum's
// history as a sheet page. The settings command builds the command map, hands the dialog a copy
// and takes that copy back only after OK, so a cancelled dialog leaves the shared state's choices
// alone. List rows are tied to map entries by the key stored in each row. The sheet hook creates
// the page when a properties sheet opens and deletes it on close, with one global pointer linking
// the two calls.
constexpr int kList = 1460, kEnabled = 1461, kAll = 1462, kNone = 1463, kDefaults = 1464;

// The settings dialog over a copy of the command map; the commands are the
// rows of a list with check boxes.
class CHistorySettings : public CDialog {
public:
    CHistorySettings() : CDialog(10032) {}
    // Must be filled before DoModal, because OnInitDialog makes the rows from it.
    std::map<DWORD, HistoryEntry> copy;
    BOOL enabled = FALSE;

    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        HWND list = ::GetDlgItem(m_hWnd, kList);
        ::SendMessage(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_CHECKBOXES, LVS_EX_CHECKBOXES);
        LVCOLUMN column{};
        column.mask = LVCF_WIDTH;
        column.cx = 260;
        ::SendMessage(list, LVM_INSERTCOLUMN, 0, reinterpret_cast<LPARAM>(&column));
        int row = 0;
        for (auto& [key, e] : copy) {
            LVITEM item{};
            item.mask = LVIF_TEXT | LVIF_PARAM;
            item.iItem = row;
            item.pszText = const_cast<char*>(e.name.c_str());
            // The key travels with the row, so takeChecks finds the right entry whatever the row
            // order.
            item.lParam = static_cast<LPARAM>(key);
            // The returned index is used instead of row, because a sorting list may place the item
            // elsewhere.
            const int at = static_cast<int>(::SendMessage(list, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item)));
            setCheck(at, e.assigned != 0);
            ++row;
        }
        // Set after the rows are in: setCheck can raise LVN_ITEMCHANGED, and enabledFromChecks
        // would then overwrite the stored setting.
        CheckDlgButton(kEnabled, enabled ? BST_CHECKED : BST_UNCHECKED);
        dlgRestoreData(m_hWnd, vurLoadString(7014));
        return TRUE;
    }

    void setCheck(int row, bool on) {
        LVITEM item{};
        // Limits the change to the state image bits, so selection and focus stay as they are.
        // Image 2 is the ticked box, image 1 the empty one.
        item.stateMask = LVIS_STATEIMAGEMASK;
        item.state = INDEXTOSTATEIMAGEMASK(on ? 2 : 1);
        ::SendDlgItemMessage(m_hWnd, kList, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    }

    bool checked(int row) {
        const UINT state = static_cast<UINT>(
            ::SendDlgItemMessage(m_hWnd, kList, LVM_GETITEMSTATE, static_cast<WPARAM>(row), LVIS_STATEIMAGEMASK));
        // The state image index starts at bit 12: 0x2000 gives 2, ticked, and 0x1000 gives 1, not
        // ticked.
        return ((state & LVIS_STATEIMAGEMASK) >> 12) == 2;
    }

    int rows() { return static_cast<int>(::SendDlgItemMessage(m_hWnd, kList, LVM_GETITEMCOUNT, 0, 0)); }

    // Makes the enable box follow the list: one ticked row is enough to set it, and an empty list
    // clears it.
    void enabledFromChecks() {
        bool any = false;
        for (int r = 0; r < rows(); ++r) any = any || checked(r);
        CheckDlgButton(kEnabled, any ? BST_CHECKED : BST_UNCHECKED);
    }

    void takeChecks() {
        for (int r = 0; r < rows(); ++r) {
            LVITEM item{};
            item.mask = LVIF_PARAM;
            item.iItem = r;
            ::SendDlgItemMessage(m_hWnd, kList, LVM_GETITEM, 0, reinterpret_cast<LPARAM>(&item));
            auto it = copy.find(static_cast<DWORD>(item.lParam));
            if (it != copy.end()) it->second.assigned = checked(r) ? 1 : 0;
        }
    }

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        const int id = LOWORD(wParam);
        if (id == kAll || id == kNone || id == kDefaults) {
            // For kNone and kDefaults the comparison is false, so both begin by clearing the rows.
            for (int r = 0; r < rows(); ++r) setCheck(r, id == kAll);
            if (id == kDefaults) {
                takeChecks();
                for (int r = 0; r < rows(); ++r) {
                    LVITEM item{};
                    item.mask = LVIF_PARAM;
                    item.iItem = r;
                    ::SendDlgItemMessage(m_hWnd, kList, LVM_GETITEM, 0, reinterpret_cast<LPARAM>(&item));
                    if (item.lParam == 22133 || item.lParam == 22134) setCheck(r, true);
                }
            }
            enabledFromChecks();
            // Has to come after enabledFromChecks, which sets the box as soon as one of the two
            // default rows is ticked.
            if (id == kDefaults) CheckDlgButton(kEnabled, BST_UNCHECKED);
            return TRUE;
        }
        if (id == IDHELP) {
            utlShowHelp(0x0001, 31068, nullptr, 0);
            return TRUE;
        }
        return CDialog::OnCommand(wParam, lParam);
    }

    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header && header->idFrom == kList && header->code == LVN_ITEMCHANGED) enabledFromChecks();
        return CDialog::OnNotify(wParam, lParam, result);
    }

    void OnOK() override {
        // The checks are read while the controls still exist, before the base call ends the
        // dialog.
        takeChecks();
        enabled = IsDlgButtonChecked(kEnabled) == BST_CHECKED;
        dlgStoreData(m_hWnd, vurLoadString(7014));
        CDialog::OnOK();
    }

    void OnCancel() override {
        dlgStoreData(m_hWnd, vurLoadString(7014));
        CDialog::OnCancel();
    }
};

// The history page: the text of the spectrum's history, editable while the
// spectrum is in use and not protected.
class CHistory : public CZylPropertyPage {
public:
    explicit CHistory(WORD number) : CZylPropertyPage(10033, 31068), number_(number) {}

    BOOL OnInitDialog() override {
        CZylPropertyPage::OnInitDialog();
        // number_ counts from 1 and vurSlot from 0, so spectrum 3 is read with index 2. A null
        // slot gives an empty, read-only text.
        const tagSPCSLOT* s = vurSlot(static_cast<WORD>(number_ - 1));
        std::string text = s ? s->history : "";
        SetDlgItemText(1450, text.c_str());
        const bool editable = s && s->inUse && !vurIsProtected(number_);
        ::SendDlgItemMessage(m_hWnd, 1450, EM_SETREADONLY, editable ? FALSE : TRUE, 0);
        // An empty selection at the end puts the caret there, and scrolling to it brings the last
        // lines into view.
        const int end = static_cast<int>(text.size());
        ::SendDlgItemMessage(m_hWnd, 1450, EM_SETSEL, end, end);
        ::SendDlgItemMessage(m_hWnd, 1450, EM_SCROLLCARET, 0, 0);
        return TRUE;
    }

    BOOL OnApply() override {
        const int length = ::GetWindowTextLength(::GetDlgItem(m_hWnd, 1450));
        // One more than the length, for the terminating zero: 5 characters need 6 bytes, and the
        // resize below cuts the string back to 5.
        std::string text(static_cast<size_t>(length) + 1, '\0');
        ::GetDlgItemText(m_hWnd, 1450, text.data(), length + 1);
        text.resize(static_cast<size_t>(length));
        vurSetHistory(number_, text.c_str(), FALSE);
        return CZylPropertyPage::OnApply();
    }

private:
    WORD number_;
};

// Owned by vurOnHistorySheet. Non-null means a page is out, which also keeps a second one from
// being created.
CHistory* g_page = nullptr;

}  // namespace spectra_history_dialogs

LRESULT CALLBACK vurOnHistorySheet(LPARAM argument) {
    namespace shd = spectra_history_dialogs;
    auto* hook = reinterpret_cast<tagMHOPTIONSHEET*>(argument);
    if (hook && hook->nKind == OPTIONSHEET_PROPERTIES && hook->pSheet) {
        const tagSPCSLOT* s = vurSlot(static_cast<WORD>(hook->nNumber - 1));
        // A spectrum with an empty history gets no page, so the close phase must cope with g_page
        // being null.
        if (hook->nPhase == OPTIONSHEET_OPEN && s && !s->history.empty() && !shd::g_page) {
            {
                spectra::ResourceScope resources;
                shd::g_page = new shd::CHistory(static_cast<WORD>(hook->nNumber));
            }
            hook->pSheet->AddPage(shd::g_page);
        } else if (hook->nPhase == OPTIONSHEET_CLOSE && shd::g_page) {
            // The sheet must let go of the page before it is deleted, or it would keep a dangling
            // pointer.
            hook->pSheet->RemovePage(shd::g_page);
            delete shd::g_page;
            shd::g_page = nullptr;
        }
    }
    return menuCallNextHook(vurHistory().sheetHook, argument);
}

LRESULT vurCmdHistorySettings(tagHOSACMD* command) {
    namespace shd = spectra_history_dialogs;
    if (command->nFlags & HOSACMD_QUERYSTATE) return HOSASTATE_ENABLED;
    // Must precede the copy below, which would otherwise be taken from a map not yet built.
    vurBuildCommandMap();
    HistoryState& h = vurHistory();
    shd::CHistorySettings dialog;
    dialog.copy = h.commands;
    dialog.enabled = h.enabled;
    INT_PTR result = IDCANCEL;
    {
        spectra::ResourceScope resources;
        result = dialog.DoModal();
    }
    // Cancel answers 2, and a dialog that could not be created (-1) answers 0.
    if (result != IDOK) return result == -1 ? 0 : 2;
    // Replaces the whole map, so a change made to h.commands while the dialog was open is lost.
    h.commands = dialog.copy;
    vurEnableHistoryRecording(dialog.enabled);
    h.enabled = dialog.enabled;
    return 1;
}
