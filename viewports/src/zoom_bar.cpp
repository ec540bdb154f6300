// The zoom bar of a viewport window: a tool bar with the zoom box, whose
// text follows the focused viewport's zoom and sets the zoom on Enter.
#include "mvp_internal.h"

#include <hosa/bars.h>
#include <hosa/commands.h>
#include <kpx/monitors.h>
#include <kpx/views.h>
#include <afx/winapp.h>
#include <zylutil/help.h>
#include <zylutil/messages.h>
#include <zylutil/property_sheets.h>
#include <zylutil/text.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

// Couples an editable drop-down list on a tool bar with the zoom of the focused viewport. Text
// entered or chosen goes through Apply and parseZoomText to zoomFromBox; the other way, ShowZoom
// asks fixedFocusZoom and writes zoomText's result into the box. The bar owns the box and
// publishes its address in the shared state between OnCreate and OnDestroy, so outside callers
// check it first. Entry 0 is the automatic zoom, and entries from m_fixedCount on are temporary.
BEGIN_MESSAGE_MAP(CMvpZoomBar, CZylToolBar)
    ON_WM_CREATE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace mvp {

namespace {

constexpr int kZoomBoxWidth = 68;
constexpr int kZoomBoxListHeight = 190;
constexpr int kZoomPercents[] = {10, 25, 50, 75, 100, 150, 200, 400, 1600};
constexpr DWORD kZoomBoxHelpTopic = 30049;

// The next click asks for help, by the library's or the framework's mode.
bool contextHelpMode() {
    const CWinApp* app = AfxGetApp();
    return utlGetContextHelpMode() || (app != nullptr && app->m_bHelpMode);
}

// The focused viewport's zoom when it is fixed; nothing for automatic zoom.
bool fixedFocusZoom(double* zoom) {
    // On false the caller's zoom stays untouched.
    if (mvpGetProperty(-1, MVP_PROP_FIXEDZOOM) != 1) return false;
    HWND window = reinterpret_cast<HWND>(mvpGetProperty(-1, MVP_PROP_WINDOW));
    // A missing window or an engine zoom of 0 counts as 1.0, since 0 would read as automatic in
    // zoomText.
    const double engineZoom = ::IsWindow(window) ? viewGetZoom(viewGetIDFromMvpID(mvpGetFocusIndex())) : 0.0;
    *zoom = engineZoom == 0.0 ? 1.0 : engineZoom;
    return true;
}

}  // namespace

CString zoomText(double zoom) {
    if (zoom == 0.0) return loadLanguageString(STR_AUTO);
    char text[24];
    // Adding half a percent before the cut rounds to the nearest one: 0.666 gives 67%.
    std::snprintf(text, sizeof text, "%d%%", int((zoom + 0.005) * 100));
    return text;
}

// Returns 0 for a zoom, -1 for null or blank text and -2 for text that is no number. The zoom is
// written only with 0, and 0.0 then stands for automatic.
int parseZoomText(const char* text, double* zoom) {
    if (text == nullptr) return -1;
    if (loadLanguageString(STR_AUTO) == text) {
        *zoom = 0.0;
        return 0;
    }
    std::string number = text;
    const char separator = utlGetDecimalSeparator();
    // Lets strtod read the user's notation: with a comma as separator, "12,5" becomes "12.5".
    if (separator != '.') std::replace(number.begin(), number.end(), separator, '.');
    const char* start = number.c_str();
    while (*start == ' ' || *start == '\t') ++start;
    if (*start == '\0') return -1;
    char* end = nullptr;
    const double value = std::strtod(start, &end);
    // strtod also accepts "inf" and "nan", which are refused here.
    if (end == start || !std::isfinite(value)) return -2;
    // The percent sign is optional: "150" and "150 %" both mean 1.5, while "150%%" gives -2.
    // Numbers outside the zoom range are clamped, not refused.
    bool percent = false;
    for (; *end != '\0'; ++end) {
        if (*end == '%' && !percent)
            percent = true;
        else if (*end != ' ' && *end != '\t')
            return -2;
    }
    *zoom = viewRoundZoom(std::clamp(value * 0.01, kMinimumZoom, kMaximumZoom), 3, 0);
    return 0;
}

void showZoomInBox() {
    CMvpZoomCombo* box = state().zoomBox;
    if (box != nullptr && ::IsWindow(box->m_hWnd)) box->ShowZoom();
}

void relabelZoomBoxAuto() {
    CMvpZoomCombo* box = state().zoomBox;
    if (box != nullptr && ::IsWindow(box->m_hWnd)) box->RelabelAuto();
}

void toggleImageBar() {
    const BOOL shown = HOSAShowBar(CMD_IMAGEBAR, 2);
    // The view's flag and the command's check mark both follow the state HOSAShowBar returned.
    if (CMvpView* view = mvp::view()) view->m_toolbar = shown ? 1 : 0;
    HOSACheckCommand(CMD_IMAGEBAR, shown);
}

}  // namespace mvp

// ---- the box ------------------------------------------------------------------

void CMvpZoomCombo::Fill() {
    SendMessage(WM_SETREDRAW, FALSE);
    // Has to come first: ShowZoom, RestoreSelection and RelabelAuto address the automatic zoom as
    // entry 0.
    if (AddString(mvp::loadLanguageString(mvp::STR_AUTO)) >= 0) {
        for (int percent : mvp::kZoomPercents) {
            char text[16];
            std::snprintf(text, sizeof text, "%d%%", percent);
            if (AddString(text) < 0) break;
        }
    }
    // Taken from the list itself, so it holds even if adding stopped early.
    m_fixedCount = GetCount();
    SendMessage(WM_SETREDRAW, TRUE);
    Invalidate();
}

void CMvpZoomCombo::Apply() {
    CString text;
    GetWindowText(text);
    double zoom = 0.0;
    // Blank text (-1) is ignored without a message; -2 brings a warning that names the permitted
    // range.
    switch (mvp::parseZoomText(text, &zoom)) {
    case 0: mvp::zoomFromBox(zoom, true); break;
    case -2:
        utlWarning(mvp::state().instance, nullptr, mvp::language(mvp::STR_ZOOM_RANGE), MB_ICONEXCLAMATION,
                   static_cast<LPCSTR>(mvp::zoomText(mvp::kMinimumZoom)),
                   static_cast<LPCSTR>(mvp::zoomText(mvp::kMaximumZoom)));
        break;
    default: break;
    }
}

void CMvpZoomCombo::ShowZoom() {
    double zoom = 0.0;
    if (mvp::fixedFocusZoom(&zoom)) {
        const CString text = mvp::zoomText(zoom);
        const int entry = FindStringExact(-1, text);
        if (entry >= 0) {
            SetCurSel(entry);
        } else {
            // Clearing the selection also empties the edit field, so the text must be set
            // afterwards.
            SetCurSel(-1);
            SetWindowText(text);
        }
    } else {
        SetCurSel(0);
    }
    UpdateWindow();
}

// Gives the box a selected entry again after free text. If 33% is in force, it is appended behind
// the ten fixed entries as entry 10 and selected; RemoveAddedEntries drops it when the list next
// opens.
void CMvpZoomCombo::RestoreSelection() {
    const int selected = GetCurSel();
    if (selected != -1 && selected != GetCount() - 1) return;
    double zoom = 0.0;
    if (mvp::fixedFocusZoom(&zoom))
        SetCurSel(AddString(mvp::zoomText(zoom)));
    else
        SetCurSel(0);
}

void CMvpZoomCombo::RemoveAddedEntries() {
    while (GetCount() > m_fixedCount) DeleteString(UINT(GetCount() - 1));
}

// Closing an open list sends CBN_CLOSEUP to the bar, whose OnCommand applies the selection if
// m_applyOnCloseUp is set. Clearing the flag around the call closes the list without changing the
// zoom.
void CMvpZoomCombo::CloseList(bool apply) {
    const BYTE previous = m_applyOnCloseUp;
    if (!apply) m_applyOnCloseUp = 0;
    ShowDropDown(FALSE);
    m_applyOnCloseUp = previous;
}

void CMvpZoomCombo::RelabelAuto() {
    // Replacing entry 0 can lose the selection, so its index is kept and set again; the other
    // indices do not shift.
    const int selected = GetCurSel();
    SendMessage(WM_SETREDRAW, FALSE);
    DeleteString(0);
    InsertString(0, mvp::loadLanguageString(mvp::STR_AUTO));
    SetCurSel(selected);
    SendMessage(WM_SETREDRAW, TRUE);
    Invalidate();
}

BOOL CMvpZoomCombo::PreTranslateMessage(MSG* msg) {
    if (msg->message == WM_LBUTTONDOWN && mvp::contextHelpMode()) {
        ShowHelp(1, mvp::kZoomBoxHelpTopic);
        return TRUE;
    }
    if (msg->message != WM_KEYDOWN) return FALSE;
    const bool altOrCtrl = (GetKeyState(VK_MENU) & 0x8000) || (GetKeyState(VK_CONTROL) & 0x8000);
    switch (msg->wParam) {
    case VK_TAB:
        CloseList(false);
        RestoreSelection();
        // The focus goes to the window that holds the bar, not to the bar.
        if (CWnd* bar = GetParent()) bar->GetParent()->SetFocus();
        return TRUE;
    case VK_RETURN:
        // Applied before the list closes, and closed without applying, so that the typed text
        // takes effect just once.
        Apply();
        CloseList(false);
        RestoreSelection();
        return TRUE;
    case VK_ESCAPE:
        CloseList(false);
        // Puts the zoom in force back in place of the text typed so far.
        ShowZoom();
        RestoreSelection();
        return TRUE;
    case VK_UP:
    case VK_DOWN:
        if (altOrCtrl) return FALSE;
        if (!GetDroppedState()) ShowDropDown(TRUE);
        return TRUE;
    default: return FALSE;
    }
}

INT_PTR CMvpZoomCombo::OnToolHitTest(CPoint, TOOLINFO* info) const {
    if (info != nullptr) {
        info->hwnd = GetParent() ? GetParent()->m_hWnd : nullptr;
        info->uId = reinterpret_cast<UINT_PTR>(m_hWnd);
        // The tool is identified by the box's window handle, and its text is asked for through a
        // callback.
        info->uFlags |= TTF_IDISHWND;
        info->lpszText = LPSTR_TEXTCALLBACK;
    }
    return mvp::CMD_ZOOMBOX;
}

// ---- the bar --------------------------------------------------------------------

int CMvpZoomBar::OnCreate(LPCREATESTRUCT cs) {
    if (CZylToolBar::OnCreate(cs) == -1) return -1;
    // Without CBS_SORT the entries keep the order in which Fill adds them.
    DWORD style = WS_CHILD | CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL;
    if (HOSAGetModuleState(mvp::CMD_ZOOMBOX)) style |= WS_VISIBLE;
    // Parks the box outside the bar until PlaceBox moves it. The height includes the dropped list.
    const RECT place{-mvp::kZoomBoxWidth, -mvp::kZoomBoxListHeight, 0, 0};
    if (!m_box.Create(style, place, this, mvp::CMD_ZOOMBOX)) return -1;
    m_box.SendMessage(WM_SETFONT, WPARAM(::GetStockObject(DEFAULT_GUI_FONT)));
    m_box.Fill();
    // Published only once the box exists and is filled.
    mvp::state().zoomBox = &m_box;
    return 0;
}

void CMvpZoomBar::OnDestroy() {
    if (mvp::state().zoomBox == &m_box) mvp::state().zoomBox = nullptr;
    CZylToolBar::OnDestroy();
}

void CMvpZoomBar::PlaceBox() {
    const int index = CommandToIndex(mvp::CMD_ZOOMBOX);
    if (index < 0 || !::IsWindow(m_box.m_hWnd)) return;
    // Turns the button into a gap as wide as the box; this must precede GetItemRect, which then
    // returns the gap.
    SetButtonInfo(index, mvp::CMD_ZOOMBOX, TBBS_SEPARATOR, mvp::kZoomBoxWidth);
    RECT button;
    GetItemRect(index, &button);
    const int editHeight = int(m_box.SendMessage(CB_GETITEMHEIGHT, WPARAM(-1)));
    // Centres the edit field, then lifts it by 3: a button from 2 to 24 with a field of 16 gives
    // (22 - 16) / 2 + 2 - 3 = 2.
    const int top = (button.bottom - button.top - editHeight) / 2 + button.top - 3;
    m_box.SetWindowPos(nullptr, button.left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (!barIsRefreshDisabled()) {
        Invalidate();
        if (CFrameWnd* frame = GetParentFrame()) frame->RecalcLayout();
    }
}

void CMvpZoomBar::UpdateBox(CCmdUI* cmdUI) {
    if (!::IsWindow(m_box.m_hWnd)) return;
    HWND window = mvpGetMenuWnd();
    if (window == nullptr) window = reinterpret_cast<HWND>(mvpGetProperty(-1, MVP_PROP_WINDOW));
    const bool viewport = ::IsWindow(window) && ::GetWindowLongPtr(window, 2) != 0;
    const bool locked = viewGetProp(0, KPX_VIEW_LOCKED, 0) != 0 && monGetFocus() == 1;
    // Help mode keeps the box enabled even without a viewport, so that it can be clicked for its
    // help.
    const BOOL enable = mvp::contextHelpMode() || (viewport && !locked);
    // The focus is moved away before disabling, because a disabled window would keep it and
    // swallow the keys. The box's edit field is a child window, hence IsChild.
    if (!enable && ::GetFocus() != nullptr && (::GetFocus() == m_box.m_hWnd || ::IsChild(m_box.m_hWnd, ::GetFocus())))
        GetParent()->SetFocus();
    cmdUI->Enable(enable);
}

BOOL CMvpZoomBar::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == mvp::CMD_ZOOMBOX && reinterpret_cast<HWND>(lParam) == m_box.m_hWnd) {
        switch (HIWORD(wParam)) {
        // Temporary entries go before the list is seen.
        case CBN_DROPDOWN: m_box.RemoveAddedEntries(); return TRUE;
        case CBN_CLOSEUP:
            if (m_box.m_applyOnCloseUp) {
                // The chosen entry is the box's text once the list closed.
                const int selected = m_box.GetCurSel();
                if (selected >= 0) {
                    CString text;
                    m_box.GetLBText(selected, text);
                    m_box.SetWindowText(text);
                }
                m_box.Apply();
                m_box.RestoreSelection();
            }
            return TRUE;
        case CBN_SETFOCUS: return TRUE;
        case CBN_KILLFOCUS:
            // Text that was typed but not applied is dropped when the box loses the focus.
            m_box.ShowZoom();
            return TRUE;
        default: break;
        }
    }
    return CZylToolBar::OnCommand(wParam, lParam);
}
