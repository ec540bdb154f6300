// The filter expression asked in its dialog, and the repetition of the
// last query through the host.
#include "archive_fixture.h"
#include "commands.h"
#include "hosa/commands.h"
#include "module.h"
#include "module_state.h"

namespace {

using arctest::itemText;
using arctest::typeInto;

// Runs the filter command and the repeat command on an archive of six records, with the filter
// given as a parameter or typed into the dialog. A test queues its dialogs and box answers first,
// then runs the command and checks the return value, the filter in force and the record count. The
// repeat command depends on the kind of query that ran last, which the module remembers.
class Queries : public ArchiveTest {
protected:
    void SetUp() override {
        ArchiveTest::SetUp();
        ASSERT_TRUE(arcRegisterCommands());
        createArchive("Queries");
        addRecords(active(), 6);
        ASSERT_TRUE(active().Requery(nullptr, false));
    }
    static LRESULT state(HOSACMDPROC handler) {
        tagHOSACMD command{};
        command.nSize = sizeof command;
        // With this flag the handler is asked for its state instead of being run.
        command.nFlags = HOSACMD_QUERYSTATE;
        return handler(&command);
    }
    // The next dialog is the filter's: it shows expected, the user types
    // typed (unless empty) and presses button.
    void filterDialog(const std::string& expected, const std::string& typed, int button) {
        // Captures by value, because the function runs only after filterDialog has returned and
        // its parameters are gone.
        dialogs.push_back([=](HWND dialog) {
            EXPECT_EQ(itemText(dialog, 1004), expected);
            if (!typed.empty()) typeInto(dialog, 1004, typed);
            arctest::render(dialog, "filter_expression");
            return button;
        });
    }
};

TEST_F(Queries, NothingToRepeatBeforeTheFirstQuery) {
    EXPECT_EQ(state(&arcCmdRepeatQuery), HOSASTATE_DISABLED);
    EXPECT_EQ(runCommand(&arcCmdRepeatQuery, {}), 0);
    // The expression comes as a parameter, so no dialog is needed; five of the six records remain.
    EXPECT_EQ(runCommand(&arcCmdFilter, {std::string("[Record Name] <> 'record 2'")}), 1);
    EXPECT_EQ(arc::lastQueryKind(), arc::kQueryFilter);
    EXPECT_EQ(state(&arcCmdRepeatQuery), HOSASTATE_ENABLED);
    EXPECT_EQ(active().RecordCount(), 5);
}

TEST_F(Queries, TheFilterIsAskedAgainStartingFromTheOneInForce) {
    ASSERT_EQ(runCommand(&arcCmdFilter, {std::string("[Record Name] <> 'record 2'")}), 1);
    filterDialog("[Record Name] <> 'record 2'", "[Record Name] = 'record 3'", IDOK);
    EXPECT_EQ(runCommand(&arcCmdRepeatQuery, {}), 1);
    EXPECT_EQ(active().Filter(), "[Record Name] = 'record 3'");
    EXPECT_EQ(active().RecordCount(), 1);
    // Cancel leaves the records as they are.
    filterDialog("[Record Name] = 'record 3'", "", IDCANCEL);
    // The command hands back the dialog's own IDCANCEL, which differs from the 0 of a failure and
    // the 1 of success.
    EXPECT_EQ(runCommand(&arcCmdRepeatQuery, {}), IDCANCEL);
    EXPECT_EQ(active().RecordCount(), 1);
    EXPECT_EQ(shown, (std::vector<std::string>{"Filter", "Filter"}));
}

TEST_F(Queries, AFilterThatMatchesNothingIsAskedAgainWithItsText) {
    // One answer is used by the failed try in the dialog and the other by the failed macro call at
    // the end.
    answers = {IDOK, IDOK};
    filterDialog("", "[Record Name] = 'none'", IDOK);
    filterDialog("[Record Name] = 'none'", "[Record Name] = 'record 6'", IDOK);
    // One command uses both dialogs: the first filter finds nothing, its message is confirmed, and
    // the second dialog opens with the rejected text.
    EXPECT_EQ(runCommand(&arcCmdFilter, {}), 1);
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(active().RecordCount(), 1);
    // From a macro the failure ends the command.
    EXPECT_EQ(runCommand(&arcCmdFilter, {std::string("[Record Name] = 'none'")}), 0);
    EXPECT_EQ(boxes, (std::vector<std::string>(2, "No record matches the filter.")));
    // A filter that finds nothing is not kept; the last one that worked stays in force.
    EXPECT_EQ(active().Filter(), "[Record Name] = 'record 6'");
}

}  // namespace
