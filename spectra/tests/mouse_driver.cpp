/*
 * Posts mouse messages to the view's window and lets a test act while a modal pick is open.
 * whenPicking parks one action and starts a 20 ms timer, whose callback returns at once until a
 * pick runs. Posting does not wait for the window to handle the message.
 */
#include "mouse_driver.h"

#include <afx/view.h>

#include "graph_tools.h"
#include "module.h"
#include "slots.h"

namespace {

std::function<void()> g_pickAction;
UINT_PTR g_pickTimer = 0;

void CALLBACK onPickTimer(HWND, UINT, UINT_PTR, DWORD) {
    if (!vurPickRunning()) return;
    KillTimer(nullptr, g_pickTimer);
    g_pickTimer = 0;
    // Moving the action out before the call leaves both variables free, so the action may itself
    // call whenPicking.
    auto action = std::move(g_pickAction);
    g_pickAction = nullptr;
    if (action) action();
}

WPARAM heldKeys(UINT message) {
    return message == WM_MOUSEMOVE || message == WM_LBUTTONDOWN ? MK_LBUTTON : 0;
}

}  // namespace

namespace spectratest {

HWND viewWindow() { return spectra::module().view->m_hWnd; }

void postAt(UINT message, POINT logical, WPARAM keys) {
    const POINT client = vurLogicalToView(logical);
    PostMessage(viewWindow(), message, keys, MAKELPARAM(client.x, client.y));
}

void postAt(UINT message, POINT logical) { postAt(message, logical, heldKeys(message)); }

void postAtChannel(UINT message, LONG channel, LONG logicalY) {
    tagSPCSLOT& s = *vurActiveSlot();
    postAt(message, {vurChannelToLogX(s, channel, vurXUnitsPerChannel(s)), logicalY});
}

void whenPicking(std::function<void()> action) {
    g_pickAction = std::move(action);
    g_pickTimer = SetTimer(nullptr, 0, 20, &onPickTimer);
}

}  // namespace spectratest
