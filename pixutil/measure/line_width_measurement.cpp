// The profile measurement's windows and objects, one measurement at a
// time, and the six exports that make and end them.
#include <afx/module_state.h>
#include <kpx/buffers.h>
#include <pixutil/frame.h>
#include <pixutil/line_width_measurement.h>
#include <zylutil/windows.h>

#include <new>

#include "library.h"
#include "line_width_resource.h"
#include "line_width_windows.h"

namespace {

struct LineWidthMeasurement {
    CPgPfwProfile* profile = nullptr;
    CPgPfwMeasure* measure = nullptr;
    CPgJudgeBase* judge = nullptr;
    CShtMeasureBase* sheet = nullptr;
    CMouseTrackerFB* tracker = nullptr;
    CProfileMeasController* controller = nullptr;
};

LineWidthMeasurement g;
// Where the sheet was last shown, for the process (x 32766: never).
POINT g_sheetPosition = {32766, 0};

void setController(CProfileMeasController* controller) {
    if (g.profile != nullptr) g.profile->m_controller = controller;
    if (g.measure != nullptr) g.measure->m_controller = controller;
    if (g.judge != nullptr) g.judge->m_controller = controller;
    if (g.sheet != nullptr) g.sheet->m_controller = controller;
}

void closeClassesCallback() { bmpxCloseLineWidthClasses(); }

bool isBuffer(WORD buffer) { return buffer != 0xFFFF && (buffer & 0xFF) != 0xFF; }

}  // namespace

extern "C" DWORD bmpxOpenLineWidthWindows(void) {
    CAfxResourceScope resources(pixutil::moduleInstance());
    bmpxCloseLineWidthWindows();
    g.profile = new (std::nothrow) CPgPfwProfile;
    g.measure = new (std::nothrow) CPgPfwMeasure;
    g.judge = new (std::nothrow) CPgJudgeBase(HELP_LW_JUDGE_PAGE, IDD_LW_JUDGE_PAGE);
    g.sheet = new (std::nothrow) CShtMeasureBase(bmpxLoadString(IDS_LW_SHEET_CAPTION));
    if (g.profile == nullptr || g.measure == nullptr || g.judge == nullptr || g.sheet == nullptr) {
        bmpxCloseLineWidthWindows();
        return 0;
    }
    g.sheet->AddPage(g.profile);
    g.sheet->AddPage(g.measure);
    g.sheet->AddPage(g.judge);
    g.sheet->m_dwFlags |= PSH_NOAPPLYNOW | PSH_HASHELP;
    g.sheet->EnableStorePos(&g_sheetPosition);
    g.sheet->m_judgePage = g.judge;
    g.sheet->m_judgeAdded = TRUE;
    g.sheet->m_measurePage = g.measure;
    g.sheet->m_measureAdded = TRUE;
    g.sheet->m_closeCallback = &closeClassesCallback;
    setController(nullptr);
    return 1;
}

extern "C" DWORD bmpxOpenLineWidthClasses(void) {
    if (g.sheet == nullptr) return 0;
    bmpxCloseLineWidthClasses();
    g.tracker = new (std::nothrow) CMouseTrackerFB;
    g.controller = g.tracker != nullptr ? new (std::nothrow) CProfileMeasController : nullptr;
    if (g.controller == nullptr) {
        bmpxCloseLineWidthClasses();
        return 0;
    }
    setController(g.controller);
    return 1;
}

extern "C" DWORD bmpxCloseLineWidthWindows(void) {
    if (g.sheet != nullptr && g.sheet->m_hWnd != nullptr) g.sheet->DestroyWindow();
    delete g.sheet;
    delete g.profile;
    delete g.measure;
    delete g.judge;
    g.sheet = nullptr;
    g.profile = nullptr;
    g.measure = nullptr;
    g.judge = nullptr;
    return 1;
}

extern "C" DWORD bmpxCloseLineWidthClasses(void) {
    setController(nullptr);
    delete g.controller;
    g.controller = nullptr;
    delete g.tracker;
    g.tracker = nullptr;
    return 1;
}

extern "C" DWORD bmpxCloseLineWidthMeasurement(void) {
    bmpxCloseLineWidthWindows();
    bmpxCloseLineWidthClasses();
    return 1;
}

extern "C" DWORD bmpxProfileMeasurement(DWORD imageBuffer, DWORD profileImage, HWND sheet, DWORD /*reserved*/) {
    CAfxResourceScope resources(pixutil::moduleInstance());
    if (g.sheet != nullptr && g.sheet->m_hWnd != nullptr) {
        g.sheet->BringWindowToTop();
        return 1;
    }
    const WORD image = WORD(imageBuffer & 0xFFFF);
    const WORD profile = WORD(profileImage & 0xFFFF);
    // The profile image replaces what its buffer held: never the measured
    // image itself.
    if (!isBuffer(image) || !isBuffer(profile) || (image & 0xFF) == (profile & 0xFF)) return 0;
    // A sheet closed before is built anew (in the current language): its
    // pages come back as they were first made.
    if (bmpxOpenLineWidthWindows() == 0) return 0;
    if (g.controller == nullptr) {
        if (bmpxOpenLineWidthClasses() == 0) return 0;
    } else {
        setController(g.controller);
    }
    if (g.tracker->SetImage(image, DWORD(-1)) == 0) {
        bmpxCloseLineWidthClasses();
        return 2;
    }
    // Taken, so that the images the profile is built from are others.
    if (!bmpAlloc(profile)) {
        bmpxCloseLineWidthClasses();
        return 0;
    }
    g.controller->SetTracker(g.tracker);
    g.controller->SetImage(image);
    g.controller->SetProfileImage(profile);
    if (sheet != nullptr) g.controller->AppendToSheet(sheet);
    if (!g.sheet->Create(CWnd::FromHandle(utlGetActiveFrameChild()))) return 0;
    g.sheet->ShowWindow(SW_SHOW);
    return 1;
}
