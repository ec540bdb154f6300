#pragma once
// Rows of pixels in packed forms.
#include <windows.h>

extern "C" {

// Expands `count` pixels of a 1-bit row (the first pixel in the high bit
// of the first byte) into one byte each: 255 for a set bit, 0 for a clear
// one.
void bufDecompress1(const BYTE* bits, BYTE* bytes, DWORD count);

}  // extern "C"
