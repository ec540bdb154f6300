#pragma once
// Routines the library's dialogs and filters share.
#include <kpx/images.h>
#include <windows.h>

namespace imgproc {

// Runs a channel function over source and destination (mask: a buffer or
// 0xFFFF): once per colour channel for colour images (every channel with
// the per-channel flag, else channel 0), once otherwise with the largest
// pixel value. The function's result; 0 when the buffers cannot be bound.
int imgRunPerFrame(WORD source, WORD destination, WORD mask, BOOL perChannel, KPXCHANNELPROC function,
                   LPVOID user);
// Sets a trackbar to line size 100, page size 1000 and the range 0..10000,
// and the position, clamped into the range and written back.
void setupTrackbar(HWND trackbar, int* position);

}  // namespace imgproc
