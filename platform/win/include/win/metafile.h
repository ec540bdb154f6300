#pragma once
// Enhanced metafiles: a device context that records what is drawn on it as
// the records of an enhanced metafile (the bytes are those that Windows
// writes to an .emf file), the metafile's header and bytes, copies to
// files, and the conversion to Windows metafile records.
//
// The recording DC draws through the same paths as a printer DC (so every
// drawing call works on it) and answers GetDeviceCaps like the reference
// device it was made for (the display). Drawn coordinates are kept in the
// reference device's pixels; the frame says how large the picture is.
#include "win/types.h"

using HENHMETAFILE = struct HENHMETAFILE__*;

struct RECTL {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};

struct SIZEL {
    LONG cx;
    LONG cy;
};

// The header record of an enhanced metafile (EMR_HEADER) as it is stored.
struct ENHMETAHEADER {
    DWORD iType;       // EMR_HEADER (1)
    DWORD nSize;       // size of the header record, description included
    RECTL rclBounds;   // what was drawn, device units, inclusive
    RECTL rclFrame;    // the picture's frame, 0.01 mm, inclusive
    DWORD dSignature;  // ENHMETA_SIGNATURE, " EMF"
    DWORD nVersion;    // 0x10000
    DWORD nBytes;      // size of the whole metafile
    DWORD nRecords;
    WORD nHandles;     // object handles used, plus one
    WORD sReserved;
    DWORD nDescription;     // UTF-16 units of the description, 0 without
    DWORD offDescription;   // its offset from the start of the record
    DWORD nPalEntries;
    SIZEL szlDevice;        // reference device in pixels
    SIZEL szlMillimeters;   // reference device in millimetres
    DWORD cbPixelFormat;
    DWORD offPixelFormat;
    DWORD bOpenGL;
    SIZEL szlMicrometers;   // reference device in micrometres
};

#define ENHMETA_SIGNATURE 0x464D4520
#define EMR_HEADER 1
#define EMR_EOF 14
#define MM_ANISOTROPIC_WMF 8

// Records that the conversion to Windows metafile records understands (and
// the recording DC writes).
#define EMR_POLYGON16 86
#define EMR_POLYLINE16 87
#define EMR_POLYPOLYGON16 91
#define EMR_SETMAPMODE 17
#define EMR_SETBKMODE 18
#define EMR_SETPOLYFILLMODE 19
#define EMR_SETTEXTALIGN 22
#define EMR_SETTEXTCOLOR 24
#define EMR_SETBKCOLOR 25
#define EMR_SELECTOBJECT 37
#define EMR_CREATEPEN 38
#define EMR_CREATEBRUSHINDIRECT 39
#define EMR_DELETEOBJECT 40
#define EMR_ELLIPSE 42
#define EMR_RECTANGLE 43
#define EMR_STRETCHDIBITS 81
#define EMR_EXTCREATEFONTINDIRECTW 82
#define EMR_EXTTEXTOUTW 84

extern "C" {

// A recording DC. `reference` gives the device (NULL: the display);
// `fileName` a file that CloseEnhMetaFile writes (NULL: memory only);
// `frame` the picture's size in 0.01 mm (NULL: what was drawn); the
// description is stored as given (Windows' "application\0picture\0\0"
// form or a plain text).
HDC CreateEnhMetaFile(HDC reference, LPCSTR fileName, const RECT* frame, LPCSTR description);
// Ends the recording, deletes the DC and answers the metafile; NULL for a
// DC that does not record or a file that cannot be written.
HENHMETAFILE CloseEnhMetaFile(HDC dc);
BOOL DeleteEnhMetaFile(HENHMETAFILE metafile);
// A copy in memory (fileName NULL) or in a file (the copy then reads that
// file); NULL when the file cannot be written.
HENHMETAFILE CopyEnhMetaFile(HENHMETAFILE metafile, LPCSTR fileName);
HENHMETAFILE GetEnhMetaFile(LPCSTR fileName);
// A metafile from its bytes; NULL when they do not form one.
HENHMETAFILE SetEnhMetaFileBits(UINT size, const BYTE* bytes);
// With a null buffer the size needed; else the bytes copied (0 when the
// buffer is too small).
UINT GetEnhMetaFileBits(HENHMETAFILE metafile, UINT size, LPBYTE buffer);
// Copies at most `size` bytes of the header record (without a buffer: the
// header record's size); 0 for no metafile.
UINT GetEnhMetaFileHeader(HENHMETAFILE metafile, UINT size, ENHMETAHEADER* header);
// The metafile as Windows metafile records (standard 18-byte header, no
// placeable header) in the anisotropic mapping mode (the only mode
// accepted): logical coordinates are the reference device's pixels with
// the window's origin and extent set to the drawing's bounds. With a null
// buffer the size needed; 0 for another mapping mode or a buffer too small.
UINT GetWinMetaFileBits(HENHMETAFILE metafile, UINT size, LPBYTE buffer, INT mapMode, HDC reference);

}  // extern "C"
