// The window map, the framework's window procedure, creation and destruction.
#include "afx/wnd.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "afx/exception.h"
#include "afx/winapp.h"
#include "tool_tips.h"

// Ties window handles to CWnd objects and carries each message from the window system to the
// object's handlers. Creation sets a thread-local pending object that a hook attaches to the new
// window, so even its first messages go through AfxWndProc, which finds the object in the
// permanent map. AfxCallWndProc then records the message, offers it to the tool tips and runs
// WindowProc; what OnWndMsg leaves unhandled goes to the procedure the window had before, or to
// the system default. Default() and the reflection helpers read the recorded message, so they only
// make sense while one is being processed. OnNcDestroy undoes the attachment and lets the object
// dispose of itself last.
IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

namespace {

// Holds plain pointers and owns nothing: an entry lasts from Attach to Detach, and the object's
// lifetime is its creator's business.
std::unordered_map<HWND, CWnd*>& permanentMap() {
    static std::unordered_map<HWND, CWnd*> map;
    return map;
}

// Owns the wrappers FromHandle makes for windows without an object of their own; they live until
// DeleteTempMap, or until Attach gives the same handle a permanent object.
std::unordered_map<HWND, std::unique_ptr<CWnd>>& temporaryMap() {
    static std::unordered_map<HWND, std::unique_ptr<CWnd>> map;
    return map;
}

// The object whose window this thread is creating: the window system's
// creation hook attaches it to the next new window before that window's
// first message. Hooks nest when a window creates another while being
// created.
thread_local CWnd* t_wndInit = nullptr;
// Saved values of t_wndInit, one per creation in progress. Its emptiness also decides when the
// hook is installed and removed.
thread_local std::vector<CWnd*> t_outerInits;
// The message the framework's window procedure is processing.
MSG g_currentMessage{};

void registerFrameworkClass(LPCSTR name, UINT style, HBRUSH background) {
    WNDCLASS wc{};
    // A class that is already registered is kept as it is, so the style and background given here
    // then have no effect.
    if (::GetClassInfo(nullptr, name, &wc)) return;
    // CS_GLOBALCLASS lets the class be found whatever instance handle the creator passes:
    // wc.hInstance stays null here, while CreateEx passes AfxGetInstanceHandle().
    wc.style = style | CS_GLOBALCLASS;
    wc.lpfnWndProc = AfxWndProc;
    wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = background;
    wc.lpszClassName = name;
    ::RegisterClass(&wc);
}

void registerDefaultClasses() {
    static bool done = false;
    if (done) return;
    done = true;
    registerFrameworkClass(AFX_WND_CLASS, CS_DBLCLKS, nullptr);
    // The redraw styles repaint the whole window when its width or height changes. A system colour
    // used as a class brush is passed as its index plus one, so that index 0 is not taken for a
    // null brush.
    registerFrameworkClass(AFX_WNDFRAMEORVIEW_CLASS, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW,
                           reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
    registerFrameworkClass(AFX_WNDMDIFRAME_CLASS, CS_DBLCLKS, nullptr);
}

}  // namespace

// The class name is built from the arguments, so equal arguments give the same class and the same
// returned pointer: style 8 gives a name starting "Afx:8:", followed by the three handles.
LPCSTR AfxRegisterWndClass(UINT classStyle, HCURSOR cursor, HBRUSH background, HICON icon) {
    // Each string has its own allocation because callers and the lookup keep using c_str():
    // growing the vector moves the pointers, not the characters.
    static std::vector<std::unique_ptr<std::string>> names;
    char buffer[96];
    snprintf(buffer, sizeof buffer, "Afx:%x:%p:%p:%p", classStyle, static_cast<void*>(cursor),
             static_cast<void*>(background), static_cast<void*>(icon));
    for (auto& n : names)
        if (*n == buffer) return n->c_str();
    WNDCLASS wc{};
    wc.style = classStyle | CS_GLOBALCLASS;
    wc.lpfnWndProc = AfxWndProc;
    wc.hCursor = cursor;
    wc.hbrBackground = background;
    wc.hIcon = icon;
    names.push_back(std::make_unique<std::string>(buffer));
    wc.lpszClassName = names.back()->c_str();
    ::RegisterClass(&wc);
    return names.back()->c_str();
}

LRESULT AfxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    CWnd* wnd = CWnd::FromHandlePermanent(hwnd);
    // Messages can still arrive for a window whose object has been detached, for example by the
    // destructor; they get the system's default handling.
    if (!wnd) return ::DefWindowProc(hwnd, message, wParam, lParam);
    return AfxCallWndProc(wnd, hwnd, message, wParam, lParam);
}

LRESULT AfxCallWndProc(CWnd* wnd, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Handlers send messages that come back through here before they return. Restoring the outer
    // message afterwards keeps Default() correct for a handler that, say, sets a text first and
    // calls Default() second.
    MSG saved = g_currentMessage;
    g_currentMessage = MSG{hwnd, message, wParam, lParam, 0, {0, 0}};
    LRESULT result = 0;
    AfxFilterToolTipMessage(wnd, hwnd, message, wParam, lParam);
    try {
        result = wnd->WindowProc(message, wParam, lParam);
    } catch (CException* e) {
        // Reported once, by the application; the message then counts as failed.
        CWinApp* app = AfxGetApp();
        result = app ? app->ProcessWndProcException(e, &g_currentMessage)
                     : AfxProcessWndProcException(e, &g_currentMessage);
        e->Delete();
    }
    // From here on wnd is not touched: processing WM_NCDESTROY may have deleted it in
    // PostNcDestroy.
    g_currentMessage = saved;
    return result;
}

namespace {

// Windows of the framework's classes only need their object; windows of any
// other class (standard controls, dialogs) also go through AfxWndProc from
// now on, their own procedure becoming the object's default work.
void attachWindowBeingCreated(HWND hwnd, void*) {
    CWnd* wnd = t_wndInit;
    if (!wnd) return;
    // Cleared before attaching, so a further window created meanwhile is not given the same
    // object. The null also tells AfxUnhookWindowCreate that the attachment took place.
    t_wndInit = nullptr;
    wnd->SubclassWindow(hwnd);
}

}  // namespace

// Each call must be paired with AfxUnhookWindowCreate on the same thread. If A's handler creates
// B, A's null is pushed, B becomes pending, and B's unhook puts the null back, so A still counts
// as attached.
void AfxHookWindowCreate(CWnd* wnd) {
    if (t_outerInits.empty()) winSetCreateWindowHook(attachWindowBeingCreated, nullptr);
    t_outerInits.push_back(t_wndInit);
    t_wndInit = wnd;
}

BOOL AfxUnhookWindowCreate() {
    // Read before the outer value is restored. FALSE means the hook never took the object, so no
    // window message will ever clean it up and the caller has to.
    BOOL attached = t_wndInit == nullptr;
    t_wndInit = t_outerInits.back();
    t_outerInits.pop_back();
    if (t_outerInits.empty()) winSetCreateWindowHook(nullptr, nullptr);
    return attached;
}

const MSG* CWnd::GetCurrentMessage() { return &g_currentMessage; }

// ---- window map ---------------------------------------------------------

CWnd* CWnd::FromHandlePermanent(HWND hwnd) {
    auto it = permanentMap().find(hwnd);
    return it == permanentMap().end() ? nullptr : it->second;
}

// Returns the permanent object if there is one, else a temporary wrapper. Don't store the result:
// a wrapper is gone after the next DeleteTempMap.
CWnd* CWnd::FromHandle(HWND hwnd) {
    if (!hwnd) return nullptr;
    if (CWnd* w = FromHandlePermanent(hwnd)) return w;
    auto& temps = temporaryMap();
    auto it = temps.find(hwnd);
    if (it != temps.end()) return it->second.get();
    auto temp = std::make_unique<CWnd>();
    temp->m_hWnd = hwnd;
    // Keeps the destructor from destroying a window that the wrapper merely refers to.
    temp->m_bTemporary = TRUE;
    CWnd* result = temp.get();
    temps.emplace(hwnd, std::move(temp));
    return result;
}

void CWnd::DeleteTempMap() {
    // The map is emptied before the wrappers die at the end of this function, so lookups made
    // during their destruction don't find them.
    auto temps = std::move(temporaryMap());
    temporaryMap().clear();
    for (auto& [hwnd, wnd] : temps) wnd->m_hWnd = nullptr;
}

BOOL CWnd::Attach(HWND hwnd) {
    // One object holds one window: a second Attach fails until Detach.
    if (!hwnd || m_hWnd) return FALSE;
    m_hWnd = hwnd;
    permanentMap()[hwnd] = this;
    // Deletes any wrapper for this handle, so pointers FromHandle returned for it earlier are no
    // longer valid.
    temporaryMap().erase(hwnd);
    return TRUE;
}

HWND CWnd::Detach() {
    HWND hwnd = m_hWnd;
    if (hwnd) {
        auto it = permanentMap().find(hwnd);
        // The entry may by now belong to another object attached to the same handle; that one must
        // stay.
        if (it != permanentMap().end() && it->second == this) permanentMap().erase(it);
    }
    m_hWnd = nullptr;
    return hwnd;
}

BOOL CWnd::SubclassWindow(HWND hwnd) {
    if (!Attach(hwnd)) return FALSE;
    auto old = reinterpret_cast<WNDPROC>(::SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(AfxWndProc)));
    // A window of a framework class already has AfxWndProc. Storing that as the previous procedure
    // would make DefWindowProc call back into AfxWndProc without end.
    if (old != AfxWndProc) *GetSuperWndProcAddr() = old;
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
    HWND control = ::GetDlgItem(parent->m_hWnd, int(id));
    return control && SubclassWindow(control);
}

// Restores the earlier procedure if one was kept. A framework-class window keeps AfxWndProc, which
// then finds no object for it.
HWND CWnd::UnsubclassWindow() {
    // A class that keeps the procedure elsewhere (GetSuperWndProcAddr) keeps
    // it for its other windows; only this object's own copy is forgotten.
    if (WNDPROC super = *GetSuperWndProcAddr())
        ::SetWindowLongPtr(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(super));
    m_pfnSuper = nullptr;
    return Detach();
}

// ---- creation -------------------------------------------------------------

CWnd::~CWnd() {
    if (m_hWnd && !m_bTemporary && FromHandlePermanent(m_hWnd) == this) {
        // The object goes first: the window must not call into it any more.
        HWND hwnd = m_hWnd;
        // With the map entry gone, the WM_NCDESTROY of the call below can't reach OnNcDestroy, and
        // so PostNcDestroy can't delete an object already being destroyed.
        UnsubclassWindow();
        ::DestroyWindow(hwnd);
    }
}

// Overrides may change any creation parameter, or return FALSE to cancel the creation. A null
// class name is filled in here.
BOOL CWnd::PreCreateWindow(CREATESTRUCT& cs) {
    if (!cs.lpszClass) {
        registerDefaultClasses();
        cs.lpszClass = AFX_WND_CLASS;
    }
    return TRUE;
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU idOrMenu, LPVOID param) {
    registerDefaultClasses();
    CREATESTRUCT cs{};
    cs.dwExStyle = exStyle;
    cs.lpszClass = className;
    cs.lpszName = windowName;
    cs.style = LONG(style);
    cs.x = x;
    cs.y = y;
    cs.cx = width;
    cs.cy = height;
    cs.hwndParent = parent;
    cs.hMenu = idOrMenu;
    cs.hInstance = AfxGetInstanceHandle();
    cs.lpCreateParams = param;
    if (!PreCreateWindow(cs)) {
        // No window will report its end, so the object's cleanup is run here. An override may
        // delete the object, so nothing after this call may use it.
        PostNcDestroy();
        return FALSE;
    }
    AfxHookWindowCreate(this);
    HWND hwnd = ::CreateWindowEx(cs.dwExStyle, cs.lpszClass, cs.lpszName, DWORD(cs.style), cs.x, cs.y, cs.cx, cs.cy,
                                 cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
    // A window that was attached and then failed has already gone through
    // PostNcDestroy.
    if (!AfxUnhookWindowCreate()) PostNcDestroy();
    // Uses the local handle, as the object may have deleted itself by now.
    return hwnd != nullptr;
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                    UINT id, LPVOID param) {
    // Turns corners into a size: left 10, top 20, right 110, bottom 70 becomes 100 by 50 at (10,
    // 20). For a child window the menu argument carries the control id.
    return CreateEx(exStyle, className, windowName, style, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, parent ? parent->m_hWnd : nullptr,
                    reinterpret_cast<HMENU>(UINT_PTR(id)), param);
}

BOOL CWnd::Create(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                  CCreateContext* context) {
    // WS_CHILD is what makes the system read the id as a child id rather than a menu. The context
    // arrives as the window's creation parameter.
    return CreateEx(0, className, windowName, style | WS_CHILD, rect, parent, id, context);
}

BOOL CWnd::DestroyWindow() {
    if (!m_hWnd) return FALSE;
    return ::DestroyWindow(m_hWnd);
}

void CWnd::PostNcDestroy() {
    // Temporary and stack objects stay; frames and views delete themselves.
}

void CWnd::OnNcDestroy() {
    CWinApp* app = AfxGetApp();
    // The end of the main window ends the application's message loop.
    if (app && app->m_pMainWnd == this) {
        app->m_pMainWnd = nullptr;
        ::PostQuitMessage(0);
    }
    // The order matters: the earlier procedure must see WM_NCDESTROY while it is still known, then
    // the handle is released, and only then may PostNcDestroy delete the object.
    Default();
    UnsubclassWindow();
    PostNcDestroy();
}

// ---- message processing -------------------------------------------------

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result)) result = DefWindowProc(message, wParam, lParam);
    return result;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (WNDPROC super = *GetSuperWndProcAddr()) return ::CallWindowProc(super, m_hWnd, message, wParam, lParam);
    return ::DefWindowProc(m_hWnd, message, wParam, lParam);
}

// Passes on the message as it arrived, not as a handler may have changed its own arguments.
LRESULT CWnd::Default() {
    const MSG& m = g_currentMessage;
    return DefWindowProc(m.message, m.wParam, m.lParam);
}

// FALSE means nobody handled the message and WindowProc must run the default. Commands and
// notifications are routed through OnCommand and OnNotify, the rest straight through the message
// map.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    LRESULT value = 0;
    if (message == WM_COMMAND) {
        if (!OnCommand(wParam, lParam)) return FALSE;
        value = 1;
    } else if (message == WM_NOTIFY) {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        if (!header || !OnNotify(wParam, lParam, &value)) return FALSE;
    } else {
        const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(message);
        if (!entry) return FALSE;
        AfxMsgCall call{message, wParam, lParam, 0, 0, nullptr};
        value = entry->pfn(this, call);
    }
    if (result) *result = value;
    return TRUE;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    UINT id = LOWORD(wParam);
    int code = HIWORD(wParam);
    HWND control = reinterpret_cast<HWND>(lParam);
    if (control) {
        // A control's notification: the control may handle it itself first.
        if (CWnd* child = FromHandlePermanent(control)) {
            LRESULT unused = 0;
            if (child->OnChildNotify(WM_COMMAND, wParam, lParam, &unused)) return TRUE;
        }
        if (code == BN_CLICKED) code = CN_COMMAND;  // buttons act as commands
    } else {
        // Menu item or accelerator: a disabled command is not carried out.
        CTestCmdUI state;
        state.m_nID = id;
        OnCmdMsg(id, int(CN_UPDATE_COMMAND_UI), &state, nullptr);
        // Returning TRUE marks the command as dealt with, so the default processing doesn't see it
        // either.
        if (!state.m_bEnabled) return TRUE;
        code = CN_COMMAND;
    }
    return OnCmdMsg(id, code, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (CWnd* child = FromHandlePermanent(header->hwndFrom))
        if (child->OnChildNotify(WM_NOTIFY, wParam, lParam, result)) return TRUE;
    // Handlers write their answer through this pointer into OnWndMsg's value, which becomes the
    // message's result.
    AFX_NOTIFY notify{result, header};
    // A window as the id (a tool tip's tool that is a window) is no command
    // id: the sending control's own id stands for it.
    UINT id = UINT(header->idFrom);
    if (header->idFrom > 0xFFFF && header->hwndFrom) id = UINT(::GetDlgCtrlID(header->hwndFrom));
    // The notification code goes in the low word and WM_NOTIFY in the high word, which sets it
    // apart from command codes: NM_CLICK (-2) becomes 0x004EFFFE.
    return OnCmdMsg(id, int(MAKELONG(WORD(header->code), WM_NOTIFY)), &notify, nullptr);
}

// ---- reflection -----------------------------------------------------------

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    return ReflectChildNotify(message, wParam, lParam, result);
}

// Looks in the child's own message map for a reflected entry. TRUE keeps the parent from handling
// the message itself.
BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    LRESULT unused = 0;
    if (!result) result = &unused;
    // Messages other than WM_COMMAND and WM_NOTIFY carry no code, so their entries must have code
    // 0 to match.
    UINT code = 0;
    AFX_NOTIFY notify{result, nullptr};
    if (message == WM_COMMAND) {
        code = HIWORD(wParam);
    } else if (message == WM_NOTIFY) {
        notify.pNMHDR = reinterpret_cast<NMHDR*>(lParam);
        code = notify.pNMHDR->code;
    }
    const AFX_MSGMAP_ENTRY* entry = FindEntry([=](const AFX_MSGMAP_ENTRY& e) {
        return (e.kind == AfxEntry_Reflect || e.kind == AfxEntry_ReflectEx) && e.nMessage == message && e.nCode == code;
    });
    if (!entry) return FALSE;
    AfxMsgCall call{message, wParam, lParam, UINT(GetDlgCtrlID()), code, message == WM_NOTIFY ? &notify : nullptr};
    LRESULT value = entry->pfn(this, call);
    // A ReflectEx handler that returns 0 has looked at the message but leaves it to the parent as
    // well.
    if (entry->kind == AfxEntry_ReflectEx && !value) return FALSE;
    // A notification's handler answers through *result itself.
    if (message != WM_COMMAND && message != WM_NOTIFY) *result = value;
    return TRUE;
}

// For use inside a parent's handler: the recorded message is the parent's, and it is offered to
// this child unchanged.
BOOL CWnd::SendChildNotifyLastMsg(LRESULT* result) {
    const MSG& m = g_currentMessage;
    return OnChildNotify(m.message, m.wParam, m.lParam, result);
}

BOOL CWnd::ReflectLastMsg(HWND child, LRESULT* result) {
    CWnd* wnd = FromHandlePermanent(child);
    return wnd && wnd->SendChildNotifyLastMsg(result);
}

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

BOOL CWnd::WalkPreTranslateTree(HWND hwndStop, MSG* msg) {
    // Goes from the message's window outwards, so the innermost object gets the first say.
    // hwndStop is itself asked before the walk ends.
    for (HWND hwnd = msg->hwnd; hwnd; hwnd = ::GetParent(hwnd)) {
        if (CWnd* wnd = FromHandlePermanent(hwnd))
            if (wnd->PreTranslateMessage(msg)) return TRUE;
        if (hwnd == hwndStop) break;
    }
    return FALSE;
}

// -1 means no tool at this point. AfxFilterToolTipMessage compares the value with the previous
// one, so an override must return a different number for each tool and fill in the TOOLINFO.
INT_PTR CWnd::OnToolHitTest(CPoint, TOOLINFO*) const { return -1; }

void CWnd::CalcWindowRect(LPRECT clientRect, UINT) {
    ::AdjustWindowRectEx(clientRect, GetStyle(), FALSE, GetExStyle());
}

// ---- modal loops ----------------------------------------------------------

int CWnd::RunModalLoop(DWORD) {
    m_bInModalLoop = TRUE;
    m_nModalResult = -1;
    // Kept in a local because m_hWnd becomes null when the window is destroyed, and the IsWindow
    // checks still need the handle.
    HWND hwnd = m_hWnd;
    ::winAnswerModalDialog(hwnd);
    MSG msg{};
    while (ContinueModal()) {
        if (!::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            // Idle: let the window update its controls, then wait.
            ::SendMessage(hwnd, WM_KICKIDLE, 0, 0);
            // The idle message may itself have ended the loop or destroyed the window; GetMessage
            // would then wait for a message that need not come.
            if (!ContinueModal() || !::IsWindow(hwnd)) break;
        }
        // WM_QUIT is posted again with its exit code, so that the loop around this one ends too.
        if (!::GetMessage(&msg, nullptr, 0, 0)) {
            ::PostQuitMessage(int(msg.wParam));
            break;
        }
        // The modal window's own keys (a sheet's dialog keys) come first.
        const bool own = msg.hwnd == hwnd || ::IsChild(hwnd, msg.hwnd);
        if (!(own && WalkPreTranslateTree(hwnd, &msg)) && !AfxPreTranslateMessage(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessage(&msg);
        }
        if (!::IsWindow(hwnd)) break;
    }
    // The object must outlive its window here, as its fields are still used after the loop.
    // Without EndModalLoop the result stays -1.
    m_bInModalLoop = FALSE;
    return m_nModalResult;
}

BOOL CWnd::ContinueModal() { return m_bInModalLoop; }

void CWnd::EndModalLoop(int result) {
    m_nModalResult = result;
    m_bInModalLoop = FALSE;
    // An empty message wakes GetMessage, so the loop notices the cleared flag even when no other
    // input arrives.
    if (m_hWnd) ::PostMessage(m_hWnd, WM_NULL, 0, 0);
}
