/*
 * Connects windows to documents: a CView joins the document named in its creation context, paints
 * through OnPrepareDC and OnDraw, and deletes itself with its window. CScrollView adds scrolling,
 * keeping its sizes in device pixels and its position in the window's scroll bars, so painting,
 * scrolling and resizing read it from there. SetScrollSizes feeds UpdateBars, and messages from
 * the view's own bars go through OnScroll and OnScrollBy to ScrollToDevicePosition. CFormView
 * builds its window from a dialog template and uses that template's size as the area to scroll.
 */
#include "afx/view.h"

#include <algorithm>
#include <cstdlib>

#include "afx/document.h"
#include "afx/exception.h"
#include "afx/extension.h"
#include "afx/gdi.h"

IMPLEMENT_DYNAMIC(CView, CWnd)
IMPLEMENT_DYNAMIC(CScrollView, CView)
IMPLEMENT_DYNAMIC(CFormView, CScrollView)

BEGIN_MESSAGE_MAP(CView, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_PAINT()
    ON_WM_MOUSEACTIVATE()
    ON_MESSAGE(WM_INITIALUPDATE, &CView::OnInitialUpdateMessage)
END_MESSAGE_MAP()

CView::~CView() {
    // Leaving may close and delete an auto-delete document if this was its last view.
    if (m_pDocument) m_pDocument->RemoveView(this);
}

BOOL CView::PreCreateWindow(CREATESTRUCT& cs) {
    if (!cs.lpszClass) cs.lpszClass = AFX_WNDFRAMEORVIEW_CLASS;
    return CWnd::PreCreateWindow(cs);
}

void CView::PostNcDestroy() { delete this; }

void CView::JoinContextDocument(CCreateContext* context) {
    if (context && context->m_pCurrentDoc && !m_pDocument) context->m_pCurrentDoc->AddView(this);
}

int CView::OnCreate(LPCREATESTRUCT cs) {
    if (CWnd::OnCreate(cs) == -1) return -1;
    // Runs only after the base class accepted the window, so a view that fails before this never
    // enters the document's list.
    JoinContextDocument(static_cast<CCreateContext*>(cs->lpCreateParams));
    return 0;
}

void CView::OnDestroy() {
    CFrameWnd* frame = GetParentFrame();
    // Done while the window still exists, so the frame is not left with a pointer to a view about
    // to be deleted.
    if (frame && frame->GetActiveView() == this) frame->SetActiveView(nullptr, FALSE);
    CWnd::OnDestroy();
}

BOOL CView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    return m_pDocument && m_pDocument->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CView::OnPaint() {
    CPaintDC dc(this);
    OnPrepareDC(&dc);
    OnDraw(&dc);
}

int CView::OnMouseActivate(CWnd* topParent, UINT hitTest, UINT message) {
    int result = CWnd::OnMouseActivate(topParent, hitTest, message);
    if (result == MA_NOACTIVATE || result == MA_NOACTIVATEANDEAT) return result;
    if (CFrameWnd* frame = GetParentFrame()) {
        if (frame->GetActiveView() != this) frame->SetActiveView(this);
    }
    return result;
}

LRESULT CView::OnInitialUpdateMessage(WPARAM, LPARAM) {
    OnInitialUpdate();
    return 0;
}

void CView::OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }

void CView::OnUpdate(CView* sender, LPARAM, CObject*) {
    if (sender != this) Invalidate(TRUE);
}

void CView::OnActivateView(BOOL activate, CView* activateView, CView*) {
    if (activate && activateView == this) {
        CFrameWnd* frame = GetParentFrame();
        // The FALSE suppresses the notification that would call OnActivateView again.
        if (frame && frame->GetActiveView() != this) frame->SetActiveView(this, FALSE);
        if (::GetFocus() != m_hWnd && ::IsWindowVisible(m_hWnd)) SetFocus();
    }
}

void CView::OnActivateFrame(UINT, CFrameWnd*) {}

void CView::OnPrepareDC(CDC*, CPrintInfo*) {}
BOOL CView::OnPreparePrinting(CPrintInfo*) { return TRUE; }
void CView::OnPrint(CDC* dc, CPrintInfo*) { OnDraw(dc); }

// ---- scrolling views ----------------------------------------------------

BEGIN_MESSAGE_MAP(CScrollView, CView)
    ON_WM_SIZE()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
END_MESSAGE_MAP()

const SIZE CScrollView::sizeDefault = {0, 0};

namespace {

bool isFixedMapMode(int mapMode) {
    return mapMode == MM_LOMETRIC || mapMode == MM_HIMETRIC || mapMode == MM_LOENGLISH || mapMode == MM_HIENGLISH ||
           mapMode == MM_TWIPS;
}

// Between the logical units of a mapping mode and the screen's pixels.
void mapPoints(int mapMode, POINT* points, int count, bool toDevice) {
    if (mapMode == MM_TEXT) return;
    HDC dc = ::CreateCompatibleDC(nullptr);
    ::SetMapMode(dc, mapMode);
    if (toDevice)
        ::LPtoDP(dc, points, count);
    else
        ::DPtoLP(dc, points, count);
    ::DeleteDC(dc);
}

// A size in pixels (positive whichever way the mode's y axis grows).
CSize deviceSize(int mapMode, SIZE logical) {
    POINT p{logical.cx, logical.cy};
    // The fixed modes have y growing upwards, so a positive height converts to a negative device
    // value; std::abs turns it back into a size.
    mapPoints(mapMode, &p, 1, true);
    return CSize(std::abs(p.x), std::abs(p.y));
}

// The position one scroll-bar code asks for; no code (0xFF) keeps `at`.
int scrolledPosition(int at, BYTE code, UINT pos, int line, int page, int limit) {
    // Line and page steps can pass either end: from 95 with a page of 10 and a limit of 100,
    // SB_PAGEDOWN asks for 105, and OnScrollBy clamps it to 100.
    switch (code) {
        case SB_TOP: return 0;
        case SB_BOTTOM: return limit;
        case SB_LINEUP: return at - line;
        case SB_LINEDOWN: return at + line;
        case SB_PAGEUP: return at - page;
        case SB_PAGEDOWN: return at + page;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: return int(pos);
        default: return at;
    }
}

}  // namespace

void CScrollView::SetScrollSizes(int mapMode, SIZE sizeTotal, const SIZE& sizePage, const SIZE& sizeLine) {
    // Only modes with a fixed scale are taken, since mapPoints converts on a fresh device context
    // that knows no custom extents.
    if (mapMode != MM_TEXT && !isFixedMapMode(mapMode)) AfxThrowNotSupportedException();
    m_nMapMode = mapMode;
    m_totalLog = sizeTotal;
    m_totalDev = deviceSize(mapMode, sizeTotal);
    m_pageDev = deviceSize(mapMode, sizePage);
    m_lineDev = deviceSize(mapMode, sizeLine);
    // Page must be settled before line, which is derived from it: a total of 1000 pixels with no
    // sizes given makes a page of 100 and a line of 10.
    if (m_pageDev.cx == 0) m_pageDev.cx = m_totalDev.cx / 10;
    if (m_pageDev.cy == 0) m_pageDev.cy = m_totalDev.cy / 10;
    if (m_lineDev.cx == 0) m_lineDev.cx = m_pageDev.cx / 10;
    if (m_lineDev.cy == 0) m_lineDev.cy = m_pageDev.cy / 10;
    UpdateBars();
}

void CScrollView::GetDeviceScrollSizes(int& mapMode, SIZE& sizeTotal, SIZE& sizePage, SIZE& sizeLine) const {
    mapMode = m_nMapMode;
    sizeTotal = m_totalDev;
    sizePage = m_pageDev;
    sizeLine = m_lineDev;
}

CPoint CScrollView::GetDeviceScrollPosition() const {
    return CPoint(GetScrollPos(SB_HORZ), GetScrollPos(SB_VERT));
}

CPoint CScrollView::GetScrollPosition() const {
    CPoint at = GetDeviceScrollPosition();
    mapPoints(m_nMapMode, &at, 1, false);
    return at;
}

void CScrollView::ScrollToPosition(POINT pt) {
    // The limits are in pixels, so the point is converted before it is clamped.
    mapPoints(m_nMapMode, &pt, 1, true);
    pt.x = std::clamp(int(pt.x), 0, GetScrollLimit(SB_HORZ));
    pt.y = std::clamp(int(pt.y), 0, GetScrollLimit(SB_VERT));
    ScrollToDevicePosition(pt);
}

void CScrollView::ScrollToDevicePosition(POINT ptDev) {
    CPoint from = GetDeviceScrollPosition();
    SetScrollPos(SB_HORZ, ptDev.x);
    SetScrollPos(SB_VERT, ptDev.y);
    // Read back since the bar may have limited the requested position. The contents move by the
    // difference actually made, the opposite way: going from 0 to 30 shifts them by -30.
    CPoint to = GetDeviceScrollPosition();
    if (to != from) ::ScrollWindow(m_hWnd, from.x - to.x, from.y - to.y, nullptr, nullptr);
}

void CScrollView::OnPrepareDC(CDC* dc, CPrintInfo* info) {
    dc->SetMapMode(m_nMapMode);
    // Moving the origin by the negative position puts the scrolled-to point at the client area's
    // corner. Printed output takes no screen offset.
    if (!dc->IsPrinting()) dc->SetViewportOrg(-GetDeviceScrollPosition());
    CView::OnPrepareDC(dc, info);
}

void CScrollView::UpdateBars() {
    // SetScrollInfo can resize the client area and bring OnSize back here; the flag stops that
    // recursion. Before the window exists there are no bars to set, and a later WM_SIZE catches
    // up.
    if (!m_hWnd || m_bInsideUpdate) return;
    m_bInsideUpdate = TRUE;
    CPoint before = GetDeviceScrollPosition();
    // Showing or hiding one bar changes the room for the other: a few
    // rounds settle it.
    for (int round = 0; round < 3; ++round) {
        CRect client;
        GetClientRect(&client);
        for (int bar : {SB_HORZ, SB_VERT}) {
            SCROLLINFO si{};
            si.fMask = SIF_RANGE | SIF_PAGE;
            // The range is inclusive, so 1000 pixels give nMax 999; with a client height of 300
            // the furthest position is 999 - 300 + 1 = 700, which shows the last pixel row.
            si.nMax = (bar == SB_HORZ ? m_totalDev.cx : m_totalDev.cy) - 1;
            si.nPage = UINT(bar == SB_HORZ ? client.Width() : client.Height());
            SetScrollInfo(bar, &si, TRUE);
        }
        CRect now;
        GetClientRect(&now);
        if (now == client) break;
    }
    // A larger window may have pulled the position back: the contents follow.
    CPoint after = GetDeviceScrollPosition();
    if (after != before) ::ScrollWindow(m_hWnd, before.x - after.x, before.y - after.y, nullptr, nullptr);
    m_bInsideUpdate = FALSE;
}

void CScrollView::OnSize(UINT type, int cx, int cy) {
    CView::OnSize(type, cx, cy);
    UpdateBars();
}

BOOL CScrollView::OnScroll(UINT scrollCode, UINT pos, BOOL doScroll) {
    CPoint at = GetDeviceScrollPosition();
    // The low byte of scrollCode drives the horizontal bar and the high byte the vertical; 0xFF
    // leaves that axis where it is.
    int x = scrolledPosition(at.x, LOBYTE(scrollCode), pos, m_lineDev.cx, m_pageDev.cx, GetScrollLimit(SB_HORZ));
    int y = scrolledPosition(at.y, HIBYTE(scrollCode), pos, m_lineDev.cy, m_pageDev.cy, GetScrollLimit(SB_VERT));
    BOOL scrolled = OnScrollBy(CSize(x - at.x, y - at.y), doScroll);
    if (scrolled && doScroll) UpdateWindow();
    return scrolled;
}

BOOL CScrollView::OnScrollBy(CSize sizeScroll, BOOL doScroll) {
    // No bar, no scrolling along its axis.
    DWORD style = GetStyle();
    if (!(style & WS_HSCROLL)) sizeScroll.cx = 0;
    if (!(style & WS_VSCROLL)) sizeScroll.cy = 0;
    CPoint from = GetDeviceScrollPosition();
    CPoint to(std::clamp(int(from.x + sizeScroll.cx), 0, GetScrollLimit(SB_HORZ)),
              std::clamp(int(from.y + sizeScroll.cy), 0, GetScrollLimit(SB_VERT)));
    // FALSE tells that nothing would move. With doScroll off the same answer comes back without
    // scrolling.
    if (to == from) return FALSE;
    if (doScroll) ScrollToDevicePosition(to);
    return TRUE;
}

// Only the view's own bars scroll it; a scroll-bar control among its
// children tells the view through WM_HSCROLL/WM_VSCROLL as well.
void CScrollView::OnHScroll(UINT code, UINT pos, CScrollBar* scrollBar) {
    if (scrollBar)
        CView::OnHScroll(code, pos, scrollBar);
    else
        OnScroll(MAKEWORD(code, 0xFF), pos);
}

void CScrollView::OnVScroll(UINT code, UINT pos, CScrollBar* scrollBar) {
    if (scrollBar)
        CView::OnVScroll(code, pos, scrollBar);
    else
        OnScroll(MAKEWORD(0xFF, code), pos);
}

// ---- form views ---------------------------------------------------------

BEGIN_MESSAGE_MAP(CFormView, CScrollView)
    ON_WM_CREATE()
END_MESSAGE_MAP()

namespace {
// The first control takes the focus; the view does the rest.
INT_PTR formDialogProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }
}  // namespace

BOOL CFormView::Create(LPCSTR, LPCSTR, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                       CCreateContext* context) {
    HINSTANCE module = AfxFindResourceHandle(m_lpszTemplateName, RT_DIALOG);
    HRSRC found = ::FindResource(module, m_lpszTemplateName, RT_DIALOG);
    const void* dialogTemplate = found ? ::LockResource(::LoadResource(module, found)) : nullptr;
    if (!dialogTemplate || !parent) {
        // The object goes away on failure like a view whose window is destroyed, so the caller
        // must not use it after FALSE.
        PostNcDestroy();
        return FALSE;
    }
    // The dialog call gets no creation parameter, so OnCreate takes the context from this member
    // instead.
    m_pCreateContext = context;
    AfxHookWindowCreate(this);
    HWND hwnd = ::CreateDialogIndirectParam(module, dialogTemplate, parent->m_hWnd, formDialogProc, 0);
    // A hook still in place means no window was ever attached to this object, so no window
    // destruction will call PostNcDestroy and it is called here.
    if (!AfxUnhookWindowCreate()) {
        PostNcDestroy();
        return FALSE;
    }
    // A form that failed after it was attached has been through
    // PostNcDestroy, which may have deleted this object.
    if (!hwnd) return FALSE;
    m_pCreateContext = nullptr;
    // What there is to scroll over is the template's own area.
    CRect templateRect;
    GetClientRect(&templateRect);
    if (!(GetStyle() & WS_CHILD)) {
        // A dialog box's template: the form is a child in the view's place all the same.
        ModifyStyle(WS_POPUP | WS_CAPTION | WS_THICKFRAME | WS_SYSMENU, WS_CHILD);
        ::SetParent(m_hWnd, parent->m_hWnd);
    }
    // The template's style decides the rest; the border is the caller's.
    ModifyStyle(WS_BORDER, style & WS_BORDER);
    SetDlgCtrlID(int(id));
    // Set before the window takes the caller's rectangle, so a resulting WM_SIZE lays out the bars
    // against the template's size.
    SetScrollSizes(MM_TEXT, templateRect.Size());
    SetWindowPos(nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    if (style & WS_VISIBLE) ShowWindow(SW_SHOWNORMAL);
    return TRUE;
}

int CFormView::OnCreate(LPCREATESTRUCT cs) {
    CREATESTRUCT withContext = *cs;
    withContext.lpCreateParams = m_pCreateContext;
    return CScrollView::OnCreate(&withContext);
}

void CFormView::OnInitialUpdate() {
    // Moves the members' values into the controls before the base class runs the first update.
    UpdateData(FALSE);
    CScrollView::OnInitialUpdate();
}

// Only keyboard messages are offered to IsDialogMessage; the rest, and keys it does not take, go
// the usual way.
BOOL CFormView::PreTranslateMessage(MSG* msg) {
    // Tab and arrow keys move between the form's controls.
    if (msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST && ::IsDialogMessage(m_hWnd, msg)) return TRUE;
    return CScrollView::PreTranslateMessage(msg);
}
