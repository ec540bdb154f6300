#pragma once
// Files that hold several images: TIFF read streams, the classification of
// a file into its kind with the size and depth of each of its images, and
// loading one image of an image stack file.
//
// Kinds of files (the classification's dwKind):
//   MUTL_KIND_IMAGE  another image file the image file library reads (GIF
//                    and the rest), its images counted by that library;
//   MUTL_KIND_TIFF   a TIFF file, each page an image;
//   MUTL_KIND_STACK  an image stack file: a TIFF whose first page's
//                    description names its stack ("ImageJ=" lines: images,
//                    channels, slices, frames, spacing, unit), its pages the
//                    stack's images in channel, slice, frame order; or a
//                    TIFF image series, a header file ".tfs" whose first
//                    line is "TIFF Image Series Header" with the frame files
//                    beside it (for "run.tfs": run1.tif, run2.tif, ... up
//                    to the first one missing, at most 10000).
#include <windows.h>

#define MUTL_KIND_IMAGE 1
#define MUTL_KIND_TIFF 2
#define MUTL_KIND_STACK 9

// What tifClassifyFile finds out.
#define MUTL_CLASSIFY_KIND 0x1   // the kind and the number of images
#define MUTL_CLASSIFY_PAGES 0x2  // the size and depth of each image

// One image of a file (20 bytes).
struct tagMUTLDIMENSIONINFO {
    DWORD dwWidth;
    DWORD dwHeight;
    DWORD dwBitsPerPixel;  // bits per sample times samples
    DWORD dwSamples;
    DWORD dwPage;          // its page in the file (of a series: its frame file, from 0)
};

// The classification record (field order of the product line; the list is
// pointer-sized). The caller zero-fills it and sets dwSize.
struct tagMUTLCLASSIFY {
    DWORD dwSize;
    DWORD dwKind;      // MUTL_KIND_*
    DWORD dwFlags;     // what was found out (MUTL_CLASSIFY_*)
    DWORD dwPages;     // the number of images
    DWORD dwSlices;    // the Z slices of a stack with a spacing; 1 otherwise
    tagMUTLDIMENSIONINFO* pDimensions;  // dwPages records (with MUTL_CLASSIFY_PAGES); free with mutlFreeDimensionInfos
};

extern "C" {

// Opens a TIFF file for reading: its stream handle (0 or more), or -1 when
// it is missing or no TIFF. `information` (may be null) receives the
// number of its pages.
int tifOpenReadFile(LPCSTR path, DWORD* information = nullptr);
// Closes a stream; FALSE for a handle that is not open.
BOOL tifCloseReadFile(int stream);
// Whether the stream is open and its first page can be read.
BOOL tifIsValidFile(int stream);
// Classifies the TIFF file of a stream (MUTL_KIND_TIFF or MUTL_KIND_STACK)
// as far as `flags` asks. FALSE (record untouched) for a stream that is not
// open, a record whose size is not that of the record, or a page that
// cannot be read.
BOOL tifClassifyFile(int stream, tagMUTLCLASSIFY* record, DWORD flags);
// Loads page `index` (from 0) of the stream's TIFF into the buffer, made
// anew with that one page. FALSE for a stream that is not open or a page
// that cannot be read.
BOOL tifLoadStreamPage(int stream, WORD buffer, int index);
// Classifies any file with its images' sizes. FALSE (record untouched) for
// a file that is no image file.
BOOL mutlClassifyFile(LPCSTR path, tagMUTLCLASSIFY* record);
// Frees a list of images of a classification (null is ignored).
void mutlFreeDimensionInfos(tagMUTLDIMENSIONINFO* list);

// Loads image `index` (from 0) of an image stack file: into the buffer's
// current frame when the buffer holds an image of that size and kind, else
// into the buffer made anew with that one image. A stack with a spacing
// gives the frame its Z position (frame property 3: its slice times the
// spacing) and the stack its Z unit (stack property 9). FALSE when the
// file is no image stack file or has no such image. `reserved` is accepted
// for the callers' sake.
BOOL isfLoadImageStackItem(WORD buffer, LPCSTR path, int index, int reserved);

}  // extern "C"
