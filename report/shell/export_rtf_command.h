#pragma once
// The command that exports the open report as an RTF document: the options
// dialog asks for the file and the picture options, a report that was never
// saved is offered to be saved first, and the window that was active is
// active again afterwards.
#include <windows.h>

// Enabled while no print runs and the module has an open report.
LRESULT repExportRtfState();
// The options dialog's result: 1 OK, 2 Cancel.
LRESULT repExportRtfByDialog();

// The export the command runs with the dialog's path and options.
using REPRTFEXPORT = int (*)(LPCSTR path, int reducedPictures, int useJpeg, int resample, int resolution,
                             int jpegQuality);
// Replaces it (null: the module's RTF export); the previous one.
REPRTFEXPORT repSetRtfExport(REPRTFEXPORT exporter);
