// The printer, its page margins and device units.
#include "zylbase/printing.h"

#include <zylutil/profile.h>

#include "printer_selection.h"

#include <algorithm>
#include <cmath>

namespace {

// Opens the printer's device context, reads the page margins and converts rectangles between
// millimetres and device units. Millimetres count from the edge of the paper, device units from
// the corner of the printable area, and the physical offset of the device context links the two.
constexpr double kMmPerInch = 25.4;

// At 600 dpi with offset 100, 15 mm gives 354 - 100 = 254, and toMm turns 254 back into 15.
LONG toDevice(LONG mm, int dpi, int offset) {
    return LONG(std::lround(mm * dpi / kMmPerInch)) - offset;
}
LONG toMm(LONG device, int dpi, int offset) {
    return LONG(std::lround((device + offset) * kMmPerInch / dpi));
}

} // namespace

extern "C" HDC prnGetDC(int which) {
    return which == PRN_DEFAULT_PRINTER ? ::CreateDC(nullptr, ORV_PRINTER_NAME, nullptr, selectedPrinterMode())
                                        : nullptr;
}

extern "C" BOOL prnGetMargins(HDC dc, RECT* margins, SIZE* paper) {
    if (margins == nullptr) return FALSE;
    // A missing entry counts as 15 mm, a negative one as 0.
    auto margin = [](LPCSTR key) { return LONG(std::max(0, appGetProfileInt("Print", key, 15, nullptr, nullptr))); };
    *margins = RECT{margin("LeftMargin"), margin("TopMargin"), margin("RightMargin"), margin("BottomMargin")};
    // Without a device context the paper size is left untouched, yet the call still succeeds.
    if (paper != nullptr && dc != nullptr) {
        // The offset is 0 because this is the width of the whole sheet, not a position on it.
        paper->cx = toMm(::GetDeviceCaps(dc, PHYSICALWIDTH), ::GetDeviceCaps(dc, LOGPIXELSX), 0);
        paper->cy = toMm(::GetDeviceCaps(dc, PHYSICALHEIGHT), ::GetDeviceCaps(dc, LOGPIXELSY), 0);
    }
    return TRUE;
}

extern "C" BOOL prnCvtDevicePoints(HDC dc, RECT* rect, int mode) {
    if (dc == nullptr || rect == nullptr || (mode != PRNCVT_TO_MM && mode != PRNCVT_TO_DEVICE)) return FALSE;
    const int dpiX = ::GetDeviceCaps(dc, LOGPIXELSX), dpiY = ::GetDeviceCaps(dc, LOGPIXELSY);
    const int offsetX = ::GetDeviceCaps(dc, PHYSICALOFFSETX), offsetY = ::GetDeviceCaps(dc, PHYSICALOFFSETY);
    // toMm divides by these values.
    if (dpiX <= 0 || dpiY <= 0) return FALSE;
    auto x = mode == PRNCVT_TO_DEVICE ? toDevice : toMm;
    *rect = RECT{x(rect->left, dpiX, offsetX), x(rect->top, dpiY, offsetY), x(rect->right, dpiX, offsetX),
                 x(rect->bottom, dpiY, offsetY)};
    return TRUE;
}
