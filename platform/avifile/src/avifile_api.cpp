// The AVIFile functions over the movie file and its streams.
#include "movie_file.h"

namespace {

// Puts a plain C interface over the movie file and stream classes: each call checks its arguments,
// casts the handle to its class and passes the work on. The casts are unchecked, so a handle must
// be one that AVIFileOpen, AVIFileCreateStream or AVIMakeCompressedStream gave out. A caller opens
// a file, creates its stream, may wrap that in a compressing one, sets the format, writes frames
// and releases what it holds. On a null handle the counting calls answer 0 and the others
// AVIERR_BADPARAM.
avifile::MovieFile* movieFile(PAVIFILE file) { return static_cast<avifile::MovieFile*>(file); }
avifile::MovieStream* movieStream(PAVISTREAM stream) { return static_cast<avifile::MovieStream*>(stream); }

}  // namespace

extern "C" {

// The library keeps no state between uses.
void AVIFileInit(void) {}
void AVIFileExit(void) {}

HRESULT AVIFileOpen(PAVIFILE* file, LPCSTR path, UINT mode, const void*) {
    if (!file) return AVIERR_BADPARAM;
    // A MovieFile** does not convert to a PAVIFILE*, so the result arrives in a local first. It is
    // stored on failure too, and is null unless open set it.
    avifile::MovieFile* opened = nullptr;
    const HRESULT result = avifile::MovieFile::open(path, mode, &opened);
    *file = opened;
    return result;
}

ULONG AVIFileAddRef(PAVIFILE file) { return file ? file->AddRef() : 0; }
ULONG AVIFileRelease(PAVIFILE file) { return file ? file->Release() : 0; }

HRESULT AVIFileCreateStream(PAVIFILE file, PAVISTREAM* stream, const AVISTREAMINFO* info) {
    if (!file || !stream || !info) return AVIERR_BADPARAM;
    *stream = nullptr;
    return movieFile(file)->createStream(*info, stream);
}

HRESULT AVIFileWriteData(PAVIFILE file, DWORD id, LPCVOID data, LONG size) {
    if (!file) return AVIERR_BADPARAM;
    return movieFile(file)->writeInfo(id, data, size);
}

HRESULT AVIMakeCompressedStream(PAVISTREAM* compressed, PAVISTREAM source, const AVICOMPRESSOPTIONS* options,
                                const void*) {
    if (!compressed || !source || !options) return AVIERR_BADPARAM;
    *compressed = nullptr;
    avifile::MovieStream* made = nullptr;
    const HRESULT result = avifile::makeCompressedStream(movieStream(source), *options, &made);
    *compressed = made;
    return result;
}

HRESULT AVIStreamSetFormat(PAVISTREAM stream, LONG position, LPVOID format, LONG size) {
    if (!stream || position != 0) return AVIERR_BADPARAM;
    return movieStream(stream)->setFormat(format, size);
}

HRESULT AVIStreamWrite(PAVISTREAM stream, LONG, LONG samples, LPVOID buffer, LONG size, DWORD flags,
                       LONG* samplesWritten, LONG* bytesWritten) {
    // Cleared before the checks, so a refused or failed write reports nothing written.
    if (samplesWritten) *samplesWritten = 0;
    if (bytesWritten) *bytesWritten = 0;
    if (!stream || samples != 1) return AVIERR_BADPARAM;
    const HRESULT result = movieStream(stream)->write(buffer, size, (flags & AVIIF_KEYFRAME) != 0);
    if (result == AVIERR_OK) {
        if (samplesWritten) *samplesWritten = 1;
        // Counts the bytes handed in, not what a compressing stream makes of them.
        if (bytesWritten) *bytesWritten = size;
    }
    return result;
}

ULONG AVIStreamAddRef(PAVISTREAM stream) { return stream ? stream->AddRef() : 0; }
ULONG AVIStreamRelease(PAVISTREAM stream) { return stream ? stream->Release() : 0; }

}  // extern "C"
