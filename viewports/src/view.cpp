// The grid view: its table of viewports, their cells and the view's
// messages.
#include "mvp_internal.h"

#include <afx/frame.h>
#include <kpx/camera.h>
#include <kpx/display.h>
#include <kpx/monitors.h>
#include <kpx/views.h>
#include <zylgal/requests.h>
#include <zylpal/palette.h>
#include <zylutil/profile.h>

// MFC creates the view from its run-time class, so the constructor can take no arguments and
// fetches its settings from the profile itself.
IMPLEMENT_DYNCREATE(CMvpView, CView)

BEGIN_MESSAGE_MAP(CMvpView, CView)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
    ON_WM_RENDERFORMAT()
END_MESSAGE_MAP()

CMvpView::CMvpView() : m_table(25) {
    // Without stored values the settings are 1, 0 and 30. The table starts with 25 empty slots,
    // enough for a 5 by 5 grid; ChangeGrid enlarges it when a grid needs more.
    CString section = mvp::loadString(mvp::STR_SECTION);
    m_toolbar = appGetProfileInt(section, mvp::loadString(mvp::STR_KEY_TOOLBAR), 1, 3, nullptr);
    m_iconic = appGetProfileInt(section, mvp::loadString(mvp::STR_KEY_ICONIC), 0, 3, nullptr);
    m_releaseDelay = appGetProfileInt(section, mvp::loadString(mvp::STR_KEY_DELETEDDB), 30, 3, nullptr);
}

// The view owns the viewports in its table. Their windows may already have gone with the parent
// window, hence the IsWindow test, but the C++ objects still have to be deleted.
CMvpView::~CMvpView() {
    for (MvpEntry& e : m_table) {
        if (e.viewport == nullptr) continue;
        if (::IsWindow(e.viewport->m_hWnd)) e.viewport->DestroyWindow();
        delete e.viewport;
        e.viewport = nullptr;
    }
    // The comparison leaves the pointer alone if another view has become the current one in the
    // meantime.
    if (mvp::state().currentView == this) mvp::state().currentView = nullptr;
}

BOOL CMvpView::PreCreateWindow(CREATESTRUCT& cs) {
    // CS_OWNDC gives the window one private device context that keeps its settings between GetDC
    // calls, so drawing code must put back any object it selects before deleting it. CS_DBLCLKS is
    // needed for double-click messages to arrive.
    cs.lpszClass = AfxRegisterWndClass(CS_OWNDC | CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW),
                                       ::GetSysColorBrush(COLOR_BTNFACE));
    return CView::PreCreateWindow(cs);
}

// Viewport numbers start at 1 and table slots at 0. The result is null for a number out of range
// and also for a slot whose viewport could not be created, so callers test it.
CMvpViewport* CMvpView::viewport(int index) const {
    if (index < 1 || index > m_count || index > int(m_table.size())) return nullptr;
    return m_table[index - 1].viewport;
}

// Turns -1 into the focused viewport, or into the one remembered for dual-screen mode if dualToo
// is set and m_focus is -1. With four viewports and the focus on 3, -1 gives 3 and 5 gives 0.
// viewport(0) is null, so the result can be passed straight on.
int CMvpView::resolve(int index, bool dualToo) const {
    if (index == -1) index = (m_focus == -1 && dualToo) ? m_dualFocus : m_focus;
    return (index >= 1 && index <= m_count) ? index : 0;
}

// Cells are numbered row by row from 1. For a 1000 by 700 client area with 3 columns and 2 rows,
// cell 5 is in row 1, column 2: left 333, right 666, top 350, bottom 700. Cell 6 ends at 1000
// rather than 999, since the last column and row take the remainder. The range test also keeps a
// grid of 0 columns or rows from reaching the divisions.
bool CMvpView::CellRect(const RECT& client, int index, RECT* cell) const {
    if (index < 1 || index > m_columns * m_rows) return false;
    int width = WORD(client.right / m_columns);
    int height = WORD(client.bottom / m_rows);
    int row = (index - 1) / m_columns;
    int column = index - row * m_columns;
    cell->left = (column - 1) * width;
    cell->right = column == m_columns ? client.right : cell->left + width;
    cell->top = row * height;
    cell->bottom = row == m_rows - 1 ? client.bottom : cell->top + height;
    return true;
}

// An empty client area, as before the first sizing, yields 768 by 576 as the starting cell. In a
// grid the borders are taken off, and with captions the top moves down so that it lies one border
// height below the bottom of CaptionRect.
RECT CMvpView::ViewportRect(const RECT& client, int index) const {
    RECT r{0, 0, 768, 576};
    if (client.right > client.left && client.bottom > client.top) CellRect(client, index, &r);
    if (!singleMode()) {
        r.left += GetSystemMetrics(SM_CXBORDER);
        r.right -= GetSystemMetrics(SM_CXBORDER);
        r.top += GetSystemMetrics(SM_CYBORDER);
        r.bottom -= GetSystemMetrics(SM_CYBORDER);
        if (m_captions) r.top += GetSystemMetrics(SM_CYSMCAPTION) + GetSystemMetrics(SM_CYBORDER);
    }
    return r;
}

bool CMvpView::CaptionRect(const RECT& client, int index, RECT* caption) const {
    RECT cell;
    if (!CellRect(client, index, &cell)) return false;
    caption->left = cell.left + GetSystemMetrics(SM_CXBORDER);
    caption->right = cell.right - GetSystemMetrics(SM_CXBORDER);
    caption->top = cell.top + GetSystemMetrics(SM_CYBORDER);
    caption->bottom = caption->top + GetSystemMetrics(SM_CYSMCAPTION);
    return true;
}

// Returns 0 if no cell contains the point. PtInRect leaves out the right and bottom edges, so a
// point on the line between two cells belongs to just one of them. A cell includes its caption
// strip.
int CMvpView::IndexAt(POINT point, bool withCaptions) const {
    RECT client;
    GetClientRect(&client);
    for (int i = 1; i <= m_count; ++i) {
        RECT cell;
        if (!CellRect(client, i, &cell)) break;
        if (withCaptions && m_captions) cell.top -= GetSystemMetrics(SM_CYSMCAPTION);
        if (::PtInRect(&cell, point)) return i;
    }
    return 0;
}

// The caller owns the result and keeps it in m_table. A failed Create gives null, which the table
// accepts as an empty slot.
CMvpViewport* CMvpView::makeViewport(const RECT& rect, int index, bool several) {
    auto* viewport = new CMvpViewport;
    if (!viewport->Create(rect, this, WORD(index), index - 1, several)) {
        delete viewport;
        return nullptr;
    }
    return viewport;
}

// Returning -1 makes Windows give up creating the window. A viewport that cannot be made does not
// count as such a failure; its slot just stays null.
int CMvpView::OnCreate(LPCREATESTRUCT cs) {
    if (CView::OnCreate(cs) == -1) return -1;
    mvp::state().currentView = this;
    RECT client;
    GetClientRect(&client);
    for (int i = 1; i <= m_count; ++i) m_table[i - 1].viewport = makeViewport(ViewportRect(client, i), i, m_count > 1);
    monSetGrid(1, m_columns, m_rows);
    dspNotifyMVP(3, 0, 0);
    // The colour depth is read from the screen once, when the view is created.
    HDC desktop = ::GetDC(nullptr);
    m_desktopBits = GetDeviceCaps(desktop, BITSPIXEL);
    ::ReleaseDC(nullptr, desktop);
    return 0;
}

void CMvpView::OnDestroy() {
    // The window goes before the C++ object does, so the pointer is cleared here already and not
    // only in the destructor.
    if (mvp::state().currentView == this) mvp::state().currentView = nullptr;
    CView::OnDestroy();
}

// Keeps the default handling from filling the client area with the class brush; the painting is
// left to OnDraw and the viewports.
BOOL CMvpView::OnEraseBkgnd(CDC*) { return FALSE; }

void CMvpView::OnDraw(CDC* dc) {
    if (singleMode()) {
        RECT client;
        GetClientRect(&client);
        HBRUSH grey = ::CreateSolidBrush(0xC0C0C0);
        ::FillRect(dc->GetSafeHdc(), &client, grey);
        ::DeleteObject(grey);
        return;
    }
    for (int i = 1; i <= m_count; ++i) DrawFrameAndCaption(i);
}

// Relayout comes first so that the content is measured at its new size. The extras are what the
// frame adds around the content: an 820 by 700 frame with 800 by 600 of content gives 20 and 100.
// Minimizing keeps the last values.
void CMvpView::OnSize(UINT type, int cx, int cy) {
    CView::OnSize(type, cx, cy);
    Relayout();
    if (type != SIZE_MINIMIZED) {
        CFrameWnd* frame = GetParentFrame();
        RECT outer{}, content{};
        if (frame) frame->GetWindowRect(&outer);
        if (singleMode() && viewport(1) != nullptr)
            viewport(1)->GetWindowRect(&content);
        else
            GetClientRect(&content);
        m_frameExtraX = (outer.right - outer.left) - (content.right - content.left);
        m_frameExtraY = (outer.bottom - outer.top) - (content.bottom - content.top);
    }
}

// Works in two passes: all viewports are placed and marked for redrawing before the first one is
// repainted.
void CMvpView::Relayout() {
    RECT client;
    GetClientRect(&client);
    int acquisitionView = camGetAcquisitionView();
    for (int i = 1; i <= m_count; ++i) {
        CMvpViewport* v = viewport(i);
        if (v == nullptr) continue;
        DrawFrameAndCaption(i);
        RECT r = ViewportRect(client, i);
        v->SetWindowPos(nullptr, r.left, r.top, r.right - 1 - r.left, r.bottom - r.top,
                        SWP_NOZORDER | SWP_NOACTIVATE);
        // A viewport with fixed zoom, or one on the acquisition view, is invalidated as a plain
        // window; the others go through the engine's view. The second pass tests the opposite
        // condition with its branches exchanged, so the update matches the invalidation. Change
        // both together.
        if (v->GetProperty(MVP_PROP_FIXEDZOOM) == 0 && v->EngineView() != acquisitionView)
            viewInvalidate(v->EngineView(), 47, 0);
        else
            v->InvalidateRect(nullptr, FALSE);
    }
    for (int i = 1; i <= m_count; ++i) {
        CMvpViewport* v = viewport(i);
        if (v == nullptr) continue;
        if (v->GetProperty(MVP_PROP_FIXEDZOOM) != 0 || v->EngineView() == acquisitionView)
            v->UpdateWindow();
        else
            viewUpdate(v->EngineView());
    }
}

void CMvpView::OnActivateView(BOOL activate, CView* activateView, CView* deactiveView) {
    if (activate && viewport(1) != nullptr) {
        mvp::state().currentView = this;
        // currentWindow changes only if the parent frame really is a CMvpWnd; otherwise it keeps
        // its value.
        if (auto* frame = dynamic_cast<CMvpWnd*>(GetParentFrame())) mvp::state().currentWindow = frame;
        palRealizePaletteEx(GetParentFrame(), singleMode() ? PAL_TYPE_FULL : PAL_TYPE_TILE, FALSE);
        tbDisplay(TBTYPE_IMAGE);
    }
    CView::OnActivateView(activate, activateView, deactiveView);
}

// A click moves the focus only if activateOnClick is set and the camera property is 0. The focus
// is requested by the engine's view id, not by setting m_focus, and is recorded only if the
// request succeeds.
void CMvpView::OnLButtonDown(UINT flags, CPoint point) {
    CView::OnLButtonDown(flags, point);
    if (!mvp::state().activateOnClick || camGetProp(2, -1) != 0) return;
    int index = IndexAt(point, false);
    if (index == 0) return;
    int id = viewGetIDFromMvpID(index);
    if (viewSetFocus(id)) viewRecFocus(id);
}

// Takes screen coordinates. TRUE means the clicked viewport had the focus already; FALSE covers
// both a focus change and a point outside the cells.
BOOL CMvpView::FocusFromClick(POINT screen) {
    mvpClearMenuWnd();
    POINT point = screen;
    ScreenToClient(&point);
    int index = IndexAt(point, false);
    if (index == 0) return FALSE;
    int id = viewGetIDFromMvpID(index);
    BOOL already = viewGetFocus() == id;
    if (!already && viewSetFocus(id)) viewRecFocus(id);
    return already;
}

void CMvpView::OnHScroll(UINT code, UINT pos, CScrollBar* bar) {
    // Scrolling goes to the focused viewport, and is dropped if there is none. The message is
    // packed again as Windows sends it: code in the low word, position in the high word, so 16
    // bits of the position get through.
    if (CMvpViewport* v = viewport(resolve(-1)))
        v->SendMessage(WM_HSCROLL, MAKEWPARAM(code, pos), reinterpret_cast<LPARAM>(bar ? bar->GetSafeHwnd() : nullptr));
}

void CMvpView::OnVScroll(UINT code, UINT pos, CScrollBar* bar) {
    if (CMvpViewport* v = viewport(resolve(-1)))
        v->SendMessage(WM_VSCROLL, MAKEWPARAM(code, pos), reinterpret_cast<LPARAM>(bar ? bar->GetSafeHwnd() : nullptr));
}
