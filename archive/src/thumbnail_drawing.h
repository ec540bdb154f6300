#pragma once
// Drawing thumbnails and small bitmaps into the archive's views, and the
// search for a free image buffer.
#include <windows.h>

// Notes how the window's device draws (a palette device, or fewer than 15
// bits per pixel, gets 8-bit copies of the thumbnails).
void arcInitThumbnailDrawing(HWND window);
// Draws a packed DIB fitted into rect (keeping its aspect ratio), with a
// sunken frame when asked; on an 8-bit device a 24-bit DIB is reduced to
// the palette manager's palette first (zoomed, or dithered without
// zoomMode). False when the DIB cannot be read or drawn.
bool arcDrawThumbnail(HGLOBAL dib, HDC dc, const RECT* rect, bool drawFrame, bool zoomMode);
// Draws a bitmap at (x, y) leaving the pixels of transparentColour as
// they are; invert inverts the opaque part.
void arcDrawTransparentBitmap(HDC dc, int x, int y, HBITMAP bitmap, COLORREF transparentColour, bool invert);
// The first image buffer from start on (wrapping to 1) that holds no image
// and is not protected; 0 when none is.
WORD arcFindFreeImageBuffer(WORD start);
// The entries of a DIB's colour table.
int arcDibColourCount(const BITMAPINFOHEADER* header);
