#pragma once
// Following one roughly round, bright object through a series of numbered
// image files (run001.tif ... run120.tif), drawing its outline into the
// image's overlay frame by frame.
#include <win/types.h>

extern "C" {

// Answers of bmpxObjectTracer.
enum : int {
    BMPX_TRACE_CANCELLED = 0,    // a file choice or the rectangle cancelled, or
                                 // names outside the series rules
    BMPX_TRACE_DONE = 1,         // every file traced, or Escape pressed
    BMPX_TRACE_LOAD_FAILED = 2,  // a file of the series could not be loaded (the user was told which)
};

// Asks for the first and the last file of the series ("Select First File
// For Tracing", "Select Last File For Tracing"), loads the first into
// `buffer` and lets the user draw a rectangle around the object (confirmed
// with the right button). Then loads every file of the series in turn into
// `buffer`, finds the object near its last position as the most circular
// outline and draws that outline into overlay plane 15. The names share
// folder, prefix and extension (compared without case) and end in a number;
// numbers of different digit counts are written unpadded, else zero-padded
// to the first file's digits; a first number above the last runs backwards.
// `firstFile` and `lastFile` (MAX_PATH characters each, may be null or
// empty) preselect the files in the dialogs and receive the names chosen.
int bmpxObjectTracer(WORD buffer, LPSTR firstFile, LPSTR lastFile);

}  // extern "C"
