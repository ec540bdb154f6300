#pragma once
// Windows as framework objects.
//
// A CWnd owns at most one HWND. While it does, the window is in the
// permanent window map (HWND -> CWnd) and its messages go through the
// framework's window procedure: WindowProc -> OnWndMsg -> message map
// (WM_COMMAND -> OnCommand -> OnCmdMsg, WM_NOTIFY -> OnNotify -> OnCmdMsg),
// and what no handler takes goes to DefWindowProc. Create/CreateEx attach
// the CWnd to its window before the window's first message, through the
// window system's creation hook (AfxHookWindowCreate), so OnNcCreate and
// OnCreate are seen for every class: windows of the framework's own classes
// (AfxRegisterWndClass and the default class names "AfxWnd",
// "AfxFrameOrView", "AfxMDIFrame") already use AfxWndProc; windows of other
// classes (standard controls, dialogs) are subclassed there, their own
// procedure doing the default work. SubclassWindow attaches an existing
// window from then on.
//
// The ON_WM_ handlers of CWnd do the window's default work (Default()) with
// the message as it arrived, so an override may call the base handler.
//
// Reflection: what a control tells its parent (WM_COMMAND notifications,
// WM_NOTIFY, WM_DRAWITEM, WM_MEASUREITEM, WM_COMPAREITEM, WM_DELETEITEM,
// WM_CTLCOLOR*, WM_HSCROLL/WM_VSCROLL from a control, WM_PARENTNOTIFY for
// its creation and destruction) is first offered to the control's own CWnd
// (OnChildNotify -> ReflectChildNotify -> its _REFLECT entries). What the
// control takes, the parent does not see. OnCommand, OnNotify and CWnd's
// own handlers of the other messages do the offering, so a parent that
// overrides them without calling the base keeps the messages to itself.
#include <windows.h>

#include "afx/cmdtarget.h"
#include "afx/geometry.h"

class CDC;
class CDataExchange;
class CMenu;
class CScrollBar;
class CFrameWnd;
class CView;
class CDocument;
class CDocTemplate;

// What a frame passes to the views and child windows it creates.
struct CCreateContext {
    const CRuntimeClass* m_pNewViewClass = nullptr;
    CDocument* m_pCurrentDoc = nullptr;
    CDocTemplate* m_pNewDocTemplate = nullptr;
    CView* m_pLastView = nullptr;
    CFrameWnd* m_pCurrentFrame = nullptr;
};

// The rectangle WM_SIZEPARENT hands to each control bar in turn: a bar takes
// its strip off rect (and moves itself, through hDWP when set).
struct AFX_SIZEPARENTPARAMS {
    HDWP hDWP;
    RECT rect;
    SIZE sizeTotal;
    BOOL bStretch;
};

// Window-system values the framework needs that the window system does not
// name (yet).
#ifndef WM_DEVMODECHANGE
#define WM_DEVMODECHANGE 0x001B
#endif
#ifndef WM_FONTCHANGE
#define WM_FONTCHANGE 0x001D
#endif
#ifndef CTLCOLOR_MSGBOX
#define CTLCOLOR_MSGBOX 0
#define CTLCOLOR_EDIT 1
#define CTLCOLOR_LISTBOX 2
#define CTLCOLOR_BTN 3
#define CTLCOLOR_DLG 4
#define CTLCOLOR_SCROLLBAR 5
#define CTLCOLOR_STATIC 6
#endif
#ifndef ICON_SMALL
#define ICON_SMALL 0
#define ICON_BIG 1
#endif
// Posted to a modal loop's window when the queue runs empty.
#define WM_KICKIDLE 0x036A

// Default class names registered by the framework.
#define AFX_WND_CLASS "AfxWnd"
#define AFX_WNDFRAMEORVIEW_CLASS "AfxFrameOrView"
#define AFX_WNDMDIFRAME_CLASS "AfxMDIFrame"

// A window class of the framework with these attributes; the name is
// generated and stays valid for the life of the program.
LPCSTR AfxRegisterWndClass(UINT classStyle, HCURSOR cursor = nullptr, HBRUSH background = nullptr,
                           HICON icon = nullptr);
// The framework's window procedure (for classes registered elsewhere).
LRESULT AfxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// RepositionBars modes.
#define reposDefault 0
#define reposQuery 1
#define reposExtra 2

class CWnd : public CCmdTarget {
    DECLARE_DYNCREATE(CWnd)
public:
    CWnd() = default;
    // Destroys the window if this object still owns one.
    ~CWnd() override;

    HWND m_hWnd = nullptr;
    operator HWND() const { return m_hWnd; }
    HWND GetSafeHwnd() const { return m_hWnd; }
    BOOL operator==(const CWnd& other) const { return m_hWnd == other.m_hWnd; }

    // ---- window map -----------------------------------------------------
    // The CWnd of a window: its permanent object, else a temporary one that
    // lives until the next idle time. NULL for NULL.
    static CWnd* FromHandle(HWND hwnd);
    // The permanent object only, else NULL.
    static CWnd* FromHandlePermanent(HWND hwnd);
    // Frees the temporary objects made by FromHandle.
    static void DeleteTempMap();
    BOOL Attach(HWND hwnd);
    HWND Detach();
    // Sends the window's messages through this object from now on.
    BOOL SubclassWindow(HWND hwnd);
    BOOL SubclassDlgItem(UINT id, CWnd* parent);
    HWND UnsubclassWindow();

    // ---- creation and destruction ---------------------------------------
    virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
    virtual BOOL Create(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                        UINT id, CCreateContext* context = nullptr);
    BOOL CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                  int height, HWND parent, HMENU idOrMenu, LPVOID param = nullptr);
    BOOL CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                  UINT id, LPVOID param = nullptr);
    virtual BOOL DestroyWindow();
    // Called after the last message (WM_NCDESTROY); the object is detached.
    virtual void PostNcDestroy();

    // ---- message processing ---------------------------------------------
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // The message map lookup; TRUE when a handler took the message.
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result);
    // A control's chance to handle the notification it sent to its parent;
    // TRUE when it did (*result, when given, is the parent's answer). The
    // default reflects it into this object's message map.
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    // Calls this object's _REFLECT entry for a message its parent received.
    BOOL ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    // OnChildNotify with the message the parent is processing now.
    BOOL SendChildNotifyLastMsg(LRESULT* result = nullptr);
    // Offers the current message to the permanent object of `child`.
    static BOOL ReflectLastMsg(HWND child, LRESULT* result = nullptr);
    virtual BOOL PreTranslateMessage(MSG* msg);
    // Walks from `hwndStop` up to this window's parent offering the message
    // to each CWnd's PreTranslateMessage.
    static BOOL WalkPreTranslateTree(HWND hwndStop, MSG* msg);
    // The current message passed on to DefWindowProc unchanged.
    LRESULT Default();
    // The message being processed by the framework's window procedure.
    static const MSG* GetCurrentMessage();
    virtual INT_PTR OnToolHitTest(CPoint point, TOOLINFO* ti) const;
    // Tool tips for this window: while the mouse moves over it, the tool
    // that OnToolHitTest reports is shown by a tool tip control of the
    // window's own, with the text the tool names (asked of the tool's
    // window when it is a callback). FALSE switches them off again.
    BOOL EnableToolTips(BOOL enable = TRUE);
    virtual void CalcWindowRect(LPRECT clientRect, UINT adjustType = 0);

    // ---- data exchange --------------------------------------------------
    // Exchanges data between the child controls and the members in one
    // direction; on a validation failure returns FALSE (the user was told
    // and focus is on the failing control).
    BOOL UpdateData(BOOL saveAndValidate = TRUE);
    virtual void DoDataExchange(CDataExchange* dx);

    // ---- modal loops ----------------------------------------------------
    // Runs messages until EndModalLoop; returns its result.
    virtual int RunModalLoop(DWORD flags = 0);
    virtual BOOL ContinueModal();
    virtual void EndModalLoop(int result);

    // ---- frames and relatives -------------------------------------------
    CFrameWnd* GetParentFrame() const;
    CFrameWnd* GetTopLevelFrame() const;
    CWnd* GetTopLevelParent() const;
    CWnd* GetParent() const;
    CWnd* GetOwner() const;
    void SetOwner(CWnd* owner);
    CWnd* GetDlgItem(int id) const;
    int GetDlgCtrlID() const;
    int SetDlgCtrlID(int id);
    CWnd* GetWindow(UINT relation) const;
    CWnd* GetTopWindow() const;
    CWnd* GetNextWindow(UINT relation = GW_HWNDNEXT) const;
    CWnd* SetParent(CWnd* newParent);
    static CWnd* GetFocus();
    CWnd* SetFocus();
    static CWnd* GetActiveWindow();
    CWnd* SetActiveWindow();
    static CWnd* GetDesktopWindow();
    BOOL IsChild(const CWnd* window) const;
    // Sends the message to every descendant (or only the children).
    void SendMessageToDescendants(UINT message, WPARAM wParam = 0, LPARAM lParam = 0, BOOL deep = TRUE);
    // Lets the control bars among the children take their strips, then
    // places child `idLeftOver` in what remains (see AFX_SIZEPARENTPARAMS).
    void RepositionBars(UINT idFirst, UINT idLast, UINT idLeftOver, UINT flags = reposDefault,
                        LPRECT paramRect = nullptr, LPCRECT clientRect = nullptr, BOOL stretch = TRUE);

    // ---- the window system's calls on this window -----------------------
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    BOOL ShowWindow(int command);
    BOOL IsWindowVisible() const;
    BOOL IsWindowEnabled() const;
    BOOL EnableWindow(BOOL enable = TRUE);
    BOOL IsIconic() const;
    BOOL IsZoomed() const;
    void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE);
    void MoveWindow(LPCRECT rect, BOOL repaint = TRUE);
    BOOL SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags);
    void GetWindowRect(LPRECT rect) const;
    void GetClientRect(LPRECT rect) const;
    void ClientToScreen(LPPOINT point) const;
    void ClientToScreen(LPRECT rect) const;
    void ScreenToClient(LPPOINT point) const;
    void ScreenToClient(LPRECT rect) const;
    void Invalidate(BOOL erase = TRUE);
    void InvalidateRect(LPCRECT rect, BOOL erase = TRUE);
    void ValidateRect(LPCRECT rect);
    void UpdateWindow();
    BOOL RedrawWindow(LPCRECT rect = nullptr, HRGN region = nullptr,
                      UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
    void SetWindowText(LPCSTR text);
    int GetWindowText(LPSTR text, int size) const;
    void GetWindowText(CString& text) const;
    int GetWindowTextLength() const;
    DWORD GetStyle() const;
    DWORD GetExStyle() const;
    BOOL ModifyStyle(DWORD remove, DWORD add, UINT swpFlags = 0);
    BOOL ModifyStyleEx(DWORD remove, DWORD add, UINT swpFlags = 0);
    HMENU GetMenuHandle() const { return ::GetMenu(m_hWnd); }
    BOOL SetMenuHandle(HMENU menu) { return ::SetMenu(m_hWnd, menu); }
    void DrawMenuBar();
    UINT_PTR SetTimer(UINT_PTR id, UINT elapse, TIMERPROC proc = nullptr);
    BOOL KillTimer(UINT_PTR id);
    CWnd* SetCapture();
    int MessageBox(LPCSTR text, LPCSTR caption = nullptr, UINT type = MB_OK);
    BOOL SetDlgItemText(int id, LPCSTR text);
    UINT GetDlgItemText(int id, CString& text) const;
    BOOL SetDlgItemInt(int id, UINT value, BOOL isSigned = TRUE);
    UINT GetDlgItemInt(int id, BOOL* translated = nullptr, BOOL isSigned = TRUE) const;
    void CheckDlgButton(int id, UINT check);
    UINT IsDlgButtonChecked(int id) const;
    LRESULT SendDlgItemMessage(int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    int GetScrollPos(int bar) const;
    int SetScrollPos(int bar, int pos, BOOL redraw = TRUE);
    BOOL GetScrollInfo(int bar, LPSCROLLINFO info, UINT mask = SIF_ALL) const;
    BOOL SetScrollInfo(int bar, LPSCROLLINFO info, BOOL redraw = TRUE);
    // The largest position of the bar: its maximum less the page.
    int GetScrollLimit(int bar) const;
    void ShowScrollBar(UINT bar, BOOL show = TRUE);
    void DragAcceptFiles(BOOL accept = TRUE);
    HICON SetIcon(HICON icon, BOOL big);
    void CenterWindow(CWnd* alternateOwner = nullptr);
    BOOL BringWindowToTop();
    BOOL SetForegroundWindow();
    void SetFont(HFONT font, BOOL redraw = TRUE);
    HFONT GetFontHandle() const;

    // ---- handlers of window messages (ON_WM_ entries) -------------------
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg BOOL OnNcCreate(LPCREATESTRUCT cs);
    afx_msg void OnDestroy();
    afx_msg void OnNcDestroy();
    afx_msg void OnClose();
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnMove(int x, int y);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnHScroll(UINT code, UINT pos, CScrollBar* scrollBar);
    afx_msg void OnVScroll(UINT code, UINT pos, CScrollBar* scrollBar);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
    afx_msg void OnRButtonDown(UINT flags, CPoint point);
    afx_msg void OnRButtonUp(UINT flags, CPoint point);
    afx_msg void OnRButtonDblClk(UINT flags, CPoint point);
    afx_msg void OnMButtonDown(UINT flags, CPoint point);
    afx_msg void OnMButtonUp(UINT flags, CPoint point);
    afx_msg void OnMButtonDblClk(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    afx_msg int OnMouseActivate(CWnd* topParent, UINT hitTest, UINT message);
    afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
    afx_msg void OnKeyUp(UINT key, UINT repeat, UINT flags);
    afx_msg void OnChar(UINT ch, UINT repeat, UINT flags);
    afx_msg void OnSetFocus(CWnd* oldWnd);
    afx_msg void OnKillFocus(CWnd* newWnd);
    afx_msg void OnActivate(UINT state, CWnd* other, BOOL minimized);
    afx_msg BOOL OnNcActivate(BOOL active);
    afx_msg void OnNcLButtonDblClk(UINT hitTest, CPoint point);
    afx_msg void OnShowWindow(BOOL show, UINT status);
    afx_msg void OnGetMinMaxInfo(MINMAXINFO* mmi);
    afx_msg void OnWindowPosChanging(WINDOWPOS* pos);
    afx_msg void OnWindowPosChanged(WINDOWPOS* pos);
    afx_msg void OnEnterSizeMove();
    afx_msg void OnExitSizeMove();
    afx_msg void OnSysCommand(UINT id, LPARAM lParam);
    afx_msg void OnInitMenuPopup(CMenu* popup, UINT index, BOOL sysMenu);
    afx_msg void OnMenuSelect(UINT itemId, UINT flags, HMENU sysMenu);
    afx_msg void OnContextMenu(CWnd* wnd, CPoint point);
    afx_msg void OnMeasureItem(int ctlId, LPMEASUREITEMSTRUCT mis);
    afx_msg void OnDrawItem(int ctlId, LPDRAWITEMSTRUCT dis);
    afx_msg int OnCompareItem(int ctlId, LPCOMPAREITEMSTRUCT cis);
    afx_msg void OnDeleteItem(int ctlId, LPDELETEITEMSTRUCT dis);
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    afx_msg void OnParentNotify(UINT message, LPARAM lParam);
    afx_msg void OnDropFiles(HDROP drop);
    afx_msg BOOL OnQueryNewPalette();
    afx_msg void OnPaletteChanged(CWnd* focusWnd);
    afx_msg void OnSysColorChange();
    afx_msg void OnFontChange();
    afx_msg void OnDevModeChange(LPSTR deviceName);
    afx_msg BOOL OnQueryEndSession();
    afx_msg void OnRenderFormat(UINT format);
    afx_msg UINT OnGetDlgCode();
    afx_msg BOOL OnHelpInfo(HELPINFO* info);
    afx_msg void OnMDIActivate(BOOL activate, CWnd* activateWnd, CWnd* deactivateWnd);

protected:
    WNDPROC m_pfnSuper = nullptr;  // the window's own procedure when subclassed
    int m_nModalResult = -1;
    BOOL m_bInModalLoop = FALSE;

    // Old procedure storage for subclassed windows of foreign classes.
    virtual WNDPROC* GetSuperWndProcAddr() { return &m_pfnSuper; }

    DECLARE_MESSAGE_MAP()

private:
    friend LRESULT AfxWndProc(HWND, UINT, WPARAM, LPARAM);
    friend LRESULT AfxCallWndProc(CWnd* wnd, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    // A temporary object (made by FromHandle): never destroys its window.
    BOOL m_bTemporary = FALSE;
};

// The next window the framework's procedure meets that has no object yet
// is attached to `wnd` (for windows another window creates, like MDI
// children). Unhook answers whether that happened, and ends the hook.
void AfxHookWindowCreate(CWnd* wnd);
BOOL AfxUnhookWindowCreate();

// Calls wnd->WindowProc with the message recorded as current (for Default),
// with exceptions reported by the framework's handler.
LRESULT AfxCallWndProc(CWnd* wnd, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// ---- ON_WM_ entries -------------------------------------------------------
// CDC*, CMenu* and CScrollBar* parameters come from CDC::FromHandle and
// CMenu::FromHandle, and the window map for scroll bars.
#define AFX_WP call.wParam
#define AFX_LP call.lParam
#define AFX_WND(h) CWnd::FromHandle(reinterpret_cast<HWND>(h))
#define AFX_PT CPoint(AFX_LP)
#define AFX_LOW(v) int(short(LOWORD(v)))
#define AFX_HIGH(v) int(short(HIWORD(v)))

#define ON_WM_CREATE() AFX_WM_ENTRY(WM_CREATE, return self->OnCreate(reinterpret_cast<LPCREATESTRUCT>(AFX_LP)))
#define ON_WM_NCCREATE() AFX_WM_ENTRY(WM_NCCREATE, return self->OnNcCreate(reinterpret_cast<LPCREATESTRUCT>(AFX_LP)))
#define ON_WM_DESTROY() AFX_WM_ENTRY(WM_DESTROY, self->OnDestroy(); return 0)
#define ON_WM_NCDESTROY() AFX_WM_ENTRY(WM_NCDESTROY, self->OnNcDestroy(); return 0)
#define ON_WM_CLOSE() AFX_WM_ENTRY(WM_CLOSE, self->OnClose(); return 0)
#define ON_WM_SIZE() AFX_WM_ENTRY(WM_SIZE, self->OnSize(UINT(AFX_WP), AFX_LOW(AFX_LP), AFX_HIGH(AFX_LP)); return 0)
#define ON_WM_MOVE() AFX_WM_ENTRY(WM_MOVE, self->OnMove(AFX_LOW(AFX_LP), AFX_HIGH(AFX_LP)); return 0)
#define ON_WM_PAINT() AFX_WM_ENTRY(WM_PAINT, self->OnPaint(); return 0)
#define ON_WM_ERASEBKGND() \
    AFX_WM_ENTRY(WM_ERASEBKGND, return self->OnEraseBkgnd(CDC::FromHandle(reinterpret_cast<HDC>(AFX_WP))))
#define ON_WM_TIMER() AFX_WM_ENTRY(WM_TIMER, self->OnTimer(UINT_PTR(AFX_WP)); return 0)
#define AFX_SCROLL_ARGS \
    UINT(LOWORD(AFX_WP)), UINT(short(HIWORD(AFX_WP))), reinterpret_cast<CScrollBar*>(AFX_WND(AFX_LP))
#define ON_WM_HSCROLL() AFX_WM_ENTRY(WM_HSCROLL, self->OnHScroll(AFX_SCROLL_ARGS); return 0)
#define ON_WM_VSCROLL() AFX_WM_ENTRY(WM_VSCROLL, self->OnVScroll(AFX_SCROLL_ARGS); return 0)
#define AFX_MOUSE_ENTRY(message, fn) AFX_WM_ENTRY(message, self->fn(UINT(AFX_WP), AFX_PT); return 0)
#define ON_WM_LBUTTONDOWN() AFX_MOUSE_ENTRY(WM_LBUTTONDOWN, OnLButtonDown)
#define ON_WM_LBUTTONUP() AFX_MOUSE_ENTRY(WM_LBUTTONUP, OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() AFX_MOUSE_ENTRY(WM_LBUTTONDBLCLK, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() AFX_MOUSE_ENTRY(WM_RBUTTONDOWN, OnRButtonDown)
#define ON_WM_RBUTTONUP() AFX_MOUSE_ENTRY(WM_RBUTTONUP, OnRButtonUp)
#define ON_WM_RBUTTONDBLCLK() AFX_MOUSE_ENTRY(WM_RBUTTONDBLCLK, OnRButtonDblClk)
#define ON_WM_MBUTTONDOWN() AFX_MOUSE_ENTRY(WM_MBUTTONDOWN, OnMButtonDown)
#define ON_WM_MBUTTONUP() AFX_MOUSE_ENTRY(WM_MBUTTONUP, OnMButtonUp)
#define ON_WM_MBUTTONDBLCLK() AFX_MOUSE_ENTRY(WM_MBUTTONDBLCLK, OnMButtonDblClk)
#define ON_WM_MOUSEMOVE() AFX_MOUSE_ENTRY(WM_MOUSEMOVE, OnMouseMove)
#define ON_WM_MOUSEWHEEL() \
    AFX_WM_ENTRY(WM_MOUSEWHEEL, return self->OnMouseWheel(UINT(LOWORD(AFX_WP)), short(HIWORD(AFX_WP)), AFX_PT))
#define ON_WM_MOUSEACTIVATE() \
    AFX_WM_ENTRY(WM_MOUSEACTIVATE,  \
                 return self->OnMouseActivate(AFX_WND(AFX_WP), UINT(LOWORD(AFX_LP)), UINT(HIWORD(AFX_LP))))
#define ON_WM_SETCURSOR() \
    AFX_WM_ENTRY(WM_SETCURSOR, return self->OnSetCursor(AFX_WND(AFX_WP), UINT(LOWORD(AFX_LP)), UINT(HIWORD(AFX_LP))))
#define AFX_KEY_ENTRY(message, fn) \
    AFX_WM_ENTRY(message, self->fn(UINT(AFX_WP), UINT(LOWORD(AFX_LP)), UINT(HIWORD(AFX_LP))); return 0)
#define ON_WM_KEYDOWN() AFX_KEY_ENTRY(WM_KEYDOWN, OnKeyDown)
#define ON_WM_KEYUP() AFX_KEY_ENTRY(WM_KEYUP, OnKeyUp)
#define ON_WM_CHAR() AFX_KEY_ENTRY(WM_CHAR, OnChar)
#define ON_WM_SETFOCUS() AFX_WM_ENTRY(WM_SETFOCUS, self->OnSetFocus(AFX_WND(AFX_WP)); return 0)
#define ON_WM_KILLFOCUS() AFX_WM_ENTRY(WM_KILLFOCUS, self->OnKillFocus(AFX_WND(AFX_WP)); return 0)
#define ON_WM_ACTIVATE() \
    AFX_WM_ENTRY(WM_ACTIVATE, self->OnActivate(UINT(LOWORD(AFX_WP)), AFX_WND(AFX_LP), BOOL(HIWORD(AFX_WP))); return 0)
#define ON_WM_NCACTIVATE() AFX_WM_ENTRY(WM_NCACTIVATE, return self->OnNcActivate(BOOL(AFX_WP)))
#define ON_WM_NCLBUTTONDBLCLK() \
    AFX_WM_ENTRY(WM_NCLBUTTONDBLCLK, self->OnNcLButtonDblClk(UINT(AFX_WP), AFX_PT); return 0)
#define ON_WM_SHOWWINDOW() AFX_WM_ENTRY(WM_SHOWWINDOW, self->OnShowWindow(BOOL(AFX_WP), UINT(AFX_LP)); return 0)
#define ON_WM_GETMINMAXINFO() \
    AFX_WM_ENTRY(WM_GETMINMAXINFO, self->OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(AFX_LP)); return 0)
#define ON_WM_WINDOWPOSCHANGING() \
    AFX_WM_ENTRY(WM_WINDOWPOSCHANGING, self->OnWindowPosChanging(reinterpret_cast<WINDOWPOS*>(AFX_LP)); return 0)
#define ON_WM_WINDOWPOSCHANGED() \
    AFX_WM_ENTRY(WM_WINDOWPOSCHANGED, self->OnWindowPosChanged(reinterpret_cast<WINDOWPOS*>(AFX_LP)); return 0)
#define ON_WM_ENTERSIZEMOVE() AFX_WM_ENTRY(WM_ENTERSIZEMOVE, self->OnEnterSizeMove(); return 0)
#define ON_WM_EXITSIZEMOVE() AFX_WM_ENTRY(WM_EXITSIZEMOVE, self->OnExitSizeMove(); return 0)
#define ON_WM_SYSCOMMAND() AFX_WM_ENTRY(WM_SYSCOMMAND, self->OnSysCommand(UINT(AFX_WP), AFX_LP); return 0)
#define ON_WM_INITMENUPOPUP()                                                                         \
    AFX_WM_ENTRY(WM_INITMENUPOPUP, self->OnInitMenuPopup(CMenu::FromHandle(reinterpret_cast<HMENU>(AFX_WP)), \
                                                         UINT(LOWORD(AFX_LP)), BOOL(HIWORD(AFX_LP)));  \
                 return 0)
#define ON_WM_MENUSELECT() \
    AFX_WM_ENTRY(WM_MENUSELECT,  \
                 self->OnMenuSelect(UINT(LOWORD(AFX_WP)), UINT(HIWORD(AFX_WP)), reinterpret_cast<HMENU>(AFX_LP)); return 0)
#define ON_WM_CONTEXTMENU() AFX_WM_ENTRY(WM_CONTEXTMENU, self->OnContextMenu(AFX_WND(AFX_WP), AFX_PT); return 0)
#define ON_WM_MEASUREITEM() \
    AFX_WM_ENTRY(WM_MEASUREITEM, self->OnMeasureItem(int(AFX_WP), reinterpret_cast<LPMEASUREITEMSTRUCT>(AFX_LP)); return TRUE)
#define ON_WM_DRAWITEM() \
    AFX_WM_ENTRY(WM_DRAWITEM, self->OnDrawItem(int(AFX_WP), reinterpret_cast<LPDRAWITEMSTRUCT>(AFX_LP)); return TRUE)
#define ON_WM_COMPAREITEM() \
    AFX_WM_ENTRY(WM_COMPAREITEM, return self->OnCompareItem(int(AFX_WP), reinterpret_cast<LPCOMPAREITEMSTRUCT>(AFX_LP)))
#define ON_WM_DELETEITEM() \
    AFX_WM_ENTRY(WM_DELETEITEM, self->OnDeleteItem(int(AFX_WP), reinterpret_cast<LPDELETEITEMSTRUCT>(AFX_LP)); return TRUE)
#define ON_WM_PARENTNOTIFY() AFX_WM_ENTRY(WM_PARENTNOTIFY, self->OnParentNotify(UINT(AFX_WP), AFX_LP); return 0)
// The colour messages of every control kind go to one handler.
#define AFX_CTLCOLOR_ENTRIES(entry)                 \
    entry(WM_CTLCOLORMSGBOX, CTLCOLOR_MSGBOX)       \
    entry(WM_CTLCOLOREDIT, CTLCOLOR_EDIT)           \
    entry(WM_CTLCOLORLISTBOX, CTLCOLOR_LISTBOX)     \
    entry(WM_CTLCOLORBTN, CTLCOLOR_BTN)             \
    entry(WM_CTLCOLORDLG, CTLCOLOR_DLG)             \
    entry(WM_CTLCOLORSCROLLBAR, CTLCOLOR_SCROLLBAR) \
    entry(WM_CTLCOLORSTATIC, CTLCOLOR_STATIC)
#define AFX_CTLCOLOR_DC CDC::FromHandle(reinterpret_cast<HDC>(AFX_WP))
#define AFX_CTLCOLOR_ENTRY(message, kind) \
    AFX_WM_ENTRY(message, return reinterpret_cast<LRESULT>(self->OnCtlColor(AFX_CTLCOLOR_DC, AFX_WND(AFX_LP), kind)))
#define ON_WM_CTLCOLOR() AFX_CTLCOLOR_ENTRIES(AFX_CTLCOLOR_ENTRY)
#define ON_WM_DROPFILES() AFX_WM_ENTRY(WM_DROPFILES, self->OnDropFiles(reinterpret_cast<HDROP>(AFX_WP)); return 0)
#define ON_WM_QUERYNEWPALETTE() AFX_WM_ENTRY(WM_QUERYNEWPALETTE, return self->OnQueryNewPalette())
#define ON_WM_PALETTECHANGED() AFX_WM_ENTRY(WM_PALETTECHANGED, self->OnPaletteChanged(AFX_WND(AFX_WP)); return 0)
#define ON_WM_SYSCOLORCHANGE() AFX_WM_ENTRY(WM_SYSCOLORCHANGE, self->OnSysColorChange(); return 0)
#define ON_WM_FONTCHANGE() AFX_WM_ENTRY(WM_FONTCHANGE, self->OnFontChange(); return 0)
#define ON_WM_DEVMODECHANGE() \
    AFX_WM_ENTRY(WM_DEVMODECHANGE, self->OnDevModeChange(reinterpret_cast<LPSTR>(AFX_LP)); return 0)
#define ON_WM_QUERYENDSESSION() AFX_WM_ENTRY(WM_QUERYENDSESSION, return self->OnQueryEndSession())
#define ON_WM_RENDERFORMAT() AFX_WM_ENTRY(WM_RENDERFORMAT, self->OnRenderFormat(UINT(AFX_WP)); return 0)
#define ON_WM_GETDLGCODE() AFX_WM_ENTRY(WM_GETDLGCODE, return self->OnGetDlgCode())
#define ON_WM_HELPINFO() AFX_WM_ENTRY(WM_HELP, return self->OnHelpInfo(reinterpret_cast<HELPINFO*>(AFX_LP)))
#define ON_WM_MDIACTIVATE()                                                                              \
    AFX_WM_ENTRY(WM_MDIACTIVATE, self->OnMDIActivate(reinterpret_cast<HWND>(AFX_LP) == self->m_hWnd,    \
                                                     AFX_WND(AFX_LP), AFX_WND(AFX_WP));                  \
                 return 0)

// ---- reflected entries ----------------------------------------------------
// In the message map of a control's own class: messages its parent received
// from it (see "Reflection" above). The parent does not see what these
// take; the _EX forms answer FALSE, and CtlColor answers NULL, to let the
// parent have it as well.
#define AFX_REFLECT_ENTRY(kind, message, code, body) \
    {kind, (UINT)(message), (UINT)(code), 0, 0, nullptr, AFX_THUNK(body)},
// void f() / BOOL f()
#define ON_CONTROL_REFLECT(code, memberFxn) \
    AFX_REFLECT_ENTRY(AfxEntry_Reflect, WM_COMMAND, code, (self->*(memberFxn))(); return TRUE)
#define ON_CONTROL_REFLECT_EX(code, memberFxn) \
    AFX_REFLECT_ENTRY(AfxEntry_ReflectEx, WM_COMMAND, code, return (self->*(memberFxn))())
// void f(NMHDR*, LRESULT*) / BOOL f(NMHDR*, LRESULT*)
#define ON_NOTIFY_REFLECT(code, memberFxn) \
    AFX_REFLECT_ENTRY(AfxEntry_Reflect, WM_NOTIFY, code, (self->*(memberFxn))(AFX_NOTIFY_ARGS); return TRUE)
#define ON_NOTIFY_REFLECT_EX(code, memberFxn) \
    AFX_REFLECT_ENTRY(AfxEntry_ReflectEx, WM_NOTIFY, code, return (self->*(memberFxn))(AFX_NOTIFY_ARGS))
// HBRUSH CtlColor(CDC*, UINT ctlColor)
#define AFX_CTLCOLOR_REFLECT_ENTRY(message, kind) \
    AFX_REFLECT_ENTRY(AfxEntry_ReflectEx, message, 0, return reinterpret_cast<LRESULT>(self->CtlColor(AFX_CTLCOLOR_DC, kind)))
#define ON_WM_CTLCOLOR_REFLECT() AFX_CTLCOLOR_ENTRIES(AFX_CTLCOLOR_REFLECT_ENTRY)
// void DrawItem(LPDRAWITEMSTRUCT), void MeasureItem(LPMEASUREITEMSTRUCT),
// int CompareItem(LPCOMPAREITEMSTRUCT), void DeleteItem(LPDELETEITEMSTRUCT)
#define ON_WM_DRAWITEM_REFLECT() \
    AFX_REFLECT_ENTRY(AfxEntry_Reflect, WM_DRAWITEM, 0, self->DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(AFX_LP)); return TRUE)
#define ON_WM_MEASUREITEM_REFLECT()                  \
    AFX_REFLECT_ENTRY(AfxEntry_Reflect, WM_MEASUREITEM, 0, \
                      self->MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(AFX_LP)); return TRUE)
#define ON_WM_COMPAREITEM_REFLECT()                  \
    AFX_REFLECT_ENTRY(AfxEntry_Reflect, WM_COMPAREITEM, 0, \
                      return self->CompareItem(reinterpret_cast<LPCOMPAREITEMSTRUCT>(AFX_LP)))
#define ON_WM_DELETEITEM_REFLECT()                  \
    AFX_REFLECT_ENTRY(AfxEntry_Reflect, WM_DELETEITEM, 0, \
                      self->DeleteItem(reinterpret_cast<LPDELETEITEMSTRUCT>(AFX_LP)); return TRUE)
// void HScroll(UINT code, UINT pos), void VScroll(UINT code, UINT pos)
#define ON_WM_HSCROLL_REFLECT() \
    AFX_REFLECT_ENTRY(AfxEntry_Reflect, WM_HSCROLL, 0, self->HScroll(UINT(LOWORD(AFX_WP)), UINT(HIWORD(AFX_WP))); return 0)
#define ON_WM_VSCROLL_REFLECT() \
    AFX_REFLECT_ENTRY(AfxEntry_Reflect, WM_VSCROLL, 0, self->VScroll(UINT(LOWORD(AFX_WP)), UINT(HIWORD(AFX_WP))); return 0)
// void ParentNotify(UINT message, LPARAM lParam): WM_CREATE or WM_DESTROY
// in the low word of message, the control's id in the high word.
#define ON_WM_PARENTNOTIFY_REFLECT() \
    AFX_REFLECT_ENTRY(AfxEntry_Reflect, WM_PARENTNOTIFY, 0, self->ParentNotify(UINT(AFX_WP), AFX_LP); return 0)
