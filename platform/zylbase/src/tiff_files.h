#pragma once
// Reading and writing the workbench's TIFF files over an open libtiff
// handle.
#include <windows.h>

typedef struct tiff TIFF;

namespace zylbase {

// Writes every frame of the buffer as a page (the properties with the first
// page when asked). False on a write failure.
bool writeTiff(TIFF* tiff, WORD buffer, int compression, bool withProperties);
// Reads `pageCount` pages (all when negative) from `firstPage` (from 0) as
// the frames of the buffer, as far as they share size and layout. False
// when the file cannot be read or the buffer not made.
bool readTiff(TIFF* tiff, WORD buffer, int firstPage, int pageCount);

}  // namespace zylbase
