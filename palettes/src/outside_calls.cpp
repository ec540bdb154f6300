// The calls into libraries that are bound by name.
#include "outside_calls.h"

#include <kpx/display.h>
#include <kpx/lut.h>
#include <kpx/views.h>

#include <algorithm>

namespace zylpal {

namespace {

// Finds an export only in a module the process has already loaded: GetModuleHandle neither loads
// it nor adds a reference. A missing module and a missing export both give null. Nothing checks
// that Function matches the export's real signature.
template <class Function>
Function boundExport(const char* module, const char* name) {
    HMODULE handle = GetModuleHandle(module);
    return handle ? reinterpret_cast<Function>(GetProcAddress(handle, name)) : nullptr;
}

HWND askVisiblePage() {
    // The image manager's tab property 4 of the visible tab: its page.
    using GetProperty = LONG_PTR (*)(int tab, int property);
    // Looked up on the first call and then kept, null included.
    static GetProperty getProperty = boundExport<GetProperty>("zylgal", "tbGetProperty");
    if (getProperty == nullptr) return nullptr;
    return reinterpret_cast<HWND>(getProperty(0, 4));
}

HWND askNavigatorWindow() { return navGetNavigatorWindow(); }

BOOL askViewportSingleMode() {
    using IsSingleMode = BOOL (*)();
    // Looked up afresh on each call, so the answer follows the module being loaded later; until
    // then it counts as not single.
    IsSingleMode isSingleMode = boundExport<IsSingleMode>("multiview", "mvpIsSingleMode");
    return isSingleMode ? isSingleMode() : FALSE;
}

}  // namespace

OutsideCalls& outsideCalls() {
    static OutsideCalls calls{askVisiblePage, askNavigatorWindow, askViewportSingleMode};
    return calls;
}

bool readDisplayLut(WORD buffer, BYTE quads[1024], int* count) {
    using ReadEx = int (*)(WORD, BYTE*, int*);
    static ReadEx readEx = boundExport<ReadEx>("kpx", "bmpReadDisplayLUTEx");
    *count = 256;
    if (buffer == 0xFFFF) {
        // No buffer: the display's own table.
        BYTE rgb[768];
        if (dspGetDisplayLUT(0, 256, rgb) != 256) return false;
        // Swaps RGB triples into blue-first quads: entry 1 goes from bytes 3 to 5 of rgb to bytes
        // 6, 5 and 4 of quads, with byte 7 zero.
        for (int i = 0; i < 256; ++i) {
            quads[4 * i] = rgb[3 * i + 2];
            quads[4 * i + 1] = rgb[3 * i + 1];
            quads[4 * i + 2] = rgb[3 * i];
            quads[4 * i + 3] = 0;
        }
        return true;
    }
    // Only the extended reader is given count; with the plain one it stays at the 256 set above.
    if (readEx != nullptr) return readEx(buffer, quads, count) != 0;
    return bmpReadDisplayLUT(buffer, quads) != 0;
}

int readDisplayLutRgb(WORD buffer, BYTE rgb[768]) {
    // Zeroed because the read's result is not passed on: when the display table cannot be read,
    // the caller gets 256 black triples.
    BYTE quads[1024]{};
    int count = 256;
    readDisplayLut(buffer, quads, &count);
    for (int i = 0; i < 256; ++i) {
        rgb[3 * i] = quads[4 * i + 2];
        rgb[3 * i + 1] = quads[4 * i + 1];
        rgb[3 * i + 2] = quads[4 * i];
    }
    // Keeps the count usable as a table length: 0 becomes 1, 300 becomes 256.
    return std::clamp(count, 1, 256);
}

}  // namespace zylpal
