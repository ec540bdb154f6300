/*
 * Runs the page number box: it shows the model's current page and turns typed text into a page
 * change. Return and loss of focus go to the typed page, Escape puts the current number back, and
 * the up and down keys change only the text. The box created last is kept in a static pointer,
 * through which repUpdatePageBox refreshes it from the model.
 */
#include "edit_bar.h"

#include "report_accessors.h"
#include "report_errors.h"
#include "report_model.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

static CZylPageBox* s_currentPageBox = nullptr;
static constexpr DWORD kPageBoxHelp = 44082;

BEGIN_MESSAGE_MAP(CZylPageBox, CEdit)
ON_CONTROL_REFLECT(EN_KILLFOCUS, &CZylPageBox::OnKillFocus)
END_MESSAGE_MAP()

CZylPageBox* repGetCurrentPageBox() { return s_currentPageBox; }

// The upper limit is applied first, so the result is at least 1 even when highestPage is 0. With
// 12 pages "40" gives 12, while "abc" or null text gives 1.
LONG repPageBoxTarget(LPCSTR text, LONG highestPage) {
    const LONG typed = text ? LONG(std::atoi(text)) : 0;
    return std::max<LONG>(std::min(typed, highestPage), 1);
}

static void showNumber(CWnd& box, LONG number) {
    char text[16];
    std::snprintf(text, sizeof text, "%ld", long(number));
    box.SetWindowText(text);
}

CZylPageBox::~CZylPageBox() {
    // A box created later may have taken the pointer already, and it must stay registered.
    if (s_currentPageBox == this) s_currentPageBox = nullptr;
}

BOOL CZylPageBox::Create(CWnd* bar, BOOL visible) {
    const DWORD style = WS_CHILD | WS_BORDER | WS_TABSTOP | ES_CENTER | (visible ? WS_VISIBLE : 0);
    if (!CreateEx(WS_EX_CLIENTEDGE, "Edit", "PageEdit", style, CRect(0, 0, kPageBoxWidth, kPageBoxHeight), bar,
                  kPageBoxId))
        return FALSE;
    s_currentPageBox = this;
    SendMessage(WM_SETFONT, WPARAM(::GetStockObject(DEFAULT_GUI_FONT)), 0);
    const CZylReportModel* model = repGetCurrentModel(TRUE);
    const LONG page = model ? model->GetCurrentPage().m_pageNumber : 0;
    showNumber(*this, page ? page : 1);
    Invalidate();
    return TRUE;
}

LONG CZylPageBox::typedNumber() const {
    CString text;
    GetWindowText(text);
    return LONG(std::atoi(text));
}

void CZylPageBox::GotoTypedPage() {
    CZylReportModel* model = repGetCurrentModel(FALSE);
    CString text;
    GetWindowText(text);
    model->GotoPage(repPageBoxTarget(text, model->GetCurrentPage().m_highestPage), TRUE);
    // Rewrites the text with the page reached, so that a typed 40 does not stay in the box when
    // the model went to 12.
    repUpdatePageBox();
}

void CZylPageBox::OnKillFocus() {
    try {
        GotoTypedPage();
    } catch (CException* e) {
        repReportException(e);
    }
}

BOOL CZylPageBox::PreTranslateMessage(MSG* msg) {
    if (repBoxHelpOnPress(*this, msg, kPageBoxHelp)) return TRUE;
    if (msg->message != WM_KEYDOWN) return CEdit::PreTranslateMessage(msg);
    try {
        switch (msg->wParam) {
            case VK_TAB:
                // Moving the focus away raises EN_KILLFOCUS, so Tab also goes to the typed page.
                if (CWnd* bar = GetParent()) ::SetFocus(::GetNextDlgTabItem(bar->m_hWnd, m_hWnd, FALSE));
                return TRUE;
            case VK_RETURN: GotoTypedPage(); return TRUE;
            case VK_ESCAPE: repUpdatePageBox(); return TRUE;
            case VK_UP: {
                const CZylReportModel* model = repGetCurrentModel(FALSE);
                const LONG n = typedNumber();
                // Steps from the typed text, not from the current page; the page itself turns only
                // on Return or loss of focus.
                if (n < model->GetCurrentPage().m_highestPage) showNumber(*this, n + 1);
                return TRUE;
            }
            case VK_DOWN: {
                const LONG n = typedNumber();
                if (n > 1) showNumber(*this, n - 1);
                return TRUE;
            }
            default: break;
        }
    } catch (CException* e) {
        repReportException(e);
        return TRUE;
    }
    return CEdit::PreTranslateMessage(msg);
}

INT_PTR CZylPageBox::OnToolHitTest(CPoint, TOOLINFO* ti) const {
    repFillBoxToolInfo(*this, ti);
    return kPageBoxId;
}

int repUpdatePageBox() {
    CZylPageBox* box = s_currentPageBox;
    if (!box || !::IsWindow(box->m_hWnd)) return 0;
    const CZylReportModel* model = repGetCurrentModel(TRUE);
    if (model) showNumber(*box, model->GetCurrentPage().m_pageNumber);
    return 0;
}
