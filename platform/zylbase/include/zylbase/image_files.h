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
// files go to the DICOM library (uncompressed grey and RGB images). A
// buffer that held no image holds none after a failure either. A loaded
// image is announced through host event 14025 (hosa/file_events.h).
BOOL imgLoad(WORD buffer, LPCSTR path);
// TRUE when the file is a TIFF file that can be read; `own` (may be null)
// tells whether it is one of the workbench's own, with its properties in
// the private tag. FALSE and `own` FALSE for any other file.
BOOL imgIsZylTIF(LPCSTR path, BOOL* own);
// Saves a buffer; ".tif" files with the compression code, ".dcm" files (the
// current frame as a DICOM Part 10 file) through the DICOM library, other
// extensions through zylfile with `compression` as the quality. The file is
// written beside its place and takes it only when complete: a failed save
// leaves what was there. TRUE on success, after host event 14025 told
// about the saved file.
BOOL imgSave(WORD buffer, LPCSTR path, int compression);
// Why the last imgLoad or imgSave failed, in words for the user ("the TIFF
// reader cannot handle images with IEEE floating-point samples"); empty
// after a success. Readers in other libraries set it when they fail.
LPCSTR imgGetFileProblem(void);
void imgSetFileProblem(LPCSTR text);
// Asks where to save a buffer, offering the image types imgSave writes
// and the buffer's file, or its title, as the name, and saves it there in
// the format of the name's extension, or of the chosen type (whose
// extension a name without one gets); a failed save says why and changes
// nothing. 1 saved (the buffer then stands for the file: its file name,
// its title the file's name, not modified; the file joins the recent
// files), 2 not saved (cancelled or failed), 0 when the buffer holds no
// image.
WORD imgSaveDialog(WORD buffer);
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

// Named sets of TIFF options (the compression code), kept in the user
// profile's section of the set's name (key "TifCompression"), for the
// saves of one purpose. Pushing a set keeps the current options and makes
// the set's current, `value` being its compression code while the profile
// holds none; popping brings the kept options back. Sets nest. TRUE when
// pushed, or popped; FALSE for an empty name or nothing to pop. The
// arguments of tifPopOptions are accepted for the callers' sake.
BOOL tifPushAndSetOptions(LPCSTR name, DWORD value);
BOOL tifPopOptions(DWORD reserved1, DWORD reserved2);
// Lets the user choose the TIFF compression in a modal dialog over the
// active document window (uncompressed, JPEG, PackBits, lossless); on OK it
// becomes current, and is kept in the profile for the set pushed last.
// IDOK or IDCANCEL; `mode` is accepted for the callers' sake.
int tifEditOptions(int mode);

// Colour-table files (".lut"): 768 bytes, the 256 red values, then the 256
// green and the 256 blue ones. Fills `table` (256 entries) and answers
// TRUE; FALSE (table untouched) for a file of another size or none.
BOOL imgLoadRGBQuad(LPCSTR path, RGBQUAD* table);
// Writes the 256 entries of `table` as the buffer's colour table. FALSE
// for a buffer without an image or no table.
BOOL imgWriteRGBQuad(WORD buffer, const RGBQUAD* table);

}  // extern "C"
