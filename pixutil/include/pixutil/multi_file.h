#pragma once
// Image sequences written one frame at a time: an AVI movie, one
// multi-page TIFF file, a TIFF image series (a ".tfs" header with one TIFF
// file per frame) or an animated GIF. A caller allocates a handle, names
// the file (or lets the user choose it in the save-sequence dialog), opens
// it with the expected frame count, appends frames as image buffers or
// DIBs and closes it. On the way every frame is converted to the chosen
// colour mode, optionally resized to the viewport size, and optionally
// followed by blended in-between frames.
//
// Every function that takes a handle does nothing for a null one and
// answers the value its comment names for that case.
#include <windows.h>

class CBmpxMultiFileHandler;
typedef CBmpxMultiFileHandler* HMFH;

// Sequence types; one bit each, so that sets of types pass as masks.
enum : DWORD {
    MFH_TYPE_AVI = 0x1,
    MFH_TYPE_MULTI_TIFF = 0x2,
    MFH_TYPE_TIFF_SERIES = 0x4,
    MFH_TYPE_GIF = 0x8,
    MFH_TYPE_ALL = 0xF,
};

// Bits of the flag word (mfhGetFlags).
enum : DWORD {
    // Colour modes; replaced together, normally one of them is set.
    MFH_COLOR_RGB = 0x1,       // "24-Bit RGB"
    MFH_COLOR_GRAY = 0x2,      // "8-Bit gray scale"
    MFH_COLOR_OPTIMIZED = 0x4, // "8-Bit optimized palette"
    MFH_COLOR_DITHER = 0x8,    // "8-Bit dithering"
    MFH_COLOR_IDEAL = 0x10,    // "8-Bit ideal"
    MFH_COLOR_KEEP = 0x20,     // "Keep color format"
    MFH_COLOR_MODES = 0x3F,
    MFH_AVI_RLE = 0x80000,            // AVI with run-length encoding
    MFH_PROGRESS = 0x100000,          // frame progress in the status bar
    MFH_VIEWPORT_EDITABLE = 0x200000, // the save dialog offers its zoom button
    MFH_VIEWPORT_ENABLED = 0x400000,  // frames resized to the writer's zoom size
    // TIFF compression codes (zylbase/image_files.h). The bit of code 0 is
    // the viewport bit: an enabled viewport makes TIFF output uncompressed.
    MFH_TIFF_NONE = 0x400000,
    MFH_TIFF_PACKBITS = 0x800000,
    MFH_TIFF_JPEG = 0x1000000,
    MFH_TIFF_LOSSLESS = 0x2000000,
    MFH_TIFF_COMPRESSION = 0x3C00000,
};

// The first error of a save (mfhCloseSaveFile); 0 none.
enum : DWORD {
    MFH_ERROR_NONE = 0,
    MFH_ERROR_OPEN = 1,         // "File '%s' cannot be opened."
    MFH_ERROR_CREATE = 2,       // error in creating the file
    MFH_ERROR_WRITE = 3,        // error writing to the file
    MFH_ERROR_READ = 4,         // error reading from the file
    MFH_ERROR_FORMAT = 5,       // the file has an unknown format
    MFH_ERROR_MEMORY = 6,       // out of memory
    MFH_ERROR_ARGUMENT = 7,     // an invalid argument
    MFH_ERROR_FOREIGN_FILE = 8, // a file not involved in the current process
    MFH_ERROR_UNSPECIFIED = 9,  // not further specified
    MFH_ERROR_DELETE = 10,      // the file could not be deleted
    MFH_ERROR_BLEND = 11,       // incompatible colour or size while blending
    MFH_ERROR_PALETTE = 12,     // two frames with different palettes
    MFH_ERROR_UNSUPPORTED = 13, // the multi-page format is not supported
};

// The expected frame count of a sequence whose length is not known.
#define MFH_UNKNOWN_COUNT 0xFFFFFFFFu

extern "C" {

// A new handle with the options of the profile (section "MultiFileHandler",
// key "Options"); null when memory runs out.
HMFH mfhAlloc(void);
// Destroys the handle and its writer: 1 (null handle 0).
DWORD mfhFree(HMFH handle);

// The save-sequence dialog for the handle: `path` (260 bytes, in and out,
// may be null), the offered types (MFH_TYPE_ bits; 0 all), colour modes that
// replace the handle's (0 keeps them), the title (null: none). Non-zero when
// the user confirmed (null handle 0).
DWORD mfhGetSaveFileName(HMFH handle, LPSTR path, DWORD typeMask, DWORD colorModes, LPCSTR title);

// Prepares the sequence file `path` (whose extension ".avi", ".gif", ".tif"
// or ".tfs" chooses the type) for `expectedFrames` images (MFH_UNKNOWN_COUNT
// when not known); `flags` may bring colour modes, compression bits,
// MFH_PROGRESS and MFH_AVI_RLE. 1 ready, 0 refused (null handle 0).
DWORD mfhOpenSaveFile(HMFH handle, LPCSTR path, DWORD expectedFrames, DWORD flags);
// Appends one image (with its blended in-between frames); with `owns` the
// handler releases the buffer or DIB. 1 appended, 0 after an error (null
// handle 0).
DWORD mfhAppendFB(HMFH handle, WORD buffer, BOOL owns);
DWORD mfhAppendDIB(HMFH handle, HGLOBAL dib, BOOL owns);
// Finishes the file (an unfinished one is deleted) and, with `report`,
// shows the error message: the error code, 0 success (null handle 0).
DWORD mfhCloseSaveFile(HMFH handle, BOOL report);

// Time per frame in 1/100 s, and the blending step in percent (100: no
// blending). The setters answer the previous value; null handle 0xFFFFFFFF.
DWORD mfhGetDelay(HMFH handle);
DWORD mfhSetDelay(HMFH handle, DWORD delay);
DWORD mfhGetAlpha(HMFH handle);
DWORD mfhSetAlpha(HMFH handle, DWORD alpha);

// MFH_VIEWPORT_ENABLED: previous (setter) or current state, 0 or 1.
DWORD mfhSetEnableViewport(HMFH handle, BOOL on);
DWORD mfhGetEnableViewport(HMFH handle);
// MFH_VIEWPORT_EDITABLE; switching it on also enables the viewport,
// switching it off leaves the viewport as it is.
DWORD mfhSetEnableEditViewport(HMFH handle, BOOL on);
DWORD mfhGetEnableEditViewport(HMFH handle);
// The writer's zoom (enabled, size of the longer side in pixels,
// interpolation 0 none, 1 bilinear, 2 bicubic). The setter answers the
// writer's result, 0 without a writer or with the viewport disabled; the
// getter 1 with the values (each pointer may be null), 0 without a writer.
DWORD mfhSetViewport(HMFH handle, DWORD enabled, DWORD size, DWORD interpolation);
DWORD mfhGetViewport(HMFH handle, DWORD* enabled, DWORD* size, DWORD* interpolation);

// The flag word and the type; null handle 0xFFFFFFFF.
DWORD mfhGetFlags(HMFH handle);
DWORD mfhGetType(HMFH handle);

// Option id 14, once per handle: pushes the named set of TIFF options
// (tifPushAndSetOptions), popped again when the handle is freed; its
// result. Any other id, or a second push: 0.
DWORD mfhSetProprietarySaveOptions(HMFH handle, int optionId, LPCSTR name, DWORD value);

// The TIFF compression code that the flag word's compression bits name
// (tested in the order none, JPEG, lossless, PackBits); without any, the
// base library's current code.
DWORD mfhConvertToTiffCompressionFlag(DWORD flags);
// The compression bit of a code: 0 none, 1 JPEG, 2 PackBits, 3 lossless,
// other codes "none"; 4 and 0xFFFFFFFF map the base library's current code.
DWORD tifConvertToMfhCompressionFlag(DWORD code);
// The colour modes (MFH_COLOR_ bits) that a type offers with a TIFF
// compression code; 0 when it offers none.
DWORD mfhGetAvailableColorModes(DWORD type, DWORD compression);

} // extern "C"
