#pragma once
// Control bars: tool bars, status bars and dialog bars, docked in dock bars
// on the four sides of a frame or floating in small frames of their own, and
// the dock state that records where each bar is.
//
// A bar's borders (CBRS_BORDER_ lines and the m_c?*Border room) and its
// gripper (CBRS_GRIPPER, while docked) lie in its non-client area, so the
// client area is the room of its items. The mouse moves a bar that can dock
// (EnableDocking) through its dock context: pressed on the gripper, a
// border or the room between items (or on its floating frame's caption)
// and dragged, the bar docks where its outline meets a side that takes it
// and floats elsewhere; Ctrl keeps it from docking. A double click there
// floats a docked bar and docks a floating one back where it was.
#include <windows.h>

#include <vector>

#include "afx/bar_styles.h"
#include "afx/collections.h"
#include "afx/controls.h"
#include "afx/frame.h"
#include "afx/geometry.h"
#include "afx/string.h"
#include "afx/wnd.h"

class CDockBar;
class CDockContext;

// Layout modes of CalcDynamicLayout.
#define LM_STRETCH 0x01
#define LM_HORZ 0x02
#define LM_MRUWIDTH 0x04
#define LM_HORZDOCK 0x08
#define LM_VERTDOCK 0x10
#define LM_LENGTHY 0x20
#define LM_COMMIT 0x40

// Status bar pane styles.
#define SBPS_NORMAL 0x0000
#define SBPS_NOBORDERS 0x0100
#define SBPS_POPOUT 0x0200
#define SBPS_OWNERDRAW 0x1000
#define SBPS_DISABLED 0x04000000
#define SBPS_STRETCH 0x08000000

// Tool bar button styles as GetButtonStyle gives them: the control's button
// style in the low word, its state in the high word, the enabled bit
// inverted (TBBS_DISABLED).
#define TBBS_BUTTON MAKELONG(TBSTYLE_BUTTON, 0)
#define TBBS_SEPARATOR MAKELONG(TBSTYLE_SEP, 0)
#define TBBS_CHECKBOX MAKELONG(TBSTYLE_CHECK, 0)
#define TBBS_GROUP MAKELONG(TBSTYLE_GROUP, 0)
#define TBBS_CHECKGROUP (TBBS_GROUP | TBBS_CHECKBOX)
#define TBBS_DROPDOWN MAKELONG(TBSTYLE_DROPDOWN, 0)
#define TBBS_AUTOSIZE MAKELONG(TBSTYLE_AUTOSIZE, 0)
#define TBBS_NOPREFIX MAKELONG(TBSTYLE_NOPREFIX, 0)
#define TBBS_CHECKED MAKELONG(0, TBSTATE_CHECKED)
#define TBBS_PRESSED MAKELONG(0, TBSTATE_PRESSED)
#define TBBS_DISABLED MAKELONG(0, TBSTATE_ENABLED)
#define TBBS_INDETERMINATE MAKELONG(0, TBSTATE_INDETERMINATE)
#define TBBS_HIDDEN MAKELONG(0, TBSTATE_HIDDEN)
#define TBBS_WRAPPED MAKELONG(0, TBSTATE_WRAP)

// Placeholder mark of a floating bar in a dock bar's id list.
#define AFX_BAR_PLACEHOLDER 0x10000

// ---- control bar ----------------------------------------------------------------
class CControlBar : public CWnd {
    DECLARE_DYNAMIC(CControlBar)
public:
    CControlBar();
    ~CControlBar() override;

    // Sizes: fixed (docked, stretch along the side) and dynamic (the layout
    // for one of the LM_ modes and a length, -1 none).
    virtual CSize CalcFixedLayout(BOOL stretch, BOOL horz);
    virtual CSize CalcDynamicLayout(int length, DWORD mode);
    // Updates the bar's items through `target` (WM_IDLEUPDATECMDUI).
    virtual void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) = 0;
    // Takes the non-client room (borders, gripper) off `rect`.
    virtual void CalcInsideRect(CRect& rect, BOOL horz) const;
    // The size the bar takes in a dock bar of this orientation (floating:
    // in its floating frame).
    CSize CalcSizeInDockBar(BOOL horz, BOOL floating, BOOL commit = FALSE);
    virtual BOOL IsDockBar() const { return FALSE; }
    virtual void OnBarStyleChange(DWORD oldStyle, DWORD newStyle);
    virtual int GetCount() const { return 0; }

    void SetBarStyle(DWORD style);
    DWORD GetBarStyle() const { return m_dwStyle; }
    void SetBorders(int left = 0, int top = 0, int right = 0, int bottom = 0);
    // Allows docking on the sides in `dockStyle` (CBRS_ALIGN_ bits).
    void EnableDocking(DWORD dockStyle);
    BOOL IsFloating() const;
    BOOL IsHorz() const { return (m_dwStyle & CBRS_ORIENT_HORZ) != 0; }
    // Visible in the layout: the window's visible style (floating: also its frame's).
    BOOL IsVisible() const;
    CFrameWnd* GetDockingFrame() const;
    // The frame the bar's commands and updates go to: its owner when that
    // is a frame, else its dock site.
    CFrameWnd* GetCommandTarget() const;
    void SetInitialBarInfo(class CControlBarInfo* info, CFrameWnd* frame);
    // The state of this bar, as a dock state stores it.
    virtual void GetBarInfo(class CControlBarInfo* info);
    virtual void SetBarInfo(class CControlBarInfo* info, CFrameWnd* frame);

    // The frame whose dock bars may take this bar; its dock bar now (null
    // when the bar sits directly in the frame).
    CFrameWnd* m_pDockSite = nullptr;
    CDockBar* m_pDockBar = nullptr;
    DWORD m_dwStyle = 0;
    DWORD m_dwDockStyle = 0;
    BOOL m_bAutoDelete = FALSE;
    int m_cxLeftBorder = 6, m_cxRightBorder = 6, m_cyTopBorder = 2, m_cyBottomBorder = 2;
    int m_nMRUWidth = 32767;
    // Where the bar wants to be in its dock bar (dock bar client coordinates).
    CPoint m_ptDockPos{-1, -1};
    // The remembered dock place and float place.
    UINT m_uMRUDockID = 0;
    CRect m_rectMRUDockPos;
    DWORD m_dwMRUFloatStyle = 0;
    CPoint m_ptMRUFloatPos{LONG(0x80000000), LONG(0x80000000)};
    // Moves the bar with the mouse; made by EnableDocking.
    CDockContext* m_pDockContext = nullptr;

    // Commands, notifications and owner-draw requests the bar does not
    // handle itself go on to its command target.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    afx_msg LRESULT OnSizeParent(WPARAM, LPARAM lParam);
    afx_msg LRESULT OnIdleUpdateCmdUIMessage(WPARAM wParam, LPARAM);
    afx_msg LRESULT OnNcCalcSizeMessage(WPARAM, LPARAM lParam);
    afx_msg LRESULT OnNcPaintMessage(WPARAM, LPARAM);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
    afx_msg void OnDestroy();
    void PostNcDestroy() override;

protected:
    // The room the layout offers (set before CalcFixedLayout by the layout).
    CSize m_sizeAvailable{32767, 32767};
    // Creation common to the bars: the dock site is the parent frame.
    BOOL CreateBar(LPCSTR className, DWORD windowStyle, DWORD barStyle, CWnd* parent, UINT id);
    // Joins the frame that owns `parent` as its dock site.
    void JoinDockSite(CWnd* parent);
    // Updates the dialog controls among the children through `target`.
    void UpdateDialogControls(CCmdTarget* target, BOOL disableIfNoHandler);
    // Non-client drawing on a DC whose origin is the window's corner:
    // the border lines (`rect` shrinks by them), then the gripper.
    virtual void DrawBorders(CDC* dc, CRect& rect);
    virtual void DrawGripper(CDC* dc, const CRect& rect);
    // A press at `point` (client coordinates) moves the bar rather than
    // reaching an item.
    BOOL IsDragPoint(CPoint point) const;

    DECLARE_MESSAGE_MAP()
};

// ---- dock bar -----------------------------------------------------------------
// A strip on one side of a frame (or the inside of a floating frame) that
// holds bars in rows. m_arrBars starts with a null entry; a null entry ends
// each row; the bars' own rows run along the strip.
class CDockBar : public CControlBar {
    DECLARE_DYNAMIC(CDockBar)
public:
    explicit CDockBar(BOOL floating = FALSE);
    BOOL Create(CWnd* parent, DWORD style, UINT id);

    CSize CalcFixedLayout(BOOL stretch, BOOL horz) override;
    void OnUpdateCmdUI(CFrameWnd*, BOOL) override {}
    BOOL IsDockBar() const override { return TRUE; }
    int GetCount() const override;
    void GetBarInfo(CControlBarInfo* info) override;

    // Takes the bar, at `rect` (screen) when given, else in a new last row.
    void DockControlBar(CControlBar* bar, LPCRECT rect = nullptr);
    // Takes the bar at a place in the list (row ends included).
    void InsertBarAt(CControlBar* bar, int index);
    // Takes the bar out; with addPlaceholder its place stays as a placeholder.
    BOOL RemoveControlBar(CControlBar* bar, BOOL addPlaceholder = FALSE);
    void RemoveAllBars();
    int FindBar(CControlBar* bar) const;
    // The index of the placeholder of a bar id, -1 when there is none.
    int FindPlaceholder(UINT id) const;
    void RemovePlaceholder(UINT id);
    // Entries of m_arrBars are bars, null row ends, or placeholders: the id
    // of a bar that floats now, kept where it was docked.
    static BOOL IsPlaceholder(const void* entry) { return entry && UINT_PTR(entry) < AFX_BAR_PLACEHOLDER; }
    // Lays the rows out inside `size`; returns the used extent.
    CSize LayoutRows(CSize size, BOOL commit);

    BOOL m_bFloating;
    CPtrArray m_arrBars;
};

// ---- floating frame ------------------------------------------------------------
// A small captioned tool window owned by the dock site, holding one
// floating dock bar (id AFX_IDW_DOCKBAR_FLOAT) with the floating bar.
class CMiniDockFrameWnd : public CWnd {
    DECLARE_DYNCREATE(CMiniDockFrameWnd)
public:
    static constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
    static constexpr DWORD kExStyle = WS_EX_TOOLWINDOW;

    BOOL Create(CFrameWnd* dockSite, DWORD barStyle);
    // Fits the frame around its bar.
    void RecalcLayout();
    // The first bar it holds (null when none).
    CControlBar* GetFirstBar() const;
    CDockBar m_wndDockBar{TRUE};
    CFrameWnd* m_pDockSite = nullptr;

    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnClose();
    // The caption moves the bar (it may dock); a double click docks it back.
    afx_msg LRESULT OnNcLButtonDownMessage(WPARAM hitTest, LPARAM point);
    afx_msg void OnNcLButtonDblClk(UINT hitTest, CPoint point);
    void PostNcDestroy() override;

protected:
    DECLARE_MESSAGE_MAP()
};

// ---- tool bar --------------------------------------------------------------------
class CToolBar : public CControlBar {
    DECLARE_DYNAMIC(CToolBar)
public:
    CToolBar();
    ~CToolBar() override;

    BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_TOP, UINT id = AFX_IDW_TOOLBAR);
    BOOL CreateEx(CWnd* parent, DWORD ctrlStyle = TBSTYLE_FLAT,
                  DWORD style = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, CRect borders = CRect(0, 0, 0, 0),
                  UINT id = AFX_IDW_TOOLBAR);
    // A TOOLBAR resource (version, image width and height, command ids) and
    // the bitmap of the same name.
    virtual BOOL LoadToolBar(LPCSTR resourceName);
    BOOL LoadToolBar(UINT id) { return LoadToolBar(MAKEINTRESOURCE(id)); }
    virtual BOOL LoadBitmap(LPCSTR resourceName);
    BOOL LoadBitmap(UINT id) { return LoadBitmap(MAKEINTRESOURCE(id)); }
    BOOL SetBitmap(HBITMAP bitmap);
    // Buttons for the ids (0 = separator), images in order; null ids: that
    // many empty buttons.
    BOOL SetButtons(const UINT* ids, int count);
    void SetSizes(SIZE button, SIZE image);
    void SetHeight(int height);

    int CommandToIndex(UINT id) const;
    UINT GetItemID(int index) const;
    void GetItemRect(int index, LPRECT rect) const;
    UINT GetButtonStyle(int index) const;
    void SetButtonStyle(int index, UINT style);
    void GetButtonInfo(int index, UINT& id, UINT& style, int& image) const;
    void SetButtonInfo(int index, UINT id, UINT style, int image);
    BOOL SetButtonText(int index, LPCSTR text);
    CString GetButtonText(int index) const;
    void GetButtonText(int index, CString& text) const { text = GetButtonText(index); }
    // The control's wrapper for the bar's own window (the bar stays the
    // window's object in the window map).
    CToolBarCtrl& GetToolBarCtrl() const;
    int GetCount() const override;

    CSize CalcFixedLayout(BOOL stretch, BOOL horz) override;
    CSize CalcDynamicLayout(int length, DWORD mode) override;
    void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;
    void OnBarStyleChange(DWORD oldStyle, DWORD newStyle) override;
    // The command id of the button under `point` (client coordinates), -1
    // for separators and empty room.
    INT_PTR OnToolHitTest(CPoint point, TOOLINFO* ti) const override;

    CSize m_sizeButton{23, 22};
    CSize m_sizeImage{16, 15};
    HBITMAP m_hbmImageWell = nullptr;
    // Button texts already added to the control: text -> string index.
    CMapStringToPtr* m_pStringMap = nullptr;

protected:
    mutable CToolBarCtrl m_wndToolBarCtrl;
    // The buttons as the layout sees them: the control's records with the
    // enabled bit inverted (TBBS_DISABLED), written back inverting it again.
    void _GetButton(int index, TBBUTTON* button) const;
    void _SetButton(int index, TBBUTTON* button);
    // The extent in the layout of button `index` (whose record is `button`).
    virtual CSize ButtonExtent(const TBBUTTON& button, int index) const;
    CSize CalcSize(TBBUTTON* buttons, int count);
    int WrapToolBar(TBBUTTON* buttons, int count, int width);
    void SizeToolBar(TBBUTTON* buttons, int count, int length, BOOL vert = FALSE);
    CSize CalcLayout(DWORD mode, int length = -1);
};

// ---- status bar ----------------------------------------------------------------
class CStatusBar : public CControlBar {
    DECLARE_DYNAMIC(CStatusBar)
public:
    BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, UINT id = AFX_IDW_STATUS_BAR);
    // One pane per id; the pane's text is the string of that id (none for
    // ID_SEPARATOR 0). The first pane stretches.
    BOOL SetIndicators(const UINT* ids, int count);
    int CommandToIndex(UINT id) const;
    UINT GetItemID(int index) const;
    void GetItemRect(int index, LPRECT rect) const;
    BOOL SetPaneText(int index, LPCSTR text, BOOL update = TRUE);
    CString GetPaneText(int index) const;
    void GetPaneText(int index, CString& text) const { text = GetPaneText(index); }
    void GetPaneInfo(int index, UINT& id, UINT& style, int& width) const;
    void SetPaneInfo(int index, UINT id, UINT style, int width);
    UINT GetPaneStyle(int index) const;
    void SetPaneStyle(int index, UINT style);
    int GetCount() const override { return int(m_panes.size()); }

    CSize CalcFixedLayout(BOOL stretch, BOOL horz) override;
    void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;

    afx_msg void OnSize(UINT type, int cx, int cy);

protected:
    struct Pane {
        UINT id;
        UINT style;
        int width;
        CString text;
    };
    std::vector<Pane> m_panes;
    // Gives the control the pane edges and texts.
    void UpdateParts();
    DECLARE_MESSAGE_MAP()
};

// ---- dialog bar ---------------------------------------------------------------
class CDialogBar : public CControlBar {
    DECLARE_DYNAMIC(CDialogBar)
public:
    // The template lays out its own margins: the bar adds only its border
    // lines and gripper.
    CDialogBar();
    // A bar made from a dialog template of the resource module (or bytes).
    BOOL Create(CWnd* parent, LPCSTR templateName, UINT style, UINT id);
    BOOL Create(CWnd* parent, UINT templateId, UINT style, UINT id) {
        return Create(parent, MAKEINTRESOURCE(templateId), style, id);
    }
    BOOL CreateIndirect(CWnd* parent, const void* templateBytes, UINT style, UINT id);
    CSize CalcFixedLayout(BOOL stretch, BOOL horz) override;
    void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;

    // The template's size (the client area); the layout adds the bar's
    // non-client room.
    CSize m_sizeDefault;
};

// ---- dock context ----------------------------------------------------------------
// Moving one bar with the mouse. The drag runs its own message loop with
// the mouse captured by the bar, while an outline (thin windows on top)
// shows where the bar would go.
class CDockContext {
public:
    explicit CDockContext(CControlBar* bar);
    virtual ~CDockContext() = default;
    CDockContext(const CDockContext&) = delete;
    CDockContext& operator=(const CDockContext&) = delete;

    // Runs the drag from `point` (screen) until the left button comes up;
    // Esc, the right button or a lost capture cancel it.
    virtual void StartDrag(CPoint point);
    // Floats a docked bar at its last floating place (at first where it is);
    // docks a floating bar back at its place on its last side.
    virtual void ToggleDocking();

    CControlBar* m_pBar;
    CFrameWnd* m_pDockSite;
    // The outlines on the screen, following the pointer: the bar docked on
    // a horizontal side, on a vertical side, and its floating frame.
    CRect m_rectDragHorz;
    CRect m_rectDragVert;
    CRect m_rectFrameDragHorz;
    // The outline shown, and the side under it (null: the bar floats).
    CRect m_rectLast;
    CDockBar* m_pDropDockBar = nullptr;
    CPoint m_ptLast;
    BOOL m_bDragging = FALSE;
    BOOL m_bForceFrame = FALSE;  // Ctrl held: no docking

protected:
    // Moves the outlines by the pointer's move and picks the target.
    virtual void Move(CPoint point);
    // The dock bar of the dock site that the outline meets and that takes
    // the bar, or null.
    CDockBar* DockBarUnder() const;
    // Docks or floats the bar where the drag ended.
    virtual void EndDrag();
};

// ---- dock state -------------------------------------------------------------------
class CControlBarInfo {
public:
    UINT m_nBarID = 0;
    BOOL m_bVisible = TRUE;
    BOOL m_bFloating = FALSE;
    BOOL m_bHorz = TRUE;
    BOOL m_bDockBar = FALSE;
    CPoint m_pointPos{-1, -1};
    int m_nMRUWidth = 32767;
    BOOL m_bDocking = FALSE;
    UINT m_uMRUDockID = 0;
    CRect m_rectMRUDockPos;
    DWORD m_dwMRUFloatStyle = 0;
    CPoint m_ptMRUFloatPos;
    // Dock bars: the ids of the bars they hold (0 ends a row; an id plus
    // AFX_BAR_PLACEHOLDER marks a bar that floats now).
    CPtrArray m_arrBarID;
    CControlBar* m_pBar = nullptr;

    // Section "<profile>-Bar<index>" through the application's profile.
    BOOL SaveState(LPCSTR profileName, int index);
    BOOL LoadState(LPCSTR profileName, int index, class CDockState* state);
};

class CDockState : public CObject {
    DECLARE_SERIAL(CDockState)
public:
    CDockState() = default;
    ~CDockState() override { Clear(); }
    CDockState(const CDockState&) = delete;
    CDockState& operator=(const CDockState&) = delete;

    // Owned CControlBarInfo*.
    CPtrArray m_arrBarInfo;

    void Clear();
    void SaveState(LPCSTR profileName);
    void LoadState(LPCSTR profileName);
    CControlBarInfo* GetBarInfo(int index) const { return static_cast<CControlBarInfo*>(m_arrBarInfo[index]); }
    int GetCount() const { return int(m_arrBarInfo.GetSize()); }
};
