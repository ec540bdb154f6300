/*
 * Creates the docking bar around the manager's tab container, answers the frame's questions about
 * its size, and saves and restores that size with the bar states. tbgInitGalleryDLL reads the
 * colours, builds the bar and then joins the host's events; tbgExitGalleryDLL takes these down in
 * the reverse order. Everything works on the one g_manager, and the functions for other code fall
 * back to system colours or empty answers while it has no brush or bar. A docked bar's size is
 * partly computed: fillRow() stretches it over the room left in its row.
 */
#include "gallery_bar.h"

#include <cstdio>
#include <cstdlib>

#include <afx/bar_styles.h>
#include <afx/bars.h>
#include <afx/frame.h>
#include <afx/module_state.h>
#include <afx/winapp.h>

#include "local_strings.h"
#include "zylgal/profile_values.h"
#include "registration.h"
#include "role_column.h"
#include "tab_window.h"
#include "draw_resources.h"
#include "zylgal/gallery.h"
#include "hosa/hooks.h"
#include "zylmain/bar_states.h"
#include "zylutil/profile.h"

namespace zylgal {

namespace {

// onBarState() knows the bar's own records by this id.
constexpr UINT kBarId = 4711;
// When the frame has a bar with this id, createBar() docks the new bar at its place.
constexpr UINT kHostBarId = 4811;

class CGalleryBar : public CDialogBar {
public:
    CSize CalcDynamicLayout(int length, DWORD mode) override;
    CSize fillRow(DWORD mode);
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The tab container is no command control: idle updates leave it enabled.
    void OnUpdateCmdUI(CFrameWnd*, BOOL) override {}

    // Both sizes are working values: the layout methods write their answers back into them, and
    // resizeBar() and a restored bar state set them together.
    CSize docked{228, 600};
    CSize floating{228, 600};
    // Holds only until the first CalcDynamicLayout() call, which sets 100 by 200.
    CSize minimum{230, 460};
    // Set in createBar() once the window exists; its width limits how wide the floating bar can be
    // made.
    CSize maximum{0, 0};
    HWND container = nullptr;
};

// A non-null brush marks that the colours have been read; a non-null bar marks that the manager
// runs.
struct ManagerState {
    CGalleryBar* bar = nullptr;
    HBRUSH brush = nullptr;
    COLORREF colour = 0;
    bool customColour = false;
    int itemCount = 0;
};
ManagerState g_manager;

// The order of the tests matters: docked modes are answered first, then the last floating size,
// and only then is `length` looked at, as a width or, with LM_LENGTHY, as a height.
CSize CGalleryBar::CalcDynamicLayout(int length, DWORD mode) {
    minimum = CSize(100, 200);
    if (mode & (LM_HORZDOCK | LM_VERTDOCK)) {
        // A stretched bar asks for 32767 along its row, which stands for as much as there is, and
        // keeps its docked size across it.
        if (mode & LM_STRETCH) return (mode & LM_HORZ) ? CSize(32767, docked.cy) : CSize(docked.cx, 32767);
        return fillRow(mode);
    }
    if (mode & LM_MRUWIDTH) return CSize(std::max<LONG>(floating.cx, 100), std::max<LONG>(floating.cy, 200));
    if (!(mode & LM_LENGTHY)) {
        // On a screen 1920 wide maximum.cx is 480: a wished width of 600 gives 480, one of 50
        // gives 100.
        floating.cx = std::max(100, std::min(length, static_cast<int>(maximum.cx)));
        return floating;
    }
    floating.cy = std::max(200, std::min(length, ::GetSystemMetrics(SM_CYSCREEN)));
    return floating;
}

// Docked, the bar takes what the other bars of its row leave of the dock
// bar: its height docked at a side, its width docked at the top or bottom.
// Asking the other bars may lead back here; the flag stops that.
CSize CGalleryBar::fillRow(DWORD mode) {
    static bool running = false;
    CDockBar* dock = m_pDockBar;
    const bool vertical = (mode & LM_VERTDOCK) != 0;
    // Without a dock bar, while hidden, or when asked again from within its own computation, the
    // bar answers the last size unchanged.
    if (!dock || !m_pDockSite || !::IsWindowVisible(m_hWnd) || running) return docked;
    const int index = dock->FindBar(this);
    // The mode may ask about a direction the bar is not docked in; filling the row would then mix
    // up height and width.
    if (index < 0 || (IsHorz() != 0) == vertical) return docked;
    running = true;
    CSize others(0, 0);
    auto add = [&](int i) {
        auto* bar = static_cast<CControlBar*>(dock->m_arrBars[i]);
        // An entry can be a placeholder for a bar and not a pointer to one, so it has to be ruled
        // out before the window handle is read.
        if (!bar || CDockBar::IsPlaceholder(bar) || bar == this || !::IsWindowVisible(bar->m_hWnd)) return;
        const CSize size = bar->CalcDynamicLayout(-1, mode);
        others.cx += size.cx;
        others.cy += size.cy;
    };
    // Null entries in the dock bar's array separate its rows. Walking from the bar's own place to
    // the nearest null on both sides adds up its own row only.
    for (int i = index - 1; i >= 0 && dock->m_arrBars[i]; --i) add(i);
    for (int i = index + 1; i < dock->m_arrBars.GetSize() && dock->m_arrBars[i]; ++i) add(i);
    RECT area;
    ::GetWindowRect(dock->m_hWnd, &area);
    // With a dock bar 700 high and another bar of 200 in the row, 500 are free and the docked
    // height becomes 504. The sum across the row is computed too but not used.
    const int freeHeight = (area.bottom - area.top) - others.cy, freeWidth = (area.right - area.left) - others.cx;
    const CSize before = docked;
    if (vertical)
        docked.cy = freeHeight + 4;
    else
        docked.cx = std::max<LONG>(freeWidth + 4, minimum.cx);
    docked.cx = std::max(docked.cx, minimum.cx);
    docked.cy = std::max(docked.cy, minimum.cy);
    // Another layout only for a new size: a layout that asks again would
    // otherwise lay the frame out at every idle time.
    if (docked != before) m_pDockSite->DelayRecalcLayout();
    // No return may come between setting and clearing the flag, or the bar would answer its old
    // size from then on.
    running = false;
    return docked;
}

LRESULT CGalleryBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SIZE:
        // Sizes can arrive before createBar() has made the container, hence the test.
        if (::IsWindow(container))
            ::SetWindowPos(container, nullptr, 0, 0, LOWORD(lParam), HIWORD(lParam), SWP_NOZORDER | SWP_SHOWWINDOW);
        break;
    case WM_DESTROY:
        // The container goes while its parent still exists, and the cleared handle keeps later
        // messages away from it.
        if (::IsWindow(container)) ::DestroyWindow(container);
        container = nullptr;
        break;
    default: break;
    }
    return CDialogBar::WindowProc(message, wParam, lParam);
}

void readColours() {
    const std::string section = plainString(kSectionImageManager);
    changeStatus() = appGetProfileInt(section.c_str(), plainString(kKeyChangeStatus).c_str(), 0, 3) != 0;
    char text[20] = "";
    appGetProfileString(section.c_str(), plainString(kKeyBkColor).c_str(), "", text, sizeof(text), 3);
    const COLORREF value = parseColour(text);
    // A value of 0 counts as no colour set, and the 3D face colour is taken.
    g_manager.customColour = value != 0;
    g_manager.colour = g_manager.customColour ? static_cast<COLORREF>(value) : ::GetSysColor(COLOR_BTNFACE);
    // The manager owns this brush until tbgExitGalleryDLL() deletes it.
    g_manager.brush = ::CreateSolidBrush(g_manager.colour);
}

bool createBar(CFrameWnd* frame) {
    auto* bar = new CGalleryBar;
    frame->EnableDocking(CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM);
    const HINSTANCE previous = AfxGetResourceHandle();
    // The dialog template is in the library's resources, and MFC looks for templates through this
    // handle. It is put back before the result is tested, so a failure does not leave it changed.
    AfxSetResourceHandle(libraryInstance());
    const BOOL created = bar->Create(frame, 104, WS_CHILD | WS_VISIBLE | CBRS_LEFT | CBRS_SIZE_DYNAMIC, kBarId);
    AfxSetResourceHandle(previous);
    if (!created) {
        // Nothing else refers to the bar yet, so it is freed here.
        delete bar;
        return false;
    }
    bar->maximum = CSize(::GetSystemMetrics(SM_CXSCREEN) / 4, ::GetSystemMetrics(SM_CYSCREEN));
    // Raises the starting width of 228 to 230; the height of 600 already exceeds 460.
    bar->docked = CSize(std::max<LONG>(bar->docked.cx, 230), std::max<LONG>(bar->docked.cy, 460));
    bar->floating = bar->docked;
    RECT client;
    ::GetClientRect(bar->m_hWnd, &client);
    bar->container = createTabContainer(bar->m_hWnd, client, g_manager.itemCount);
    // Has to come before refreshBarCaption(), which finds the bar through g_manager.
    g_manager.bar = bar;
    refreshBarCaption();
    bar->EnableDocking(CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT);
    frame->EnableDocking(CBRS_ALIGN_ANY);
    if (CControlBar* host = frame->GetControlBar(kHostBarId)) {
        // The layout is brought up to date first, so that the host bar's rectangle read below is
        // its real place. The new bar is docked at that corner with its own size.
        frame->RecalcLayout();
        RECT r;
        ::GetWindowRect(host->m_hWnd, &r);
        r.right = r.left + bar->docked.cx;
        r.bottom = r.top + bar->docked.cy;
        frame->DockControlBar(bar, AFX_IDW_DOCKBAR_LEFT, &r);
    } else {
        frame->DockControlBar(bar, AFX_IDW_DOCKBAR_LEFT);
    }
    return true;
}

}  // namespace

// Tests the brush and not the colour, so that colour and brush always come from the same source.
COLORREF backgroundColour() { return g_manager.brush ? g_manager.colour : ::GetSysColor(COLOR_BTNFACE); }

// The caller must not delete the brush: it is either the manager's own or a system brush.
HBRUSH backgroundBrush() { return g_manager.brush ? g_manager.brush : ::GetSysColorBrush(COLOR_BTNFACE); }

void refreshBarCaption() {
    if (g_manager.bar && ::IsWindow(g_manager.bar->m_hWnd))
        ::SetWindowText(g_manager.bar->m_hWnd, localString(0).c_str());
}

SIZE dockedSize() { return g_manager.bar ? SIZE{g_manager.bar->docked.cx, g_manager.bar->docked.cy} : SIZE{0, 0}; }

void resizeBar(int width, int height) {
    CGalleryBar* bar = g_manager.bar;
    if (!bar || !::IsWindow(bar->m_hWnd)) return;
    // Only the width is raised to the minimum; the height is taken as given, and a docked layout
    // may compute it anew.
    bar->docked = CSize(std::max<LONG>(width, bar->minimum.cx), height);
    bar->floating = bar->docked;
    if (bar->IsFloating()) {
        if (CWnd* frame = bar->GetParentFrame()) {
            RECT outer, inner;
            ::GetWindowRect(frame->m_hWnd, &outer);
            ::GetWindowRect(bar->m_hWnd, &inner);
            // The frame adds its borders and caption to the bar. With a frame 246 wide around a
            // bar of 230, the extra is 16, and a new width of 300 makes the frame 316.
            const int extraWidth = (outer.right - outer.left) - (inner.right - inner.left);
            const int extraHeight = (outer.bottom - outer.top) - (inner.bottom - inner.top);
            ::SetWindowPos(frame->m_hWnd, nullptr, 0, 0, bar->floating.cx + extraWidth, bar->floating.cy + extraHeight,
                           SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
    } else if (bar->m_pDockSite) {
        // The layout asks CalcDynamicLayout() again, which starts from the docked size just set.
        bar->m_pDockSite->RecalcLayout();
    }
}

// Keeps the bar's width and height in the bar-state files.
LRESULT CALLBACK onBarState(LPARAM argument) {
    auto* record = reinterpret_cast<tagMHBARSTATE*>(argument);
    CGalleryBar* bar = g_manager.bar;
    // The record names the bar it is about; those of other bars are only passed on.
    if (record && bar && record->nBarID == kBarId && record->pszProfile && record->pszSection && !record->bToolBar) {
        const std::string width = plainString(kKeyToolBarWidth), height = plainString(kKeyToolBarHeight);
        if (record->bSave) {
            if (::IsWindow(bar->m_hWnd)) {
                RECT r;
                ::GetWindowRect(bar->m_hWnd, &r);
                // The width is the window's real one, but the height is the floating one: at a
                // side, the window's height is merely what fillRow() made of the row.
                appWriteProfileInt(record->pszSection, width.c_str(), r.right - r.left, record->pszProfile, nullptr);
                appWriteProfileInt(record->pszSection, height.c_str(), bar->floating.cy, record->pszProfile, nullptr);
            }
        } else {
            // The present size is the default, so a file without these keys changes nothing except
            // a width below 230.
            int w = appGetProfileInt(record->pszSection, width.c_str(), bar->docked.cx, record->pszProfile, nullptr);
            const int h = appGetProfileInt(record->pszSection, height.c_str(), bar->docked.cy, record->pszProfile, nullptr);
            if (w <= 230) w = 230;
            bar->docked = CSize(w, h);
            bar->floating = bar->docked;
            // createBar() lets the bar dock only at the left and right, so a remembered place at
            // another side is turned into the left one.
            if (record->pNewInfo && record->pNewInfo->m_uMRUDockID != AFX_IDW_DOCKBAR_LEFT &&
                record->pNewInfo->m_uMRUDockID != AFX_IDW_DOCKBAR_RIGHT)
                record->pNewInfo->m_uMRUDockID = AFX_IDW_DOCKBAR_LEFT;
        }
    }
    // Reached on all paths, so that the other hooks of the chain see the record as well.
    return menuCallNextHook(barStateHook(), argument);
}

}  // namespace zylgal

extern "C" BOOL tbgInitGalleryDLL(int bufferCount, int, int) {
    // A second start is refused while the bar exists.
    if (zylgal::g_manager.bar) return FALSE;
    zylgal::readColours();
    // One buffer is not shown as an item: 10 buffers give 9 items, and 1 or 0 give none.
    zylgal::g_manager.itemCount = bufferCount > 1 ? bufferCount - 1 : 0;
    CWnd* main = AfxGetMainWnd();
    // The bar can dock only in a frame window; a main window that is missing or of another class
    // gives null and ends the start.
    auto* frame = dynamic_cast<CFrameWnd*>(main);
    if (!frame || !zylgal::createBar(frame)) return FALSE;
    const BOOL joined = zylgal::joinHostEvents();
    // Registration runs even when joining the events failed, and TRUE needs both. The bar stays in
    // either case.
    return zylgal::registerWithHost() && joined;
}

extern "C" BOOL tbgExitGalleryDLL(void) {
    // The events are left first, so that the bar is destroyed only after that.
    zylgal::leaveHostEvents();
    if (zylgal::CGalleryBar* bar = zylgal::g_manager.bar) {
        // Destroying the window also destroys the container, through WM_DESTROY; the object itself
        // is deleted separately.
        if (::IsWindow(bar->m_hWnd)) bar->DestroyWindow();
        delete bar;
    }
    zylgal::g_manager.bar = nullptr;
    zylgal::releaseDrawResources();
    // The answer tells whether there was a brush to delete, so ending without a start gives FALSE.
    const BOOL deleted = zylgal::g_manager.brush ? ::DeleteObject(zylgal::g_manager.brush) : FALSE;
    zylgal::g_manager.brush = nullptr;
    return deleted;
}

extern "C" HWND tbgNewGalleryDoc(void) {
    return zylgal::g_manager.bar && ::IsWindow(zylgal::g_manager.bar->m_hWnd) ? zylgal::g_manager.bar->m_hWnd : nullptr;
}

namespace zylgal {

namespace {

constexpr DWORD kPosLeft = 1, kPosRight = 2, kPosFloating = 4, kPosVisible = 8;

// Place and visibility are separate bits: docked left and visible is 9, the same bar hidden is 1.
// Without a bar window the answer is 0, and a bar docked at neither side has no place bit.
DWORD barPosition(CGalleryBar* bar) {
    if (!bar || !::IsWindow(bar->m_hWnd)) return 0;
    DWORD flags = bar->IsVisible() ? kPosVisible : 0;
    if (bar->IsFloating())
        flags |= kPosFloating;
    else if (bar->m_pDockBar && ::GetDlgCtrlID(bar->m_pDockBar->m_hWnd) == AFX_IDW_DOCKBAR_LEFT)
        flags |= kPosLeft;
    else if (bar->m_pDockBar && ::GetDlgCtrlID(bar->m_pDockBar->m_hWnd) == AFX_IDW_DOCKBAR_RIGHT)
        flags |= kPosRight;
    return flags;
}

}  // namespace

}  // namespace zylgal

extern "C" DWORD tbGetPos(int) { return zylgal::barPosition(zylgal::g_manager.bar); }

// Showing and hiding go through the application core, which keeps the
// bar's wanted visibility; a bar that moves is hidden while it moves.
extern "C" DWORD tbSetPos(int, DWORD flags) {
    zylgal::CGalleryBar* bar = zylgal::g_manager.bar;
    const DWORD previous = zylgal::barPosition(bar);
    // Nothing is done for a bar without a known position or for one that already has the wanted
    // one.
    if (!bar || previous == 0 || previous == flags) return previous;
    CFrameWnd* frame = bar->m_pDockSite;
    if (!frame) return previous;
    // The exclusive or keeps the bits that differ. From 9 to 1 only the visible bit 8 is left, so
    // the bar is hidden without being docked anew.
    if ((previous ^ flags) == zylgal::kPosVisible) {
        barShow(bar->m_hWnd, (flags & zylgal::kPosVisible) != 0);
        return previous;
    }
    if (previous & zylgal::kPosVisible) barShow(bar->m_hWnd, FALSE);
    if (flags & zylgal::kPosLeft)
        frame->DockControlBar(bar, AFX_IDW_DOCKBAR_LEFT);
    else if (flags & zylgal::kPosRight)
        frame->DockControlBar(bar, AFX_IDW_DOCKBAR_RIGHT);
    else if (flags & zylgal::kPosFloating) {
        CPoint at = bar->m_ptMRUFloatPos;
        // MFC keeps this value while the bar has never floated; the bar then floats where it
        // stands now.
        if (at.x == LONG(0x80000000)) {
            RECT r;
            ::GetWindowRect(bar->m_hWnd, &r);
            at = CPoint(r.left, r.top);
        }
        frame->FloatControlBar(bar, at);
    }
    // Without the visible bit the bar stays hidden at its new place. The answer is the position
    // before the call.
    if (flags & zylgal::kPosVisible) barShow(bar->m_hWnd, TRUE);
    return previous;
}
