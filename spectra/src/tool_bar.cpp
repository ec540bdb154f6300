// The spectrum tool bar: the overlay box on the place of button 7514 and
// the auto-repeat of the zoom buttons (7500, 7501, 7504, 7505) while the
// left button holds one down.
#include "tool_bar.h"

#include <afx/winapp.h>

#include "hosa/commands.h"
#include "module.h"
#include "slots.h"
#include "zylutil/help.h"
#include "zylutil/property_sheets.h"

// Handles the spectrum tool bar's overlay drop-down and repeats a zoom command while its button is
// held. CVurToolBar creates the box as its child and puts it over a separator again after each bar
// change. The box registers itself in g_box, through which vurOverlayComboSend reaches it without
// knowing the bar. A press on a repeating button records the command and its screen rectangle and
// starts a timer. OnTimer then sends the command to the frame until the button is released or the
// command becomes disabled.
BEGIN_MESSAGE_MAP(CVurOverlayCombo, CComboBox)
ON_WM_CREATE()
ON_CONTROL_REFLECT(CBN_SELCHANGE, &CVurOverlayCombo::OnSelectionChange)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CVurToolBar, CZylToolBar)
ON_WM_CREATE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_TIMER()
ON_NOTIFY_REFLECT(TBN_TOOLBARCHANGE, &CVurToolBar::OnBarChange)
END_MESSAGE_MAP()

namespace spectra_tool_bar {

constexpr DWORD kOverlayBoxHelp = 31014;
// The framework's mark of a tool that is no button.
constexpr UINT kToolNotButton = 0x80000000;

CVurOverlayCombo* g_box = nullptr;

bool repeats(UINT command) { return command == 7500 || command == 7501 || command == 7504 || command == 7505; }

bool contextHelpMode() {
    const CWinApp* app = AfxGetApp();
    return utlGetContextHelpMode() || (app != nullptr && app->m_bHelpMode);
}

// The active index counts from 0, while vurRefreshItem is given the number one higher: index 2 is
// refreshed as item 3.
void refreshActiveItem() {
    if (vurTableExists()) vurRefreshItem(static_cast<WORD>(vurActiveIndex() + 1));
}

}  // namespace spectra_tool_bar

// ---- the overlay box

CVurOverlayCombo::CVurOverlayCombo() { spectra_tool_bar::g_box = this; }

// Clears the pointer only if it still names this box, so destroying an older box does not
// unregister one built after it.
CVurOverlayCombo::~CVurOverlayCombo() {
    if (spectra_tool_bar::g_box == this) spectra_tool_bar::g_box = nullptr;
}

// The box's tool tip: OnToolHitTest names the box, and the bar gives the text.
int CVurOverlayCombo::OnCreate(LPCREATESTRUCT) {
    // Default() lets the combo box finish its own creation first. A result of -1 means the window
    // is being given up, so no tool tips are attached to it.
    const int result = static_cast<int>(Default());
    if (result != -1) EnableToolTips();
    return result;
}

void CVurOverlayCombo::OnSelectionChange() {
    tagSPCSLOT* s = vurActiveSlot();
    // GetCurSel returns -1 when nothing is selected, and the slot then keeps its current overlay.
    const int selected = GetCurSel();
    if (!s || selected < 0) return;
    const LONG entry = static_cast<LONG>(GetItemData(selected));
    // The item data is checked before it becomes an index into the slot's overlays. This also
    // rejects the -1 that GetItemData returns on failure.
    if (entry >= 0 && entry < SPC_OVERLAYS) s->currentOverlay = entry;
}

// Gives the same answer for every point, so the whole box is one tool. With TTF_IDISHWND the id is
// the box's window handle, and the text callback goes to the parent window.
INT_PTR CVurOverlayCombo::OnToolHitTest(CPoint, TOOLINFO* info) const {
    if (info) {
        info->hwnd = GetParent() ? GetParent()->m_hWnd : nullptr;
        info->uId = reinterpret_cast<UINT_PTR>(m_hWnd);
        info->uFlags |= TTF_IDISHWND | spectra_tool_bar::kToolNotButton;
        info->lpszText = LPSTR_TEXTCALLBACK;
    }
    return CVurToolBar::kOverlayBoxId;
}

// Catches a left click in context help mode before the combo box sees it, so the click shows help
// and the list stays closed. IsChild covers clicks on windows inside the box.
BOOL CVurOverlayCombo::PreTranslateMessage(MSG* msg) {
    if (msg->message == WM_LBUTTONDOWN && (msg->hwnd == m_hWnd || ::IsChild(m_hWnd, msg->hwnd)) &&
        spectra_tool_bar::contextHelpMode()) {
        ShowHelp(1, spectra_tool_bar::kOverlayBoxHelp);
        return TRUE;
    }
    return CComboBox::PreTranslateMessage(msg);
}

LRESULT vurOverlayComboSend(UINT message, WPARAM wParam, LPARAM lParam) {
    CVurOverlayCombo* box = spectra_tool_bar::g_box;
    if (!box || !::IsWindow(box->m_hWnd)) return 0;
    return box->SendMessage(message, wParam, lParam);
}

// ---- the bar

CVurToolBar::CVurToolBar() = default;

// Destroys the box's window while the member object is still whole, since members are destructed
// only after this body.
CVurToolBar::~CVurToolBar() {
    if (::IsWindow(m_overlayBox.m_hWnd)) m_overlayBox.DestroyWindow();
}

int CVurToolBar::OnCreate(LPCREATESTRUCT cs) {
    if (CZylToolBar::OnCreate(cs) == -1) return -1;
    DWORD style = WS_CHILD | CBS_DROPDOWNLIST | CBS_AUTOHSCROLL | WS_VSCROLL;
    if (HOSAGetModuleState(kOverlayBoxId)) style |= WS_VISIBLE;
    // For a drop-down list the height given at creation includes the opened list, so 150 is not
    // the height of the closed field.
    const RECT place{0, 0, kOverlayBoxWidth, kOverlayBoxListHeight};
    if (!m_overlayBox.Create(style, place, this, kOverlayBoxId)) return -1;
    m_overlayBox.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(::GetStockObject(DEFAULT_GUI_FONT)));
    return 0;
}

void CVurToolBar::PlaceOverlayBox() {
    const int index = CommandToIndex(kOverlayBoxId);
    if (index < 0 || !::IsWindow(m_overlayBox.m_hWnd)) return;
    // For a separator the last argument is its width in pixels. This must come before GetItemRect,
    // which otherwise reports the old place.
    SetButtonInfo(index, kOverlayBoxId, TBBS_SEPARATOR, kOverlayBoxWidth);
    RECT button{};
    GetItemRect(index, &button);
    const int field = static_cast<int>(m_overlayBox.SendMessage(CB_GETITEMHEIGHT, static_cast<WPARAM>(-1)));
    // Centres the closed field on the button and lifts it by 3 pixels. With a button from 2 to 24
    // and a field height of 16, top is (22 - 16) / 2 + 2 - 3 = 2.
    const int top = (button.bottom - button.top - field) / 2 + button.top - 3;
    m_overlayBox.SetWindowPos(nullptr, button.left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessage(TB_AUTOSIZE);
    if (!barIsRefreshDisabled()) {
        Invalidate();
        if (CFrameWnd* frame = GetParentFrame()) frame->RecalcLayout();
    }
}

void CVurToolBar::OnBarChange(NMHDR* header, LRESULT* result) {
    // The inherited handler runs first, so the box is placed by the layout it leaves.
    OnToolbarChange(header, result);
    PlaceOverlayBox();
}

void CVurToolBar::OnLButtonDown(UINT flags, CPoint point) {
    // GetKeyState is negative while Alt is down. Neither an Alt click nor a drag starts a repeat,
    // but the base class still gets the press.
    if (!CZylToolBar::m_bDragging && ::GetKeyState(VK_MENU) >= 0) {
        for (int i = 0; i < GetCount(); ++i) {
            if (GetButtonStyle(i) & TBBS_SEPARATOR) continue;
            RECT rect{};
            GetItemRect(i, &rect);
            if (!::PtInRect(&rect, point)) continue;
            const UINT command = GetItemID(i);
            if (spectra_tool_bar::repeats(command)) {
                m_repeatCommand = static_cast<LONG>(command);
                // Converted to screen coordinates because OnTimer compares the rectangle with
                // GetCursorPos.
                ClientToScreen(&rect);
                m_repeatRect = rect;
                m_firstTick = 1;
                SetTimer(kRepeatTimer, kRepeatInterval, nullptr);
            }
            break;
        }
    }
    CZylToolBar::OnLButtonDown(flags, point);
}

void CVurToolBar::StopRepeating() {
    KillTimer(kRepeatTimer);
    m_repeatCommand = -1;
    m_repeatRect = RECT{};
    m_firstTick = 1;
    spectra_tool_bar::refreshActiveItem();
}

void CVurToolBar::OnLButtonUp(UINT flags, CPoint point) {
    if (m_repeatCommand != -1) StopRepeating();
    CZylToolBar::OnLButtonUp(flags, point);
}

// The first tick only uses up m_firstTick, which makes the initial delay two intervals. A button
// held for one second gets ticks at 250, 500, 750 and 1000 ms and sends its command on the last
// three.
void CVurToolBar::OnTimer(UINT_PTR id) {
    if (id != kRepeatTimer || m_repeatCommand == -1) {
        CZylToolBar::OnTimer(id);
        return;
    }
    if (m_firstTick) {
        m_firstTick = 0;
    } else if (!HOSAIsCommandEnabled(static_cast<UINT>(m_repeatCommand), 0)) {
        StopRepeating();
        return;
    } else {
        POINT cursor{};
        ::GetCursorPos(&cursor);
        CFrameWnd* frame = spectra::module().frame;
        // Off the button nothing is sent, but the timer keeps running, so the repeat resumes when
        // the pointer returns.
        if (::PtInRect(&m_repeatRect, cursor) && frame && ::IsWindow(frame->m_hWnd))
            frame->SendMessage(WM_COMMAND, static_cast<WPARAM>(m_repeatCommand), 0);
    }
    CZylToolBar::OnTimer(id);
}
