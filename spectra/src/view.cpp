// The view of the spectrum window: paints the active slot's graph, pans the
// displayed range with its scroll bars (or moves the current overlay in
// overlay adjust mode), maps the arrow and page keys to scrolling, opens
// the host's context menu and takes graphs dropped from the image manager
// as overlays.
#include <afx/controls.h>
#include <afx/gdi.h>

#include "graph_tools.h"
#include "hosa/module_calls.h"
#include "module.h"
#include "renderer.h"
#include "shell.h"
#include "slots.h"
#include "spectra/spectra.h"
#include "view_scroll.h"
#include "view_state.h"
#include "zylgal/requests.h"
#include "zylutil/drag_service.h"

// Shows the active spectrum and turns window input into changes of its displayed range. Scroll
// messages, including those made from keys, either update the slot's range and invalidate the
// graph or, in overlay adjust mode, go to vurScrollOverlay. Mouse messages are offered to
// vurViewMouse before the normal handling. The scroll bars' enabled flags in vurViewState decide
// whether a key may scroll. A dragged graph gets a cursor that tells whether it can be overlaid on
// the active slot.
IMPLEMENT_DYNCREATE(CVurView, CView)

BEGIN_MESSAGE_MAP(CVurView, CView)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_ERASEBKGND()
ON_WM_HSCROLL()
ON_WM_VSCROLL()
ON_WM_KEYDOWN()
ON_WM_CONTEXTMENU()
ON_MESSAGE(WM_DRAGFEEDBACK, &CVurView::OnDragMessage)
ON_MESSAGE(WM_DRAGDROP, &CVurView::OnDragMessage)
ON_MESSAGE(WM_DRAGBEGIN, &CVurView::OnDragMessage)
ON_MESSAGE(WM_DRAGEND, &CVurView::OnDragMessage)
END_MESSAGE_MAP()

namespace spectra_view {

constexpr UINT kContextMenu = 4713;
constexpr WORD kOverlayCursor = 3000, kRefusedCursor = 3001;
constexpr DWORD kDragFlags = 40, kDragId = 8;

// Chosen once when a drag enters the view and returned on each later move over it, so the overlay
// check is not repeated for every move.
HCURSOR g_dropCursor = nullptr;

// The active slot when it holds a spectrum.
tagSPCSLOT* usedActiveSlot() {
    tagSPCSLOT* s = vurActiveSlot();
    return s && s->inUse ? s : nullptr;
}

HCURSOR moduleCursor(WORD id) { return ::LoadCursor(spectra::resources(), MAKEINTRESOURCE(id)); }

}  // namespace spectra_view

// One view lives as long as the module: its first initial update is the module's.
CVurView::CVurView() {
    spectra::module().view = this;
    // Starts from a fresh state before the window exists; OnInitialUpdate later reads
    // firstInitialUpdate from it.
    vurViewState() = ViewState{};
}

CVurView::~CVurView() {
    if (spectra::module().view == this) spectra::module().view = nullptr;
}

int CVurView::OnCreate(LPCREATESTRUCT cs) {
    if (CView::OnCreate(cs) == -1) return -1;
    static const DWORD accepted[] = {16};
    dragRegister(m_hWnd, spectra_view::kDragFlags, spectra_view::kDragId, accepted, 1, nullptr);
    return 0;
}

void CVurView::OnDestroy() {
    CView::OnDestroy();
    // The handle is still valid here, since MFC detaches it only at WM_NCDESTROY.
    dragUnregister(m_hWnd);
}

// Passes the message on to the window procedure, which fills the background with the class brush
// if there is one.
BOOL CVurView::OnEraseBkgnd(CDC*) { return BOOL(Default()); }

void CVurView::OnDraw(CDC* dc) {
    // The crosshair is ended before the graph is painted over it.
    vurEndCrosshair();
    RECT client{};
    GetClientRect(&client);
    vurDrawSpectrum(0, dc->m_hDC, &client, 0, 0, 1, 0, 0);
}

void CVurView::OnInitialUpdate() {
    CView::OnInitialUpdate();
    // A reference, so clearing it below marks the setup as done. Later initial updates run only
    // the base class part.
    DWORD& first = vurViewState().firstInitialUpdate;
    if (!first) return;
    first = 0;
    const tagSPCGRAPHFONTS fonts = vurDefaultGraphFonts();
    vurSetGraphFonts(&fonts, nullptr);
    for (int bar : {SB_HORZ, SB_VERT}) {
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        // SIF_DISABLENOSCROLL keeps the bars visible but disabled when there is nothing to scroll,
        // so the client area does not change size.
        info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
        info.nMin = 0;
        info.nMax = 100;
        info.nPage = 10;
        info.nPos = 0;
        ::SetScrollInfo(m_hWnd, bar, &info, TRUE);
        ::EnableScrollBar(m_hWnd, bar, ESB_DISABLE_BOTH);
    }
    // These flags must match the bars disabled above, because OnKeyDown checks them and not the
    // bars.
    vurViewState().horzScrollEnabled = vurViewState().vertScrollEnabled = 0;
    vurCheckViewCommands(nullptr);
    vurEnableViewCommands(false);
}

void CVurView::OnActivateView(BOOL activate, CView* activated, CView* deactivated) {
    vurEndCrosshair();
    if (activate) vurInvalidateGraph(16);
    CView::OnActivateView(activate, activated, deactivated);
}

void CVurView::OnHScroll(UINT code, UINT position, CScrollBar* bar) {
    tagSPCSLOT* s = spectra_view::usedActiveSlot();
    // In overlay adjust mode the same bar moves the overlay, and the displayed range stays as it
    // is.
    if (s && s->overlayEdit) {
        vurScrollOverlay(*s, SB_HORZ, code, static_cast<LONG>(position));
        return;
    }
    if (s) {
        // The item is refreshed once when the scrolling ends, not at every step of a drag.
        if (code == SB_ENDSCROLL) {
            vurRefreshItem(static_cast<WORD>(vurActiveIndex() + 1));
        } else {
            SCROLLINFO info{};
            info.cbSize = sizeof info;
            // The position in the message has only 16 bits, so the full thumb position is read
            // from the bar. Otherwise dragging past channel 65535 would wrap.
            info.fMask = SIF_TRACKPOS;
            ::GetScrollInfo(m_hWnd, SB_HORZ, &info);
            const LONG first = vurScrollFirstChannel(*s, code, info.nTrackPos);
            // A negative result means no move.
            if (first >= 0) {
                s->first = first;
                // The width stays the same while panning: with a count of 500, a first channel of
                // 200 gives a last channel of 699.
                s->last = first + static_cast<LONG>(s->count) - 1;
                ::SetScrollPos(m_hWnd, SB_HORZ, first, TRUE);
                // With a fixed y range only the x ticks are new. When y follows the view, the
                // newly shown channels may need another y range, so vurAutoScaleY takes over.
                if (!s->yFollowsView) {
                    vurCalcTicks(*s, 1);
                    vurInvalidateGraph(1);
                } else {
                    vurAutoScaleY(s);
                }
            }
        }
    }
    CView::OnHScroll(code, position, bar);
}

void CVurView::OnVScroll(UINT code, UINT position, CScrollBar* bar) {
    tagSPCSLOT* s = spectra_view::usedActiveSlot();
    if (s && s->overlayEdit) {
        vurScrollOverlay(*s, SB_VERT, code, static_cast<LONG>(position));
        return;
    }
    if (s) {
        if (code == SB_ENDSCROLL) {
            vurRefreshItem(static_cast<WORD>(vurActiveIndex() + 1));
        } else {
            const LONG p = vurScrollYPosition(*s, code, static_cast<LONG>(position));
            if (p >= 0) {
                ::SetScrollPos(m_hWnd, SB_VERT, p, TRUE);
                // Scroll bar positions grow downwards while yScroll grows upwards, so a position
                // of 250 is stored as 750.
                s->yScroll = 1000 - p;
                // Ticks and graph are renewed only if the pan reports a nonzero result.
                if (vurPanYRange(*s, s->yScroll)) {
                    vurCalcTicks(*s, 10);
                    vurInvalidateGraph(2);
                }
            }
        }
    }
    CView::OnVScroll(code, position, bar);
}

void CVurView::OnKeyDown(UINT key, UINT repeat, UINT flags) {
    vurEndCrosshair();
    // Keys call the scroll handlers directly with a null bar, as the window's own scroll bars do.
    // Without the flag checks they would scroll while the bars are disabled. The base class gets
    // every key afterwards.
    const ViewState& state = vurViewState();
    switch (key) {
    case VK_PRIOR:
        if (state.vertScrollEnabled) OnVScroll(SB_PAGEUP, 0, nullptr);
        break;
    case VK_NEXT:
        if (state.vertScrollEnabled) OnVScroll(SB_PAGEDOWN, 0, nullptr);
        break;
    case VK_UP:
        if (state.vertScrollEnabled) OnVScroll(SB_LINEUP, 0, nullptr);
        break;
    case VK_DOWN:
        if (state.vertScrollEnabled) OnVScroll(SB_LINEDOWN, 0, nullptr);
        break;
    case VK_LEFT:
        if (state.horzScrollEnabled) OnHScroll(SB_LINELEFT, 0, nullptr);
        break;
    case VK_RIGHT:
        if (state.horzScrollEnabled) OnHScroll(SB_LINERIGHT, 0, nullptr);
        break;
    default: break;
    }
    CView::OnKeyDown(key, repeat, flags);
}

void CVurView::OnContextMenu(CWnd*, CPoint point) {
    if (spectra_view::usedActiveSlot()) {
        // While a tool is busy the right click opens no menu.
        if (vurToolBusy()) return;
        CPoint client = point;
        // The tool gets client coordinates, but the menu below needs the screen point, so a copy
        // is converted.
        ScreenToClient(&client);
        vurToolMouse(WM_RBUTTONDOWN, 0, MAKELPARAM(client.x, client.y));
    }
    HOSATrackMenu(spectra_view::kContextMenu, nullptr, point.x, point.y, 0, 0, 0x4000);
}

LRESULT CVurView::OnDragMessage(WPARAM wParam, LPARAM) {
    // The message map sends four messages to this handler, and its parameters do not say which one
    // came. WM_DRAGBEGIN and WM_DRAGEND need no work and answer 0.
    const MSG* current = GetCurrentMessage();
    switch (current ? current->message : 0) {
    case WM_DRAGFEEDBACK:
        if (wParam == DRAG_FEEDBACK_ENTER) {
            const WORD dragged = tbGetItem(TBTYPE_GRAPH, TBROLE_DRAG);
            // Item numbers start at 1 and slot indexes at 0, so item 3 is checked as slot 2. A
            // number of 0 is refused before the subtraction could wrap the WORD.
            const bool fits = dragged >= 1 && vurCanOverlay(vurActiveIndex(), static_cast<WORD>(dragged - 1));
            spectra_view::g_dropCursor =
                spectra_view::moduleCursor(fits ? spectra_view::kOverlayCursor : spectra_view::kRefusedCursor);
            return 0;
        }
        if (wParam == DRAG_FEEDBACK_OVER) return reinterpret_cast<LRESULT>(spectra_view::g_dropCursor);
        return 0;
    // The drop is only acknowledged here: the window named in wParam receives WM_DRAGDONE with
    // this view's handle.
    case WM_DRAGDROP:
        ::SendMessage(reinterpret_cast<HWND>(wParam), WM_DRAGDONE, reinterpret_cast<WPARAM>(m_hWnd), 0);
        return 0;
    default: return 0;
    }
}

// Runs before the message map. A result of 0 from vurViewMouse means the mouse message is used up,
// and neither the handlers nor the base class see it; any other result lets it continue.
LRESULT CVurView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
        if (vurViewMouse(message, wParam, lParam) == 0) return 0;
        break;
    default: break;
    }
    return CView::WindowProc(message, wParam, lParam);
}

// Moves the current overlay of the slot along one axis. Nothing happens if no valid overlay is
// chosen, its entry names no slot or there is no view.
void vurScrollOverlay(tagSPCSLOT& slot, int bar, UINT code, LONG position) {
    const LONG entry = slot.currentOverlay;
    if (entry < 0 || entry >= SPC_OVERLAYS) return;
    tagSPCOVERLAY& o = slot.overlays[entry];
    const tagSPCSLOT* overlaid = o.slotIndex >= 0 ? vurSlot(static_cast<WORD>(o.slotIndex)) : nullptr;
    CView* view = spectra::module().view;
    if (!overlaid || !view) return;
    LONG next;
    if (bar == SB_HORZ) {
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_TRACKPOS;
        ::GetScrollInfo(view->m_hWnd, SB_HORZ, &info);
        next = vurOverlayStepX(o, *overlaid, code, info.nTrackPos);
        // A negative step result leaves the overlay, the scroll bar and the graph untouched.
        if (next < 0) return;
        vurMoveOverlayX(o, *overlaid, next);
    } else {
        next = vurOverlayStepY(o, *overlaid, code, position);
        if (next < 0) return;
        vurMoveOverlayY(o, *overlaid, next);
    }
    ::SetScrollPos(view->m_hWnd, bar, next, TRUE);
    vurInvalidateGraph(0);
}
