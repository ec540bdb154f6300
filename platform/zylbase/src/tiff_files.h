#pragma once
// Reading and writing the workbench's TIFF files over an open libtiff
// handle.
#include <windows.h>

#include <cstdint>

typedef struct tiff TIFF;

namespace zylbase {

// Writes every frame of the buffer as a page (the properties with the first
// page when asked). False on a write failure.
bool writeTiff(TIFF* tiff, WORD buffer, int compression, bool withProperties);
// Reads `pageCount` pages (all when negative) from `firstPage` (from 0) as
// the frames of the buffer, as far as they share size and layout. False
// when the file cannot be read or the buffer not made.
bool readTiff(TIFF* tiff, WORD buffer, int firstPage, int pageCount);
// Reads page `page` into the buffer's current frame; false unless the
// buffer holds an image of the page's size and of the kind it loads as.
bool readTiffPageIntoFrame(TIFF* tiff, WORD buffer, int page);

// True when the current page carries the workbench's private tag.
bool hasOwnProperties(TIFF* tiff);

// The size and depth of a page.
struct TiffPageInfo {
    uint32_t width, height, bitsPerPixel, samples;
};
// False when the page cannot be read.
bool tiffPageInfo(TIFF* tiff, int page, TiffPageInfo& info);

}  // namespace zylbase
