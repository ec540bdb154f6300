#pragma once
// avimaker: AVI movies from image buffers, image stacks, image files and
// records of the image database.
//
// Every function returns one of the AMV_ error codes unless it says
// otherwise; the movie sources show a failure once (amvShowError).
#include <avifile.h>
#include <pixutil/zoom.h>
#include <win/types.h>

// Error codes.
enum : DWORD {
    AMV_OK = 0,
    AMV_ERR_FAILED = 1,
    AMV_ERR_COMPRESSION = 2,
    AMV_ERR_EMPTY_BUFFER = 3,
    AMV_ERR_TYPE_DIFFERS = 4,
    AMV_ERR_DEPTH_DIFFERS = 5,
    AMV_ERR_SIZE_DIFFERS = 6,
    AMV_ERR_ARGUMENTS = 7,
    AMV_ERR_DIB = 8,
    AMV_CANCELLED = 9,
    AMV_ERR_FORMAT = 10,
    AMV_ERR_WRITE_STREAM = 11,
    AMV_ERR_WRITE_FILE = 12,
    AMV_ERR_CREATE_STREAM = 13,
    AMV_ERR_COMPRESS_STREAM = 14,
    AMV_ERR_OPEN_FOR_WRITING = 15,
    AMV_ERR_TO_DIB = 16,
    AMV_ERR_FRAME_BUFFER = 17,
    AMV_ERR_BLENDING = 18,
    AMV_ERR_DATABASE = 19,
    AMV_ERR_LOAD_IMAGE = 20,
    AMV_ERR_ZOOM = 21,
    AMV_ERR_WRONG_TYPE = 22,
    AMV_ERR_NAME_BUFFER = 23,
    AMV_ERR_DIALOG_OBJECT = 24,
    AMV_ERR_DIALOG_CREATE = 25,
    AMV_ERR_FEW_BUFFERS = 26,
    AMV_ERR_FEW_RECORDS = 27,
    AMV_ERR_FEW_FILES = 28,
    AMV_ERR_COMPRESSOR_SETTINGS = 29,
    AMV_ERR_STREAM_CLOSE = 30,
    AMV_ERR_FILE_CLOSE = 31,
    AMV_ERR_FILE_OPEN = 32,
    AMV_ERR_NO_COMPRESSOR = 33,
    AMV_ERR_BUFFER_SMALL = 34,
    AMV_ERR_FILE_INFO = 35,
    AMV_ERR_PALETTE_TO_RGB = 36,
    AMV_ERR_NO_STACK = 37,
};

// tagAMV_INFO flags.
#define AMV_KEYFRAMES 2
#define AMV_PALETTE_TO_RGB 4
// tagAMV_DLGINFO flags.
#define AMV_DLG_CUSTOM_SIZE 1
#define AMV_DLG_CHECK_FILE 8
#define AMV_DLG_START_PLAYER 32

struct tagAMV_INFO {
    DWORD structSize;
    DWORD sourceImages;
    DWORD movieFrames;  // images + (images - 1) × blending frames
    DWORD compressor;   // four-character code in lower case; 0 none
    DWORD keyFrameEvery;
    DWORD quality;  // 0 to 10000
    DWORD width;
    DWORD height;
    DWORD bytesPerPixel;
    DWORD imageType;  // 256 grey, 512 true colour, 1536 palette colour
    DWORD frameRate;
    DWORD flags;  // AMV_KEYFRAMES, AMV_PALETTE_TO_RGB
};

struct tagAMV_DLGINFO {
    DWORD structSize;
    char* fileName;  // 260 characters, freed by amvCleanUpDlgInfo
    DWORD blendingFrames;
    DWORD maxBlendingFrames;
    DWORD maxFrameRate;
    DWORD flags;  // AMV_DLG_ flags
    tagBMPX_ZOOMINFO zoom;
    char title[100];
};

class CZylProgressMan;

extern "C" {

DWORD amvInitLibrary(void);
DWORD amvExitLibrary(void);

DWORD amvLoadAmvInfo(tagAMV_INFO* info, DWORD bytesPerPixel, DWORD width, DWORD height, DWORD imageType,
                     DWORD images);
DWORD amvLoadDlgInfo(tagAMV_DLGINFO* info, DWORD width, DWORD height, LPCSTR title);
DWORD amvCleanUpDlgInfo(tagAMV_DLGINFO* info);
DWORD amvSetInfoStruct(tagAMV_INFO* info, DWORD width, DWORD height, DWORD imageType, DWORD bytesPerPixel,
                       DWORD images, DWORD frameRate, BOOL paletteToRGB);
DWORD amvSetInfoStructFromFB(tagAMV_INFO* info, WORD buffer, DWORD images, DWORD frameRate, BOOL paletteToRGB);

// The installed compressor for images of the type, or 0.
DWORD amvGetCompressorFromType(DWORD imageType, DWORD bytesPerPixel, BOOL paletteToRGB);
// 0 for a compressor that never works, else 1.
DWORD amvCodecWorksInGeneral(DWORD compressor);
DWORD amvCodecWorksWithImageType(DWORD compressor, DWORD bytesPerPixel, DWORD imageType);
// Does nothing.
void dbgPrintFourcc(DWORD compressor);

DWORD amvAVIFileOpen(PAVIFILE* file, LPCSTR path, UINT mode);
DWORD amvCreateCompressedStreamFromFile(LPCSTR path, PAVIFILE* file, UINT mode, PAVISTREAM* stream,
                                        AVISTREAMINFO* header, AVICOMPRESSOPTIONS* options);
DWORD amvSetAVIStreamHeader(AVISTREAMINFO* header, tagAMV_INFO info);
DWORD amvSetAVICompressOptions(AVICOMPRESSOPTIONS* options, tagAMV_INFO info);

DWORD amvDIBIntoStream(PAVISTREAM stream, HGLOBAL dib, int* frame, int totalFrames, CZylProgressMan* progress);
DWORD amvFBIntoStream(WORD buffer, PAVISTREAM stream, int* frame, DWORD flags, int totalFrames,
                      CZylProgressMan* progress);
DWORD amvWriteBlendedFBs(WORD previous, WORD next, PAVISTREAM stream, DWORD blendingFrames, int* frame,
                         DWORD flags, int totalFrames, CZylProgressMan* progress);
DWORD amvZoomImage(int* buffer, tagBMPX_ZOOMINFO* zoom);
DWORD amvCheckDimension(WORD buffer, DWORD width, DWORD height, DWORD bytesPerPixel);
DWORD amvPreCheckFile(LPCSTR path, BOOL ask);

// Release this code's own reference and clear the pointer.
DWORD amvAVIStreamClose(PAVISTREAM* stream);
DWORD amvAVIFileClose(PAVIFILE* file);

DWORD amvWriteCopyrightToFile(PAVIFILE file, LPCSTR text);
DWORD amvWriteAuthorToFile(PAVIFILE file, LPCSTR text);
DWORD amvWriteInfoStringToFile(PAVIFILE file, DWORD chunk, const void* data, WORD length, BOOL showError);

DWORD amvInitProgressDlg(CZylProgressMan* progress, LPCSTR path, int totalFrames);
DWORD amvGetProgressDlgResId(void);
DWORD amvShowError(DWORD code, BOOL exclamation);

DWORD amvUserFillInfoDialog(tagAMV_INFO* info, tagAMV_DLGINFO* dialogInfo);
DWORD amvSaveOptionsDialog(WORD buffer);

// The handle interface of the image series: one movie from aviOpen to
// aviClose. Handles are small numbers from a table, 0 for none.
int aviOptions(DWORD bytesPerPixel, DWORD imageType);
int aviGetSaveOptions(LPCSTR title, DWORD width, DWORD height, DWORD bytesPerPixel, DWORD imageType, DWORD images);
int aviOpen(LPCSTR path, DWORD width, DWORD height, DWORD bytesPerPixel, DWORD imageType, DWORD timePerFrame,
            DWORD images, DWORD flags);
int aviClose(int handle);
// aviAppend of a DIB under a C name, for callers that bind this library by
// name at run time.
int aviAppendDIB(int handle, HGLOBAL dib);
int aviWriteFileInfo(LPCSTR path, DWORD chunk, const void* data, WORD length, BOOL showError);

// The movie sources.
int imgWriteAVI(void);
DWORD imgWriteAVIFromFBSelection(void);
DWORD imgWriteAVIFromDBSelection(void);
DWORD imgWriteAVIFromFileSelection(LPCSTR directory);
int imgWriteAVIFromStack(WORD buffer, LPCSTR path);

}  // extern "C"

// The frame writing of the handle interface, one overload for a DIB and
// one for an image buffer (C++ names, being overloads): 1 when the frame
// was written, else 0.
int aviAppend(int handle, HGLOBAL dib);
int aviAppend(int handle, WORD buffer);
