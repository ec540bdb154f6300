// The course every movie source takes.
#include "movie_source.h"

#include <kpx/buffers.h>
#include <kpx/colour.h>
#include <kpx/overlays.h>
#include <windows.h>
#include <zylbase/image_properties.h>
#include <zylutil/files.h>
#include <zylutil/messages.h>
#include <zylutil/progress_man.h>

#include <cstdio>

namespace avimaker {
namespace {

// The two work buffers, freed at the end.
struct WorkBuffers {
    // 0xFFFF marks a member without a buffer. prepareFrame hands the member's address to
    // amvZoomImage, and the destructor frees whichever handle stands here at the end.
    int a = 0xFFFF, b = 0xFFFF;
    ~WorkBuffers() {
        if (a != 0xFFFF) imgFree(WORD(a));
        if (b != 0xFFFF) imgFree(WORD(b));
    }
};

// Brings image `index` into `work` as a frame of the movie: 2-byte images
// of buffers become 1-byte, other sizes are resized, and overlays are drawn
// into frames of the image's own size.
DWORD prepareFrame(MovieSource& source, DWORD index, int& work, const tagAMV_INFO& info, tagAMV_DLGINFO& dialog) {
    WORD original = 0xFFFF;
    DWORD result = source.load(index, WORD(work), original);
    if (result != AMV_OK) return result;
    // Converted in place before the size is read below, so that `bytes` is 1 and matches the pixel
    // size that writeMovieFrom sets for 2-byte buffers.
    if (source.fromBuffers() && bmpGetDimension(WORD(work), nullptr, nullptr) == 2 && !imgCvtTo8Bit(WORD(work), WORD(work)))
        return AMV_ERR_FRAME_BUFFER;
    WORD w = 0, h = 0;
    const int bytes = bmpGetDimension(WORD(work), &w, &h);
    const bool customSize = (dialog.flags & AMV_DLG_CUSTOM_SIZE) != 0;
    // An image that differs from the frame size is brought to the zoom record's destination, which
    // writeMovieFrom sets to the first image's size when no custom size is on. A resized frame
    // gets no overlays.
    if (customSize || w != info.width || h != info.height) {
        result = amvZoomImage(&work, &dialog.zoom);
        if (result != AMV_OK) return result;
    } else if (source.fromBuffers() && original != 0xFFFF) {
        ovlCopy(original, WORD(work));
        ovlPlayToBmp(WORD(work));
    }
    if (source.copiesCalibration() && original != 0xFFFF) imgCopyCalibration(original, WORD(work));
    // `bytes` was taken before any resizing, so a 1-byte image in a movie of 3-byte frames ends
    // here with AMV_ERR_DEPTH_DIFFERS.
    if (DWORD(bytes) != info.bytesPerPixel) return AMV_ERR_DEPTH_DIFFERS;
    return AMV_OK;
}

DWORD writeFrames(MovieSource& source, const tagAMV_INFO& info, tagAMV_DLGINFO& dialog, PAVISTREAM stream,
                  CZylProgressMan* progress) {
    WorkBuffers work;
    work.a = imgAlloc(int(info.width), int(info.height), int(info.bytesPerPixel));
    work.b = imgAlloc(int(info.width), int(info.height), int(info.bytesPerPixel));
    if (work.a == 0xFFFF || work.b == 0xFFFF) {
        OutOfMemoryError();
        return AMV_ERR_FRAME_BUFFER;
    }
    int frame = 0;
    const int total = int(info.movieFrames);
    // The first image has no predecessor to blend with, so it is written outside the loop and
    // stays in a.
    DWORD result = prepareFrame(source, 0, work.a, info, dialog);
    if (result == AMV_OK) result = amvFBIntoStream(WORD(work.a), stream, &frame, info.flags, total, progress);
    for (DWORD i = 1; i < info.sourceImages && result == AMV_OK; ++i) {
        result = prepareFrame(source, i, work.b, info, dialog);
        // The blends of a and b go out before b itself: three images with two blends each time
        // give 1 + 3 + 3 = 7 frames.
        if (result == AMV_OK && dialog.blendingFrames)
            result = amvWriteBlendedFBs(WORD(work.a), WORD(work.b), stream, dialog.blendingFrames, &frame, info.flags,
                                        total, progress);
        if (result == AMV_OK) result = amvFBIntoStream(WORD(work.b), stream, &frame, info.flags, total, progress);
        // a has to hold the previous image when the next pass loads b.
        if (result == AMV_OK && !imgMove(WORD(work.b), WORD(work.a), 1)) result = AMV_ERR_FRAME_BUFFER;
    }
    return result;
}

// The desktop's movie player shows the new movie (the program it opens
// movies with); the user hears when there is none.
void startPlayer(LPCSTR movie) {
    // ShellExecute reports success as a value above 32.
    if (reinterpret_cast<LONG_PTR>(ShellExecute(nullptr, "open", movie, nullptr, nullptr, SW_SHOWNORMAL)) > 32) return;
    MessageBox(GetActiveWindow(), "The movie was written, but no movie player could be started (xdg-open).",
               "Write Movie", MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace

DWORD writeMovieFrom(MovieSource& source, LPCSTR path) {
    amvInitLibrary();
    DWORD result = source.check();
    if (result == AMV_OK && source.images < 2) result = source.tooFewCode();
    tagAMV_INFO info{};
    tagAMV_DLGINFO dialog{};
    bool fileMayGo = false;  // whether a failure deletes the movie file
    if (result == AMV_OK) {
        amvLoadAmvInfo(&info, source.bytesPerPixel, source.width, source.height, source.imageType, source.images);
        const std::string title = source.titleId() ? text(source.titleId()) : std::string();
        result = amvLoadDlgInfo(&dialog, source.width, source.height, title.c_str());
    }
    if (result == AMV_OK) {
        if (path) {
            std::snprintf(dialog.fileName, MAX_PATH, "%s", path);
            // With a given path nobody is asked: there is no question about an existing file, and
            // no player starts afterwards.
            dialog.flags &= ~DWORD(AMV_DLG_CHECK_FILE | AMV_DLG_START_PLAYER);
            info.width = (dialog.flags & AMV_DLG_CUSTOM_SIZE) ? dialog.zoom.destinationWidth : source.width;
            info.height = (dialog.flags & AMV_DLG_CUSTOM_SIZE) ? dialog.zoom.destinationHeight : source.height;
        } else {
            result = amvUserFillInfoDialog(&info, &dialog);
        }
    }
    if (result == AMV_OK) {
        // Must come before the header is filled and the work buffers are made, since both use this
        // pixel size.
        if (source.fromBuffers() && info.bytesPerPixel == 2) info.bytesPerPixel = 1;
        info.sourceImages = source.images;
        // Blends lie between neighbours: 5 images with 3 blends make 5 + 4 * 3 = 17 frames. images
        // is at least 2 here, so the subtraction cannot wrap.
        info.movieFrames = source.images + (source.images - 1) * dialog.blendingFrames;
        if (!(dialog.flags & AMV_DLG_CUSTOM_SIZE)) {
            dialog.zoom.destinationWidth = source.width;
            dialog.zoom.destinationHeight = source.height;
        }
        if (dialog.flags & AMV_DLG_CHECK_FILE) result = amvPreCheckFile(dialog.fileName, TRUE);
    }
    if (result == AMV_OK) {
        // Set only after the pre-check, so a cancelled dialog or a refused question leaves an
        // existing file in place.
        fileMayGo = true;
        AVISTREAMINFO header{};
        AVICOMPRESSOPTIONS options{};
        PAVIFILE file = nullptr;
        PAVISTREAM stream = nullptr;
        result = amvSetAVIStreamHeader(&header, info);
        if (result == AMV_OK) result = amvSetAVICompressOptions(&options, info);
        if (result == AMV_OK)
            result = amvCreateCompressedStreamFromFile(dialog.fileName, &file, OF_CREATE | OF_WRITE, &stream, &header,
                                                       &options);
        if (result == AMV_OK) {
            CZylProgressMan progress(amvGetProgressDlgResId());
            amvInitProgressDlg(&progress, dialog.fileName, int(info.movieFrames));
            result = writeFrames(source, info, dialog, stream, &progress);
            progress.EndProgressDialog();
        }
        // Both calls accept null, so they also serve after a failed creation. The stream is let go
        // before the file may be deleted below.
        amvAVIStreamClose(&stream);
        amvAVIFileClose(&file);
    }
    source.finish();
    amvExitLibrary();
    if (result != AMV_OK && fileMayGo) sysDeleteFileEx(dialog.fileName);
    if (result == AMV_OK && (dialog.flags & AMV_DLG_START_PLAYER)) startPlayer(dialog.fileName);
    // Frees fileName, which the deletion and the player above still need.
    amvCleanUpDlgInfo(&dialog);
    return amvShowError(result, FALSE);
}

}  // namespace avimaker
