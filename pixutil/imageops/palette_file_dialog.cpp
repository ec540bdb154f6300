// The palette open dialog's hook: a preview of the selected file's
// palette beside the file dialog's controls, which "&Preview >>" shows
// and hides.
#include <afx/commdlg.h>
#include <pixutil/palette_files.h>
#include <wem_paths.h>
#include <zylutil/dialog_store.h>
#include <zylutil/palette_grid.h>
#include <zylutil/property_sheets.h>
#include <zylutil/windows.h>

#include <array>
#include <string>
#include <strings.h>

#include "palette_file_dialog.h"

namespace palette_file_dialog_local {

using pixutil::kPalettePreviewButton;
using pixutil::kPalettePreviewGrid;

// Runs inside the common open dialog and paints the chosen file's palette into a 16 by 16 grid.
// When the file dialog reports CDN_INITDONE, the hook measures its frame and controls;
// palSetPreviewSize then picks the wide or the narrow frame from these measures, and
// palShowPreview loads the selected file into the grid. The state is in globals, so this serves
// one open dialog at a time.
constexpr DWORD kPathSize = 260;
constexpr DWORD kHelpContext = 12607;
constexpr int kEdgeGap = 4, kGridMargin = 2;
constexpr WPARAM kSixteenBySixteen = 0x1010;

// Kept between dialogs: whether the preview is shown, where the frame was.
bool g_previewShown = false;
tagDLGPOS g_framePlace{};
// Of the dialog that runs: the frame's rectangle when it opened and the
// right edge of the file dialog's own controls (screen coordinates).
RECT g_openedFrame{};
LONG g_controlsRight = 0;
char g_selection[kPathSize] = "";

// An Explorer-style hook gets a child dialog made from the template; the file dialog itself, which
// answers CDM messages and has the size to change, is its parent.
HWND frameOf(HWND dialog) { return ::GetParent(dialog); }

BOOL hideGrid(HWND dialog) {
    ::ShowWindow(::GetDlgItem(dialog, kPalettePreviewGrid), SW_HIDE);
    return FALSE;
}

// Ignores case, so "A.PAL" passes. Checking here keeps other files away from bmpxLoadPalette,
// which would try to decode them and shows a message box when one cannot be read.
bool isPaletteFile(LPCSTR path) {
    char extension[MAX_PATH] = "";
    if (!WEM_SplitPath(path, nullptr, nullptr, extension)) return false;
    return strcasecmp(extension, ".pal") == 0 || strcasecmp(extension, ".lut") == 0;
}

}  // namespace palette_file_dialog_local

extern "C" BOOL palShowPreview(HWND dialog) {
    using namespace palette_file_dialog_local;
    if (!g_previewShown) return TRUE;
    // The returned length counts the terminator and is negative on failure, so 1 or less means
    // that no path came back.
    if (::SendMessage(frameOf(dialog), CDM_GETFILEPATH, kPathSize, reinterpret_cast<LPARAM>(g_selection)) <= 1 ||
        g_selection[0] == '\0')
        return hideGrid(dialog);
    if (!isPaletteFile(g_selection)) return hideGrid(dialog);
    std::array<RGBQUAD, 256> table{};
    if (!bmpxLoadPalette(g_selection, table.data())) return hideGrid(dialog);
    HWND grid = ::GetDlgItem(dialog, kPalettePreviewGrid);
    ::ShowWindow(grid, SW_SHOW);
    std::array<COLORREF, 256> colours{};
    // RGBQUAD stores blue first and COLORREF has red in the low byte, so the entries are converted
    // one by one: red 255, green 128, blue 0 becomes 0x000080FF.
    for (size_t i = 0; i < table.size(); ++i) colours[i] = RGB(table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue);
    ::SendMessage(grid, PALM_SETCOLORS, kSixteenBySixteen, reinterpret_cast<LPARAM>(colours.data()));
    ::SendMessage(grid, PALM_SETCURSEL, WPARAM(-1), 0);
    RECT area{};
    ::GetWindowRect(grid, &area);
    ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&area), 2);
    ::InflateRect(&area, kGridMargin, kGridMargin);
    ::InvalidateRect(dialog, &area, FALSE);
    ::UpdateWindow(dialog);
    return TRUE;
}

extern "C" void palSetPreviewSize(HWND dialog, BOOL keep) {
    using namespace palette_file_dialog_local;
    if (!keep) g_previewShown = !g_previewShown;
    // With the frame from 100 to 700 and the controls ending at 520, the width is 600 when shown
    // and 520 - 100 + 4 = 424 when hidden.
    const int width = g_previewShown ? g_openedFrame.right - g_openedFrame.left
                                     : g_controlsRight - g_openedFrame.left + kEdgeGap;
    ::SetWindowPos(frameOf(dialog), nullptr, 0, 0, width, g_openedFrame.bottom - g_openedFrame.top,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The selection may have changed while the preview was hidden, so the grid is filled again;
    // when hiding, this returns at once.
    palShowPreview(dialog);
    utlSetExpandButton(dialog, kPalettePreviewButton, !g_previewShown);
}

extern "C" UINT_PTR CALLBACK palFileDialogHook(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    using namespace palette_file_dialog_local;
    switch (message) {
        case WM_NOTIFY: {
            const auto* notify = reinterpret_cast<const OFNOTIFY*>(lParam);
            if (notify->hdr.code == CDN_INITDONE) {
                HWND frame = frameOf(dialog);
                // The place is restored before measuring, so that g_openedFrame describes the
                // frame where it really stands.
                dlgRestorePos(frame, &g_framePlace);
                ::GetWindowRect(frame, &g_openedFrame);
                RECT controls{};
                ::GetWindowRect(::GetDlgItem(dialog, stc32), &controls);
                g_controlsRight = controls.right;
                palSetPreviewSize(dialog, TRUE);
                palShowPreview(dialog);
            } else if (notify->hdr.code == CDN_SELCHANGE) {
                palShowPreview(dialog);
            } else if (notify->hdr.code == CDN_HELP) {
                ShowHelp(1, kHelpContext);
            }
            return 0;
        }
        case WM_COMMAND:
            if (LOWORD(wParam) != kPalettePreviewButton) return 0;
            palSetPreviewSize(dialog, FALSE);
            // A non-zero result tells the dialog that the hook has dealt with the command.
            return 1;
        case WM_DESTROY: dlgSavePos(frameOf(dialog), &g_framePlace); return 0;
        default: return 0;
    }
}
