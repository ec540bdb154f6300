// Transformations: rotation about a centre, mirrored scales, and the
// angle and factors read back from the matrix.
#include <gtest/gtest.h>

#include "kit_fixtures.h"

#include <cmath>

namespace {

// Runs a table of matrices through point mapping and through reading back angle and factors, then
// applies turns and scales to components, and finally feeds in matrices that are not finite.
// Angles are tenths of a degree, and y grows downwards, so a positive turn takes a point right of
// the centre to above it.
struct TransformCase {
    const char* name;
    CODTransform transform;
    POINT in;
    POINT out;
    int angle;
    float scaleX, scaleY;
};

// One matrix can be read as several pairs of angle and factors. Here the y factor comes back
// positive and a mirror shows in x: halving x and mirroring y reads as a turn of 1800 with factors
// -0.5 and 1, since the half turn negates both and gives 0.5 and -1 again.
const TransformCase kCases[] = {
    // A quarter turn counter-clockwise about (100, 100): right of the centre goes above it.
    {"900 about a centre", CODTransform::Rotation(900, 100, 100), {150, 100}, {100, 50}, 900, 1, 1},
    {"1800 about a centre", CODTransform::Rotation(1800, 100, 100), {150, 120}, {50, 80}, 1800, 1, 1},
    {"2700 about the origin", CODTransform::Rotation(2700, 0, 0), {10, 0}, {0, 10}, 2700, 1, 1},
    {"mirrored in x about 100", CODTransform::Scaling(-1, 1, 100, 0), {130, 7}, {70, 7}, 0, -1, 1},
    {"mirrored in y, halved in x", CODTransform::Scaling(0.5f, -1, 0, 50), {40, 60}, {20, 40}, 1800, -0.5f, 1},
    {"scaled 2 then turned 900", CODTransform::Scaling(2, 3, 0, 0).Then(CODTransform::Rotation(900, 0, 0)),
     {10, 10}, {30, -20}, 900, 2, 3},
};

TEST(KitTransform, PointsAngleAndFactors) {
    for (const TransformCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const POINT p = c.transform.Apply(c.in);
        EXPECT_EQ(p.x, c.out.x);
        EXPECT_EQ(p.y, c.out.y);
        EXPECT_EQ(c.transform.GetAngle(), c.angle);
        EXPECT_NEAR(c.transform.GetScaleX(), c.scaleX, 1e-5);
        EXPECT_NEAR(c.transform.GetScaleY(), c.scaleY, 1e-5);
        // Scale then rotate by what was read back gives the same matrix.
        CODTransform rebuilt = CODTransform::Scaling(c.transform.GetScaleX(), c.transform.GetScaleY(), 0, 0)
                                   .Then(CODTransform::Rotation(c.transform.GetAngle(), 0, 0));
        // Only the four linear coefficients are compared. The rebuilt matrix works about the
        // origin, so its translation differs from that of the cases with another centre.
        EXPECT_NEAR(rebuilt.m_a, c.transform.m_a, 1e-5);
        EXPECT_NEAR(rebuilt.m_b, c.transform.m_b, 1e-5);
        EXPECT_NEAR(rebuilt.m_c, c.transform.m_c, 1e-5);
        EXPECT_NEAR(rebuilt.m_d, c.transform.m_d, 1e-5);
    }
}

TEST(KitTransform, ComponentsTurnAboutACentreAndKeepTheirChildrenWithThem) {
    CODRectComponent rect(CRect(0, 0, 200, 100));
    rect.Rotate(900, 100, 50);
    // The centre (100, 50) is the rectangle's own, so 200 by 100 becomes 100 by 200 around the
    // same point.
    EXPECT_EQ(rect.GetBounds(), CRect(50, -50, 150, 150));
    EXPECT_EQ(rect.GetRotation(), 900);
    rect.Rotate(-900, 100, 50);
    EXPECT_EQ(rect.GetBounds(), CRect(0, 0, 200, 100));
    EXPECT_EQ(rect.GetRotation(), 0);

    CODComponent group;
    auto* child = new CODEllipseComponent(CRect(10, 10, 30, 20));
    ASSERT_TRUE(group.AppendChild(child));
    group.Scale(-2, 1, 0, 0);
    // The factor -2 sends x 10 to -20 and 30 to -60; the bounds come back ordered, with the
    // smaller value on the left.
    EXPECT_EQ(child->GetBounds(), CRect(-60, 10, -20, 20));
    EXPECT_FLOAT_EQ(child->GetScaleX(), -2);
    EXPECT_FLOAT_EQ(group.GetScaleX(), -2);
    group.MoveTo(CPoint(0, 0));
    EXPECT_EQ(group.GetPosition(), CPoint(0, 0));
}

TEST(KitTransform, NonFiniteTransformationsAreNotValid) {
    CODRectComponent rect(CRect(0, 0, 10, 10));
    EXPECT_TRUE(rect.IsTransformValid());
    CODTransform t;
    t.m_tx = std::nanf("");
    rect.SetTransform(t);
    EXPECT_FALSE(rect.IsTransformValid());
    // The first bad value is cleared so that the infinite m_d alone has to make the second matrix
    // invalid.
    t.m_tx = 0;
    t.m_d = INFINITY;
    rect.SetTransform(t);
    EXPECT_FALSE(rect.IsTransformValid());
}

}  // namespace
