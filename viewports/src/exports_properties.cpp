// The property interfaces: window properties (index 0), viewport
// properties (index 1 .. count, -1 the focused one) and long properties.
#include "mvp_internal.h"

#include <afx/frame.h>

#include <cstring>

namespace mvp {

namespace {

// An id without a case answers -1, the same value mvpGetProperty uses for a missing viewport.
LONG_PTR windowProperty(const CMvpView* view, int id) {
    switch (id) {
    case MVP_PROP_COUNT: return view->m_count;
    case MVP_PROP_GRIDCODE: return view->m_gridCode;
    // While m_focus is -1 the focus is kept in m_dualFocus, so callers get that index instead of
    // -1.
    case MVP_PROP_FOCUS: return view->m_focus == -1 ? view->m_dualFocus : view->m_focus;
    case MVP_PROP_COLUMNS: return view->m_columns;
    case MVP_PROP_ROWS: return view->m_rows;
    case MVP_PROP_USER1: return view->m_user7;
    case MVP_PROP_USER2: return view->m_user8;
    case MVP_PROP_DUALSCREEN: return view->m_dualScreen;
    case MVP_PROP_TOOLBAR: return view->m_toolbar;
    // The size limit belongs to the frame window, not the view, so it needs its own null check and
    // reads as 0 without a window.
    case MVP_PROP_SIZELIMIT: return state().currentWindow ? LONG_PTR(state().currentWindow->m_sizeLimit) : 0;
    case MVP_PROP_REPAINT: return view->m_repaintOnRealise;
    case MVP_PROP_FRAMEEXTRAX: return view->m_frameExtraX;
    case MVP_PROP_FRAMEEXTRAY: return view->m_frameExtraY;
    case MVP_PROP_BITMAPS: return view->m_bitmaps;
    case MVP_PROP_RELEASEDELAY: return view->m_releaseDelay;
    case MVP_PROP_STRETCHMODE: return view->m_stretchMode;
    default: return -1;
    }
}

// The grid's own numbers change only through the grid and focus functions:
// a count or size set directly would let loops reach viewports that do not
// exist. The focus takes -1 or an existing viewport, dual-screen mode 0 or 1.
void setWindowProperty(CMvpView* view, int id, LONG_PTR value) {
    switch (id) {
    case MVP_PROP_FOCUS:
        // This only stores the number; it does not go through ChangeFocus as mvpSetActiveViewport
        // does.
        if (value == -1 || (value >= 1 && value <= view->m_count)) view->m_focus = int(value);
        break;
    case MVP_PROP_DUALSCREEN:
        if (value == 0 || value == 1) view->m_dualScreen = int(value);
        break;
    case MVP_PROP_USER1: view->m_user7 = LONG(value); break;
    case MVP_PROP_USER2: view->m_user8 = LONG(value); break;
    case MVP_PROP_TOOLBAR: view->m_toolbar = int(value); break;
    case MVP_PROP_SIZELIMIT:
        if (state().currentWindow) state().currentWindow->m_sizeLimit = DWORD(value);
        break;
    case MVP_PROP_REPAINT: view->m_repaintOnRealise = LONG(value); break;
    case MVP_PROP_RELEASEDELAY: view->m_releaseDelay = LONG(value); break;
    case MVP_PROP_STRETCHMODE: view->m_stretchMode = LONG(value); break;
    // Properties that can be read but not written, such as the count, grid code, columns, rows and
    // bitmap state, end here and are silently ignored.
    default: break;
    }
}

}  // namespace

}  // namespace mvp

// Ids up to 50 belong to the window and higher ones to viewports. A mismatch answers -1: index 0
// with id 51, or index 2 with id 50. Without a view the answer is 0, so 0 alone does not prove
// that a property was read.
extern "C" LONG_PTR mvpGetProperty(int index, int id) {
    CMvpView* view = mvp::view();
    if (view == nullptr) return 0;
    if (index == 0) return id <= 50 ? mvp::windowProperty(view, id) : -1;
    if (id <= 50) return -1;
    int resolved = view->resolve(index);
    // The sync flag lives in the table entry, not in the viewport object, so it is handled before
    // the viewport is looked up. Resolved indices start at 1 and the table at 0: viewport 3 is
    // m_table[2].
    if (id == MVP_PROP_SYNC) return resolved ? LONG_PTR(view->m_table[resolved - 1].sync) : -1;
    CMvpViewport* v = view->viewport(resolved);
    return v ? v->GetProperty(id) : -1;
}

// For window properties and the sync flag the value is handed back even when it was refused or had
// no target, so the result does not confirm the change. Read the property again to be sure.
extern "C" LONG_PTR mvpSetProperty(int index, int id, LONG_PTR value) {
    CMvpView* view = mvp::view();
    if (view == nullptr) return 0;
    if (index == 0) {
        if (id <= 50) mvp::setWindowProperty(view, id, value);
        return value;
    }
    int resolved = view->resolve(index, false);
    if (id == MVP_PROP_SYNC) {
        if (resolved) view->m_table[resolved - 1].sync = DWORD(value);
        return value;
    }
    CMvpViewport* v = view->viewport(resolved);
    // With no viewport, ids from MVP_PROP_LINK to MVP_PROP_DDB report -1; other ids return the
    // value unchanged.
    if (v == nullptr) return id >= MVP_PROP_LINK && id <= MVP_PROP_DDB ? -1 : value;
    return v->SetProperty(id, value);
}

// The type behind out depends on the id: two LONGs for the restore values, a RECT for the frame
// and view rectangles. The index matters only for the ids passed on to a viewport.
extern "C" BOOL mvpGetPropertyLong(int index, int id, void* out) {
    CMvpView* view = mvp::view();
    CMvpWnd* window = mvp::state().currentWindow;
    if (view == nullptr || window == nullptr || out == nullptr) return FALSE;
    switch (id) {
    case MVP_LPROP_RESTOREPOS:
    case MVP_LPROP_RESTORESIZE: {
        CRect rect;
        if (!window->ReadRestoreRect(&rect)) return FALSE;
        auto* pair = static_cast<LONG*>(out);
        // A restore rectangle from (10, 20) to (410, 320) gives 10 and 20 as the position, 400 and
        // 300 as the size.
        pair[0] = id == MVP_LPROP_RESTOREPOS ? rect.left : rect.Width();
        pair[1] = id == MVP_LPROP_RESTOREPOS ? rect.top : rect.Height();
        return TRUE;
    }
    case MVP_LPROP_FRAMERECT: {
        RECT rect;
        // GetWindowRect answers in screen coordinates. The mapping below treats the RECT as two
        // points and moves both into the client area of the window's parent.
        window->GetWindowRect(&rect);
        ::MapWindowPoints(nullptr, ::GetParent(window->m_hWnd), reinterpret_cast<POINT*>(&rect), 2);
        *static_cast<RECT*>(out) = rect;
        return TRUE;
    }
    case MVP_LPROP_VIEWRECT: view->GetClientRect(static_cast<RECT*>(out)); return TRUE;
    case MVP_LPROP_OBJECT:
    case MVP_LPROP_ZOOM:
    case MVP_LPROP_SCALE:
    case MVP_LPROP_STRETCH:
    case MVP_LPROP_RECORD:
    case MVP_LPROP_IMAGERECT:
    case MVP_LPROP_VISIBLERECT: {
        CMvpViewport* v = view->viewport(view->resolve(index));
        // A missing viewport answers TRUE and leaves out untouched, so callers must initialise
        // their variable first, as mvpGetViewport does.
        return v ? v->GetPropertyLong(id, out) : TRUE;
    }
    default: return FALSE;
    }
}

extern "C" BOOL mvpSetPropertyLong(int index, int id, void* in) {
    CMvpView* view = mvp::view();
    CMvpWnd* window = mvp::state().currentWindow;
    if (view == nullptr || window == nullptr || in == nullptr) return FALSE;
    if (id == MVP_LPROP_ZOOM) {
        CMvpViewport* v = view->viewport(view->resolve(index, false));
        return v ? v->SetZoom(*static_cast<double*>(in)) : FALSE;
    }
    if (id != MVP_LPROP_FRAMERECT) return FALSE;
    // A minimised or maximised window keeps its size; the request is dropped but still answered
    // with TRUE.
    if (window->IsIconic() || window->IsZoomed()) return TRUE;
    auto* rect = static_cast<RECT*>(in);
    // The caller's rectangle is corrected in place. Left -20 and right 300 become 0 and 300, a
    // width of 300; left 500 and right 200 give no positive width, so right becomes 500 + 400 =
    // 900. Only the size is applied, because SWP_NOMOVE keeps the position.
    if (rect->left < 1) rect->left = 0;
    if (rect->right < 1) rect->right = 0;
    if (rect->right - rect->left < 1) rect->right = rect->left + 400;
    if (rect->bottom - rect->top < 1) rect->bottom = rect->top + 300;
    window->SetWindowPos(nullptr, 0, 0, rect->right - rect->left, rect->bottom - rect->top,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_SHOWWINDOW);
    return TRUE;
}
