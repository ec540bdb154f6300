// The curve control as a window: its exports, and its mouse editing driven
// by messages posted to a real control in a parent window that records the
// control's notifications.
#include <gtest/gtest.h>
#include <pixutil/curve_control.h>
#include <windows.h>

#include <utility>
#include <vector>

#include "curve_control_fixture.h"
#include "curve_points.h"
#include "curve_handler.h"

namespace {

using namespace curvetest;
using pixutil::CBmpxCurve;
using pixutil::CBmpxCurveHandler;
using pixutil::CurvePoint;

// Each test starts with one identity curve at index 0, already current, and with no notification
// recorded. The tests set points directly, then press, move and release in curve units and look at
// the points, the cursor, the table and the notifications.
class CurveControl : public CurveControlFixture {
protected:
    void SetUp() override
    {
        CurveControlFixture::SetUp();
        ASSERT_EQ(crvctlAddCurve(control, CRVCTL_IDENTITY, 0, 0, 0xFF8888, 0x88FF88, 0x8888FF), 0);
        // Returns the index that was current before, and -1 says that there was none.
        ASSERT_EQ(crvctlSetCurrentCurve(control, 0), -1);
    }

    // Looked up anew on each call, as a test may change the current curve. There must be a current
    // one, since the pointer is dereferenced unchecked.
    CBmpxCurve& curve() { return *CBmpxCurveHandler::Of(control)->Current(); }

    void setPoints(std::vector<CurvePoint> points)
    {
        ASSERT_TRUE(curve().SetPoints(points.data(), unsigned(points.size())));
        // SetPoints is followed by the computation because a press is matched against the table,
        // which would otherwise still describe the former points.
        curve().ComputeTable();
    }

    Points points() { return pointsOf(curve()); }

    // Where the cursor is, in curve units.
    std::pair<int, int> cursor()
    {
        POINT at{};
        ::GetCursorPos(&at);
        ::ScreenToClient(control, &at);
        // Undoes the fixture's mapping of curve point (x, y) to client point (x + 1, 256 - y):
        // client (101, 156) is curve point (100, 100).
        return {at.x - 1, 256 - at.y};
    }
};

TEST_F(CurveControl, ExportsOnAWindowThatIsNoCurveControlFail)
{
    // A window of another class in the same parent; each export has to notice this and return its
    // failure value.
    HWND other = ::CreateWindow("STATIC", "", WS_CHILD, 0, 0, 10, 10, parent, nullptr, nullptr, nullptr);
    int* table = nullptr;
    EXPECT_EQ(crvctlAddCurve(other, 0, 0, 0, 0, 0, 0), 0);
    EXPECT_EQ(crvctlSetCurrentCurve(other, 0), -1);
    EXPECT_EQ(crvctlGetCurrentCurve(other), -1);
    EXPECT_FALSE(crvctlGetCurve(other, -1, &table, nullptr));
    EXPECT_FALSE(crvctlResetCurve(other, 0));
    EXPECT_FALSE(crvctlSetEnableCurveLinear(other, TRUE));
    EXPECT_EQ(crvctlUseFileIO(other, nullptr, 0xA20, nullptr), 0);
    ::DestroyWindow(other);
}

TEST_F(CurveControl, CurvesAreAddedMadeCurrentAndHandedOut)
{
    EXPECT_EQ(crvctlAddCurve(control, CRVCTL_PEAK, 0xFF, 0, 0, 0, 0), 1);
    EXPECT_EQ(crvctlGetCurrentCurve(control), 0) << "adding does not make current";
    EXPECT_EQ(crvctlSetCurrentCurve(control, 2), 0) << "no curve 2";
    EXPECT_EQ(crvctlGetCurrentCurve(control), 0);
    // This call returns 0 just as the refused one above does, so only crvctlGetCurrentCurve tells
    // them apart.
    EXPECT_EQ(crvctlSetCurrentCurve(control, 1), 0) << "the previous index";
    EXPECT_EQ(crvctlGetCurrentCurve(control), 1);
    int* table = nullptr;
    unsigned count = 0;
    // Index -1 asks for the current curve. The table holds x and y in turn, so entry i has its x
    // at 2 * i and its y at 2 * i + 1.
    ASSERT_TRUE(crvctlGetCurve(control, -1, &table, &count));
    ASSERT_EQ(count, 256u);
    EXPECT_EQ(table[2 * 127], 127);
    EXPECT_EQ(table[2 * 127 + 1], 255) << "the peak, computed when made current";
    ASSERT_TRUE(crvctlGetCurve(control, 0, &table, nullptr));
    EXPECT_EQ(table[2 * 255 + 1], 255) << "the identity";
    // Both outputs may be null; the result then only tells whether the curve exists.
    EXPECT_TRUE(crvctlGetCurve(control, 1, nullptr, nullptr));
    EXPECT_FALSE(crvctlGetCurve(control, 2, &table, &count));
    EXPECT_EQ(CBmpxCurveHandler::Of(control)->Curve(1)->DrawRect().right, kSide - 2);
}

TEST_F(CurveControl, ResetNotifiesAndLinearTakesEffectAtTheNextComputation)
{
    setPoints({{0, 0}, {100, 200}, {255, 0}});
    ASSERT_TRUE(crvctlSetEnableCurveLinear(control, TRUE));
    // A straight line from (0, 0) to (100, 200) would pass through y 100 at x 50.
    EXPECT_NE(curve().Table()[50].y, 100) << "the spline stays until recomputed";
    ASSERT_TRUE(crvctlResetCurve(control, CRVCTL_DEFAULT_TYPE));
    EXPECT_EQ(points(), (Points{{0, 0}, {255, 255}}));
    // The control's id is in the low word and the code 100 in the high word, with the control's
    // window as the second value.
    EXPECT_EQ(notifications, (std::vector<std::pair<WPARAM, LPARAM>>{{MAKEWPARAM(kId, 100), LPARAM(control)}}));
    ASSERT_TRUE(crvctlResetCurve(control, CRVCTL_VALLEY));
    int* table = nullptr;
    ASSERT_TRUE(crvctlGetCurve(control, -1, &table, nullptr));
    // 255 * 63 / 127 is about 126.496, and the tolerance accepts it rounded either way, to 126 or
    // 127.
    EXPECT_NEAR(table[2 * 64 + 1], 126.5, 0.5) << "straight from (0, 255) to (127, 0)";
}

TEST_F(CurveControl, ACurveThatIsNotCurrentIgnoresTheMouse)
{
    // The control from SetUp already has a current curve, so a new one is made where the curve is
    // added but not selected.
    DestroyControl();
    CreateControl();
    ASSERT_EQ(crvctlAddCurve(control, CRVCTL_IDENTITY, 0, 0, 0, 0, 0), 0);
    const UINT beeps = winBeepCount();
    // On a current curve these would insert and drag a point, and the shift click on the end point
    // would beep.
    press(50, 50);
    release(60, 80);
    press(0, 0, MK_SHIFT);
    EXPECT_TRUE(notifications.empty());
    EXPECT_EQ(winBeepCount(), beeps);
    const CBmpxCurve* added = CBmpxCurveHandler::Of(control)->Curve(0);
    EXPECT_EQ(added->PointCount(), 2u);
    EXPECT_FALSE(added->Dragging());
}

TEST_F(CurveControl, ShiftClickOnAnEndPointOrFarFromInnerPointsBeepsAndChangesNothing)
{
    setPoints({{0, 0}, {100, 150}, {255, 255}});
    const auto before = points();
    // End points are refused even when hit exactly. The other three lie 25, 25 and 18 squared
    // units from the inner point, which is too far, while the 8 of the next test is near enough.
    for (POINT at : {POINT{0, 0}, POINT{255, 255}, POINT{105, 150}, POINT{100, 145}, POINT{103, 153}}) {
        const UINT beeps = winBeepCount();
        press(at.x, at.y, MK_SHIFT);
        release(at.x, at.y);
        // One beep for the press; the release adds none.
        EXPECT_EQ(winBeepCount(), beeps + 1) << at.x << "," << at.y;
        EXPECT_EQ(points(), before);
    }
    EXPECT_TRUE(notifications.empty());
}

TEST_F(CurveControl, ShiftClickNearAnInnerPointDeletesIt)
{
    setPoints({{0, 0}, {100, 150}, {200, 60}, {255, 255}});
    const UINT beeps = winBeepCount();
    press(202, 58, MK_SHIFT);  // 8 squared units away
    EXPECT_EQ(points(), (Points{{0, 0}, {100, 150}, {255, 255}}));
    EXPECT_EQ(cursor(), std::make_pair(200, 60)) << "the cursor on the deleted point";
    EXPECT_EQ(notifications.size(), 1u);
    EXPECT_EQ(winBeepCount(), beeps);
    // A separate curve with the remaining points supplies the expected table, so a table left from
    // before the deletion would show.
    CBmpxCurve expected;
    const CurvePoint left[] = {{0, 0}, {100, 150}, {255, 255}};
    expected.SetPoints(left, 3);
    expected.ComputeTable();
    ASSERT_EQ(curve().TableCount(), expected.TableCount());
    for (unsigned i = 0; i < expected.TableCount(); ++i)
        EXPECT_EQ(curve().Table()[i].y, expected.Table()[i].y) << "recomputed, at " << i;
}

TEST_F(CurveControl, APressSelectsThePointWithinFourUnitsAndDragsIt)
{
    setPoints({{0, 0}, {100, 100}, {255, 255}});
    press(102, 103);  // the table's nearest entry is (102, 102): point 1 is within 4
    EXPECT_EQ(curve().Selected(), 1);
    EXPECT_EQ(cursor(), std::make_pair(100, 100)) << "the cursor moved onto the point";
    RECT confined{}, window{};
    ::GetClipCursor(&confined);
    ::GetWindowRect(control, &window);
    EXPECT_TRUE(::EqualRect(&confined, &window)) << "the cursor is kept in the control";
    move(120, 180);
    EXPECT_EQ(points()[1], std::make_pair(120, 180));
    EXPECT_TRUE(notifications.empty()) << "nothing before the release or the pause";
    // The release also moves the point, to where the button is let go, before the drag ends.
    release(130, 170);
    EXPECT_EQ(points(), (Points{{0, 0}, {130, 170}, {255, 255}}));
    EXPECT_EQ(curve().Selected(), -1);
    EXPECT_FALSE(curve().Dragging());
    EXPECT_EQ(curve().Table()[130].y, 170);
    EXPECT_EQ(notifications, (std::vector<std::pair<WPARAM, LPARAM>>{{MAKEWPARAM(kId, 100), LPARAM(control)}}));
    ::GetClipCursor(&confined);
    EXPECT_FALSE(::EqualRect(&confined, &window)) << "the cursor is free again";
}

TEST_F(CurveControl, DraggingWithinFourUnitsOfANeighbourLeavesThePoint)
{
    setPoints({{0, 0}, {100, 100}, {200, 200}, {255, 255}});
    press(100, 100);
    // The moves are made in one drag and build on each other: a refused move leaves the point at
    // its last accepted place, which is why the final one expects (196, 60). The distance of
    // exactly 4 is still allowed.
    const struct {
        int x, y;
        std::pair<int, int> point;
    } moves[] = {
        {3, 50, {100, 100}},     // x < 0 + 4
        {197, 150, {100, 100}},  // x > 200 - 4
        {4, 50, {4, 50}},        // just far enough from the left one
        {196, 60, {196, 60}},    // and from the right one
        {199, 10, {196, 60}},
    };
    for (const auto& m : moves) {
        move(m.x, m.y);
        EXPECT_EQ(points()[1], m.point) << m.x;
        EXPECT_EQ(cursor(), m.point) << "the cursor is on the point, " << m.x;
    }
    // The position is clamped first, to (255, 0), and then checked against the neighbour at 200.
    release(300, -20);
    EXPECT_EQ(points()[1], std::make_pair(196, 60)) << "clamped to 255 it is too near the right one";
    press(254, 254);
    EXPECT_EQ(curve().Selected(), 3);
    release(300, -20);
    // The last point has only a left neighbour to keep away from, so x 255 is accepted here.
    EXPECT_EQ(points()[3], std::make_pair(255, 0)) << "the end point follows the clamped position";
}

TEST_F(CurveControl, LeftOfTheFirstPointSelectsItAndRightOfTheLastTheLast)
{
    setPoints({{50, 60}, {128, 128}, {200, 190}});
    // The rule of four units does not apply outside the curve's x range: (10, 10) is far from (50,
    // 60) and still takes hold of it.
    press(10, 10);
    EXPECT_EQ(curve().Selected(), 0);
    release(20, 30);
    press(250, 240);
    EXPECT_EQ(curve().Selected(), 2);
    release(240, 200);
    EXPECT_EQ(points(), (Points{{20, 30}, {128, 128}, {240, 200}}));
    // The table covers only the x range of the points, both ends included: 240 - 20 + 1 = 221.
    EXPECT_EQ(curve().TableCount(), 221u);
    EXPECT_EQ(notifications.size(), 2u);
}

TEST_F(CurveControl, APressOnTheCurveAwayFromItsPointsInsertsOne)
{
    // (59, 59) is 2 squared units away, while (60, 60) and (58, 58) are 4 away. No point lies near
    // that entry, so a new one is inserted there and is dragged at once.
    press(60, 58);  // snaps to the table's (59, 59)
    EXPECT_EQ(points(), (Points{{0, 0}, {59, 59}, {255, 255}}));
    EXPECT_EQ(curve().Selected(), 1);
    EXPECT_EQ(cursor(), std::make_pair(59, 59));
    release(59, 120);
    press(180, 180);
    // Wherever on the bent curve the press put the new point, the release sets it to (180, 100).
    release(180, 100);
    EXPECT_EQ(points(), (Points{{0, 0}, {59, 120}, {180, 100}, {255, 255}}));
    int* table = nullptr;
    unsigned count = 0;
    ASSERT_TRUE(crvctlGetCurve(control, -1, &table, &count));
    // The first point is at x 0, so the entry number equals x, and the curve passes through its
    // points.
    EXPECT_EQ(table[2 * 59 + 1], 120);
    EXPECT_EQ(table[2 * 180 + 1], 100);
}

TEST_F(CurveControl, APausedDragIsToldWhenItsTimerRuns)
{
    press(100, 100);
    move(110, 150);
    // No release has been posted, so the notification that ends this wait comes from the timer.
    // Without one the loop would go on waiting.
    waitForNotification();
    EXPECT_EQ(notifications, (std::vector<std::pair<WPARAM, LPARAM>>{{MAKEWPARAM(kId, 100), LPARAM(control)}}));
    EXPECT_TRUE(curve().Dragging()) << "the drag goes on";
    release(110, 150);
    // The release tells the parent once more, although the pause has already been told.
    EXPECT_EQ(notifications.size(), 2u);
    // The timer went with the release: a timer message the control still
    // gets is told, and nothing else comes.
    ::SendMessage(control, WM_TIMER, reinterpret_cast<WPARAM>(&curve()), 0);
    // SendMessage returns only after the control has handled the message, so the count can be
    // checked without running the message loop.
    EXPECT_EQ(notifications.size(), 3u);
}

}  // namespace
