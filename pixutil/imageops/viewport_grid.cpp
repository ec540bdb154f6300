// Laying image buffers out in the imaging engine's viewport grid.
#include <kpx/monitors.h>
#include <kpx/views.h>
#include <pixutil/window_utils.h>

#include <cstdarg>

namespace {

constexpr int kGridMonitor = 0;

// Makes the grid and shows the columns × rows buffers of `buffers` in it,
// row by row.
void layOutGrid(bool resetZoom, DWORD columns, DWORD rows, va_list buffers) {
    monSetGrid(kGridMonitor, int(columns), int(rows));
    for (DWORD i = 0; columns && i < columns * rows; ++i) {
        const WORD buffer = WORD(va_arg(buffers, DWORD));
        const int view = monGetViewPort(kGridMonitor, int(i % columns) + 1, int(i / columns) + 1);
        if (!view) continue;  // outside the grid the engine made: view 0 would be the focused one
        if (resetZoom) viewSetZoom(view, 0.0, 0.0);
        viewSetImage(view, buffer);
    }
}

}  // namespace

extern "C" DWORD bmpxDefineMonitorLayout(DWORD flags, DWORD columns, DWORD rows, ...) {
    va_list buffers;
    va_start(buffers, rows);
    layOutGrid(flags & BMPX_LAYOUT_RESET_ZOOM, columns, rows, buffers);
    va_end(buffers);
    if (flags & BMPX_LAYOUT_REDRAW) viewRedrawAll();
    return 1;
}

extern "C" DWORD bmpxDefineViewPort(DWORD, DWORD columns, DWORD rows, ...) {
    va_list buffers;
    va_start(buffers, rows);
    layOutGrid(true, columns, rows, buffers);
    va_end(buffers);
    viewRedrawAll();
    viewSetFocus(monGetViewPort(kGridMonitor, 1, 1));
    return 1;
}
