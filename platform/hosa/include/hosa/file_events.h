#pragma once
// The host events about files: an image file loaded into or saved from an
// image buffer, and a file opened as a document (the base library raises
// both after the work succeeded); and the preview of a document file in the
// open dialogs. Handlers pass them on (menuCallNextHook).
#include <windows.h>

#define MH_IMAGEFILE 14025   // an image file was loaded or saved (record tagMHIMAGEFILE)
#define MH_FILEOPENED 14031  // a file was opened as a document (record tagMHFILEOPENED)
#define MH_FILEPREVIEW 14058 // a document file is previewed in an open dialog (record tagMHFILEPREVIEW)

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

// What MH_FILEPREVIEW asks of the module whose document type the file has.
#define FILEPREVIEW_PAINT 1    // draw the loaded document into the record's device context
#define FILEPREVIEW_LOAD 2     // load the file: answer 1 and set nAvailable, or 2 when it does not load
#define FILEPREVIEW_RELEASE 4  // forget the loaded document

// The record of MH_FILEPREVIEW, kept by the dialog from the load to the
// release: the action, the preview window (paint sizes the picture to its
// client area), the file, what the module notes of the loaded document
// (wSlot), the file's document type (a module answers only for its own and
// passes other records on), whether a preview was loaded, the device
// context to paint into, and the description lines beside the picture
// (zylbase/preview_description.h; the dialog frees them).
struct tagMHFILEPREVIEW {
    DWORD nAction;
    HWND hWnd;
    char szPath[260];
    WORD wSlot;
    DWORD nDocType;
    DWORD nAvailable;
    HDC hDC;
    struct tagPREVIEWDESC* pDescription;
};
