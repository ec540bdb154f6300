// The geometric measurement's windows and objects, one measurement at a
// time, and the six exports that make and end them.
#include <afx/module_state.h>
#include <pixutil/frame.h>
#include <pixutil/geometric_measurement.h>
#include <zylutil/windows.h>

#include <new>

#include "controller_resource.h"
#include "library.h"
#include "meas_windows.h"

namespace {

struct GeoMeasurement {
    CPgCoords* coords = nullptr;
    CPgMeas* measure = nullptr;
    CPgJudgeBase* judge = nullptr;
    CShtMeasureBase* sheet = nullptr;
    CMouseTrackerFB* tracker = nullptr;
    CGeoMeasController* controller = nullptr;
};

GeoMeasurement g;
// Where the sheet was last shown, for the process (x 32766: never).
POINT g_sheetPosition = {32766, 0};

void setController(CGeoMeasController* controller) {
    if (g.coords != nullptr) g.coords->m_controller = controller;
    if (g.measure != nullptr) g.measure->m_controller = controller;
    if (g.judge != nullptr) g.judge->m_controller = controller;
    if (g.sheet != nullptr) g.sheet->m_controller = controller;
}

void closeClassesCallback() { bmpxCloseGeometricMeasureClasses(); }

}  // namespace

extern "C" DWORD bmpxOpenGeometricMeasureWindows(void) {
    CAfxResourceScope resources(pixutil::moduleInstance());
    bmpxCloseGeometricMeasureWindows();
    g.coords = new (std::nothrow) CPgCoords;
    g.measure = new (std::nothrow) CPgMeas;
    g.judge = new (std::nothrow) CPgJudgeBase(HELP_GEO_JUDGE_PAGE);
    g.sheet = new (std::nothrow) CShtMeasureBase(bmpxLoadString(IDS_GEO_SHEET_CAPTION));
    if (g.coords == nullptr || g.measure == nullptr || g.judge == nullptr || g.sheet == nullptr) {
        bmpxCloseGeometricMeasureWindows();
        return 0;
    }
    g.sheet->AddPage(g.coords);
    g.sheet->AddPage(g.measure);
    g.sheet->AddPage(g.judge);
    g.sheet->m_dwFlags |= PSH_NOAPPLYNOW | PSH_HASHELP;
    g.sheet->EnableStorePos(&g_sheetPosition);
    g.sheet->m_judgePage = g.judge;
    g.sheet->m_judgeAdded = TRUE;
    g.sheet->m_measurePage = g.measure;
    g.sheet->m_measureAdded = TRUE;
    setController(nullptr);
    return 1;
}

extern "C" DWORD bmpxOpenGeometricMeasureClasses(void) {
    if (g.sheet == nullptr) return 0;
    bmpxCloseGeometricMeasureClasses();
    g.tracker = new (std::nothrow) CMouseTrackerFB;
    g.controller = g.tracker != nullptr ? new (std::nothrow) CGeoMeasController : nullptr;
    if (g.controller == nullptr) {
        bmpxCloseGeometricMeasureClasses();
        return 0;
    }
    g.controller->SetTracker(g.tracker);
    setController(g.controller);
    g.sheet->m_closeCallback = &closeClassesCallback;
    return 1;
}

extern "C" DWORD bmpxCloseGeometricMeasureClasses(void) {
    setController(nullptr);
    delete g.controller;
    g.controller = nullptr;
    delete g.tracker;
    g.tracker = nullptr;
    return 1;
}

extern "C" DWORD bmpxCloseGeometricMeasureWindows(void) {
    if (g.sheet != nullptr && g.sheet->m_hWnd != nullptr) g.sheet->DestroyWindow();
    delete g.sheet;
    delete g.coords;
    delete g.measure;
    delete g.judge;
    g.sheet = nullptr;
    g.coords = nullptr;
    g.measure = nullptr;
    g.judge = nullptr;
    return 1;
}

extern "C" DWORD bmpxCloseGeometricMeasurement(void) {
    bmpxCloseGeometricMeasureWindows();
    bmpxCloseGeometricMeasureClasses();
    return 1;
}

extern "C" DWORD bmpxGeometricMeasurement(DWORD imageBuffer, HWND sheet, DWORD /*reserved*/) {
    CAfxResourceScope resources(pixutil::moduleInstance());
    if (g.sheet != nullptr && g.sheet->m_hWnd != nullptr) {
        g.sheet->BringWindowToTop();
        return 1;
    }
    // A sheet closed before is built anew (in the current language): its
    // pages come back as they were first made.
    if (bmpxOpenGeometricMeasureWindows() == 0) return 0;
    if (g.controller == nullptr) {
        if (bmpxOpenGeometricMeasureClasses() == 0) return 0;
    } else {
        setController(g.controller);
        g.sheet->m_closeCallback = &closeClassesCallback;
    }
    const WORD image = WORD(imageBuffer & 0xFFFF);
    if (g.tracker->SetImage(image, DWORD(-1)) == 0) {
        bmpxCloseGeometricMeasureClasses();
        return 2;
    }
    g.controller->SetImage(image);
    if (sheet != nullptr) g.controller->AppendToSheet(sheet);
    g.controller->ResetHistory();
    g.controller->SetReady(1);
    // The sheet's pages and the measured image come and go with the sheet.
    if (!g.sheet->Create(CWnd::FromHandle(utlGetActiveFrameChild()))) return 0;
    g.sheet->ShowWindow(SW_SHOW);
    return 1;
}
