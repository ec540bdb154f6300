#pragma once
// Choosing a colour for a kit bitmap, in the form that suits it: a palette
// index for bitmaps of 8 bits a pixel, an RGB colour for the others.
#include <imgkit/imgkit.h>
#include <pixutil/colour_select.h>

extern "C" {

// As utlSelectColor: the palette dialog over the bitmap's 256 colours for
// 8 bits a pixel, else the colour dialog. -1 for a null bitmap or no
// memory for the palette copy.
int bmpxSelectColor(const KITBITMAP* bitmap, COLORREF* colour, BMPX_COLORPREVIEW callback, LPARAM data,
                    DWORD reserved, LPCSTR title);

}  // extern "C"
