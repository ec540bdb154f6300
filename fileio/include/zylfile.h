#pragma once
// zylfile: loading, describing, saving and compressing image files; the
// library's own GIF codec and the raw and macro-language image files.
//
// The loaders and savers return one of the error codes below, which the
// library also keeps as its last error. Files are untrusted: sizes, offsets
// and codes are checked against the data and the imaging kit's memory limit
// before anything is allocated.
#include <ctime>
#include <windows.h>

extern "C" {

// Error codes.
enum : WORD {
    CVT_OK = 0,
    CVT_NO_MEMORY = 1,
    CVT_CANNOT_OPEN = 2,
    CVT_FORMAT_ERROR = 3,
    CVT_FAILURE = 4,
    CVT_BAD_ARGUMENT = 6,
    CVT_GIF_WRITE_FAILED = 9,
    CVT_WRITE_ERROR = 11,
    CVT_UNSUITABLE_TARGET = 12,
    CVT_MACRO_FORMAT = 15,
    CVT_NOT_LOADED = 16,
    CVT_MACRO_FUNCTION = 17,
    CVT_BAD_DIMENSION = 18,
    CVT_EXTENSION_NOT_SAVED = 19,
};

// cvtLoadImageEx flags.
#define CVT_LOAD_INTO_EXISTING 0x1

// What cvtGetFileInfo tells about a file.
struct tagCVT_FILEINFO {
    DWORD flags;  // bit 0 interlaced, bit 1 with alpha, bit 2 with a transparent colour
    char imageName[260];
    char channelName[260];
    char info2[260];
    char info1[260];
    char compression[260];
    double memoryNeed;
    double sizeOnDisk;
    DWORD pages;
    LONG width;
    LONG height;
    LONG bitsPerPixel;
    struct tm fileTime;
};

WORD cvtLoadImageEx(WORD buffer, int targetFrame, LPCSTR path, HGLOBAL memory, DWORD memorySize, int pageIndex,
                    WORD* pcdResolution, DWORD flags);
WORD cvtLoadImage(WORD buffer, LPCSTR path, WORD* pcdResolution);
BOOL cvtCheckLoadImage(LPCSTR path, int* value);
BOOL cvtGetFileInfo(LPCSTR path, tagCVT_FILEINFO* info);

WORD cvtSaveImage(WORD buffer, LPCSTR path, int quality);
HGLOBAL cvtCompressFromDIB(HGLOBAL dib, BOOL flag, int quality);
HGLOBAL cvtDecompressToDIB(HGLOBAL block);
// Memory codec flags.
#define CVT_MEM_FORMAT5 0x1
#define CVT_MEM_FORCE24 0x2
#define CVT_MEM_OWNS_SOURCE 0x4
#define CVT_MEM_WAIT_CURSOR 0x8
#define CVT_MEM_J2K 0x10
#define CVT_MEM_JFIF_DEFAULT 0x40
HGLOBAL cvtCompressDIBtoMemory(HGLOBAL dib, int quality, DWORD flags);
HGLOBAL cvtCompressBitmapToMemory(const BITMAPINFO* info, void* bits, int quality, DWORD flags);
// Flags: bit 0 rows padded to 4 bytes, bit 1 the other row order.
BOOL cvtDecompressBitmapFromMemory(const void* data, DWORD size, void* output, DWORD outputSize, DWORD* total,
                                   DWORD flags);
HGLOBAL cvtCompressForTiffJ2K(WORD buffer, DWORD reserved, DWORD* length, WORD* compression);
WORD cvtDecompressForTiffJ2K(WORD buffer, const void* strip, DWORD size);
BOOL cvtTestFunc(LPCSTR path, int quality, DWORD flags);

// A raw file's description (the reader reads the first six fields).
struct tagCVT_USRDESC {
    DWORD first;
    DWORD flags;
    DWORD width;
    DWORD height;
    DWORD dataOffset;
    DWORD colorTableOffset;
    BYTE rest[620];
};
WORD cvtLoadUSR(WORD buffer, LPCSTR path, const tagCVT_USRDESC* description);

// The record of a macro-language image file (IIF).
struct tagCVT_IIF {
    DWORD flags;  // bit 0 can load, bit 1 can save
    BYTE owner[24];
    char text1[256];
    char text2[100];
    char path[MAX_PATH];
};
WORD cvtCheckIIF(tagCVT_IIF* record);
WORD cvtLoadIIF(WORD buffer, DWORD reserved, tagCVT_IIF* record);
WORD cvtSaveIIF(WORD buffer, DWORD reserved, tagCVT_IIF* record);

}  // extern "C"
