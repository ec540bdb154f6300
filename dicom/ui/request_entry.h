#pragma once
// The exports of the query/retrieve dialog, which the outside import filter
// calls (bound by name).
#include <windows.h>

extern "C" {

// Opens the dialog on a server (address, port, our AE title, the server's);
// with the dialog open already, brings it to the top. Nonzero on success.
BOOL DicomRequest(LPCSTR address, LPCSTR port, LPCSTR ownAeTitle, LPCSTR serverAeTitle);
// 1 while the dialog is open.
BOOL IsDialogRequestOpen();

}  // extern "C"
