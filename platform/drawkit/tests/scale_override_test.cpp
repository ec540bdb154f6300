// Shapes that keep more than geometry follow a scaling by overriding the
// kit's scale operation; the kit has scaled them when the override runs on.
#include <gtest/gtest.h>

#include "kit_fixtures.h"

namespace {

class ScaleFollower : public CODRectComponent {
public:
    using CODRectComponent::CODRectComponent;
    void Scale(float sx, float sy, float anchorX, float anchorY) override {
        CODRectComponent::Scale(sx, sy, anchorX, anchorY);
        factors.push_back({sx, sy});
        boundsAfter = GetBounds();
    }
    std::vector<std::pair<float, float>> factors;
    CRect boundsAfter;
};

TEST(KitScale, ReachesTheShapesOwnScaling) {
    ScaleFollower shape(CRect(10, 20, 50, 40));
    CODComponent& asKit = shape;
    asKit.Scale(-1, 2, 10, 20);
    ASSERT_EQ(shape.factors.size(), 1u);
    EXPECT_FLOAT_EQ(shape.factors[0].first, -1);
    EXPECT_FLOAT_EQ(shape.factors[0].second, 2);
    // Mirrored about x 10 and stretched downwards from y 20.
    EXPECT_EQ(shape.boundsAfter, CRect(-30, 20, 10, 60));
    EXPECT_FLOAT_EQ(shape.GetScaleX(), -1);
}

}  // namespace
