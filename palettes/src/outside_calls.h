#pragma once
// What the palette manager asks of the libraries that are loaded after it
// or that it must not link: the image manager's visible page, the viewport
// library's mode and the engine's navigator window and display tables,
// each bound by module and export name when first needed.
#include <windows.h>

namespace zylpal {

struct OutsideCalls {
    // The image manager's page window of the visible tab, or null.
    HWND (*visiblePage)();
    // The engine's navigator window, or null.
    HWND (*navigatorWindow)();
    // The viewport library shows a single viewport.
    BOOL (*viewportSingleMode)();
};

// The calls in use; tests may replace them.
OutsideCalls& outsideCalls();

// A buffer's colours as shown (entries of blue, green, red, reserved) with
// their number, through the engine's extended reader when it has one. The
// no-buffer value reads the display table. False when nothing was read.
bool readDisplayLut(WORD buffer, BYTE quads[1024], int* count);
// The same as 256 RGB triples; the number of entries (1 to 256).
int readDisplayLutRgb(WORD buffer, BYTE rgb[768]);

}  // namespace zylpal
