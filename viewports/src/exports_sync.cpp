// Synchronisation of zoom and scrolling: which viewports follow a source.
#include "mvp_internal.h"

#include <kpx/views.h>

// Marks the viewports that follow the source, for mvpGetSyncronizedHWND to walk through and
// mvpExitSyncronisation to undo. A null callback keeps the one already set. The callback is stored
// before the source is looked up, so it stays even when the source is no viewport and 0 is
// returned.
extern "C" BOOL mvpInitSyncronisation(HWND source, BOOL redraw, MVPSYNCPROC callback) {
    CMvpView* view = mvp::view();
    if (view == nullptr) return 0;
    if (callback != nullptr) mvp::state().syncProc = callback;
    int sourceIndex = 0;
    for (int i = 1; i <= view->m_count; ++i)
        if (CMvpViewport* v = view->viewport(i); v && v->m_hWnd == source) sourceIndex = i;
    if (sourceIndex == 0) return 0;
    // The source's own property decides for the whole grid: if it is not synchronised, every
    // entry's flag is cleared and no callback is asked.
    bool allowed = viewGetProp(viewGetIDFromMvpID(sourceIndex), KPX_VIEW_SYNCHRONISED, 0) != 0;
    BOOL any = FALSE;
    for (int i = 1; i <= view->m_count; ++i) {
        MvpEntry& e = view->m_table[i - 1];
        // Saved before the flag is overwritten, because mvpExitSyncronisation restores it from
        // here.
        e.savedSync = e.sync;
        if (!allowed) {
            e.sync = 0;
            continue;
        }
        if (i == sourceIndex || e.viewport == nullptr) continue;
        MVPSYNCPROC proc = mvp::state().syncProc;
        // The callback has the final say when there is one; the viewport's own property counts
        // only without it.
        BOOL follows = proc ? proc(source, e.viewport->m_hWnd)
                            : viewGetProp(viewGetIDFromMvpID(i), KPX_VIEW_SYNCHRONISED, 0) != 0;
        e.sync = follows ? 1 : 0;
        if (follows) {
            any = TRUE;
            if (redraw) {
                RECT client;
                e.viewport->GetClientRect(&client);
                e.viewport->LayoutScrollBars(SIZE_RESTORED, client.right, client.bottom, TRUE);
                e.viewport->InvalidateRect(nullptr, FALSE);
                e.viewport->UpdateWindow();
            }
        }
    }
    view->m_syncCursor = 0;
    return allowed ? any : 0;
}

// Each call returns the next marked window, with m_syncCursor holding the table position to go on
// from. With viewports 2 and 4 of 4 marked, the calls return 2 (cursor 2), then 4 (cursor 4), then
// null, which rewinds the cursor to 0.
extern "C" HWND mvpGetSyncronizedHWND(void) {
    CMvpView* view = mvp::view();
    if (view == nullptr) return nullptr;
    if (view->m_syncCursor >= view->m_count) {
        view->m_syncCursor = 0;
        return nullptr;
    }
    for (int i = view->m_syncCursor; i < view->m_count; ++i) {
        const MvpEntry& e = view->m_table[i];
        if (e.sync && e.viewport) {
            view->m_syncCursor = i + 1;
            return e.viewport->m_hWnd;
        }
    }
    view->m_syncCursor = view->m_count;
    return nullptr;
}

// The callback is dropped even without a view, so it cannot carry over into the next
// synchronisation.
extern "C" void mvpExitSyncronisation(void) {
    mvp::state().syncProc = nullptr;
    CMvpView* view = mvp::view();
    if (view == nullptr) return;
    for (int i = 1; i <= view->m_count; ++i) {
        MvpEntry& e = view->m_table[i - 1];
        if (!e.sync) continue;
        e.sync = e.savedSync;
        if (e.viewport) e.viewport->LeaveFocus();
    }
    view->m_syncCursor = 0;
}

extern "C" MVPSYNCPROC mvpSetSyncronisationProc(MVPSYNCPROC callback) {
    if (mvp::view() == nullptr) return nullptr;
    MVPSYNCPROC previous = mvp::state().syncProc;
    mvp::state().syncProc = callback;
    return previous;
}

extern "C" MVPSYNCPROC mvpGetSyncronisationProc(void) { return mvp::view() ? mvp::state().syncProc : nullptr; }
