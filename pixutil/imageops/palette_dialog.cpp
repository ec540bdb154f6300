// The palette dialog: the 256 colours of a colour table in the palette
// grid; a double click changes an entry through the colour dialog, which
// the caller's callback hears of as it goes.
#include <pixutil/frame.h>
#include <zylutil/palette_grid.h>
#include <zylutil/windows.h>

#include <array>

#include "colour_select_dialogs.h"
#include "dialog_support.h"
#include "library.h"
#include "resource.h"

namespace pixutil {
namespace palette_dialog_local {

// Shows a table of 256 colours in a grid, where the user picks an entry or changes it with a
// double click. The grid holds the working colours: init copies the palette into it, and edits go
// to the grid and through request->report to the caller, never back into the palette passed in.
// selectionChanged keeps the current entry and request->colour in step with the grid. A double
// click runs the system colour dialog, which previews through entryPreview.
constexpr int kGrid = 1106;
constexpr int kHelpButton = 9;
constexpr WPARAM kSixteenBySixteen = 0x1010;

RECT g_place{};

// Lives on the stack of runPaletteDialog, which is enough because the dialog is modal; the palette
// and the request stay the caller's.
struct PaletteDialog {
    const RGBQUAD* palette;
    ColourRequest* request;
    HWND dialog = nullptr;
    int current = -1;

    HWND grid() const { return ::GetDlgItem(dialog, kGrid); }

    void selectionChanged() {
        current = int(::SendMessage(grid(), PALM_GETCURSEL, 0, 0));
        ::EnableWindow(::GetDlgItem(dialog, IDOK), current >= 0);
        // With nothing selected OK is disabled, request->colour keeps its last value and the
        // caller is not told.
        if (current < 0) return;
        request->colour = COLORREF(::SendMessage(grid(), PALM_GETCOLOR, WPARAM(current), 0));
        request->report(request->colour, current, BMPX_COLOR_SELECTED);
    }

    // Writes a colour into the current entry and tells the caller.
    void changeEntry(COLORREF colour) {
        ::SendMessage(grid(), PALM_SETCOLOR, WPARAM(current), LPARAM(colour));
        request->colour = colour;
        request->report(colour, current, BMPX_COLOR_ENTRY_CHANGED);
    }

    // Static, so that it fits a plain callback pointer; the dialog comes back through the LPARAM
    // given in editEntry.
    static void CALLBACK entryPreview(COLORREF colour, int, int, LPARAM self) {
        reinterpret_cast<PaletteDialog*>(self)->changeEntry(colour);
    }

    void editEntry() {
        if (current < 0) return;
        // Read before the nested dialog opens, because its previews overwrite the entry in the
        // grid.
        const COLORREF former = COLORREF(::SendMessage(grid(), PALM_GETCOLOR, WPARAM(current), 0));
        ColourRequest nested{former, true, &entryPreview, reinterpret_cast<LPARAM>(this), request->title, nullptr};
        // Any result but OK writes the former colour back through changeEntry, so the caller also
        // hears that the preview was undone. After OK the last colour previewed stays.
        if (runSystemColourDialog(nested) != IDOK) changeEntry(former);
    }

    void init() {
        prepareColourDialog(dialog, *request, &g_place);
        std::array<COLORREF, 256> colours{};
        // Entry 0 is selected unless the request brings a colour found in the table. Of several
        // equal entries the last one wins: with matches at 3 and 40, the start is 40.
        int start = 0;
        for (int i = 0; i < 256; ++i) {
            colours[size_t(i)] = RGB(palette[i].rgbRed, palette[i].rgbGreen, palette[i].rgbBlue);
            if (request->hasColour && colours[size_t(i)] == request->colour) start = i;
        }
        ::SendMessage(grid(), PALM_SETCOLORS, kSixteenBySixteen, reinterpret_cast<LPARAM>(colours.data()));
        ::SendMessage(grid(), PALM_SETCURSEL, WPARAM(start), 0);
        ::EnableWindow(::GetDlgItem(dialog, IDOK), TRUE);
        // The caller hears of the start selection as of any other.
        ::PostMessage(dialog, WM_COMMAND, MAKEWPARAM(kGrid, PALN_SELCHANGE), reinterpret_cast<LPARAM>(grid()));
    }

    INT_PTR handle(UINT message, WPARAM wParam, LPARAM) {
        switch (message) {
            case WM_COMMAND:
                switch (LOWORD(wParam)) {
                    case kGrid:
                        if (HIWORD(wParam) == PALN_SELCHANGE) selectionChanged();
                        // Edits the entry that the last selection change made current.
                        if (HIWORD(wParam) == PALN_DBLCLK) editEntry();
                        return TRUE;
                    case IDOK:
                        // OK is refused without a selection, so a confirmed dialog has an entry
                        // behind its colour.
                        if (current < 0) return TRUE;
                        ::EndDialog(dialog, IDOK);
                        return TRUE;
                    case kBorderButton:
                        editColourBorder(dialog, *request, request->colour, current);
                        return TRUE;
                    default: return answerColourDialog(dialog, message, wParam, kHelpButton, &g_place);
                }
            default: return answerColourDialog(dialog, message, wParam, kHelpButton, &g_place);
        }
    }
};

}  // namespace palette_dialog_local

int runPaletteDialog(const RGBQUAD* palette, ColourRequest& request) {
    // The grid's window class must be registered before the dialog is created, as its template
    // holds such a control.
    utlRegisterPaletteGrid();
    using namespace palette_dialog_local;
    PaletteDialog state{palette, &request};
    const INT_PTR result = ::DialogBoxParam(moduleInstance(), MAKEINTRESOURCE(bmpxGetLangResId(IDD_PIX_EDIT_PALETTE)),
                                            utlGetActiveFrameChild(), &stateDialogProc<PaletteDialog>,
                                            reinterpret_cast<LPARAM>(&state));
    // A dialog that could not be opened gives 0; otherwise the caller gets the closing button's id
    // and finds the colour in the request.
    return result < 0 ? 0 : int(result);
}

}  // namespace pixutil
