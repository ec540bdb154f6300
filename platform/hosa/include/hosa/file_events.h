#pragma once
// The host events about files: an image file loaded into or saved from an
// image buffer, and a file opened as a document. The base library raises
// both after the work succeeded; handlers pass them on (menuCallNextHook).
#include <windows.h>

#define MH_IMAGEFILE 14025   // an image file was loaded or saved (record tagMHIMAGEFILE)
#define MH_FILEOPENED 14031  // a file was opened as a document (record tagMHFILEOPENED)

// What happened to the file of MH_IMAGEFILE.
#define IMAGEFILE_LOADED 0
#define IMAGEFILE_SAVED 1

// The record of MH_IMAGEFILE: the file, the image buffer that holds its
// image (0: the buffer the host shows) and whether the image was loaded or
// saved. The host's default answer is 1; a handler that answers 0 says the
// image should not be taken as it is.
struct tagMHIMAGEFILE {
    LPCSTR pszPath;
    DWORD_PTR nBuffer;
    DWORD_PTR nAction;
};

// The record of MH_FILEOPENED: the document's window (null when the file
// went into a window that shows several documents), the file's full path
// and a word the recent-file lists take as their reserved argument (0).
struct tagMHFILEOPENED {
    HWND hWnd;
    LPCSTR pszPath;
    DWORD_PTR nReserved;
};
