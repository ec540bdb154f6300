#pragma once
// The file layer of the codecs: numbered file handles over files or over
// file images held in memory, with the messages that report a failure to
// the user (shown while the layer's messages and the host's warnings are
// on, naming the file set with fileSetName).
#include <windows.h>

extern "C" {

#define FILE_READ 0
#define FILE_WRITE 1    // created or truncated
#define FILE_READWRITE 2

// Opens a file; the handle, or -1 after the open-error message.
int fileDoOpen(LPCSTR path, int mode);
// A read-only handle over `size` bytes of memory (not copied: the bytes
// must outlive the handle); -1 when no handle is free.
int fileOpenReadBuffer(const void* data, DWORD size);
// Bytes read or written; short counts at the end of the data. -1 on a bad
// handle or a failed write (after the write-error message).
LONG file_hread(int handle, void* buffer, LONG count);
LONG file_hwrite(int handle, const void* buffer, LONG count);
// Moves to `offset` bytes from the start; the new position or -1 (after the
// read-error message) when it lies beyond the end of the data.
LONG fileGotoOffset(int handle, LONG offset);
// The size of the data, -1 on a bad handle.
LONG fileGetSize(int handle);
// Closes a handle; 0, or -1 for a bad one.
int fileDoClose(int handle);

// The file name the messages show (null or "" for none).
void fileSetName(LPCSTR name);
// Switches the layer's messages on or off; the previous state.
BOOL fileEnableMessages(BOOL on);

// The messages: the file has an unknown format, could not be encoded or
// decoded, memory ran out, the file cannot be opened.
void fileFormatError(void);
void fileEncodeError(void);
void fileDecodeError(void);
void fileNoMemoryError(void);
void fileOpenError(LPCSTR path);

}  // extern "C"
