// Property sheets and pages of the product line.
#include "zylutil/property_sheets.h"

#include "zylutil/help.h"

// Extends the framework's property sheets with pages that open their help topic, insertion at a
// position, and a window position kept between showings. The sheet writes its position to the
// caller's point when destroyed and moves there when next shown. The free functions accept a plain
// framework sheet too and return FALSE for null arguments.
IMPLEMENT_DYNAMIC(CZylPropertyPage, CPropertyPage)
IMPLEMENT_DYNAMIC(CZylPropertySheet, CPropertySheet)

BEGIN_MESSAGE_MAP(CZylPropertyPage, CPropertyPage)
    ON_COMMAND(IDHELP, &CZylPropertyPage::OnHelp)
END_MESSAGE_MAP()

void CZylPropertyPage::OnHelp() { ShowHelp(0, m_nHelpContext); }

BEGIN_MESSAGE_MAP(CZylPropertySheet, CPropertySheet)
    ON_WM_DESTROY()
    ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

CZylPropertySheet::CZylPropertySheet(LPCSTR caption, CWnd* parent, UINT selectPage)
    : CPropertySheet(caption, parent, selectPage) {
    m_dwFlags |= PSH_NOAPPLYNOW;
}

void CZylPropertySheet::InsertPageAt(CPropertyPage* page, int position) {
    AddPage(page);
    // The page is already last in the list, so a position at or past the end needs no move. With a
    // window open the order is left alone.
    if (position < 0 || position >= int(m_pages.size()) - 1 || m_hWnd) return;
    m_pages.pop_back();
    // Inserting D at 1 into A, B, C first gives A, B, C, D, then A, D, B, C.
    m_pages.insert(m_pages.begin() + position, page);
}

void CZylPropertySheet::OnShowWindow(BOOL show, UINT status) {
    // An x of 32766 means there is no position to restore.
    if (show && m_pStorePos && m_pStorePos->x != 32766)
        SetWindowPos(nullptr, m_pStorePos->x, m_pStorePos->y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    CPropertySheet::OnShowWindow(show, status);
}

void CZylPropertySheet::OnDestroy() {
    // The active page and window rectangle are read while the window still exists.
    m_nLastPage = GetActiveIndex();
    if (m_pStorePos) {
        CRect window;
        GetWindowRect(&window);
        *m_pStorePos = POINT{window.left, window.top};
    }
    CPropertySheet::OnDestroy();
}

BOOL dlgInsertPageAt(CPropertySheet* sheet, CPropertyPage* page, int position) {
    if (!sheet || !page) return FALSE;
    // Other sheet classes ignore the position and get the page at the end.
    if (auto* own = dynamic_cast<CZylPropertySheet*>(sheet))
        own->InsertPageAt(page, position);
    else
        sheet->AddPage(page);
    return TRUE;
}

BOOL dlgAddPage(CPropertySheet* sheet, CPropertyPage* page) {
    if (!sheet || !page) return FALSE;
    sheet->AddPage(page);
    return TRUE;
}

BOOL dlgRemovePage(CPropertySheet* sheet, CPropertyPage* page) {
    if (!sheet || !page || sheet->GetPageIndex(page) < 0) return FALSE;
    sheet->RemovePage(page);
    return TRUE;
}

namespace {
constexpr UINT kHelpContext = 0x0001;  // HELP_CONTEXT
}  // namespace

BOOL ShowHelp(int, DWORD context) { return utlShowHelp(kHelpContext, context, nullptr, 0); }
