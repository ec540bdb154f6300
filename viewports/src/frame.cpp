// The document window of the grid: it never closes (closing minimises it),
// keeps whole zoomed pixels in single mode and tells the engine where its
// viewports are whenever it moves.
#include "mvp_internal.h"

#include <afx/menu.h>
#include <afx/winapp.h>
#include <hosa/bars.h>
#include <hosa/commands.h>
#include <kpx/camera.h>
#include <kpx/views.h>
#include <zylmain/documents.h>
#include <zylpal/palette.h>
#include <zylutil/profile.h>

#include <algorithm>

// Runs the document window from creation to destruction and answers its size, menu and palette
// messages. mvp::state().currentWindow is set on creation and activation and cleared on
// destruction; PreCreateWindow reads it to recognise the first window. OnSysCommand leaves flags
// for later messages: m_sizeLimit and m_restoring steer OnGetMinMaxInfo, and m_bitmapsReleased
// tells OnPaint to switch updating on again. A live acquisition in the focused view blocks
// minimising, greys the system menu and lifts the size limits.
IMPLEMENT_DYNCREATE(CMvpWnd, CZylMDI)

BEGIN_MESSAGE_MAP(CMvpWnd, CZylMDI)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_CLOSE()
    ON_WM_WINDOWPOSCHANGING()
    ON_WM_MOVE()
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_WM_SYSCOMMAND()
    ON_WM_PAINT()
    ON_WM_GETMINMAXINFO()
    ON_WM_MDIACTIVATE()
    ON_WM_INITMENUPOPUP()
    ON_UPDATE_COMMAND_UI(mvp::CMD_ZOOMBOX, &CMvpWnd::OnUpdateZoomBox)
    ON_WM_RENDERFORMAT()
END_MESSAGE_MAP()

namespace mvp {

namespace {

// Both callers run this before they minimise or maximise, so the iconic value is the state being
// left.
void writeWindowProfile(CMvpWnd* window) {
    CMvpView* view = mvp::view();
    if (view == nullptr) return;
    CString section = loadString(STR_SECTION);
    appWriteProfileInt(section, loadString(STR_KEY_TOOLBAR), view->m_toolbar, 1, nullptr);
    appWriteProfileInt(section, loadString(STR_KEY_ICONIC), window->IsIconic() ? 1 : 0, 1, nullptr);
}

}  // namespace

}  // namespace mvp

BOOL CMvpWnd::PreCreateWindow(CREATESTRUCT& cs) {
    if (mvp::state().currentWindow == nullptr) {
        // The first window is created hidden; mvpNewDocument shows it afterwards, minimised or
        // normal.
        cs.style &= ~WS_VISIBLE;
        if (cs.x == CW_USEDEFAULT && cs.y == CW_USEDEFAULT) {
            RECT rect{};
            if (docGetInitialRectScaled(0, &rect)) {
                cs.x = rect.left;
                cs.y = rect.top;
                cs.cx = rect.right - rect.left;
                cs.cy = rect.bottom - rect.top;
            } else {
                // The test is for more than 800: a screen 1024 wide gives 640 x 530, one exactly
                // 800 wide gives 400 x 400.
                bool wide = GetSystemMetrics(SM_CXSCREEN) > 800;
                cs.x = 0;
                cs.y = 0;
                cs.cx = wide ? 640 : 400;
                cs.cy = wide ? 530 : 400;
            }
            m_dwRectFlags |= ZYLMDI_RECT_PLACED;
        }
    }
    return CZylMDI::PreCreateWindow(cs);
}

void CMvpWnd::ActivateFrame(int show) {
    mvp::state().currentWindow = this;
    CZylMDI::ActivateFrame(show);
}

int CMvpWnd::OnCreate(LPCREATESTRUCT cs) {
    // Set before the base call, so that code running during creation already finds the window.
    mvp::state().currentWindow = this;
    if (CZylMDI::OnCreate(cs) == -1) return -1;
    // The image document bar: its buttons are the ones the library
    // registered with the host for it.
    m_zoomBar.SetFlags(ZYLBAR_CUSTOMIZE | ZYLBAR_MODULE | ZYLBAR_MDIBUTTONS);
    if (!m_zoomBar.Create(this, 0x5000283C, mvp::CMD_IMAGEBAR)) return -1;
    HOSASetButtons(&m_zoomBar, mvp::CMD_IMAGEBAR);
    // The box takes the place of its button, so the buttons must be set first.
    m_zoomBar.PlaceBox();
    m_zoomBar.SetWindowText(mvp::loadLanguageString(mvp::STR_IMAGES));
    m_zoomBar.SetMenuID(mvp::CMD_IMAGEBAR);
    CMvpView* view = mvp::view();
    HOSACheckCommand(mvp::CMD_DUALSCREEN, view ? view->m_dualScreen : 0);
    HOSACheckCommand(mvp::CMD_IMAGEBAR, view ? view->m_toolbar : 1);
    if (view != nullptr && view->m_toolbar == 0) mvp::toggleImageBar();
    mvp::setToggleViewButton();
    mvp::joinButtonImagesEvent();
    // Set last: WM_GETMINMAXINFO also arrives during creation, and until here it leaves the base
    // limits alone.
    m_sizeLimit = 1;
    return 0;
}

void CMvpWnd::OnDestroy() {
    // Another window may have made itself current since, and its pointer must stay.
    if (mvp::state().currentWindow == this) mvp::state().currentWindow = nullptr;
    CZylMDI::OnDestroy();
}

void CMvpWnd::OnClose() {
    if (GetActiveView() == nullptr) return;
    mvp::writeWindowProfile(this);
    docMinimize(m_hWnd);
}

BOOL CMvpWnd::OnEraseBkgnd(CDC*) { return FALSE; }

void CMvpWnd::OnWindowPosChanging(WINDOWPOS* pos) {
    // In single mode a stretched image keeps whole display pixels.
    CMvpView* view = mvp::view();
    // With SWP_NOSIZE the sizes in pos carry no meaning, and minimised or maximised sizes are left
    // as they are.
    if (!(pos->flags & SWP_NOSIZE) && view != nullptr && view->singleMode() && !IsIconic() && !IsZoomed()) {
        double stretch = 0.0;
        if (mvpGetPropertyLong(-1, MVP_LPROP_STRETCH, &stretch) && stretch > 1.0) {
            // With a stretch of 3, a width of 500 gives 166 whole steps, plus one is 167, and the
            // width becomes 501.
            pos->cx = int((int(pos->cx / stretch) + 1) * stretch);
            pos->cy = int((int(pos->cy / stretch) + 1) * stretch);
        }
    }
    CZylMDI::OnWindowPosChanging(pos);
}

void CMvpWnd::OnMove(int x, int y) {
    CZylMDI::OnMove(x, y);
    mvpNotifyMove();
}

void CMvpWnd::OnSize(UINT type, int cx, int cy) {
    // The base class lays out the child windows first, so the engine is told of their new places.
    CZylMDI::OnSize(type, cx, cy);
    mvpNotifyMove();
}

void CMvpWnd::OnSysCommand(UINT id, LPARAM lParam) {
    if (GetActiveView() == nullptr) return;
    // Windows uses the low four bits itself: a double click on the caption sends 0xF032 for
    // SC_MAXIMIZE, 0xF030.
    const UINT command = id & 0xFFF0;
    if (command == SC_MINIMIZE && mvp::liveAcquisitionInFocus()) return;
    m_sizeLimit = command == SC_MINIMIZE || command == SC_MAXIMIZE ? 0 : 1;
    // Lifts the limits for the next WM_GETMINMAXINFO only, which clears the flag.
    if (command == SC_RESTORE) m_restoring = 1;
    if ((command == SC_MINIMIZE || command == SC_MAXIMIZE) && !IsIconic() && !IsZoomed())
        mvp::writeWindowProfile(this);
    if (command == SC_MINIMIZE) {
        mvpEnableUpdate(FALSE);
        m_bitmapsReleased = 1;
    }
    CZylMDI::OnSysCommand(id, lParam);
}

void CMvpWnd::OnPaint() {
    // The display bitmaps released while the window was minimised come back
    // when it is painted again.
    if (!IsIconic() && m_bitmapsReleased) {
        mvpEnableUpdate(TRUE);
        m_bitmapsReleased = 0;
    }
    // Nothing is drawn, but the paint DC validates the window; without it Windows would keep
    // sending WM_PAINT.
    CPaintDC dc(this);
}

void CMvpWnd::OnGetMinMaxInfo(MINMAXINFO* info) {
    CZylMDI::OnGetMinMaxInfo(info);
    const bool limit = m_sizeLimit && !m_restoring && !mvp::liveAcquisitionInFocus() && !IsZoomed() && !IsIconic();
    // Cleared before the early return, so a restore never lifts the limits for more than one
    // message.
    m_restoring = 0;
    if (!limit || mvpGetProperty(-1, MVP_PROP_WIDTH) <= 0 || mvpGetProperty(-1, MVP_PROP_HEIGHT) <= 0) return;
    // A window with an image may be as large as the MDI client area, never
    // smaller than 100 x 100.
    RECT client{};
    ::GetWindowRect(::GetParent(m_hWnd), &client);
    const LONG width = std::min<LONG>(client.right - client.left, ::GetSystemMetrics(SM_CXMAXTRACK));
    const LONG height = std::min<LONG>(client.bottom - client.top, ::GetSystemMetrics(SM_CYMAXTRACK));
    info->ptMinTrackSize = POINT{100, 100};
    // Keeps the maximum from falling below the minimum: a client area 80 wide still allows 100.
    info->ptMaxTrackSize = POINT{std::max<LONG>(width, 100), std::max<LONG>(height, 100)};
}

void CMvpWnd::OnMDIActivate(BOOL activate, CWnd* activated, CWnd* deactivated) {
    CZylMDI::OnMDIActivate(activate, activated, deactivated);
    if (!activate) return;
    CMvpView* view = mvp::view();
    const bool single = view == nullptr || view->singleMode();
    // Only activation realises a palette; a window without a view counts as single mode.
    palRealizePaletteEx(AfxGetMainWnd(), single ? PAL_TYPE_FULL : PAL_TYPE_TILE, FALSE);
}

void CMvpWnd::OnInitMenuPopup(CMenu* popup, UINT index, BOOL systemMenu) {
    CZylMDI::OnInitMenuPopup(popup, index, systemMenu);
    // While the camera shows live in the focused view the window may be
    // neither moved, sized nor minimised.
    if (!systemMenu || popup == nullptr || !mvp::liveAcquisitionInFocus()) return;
    const int count = ::GetMenuItemCount(popup->m_hMenu);
    // Runs after the base handler, so the greying has the last word. A failed count of -1 skips
    // the loop.
    for (int item = 0; item < count; ++item) ::EnableMenuItem(popup->m_hMenu, UINT(item), MF_BYPOSITION | MF_GRAYED);
}

void CMvpWnd::OnUpdateZoomBox(CCmdUI* cmdUI) { m_zoomBar.UpdateBox(cmdUI); }
