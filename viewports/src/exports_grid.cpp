// The grid, focus and link functions.
#include "mvp_internal.h"

#include <kpx/buffers.h>
#include <kpx/views.h>
#include <zylpal/palette.h>

namespace mvp {

namespace {

void redrawAll(CMvpView* view) {
    for (int i = 1; i <= view->m_count; ++i) view->UpdateTitle(i);
}

}  // namespace

}  // namespace mvp

// The menu window is cleared before the range check, so a refused size clears it too. Up to 5
// columns and 9 rows are accepted, which keeps the rows within one decimal digit of the grid code:
// 3 columns and 2 rows become 3 * 10 + 2 = 32.
extern "C" BOOL mvpSetGrid(int columns, int rows) {
    CMvpView* view = mvp::view();
    if (view == nullptr) return 0;
    mvpClearMenuWnd();
    if (columns < 1 || columns > 5 || rows < 1 || rows > 9) return 0;
    // The palette type is set before the grid changes: a single cell takes the full type, any
    // larger grid the tile type.
    palRealizePaletteEx(view, columns == 1 && rows == 1 ? PAL_TYPE_FULL : PAL_TYPE_TILE, FALSE);
    const int changed = view->ChangeGrid(columns * 10 + rows);
    mvp::setToggleViewButton();
    return changed;
}

// The answer is what singleMode says, not success. Without a view it is FALSE and the outputs stay
// untouched; either pointer may be null.
extern "C" BOOL mvpGetGrid(DWORD* columns, DWORD* rows) {
    CMvpView* view = mvp::view();
    if (view == nullptr) return FALSE;
    if (columns) *columns = DWORD(view->m_columns);
    if (rows) *rows = DWORD(view->m_rows);
    return view->singleMode();
}

extern "C" BOOL mvpIsSingleMode(void) {
    CMvpView* view = mvp::view();
    return view != nullptr && view->singleMode();
}

// Index 0 addresses the window itself. In a window whose m_focus is -1 this yields m_dualFocus,
// and without a view 0.
extern "C" int mvpGetFocusIndex(void) { return int(mvpGetProperty(0, MVP_PROP_FOCUS)); }

// Unlike mvpSetActiveViewport, this also forgets the menu window before the focus moves.
extern "C" BOOL mvpSetFocusIndex(int index) {
    mvpClearMenuWnd();
    return mvpSetActiveViewport(index);
}

extern "C" BOOL mvpSetActiveViewport(int index) {
    CMvpView* view = mvp::view();
    return view ? view->ChangeFocus(index) : 0;
}

// Here x counts along m_rows and y along m_columns, both from 1. With 2 rows and 3 columns, x = 1
// and y = 3 give (3 - 1) * 2 + 1 = 5. A position outside the grid gives 0, which is no viewport
// index, and the XY functions pass that 0 on to their index counterparts.
extern "C" int mvpGetIndexFromXY(int x, int y) {
    CMvpView* view = mvp::view();
    if (view == nullptr || x < 1 || x > view->m_rows || y < 1 || y > view->m_columns) return 0;
    return (y - 1) * view->m_rows + x;
}

extern "C" BOOL mvpGetXYFromIndex(int index, DWORD* x, DWORD* y) {
    CMvpView* view = mvp::view();
    if (view == nullptr || index < 1 || index > view->m_rows * view->m_columns) return FALSE;
    // The division rounds up, the inverse of mvpGetIndexFromXY: with 2 rows, index 5 gives (5 + 2
    // - 1) / 2 = 3 for y, and 5 - 2 * 2 = 1 for x.
    int column = (index + view->m_rows - 1) / view->m_rows;
    if (y) *y = DWORD(column);
    if (x) *x = DWORD(index - (column - 1) * view->m_rows);
    return TRUE;
}

extern "C" BOOL mvpGetFocusXY(DWORD* x, DWORD* y) { return mvpGetXYFromIndex(mvpGetFocusIndex(), x, y); }

extern "C" BOOL mvpSetFocusXY(int x, int y) { return mvpSetFocusIndex(mvpGetIndexFromXY(x, y)); }

extern "C" BOOL mvpIsValidLinkIndex(int index) {
    CMvpView* view = mvp::view();
    return view != nullptr && index >= 1 && index <= view->m_columns * view->m_rows;
}

// The answer is a view ID from viewGetIDFromMvpID, not the viewport index. It is -1 without a
// view, and 0 for a null point or one that hits no viewport. The conversion works on a copy, so
// the caller's point stays in screen coordinates.
extern "C" int mvpGetViewPortFromPoint(const POINT* screen) {
    CMvpView* view = mvp::view();
    if (view == nullptr) return -1;
    if (screen == nullptr) return 0;
    POINT point = *screen;
    view->ScreenToClient(&point);
    int index = view->IndexAt(point, true);
    return index ? viewGetIDFromMvpID(index) : 0;
}

extern "C" BOOL mvpShowCaptions(BOOL show) {
    CMvpView* view = mvp::view();
    if (view == nullptr) return FALSE;
    BOOL previous = view->m_captions;
    view->m_captions = show ? TRUE : FALSE;
    view->Relayout();
    view->Invalidate(FALSE);
    view->UpdateTitle(-1);
    return previous;
}

extern "C" BOOL mvpActivateOnClick(BOOL activate) {
    BOOL previous = mvp::state().activateOnClick;
    mvp::state().activateOnClick = activate;
    return previous;
}

// The window's parent receives WM_MDIACTIVATE with the window as the child to activate. A FALSE
// argument deactivates nothing; it just returns 0.
extern "C" LRESULT mvpActivateDoc(BOOL activate) {
    CMvpWnd* window = mvp::state().currentWindow;
    if (!activate || window == nullptr || !::IsWindow(window->m_hWnd)) return 0;
    return ::SendMessage(::GetParent(window->m_hWnd), WM_MDIACTIVATE, WPARAM(window->m_hWnd), 0);
}

extern "C" BOOL mvpShowDualScreen(BOOL on) {
    CMvpView* view = mvp::view();
    return view ? view->ShowDualScreen(on) : on;
}

extern "C" BOOL mvpIsDualScreen(void) {
    CMvpView* view = mvp::view();
    return view ? view->m_dualScreen : 0;
}

extern "C" BOOL mvpSetLinkIndex(int index, WORD buffer) {
    CMvpView* view = mvp::view();
    if (view == nullptr) return 0;
    mvpClearMenuWnd();
    CMvpViewport* v = view->viewport(index);
    if (v == nullptr) return 0;
    v->Link(buffer);
    view->UpdateTitle(index);
    return 1;
}

extern "C" BOOL mvpSetLinkXY(int x, int y, WORD buffer) { return mvpSetLinkIndex(mvpGetIndexFromXY(x, y), buffer); }

// The count has to match the number of viewports exactly, or nothing is linked. Entries are
// applied in list order, each naming its own viewport, and the loop ends at the first index
// without one; links made before that stay, and the titles are refreshed either way.
extern "C" BOOL mvpSetLinkList(const MVPLINK* list, int count) {
    CMvpView* view = mvp::view();
    if (view == nullptr) return 0;
    mvpClearMenuWnd();
    if (list == nullptr || count != view->m_count) return 0;
    for (int i = 0; i < count; ++i) {
        CMvpViewport* v = view->viewport(int(list[i].index));
        if (v == nullptr) break;
        v->Link(WORD(list[i].buffer));
    }
    mvp::redrawAll(view);
    return 1;
}

// A null list skips the copying and just returns the count, so a caller can ask for the size first
// and then pass an array with that many entries.
extern "C" int mvpGetLinkList(MVPLINK* list) {
    CMvpView* view = mvp::view();
    if (view == nullptr) return -1;
    for (int i = 1; list != nullptr && i <= view->m_count; ++i)
        list[i - 1] = MVPLINK{DWORD(i), DWORD(mvpGetLinkIndex(i))};
    return view->m_count;
}

// The cast narrows the property to 16 bits, so the -1 for a missing viewport arrives as 65535, not
// as a negative number.
extern "C" WORD mvpGetLinkIndex(int index) { return WORD(mvpGetProperty(index, MVP_PROP_LINK)); }
extern "C" WORD mvpGetLinkXY(int x, int y) { return mvpGetLinkIndex(mvpGetIndexFromXY(x, y)); }

extern "C" BOOL mvpIsLinkEmpty(void) {
    LONG_PTR link = mvpGetProperty(-1, MVP_PROP_LINK);
    // The test for -1 needs the full-width value: once narrowed to WORD it would be 65535 and be
    // looked up as a buffer number.
    return link == -1 || bmpGetType(WORD(link)) == 0;
}
