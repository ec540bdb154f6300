#pragma once
// The small picture of an image buffer that the manager's lists show.
#include <windows.h>

class CWnd;
class CBitmap;

// Renders `buffer` into a new bitmap (owned by the caller) fitted into the
// box of *width x *height with its aspect kept (enlarged or reduced), and
// writes the picture's size back. An empty buffer gives a hatched picture
// of the box size. Null when no bitmap can be made.
extern "C" CBitmap* utlCreateMiniPic(CWnd* window, WORD buffer, int* width, int* height);
