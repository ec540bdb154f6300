// The property-change command: a record changed on components that have
// one and added to those that have none; undoing gives back each record as
// it was and takes away the added ones; redo repeats the change.
#include <gtest/gtest.h>

#include <drawkit/drawkit.h>

TEST(PropertyCommand, ChangesAddsAndTakesBackRecords) {
    CODModel model;
    auto* withRecord = new CODRectComponent;
    auto* red = new CODLineProperties;
    red->m_color = RGB(255, 0, 0);
    red->m_width = 4;
    withRecord->AddProperty(red);
    auto* without = new CODRectComponent;
    model.InsertComponent(withRecord);
    model.InsertComponent(without);

    auto* command = new CODPropertyCommand(&model, std::make_unique<CODLineProperties>(), [](CODProperty& record) {
        static_cast<CODLineProperties&>(record).m_width = 9;
    });
    command->GetComponents().Add(withRecord);
    command->GetComponents().Add(without);
    ASSERT_TRUE(model.ExecuteCommand(command));
    EXPECT_EQ(withRecord->GetLineProperties().m_width, 9);
    EXPECT_EQ(withRecord->GetLineProperties().m_color, RGB(255, 0, 0)) << "other values kept";
    EXPECT_EQ(without->GetLineProperties().m_width, 9);

    ASSERT_TRUE(model.Undo());
    EXPECT_EQ(withRecord->GetLineProperties().m_width, 4);
    EXPECT_EQ(without->GetProperty(OD_PROP_LINE), nullptr);

    ASSERT_TRUE(model.Redo());
    EXPECT_EQ(without->GetLineProperties().m_width, 9);
}

// Without components or a change the command does not run.
TEST(PropertyCommand, NothingToChangeDoesNotRun) {
    CODModel model;
    CODPropertyCommand empty(&model, std::make_unique<CODFillProperties>(), [](CODProperty&) {});
    EXPECT_FALSE(empty.Execute());
}
