// Property sheets and pages.
#include "afx/propsheet.h"

#include <algorithm>

#include "afx/extension.h"
#include "afx/module_state.h"
#include "afx/winapp.h"

// The class data that DYNAMIC_DOWNCAST relies on when the sheet's message handlers turn a window
// handle back into a page.
IMPLEMENT_DYNAMIC(CPropertyPage, CDialog)
IMPLEMENT_DYNAMIC(CPropertySheet, CWnd)

namespace {

// The sheet's measures in dialog units of its pages' font: the margin, the
// gap between buttons and a button's smallest size.
constexpr int kMargin = 7;
constexpr int kButtonGap = 4;
constexpr int kButtonWidth = 50;
constexpr int kButtonHeight = 14;
// Room beside a button's text for its edge and focus mark, in pixels.
constexpr int kButtonTextPadding = 16;

// An entry of the button row that Layout measures and creates; the id comes back in OnCommand as
// the low word of wParam.
struct SheetButton {
    int id;
    const char* text;
};

// The size a page's template asks for, in pixels of the created page's font.
CSize pagePixels(const void* templateBytes, HWND createdPage) {
    SIZE units{};
    // An unreadable or absent template gives an empty size, which has no effect on the maximum
    // that Layout takes over the pages.
    if (!templateBytes || !::winDialogTemplateFacts(templateBytes, nullptr, &units, nullptr, 0)) return {};
    CRect r(0, 0, units.cx, units.cy);
    ::MapDialogRect(createdPage, &r);
    return r.Size();
}

// DT_CALCRECT measures without drawing, and the "&" of a mnemonic adds no width. The old font must
// go back into the device context before it is released.
int textWidth(HWND window, HFONT font, const char* text) {
    HDC dc = ::GetDC(window);
    HGDIOBJ old = ::SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : ::GetStockObject(DEFAULT_GUI_FONT));
    RECT r{};
    ::DrawText(dc, text, -1, &r, DT_CALCRECT | DT_SINGLELINE);
    ::SelectObject(dc, old);
    ::ReleaseDC(window, dc);
    return r.right - r.left;
}

}  // namespace

// ---- pages -------------------------------------------------------------------

CPropertyPage::CPropertyPage(UINT templateId, UINT captionId) : CDialog(templateId), m_nCaptionId(captionId) {
    // The module that makes the page (its resources current now) holds the template.
    m_hTemplateModule = AfxFindResourceHandle(m_lpszTemplateName, RT_DIALOG);
}

CPropertyPage::CPropertyPage(LPCSTR templateName, UINT captionId) : CDialog(templateName), m_nCaptionId(captionId) {
    m_hTemplateModule = AfxFindResourceHandle(m_lpszTemplateName, RT_DIALOG);
}

// The first source that gives a text wins: a caption already set, then the string resource, then
// the title in the template. Calling it again is harmless, since a caption once found is kept.
void CPropertyPage::LoadCaption() {
    if (!m_strCaption.IsEmpty()) return;
    if (m_nCaptionId && m_strCaption.LoadString(m_nCaptionId)) return;
    char caption[256] = "";
    if (const void* bytes = TemplateBytes(); bytes && ::winDialogTemplateFacts(bytes, nullptr, nullptr, caption, sizeof caption))
        m_strCaption = caption;
}

BOOL CPropertyPage::PreTranslateMessage(MSG* msg) {
    // In a sheet, the sheet does the dialog keys for its pages.
    return m_pSheet ? FALSE : CDialog::PreTranslateMessage(msg);
}

BOOL CPropertyPage::ConstructIndirect(const void* templateBytes, LPCSTR caption) {
    // The pointer is kept, not a copy of the bytes, so the template must stay in memory until the
    // page has been created from it.
    m_lpDialogTemplate = templateBytes;
    if (caption) m_strCaption = caption;
    return templateBytes != nullptr;
}

// EnsurePage sets the flag before it creates the page, so the first activation skips the transfer.
// Each later one copies the members to the controls again, which shows values that other pages
// changed meanwhile.
BOOL CPropertyPage::OnSetActive() {
    if (m_bFirstSetActive)
        m_bFirstSetActive = FALSE;
    else
        UpdateData(FALSE);
    return TRUE;
}

// Copies the controls to the members and validates them. FALSE keeps the page active: the sheet
// then stops a page change, an Apply or an OK.
BOOL CPropertyPage::OnKillActive() { return UpdateData(TRUE); }

// Goes through OnOK, so a page that overrides OnOK has it run for Apply as well as for OK.
BOOL CPropertyPage::OnApply() {
    OnOK();
    return TRUE;
}

void CPropertyPage::OnReset() { OnCancel(); }

// An override that returns FALSE stops the Cancel before OnReset has run for any page.
BOOL CPropertyPage::OnQueryCancel() { return TRUE; }

// A page does not end anything itself: the sheet does.
void CPropertyPage::OnOK() { m_bModified = FALSE; }
void CPropertyPage::OnCancel() {}

void CPropertyPage::SetModified(BOOL changed) {
    m_bModified = changed;
    // The sheet identifies the page by the window handle in wParam. Without a sheet window only
    // the page's own flag changes.
    if (m_pSheet && m_pSheet->m_hWnd)
        m_pSheet->SendMessage(changed ? PSM_CHANGED : PSM_UNCHANGED, reinterpret_cast<WPARAM>(m_hWnd));
}

// The sheet passes the query to its created pages in order, the asking page among them, and
// returns the first answer that is not zero.
LRESULT CPropertyPage::QuerySiblings(WPARAM wParam, LPARAM lParam) {
    return m_pSheet && m_pSheet->m_hWnd ? m_pSheet->SendMessage(PSM_QUERYSIBLINGS, wParam, lParam) : 0;
}

// ---- sheets ---------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CPropertySheet, CWnd)
    ON_MESSAGE(PSM_CHANGED, &CPropertySheet::OnPageChanged)
    ON_MESSAGE(PSM_UNCHANGED, &CPropertySheet::OnPageUnchanged)
    ON_MESSAGE(PSM_QUERYSIBLINGS, &CPropertySheet::OnQuerySiblings)
    ON_MESSAGE(PSM_SETCURSEL, &CPropertySheet::OnSetCurSel)
    ON_MESSAGE(WM_NEXTDLGCTL, &CPropertySheet::OnNextDlgCtl)
    ON_MESSAGE(DM_GETDEFID, &CPropertySheet::OnGetDefId)
    ON_WM_CLOSE()
END_MESSAGE_MAP()

CPropertySheet::CPropertySheet(LPCSTR caption, CWnd* parent, UINT selectPage)
    : m_strCaption(caption), m_nStartPage(selectPage), m_pParentWnd(parent) {}

CPropertySheet::~CPropertySheet() {
    // No window may outlive the object that handles its messages.
    if (m_hWnd) DestroyWindow();
}

// The sheet stores the pointer and does not delete the page, so the page must live as long as it
// is in the sheet. Tab indexes and m_pages indexes run in parallel; while the tab control exists,
// both must change together.
void CPropertySheet::AddPage(CPropertyPage* page) {
    page->m_pSheet = this;
    m_pages.push_back(page);
    if (m_hWndTab) {
        page->LoadCaption();
        TCITEM item{};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<LPSTR>(page->m_strCaption.GetString());
        ::SendMessage(m_hWndTab, TCM_INSERTITEM, m_pages.size() - 1, reinterpret_cast<LPARAM>(&item));
    }
}

// A page that is not in the sheet gives index -1, which the other overload ignores.
void CPropertySheet::RemovePage(CPropertyPage* page) { RemovePage(GetPageIndex(page)); }

void CPropertySheet::RemovePage(int index) {
    if (index < 0 || index >= GetPageCount()) return;
    CPropertyPage* page = m_pages[size_t(index)];
    // Another page takes over while the indexes still hold: when page 0 is active and goes, page 1
    // is activated first.
    if (index == m_nCurPage && GetPageCount() > 1) SetActivePage(index == 0 ? 1 : 0);
    if (page->m_hWnd) page->DestroyWindow();
    // Otherwise a page that is gone would keep the Apply button enabled.
    std::erase(m_changed, page);
    m_pages.erase(m_pages.begin() + index);
    if (m_hWndTab) ::SendMessage(m_hWndTab, TCM_DELETEITEM, WPARAM(index), 0);
    // The pages after the removed one moved down by one. If page 0 went while page 1 was active,
    // the active index becomes 0.
    if (m_nCurPage > index) --m_nCurPage;
    // Removing the last remaining page leaves -1, which means no active page.
    if (m_nCurPage >= GetPageCount()) m_nCurPage = GetPageCount() - 1;
    page->m_pSheet = nullptr;
    UpdateApplyButton();
}

int CPropertySheet::GetPageIndex(CPropertyPage* page) const {
    for (size_t i = 0; i < m_pages.size(); ++i)
        if (m_pages[i] == page) return int(i);
    return -1;
}

// Null while m_nCurPage is -1: during the building of the window, in the middle of a tab change
// and after DoModal. Callers check for it.
CPropertyPage* CPropertySheet::GetActivePage() const {
    return m_nCurPage >= 0 && m_nCurPage < GetPageCount() ? m_pages[size_t(m_nCurPage)] : nullptr;
}

void CPropertySheet::SetTitle(LPCSTR title) {
    m_strCaption = title;
    if (m_hWnd) SetWindowText(title);
}

// Creates a page's window when it is first needed. Pages the user has not visited have no window,
// and ApplyAll, Cancel and the sibling query pass over them. The index must be valid; the callers
// check it.
BOOL CPropertySheet::EnsurePage(int index) {
    CPropertyPage* page = m_pages[size_t(index)];
    if (page->m_hWnd) return TRUE;
    page->LoadCaption();
    page->m_bFirstSetActive = TRUE;
    const void* bytes = page->TemplateBytes();
    if (!bytes || !page->CreateIndirect(bytes, this)) return FALSE;
    // A control parent: Tab and the mnemonics reach its controls from the sheet.
    page->ModifyStyle(WS_POPUP | WS_CAPTION | WS_VISIBLE, WS_CHILD | DS_CONTROL);
    page->ModifyStyleEx(0, WS_EX_CONTROLPARENT);
    // The rectangle is empty until Layout has run. The start page is created before that, and
    // Layout places it itself.
    if (!m_rectPage.IsRectEmpty()) page->MoveWindow(&m_rectPage);
    // Above the tab control, which was made first.
    ::SetWindowPos(page->m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return TRUE;
}

// The current page must agree to go, then the next one must be created and accept activation. Only
// after that is anything hidden or m_nCurPage changed, so a failure on the way leaves the old page
// showing.
BOOL CPropertySheet::SetActivePage(int index) {
    if (index < 0 || index >= GetPageCount()) return FALSE;
    // Before the window exists the index is only noted; BuildWindow opens the sheet on that page.
    if (!m_hWnd) {
        m_nStartPage = UINT(index);
        return TRUE;
    }
    if (index == m_nCurPage) return TRUE;
    CPropertyPage* current = GetActivePage();
    if (current && current->m_hWnd && !current->OnKillActive()) return FALSE;
    if (!EnsurePage(index)) return FALSE;
    CPropertyPage* next = m_pages[size_t(index)];
    if (!next->OnSetActive()) return FALSE;
    if (current && current->m_hWnd) current->ShowWindow(SW_HIDE);
    m_nCurPage = index;
    next->ShowWindow(SW_SHOW);
    // TCM_SETCURSEL sends no TCN_SELCHANGING or TCN_SELCHANGE, so this does not come back through
    // OnNotify.
    if (m_hWndTab) ::SendMessage(m_hWndTab, TCM_SETCURSEL, WPARAM(index), 0);
    return TRUE;
}

// Shared by Create and DoModal. The start page has to exist before Layout, because its font turns
// dialog units into pixels, and the tab control before the pages, which are stacked above it.
BOOL CPropertySheet::BuildWindow(CWnd* parent, DWORD style, DWORD exStyle) {
    if (!parent) parent = m_pParentWnd;
    if (style == DWORD(-1)) style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    LPCSTR cls = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW), ::GetSysColorBrush(COLOR_BTNFACE));
    // WS_VISIBLE is held back so that the sheet appears only when laid out and centred; the caller
    // shows it. The 400 by 300 is provisional, as Layout sets the real size.
    if (!CreateEx(exStyle | WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT, cls, m_strCaption, style & ~WS_VISIBLE,
                  0, 0, 400, 300, parent ? parent->m_hWnd : nullptr, nullptr))
        return FALSE;
    m_hWndTab = ::CreateWindowEx(0, WC_TABCONTROL, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, 10, 10,
                                 m_hWnd, reinterpret_cast<HMENU>(UINT_PTR(AFX_IDC_TAB_CONTROL)), nullptr, nullptr);
    // A start page out of range falls back to the first: 5 with three pages gives 0.
    int start = m_nStartPage < m_pages.size() ? int(m_nStartPage) : 0;
    if (m_pages.empty() || !EnsurePage(start)) return FALSE;
    CPropertyPage* first = m_pages[size_t(start)];
    ::SendMessage(m_hWndTab, WM_SETFONT, ::SendMessage(first->m_hWnd, WM_GETFONT, 0, 0), FALSE);
    for (size_t i = 0; i < m_pages.size(); ++i) {
        m_pages[i]->LoadCaption();
        TCITEM item{};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<LPSTR>(m_pages[i]->m_strCaption.GetString());
        ::SendMessage(m_hWndTab, TCM_INSERTITEM, i, reinterpret_cast<LPARAM>(&item));
    }
    Layout(first);
    // With no current page, SetActivePage neither returns early for index 0 nor asks a page to let
    // go.
    m_nCurPage = -1;
    return SetActivePage(start);
}

// Works from the inside out: largest page, tab control around it, button row below, then the
// window frame. All measures come from the first page's font, so that page must have its window.
void CPropertySheet::Layout(CPropertyPage* first) {
    // One rectangle carries three measures through the conversion: left and top are the margins,
    // and right minus left, 11 - 7 = 4 units, is the gap.
    CRect units(kMargin, kMargin, kMargin + kButtonGap, kButtonHeight);
    ::MapDialogRect(first->m_hWnd, &units);
    const int marginX = units.left, marginY = units.top, gap = units.right - units.left;
    CRect buttonUnits(0, 0, kButtonWidth, kButtonHeight);
    ::MapDialogRect(first->m_hWnd, &buttonUnits);
    const int buttonHeight = buttonUnits.Height();
    const auto font = reinterpret_cast<HFONT>(::SendMessage(first->m_hWnd, WM_GETFONT, 0, 0));

    // The page area holds the largest page.
    CSize page;
    for (CPropertyPage* p : m_pages) {
        const CSize size = pagePixels(p->TemplateBytes(), first->m_hWnd);
        page.cx = std::max(page.cx, size.cx);
        page.cy = std::max(page.cy, size.cy);
    }
    // The tabs around it: the tab control says how much room its tabs and border take.
    CRect tab(0, 0, page.cx, page.cy);
    ::SendMessage(m_hWndTab, TCM_ADJUSTRECT, TRUE, reinterpret_cast<LPARAM>(&tab));
    // The rectangle grew outwards from the page at 0,0, so its corner is usually negative. With
    // left at -4 and a margin of 10, it moves 14 to the right.
    tab.OffsetRect(marginX - tab.left, marginY - tab.top);

    std::vector<SheetButton> buttons = {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
    if (!(m_dwFlags & PSH_NOAPPLYNOW)) buttons.push_back({ID_APPLY_NOW, "&Apply"});
    if (m_dwFlags & PSH_HASHELP) buttons.push_back({IDHELP, "Help"});
    // All buttons share one width, that of the widest text with its padding, but at least
    // kButtonWidth units.
    int buttonWidth = buttonUnits.Width();
    for (const SheetButton& b : buttons)
        buttonWidth = std::max(buttonWidth, textWidth(m_hWnd, font, b.text) + kButtonTextPadding);
    // Three buttons 75 wide with gaps of 6 take 3 * 75 + 2 * 6 = 237 pixels.
    const int row = int(buttons.size()) * buttonWidth + (int(buttons.size()) - 1) * gap;
    if (tab.Width() < row) tab.right = tab.left + row;  // the tabs widen to the buttons' row
    ::MoveWindow(m_hWndTab, tab.left, tab.top, tab.Width(), tab.Height(), FALSE);
    // Now the other way, from the tab control's final size to its display area. That area is
    // relative to the control, so its position is added to get sheet coordinates.
    CRect display(0, 0, tab.Width(), tab.Height());
    ::SendMessage(m_hWndTab, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&display));
    m_rectPage = CRect(CPoint(tab.left + display.left, tab.top + display.top), page);
    first->MoveWindow(&m_rectPage);

    const int width = tab.right + marginX;
    const int buttonTop = tab.bottom + marginY;
    // At the right, in tab order.
    int x = width - marginX - row;
    for (const SheetButton& b : buttons) {
        DWORD bs = WS_CHILD | WS_VISIBLE | WS_TABSTOP | (b.id == IDOK ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
        // Apply starts disabled; UpdateApplyButton enables it once a page reports a change.
        if (b.id == ID_APPLY_NOW) bs |= WS_DISABLED;
        HWND button = ::CreateWindowEx(0, "Button", b.text, bs, x, buttonTop, buttonWidth, buttonHeight, m_hWnd,
                                       reinterpret_cast<HMENU>(UINT_PTR(b.id)), nullptr, nullptr);
        ::SendMessage(button, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        x += buttonWidth + gap;
    }
    // The sizes so far are those of the client area; the caption and borders are added here.
    CRect frame(0, 0, width, buttonTop + buttonHeight + marginY);
    ::AdjustWindowRectEx(&frame, GetStyle(), FALSE, GetExStyle());
    SetWindowPos(nullptr, 0, 0, frame.Width(), frame.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Over the window it belongs to (the screen when none), as a dialog opens.
    HWND owner = ::GetWindow(m_hWnd, GW_OWNER);
    CenterWindow(owner ? CWnd::FromHandle(owner) : nullptr);
}

BOOL CPropertySheet::Create(CWnd* parent, DWORD style, DWORD exStyle) {
    // Tells EndDialog to destroy the window, since no modal loop is waiting for a result.
    m_bModal = FALSE;
    if (!BuildWindow(parent, style, exStyle)) return FALSE;
    ShowWindow(SW_SHOW);
    return TRUE;
}

// Returns the code given to EndDialog, or -1 when the sheet can't be built, for example without
// pages.
INT_PTR CPropertySheet::DoModal() {
    m_bModal = TRUE;
    // Without a parent the sheet belongs to the main window, which it blocks.
    CWnd* owner = m_pParentWnd ? m_pParentWnd->GetTopLevelParent() : AfxGetMainWnd();
    if (!BuildWindow(owner, DWORD(-1), 0)) {
        // BuildWindow can fail after the sheet's window was created, when the start page can't be
        // made.
        if (m_hWnd) DestroyWindow();
        return -1;
    }
    HWND ownerWindow = ::GetWindow(m_hWnd, GW_OWNER);
    // An owner that was already disabled is left alone, so that EnableOwner does not later enable
    // a window that something else had blocked.
    if (ownerWindow && ::IsWindowEnabled(ownerWindow)) {
        m_hWndDisabledOwner = ownerWindow;
        ::EnableWindow(ownerWindow, FALSE);
    }
    ShowWindow(SW_SHOW);
    int result = RunModalLoop();
    // EndDialog has normally done this already; the call covers a loop that ended in another way,
    // and a second one does nothing.
    EnableOwner();
    if (m_hWnd) DestroyWindow();
    if (ownerWindow && ::IsWindow(ownerWindow)) ::SetActiveWindow(ownerWindow);
    // Clears what the run left behind, so that the same sheet object can be run again.
    m_nCurPage = -1;
    m_changed.clear();
    m_bModal = FALSE;
    return result;
}

// A modal sheet is only hidden here: DoModal destroys the window after its loop has returned.
void CPropertySheet::EndDialog(int result) {
    if (!m_bModal) {
        DestroyWindow();
        return;
    }
    EndModalLoop(result);
    // Gone from the screen at once, as a dialog box ends; the owner is
    // enabled first, so that the activation returns to it.
    EnableOwner();
    ShowWindow(SW_HIDE);
}

void CPropertySheet::EnableOwner() {
    // The owner may have been destroyed while the sheet was open.
    if (m_hWndDisabledOwner && ::IsWindow(m_hWndDisabledOwner)) ::EnableWindow(m_hWndDisabledOwner, TRUE);
    m_hWndDisabledOwner = nullptr;
}

// The active page hands over its data first; the other visited pages did so when they were left.
// If a page refuses, it is brought to the front and FALSE returned, but the pages before it have
// already applied their changes.
BOOL CPropertySheet::ApplyAll() {
    CPropertyPage* current = GetActivePage();
    if (current && !current->OnKillActive()) return FALSE;
    for (size_t i = 0; i < m_pages.size(); ++i) {
        CPropertyPage* page = m_pages[i];
        if (!page->m_hWnd) continue;
        if (!page->OnApply()) {
            SetActivePage(int(i));
            return FALSE;
        }
    }
    m_changed.clear();
    UpdateApplyButton();
    return TRUE;
}

// Sends the command a click would send, so OnCommand treats both alike. An unknown button gives
// FALSE; TRUE means that the command was sent, not that the pages agreed.
BOOL CPropertySheet::PressButton(int button) {
    int id = button == PSBTN_OK ? IDOK : button == PSBTN_CANCEL ? IDCANCEL : button == PSBTN_APPLYNOW ? ID_APPLY_NOW : 0;
    if (!id || !m_hWnd) return FALSE;
    SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
    return TRUE;
}

BOOL CPropertySheet::OnCommand(WPARAM wParam, LPARAM lParam) {
    // The sheet's own buttons first; other commands go the usual way.
    if (HIWORD(wParam) == BN_CLICKED || lParam == 0) {
        switch (LOWORD(wParam)) {
            case IDOK:
                // The sheet stays open when a page refuses its data.
                if (ApplyAll()) EndDialog(IDOK);
                return TRUE;
            case IDCANCEL: {
                CPropertyPage* current = GetActivePage();
                // Only the active page is asked, but every created page gets OnReset, and that
                // while its window still exists.
                if (current && !current->OnQueryCancel()) return TRUE;
                for (CPropertyPage* page : m_pages)
                    if (page->m_hWnd) page->OnReset();
                EndDialog(IDCANCEL);
                return TRUE;
            }
            case ID_APPLY_NOW:
                ApplyAll();
                return TRUE;
            default: break;
        }
    }
    return CWnd::OnCommand(wParam, lParam);
}

// Handles a tab change in two steps, the request and the change itself. PreTranslateMessage calls
// it with the same two codes for the keyboard.
BOOL CPropertySheet::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (header && header->hwndFrom == m_hWndTab) {
        if (header->code == UINT(TCN_SELCHANGING)) {
            // Refusing keeps the tab where it is.
            CPropertyPage* current = GetActivePage();
            *result = current && !current->OnKillActive();
            return TRUE;
        }
        if (header->code == UINT(TCN_SELCHANGE)) {
            int index = int(::SendMessage(m_hWndTab, TCM_GETCURSEL, 0, 0));
            // The current page already let go when the change began.
            CPropertyPage* current = GetActivePage();
            if (current && current->m_hWnd) current->ShowWindow(SW_HIDE);
            // The old page agreed during TCN_SELCHANGING. With -1, SetActivePage does not ask it a
            // second time; it also can't hide it any more, hence the hiding just above.
            m_nCurPage = -1;
            SetActivePage(index);
            *result = 0;
            return TRUE;
        }
    }
    return CWnd::OnNotify(wParam, lParam, result);
}

LRESULT CPropertySheet::OnPageChanged(WPARAM wParam, LPARAM) {
    auto* page = DYNAMIC_DOWNCAST(CPropertyPage, CWnd::FromHandlePermanent(reinterpret_cast<HWND>(wParam)));
    // A handle that is not a page's gives null and is ignored. Each page is listed once, so a
    // single PSM_UNCHANGED takes it out again.
    if (page && std::find(m_changed.begin(), m_changed.end(), page) == m_changed.end()) m_changed.push_back(page);
    UpdateApplyButton();
    return 0;
}

LRESULT CPropertySheet::OnPageUnchanged(WPARAM wParam, LPARAM) {
    auto* page = DYNAMIC_DOWNCAST(CPropertyPage, CWnd::FromHandlePermanent(reinterpret_cast<HWND>(wParam)));
    std::erase(m_changed, page);
    UpdateApplyButton();
    return 0;
}

void CPropertySheet::UpdateApplyButton() {
    // With PSH_NOAPPLYNOW there is no such button, GetDlgItem returns null and nothing happens.
    if (HWND apply = m_hWnd ? ::GetDlgItem(m_hWnd, ID_APPLY_NOW) : nullptr)
        ::EnableWindow(apply, !m_changed.empty());
}

LRESULT CPropertySheet::OnQuerySiblings(WPARAM wParam, LPARAM lParam) {
    for (CPropertyPage* page : m_pages) {
        if (!page->m_hWnd) continue;
        // Zero means no answer, so the query goes on to the next page.
        if (LRESULT answer = page->SendMessage(PSM_QUERYSIBLINGS, wParam, lParam)) return answer;
    }
    return 0;
}

LRESULT CPropertySheet::OnSetCurSel(WPARAM wParam, LPARAM lParam) {
    // A page's window handle in lParam takes precedence over the index in wParam.
    if (lParam) return SetActivePage(DYNAMIC_DOWNCAST(CPropertyPage, CWnd::FromHandlePermanent(
                                                                          reinterpret_cast<HWND>(lParam))));
    return SetActivePage(int(wParam));
}

// Closing counts as Cancel, so OnQueryCancel can refuse it and the pages get their OnReset.
void CPropertySheet::OnClose() { PressButton(PSBTN_CANCEL); }

BOOL CPropertySheet::PreTranslateMessage(MSG* msg) {
    // Only keyboard messages for the sheet or a window inside it are handled; FALSE lets others
    // take their normal way.
    if (!m_hWnd || msg->message < WM_KEYFIRST || msg->message > WM_KEYLAST) return FALSE;
    if (msg->hwnd != m_hWnd && !::IsChild(m_hWnd, msg->hwnd)) return FALSE;
    const bool control = (::GetKeyState(VK_CONTROL) & 0x8000) != 0;
    const bool shift = (::GetKeyState(VK_SHIFT) & 0x8000) != 0;
    if (msg->message == WM_KEYDOWN && control &&
        (msg->wParam == VK_TAB || msg->wParam == VK_NEXT || msg->wParam == VK_PRIOR) && GetPageCount() > 1) {
        const bool back = msg->wParam == VK_PRIOR || (msg->wParam == VK_TAB && shift);
        // Adding the page count less one steps back without a negative number. With four pages,
        // back from 0 is (0 + 3) % 4 = 3, and forward from 3 is (3 + 1) % 4 = 0.
        const int next = (m_nCurPage + (back ? GetPageCount() - 1 : 1)) % GetPageCount();
        // As a click on the tab: the current page may refuse to go.
        NMHDR header{m_hWndTab, UINT_PTR(AFX_IDC_TAB_CONTROL), UINT(TCN_SELCHANGING)};
        LRESULT refused = 0;
        OnNotify(AFX_IDC_TAB_CONTROL, reinterpret_cast<LPARAM>(&header), &refused);
        if (!refused) {
            ::SendMessage(m_hWndTab, TCM_SETCURSEL, WPARAM(next), 0);
            // Selecting the tab by message sends no notification, so the change is reported by
            // hand.
            header.code = UINT(TCN_SELCHANGE);
            OnNotify(AFX_IDC_TAB_CONTROL, reinterpret_cast<LPARAM>(&header), &refused);
        }
        // The key is used up even when the page refused, so that IsDialogMessage does not act on
        // it too.
        return TRUE;
    }
    // Does the other dialog keys, such as Tab, Enter, Escape and the mnemonics; for Enter it asks
    // for the default button, which OnGetDefId answers.
    return ::IsDialogMessage(m_hWnd, msg);
}

LRESULT CPropertySheet::OnNextDlgCtl(WPARAM wParam, LPARAM lParam) {
    // With lParam set, wParam is the control's handle; otherwise it is a direction, where nonzero
    // means the previous tab stop.
    HWND target = lParam ? reinterpret_cast<HWND>(wParam) : ::GetNextDlgTabItem(m_hWnd, ::GetFocus(), BOOL(wParam));
    if (target) {
        ::SetFocus(target);
        // Edit controls get their whole text selected, as when tabbing through a dialog.
        if (::SendMessage(target, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) ::SendMessage(target, EM_SETSEL, 0, -1);
    }
    return 0;
}

// DC_HASDEFID in the high word says that the low word holds a button id; OK is the default on
// every page.
LRESULT CPropertySheet::OnGetDefId(WPARAM, LPARAM) { return MAKELRESULT(IDOK, DC_HASDEFID); }
