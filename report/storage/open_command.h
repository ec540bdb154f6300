#pragma once
// The report module's file dialog for reports, image databases and RTF
// files, and opening the report that a host command names.
#include <afx/string.h>
#include <windows.h>

class CZylReportDoc;
struct tagHOSACMD;

// Mode bits of repDoFileDialog.
enum : DWORD {
    REP_FD_LOAD_CHOSEN = 0x1,     // the host loads the chosen files; confirmed only when it did
    REP_FD_READ_ONLY_BOX = 0x2,   // the read-only box is offered, ticked by the module's request
    REP_FD_SAVE = 0x4,            // a save dialog: the file need not exist
    REP_FD_REPORT_GROUP = 0x8,    // the report file group (needs an open report)
    REP_FD_RTF = 0x10,
    REP_FD_IMAGE_DATABASE = 0x20,
};

// 1 when the user confirmed (and, with REP_FD_LOAD_CHOSEN, the host loaded
// the files); `path` then holds the chosen file. 0 otherwise: the dialog's
// own failures are reported, never thrown.
int repDoFileDialog(CZylReportDoc* document, CString& path, UINT titleId, DWORD mode);
// Opens the report that the command's first argument names (made
// absolute), or asks for one when there is no usable argument or the
// command's argument flag 1 asks for the dialog: 1 opened or chosen, 2
// nothing opened, 0 when the argument made an empty path.
int repOpenFromCommandArgs(const tagHOSACMD* command);
