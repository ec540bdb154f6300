/*
 * Implements the multiple-document main frame and its child frames on top of the Windows MDI
 * client window. The main frame creates that client in place of a view, and child frames are
 * created, activated and destroyed by messages to it. Keys and commands are offered to the active
 * child before the main frame. When activation changes, the child puts its menu and document title
 * on the main frame. Because the client keeps its own list of children, they must be created and
 * destroyed through it and not directly.
 */
#include "afx/mdi.h"

#include "afx/doctemplate.h"
#include "afx/document.h"
#include "afx/extension.h"
#include "afx/view.h"
#include "afx/winapp.h"

IMPLEMENT_DYNCREATE(CMDIFrameWnd, CFrameWnd)
IMPLEMENT_DYNCREATE(CMDIChildWnd, CFrameWnd)

// ---- the main frame ---------------------------------------------------------

BEGIN_MESSAGE_MAP(CMDIFrameWnd, CFrameWnd)
    ON_COMMAND_EX(ID_WINDOW_ARRANGE, &CMDIFrameWnd::OnMDIWindowCmd)
    ON_COMMAND_EX(ID_WINDOW_CASCADE, &CMDIFrameWnd::OnMDIWindowCmd)
    ON_COMMAND_EX(ID_WINDOW_TILE_HORZ, &CMDIFrameWnd::OnMDIWindowCmd)
    ON_COMMAND_EX(ID_WINDOW_TILE_VERT, &CMDIFrameWnd::OnMDIWindowCmd)
    ON_UPDATE_COMMAND_UI_RANGE(ID_WINDOW_NEW, ID_WINDOW_TILE_VERT, &CMDIFrameWnd::OnUpdateMDIWindowCmd)
    ON_COMMAND(ID_WINDOW_NEW, &CMDIFrameWnd::OnWindowNew)
END_MESSAGE_MAP()

BOOL CMDIFrameWnd::LoadFrame(UINT nIDResource, DWORD style, CWnd* parent, CCreateContext* context) {
    if (!CFrameWnd::LoadFrame(nIDResource, style, parent, context)) return FALSE;
    // Taken from the window itself, this is the menu OnUpdateFrameMenu falls back to when no child
    // supplies one.
    m_hMenuDefault = ::GetMenu(m_hWnd);
    return TRUE;
}

BOOL CMDIFrameWnd::OnCreateClient(LPCREATESTRUCT cs, CCreateContext*) {
    // The context is not used, as views belong to child frames. The menu comes from the creation
    // data.
    return CreateClient(cs, GetWindowMenuPopup(cs->hMenu));
}

BOOL CMDIFrameWnd::CreateClient(LPCREATESTRUCT, HMENU windowMenu) {
    // The client lists the open children at the end of windowMenu, numbering their items from the
    // given first id.
    CLIENTCREATESTRUCT ccs{windowMenu, AFX_IDM_FIRST_MDICHILD};
    // Using the first pane's id makes RecalcLayout stretch the client over the space the bars
    // leave, so it can start at zero size.
    m_hWndMDIClient = ::CreateWindowEx(WS_EX_CLIENTEDGE, "MDIClient", nullptr,
                                       WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0, 0, 0, 0, m_hWnd,
                                       reinterpret_cast<HMENU>(UINT_PTR(AFX_IDW_PANE_FIRST)), AfxGetInstanceHandle(),
                                       &ccs);
    return m_hWndMDIClient != nullptr;
}

LRESULT CMDIFrameWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // An MDI frame must end in DefFrameProc, which handles the child list commands and passes
    // focus and size changes on to the client.
    return ::DefFrameProc(m_hWnd, m_hWndMDIClient, message, wParam, lParam);
}

// The child's accelerators come first, then the MDI system keys such as Ctrl+F4, then this frame's
// own table.
BOOL CMDIFrameWnd::PreTranslateMessage(MSG* msg) {
    CMDIChildWnd* child = MDIGetActive();
    if (child && child->PreTranslateMessage(msg)) return TRUE;
    if (m_hWndMDIClient && ::TranslateMDISysAccel(m_hWndMDIClient, msg)) return TRUE;
    return CFrameWnd::PreTranslateMessage(msg);
}

BOOL CMDIFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    CMDIChildWnd* child = MDIGetActive();
    // Through CFrameWnd::OnCmdMsg the child tries its view, itself and then the application, so an
    // application handler sees the command before this frame does.
    if (child && child->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

CFrameWnd* CMDIFrameWnd::GetActiveFrame() {
    CMDIChildWnd* child = MDIGetActive();
    return child ? static_cast<CFrameWnd*>(child) : this;
}

HMENU CMDIFrameWnd::GetWindowMenuPopup(HMENU menuBar) {
    // The popup that holds the window commands (or else the last but one).
    if (!menuBar) return nullptr;
    int count = ::GetMenuItemCount(menuBar);
    // Searches from the right, where the window popup usually stands. A nested popup has no
    // command id and cannot match.
    for (int i = count - 1; i >= 0; --i) {
        HMENU popup = ::GetSubMenu(menuBar, i);
        if (!popup) continue;
        int items = ::GetMenuItemCount(popup);
        for (int k = 0; k < items; ++k) {
            UINT id = ::GetMenuItemID(popup, k);
            // Relies on the window command ids being consecutive from ID_WINDOW_NEW to
            // ID_WINDOW_TILE_VERT.
            if (id >= ID_WINDOW_NEW && id <= ID_WINDOW_TILE_VERT) return popup;
        }
    }
    // With File, Edit, Window and Help, the count is 4 and index 2 is Window. A bar with fewer
    // than two entries has no such popup.
    return count >= 2 ? ::GetSubMenu(menuBar, count - 2) : nullptr;
}

// The client writes the maximized state through the pointer, which may be null when the caller
// does not need it.
CMDIChildWnd* CMDIFrameWnd::MDIGetActive(BOOL* maximized) const {
    if (!m_hWndMDIClient) return nullptr;
    auto hwnd = reinterpret_cast<HWND>(
        ::SendMessage(m_hWndMDIClient, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(maximized)));
    CWnd* wnd = CWnd::FromHandlePermanent(hwnd);
    // An active window that is not wrapped as a CMDIChildWnd is treated as no active child.
    return wnd && wnd->IsKindOf(RUNTIME_CLASS(CMDIChildWnd)) ? static_cast<CMDIChildWnd*>(wnd) : nullptr;
}

// The child must not be null; its handle is read without a check.
void CMDIFrameWnd::MDIActivate(CWnd* child) {
    ::SendMessage(m_hWndMDIClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(child->m_hWnd), 0);
}
void CMDIFrameWnd::MDINext() { ::SendMessage(m_hWndMDIClient, WM_MDINEXT, 0, 0); }
void CMDIFrameWnd::MDICascade() { ::SendMessage(m_hWndMDIClient, WM_MDICASCADE, 0, 0); }
void CMDIFrameWnd::MDITile(int how) { ::SendMessage(m_hWndMDIClient, WM_MDITILE, WPARAM(how), 0); }
void CMDIFrameWnd::MDIIconArrange() { ::SendMessage(m_hWndMDIClient, WM_MDIICONARRANGE, 0, 0); }
void CMDIFrameWnd::MDIMaximize(CWnd* child) {
    ::SendMessage(m_hWndMDIClient, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(child->m_hWnd), 0);
}
void CMDIFrameWnd::MDIRestore(CWnd* child) {
    ::SendMessage(m_hWndMDIClient, WM_MDIRESTORE, reinterpret_cast<WPARAM>(child->m_hWnd), 0);
}
// Returns the frame menu that was replaced. The bar is not redrawn here, so the caller has to call
// DrawMenuBar.
HMENU CMDIFrameWnd::MDISetMenu(HMENU frameMenu, HMENU windowMenu) {
    return reinterpret_cast<HMENU>(::SendMessage(m_hWndMDIClient, WM_MDISETMENU, reinterpret_cast<WPARAM>(frameMenu),
                                                 reinterpret_cast<LPARAM>(windowMenu)));
}

void CMDIFrameWnd::OnUpdateFrameTitle(BOOL addToTitle) {
    // The title names the active child's document, since the main frame has no view of its own.
    // Without a child it is the plain frame title.
    CMDIChildWnd* child = MDIGetActive();
    CDocument* doc = child ? child->GetActiveDocument() : nullptr;
    if (!(GetStyle() & FWS_ADDTOTITLE)) return;
    if (addToTitle && doc)
        UpdateFrameTitleForDocument(doc->GetTitle());
    else
        UpdateFrameTitleForDocument(nullptr);
}

BOOL CMDIFrameWnd::OnMDIWindowCmd(UINT id) {
    switch (id) {
        case ID_WINDOW_ARRANGE: MDIIconArrange(); return TRUE;
        case ID_WINDOW_CASCADE: MDICascade(); return TRUE;
        case ID_WINDOW_TILE_HORZ: MDITile(MDITILE_HORIZONTAL); return TRUE;
        case ID_WINDOW_TILE_VERT: MDITile(MDITILE_VERTICAL); return TRUE;
        // FALSE means not handled, so the command goes on to other handlers.
        default: return FALSE;
    }
}

// One rule serves the whole range of window commands: they are enabled only while a child is
// active.
void CMDIFrameWnd::OnUpdateMDIWindowCmd(CCmdUI* cmdUI) { cmdUI->Enable(MDIGetActive() != nullptr); }

// Opens another frame on the active child's document. Without a child, document or template the
// command does nothing.
void CMDIFrameWnd::OnWindowNew() {
    CMDIChildWnd* active = MDIGetActive();
    CDocument* doc = active ? active->GetActiveDocument() : nullptr;
    CDocTemplate* docTemplate = doc ? doc->GetDocTemplate() : nullptr;
    if (!docTemplate) return;
    CFrameWnd* frame = docTemplate->CreateNewFrame(doc, active);
    // CMDIChildWnd::LoadFrame sends no initial update, so the new view gets it here.
    if (frame) docTemplate->InitialUpdateFrame(frame, doc);
}

// ---- child frames -----------------------------------------------------------

BEGIN_MESSAGE_MAP(CMDIChildWnd, CFrameWnd)
    ON_WM_CREATE()
    ON_WM_MDIACTIVATE()
    ON_WM_SIZE()
END_MESSAGE_MAP()

BOOL CMDIChildWnd::Create(LPCSTR className, LPCSTR title, DWORD style, const RECT& rect, CMDIFrameWnd* parent,
                          CCreateContext* context) {
    if (!parent) parent = static_cast<CMDIFrameWnd*>(AfxGetMainWnd());
    // The main window may be of any class, so its kind is checked before m_hWndMDIClient is read.
    // The client must exist already, as it creates the child.
    if (!parent || !parent->IsKindOf(RUNTIME_CLASS(CMDIFrameWnd)) || !parent->m_hWndMDIClient) return FALSE;
    // WM_MDICREATE takes another structure, so this one is filled only to let PreCreateWindow
    // adjust the class, style and place, which are then copied across.
    CREATESTRUCT cs{};
    cs.style = LONG(style | WS_CHILD);
    cs.lpszClass = className;
    cs.lpszName = title;
    cs.hwndParent = parent->m_hWnd;
    // The place asked for; PreCreateWindow may choose another.
    bool useDefault = rect.left == rectDefault.left && rect.right == 0;
    cs.x = useDefault ? CW_USEDEFAULT : rect.left;
    cs.y = useDefault ? CW_USEDEFAULT : rect.top;
    cs.cx = useDefault ? CW_USEDEFAULT : rect.right - rect.left;
    cs.cy = useDefault ? CW_USEDEFAULT : rect.bottom - rect.top;
    if (!PreCreateWindow(cs)) {
        // No window exists whose end would call this, so the object is deleted here. The caller
        // must not use it after FALSE.
        PostNcDestroy();
        return FALSE;
    }
    m_strTitle = title;
    MDICREATESTRUCT mcs{};
    mcs.szClass = cs.lpszClass;
    mcs.szTitle = title;
    mcs.hOwner = AfxGetInstanceHandle();
    mcs.x = cs.x;
    mcs.y = cs.y;
    mcs.cx = cs.cx;
    mcs.cy = cs.cy;
    // The client makes the window a child by itself, so WS_CHILD, set above for PreCreateWindow,
    // is taken out again along with the maximized and visible bits.
    mcs.style = DWORD(cs.style) & ~DWORD(WS_MAXIMIZE | WS_VISIBLE | WS_CHILD);
    mcs.lParam = reinterpret_cast<LPARAM>(context);
    // The client creates the window; it reaches this object on its first message.
    AfxHookWindowCreate(this);
    auto hwnd = reinterpret_cast<HWND>(::SendMessage(parent->m_hWndMDIClient, WM_MDICREATE, 0,
                                                     reinterpret_cast<LPARAM>(&mcs)));
    bool reachedProc = AfxUnhookWindowCreate();
    // If the window procedure reached the object, destroying the failed window has already run
    // PostNcDestroy, and a second call would delete it twice. Only an object that was never
    // reached is deleted here.
    if (!hwnd && !reachedProc) PostNcDestroy();
    return hwnd != nullptr;
}

BOOL CMDIChildWnd::LoadFrame(UINT nIDResource, DWORD style, CWnd* parent, CCreateContext* context) {
    m_nIDHelp = nIDResource;
    CString title;
    title.LoadString(nIDResource);
    int newline = title.Find('\n');
    if (newline >= 0) title = title.Left(newline);
    // A parent of another kind becomes null, and Create then falls back to the main window.
    CMDIFrameWnd* frame = parent && parent->IsKindOf(RUNTIME_CLASS(CMDIFrameWnd)) ? static_cast<CMDIFrameWnd*>(parent)
                                                                                  : nullptr;
    if (!Create(nullptr, title, style, rectDefault, frame, context)) return FALSE;
    return TRUE;
}

int CMDIChildWnd::OnCreate(LPCREATESTRUCT cs) {
    // The MDI client passes its MDICREATESTRUCT; the context rides in lParam.
    auto* mcs = static_cast<MDICREATESTRUCT*>(cs->lpCreateParams);
    // A copy is changed so that the base class finds a CCreateContext where it expects one, while
    // the caller's structure stays intact.
    CREATESTRUCT inner = *cs;
    inner.lpCreateParams = mcs ? reinterpret_cast<void*>(mcs->lParam) : nullptr;
    return CFrameWnd::OnCreate(&inner);
}

LRESULT CMDIChildWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // DefMDIChildProc must stand in for the usual default procedure, or maximizing and activation
    // by the client would not work.
    return ::DefMDIChildProc(m_hWnd, message, wParam, lParam);
}

BOOL CMDIChildWnd::DestroyWindow() {
    if (!m_hWnd) return FALSE;
    if (GetMDIFrame()) {
        // The client has to destroy the child itself to keep its list and active window right. The
        // object is normally deleted by then, so no member is read afterwards.
        MDIDestroy();
        return TRUE;
    }
    return CWnd::DestroyWindow();
}

BOOL CMDIChildWnd::PreTranslateMessage(MSG* msg) {
    // Calls CWnd and not CFrameWnd, which would translate accelerators against the child's own
    // window.
    if (CWnd::PreTranslateMessage(msg)) return TRUE;
    if (msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST) {
        HACCEL accel = GetDefaultAccelerator();
        CMDIFrameWnd* frame = GetMDIFrame();
        // The keys are translated for the main frame, which owns the menu bar. Its OnCmdMsg brings
        // the command back to the active child.
        if (accel && frame && ::TranslateAccelerator(frame->m_hWnd, accel, msg)) return TRUE;
    }
    return FALSE;
}

CMDIFrameWnd* CMDIChildWnd::GetMDIFrame() const {
    // The direct parent is the MDI client, so the main frame is two levels up.
    HWND client = ::GetParent(m_hWnd);
    CWnd* frame = client ? CWnd::FromHandlePermanent(::GetParent(client)) : nullptr;
    return frame && frame->IsKindOf(RUNTIME_CLASS(CMDIFrameWnd)) ? static_cast<CMDIFrameWnd*>(frame) : nullptr;
}

void CMDIChildWnd::MDIActivate() {
    if (CMDIFrameWnd* frame = GetMDIFrame()) frame->MDIActivate(this);
}
void CMDIChildWnd::MDIDestroy() {
    if (CMDIFrameWnd* frame = GetMDIFrame())
        ::SendMessage(frame->m_hWndMDIClient, WM_MDIDESTROY, reinterpret_cast<WPARAM>(m_hWnd), 0);
}
void CMDIChildWnd::MDIMaximize() {
    if (CMDIFrameWnd* frame = GetMDIFrame()) frame->MDIMaximize(this);
}
void CMDIChildWnd::MDIRestore() {
    if (CMDIFrameWnd* frame = GetMDIFrame()) frame->MDIRestore(this);
}

void CMDIChildWnd::ActivateFrame(int cmdShow) {
    CMDIFrameWnd* frame = GetMDIFrame();
    if (cmdShow == -1) cmdShow = IsWindowVisible() ? SW_SHOW : SW_SHOWNORMAL;
    if (!IsWindowVisible()) ShowWindow(cmdShow);
    // Activating another child brings OnMDIActivate, which sets the menu. A child that is already
    // active gets no such message, so its menu is set directly.
    if (frame && frame->MDIGetActive() != this) MDIActivate();
    else OnUpdateFrameMenu(TRUE, this, nullptr);
}

void CMDIChildWnd::OnUpdateFrameTitle(BOOL addToTitle) {
    // The child's caption is set first, then the main frame's, which also shows the active
    // document.
    CFrameWnd::OnUpdateFrameTitle(addToTitle);
    if (CMDIFrameWnd* frame = GetMDIFrame()) frame->OnUpdateFrameTitle(addToTitle);
}

void CMDIChildWnd::OnUpdateFrameMenu(BOOL active, CWnd*, HMENU menuAlt) {
    CMDIFrameWnd* frame = GetMDIFrame();
    if (!frame) return;
    // The menu given by the caller comes first, then the shared menu if this child is being
    // activated, then the main frame's default.
    HMENU menu = menuAlt;
    if (!menu && active) menu = m_hMenuShared;
    if (!menu) menu = frame->m_hMenuDefault;
    // The window popup is looked up in the chosen menu, so the client moves its list of children
    // there.
    if (menu) frame->MDISetMenu(menu, frame->GetWindowMenuPopup(menu));
    ::DrawMenuBar(frame->m_hWnd);
}

// Both children get this message in a switch from A to B. A finds that B is a live window and
// leaves the menu alone, then B installs its own.
void CMDIChildWnd::OnMDIActivate(BOOL activate, CWnd* activateWnd, CWnd* deactivateWnd) {
    CWnd::OnMDIActivate(activate, activateWnd, deactivateWnd);
    CView* view = GetActiveView();
    if (view) {
        if (activate)
            view->OnActivateView(TRUE, view, view);
        else
            view->OnActivateView(FALSE, view, view);
    }
    // The menu follows the active child; the last one to go restores the default.
    if (activate || !::IsWindow(activateWnd ? activateWnd->m_hWnd : nullptr))
        OnUpdateFrameMenu(activate, activateWnd, nullptr);
    // Done for either direction, so the title loses the document name when the last child goes.
    if (CMDIFrameWnd* frame = GetMDIFrame()) frame->OnUpdateFrameTitle(TRUE);
}

void CMDIChildWnd::OnSize(UINT type, int cx, int cy) {
    CFrameWnd::OnSize(type, cx, cy);
    // Only requests a layout, so a run of size messages costs the main frame one pass at idle
    // time.
    if (CMDIFrameWnd* frame = GetMDIFrame()) frame->DelayRecalcLayout();
}
