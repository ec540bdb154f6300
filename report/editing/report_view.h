#pragma once
// The report view: the window of a report frame that shows one page
// through its page viewport, at a fixed zoom or at the whole-page zoom
// that fits the page into the window after every resize. One logical unit
// is a tenth of a millimetre on every device.
#include "report_viewport.h"

#include <afx/view.h>

#include <optional>

class CZylReportModel;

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
    void OnPrepareDC(CDC* dc, CPrintInfo* info = nullptr) override;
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
