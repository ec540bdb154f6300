#include "afx/view.h"

#include "afx/document.h"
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
    JoinContextDocument(static_cast<CCreateContext*>(cs->lpCreateParams));
    return 0;
}

void CView::OnDestroy() {
    CFrameWnd* frame = GetParentFrame();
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
        if (frame && frame->GetActiveView() != this) frame->SetActiveView(this, FALSE);
        if (::GetFocus() != m_hWnd && ::IsWindowVisible(m_hWnd)) SetFocus();
    }
}

void CView::OnActivateFrame(UINT, CFrameWnd*) {}

void CView::OnPrepareDC(CDC*, CPrintInfo*) {}

// ---- scrolling views ----------------------------------------------------

BEGIN_MESSAGE_MAP(CScrollView, CView)
    ON_WM_SIZE()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
END_MESSAGE_MAP()

void CScrollView::SetScrollSizes(int mapMode, SIZE sizeTotal, const SIZE& sizePage, const SIZE& sizeLine) {
    m_nMapMode = mapMode;
    m_totalLog = sizeTotal;
    m_pageDev = CSize(sizePage.cx ? sizePage.cx : sizeTotal.cx / 10, sizePage.cy ? sizePage.cy : sizeTotal.cy / 10);
    m_lineDev = CSize(sizeLine.cx ? sizeLine.cx : m_pageDev.cx / 10, sizeLine.cy ? sizeLine.cy : m_pageDev.cy / 10);
    if (m_hWnd) UpdateBars();
}

CPoint CScrollView::GetScrollPosition() const { return CPoint(GetScrollPos(SB_HORZ), GetScrollPos(SB_VERT)); }

void CScrollView::ScrollToPosition(POINT pt) {
    CPoint old = GetScrollPosition();
    SetScrollPos(SB_HORZ, pt.x);
    SetScrollPos(SB_VERT, pt.y);
    CPoint now = GetScrollPosition();
    if (now != old) ::ScrollWindow(m_hWnd, old.x - now.x, old.y - now.y, nullptr, nullptr);
}

void CScrollView::OnPrepareDC(CDC* dc, CPrintInfo* info) {
    CView::OnPrepareDC(dc, info);
    CPoint origin = GetScrollPosition();
    ::SetViewportOrgEx(dc->m_hDC, -origin.x, -origin.y, nullptr);
}

void CScrollView::UpdateBars() {
    RECT client{};
    GetClientRect(&client);
    for (int bar : {SB_HORZ, SB_VERT}) {
        SCROLLINFO si{};
        si.fMask = SIF_RANGE | SIF_PAGE;
        si.nMin = 0;
        si.nMax = bar == SB_HORZ ? m_totalLog.cx - 1 : m_totalLog.cy - 1;
        si.nPage = UINT(bar == SB_HORZ ? client.right : client.bottom);
        SetScrollInfo(bar, &si, TRUE);
    }
}

void CScrollView::OnSize(UINT type, int cx, int cy) {
    CView::OnSize(type, cx, cy);
    UpdateBars();
}

void CScrollView::ScrollBy(int bar, UINT code, UINT pos) {
    SCROLLINFO si{};
    GetScrollInfo(bar, &si, SIF_ALL);
    int line = bar == SB_HORZ ? m_lineDev.cx : m_lineDev.cy;
    int page = bar == SB_HORZ ? m_pageDev.cx : m_pageDev.cy;
    int at = si.nPos;
    switch (code) {
        case SB_LINEUP: at -= line; break;
        case SB_LINEDOWN: at += line; break;
        case SB_PAGEUP: at -= page; break;
        case SB_PAGEDOWN: at += page; break;
        case SB_TOP: at = si.nMin; break;
        case SB_BOTTOM: at = si.nMax; break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: at = int(pos); break;
        default: return;
    }
    int last = si.nMax - int(si.nPage > 0 ? si.nPage - 1 : 0);
    at = std::max(si.nMin, std::min(at, std::max(si.nMin, last)));
    CPoint target = GetScrollPosition();
    (bar == SB_HORZ ? target.x : target.y) = at;
    ScrollToPosition(target);
}

void CScrollView::OnHScroll(UINT code, UINT pos, CScrollBar*) { ScrollBy(SB_HORZ, code, pos); }
void CScrollView::OnVScroll(UINT code, UINT pos, CScrollBar*) { ScrollBy(SB_VERT, code, pos); }

// ---- form views ---------------------------------------------------------

namespace {
INT_PTR formDialogProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }
}  // namespace

BOOL CFormView::Create(LPCSTR, LPCSTR, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                       CCreateContext* context) {
    HINSTANCE module = AfxFindResourceHandle(m_lpszTemplateName, RT_DIALOG);
    HRSRC found = ::FindResource(module, m_lpszTemplateName, RT_DIALOG);
    const void* dialogTemplate = found ? ::LockResource(::LoadResource(module, found)) : nullptr;
    HWND hwnd = dialogTemplate ? ::CreateDialogIndirectParam(module, dialogTemplate, parent->m_hWnd, formDialogProc, 0)
                               : nullptr;
    if (!hwnd) {
        PostNcDestroy();
        return FALSE;
    }
    SubclassWindow(hwnd);
    // The template's own style decides the rest; the form is always a visible child.
    ModifyStyle(WS_POPUP | WS_CAPTION, WS_CHILD | (style & (WS_VISIBLE | WS_BORDER)));
    SetDlgCtrlID(int(id));
    MoveWindow(&rect, FALSE);
    JoinContextDocument(context);
    RECT templateRect{};
    GetWindowRect(&templateRect);
    SetScrollSizes(MM_TEXT, CSize(templateRect.right - templateRect.left, templateRect.bottom - templateRect.top));
    return TRUE;
}

void CFormView::OnInitialUpdate() { CScrollView::OnInitialUpdate(); }

BOOL CFormView::PreTranslateMessage(MSG* msg) {
    // Tab and arrow keys move between the form's controls.
    if (msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST && ::IsDialogMessage(m_hWnd, msg)) return TRUE;
    return CScrollView::PreTranslateMessage(msg);
}
