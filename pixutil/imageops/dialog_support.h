#pragma once
// What the library's dialogs share: where they open, and repainting during
// long operations.
#include <windows.h>

extern "C" {

// Places a dialog where it was when it last closed: centred (through the
// utility library) when all four values of `remembered` are 0, otherwise
// with its top-left corner at the remembered left and top, its size kept,
// and repainted.
void bmpxPlaceDialog(HWND dialog, const RECT* remembered);
// Dispatches every paint message waiting in the thread's queue (and only
// those), so that windows repaint while a long operation runs.
void bmpxPumpPaintMessages(void);

}  // extern "C"
