#pragma once
// The RTF export of the report module: the open report as one RTF
// document, every component a drawing shape at its place on its page;
// and the send copy of a report, as a container or as RTF.
#include <windows.h>

extern "C" {

// Writes the open report as an RTF document at `path` with the picture
// options: reduced pictures while exporting, JPEG-compressed pictures,
// pictures resampled to `resolution` pixels per inch, JPEG quality 0-100.
// 1 when the document was written; 0 when it was not (Escape pressed, or
// a failure, which the user was shown), and then no file is left.
int repExportRtf(LPCSTR path, int reducedPictures, int useJpeg, int resample, int resolution, int jpegQuality);
}

// Writes the send copy of the report of the document window at `path`
// (named by the send hook with the extension of the chosen format): a
// container for ".zrc" and ".ztc" in any case, else an RTF document with
// the send options of the profile. Nonzero when written.
int rtfExportToFile(HWND window, LPCSTR path);
