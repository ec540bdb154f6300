// The controller's arranging: lining up on the primary component, spacing
// evenly across and down between the outermost components and giving the
// primary's width, height or size, the stacking order's four modes, grouping and ungrouping, mirroring about
// the middle, the Delete key and the edit commands Delete and Cut, each
// one undoable step.
#include <gtest/gtest.h>

#include <afx/frame.h>
#include <drawkit/drawkit.h>

namespace {

struct ArrangedKitPage {
    ArrangedKitPage() {
        for (CODComponent* c : {first, second, primary}) model.InsertComponent(c);
    }
    void select(std::initializer_list<CODComponent*> components) {
        controller.ClearSelection();
        for (CODComponent* c : components) controller.Select(c, TRUE);
    }
    CODModel model;
    CODController controller{nullptr, &model};
    CODComponent* first = new CODRectComponent(CRect(10, 10, 30, 20));
    CODComponent* second = new CODRectComponent(CRect(100, 50, 160, 90));
    CODComponent* primary = new CODRectComponent(CRect(200, 100, 300, 140));
};

// Where a mode puts `first` and `second`, the primary staying.
struct ArrangeCase {
    int mode;
    CRect first, second;
};

using Arrange = CODCommand* (CODController::*)(CODComponentSet&, int);

// Each case arranges a fresh page in one undoable step that undo takes back
// whole; `select` picks the selection (its last one the primary).
template <class Select>
void expectArrangedInOneStep(Arrange arrange, std::initializer_list<ArrangeCase> cases, Select select) {
    for (const ArrangeCase& c : cases) {
        ArrangedKitPage page;
        select(page);
        ASSERT_TRUE((page.controller.*arrange)(page.controller.GetSelection(), c.mode)) << c.mode;
        EXPECT_EQ(page.first->GetBounds(), c.first) << c.mode;
        EXPECT_EQ(page.second->GetBounds(), c.second) << c.mode;
        EXPECT_EQ(page.primary->GetBounds(), CRect(200, 100, 300, 140)) << c.mode;
        ASSERT_TRUE(page.model.Undo());
        EXPECT_EQ(page.first->GetBounds(), CRect(10, 10, 30, 20)) << c.mode;
        EXPECT_EQ(page.second->GetBounds(), CRect(100, 50, 160, 90)) << c.mode;
        EXPECT_FALSE(page.model.CanUndo()) << "one step";
    }
}

TEST(ControllerArrange, LinesUpOnTheComponentSelectedLast) {
    expectArrangedInOneStep(&CODController::AlignComponents,
                            {
                                {CODController::AlignLeft, CRect(200, 10, 220, 20), CRect(200, 50, 260, 90)},
                                {CODController::AlignCentre, CRect(240, 10, 260, 20), CRect(220, 50, 280, 90)},
                                {CODController::AlignRight, CRect(280, 10, 300, 20), CRect(240, 50, 300, 90)},
                                {CODController::AlignTop, CRect(10, 100, 30, 110), CRect(100, 100, 160, 140)},
                                {CODController::AlignMiddle, CRect(10, 115, 30, 125), CRect(100, 100, 160, 140)},
                                {CODController::AlignBottom, CRect(10, 130, 30, 140), CRect(100, 100, 160, 140)},
                            },
                            [](ArrangedKitPage& page) { page.select({page.first, page.second, page.primary}); });
    // Lined up already, or one alone: nothing to do and no step recorded.
    ArrangedKitPage page;
    page.select({page.primary});
    EXPECT_FALSE(page.controller.AlignComponents(page.controller.GetSelection(), CODController::AlignLeft));
    page.select({page.first, page.primary});
    page.controller.AlignComponents(page.controller.GetSelection(), CODController::AlignTop);
    EXPECT_FALSE(page.controller.AlignComponents(page.controller.GetSelection(), CODController::AlignTop));
    EXPECT_TRUE(page.model.Undo());
    EXPECT_FALSE(page.model.CanUndo());
}

TEST(ControllerArrange, SpacesEvenlyAndSizesLikeTheComponentSelectedLast) {
    // Across: 170 free between 30 and 200 less the second's 60 gives gaps of 55.
    // Down: 80 free between 20 and 100 less the second's 40 gives gaps of 20.
    expectArrangedInOneStep(&CODController::LayoutComponents,
                            {
                                {CODController::SpaceAcross, CRect(10, 10, 30, 20), CRect(85, 50, 145, 90)},
                                {CODController::SpaceDown, CRect(10, 10, 30, 20), CRect(100, 40, 160, 80)},
                                {CODController::SameWidth, CRect(10, 10, 110, 20), CRect(100, 50, 200, 90)},
                                {CODController::SameHeight, CRect(10, 10, 30, 50), CRect(100, 50, 160, 90)},
                                {CODController::SameSize, CRect(10, 10, 110, 50), CRect(100, 50, 200, 90)},
                            },
                            // The order of selecting decides the primary, not the order of spacing.
                            [](ArrangedKitPage& page) { page.select({page.second, page.first, page.primary}); });
}

TEST(ControllerArrange, SpacingOrSizingWithNothingToChangeRecordsNoStep) {
    ArrangedKitPage page;
    page.select({page.primary});
    for (int mode = CODController::SpaceAcross; mode <= CODController::SameSize; ++mode)
        EXPECT_FALSE(page.controller.LayoutComponents(page.controller.GetSelection(), mode)) << mode;
    // Two components have no gap between them to share.
    page.select({page.first, page.primary});
    EXPECT_FALSE(page.controller.LayoutComponents(page.controller.GetSelection(), CODController::SpaceAcross));
    page.controller.LayoutComponents(page.controller.GetSelection(), CODController::SameSize);
    EXPECT_FALSE(page.controller.LayoutComponents(page.controller.GetSelection(), CODController::SameSize));
    EXPECT_TRUE(page.model.Undo());
    EXPECT_FALSE(page.model.CanUndo());
}

TEST(ControllerArrange, StackingModesFrontBackForwardBackward) {
    struct Case {
        int mode;
        int index;  // where `second` ends up (it starts at 1 of 3)
    };
    for (const Case& c : {Case{0, 2}, Case{1, 0}, Case{2, 2}, Case{3, 0}}) {
        ArrangedKitPage page;
        CODComponentSet set;
        set.Add(page.second);
        ASSERT_TRUE(page.controller.ExecuteOrderCommand(set, c.mode)) << c.mode;
        EXPECT_EQ(page.model.IndexOfChild(page.second), c.index) << c.mode;
        ASSERT_TRUE(page.model.Undo());
        EXPECT_EQ(page.model.IndexOfChild(page.second), 1);
    }
}

TEST(ControllerArrange, GroupsIntoOneSelectedGroupAndUngroupsIntoItsMembers) {
    ArrangedKitPage page;
    page.select({page.first, page.second});
    CODCommand* grouped = page.controller.GroupComponents(page.controller.GetSelection());
    ASSERT_TRUE(grouped);
    ASSERT_EQ(page.controller.GetSelection().GetSize(), 1);
    CODComponent* group = page.controller.GetSelection().GetAt(0);
    EXPECT_EQ(group->GetChildCount(), 2);
    EXPECT_EQ(page.model.GetComponentCount(), 2);
    ASSERT_TRUE(page.controller.UngroupComponents(page.controller.GetSelection()));
    EXPECT_EQ(page.model.GetComponentCount(), 3);
    ASSERT_EQ(page.controller.GetSelection().GetSize(), 2);
    EXPECT_TRUE(page.controller.IsSelected(page.first));
    EXPECT_TRUE(page.controller.IsSelected(page.second));
    // Nothing to ungroup: no step.
    EXPECT_FALSE(page.controller.UngroupComponents(page.controller.GetSelection()));
}

TEST(ControllerArrange, MirrorsAboutTheMiddleOfTheSet) {
    ArrangedKitPage page;
    page.select({page.first, page.primary});  // bounds 10..300
    ASSERT_TRUE(page.controller.ScaleComponents(page.controller.GetSelection(), -1.f, 1.f,
                                                CODController::kCentreHandle));
    EXPECT_EQ(page.first->GetBounds(), CRect(280, 10, 300, 20));
    EXPECT_EQ(page.primary->GetBounds(), CRect(10, 100, 110, 140));
}

TEST(ControllerArrange, TheDeleteKeyDeletesWhatThePageLetsGo) {
    ArrangedKitPage page;
    page.select({page.first, page.second});
    LRESULT answer = 0;
    page.controller.HandleMessage(WM_KEYDOWN, VK_DELETE, 0, &answer);
    EXPECT_EQ(page.model.GetComponentCount(), 1);
    EXPECT_EQ(page.controller.GetSelection().GetSize(), 0);
    ASSERT_TRUE(page.model.Undo());
    EXPECT_EQ(page.model.GetComponentCount(), 3);
    // A component that forbids deleting keeps the whole selection.
    auto* edit = new CODEditProperties;
    edit->Set(CODEditProperties::CanDelete, FALSE);
    page.second->AddProperty(edit);
    page.select({page.first, page.second});
    page.controller.HandleMessage(WM_KEYDOWN, VK_DELETE, 0, &answer);
    EXPECT_EQ(page.model.GetComponentCount(), 3);
    // So does a locked page.
    page.select({page.first});
    page.model.GetEditProperties()->SetReadOnly(TRUE);
    page.controller.HandleMessage(WM_KEYDOWN, VK_DELETE, 0, &answer);
    EXPECT_EQ(page.model.GetComponentCount(), 3);
}

// The edit commands Delete and Cut take the selection off the page as the
// Delete key does; Cut leaves it on the clipboard, from where it pastes.
TEST(ControllerArrange, EditDeleteAndCutTakeTheSelectionOff) {
    ArrangedKitPage page;
    LRESULT answer = 0;
    page.select({page.first});
    page.controller.HandleMessage(WM_COMMAND, ID_EDIT_CLEAR, 0, &answer);
    EXPECT_EQ(page.model.GetComponentCount(), 2);
    page.select({page.second});
    page.controller.HandleMessage(WM_COMMAND, ID_EDIT_CUT, 0, &answer);
    EXPECT_EQ(page.model.GetComponentCount(), 1);
    ASSERT_TRUE(page.controller.PasteComponents());
    EXPECT_EQ(page.model.GetComponentCount(), 2);
    // Nothing is cut from a locked page, nor put on the clipboard.
    ::OpenClipboard(nullptr);
    ::EmptyClipboard();
    ::CloseClipboard();
    page.select({page.primary});
    page.model.GetEditProperties()->SetReadOnly(TRUE);
    page.controller.HandleMessage(WM_COMMAND, ID_EDIT_CUT, 0, &answer);
    EXPECT_EQ(page.model.GetComponentCount(), 2);
    EXPECT_FALSE(::IsClipboardFormatAvailable(CODController::GetClipboardFormat()));
}

}  // namespace
