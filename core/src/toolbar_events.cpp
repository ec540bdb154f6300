// What a bar answers: clicks (with button dragging), drop-down arrows,
// tool tips, and the notifications it sends its owner.
#include <cstring>
#include <string>

#include <hosa/commands.h>

#include "toolbar_internal.h"

namespace {

// The options of HOSAGetMenuLabel for tool tips.
constexpr DWORD kToolTipOptions = 0x1B004;
// Request flags of the host command sent for a drop-down arrow.
constexpr DWORD kDropDownRequest = 0x90;

}  // namespace

void CZylToolBar::OnLButtonDown(UINT flags, CPoint point) {
    // Set first, because MyOwnDragging looks for the button under this point.
    m_ptDragStart = point;
    // A drag or a command started by the click can destroy the bar, so the handle is tested before
    // the titles are refreshed.
    const HWND window = m_hWnd;
    if (!MyOwnDragging()) CToolBar::OnLButtonDown(flags, point);
    if (::IsWindow(window)) RefreshTitles();
}

void CZylToolBar::OnLButtonDblClk(UINT flags, CPoint point) {
    CToolBar::OnLButtonDblClk(flags, point);
    RefreshTitles();
}

void CZylToolBar::OnDropDown(NMHDR* header, LRESULT* result) {
    const auto* record = reinterpret_cast<NMTOOLBAR*>(header);
    CWnd* owner = GetOwner();
    tagHOSASENDCMD command{};
    command.nSize = sizeof command;
    // In a drop-down notification iItem is the command of the button, not its index.
    command.nID = UINT(record->iItem);
    command.nFlags = kDropDownRequest;
    command.hOwner = owner ? owner->m_hWnd : ::GetParent(m_hWnd);
    command.hBar = m_hWnd;
    HOSASendCommand(&command);
    *result = TBDDRET_DEFAULT;
}

// Serves both forms of the request; the code tells which structure the header belongs to, and so
// where the flags and the text buffer lie.
BOOL CZylToolBar::OnToolTipText(UINT, NMHDR* header, LRESULT* result) {
    UINT_PTR id = header->idFrom;
    const bool wide = header->code == TTN_NEEDTEXTW;
    const UINT flags = wide ? reinterpret_cast<NMTTDISPINFOW*>(header)->uFlags
                            : reinterpret_cast<NMTTDISPINFOA*>(header)->uFlags;
    // With this flag idFrom is a window handle, which is turned into the control's command.
    if (flags & TTF_IDISHWND) id = UINT_PTR(::GetDlgCtrlID(reinterpret_cast<HWND>(id)));
    char text[256] = "";
    if (id) HOSAGetMenuLabel(UINT(id), text, sizeof text, kToolTipOptions, 0);
    if (wide) {
        auto* info = reinterpret_cast<NMTTDISPINFOW*>(header);
        const int length = ::MultiByteToWideChar(CP_UTF8, 0, text, -1, info->szText, 80);
        // A failed conversion gives an empty tip instead of a half-filled buffer.
        if (length <= 0) info->szText[0] = 0;
        info->szText[79] = 0;
    } else {
        auto* info = reinterpret_cast<NMTTDISPINFOA*>(header);
        const std::string tip = text;
        // 79 bytes and the terminating zero fill the 80 of szText. A two-byte character at bytes
        // 79 and 80 is dropped whole, leaving 78.
        const size_t length = zylmain::utf8Prefix(tip, 79);
        std::memcpy(info->szText, tip.data(), length);
        info->szText[length] = '\0';
    }
    *result = 0;
    ::SetWindowPos(header->hwndFrom, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return TRUE;
}

// Returns the owner's answer, or 0 without a window or a receiver, which the query callers take as
// a refusal.
LRESULT CZylToolBar::NotifyOwner(UINT code, NMTOOLBAR* record) {
    if (!m_hWnd) return 0;
    CWnd* owner = GetOwner();
    const HWND to = owner ? owner->m_hWnd : ::GetParent(m_hWnd);
    if (!to) return 0;
    // The header is filled in on a copy, so one record can be sent under several codes and changes
    // made by a handler to its fields do not reach the caller.
    NMTOOLBAR copy = record ? *record : NMTOOLBAR{};
    copy.hdr.hwndFrom = m_hWnd;
    copy.hdr.idFrom = UINT_PTR(GetDlgCtrlID());
    copy.hdr.code = code;
    return ::SendMessage(to, WM_NOTIFY, copy.hdr.idFrom, reinterpret_cast<LPARAM>(&copy));
}
