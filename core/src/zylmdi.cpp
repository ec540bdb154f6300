// The document window base: its place among the initial rectangles of its
// type, its restore rectangle and its size limits.
#include <afx/menu.h>
#include <zylutil/dragdrop.h>

#include "core_internal.h"
#include "documents_internal.h"
#include "zylmain/documents.h"
#include "zylmain/zylmdi.h"

using namespace zylmain;

// Opens a document window at the rectangle kept for its type and hands its last normal rectangle
// back when it is destroyed. PreCreateWindow marks the window as placed, and OnCreate relies on
// that mark to move the type's rectangle on. OnSize and OnMove keep m_rectRestore current through
// SaveRestoreRect, and OnDestroy reads it. The other handlers adjust activation, the size limits
// in full-screen mode and the cursor during a drag.
IMPLEMENT_DYNCREATE(CZylMDI, CMDIChildWnd)

BEGIN_MESSAGE_MAP(CZylMDI, CMDIChildWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_MOVE()
    ON_WM_NCACTIVATE()
    ON_WM_GETMINMAXINFO()
    ON_WM_SETCURSOR()
    ON_WM_INITMENUPOPUP()
    ON_WM_MENUSELECT()
END_MESSAGE_MAP()

CZylMDI* CZylMDI::m_pCmdMDI = nullptr;

namespace {

// Whether the window of the previous WM_NCACTIVATE was minimised.
bool g_lastActivationMinimised = false;

struct MinimisedWalk {
    // Separates "no windows at all" from "all minimised", since allMinimised starts out true.
    int windows = 0;
    bool allMinimised = true;
};

BOOL CALLBACK checkMinimised(HWND window, DWORD, LPARAM lParam) {
    auto* walk = reinterpret_cast<MinimisedWalk*>(lParam);
    ++walk->windows;
    // TRUE asks for the next window; one window that is not minimised settles the question.
    if (::IsIconic(window)) return TRUE;
    walk->allMinimised = false;
    return FALSE;
}

}  // namespace

CZylMDI::CZylMDI() = default;

CZylMDI::~CZylMDI() = default;

BOOL CZylMDI::PreCreateWindow(CREATESTRUCT& cs) {
    RECT stored;
    // Only a window without a position of its own is placed; coordinates given by the creator
    // stay. `stored` is used only after the call has succeeded in filling it.
    if (cs.x == CW_USEDEFAULT && cs.y == CW_USEDEFAULT && !(m_dwRectFlags & ZYLMDI_RECT_NOPLACE) &&
        docGetInitialRectScaled(docGetObjectType(this), &stored)) {
        cs.x = stored.left;
        cs.y = stored.top;
        cs.cx = stored.right - stored.left;
        cs.cy = stored.bottom - stored.top;
        m_dwRectFlags |= ZYLMDI_RECT_PLACED;
    }
    return CMDIChildWnd::PreCreateWindow(cs);
}

int CZylMDI::OnCreate(LPCREATESTRUCT cs) {
    if (CMDIChildWnd::OnCreate(cs) == -1) return -1;
    // The next window of this type must not open on top of this one.
    if (m_dwRectFlags & ZYLMDI_RECT_PLACED) docSetInitialRect(docGetObjectType(this), nullptr, nullptr, 0);
    return 0;
}

void CZylMDI::OnDestroy() {
    CRect restore;
    // An empty rectangle means no normal position was recorded, and then the type's stored one is
    // left alone.
    if (!(m_dwRectFlags & ZYLMDI_RECT_NOSTORE) && ReadRestoreRect(&restore))
        docSetInitialRect(docGetObjectType(this), &restore, nullptr, 0);
    CMDIChildWnd::OnDestroy();
}

void CZylMDI::OnSize(UINT type, int cx, int cy) {
    CMDIChildWnd::OnSize(type, cx, cy);
    SaveRestoreRect();
}

void CZylMDI::OnMove(int x, int y) {
    CMDIChildWnd::OnMove(x, y);
    SaveRestoreRect();
}

int CZylMDI::ReadRestoreRect(CRect* rect) {
    if (m_rectRestore.IsRectEmpty()) {
        rect->SetRectEmpty();
        return 0;
    }
    *rect = m_rectRestore;
    return 1;
}

int CZylMDI::SaveRestoreRect() {
    // A minimised or maximised window keeps the rectangle it had before, which is the one to
    // restore.
    if (IsIconic() || IsZoomed()) return 0;
    CRect window;
    // The rectangle comes in screen coordinates and is mapped as two points into the parent's.
    // With the parent's client area at (100, 80), a window at (150, 120) is kept at (50, 40).
    GetWindowRect(&window);
    ::MapWindowPoints(nullptr, ::GetParent(m_hWnd), reinterpret_cast<POINT*>(static_cast<RECT*>(&window)), 2);
    m_rectRestore = window;
    return 1;
}

BOOL CZylMDI::OnNcActivate(BOOL active) {
    // While every document window is minimised none of them shows as active.
    if (!g_lastActivationMinimised && IsIconic()) {
        MinimisedWalk walk;
        docEnum(checkMinimised, reinterpret_cast<LPARAM>(&walk), DOCTYPE_ANY, 0);
        if (walk.windows > 0 && walk.allMinimised) {
            // The flag is shared by the document windows. Setting it lets the next activation
            // message skip the walk and reach the base class.
            g_lastActivationMinimised = true;
            return FALSE;
        }
    }
    g_lastActivationMinimised = IsIconic() != FALSE;
    return CMDIChildWnd::OnNcActivate(active);
}

void CZylMDI::OnGetMinMaxInfo(MINMAXINFO* info) {
    CMDIChildWnd::OnGetMinMaxInfo(info);
    if (!fullScreenActive()) return;
    RECT screen = fullScreenRect();
    POINT size{screen.right - screen.left, screen.bottom - screen.top};
    // Both limits are raised, because the tracking size would otherwise still hold the window
    // below the full screen.
    info->ptMaxSize = size;
    info->ptMaxTrackSize = size;
}

BOOL CZylMDI::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
    // A drag shows its own cursor.
    if (dragIsGoingOn()) return TRUE;
    return CMDIChildWnd::OnSetCursor(wnd, hitTest, message);
}
