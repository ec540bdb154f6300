#pragma once
// The library's two auxiliary document windows.
//
// The preview window shows a kit bitmap that belongs to one of the
// library's image dialogs, fitted to the window. Its view takes four private
// messages (both arguments 32-bit values, each answered with 1).
//
// The row display window shows an image that arrives row by row: a caller
// opens it at the image's size, then writes one row after another.
#include <imgkit/imgkit.h>
#include <win/types.h>

class CWnd;

// The kit bitmap to show from now on (lParam; 0 for none); nothing is redrawn.
#define BMPX_PREVIEW_SETBITMAP 0x500
// Invalidates the whole view without erasing and updates it at once.
#define BMPX_PREVIEW_REDRAW 0x600
// Stores the view's client device context in the HDC that wParam points at
// (0 when the view has none).
#define BMPX_PREVIEW_GETDC 0x700
// The palette in lParam (0 for none) replaces the view's paint palette and
// is selected and realised; the former one is deleted. The BOOL that wParam
// points at becomes 1: the view owns the palette from now on.
#define BMPX_PREVIEW_SETPALETTE 0x800

extern "C" {

// Sizes the frame of a preview view to show the bitmap: its own size, or
// scaled to the main frame's MDI client with its aspect ratio kept when it
// is as wide or as high as that area; the frame moves to the client's top
// left. 1.
DWORD bmpxAdjustWindowSize(CWnd* view, const KITBITMAP* bitmap);

// Makes the bitmap's paint palette the preview view's and redraws the view.
// The view's answer to its redraw; 0 when the view has no device context.
DWORD bmpxDrawBitmapToWindow(HWND view, const KITBITMAP* bitmap);

// Opens a row display window for `rows` rows of `width` pixels with 8, 16
// or 24 bits per pixel. `kind` is the image buffer kind (256 grey, 1280
// binary, 1536 palette: `lut` then holds 256 red, green, blue triples);
// 16-bit rows are shown through the display range `low` to `high`. `title`
// (may be null) names the frame. The document, or 0 when the library's
// templates do not exist or the window cannot be made.
void* ldspCreateWindow(DWORD width, DWORD rows, DWORD bitsPerPixel, DWORD kind, const BYTE* lut, DWORD low,
                       DWORD high, LPCSTR title);

// Writes row `row` (`data`: one row of the window's bits per pixel).
// Mode 1 paints it at once (the result is whether the kit painted), mode 2
// repaints the whole window, any other mode only stores it (1). 0 for a
// null document or one without view or frame.
DWORD ldspWriteAndDisplayRow(void* document, DWORD row, const void* data, DWORD mode);

// Closes the row display window of the document. 1, or 0 when the
// library's templates do not exist.
DWORD ldspCloseDocument(void* document);

}  // extern "C"
