#pragma once
// Blending of two image buffers.
//
// Image buffer references: the low 8 bits are the buffer number (255 none),
// bits 8 to 15 a region-of-interest register of that buffer.
#include <win/types.h>

extern "C" {

// The destination becomes a weighted mixture of the two sources' areas:
// weight % of the first and the rest of the second, rounded to the nearest.
// Without a region the destination is made anew with the smaller width and
// height of the two areas and the first source's kind and properties; with
// one it must hold an image of the first source's pixel size. 0 (nothing
// touched) when the destination is one of the sources or busy, or the
// sources differ in kind or pixel size or one holds no image.
DWORD bmpxBlendImages(DWORD first, DWORD second, DWORD destination, DWORD weight);

// Whether two sources can be blended into a destination (0xFFFF: none
// yet): both hold images of one kind and pixel size, and the destination is
// neither busy nor one of them.
DWORD bmpxCheckImageBuffersForBlending(DWORD first, DWORD second, DWORD destination);

// The same as bmpxBlendImages, for the blending dialogs.
DWORD bmpxDoBlendImages(DWORD first, DWORD second, DWORD destination, DWORD weight);

// Default of a weight handed to the blending dialogs.
enum : DWORD { BMPX_BLEND_DEFAULT_WEIGHT = 0x7FFFFFFF };

// The "Blend images" dialog: previews the blend at the weight (null or
// BMPX_BLEND_DEFAULT_WEIGHT: 50; clamped to 0 to 100) in view 0 and on OK
// writes it into the destination (only its region when the destination
// names the user's region and holds an image of the first source's kind)
// and the weight back. 0 when the buffers cannot be blended or the dialog
// could not start, 1 OK, 2 Cancel.
int bmpxBlendImagesDlg(DWORD first, DWORD second, DWORD destination, LONG* weight);

// The "Blend Image Series" dialog (defaults 0, 10, 100, each clamped to 0
// to 100) with an animated preview; on OK the values go back and the
// series runs: its result. Otherwise 0 (could not start) or 2 (Cancel).
int bmpxBlendImageSeriesDlg(DWORD first, DWORD second, DWORD firstDestination, DWORD* start, DWORD* step, DWORD* end);

// Blends at weights start, start + step, ... up to end into consecutive
// buffers from the first destination on. 1 when every weight was written;
// 0 for a step of 0 or less, or when a destination lies beyond the engine's
// image buffers, is a source or protected, or a blend failed: the blends
// written before it stay.
int bmpxBlendImageSeries(DWORD first, DWORD second, DWORD firstDestination, LONG start, LONG step, LONG end);

// Plays the blend from start to end and back in view 0, each frame at
// least `frameMs`, until Escape or (checked at each return to start) more
// than `maxMs` ms have passed (0xFFFFFFFF: no limit), into the destination
// (0xFFFF: a scratch image). View 0 shows its image again afterwards. A
// step of 0 or less, or start above end, plays nothing. Always 1.
int bmpxShakeImagesByBlending(DWORD first, DWORD second, DWORD destination, LONG start, LONG step, LONG end,
                              DWORD frameMs, DWORD maxMs);

}  // extern "C"
