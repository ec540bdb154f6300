#pragma once
// Telling the host that an image buffer changed (host event 14033), so that
// the image manager shows the buffer as it is now, and the window that
// carries out what the manager's lists ask of buffers.
#include <windows.h>

// Change flags of the event: 1 or 2 the title, 4 the size, 0x800 the
// type, 0x10 the protection, 0x400 the selection.
#define IMGCHANGE_TITLE 0x0001
#define IMGCHANGE_SIZE 0x0004
#define IMGCHANGE_PROTECTION 0x0010
#define IMGCHANGE_SELECTION 0x0400
#define IMGCHANGE_TYPE 0x0800

extern "C" {

// Raises host event 14033 for an image buffer: its record holds the item
// type 1 in word 1, the buffer in word 3 and the flags in word 4.
void imgRaiseChanged(WORD buffer, DWORD flags);

// The window that the image manager's lists tell what the user did
// (message 0x502): code 1010 with (item << 16) | 1 makes the clicked buffer
// the active one; 1015 with (((item & 255) << 8) | role) << 16 | 5 assigns
// the dropped buffer to an operand. The action icons, with (item << 16) | 5
// for a dropped buffer or WM_LBUTTONUP for a click (on the current
// buffer): 1000 deletes the buffer, or every selected buffer when it is
// selected, asking about each buffer without a file whether to save it
// first (protected ones are refused with the manager's warning); 1001 shows
// it in the image window's focused viewport; 1002 copies it into the first free buffer. 1281 with the buffer tells
// its information in a message box. Made on first use.
HWND baseGetManagerWindow(void);
// What the manager window does with message 0x502, for another window that
// receives the lists' notifications (`window` owns the warnings).
LRESULT ImgCardHandleToolbarMessage(HWND window, WPARAM wParam, LPARAM lParam);

// TRUE for a file that loads into an image buffer: by its extension, one
// of the image file filter's (sysGetFileFilterString), or by its content,
// a DICOM Part 10 file. `type` and `flags` are accepted for the callers'
// sake.
BOOL docIsImageFile(LPCSTR path, int type, DWORD flags);

// Loads an image file into the first buffer that holds no image and is not
// protected (1 to the image count); its title becomes the file name. The
// buffer, or 0xFFFF when none is free or the file does not load
// (imgGetFileProblem says why). As imgLoadTitled.
WORD imgLoadIntoFreeBuffer(LPCSTR path);
// Loads an image file into a given buffer as a document: its title becomes
// the file's name and its file name the file's path, marked as a path the
// image cannot be saved to (imgHasInvalidPath) while the invalid-file-name
// mode is on. Host event 14025 (hosa/file_events.h) tells about the
// image once it is named, so that its handlers have the last word.
BOOL imgLoadTitled(WORD buffer, LPCSTR path);
// The invalid-file-name mode (off at start): while it is on, images loaded
// as documents are marked so that nothing saves back to a file that was
// loaded silently (a temporary copy, an image database's record file).
// The previous mode.
BOOL imgSetInvalidFileNameMode(BOOL on);

}  // extern "C"
