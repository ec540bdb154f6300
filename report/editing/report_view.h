#pragma once
// The report view: the window of a report frame that shows one page
// through its page viewport, at a fixed zoom or at the whole-page zoom
// that fits the page into the window after every resize. One logical unit
// is a tenth of a millimetre on every device. Image buffers, graphs and
// image database records dragged onto the page fill the component under
// the pointer, several of them the page's frames and records in turn.
#include "report_viewport.h"

#include <afx/view.h>

#include <memory>
#include <optional>

class CZylReportModel;
class CZylReportDoc;
class CPalette;
class CPalMsgHandler;
struct tagDRAGITEM;

extern "C" {
// The palette callback of the report views: realises the palette for the
// current view. 0.
int repUpdateColors(CWnd* window, CPalette* palette, BOOL background);
}

// What the whole-page zoom is computed from: the client's size in logical
// units at 100 %, the paper in logical units, the rulers' thickness in
// pixels (0 when hidden) and the options' ruler switches.
struct ZylWholePageInput {
    LONG clientWidth = 0, clientHeight = 0;
    LONG paperWidth = 0, paperHeight = 0;
    int horizontalRuler = 0, verticalRuler = 0;
    BOOL showHorizontal = FALSE, showVertical = FALSE;
};

// Zoom percentages are kept within these bounds.
inline constexpr int kMinZoomPercent = 6;
inline constexpr int kMaxZoomPercent = 800;

// The whole-page zoom in percent: the smaller of the two axes' fits, less
// room for the ruler that takes from that axis, within 6 to 800 %; none
// when the paper has no size in either direction.
std::optional<int> repWholePageZoom(const ZylWholePageInput& input);

class CZylReportView : public CScrollView {
    DECLARE_DYNCREATE(CZylReportView)
public:
    CZylReportView();
    ~CZylReportView() override;

    CZylReportViewport& GetViewport() { return m_viewport; }

    // The current view's zoom: 1.0 is 100 %, 0.0 the whole page. 1 when
    // applied, 0 when nothing was done.
    static BOOL ApplyZoom(double factor);
    // The current view's zoom (1.0 is 100 %); 1.0 without a view.
    static double GetZoomFactor();
    // Stores the flag in the view and in the options; the previous flag.
    UINT SetWholePageMode(UINT wholePage);
    UINT IsWholePageMode() const { return m_wholePage; }
    int GetZoomPercent() const { return m_zoomX; }
    // The paper's millimetres become the device's pixels on both axes (a
    // context of the view's window when none is given).
    void SetPageExtents(CDC* dc);

    void OnDraw(CDC* dc) override;
    // A printer's context is prepared by the page viewport alone, so that
    // the screen's mapping stays as it is.
    void OnPrepareDC(CDC* dc, CPrintInfo* info = nullptr) override;
    // Printing is handed to the page viewport.
    BOOL OnPreparePrinting(CPrintInfo* info) override;
    void OnPrint(CDC* dc, CPrintInfo* info) override;
    void OnInitialUpdate() override;
    BOOL OnScrollBy(CSize sizeScroll, BOOL doScroll = TRUE) override;
    // The page's controller takes the window's mouse, key and timer
    // messages first, and the commands it handles.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info) override;

    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnDestroy();

    // Selects and realises the palette (as a background palette when asked)
    // in the view's window; the page is drawn again when colours changed.
    // The number of entries realised.
    int RealizePalette(CPalette* palette, BOOL background);

    // ---- drops of image buffers, graphs and image database records ----
    // Whether the component takes the image manager's item (a buffer or
    // a graph number), or image database records.
    BOOL AcceptsFrameBufferDrop(CODComponent* component, DWORD value);
    BOOL AcceptsDatabaseDrop(CODComponent* component);
    void ClearDragState();
    // The topmost component of the page at the point of the window's
    // client area, or null.
    CODComponent* ComponentAt(POINT client);
    afx_msg LRESULT OnDragOver(WPARAM phase, LPARAM argument);
    afx_msg LRESULT OnDrop(WPARAM source, LPARAM position);
    // The page is no drag source: a press and move on it stays with the
    // controller, which moves components with it.
    afx_msg LRESULT OnDragBegin(WPARAM, LPARAM) { return 0; }
    afx_msg LRESULT OnDragEnd(WPARAM, LPARAM) { return 0; }

private:
    // Image buffers and graphs of the image manager, records of the image
    // database window.
    void registerDropTarget();
    LRESULT dragCursor(DWORD value, POINT client);
    void dropFromImageManager(CODComponent* component, DWORD item);
    void dropRecords(CODComponent* component, DWORD item, CZylReportDoc* document);

    std::unique_ptr<CPalMsgHandler> m_paletteHandler;
    HWND m_dragSource = nullptr;
    CZylReportDoc* m_dragDocument = nullptr;
    DWORD m_dragKind = 0;

private:
    BOOL applyZoom(double factor);
    CZylReportModel* documentModel() const;
    // The scroll bars follow the page's size in pixels.
    void updateScrollSizes();

    int m_zoomX = 1;
    int m_zoomY = 1;
    CZylReportViewport m_viewport;
    UINT m_wholePage = 0;

    DECLARE_MESSAGE_MAP()
};
