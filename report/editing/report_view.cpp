/*
 * Shows a report document in a scrolling window and passes painting, printing and input on to its
 * viewport and controller. OnCreate attaches the viewport and makes the controller;
 * OnInitialUpdate then carries the module's options over to page, viewport and rulers. The zoom is
 * held in whole percent, either chosen or, in whole-page mode, worked out again when the window's
 * size changes. After a change of zoom, size or scroll position the viewport must be told, as it
 * keeps its own copy of the state. Exceptions in most handlers are reported here rather than
 * passed on to the framework.
 */
#include "report_view.h"

#include "report_accessors.h"
#include "edit_bar.h"
#include "report_controller.h"
#include "report_doc.h"
#include "report_errors.h"
#include "report_module.h"

#include <afx/gdi.h>
#include <zylpal/msg_hook.h>
#include <zylutil/drag_service.h>
#include <zylmath/zylmath.h>

#include <algorithm>

IMPLEMENT_DYNCREATE(CZylReportView, CScrollView)

BEGIN_MESSAGE_MAP(CZylReportView, CScrollView)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_ERASEBKGND()
ON_WM_DESTROY()
ON_MESSAGE(WM_DRAGFEEDBACK, &CZylReportView::OnDragOver)
ON_MESSAGE(WM_DRAGDROP, &CZylReportView::OnDrop)
ON_MESSAGE(WM_DRAGBEGIN, &CZylReportView::OnDragBegin)
ON_MESSAGE(WM_DRAGEND, &CZylReportView::OnDragEnd)
END_MESSAGE_MAP()

std::optional<int> repWholePageZoom(const ZylWholePageInput& in) {
    std::optional<double> zx, zy;
    // The ruler's width is taken off five times when the ruler option is on, otherwise twice. A
    // client width of 250 with a ruler of 10 leaves 200; on paper 200 wide that is a factor of
    // 1.0, or 100 percent.
    if (in.paperWidth != 0)
        zx = double(in.clientWidth - (in.showVertical ? 5 : 2) * in.verticalRuler) / in.paperWidth;
    if (in.paperHeight != 0)
        zy = double(in.clientHeight - (in.showHorizontal ? 5 : 2) * in.horizontalRuler) / in.paperHeight;
    // No paper size in either direction: there is no answer, and the caller keeps the zoom it has.
    if (!zx && !zy) return std::nullopt;
    // The smaller factor lets the whole page fit both ways: 1.0 across and 0.5 down give 50
    // percent, before the limits apply.
    const double factor = zx && zy ? std::min(*zx, *zy) : zx ? *zx : *zy;
    return std::clamp<int>(matRoundD(factor * 100), kMinZoomPercent, kMaxZoomPercent);
}

CZylReportView::CZylReportView()
    : m_paletteHandler(std::make_unique<CPalMsgHandler>()), m_wholePage(repGetModule().m_options.DocumentAutoZ) {}

CZylReportView::~CZylReportView() = default;

// Acts on the current view, which need not be the one whose code calls it. Errors are reported and
// come back as FALSE.
BOOL CZylReportView::ApplyZoom(double factor) {
    try {
        repGetCurrentController(FALSE);
        CZylReportView* view = repGetCurrentView(FALSE);
        if (!view->GetSafeHwnd()) return FALSE;
        return view->applyZoom(factor);
    } catch (CException* e) {
        repReportException(e);
        return FALSE;
    }
}

// A factor of 0 asks for the whole page; another value is a fixed zoom, such as 1.25 for 125
// percent, and ends whole-page mode.
BOOL CZylReportView::applyZoom(double factor) {
    if (factor != 0.0) {
        SetWholePageMode(0);
        m_zoomX = m_zoomY = std::clamp<int>(matRoundD(factor * 100), kMinZoomPercent, kMaxZoomPercent);
    } else {
        SetWholePageMode(1);
        // The client area is measured at 100 percent, so the result does not depend on the zoom in
        // force until now.
        m_viewport.SetMagnification(100, 100);
        CRect client;
        GetClientRect(&client);
        const POINT a = m_viewport.DeviceToLogical(client.TopLeft());
        const POINT b = m_viewport.DeviceToLogical(client.BottomRight());
        const CODPageSettings settings = repGetPageSettings();
        ZylWholePageInput input;
        // The logical axes may run against the device axes, so only the distance counts.
        input.clientWidth = std::abs(a.x - b.x);
        input.clientHeight = std::abs(a.y - b.y);
        // Page settings hold ten times the paper size of the options, as OnInitialUpdate writes
        // them; dividing by 10 undoes that.
        input.paperWidth = settings.m_paperWidth / 10;
        input.paperHeight = settings.m_paperHeight / 10;
        const int n = m_viewport.GetRulerPixels();
        // A hidden ruler counts as 0 pixels, which makes its whole deduction vanish whatever the
        // option says.
        input.horizontalRuler = m_viewport.GetHorizontalRuler().IsVisible() ? n : 0;
        input.verticalRuler = m_viewport.GetVerticalRuler().IsVisible() ? n : 0;
        UINT horizontal = 0, vertical = 0;
        repGetModule().m_options.GetRulers(&horizontal, &vertical);
        input.showHorizontal = horizontal;
        input.showVertical = vertical;
        if (const std::optional<int> percent = repWholePageZoom(input)) m_zoomX = m_zoomY = *percent;
    }
    // A text being edited is ended while the old magnification still holds.
    if (CZylReportController* controller = m_viewport.GetController()) controller->EndTextEdit(0, 0, 0);
    m_viewport.SetMagnification(m_zoomX, m_zoomY);
    updateScrollSizes();
    m_viewport.Redraw();
    SetFocus();
    return TRUE;
}

double CZylReportView::GetZoomFactor() {
    try {
        return repGetCurrentView(FALSE)->m_zoomX * 0.01;
    } catch (CException* e) {
        repReportException(e);
        return 1.0;
    }
}

// The mode is written to the module's options too, where the constructor of the next view picks it
// up. The former mode is returned.
UINT CZylReportView::SetWholePageMode(UINT wholePage) {
    const UINT old = m_wholePage;
    m_wholePage = wholePage;
    repGetModule().m_options.DocumentAutoZ = wholePage;
    return old;
}

// The model of the view's own document; the current one while the view
// has none.
CZylReportModel* CZylReportView::documentModel() const {
    if (auto* document = DYNAMIC_DOWNCAST(CZylReportDoc, GetDocument())) return &document->GetModel();
    return repGetCurrentModel(FALSE);
}

void CZylReportView::SetPageExtents(CDC* dc) {
    // The attribute context answers questions about the device, and may differ from the one drawn
    // on. Without a context the window's own is borrowed and given back at the end.
    HDC context = dc ? (dc->m_hAttribDC ? dc->m_hAttribDC : dc->GetSafeHdc()) : ::GetDC(m_hWnd);
    int32_t width = 0, height = 0;
    repGetModule().m_options.GetPaperSize(width, height);
    // The paper size comes in tenths of a millimetre, and 0.03937 is the number of inches in one
    // millimetre. A width of 2100 is 210 mm, which at 96 pixels per inch gives 793 pixels, the
    // fraction being cut off.
    const double w = width / 10.0, h = height / 10.0;
    const int px = ::GetDeviceCaps(context, LOGPIXELSX), py = ::GetDeviceCaps(context, LOGPIXELSY);
    m_viewport.SetExtentX(LONG(w * 10), LONG(px * w * 0.03937007874015748));
    m_viewport.SetExtentY(LONG(h * 10), LONG(py * h * 0.03937007874015748));
    if (!dc) ::ReleaseDC(m_hWnd, context);
}

void CZylReportView::updateScrollSizes() {
    if (!GetSafeHwnd()) return;
    const SIZE pixels = m_viewport.GetVirtualPixels();
    const RECT insets = m_viewport.GetInsets();
    // The insets are added so that the last part of the page can still be scrolled into view; the
    // size never falls below one pixel.
    SetScrollSizes(MM_TEXT, CSize(std::max<LONG>(pixels.cx + insets.left, 1), std::max<LONG>(pixels.cy + insets.top, 1)));
    // New scroll sizes can shift the scroll position, so the viewport takes it over afterwards.
    m_viewport.SetScrollPosition(GetDeviceScrollPosition());
}

void CZylReportView::OnPrepareDC(CDC* dc, CPrintInfo* info) {
    try {
        // For a printer the viewport alone sets the context up; the window's scroll offset and
        // screen extents must not reach the paper.
        if (dc->IsPrinting() || CODViewport::IsPrinterDC(dc->GetSafeHdc())) {
            m_viewport.OnPrepareDC(dc, info);
            return;
        }
        // The base class sets its own mapping first; the viewport's comes last and so is the one
        // that holds for drawing.
        CScrollView::OnPrepareDC(dc, info);
        SetPageExtents(dc);
        m_viewport.PrepareDC(dc->GetSafeHdc());
    } catch (CException* e) {
        repReportException(e);
    }
}

BOOL CZylReportView::OnPreparePrinting(CPrintInfo* info) {
    try {
        return m_viewport.OnPreparePrinting(info);
    } catch (CException* e) {
        repReportException(e);
        return FALSE;
    }
}

void CZylReportView::OnPrint(CDC* dc, CPrintInfo* info) {
    try {
        m_viewport.OnPrint(dc, info);
    } catch (CException* e) {
        repReportException(e);
    }
}

void CZylReportView::OnDraw(CDC* dc) {
    try {
        if (!dc || !m_viewport.IsDrawingEnabled()) return;
        // A viewport still without a model gets it at the first drawing.
        if (!m_viewport.GetModel()) m_viewport.SetModel(documentModel());
        if (dc->IsPrinting() || CODViewport::IsPrinterDC(dc->GetSafeHdc()))
            m_viewport.Draw(dc->GetSafeHdc());
        else
            m_viewport.Paint(dc->GetSafeHdc(), RECT{0, 0, 0, 0});
    } catch (CException* e) {
        repReportException(e);
    }
}

BOOL CZylReportView::OnScrollBy(CSize sizeScroll, BOOL doScroll) {
    const BOOL scrolled = CScrollView::OnScrollBy(sizeScroll, doScroll);
    // With doScroll FALSE the framework only asks whether scrolling is possible, so the viewport
    // must not move then.
    if (scrolled && doScroll) {
        m_viewport.SetScrollPosition(GetDeviceScrollPosition());
        m_viewport.Redraw();
    }
    return scrolled;
}

LRESULT CZylReportView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    // The controller sees a message first, but only while it works in this window; what it does
    // not handle goes on to the message map.
    if (CZylReportController* controller = m_viewport.GetController();
        controller && controller->GetWindow() == m_hWnd && controller->HandleMessage(message, wParam, lParam, &result))
        return result;
    return CScrollView::WindowProc(message, wParam, lParam);
}

BOOL CZylReportView::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info) {
    if (CZylReportController* controller = m_viewport.GetController();
        controller && controller->OnCmdMsg(id, code, extra, info))
        return TRUE;
    return CScrollView::OnCmdMsg(id, code, extra, info);
}

void CZylReportView::OnInitialUpdate() {
    try {
        CScrollView::OnInitialUpdate();
        CZylReportOptions& options = repGetModule().m_options;
        CZylReportModel* model = documentModel();
        m_viewport.SetModel(model);
        // No drawing context exists yet, so the resolution is taken from the window.
        SetPageExtents(nullptr);
        options.SetDocumentUnit(options.DocumentUnit);
        int32_t paperWidth = 0, paperHeight = 0;
        options.GetPaperSize(paperWidth, paperHeight);
        CODPageSettings settings = model->GetPageSettings();
        settings.m_orientation = int(options.PageOrientation);
        settings.m_paperWidth = paperWidth * 10;
        settings.m_paperHeight = paperHeight * 10;
        model->SetPageSettings(settings);
        const int z = matRoundD(options.Zoom * 100);
        m_zoomX = m_zoomY = z;
        m_viewport.SetMagnification(z, z);
        POINT reported{};
        // The viewport may settle on another magnification than the one asked for. If both axes
        // differ, the zoom it reports is applied instead.
        m_viewport.GetMagnification(&reported);
        if (reported.x != z && reported.y != z) ApplyZoom(reported.x * 0.01);
        m_viewport.SetMapMode(MM_ANISOTROPIC);
        m_viewport.UpdateLayout();
        model->SetPageExtent(CSize(paperWidth, paperHeight));
        model->SetLogOrigin(CPoint(0, 0));
        m_viewport.SetVirtualSize({paperWidth, paperHeight});
        m_viewport.SetVirtualOrigin({0, 0});
        m_viewport.UpdatePageExtent();
        double left = 0, right = 0, top = 0, bottom = 0;
        options.GetPrintMargins(&left, &right, &top, &bottom);
        options.SetMargins(left, right, top, bottom);
        m_viewport.SetGridSpacing(CODMeasure(options.GridDistanceX, WORD(options.GridUnit)),
                                  CODMeasure(options.GridDistanceY, WORD(options.GridUnit)));
        m_viewport.SetGridVisible(options.ShowGrid);
        m_viewport.SetSnapToGrid(options.SnapToGrid);
        m_viewport.SetAngleSnap(options.AngleSnap);
        m_viewport.SetShowBorder(options.ShowBorder);
        options.SetRulers(options.ShowHRuler, options.ShowVRuler);
        m_viewport.ShowRulers(options.ShowHRuler, options.ShowVRuler);
        // Comes after page size and rulers are set, since the whole-page zoom is worked out from
        // them.
        if (m_wholePage) ApplyZoom(0.0);
        updateScrollSizes();
        repUpdateZoomBox();
        // Setting up the page above is not an edit by the user, so the mark is cleared after the
        // last change to the model.
        model->SetModified(FALSE);
        m_viewport.SetBufferDirty();
        m_viewport.Redraw();
    } catch (CException* e) {
        repReportException(e);
    }
}

int CZylReportView::OnCreate(LPCREATESTRUCT cs) {
    if (CScrollView::OnCreate(cs) == -1) return -1;
    try {
        // The viewport needs its window and model before the controller is made.
        m_viewport.Attach(m_hWnd);
        m_viewport.SetModel(documentModel());
        m_viewport.CreateController();
        registerDropTarget();
        m_paletteHandler->Register(this, nullptr, &repUpdateColors);
    } catch (CException* e) {
        // The failure is reported, but the window is still created; later handlers therefore test
        // for a controller before they use it.
        repReportException(e);
    }
    return 0;
}

void CZylReportView::OnSize(UINT type, int cx, int cy) {
    CScrollView::OnSize(type, cx, cy);
    m_viewport.SetClientSize({cx, cy});
    // Sizes can arrive while the window is being created, before there is a controller; whole-page
    // zoom waits until then.
    if (m_wholePage && m_viewport.GetController()) ApplyZoom(0.0);
    updateScrollSizes();
    m_viewport.Redraw();
}

// TRUE tells Windows that the background is dealt with, so it is not cleared before each drawing,
// which would flicker.
BOOL CZylReportView::OnEraseBkgnd(CDC*) { return TRUE; }

// The zoom of this view, also when it no longer serves the current report.
void CZylReportView::OnDestroy() {
    // Percent goes back to a factor, 125 becoming 1.25.
    repGetModule().m_options.SetZoom(m_zoomX * 0.01);
    CScrollView::OnDestroy();
}
