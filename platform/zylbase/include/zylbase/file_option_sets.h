#pragma once
// Named sets of file-format options for the saves of one purpose (the
// records of an image database, say). Pushing a set keeps every current
// option and starts the set from the user's settings; the setters below
// change the options of the set on top only, so that the user's own
// "FileFormats" settings are untouched; popping brings the kept ones back.
#include <windows.h>

extern "C" {

// Pushes the set `name` (TIFF options included, see tifPushAndSetOptions);
// `flags` is accepted for the callers' sake. FALSE for an empty name.
BOOL foptPushAndSetAllOptions(LPCSTR name, DWORD flags);
// Pops the set pushed last; FALSE when none is.
BOOL foptPopOptions(void);

// Options of the set on top (ignored while no set is pushed).
void jpgSetQuality(int quality);
void cmpSetQuality(int quality);
void j2kSetCompressionControl(DWORD control);
void j2kSetCompressionControlValue(double value);
// The JPEG quality of JPEG-compressed TIFF strips (default 90).
void tifSetJpegQuality(int quality);
int tifGetJpegQuality(void);

}  // extern "C"

namespace zylbase {
// The value a pushed set gives the "FileFormats" key; false when none does.
bool fileOptionOverride(LPCSTR key, double* value);
}  // namespace zylbase
