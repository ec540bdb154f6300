// Coordinate systems: the stack of saved systems, the conversions between
// pixel positions and user coordinates, and the tracker's coordinate state.
#include <gtest/gtest.h>
#include <pixutil/geometry.h>
#include <zylbase/image_properties.h>
#include <zylmath/matrix4.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>

#include "coordinate_frame.h"
#include "image_fixtures.h"
#include "mouse_tracker.h"

namespace coordsystest {

// A matrix with its inverse. frameOf passes the arrays themselves on, so each test keeps its pair
// alive for as long as the frame is used.
struct Pair {
    double M[16];
    double Minv[16];
};

Pair identity() {
    Pair pair{};
    matLoadIdentityMatrix4(pair.M);
    matLoadIdentityMatrix4(pair.Minv);
    return pair;
}

// The coordinates may differ by the tolerance, but w must be exactly 1, whatever w the converted
// point had.
void expectNear(const VEC4& expected, const VEC4& actual, double tolerance = 1e-9) {
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
    EXPECT_EQ(1.0, actual.w);
}

TEST(CoordSysStack, PushPopTopAndReuse) {
    CCoordSysStack stack;
    BMPX_COORDSYS_RECORD record{};
    // A value no push uses, to show that Top on an empty stack leaves the caller's flags alone.
    DWORD flags = 77;
    EXPECT_EQ(0u, stack.Count());
    // Popping an empty stack reports 0 records left; the count does not wrap around.
    EXPECT_EQ(0u, stack.Pop());
    EXPECT_EQ(0, stack.Top(&record, &flags));
    EXPECT_EQ(77u, flags);

    // Every element differs between the matrices, for example element 5 is 5, 105 and 205, so a
    // mixed-up record shows in the comparison.
    double matrices[3][16];
    for (int m = 0; m < 3; ++m)
        for (int i = 0; i < 16; ++i) matrices[m][i] = 100.0 * m + i;
    // Push returns the number of records after the push, and Pop the number left after the pop.
    EXPECT_EQ(1u, stack.Push(matrices[0], 1));
    EXPECT_EQ(2u, stack.Push(matrices[1], 2));
    ASSERT_EQ(1, stack.Top(&record, &flags));
    EXPECT_EQ(2u, flags);
    EXPECT_EQ(2u, record.flags);
    EXPECT_EQ(0, std::memcmp(record.matrix, matrices[1], sizeof record.matrix));

    // Push, push, pop, push: two records, the last pushed on top.
    EXPECT_EQ(1u, stack.Pop());
    // All bits set, to show that the flags are stored whole and not cut down to the known ones.
    EXPECT_EQ(2u, stack.Push(matrices[2], 0xFFFFFFFF));
    // The flags pointer may be null; the record carries the flags as well.
    ASSERT_EQ(1, stack.Top(&record, nullptr));
    EXPECT_EQ(0xFFFFFFFFu, record.flags);
    EXPECT_EQ(0, std::memcmp(record.matrix, matrices[2], sizeof record.matrix));
    EXPECT_EQ(1u, stack.Pop());
    ASSERT_EQ(1, stack.Top(&record, &flags));
    EXPECT_EQ(1u, flags);
    EXPECT_EQ(0, std::memcmp(record.matrix, matrices[0], sizeof record.matrix));
    EXPECT_EQ(0u, stack.Pop());
    EXPECT_EQ(0u, stack.Count());
}

TEST(CoordSysStack, ManyRecords) {
    CCoordSysStack stack;
    double matrix[16] = {};
    for (DWORD n = 1; n <= 500; ++n) {
        // The record's number goes into both the matrix and the flags, so each record can be
        // recognized on the way back down.
        matrix[3] = n;
        ASSERT_EQ(n, stack.Push(matrix, n));
    }
    BMPX_COORDSYS_RECORD record{};
    for (DWORD n = 500; n >= 1; --n) {
        // Cleared in each round, so that a value left from the round before cannot pass for an
        // answer.
        DWORD flags = 0;
        ASSERT_EQ(1, stack.Top(&record, &flags));
        ASSERT_EQ(n, flags);
        ASSERT_EQ(double(n), record.matrix[3]);
        stack.Pop();
    }
}

coordinates::Frame frameOf(const Pair& pair, DWORD flags, int height, double scaleX = 1.0, double scaleY = 1.0) {
    return coordinates::Frame{pair.M, pair.Minv, flags, height, scaleX, scaleY};
}

TEST(CoordinateFrame, WorkedConversions) {
    const Pair image = identity();
    struct Case {
        const char* what;
        DWORD flags;
        int height;
        double scaleX, scaleY;
        VEC4 pixel, user;
    };
    constexpr DWORD kDown = BMPX_TRACKER_Y_DOWN, kCalibrated = BMPX_TRACKER_CALIBRATED;
    // With y up, user y counts from the bottom row: row 0 of 512 becomes 511. Scales apply after
    // that flip and only when the calibrated flag is set: row 20 of 100 gives (99 - 20) * 0.25 =
    // 19.75, and column 10 gives 10 * 0.5 = 5.
    const Case cases[] = {
        {"y up, pixels", 0, 512, 1, 1, {0, 0, 0, 1}, {0, 511, 0, 1}},
        {"y down, pixels", kDown, 512, 1, 1, {3, 4, 0, 1}, {3, 4, 0, 1}},
        {"y down, calibrated", kDown | kCalibrated, 100, 0.5, 0.25, {10, 20, 0, 1}, {5, 5, 0, 1}},
        {"y up, calibrated", kCalibrated, 100, 0.5, 0.25, {10, 20, 0, 1}, {5, 19.75, 0, 1}},
        {"a scale of 0 as 1", kDown | kCalibrated, 100, 0.0, 2.0, {10, 20, 0, 1}, {10, 40, 0, 1}},
        {"other bits change nothing", 0xF0 | kDown, 10, 1, 1, {1, 2, 0, 1}, {1, 2, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const coordinates::Frame frame = frameOf(image, c.flags, c.height, c.scaleX, c.scaleY);
        expectNear(c.user, coordinates::imageToUser(frame, c.pixel));
        // Each case is also run backwards. For the scale of 0 this shows that the way back takes
        // it as 1 too, instead of dividing by it.
        expectNear(c.pixel, coordinates::userToImage(frame, c.user));
    }
}

TEST(CoordinateFrame, UserSystemsAndExactInverses) {
    // Origin at the base point (10, 20), x axis along the base y axis.
    Pair turned{};
    const VEC4 p0{10, 20, 0, 1}, p1{10, 30, 0, 1};
    ASSERT_EQ(1, geoxGetMatrixFromSegment(turned.M, turned.Minv, &p0, &p1, 0));
    const coordinates::Frame down = frameOf(turned, BMPX_TRACKER_Y_DOWN, 100);
    // The pixel lies (3, 2) from the origin. The user x axis runs along base y, which gives 2; the
    // user y axis then points against base x, which gives -3.
    expectNear({2, -3, 0, 1}, coordinates::imageToUser(down, {13, 22, 0, 1}));

    // The fixed seed gives the same 200 cases in each run.
    std::mt19937 random(41);
    std::uniform_real_distribution<double> coordinate(-500, 500);
    for (int i = 0; i < 200; ++i) {
        Pair pair{};
        const VEC4 a{coordinate(random), coordinate(random), 0, 1}, b{coordinate(random), coordinate(random), 0, 1};
        // The last argument alternates between 0 and 1, while i % 4 below runs through the four
        // combinations of the two lowest flag bits.
        ASSERT_EQ(1, geoxGetMatrixFromSegment(pair.M, pair.Minv, &a, &b, i % 2));
        const coordinates::Frame frame = frameOf(pair, DWORD(i % 4), 300, 0.37, 1.9);
        const VEC4 pixel{coordinate(random), coordinate(random), 0, 1};
        const VEC4 user = coordinates::imageToUser(frame, pixel);
        EXPECT_NEAR(0.0, user.z, 1e-9);
        // The w of 7 must not matter: the point comes back as the same pixel, with w 1.
        expectNear(pixel, coordinates::userToImage(frame, VEC4{user.x, user.y, user.z, 7.0}), 1e-9);
    }
}

TEST(CoordinateFrame, CounterClockwiseOnTheScreen) {
    const Pair image = identity();
    Pair turned{}, mirrored = identity();
    // The direction the x axis is turned to, straight along y, which makes a quarter turn.
    VEC4 v{0, 1, 0, 1};
    ASSERT_EQ(1, geoxGetMatrixFromRotate(turned.M, turned.Minv, &v));
    // Element 5 is the y entry of the diagonal. A reversal is its own inverse, so both matrices
    // take the same -1.
    mirrored.M[5] = mirrored.Minv[5] = -1;  // the user y axis reversed
    struct Case {
        const char* what;
        const Pair& pair;
        DWORD flags;
        int expected;
    };
    // Turning the axes keeps their orientation, while each reversal of y flips it. The reversed
    // axis and the y down flag together are two flips, so the answer is 1 again.
    const Case cases[] = {
        {"image system, y up", image, 0, 1},
        {"image system, y down", image, BMPX_TRACKER_Y_DOWN, 0},
        {"turned a quarter, y up", turned, 0, 1},
        {"turned a quarter, y down", turned, BMPX_TRACKER_Y_DOWN, 0},
        {"y reversed, y down", mirrored, BMPX_TRACKER_Y_DOWN, 1},
        {"calibrated, y up", image, BMPX_TRACKER_CALIBRATED, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The scales 0.5 and 2.0 are handed over in every case; being positive, they cannot change
        // the orientation.
        EXPECT_EQ(c.expected, coordinates::isCounterClockwise(frameOf(c.pair, c.flags, 64, 0.5, 2.0)));
    }
}

// ---- The tracker's coordinate state -----------------------------------------

class TrackerCoordinates : public pixtest::Buffers {
protected:
    // A tracker bound to a gray image of the size and pixel sizes.
    void bind(int width, int height, DWORD flags, double scaleX = 1.0, double scaleY = 1.0) {
        // The pixel values play no part here; the tests need only the size and the pixel sizes.
        image = pixtest::makeImage(width, height, 1, KPX_TYPE_MONO, [](int, int) { return 0; });
        imgSetScaleX(image, scaleX);
        imgSetScaleY(image, scaleY);
        EXPECT_EQ(1, tracker.SetImage(image, flags));
    }
    void TearDown() override {
        // The tracker gives the image's protection back before it goes.
        owner.reset();
        pixtest::Buffers::TearDown();
    }

    WORD image = KPX_NO_BUFFER;
    // Held by pointer so that TearDown can destroy the tracker before the base class cleans up. A
    // plain member would live on until the fixture itself is destroyed.
    std::unique_ptr<CMouseTrackerFB> owner = std::make_unique<CMouseTrackerFB>();
    // Has to stay declared after owner, since members are initialized in this order. It must not
    // be used once TearDown has reset owner.
    CMouseTrackerFB& tracker = *owner;
};

void expectIdentity(const double* matrix) {
    // The diagonal of a 4 by 4 matrix lies at 0, 5, 10 and 15, the multiples of 5.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(i % 5 == 0 ? 1.0 : 0.0, matrix[i]) << i;
}

TEST_F(TrackerCoordinates, PixelsAndUserPointsInTheImageSystem) {
    bind(4, 512, 0);
    VEC4 user{};
    ASSERT_EQ(1, tracker.PixelToUser(&user, 0, 0));
    expectNear({0, 511, 0, 1}, user);
    // Starts at -1, so that an x of 0 can only come from the call.
    POINT pixel{-1, -1};
    const VEC4 origin{0, 0, 0, 1};
    ASSERT_EQ(1, tracker.UserToPixel(&pixel, &origin));
    EXPECT_EQ(0, pixel.x);
    EXPECT_EQ(511, pixel.y);
    // Halves round away from zero.
    const VEC4 between{1.5, 509.5, 0, 1};
    // Row 511 - 509.5 = 1.5 becomes 2, as does column 1.5; cutting the fraction off would give 1
    // for both.
    ASSERT_EQ(1, tracker.UserToPixel(&pixel, &between));
    EXPECT_EQ(2, pixel.x);
    EXPECT_EQ(2, pixel.y);

    bind(40, 100, BMPX_TRACKER_Y_DOWN | BMPX_TRACKER_CALIBRATED, 0.5, 0.25);
    ASSERT_EQ(1, tracker.PixelToUser(&user, 10, 20));
    expectNear({5, 5, 0, 1}, user);
    // Returns the former setting, TRUE from the flags given to bind. The same pixel is then
    // converted with the new direction, without binding the image again.
    EXPECT_TRUE(tracker.SetYAxisDown(FALSE));
    ASSERT_EQ(1, tracker.PixelToUser(&user, 10, 20));
    expectNear({5, 19.75, 0, 1}, user);
    // In place, both ways.
    VEC4 point{10, 20, 0, 1};
    // Source and destination are the same point, so the conversion must not overwrite a coordinate
    // it still has to read.
    tracker.ImageToUser(&point, &point);
    tracker.UserToImage(&point, &point);
    expectNear({10, 20, 0, 1}, point);
}

TEST_F(TrackerCoordinates, FixedPointsOfTheImage) {
    bind(101, 51, 0);
    struct Case {
        unsigned which;
        int result;
        VEC4 user;
    };
    // The middle of 101 by 51 pixels is (50, 25), and with y up its user y is 50 - 25 = 25.
    // Numbers outside 1 to 3 return 0 and leave the caller's point as it was.
    const Case cases[] = {
        {1, 1, {0, 50, 0, 1}},   // pixel (0, 0)
        {2, 1, {50, 25, 0, 1}},  // pixel (50, 25)
        {3, 1, {0, 50, 0, 1}},  {0, 0, {-7, -7, -7, -7}}, {4, 0, {-7, -7, -7, -7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.which);
        VEC4 point{-7, -7, -7, -7};
        ASSERT_EQ(c.result, tracker.GetImagePoint(&point, c.which));
        EXPECT_EQ(c.user.x, point.x);
        EXPECT_EQ(c.user.y, point.y);
        EXPECT_EQ(c.user.w, point.w);
    }
}

TEST_F(TrackerCoordinates, FlagsSystemsAndTheStack) {
    // These bits lie outside the two coordinate flags and must survive the setters: 0xF0 with y
    // down becomes 0xF1.
    bind(64, 48, 0xF0);
    EXPECT_FALSE(tracker.SetYAxisDown(TRUE));
    EXPECT_TRUE(tracker.SetYAxisDown(TRUE));
    EXPECT_FALSE(tracker.SetCalibrated(FALSE));
    EXPECT_TRUE(tracker.IsYAxisDown());
    EXPECT_FALSE(tracker.IsCalibrated());
    EXPECT_EQ(0xF1u, tracker.GetFlags());

    // A system turned a quarter about the pixel (10, 20), pushed with y down.
    Pair turned{};
    const VEC4 p0{10, 20, 0, 1}, p1{10, 30, 0, 1};
    ASSERT_EQ(1, geoxGetMatrixFromSegment(turned.M, turned.Minv, &p0, &p1, 0));
    tracker.SetCoordSys(turned.M, turned.Minv);
    EXPECT_EQ(1u, tracker.PushCoordSys());
    VEC4 user{};
    tracker.PixelToUser(&user, 13, 22);
    expectNear({2, -3, 0, 1}, user);

    // Another system and other flags, then back to the one on the stack:
    // its matrix and its two flags, the other bits as they are now.
    const Pair imageSystem = identity();
    tracker.SetCoordSys(imageSystem.M, imageSystem.Minv);
    // Changes the flags on both sides: the two coordinate flags to be undone by the restore, and
    // the higher bits to be kept. 0x0F02 with the stored y down becomes 0x0F01.
    tracker.SetImage(image, 0x0F02);
    EXPECT_EQ(1u, tracker.RestoreCoordSys());
    EXPECT_EQ(0x0F01u, tracker.GetFlags());
    // Compared byte for byte, since the matrix comes back exactly as it was pushed.
    EXPECT_EQ(0, std::memcmp(turned.M, tracker.GetMatrix(), sizeof turned.M));
    tracker.PixelToUser(&user, 13, 22);
    expectNear({2, -3, 0, 1}, user);

    // Popping the last system leaves the image system.
    EXPECT_EQ(0u, tracker.PopCoordSys());
    expectIdentity(tracker.GetMatrix());
    expectIdentity(tracker.GetInverse());
    tracker.SetCoordSys(turned.M, turned.Minv);
    // With nothing on the stack, restoring returns 0 and drops the turned system for the image
    // system.
    EXPECT_EQ(0u, tracker.RestoreCoordSys());
    expectIdentity(tracker.GetMatrix());
    EXPECT_EQ(0u, tracker.PopCoordSys());
}

TEST_F(TrackerCoordinates, ScreenOrientationOfTheUserAxes) {
    bind(64, 48, 0);
    EXPECT_EQ(1, tracker.IsCounterClockwise());
    tracker.SetYAxisDown(TRUE);
    EXPECT_EQ(0, tracker.IsCounterClockwise());
}

}  // namespace coordsystest
