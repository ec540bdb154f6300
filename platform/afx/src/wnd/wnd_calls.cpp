// CWnd's thin wrappers of the window system's calls.
#include <algorithm>

#include "afx/frame.h"
#include "afx/winapp.h"
#include "wnd/window_text.h"

// The search starts at the parent, so a frame asking for its parent frame does not get itself.
// Windows with no permanent CWnd are passed over and the climb goes on. ::GetParent gives the
// owner for an owned popup, so the walk can lead out of a dialog into the frame that owns it. The
// result is null when the chain ends without a frame.
CFrameWnd* CWnd::GetParentFrame() const {
    for (HWND hwnd = ::GetParent(m_hWnd); hwnd; hwnd = ::GetParent(hwnd)) {
        CWnd* wnd = FromHandlePermanent(hwnd);
        if (wnd && wnd->IsKindOf(RUNTIME_CLASS(CFrameWnd))) return static_cast<CFrameWnd*>(wnd);
    }
    return nullptr;
}

// Climbs from frame to frame until GetParentFrame finds no further one. For a view in a child
// frame of a main frame the steps are child frame, main frame, null, and the main frame is
// returned. A window that is neither a frame nor inside one yields null.
CFrameWnd* CWnd::GetTopLevelFrame() const {
    CFrameWnd* frame = IsKindOf(RUNTIME_CLASS(CFrameWnd)) ? static_cast<CFrameWnd*>(const_cast<CWnd*>(this))
                                                           : GetParentFrame();
    while (frame) {
        CFrameWnd* outer = frame->GetParentFrame();
        if (!outer) break;
        frame = outer;
    }
    return frame;
}

// Stops at the first window without WS_CHILD, which may be this window itself. An owned popup
// therefore ends the climb here, while GetTopLevelFrame goes on to the popup's owner.
CWnd* CWnd::GetTopLevelParent() const {
    HWND top = m_hWnd;
    while (top && (::GetWindowLong(top, GWL_STYLE) & WS_CHILD)) top = ::GetParent(top);
    return FromHandle(top);
}

CWnd* CWnd::GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
// A child window has no owner, so GW_OWNER gives null for it and the parent is returned instead.
CWnd* CWnd::GetOwner() const { return FromHandle(::GetWindow(m_hWnd, GW_OWNER) ? ::GetWindow(m_hWnd, GW_OWNER) : ::GetParent(m_hWnd)); }
// On a top-level window GWLP_HWNDPARENT sets the owner, not the parent, despite its name. A null
// owner leaves the window unowned.
void CWnd::SetOwner(CWnd* owner) {
    ::SetWindowLongPtr(m_hWnd, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner ? owner->m_hWnd : nullptr));
}
CWnd* CWnd::GetDlgItem(int id) const { return FromHandle(::GetDlgItem(m_hWnd, id)); }
int CWnd::GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
// Returns the id the window had before. GetDlgItem and RepositionBars find children by this id, so
// changing it changes what they pick.
int CWnd::SetDlgCtrlID(int id) { return int(::SetWindowLongPtr(m_hWnd, GWLP_ID, id)); }
CWnd* CWnd::GetWindow(UINT relation) const { return FromHandle(::GetWindow(m_hWnd, relation)); }
CWnd* CWnd::GetTopWindow() const { return FromHandle(::GetTopWindow(m_hWnd)); }
CWnd* CWnd::GetNextWindow(UINT relation) const { return FromHandle(::GetNextWindow(m_hWnd, relation)); }
// A null newParent makes the window a child of the desktop. The result is the previous parent, and
// the WS_CHILD and WS_POPUP style bits stay as they were.
CWnd* CWnd::SetParent(CWnd* newParent) { return FromHandle(::SetParent(m_hWnd, newParent ? newParent->m_hWnd : nullptr)); }
CWnd* CWnd::GetFocus() { return FromHandle(::GetFocus()); }
CWnd* CWnd::SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
CWnd* CWnd::GetActiveWindow() { return FromHandle(::GetActiveWindow()); }
CWnd* CWnd::SetActiveWindow() { return FromHandle(::SetActiveWindow(m_hWnd)); }
CWnd* CWnd::GetDesktopWindow() { return FromHandle(::GetDesktopWindow()); }
// The null test comes first because the handle is read through the pointer. Grandchildren and
// deeper windows count as children too.
BOOL CWnd::IsChild(const CWnd* window) const { return window && ::IsChild(m_hWnd, window->m_hWnd); }

namespace {
// Goes depth first: a child handles the message before its own children do. The parent passed in
// does not receive it.
void sendToDescendants(HWND parent, UINT message, WPARAM wParam, LPARAM lParam, BOOL deep) {
    for (HWND child = ::GetTopWindow(parent); child; child = ::GetNextWindow(child, GW_HWNDNEXT)) {
        ::SendMessage(child, message, wParam, lParam);
        // The child may have destroyed itself while handling the message, so its handle is tested
        // before descending.
        if (deep && ::IsWindow(child)) sendToDescendants(child, message, wParam, lParam, TRUE);
    }
}

}  // namespace

CString orv_afx::windowText(HWND hwnd) {
    int length = ::GetWindowTextLength(hwnd);
    // The extra character holds the terminator; a window without text still gets a buffer of one.
    std::string buffer(size_t(length) + 1, '\0');
    ::GetWindowText(hwnd, buffer.data(), length + 1);
    // The reported length can be larger than the text really copied, so the string is taken up to
    // the terminator and not by the buffer's size.
    return CString(buffer.c_str());
}

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL deep) {
    sendToDescendants(m_hWnd, message, wParam, lParam, deep);
}

// Lays out the children in one pass over a shared record. Each child whose id is in the range gets
// the record by WM_SIZEPARENT and can take its strip from layout.rect; the child with idLeftOver
// then fills what remains. With reposQuery nothing is moved and only the measurement is returned.
void CWnd::RepositionBars(UINT idFirst, UINT idLast, UINT idLeftOver, UINT flags, LPRECT paramRect,
                          LPCRECT clientRect, BOOL stretch) {
    AFX_SIZEPARENTPARAMS layout{};
    layout.bStretch = stretch;
    if (clientRect)
        layout.rect = *clientRect;
    else
        ::GetClientRect(m_hWnd, &layout.rect);
    // In a query hDWP stays null from the initialization. The 8 is a starting capacity, not a
    // limit, because DeferWindowPos enlarges the batch as needed.
    if (flags != reposQuery) layout.hDWP = ::BeginDeferWindowPos(8);
    HWND leftOver = nullptr;
    // Children are visited in z-order, so a bar higher in it gets at the rectangle before those
    // below.
    for (HWND child = ::GetTopWindow(m_hWnd); child; child = ::GetNextWindow(child, GW_HWNDNEXT)) {
        UINT id = UINT(::GetDlgCtrlID(child));
        // Tested before the range, so the left-over window is not treated as a bar even when its
        // id lies between idFirst and idLast.
        if (id == idLeftOver)
            leftOver = child;
        else if (id >= idFirst && id <= idLast)
            ::SendMessage(child, WM_SIZEPARENT, 0, reinterpret_cast<LPARAM>(&layout));
    }
    if (flags == reposQuery) {
        if (paramRect) {
            // With stretch the answer is the rectangle still free; without it, the total size the
            // bars reported, placed at 0,0.
            if (stretch)
                *paramRect = layout.rect;
            else
                ::SetRect(paramRect, 0, 0, layout.sizeTotal.cx, layout.sizeTotal.cy);
        }
        return;
    }
    // Here paramRect holds four margins, not a position. A free area of 0,30,400,300 with margins
    // of 2 becomes 2,32,398,298.
    if (flags == reposExtra && paramRect) {
        layout.rect.left += paramRect->left;
        layout.rect.top += paramRect->top;
        layout.rect.right -= paramRect->right;
        layout.rect.bottom -= paramRect->bottom;
    }
    if (leftOver) {
        RECT r = layout.rect;
        // Bars and margins can use up more than there is. A left of 50 and a right of 40 give a
        // width of 0 instead of -10.
        if (r.right < r.left) r.right = r.left;
        if (r.bottom < r.top) r.bottom = r.top;
        // The handle must be stored again, since the batch may have moved in memory; it is null if
        // the call failed, which the test before EndDeferWindowPos catches.
        layout.hDWP = ::DeferWindowPos(layout.hDWP, leftOver, nullptr, r.left, r.top, r.right - r.left,
                                       r.bottom - r.top, SWP_NOACTIVATE | SWP_NOZORDER);
    }
    if (layout.hDWP) ::EndDeferWindowPos(layout.hDWP);
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
    return ::SendMessage(m_hWnd, message, wParam, lParam);
}
// Only queues the message and returns at once, so data that the parameters point to must outlive
// this call. SendMessage waits for the handler and returns its result.
BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
    return ::PostMessage(m_hWnd, message, wParam, lParam);
}
// The result tells whether the window was visible before, not whether the call succeeded.
BOOL CWnd::ShowWindow(int command) { return ::ShowWindow(m_hWnd, command); }
BOOL CWnd::IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
BOOL CWnd::IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
// Nonzero means the window was disabled before the call.
BOOL CWnd::EnableWindow(BOOL enable) { return ::EnableWindow(m_hWnd, enable); }
BOOL CWnd::IsIconic() const { return ::IsIconic(m_hWnd); }
BOOL CWnd::IsZoomed() const { return ::IsZoomed(m_hWnd); }
void CWnd::MoveWindow(int x, int y, int width, int height, BOOL repaint) {
    ::MoveWindow(m_hWnd, x, y, width, height, repaint);
}
void CWnd::MoveWindow(LPCRECT rect, BOOL repaint) {
    MoveWindow(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, repaint);
}
// A null insertAfter equals HWND_TOP, so the window goes to the top of the z-order unless flags
// contain SWP_NOZORDER.
BOOL CWnd::SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags) {
    return ::SetWindowPos(m_hWnd, insertAfter ? insertAfter->m_hWnd : nullptr, x, y, cx, cy, flags);
}
void CWnd::GetWindowRect(LPRECT rect) const { ::GetWindowRect(m_hWnd, rect); }
void CWnd::GetClientRect(LPRECT rect) const { ::GetClientRect(m_hWnd, rect); }
void CWnd::ClientToScreen(LPPOINT point) const { ::ClientToScreen(m_hWnd, point); }
// The rectangle is converted as two points, its corners. The null window stands for the screen.
void CWnd::ClientToScreen(LPRECT rect) const { ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<LPPOINT>(rect), 2); }
void CWnd::ScreenToClient(LPPOINT point) const { ::ScreenToClient(m_hWnd, point); }
void CWnd::ScreenToClient(LPRECT rect) const { ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<LPPOINT>(rect), 2); }
void CWnd::Invalidate(BOOL erase) { ::InvalidateRect(m_hWnd, nullptr, erase); }
void CWnd::InvalidateRect(LPCRECT rect, BOOL erase) { ::InvalidateRect(m_hWnd, rect, erase); }
void CWnd::ValidateRect(LPCRECT rect) { ::ValidateRect(m_hWnd, rect); }
void CWnd::UpdateWindow() { ::UpdateWindow(m_hWnd); }
BOOL CWnd::RedrawWindow(LPCRECT rect, HRGN region, UINT flags) { return ::RedrawWindow(m_hWnd, rect, region, flags); }
void CWnd::SetWindowText(LPCSTR text) { ::SetWindowText(m_hWnd, text); }
int CWnd::GetWindowText(LPSTR text, int size) const { return ::GetWindowText(m_hWnd, text, size); }
void CWnd::GetWindowText(CString& text) const { text = orv_afx::windowText(m_hWnd); }
int CWnd::GetWindowTextLength() const { return ::GetWindowTextLength(m_hWnd); }
DWORD CWnd::GetStyle() const { return DWORD(::GetWindowLong(m_hWnd, GWL_STYLE)); }
DWORD CWnd::GetExStyle() const { return DWORD(::GetWindowLong(m_hWnd, GWL_EXSTYLE)); }

namespace {
// Bits are removed first and added second, so a bit in both masks ends up set. Style 0x3 with
// remove 0x1 and add 0x4 becomes 0x6.
BOOL modifyLong(HWND hwnd, int index, DWORD remove, DWORD add, UINT swpFlags) {
    DWORD style = DWORD(::GetWindowLong(hwnd, index));
    DWORD changed = (style & ~remove) | add;
    // FALSE means the style already was as asked, not that something failed; the window is then
    // not touched, whatever swpFlags says.
    if (changed == style) return FALSE;
    ::SetWindowLong(hwnd, index, LONG(changed));
    // Flags such as SWP_FRAMECHANGED make the window recalculate its frame after the change. The
    // zeros for position and size are ignored because of the fixed flags.
    if (swpFlags)
        ::SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | swpFlags);
    return TRUE;
}
}  // namespace

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT swpFlags) { return modifyLong(m_hWnd, GWL_STYLE, remove, add, swpFlags); }
BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT swpFlags) {
    return modifyLong(m_hWnd, GWL_EXSTYLE, remove, add, swpFlags);
}
void CWnd::DrawMenuBar() { ::DrawMenuBar(m_hWnd); }
UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapse, TIMERPROC proc) { return ::SetTimer(m_hWnd, id, elapse, proc); }
BOOL CWnd::KillTimer(UINT_PTR id) { return ::KillTimer(m_hWnd, id); }
CWnd* CWnd::SetCapture() { return FromHandle(::SetCapture(m_hWnd)); }
int CWnd::MessageBox(LPCSTR text, LPCSTR caption, UINT type) {
    CWinApp* app = AfxGetApp();
    // A null caption would make the system show its own default title, so the application's name
    // or an empty string takes its place.
    if (!caption) caption = app && app->m_pszAppName ? app->m_pszAppName : "";
    return ::MessageBox(m_hWnd, text, caption, type);
}
BOOL CWnd::SetDlgItemText(int id, LPCSTR text) { return ::SetDlgItemText(m_hWnd, id, text); }
UINT CWnd::GetDlgItemText(int id, CString& text) const {
    HWND item = ::GetDlgItem(m_hWnd, id);
    text = item ? orv_afx::windowText(item) : CString();
    return UINT(text.GetLength());
}
BOOL CWnd::SetDlgItemInt(int id, UINT value, BOOL isSigned) { return ::SetDlgItemInt(m_hWnd, id, value, isSigned); }
// Zero is both a valid number and the failure result; translated is what tells them apart.
UINT CWnd::GetDlgItemInt(int id, BOOL* translated, BOOL isSigned) const {
    return ::GetDlgItemInt(m_hWnd, id, translated, isSigned);
}
void CWnd::CheckDlgButton(int id, UINT check) { ::CheckDlgButton(m_hWnd, id, check); }
UINT CWnd::IsDlgButtonChecked(int id) const { return ::IsDlgButtonChecked(m_hWnd, id); }
LRESULT CWnd::SendDlgItemMessage(int id, UINT message, WPARAM wParam, LPARAM lParam) const {
    return ::SendDlgItemMessage(m_hWnd, id, message, wParam, lParam);
}
int CWnd::GetScrollPos(int bar) const { return ::GetScrollPos(m_hWnd, bar); }
int CWnd::SetScrollPos(int bar, int pos, BOOL redraw) { return ::SetScrollPos(m_hWnd, bar, pos, redraw); }
BOOL CWnd::GetScrollInfo(int bar, LPSCROLLINFO info, UINT mask) const {
    // The size and mask are filled in here, so the caller need not prepare the record.
    // SetScrollInfo below sets just the size and leaves fMask to the caller.
    info->cbSize = sizeof(SCROLLINFO);
    info->fMask = mask;
    return ::GetScrollInfo(m_hWnd, bar, info);
}
BOOL CWnd::SetScrollInfo(int bar, LPSCROLLINFO info, BOOL redraw) {
    info->cbSize = sizeof(SCROLLINFO);
    ::SetScrollInfo(m_hWnd, bar, info, redraw);
    // The system call returns the scroll box position, where 0 is an ordinary value, so it is not
    // passed on as a success flag.
    return TRUE;
}
int CWnd::GetScrollLimit(int bar) const {
    SCROLLINFO info{};
    GetScrollInfo(bar, &info, SIF_RANGE | SIF_PAGE);
    // The last reachable position leaves one full page in view: range 0 to 99 with page 10 gives
    // 99 - 9 = 90. Page 0 takes nothing off and gives 99. A page of 20 on range 0 to 9 would give
    // -10, which is raised to nMin.
    return std::max(info.nMin, info.nMax - std::max(int(info.nPage) - 1, 0));
}
void CWnd::ShowScrollBar(UINT bar, BOOL show) { ::ShowScrollBar(m_hWnd, int(bar), show); }
void CWnd::DragAcceptFiles(BOOL accept) { ::DragAcceptFiles(m_hWnd, accept); }
HICON CWnd::SetIcon(HICON icon, BOOL big) {
    return reinterpret_cast<HICON>(SendMessage(WM_SETICON, big ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(icon)));
}
void CWnd::CenterWindow(CWnd* alternateOwner) {
    // For an owned popup ::GetParent returns the owner, so a dialog is centred over the window
    // that owns it.
    HWND owner = alternateOwner ? alternateOwner->m_hWnd : ::GetParent(m_hWnd);
    RECT area{}, screen{};
    ::SystemParametersInfo(SPI_GETWORKAREA, 0, &screen, 0);
    if (owner)
        ::GetWindowRect(owner, &area);
    else
        area = screen;
    RECT self{};
    ::GetWindowRect(m_hWnd, &self);
    int width = self.right - self.left, height = self.bottom - self.top;
    // Computed in screen coordinates: an area from 100 to 500 and a width of 200 give (100 + 500 -
    // 200) / 2 = 200.
    POINT at{(area.left + area.right - width) / 2, (area.top + area.bottom - height) / 2};
    // A child is positioned in its parent's client coordinates, so the screen point is converted
    // first.
    if (GetStyle() & WS_CHILD) {
        ::ScreenToClient(::GetParent(m_hWnd), &at);
    } else {
        // A window of its own stays on the screen, its caption first.
        at.x = std::max<LONG>(screen.left, std::min<LONG>(at.x, screen.right - width));
        // The upper limit is applied before the lower one. A window 1200 high on a work area from
        // 0 to 1000 is first pushed to -200 and then brought back to 0.
        at.y = std::max<LONG>(screen.top, std::min<LONG>(at.y, screen.bottom - height));
    }
    ::SetWindowPos(m_hWnd, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
BOOL CWnd::BringWindowToTop() { return ::BringWindowToTop(m_hWnd); }
BOOL CWnd::SetForegroundWindow() { return ::SetForegroundWindow(m_hWnd); }
void CWnd::SetFont(HFONT font, BOOL redraw) { SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), redraw); }
HFONT CWnd::GetFontHandle() const { return reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)); }
