#pragma once
// The device mode of the application's printer, once one was selected.
#include <windows.h>

// Null while none was selected (the printer's defaults apply).
const DEVMODE* selectedPrinterMode();
