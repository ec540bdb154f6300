// The main frame's status bar for long operations, the preview mode and
// the file menu switch.
#include "zylbase/status.h"

#include "afx/bars.h"
#include "afx/frame.h"
#include "afx/winapp.h"

#include <cstdio>

namespace {

// These switches last for the whole process. Each setter returns the previous state, so a caller
// can put it back afterwards.
bool gPreview = false;
bool gFileMenu = true;
bool gEnabled = true;   // statusEnable
bool gProgress = true;  // statusEnableProgress
bool gShown = true;     // statusShow

// Looked up on each call, and null while there is no main window or no bar; callers then do
// nothing.
HWND statusBar()
{
    CWnd* main = AfxGetMainWnd();
    return main != nullptr && ::IsWindow(main->m_hWnd) ? ::GetDlgItem(main->m_hWnd, AFX_IDW_STATUS_BAR) : nullptr;
}

}  // namespace

extern "C" BOOL statusEnable(BOOL on)
{
    const BOOL previous = gEnabled ? TRUE : FALSE;
    gEnabled = on != FALSE;
    return previous;
}

extern "C" BOOL statusEnableProgress(BOOL on)
{
    const BOOL previous = gProgress ? TRUE : FALSE;
    gProgress = on != FALSE;
    return previous;
}

extern "C" BOOL statusShow(BOOL show)
{
    // The wish is remembered even when there is no bar to show or hide.
    const BOOL previous = gShown ? TRUE : FALSE;
    gShown = show != FALSE;
    if (HWND bar = statusBar())
        ::ShowWindow(bar, gShown ? SW_SHOW : SW_HIDE);
    return previous;
}

extern "C" void statusSetText(LPCSTR text)
{
    if (!gEnabled)
        return;
    if (HWND bar = statusBar())
        ::SetWindowText(bar, text != nullptr ? text : "");
}

extern "C" void statusSetProgress(DWORD position, DWORD range)
{
    // A range of 0 has no percentage and would divide by zero.
    if (range == 0 || !gProgress)
        return;
    char text[64];
    // The product needs 64 bits: position 50000000 of 200000000 gives 25, but 50000000 * 100 no
    // longer fits in 32.
    std::snprintf(text, sizeof text, "%u %%", unsigned(uint64_t(position) * 100 / range));
    // Passing through statusSetText means that statusEnable(FALSE) silences progress too.
    statusSetText(text);
}

extern "C" void statusEndProgress(void)
{
    statusSetText("");
}

extern "C" BOOL appGetPreviewMode(void)
{
    return gPreview ? TRUE : FALSE;
}

extern "C" BOOL appSetPreviewMode(BOOL on)
{
    BOOL previous = gPreview ? TRUE : FALSE;
    gPreview = on != FALSE;
    return previous;
}

extern "C" void appDiscardLoadedPreview(void) {}

extern "C" BOOL menuEnableFileMenu(BOOL on)
{
    BOOL previous = gFileMenu ? TRUE : FALSE;
    gFileMenu = on != FALSE;
    return previous;
}

extern "C" BOOL menuIsFileMenuEnabled(void)
{
    return gFileMenu ? TRUE : FALSE;
}
