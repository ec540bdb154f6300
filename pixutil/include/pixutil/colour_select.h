#pragma once
// Choosing a colour in the form that suits an image: a palette index for
// palette images (the palette dialog), a grey value for 16-bit images (the
// grey value dialog) or an RGB colour (the colour dialog). While the dialog
// is open the caller's preview callback hears of the colour under the
// cursor; the palette editor uses that to change an image's palette live.
//
// Image buffer references: the low 8 bits are the buffer number, bits 8 to
// 15 a region-of-interest register of that buffer; 0xFFFF is none.
#include <windows.h>

// Why the preview callback is called: the selection changed (or the dialog
// opened); a palette entry was changed through a nested colour dialog.
#define BMPX_COLOR_SELECTED 1
#define BMPX_COLOR_ENTRY_CHANGED 2

// The kinds of utlSelectColor; any other value is the colour dialog.
#define BMPX_SELECT_PALETTE 1
#define BMPX_SELECT_GREY 2
#define BMPX_SELECT_RGB 3

// The preview callback: the colour (a COLORREF, or a grey value), the
// palette index (-1 when there is none), the reason and the caller's data.
typedef void(CALLBACK* BMPX_COLORPREVIEW)(COLORREF colour, int index, int reason, LPARAM data);

// The border record of the shape functions; when a colour dialog is given
// one, its "Bor&der..." button edits it.
struct tagBMPX_BORDER;

extern "C" {

// Runs the dialog of `kind`. `palette`: 256 entries of blue, green, red,
// reserved (the palette dialog's colours; may be null for other kinds).
// `colour` (may be null) gives the start colour and takes the result on
// OK; `title` (may be null) replaces the caption; `border` (may be null)
// shows "Bor&der...". 1 for OK, 2 for Cancel; 0 when the dialog could not
// be made. `reserved` is not used.
int utlSelectColor(int kind, const RGBQUAD* palette, COLORREF* colour, BMPX_COLORPREVIEW callback, LPARAM data,
                   DWORD reserved, LPCSTR title, tagBMPX_BORDER* border);

// The same for an image buffer: its pixel size chooses the kind (1 byte:
// the palette dialog over the buffer's colour table, 2 bytes: grey value,
// else the colour dialog). -1 for buffer 0xFFFF or no memory for the
// palette copy (after the out-of-memory message).
int dlgSelectColor(DWORD buffer, COLORREF* colour, BMPX_COLORPREVIEW callback, LPARAM data, DWORD reserved,
                   LPCSTR title, tagBMPX_BORDER* border);

// Edits the buffer's colour table in the palette dialog: each change shows
// at once; unless the dialog ends with OK (1) the former table is written
// back. The dialog's result; 0 unless the buffer has 1 byte a pixel.
int dlgEditPalette(DWORD buffer);

}  // extern "C"
