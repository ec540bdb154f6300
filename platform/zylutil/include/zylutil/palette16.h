#pragma once
// The 16-colour palette control (window class "ZylPalette16"): the 16
// colours of the standard colour indices in two rows; one is chosen, or
// none in the mixed state (the items it stands for have several colours).
#include <windows.h>

#define PAL16_SETSEL (WM_USER + 1)  // wParam: index 0..15, or -1 for the mixed state
#define PAL16_GETSEL (WM_USER + 2)  // answers the index, or -1 in the mixed state
#define PAL16N_SELECT 1004          // WM_COMMAND code to the parent when the user chose a colour

extern "C" {

// Registers the window class (once); dialogs that hold the control call it first.
BOOL utlRegisterPalette16(void);
// The colour of a standard colour index (0..15).
COLORREF utlPalette16Color(int index);

}  // extern "C"
