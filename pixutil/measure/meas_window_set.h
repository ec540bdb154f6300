#pragma once
// One measurement's windows and objects, one measurement at a time: the
// sheet with its first page, its Measure page and its Judgement page, the
// mouse tracker and the controller. The geometric and the profile
// measurement each keep one set behind their exports.
#include <afx/module_state.h>
#include <pixutil/frame.h>
#include <zylutil/windows.h>

#include <new>

#include "library.h"
#include "meas_windows.h"

template <class FirstPage, class MeasurePage, class Controller>
struct MeasWindowSet {
    FirstPage* first = nullptr;
    MeasurePage* measure = nullptr;
    CPgJudgeBase* judge = nullptr;
    CShtMeasureBase* sheet = nullptr;
    CMouseTrackerFB* tracker = nullptr;
    Controller* controller = nullptr;
    // Where the sheet was last shown, for the process (x 32766: never).
    POINT position = {32766, 0};

    // The controller of the pages and the sheet, and the operation the
    // sheet runs when its window goes.
    void setController(Controller* c, void (*closeCallback)() = nullptr) {
        if (first != nullptr) first->m_controller = c;
        if (measure != nullptr) measure->m_controller = c;
        if (judge != nullptr) judge->m_controller = c;
        if (sheet != nullptr) {
            sheet->m_controller = c;
            if (closeCallback != nullptr) sheet->m_closeCallback = closeCallback;
        }
    }

    // Builds the pages and the sheet (no window yet), without a
    // controller; false, with nothing left, when one cannot be made.
    bool openWindows(UINT captionId, UINT judgeHelp, UINT judgeTemplate) {
        closeWindows();
        first = new (std::nothrow) FirstPage;
        measure = new (std::nothrow) MeasurePage;
        judge = new (std::nothrow) CPgJudgeBase(judgeHelp, judgeTemplate);
        sheet = new (std::nothrow) CShtMeasureBase(bmpxLoadString(captionId));
        if (first == nullptr || measure == nullptr || judge == nullptr || sheet == nullptr) {
            closeWindows();
            return false;
        }
        sheet->AddPage(first);
        sheet->AddPage(measure);
        sheet->AddPage(judge);
        sheet->m_dwFlags |= PSH_NOAPPLYNOW | PSH_HASHELP;
        sheet->EnableStorePos(&position);
        sheet->m_judgePage = judge;
        sheet->m_judgeAdded = TRUE;
        sheet->m_measurePage = measure;
        sheet->m_measureAdded = TRUE;
        setController(nullptr);
        return true;
    }

    // Makes the tracker and the controller for the built pages; false when
    // the pages are missing or an object cannot be made.
    bool openClasses(void (*closeCallback)()) {
        if (sheet == nullptr) return false;
        closeClasses();
        tracker = new (std::nothrow) CMouseTrackerFB;
        controller = tracker != nullptr ? new (std::nothrow) Controller : nullptr;
        if (controller == nullptr) {
            closeClasses();
            return false;
        }
        controller->SetTracker(tracker);
        setController(controller, closeCallback);
        return true;
    }

    void closeClasses() {
        setController(nullptr);
        delete controller;
        controller = nullptr;
        delete tracker;
        tracker = nullptr;
    }

    void closeWindows() {
        if (sheet != nullptr && sheet->m_hWnd != nullptr) sheet->DestroyWindow();
        delete sheet;
        delete first;
        delete measure;
        delete judge;
        sheet = nullptr;
        first = nullptr;
        measure = nullptr;
        judge = nullptr;
    }

    // The first steps of opening the measurement for `image` through the
    // measurement's own open exports: 1 when its sheet is open already
    // (brought to the top), 0 when the windows or the classes cannot be
    // made, 2 when the operator declines a protected image (the classes
    // closed again), -1 with the tracker bound and the controller ready
    // for the measurement's own steps. A sheet closed before is built anew
    // (in the current language): its pages come back as they were first
    // made.
    int begin(WORD image, DWORD (*openWindowsExport)(), DWORD (*openClassesExport)(), void (*closeCallback)()) {
        if (sheet != nullptr && sheet->m_hWnd != nullptr) {
            sheet->BringWindowToTop();
            return 1;
        }
        if (openWindowsExport() == 0) return 0;
        if (controller == nullptr) {
            if (openClassesExport() == 0) return 0;
        } else {
            setController(controller, closeCallback);
        }
        if (tracker->SetImage(image, DWORD(-1)) == 0) {
            closeClasses();
            return 2;
        }
        controller->SetImage(image);
        return -1;
    }

    // Creates the sheet's window beside the active document and shows it:
    // 1, or 0 when it cannot be made.
    DWORD show() {
        if (!sheet->Create(CWnd::FromHandle(utlGetActiveFrameChild()))) return 0;
        sheet->ShowWindow(SW_SHOW);
        return 1;
    }
};
