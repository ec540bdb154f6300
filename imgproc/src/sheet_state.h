#pragma once
// What the pages of one threshold sheet run share: the image, the display
// settings the pages change, and the profile record of the run.
#include "sheet_settings.h"

#include <afx/wnd.h>

#include <vector>

namespace imgproc {

// Page flags of a sheet run.
constexpr UINT kManualPage = 1;
constexpr UINT kAutoPage = 2;

struct CThrSheetState {
    std::vector<BYTE> savedMap;    // a 16-bit image's display map when the sheet opened
    UINT pages = kManualPage;
    int verticalScale = 10000;     // trackbar position 0..10000
    int zoom = 0;                  // the visible part is 1 / 2^zoom of the values
    int horizontal = 0;            // trackbar position 0..10000
    POINT sheetPos{32766, 0};
    WORD image = 0xFFFF;
    MULTTHR_SETTINGS* settings = nullptr;
    UINT displayMode = 1;          // preview mode (0..3, plus 0x80 pseudo-colour)
    BOOL automaticResult = FALSE;  // the manual page took the automatic thresholds last
    const char* descName = nullptr;
    int savedHorizontal = 0;
    BOOL positionSaved = FALSE;
};

// The diagram's rectangles on a page: the window over placeholder 1498,
// the histogram and the 6-dialog-unit strip below it.
struct DiagramGeometry {
    CRect window;
    CRect histogram;
    CRect strip;
};
DiagramGeometry diagramGeometry(CWnd* page);

// Turns the zoom exponent and the horizontal trackbar into the visible
// bins (and the zoom label 1518, the trackbar's line size and state).
void horizontalZoom(CWnd* page, int bins, HWND trackbar, CThrSheetState* state, int* first, int* last);

}  // namespace imgproc
