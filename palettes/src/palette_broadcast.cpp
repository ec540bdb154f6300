// Palette messages to a window's descendants, making sure that the image
// manager's visible page and the engine's navigator window get them too
// (they may lie outside the tree walked).
#include "outside_calls.h"
#include "palette_state.h"

#include <afx/wnd.h>

#include <vector>

namespace zylpal {

namespace {

// A target of the broadcast is reached (state 2 → 1) when the walk meets it.
constexpr int kTargetPending = 2;
constexpr int kTargetReached = 1;
constexpr int kTargetBeingServed = 4;

std::vector<HWND> childrenInZOrder(HWND parent) {
    std::vector<HWND> out;
    for (HWND child = GetWindow(parent, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
        out.push_back(child);
    return out;
}

void noteReached(HWND child) {
    BroadcastState& b = manager().broadcast;
    if (child == b.page && b.pageState == kTargetPending) b.pageState = kTargetReached;
    if (child == b.navigator && b.navigatorState == kTargetPending) b.navigatorState = kTargetReached;
}

void lookUpTargets() {
    PaletteManager& m = manager();
    BroadcastState& b = m.broadcast;
    if (b.pageState != kTargetBeingServed) {
        HWND page = outsideCalls().visiblePage();
        if (page != nullptr) {
            m.counterArmed = true;
            b.page = page;
            b.pageState = kTargetPending;
        } else {
            b.pageState = kTargetReached;
        }
    }
    // The page's own broadcast (page state 4) leaves the navigator to the
    // outermost call, which serves it once.
    if (b.navigatorState != kTargetBeingServed && b.pageState != kTargetBeingServed) {
        HWND navigator = outsideCalls().navigatorWindow();
        if (IsWindow(navigator)) {
            m.counterArmed = true;
            b.navigator = navigator;
            b.navigatorState = kTargetPending;
        } else {
            b.navigatorState = kTargetReached;
        }
    }
}

}  // namespace

}  // namespace zylpal

void palSendMessageToDescendants(HWND parent, UINT message, WPARAM wParam, LPARAM lParam, BOOL deep,
                                 BOOL permanentOnly, int ignored) {
    zylpal::BroadcastState& b = zylpal::manager().broadcast;
    if (b.depth == 0) zylpal::lookUpTargets();
    ++b.depth;
    // The list is taken first: a window may be destroyed while it answers.
    for (HWND child : zylpal::childrenInZOrder(parent)) {
        if (!IsWindow(child)) continue;
        if (!permanentOnly || CWnd::FromHandlePermanent(child) != nullptr) {
            zylpal::noteReached(child);
            SendMessage(child, message, wParam, lParam);
        }
        if (deep && IsWindow(child) && GetWindow(child, GW_CHILD) != nullptr)
            palSendMessageToDescendants(child, message, wParam, lParam, deep, permanentOnly, ignored);
    }
    --b.depth;
    if (b.depth != 0) return;
    if (b.pageState == zylpal::kTargetPending && IsWindow(b.page)) {
        b.pageState = zylpal::kTargetBeingServed;
        palSendMessageToDescendants(b.page, message, wParam, lParam, deep, permanentOnly, ignored);
        b.pageState = zylpal::kTargetPending;
    }
    if (b.pageState == zylpal::kTargetBeingServed) return;
    if (b.navigatorState == zylpal::kTargetPending && IsWindow(b.navigator)) {
        b.navigatorState = zylpal::kTargetBeingServed;
        SendMessage(b.navigator, message, wParam, lParam);
        b.navigatorState = zylpal::kTargetPending;
    }
    palResetNumColorChanged(0);
}
