#pragma once
// AVIFile and the video compressor manager: AVI movies of one video stream,
// written by our own RIFF writer (headers, a 'movi' list, an 'idx1' index
// with key-frame flags and 'LIST INFO' chunks), and the installed video
// compressors 'mrle' (run-length 8 bits), 'msvc' (Video 1, 8-bit palette or
// 16-bit colour) and 'mjpg' (Motion-JPEG). Files and streams are counted
// references: the last release of a stream finishes its file, the last
// release of a file writes it out and closes it.
#include <win/gdi.h>
#include <win/types.h>

#define mmioFOURCC(a, b, c, d) \
    ((DWORD)(BYTE)(a) | ((DWORD)(BYTE)(b) << 8) | ((DWORD)(BYTE)(c) << 16) | ((DWORD)(BYTE)(d) << 24))

// A four-character code with its letters in lower case: compressors are
// named in any case.
inline DWORD avifileLowerFourcc(DWORD code) {
    DWORD result = 0;
    for (int i = 0; i < 4; ++i) {
        BYTE c = BYTE(code >> (8 * i));
        if (c >= 'A' && c <= 'Z') c = BYTE(c - 'A' + 'a');
        result |= DWORD(c) << (8 * i);
    }
    return result;
}

#define streamtypeVIDEO mmioFOURCC('v', 'i', 'd', 's')
#define ICTYPE_VIDEO mmioFOURCC('v', 'i', 'd', 'c')

// Open modes (OF_ flags of the file functions).
#define OF_READ 0x0000
#define OF_WRITE 0x0001
#define OF_CREATE 0x1000

// Results.
#define AVIERR_OK 0
#define AVIERR_UNSUPPORTED ((HRESULT)0x80044065)
#define AVIERR_BADFORMAT ((HRESULT)0x80044066)
#define AVIERR_MEMORY ((HRESULT)0x80044067)
#define AVIERR_BADPARAM ((HRESULT)0x8004406A)
#define AVIERR_FILEREAD ((HRESULT)0x8004406C)
#define AVIERR_FILEWRITE ((HRESULT)0x8004406D)
#define AVIERR_FILEOPEN ((HRESULT)0x8004406E)
#define AVIERR_NOCOMPRESSOR ((HRESULT)0x80044071)
#define AVIERR_ERROR ((HRESULT)0x800440C7)

#define AVISTREAMINFO_DISABLED 0x00000001
#define AVISTREAMINFO_FORMATCHANGES 0x00010000
#define AVIIF_KEYFRAME 0x00000010
#define AVICOMPRESSF_KEYFRAMES 0x00000004
#define AVICOMPRESSF_VALID 0x00000008

struct AVISTREAMINFO {
    DWORD fccType;
    DWORD fccHandler;
    DWORD dwFlags;
    DWORD dwCaps;
    WORD wPriority;
    WORD wLanguage;
    DWORD dwScale;
    DWORD dwRate;
    DWORD dwStart;
    DWORD dwLength;
    DWORD dwInitialFrames;
    DWORD dwSuggestedBufferSize;
    DWORD dwQuality;
    DWORD dwSampleSize;
    RECT rcFrame;
    DWORD dwEditCount;
    DWORD dwFormatChangeCount;
    char szName[64];
};

struct AVICOMPRESSOPTIONS {
    DWORD fccType;
    DWORD fccHandler;
    DWORD dwKeyFrameEvery;
    DWORD dwQuality;
    DWORD dwBytesPerSecond;
    DWORD dwFlags;
    LPVOID lpFormat;
    DWORD cbFormat;
    LPVOID lpParms;
    DWORD cbParms;
    DWORD dwInterleaveEvery;
};

// A movie file and a stream of it, as counted references.
struct IAVIFile {
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

protected:
    virtual ~IAVIFile() = default;
};
struct IAVIStream {
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

protected:
    virtual ~IAVIStream() = default;
};
using PAVIFILE = IAVIFile*;
using PAVISTREAM = IAVIStream*;

// ---- the compressor manager --------------------------------------------
struct HIC__;
using HIC = HIC__*;

#define ICMODE_COMPRESS 1
#define ICMODE_DECOMPRESS 2
#define ICMODE_QUERY 4
#define ICERR_OK 0
#define ICERR_UNSUPPORTED (-1)
#define ICERR_BADFORMAT (-2)
#define ICQUERY ((LPARAM)-1)
#define ICM_RESERVED 0x5000
#define ICM_CONFIGURE (ICM_RESERVED + 10)
#define ICM_ABOUT (ICM_RESERVED + 11)

struct ICINFO {
    DWORD dwSize;
    DWORD fccType;
    DWORD fccHandler;
    DWORD dwFlags;
    DWORD dwVersion;
    DWORD dwVersionICM;
    WCHAR szName[16];
    WCHAR szDescription[128];
    WCHAR szDriver[128];
};

extern "C" {

void AVIFileInit(void);
void AVIFileExit(void);

// Opens `path`: with OF_CREATE a new, empty movie (an existing file is
// replaced when the movie is finished); with OF_WRITE alone an existing AVI
// file whose INFO chunks can be added to. `handler` is accepted for the
// callers' sake (null).
HRESULT AVIFileOpen(PAVIFILE* file, LPCSTR path, UINT mode, const void* handler);
ULONG AVIFileAddRef(PAVIFILE file);
ULONG AVIFileRelease(PAVIFILE file);
// Creates the file's one video stream; the stream holds a reference to the
// file. AVIERR_UNSUPPORTED for a second stream or a file opened without
// OF_CREATE.
HRESULT AVIFileCreateStream(PAVIFILE file, PAVISTREAM* stream, const AVISTREAMINFO* info);
// Adds an INFO chunk (`id` a four-character code such as 'ICOP') with these
// bytes; a chunk of the same code given before is replaced.
HRESULT AVIFileWriteData(PAVIFILE file, DWORD id, LPCVOID data, LONG size);

// A stream that compresses every frame with the options' compressor before
// it goes into `source` (which the new stream references).
HRESULT AVIMakeCompressedStream(PAVISTREAM* compressed, PAVISTREAM source, const AVICOMPRESSOPTIONS* options,
                                const void* handler);
// The frame format: a BITMAPINFOHEADER with its colour table. Set once,
// before the first frame, at position 0.
HRESULT AVIStreamSetFormat(PAVISTREAM stream, LONG position, LPVOID format, LONG size);
// Writes `samples` (1) frame at `start` (the next frame). AVIERR_FILEWRITE
// when the file cannot take it (a write error, or a movie that would pass
// the 1 GB size of AVI 1.0 files): the movie then keeps the frames before.
HRESULT AVIStreamWrite(PAVISTREAM stream, LONG start, LONG samples, LPVOID buffer, LONG size, DWORD flags,
                       LONG* samplesWritten, LONG* bytesWritten);
ULONG AVIStreamAddRef(PAVISTREAM stream);
ULONG AVIStreamRelease(PAVISTREAM stream);

// The installed compressors of `type` (ICTYPE_VIDEO), by number from 0.
BOOL ICInfo(DWORD type, DWORD handler, ICINFO* info);
HIC ICOpen(DWORD type, DWORD handler, UINT mode);
LRESULT ICGetInfo(HIC compressor, ICINFO* info, DWORD size);
// ICM_ABOUT and ICM_CONFIGURE: with ICQUERY whether the compressor has the
// box (ICERR_OK) or not (ICERR_UNSUPPORTED); else shows it for the window.
LRESULT ICSendMessage(HIC compressor, UINT message, DWORD_PTR first, DWORD_PTR second);
LRESULT ICClose(HIC compressor);

// The largest movie file in bytes (AVI 1.0: 1 GB); tests lower it.
void aviSetFileSizeLimit(ULONGLONG bytes);

}  // extern "C"
