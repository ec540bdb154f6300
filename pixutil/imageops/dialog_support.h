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

namespace pixutil {

// The framework's help command, which ends a dialog unless the dialog takes
// it, and the help call's request for one topic.
constexpr int kFrameworkHelpCommand = 57670;
constexpr UINT kHelpShowTopic = 0x0001;

// Shows the preview rectangle of a dialog in the image `display` as a red
// frame from (left, top) of width right − left and height bottom − top, in
// the overlay plane the preview dialogs share, or only erases that plane
// when `frame` is null; false when the image takes no overlay drawing.
bool showPreviewFrame(WORD display, const RECT* frame);

}  // namespace pixutil
