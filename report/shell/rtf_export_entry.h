#pragma once
// The RTF export's entry points that the export command and sending call.
// The export is linked in from its own files; until it is, both resolve to
// null (weak references) and their callers treat that as a failed export.
#include <windows.h>

extern "C" {
// Writes the current report as an RTF document at `path` with the picture
// options: reduced pictures, JPEG pictures, resampling to `resolution`
// pixels per inch, JPEG quality 0-100.
int repExportRtf(LPCSTR path, int reducedPictures, int useJpeg, int resample, int resolution, int jpegQuality)
    __attribute__((weak));
}

// Writes the send copy of the report of `window` at `path`: a container
// for the extensions ".zrc" and ".ztc", else an RTF document with the send
// settings. Nonzero when written.
int rtfExportToFile(HWND window, LPCSTR path) __attribute__((weak));
