// Drags that start in the child windows of a registered window: its views
// and controls cover it, so a press there must still drag the registered
// window, while the child keeps its own clicks.
#include <gtest/gtest.h>

#include <vector>

#include "zylutil/drag_service.h"
#include "zylutil/dragdrop.h"

namespace {

struct Seen {
    HWND window;
    UINT message;
    POINT at;  // client point of a mouse message, drag point of WM_DRAGBEGIN
};

std::vector<Seen> g_seen;
HWND g_dropTarget = nullptr;  // the one window that takes drops

LRESULT CALLBACK recordingProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_DRAGBEGIN) {
        const auto* begin = reinterpret_cast<const tagDRAGSTATE*>(lp);
        g_seen.push_back({w, m, {begin->x, begin->y}});
        return 1;
    }
    if (m == WM_DRAGFEEDBACK && w == g_dropTarget) return reinterpret_cast<LRESULT>(LoadCursor(nullptr, IDC_ARROW));
    if (m == WM_LBUTTONDOWN || m == WM_MOUSEMOVE || m == WM_LBUTTONUP || m == WM_DRAGEND || m == WM_DRAGDROP)
        g_seen.push_back({w, m, {static_cast<SHORT>(LOWORD(lp)), static_cast<SHORT>(HIWORD(lp))}});
    return DefWindowProc(w, m, wp, lp);
}

class DescendantDrag : public ::testing::Test {
protected:
    void SetUp() override {
        WNDCLASS wc{};
        wc.lpfnWndProc = &recordingProc;
        wc.lpszClassName = "DragRecorder";
        RegisterClass(&wc);
        parent_ = CreateWindowEx(0, "DragRecorder", "", WS_POPUP | WS_VISIBLE, 100, 100, 400, 300, nullptr, nullptr,
                                 nullptr, nullptr);
        child_ = CreateWindowEx(0, "DragRecorder", "", WS_CHILD | WS_VISIBLE, 40, 30, 200, 150, parent_, nullptr,
                                nullptr, nullptr);
        grandchild_ = CreateWindowEx(0, "DragRecorder", "", WS_CHILD | WS_VISIBLE, 10, 20, 100, 80, child_, nullptr,
                                     nullptr, nullptr);
        ASSERT_TRUE(dragRegister(parent_, 0, 1, nullptr, 0, nullptr));
        g_seen.clear();
    }
    void TearDown() override {
        DestroyWindow(parent_);
        g_seen.clear();
    }

    // The user's input: posted to the window and dispatched by the loop.
    static void mouse(HWND window, UINT message, WPARAM keys, POINT client) {
        PostMessage(window, message, keys, MAKELPARAM(client.x, client.y));
        MSG m;
        while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&m);
    }
    // Press at `from` in `window`, move by `dx`, release where the button
    // goes (the drag's capture or the window).
    static void pressMoveRelease(HWND window, POINT from, int dx) {
        mouse(window, WM_LBUTTONDOWN, MK_LBUTTON, from);
        mouse(window, WM_MOUSEMOVE, MK_LBUTTON, {from.x + dx, from.y});
        const HWND up = GetCapture() ? GetCapture() : window;
        POINT at{from.x + dx, from.y};
        MapWindowPoints(window, up, &at, 1);
        mouse(up, WM_LBUTTONUP, 0, at);
    }
    static std::vector<UINT> messagesOf(HWND window) {
        std::vector<UINT> out;
        for (const Seen& s : g_seen)
            if (s.window == window) out.push_back(s.message);
        return out;
    }
    static const Seen* dragBegin() {
        for (const Seen& s : g_seen)
            if (s.message == WM_DRAGBEGIN) return &s;
        return nullptr;
    }

    HWND parent_ = nullptr, child_ = nullptr, grandchild_ = nullptr;
};

TEST_F(DescendantDrag, PressAndMoveInADescendantDragsTheRegisteredAncestor) {
    const int far = GetSystemMetrics(SM_CXDRAG) + 2;
    const struct {
        HWND pressed;
        POINT offsetInParent;  // of the pressed window's client area
    } cases[] = {{child_, {40, 30}}, {grandchild_, {50, 50}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offsetInParent.x);
        g_seen.clear();
        const HWND pressed = c.pressed;
        pressMoveRelease(pressed, {5, 7}, far);
        const Seen* begin = dragBegin();
        ASSERT_NE(begin, nullptr);
        EXPECT_EQ(begin->window, parent_);
        EXPECT_EQ(begin->at.x, c.offsetInParent.x + 5);
        EXPECT_EQ(begin->at.y, c.offsetInParent.y + 7);
        // The press and the move are the child's too; the release belongs
        // to the drag, which ends at the parent.
        EXPECT_EQ(messagesOf(pressed), (std::vector<UINT>{WM_LBUTTONDOWN, WM_MOUSEMOVE}));
        EXPECT_EQ(messagesOf(parent_), (std::vector<UINT>{WM_DRAGBEGIN, WM_DRAGEND, WM_LBUTTONUP}));
        EXPECT_EQ(GetCapture(), nullptr);
        EXPECT_EQ(dragGetSource(), nullptr);
    }
}

TEST_F(DescendantDrag, AShortMoveLeavesTheChildItsClick) {
    pressMoveRelease(child_, {5, 7}, GetSystemMetrics(SM_CXDRAG));
    EXPECT_EQ(dragBegin(), nullptr);
    EXPECT_EQ(messagesOf(child_), (std::vector<UINT>{WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_LBUTTONUP}));
    EXPECT_TRUE(messagesOf(parent_).empty());
}

TEST_F(DescendantDrag, ARegisteredDescendantKeepsItsOwnDrags) {
    ASSERT_TRUE(dragRegister(child_, 0, 2, nullptr, 0, nullptr));
    pressMoveRelease(grandchild_, {5, 7}, GetSystemMetrics(SM_CXDRAG) + 2);
    const Seen* begin = dragBegin();
    ASSERT_NE(begin, nullptr);
    EXPECT_EQ(begin->window, child_);
    EXPECT_EQ(begin->at.x, 10 + 5);
    EXPECT_EQ(begin->at.y, 20 + 7);
    EXPECT_EQ(messagesOf(parent_), std::vector<UINT>{});
}

// A busy program may get one move for several: the first move it sees of a
// press in a registered window's child can lie over another window already.
// The drag begins all the same and drops there.
TEST_F(DescendantDrag, AFirstMoveOverAnotherWindowStillDrags) {
    const HWND other = CreateWindowEx(0, "DragRecorder", "", WS_POPUP | WS_VISIBLE, 600, 100, 200, 200, nullptr,
                                      nullptr, nullptr, nullptr);
    ASSERT_TRUE(dragRegister(other, 0, 3, nullptr, 0, nullptr));
    g_dropTarget = other;
    mouse(child_, WM_LBUTTONDOWN, MK_LBUTTON, {5, 7});
    mouse(other, WM_MOUSEMOVE, MK_LBUTTON, {50, 60});
    EXPECT_EQ(dragGetSource(), parent_);
    const HWND up = GetCapture() ? GetCapture() : other;
    POINT at{50, 60};
    MapWindowPoints(other, up, &at, 1);
    mouse(up, WM_LBUTTONUP, 0, at);
    const Seen* begin = dragBegin();
    ASSERT_NE(begin, nullptr);
    EXPECT_EQ(begin->window, parent_);
    EXPECT_EQ(begin->at.x, 40 + 5) << "the press point";
    EXPECT_EQ(messagesOf(other), (std::vector<UINT>{WM_MOUSEMOVE, WM_DRAGDROP}));
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(dragGetSource(), nullptr);
    g_dropTarget = nullptr;
    DestroyWindow(other);
}

// A press whose button went up elsewhere, unseen by the registered window,
// starts no drag with a later move of another press.
TEST_F(DescendantDrag, AReleaseElsewhereEndsThePress) {
    const HWND other = CreateWindowEx(0, "DragRecorder", "", WS_POPUP | WS_VISIBLE, 600, 100, 200, 200, nullptr,
                                      nullptr, nullptr, nullptr);
    mouse(child_, WM_LBUTTONDOWN, MK_LBUTTON, {5, 7});
    mouse(other, WM_LBUTTONUP, 0, {50, 60});
    mouse(other, WM_LBUTTONDOWN, MK_LBUTTON, {50, 60});
    mouse(other, WM_MOUSEMOVE, MK_LBUTTON, {90, 90});
    EXPECT_EQ(dragBegin(), nullptr);
    mouse(other, WM_LBUTTONUP, 0, {90, 90});
    DestroyWindow(other);
}

}  // namespace
