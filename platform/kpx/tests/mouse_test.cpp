// The mouse tools driven by mouse messages posted to the focused view's
// window before the tool starts: what each tool answers, which message ends
// it, and the pixels it hands back at the view's zoom and scroll.
#include "display_fixture.h"

#include <cfloat>
#include <cstring>
#include <vector>

namespace {

using kpxtest::Scoped;

class KpxMouse : public kpxtest::MouseViewTest {
protected:
    void click(UINT message, int x, int y) { post(message, x, y); }
    // A left-button drag from one pixel to another, through the middle.
    void drag(int x0, int y0, int x1, int y1)
    {
        post(WM_LBUTTONDOWN, x0, y0, MK_LBUTTON);
        post(WM_MOUSEMOVE, (x0 + x1) / 2, (y0 + y1) / 2, MK_LBUTTON);
        post(WM_MOUSEMOVE, x1, y1, MK_LBUTTON);
        post(WM_LBUTTONUP, x1, y1);
    }
};

TEST_F(KpxMouse, APointEndsWithTheButtonPressedAndMovesAreOnlyFollowed)
{
    struct Case {
        UINT press;
        int result;
    };
    for (Case c : {Case{WM_LBUTTONDOWN, 513}, Case{WM_RBUTTONDOWN, 516}, Case{WM_MBUTTONDOWN, 519}}) {
        post(WM_MOUSEMOVE, 3, 4);
        post(WM_MOUSEMOVE, 30, 20, MK_SHIFT);
        post(c.press, 17, 9, MK_CONTROL);
        POINT p{-1, -1};
        EXPECT_EQ(c.result, mouGetPoint(&p)) << c.press;
        EXPECT_EQ(17, p.x);
        EXPECT_EQ(9, p.y);
        EXPECT_EQ(DWORD(MK_CONTROL), mouGetCursorKey() & (MK_SHIFT | MK_CONTROL));
    }
}

TEST_F(KpxMouse, PixelsFollowTheScrollAndStayInsideTheImage)
{
    ASSERT_TRUE(viewSetScroll(1, 10, 5, 0));
    // Display point (1, 1) now lies over image pixel (10, 5).
    PostMessage(viewWindow(1), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 1));
    POINT p{};
    ASSERT_EQ(513, mouGetPoint(&p));
    EXPECT_EQ(10, p.x);
    EXPECT_EQ(5, p.y);
    // Beyond the image's right and bottom edges: its last pixel.
    PostMessage(viewWindow(1), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(199, 159));
    ASSERT_EQ(513, mouGetPoint(&p));
    EXPECT_EQ(63, p.x);
    EXPECT_EQ(47, p.y);
}

TEST_F(KpxMouse, EscapeCancelsAndNoFocusedViewEndsAtOnce)
{
    post(WM_MOUSEMOVE, 3, 4);
    PostMessage(viewWindow(1), WM_KEYDOWN, VK_ESCAPE, 0);
    POINT p{};
    EXPECT_EQ(519, mouGetPoint(&p));
    PostMessage(viewWindow(1), WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_EQ(DBL_MAX, mouGetAngle(nullptr, nullptr, nullptr, 10, 0, -1, -1, 0));

    // Messages of other windows are dispatched, not taken by the tool.
    HWND other = CreateWindowEx(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    PostMessage(other, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 1));
    post(WM_RBUTTONDOWN, 2, 3);
    EXPECT_EQ(516, mouGetPoint(&p));
    EXPECT_EQ(2, p.x);
    DestroyWindow(other);

    DestroyWindow(kpx::ownMonitorWindow());
    EXPECT_EQ(0, viewGetFocus());
    EXPECT_EQ(0, mouGetPoint(&p));
    EXPECT_EQ(DBL_MAX, mouGetAngle(nullptr, nullptr, nullptr, 10, 0, -1, -1, 0));
    EXPECT_EQ(nullptr, mouGetPolyLine(0, 0, 0, 0, 0, 0));
}

TEST_F(KpxMouse, TheCallbackSeesEveryMessageTheToolTakes)
{
    static std::vector<UINT> seen;
    seen.clear();
    mouSetCallBack([](UINT message, int x, int y, WPARAM) {
        seen.push_back(message);
        EXPECT_EQ(x, 2 * y);
    });
    post(WM_MOUSEMOVE, 8, 4);
    post(WM_LBUTTONDOWN, 20, 10);
    POINT p{};
    EXPECT_EQ(513, mouGetPoint(&p));
    EXPECT_EQ((std::vector<UINT>{WM_MOUSEMOVE, WM_LBUTTONDOWN}), seen);
}

TEST_F(KpxMouse, RowsColumnsAndCrossHairsWithTheKeysHeld)
{
    post(WM_MOUSEMOVE, 4, 9);
    post(WM_LBUTTONDOWN, 6, 11);
    int row = -1;
    EXPECT_EQ(513, mouGetRow(&row));
    EXPECT_EQ(11, row);
    post(WM_RBUTTONDOWN, 6, 11);
    int column = -1;
    EXPECT_EQ(516, mouGetCol(&column));
    EXPECT_EQ(6, column);

    struct Case {
        WPARAM keys;
        DWORD flags;  // bits 24 and 27 as they come back; bit 0 stays
    };
    for (Case c : {Case{0, 1u}, Case{MK_SHIFT, 1u | 1u << 24}, Case{MK_CONTROL, 1u | 1u << 27},
                   Case{MK_SHIFT | MK_CONTROL, 1u | 1u << 24 | 1u << 27}}) {
        post(WM_LBUTTONDOWN, 8, 3, MK_LBUTTON | c.keys);
        POINT p{};
        DWORD flags = 1u | 1u << 24 | 1u << 27;
        EXPECT_EQ(513, mouGetCrossLW(&p, -1, -1, &flags));
        EXPECT_EQ(c.flags, flags) << c.keys;
        EXPECT_EQ(8, p.x);
        EXPECT_EQ(3, p.y);
    }
}

TEST_F(KpxMouse, FullLinesDraggedFreeOrHeldToAnAxis)
{
    struct Case {
        DWORD flags;
        POINT to;     // where the drag ends
        POINT end;    // the line's end
    };
    const Case cases[] = {
        {0, {30, 20}, {30, 20}},
        {0x8000000, {30, 20}, {30, 5}},   // horizontal
        {0x10000000, {30, 20}, {10, 20}}, // vertical
        {0x4000000, {30, 12}, {30, 5}},   // runs more horizontally
        {0x4000000, {14, 40}, {10, 40}},  // runs more vertically
    };
    for (const Case& c : cases) {
        drag(10, 5, c.to.x, c.to.y);
        POINT a{}, b{};
        ASSERT_EQ(513, mouGetFullLine(&a, &b, -1, -1, c.flags)) << c.flags;
        EXPECT_EQ(10, a.x);
        EXPECT_EQ(5, a.y);
        EXPECT_EQ(c.end.x, b.x) << c.flags;
        EXPECT_EQ(c.end.y, b.y) << c.flags;
    }
}

TEST_F(KpxMouse, RectanglesAreDrawnMovedAndConfirmedWithTheRightButton)
{
    // Drawn from bottom-right to top-left, then confirmed.
    drag(20, 15, 5, 3);
    post(WM_RBUTTONDOWN, 0, 0);
    RECT r{0, 0, -1, -1};
    ASSERT_EQ(516, mouGetRect(&r));
    EXPECT_EQ(5, r.left);
    EXPECT_EQ(3, r.top);
    EXPECT_EQ(20, r.right);
    EXPECT_EQ(15, r.bottom);

    // Pressed inside the rectangle it holds: moved by the drag.
    drag(10, 10, 14, 12);
    post(WM_RBUTTONDOWN, 0, 0);
    ASSERT_EQ(516, mouGetRect(&r));
    EXPECT_EQ(9, r.left);
    EXPECT_EQ(5, r.top);
    EXPECT_EQ(24, r.right);
    EXPECT_EQ(17, r.bottom);

    // Moved against the image's edge: it stays whole inside the image.
    drag(10, 10, 63, 47);
    post(WM_RBUTTONDOWN, 0, 0);
    ASSERT_EQ(516, mouGetRect(&r));
    EXPECT_EQ(63, r.right);
    EXPECT_EQ(47, r.bottom);
    EXPECT_EQ(15, r.right - r.left);
    EXPECT_EQ(12, r.bottom - r.top);

    // Within the limits; the middle button cancels and leaves the rectangle.
    ASSERT_TRUE(mouSetRectLimits(4, 4, 8, 8));
    r = RECT{0, 0, -1, -1};
    drag(30, 30, 31, 45);
    post(WM_RBUTTONDOWN, 0, 0);
    ASSERT_EQ(516, mouGetRect(&r));
    EXPECT_EQ(4, r.right - r.left + 1);
    EXPECT_EQ(8, r.bottom - r.top + 1);
    RECT kept = r;
    drag(1, 1, 3, 3);
    post(WM_MBUTTONDOWN, 0, 0);
    EXPECT_EQ(519, mouGetRect(&r));
    EXPECT_EQ(0, std::memcmp(&kept, &r, sizeof r));
    EXPECT_FALSE(mouSetRectLimits(9, 1, 8, 0));

    // Without a rectangle the right button cancels.
    r = RECT{0, 0, -1, -1};
    post(WM_RBUTTONDOWN, 0, 0);
    EXPECT_EQ(519, mouGetRect(&r));
}

TEST_F(KpxMouse, AnglesOnTheScreenWithAPointMapper)
{
    // Vertex (20, 20), first arm to the right, second arm straight up on
    // the screen: 90 degrees counter-clockwise, 270 clockwise.
    struct Case {
        DWORD flags;
        double degrees;
    };
    for (Case c : {Case{0, 90.0}, Case{2, 270.0}}) {
        drag(20, 20, 30, 20);
        post(WM_MOUSEMOVE, 25, 10);
        post(WM_LBUTTONDOWN, 20, 10, MK_LBUTTON);
        POINT v{}, a{}, b{};
        EXPECT_NEAR(c.degrees, mouGetAngle(&v, &a, &b, 10, 0, -1, -1, c.flags), 1e-9);
        EXPECT_EQ(20, v.x);
        EXPECT_EQ(30, a.x);
        EXPECT_EQ(10, b.y);
    }
    // A mapper that stretches y by 2: the first arm keeps its direction,
    // the second (1, -1) becomes (1, -2).
    CKpxSetPointMapper mapper([](double* p, ULONG_PTR, LONG) { p[1] *= 2.0; }, 0, 0);
    drag(20, 20, 30, 20);
    post(WM_LBUTTONDOWN, 21, 19, MK_LBUTTON);
    EXPECT_NEAR(63.4349488, mouGetAngle(nullptr, nullptr, nullptr, 10, 0, -1, -1, 0), 1e-6);
}

TEST_F(KpxMouse, PolylinesEndWithADoubleClickOrTheRightButton)
{
    post(WM_LBUTTONDOWN, 2, 3, MK_LBUTTON);
    post(WM_LBUTTONUP, 2, 3);
    post(WM_LBUTTONDOWN, 12, 3, MK_LBUTTON);
    post(WM_LBUTTONUP, 12, 3);
    post(WM_LBUTTONDBLCLK, 12, 13, MK_LBUTTON);
    HGLOBAL block = mouGetPolyLine(0, 0, 0, 0, 0, 0);
    ASSERT_NE(nullptr, block);
    const auto* data = static_cast<const LONG*>(GlobalLock(block));
    ASSERT_EQ(3, data[0]);
    EXPECT_EQ((std::vector<LONG>{2, 3, 12, 3, 12, 13}), std::vector<LONG>(data + 1, data + 7));
    GlobalUnlock(block);
    GlobalFree(block);

    // One vertex is no polyline.
    post(WM_LBUTTONDOWN, 2, 3, MK_LBUTTON);
    post(WM_LBUTTONUP, 2, 3);
    post(WM_RBUTTONDOWN, 2, 3);
    EXPECT_EQ(nullptr, mouGetPolyLine(0, 0, 0, 0, 0, 0));
}

// The vertices of a polygon block, freed.
std::vector<LONG> takeBlock(HGLOBAL block)
{
    std::vector<LONG> out;
    if (block == nullptr)
        return out;
    const auto* data = static_cast<const LONG*>(GlobalLock(block));
    out.assign(data + 1, data + 1 + 2 * data[0]);
    GlobalUnlock(block);
    GlobalFree(block);
    return out;
}

TEST_F(KpxMouse, RotatedRectanglesEllipsesAndShapes)
{
    // The first side dragged from (10, 10) to (30, 10), the width set by
    // the mouse at (20, 20) and fixed by a press; the right button confirms.
    // (Tools that end with that press leave the release out.)
    auto rotated = [this](bool release = true) {
        drag(10, 10, 30, 10);
        post(WM_MOUSEMOVE, 20, 18);
        post(WM_LBUTTONDOWN, 20, 20, MK_LBUTTON);
        if (release)
            post(WM_LBUTTONUP, 20, 20);
    };
    rotated();
    post(WM_RBUTTONDOWN, 0, 0);
    POINT corners[4]{};
    double exact[8]{};
    ASSERT_EQ(516, mouGetArbitraryRect(corners, exact, 0x100290, -1, -1, 13, 11, 200));
    const LONG want[8] = {10, 10, 30, 10, 30, 20, 10, 20};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(want[2 * i], corners[i].x) << i;
        EXPECT_EQ(want[2 * i + 1], corners[i].y) << i;
    }
    EXPECT_NEAR(20.0, exact[2] - exact[0], 1e-9);
    EXPECT_NEAR(10.0, exact[5] - exact[3], 1e-9);

    // The ellipse inside it, in calibrated units with flag 0x20.
    double scale = 0.5;
    ASSERT_TRUE(kpxSetProperty(image, KPX_PROPERTY_SCALE_X, KPX_PROP_DOUBLE, &scale, sizeof scale));
    for (DWORD flags : {DWORD(0), DWORD(0x20)}) {
        rotated();
        post(WM_RBUTTONDOWN, 0, 0);
        double centre[2]{}, a = 0, b = 0, angle = 1, sx = 0, sy = 0;
        ASSERT_EQ(516, mouGetArbitraryEllipse(centre, &a, &b, &angle, &sx, &sy, flags));
        double s = flags ? 0.5 : 1.0;
        EXPECT_DOUBLE_EQ(s, sx);
        EXPECT_DOUBLE_EQ(1.0, sy);
        EXPECT_NEAR(10.0 * s, a, 1e-9);
        EXPECT_NEAR(5.0, b, 1e-9);
        EXPECT_NEAR(0.0, angle, 1e-9);
        EXPECT_NEAR(20.25 * s, centre[0], 1e-9);
        EXPECT_NEAR(15.25, centre[1], 1e-9);

        // The rectangle's doubles in the same units; its pixels stay.
        rotated();
        post(WM_RBUTTONDOWN, 0, 0);
        double scaled[8]{};
        ASSERT_EQ(516, mouGetArbitraryRect(corners, scaled, 0x82 | flags, -1, -1, 13, 11, 200));
        EXPECT_NEAR(20.0 * s, scaled[2] - scaled[0], 1e-9);
        EXPECT_NEAR(10.0, scaled[5] - scaled[3], 1e-9);
        EXPECT_EQ(30, corners[1].x);
    }
    // Without confirmation the middle button cancels.
    rotated();
    post(WM_MBUTTONDOWN, 0, 0);
    EXPECT_EQ(519, mouGetArbitraryRect(corners, nullptr, 0, -1, -1, -1, -1, -1));

    // Shapes as polygon blocks: a dragged rectangle, a rotated one ended by
    // the press that fixes its width, and a kind that is none.
    drag(5, 6, 15, 9);
    EXPECT_EQ((std::vector<LONG>{5, 6, 15, 6, 15, 9, 5, 9}), takeBlock(mouGetShape(0x400000, 0, 0, 0, 0.0, 0, 0)));
    rotated(false);
    EXPECT_EQ((std::vector<LONG>{10, 10, 30, 10, 30, 20, 10, 20}),
              takeBlock(mouGetShape(0x800000, 0, 0, 0, 0.0, 0, 0)));
    EXPECT_EQ(nullptr, mouGetShape(0x123, 0, 0, 0, 0.0, 0, 0));
    // A smooth closed curve through four vertices passes through each.
    for (POINT p : {POINT{10, 10}, POINT{30, 10}, POINT{30, 30}}) {
        post(WM_LBUTTONDOWN, p.x, p.y, MK_LBUTTON);
        post(WM_LBUTTONUP, p.x, p.y);
    }
    post(WM_LBUTTONDBLCLK, 10, 30, MK_LBUTTON);
    std::vector<LONG> curve = takeBlock(mouGetShape(0x8000000, 0, 0, 2, 0.0, 1, 0));
    ASSERT_GT(curve.size(), 8u);
    for (POINT p : {POINT{10, 10}, POINT{30, 10}, POINT{30, 30}, POINT{10, 30}}) {
        bool found = false;
        for (size_t i = 0; i + 1 < curve.size(); i += 2)
            found = found || (curve[i] == p.x && curve[i + 1] == p.y);
        EXPECT_TRUE(found) << p.x << ", " << p.y;
    }
}

TEST_F(KpxMouse, CursorMessagesScrollingAndFiguresKeptInPlaneFifteen)
{
    post(WM_MOUSEMOVE, 7, 8);
    POINT p{};
    EXPECT_EQ(WM_MOUSEMOVE, mouGetCursorPos(&p, 1));
    EXPECT_EQ(7, p.x);
    EXPECT_EQ(8, p.y);

    // At zoom 4 the view shows pixels 0..49 × 0..39: a pixel outside
    // scrolls it to the middle, one inside does not.
    ASSERT_TRUE(viewSetZoom(1, 4.0));
    POINT inside{20, 20};
    EXPECT_FALSE(mouScrollPoint(&inside, 0));
    POINT outside{60, 40};
    EXPECT_TRUE(mouScrollPoint(&outside, 0));
    EXPECT_EQ(DWORD((60 - 25) | (40 - 20) << 16), viewGetScroll(1));

    EXPECT_FALSE(dynsIsVisible());
    ASSERT_TRUE(mouDrawFullCross(30, 20, -1, 5, 2, 1));
    ASSERT_TRUE(mouDrawEllipse(30, 20, 4, 3));
    EXPECT_FALSE(mouDrawEllipse(30, 20, -1, 3));
    EXPECT_TRUE(dynsIsVisible());
    ASSERT_TRUE(dynsToOverlay(image));
    HOVRDC dc = ovrGetDC(image, 15, 0);
    EXPECT_EQ(5, ovrGetRecordPos(dc)) << "four arms of the cross and the ellipse";
    ovrReleaseDC(dc);
    ASSERT_TRUE(mouClearObjects());
    EXPECT_FALSE(dynsIsVisible());
}

TEST_F(KpxMouse, TheRubberBandIsShownOverTheViewWhileTheToolRuns)
{
    // The callback looks at the view after the tool has shown its line.
    static COLORREF underLine;
    underLine = CLR_INVALID;
    mouSetCallBack([](UINT message, int, int, WPARAM) {
        if (message == WM_LBUTTONDOWN)
            underLine = kpxtest::DisplayTest::shown(1, 2 * 20 + 1, 2 * 5 + 1);
    });
    post(WM_MOUSEMOVE, 30, 5);
    post(WM_LBUTTONDOWN, 31, 5);
    POINT end{};
    ASSERT_EQ(513, mouGetLine(10, 5, &end));
    EXPECT_EQ(ovlGetColorRef(mouGetCursorColor(0)), underLine) << "the line from (10, 5) to (30, 5)";
    EXPECT_EQ(kpxtest::grey((20 + 5 * 64) & 0xFF), shown(1, 2 * 20 + 1, 2 * 5 + 1)) << "gone after the tool";
    EXPECT_EQ(31, end.x);
}

}  // namespace
