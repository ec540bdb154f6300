// The layout and the horizontal zoom the threshold pages share.
#include "sheet_state.h"

#include <afx/dialog.h>

#include <algorithm>
#include <cstdio>

namespace imgproc {

constexpr int kPlaceholder = 1498;
constexpr int kZoomLabel = 1518;

DiagramGeometry diagramGeometry(CWnd* page)
{
    DiagramGeometry g;
    HWND placeholder = ::GetDlgItem(page->m_hWnd, kPlaceholder);
    if (placeholder != nullptr) {
        ::GetWindowRect(placeholder, &g.window);
        page->ScreenToClient(&g.window);
    }
    // MapDialogRect turns dialog units into pixels for this page's font, so the strip's height
    // follows the font.
    CRect units(0, 0, 6, 6);
    ::MapDialogRect(page->m_hWnd, &units);
    const int band = units.bottom;
    g.histogram = CRect(0, 0, g.window.Width(), g.window.Height());
    g.histogram.left += 1;
    g.histogram.top += 1;
    // The strip's height is taken off the histogram's bottom. A 200 x 100 window with a band of 10
    // gives the histogram 1,1 to 195,85 and the strip 1,85 to 195,95.
    g.histogram.right -= 5;
    g.histogram.bottom -= 5 + band;
    g.strip = CRect(g.histogram.left, g.histogram.bottom, g.histogram.right, g.histogram.bottom + band);
    return g;
}

void horizontalZoom(CWnd* page, int bins, HWND trackbar, CThrSheetState* state, int* first, int* last)
{
    const int z = state->zoom;
    ::EnableWindow(trackbar, z != 0);
    if (z == 0) {
        // Without the flag, a second call at zoom 0 would overwrite the saved position with the 0
        // set below.
        if (!state->positionSaved) {
            state->savedHorizontal = state->horizontal;
            state->positionSaved = TRUE;
        }
        state->horizontal = 0;
    } else if (state->positionSaved) {
        state->horizontal = state->savedHorizontal;
        state->positionSaved = FALSE;
    }
    ::SendMessage(trackbar, TBM_SETPOS, TRUE, state->horizontal);
    const int factor = 1 << z;
    char label[32];
    std::snprintf(label, sizeof label, factor >= 100 ? "%dx" : "%d x", factor);
    ::SetDlgItemText(page->m_hWnd, kZoomLabel, label);
    ::SendMessage(trackbar, TBM_SETLINESIZE, 0, std::max(1, 100 / factor));
    // With 256 bins, zoom 2 and the trackbar at 5000, 64 bins are visible and the result is 96 to
    // 159.
    const int visible = bins / factor;
    *first = int(double(bins - visible) * state->horizontal * 0.0001 + 0.5);
    *last = *first + std::max(visible, 2) - 1;
}

}  // namespace imgproc
