#pragma once
// The base library's checks around image operations: whether an
// acquisition runs, the option objects that switch operations on, and the
// checks before and after an operation writes its destination.
#include <kpx/types.h>

extern "C" {

// TRUE while a live acquisition runs (this build has no camera: never).
BOOL appGetAcquisitionStatus(void);

// Option objects: process-wide numbers by object id (0 until set, but for
// 200, the overlay colour entry of measurement marks, 9, and 203, marks
// cycle through colours, 1). With `set` FALSE returns the object's value;
// with `set` TRUE stores `value` and returns the previous one. Object 409
// lets filters run on palette images.
//
// Save options: 100 the TIFF compression code (tifGetCompression), 101 the
// JPEG quality, 0 to 100 (16 bits, jpgGetQuality; more is taken as 100), 102 the JPEG
// compression mode (bit 0: saves take the quality and colour mode,
// jpgGetCompressionMode). These read what a save takes now, and setting
// them changes the next saves of this process (not the user's profile).
// 107 the format tables are saved in: 1 ".xls", 2 ".wk3", 3 and 4 ".txt",
// other values (0 until set) the workbench's own ".zfs".
LONG optObjectGetSet(int object, BOOL set, LONG value);

// Before an operation from `source` into `destination`: TRUE when the
// source holds an image and the destination may be written (not
// write-protected). `operation` and `flags` are accepted for the callers'
// sake.
BOOL imgPreCheck(WORD source, WORD destination, int operation, DWORD flags);
// After the operation: nothing further is kept in this build. TRUE.
BOOL imgPostCheck(WORD source, WORD destination);

}  // extern "C"
