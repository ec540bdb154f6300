#pragma once
// Loading chosen frames of a multi-frame file as one image stack, for the
// host's "Load Multi Frame Image" command.
#include <windows.h>

extern "C" {

// Lets the user pick a multi-frame file (the load handler's open dialog)
// and its frames (the "Load Frames" dialog with `modeMask`), and loads the
// chosen frames, in ascending order, as the frames of one stack into
// `buffer`, which must be empty; the status bar shows "Frame n/m" while
// several frames load, and the image manager is told of the new image.
// Palette frames with colour tables of their own (as in most animated
// GIFs) make a 24-bit colour stack, since a stack has one table. The number
// of frames loaded; 0 when the user cancelled, the buffer is not empty, or
// a frame could not be loaded (the buffer is then left empty and a message
// names the file).
DWORD bmpxLoadFramesAsStack(WORD buffer, DWORD modeMask);

}  // extern "C"
