// Coordinate systems: the stack of saved systems and the conversions
// between pixel positions and user coordinates.
#include <gtest/gtest.h>
#include <pixutil/geometry.h>
#include <zylmath/matrix4.h>

#include <cmath>
#include <cstring>
#include <random>

#include "coordinate_frame.h"
#include "mouse_tracker.h"

namespace coordsystest {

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

void expectNear(const VEC4& expected, const VEC4& actual, double tolerance = 1e-9) {
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
    EXPECT_EQ(1.0, actual.w);
}

TEST(CoordSysStack, PushPopTopAndReuse) {
    CCoordSysStack stack;
    BMPX_COORDSYS_RECORD record{};
    DWORD flags = 77;
    EXPECT_EQ(0u, stack.Count());
    EXPECT_EQ(0u, stack.Pop());
    EXPECT_EQ(0, stack.Top(&record, &flags));
    EXPECT_EQ(77u, flags);

    double matrices[3][16];
    for (int m = 0; m < 3; ++m)
        for (int i = 0; i < 16; ++i) matrices[m][i] = 100.0 * m + i;
    EXPECT_EQ(1u, stack.Push(matrices[0], 1));
    EXPECT_EQ(2u, stack.Push(matrices[1], 2));
    ASSERT_EQ(1, stack.Top(&record, &flags));
    EXPECT_EQ(2u, flags);
    EXPECT_EQ(2u, record.flags);
    EXPECT_EQ(0, std::memcmp(record.matrix, matrices[1], sizeof record.matrix));

    // Push, push, pop, push: two records, the last pushed on top.
    EXPECT_EQ(1u, stack.Pop());
    EXPECT_EQ(2u, stack.Push(matrices[2], 0xFFFFFFFF));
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
        matrix[3] = n;
        ASSERT_EQ(n, stack.Push(matrix, n));
    }
    BMPX_COORDSYS_RECORD record{};
    for (DWORD n = 500; n >= 1; --n) {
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
    const Case cases[] = {
        {"y up, pixels", 0, 512, 1, 1, {0, 0, 0, 1}, {0, 511, 0, 1}},
        {"y down, pixels", BMPX_TRACKER_Y_DOWN, 512, 1, 1, {3, 4, 0, 1}, {3, 4, 0, 1}},
        {"y down, calibrated",
         BMPX_TRACKER_Y_DOWN | BMPX_TRACKER_CALIBRATED,
         100,
         0.5,
         0.25,
         {10, 20, 0, 1},
         {5, 5, 0, 1}},
        {"y up, calibrated", BMPX_TRACKER_CALIBRATED, 100, 0.5, 0.25, {10, 20, 0, 1}, {5, 19.75, 0, 1}},
        {"a scale of 0 counts as 1",
         BMPX_TRACKER_Y_DOWN | BMPX_TRACKER_CALIBRATED,
         100,
         0.0,
         2.0,
         {10, 20, 0, 1},
         {10, 40, 0, 1}},
        {"other bits change nothing", 0xF0 | BMPX_TRACKER_Y_DOWN, 10, 1, 1, {1, 2, 0, 1}, {1, 2, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const coordinates::Frame frame = frameOf(image, c.flags, c.height, c.scaleX, c.scaleY);
        expectNear(c.user, coordinates::imageToUser(frame, c.pixel));
        expectNear(c.pixel, coordinates::userToImage(frame, c.user));
    }
}

TEST(CoordinateFrame, UserSystemsAndExactInverses) {
    // Origin at the base point (10, 20), x axis along the base y axis.
    Pair turned{};
    const VEC4 p0{10, 20, 0, 1}, p1{10, 30, 0, 1};
    ASSERT_EQ(1, geoxGetMatrixFromSegment(turned.M, turned.Minv, &p0, &p1, 0));
    const coordinates::Frame down = frameOf(turned, BMPX_TRACKER_Y_DOWN, 100);
    expectNear({2, -3, 0, 1}, coordinates::imageToUser(down, {13, 22, 0, 1}));

    std::mt19937 random(41);
    std::uniform_real_distribution<double> coordinate(-500, 500);
    for (int i = 0; i < 200; ++i) {
        Pair pair{};
        const VEC4 a{coordinate(random), coordinate(random), 0, 1}, b{coordinate(random), coordinate(random), 0, 1};
        ASSERT_EQ(1, geoxGetMatrixFromSegment(pair.M, pair.Minv, &a, &b, i % 2));
        const coordinates::Frame frame = frameOf(pair, DWORD(i % 4), 300, 0.37, 1.9);
        const VEC4 pixel{coordinate(random), coordinate(random), 0, 1};
        const VEC4 user = coordinates::imageToUser(frame, pixel);
        EXPECT_NEAR(0.0, user.z, 1e-9);
        expectNear(pixel, coordinates::userToImage(frame, VEC4{user.x, user.y, user.z, 7.0}), 1e-9);
    }
}

TEST(CoordinateFrame, CounterClockwiseOnTheScreen) {
    const Pair image = identity();
    Pair turned{}, mirrored = identity();
    VEC4 v{0, 1, 0, 1};
    ASSERT_EQ(1, geoxGetMatrixFromRotate(turned.M, turned.Minv, &v));
    mirrored.M[5] = mirrored.Minv[5] = -1;  // the user y axis reversed
    struct Case {
        const char* what;
        const Pair& pair;
        DWORD flags;
        int expected;
    };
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
        EXPECT_EQ(c.expected, coordinates::isCounterClockwise(frameOf(c.pair, c.flags, 64, 0.5, 2.0)));
    }
}

}  // namespace coordsystest
