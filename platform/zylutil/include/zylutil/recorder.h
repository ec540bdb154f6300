#pragma once
// The macro recorder.
#include <windows.h>

#include "zylutil/macro_recording.h"

// The host event raised for each line the macro recorder produces; its
// argument is a tagRECLINE.
#define MH_RECORDERLINE 14041
struct tagRECLINE {
    LPCSTR pszLine;   // the line as recorded
    UINT nCommand;    // the command it records; 0 for a line typed into the macro language
};

extern "C" {

// The window of the macro recorder (the text control that macro lines go
// to); NULL while none is open.
HWND recGetWindow(void);

}  // extern "C"
