#pragma once
// Metafiles: device contexts that record drawing into enhanced metafiles
// (EMF) or Windows metafiles (WMF), the handles of finished metafiles, and
// their bytes in the public record formats. Texts stay texts in both.
#include "win/gdi.h"

struct HENHMETAFILE__;
using HENHMETAFILE = HENHMETAFILE__*;
struct HMETAFILE__;
using HMETAFILE = HMETAFILE__*;

// The 32-bit rectangle and size of the metafile records.
using RECTL = RECT;
using SIZEL = SIZE;

// The first record of an enhanced metafile (108 bytes with both
// extensions), as stored in the file.
struct ENHMETAHEADER {
    DWORD iType;  // EMR_HEADER
    DWORD nSize;
    RECTL rclBounds;  // device units
    RECTL rclFrame;   // 0.01 mm
    DWORD dSignature;
    DWORD nVersion;
    DWORD nBytes;
    DWORD nRecords;
    WORD nHandles;
    WORD sReserved;
    DWORD nDescription;  // characters
    DWORD offDescription;
    DWORD nPalEntries;
    SIZEL szlDevice;
    SIZEL szlMillimeters;
    DWORD cbPixelFormat;
    DWORD offPixelFormat;
    DWORD bOpenGL;
    SIZEL szlMicrometers;
};
using LPENHMETAHEADER = ENHMETAHEADER*;

#define EMR_HEADER 1
#define ENHMETA_SIGNATURE 0x464D4520

// The clipboard's CF_METAFILEPICT record (in a global memory block).
struct METAFILEPICT {
    LONG mm;    // mapping mode (MM_ANISOTROPIC: the extents are a size in 0.01 mm)
    LONG xExt;
    LONG yExt;
    HMETAFILE hMF;
};
using LPMETAFILEPICT = METAFILEPICT*;

// Enhanced metafiles. The frame is in 0.01 mm (null: the drawing's own
// extent); `reference` gives the resolution (null: the display); the
// file, when named, is written when the metafile is closed.
HDC CreateEnhMetaFile(HDC reference, LPCSTR file, const RECT* frame, LPCSTR description);
inline HDC CreateEnhMetaFileA(HDC reference, LPCSTR file, const RECT* frame, LPCSTR description) {
    return CreateEnhMetaFile(reference, file, frame, description);
}
// Ends the recording; null when the file could not be written. The DC is gone.
HENHMETAFILE CloseEnhMetaFile(HDC dc);
BOOL DeleteEnhMetaFile(HENHMETAFILE metafile);
// A copy, in memory or (with a file name) written to that file.
HENHMETAFILE CopyEnhMetaFile(HENHMETAFILE metafile, LPCSTR file);
inline HENHMETAFILE CopyEnhMetaFileA(HENHMETAFILE metafile, LPCSTR file) { return CopyEnhMetaFile(metafile, file); }
// The header record; without a buffer its size.
UINT GetEnhMetaFileHeader(HENHMETAFILE metafile, UINT size, LPENHMETAHEADER header);
// The whole metafile; without a buffer its size. 0 when the buffer is short.
UINT GetEnhMetaFileBits(HENHMETAFILE metafile, UINT size, LPBYTE bytes);
// A metafile from bytes; null when they are no enhanced metafile.
HENHMETAFILE SetEnhMetaFileBits(UINT size, const BYTE* bytes);
// The enhanced metafile as Windows metafile records for the mapping mode
// (MM_ANISOTROPIC: window origin and extent records first); without a
// buffer the size. 0 for a metafile that was not recorded here.
UINT GetWinMetaFileBits(HENHMETAFILE metafile, UINT size, LPBYTE bytes, INT mapMode, HDC reference);

// Draws the metafile stretched into `rect` (logical units of the DC),
// through the DC's own drawing calls. Lines, filled shapes and texts are
// played; pictures in the metafile are left out. FALSE when the metafile
// is no enhanced metafile or a record is damaged (what came before it
// stays drawn).
BOOL PlayEnhMetaFile(HDC dc, HENHMETAFILE metafile, const RECT* rect);

// Windows metafiles (in device units of the display).
HDC CreateMetaFile(LPCSTR file);
inline HDC CreateMetaFileA(LPCSTR file) { return CreateMetaFile(file); }
HMETAFILE CloseMetaFile(HDC dc);
BOOL DeleteMetaFile(HMETAFILE metafile);
HMETAFILE CopyMetaFile(HMETAFILE metafile, LPCSTR file);
inline HMETAFILE CopyMetaFileA(HMETAFILE metafile, LPCSTR file) { return CopyMetaFile(metafile, file); }
UINT GetMetaFileBitsEx(HMETAFILE metafile, UINT size, LPVOID bytes);
HMETAFILE SetMetaFileBitsEx(UINT size, const BYTE* bytes);
