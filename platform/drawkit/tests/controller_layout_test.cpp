// The controller's spacing and sizing: even gaps across and down between
// the outermost components, and the width, height or size of the anchor
// component (selected last), each one undoable step.
#include <gtest/gtest.h>

#include <drawkit/drawkit.h>

namespace {

struct LaidOutKitPage {
    LaidOutKitPage() {
        for (CODComponent* c : {left, middle, anchor}) model.InsertComponent(c);
    }
    void select(std::initializer_list<CODComponent*> components) {
        controller.ClearSelection();
        for (CODComponent* c : components) controller.Select(c, TRUE);
    }
    CODModel model;
    CODController controller{nullptr, &model};
    CODComponent* left = new CODRectComponent(CRect(0, 0, 20, 10));
    CODComponent* middle = new CODRectComponent(CRect(30, 40, 70, 60));
    CODComponent* anchor = new CODRectComponent(CRect(200, 100, 300, 140));
};

}  // namespace

TEST(ControllerLayout, SpacesEvenlyAndSizesLikeTheAnchor) {
    struct Case {
        int mode;
        CRect left, middle;
    };
    // Across: 180 free between 20 and 200 less the middle's 40 gives gaps of 70.
    // Down: 90 free between 10 and 100 less the middle's 20 gives gaps of 35.
    const Case cases[] = {
        {CODController::SpaceAcross, CRect(0, 0, 20, 10), CRect(90, 40, 130, 60)},
        {CODController::SpaceDown, CRect(0, 0, 20, 10), CRect(30, 45, 70, 65)},
        {CODController::SameWidth, CRect(0, 0, 100, 10), CRect(30, 40, 130, 60)},
        {CODController::SameHeight, CRect(0, 0, 20, 40), CRect(30, 40, 70, 80)},
        {CODController::SameSize, CRect(0, 0, 100, 40), CRect(30, 40, 130, 80)},
    };
    for (const Case& c : cases) {
        LaidOutKitPage page;
        // The order of selecting decides the anchor, not the order of spacing.
        page.select({page.middle, page.left, page.anchor});
        ASSERT_TRUE(page.controller.LayoutComponents(page.controller.GetSelection(), c.mode)) << c.mode;
        EXPECT_EQ(page.left->GetBounds(), c.left) << c.mode;
        EXPECT_EQ(page.middle->GetBounds(), c.middle) << c.mode;
        EXPECT_EQ(page.anchor->GetBounds(), CRect(200, 100, 300, 140)) << c.mode;
        ASSERT_TRUE(page.model.Undo());
        EXPECT_EQ(page.left->GetBounds(), CRect(0, 0, 20, 10)) << c.mode;
        EXPECT_EQ(page.middle->GetBounds(), CRect(30, 40, 70, 60)) << c.mode;
        EXPECT_FALSE(page.model.CanUndo()) << "one step";
    }
}

TEST(ControllerLayout, NothingToChangeRecordsNoStep) {
    LaidOutKitPage page;
    page.select({page.anchor});
    for (int mode = CODController::SpaceAcross; mode <= CODController::SameSize; ++mode)
        EXPECT_FALSE(page.controller.LayoutComponents(page.controller.GetSelection(), mode)) << mode;
    // Two components have no gap between them to share.
    page.select({page.left, page.anchor});
    EXPECT_FALSE(page.controller.LayoutComponents(page.controller.GetSelection(), CODController::SpaceAcross));
    page.controller.LayoutComponents(page.controller.GetSelection(), CODController::SameSize);
    EXPECT_FALSE(page.controller.LayoutComponents(page.controller.GetSelection(), CODController::SameSize));
    EXPECT_TRUE(page.model.Undo());
    EXPECT_FALSE(page.model.CanUndo());
}
