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
#include "zylgal/gallery.h"
#include "hosa/hooks.h"
#include "zylmain/bar_states.h"
#include "zylutil/profile.h"

namespace zylgal {

namespace {

constexpr UINT kBarId = 4711;
constexpr UINT kHostBarId = 4811;

class CGalleryBar : public CDialogBar {
public:
    CSize CalcDynamicLayout(int length, DWORD mode) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The tab container is no command control: idle updates leave it enabled.
    void OnUpdateCmdUI(CFrameWnd*, BOOL) override {}

    CSize docked{228, 600};
    CSize floating{228, 600};
    CSize minimum{230, 460};
    CSize maximum{0, 0};
    HWND container = nullptr;
};

struct ManagerState {
    CGalleryBar* bar = nullptr;
    HBRUSH brush = nullptr;
    COLORREF colour = 0;
    bool customColour = false;
    int itemCount = 0;
};
ManagerState g_manager;

CSize CGalleryBar::CalcDynamicLayout(int length, DWORD mode) {
    minimum = CSize(100, 200);
    if (mode & (LM_HORZDOCK | LM_VERTDOCK)) {
        if (mode & LM_STRETCH) return (mode & LM_HORZ) ? CSize(32767, docked.cy) : CSize(docked.cx, 32767);
        // Docked at a side, the bar fills its dock bar's height.
        if ((mode & LM_VERTDOCK) && m_pDockBar && ::IsWindow(m_pDockBar->m_hWnd)) {
            RECT dock;
            ::GetClientRect(m_pDockBar->m_hWnd, &dock);
            if (dock.bottom - dock.top > minimum.cy) docked.cy = dock.bottom - dock.top;
        }
        return CSize(std::max(docked.cx, minimum.cx), std::max(docked.cy, minimum.cy));
    }
    if (mode & LM_MRUWIDTH) return CSize(std::max<LONG>(floating.cx, 100), std::max<LONG>(floating.cy, 200));
    if (!(mode & LM_LENGTHY)) {
        floating.cx = std::max(100, std::min(length, static_cast<int>(maximum.cx)));
        return floating;
    }
    floating.cy = std::max(200, std::min(length, ::GetSystemMetrics(SM_CYSCREEN)));
    return floating;
}

LRESULT CGalleryBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SIZE:
        if (::IsWindow(container))
            ::SetWindowPos(container, nullptr, 0, 0, LOWORD(lParam), HIWORD(lParam), SWP_NOZORDER | SWP_SHOWWINDOW);
        break;
    case WM_DESTROY:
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
    g_manager.customColour = value != 0;
    g_manager.colour = g_manager.customColour ? static_cast<COLORREF>(value) : ::GetSysColor(COLOR_BTNFACE);
    g_manager.brush = ::CreateSolidBrush(g_manager.colour);
}

bool createBar(CFrameWnd* frame) {
    auto* bar = new CGalleryBar;
    frame->EnableDocking(CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM);
    const HINSTANCE previous = AfxGetResourceHandle();
    AfxSetResourceHandle(libraryInstance());
    const BOOL created = bar->Create(frame, 104, WS_CHILD | WS_VISIBLE | CBRS_LEFT | CBRS_SIZE_DYNAMIC, kBarId);
    AfxSetResourceHandle(previous);
    if (!created) {
        delete bar;
        return false;
    }
    bar->maximum = CSize(::GetSystemMetrics(SM_CXSCREEN) / 4, ::GetSystemMetrics(SM_CYSCREEN));
    bar->docked = CSize(std::max<LONG>(bar->docked.cx, 230), std::max<LONG>(bar->docked.cy, 460));
    bar->floating = bar->docked;
    RECT client;
    ::GetClientRect(bar->m_hWnd, &client);
    bar->container = createTabContainer(bar->m_hWnd, client, g_manager.itemCount);
    g_manager.bar = bar;
    refreshBarCaption();
    bar->EnableDocking(CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT);
    frame->EnableDocking(CBRS_ALIGN_ANY);
    if (CControlBar* host = frame->GetControlBar(kHostBarId)) {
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

COLORREF backgroundColour() { return g_manager.brush ? g_manager.colour : ::GetSysColor(COLOR_BTNFACE); }

void refreshBarCaption() {
    if (g_manager.bar && ::IsWindow(g_manager.bar->m_hWnd))
        ::SetWindowText(g_manager.bar->m_hWnd, localString(0).c_str());
}

SIZE dockedSize() { return g_manager.bar ? SIZE{g_manager.bar->docked.cx, g_manager.bar->docked.cy} : SIZE{0, 0}; }

// Keeps the bar's width and height in the bar-state files.
LRESULT CALLBACK onBarState(LPARAM argument) {
    auto* record = reinterpret_cast<tagMHBARSTATE*>(argument);
    CGalleryBar* bar = g_manager.bar;
    if (record && bar && record->nBarID == kBarId && record->pszProfile && record->pszSection && !record->bToolBar) {
        const std::string width = plainString(kKeyToolBarWidth), height = plainString(kKeyToolBarHeight);
        if (record->bSave) {
            if (::IsWindow(bar->m_hWnd)) {
                RECT r;
                ::GetWindowRect(bar->m_hWnd, &r);
                appWriteProfileInt(record->pszSection, width.c_str(), r.right - r.left, record->pszProfile, nullptr);
                appWriteProfileInt(record->pszSection, height.c_str(), bar->floating.cy, record->pszProfile, nullptr);
            }
        } else {
            int w = appGetProfileInt(record->pszSection, width.c_str(), bar->docked.cx, record->pszProfile, nullptr);
            const int h = appGetProfileInt(record->pszSection, height.c_str(), bar->docked.cy, record->pszProfile, nullptr);
            if (w <= 230) w = 230;
            bar->docked = CSize(w, h);
            bar->floating = bar->docked;
            if (record->pNewInfo && record->pNewInfo->m_uMRUDockID != AFX_IDW_DOCKBAR_LEFT &&
                record->pNewInfo->m_uMRUDockID != AFX_IDW_DOCKBAR_RIGHT)
                record->pNewInfo->m_uMRUDockID = AFX_IDW_DOCKBAR_LEFT;
        }
    }
    return menuCallNextHook(barStateHook(), argument);
}

}  // namespace zylgal

extern "C" BOOL tbgInitGalleryDLL(int bufferCount, int, int) {
    if (zylgal::g_manager.bar) return FALSE;
    zylgal::readColours();
    zylgal::g_manager.itemCount = bufferCount > 1 ? bufferCount - 1 : 0;
    CWnd* main = AfxGetMainWnd();
    auto* frame = dynamic_cast<CFrameWnd*>(main);
    if (!frame || !zylgal::createBar(frame)) return FALSE;
    const BOOL joined = zylgal::joinHostEvents();
    return zylgal::registerWithHost() && joined;
}

extern "C" BOOL tbgExitGalleryDLL(void) {
    zylgal::leaveHostEvents();
    if (zylgal::CGalleryBar* bar = zylgal::g_manager.bar) {
        if (::IsWindow(bar->m_hWnd)) bar->DestroyWindow();
        delete bar;
    }
    zylgal::g_manager.bar = nullptr;
    const BOOL deleted = zylgal::g_manager.brush ? ::DeleteObject(zylgal::g_manager.brush) : FALSE;
    zylgal::g_manager.brush = nullptr;
    return deleted;
}

extern "C" HWND tbgNewGalleryDoc(void) {
    return zylgal::g_manager.bar && ::IsWindow(zylgal::g_manager.bar->m_hWnd) ? zylgal::g_manager.bar->m_hWnd : nullptr;
}
