#pragma once
// An empty page in a window at 100 %, where one logical unit is one pixel,
// with a grid of 20 units and a controller that takes the window's
// messages; mouse messages are sent to it as a person's clicks and drags.
#include "controller_window.h"
#include "kit_fixtures.h"

namespace kittest {

struct ViewportPage {
    ViewportPage() {
        EXPECT_TRUE(window.CreateEx(0, AfxRegisterWndClass(0), "Page", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr));
        viewport.Attach(window.m_hWnd);
        viewport.SetModel(&model);
        viewport.SetExtentX(100, 100);
        viewport.SetExtentY(100, 100);
        viewport.SetGridSpacing(CODMeasure(2, OD_MILLIMETER), CODMeasure(2, OD_MILLIMETER));
        window.controller = &controller;
    }
    ~ViewportPage() {
        window.controller = nullptr;
        window.DestroyWindow();
    }
    void send(UINT message, UINT flags, POINT at) { window.SendMessage(message, flags, MAKELPARAM(at.x, at.y)); }
    void click(POINT at, UINT flags = 0) {
        send(WM_LBUTTONDOWN, MK_LBUTTON | flags, at);
        send(WM_LBUTTONUP, flags, at);
    }
    void drag(POINT from, POINT to, UINT flags = 0) {
        send(WM_LBUTTONDOWN, MK_LBUTTON | flags, from);
        send(WM_MOUSEMOVE, MK_LBUTTON | flags, {(from.x + to.x) / 2, (from.y + to.y) / 2});
        send(WM_MOUSEMOVE, MK_LBUTTON | flags, to);
        send(WM_LBUTTONUP, flags, to);
    }

    CODModel model;
    CODViewport viewport;
    CODController controller{&viewport};
    ControllerWindow window;
};

}  // namespace kittest
