#pragma once
// The base library's image files. TIFF is the workbench's own format: every
// kind of image buffer, stacks as pages, the calibration in the resolution
// tags and the other properties in one private tag. Other extensions go
// through zylfile.
#include <windows.h>

extern "C" {

// TIFF compression codes (imgSave).
#define TIF_COMPRESSION_NONE 0
#define TIF_COMPRESSION_JPEG 1      // lossy; grey and RGB images
#define TIF_COMPRESSION_PACKBITS 2  // byte runs
#define TIF_COMPRESSION_LOSSLESS 3  // Deflate with horizontal prediction

// The private tag that holds the properties.
#define TIF_TAG_PROPERTIES 65000

// Loads a file into `buffer` (created anew); TRUE on success. DICOM Part 10
// files go to the DICOM library (uncompressed grey and RGB images).
BOOL imgLoad(WORD buffer, LPCSTR path);
// Saves a buffer; ".tif" files with the compression code, ".dcm" files (the
// current frame as a DICOM Part 10 file) through the DICOM library, other
// extensions through zylfile with `compression` as the quality. TRUE on
// success.
BOOL imgSave(WORD buffer, LPCSTR path, int compression);
// Loads the workbench's TIFF data (all pages, properties) of a file.
BOOL imgLoadTIFData(WORD buffer, LPCSTR path);
// The same from a TIFF file image in memory.
BOOL imgLoadTIFFromMemory(WORD buffer, const void* data, DWORD size);
// Loads page `index` of a TIFF file, or of a file image when `stream` is
// not null (`info` is the size of the image then).
BOOL imgLoadFirstFrameTIF(WORD buffer, LPCSTR path, const void* stream, DWORD info, int index, int reserved);
// Loads page `index` (from 0) of a multi-page TIFF file.
BOOL mtifLoadImage(WORD buffer, LPCSTR path, int index);
// The number of pages of a TIFF file, 0 when it cannot be read.
int mtifGetIFDCount(LPCSTR path);
// Appends the buffer's frames as pages to a TIFF file (created when
// missing) with the current TIFF compression. `reserved` values are 1.
BOOL mtifSaveImageSeries(WORD buffer, int reserved1, LPCSTR path, int reserved2);
// The current TIFF compression code (option object 100) and setting it.
int tifGetCompression(void);
BOOL tifSetCompression(int code);

}  // extern "C"
