/*
 * Implements the frame window that holds a document's view, its menu, accelerators and status
 * text. LoadFrame reads the resources and calls Create; while the window is being made, OnCreate
 * builds the view from the creation context and lays out the client area. Commands go to the
 * active view, then the frame, then the application. Delayed layout and title work is kept as bits
 * in m_nIdleFlags until the idle message arrives. The object deletes itself once its window is
 * gone, so it must live on the heap and must not be used after a failed creation.
 */
#include "afx/frame.h"

#include "afx/doctemplate.h"
#include "afx/document.h"
#include "afx/extension.h"
#include "afx/menu.h"
#include "afx/view.h"
#include "afx/winapp.h"

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

const RECT CFrameWnd::rectDefault = {LONG(CW_USEDEFAULT), LONG(CW_USEDEFAULT), 0, 0};

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_CLOSE()
    ON_WM_SIZE()
    ON_WM_SETFOCUS()
    ON_WM_INITMENUPOPUP()
    ON_WM_MENUSELECT()
    ON_WM_DROPFILES()
    ON_WM_SYSCOLORCHANGE()
    ON_MESSAGE(WM_IDLEUPDATECMDUI, &CFrameWnd::OnIdleUpdateCmdUIMessage)
    ON_MESSAGE(WM_SETMESSAGESTRING, &CFrameWnd::OnSetMessageString)
    ON_COMMAND_EX(ID_VIEW_STATUS_BAR, &CFrameWnd::OnBarCheck)
    ON_UPDATE_COMMAND_UI(ID_VIEW_STATUS_BAR, &CFrameWnd::OnUpdateControlBarMenu)
    ON_COMMAND_EX(ID_VIEW_TOOLBAR, &CFrameWnd::OnBarCheck)
    ON_UPDATE_COMMAND_UI(ID_VIEW_TOOLBAR, &CFrameWnd::OnUpdateControlBarMenu)
END_MESSAGE_MAP()

CFrameWnd::CFrameWnd() = default;
CFrameWnd::~CFrameWnd() = default;

namespace {
// Compares values rather than addresses, so a copy of rectDefault also counts as the default.
bool isDefaultRect(const RECT& r) {
    return r.left == CFrameWnd::rectDefault.left && r.top == CFrameWnd::rectDefault.top && r.right == 0 &&
           r.bottom == 0;
}
}  // namespace

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT& cs) {
    // Fills in the frame class only when the caller named none, as LoadFrame does by passing null.
    if (!cs.lpszClass) cs.lpszClass = AFX_WNDFRAMEORVIEW_CLASS;
    return CWnd::PreCreateWindow(cs);
}

BOOL CFrameWnd::Create(LPCSTR className, LPCSTR title, DWORD style, const RECT& rect, CWnd* parent,
                       LPCSTR menuName, DWORD exStyle, CCreateContext* context) {
    HMENU menu = nullptr;
    if (menuName) {
        // The menu may live in a module other than the program's, so the module that has it is
        // looked up first.
        HINSTANCE module = AfxFindResourceHandle(menuName, RT_MENU);
        menu = ::LoadMenu(module, menuName);
    }
    m_strTitle = title;
    int x = CW_USEDEFAULT, y = CW_USEDEFAULT, cx = CW_USEDEFAULT, cy = CW_USEDEFAULT;
    // CreateEx takes a width and height, not a right and bottom edge: left 10 and right 110 become
    // x 10 and cx 100.
    if (!isDefaultRect(rect)) {
        x = rect.left;
        y = rect.top;
        cx = rect.right - rect.left;
        cy = rect.bottom - rect.top;
    }
    if (!CreateEx(exStyle, className, title, style, x, y, cx, cy, parent ? parent->m_hWnd : nullptr, menu,
                  context)) {
        // No frame is left to own the menu, so it goes here. The path uses only locals and
        // parameters because PostNcDestroy may already have deleted this object.
        if (menu) ::DestroyMenu(menu);
        return FALSE;
    }
    m_hMenuDefault = menu;
    return TRUE;
}

// One id names the title string, the menu and the accelerator table. Only the string's first line
// is the title: "Editor\nText" gives "Editor".
BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD style, CWnd* parent, CCreateContext* context) {
    m_nIDHelp = nIDResource;
    CString title;
    title.LoadString(nIDResource);
    int newline = title.Find('\n');
    if (newline >= 0) title = title.Left(newline);
    LPCSTR name = MAKEINTRESOURCE(nIDResource);
    // Checked beforehand so that a frame without a menu resource is created with no menu.
    bool hasMenu = ::FindResource(AfxFindResourceHandle(name, RT_MENU), name, RT_MENU) != nullptr;
    if (!Create(nullptr, title, style, rectDefault, parent, hasMenu ? name : nullptr, 0, context)) return FALSE;
    m_hAccelTable = ::LoadAccelerators(AfxFindResourceHandle(name, RT_ACCELERATOR), name);
    // With a context, the initial update is left to InitialUpdateFrame, so that views do not get
    // it twice.
    if (!context) SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE);
    return TRUE;
}

// Runs after the window's last message. Nothing may touch the object from here on.
void CFrameWnd::PostNcDestroy() { delete this; }

// ---- views and documents ----------------------------------------------------

int CFrameWnd::OnCreate(LPCREATESTRUCT cs) {
    // These are the parameters Create passed on. CMDIChildWnd::OnCreate unwraps its own first,
    // because this cast expects a CCreateContext.
    auto* context = static_cast<CCreateContext*>(cs->lpCreateParams);
    if (CWnd::OnCreate(cs) == -1) return -1;
    if (!OnCreateClient(cs, context)) return -1;
    // Posted, not sent, so the idle text appears once creation has finished and messages are being
    // handled.
    PostMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE);
    RecalcLayout();
    return 0;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* context) {
    // A frame without a view class is valid and succeeds with an empty client area.
    if (context && context->m_pNewViewClass) return CreateView(context, AFX_IDW_PANE_FIRST) != nullptr;
    return TRUE;
}

CWnd* CFrameWnd::CreateView(CCreateContext* context, UINT id) {
    CObject* object = context->m_pNewViewClass->CreateObject();
    // The class comes from run-time data, so the kind is checked before the static cast below.
    // Deleting a null object does nothing.
    if (!object || !object->IsKindOf(RUNTIME_CLASS(CWnd))) {
        delete object;
        return nullptr;
    }
    auto* view = static_cast<CWnd*>(object);
    // The size does not matter yet: RecalcLayout gives the pane its area at the end of OnCreate.
    RECT empty{0, 0, 0, 0};
    // A view that fails deletes itself (PostNcDestroy).
    if (!view->Create(nullptr, nullptr, AFX_WS_DEFAULT_VIEW, empty, this, id, context)) return nullptr;
    return view;
}

void CFrameWnd::SetActiveView(CView* view, BOOL notify) {
    CView* old = m_pViewActive;
    if (view == old) return;
    // Stored before the notifications, so a handler that asks for the active view already gets the
    // new one. With notify FALSE the change is only recorded.
    m_pViewActive = view;
    if (notify && old) old->OnActivateView(FALSE, view, old);
    if (notify && view) view->OnActivateView(TRUE, view, old);
}

CDocument* CFrameWnd::GetActiveDocument() {
    CView* view = GetActiveView();
    return view ? view->GetDocument() : nullptr;
}

CDocument* CFrameWnd::GetFrameDocument() {
    if (CDocument* doc = GetActiveDocument()) return doc;
    // Before any view has been activated, the first pane can still tell which document the frame
    // shows.
    CWnd* pane = CWnd::FromHandlePermanent(::GetDlgItem(m_hWnd, AFX_IDW_PANE_FIRST));
    if (pane && pane->IsKindOf(RUNTIME_CLASS(CView))) return static_cast<CView*>(pane)->GetDocument();
    return nullptr;
}

CFrameWnd* CFrameWnd::GetActiveFrame() { return this; }

// Prepares a new frame in a fixed order: choose the view, send the initial update, show and
// activate, then set the title.
void CFrameWnd::InitialUpdateFrame(CDocument* doc, BOOL makeVisible) {
    CView* view = GetActiveView();
    if (!view) {
        CWnd* pane = CWnd::FromHandlePermanent(::GetDlgItem(m_hWnd, AFX_IDW_PANE_FIRST));
        if (pane && pane->IsKindOf(RUNTIME_CLASS(CView))) {
            view = static_cast<CView*>(pane);
            // Adopted without notice, since the view has not had its initial update. Its
            // activation is reported below, after the frame is shown.
            SetActiveView(view, FALSE);
        }
    }
    SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE);
    if (makeVisible) {
        ActivateFrame();
        if (view) view->OnActivateView(TRUE, view, view);
    }
    // The counts come before the title, which shows m_nWindow.
    if (doc) doc->UpdateFrameCounts();
    OnUpdateFrameTitle(TRUE);
}

void CFrameWnd::ActivateFrame(int cmdShow) {
    // With -1 the present state decides: an iconic frame is restored, a visible one stays as it
    // is, and a hidden one is shown at normal size.
    if (cmdShow == -1) cmdShow = IsIconic() ? SW_RESTORE : (IsWindowVisible() ? SW_SHOW : SW_SHOWNORMAL);
    ShowWindow(cmdShow);
    if (!(GetStyle() & WS_CHILD)) BringWindowToTop();
}

void CFrameWnd::OnUpdateFrameTitle(BOOL addToTitle) {
    // Frames without this style keep whatever caption they have.
    if (!(GetStyle() & FWS_ADDTOTITLE)) return;
    CDocument* doc = GetFrameDocument();
    if (addToTitle && doc)
        UpdateFrameTitleForDocument(doc->GetTitle());
    else
        UpdateFrameTitleForDocument(nullptr);
}

void CFrameWnd::UpdateFrameTitleForDocument(LPCSTR docName) {
    CString title;
    if (!docName || !*docName) {
        title = m_strTitle;
    } else {
        CString name = docName;
        // For title "App", document "Doc" and window number 2, the caption is "Doc:2 - App" with
        // FWS_PREFIXTITLE and "App - Doc:2" without it.
        if (m_nWindow > 0) name.AppendFormat(":%d", m_nWindow);
        if (GetStyle() & FWS_PREFIXTITLE)
            title = m_strTitle.IsEmpty() ? name : name + " - " + m_strTitle;
        else
            title = m_strTitle.IsEmpty() ? name : m_strTitle + " - " + name;
    }
    CString current;
    GetWindowText(current);
    // Writing only a changed caption avoids needless repainting.
    if (current != title) SetWindowText(title);
}

// The document's own table replaces the frame's while it has one; the two are not merged.
HACCEL CFrameWnd::GetDefaultAccelerator() {
    if (CDocument* doc = GetActiveDocument())
        if (HACCEL accel = doc->GetDefaultAccelerator()) return accel;
    return m_hAccelTable;
}

HMENU CFrameWnd::GetWindowMenuPopup(HMENU) { return nullptr; }

// ---- layout ---------------------------------------------------------------

void CFrameWnd::RecalcLayout(BOOL) {
    // Moving the bars can lead back here through size messages, and the flag ends such a nested
    // call at once.
    if (m_bInRecalcLayout || !m_hWnd) return;
    m_bInRecalcLayout = TRUE;
    // A layout done now also settles one that was waiting for idle time.
    m_nIdleFlags &= ~idleLayout;
    // Child windows with ids from 0 to 0xFFFF take their space first, and the first pane gets what
    // remains.
    RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, reposDefault);
    m_bInRecalcLayout = FALSE;
}

// Only sets bits, so several requests before the next idle message cost a single layout.
void CFrameWnd::DelayRecalcLayout(BOOL notify) { m_nIdleFlags |= idleLayout | (notify ? idleNotify : 0); }

void CFrameWnd::OnIdleUpdateCmdUI() {
    if (m_nIdleFlags & idleLayout) RecalcLayout(m_nIdleFlags & idleNotify);
    if (m_nIdleFlags & idleTitle) OnUpdateFrameTitle(TRUE);
    m_nIdleFlags &= ~(idleLayout | idleNotify | idleTitle);
}

LRESULT CFrameWnd::OnIdleUpdateCmdUIMessage(WPARAM, LPARAM) {
    OnIdleUpdateCmdUI();
    return 0;
}

void CFrameWnd::GetMessageString(UINT id, CString& message) const {
    CString text;
    if (text.LoadString(id)) {
        int newline = text.Find('\n');
        // The status line shows the text before the newline: "Open a file\nOpen" gives "Open a
        // file". An id with no string clears the message.
        message = newline >= 0 ? text.Left(newline) : text;
    } else {
        message.Empty();
    }
}

void CFrameWnd::SetMessageText(LPCSTR text) {
    HWND status = ::GetDlgItem(m_hWnd, AFX_IDW_STATUS_BAR);
    if (status) ::SetWindowText(status, text);
}

// Goes through the message, so OnSetMessageString turns the id into text before the other overload
// shows it.
void CFrameWnd::SetMessageText(UINT id) { SendMessage(WM_SETMESSAGESTRING, id); }

LRESULT CFrameWnd::OnSetMessageString(WPARAM wParam, LPARAM lParam) {
    // Text in lParam wins over an id in wParam. With both zero the status line is left alone.
    if (lParam) {
        SetMessageText(reinterpret_cast<LPCSTR>(lParam));
    } else if (wParam) {
        CString text;
        GetMessageString(UINT(wParam), text);
        SetMessageText(text);
    }
    return 0;
}

// ---- routing ------------------------------------------------------------------

namespace {
// One user-interface thread: the routing state is the program's.
CFrameWnd* g_routingFrame = nullptr;
CView* g_routingView = nullptr;
}  // namespace

CFrameWnd* AfxGetRoutingFrame() { return g_routingFrame; }
void AfxSetRoutingFrame(CFrameWnd* frame) { g_routingFrame = frame; }
CView* AfxGetRoutingView() { return g_routingView; }
void AfxSetRoutingView(CView* view) { g_routingView = view; }

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    CPushRoutingFrame routing(this);
    if (CView* view = GetActiveView()) {
        // The view is the routing view only for its own turn; this scope closes before the frame's
        // handlers are tried.
        CPushRoutingView routingView(view);
        if (view->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    }
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    CWinApp* app = AfxGetApp();
    return app && app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CFrameWnd::PreTranslateMessage(MSG* msg) {
    if (CWnd::PreTranslateMessage(msg)) return TRUE;
    if (msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST) {
        // The table is looked up for each key message, so a change of active document takes effect
        // at once.
        HACCEL accel = GetDefaultAccelerator();
        if (accel && ::TranslateAccelerator(m_hWnd, accel, msg)) return TRUE;
    }
    return FALSE;
}

// ---- messages -------------------------------------------------------------

void CFrameWnd::OnClose() {
    CDocument* doc = GetFrameDocument();
    // The document can refuse, in which case nothing has been closed yet.
    if (doc && !doc->CanCloseFrame(this)) return;
    CWinApp* app = AfxGetApp();
    if (app && app->m_pMainWnd == this) {
        if (!app->SaveAllModified()) return;
        app->CloseAllDocuments(FALSE);
        if (!m_hWnd) return;
    } else if (doc && doc->m_bAutoDelete) {
        // The last frame of its document closes the document (and itself).
        bool otherFrame = false;
        for (POSITION pos = doc->GetFirstViewPosition(); pos;) {
            CView* view = doc->GetNextView(pos);
            // A split frame can hold several views of the document, so what counts is a view in
            // some other frame, not the number of views.
            if (view->GetParentFrame() != this) otherFrame = true;
        }
        if (!otherFrame) {
            doc->OnCloseDocument();
            // Closing the document may have destroyed this frame, so nothing more may be done with
            // it.
            return;
        }
        doc->PreCloseFrame(this);
    }
    DestroyWindow();
}

void CFrameWnd::OnDestroy() {
    // A parent gets this message before its children are destroyed, so the pointer is dropped
    // while the view still exists and no later command or focus change can follow it.
    m_pViewActive = nullptr;
    CWnd::OnDestroy();
}

void CFrameWnd::OnSize(UINT type, int, int) {
    CWnd::Default();
    // A minimized frame has no useful client area, so the panes keep their layout until it is
    // restored.
    if (type != SIZE_MINIMIZED) RecalcLayout();
}

void CFrameWnd::OnSetFocus(CWnd* oldWnd) {
    if (m_pViewActive && m_pViewActive->m_hWnd)
        m_pViewActive->SetFocus();
    else
        CWnd::OnSetFocus(oldWnd);
}

void CFrameWnd::OnInitMenuPopup(CMenu* popup, UINT, BOOL sysMenu) {
    // The system menu is left to Windows; its items are not commands of this frame.
    if (sysMenu || !popup) return;
    AfxUpdateMenuCmdUI(popup->m_hMenu, this, m_bAutoMenuEnable);
}

void CFrameWnd::OnMenuSelect(UINT itemId, UINT flags, HMENU sysMenu) {
    // Flags of 0xFFFF with no menu mean that the menu has closed. Popups and separators have no
    // text of their own and leave the last message in place.
    if (flags == 0xFFFF && !sysMenu)
        SetMessageText(AFX_IDS_IDLEMESSAGE);  // menu closed
    else if (!(flags & (MF_POPUP | MF_SEPARATOR)) && itemId)
        SetMessageText(itemId);
}

void CFrameWnd::OnDropFiles(HDROP drop) {
    // The index 0xFFFFFFFF asks for the number of files. The drop handle is released at the end
    // even when there is no application to open them.
    UINT count = ::DragQueryFile(drop, 0xFFFFFFFF, nullptr, 0);
    CWinApp* app = AfxGetApp();
    for (UINT i = 0; i < count && app; ++i) {
        char path[4096];
        ::DragQueryFile(drop, i, path, sizeof path);
        app->OpenDocumentFile(path);
    }
    ::DragFinish(drop);
}
