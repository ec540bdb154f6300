#pragma once
// Colour conversions of whole image buffers through the imaging kit: the
// source's area (current frame) as the kit sees it (kpx/dib.h bmpToDIB:
// two-byte images through their display map, HSI as RGB), converted, and
// written as the target's image (bmpFromDIB: 8-bit grey ramps become mono
// images, other 8-bit results palette images, 24-bit results RGB images).
// The target keeps its properties; source and target may be the same
// buffer.
#include <windows.h>

extern "C" {

// The source at `bits` (8 or 24) per pixel with the kit's colour-resolution
// flags (imgkit.h KIT_CRF_: 2 an optimised palette, exact for at most 256
// colours; 4 B, G, R order; 0x10040 Floyd-Steinberg onto the web cube).
// `reserved` is 0. TRUE when the target holds the result; FALSE (target
// unchanged) for another depth, an empty source or no memory.
BOOL bmpxConvertColorSpace(WORD source, WORD target, int bits, DWORD kitFlags, DWORD reserved);
// The source as an 8-bit grey image (0.299 R + 0.587 G + 0.114 B, rounded
// half up). TRUE when the target holds it.
BOOL bmpxConvertToGrayScale(WORD source, WORD target);

} // extern "C"
