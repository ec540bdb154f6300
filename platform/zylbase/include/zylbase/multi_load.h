#pragma once
// Loading several images one after another into image buffers that the
// caller chooses as it goes (files dropped on a viewport go into the
// buffers of the following viewports).
#include <windows.h>

// Moves the caller's target on after a load: writes the next target buffer
// and answers TRUE, or FALSE when there is no further target.
typedef BOOL (*MULTILOADNEXTPROC)(void* context, WORD* buffer);

extern "C" {

// Opens a file as a document, where its type's module puts it (image files
// into the next free image buffer). 1 when it opened, else 0. The other
// arguments are accepted for the callers' sake.
int sysMultiLoad(LPCSTR path, DWORD slot, DWORD flags, DWORD reserved1, DWORD reserved2);

// Loads one image into *buffer: the image file `path`, or, for an empty
// path, a copy of image buffer `item`; a spectrum file opens as a document
// into the spectrum module's active slot and leaves *buffer as it is. The buffer's title becomes the file
// name, the change is announced (host event 14033) and the engine's views
// of the buffer are marked for rendering anew. Then `next` (when
// given) chooses the target of the following load; without a further
// target *buffer becomes 0xFFFF. 1 when the image loaded, else 0 (nothing
// changed). `flags` and `reserved` are accepted for the callers' sake.
int sysMultiLoadEx(LPCSTR path, WORD* buffer, DWORD flags, DWORD reserved, DWORD item, MULTILOADNEXTPROC next,
                   void* context);

}  // extern "C"
