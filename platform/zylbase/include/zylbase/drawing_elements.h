#pragma once
// Drawing elements: a row, a column or a line that the user draws in the
// focused image view with the imaging engine's mouse tools, reported live
// to a callback while the mouse moves, and drawn afterwards into an
// overlay with a text at its start.
#include <windows.h>

#include "kpx/overlays.h"

// pelGet flags: the element's kind (a line when none is set) and the
// live callback. A rectangle is drawn with the engine's rectangle tool
// within the limits of mouSetRectLimits and confirmed with the right button.
#define PEL_ROW 0x8000
#define PEL_COLUMN 0x4000
#define PEL_RECTANGLE 0x4C00
#define PEL_LIVE 0x0100

// An element as the callback sees it: from (x1, y1) over (dx, dy) pixels
// (a rectangle: its top-left pixel and its width and height less one).
struct tagPELEVENT {
    int x1;
    int y1;
    int dx;
    int dy;
};
typedef struct tagPELELEMENT* HPEL;
typedef void (CALLBACK* PELPROC)(const tagPELEVENT* event, LPARAM data);

extern "C" {

// Runs the tool on the focused view of `image` and answers the element the
// user drew (left button), null when the tool was cancelled or no view of
// the image has the focus. With PEL_LIVE the callback sees each move.
HPEL pelGet(WORD image, DWORD flags, PELPROC callback, LPARAM data);
// The element and a text at its start into an overlay context.
BOOL pelDraw(HOVRDC context, HPEL element);
BOOL pelDrawText(HOVRDC context, HPEL element, LPCSTR text);
void pelDestroy(HPEL element);

}  // extern "C"
