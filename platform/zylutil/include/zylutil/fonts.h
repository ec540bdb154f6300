#pragma once
// Fonts described by a short text that settings and callers keep.
#include <windows.h>

extern "C" {

// Fills a font record from "face,points,bold,italic" (bold and italic 0 or
// 1; "Arial,10,0,0") for the device context (null: the screen): the
// height is the point size in the device's pixels. Missing bold and italic
// parts are 0. FALSE, the record unchanged, without a face or with a size
// outside 1 to 1000 points.
BOOL utlFontSetInfo(LOGFONT *font, LPCSTR text, HDC dc);

} // extern "C"
