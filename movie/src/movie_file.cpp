// Opening, creating, checking and closing movie files, their stream header
// and compression options, and INFO chunks.
#include "amv_library.h"

#include <windows.h>
#include <zylutil/messages.h>

#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

// Wraps the AVIFile library in calls that return AMV codes. Between amvInitLibrary and
// amvExitLibrary, which must pair up, a writer fills the header and the compression options,
// creates the file with its stream and closes both at the end. amvPreCheckFile belongs before the
// creation, since it empties a file that is already there. The INFO chunk writers need an open
// file handle, which amvAVIFileOpen supplies; amvCreateCompressedStreamFromFile leaves its caller
// with the stream alone.
extern "C" DWORD amvInitLibrary(void) {
    AVIFileInit();
    return AMV_OK;
}

extern "C" DWORD amvExitLibrary(void) {
    AVIFileExit();
    return AMV_OK;
}

extern "C" DWORD amvAVIFileOpen(PAVIFILE* file, LPCSTR path, UINT mode) {
    if (!file || !path) return AMV_ERR_ARGUMENTS;
    return AVIFileOpen(file, path, mode, nullptr) == AVIERR_OK ? AMV_OK : AMV_ERR_FAILED;
}

extern "C" DWORD amvSetAVIStreamHeader(AVISTREAMINFO* header, tagAMV_INFO info) {
    if (!header || info.frameRate == 0) return AMV_ERR_ARGUMENTS;
    std::memset(header, 0, sizeof *header);
    header->fccType = streamtypeVIDEO;
    header->fccHandler = 0;
    header->dwFlags = (info.flags & AMV_PALETTE_TO_RGB) ? AVISTREAMINFO_FORMATCHANGES : 0;
    header->dwScale = 1000;
    // Frames per second are dwRate / dwScale: a frame rate of 12 gives 12000 / 1000.
    header->dwRate = info.frameRate * 1000;
    header->dwStart = 0;
    // The length of a video stream is its number of frames.
    header->dwLength = info.movieFrames;
    header->dwSuggestedBufferSize = 0;
    header->dwQuality = 10000;
    header->dwSampleSize = info.width * info.height * info.bytesPerPixel;
    header->rcFrame = RECT{0, 0, LONG(info.width), LONG(info.height)};
    return AMV_OK;
}

extern "C" DWORD amvSetAVICompressOptions(AVICOMPRESSOPTIONS* options, tagAMV_INFO info) {
    if (!options) return AMV_ERR_ARGUMENTS;
    std::memset(options, 0, sizeof *options);
    options->fccType = streamtypeVIDEO;
    options->fccHandler = info.compressor;
    options->dwKeyFrameEvery = info.keyFrameEvery;
    options->dwQuality = info.quality;
    options->dwBytesPerSecond = 0;
    // The interval in dwKeyFrameEvery takes effect only when AVICOMPRESSF_KEYFRAMES is among the
    // flags.
    options->dwFlags = (info.flags & AMV_KEYFRAMES) ? AVICOMPRESSF_VALID | AVICOMPRESSF_KEYFRAMES : AVICOMPRESSF_VALID;
    return AMV_OK;
}

extern "C" DWORD amvCreateCompressedStreamFromFile(LPCSTR path, PAVIFILE* file, UINT mode, PAVISTREAM* stream,
                                                   AVISTREAMINFO* header, AVICOMPRESSOPTIONS* options) {
    if (!path || !file || !stream || !header || !options) return AMV_ERR_ARGUMENTS;
    *stream = nullptr;
    if (AVIFileOpen(file, path, mode, nullptr) != AVIERR_OK) return AMV_ERR_FAILED;
    PAVISTREAM plain = nullptr;
    // The result is tested only after the release below, so the file reference is given back on
    // failure as well.
    const HRESULT created = AVIFileCreateStream(*file, &plain, header);
    // The stream keeps the file.
    AVIFileRelease(*file);
    *file = nullptr;
    if (created != AVIERR_OK) return AMV_ERR_FAILED;
    // Handler 0 stands for no compression: the caller gets the plain stream and has to close it
    // just like a compressed one.
    if (options->fccHandler == 0) {
        *stream = plain;
        return AMV_OK;
    }
    PAVISTREAM compressed = nullptr;
    const HRESULT made = AVIMakeCompressedStream(&compressed, plain, options, nullptr);
    // The compressed stream holds its own reference to the plain one, so this one is given up
    // whether or not the call succeeded.
    AVIStreamRelease(plain);
    if (made != AVIERR_OK) return AMV_ERR_COMPRESS_STREAM;
    *stream = compressed;
    return AMV_OK;
}

// Closing gives back this code's own reference only: a stream or file that
// something else still holds stays alive for it (result 30 or 31).
extern "C" DWORD amvAVIStreamClose(PAVISTREAM* stream) {
    if (!stream || !*stream) return AMV_OK;
    const ULONG left = AVIStreamRelease(*stream);
    *stream = nullptr;
    return left == 0 ? AMV_OK : AMV_ERR_STREAM_CLOSE;
}

extern "C" DWORD amvAVIFileClose(PAVIFILE* file) {
    if (!file || !*file) return AMV_OK;
    const ULONG left = AVIFileRelease(*file);
    *file = nullptr;
    return left == 0 ? AMV_OK : AMV_ERR_FILE_CLOSE;
}

extern "C" DWORD amvPreCheckFile(LPCSTR path, BOOL ask) {
    if (!path || !*path) return AMV_ERR_ARGUMENTS;
    struct stat status {};
    // A missing or empty file passes without being opened, so this check does not tell whether its
    // path can be written.
    if (stat(path, &status) == 0 && status.st_size > 0) {
        if (ask) {
            const std::string question = "'" + std::string(path) + "': " + avimaker::text(550);
            if (utlWarningEx(0, nullptr, question.c_str(), nullptr, MB_YESNO | MB_ICONQUESTION, 0) != IDYES)
                return AMV_CANCELLED;
        }
        // Emptied when no one else holds it locked.
        const int fd = open(path, O_WRONLY);
        if (fd < 0) return AMV_ERR_OPEN_FOR_WRITING;
        // Opening without O_TRUNC keeps the contents until the lock is held. The && skips the
        // truncation when locking fails, and LOCK_NB makes a lock held elsewhere an error at once
        // instead of a wait.
        const bool ok = flock(fd, LOCK_EX | LOCK_NB) == 0 && ftruncate(fd, 0) == 0;
        close(fd);
        if (!ok) return AMV_ERR_OPEN_FOR_WRITING;
    }
    return AMV_OK;
}

extern "C" DWORD amvWriteInfoStringToFile(PAVIFILE file, DWORD chunk, const void* data, WORD length, BOOL showError) {
    DWORD result = AMV_OK;
    if (!file || (!data && length))
        result = AMV_ERR_ARGUMENTS;
    else if (AVIFileWriteData(file, chunk, data, length) != AVIERR_OK)
        result = AMV_ERR_FILE_INFO;
    if (result != AMV_OK && showError) amvShowError(result, FALSE);
    return result;
}

namespace avimaker {
namespace {

DWORD writeTextChunk(PAVIFILE file, DWORD chunk, LPCSTR text) {
    if (!text) return AMV_ERR_ARGUMENTS;
    const size_t length = std::strlen(text) + 1;
    // The terminating NUL is written too, and the length must fit a WORD: "Ada" makes 4 bytes, and
    // 65534 characters are the most that pass.
    if (length > 0xFFFF) return AMV_ERR_BUFFER_SMALL;
    return amvWriteInfoStringToFile(file, chunk, text, WORD(length), FALSE);
}

}  // namespace
}  // namespace avimaker

extern "C" DWORD amvWriteCopyrightToFile(PAVIFILE file, LPCSTR text) {
    return avimaker::writeTextChunk(file, mmioFOURCC('I', 'C', 'O', 'P'), text);
}

extern "C" DWORD amvWriteAuthorToFile(PAVIFILE file, LPCSTR text) {
    return avimaker::writeTextChunk(file, mmioFOURCC('I', 'A', 'R', 'T'), text);
}
