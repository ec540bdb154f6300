// The colour dialog with the library's template: the colour under the
// cursor goes to the caller's callback whenever the mouse button is
// released over the dialog.
#include <afx/commdlg.h>
#include <pixutil/frame.h>
#include <zylutil/windows.h>

#include <cstdio>

#include "colour_select_dialogs.h"
#include "dialog_support.h"
#include "library.h"
#include "resource.h"

namespace pixutil {
namespace system_colour_local {

constexpr COLORREF kMidGrey = 0x808080, kNoColour = 0xFFFFFFFF;

RECT g_place{};
// The request of the colour dialog that runs; one runs at a time.
ColourRequest* g_running = nullptr;

int fieldValue(HWND dialog, int id) {
    char text[16] = "";
    int value = 0;
    ::GetDlgItemText(dialog, id, text, sizeof text);
    return std::sscanf(text, "%d", &value) == 1 ? value : 0;
}

COLORREF shownColour(HWND dialog) {
    return RGB(fieldValue(dialog, COLOR_RED), fieldValue(dialog, COLOR_GREEN), fieldValue(dialog, COLOR_BLUE));
}

UINT_PTR CALLBACK colourHook(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (!g_running) return 0;
    switch (message) {
        case WM_INITDIALOG:
            prepareColourDialog(dialog, *g_running, &g_place);
            // The caller hears of the start colour as of any other.
            ::PostMessage(dialog, WM_LBUTTONUP, 0, 0);
            return 0;
        case WM_LBUTTONUP:
            g_running->report(shownColour(dialog), -1, BMPX_COLOR_SELECTED);
            return 0;
        case WM_COMMAND:
            if (LOWORD(wParam) != kBorderButton) return 0;
            editColourBorder(dialog, *g_running, shownColour(dialog), -1);
            return 1;
        case WM_DESTROY: ::GetWindowRect(dialog, &g_place); return 0;
        default: return 0;
    }
}

}  // namespace system_colour_local

int runSystemColourDialog(ColourRequest& request) {
    using namespace system_colour_local;
    const COLORREF start = request.hasColour && request.colour != kNoColour ? request.colour : kMidGrey;
    CColorDialog dialog(start, CC_FULLOPEN | CC_ENABLETEMPLATE | CC_ENABLEHOOK);
    dialog.m_cc.hwndOwner = utlGetActiveFrameChild();
    dialog.m_cc.hInstance = moduleInstance();
    dialog.m_cc.lpTemplateName = MAKEINTRESOURCE(bmpxGetLangResId(IDD_PIX_SELECT_COLOUR));
    dialog.m_cc.lpfnHook = &colourHook;
    ColourRequest* outer = g_running;
    g_running = &request;
    const INT_PTR result = dialog.DoModal();
    g_running = outer;
    if (result != IDOK) return IDCANCEL;
    request.colour = dialog.GetColor();
    return IDOK;
}

}  // namespace pixutil
