#pragma once
// The animation control: plays a clip of uncompressed frames from an AVI
// resource of a module, over and over while the window shows it.
#include "win/types.h"

#include <vector>

#define ANIMATE_CLASS "SysAnimate32"

#define ACS_CENTER 0x0001
#define ACS_TRANSPARENT 0x0002
#define ACS_AUTOPLAY 0x0004
#define ACS_TIMER 0x0008

// ACM_OPEN: wParam the module (null: the program), lParam the resource id
// (MAKEINTRESOURCE) or null to close the clip. TRUE when the clip opened.
#define ACM_OPEN (WM_USER + 100)
// ACM_PLAY: wParam the repeat count (-1 for ever), lParam MAKELPARAM(first
// frame, last frame (0xFFFF the end)).
#define ACM_PLAY (WM_USER + 101)
#define ACM_STOP (WM_USER + 102)
#define ACM_ISPLAYING (WM_USER + 104)

#define Animate_Open(hwnd, name) (BOOL) SendMessage((hwnd), ACM_OPEN, 0, (LPARAM)(LPTSTR)(name))
#define Animate_OpenEx(hwnd, module, name) (BOOL) SendMessage((hwnd), ACM_OPEN, (WPARAM)(module), (LPARAM)(LPTSTR)(name))
#define Animate_Play(hwnd, from, to, repeat) \
    (BOOL) SendMessage((hwnd), ACM_PLAY, (WPARAM)(repeat), (LPARAM)MAKELONG((from), (to)))
#define Animate_Stop(hwnd) (BOOL) SendMessage((hwnd), ACM_STOP, 0, 0)
#define Animate_Close(hwnd) Animate_Open((hwnd), nullptr)

// The frames of an AVI clip held in memory (the format the control plays):
// an uncompressed 8-bit (with its colour table) or 24-bit video stream. The
// number of frames; 0 when the bytes hold no such clip. `frames` gets a
// packed DIB (header, table, rows) for each frame, `microseconds` the time
// per frame.
size_t winReadAviClip(const void* data, size_t size, std::vector<std::vector<BYTE>>& frames, DWORD& microseconds);
