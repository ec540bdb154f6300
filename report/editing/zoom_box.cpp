/*
 * Turns typed or chosen text into a zoom factor for the view and writes the view's zoom back into
 * the box. Create puts the whole page at index 0 with the fixed percents behind it; a zoom added
 * later goes to the end and is removed when the list next opens. The free functions reach the box
 * through one static pointer, which Create sets and the destructor clears. Closing the list
 * applies the choice through OnCloseUp, so CloseList switches m_applyOnClose off while it closes
 * the list itself.
 */
#include "edit_bar.h"

#include "report_accessors.h"
#include "report_errors.h"
#include "report_module.h"
#include "report_view.h"
#include "zoom_text.h"

#include <zylutil/messages.h>
#include <zylutil/text.h>

#include <cstdio>

static CZylZoomBox* s_currentZoomBox = nullptr;
static constexpr UINT kStrZoomUnreadable = 2500;
static constexpr DWORD kZoomBoxHelp = 44020;
static constexpr int kZoomPercents[] = {10, 25, 50, 75, 100, 150, 200, 400, 800};

BEGIN_MESSAGE_MAP(CZylZoomBox, CComboBox)
ON_CONTROL_REFLECT(CBN_CLOSEUP, &CZylZoomBox::OnCloseUp)
ON_CONTROL_REFLECT(CBN_KILLFOCUS, &CZylZoomBox::OnKillFocus)
ON_CONTROL_REFLECT(CBN_DROPDOWN, &CZylZoomBox::OnDropDown)
END_MESSAGE_MAP()

CZylZoomBox* repGetCurrentZoomBox() { return s_currentZoomBox; }

CZylZoomBox::~CZylZoomBox() {
    // Another box may have taken the pointer over since, so it is cleared only when it still names
    // this one.
    if (s_currentZoomBox == this) s_currentZoomBox = nullptr;
}

BOOL CZylZoomBox::Create(CWnd* bar, BOOL visible) {
    // Without CBS_SORT the entries stay in the order they are added. That keeps the whole page at
    // index 0, where the calls of SetCurSel(0) expect it.
    const DWORD style = WS_CHILD | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWN | (visible ? WS_VISIBLE : 0);
    if (!CComboBox::Create(style, CRect(0, 0, kZoomBoxWidth, 200), bar, kZoomBoxId)) return FALSE;
    s_currentZoomBox = this;
    SendMessage(WM_SETFONT, WPARAM(::GetStockObject(DEFAULT_GUI_FONT)), 0);
    SendMessage(WM_SETREDRAW, FALSE, 0);
    if (AddString(repLoadString(kStrWholePage)) >= 0) {
        for (const int percent : kZoomPercents) {
            char text[16];
            std::snprintf(text, sizeof text, "%d%%", percent);
            if (AddString(text) < 0) break;
        }
    }
    // Marks where added entries begin: 10 when the whole page and the nine percents went in, less
    // when AddString failed on the way.
    m_fixedEntries = GetCount();
    SendMessage(WM_SETREDRAW, TRUE, 0);
    Invalidate();
    return TRUE;
}

int CZylZoomBox::ReadTypedZoom(double* factor) const {
    CString text;
    const int selected = GetCurSel();
    if (selected >= 0)
        GetLBText(selected, text);
    else
        GetWindowText(text);
    return repReadZoomText(text, repLoadString(kStrWholePage), utlGetDecimalSeparator(), factor);
}

void CZylZoomBox::ApplyTypedZoom() {
    double factor = 1.0;
    const int result = ReadTypedZoom(&factor);
    // An empty text (-1) passes without a message. Numbers beyond the limits do not come here
    // either, since the reader clamps them.
    if (result == -2) {
        char least[32], greatest[32];
        repFormatZoom(kMinZoomFactor, least, sizeof least);
        repFormatZoom(kMaxZoomFactor, greatest, sizeof greatest);
        utlWarning(repGetModule().GetResourceHandle(), GetParent() ? GetParent()->m_hWnd : nullptr,
                   kStrZoomUnreadable, MB_ICONEXCLAMATION, least, greatest);
    } else if (result == 0) {
        CZylReportView::ApplyZoom(factor);
    }
}

void CZylZoomBox::ShowZoom(double factor) {
    char text[64];
    repFormatZoom(factor, text, sizeof text);
    const int found = FindStringExact(-1, text);
    // Without a match this sets -1, which empties the edit field; the text is therefore compared
    // and written after it.
    if (found != GetCurSel()) SetCurSel(found);
    CString shown;
    GetWindowText(shown);
    if (found < 0 && shown != text) SetWindowText(text);
    UpdateWindow();
}

static CZylReportView* currentView() { return repGetCurrentView(TRUE); }

void CZylZoomBox::AddPresentZoom() {
    const int selected = GetCurSel();
    // Goes on with nothing selected or with the last entry selected; a choice further up the list
    // stays as it is.
    if (selected != -1 && selected != GetCount() - 1) return;
    CZylReportView* view = currentView();
    if (!view) return;
    if (view->IsWholePageMode()) {
        SetCurSel(0);
        return;
    }
    char text[64];
    repFormatZoom(view->GetZoomPercent() * 0.01, text, sizeof text);
    const int added = AddString(text);
    if (added >= 0) SetCurSel(added);
}

void CZylZoomBox::RemoveAddedEntries() {
    // From the back, so that a deletion does not shift the entries still to be visited.
    for (int i = GetCount() - 1; i >= m_fixedEntries; --i) DeleteString(UINT(i));
}

BOOL CZylZoomBox::CloseList() {
    const bool apply = m_applyOnClose;
    // ShowDropDown(FALSE) sends CBN_CLOSEUP before it returns. With the flag still set, OnCloseUp
    // would apply the text even after Escape.
    m_applyOnClose = false;
    if (GetDroppedState()) {
        ShowDropDown(FALSE);
        AddPresentZoom();
    }
    m_applyOnClose = apply;
    return TRUE;
}

void CZylZoomBox::OnCloseUp() {
    try {
        if (!m_applyOnClose) return;
        ApplyTypedZoom();
        AddPresentZoom();
    } catch (CException* e) {
        repReportException(e);
    }
}

void CZylZoomBox::OnKillFocus() {
    try {
        // Text typed but not confirmed gives way to the zoom the view really has.
        repUpdateZoomBox();
    } catch (CException* e) {
        repReportException(e);
    }
}

void CZylZoomBox::OnDropDown() { RemoveAddedEntries(); }

BOOL CZylZoomBox::PreTranslateMessage(MSG* msg) {
    if (repBoxHelpOnPress(*this, msg, kZoomBoxHelp)) return TRUE;
    if (msg->message != WM_KEYDOWN) return CComboBox::PreTranslateMessage(msg);
    try {
        switch (msg->wParam) {
            case VK_TAB:
                CloseList();
                if (CWnd* bar = GetParent()) ::SetFocus(::GetNextDlgTabItem(bar->m_hWnd, m_hWnd, FALSE));
                return TRUE;
            case VK_RETURN:
                // The text must be applied before CloseList, which may select another entry
                // through AddPresentZoom.
                ApplyTypedZoom();
                CloseList();
                AddPresentZoom();
                return TRUE;
            case VK_ESCAPE:
                CloseList();
                repUpdateZoomBox();
                AddPresentZoom();
                return TRUE;
            case VK_UP:
            case VK_DOWN:
                // With Alt or Ctrl held, or with the list already open, the key goes on to the
                // combo box itself.
                if (::GetKeyState(VK_MENU) < 0 || ::GetKeyState(VK_CONTROL) < 0 || GetDroppedState()) break;
                ShowDropDown(TRUE);
                return TRUE;
            default: break;
        }
    } catch (CException* e) {
        repReportException(e);
        return TRUE;
    }
    return CComboBox::PreTranslateMessage(msg);
}

INT_PTR CZylZoomBox::OnToolHitTest(CPoint, TOOLINFO* ti) const {
    repFillBoxToolInfo(*this, ti);
    return kZoomBoxId;
}

int repUpdateZoomBox() {
    CZylZoomBox* box = s_currentZoomBox;
    if (!box || !::IsWindow(box->m_hWnd)) return 0;
    CZylReportView* view = currentView();
    if (view && view->IsWholePageMode()) {
        box->SetCurSel(0);
    } else {
        const int percent = view ? view->GetZoomPercent() : 0;
        // A percent of 0, as without a view, is shown as 100%; a factor of 0.0 would be written as
        // the whole page.
        box->ShowZoom(percent ? percent * 0.01 : 1.0);
    }
    return 1;
}

int repRefreshZoomBox() {
    CZylZoomBox* box = s_currentZoomBox;
    if (!box || !::IsWindow(box->m_hWnd)) return 0;
    box->SendMessage(WM_SETREDRAW, FALSE, 0);
    // The selection is kept by index. Entry 0 is replaced in place, so the other entries and
    // m_fixedEntries keep their meaning.
    const int selected = box->GetCurSel();
    box->DeleteString(0);
    box->InsertString(0, repLoadString(kStrWholePage));
    if (selected != -1) box->SetCurSel(selected);
    box->SendMessage(WM_SETREDRAW, TRUE, 0);
    return 1;
}
