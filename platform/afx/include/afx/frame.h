#pragma once
// Frame windows: a window with a menu, accelerators, control bars and one
// active view in its client area.
//
// Contract with the control-bar half (src/bars/):
//  - m_listControlBars holds every CControlBar* whose dock site is this
//    frame (docked or floating); the bars add and remove themselves with
//    AddControlBar/RemoveControlBar.
//  - The members in the "control bars and docking" block below are DEFINED
//    in src/bars/ (they need the bar classes); this half only calls them.
//    CFrameWnd's message map routes ID_VIEW_TOOLBAR and ID_VIEW_STATUS_BAR
//    (ON_COMMAND_EX / ON_UPDATE_COMMAND_UI) to OnBarCheck and
//    OnUpdateControlBarMenu.
//  - RecalcLayout (here) lays the bars out with CWnd::RepositionBars over the
//    client area: each docked bar and dock bar answers WM_SIZEPARENT by
//    taking its strip from AFX_SIZEPARENTPARAMS::rect; the rest goes to the
//    child with id AFX_IDW_PANE_FIRST (the view, or the MDI client).
//    A frame that is itself a floating frame is laid out the same way.
//  - DelayRecalcLayout sets idleLayout; the layout runs at the next idle time
//    (OnIdleUpdateCmdUI) or when the frame is sized. Bars that change size
//    call DelayRecalcLayout or RecalcLayout on their dock site.
//  - At idle the application sends WM_IDLEUPDATECMDUI (wParam TRUE: disable
//    items without a handler) to the main window and every descendant. A
//    frame answers with OnIdleUpdateCmdUI (delayed layout and title); a bar
//    answers by updating its items through a CCmdUI of its own with its
//    owning frame as the target.
#include <windows.h>

#include "afx/bar_styles.h"
#include "afx/collections.h"
#include "afx/wnd.h"

class CControlBar;
class CDockState;
class CView;
class CDocument;

// Child ids the framework reserves.
#define AFX_IDW_PANE_FIRST 0xE900
#define AFX_IDW_PANE_LAST 0xE9FF
#define AFX_IDW_STATUS_BAR 0xE801
#define AFX_IDW_TOOLBAR 0xE800
#define AFX_IDW_DOCKBAR_TOP 0xE81B
#define AFX_IDW_DOCKBAR_LEFT 0xE81C
#define AFX_IDW_DOCKBAR_RIGHT 0xE81D
#define AFX_IDW_DOCKBAR_BOTTOM 0xE81E
#define AFX_IDW_DOCKBAR_FLOAT 0xE81F
#define AFX_IDW_CONTROLBAR_FIRST 0xE800
#define AFX_IDW_CONTROLBAR_LAST 0xE8FF

// Standard command ids.
#define ID_FILE_NEW 0xE100
#define ID_FILE_OPEN 0xE101
#define ID_FILE_CLOSE 0xE102
#define ID_FILE_SAVE 0xE103
#define ID_FILE_SAVE_AS 0xE104
#define ID_FILE_PRINT_SETUP 0xE106
#define ID_FILE_PRINT 0xE107
#define ID_EDIT_CLEAR 0xE120
#define ID_EDIT_COPY 0xE122
#define ID_EDIT_CUT 0xE123
#define ID_EDIT_PASTE 0xE125
#define ID_FILE_MRU_FILE1 0xE110
#define ID_FILE_MRU_FILE16 0xE11F
#define ID_APP_EXIT 0xE141
#define ID_APP_ABOUT 0xE140
#define ID_HELP_INDEX 0xE142
#define ID_HELP_FINDER 0xE143
#define ID_HELP_USING 0xE144
#define ID_CONTEXT_HELP 0xE145
#define ID_HELP 0xE146
#define ID_DEFAULT_HELP 0xE147
#define ID_WINDOW_NEW 0xE130
#define ID_WINDOW_ARRANGE 0xE131
#define ID_WINDOW_CASCADE 0xE132
#define ID_WINDOW_TILE_HORZ 0xE133
#define ID_WINDOW_TILE_VERT 0xE134
#define ID_VIEW_TOOLBAR 0xE800
#define ID_VIEW_STATUS_BAR 0xE801
#define AFX_IDS_IDLEMESSAGE 0xE001
#define AFX_IDS_APP_TITLE 0xE000

// Frame-window style: the title shows the active document's name.
#define FWS_ADDTOTITLE 0x00008000L
#define FWS_PREFIXTITLE 0x00004000L
#define FWS_SNAPTOBARS 0x00002000L

// NotifyFloatingWindows flags.
#define FS_SHOW 0x01
#define FS_HIDE 0x02
#define FS_ACTIVATE 0x04
#define FS_DEACTIVATE 0x08
#define FS_ENABLE 0x10
#define FS_DISABLE 0x20
#define FS_SYNCACTIVE 0x40

class CFrameWnd : public CWnd {
    DECLARE_DYNCREATE(CFrameWnd)
public:
    CFrameWnd();
    ~CFrameWnd() override;

    static const RECT rectDefault;  // CW_USEDEFAULT everywhere

    // Loads menu, accelerators, icon and title (string nIDResource, up to
    // the first '\n') from the resource module and creates the window.
    virtual BOOL LoadFrame(UINT nIDResource, DWORD style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                           CWnd* parent = nullptr, CCreateContext* context = nullptr);
    BOOL Create(LPCSTR className, LPCSTR title, DWORD style = WS_OVERLAPPEDWINDOW, const RECT& rect = rectDefault,
                CWnd* parent = nullptr, LPCSTR menuName = nullptr, DWORD exStyle = 0,
                CCreateContext* context = nullptr);
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    // ---- views and documents --------------------------------------------
    // Creates the view the context asks for (first pane by default).
    virtual BOOL OnCreateClient(LPCREATESTRUCT cs, CCreateContext* context);
    CWnd* CreateView(CCreateContext* context, UINT id = AFX_IDW_PANE_FIRST);
    CView* GetActiveView() const { return m_pViewActive; }
    void SetActiveView(CView* view, BOOL notify = TRUE);
    virtual CDocument* GetActiveDocument();
    // The frame whose view is active: this frame, or the active MDI child.
    virtual CFrameWnd* GetActiveFrame();
    // Sends WM_INITIALUPDATE to the views, activates one, shows the frame.
    void InitialUpdateFrame(CDocument* doc, BOOL makeVisible);
    virtual void ActivateFrame(int cmdShow = -1);
    virtual void OnUpdateFrameTitle(BOOL addToTitle);
    void UpdateFrameTitleForDocument(LPCSTR docName);
    CString GetTitle() const { return m_strTitle; }
    void SetTitle(LPCSTR title) { m_strTitle = title; }
    // The accelerators and menu the frame uses while no document claims it.
    HACCEL GetDefaultAccelerator();
    virtual HMENU GetWindowMenuPopup(HMENU menuBar);

    // ---- layout -----------------------------------------------------------
    virtual void RecalcLayout(BOOL notify = TRUE);
    void DelayRecalcLayout(BOOL notify = TRUE);
    // Idle work: delayed layout and the bars' WM_IDLEUPDATECMDUI.
    virtual void OnIdleUpdateCmdUI();
    // Text for the status bar: the prompt of command `id` (its string up to '\n').
    virtual void GetMessageString(UINT id, CString& message) const;
    void SetMessageText(LPCSTR text);
    void SetMessageText(UINT id);

    // ---- control bars and docking (defined in src/bars/) -------------------
    void EnableDocking(DWORD dockStyle);
    void DockControlBar(CControlBar* bar, UINT dockBarId = 0, LPCRECT rect = nullptr);
    void FloatControlBar(CControlBar* bar, CPoint point, DWORD style = CBRS_ALIGN_TOP);
    void ShowControlBar(CControlBar* bar, BOOL show, BOOL delay);
    CControlBar* GetControlBar(UINT id);
    void AddControlBar(CControlBar* bar);
    void RemoveControlBar(CControlBar* bar);
    void SetDockState(const CDockState& state);
    void GetDockState(CDockState& state) const;
    void LoadBarState(LPCSTR profileName);
    void SaveBarState(LPCSTR profileName) const;
    void NotifyFloatingWindows(DWORD flags);
    afx_msg BOOL OnBarCheck(UINT id);
    afx_msg void OnUpdateControlBarMenu(CCmdUI* cmdUI);

    // ---- routing ------------------------------------------------------------
    // Active view (and its document) first, then this frame, then the application.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    BOOL PreTranslateMessage(MSG* msg) override;

    // Delayed work flags (m_nIdleFlags).
    enum { idleMenu = 1, idleTitle = 2, idleNotify = 4, idleLayout = 8 };
    UINT m_nIdleFlags = 0;
    BOOL m_bAutoMenuEnable = TRUE;  // items without a handler are disabled
    HMENU m_hMenuDefault = nullptr;
    HACCEL m_hAccelTable = nullptr;
    UINT m_nIDHelp = 0;
    int m_nWindow = -1;  // this frame's number among the document's frames (":2")
    CPtrList m_listControlBars;
    const CRuntimeClass* m_pFloatingFrameClass = nullptr;
    BOOL m_bInRecalcLayout = FALSE;
    CString m_strTitle;
    DWORD m_dwDockStyle = 0;

    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnDestroy();
    afx_msg void OnClose();
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnSetFocus(CWnd* oldWnd);
    afx_msg void OnInitMenuPopup(CMenu* popup, UINT index, BOOL sysMenu);
    afx_msg void OnMenuSelect(UINT itemId, UINT flags, HMENU sysMenu);
    afx_msg void OnDropFiles(HDROP drop);
    afx_msg LRESULT OnIdleUpdateCmdUIMessage(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSetMessageString(WPARAM wParam, LPARAM lParam);

protected:
    CView* m_pViewActive = nullptr;
    void PostNcDestroy() override;
    // The document of the active view or, failing that, of the first view.
    CDocument* GetFrameDocument();

    DECLARE_MESSAGE_MAP()
};

// The frame and the view whose command routing is under way on this thread
// (null outside routing). A frame sets itself while it routes a command;
// code that destroys a window during routing clears what names it.
CFrameWnd* AfxGetRoutingFrame();
void AfxSetRoutingFrame(CFrameWnd* frame);
CView* AfxGetRoutingView();
void AfxSetRoutingView(CView* view);

// Makes `frame` the routing frame while it lives, then puts the previous one back.
class CPushRoutingFrame {
public:
    explicit CPushRoutingFrame(CFrameWnd* frame) : m_pPrevious(AfxGetRoutingFrame()) { AfxSetRoutingFrame(frame); }
    ~CPushRoutingFrame() { AfxSetRoutingFrame(m_pPrevious); }
    CPushRoutingFrame(const CPushRoutingFrame&) = delete;
    CPushRoutingFrame& operator=(const CPushRoutingFrame&) = delete;

private:
    CFrameWnd* m_pPrevious;
};

// The same for the routing view.
class CPushRoutingView {
public:
    explicit CPushRoutingView(CView* view) : m_pPrevious(AfxGetRoutingView()) { AfxSetRoutingView(view); }
    ~CPushRoutingView() { AfxSetRoutingView(m_pPrevious); }
    CPushRoutingView(const CPushRoutingView&) = delete;
    CPushRoutingView& operator=(const CPushRoutingView&) = delete;

private:
    CView* m_pPrevious;
};
