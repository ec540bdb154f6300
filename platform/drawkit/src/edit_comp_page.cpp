/*
 * Shows the edit switches of a selection as check boxes and turns the boxes that were changed into
 * one command. The record starts from the first component's switches, and Compare then narrows
 * down which bits all compared components share. The page fills its boxes from that record and
 * later reads them back against it. Bit k of the switches belongs to the control kOdEditFirstBox +
 * k throughout.
 */
#include "drawkit/edit_comp_page.h"

#include "drawkit/property_command.h"

#include <memory>

IMPLEMENT_DYNAMIC(CODEditCompPP, CODPropertyPage)

CODEditRecord::CODEditRecord(const CODEditProperties& first, BOOL editableModel)
    : editable(editableModel), switches(first.GetSwitches()) {}

// The XOR marks the bits that differ, and a bit once cleared from `same` stays cleared. With
// switches 0b101 and another 0b100 the XOR is 0b001, so bit 0 is no longer common.
void CODEditRecord::Compare(const CODEditProperties& other) { same &= ~(other.GetSwitches() ^ switches); }

CODEditCompPP::CODEditCompPP(CODEditRecord* record)
    : CODPropertyPage(kOdEditPageTemplate, odGetResourceHandle()), m_record(record) {}

BOOL CODEditCompPP::OnInitDialog() {
    CODPropertyPage::OnInitDialog();
    if (m_record) {
        for (int k = 0; k < kOdEditSwitchCount; ++k) {
            const DWORD bit = 1u << k;
            odShowSwitch(*this, kOdEditFirstBox + k, (m_record->same & bit) != 0, (m_record->switches & bit) != 0);
        }
    }
    SetModified(FALSE);
    return TRUE;
}

BOOL CODEditCompPP::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    if (HIWORD(wParam) == BN_CLICKED && id >= kOdEditFirstBox && id < kOdEditFirstBox + kOdEditSwitchCount)
        SetModified(TRUE);
    return CODPropertyPage::OnCommand(wParam, lParam);
}

CODCommand* CODEditCompPP::CreatePropertyCommand(CODModel* model, const CODComponentSet& targets) {
    if (!m_hWnd || !m_record || targets.GetSize() == 0) return nullptr;
    CODEditRecord& r = *m_record;
    DWORD mask = 0, values = 0;
    for (int k = 0; k < kOdEditSwitchCount; ++k) {
        const DWORD bit = 1u << k;
        const UINT state = IsDlgButtonChecked(kOdEditFirstBox + k);
        // An indeterminate box means that each component keeps its own value.
        if (state == BST_INDETERMINATE) continue;
        const DWORD value = state == BST_CHECKED ? bit : 0;
        // A common bit counts only if its box differs from it; a mixed bit counts as soon as its
        // box is definite.
        if ((r.same & bit) && (r.switches & bit) == value) continue;
        mask |= bit;
        values |= value;
    }
    if (!mask) return nullptr;
    // Mask and values are captured by copy, because the command can run after this call has
    // returned.
    auto change = [mask, values](CODProperty& record) {
        auto& edit = static_cast<CODEditProperties&>(record);
        for (int k = 0; k < kOdEditSwitchCount; ++k) {
            const DWORD bit = 1u << k;
            if (mask & bit) edit.Set(CODEditProperties::Switch(bit), (values & bit) != 0);
        }
    };
    auto* command = new CODPropertyCommand(model, std::make_unique<CODEditProperties>(), change);
    command->GetComponents() = targets;
    // The record takes the new state, so a second call without further edits returns null.
    // Switches 0b0011 with mask 0b0110 and values 0b0100 become 0b0101.
    r.switches = (r.switches & ~mask) | values;
    r.same |= mask;
    return command;
}
