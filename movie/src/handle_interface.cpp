// The handle interface of the image series: one movie from aviOpen to
// aviClose, named by a small number from a table.
#include "amv_library.h"

#include <map>

namespace avimaker {
namespace {

// Keeps each movie being written in a table under a small number, so that callers hold a handle
// instead of a stream. Opening starts the library, creates the stream and files the entry;
// appending finds the entry and lets the frame writers advance its counter; closing ends the
// stream, drops the entry and leaves the library. Each successful open therefore needs one close,
// while a failed open undoes its own start.
struct OpenMovie {
    PAVISTREAM stream = nullptr;
    int frame = 0;
};

std::map<int, OpenMovie>& openMovies() {
    static std::map<int, OpenMovie> movies;
    return movies;
}

OpenMovie* movieOf(int handle) {
    auto found = openMovies().find(handle);
    return found == openMovies().end() ? nullptr : &found->second;
}

bool installed(DWORD code) {
    HIC compressor = ICOpen(ICTYPE_VIDEO, code, ICMODE_QUERY);
    if (!compressor) return false;
    ICClose(compressor);
    return true;
}

}  // namespace
}  // namespace avimaker

extern "C" int aviOpen(LPCSTR path, DWORD width, DWORD height, DWORD bytesPerPixel, DWORD imageType, DWORD timePerFrame,
                       DWORD images, DWORD flags) {
    using namespace avimaker;
    amvInitLibrary();
    tagAMV_INFO info{};
    amvLoadAmvInfo(&info, bytesPerPixel, width, height, imageType, images);
    if (timePerFrame < 2) timePerFrame = 1;
    // timePerFrame counts hundredths of a second: 8 gives 12.5, cut to 12 frames a second. 200
    // gives 0.5, which is cut to 0 and raised to 1 below.
    info.frameRate = DWORD(1.0 / (timePerFrame * 0.01));
    if (info.frameRate < 1) info.frameRate = 1;
    if (flags & 8) info.compressor = installed(mmioFOURCC('m', 'r', 'l', 'e')) ? mmioFOURCC('m', 'r', 'l', 'e') : 0;
    // Runs after the choice above, so a run-length codec forced by flag 8 is also dropped when it
    // does not fit the image.
    if (info.compressor && !amvCodecWorksWithImageType(info.compressor, bytesPerPixel, imageType)) info.compressor = 0;
    AVISTREAMINFO header{};
    AVICOMPRESSOPTIONS options{};
    PAVIFILE file = nullptr;
    PAVISTREAM stream = nullptr;
    if (amvSetAVIStreamHeader(&header, info) != AMV_OK || amvSetAVICompressOptions(&options, info) != AMV_OK ||
        amvCreateCompressedStreamFromFile(path, &file, OF_CREATE | OF_WRITE, &stream, &header, &options) != AMV_OK) {
        amvAVIFileClose(&file);
        amvExitLibrary();
        return 0;
    }
    static int lastHandle = 0;
    // Numbers start at 1, which leaves 0 free as the failure result.
    const int handle = ++lastHandle;
    openMovies()[handle] = OpenMovie{stream, 0};
    return handle;
}

int aviAppend(int handle, HGLOBAL dib) {
    avimaker::OpenMovie* movie = avimaker::movieOf(handle);
    // An unknown handle gives 0, just like a failed write. The entry's own counter is passed, so
    // successive calls write successive frames.
    return movie && amvDIBIntoStream(movie->stream, dib, &movie->frame, 0, nullptr) == AMV_OK;
}

int aviAppend(int handle, WORD buffer) {
    avimaker::OpenMovie* movie = avimaker::movieOf(handle);
    return movie && amvFBIntoStream(buffer, movie->stream, &movie->frame, 0, 0, nullptr) == AMV_OK;
}

extern "C" int aviClose(int handle) {
    avimaker::OpenMovie* movie = avimaker::movieOf(handle);
    if (!movie) return 0;
    const DWORD closed = amvAVIStreamClose(&movie->stream);
    // The entry goes even when closing the stream failed, so a second close with this handle
    // returns 0 and does not leave the library twice.
    avimaker::openMovies().erase(handle);
    amvExitLibrary();
    return closed == AMV_OK;
}

extern "C" int aviWriteFileInfo(LPCSTR path, DWORD chunk, const void* data, WORD length, BOOL showError) {
    amvInitLibrary();
    PAVIFILE file = nullptr;
    DWORD result = amvAVIFileOpen(&file, path, OF_WRITE);
    if (result == AMV_OK) result = amvWriteInfoStringToFile(file, chunk, data, length, FALSE);
    amvAVIFileClose(&file);
    amvExitLibrary();
    // Shown after the file is closed and the library left, so neither stays open while the box
    // waits.
    if (result != AMV_OK && showError) amvShowError(result, FALSE);
    return result == AMV_OK;
}
