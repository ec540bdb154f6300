#pragma once
// Pattern search: where a reference pattern (a region of an 8-bit grey
// image) occurs in a search region of the same or another image, by the
// normalised cross-correlation coefficient r of the grey values (Pearson's
// r of the pattern's and the window's pixels). Delivers the best position,
// or all local correlation maxima above a cut, and can render the
// correlation surface as an image (the verification image). The search is
// steered by one options record, which can be kept in option files
// (extension "pat").
//
// Buffer numbers are 16 bits: 0xFFFF is none; a non-zero high byte names
// the buffer in the low byte together with one of the imaging engine's
// region registers (buffer | 0x0C00, buffer | 0x0D00), whose region is
// then searched. Rectangles are inclusive image coordinates.
#include <kpx/overlays.h>
#include <win/types.h>

// Flag bits of tagBMPX_SEARCHOPTIONS::dwFlags.
#define BMPX_SEARCH_ZOOM 0x001       // search reduced copies (by dZoom) first, then refine
#define BMPX_SEARCH_STEP 0x002       // coarse search with step width max(nStep, 2)
#define BMPX_SEARCH_START 0x004      // spiral out from ptStart, not from the middle
#define BMPX_SEARCH_VERIFY 0x008     // write the verification image into wVerifyImage
#define BMPX_SEARCH_MULTIPLE 0x010   // all local maxima of r >= dCut in pPeaks / nPeaks
#define BMPX_SEARCH_CLAMPNEG 0x020   // grey value round(255 r), r clamped to 0..1
#define BMPX_SEARCH_CENTERMAP 0x040  // verification image shifted by half the pattern size
#define BMPX_SEARCH_DYNAMIC 0x080    // dynamic step width: large steps where r is low
#define BMPX_SEARCH_ROIS 0x100       // rcReference and rcSearch are used and kept in files
#define BMPX_SEARCH_LOADFILE 0x200   // load the record from szFile before searching; never stored

// One match: the pattern's top-left corner in image coordinates, its
// coefficient and the area of the candidate (the point (x, y, x, y) for
// single results and after coarse-to-fine refinement).
struct tagBMPX_CORRELATIONPEAK {
    double x;
    double y;
    double dValue;
    RECT rcArea;
};

// The search descriptor. Packed (no gaps between the fields); the peak
// list pointer is 64 bits wide.
#pragma pack(push, 1)
struct tagBMPX_SEARCHOPTIONS {
    DWORD dwFlags;                    // BMPX_SEARCH_ flags
    LONG nStep;                       // step width of the coarse search, 1 to 7
    double dZoom;                     // zoom of the reduced copies, (0, 1]
    double dCut;                      // cut of correlation for multiple structures, -1 to 1
    RECT rcReference;                 // reference region (with BMPX_SEARCH_ROIS)
    RECT rcSearch;                    // search region (with BMPX_SEARCH_ROIS)
    POINT ptStart;                    // start of the spiral (with BMPX_SEARCH_START), image coordinates
    WORD wVerifyImage;                // receives the verification image; 0xFFFF none
    tagBMPX_CORRELATIONPEAK* pPeaks;  // out: the peak list (BMPX_SEARCH_MULTIPLE), the caller's to free
    DWORD nPeaks;                     // out: entries of pPeaks
    char szFile[260];                 // option file read first (BMPX_SEARCH_LOADFILE)
};
#pragma pack(pop)

// The option file: 60 bytes, little-endian: u32 version (1), u32 flags
// (0x200 cleared), i32 step, f64 zoom, f64 cut, the reference and the
// search region (4 x i32 each; zeros without BMPX_SEARCH_ROIS).
#define BMPX_SEARCHOPT_FILE_VERSION 1
#define BMPX_SEARCHOPT_FILE_BYTES 60

// Modes of bmpxDoSearchOptionsFileIO (zylutil/file_io.h DLGFIO_ bits).
#define BMPX_SEARCHOPT_IO_SAVE 0xA40      // the named file, saved without asking
#define BMPX_SEARCHOPT_IO_LOAD 0xA20      // the named file, loaded without asking
#define BMPX_SEARCHOPT_IO_ASK_SAVE 0x4D0  // the user picks the file to save
#define BMPX_SEARCHOPT_IO_ASK_LOAD 0x4B0  // the user picks the file to load
#define BMPX_SEARCHOPT_IO_ASK 0x4F0       // the user picks the file and loading or saving

extern "C" {

// Searches the reference pattern in the search region. position (x, y) and
// correlation may be null; options null means the defaults. On success
// position is the pattern's top-left corner at the best match in image
// coordinates and correlation its r; with BMPX_SEARCH_MULTIPLE pPeaks /
// nPeaks receive the list sorted by descending r (null and 0 when nothing
// passed the cut); with BMPX_SEARCH_VERIFY wVerifyImage becomes a copy of
// the search image, black outside the search region, holding the grey
// value of r at each evaluated position. The record's dwFlags are given
// back as passed; with BMPX_SEARCH_LOADFILE the other loaded fields stay.
// FALSE, nothing written, for an image not of one byte per pixel, a region
// missing, outside the image (also a negative left or top) or one pixel
// wide or high, a pattern larger than the search region, an option file
// that does not load, or an allocation that fails.
BOOL bmpxSearchPattern(WORD reference, WORD search, double* position, double* correlation,
                       tagBMPX_SEARCHOPTIONS* options);

// Zeroes the record and sets the defaults: step 1, zoom 1.0, cut 0.4,
// wVerifyImage 0xFFFF. 1; 0 for a null record.
BOOL bmpxInitSearchPatternOptions(tagBMPX_SEARCHOPTIONS* options);

// Releases a peak list: 0 for a null list, else 1.
BOOL bmpxFreeCorrelationPeakList(tagBMPX_CORRELATIONPEAK* list);

// Draws a rectangle of the reference's size at each match (and its r,
// "%5.2lf", with showValues) in the overlay context, then shows the
// overlay. 0 when dc is null, else 1.
BOOL bmpxDrawFoundPatterns(HOVRDC dc, const tagBMPX_CORRELATIONPEAK* list, DWORD count, RECT reference, DWORD colour,
                           BOOL showValues);

// Save or load the option file `path` (a buffer of 260 characters; after
// the call it holds the full path used). flag 0: the named file without
// asking; otherwise the user picks the file. A name without folder lives
// in the configuration folder's "FilterDescriptors". A load reads flags,
// step, zoom and cut, and the regions only when the file's flags hold
// BMPX_SEARCH_ROIS; a file of another version or size, or with a step
// outside 1 to 7, a zoom outside (0, 1], a cut outside [-1, 1] or a value
// that is not finite, is refused and leaves the record unchanged. TRUE
// when written / read.
BOOL bmpxSaveSearchPatternOptions(char* path, tagBMPX_SEARCHOPTIONS* options, DWORD flag);
BOOL bmpxLoadSearchPatternOptions(char* path, tagBMPX_SEARCHOPTIONS* options, DWORD flag);

// The option-file dialog of the utility library in one of the
// BMPX_SEARCHOPT_IO_ modes, owned by parent: 4 when a file was loaded, 8
// when one was saved, anything else when nothing was done. path (260
// characters, may be null) gives the start name and receives the path used.
WORD bmpxDoSearchOptionsFileIO(HWND parent, WORD mode, char* path, tagBMPX_SEARCHOPTIONS* options);

}  // extern "C"
