// Property sheets and pages.
#include "afx/propsheet.h"

#include <algorithm>

#include "afx/module_state.h"

IMPLEMENT_DYNAMIC(CPropertyPage, CDialog)
IMPLEMENT_DYNAMIC(CPropertySheet, CWnd)

namespace {

constexpr int kMargin = 7;
constexpr int kTabHeader = 24;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;

struct SheetButton {
    int id;
    const char* text;
};

}  // namespace

// ---- pages -------------------------------------------------------------------

CPropertyPage::CPropertyPage(UINT templateId, UINT captionId) : CDialog(templateId), m_nCaptionId(captionId) {}

CPropertyPage::CPropertyPage(LPCSTR templateName, UINT captionId)
    : CDialog(templateName), m_nCaptionId(captionId) {}

BOOL CPropertyPage::ConstructIndirect(const void* templateBytes, LPCSTR caption) {
    m_lpDialogTemplate = templateBytes;
    if (caption) m_strCaption = caption;
    return templateBytes != nullptr;
}

BOOL CPropertyPage::OnSetActive() {
    if (m_bFirstSetActive)
        m_bFirstSetActive = FALSE;
    else
        UpdateData(FALSE);
    return TRUE;
}

BOOL CPropertyPage::OnKillActive() { return UpdateData(TRUE); }

BOOL CPropertyPage::OnApply() {
    OnOK();
    return TRUE;
}

void CPropertyPage::OnReset() { OnCancel(); }

BOOL CPropertyPage::OnQueryCancel() { return TRUE; }

// A page does not end anything itself: the sheet does.
void CPropertyPage::OnOK() { m_bModified = FALSE; }
void CPropertyPage::OnCancel() {}

void CPropertyPage::SetModified(BOOL changed) {
    m_bModified = changed;
    if (m_pSheet && m_pSheet->m_hWnd)
        m_pSheet->SendMessage(changed ? PSM_CHANGED : PSM_UNCHANGED, reinterpret_cast<WPARAM>(m_hWnd));
}

LRESULT CPropertyPage::QuerySiblings(WPARAM wParam, LPARAM lParam) {
    return m_pSheet && m_pSheet->m_hWnd ? m_pSheet->SendMessage(PSM_QUERYSIBLINGS, wParam, lParam) : 0;
}

// ---- sheets ---------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CPropertySheet, CWnd)
    ON_MESSAGE(PSM_CHANGED, &CPropertySheet::OnPageChanged)
    ON_MESSAGE(PSM_UNCHANGED, &CPropertySheet::OnPageUnchanged)
    ON_MESSAGE(PSM_QUERYSIBLINGS, &CPropertySheet::OnQuerySiblings)
    ON_MESSAGE(PSM_SETCURSEL, &CPropertySheet::OnSetCurSel)
    ON_WM_CLOSE()
END_MESSAGE_MAP()

CPropertySheet::CPropertySheet(LPCSTR caption, CWnd* parent, UINT selectPage)
    : m_strCaption(caption), m_nStartPage(selectPage), m_pParentWnd(parent) {}

CPropertySheet::~CPropertySheet() {
    if (m_hWnd) DestroyWindow();
}

void CPropertySheet::AddPage(CPropertyPage* page) {
    page->m_pSheet = this;
    m_pages.push_back(page);
    if (m_hWndTab) {
        TCITEM item{};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<LPSTR>(page->m_strCaption.GetString());
        ::SendMessage(m_hWndTab, TCM_INSERTITEM, m_pages.size() - 1, reinterpret_cast<LPARAM>(&item));
    }
}

void CPropertySheet::RemovePage(CPropertyPage* page) { RemovePage(GetPageIndex(page)); }

void CPropertySheet::RemovePage(int index) {
    if (index < 0 || index >= GetPageCount()) return;
    CPropertyPage* page = m_pages[size_t(index)];
    if (index == m_nCurPage && GetPageCount() > 1) SetActivePage(index == 0 ? 1 : 0);
    if (page->m_hWnd) page->DestroyWindow();
    std::erase(m_changed, page);
    m_pages.erase(m_pages.begin() + index);
    if (m_hWndTab) ::SendMessage(m_hWndTab, TCM_DELETEITEM, WPARAM(index), 0);
    if (m_nCurPage > index) --m_nCurPage;
    if (m_nCurPage >= GetPageCount()) m_nCurPage = GetPageCount() - 1;
    page->m_pSheet = nullptr;
    UpdateApplyButton();
}

int CPropertySheet::GetPageIndex(CPropertyPage* page) const {
    for (size_t i = 0; i < m_pages.size(); ++i)
        if (m_pages[i] == page) return int(i);
    return -1;
}

CPropertyPage* CPropertySheet::GetActivePage() const {
    return m_nCurPage >= 0 && m_nCurPage < GetPageCount() ? m_pages[size_t(m_nCurPage)] : nullptr;
}

void CPropertySheet::SetTitle(LPCSTR title) {
    m_strCaption = title;
    if (m_hWnd) SetWindowText(title);
}

BOOL CPropertySheet::EnsurePage(int index) {
    CPropertyPage* page = m_pages[size_t(index)];
    if (page->m_hWnd) return TRUE;
    if (page->m_nCaptionId && page->m_strCaption.IsEmpty()) page->m_strCaption.LoadString(page->m_nCaptionId);
    page->m_bFirstSetActive = TRUE;
    const void* bytes = page->TemplateBytes();
    if (!bytes || !page->CreateIndirect(bytes, this)) return FALSE;
    page->ModifyStyle(WS_POPUP | WS_CAPTION | WS_VISIBLE, WS_CHILD);
    if (m_rectPage.IsRectEmpty()) {
        CRect r;
        page->GetWindowRect(&r);
        m_rectPage = CRect(CPoint(kMargin + 4, kMargin + kTabHeader), r.Size());
    }
    page->MoveWindow(&m_rectPage);
    // Above the tab control, which was made first.
    ::SetWindowPos(page->m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return TRUE;
}

BOOL CPropertySheet::SetActivePage(int index) {
    if (index < 0 || index >= GetPageCount()) return FALSE;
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
    if (m_hWndTab) ::SendMessage(m_hWndTab, TCM_SETCURSEL, WPARAM(index), 0);
    return TRUE;
}

BOOL CPropertySheet::BuildWindow(CWnd* parent, DWORD style, DWORD exStyle) {
    if (!parent) parent = m_pParentWnd;
    if (style == DWORD(-1)) style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    LPCSTR cls = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW), ::GetSysColorBrush(COLOR_BTNFACE));
    if (!CreateEx(exStyle | WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT, cls, m_strCaption, style & ~WS_VISIBLE,
                  100, 100, 400, 300, parent ? parent->m_hWnd : nullptr, nullptr))
        return FALSE;
    m_hWndTab = ::CreateWindowEx(0, WC_TABCONTROL, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, kMargin,
                                 kMargin, 10, 10, m_hWnd, reinterpret_cast<HMENU>(UINT_PTR(AFX_IDC_TAB_CONTROL)),
                                 nullptr, nullptr);
    for (size_t i = 0; i < m_pages.size(); ++i) {
        TCITEM item{};
        item.mask = TCIF_TEXT;
        if (m_pages[i]->m_nCaptionId && m_pages[i]->m_strCaption.IsEmpty())
            m_pages[i]->m_strCaption.LoadString(m_pages[i]->m_nCaptionId);
        item.pszText = const_cast<LPSTR>(m_pages[i]->m_strCaption.GetString());
        ::SendMessage(m_hWndTab, TCM_INSERTITEM, i, reinterpret_cast<LPARAM>(&item));
    }
    int start = m_nStartPage < m_pages.size() ? int(m_nStartPage) : 0;
    if (m_pages.empty() || !EnsurePage(start)) return FALSE;
    // The sheet around the page: tab, then the button row.
    std::vector<SheetButton> buttons = {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
    if (!(m_dwFlags & PSH_NOAPPLYNOW)) buttons.push_back({ID_APPLY_NOW, "&Apply"});
    if (m_dwFlags & PSH_HASHELP) buttons.push_back({IDHELP, "Help"});
    int width = std::max<int>(m_rectPage.right + 4 + kMargin, int(buttons.size()) * (kButtonWidth + 6) + kMargin);
    int buttonTop = m_rectPage.bottom + 4 + kMargin;
    ::MoveWindow(m_hWndTab, kMargin, kMargin, width - 2 * kMargin, buttonTop - 2 * kMargin + 2, FALSE);
    int x = width - kMargin;
    for (auto it = buttons.rbegin(); it != buttons.rend(); ++it) {
        x -= kButtonWidth;
        DWORD bs = WS_CHILD | WS_VISIBLE | WS_TABSTOP | (it->id == IDOK ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
        if (it->id == ID_APPLY_NOW) bs |= WS_DISABLED;
        ::CreateWindowEx(0, "Button", it->text, bs, x, buttonTop, kButtonWidth, kButtonHeight, m_hWnd,
                         reinterpret_cast<HMENU>(UINT_PTR(it->id)), nullptr, nullptr);
        x -= 6;
    }
    CRect frame(0, 0, width, buttonTop + kButtonHeight + kMargin);
    ::AdjustWindowRectEx(&frame, GetStyle(), FALSE, GetExStyle());
    SetWindowPos(nullptr, 0, 0, frame.Width(), frame.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_nCurPage = -1;
    return SetActivePage(start);
}

BOOL CPropertySheet::Create(CWnd* parent, DWORD style, DWORD exStyle) {
    m_bModal = FALSE;
    if (!BuildWindow(parent, style, exStyle)) return FALSE;
    ShowWindow(SW_SHOW);
    return TRUE;
}

INT_PTR CPropertySheet::DoModal() {
    m_bModal = TRUE;
    if (!BuildWindow(nullptr, DWORD(-1), 0)) {
        if (m_hWnd) DestroyWindow();
        return -1;
    }
    HWND owner = ::GetWindow(m_hWnd, GW_OWNER);
    BOOL ownerWasEnabled = owner && ::IsWindowEnabled(owner);
    if (ownerWasEnabled) ::EnableWindow(owner, FALSE);
    ShowWindow(SW_SHOW);
    int result = RunModalLoop();
    if (ownerWasEnabled) ::EnableWindow(owner, TRUE);
    if (m_hWnd) DestroyWindow();
    m_nCurPage = -1;
    m_changed.clear();
    m_bModal = FALSE;
    return result;
}

void CPropertySheet::EndDialog(int result) {
    if (m_bModal)
        EndModalLoop(result);
    else
        DestroyWindow();
}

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
                if (ApplyAll()) EndDialog(IDOK);
                return TRUE;
            case IDCANCEL: {
                CPropertyPage* current = GetActivePage();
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
    if (HWND apply = m_hWnd ? ::GetDlgItem(m_hWnd, ID_APPLY_NOW) : nullptr)
        ::EnableWindow(apply, !m_changed.empty());
}

LRESULT CPropertySheet::OnQuerySiblings(WPARAM wParam, LPARAM lParam) {
    for (CPropertyPage* page : m_pages) {
        if (!page->m_hWnd) continue;
        if (LRESULT answer = page->SendMessage(PSM_QUERYSIBLINGS, wParam, lParam)) return answer;
    }
    return 0;
}

LRESULT CPropertySheet::OnSetCurSel(WPARAM wParam, LPARAM lParam) {
    if (lParam) return SetActivePage(DYNAMIC_DOWNCAST(CPropertyPage, CWnd::FromHandlePermanent(
                                                                          reinterpret_cast<HWND>(lParam))));
    return SetActivePage(int(wParam));
}

void CPropertySheet::OnClose() { PressButton(PSBTN_CANCEL); }
