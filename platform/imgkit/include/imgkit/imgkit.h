#pragma once
// The imaging kit: its bitmap record, row and palette access, DIB
// conversions, colour reduction, file information, and loading and saving of
// image files and memory images.
//
// Every call returns KIT_SUCCESS (1) or one of the negative KIT_ERR_ codes
// (0 where nothing was loaded). Files are untrusted: sizes, offsets and
// counts are checked against the data present and against the kit's memory
// limit before anything is allocated.
#include <win/gdi.h>
#include <win/kernel.h>

extern "C" {

// ---- results -------------------------------------------------------------
#define KIT_SUCCESS 1
#define KIT_NOT_LOADED 0
#define KIT_ERR_NOMEM (-1)           // memory could not be had
#define KIT_ERR_BAD_PARAMETER (-2)   // an argument the call cannot use
#define KIT_ERR_TOO_LARGE (-3)       // the image exceeds the memory limit
#define KIT_ERR_UNKNOWN_FORMAT (-4)  // no reader knows the data
#define KIT_ERR_WRITE (-5)           // writing the file failed
#define KIT_ERR_NO_PAGE (-6)         // the page asked for is not in the file
#define KIT_ERR_BAD_DATA (-7)        // a known format with broken data
#define KIT_ERR_UNSUPPORTED (-9)     // the format cannot store this bitmap
#define KIT_ERR_OPEN (-14)           // the file cannot be opened

// ---- the bitmap record ---------------------------------------------------
// View perspective: where the first stored row lies.
#define KIT_TOP_LEFT 0     // first row at the top
#define KIT_BOTTOM_LEFT 2  // first row at the bottom, as in a DIB
// Colour order of 24-bit pixels and the meaning of 8-bit ones.
#define KIT_ORDER_RGB 0
#define KIT_ORDER_BGR 1
#define KIT_ORDER_GRAY 2
// Flag bits.
#define KIT_ALLOCATED 0x1
#define KIT_ATTACHED 0x2  // reads pixels of the caller's (kitAttachBitmapInfo)

// Callers allocate the record zero-filled and pass it by address. Rows are
// `bytesPerLine` apart (a multiple of 4, as in a DIB); 1- and 4-bit pixels
// are packed most significant bits first. Bitmaps of up to 8 bits per pixel
// have a palette of `colors` entries.
struct KITBITMAP {
    int width;
    int height;
    int bitsPerPixel;  // 1, 4, 8 or 24
    int bytesPerLine;
    int colors;
    int viewPerspective;
    int order;
    DWORD flags;
    int xResolution;  // dots per inch
    int yResolution;
    RGBQUAD palette[256];
    BYTE* data;
    SIZE_T dataSize;
    // The region the processing calls change (imgkit/region.h): one byte a
    // pixel in storage order, non-zero inside; owned; null for the whole
    // bitmap.
    BYTE* region;
};
using LPKITBITMAP = KITBITMAP*;

// Memory kinds of kitCreateBitmap.
#define KIT_MEMORY_CONVENTIONAL 1

// Creates a bitmap filled with 0. `bitsPerPixel` 0 means 8-bit grey with a
// grey palette. A palette given for 8 bits or less is copied (2^bits
// entries); without one, grey bitmaps get a grey ramp and others black.
int kitCreateBitmap(KITBITMAP* bitmap, int memoryKind, int width, int height, int bitsPerPixel, int order,
                    const RGBQUAD* palette, int viewPerspective);
// Releases the pixels and clears the record. Harmless on a cleared record.
void kitFreeBitmap(KITBITMAP* bitmap);
// Row `row` in storage order (0 = the first stored row); `bytes` are copied,
// at most bytesPerLine. Returns the bytes copied or a negative code.
int kitGetBitmapRow(const KITBITMAP* bitmap, void* buffer, int row, int bytes);
int kitPutBitmapRow(KITBITMAP* bitmap, const void* buffer, int row, int bytes);
// Palette entries from `start`; returns the number copied.
int kitGetBitmapColors(const KITBITMAP* bitmap, int start, int count, RGBQUAD* colors);
int kitPutBitmapColors(KITBITMAP* bitmap, int start, int count, const RGBQUAD* colors);
// A new bitmap with the same pixels and palette.
int kitCopyBitmap(KITBITMAP* destination, const KITBITMAP* source);

// ---- DIBs ----------------------------------------------------------------
// A packed DIB (header, colour table, bottom-up rows) in a new global memory
// block that the caller owns; null on failure.
HGLOBAL kitConvertToDIB(const KITBITMAP* bitmap);
// A bitmap made from a BITMAPINFO and its bits (1, 4, 8, 16, 24 or 32 bits
// per pixel, uncompressed); `bitsSize` bounds what is read from `bits`.
int kitConvertFromBitmapInfo(KITBITMAP* bitmap, const BITMAPINFO* info, SIZE_T infoSize, const void* bits,
                             SIZE_T bitsSize);
// A bitmap that reads the rows of an uncompressed DIB of 1, 4, 8 or 24 bits
// per pixel where they lie, without copying them (KIT_ATTACHED set,
// KIT_ALLOCATED clear): the caller keeps `bits` alive and unchanged while
// the bitmap is in use, and kitFreeBitmap leaves them. Such a bitmap serves
// kitSizeBitmap, whose result has pixels of the kit's own; other calls
// refuse it. KIT_ERR_UNSUPPORTED for other depths and compressed DIBs,
// KIT_ERR_BAD_DATA when `bitsSize` is short of the rows.
int kitAttachBitmapInfo(KITBITMAP* bitmap, const BITMAPINFO* info, SIZE_T infoSize, const void* bits,
                        SIZE_T bitsSize);
// The same from a packed DIB; the block passes to the kit, which frees it
// whether or not the conversion succeeds.
int kitChangeFromDIB(KITBITMAP* bitmap, HGLOBAL dib);

// ---- colour resolution ---------------------------------------------------
#define KIT_CRF_OPTIMIZEDPALETTE 0x2   // choose the palette from the image
#define KIT_CRF_BYTEORDERBGR 0x4       // 24-bit results in B, G, R order
#define KIT_CRF_SYSTEMPALETTE 0x8      // the 20 static colours of the system palette
#define KIT_CRF_USERPALETTE 0x10       // the caller's palette (`palette`, `colors`)
#define KIT_CRF_FIXEDPALETTE 0x40      // the web cube: levels 0, 51 … 255 a channel
// Error diffusion: the method's number in bits 16 to 19.
#define KIT_CRF_DIFFUSIONMASK 0xF0000
#define KIT_CRF_FLOYDSTEINBERG 0x10000 // 1/16:  · 7 / 3 5 1
#define KIT_CRF_STUCKI 0x20000         // 1/42:  · 8 4 / 2 4 8 4 2 / 1 2 4 2 1
#define KIT_CRF_BURKES 0x30000         // 1/32:  · 8 4 / 2 4 8 4 2
#define KIT_CRF_SIERRA 0x40000         // 1/32:  · 5 3 / 2 4 5 4 2 / 0 2 3 2 0
#define KIT_CRF_STEVENSONARCE 0x50000  // 1/200: · _ 32 / 12 _ 26 _ 30 _ 16 / _ 12 _ 26 _ 12 _ / 5 _ 12 _ 12 _ 5
#define KIT_CRF_JARVIS 0x60000         // 1/48:  · 7 5 / 3 5 7 5 3 / 1 3 5 3 1 (Jarvis, Judice, Ninke)
// Converts `source` into `destination` (which may be the same record) at
// 1, 4, 8 or 24 bits per pixel; the result is top-down and has no region.
// For 8 bits or less the palette is, by the first flag that names one: the
// web cube (KIT_CRF_FIXEDPALETTE, 216 entries), the 20 static system
// colours (KIT_CRF_SYSTEMPALETTE), the caller's `colors` entries of
// `palette` (KIT_CRF_USERPALETTE; KIT_ERR_BAD_PARAMETER without them);
// otherwise it comes from the image (KIT_CRF_OPTIMIZEDPALETTE or no flag):
// at most `colors` entries when `colors` > 0, else 2^bits; the image's own
// colours when they fit (then without diffusion, every colour being exact),
// else a median cut. Without error diffusion each colour takes its nearest
// entry (least squared distance in red, green and blue; the lowest index
// among equally near ones). With a method (bits 16 to 19; 7 to 15 are
// KIT_ERR_BAD_PARAMETER) the pixels are visited row by row from the left,
// each takes the entry nearest to its colour plus the error it received
// (rounded, clamped to 0–255), and the difference passes to the pixels not
// yet visited with the method's weights above (· the pixel, _ none, the
// first row the pixel's own, then the rows below, centred on it).
int kitColorResBitmap(const KITBITMAP* source, KITBITMAP* destination, int bitsPerPixel, DWORD flags,
                      const RGBQUAD* palette, int colors);

// ---- file formats --------------------------------------------------------
// Format codes: what the loader reports and what the savers take.
#define KIT_FMT_PCX 1
#define KIT_FMT_TGA 4
#define KIT_FMT_JFIF_MEMORY 5      // the kit's compressed memory format: JFIF
#define KIT_FMT_BMP 6
#define KIT_FMT_JPEG 10            // JFIF, colour sampled 4:4:4
#define KIT_FMT_WMF 15
#define KIT_FMT_EPS 16             // write only
#define KIT_FMT_CMP 20             // the kit's compressed format: JFIF
#define KIT_FMT_JPEG_422 21        // JFIF, colour sampled 4:2:2
#define KIT_FMT_JPEG_411 23        // JFIF, colour sampled 4:2:0
#define KIT_FMT_CMP_BINARY 26      // binary CMP: a Group 4 TIFF
#define KIT_FMT_GIF 30             // file information only; zylfile decodes
#define KIT_FMT_TIFF 40            // uncompressed TIFF
#define KIT_FMT_TIFF_LZW 41
#define KIT_FMT_TIFF_PACKBITS 42
#define KIT_FMT_TIFF_JPEG 43
#define KIT_FMT_TIFF_G4 44
#define KIT_FMT_WPG 54
#define KIT_FMT_RAS 55
#define KIT_FMT_PCT 56
#define KIT_FMT_PNG 75
#define KIT_FMT_PSD 76
#define KIT_FMT_EMF 116
#define KIT_FMT_XWD 133
#define KIT_FMT_SGI 142
#define KIT_FMT_PCD 150            // read only
#define KIT_FMT_JP2 163
#define KIT_FMT_J2K 164
#define KIT_FMT_CMW 165            // the kit's wavelet format: JP2
#define KIT_FMT_TIFF_J2K 166       // TIFF with one JPEG 2000 code-stream strip

// File information flags (KITFILEINFO::flags).
#define KIT_INFO_INTERLACED 0x02   // stored interlaced or progressive
#define KIT_INFO_HAS_ALPHA 0x10    // the file holds a transparency channel
#define KIT_INFO_TRANSPARENT 0x80  // the file names a transparent colour
#define KIT_INFO_LOSSLESS 0x400    // compressed without loss

// kitFileInfo flags.
#define KIT_FILEINFO_TOTALPAGES 0x1

struct KITFILEINFO {
    int format;        // KIT_FMT_ code
    int width;
    int height;
    int bitsPerPixel;  // per pixel in the file: 1, 4, 8, 16, 24, 32, 48
    int xResolution;   // dots per inch
    int yResolution;
    double sizeDisk;   // bytes of the file or memory image
    double sizeMem;    // bytes of the page's pixels at its own bits per pixel
    char compression[64];
    int pageNumber;    // the page described (1 = first)
    int totalPages;    // with KIT_FILEINFO_TOTALPAGES, else 0
    DWORD flags;       // KIT_INFO_ bits
};

struct KITLOADOPTIONS {
    int pageNumber;  // 1 = first page
};

// Saving: JPEG progressive passes (0 = baseline).
struct KITSAVEOPTIONS {
    int passes;
};

// JPEG 2000 encoding.
#define KIT_J2K_LOSSLESS 0
#define KIT_J2K_RATIO 1
#define KIT_J2K_TARGET_SIZE 2
#define KIT_J2K_QUALITY_FACTOR 3
struct KITJ2KOPTIONS {
    BOOL colorTransform;    // the irreversible/reversible colour transform
    int compressionControl; // KIT_J2K_
    double ratio;           // with KIT_J2K_RATIO: uncompressed ÷ compressed
    DWORD targetSize;       // with KIT_J2K_TARGET_SIZE: bytes
    int qualityFactor;      // with KIT_J2K_QUALITY_FACTOR: 2 best to 255
    int progressionOrder;   // 0 LRCP, 1 RLCP, 2 RPCL, 3 PCRL, 4 CPRL
    int passes;             // resolution levels (0 = the default)
};

// Default page 1.
int kitGetDefaultLoadOptions(KITLOADOPTIONS* options);
int kitGetDefaultSaveOptions(KITSAVEOPTIONS* options);
int kitGetDefaultJ2KOptions(KITJ2KOPTIONS* options);
// The options the JPEG 2000 savers use from now on.
int kitGetJ2KOptions(KITJ2KOPTIONS* options);
int kitSetJ2KOptions(const KITJ2KOPTIONS* options);

// Information of page options->pageNumber (page 1 without options).
int kitFileInfo(LPCSTR path, KITFILEINFO* info, DWORD flags, const KITLOADOPTIONS* options);
int kitFileInfoMemory(const void* data, SIZE_T size, KITFILEINFO* info, DWORD flags,
                      const KITLOADOPTIONS* options);
// Loads a page into `bitmap` at `bitsPerPixel` (0: the file's own, as 1, 4,
// 8 or 24 bits; 8: palette or grey, reduced to 256 colours when needed; 24:
// colour in `order`). Stored top-down (KIT_TOP_LEFT).
int kitLoadFile(LPCSTR path, KITBITMAP* bitmap, int bitsPerPixel, int order, const KITLOADOPTIONS* options,
                KITFILEINFO* info);
int kitLoadMemory(const void* data, SIZE_T size, KITBITMAP* bitmap, int bitsPerPixel, int order,
                  const KITLOADOPTIONS* options, KITFILEINFO* info);

// Saves at `bitsPerPixel` (the bitmap is converted as needed). The quality
// factor of the lossy formats runs from 2 (best) to 255; the kit's own
// compressed formats also take -1 (lossless) and -2 (nearly lossless).
int kitSaveFile(LPCSTR path, const KITBITMAP* bitmap, int format, int bitsPerPixel, int qualityFactor,
                const KITSAVEOPTIONS* options);
// The same into a new global memory block (*memory, which the caller owns);
// *size receives its length.
int kitSaveMemory(HGLOBAL* memory, const KITBITMAP* bitmap, int format, int bitsPerPixel, int qualityFactor,
                  SIZE_T* size, const KITSAVEOPTIONS* options);

// The resolution (dots per inch) at which metafiles are rendered; 0 means
// the file's own.
int kitGetWMFResolution(void);
int kitSetWMFResolution(int dotsPerInch);

// Photo CD: which of its six resolutions (0 Base/16, 1 Base/4, 2 Base,
// 3 4Base, 4 16Base, 5 64Base) a file
// offers (`offered[i]` TRUE), and the one the next load takes.
int kitGetPCDResolution(LPCSTR path, BOOL offered[6]);
int kitSetPCDResolution(int resolution);

// The largest bitmap (bytes of pixels) the kit creates or loads. Readers
// refuse larger images with KIT_ERR_TOO_LARGE before allocating.
SIZE_T kitGetMemoryLimit(void);
void kitSetMemoryLimit(SIZE_T bytes);

}  // extern "C"
