// The profile measurement's windows and objects, one measurement at a
// time, and the six exports that make and end them.
#include <kpx/buffers.h>
#include <pixutil/line_width_measurement.h>

#include "line_width_resource.h"
#include "line_width_windows.h"
#include "meas_window_set.h"

namespace {

MeasWindowSet<CPgPfwProfile, CPgPfwMeasure, CProfileMeasController> g;

void closeClassesCallback() { bmpxCloseLineWidthClasses(); }

bool isBuffer(WORD buffer) { return buffer != 0xFFFF && (buffer & 0xFF) != 0xFF; }

}  // namespace

extern "C" DWORD bmpxOpenLineWidthWindows(void) {
    CAfxResourceScope resources(pixutil::moduleInstance());
    return g.openWindows(IDS_LW_SHEET_CAPTION, HELP_LW_JUDGE_PAGE, IDD_LW_JUDGE_PAGE) ? 1 : 0;
}

extern "C" DWORD bmpxOpenLineWidthClasses(void) { return g.openClasses(&closeClassesCallback) ? 1 : 0; }

extern "C" DWORD bmpxCloseLineWidthWindows(void) {
    g.closeWindows();
    return 1;
}

extern "C" DWORD bmpxCloseLineWidthClasses(void) {
    g.closeClasses();
    return 1;
}

extern "C" DWORD bmpxCloseLineWidthMeasurement(void) {
    bmpxCloseLineWidthWindows();
    bmpxCloseLineWidthClasses();
    return 1;
}

extern "C" DWORD bmpxProfileMeasurement(DWORD imageBuffer, DWORD profileImage, HWND sheet, DWORD /*reserved*/) {
    CAfxResourceScope resources(pixutil::moduleInstance());
    const WORD image = WORD(imageBuffer & 0xFFFF);
    const WORD profile = WORD(profileImage & 0xFFFF);
    // The profile image replaces what its buffer held: never the measured
    // image itself.
    const bool buffersServe = isBuffer(image) && isBuffer(profile) && (image & 0xFF) != (profile & 0xFF);
    if (!buffersServe && (g.sheet == nullptr || g.sheet->m_hWnd == nullptr)) return 0;
    const int begun = g.begin(image, &bmpxOpenLineWidthWindows, &bmpxOpenLineWidthClasses, &closeClassesCallback);
    if (begun >= 0) return DWORD(begun);
    // Taken, so that the images the profile is built from are others.
    if (!bmpAlloc(profile)) {
        bmpxCloseLineWidthClasses();
        return 0;
    }
    g.controller->SetProfileImage(profile);
    if (sheet != nullptr) g.controller->AppendToSheet(sheet);
    return g.show();
}
