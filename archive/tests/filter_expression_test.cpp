// The filter expression of command 3459 as a macro runs it: a condition
// that matches no record answers 0 without the dialog and leaves the
// records (the user starts from it next time); an empty one removes the
// filter.
#include "archive_fixture.h"
#include "commands.h"
#include "hosa/commands.h"

namespace {

class FilterExpression : public ArchiveTest {
protected:
    void SetUp() override {
        ArchiveTest::SetUp();
        createArchive("Filtered");
        addRecords(active(), 4);
        ASSERT_TRUE(active().Requery(nullptr, false));
    }
};

TEST_F(FilterExpression, AMacroConditionWithoutMatchAnswersZeroWithoutTheDialog) {
    ASSERT_EQ(runCommand(&arcCmdFilter, {std::string("[Record Name] <> 'record 1'")}), 1);
    answers = {IDOK};
    EXPECT_EQ(runCommand(&arcCmdFilter, {std::string("[Record Name] = 'none'")}), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "No record matches the filter.");
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(active().Filter(), "[Record Name] <> 'record 1'");
    EXPECT_EQ(active().RecordCount(), 3);

    // The user starts from the condition that failed.
    dialogs.push_back([](HWND dialog) {
        EXPECT_EQ(arctest::itemText(dialog, 1004), "[Record Name] = 'none'");
        return IDCANCEL;
    });
    EXPECT_EQ(runCommand(&arcCmdFilter, {}), IDCANCEL);
}

TEST_F(FilterExpression, AnEmptyConditionRemovesTheFilter) {
    ASSERT_EQ(runCommand(&arcCmdFilter, {std::string("[Record Name] = 'record 2'")}), 1);
    EXPECT_EQ(active().RecordCount(), 1);
    // A macro's empty text stands for the filter in force; the dialog
    // (flag 1) takes the empty condition.
    dialogs.push_back([](HWND dialog) {
        EXPECT_EQ(arctest::itemText(dialog, 1004), "[Record Name] = 'record 2'");
        arctest::typeInto(dialog, 1004, "");
        arctest::render(dialog, "filter_expression_stored_button");
        return IDOK;
    });
    EXPECT_EQ(runCommand(&arcCmdFilter, {std::string()}, 1), 1);
    EXPECT_EQ(active().Filter(), "");
    EXPECT_EQ(active().RecordCount(), 4);
}

}  // namespace
