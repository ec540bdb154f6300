// The colour selection entries: the kind chosen by the caller or by the
// image, and the palette editor on an image's colour table.
#include <afx/module_state.h>
#include <kpx/buffers.h>
#include <kpx/lut.h>
#include <kpx/views.h>
#include <pixutil/channels.h>
#include <pixutil/colour_select.h>
#include <zylutil/help.h>
#include <pixutil/shapes.h>
#include <zylutil/messages.h>

#include <array>
#include <memory>
#include <new>

#include "colour_select_dialogs.h"
#include "dialog_support.h"
#include "library.h"

namespace pixutil {

// Chooses and runs one of three colour dialogs, and holds the message and border handling they
// share. dlgSelectColor and bmpxSelectColor derive the kind and palette from an image and pass
// them to utlSelectColor, which packs the call into a ColourRequest and hands the colour back
// after OK. dlgEditPalette uses the same path with writeEntry as callback, so reported changes
// reach the image while the dialog is open and are undone unless it ends with OK.
void prepareColourDialog(HWND dialog, const ColourRequest& request, const RECT* place) {
    bmpxPlaceDialog(dialog, place);
    if (request.title) ::SetWindowText(dialog, request.title);
    ::ShowWindow(::GetDlgItem(dialog, kBorderButton), request.border ? SW_SHOW : SW_HIDE);
}

void editColourBorder(HWND dialog, const ColourRequest& request, COLORREF colour, int index) {
    if (!request.border) return;
    // The border's changes show through the caller's preview of the colour.
    tagBMPX_PREVIEWCALL preview{request.callback, colour, DWORD(index), request.data};
    // The preview record lives in this call's frame and is valid only until bmpxEditBorder
    // returns. Without a callback there is nobody to report to, so none is passed.
    bmpxEditBorder(dialog, request.border, TRUE, TRUE, request.callback ? &preview : nullptr);
}

BOOL answerColourDialog(HWND dialog, UINT message, WPARAM wParam, int helpButton, RECT* place) {
    // The window still has its rectangle during WM_DESTROY. The function then returns FALSE, so
    // the dialog can do its own work on the same message.
    if (message == WM_DESTROY) ::GetWindowRect(dialog, place);
    if (message != WM_COMMAND) return FALSE;
    const int id = LOWORD(wParam);
    if (id == IDCANCEL) {
        ::EndDialog(dialog, IDCANCEL);
        return TRUE;
    }
    // OK and the dialog's own controls fall out here with FALSE and are left to the calling dialog
    // procedure.
    if (id != helpButton && id != kFrameworkHelpCommand) return FALSE;
    utlShowHelp(kHelpShowTopic, kColourSelectHelpContext, nullptr, 0);
    return TRUE;
}

}  // namespace pixutil

namespace colour_select_local {

constexpr int kPaletteEntries = 256;
constexpr UINT kRedrawAllViews = 47;

// The buffer's colour table as 256 entries of blue, green, red, reserved.
bool readPalette(WORD buffer, RGBQUAD* palette) {
    std::array<BYTE, kPaletteEntries * 3> rgb{};
    // A short read returns before the palette is touched.
    if (bmpReadLUT(buffer, 0, kPaletteEntries, rgb.data()) != kPaletteEntries) return false;
    // The table stores red, green, blue, while RGBQUAD begins with blue. Entry 2 therefore takes
    // blue from byte 8, green from byte 7 and red from byte 6.
    for (int i = 0; i < kPaletteEntries; ++i)
        palette[i] = RGBQUAD{rgb[size_t(3 * i + 2)], rgb[size_t(3 * i + 1)], rgb[size_t(3 * i)], 0};
    return true;
}

// The callback of dlgEditPalette, with the buffer number travelling in the LPARAM. Going through
// bmpUpdateColorEntry also adjusts the grey or palette type and redraws the image after each
// change.
void CALLBACK writeEntry(COLORREF colour, int index, int, LPARAM buffer) {
    bmpUpdateColorEntry(DWORD(buffer), index, colour);
}

}  // namespace colour_select_local

extern "C" int utlSelectColor(int kind, const RGBQUAD* palette, COLORREF* colour, BMPX_COLORPREVIEW callback,
                              LPARAM data, DWORD, LPCSTR title, tagBMPX_BORDER* border) {
    using namespace colour_select_local;
    using namespace pixutil;
    CAfxResourceScope resources(moduleInstance());
    // hasColour keeps a missing start colour apart from a given black one, as both put 0 into the
    // request.
    ColourRequest request{colour ? *colour : 0, colour != nullptr, callback, data, title, border};
    int result;
    if (kind == BMPX_SELECT_PALETTE) {
        // Without a palette from the caller the dialog shows 256 black entries.
        static const RGBQUAD kBlack[kPaletteEntries] = {};
        result = runPaletteDialog(palette ? palette : kBlack, request);
    } else if (kind == BMPX_SELECT_GREY) {
        result = runGreyValueDialog(request);
    } else {
        // Every kind other than palette and grey ends up here, not just BMPX_SELECT_RGB.
        result = runSystemColourDialog(request);
    }
    // After any result but OK the caller's colour keeps its old value.
    if (result == IDOK && colour) *colour = request.colour;
    return result;
}

extern "C" int dlgSelectColor(DWORD buffer, COLORREF* colour, BMPX_COLORPREVIEW callback, LPARAM data,
                              DWORD reserved, LPCSTR title, tagBMPX_BORDER* border) {
    using namespace colour_select_local;
    // Tested on the number as passed in, before kpxBufferOf translates it.
    if (WORD(buffer) == KPX_NO_BUFFER) return -1;
    const WORD image = kpxBufferOf(WORD(buffer));
    const int bytes = bmpGetDimension(image, nullptr, nullptr);
    // The bytes per pixel choose the dialog: 2 asks for a grey value, 1 goes on to the image's own
    // palette, and any other value, such as 3, asks for a free colour.
    if (bytes == 2) return utlSelectColor(BMPX_SELECT_GREY, nullptr, colour, callback, data, reserved, title, border);
    if (bytes != 1) return utlSelectColor(BMPX_SELECT_RGB, nullptr, colour, callback, data, reserved, title, border);
    std::unique_ptr<RGBQUAD[]> palette(new (std::nothrow) RGBQUAD[kPaletteEntries]);
    if (!palette) {
        OutOfMemoryError();
        return -1;
    }
    readPalette(image, palette.get());
    return utlSelectColor(BMPX_SELECT_PALETTE, palette.get(), colour, callback, data, reserved, title, border);
}

extern "C" int bmpxSelectColor(const KITBITMAP* bitmap, COLORREF* colour, BMPX_COLORPREVIEW callback, LPARAM data,
                               DWORD reserved, LPCSTR title) {
    using namespace colour_select_local;
    if (!bitmap) return -1;
    if (bitmap->bitsPerPixel != 8)
        return utlSelectColor(BMPX_SELECT_RGB, nullptr, colour, callback, data, reserved, title, nullptr);
    // The trailing parentheses zero the array, so entries that the bitmap does not fill show as
    // black.
    std::unique_ptr<RGBQUAD[]> palette(new (std::nothrow) RGBQUAD[kPaletteEntries]());
    if (!palette) {
        OutOfMemoryError();
        return -1;
    }
    kitGetBitmapColors(bitmap, 0, kPaletteEntries, palette.get());
    return utlSelectColor(BMPX_SELECT_PALETTE, palette.get(), colour, callback, data, reserved, title, nullptr);
}

extern "C" int dlgEditPalette(DWORD buffer) {
    using namespace colour_select_local;
    const WORD image = kpxBufferOf(WORD(buffer));
    if (WORD(buffer) == KPX_NO_BUFFER || bmpGetDimension(image, nullptr, nullptr) != 1) return 0;
    std::array<BYTE, kPaletteEntries * 3> saved{};
    // The table is saved before the dialog opens, because writeEntry changes the image itself and
    // Cancel needs the old entries.
    bmpReadLUT(image, 0, kPaletteEntries, saved.data());
    const int savedType = bmpGetType(image);
    // No colour pointer is passed: the result of this dialog is the edited table, not a chosen
    // colour.
    const int result = dlgSelectColor(buffer, nullptr, &writeEntry, LPARAM(buffer), 0, nullptr, nullptr);
    if (result != IDOK) {
        // Each change may also have turned the image from grey to palette: both go back.
        bmpWriteLUT(image, 0, kPaletteEntries, saved.data());
        bmpSetType(image, savedType);
    }
    // Needed after Cancel as well, since the table was put back with bmpWriteLUT and not through
    // bmpUpdateColorEntry, which redraws.
    bmpInvalidateView(0, kRedrawAllViews, 0);
    bmpUpdateView(0);
    return result;
}
