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

}  // extern "C"
