/*
 * Creates the zoom and page boxes as children of the edit bar and keeps them over the buttons
 * reserved for them. The bar's ID decides in OnCreate which boxes exist, so SetBarID has to come
 * before the window is created. Each toolbar change runs LayoutBoxes again, which skips a box that
 * has no button or no window.
 */
#include "edit_bar.h"

#include "report_accessors.h"
#include "report_errors.h"
#include "report_model.h"
#include "report_module.h"

#include <afx/frame.h>
#include <hosa/commands.h>
#include <zylutil/help.h>
#include <zylutil/property_sheets.h>
#include <zylmain/toolbar.h>

BEGIN_MESSAGE_MAP(CZylEditBar, CZylToolBar)
ON_WM_CREATE()
ON_NOTIFY_REFLECT(TBN_TOOLBARCHANGE, &CZylEditBar::OnToolbarChange)
ON_UPDATE_COMMAND_UI(kZoomBoxId, &CZylEditBar::OnUpdateZoomBox)
ON_UPDATE_COMMAND_UI(kPageBoxId, &CZylEditBar::OnUpdatePageBox)
END_MESSAGE_MAP()

// Centred on the button, the top counted once.
int repEditBoxTop(const RECT& item, int boxHeight) { return (item.bottom - item.top - boxHeight) / 2 + item.top; }

void repFillBoxToolInfo(const CWnd& box, TOOLINFO* ti) {
    if (!ti) return;
    ti->hwnd = box.GetParent() ? box.GetParent()->m_hWnd : nullptr;
    ti->uId = UINT_PTR(box.m_hWnd);
    ti->uFlags |= TTF_IDISHWND;
    ti->lpszText = LPSTR_TEXTCALLBACK;
}

BOOL repBoxHelpOnPress(const CWnd& box, const MSG* msg, DWORD topic) {
    if (msg->message != WM_LBUTTONDOWN || !utlGetContextHelpMode()) return FALSE;
    // The press may land on a child window, such as the edit field inside a combo box, so children
    // count as the box.
    if (msg->hwnd != box.m_hWnd && !::IsChild(box.m_hWnd, msg->hwnd)) return FALSE;
    ShowHelp(1, topic);
    return TRUE;
}

UINT CZylEditBar::SetBarID(UINT id) {
    const UINT old = m_barId;
    m_barId = id;
    return old;
}

int CZylEditBar::OnCreate(LPCREATESTRUCT cs) {
    if (CZylToolBar::OnCreate(cs) == -1) return -1;
    try {
        if (m_barId == kReportEditBar || m_barId == kTemplateEditBar) {
            if (!m_zoomBox.Create(this, HOSAGetModuleState(kZoomBoxId) != 0)) return -1;
        }
        if (m_barId == kReportEditBar) {
            if (!m_pageBox.Create(this, HOSAGetModuleState(kPageBoxId) != 0)) return -1;
        }
    } catch (CException* e) {
        // An exception is reported but the bar is still created, possibly without a box; a box
        // whose Create returns FALSE makes the whole creation fail.
        repReportException(e);
    }
    return 0;
}

void CZylEditBar::placeZoomBox(int index) {
    CRect item;
    GetItemRect(index, &item);
    SetButtonInfo(index, kZoomBoxId, TBBS_SEPARATOR, kZoomBoxWidth);
    // Index -1 asks for the height of the combo's selection field, not of a list entry. With a
    // button from 2 to 24 and a field of 16, the centred top is 5 and the box goes to 2.
    const int field = int(m_zoomBox.SendMessage(CB_GETITEMHEIGHT, WPARAM(-1), 0));
    m_zoomBox.SetWindowPos(nullptr, item.left, repEditBoxTop(item, field) - 3, 0, 0,
                           SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CZylEditBar::LayoutBoxes() {
    const int page = CommandToIndex(kPageBoxId);
    const int zoom = CommandToIndex(kZoomBoxId);
    const bool hasZoom = zoom >= 0 && m_zoomBox.m_hWnd;
    const bool hasPage = page >= 0 && m_pageBox.m_hWnd;
    // The boxes are placed from left to right, because widening one separator shifts the buttons
    // after it. The second rectangle is therefore read only after the first width is set.
    if (hasZoom && (!hasPage || zoom < page)) placeZoomBox(zoom);
    if (hasPage) {
        CRect item;
        GetItemRect(page, &item);
        SetButtonInfo(page, kPageBoxId, TBBS_SEPARATOR, kPageBoxWidth);
        m_pageBox.SetWindowPos(nullptr, item.left, repEditBoxTop(item, kPageBoxHeight), 0, 0,
                               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (hasZoom && hasPage && zoom > page) placeZoomBox(zoom);
    SendMessage(TB_AUTOSIZE, 0, 0);
    if (barIsRefreshDisabled()) return;
    Invalidate();
    if (CFrameWnd* frame = GetParentFrame()) frame->RecalcLayout();
}

void CZylEditBar::OnToolbarChange(NMHDR* header, LRESULT* result) {
    try {
        // The base class handles the change first, so that the boxes are placed by the resulting
        // buttons.
        CZylToolBar::OnToolbarChange(header, result);
        LayoutBoxes();
    } catch (CException* e) {
        repReportException(e);
    }
}

void CZylEditBar::OnUpdateZoomBox(CCmdUI* ui) { ui->Enable(TRUE); }

void CZylEditBar::OnUpdatePageBox(CCmdUI* ui) {
    const CZylReportModel* model = repGetCurrentModel(TRUE);
    ui->Enable(model && !model->IsTemplateReport() && model->GetCurrentPage().m_pageNumber != kTemplatePageNumber);
}
