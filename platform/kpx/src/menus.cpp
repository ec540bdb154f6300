// The drop menu of viewport windows, the navigator window and the macro
// lines of view changes.
#include "kpx/views.h"
#include "view_table.h"

#include <win/kernel.h>
#include <win/user.h>

#include <cstdio>

namespace kpx {

namespace {

// Appends a macro line to the macro recorder's window (the utility
// library's, found by name); false when no recorder is open.
bool recordMacroLine(const char* line)
{
    using RecorderWindow = HWND (*)();
    HMODULE utilities = GetModuleHandle("zylutil");
    auto recorder = reinterpret_cast<RecorderWindow>(utilities != nullptr ? GetProcAddress(utilities, "recGetWindow")
                                                                          : nullptr);
    HWND window = recorder != nullptr ? recorder() : nullptr;
    if (window == nullptr || !IsWindow(window))
        return false;
    SendMessage(window, EM_SETSEL, WPARAM(-1), LPARAM(-1));
    SendMessage(window, EM_REPLACESEL, FALSE, LPARAM(line));
    return true;
}

}  // namespace

}  // namespace kpx

extern "C" BOOL viewRecFocus(int view)
{
    if (!viewIsValid(view))
        return FALSE;
    char line[64];
    snprintf(line, sizeof line, "viewSetFocus(%d);\r\n", view);
    return kpx::recordMacroLine(line) ? TRUE : FALSE;
}

extern "C" BOOL recViewSetImage(int view, WORD buffer)
{
    if (!viewIsValid(view))
        return FALSE;
    char line[64];
    snprintf(line, sizeof line, "viewSetImage(%d,%u);\r\n", view, unsigned(buffer));
    return kpx::recordMacroLine(line) ? TRUE : FALSE;
}

extern "C" BOOL kpxTrackDropMenu(HWND window, POINT point)
{
    if (!IsWindow(window))
        return FALSE;
    HMENU menu = CreatePopupMenu();
    if (menu == nullptr)
        return FALSE;
    AppendMenu(menu, MF_STRING, 40001, "&Copy Image Here");
    AppendMenu(menu, MF_STRING, 40002, "&Show Image Here");
    AppendMenu(menu, MF_STRING, 40003, "Show Images &From Here");
    UINT chosen = UINT(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, point.x, point.y, 0, window, nullptr));
    DestroyMenu(menu);
    if (chosen == 0)
        return FALSE;
    PostMessage(window, WM_COMMAND, chosen, 0);
    return TRUE;
}

extern "C" HWND navGetNavigatorWindow(void)
{
    return nullptr;
}
