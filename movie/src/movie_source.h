#pragma once
// One source of a movie's images and the course that every source takes:
// check the selection, ask for the options, write the frames (blended and
// resized as asked) and clean up after a failure.
#include "amv_library.h"

#include <string>

namespace avimaker {

class MovieSource {
public:
    virtual ~MovieSource() = default;
    // Checks the selection: the first image's size, pixel size and kind and
    // the number of images. An error code.
    virtual DWORD check() = 0;
    // Brings image `index` into the work buffer `work` (made anew). The
    // image's own buffer, whose overlay and calibration go along, or 0xFFFF.
    virtual DWORD load(DWORD index, WORD work, WORD& original) = 0;
    // The code for fewer than two images, the dialog title's text id (0 none).
    virtual DWORD tooFewCode() const = 0;
    virtual UINT titleId() const = 0;
    // Buffers and stacks: 2-byte images become 1-byte frames, overlays are
    // drawn into frames of the image's own size.
    virtual bool fromBuffers() const { return false; }
    virtual bool copiesCalibration() const { return false; }
    // Called once the movie is written or failed.
    virtual void finish() {}

    DWORD width = 0, height = 0, bytesPerPixel = 0, imageType = 0, images = 0;
};

// Writes a movie of the source's images. With `path` the options dialog and
// the file check are skipped. The error code, shown once.
DWORD writeMovieFrom(MovieSource& source, LPCSTR path);

}  // namespace avimaker
