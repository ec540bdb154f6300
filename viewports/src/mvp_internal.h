#pragma once
// The viewport library's classes and module state.
#include <multiview/multiview.h>

#include <afx/document.h>
#include <afx/controls.h>
#include <afx/gdi.h>
#include <afx/view.h>
#include <kpx/viewport_record.h>
#include <zylmain/zylmdi.h>
#include <zylpal/msg_hook.h>

#include <vector>

class CMvpViewport;
class CMvpView;
class CMvpWnd;

namespace mvp {

// Language-relative string ids (the English block).
inline UINT language(UINT id) { return id + 10000; }
enum : UINT {
    STR_UNTITLED = 100,
    STR_VIEWPORT = 101,
    STR_IMAGES = 198,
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
    // The viewport whose title was built last as the focused one.
    int zoomShownFor = 0;
};

ModuleState& state();
// A module string (empty when missing).
CString loadString(UINT id);
// The current view with at least one viewport, else null.
CMvpView* view();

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

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg BOOL OnEraseBkgnd(CDC*);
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
    DECLARE_MESSAGE_MAP()

private:
    void scrollBy(int bar, UINT code, UINT pos);
    void fillBackground(HDC dc, const RECT& rect);
    bool m_layoutRunning = false;
};

// The document window holding the grid.
class CMvpWnd : public CZylMDI {
    DECLARE_DYNCREATE(CMvpWnd)
public:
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

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnDestroy();
    afx_msg void OnClose();
    afx_msg void OnWindowPosChanging(WINDOWPOS* pos);
    afx_msg void OnMove(int x, int y);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg BOOL OnEraseBkgnd(CDC*);
    DECLARE_MESSAGE_MAP()
};
