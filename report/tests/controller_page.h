#pragma once
// The served report page in a window of its own whose messages go to the
// page's controller first, as the report view hands them on.
#include "report_controller.h"
#include "report_fixture.h"
#include "served_document.h"
#include "text_component.h"

// The kit's test window, which hands its messages to the controller first.
#include "../../platform/drawkit/tests/controller_window.h"

#include <chrono>
#include <initializer_list>
#include <memory>

namespace reptest {

// The served page in a window of 600 x 400 pixels where a pixel is one
// logical unit, with a text and a rectangle.
template <class Window>
struct PageInWindow {
    PageInWindow() {
        EXPECT_TRUE(window.CreateEx(0, AfxRegisterWndClass(0), "Page", WS_POPUP | WS_VISIBLE, 20, 30, 600, 400,
                                    nullptr, nullptr));
        viewport().SetExtentX(100, 100);
        viewport().SetExtentY(100, 100);
        viewport().Attach(window.m_hWnd);
        viewport().SetModel(&model);
        controller = std::make_unique<CZylReportController>(&viewport());
        viewport().SetController(controller.get());
        window.controller = controller.get();
        text = new CZylReportTextComponent;
        text->InitDefaults();
        text->SetRect(CRect(100, 100, 300, 160));
        text->SetText("Stained");
        model.InsertComponent(text);
        box = new CODRectComponent(CRect(400, 100, 500, 200));
        model.InsertComponent(box);
    }
    ~PageInWindow() {
        controller->EndTextEdit(0, 0, 0);
        window.controller = nullptr;
        viewport().SetController(nullptr);
        controller.reset();
        viewport().SetModel(nullptr);
        viewport().Attach(nullptr);
        window.DestroyWindow();
        repReleasePrinterDC();
    }
    CZylReportViewport& viewport() { return served.view.GetViewport(); }
    void send(UINT message, UINT flags, POINT at) { window.SendMessage(message, flags, MAKELPARAM(at.x, at.y)); }
    void post(UINT message, UINT flags, POINT at) { window.PostMessage(message, flags, MAKELPARAM(at.x, at.y)); }
    // A press, the moves with the button held and the release: the moves
    // and the release wait in the queue, as the hand's do, so that a drag
    // loop begun by the press reads them; what no loop took reaches the
    // window after the press.
    void press(POINT at, std::initializer_list<POINT> moves, POINT up, UINT keys = 0) {
        for (const POINT& to : moves) post(WM_MOUSEMOVE, keys | MK_LBUTTON, to);
        post(WM_LBUTTONUP, keys, up);
        winSetKeyDown(VK_LBUTTON, true);
        send(WM_LBUTTONDOWN, keys | MK_LBUTTON, at);
        winSetKeyDown(VK_LBUTTON, false);
        MSG msg;
        while (PeekMessage(&msg, window.m_hWnd, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) DispatchMessage(&msg);
    }
    void click(POINT at) { press(at, {}, at); }
    // Runs the window's messages until `done` holds or the time is up.
    template <class Done>
    bool pumpUntil(Done done, int milliseconds = 5000) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        while (!done() && std::chrono::steady_clock::now() < end) {
            MSG msg;
            while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
            if (!done()) WaitMessage();
        }
        return done();
    }

    ServedDocument served;
    CZylReportModel& model = served.doc.GetModel();
    Window window;
    std::unique_ptr<CZylReportController> controller;
    CZylReportTextComponent* text = nullptr;
    CODComponent* box = nullptr;
};

using ControllerPage = PageInWindow<kittest::ControllerWindow>;

}  // namespace reptest
