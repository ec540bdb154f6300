// Caption mode: the main window's caption hidden or shown.
#include <afx/wnd.h>
#include <zylbase/status.h>

#include "windowmodes_internal.h"
#include "zylmain/windowmodes.h"

BOOL appIsCaptionVisible() {
    CWnd* main = zylmain::liveMainWindow();
    return main && (main->GetStyle() & WS_CAPTION) == WS_CAPTION;
}

BOOL appShowCaption(BOOL show, BOOL sizable) {
    CWnd* main = zylmain::liveMainWindow();
    DWORD style = main ? main->GetStyle() : 0;
    if (!style) return FALSE;
    if (((style & WS_CAPTION) == WS_CAPTION) == (show != FALSE)) return TRUE;
    // Without the border WS_CAPTION is no longer whole.
    style = show ? style | WS_BORDER : style & ~WS_BORDER;
    style = sizable ? style | WS_THICKFRAME : style & ~WS_THICKFRAME;
    ::SetWindowLong(main->m_hWnd, GWL_STYLE, LONG(style));
    // A size change makes the window compute its frame again.
    CRect window;
    main->GetWindowRect(&window);
    ::LockWindowUpdate(main->m_hWnd);
    const UINT flags = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE;
    main->SetWindowPos(nullptr, 0, 0, window.Width(), window.Height() + 1, flags);
    main->SetWindowPos(nullptr, 0, 0, window.Width(), window.Height(), flags);
    ::LockWindowUpdate(nullptr);
    statusShowGripper(sizable);
    return TRUE;
}
