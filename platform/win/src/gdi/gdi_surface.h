#pragma once
// The seam between the window system and drawing: a device context that
// draws onto a window's backing image. BeginPaint/EndPaint and
// GetDC/ReleaseDC are built on these two calls.
#include "win/types.h"

class QImage;

// A DC drawing onto `surface`, whose pixel (0,0) is the top-left corner of
// the window's client area. The image must outlive the DC and must not be
// resized while the DC exists. Returns nullptr when `surface` is null.
HDC gdiCreateSurfaceDC(QImage* surface, HWND window);

// Releases a DC made by gdiCreateSurfaceDC: objects selected into it are
// deselected (not deleted) and pending drawing is flushed to the surface.
void gdiDeleteSurfaceDC(HDC dc);

// The window a DC was created for (nullptr for memory and printer DCs);
// WindowFromDC is built on this.
HWND gdiSurfaceWindow(HDC dc);

// GetDC(NULL), the screen, is CreateDC("DISPLAY", NULL, NULL, NULL): a
// true-colour DC for measuring and for compatible bitmaps and DCs; drawing
// on it shows nothing. It is released with DeleteDC (or gdiDeleteSurfaceDC).
