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

// The dialog procedure of a dialog run with the address of its state as
// the parameter (DialogBoxParam): the state learns its window and
// initialises on WM_INITDIALOG (`dialog`, `init()`), and answers every
// later message (`handle(message, wParam, lParam)`, FALSE for the default).
template <class State>
INT_PTR CALLBACK stateDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        ::SetWindowLongPtr(dialog, DWLP_USER, lParam);
        auto* state = reinterpret_cast<State*>(lParam);
        state->dialog = dialog;
        state->init();
        return TRUE;
    }
    auto* state = reinterpret_cast<State*>(::GetWindowLongPtr(dialog, DWLP_USER));
    return state ? state->handle(message, wParam, lParam) : FALSE;
}

}  // namespace pixutil
