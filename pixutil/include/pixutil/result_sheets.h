#pragma once
// The measurement result sheets as the host and the sheet windows reach
// them: recognising, placing and scrolling sheet documents, and the sheet
// colour of an overlay colour.
#include <windows.h>

extern "C" {

// 1 when the handle is a live window of the sheet document type (2).
BOOL bshtIsSheet(HWND window);
// The active document window when it is a sheet, else null.
HWND bshtGetActiveSheet(void);
// Places the sheet in the bottom fifth of the main frame's MDI client area,
// full width, without activating it, and shows it; 0 for no sheet.
BOOL bshtMoveSheetWindow(HWND sheet);
// Selects the sheet row and scrolls it near the top (on a dual monitor
// near the bottom of the view); 0 for no sheet or a row of 65535 or more.
BOOL bshtSelectSheetRow(HWND sheet, DWORD row);
// The sheet colour index of an overlay colour code 0x80000000 to
// 0x8000000F; 0 for any other value.
DWORD bshtMapOvlColor(DWORD colour);

}  // extern "C"
