// Drag and drop between two windows of the process: the drag's loop takes
// the pointer's moves and the release from the message queue, tells the
// window under the pointer that registered as a drop target, hands it the
// data in the formats the source holds, and ends on Escape.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include <afx/winapp.h>

#include "com/ole_data.h"

namespace {

constexpr CLIPFORMAT kTextFormat = 0xC101;

// A target that records what reached it and takes what it is offered.
class RecordingTarget : public COleDropTarget {
public:
    DROPEFFECT OnDragEnter(CWnd*, COleDataObject*, DWORD, CPoint point) override {
        steps.push_back("enter " + where(point));
        return offered;
    }
    DROPEFFECT OnDragOver(CWnd*, COleDataObject*, DWORD, CPoint) override { return offered; }
    void OnDragLeave(CWnd*) override { steps.push_back("leave"); }
    BOOL OnDrop(CWnd*, COleDataObject* data, DROPEFFECT effect, CPoint point) override {
        steps.push_back("drop " + where(point) + " effect " + std::to_string(effect));
        if (HGLOBAL block = data->GetGlobalData(kTextFormat)) {
            text.assign(static_cast<const char*>(::GlobalLock(block)), ::GlobalSize(block));
            ::GlobalUnlock(block);
            ::GlobalFree(block);
        }
        if (HENHMETAFILE picture = data->GetEnhMetaFile()) {
            pictureBytes = ::GetEnhMetaFileBits(picture, 0, nullptr);
            ::DeleteEnhMetaFile(picture);
        }
        return TRUE;
    }
    static std::string where(CPoint point) { return std::to_string(point.x) + "," + std::to_string(point.y); }

    DROPEFFECT offered = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    std::vector<std::string> steps;
    std::string text;
    UINT pictureBytes = 0;
};

class DragDrop : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(source.CreateEx(0, AfxRegisterWndClass(0), "Source", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr,
                                    nullptr));
        ASSERT_TRUE(target.CreateEx(0, AfxRegisterWndClass(0), "Target", WS_POPUP | WS_VISIBLE, 200, 0, 100, 100,
                                    nullptr, nullptr));
        ASSERT_TRUE(receiver.Register(&target));
    }
    void TearDown() override {
        winSetKeyDown(VK_LBUTTON, false);
        receiver.Revoke();
        MSG msg;
        while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessage(&msg);
    }

    // The drag begins with the button held, as a press begins it (the
    // queue's release lets it go).
    static DROPEFFECT drag(COleDataSource& data, DWORD allowed) {
        winSetKeyDown(VK_LBUTTON, true);
        return data.DoDragDrop(allowed);
    }
    static HRESULT dragRaw(COleDataSource& data, DWORD allowed, DWORD* effect) {
        winSetKeyDown(VK_LBUTTON, true);
        COleDropSource dropSource;
        return ::DoDragDrop(data.GetInterface(), dropSource.GetInterface(), allowed, effect);
    }

    static void post(CWnd& window, UINT message, WPARAM keys, int x, int y) {
        ::PostMessage(window.GetSafeHwnd(), message, keys, MAKELPARAM(x, y));
    }

    // A source with a text and a picture.
    static void fill(COleDataSource& data) {
        const char text[] = "three components";
        HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, sizeof text - 1);
        std::memcpy(::GlobalLock(block), text, sizeof text - 1);
        ::GlobalUnlock(block);
        data.CacheGlobalData(kTextFormat, block);
        RECT frame{0, 0, 1000, 1000};
        HDC dc = ::CreateEnhMetaFile(nullptr, nullptr, &frame, nullptr);
        ::Rectangle(dc, 10, 10, 90, 90);
        STGMEDIUM medium{};
        medium.tymed = TYMED_ENHMF;
        medium.hEnhMetaFile = ::CloseEnhMetaFile(dc);
        data.CacheData(CF_ENHMETAFILE, &medium);
    }

    CWnd source, target;
    RecordingTarget receiver;
};

}  // namespace

TEST_F(DragDrop, ADropOnARegisteredWindowHandsOverEveryFormatAtItsClientPoint) {
    COleDataSource data;
    fill(data);
    post(source, WM_MOUSEMOVE, MK_LBUTTON, 50, 50);
    post(target, WM_MOUSEMOVE, MK_LBUTTON, 10, 20);
    post(target, WM_MOUSEMOVE, MK_LBUTTON, 30, 40);
    post(target, WM_LBUTTONUP, 0, 30, 40);
    EXPECT_EQ(DROPEFFECT_MOVE, drag(data, DROPEFFECT_COPY | DROPEFFECT_MOVE));
    EXPECT_EQ((std::vector<std::string>{"enter 10,20", "drop 30,40 effect 2"}), receiver.steps);
    EXPECT_EQ("three components", receiver.text);
    EXPECT_GT(receiver.pictureBytes, 0u);
}

// What the source allows limits what the target takes; a target that takes
// nothing gets no drop.
TEST_F(DragDrop, TheEffectIsOneTheSourceAllowsAndTheTargetTakes) {
    struct Case {
        DWORD allowed;
        DROPEFFECT offered, result;
    } cases[] = {
        {DROPEFFECT_COPY, DROPEFFECT_COPY | DROPEFFECT_MOVE, DROPEFFECT_COPY},
        {DROPEFFECT_MOVE | DROPEFFECT_SCROLL, DROPEFFECT_COPY | DROPEFFECT_MOVE, DROPEFFECT_MOVE},
        {DROPEFFECT_COPY, DROPEFFECT_MOVE, DROPEFFECT_NONE},
    };
    for (const Case& c : cases) {
        receiver.steps.clear();
        receiver.offered = c.offered;
        COleDataSource data;
        fill(data);
        post(target, WM_MOUSEMOVE, MK_LBUTTON, 5, 5);
        post(target, WM_LBUTTONUP, 0, 5, 5);
        EXPECT_EQ(c.result, drag(data, c.allowed)) << c.allowed << " " << c.offered;
        ASSERT_EQ(2u, receiver.steps.size());
        EXPECT_EQ(c.result != DROPEFFECT_NONE, receiver.steps.back().rfind("drop", 0) == 0) << receiver.steps.back();
    }
}

TEST_F(DragDrop, EscapeCancelsAndTheTargetIsLeft) {
    COleDataSource data;
    fill(data);
    post(target, WM_MOUSEMOVE, MK_LBUTTON, 10, 10);
    ::PostMessage(target.GetSafeHwnd(), WM_KEYDOWN, VK_ESCAPE, 0);
    post(target, WM_LBUTTONUP, 0, 10, 10);
    DWORD effect = 99;
    EXPECT_EQ(DRAGDROP_S_CANCEL, dragRaw(data, DROPEFFECT_MOVE, &effect));
    EXPECT_EQ(DROPEFFECT_NONE, effect);
    EXPECT_EQ((std::vector<std::string>{"enter 10,10", "leave"}), receiver.steps);
}

TEST_F(DragDrop, AReleaseOverNoTargetDropsNothing) {
    COleDataSource data;
    fill(data);
    post(source, WM_MOUSEMOVE, MK_LBUTTON, 20, 20);
    post(source, WM_LBUTTONUP, 0, 20, 20);
    DWORD effect = 99;
    EXPECT_EQ(DRAGDROP_S_DROP, dragRaw(data, DROPEFFECT_MOVE, &effect));
    EXPECT_EQ(DROPEFFECT_NONE, effect);
    EXPECT_TRUE(receiver.steps.empty());
}

TEST_F(DragDrop, RegistrationsAreOnePerWindow) {
    RecordingTarget second;
    EXPECT_FALSE(second.Register(&target));
    EXPECT_EQ(DRAGDROP_E_NOTREGISTERED, ::RevokeDragDrop(source.GetSafeHwnd()));
    EXPECT_EQ(E_INVALIDARG, ::DoDragDrop(nullptr, nullptr, DROPEFFECT_MOVE, nullptr));
}

// The drag begins only once the pointer leaves the start rectangle: a
// release inside it is a click (no target hears of it), Escape inside it
// ends it too, and a move past its edge drags.
TEST_F(DragDrop, TheDragBeginsOnlyOutsideTheStartRectangle) {
    struct Case {
        const char* what;
        int moveX;  // in the source window, whose top left is (0, 0)
        bool escape;
        DROPEFFECT result;
        size_t steps;
    } cases[] = {
        {"release inside", 54, false, DROPEFFECT_NONE, 0},
        {"escape inside", 52, true, DROPEFFECT_NONE, 0},
        {"past the edge", 55, false, DROPEFFECT_MOVE, 2},
    };
    const RECT start{46, 46, 55, 55};  // 4 pixels each way around (50, 50)
    for (const Case& c : cases) {
        receiver.steps.clear();
        COleDataSource data;
        fill(data);
        post(source, WM_MOUSEMOVE, MK_LBUTTON, c.moveX, 50);
        if (c.escape) ::PostMessage(source.GetSafeHwnd(), WM_KEYDOWN, VK_ESCAPE, 0);
        if (c.result == DROPEFFECT_NONE) {
            post(source, WM_LBUTTONUP, 0, c.moveX, 50);
        } else {
            post(target, WM_MOUSEMOVE, MK_LBUTTON, 10, 10);
            post(target, WM_LBUTTONUP, 0, 10, 10);
        }
        winSetKeyDown(VK_LBUTTON, true);
        EXPECT_EQ(c.result, data.DoDragDrop(DROPEFFECT_MOVE, &start)) << c.what;
        EXPECT_EQ(c.steps, receiver.steps.size()) << c.what;
        MSG msg;
        while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessage(&msg);
    }
}

// The shared memory file hands its bytes over as a global block and reads
// one back.
TEST(SharedFile, HandsItsBytesOverAsAGlobalBlockAndReadsOneBack) {
    CSharedFile file;
    const char text[] = "anchor and components";
    file.Write(text, sizeof text);
    HGLOBAL block = file.Detach();
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(::GlobalSize(block), sizeof text);
    EXPECT_EQ(file.GetLength(), 0u);
    CSharedFile back;
    back.SetHandle(block);
    char read[sizeof text] = {};
    EXPECT_EQ(back.Read(read, sizeof read), sizeof text);
    EXPECT_STREQ(read, text);
    ::GlobalFree(block);
}
