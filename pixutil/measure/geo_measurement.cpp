// The geometric measurement's windows and objects, one measurement at a
// time, and the six exports that make and end them.
#include <pixutil/geometric_measurement.h>

#include "controller_resource.h"
#include "meas_window_set.h"

namespace {

// There is one set of windows and objects for the whole module, and the exports below all work on
// it.
MeasWindowSet<CPgCoords, CPgMeas, CGeoMeasController> g;

// Wraps the export, which returns a DWORD, in the plain void form that the window set is given as
// a callback.
void closeClassesCallback() { bmpxCloseGeometricMeasureClasses(); }

}  // namespace

extern "C" DWORD bmpxOpenGeometricMeasureWindows(void) {
    // While this object lives, MFC looks up resources in this module, so the captions and page
    // templates are found here.
    CAfxResourceScope resources(pixutil::moduleInstance());
    return g.openWindows(IDS_GEO_SHEET_CAPTION, HELP_GEO_JUDGE_PAGE, IDD_MEAS_JUDGE_PAGE) ? 1 : 0;
}

extern "C" DWORD bmpxOpenGeometricMeasureClasses(void) { return g.openClasses(&closeClassesCallback) ? 1 : 0; }

extern "C" DWORD bmpxCloseGeometricMeasureClasses(void) {
    g.closeClasses();
    return 1;
}

extern "C" DWORD bmpxCloseGeometricMeasureWindows(void) {
    g.closeWindows();
    return 1;
}

extern "C" DWORD bmpxCloseGeometricMeasurement(void) {
    // The windows go first, as their pages work through the controller.
    bmpxCloseGeometricMeasureWindows();
    bmpxCloseGeometricMeasureClasses();
    return 1;
}

extern "C" DWORD bmpxGeometricMeasurement(DWORD imageBuffer, HWND sheet, DWORD /*reserved*/) {
    CAfxResourceScope resources(pixutil::moduleInstance());
    // Only the low word names the image, so 0x00010003 selects 3.
    const int begun = g.begin(WORD(imageBuffer & 0xFFFF), &bmpxOpenGeometricMeasureWindows,
                              &bmpxOpenGeometricMeasureClasses, &closeClassesCallback);
    // A value of 0 or more is already the final answer; a negative one means that the new
    // measurement still has to be set up.
    if (begun >= 0) return DWORD(begun);
    if (sheet != nullptr) g.controller->AppendToSheet(sheet);
    // The history starts after a given sheet is attached and before the controller is marked
    // ready.
    g.controller->ResetHistory();
    g.controller->SetReady(1);
    return g.show();
}
