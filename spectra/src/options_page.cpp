// The spectrum page of the host's options sheet. Slot count and tab style
// take effect at the next start (the user is told); the options word at once.
#include "options_page.h"

#include <algorithm>

#include "helpers.h"
#include "module.h"
#include "slots.h"
#include "spectra/spectra.h"
#include "zylgal/requests.h"
#include "zylutil/numeric_fields.h"
#include "zylutil/profile.h"

IMPLEMENT_DYNCREATE(COptDlg, CZylPropertyPage)

BEGIN_MESSAGE_MAP(COptDlg, CZylPropertyPage)
ON_BN_CLICKED(1804, &COptDlg::OnVersion)
END_MESSAGE_MAP()

namespace spectra_options_page {

constexpr const char* kSection = "Spectra";
constexpr int kSlotCountField = 1800, kVersionButton = 1804, kListTab = 1805, kAskDelete = 1806, kAskCopy = 1807,
              kHatched = 1808;
// The first two bits switch a question on. The third works the other way round from its check box:
// it is set when the hatched background is off.
constexpr DWORD kAskDeleteBit = 0x1, kAskCopyBit = 0x2, kPlainBackgroundBit = 0x4;

// The slot count being edited (the numeric field writes into it).
WORD g_slotCount = 20;

// The names of the profile keys come from string resources: 2000 for the slot count, 2003 for the
// tab style and 2004 for the options word.
int profileInt(UINT keyId, int fallback) { return appGetProfileInt(kSection, vurLoadString(keyId), fallback, 0); }
void writeProfileInt(UINT keyId, int value) { appWriteProfileInt(kSection, vurLoadString(keyId), value, 0); }

}  // namespace spectra_options_page

COptDlg::COptDlg() : CZylPropertyPage(10026u, 2104) {
    namespace so = spectra_options_page;
    // Brings a stored count into the range the field allows, so 5 becomes 12 and 300 becomes 100.
    so::g_slotCount = static_cast<WORD>(std::clamp(so::profileInt(2000, spectra::kDefaultSlots), 12, 100));
}

bool COptDlg::Checked(int id) const { return ::SendDlgItemMessage(m_hWnd, id, BM_GETCHECK, 0, 0) == BST_CHECKED; }

void COptDlg::Check(int id, bool on) {
    ::SendDlgItemMessage(m_hWnd, id, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
}

BOOL COptDlg::OnInitDialog() {
    namespace so = spectra_options_page;
    CZylPropertyPage::OnInitDialog();
    HWND field = ::GetDlgItem(m_hWnd, so::kSlotCountField);
    // The limits match those in the constructor; change both together.
    nedInit(field, &so::g_slotCount, 12, 100);
    nedSetPropDouble(field, NED_PROP_INCREMENT, 1.0);
    nedUpdate(field);
    const DWORD options = spectra::module().options;
    Check(so::kListTab, so::profileInt(2003, 0) != 0);
    Check(so::kAskDelete, (options & so::kAskDeleteBit) != 0);
    Check(so::kAskCopy, (options & so::kAskCopyBit) != 0);
    // Checked when the bit is clear, so an options word of 0 shows the hatched background.
    Check(so::kHatched, (options & so::kPlainBackgroundBit) == 0);
    return TRUE;
}

BOOL COptDlg::OnSetActive() {
    namespace so = spectra_options_page;
    // The top bit tells that Shift is down. It is looked at only when the page becomes active, so
    // pressing the key later doesn't bring up the button.
    const bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
    HWND button = ::GetDlgItem(m_hWnd, so::kVersionButton);
    ::ShowWindow(button, shift ? SW_SHOW : SW_HIDE);
    ::EnableWindow(button, shift);
    return CZylPropertyPage::OnSetActive();
}

BOOL COptDlg::OnApply() {
    namespace so = spectra_options_page;
    // Has to come first: it brings the edited number into g_slotCount, which the lines below
    // compare and store.
    nedUpdate(::GetDlgItem(m_hWnd, so::kSlotCountField), TRUE);
    // Compared with the stored count before that is overwritten, so the notice appears for a
    // change and not again at the next Apply.
    if (so::g_slotCount != so::profileInt(2000, spectra::kDefaultSlots))
        vurWarning(m_hWnd, 1510, MB_OK | MB_ICONINFORMATION);
    so::writeProfileInt(2000, so::g_slotCount);
    const bool listTab = Checked(so::kListTab);
    if (listTab != (so::profileInt(2003, 0) != 0)) vurWarning(m_hWnd, 1513, MB_OK | MB_ICONINFORMATION);
    so::writeProfileInt(2003, listTab ? 1 : 0);
    DWORD& options = spectra::module().options;
    const DWORD before = options;
    // Clears just the page's three bits and keeps the others. From 0x12, with only the delete
    // question and the hatched box checked, this leaves 0x10 and the result is 0x11.
    options &= ~(so::kAskDeleteBit | so::kAskCopyBit | so::kPlainBackgroundBit);
    if (Checked(so::kAskDelete)) options |= so::kAskDeleteBit;
    if (Checked(so::kAskCopy)) options |= so::kAskCopyBit;
    if (!Checked(so::kHatched)) options |= so::kPlainBackgroundBit;
    so::writeProfileInt(2004, static_cast<int>(options));
    // The exclusive or shows which bits changed. In the example above 0x12 and 0x11 differ in
    // 0x03, which lacks 0x4, so nothing is redrawn.
    if ((before ^ options) & so::kPlainBackgroundBit) {
        // The spectrum number passed here starts at 1, the active index at 0. The graph is redrawn
        // only if this check fails.
        if (!vurCheckSourceSlot(static_cast<WORD>(vurActiveIndex() + 1), false, false)) vurInvalidateGraph(16);
        tbDisplayChange(0, 0);
    }
    return CZylPropertyPage::OnApply();
}

void COptDlg::OnVersion() { vurGetDLLVersion(); }
