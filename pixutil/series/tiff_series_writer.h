#pragma once
// The writer of TIFF image series: a header file "<name>.tfs" holding one
// line (string 510, "TIFF Image Series Header", and CR LF) and one TIFF file
// per frame beside it, "<name>1.tif", "<name>2.tif", ... up to 10000, each
// written by the base library and readable on its own. The frames are
// numbered without gaps from 1; the first number missing ends the series.
//
// A series is only ever removed when its header file begins with the header
// line, so that files of the same names that no series of ours wrote are
// never lost.
#include <string>

#include "mfh_writer.h"

class CMfhTiffSeriesWriter : public CMfhWriter {
public:
    CMfhTiffSeriesWriter();

    // Removes an older series of the name (or, when there is frame file 1
    // beside a file that is no series header, refuses with error 8 and
    // removes nothing), then writes the header file: error 2 when it
    // cannot be created, 3 on a short write. A name without ".tfs", or one
    // whose frame names would not fit into 260 characters, is error 7.
    // Size, depth and flags are not used.
    BOOL Open(LPCSTR fileName, DWORD width, DWORD height, DWORD bitsPerPixel, DWORD flags) override;
    // Saves the frame as the first frame file that does not exist, with the
    // owner's TIFF compression: error 7 without the header file, 9 when all
    // 10000 names are taken or the save fails.
    BOOL AppendFB(WORD buffer, BOOL owns) override;
    // The DIB as a new image buffer, written by AppendFB.
    BOOL AppendDIB(HGLOBAL dib, BOOL owns) override;
    // Removes the series: its frame files up to the first one missing, then
    // the header. 0 for a name without ".tfs"; 1 when the header does not
    // exist; error 8 and 0, nothing removed, when the header file does not
    // begin with the header line; error 10 and 0 at the first file that
    // cannot be removed (the rest stay).
    BOOL Delete(LPCSTR fileName) override;
};

// The most frames a series holds.
inline constexpr int kTfsMostFrames = 10000;

// The header line in the current language, CR LF included.
std::string tfsHeaderLine();
// Whether `data` begins with the header line (the line may also end in a
// bare LF, as the base library's reader accepts it).
bool tfsBeginsWithHeaderLine(const char* data, size_t size);
// The name of frame `index` (from 0) of the header `fileName` ("run.tfs",
// 0: "run1.tif"); empty when `fileName` has no ".tfs" extension.
std::string tfsFrameName(LPCSTR fileName, int index);
