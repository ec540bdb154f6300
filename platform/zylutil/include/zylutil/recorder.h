#pragma once
// The macro recorder.
#include <windows.h>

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

// ---- recording (the recorder keeps the recorded text itself)
// TRUE while a recording runs.
BOOL recIsEnabled(void);
// Starts (TRUE) or ends a recording; starting empties the recorded text.
// The previous state.
BOOL recEnable(BOOL on);
// Appends printf-formatted text to the recording; nothing when none runs.
// The length appended.
int recPrintf(LPCSTR format, ...);
// Records a command of the programming interface as the line
// "ApiCommand(ID, ARGUMENT);" (kind 256; the argument is left out when it
// is 0xFFFFFFFF). FALSE when no recording runs.
BOOL recApiFunction(UINT kind, UINT id, DWORD argument);
// Marks the running command as recorded (so that the host records no line
// of its own for it); cleared when a recording starts or by recMarkAsRecorded(FALSE).
void recMarkAsRecorded(BOOL recorded);
BOOL recIsMarkedAsRecorded(void);
// The text recorded so far (valid until the next recorder call).
LPCSTR recGetText(void);

}  // extern "C"
