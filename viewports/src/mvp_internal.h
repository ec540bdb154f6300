#pragma once
// The viewport library's classes and module state.
#include <multiview/multiview.h>

#include <afx/document.h>
#include <afx/controls.h>
#include <afx/gdi.h>
#include <afx/view.h>
#include <kpx/viewport_record.h>
#include <zylbase/image_clipboard.h>
#include <zylmain/toolbar.h>
#include <zylmain/zylmdi.h>
#include <zylpal/msg_hook.h>
#include <hosa/records.h>

#include <vector>

class CMvpViewport;
class CMvpView;
class CMvpWnd;
class CMvpZoomCombo;
struct tagDRAGSTATE;

namespace mvp {

// The zooms a viewport takes, as the zoom box and the commands clamp them.
inline constexpr double kMinimumZoom = 0.01;
inline constexpr double kMaximumZoom = 64.0;

// The id of a language-relative string in the user's language block (by
// appGetLanguage: German 11000, French 12000, Japanese 13000, Chinese
// 14000, else English 10000); the English id when that block lacks it.
UINT language(UINT id);
// A language-relative string in the user's language.
CString loadLanguageString(UINT id);
enum : UINT {
    STR_UNTITLED = 100,
    STR_VIEWPORT = 101,
    STR_IMAGES = 198,
    STR_GROUP = 199,
    STR_AUTO = 112,
    STR_ZOOM_RANGE = 197,
};

// The library's commands, its command group's tag word, and the host's
// command it gives a short-cut key.
inline constexpr WORD kCommandTag = 0x4D56;
enum : UINT {
    CMD_IMAGEINFO = 122,
    CMD_SETORIGIN = 4750,
    CMD_ZOOMAUTO = 4810,
    CMD_IMAGEBAR = 4821,
    CMD_DUALSCREEN = 4823,
    CMD_SINGLEVIEW = 4825,
    CMD_TILEVIEW = 4826,
    CMD_TOGGLEVIEW = 4833,
    CMD_VIEWIMAGE = 4853,
    CMD_ZOOMBOX = 4855,
    CMD_ZOOMIN = 4856,
    CMD_ZOOMOUT = 4857,
    CMD_ADJUSTWINDOW = 4858,
    CMD_ADJUSTZOOM = 4859,
};
// Profile section and keys (the same in every language).
enum : UINT {
    STR_SECTION = 25010,
    STR_KEY_TOOLBAR = 25011,
    STR_KEY_ICONIC = 25012,
    STR_KEY_DELETEDDB = 25013,
    STR_KEY_DRAWWORKAROUND = 25014,
};

struct ModuleState {
    HINSTANCE instance = nullptr;
    CMultiDocTemplate* docTemplate = nullptr;
    BOOL drawWorkAround = FALSE;
    MVPSYNCPROC syncProc = nullptr;
    CMvpView* currentView = nullptr;
    CMvpWnd* currentWindow = nullptr;
    HWND menuWindow = nullptr;
    BOOL activateOnClick = TRUE;
    // The buffer handed to the viewport window being created.
    WORD creatingBuffer = 0;
    // The zoom box of the current window's zoom bar.
    CMvpZoomCombo* zoomBox = nullptr;
};

ModuleState& state();

// ---- the host: registration and events (registration.cpp) ----------------
BOOL joinHostEvents();
BOOL registerWithHost();
void leaveHostEvents();
// Joins the event in which the host renews button images.
void joinButtonImagesEvent();
// The toggle-view button shows the image of the current mode.
void setToggleViewButton();

// ---- commands (commands.cpp) -------------------------------------------------
LRESULT CALLBACK commandTexts(tagHOSASTRREQ* request);
LRESULT CALLBACK setOriginCommand(tagHOSACMD* command);
LRESULT CALLBACK viewImageCommand(tagHOSACMD* command);
LRESULT CALLBACK imageBarCommand(tagHOSACMD* command);
LRESULT CALLBACK viewsCommand(tagHOSACMD* command);
LRESULT CALLBACK zoomAutoCommand(tagHOSACMD* command);
LRESULT CALLBACK zoomStepCommand(tagHOSACMD* command);
LRESULT CALLBACK adjustZoomCommand(tagHOSACMD* command);
LRESULT CALLBACK adjustWindowCommand(tagHOSACMD* command);
// Sets a viewport's zoom through the engine, lowering a zoom below 1 that
// cannot be shown for want of memory; 1 when the zoom was set.
int applyZoom(double zoom, double oldZoom, int index, int view, bool onlyIfFixed);
// A zoom chosen in the zoom box, for the selected views or the viewport of
// the context menu or focus; the last result (0 without a target).
int zoomFromBox(double zoom, bool recordDefault);

// ---- the zoom bar (zoom_bar.cpp) ------------------------------------------
// The zoom box shows the focused viewport's zoom.
void showZoomInBox();
// The box's "Auto" entry in the current language.
void relabelZoomBoxAuto();
// Shows or hides the window's tool bar (the bar command).
void toggleImageBar();
// A module string (empty when missing).
CString loadString(UINT id);
// The current view with at least one viewport, else null.
CMvpView* view();
// The viewport of the current view whose window that is; null for none.
CMvpViewport* viewportOfWindow(HWND window);
// A live acquisition shows in the engine's focused view.
bool liveAcquisitionInFocus();

}  // namespace mvp

// The document of a viewport window: it holds no data (its sub-documents
// are image buffers).
class CMvpDoc : public CDocument {
    DECLARE_DYNCREATE(CMvpDoc)
public:
    BOOL IsModified() override { return m_bModified; }
    void SetModifiedFlag(BOOL modified = TRUE) override { m_bModified = modified; }
    BOOL OnNewDocument() override;
    void OnCloseDocument() override;

    // File Save and Save As save the current image buffer, the window's
    // active sub-document; there is nothing to save without an image.
    afx_msg void OnFileSave();
    afx_msg void OnFileSaveAs();
    afx_msg void OnUpdateFileSave(CCmdUI* cmdUI);

    DECLARE_MESSAGE_MAP()
};

// One viewport of the table.
struct MvpEntry {
    DWORD unused = 0;
    CMvpViewport* viewport = nullptr;
    DWORD sync = 0;
    DWORD savedSync = 0;
};

// The only view of a viewport window: the grid of viewports.
class CMvpView : public CView {
    DECLARE_DYNCREATE(CMvpView)
public:
    CMvpView();
    ~CMvpView() override;

    // ---- the table and the grid ----------------------------------------
    std::vector<MvpEntry> m_table;  // capacity = size
    LONG m_user7 = 0, m_user8 = 0;
    int m_count = 1;
    int m_focus = -1;
    int m_columns = 1, m_rows = 1, m_gridCode = 11;
    int m_toolbar = 1;
    int m_dualScreen = 0;
    int m_dualFocus = 1;
    int m_iconic = 0;
    LONG m_repaintOnRealise = 0, m_frameExtraX = 0, m_frameExtraY = 0, m_bitmaps = 1, m_releaseDelay = 30;
    LONG m_stretchMode = 1;
    BOOL m_captions = TRUE;
    int m_syncCursor = 0;
    BOOL m_displayChange = FALSE;
    int m_desktopBits = 8;

    // The viewport of an index (1 .. count), or null.
    CMvpViewport* viewport(int index) const;
    // -1 → focus (or the dual-screen focus); the index or 0 when invalid.
    int resolve(int index, bool dualToo = true) const;
    bool singleMode() const { return m_columns == 1 && m_rows == 1; }

    int ChangeGrid(int gridCode);
    BOOL ChangeFocus(int index);
    BOOL ShowDualScreen(BOOL on);
    void Relayout();

    // ---- geometry ---------------------------------------------------------
    bool CellRect(const RECT& client, int index, RECT* cell) const;
    RECT ViewportRect(const RECT& client, int index) const;
    bool CaptionRect(const RECT& client, int index, RECT* caption) const;
    int IndexAt(POINT client, bool withCaptions) const;

    // ---- captions and titles ------------------------------------------------
    CString BuildTitle(int index, HDC dc, int widthLimit, bool withZoom);
    void DrawFrameAndCaption(int index);
    void UpdateTitle(int index);
    void RedrawCaptionsOf(WORD buffer);

    // Moves the engine focus to the viewport under a screen point; TRUE
    // when it was there already.
    BOOL FocusFromClick(POINT screen);

    void OnDraw(CDC* dc) override;
    void OnActivateView(BOOL activate, CView* activateView, CView* deactiveView) override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    // The clipboard asks for an image copied in a delayed format: the base
    // library renders it.
    virtual void OnRenderImageFormat(UINT format) { ::OnRenderImageFormat(format); }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg BOOL OnEraseBkgnd(CDC*);
    afx_msg void OnRenderFormat(UINT format) { OnRenderImageFormat(format); }
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
    afx_msg void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    DECLARE_MESSAGE_MAP()

private:
    CMvpViewport* makeViewport(const RECT& rect, int index, bool several);
};

// A viewport: a child window of the grid view showing its record's display
// bitmap.
class CMvpViewport : public CWnd {
    DECLARE_DYNAMIC(CMvpViewport)
public:
    CMvpViewport();
    ~CMvpViewport() override;

    tagMDIIMG* m_pRecord = nullptr;
    DWORD m_paletteType = 0;
    DWORD m_index = 0;
    CPalMsgHandler m_paletteHandler;
    double m_stretchX = 1.0, m_stretchY = 1.0;
    DWORD m_clearOnPaint = 0;

    BOOL Create(const RECT& rect, CWnd* parent, WORD buffer, int index, BOOL flag);

    BOOL Link(WORD buffer);
    void Refresh(BOOL update);
    int ReleaseBitmap(int state);
    void LeaveFocus();
    LONG_PTR GetProperty(int id);
    LONG_PTR SetProperty(int id, LONG_PTR value);
    BOOL GetPropertyLong(int id, void* out);
    BOOL SetZoom(double zoom);
    void LayoutScrollBars(UINT type, int cx, int cy, BOOL forced);
    int EngineView() const;
    // Displayed size: bitmap-pixel image size × stretch.
    LONG DisplayedWidth() const;
    LONG DisplayedHeight() const;
    double Zoom() const;

    // Shows the image full screen until a key or mouse button is pressed.
    void ShowFullScreen();
    // The clipboard asks for an image copied in a delayed format: the base
    // library renders it.
    virtual void OnRenderImageFormat(UINT format) { ::OnRenderImageFormat(format); }

    // The scroll bars kept in step with the engine.
    BOOL ReadScroll(int bar, SCROLLINFO* info, UINT mask);
    BOOL WriteScroll(int bar, SCROLLINFO* info, BOOL redraw);

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnDestroy();
    afx_msg void OnPaint();
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg BOOL OnEraseBkgnd(CDC*);
    afx_msg void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
    afx_msg void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnRButtonDown(UINT flags, CPoint point);
    afx_msg void OnRButtonUp(UINT flags, CPoint point);
    afx_msg void OnRenderFormat(UINT format) { OnRenderImageFormat(format); }
    // The drag service's messages.
    afx_msg LRESULT OnDragFeedback(WPARAM state, LPARAM lParam);
    afx_msg LRESULT OnDragBegin(WPARAM, LPARAM);
    afx_msg LRESULT OnDragEnd(WPARAM, LPARAM);
    afx_msg LRESULT OnDrop(WPARAM source, LPARAM state);
    // The image manager's notifications go to the base library.
    afx_msg LRESULT OnManagerNotify(WPARAM code, LPARAM lParam);
    // The drop menu's commands.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    DECLARE_MESSAGE_MAP()

private:
    void RegisterDropTarget();
    void DropItem(WORD source, int targetView);
    // The engine's drop menu for a buffer dropped with the right button.
    void ShowDropMenu(WORD source, int targetView, const tagDRAGSTATE* state);
    void DropFiles(HWND source, int targetView);
    // Drags the image with the mouse until the button is released.
    void DragScroll(POINT start);
    void paintFullScreen(HWND window);
    void scrollBy(int bar, UINT code, UINT pos);
    void fillBackground(HDC dc, const RECT& rect);
    // The offscreen bitmap of a paint, `width` × `height`: the one kept
    // from the last paint when it has that size.
    HBITMAP OffscreenBitmap(HDC paintDC, int width, int height);
    void ReleaseOffscreenBitmap();
    bool m_layoutRunning = false;
    HBITMAP m_offscreenBitmap = nullptr;
};

// The zoom box of the zoom bar: "Auto" and percent entries; the typed or
// chosen zoom applies on Enter or when the list closes.
class CMvpZoomCombo : public CComboBox {
public:
    int m_fixedCount = 0;
    BYTE m_applyOnCloseUp = 1;

    BOOL PreTranslateMessage(MSG* msg) override;
    INT_PTR OnToolHitTest(CPoint point, TOOLINFO* info) const override;

    void Fill();
    // Parses the text and sets the zoom; warns about a text that is no zoom.
    void Apply();
    // Shows the focused viewport's zoom.
    void ShowZoom();
    void RestoreSelection();
    void RemoveAddedEntries();
    // Closes the list; with `apply` off the closing applies nothing.
    void CloseList(bool apply);
    void RelabelAuto();
};

// The tool bar of a viewport window with its zoom box.
class CMvpZoomBar : public CZylToolBar {
public:
    CMvpZoomCombo m_box;
    // Puts the box on the place of its button.
    void PlaceBox();
    // The box's state (command 4855): enabled for the menu window's or the
    // focused viewport unless the engine locks the view; a box that loses
    // its state hands the keyboard focus on.
    void UpdateBox(CCmdUI* cmdUI);

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()
};

namespace mvp {
// The zoom of a box text: 0 with the zoom, -1 for an empty text, -2 for a
// text that is no zoom (1% to 6400%, "Auto" for automatic).
int parseZoomText(const char* text, double* zoom);
// "Auto" for 0.0, else the whole percent ("150%").
CString zoomText(double zoom);
}  // namespace mvp

// The document window holding the grid.
class CMvpWnd : public CZylMDI {
    DECLARE_DYNCREATE(CMvpWnd)
public:
    CMvpZoomBar m_zoomBar;
    DWORD m_bitmapsReleased = 0;
    DWORD m_sizeLimit = 0;
    DWORD m_restoring = 0;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void ActivateFrame(int show = -1) override;

    DWORD CloseSubDoc(int ask, int passOn, DWORD subDoc) override;
    int EnumSubDocs(ZYLMDIENUMPROC callback, long lParam) override;
    DWORD GetActiveSubDoc() override;
    int GetSubDocPathName(char* buffer, DWORD size, DWORD subDoc) override;
    int GetSubDocTitle(char* buffer, DWORD size, DWORD subDoc) override;
    int IsModifiedSubDoc(DWORD subDoc) override;
    DWORD SaveSubDoc(int saveAs, DWORD subDoc) override;
    int SaveModifiedSubDoc(DWORD subDoc) override;
    int SetActiveSubDoc(DWORD subDoc) override;
    void SetModifiedSubDocFlag(int modified, DWORD subDoc) override;
    int SetSubDocPathName(const char* path, DWORD subDoc) override;
    // The clipboard asks for an image copied in a delayed format: the base
    // library renders it.
    virtual void OnRenderImageFormat(UINT format) { ::OnRenderImageFormat(format); }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnDestroy();
    afx_msg void OnClose();
    afx_msg void OnWindowPosChanging(WINDOWPOS* pos);
    afx_msg void OnMove(int x, int y);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg BOOL OnEraseBkgnd(CDC*);
    afx_msg void OnSysCommand(UINT id, LPARAM lParam);
    afx_msg void OnPaint();
    afx_msg void OnGetMinMaxInfo(MINMAXINFO* info);
    afx_msg void OnMDIActivate(BOOL activate, CWnd* activated, CWnd* deactivated);
    afx_msg void OnInitMenuPopup(CMenu* popup, UINT index, BOOL systemMenu);
    afx_msg void OnUpdateZoomBox(CCmdUI* cmdUI);
    afx_msg void OnRenderFormat(UINT format) { OnRenderImageFormat(format); }
    DECLARE_MESSAGE_MAP()
};
