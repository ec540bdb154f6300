#pragma once
// Changing an image's colour depth: to 24-bit colour, 8-bit grey or an
// 8-bit palette image (an optimised palette of a chosen number of colours,
// the web palette or the system palette), with or without dithering, in a
// dialog that previews the result.
//
// Image buffer references: the low 8 bits are the buffer number (255 none),
// bits 8 to 15 a region-of-interest register of that buffer.
#include <imgkit/imgkit.h>
#include <win/types.h>

// Methods (the first value of the remembered choice).
#define BMPX_DEPTH_TRUECOLOR 255
#define BMPX_DEPTH_OPTIMIZED 2
#define BMPX_DEPTH_WEB 64
#define BMPX_DEPTH_SYSTEM 8
#define BMPX_DEPTH_GRAY 0
// Dithering (the second value): error diffusion in bits 16 to 19.
#define BMPX_DITHER_NONE 0x00000
#define BMPX_DITHER_FLOYD_STEINBERG 0x10000
#define BMPX_DITHER_STUCKI 0x20000
#define BMPX_DITHER_BURKES 0x30000
#define BMPX_DITHER_SIERRA 0x40000
#define BMPX_DITHER_STEVENSON_ARCE 0x50000
#define BMPX_DITHER_JARVIS 0x60000

extern "C" {

// Runs the "Change Color Depth" dialog on the source buffer with a live
// preview: in `previewWindow` (a preview view) when given, else in a
// preview window opened for the time of the dialog while the active image
// window is minimised. OK writes the result into the destination (with the
// source's properties) and displays it: 1 when written, 0 when the result
// or the preparation (reading the source, the preview window) failed, 2
// after Cancel.
int bmpxChangeColorDepthDlg(unsigned source, unsigned destination, HWND previewWindow);

// The choice the dialog last previewed (method, dithering and number of
// colours: 0 for true colour, the colours field's value for the optimised
// palette, 256 for the other methods); 0, 0, 0 before any dialog. Null
// pointers are skipped. Always 1.
int bmpxGetChangeColorDlgParams(unsigned* method, unsigned* dithering, unsigned* colours);

// Converts `source` into `destination` (which may be the same bitmap;
// another one is freed first) by a method and dithering above, with
// `colours` colours for the optimised palette. Without dithering an image
// of no more colours than wanted gets its exact palette; `inputColours` is
// the source's number of colours when known, 0xFFFFFFFF to count them.
// TRUE when the conversion succeeded.
BOOL ConvertColorDepth(KITBITMAP* source, KITBITMAP* destination, unsigned method, unsigned dithering,
                       unsigned colours, DWORD inputColours);

}  // extern "C"
