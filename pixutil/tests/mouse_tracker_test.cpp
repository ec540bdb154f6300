// The measurement's mouse tracker driven as an operator drives it: mouse
// messages posted to the engine's view before each input call, every
// primitive clicked point by point and dragged in one go, input interrupted
// and continued, degenerate shapes refused with a beep; the bound image's
// protection, deletion and resizing, unit texts, mark colours and the
// saved flags word (read back with crudini).
#include <kpx/buffers.h>
#include <kpx/monitors.h>
#include <kpx/mouse.h>
#include <kpx/overlays.h>
#include <orvtest/engine_view.h>
#include <orvtest/message_boxes.h>
#include <orvtest/orvtest.h>
#include <win/global_ptr.h>
#include <windows.h>
#include <zylbase/image_properties.h>
#include <zylbase/operation_checks.h>
#include <zylutil/profile.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine_monitor.h"
#include "image_fixtures.h"
#include "mouse_tracker.h"

// A namespace of its own: the tests are compiled together in one unit.
namespace mouse_tracker_test {

constexpr int kWidth = 64, kHeight = 48;

struct Recorder : CMouseTrackerListener {
    std::vector<VEC4> points;
    int32_t ShowPositionStatus(const double point[4]) override
    {
        points.push_back(VEC4{point[0], point[1], point[2], point[3]});
        return 1;
    }
};

VEC4 at(double x, double y) { return VEC4{x, y, 0.0, 1.0}; }

void expectNear(const VEC4& actual, const VEC4& expected, const char* what, double tolerance = 1e-9)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
}

class MouseTracker : public pixtest::Buffers {
protected:
    void SetUp() override
    {
        image = pixtest::makeImage(kWidth, kHeight, 1, KPX_TYPE_MONO, [](int x, int y) { return (x + y) & 0xFF; });
        ASSERT_TRUE(monSetGrid(1, 1, 1));
        view = orvtest::showInEngineView(image);
        ASSERT_TRUE(view);
        tracker = std::make_unique<CMouseTrackerFB>();
        // User coordinates are the pixel positions: y down, no calibration.
        ASSERT_EQ(tracker->SetImage(image, BMPX_TRACKER_Y_DOWN), 1);
        tracker->SetListener(&listener);
    }
    void TearDown() override
    {
        tracker.reset();
        pixtest::closeEngineMonitor();
        pixtest::Buffers::TearDown();
    }

    // A press and release of a button over a pixel, as a hand gives it.
    void click(int x, int y, UINT press = WM_LBUTTONDOWN) const
    {
        const WPARAM held = press == WM_LBUTTONDOWN ? MK_LBUTTON : press == WM_RBUTTONDOWN ? MK_RBUTTON : MK_MBUTTON;
        PostMessage(view, press, held, MAKELPARAM(x, y));
        PostMessage(view, press + 1, 0, MAKELPARAM(x, y));
    }
    void rightClick() const { click(0, 0, WM_RBUTTONDOWN); }
    void middleClick() const { click(0, 0, WM_MBUTTONDOWN); }
    // The left button held from one pixel to another.
    void drag(int x1, int y1, int x2, int y2) const
    {
        PostMessage(view, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x1, y1));
        PostMessage(view, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x2, y2));
        PostMessage(view, WM_LBUTTONUP, 0, MAKELPARAM(x2, y2));
    }
    void move(int x, int y) const { PostMessage(view, WM_MOUSEMOVE, 0, MAKELPARAM(x, y)); }
    // A rotated rectangle: its first side dragged, its width fixed by a
    // press at a pixel, confirmed with the right button.
    void rotated(int x1, int y1, int x2, int y2, int widthX, int widthY) const
    {
        drag(x1, y1, x2, y2);
        move(widthX, widthY);
        click(widthX, widthY);
        rightClick();
    }
    // The circle over a side dragged from (10, 20) to (30, 20).
    int dragCircle(VEC4 points[3], VEC4* centre, double* radius) const
    {
        drag(10, 20, 30, 20);
        rightClick();
        return tracker->GetCircle(points, centre, radius, 1);
    }

    WORD image = KPX_NO_BUFFER;
    HWND view = nullptr;
    std::unique_ptr<CMouseTrackerFB> tracker;
    Recorder listener;
};

TEST_F(MouseTracker, ClickedPrimitivesGiveTheirPointsAndGeometry)
{
    // Segment from (10, 10) to (30, 20).
    for (auto [x, y] : {std::pair{10, 10}, {30, 20}})
        click(x, y);
    VEC4 p0{}, p1{}, middle{};
    EXPECT_EQ(tracker->GetSegment(&p0, &p1, &middle, 0), BMPX_INPUT_COMPLETE);
    expectNear(p0, at(10, 10), "segment start");
    expectNear(p1, at(30, 20), "segment end");
    expectNear(middle, at(20, 15), "segment centre");

    // The circle through three points round (20, 20) with radius 10.
    for (auto [x, y] : {std::pair{10, 20}, {30, 20}, {20, 10}})
        click(x, y);
    VEC4 circle[3]{}, centre{};
    double radius = 0.0;
    EXPECT_EQ(tracker->GetCircle(circle, &centre, &radius, 0), BMPX_INPUT_COMPLETE);
    expectNear(circle[2], at(20, 10), "third circle point");
    expectNear(centre, at(20, 20), "circle centre", 1e-6);
    EXPECT_NEAR(radius, 10.0, 1e-6);

    // Two diagonals crossing at (10, 10), halfway along both.
    for (auto [x, y] : {std::pair{0, 0}, {20, 20}, {0, 20}, {20, 0}})
        click(x, y);
    VEC4 a[2]{}, b[2]{}, crossing{};
    double t[2] = {-1, -1};
    EXPECT_EQ(tracker->GetIntersection(a, b, &crossing, t, 0), BMPX_INPUT_COMPLETE);
    expectNear(crossing, at(10, 10), "intersection", 1e-9);
    EXPECT_NEAR(t[0], 0.5, 1e-9);
    EXPECT_NEAR(t[1], 0.5, 1e-9);

    // A right angle at (10, 10): each arm's end follows the mouse from its
    // start.
    for (auto [x, y] : {std::pair{10, 10}, {30, 10}, {10, 10}, {10, 30}})
        click(x, y);
    VEC4 vertex{};
    EXPECT_EQ(tracker->GetAngle(a, b, &vertex, t, 0), BMPX_INPUT_COMPLETE);
    expectNear(a[1], at(30, 10), "first arm's end");
    expectNear(b[1], at(10, 30), "second arm's end");
    expectNear(vertex, at(10, 10), "vertex");

    // A rectangle by five points: two on the first side, one on each other.
    for (auto [x, y] : {std::pair{10, 10}, {20, 10}, {22, 13}, {15, 18}, {10, 14}})
        click(x, y);
    VEC4 marks[5]{}, corners[4]{};
    EXPECT_EQ(tracker->GetRectangle(marks, corners, &centre, 0), BMPX_INPUT_COMPLETE);
    const VEC4 expectedCorners[4] = {at(22, 10), at(22, 18), at(10, 18), at(10, 10)};
    for (int i = 0; i < 4; ++i)
        expectNear(corners[i], expectedCorners[i], "rectangle corner");
    expectNear(centre, at(16, 14), "rectangle centre");

    // Six points of the ellipse round (32, 24) with semi-axes 20 and 10.
    for (auto [x, y] : {std::pair{52, 24}, {12, 24}, {32, 34}, {32, 14}, {44, 32}, {20, 16}})
        click(x, y);
    VEC4 six[6]{};
    double semiA = 0, semiB = 0, turn = 0;
    EXPECT_EQ(tracker->GetEllipse(six, &centre, &semiA, &semiB, &turn, 0), BMPX_INPUT_COMPLETE);
    expectNear(centre, at(32, 24), "ellipse centre", 1e-6);
    EXPECT_NEAR(std::max(semiA, semiB), 20.0, 1e-6);
    EXPECT_NEAR(std::min(semiA, semiB), 10.0, 1e-6);

    // A polar pair: the origin clicked, the point following the mouse.
    for (auto [x, y] : {std::pair{10, 10}, {13, 14}})
        click(x, y);
    VEC4 origin{}, point{}, reference{};
    EXPECT_EQ(tracker->GetPolar(&origin, &point, &reference, 0), BMPX_INPUT_COMPLETE);
    expectNear(point, at(13, 14), "polar point");
    expectNear(reference, at(15, 10), "reference on the x axis at the point's distance");

    EXPECT_EQ(tracker->GetInputState(), 0) << "nothing left under way";
    EXPECT_EQ(listener.points.size(), 2u + 3 + 4 + 4 + 5 + 6 + 2) << "every clicked point told";
    expectNear(listener.points.back(), at(13, 14), "last point told");
}

TEST_F(MouseTracker, AClickWithoutAMoveBeforeItIsThePoint)
{
    // A mouse move before the press (the hand's usual way) and a bare press.
    move(5, 6);
    PostMessage(view, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(7, 8));
    PostMessage(view, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(9, 10));
    VEC4 point{};
    EXPECT_EQ(tracker->GetPoint(&point), BMPX_INPUT_COMPLETE);
    expectNear(point, at(7, 8), "after a move");
    EXPECT_EQ(tracker->GetPoint(&point), BMPX_INPUT_COMPLETE);
    expectNear(point, at(9, 10), "a bare press");
    rightClick();
    EXPECT_EQ(tracker->GetPoint(&point), BMPX_INPUT_ENDED);
}

TEST_F(MouseTracker, RefusedPointsLeaveTheInputToBeContinued)
{
    // The second circle point is refused: the next call asks for the rest.
    click(10, 20);
    middleClick();
    VEC4 circle[3]{}, centre{};
    double radius = 0;
    EXPECT_EQ(tracker->GetCircle(circle, &centre, &radius, 0), BMPX_INPUT_CANCELLED);
    EXPECT_EQ(tracker->GetInputState(), 1);
    click(30, 20);
    rightClick();
    EXPECT_EQ(tracker->GetCircle(circle, &centre, &radius, 0), BMPX_INPUT_ENDED);
    EXPECT_EQ(tracker->GetInputState(), 2);
    click(20, 30);
    EXPECT_EQ(tracker->GetCircle(circle, &centre, &radius, 0), BMPX_INPUT_COMPLETE);
    expectNear(centre, at(20, 20), "centre from points of three calls", 1e-6);
    EXPECT_EQ(tracker->GetInputState(), 0);

    // A dragged intersection whose second line is abandoned starts anew.
    drag(0, 0, 20, 20);
    middleClick();
    VEC4 a[2]{}, b[2]{}, crossing{};
    double t[2]{};
    EXPECT_EQ(tracker->GetIntersection(a, b, &crossing, t, 1), BMPX_INPUT_CANCELLED);
    EXPECT_EQ(tracker->GetInputState(), 0);
    drag(0, 0, 20, 20);
    rightClick();
    EXPECT_EQ(tracker->GetIntersection(a, b, &crossing, t, 1), BMPX_INPUT_ENDED);
    drag(0, 0, 20, 20);
    drag(0, 20, 20, 0);
    EXPECT_EQ(tracker->GetIntersection(a, b, &crossing, t, 1), BMPX_INPUT_COMPLETE);
    expectNear(crossing, at(10, 10), "dragged intersection");

    // The angle's first arm is in; the rest comes in the next call.
    click(10, 10);
    click(30, 10);
    rightClick();
    VEC4 vertex{};
    EXPECT_EQ(tracker->GetAngle(a, b, &vertex, t, 0), BMPX_INPUT_ENDED);
    EXPECT_EQ(tracker->GetInputState(), 2);
    click(20, 0);
    click(20, 30);
    EXPECT_EQ(tracker->GetAngle(a, b, &vertex, t, 0), BMPX_INPUT_COMPLETE);
    expectNear(vertex, at(20, 10), "vertex of arms from two calls");
}

TEST_F(MouseTracker, TheInputLayerShowsWhatIsEnteredSoFar)
{
    // The figures recorded in a plane of the image's overlay.
    const auto records = [this](int plane) {
        HOVRDC context = ovrGetDC(image, plane, 0);
        const int n = ovrGetRecordPos(context);
        ovrReleaseDC(context);
        return n;
    };
    constexpr int kInputPlane = 10, kScratchPlane = 15;
    click(10, 20);
    click(30, 20);
    middleClick();
    VEC4 circle[3]{}, centre{};
    ASSERT_EQ(tracker->GetCircle(circle, &centre, nullptr, 0), BMPX_INPUT_CANCELLED);
    EXPECT_EQ(records(kInputPlane), 2) << "a marker at each point entered";
    click(20, 10);
    ASSERT_EQ(tracker->GetCircle(circle, &centre, nullptr, 0), BMPX_INPUT_COMPLETE);
    EXPECT_EQ(records(kInputPlane), 3 + 1 + 1) << "three markers, the circle and its centre";

    HOVRDC scratch = ovrGetDC(image, kScratchPlane, 0);
    ovrMarker(scratch, 1, 1, 0x105, 3, 1);
    ovrReleaseDC(scratch);
    ASSERT_EQ(records(kScratchPlane), 1);
    EXPECT_EQ(tracker->Reset(), 1);
    EXPECT_EQ(records(kInputPlane), 0);
    EXPECT_EQ(records(kScratchPlane), 0);
}

TEST_F(MouseTracker, AContinuedRectangleTellsItsEarlierPointsAgain)
{
    for (auto [x, y] : {std::pair{10, 10}, {20, 10}})
        click(x, y);
    rightClick();
    VEC4 marks[5]{}, corners[4]{}, centre{};
    EXPECT_EQ(tracker->GetRectangle(marks, corners, &centre, 0), BMPX_INPUT_ENDED);
    EXPECT_EQ(listener.points.size(), 2u);
    for (auto [x, y] : {std::pair{22, 13}, {15, 18}, {10, 14}})
        click(x, y);
    EXPECT_EQ(tracker->GetRectangle(marks, corners, &centre, 0), BMPX_INPUT_COMPLETE);
    ASSERT_EQ(listener.points.size(), 2u + 5);
    expectNear(listener.points[2], at(10, 10), "the first point told again");
    expectNear(listener.points[6], at(10, 14), "the last point");
    expectNear(centre, at(16, 14), "rectangle centre");
}

TEST_F(MouseTracker, DegenerateShapesAreDroppedWithABeep)
{
    const UINT beeps = winBeepCount();
    // Three points on one line have no circle.
    for (auto [x, y] : {std::pair{10, 10}, {20, 10}, {30, 10}})
        click(x, y);
    VEC4 circle[3]{}, centre{};
    EXPECT_EQ(tracker->GetCircle(circle, &centre, nullptr, 0), BMPX_INPUT_CANCELLED);
    EXPECT_EQ(tracker->GetInputState(), 0) << "the next call starts anew";

    // Parallel lines have no intersection.
    for (auto [x, y] : {std::pair{0, 0}, {20, 0}, {0, 10}, {20, 10}})
        click(x, y);
    VEC4 a[2]{}, b[2]{}, crossing{};
    double t[2]{};
    EXPECT_EQ(tracker->GetIntersection(a, b, &crossing, t, 0), BMPX_INPUT_CANCELLED);

    // A rectangle whose third point lies on its first side.
    for (auto [x, y] : {std::pair{10, 10}, {20, 10}, {30, 10}, {15, 18}, {10, 14}})
        click(x, y);
    VEC4 marks[5]{}, corners[4]{};
    EXPECT_EQ(tracker->GetRectangle(marks, corners, &centre, 0), BMPX_INPUT_CANCELLED);
    EXPECT_EQ(winBeepCount() - beeps, 3u);
}

TEST_F(MouseTracker, DraggedPrimitivesComeFromOneTool)
{
    drag(10, 10, 30, 20);
    VEC4 p0{}, p1{}, middle{};
    EXPECT_EQ(tracker->GetSegment(&p0, &p1, &middle, 1), BMPX_INPUT_COMPLETE);
    expectNear(middle, at(20, 15), "dragged segment's centre");

    // A circle over a dragged side of 20 pixels, confirmed with the right
    // button: three points at the radius from its centre.
    VEC4 circle[3]{}, centre{};
    double radius = 0;
    EXPECT_EQ(dragCircle(circle, &centre, &radius), BMPX_INPUT_COMPLETE);
    EXPECT_NEAR(radius, 10.0, 1e-9);
    EXPECT_NEAR(centre.x, 20.0, 1e-9);
    for (const VEC4& p : circle)
        EXPECT_NEAR(std::hypot(p.x - centre.x, p.y - centre.y), 10.0, 1e-9);

    // The angle tool: the first arm dragged from the vertex, the second
    // ended by a press.
    drag(10, 10, 30, 10);
    click(10, 30);
    VEC4 a[2]{}, b[2]{}, vertex{};
    double t[2] = {1, 1};
    EXPECT_EQ(tracker->GetAngle(a, b, &vertex, t, 1), BMPX_INPUT_COMPLETE);
    expectNear(a[0], at(10, 10), "arms start at the vertex");
    expectNear(b[0], at(10, 10), "arms start at the vertex");
    expectNear(a[1], at(30, 10), "first arm");
    expectNear(b[1], at(10, 30), "second arm");
    EXPECT_EQ(t[0], 0.0);
    EXPECT_EQ(t[1], 0.0);

    // A rotated rectangle: first side dragged, width fixed by a press,
    // confirmed with the right button.
    rotated(10, 10, 30, 10, 30, 20);
    VEC4 marks[5]{}, corners[4]{};
    EXPECT_EQ(tracker->GetRectangle(marks, corners, &centre, 1), BMPX_INPUT_COMPLETE);
    expectNear(centre, at(20, 15), "rectangle centre");

    // The ellipse in such a rectangle: semi-axes half its sides.
    rotated(12, 24, 52, 24, 52, 34);
    VEC4 six[6]{};
    double semiA = 0, semiB = 0, turn = 0;
    EXPECT_EQ(tracker->GetEllipse(six, &centre, &semiA, &semiB, &turn, 1), BMPX_INPUT_COMPLETE);
    EXPECT_NEAR(semiA, 20.0, 1e-9);
    EXPECT_NEAR(semiB, 5.0, 1e-9);
    for (const VEC4& p : six) {
        const double u = (p.x - centre.x) / semiA, v = (p.y - centre.y) / semiB;
        EXPECT_NEAR(u * u + v * v, 1.0, 1e-9) << "a point on the ellipse";
    }

    drag(10, 10, 13, 14);
    VEC4 origin{}, point{}, reference{};
    EXPECT_EQ(tracker->GetPolar(&origin, &point, &reference, 1), BMPX_INPUT_COMPLETE);
    expectNear(reference, at(15, 10), "polar reference");

    // A polyline of three vertices ended with the right button.
    for (auto [x, y] : {std::pair{5, 5}, {25, 5}, {25, 25}})
        click(x, y);
    rightClick();
    VEC4* outline = nullptr;
    unsigned count = 0;
    EXPECT_EQ(tracker->GetPolygon(&outline, &count, 1, 0, 1), BMPX_INPUT_COMPLETE);
    ASSERT_EQ(count, 3u);
    expectNear(outline[2], at(25, 25), "third vertex");
    GlobalFreePtr(outline);
    EXPECT_TRUE(listener.points.empty()) << "drag tools tell no single points";
}

TEST_F(MouseTracker, AnEditedFrameComesBackInUserUnits)
{
    ASSERT_TRUE(imgSetScaleX(image, 0.5));
    ASSERT_TRUE(imgSetScaleY(image, 0.25));
    ASSERT_EQ(tracker->SetImage(image, BMPX_TRACKER_CALIBRATED | BMPX_TRACKER_Y_DOWN), 1);
    VEC4 corners[4] = {at(1, 1), at(2, 1), at(2, 2), at(1, 2)}, centre{};
    middleClick();
    EXPECT_EQ(tracker->EditFrame(&centre, corners, FALSE), BMPX_INPUT_CANCELLED);
    expectNear(corners[1], at(2, 1), "a cancelled edit keeps the frame");

    rotated(10, 10, 30, 10, 30, 20);
    EXPECT_EQ(tracker->EditFrame(&centre, corners, TRUE), BMPX_INPUT_COMPLETE);
    const VEC4 expected[4] = {at(5, 2.5), at(15, 2.5), at(15, 5), at(5, 5)};
    for (int i = 0; i < 4; ++i)
        expectNear(corners[i], expected[i], "corner in calibrated units");
    expectNear(centre, at(10, 3.75), "centre between corners 0 and 2");
    EXPECT_EQ(tracker->GetInputState(), 0);
}

TEST_F(MouseTracker, AClickedOutlineClosesOnTheSecondRightButton)
{
    for (auto [x, y] : {std::pair{5, 5}, {25, 5}, {25, 25}})
        click(x, y);
    rightClick();
    VEC4* outline = nullptr;
    unsigned count = 0;
    EXPECT_EQ(tracker->GetPolygon(&outline, &count, 1, 0, 0), BMPX_INPUT_ENDED);
    EXPECT_EQ(count, 3u);
    rightClick();
    EXPECT_EQ(tracker->GetPolygon(&outline, &count, 1, 0, 0), BMPX_INPUT_COMPLETE);
    ASSERT_EQ(count, 4u);
    expectNear(outline[3], outline[0], "closed where it began");
    GlobalFreePtr(outline);
}

TEST_F(MouseTracker, CalibratedYUpCoordinatesFollowTheImage)
{
    ASSERT_TRUE(imgSetScaleX(image, 0.5));
    ASSERT_TRUE(imgSetScaleY(image, 0.25));
    ASSERT_EQ(tracker->SetImage(image, BMPX_TRACKER_CALIBRATED), 1);
    for (auto [x, y] : {std::pair{10, 7}, {30, 47}})
        click(x, y);
    VEC4 p0{}, p1{}, middle{};
    EXPECT_EQ(tracker->GetSegment(&p0, &p1, &middle, 0), BMPX_INPUT_COMPLETE);
    expectNear(p0, at(5, 10), "pixel (10, 7) of 48 rows in base units");
    expectNear(p1, at(15, 0), "the bottom row is y 0");

    // The calibrated tools give the same circle in base units.
    VEC4 circle[3]{}, centre{};
    double radius = 0;
    EXPECT_EQ(dragCircle(circle, &centre, &radius), BMPX_INPUT_COMPLETE);
    EXPECT_NEAR(radius, 5.0, 1e-9) << "20 pixels of 0.5 across";
    EXPECT_NEAR(centre.x, 10.0, 1e-9);
}

TEST_F(MouseTracker, ProtectionIsTakenAndGivenBack)
{
    EXPECT_TRUE(imgGetProtection(image)) << "protected while measured";
    EXPECT_EQ(tracker->SetImage(image, DWORD(-1)), 1) << "bound again without a question";
    tracker.reset();
    EXPECT_FALSE(imgGetProtection(image)) << "given back by the tracker that took it";

    // An image protected by somebody else: the operator is asked, and it
    // stays protected.
    orvtest::MessageBoxScript boxes;
    boxes.answers = {IDNO, IDYES};
    ASSERT_TRUE(imgSetProtection(image, TRUE));
    tracker = std::make_unique<CMouseTrackerFB>();
    EXPECT_EQ(tracker->SetImage(image, DWORD(-1)), 0);
    EXPECT_EQ(tracker->SetImage(image, DWORD(-1)), 1);
    ASSERT_EQ(boxes.boxes.size(), 2u);
    EXPECT_EQ(boxes.boxes[0], "This function modifies the overlay of the protected image. Continue?");
    tracker.reset();
    EXPECT_TRUE(imgGetProtection(image));
    imgSetProtection(image, FALSE);

    // Moving to another image gives back the protection of the first.
    const WORD other = pixtest::makeImage(8, 8, 1, KPX_TYPE_MONO, [](int, int) { return 0; });
    tracker = std::make_unique<CMouseTrackerFB>();
    ASSERT_EQ(tracker->SetImage(image, DWORD(-1)), 1);
    ASSERT_EQ(tracker->SetImage(other, DWORD(-1)), 1);
    EXPECT_FALSE(imgGetProtection(image));
    EXPECT_TRUE(imgGetProtection(other));
    tracker.reset();
    EXPECT_FALSE(imgGetProtection(other));
}

TEST_F(MouseTracker, CheckImageStopsForADeletedOrResizedImage)
{
    orvtest::MessageBoxScript boxes;
    boxes.answerWhenEmpty = IDOK;
    EXPECT_EQ(tracker->CheckImage(TRUE), 1);
    ASSERT_TRUE(imgSetScaleX(image, 2.0));
    EXPECT_EQ(tracker->CheckImage(FALSE), 0) << "a new calibration";
    EXPECT_TRUE(boxes.boxes.empty()) << "no message without warn";
    EXPECT_EQ(tracker->CheckImage(TRUE), 0);
    imgSetProtection(image, FALSE);
    imgFree(image);
    EXPECT_EQ(tracker->CheckImage(TRUE), 0);
    EXPECT_EQ(boxes.boxes,
        (std::vector<std::string>{
            "The image to be measured has changed its dimension. The measurement will be stopped.",
            "The image to be measured has been deleted. The measurement will be stopped."}));
}

TEST_F(MouseTracker, UnitTextsAndNames)
{
    tracker->SetCalibrated(FALSE);
    EXPECT_STREQ(tracker->GetUnitText(0), "Pixel");
    CMouseTrackerFB unbound;
    EXPECT_STREQ(unbound.GetUnitText(0), "");
    EXPECT_STREQ(unbound.GetImageName(), "");
}

TEST_F(MouseTracker, MarkColoursCycleOrStayWithTheOption)
{
    // A new tracker has made one step: from the first colour to the next.
    EXPECT_EQ(tracker->GetMarkColour(), 0x8000000Au);
    std::vector<DWORD> seen;
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(tracker->NextMarkColour(), 1);
        seen.push_back(tracker->GetMarkColour());
    }
    EXPECT_EQ(seen, (std::vector<DWORD>{0x8000000B, 0x8000000C, 0x8000000D, 0x8000000E, 0x80000009, 0x8000000A}));

    const LONG cycle = optObjectGetSet(203, TRUE, 0);
    const LONG single = optObjectGetSet(200, TRUE, 4);
    EXPECT_EQ(tracker->NextMarkColour(), 0);
    EXPECT_EQ(tracker->GetMarkColour(), 0x80000004u);
    optObjectGetSet(203, TRUE, cycle);
    optObjectGetSet(200, TRUE, single);
    EXPECT_EQ(tracker->NextMarkColour(), 0) << "a colour outside the cycle stays";
    EXPECT_EQ(tracker->GetMarkColour(), 0x80000004u);
}

TEST_F(MouseTracker, TheFlagsWordIsSavedAndTheCalibrationAlwaysStartsOn)
{
    tracker->SetCalibrated(FALSE);
    tracker->SetYAxisDown(TRUE);
    tracker.reset();
    const std::string profile = (orvtest::homeDir() / "orvantix.ini").string();
    const auto read = orvtest::runTool("crudini", {"--get", profile, "GeometricMeasurements", "MouseTrackerFB"});
    EXPECT_EQ(read.out, "1\n") << read.err;

    CMouseTrackerFB again;
    EXPECT_EQ(again.GetFlags(), BMPX_TRACKER_Y_DOWN | BMPX_TRACKER_CALIBRATED);
    // An unreadable value leaves the flags of a new tracker: y up, calibrated.
    ASSERT_TRUE(appWriteProfileString("GeometricMeasurements", "MouseTrackerFB", "many", 1));
    CMouseTrackerFB fresh;
    EXPECT_EQ(fresh.GetFlags(), BMPX_TRACKER_CALIBRATED);
}

TEST(MouseTrackerModes, PointModeIndex)
{
    const std::pair<int, int> cases[] = {{1, 1}, {2, 2}, {4, 3}, {16, 4}, {32, 5}, {64, 6}, {8, 0}, {0, 0}, {128, 0}};
    for (auto [mode, index] : cases)
        EXPECT_EQ(CMouseTracker::PointModeIndex(mode), index) << mode;
}

}  // namespace mouse_tracker_test
